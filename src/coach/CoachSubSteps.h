#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The phone checklist's rule: on a few action steps the phone shows the
// prompt as a short list of taps that tick themselves off as the player
// works through them. Nothing is stored: the rows' states are worked out
// afresh from what the server expects and what the screen holds each time
// the coach applies, so a checklist can never drift from the game.
//
// A later row that holds counts the earlier ones as done too: once the
// knight has moved, "select the knight" is done even after the selection
// was dropped. A "sent" row only the server can tick: it stays next until
// the server walks on and the checklist goes away.
class CoachSubSteps {
public:
  CoachSubSteps() = delete;

  static inline const QString SUB_DONE = QStringLiteral("done");
  static inline const QString SUB_NEXT = QStringLiteral("next");
  static inline const QString SUB_TODO = QStringLiteral("todo");

  // What the checks are judged on. The expected card is the card the server
  // waits on (its `card_id`, else its `attacker_id`); empty: every check fails.
  struct Facts {
    QString expected_card = QString();
    // The expected action's type ("defend", "watch", "move", ...).
    QString expected_type = QString();
    QString selected = QString();
    QString moving = QString();
    // The expected card's record has `has_moved` true (false when it is missing).
    bool expected_moved = false;
    bool attack_on = false;
    bool stack_on = false;
    // The drawer's armed stance ("defend", "watch" or "").
    QString stance = QString();
  };

  // Whether one check holds.
  static bool done(const QString& check, const Facts& facts);
  // The states of `rows` (records with `text` and `done`), first to last;
  // empty without rows or while no prompt is in force for the step.
  static QStringList states(const QVariantList& rows, bool prompt_in_force, const Facts& facts);
  // The 1-based number of the next row; the number of rows when none is next.
  static int next_index(const QStringList& states);
  // The ribbon caption's count of the checklist (" · 2 OF 3"); empty without one.
  static QString caption_part(const QStringList& states);
};
