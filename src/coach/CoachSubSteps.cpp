/*
 * Turns checklist rows and a snapshot of facts into one state per row, then into the caption's
 * count. states asks done about the rows; next_index and caption_part work from the resulting list
 * alone.
 */
#include "coach/CoachSubSteps.h"

#include "coach/TutorialCopy.h"
#include "core/Rec.h"

namespace {
using T = TutorialCopy;
}

bool CoachSubSteps::done(const QString& check, const Facts& facts) {
  if (facts.expected_card.isEmpty()) return false;
  const QString& card = facts.expected_card;
  if (check == T::SUB_SELECTED) return facts.selected == card;
  if (check == T::SUB_MOVE_MODE) return facts.moving == card;
  if (check == T::SUB_MOVED) return facts.expected_moved;
  if (check == T::SUB_ATTACK_MODE) return facts.attack_on;
  if (check == T::SUB_STACK) return facts.stack_on;
  // The stance must not be empty, because an empty stance would equal an empty expected type and
  // tick the row.
  if (check == T::SUB_ARMED)
    return facts.selected == card && !facts.stance.isEmpty() && facts.stance == facts.expected_type;
  // "sent" and any name this client does not know: only the server moves on.
  return false;
}

QStringList CoachSubSteps::states(const QVariantList& rows, bool prompt_in_force, const Facts& facts) {
  if (rows.isEmpty() || !prompt_in_force) return {};
  QList<bool> held(rows.size(), false);
  bool later = false;
  // Runs from the last row back so that one row that holds marks all before it: checks of no, yes,
  // no give done, done, next.
  for (qsizetype i = rows.size() - 1; i >= 0; --i) {
    later = later || done(Rec::text(rows.at(i).toMap(), T::F_SUB_DONE), facts);
    held[i] = later;
  }
  QStringList out;
  bool next_given = false;
  for (bool row_done : held) {
    if (row_done) {
      out << SUB_DONE;
    } else if (!next_given) {
      out << SUB_NEXT;
      next_given = true;
    } else {
      out << SUB_TODO;
    }
  }
  return out;
}

// With three rows all done this returns 3, not 4, so the count never passes the total.
int CoachSubSteps::next_index(const QStringList& states) {
  const qsizetype at = states.indexOf(SUB_NEXT);
  return at < 0 ? int(states.size()) : int(at) + 1;
}

QString CoachSubSteps::caption_part(const QStringList& states) {
  if (states.isEmpty()) return {};
  return QStringLiteral(" · %1 OF %2").arg(next_index(states)).arg(states.size());
}
