#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// An entry of a card's `legal_targets`: something the unit may attack now,
// with the server's damage preview.
class TargetView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  static inline const QString KIND_CARD = QStringLiteral("card");
  static inline const QString KIND_STRUCTURE = QStringLiteral("structure");

  // A card id or a structure id; "" when missing.
  QString target_id() const { return text_form(MatchKeys::TARGET_ID); }
  // "card" or "structure" as the server wrote it.
  QString kind() const { return text(MatchKeys::KIND); }
  bool is_structure() const { return kind() == KIND_STRUCTURE; }
  // The target's cell.
  qint64 lane() const { return whole_part(MatchKeys::LANE, -1); }
  QString column() const { return text_form(MatchKeys::COLUMN); }
  // Damage to the target, what the attacker takes back, what a shielded
  // tower or castle hits back with, and what a watcher fires first; 0 when missing.
  qint64 damage() const { return whole_part(MatchKeys::DAMAGE); }
  qint64 counter_damage() const { return whole_part(MatchKeys::COUNTER_DAMAGE); }
  qint64 guard_counter_damage() const { return whole_part(MatchKeys::GUARD_COUNTER_DAMAGE); }
  qint64 overwatch_damage() const { return whole_part(MatchKeys::OVERWATCH_DAMAGE); }
  bool attacker_defeated() const { return truth(MatchKeys::ATTACKER_DEFEATED); }
  // The target dies.
  bool defeats() const { return truth(MatchKeys::DEFEATS); }
};
