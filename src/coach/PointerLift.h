#pragma once

#include <QString>

class Control;

// Moves the coach's outline layer between its two draw orders.
//
// The match screen keeps the stack inspector's popover above the coach, so
// the coach's panel and dim never hide it. While a step points into the
// popover (its tiles, its panel) the outlines must still show on top of it:
// the layer is then drawn from the screen's stacking, right above the
// inspector, instead of from the coach's. It stays the coach's child by
// name ("Coach/Pointer" still finds it) and keeps the coach's coordinates,
// so what draws it needs no change; it must reach the coach through a
// pointer it holds, not through its parent item, which is the screen while
// lifted. Lowered, it goes back to its place among the coach's children.
class PointerLift {
public:
  static inline const QString INSPECTOR = QStringLiteral("StackInspector");
  // The coach's outline layer.
  static inline const QString LAYER = QStringLiteral("Pointer");

  // Puts `layer`, one of `coach`'s layers, at `order` (CoachTargets'
  // POINTER_LOW or POINTER_LIFTED) in `host`'s drawing. Without a host, or a
  // host without the inspector, the layer stays where it is.
  static void apply(Control* layer, Control* coach, Control* host, int order);
  // The layer is drawn from the host's stacking.
  static bool is_lifted(const Control* layer, const Control* coach);
};
