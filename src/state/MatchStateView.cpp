/*
 * Answers questions about the match state by reading the record again on each call, with no result
 * kept between calls. Entries that are not records are skipped before a view is made of them. The
 * lookups of a card, a cell's structure and a team's castle stop at the first match, whereas
 * summary_round reads the whole log because later lines replace earlier ones.
 */
#include "state/MatchStateView.h"
#include "state/Team.h"

QString MatchStateView::phase() const {
  const QString value = text(MatchKeys::PHASE);
  return PHASES.contains(value) ? value : QString();
}

CardView MatchStateView::card(const QString& card_id) const {
  if (card_id.isEmpty()) return {};
  for (const CardView& card : cards())
    if (card.id() == card_id) return card;
  return {};
}

QList<CardView> MatchStateView::cards_at(qint64 lane, const QString& column) const {
  QList<CardView> found;
  for (const CardView& card : cards())
    if (card.lane() == lane && card.column() == column) found.append(card);
  return found;
}

QMap<QString, StructureView> MatchStateView::structures() const {
  QMap<QString, StructureView> out;
  const QVariantMap all = map(MatchKeys::STRUCTURES);
  for (auto it = all.cbegin(); it != all.cend(); ++it)
    if (Rec::is_map(it.value())) out.insert(it.key(), StructureView(it.value().toMap()));
  return out;
}

QString MatchStateView::structure_key_at(qint64 lane, const QString& column) const {
  if (lane < 0) return {};
  // Read in place: every cell asks this on every bind.
  const QVariantMap all = map(MatchKeys::STRUCTURES);
  // A QVariantMap iterates in key order, so when two structures share a cell the smaller key is
  // the one returned.
  for (auto it = all.cbegin(); it != all.cend(); ++it) {
    if (!Rec::is_map(it.value())) continue;
    const StructureView s(it.value().toMap());
    if (s.lane() == lane && s.column() == column) return it.key();
  }
  return {};
}

QList<LogEntryView> MatchStateView::battle_logs_from(int position) const {
  QList<LogEntryView> out;
  if (position < 0) return out;
  const QVariantList all = list(MatchKeys::BATTLE_LOGS);
  // The position indexes the raw list, skipped entries included. With five entries, position 3 and
  // no record at index 4, only the entry at index 3 comes back.
  for (qsizetype i = position; i < all.size(); ++i)
    if (Rec::is_map(all[i])) out.append(LogEntryView(all[i].toMap()));
  return out;
}

qint64 MatchStateView::castle_health(const QString& team) const {
  const QVariantMap all = map(MatchKeys::STRUCTURES);
  for (auto it = all.cbegin(); it != all.cend(); ++it) {
    if (!Rec::is_map(it.value())) continue;
    const StructureView s(it.value().toMap());
    if (s.structure_type() != StructureView::CASTLE || s.team() != team) continue;
    const std::optional<qint64> health = s.current_health();
    // The first castle of the team decides: without a health it gives -1, even if it is ruined or
    // another castle follows.
    if (!health) return -1;
    return s.is_ruined() ? 0 : *health;
  }
  return -1;
}

QVariantList MatchStateView::enemy_reach() const {
  QVariantList out;
  for (const QVariant& entry : list(MatchKeys::ENEMY_REACH))
    if (Rec::is_map(entry)) out.append(entry);
  return out;
}

QString MatchStateView::territory(const QString& cell_key) const {
  const QString owner = Rec::text(map(MatchKeys::TERRITORY).value(cell_key));
  // The conditional binds looser than ||, so both tests together decide whether the owner is kept.
  return Team::is_team(owner) || owner == CONTESTED ? owner : QString();
}

std::optional<qint64> MatchStateView::summary_round() const {
  // A round in the summary wins outright, and the log is not read.
  if (const auto round = round_summary().round()) return round;
  // Only log lines that carry a round count, so a later line without one does
  // not hide the round an earlier line told.
  std::optional<qint64> marker;
  std::optional<qint64> last;
  for (const LogEntryView& entry : battle_logs()) {
    if (entry.kind() != LogEntryView::KIND_ROUND_END) continue;
    const std::optional<qint64> round = entry.round();
    if (!round) continue;
    // Markers count here too, so `last` is set whenever `marker` is. A marker for round 3 followed
    // by a plain round_end line for round 4 gives 3; had the marker said -1, the answer would be
    // 4.
    last = round;
    if (entry.is_round_end_marker()) marker = round;
  }
  // A marker's round below 0 is no round; the last line's round stands then.
  if (marker && *marker >= 0) return marker;
  return last;
}
