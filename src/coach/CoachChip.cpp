/*
 * Turns a snapshot of facts into the chip's words and dot colour; the first test that holds
 * returns, so their order matters.
 */
#include "coach/CoachChip.h"

#include "coach/TutorialCopy.h"
#include "foundation/uikit/UiTokens.h"

CoachChip::Look CoachChip::look(const Facts& facts) {
  if (!facts.active || facts.step <= 0) return {};
  if (facts.waiting_for_turn) {
    // A viewer of "blue" gives "Red's turn"; so does an empty viewer.
    const QString other = facts.viewer == UiTokens::TEAM_RED ? UiTokens::TEAM_BLUE : UiTokens::TEAM_RED;
    const QString name = other.left(1).toUpper() + other.mid(1);
    return {QStringLiteral("%1's turn").arg(name), UiTokens::team_color(other, QStringLiteral("c"))};
  }
  if (facts.revealing && !facts.folded) return {REVEAL, REVEAL_DOT};
  if (facts.folded) return {QStringLiteral("%1/%2").arg(facts.step).arg(TutorialCopy::LAST_STEP), UiTokens::GOLD};
  return {};
}
