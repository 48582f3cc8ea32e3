#pragma once

// Small match states for the board tests: cards on cells, structures and the
// highlight lists, written the way the server sends them.

#include <QVariantList>
#include <QVariantMap>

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

}  // namespace board_states
