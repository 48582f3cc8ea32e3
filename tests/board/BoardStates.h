#pragma once

// Small match states for the board tests: cards on cells, structures and the
// highlight lists, written the way the server sends them.

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include "state/CardView.h"
#include "state/MatchStateView.h"

#include <initializer_list>
#include <utility>

namespace board_states {

using Fields = std::initializer_list<std::pair<QString, QVariant>>;

inline QVariantMap with(QVariantMap record, Fields more) {
  for (const auto& [key, value] : more) record.insert(key, value);
  return record;
}

// A face-up unit on a cell.
inline QVariantMap unit(const QString& id, const QString& team, int lane, const QVariant& column, Fields more = {}) {
  return with({{"id", id},
               {"team", team},
               {"card_type", "knight"},
               {"lane", lane},
               {"column", column},
               {"current_health", 5},
               {"max_health", 5},
               {"can_act", true}},
              more);
}

inline QVariantMap tower(const QString& team, int lane, const QString& column) {
  return {{"lane", lane},         {"column", column}, {"team", team},          {"structure_type", "tower"},
          {"current_health", 10}, {"max_health", 10}, {"is_destroyed", false}, {"shielded_by", QVariantList()}};
}

inline QVariantMap cell(int lane, const QVariant& column) { return {{"lane", lane}, {"column", column}}; }

inline QVariantMap state(const QVariantList& cards, Fields more = {}) {
  return with({{"phase", "battle"}, {"cards", cards}}, more);
}

// The records of a list as card views, as the match screen hands the reveal its rows.
inline QList<CardView> card_rows(const QVariantList& rows) {
  QList<CardView> out;
  for (const QVariant& row : rows) out.append(CardView(row.toMap()));
  return out;
}

}  // namespace board_states
