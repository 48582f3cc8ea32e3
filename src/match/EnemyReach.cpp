/*
 * Keeps one flag for the enemy reach marks, driven by key events and by the mode setting, which is
 * read afresh each time.
 */
#include "match/EnemyReach.h"

#include <QKeyEvent>

#include "engine/InputMap.h"
#include "foundation/uikit/UiTokens.h"

bool EnemyReach::handle(const QEvent* event) {
  const InputMap& map = InputMap::instance();
  if (!event || !map.has_action(ACTION)) return false;
  // A key kept down sends repeated presses, which would flip the flag on and off in toggle mode.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      static_cast<const QKeyEvent*>(event)->isAutoRepeat())
    return false;
  const bool before = _held;
  if (map.is_action_press(event, ACTION)) {
    _held = toggle_mode() ? !_held : true;
  } else if (map.is_action_release(event, ACTION)) {
    if (!toggle_mode()) _held = false;
  }
  // A second press in hold mode leaves the flag true and reports no change.
  return _held != before;
}

bool EnemyReach::release_hold() {
  if (toggle_mode() || !_held) return false;
  _held = false;
  return true;
}

bool EnemyReach::toggle_mode() {
  return UiTokens::setting(MODE_SETTING, QStringLiteral("hold")).toString() == MODE_TOGGLE;
}
