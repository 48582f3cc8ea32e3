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

QMap<QString, StructureView> MatchStateView::structures() const {
  QMap<QString, StructureView> out;
  const QVariantMap all = map(MatchKeys::STRUCTURES);
  for (auto it = all.cbegin(); it != all.cend(); ++it)
    if (Rec::is_map(it.value())) out.insert(it.key(), StructureView(it.value().toMap()));
  return out;
}

QString MatchStateView::structure_key_at(qint64 lane, const QString& column) const {
  if (lane < 0) return {};
  const QMap<QString, StructureView> all = structures();
  for (auto it = all.cbegin(); it != all.cend(); ++it)
    if (it->lane() == lane && it->column() == column) return it.key();
  return {};
}

QList<LogEntryView> MatchStateView::battle_logs_from(int position) const {
  QList<LogEntryView> out;
  if (position < 0) return out;
  const QVariantList all = list(MatchKeys::BATTLE_LOGS);
  for (qsizetype i = position; i < all.size(); ++i)
    if (Rec::is_map(all[i])) out.append(LogEntryView(all[i].toMap()));
  return out;
}

qint64 MatchStateView::castle_health(const QString& team) const {
  for (const StructureView& s : structures()) {
    if (s.structure_type() != StructureView::CASTLE || s.team() != team) continue;
    const std::optional<qint64> health = s.current_health();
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
  return Team::is_team(owner) || owner == CONTESTED ? owner : QString();
}

std::optional<qint64> MatchStateView::summary_round() const {
  if (const auto round = round_summary().round()) return round;
  std::optional<LogEntryView> marker;
  std::optional<LogEntryView> last;
  for (const LogEntryView& entry : battle_logs()) {
    if (entry.kind() != LogEntryView::KIND_ROUND_END) continue;
    last = entry;
    if (entry.is_round_end_marker()) marker = entry;
  }
  if (marker) return marker->round();
  if (last) return last->round();
  return std::nullopt;
}
