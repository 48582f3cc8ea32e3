#pragma once

#include <QString>

class QEvent;

// Whether the board marks the cells the enemy could reach this turn. The
// player holds the reach key to see them ("hold", the default) or presses it
// once to turn them on and again to turn them off ("toggle", the setting
// "reach_mode"). The marks are for the battle only.
class EnemyReach {
public:
  static inline const QString ACTION = QStringLiteral("ui_enemy_reach");
  static inline const QString MODE_SETTING = QStringLiteral("reach_mode");
  static inline const QString MODE_TOGGLE = QStringLiteral("toggle");

  bool held() const { return _held; }
  // The reach key's press or release (repeats ignored); true when the flag changed.
  bool handle(const QEvent* event);
  // The phone's reach toggle flips it in either mode.
  void flip() { _held = !_held; }
  // Focus left the window, or a form opened: a held key can no longer be let
  // go of where we would see it. A toggled reach stays.
  bool release_hold();
  void clear() { _held = false; }

  static bool toggle_mode();

private:
  bool _held = false;
};
