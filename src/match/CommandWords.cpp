/*
 * Turns action types into the player's words and joins them into one sentence. `name` does the
 * lookup, and `unconfirmed_text` drops the empty and repeated words before it picks the singular
 * or plural sentence.
 */
#include "match/CommandWords.h"

#include "match/DropActions.h"

QString CommandWords::name(const QString& action_type) {
  using A = DropActions;
  if (action_type == A::TEAM_READY) return QStringLiteral("Ready");
  if (action_type == A::END_TURN) return QStringLiteral("End turn");
  if (action_type == A::PASS_ROUND) return QStringLiteral("Pass");
  if (action_type == A::PLACE_CARD) return QStringLiteral("card placement");
  if (action_type == A::MOVE_CARD) return QStringLiteral("move");
  if (action_type == A::ATTACK) return QStringLiteral("attack");
  if (action_type == A::RETURN_TO_HAND) return QStringLiteral("card taken back");
  if (action_type == A::DEFEND) return QStringLiteral("Defend");
  if (action_type == A::WATCH) return QStringLiteral("Watch");
  if (action_type == A::RESIGN) return QStringLiteral("resignation");
  if (action_type == A::TUTORIAL_PLAY_ON) return QStringLiteral("Play on");
  if (action_type == A::END_ROUND_COMPLETE || action_type == A::REVEAL_PHASE_COMPLETE) return {};
  return QStringLiteral("command");
}

QString CommandWords::unconfirmed_text(const QStringList& action_types) {
  QStringList names;
  for (const QString& type : action_types) {
    const QString word = name(type);
    // Repeats are found by word, not by type, so two different unknown types give a single
    // "command".
    if (!word.isEmpty() && !names.contains(word)) names.append(word);
  }
  if (names.isEmpty()) return {};
  if (names.size() == 1) return UNCONFIRMED_ONE.arg(names.first());
  // The last name is taken off so that "and" can precede it: move, attack, Defend becomes "move,
  // attack and Defend", and two names get no comma.
  const QString last = names.takeLast();
  return UNCONFIRMED_MANY.arg(names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
}
