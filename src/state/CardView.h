#pragma once

#include "state/CardStatsView.h"
#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"
#include "state/MoveView.h"
#include "state/TargetView.h"

// A card in play (an entry of `cards`). The entries of `trash` are read
// through it too: they carry `id` and `current_health`.
class CardView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  // The card's id as text; "" when missing.
  QString id() const { return text_form(MatchKeys::ID); }
  // "knight", "archer", ...; "" while the card is face-down to the viewer (null or missing).
  QString card_type() const { return text(MatchKeys::CARD_TYPE); }
  // The owner as the server wrote it; "" when missing or not text.
  QString team() const { return text(MatchKeys::TEAM); }
  // The tile, 0 to 10; -1 when missing.
  qint64 lane() const { return whole_part(MatchKeys::LANE, -1); }
  // The lane letter; "" on a castle cell (null or empty).
  QString column() const { return text_form(MatchKeys::COLUMN); }

  // The card type's stats (`attack`, `defense`, `movement`, `range`, `points`);
  // empty when not a record.
  QVariantMap stats() const { return map(MatchKeys::STATS); }
  // The same record read number by number; every number 0 when it is not a record.
  CardStatsView stat_values() const { return CardStatsView(raw(MatchKeys::STATS)); }
  // The card carries a stats record of its own (else readers use the catalogue's).
  bool has_stats() const { return Rec::is_map(raw(MatchKeys::STATS)); }

  // Health now and full health; no value when null or missing, which hides the display.
  std::optional<qint64> current_health() const { return maybe_whole_part(MatchKeys::CURRENT_HEALTH); }
  std::optional<qint64> max_health() const { return maybe_whole_part(MatchKeys::MAX_HEALTH); }

  // Spent for the round: only a boolean false of `can_act` counts.
  bool is_spent() const { return Rec::is_truth(raw(MatchKeys::CAN_ACT)) && !raw(MatchKeys::CAN_ACT).toBool(); }
  // Able to act for certain: only a boolean true of `can_act` counts (an
  // absent key is not spent, but not certain either).
  bool can_surely_act() const { return truth(MatchKeys::CAN_ACT); }

  bool has_moved() const { return truth(MatchKeys::HAS_MOVED); }
  bool has_attacked() const { return truth(MatchKeys::HAS_ATTACKED); }
  bool has_defended() const { return truth(MatchKeys::HAS_DEFENDED); }
  bool has_watched() const { return truth(MatchKeys::HAS_WATCHED); }
  // The watch stance is armed and has not fired yet.
  bool watching() const { return truth(MatchKeys::WATCHING); }
  // The unit watched this round and its watch has fired.
  bool watch_fired() const { return has_watched() && !watching(); }
  bool defensive_stance() const { return truth(MatchKeys::DEFENSIVE_STANCE); }
  // The enemy unit sharing its tile; "" when none.
  QString engaged_by() const { return text_form(MatchKeys::ENGAGED_BY); }
  // Engaged: `engaged_by` names a unit. Null, "" or a record (no id) is not
  // engaged, for the board's badge, the unit panel and the stack inspector alike.
  bool is_engaged() const { return !engaged_by().isEmpty(); }

  QList<MoveView> legal_moves() const { return views<MoveView>(MatchKeys::LEGAL_MOVES); }
  QList<TargetView> legal_targets() const { return views<TargetView>(MatchKeys::LEGAL_TARGETS); }
  // Move and Attack are offered by a non-empty list on a unit that is not spent.
  bool offers_move() const { return !is_spent() && !legal_moves().isEmpty(); }
  bool offers_attack() const { return !is_spent() && !legal_targets().isEmpty(); }

  // Written by the offline store; no reader relies on it.
  bool is_revealed() const { return truth(MatchKeys::IS_REVEALED); }
};
