#pragma once

#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "PhoneCoachScreen.h"

// Tutorial states of the battle fixture for the lessons that carry a
// checklist on phones: the server's step key with the action it expects, and
// the lesson's units made ready to do it (or done with it).
//
//   PhoneCoachScreen s(size, lesson("move_knight", 1, "move_card",
//                                   move_data(KNIGHT, 5, "B"), 40, {{KNIGHT, knight_ready()}}));
namespace checklist_lessons {

// The battle fixture at the server's `key` expecting `action` with `data`;
// `edits` change cards by id (their fields merged over the fixture's).
inline QVariantMap lesson(const QString& key, int chapter, const QString& action, const QVariantMap& data,
                          qint64 version, const QMap<QString, QVariantMap>& edits = {}) {
  QVariantMap state = PhoneCoachScreen::at(QStringLiteral("battle"), key, chapter, version);
  if (!action.isEmpty()) {
    QVariantMap tutorial = state.value(QStringLiteral("tutorial")).toMap();
    tutorial.insert(QStringLiteral("expect"),
                    QVariantMap{{QStringLiteral("action_type"), action}, {QStringLiteral("action_data"), data}});
    state.insert(QStringLiteral("tutorial"), tutorial);
  }
  // Overwatch on, so the drawer offers Watch.
  state.insert(QStringLiteral("variants"), QVariantList{QStringLiteral("overwatch")});
  QVariantList cards = state.value(QStringLiteral("cards")).toList();
  for (QVariant& entry : cards) {
    QVariantMap card = entry.toMap();
    const auto edit = edits.constFind(card.value(QStringLiteral("id")).toString());
    if (edit == edits.constEnd()) continue;
    for (auto f = edit->constBegin(); f != edit->constEnd(); ++f) card.insert(f.key(), f.value());
    entry = card;
  }
  state.insert(QStringLiteral("cards"), cards);
  return state;
}

inline QVariantMap move_to(int lane, const QString& column) {
  return {{QStringLiteral("lane"), lane},
          {QStringLiteral("column"), column},
          {QStringLiteral("overwatch_damage"), 0},
          {QStringLiteral("defeated"), false}};
}

// The knight of the first battle lesson, on 4A with 5B open to it.
inline const QString KNIGHT = QStringLiteral("blue-11");
// The archer of the tower and watch lessons, on 4A.
inline const QString ARCHER = QStringLiteral("blue-7");
// A unit of the player's that no lesson asks for.
inline const QString OTHER = QStringLiteral("blue-13");

inline QVariantMap knight_ready() {
  return {{QStringLiteral("card_type"), QStringLiteral("knight")},
          {QStringLiteral("can_act"), true},
          {QStringLiteral("legal_moves"), QVariantList{move_to(5, QStringLiteral("B"))}}};
}
inline QVariantMap moved_to(int lane, const QString& column) {
  return {{QStringLiteral("lane"), lane},
          {QStringLiteral("column"), column},
          {QStringLiteral("has_moved"), true},
          {QStringLiteral("can_act"), true},
          {QStringLiteral("legal_moves"), QVariantList{}}};
}
inline QVariantMap archer_ready() {
  return {{QStringLiteral("can_act"), true},
          {QStringLiteral("legal_moves"), QVariantList{move_to(5, QStringLiteral("A"))}}};
}

inline QVariantMap move_data(const QString& id, int lane, const QString& column) {
  return {{QStringLiteral("card_id"), id},
          {QStringLiteral("target_lane"), lane},
          {QStringLiteral("target_column"), column}};
}
inline QVariantMap attack_data(const QString& id, const QString& target) {
  return {{QStringLiteral("attacker_id"), id}, {QStringLiteral("target_id"), target}};
}

// Round 3's shielded tower with its crowd: the Archer on 5A aims at the
// Militia that stands on 7A with another red unit under tower A, a cell the
// stack inspector lists (the step of the stack view and its pick).
inline QVariantMap stack_crowd() {
  const QVariantMap on_7a{{QStringLiteral("lane"), 7}, {QStringLiteral("column"), QStringLiteral("A")}};
  QVariantMap archer{{QStringLiteral("lane"), 5}, {QStringLiteral("can_act"), true}};
  archer.insert(QStringLiteral("legal_targets"),
                QVariantList{QVariantMap{{QStringLiteral("target_id"), QStringLiteral("red-14")},
                                         {QStringLiteral("kind"), QStringLiteral("card")},
                                         {QStringLiteral("lane"), 7},
                                         {QStringLiteral("column"), QStringLiteral("A")},
                                         {QStringLiteral("damage"), 2}}});
  return lesson(QStringLiteral("attack_shield"), 3, QStringLiteral("attack"),
                attack_data(ARCHER, QStringLiteral("red-14")), 41,
                {{ARCHER, archer}, {QStringLiteral("red-14"), on_7a}, {QStringLiteral("red-10"), on_7a}});
}

}  // namespace checklist_lessons
