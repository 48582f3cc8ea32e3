#pragma once

#include <QVariantList>
#include <QVariantMap>

// Small match states for the phone drawer's tests: blue is the viewer.
namespace drawer_states {

inline QVariantList cells(std::initializer_list<std::pair<int, QString>> list) {
  QVariantList out;
  for (const auto& [lane, column] : list) out.append(QVariantMap{{"lane", lane}, {"column", column}});
  return out;
}

inline QVariantMap unit(const QString& id, const QString& team, int lane, const QString& column, bool can_act,
                        const QVariantMap& more = {}) {
  QVariantMap card{{"id", id},           {"card_type", "knight"}, {"team", team},    {"lane", lane},
                   {"column", column},   {"current_health", 5},   {"max_health", 5}, {"can_act", can_act},
                   {"has_moved", false}, {"has_attacked", false}};
  for (auto it = more.cbegin(); it != more.cend(); ++it) card.insert(it.key(), it.value());
  // The server sends each unit's stats with it.
  const bool archer = card.value("card_type").toString() == "archer";
  card.insert("stats", QVariantMap{{"attack", archer ? 4 : 5},
                                   {"defense", archer ? 4 : 5},
                                   {"movement", archer ? 1 : 2},
                                   {"range", archer ? 2 : 1}});
  return card;
}

inline QVariantMap target(const QString& id, int lane, const QString& column, int damage = 3) {
  return {{"target_id", id}, {"kind", "card"}, {"lane", lane}, {"column", column}, {"damage", damage}};
}

inline QVariantMap castle(const QString& team, int lane) {
  return {{"lane", lane},         {"column", QVariant()}, {"team", team}, {"structure_type", "castle"},
          {"current_health", 20}, {"max_health", 20}};
}

// Battle on blue's turn: b1 spent on 2A, b2 able on 3B (moves to 4B, a
// target r1 on 4B), b3 able on 3C without targets; red's r1 on 4B.
inline QVariantMap battle(qint64 version = 1, const QString& turn = QStringLiteral("blue")) {
  const QVariantMap b2_more{{"card_type", "archer"},
                            {"legal_moves", cells({{4, "B"}, {2, "B"}})},
                            {"legal_targets", QVariantList{target("r1", 4, "B")}}};
  const QVariantMap b3_more{{"legal_moves", cells({{4, "C"}})}, {"legal_targets", QVariantList{}}};
  return {{"state_version", version},
          {"phase", "battle"},
          {"round_number", 1},
          {"current_turn", turn},
          {"cards", QVariantList{unit("b1", "blue", 2, "A", false), unit("b2", "blue", 3, "B", true, b2_more),
                                 unit("b3", "blue", 3, "C", true, b3_more), unit("r1", "red", 4, "B", true)}},
          {"structures", QVariantMap{{"castle_blue", castle("blue", 0)}, {"castle_red", castle("red", 10)}}},
          {"hands", QVariantMap{{"blue", QVariantMap{{"knight", 1}}}}},
          {"hand_sizes", QVariantMap{{"blue", 1}, {"red", 2}}},
          {"points", QVariantMap{{"blue", 5}, {"red", 5}}}};
}

// Preparation with a known hand of knights, archers and bluffs.
inline QVariantMap preparation(qint64 version = 1) {
  return {{"state_version", version},
          {"phase", "preparation"},
          {"round_number", 1},
          {"cards", QVariantList{}},
          {"structures", QVariantMap{{"castle_blue", castle("blue", 0)}, {"castle_red", castle("red", 10)}}},
          {"hands", QVariantMap{{"blue", QVariantMap{{"knight", 2}, {"archer", 1}, {"bluff", 1}}}}},
          {"hand_sizes", QVariantMap{{"blue", 4}, {"red", 4}}},
          {"points", QVariantMap{{"blue", 10}, {"red", 10}}},
          {"legal_placements", cells({{1, "A"}, {1, "B"}, {2, "A"}})}};
}

// One card of the state replaced (or dropped, with an empty record).
inline QVariantMap with_card(QVariantMap state, const QString& id, const QVariantMap& card) {
  QVariantList out;
  for (const QVariant& c : state.value("cards").toList()) {
    if (c.toMap().value("id").toString() != id)
      out << c;
    else if (!card.isEmpty())
      out << card;
  }
  state.insert("cards", out);
  return state;
}

}  // namespace drawer_states
