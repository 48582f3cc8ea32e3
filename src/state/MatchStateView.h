#pragma once

#include <QMap>

#include "state/CardCountView.h"
#include "state/CardView.h"
#include "state/CellView.h"
#include "state/LogEntryView.h"
#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"
#include "state/MatchSeatView.h"
#include "state/RoundSummaryView.h"
#include "state/StructureView.h"
#include "state/TimerView.h"
#include "state/TutorialView.h"

// The match state (the server's `game_state`, or the offline store's record
// in the same form), read through one accessor per key. A missing key, or a
// value of the wrong type, reads as the key's default; the record is shared,
// never copied or changed.
class MatchStateView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  static inline const QString WAITING = QStringLiteral("waiting");
  static inline const QString PREPARATION = QStringLiteral("preparation");
  static inline const QString REVEAL = QStringLiteral("reveal");
  static inline const QString BATTLE = QStringLiteral("battle");
  static inline const QString ROUND_END = QStringLiteral("round_end");
  static inline const QString GAME_OVER = QStringLiteral("game_over");
  static inline const QStringList PHASES = {WAITING, PREPARATION, REVEAL, BATTLE, ROUND_END, GAME_OVER};
  static inline const QString CONTESTED = QStringLiteral("contested");
  static inline const QString OVERWATCH = QStringLiteral("overwatch");

  // The snapshot's version; no value when missing or not a number.
  std::optional<qint64> state_version() const { return maybe_whole_part(MatchKeys::STATE_VERSION); }
  // One of PHASES; any other value is "".
  QString phase() const;
  // The phase as the server wrote it, known or not ("" when not text): the
  // top bar names a phase the client does not know rather than showing none.
  QString phase_text() const { return text(MatchKeys::PHASE); }
  qint64 round_number() const { return whole_part(MatchKeys::ROUND_NUMBER); }
  // The round as it arrived, for the displays that write it out as sent.
  QVariant round_number_value() const { return raw(MatchKeys::ROUND_NUMBER); }
  // The rounds the match has seen, for a summary once it ends: the round
  // number, 1 (the first round) when missing or not a number.
  qint64 rounds_played() const { return whole_part(MatchKeys::ROUND_NUMBER, 1); }
  // The team whose turn it is in battle; "" when null or missing.
  QString current_turn() const { return text(MatchKeys::CURRENT_TURN); }
  // The unit whose action is in progress this turn; "" when none.
  QString active_card_id() const { return text_form(MatchKeys::ACTIVE_CARD_ID); }

  // Every card on the board, in the server's order.
  QList<CardView> cards() const { return views<CardView>(MatchKeys::CARDS); }
  // The first card whose id, as text, is card_id; an empty view for "" or no match.
  CardView card(const QString& card_id) const;
  // The cards standing on a cell (tile and lane letter, "" for a castle cell), in list order.
  QList<CardView> cards_at(qint64 lane, const QString& column) const;
  // The structure under structure_key_at; an empty view when none.
  StructureView structure_at(qint64 lane, const QString& column) const {
    return structure(structure_key_at(lane, column));
  }
  // Structure id → structure, in key order; values that are not records are left out.
  QMap<QString, StructureView> structures() const;
  // The key of the first structure (in key order) standing on the cell; "" when
  // none does. A tile below 0 is no cell, so a structure without a lane is on none.
  QString structure_key_at(qint64 lane, const QString& column) const;
  // An empty view when there is no such structure.
  StructureView structure(const QString& structure_id) const {
    return StructureView(map(MatchKeys::STRUCTURES).value(structure_id));
  }

  // A hand shown face up is a record of card type → count; anything else is
  // face-down to the viewer, and only its size is known.
  bool hand_is_face_up(const QString& team) const { return Rec::is_map(map(MatchKeys::HANDS).value(team)); }
  // A team's castle health (its first castle in key order): -1 when the state
  // tells none, 0 once the castle is ruined, whatever health it still shows.
  qint64 castle_health(const QString& team) const;

  // The face-up hand's record; empty for a face-down one.
  QVariantMap hand(const QString& team) const { return Rec::map(map(MatchKeys::HANDS).value(team)); }
  // How many of a type a face-up hand holds; 0 when none or face-down.
  qint64 hand_count(const QString& team, const QString& card_type) const {
    return Rec::whole_part(hand(team).value(card_type), 0);
  }
  qint64 hand_size(const QString& team) const { return Rec::whole_part(map(MatchKeys::HAND_SIZES).value(team), 0); }
  // A team's coins.
  qint64 points(const QString& team) const { return Rec::whole_part(map(MatchKeys::POINTS).value(team), 0); }

  QStringList ready_teams() const { return texts(MatchKeys::READY_TEAMS); }
  QStringList passed_teams() const { return texts(MatchKeys::PASSED_TEAMS); }

  // The match's log, oldest first.
  QList<LogEntryView> battle_logs() const { return views<LogEntryView>(MatchKeys::BATTLE_LOGS); }
  // How many entries the log holds, records or not: a position in the log
  // counts them all, so the next state's new entries start there.
  int log_size() const { return int(list(MatchKeys::BATTLE_LOGS).size()); }
  // The log's entries from that position on, oldest first, leaving out those
  // that are not records; none for a negative position.
  QList<LogEntryView> battle_logs_from(int position) const;
  // The timer record; an empty view when none.
  TimerView timers() const { return TimerView(raw(MatchKeys::TIMERS)); }
  // A timer runs only when the record has a deadline.
  bool has_timer() const { return timers().is_running(); }
  // The server clock when the snapshot was made (ISO 8601); "" when missing.
  QString server_time() const { return text(MatchKeys::SERVER_TIME); }

  // The players are named: `players` is a record.
  bool has_players() const { return Rec::is_map(raw(MatchKeys::PLAYERS)); }
  QVariantMap players() const { return map(MatchKeys::PLAYERS); }
  // A seat (`username`, `avatar`, `frame`); empty when missing.
  QVariantMap player(const QString& team) const { return Rec::map(players().value(team)); }
  // The seat of a team; an empty seat of that team when the state has none.
  MatchSeatView seat(const QString& team) const { return MatchSeatView(players().value(team), team); }
  // "blue" or "red" once the match is won; anything else is no winner.
  QString winner() const { return team_text(MatchKeys::WINNER); }
  bool has_tutorial() const { return Rec::is_map(raw(MatchKeys::TUTORIAL)); }
  TutorialView tutorial() const { return TutorialView(raw(MatchKeys::TUTORIAL)); }

  // The enemy-reach display is on when `enemy_reach` is a list.
  bool has_enemy_reach() const { return Rec::is_list(raw(MatchKeys::ENEMY_REACH)); }
  // Its entries that are records ({lane, column, move, attack}).
  QVariantList enemy_reach() const;
  QList<CellView> legal_placements() const { return views<CellView>(MatchKeys::LEGAL_PLACEMENTS); }
  // The owner of a cell ("%d_%s"): "blue", "red" or "contested"; anything else is "".
  QString territory(const QString& cell_key) const;

  bool has_round_summary() const { return Rec::is_map(raw(MatchKeys::ROUND_SUMMARY)); }
  RoundSummaryView round_summary() const { return RoundSummaryView(raw(MatchKeys::ROUND_SUMMARY)); }
  // The round that ended: the summary's `round`, else the `round` of the last
  // round-end marker of the log that has one, else of the last "round_end"
  // entry that has one; no value when none of them has one.
  std::optional<qint64> summary_round() const;
  // Damage a structure took this round.
  qint64 round_damage(const QString& structure_id) const {
    return Rec::whole_part(map(MatchKeys::ROUND_DAMAGE).value(structure_id), 0);
  }
  // The status panel's "lost" row is on when `card_counts` is a record.
  bool has_card_counts() const { return Rec::is_map(raw(MatchKeys::CARD_COUNTS)); }
  // Team → card type → {lost, lost_round, remaining}.
  QVariantMap card_counts() const { return map(MatchKeys::CARD_COUNTS); }
  // One team's counts by card type, in key order; a value that is not a record
  // counts nothing.
  QMap<QString, CardCountView> card_counts(const QString& team) const {
    QMap<QString, CardCountView> out;
    const QVariantMap counts = Rec::map(card_counts().value(team));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) out.insert(it.key(), CardCountView(it.value()));
    return out;
  }
  QStringList variants() const { return texts(MatchKeys::VARIANTS); }
  bool has_variant(const QString& variant) const { return variants().contains(variant); }
  // Cards that left the board ({id, current_health}).
  QList<CardView> trash() const { return views<CardView>(MatchKeys::TRASH); }
  // Team → {connected, grace_until}; read by the server client.
  QVariantMap presence() const { return map(MatchKeys::PRESENCE); }
};
