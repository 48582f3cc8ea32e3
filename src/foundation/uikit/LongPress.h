#pragma once

#include <QObject>
#include <QPointF>

#include "foundation/uikit/Durations.h"
#include "foundation/uikit/PointerPrefilter.h"

// A touch held still for half a second: the phone's right click.
//
// The match screen makes one, named "LongPress", and connects `fired`. It
// looks at every pointer event before the controls (through the pointer
// prefilter) and never takes one. Only presses the platform made out of a
// touch start a long press; real mouse input never does, unless the phone
// layout lets the mouse stand in for a finger (`mouse_too`).
//
// The finger that made a long press still lifts afterwards, and that lift must
// not count as a tap too. So a fired long press raises one flag for the whole
// process, `claimed()`, which stays up until the next left press of any
// device; every control that acts on a released press asks it first:
//
//   if (LongPress::claimed()) return;   // the lift that ends a long press
//   select();
class LongPress : public QObject {
  Q_OBJECT
public:
  static constexpr int HOLD_MS = Durations::ms(Durations::LONG_PRESS);
  static constexpr double SLOP_PX = 12.0;

  explicit LongPress(QObject* parent = nullptr);

  // Whether touches are watched at all: on when the machine has a touch
  // screen or is a mobile system, off on a plain desktop. The claim is
  // cleared by left presses either way.
  bool enabled = false;
  // Whether mouse presses count as touches too: the phone layout on a
  // desktop, where the mouse stands in for the finger.
  bool mouse_too = false;

  // True from the moment a long press fires until the next left press.
  static bool claimed();
  // Stops watching the present press; nothing fires for it.
  void cancel();
  // A press is being watched.
  bool pressing() const { return _down_ms >= 0; }
  // The per-frame test (run on every frame with the shared clock's time).
  void tick(qint64 now_ms);

  // One pointer event, seen before the controls see it.
  void handle(const PointerPrefilter::Event& event);

signals:
  // A watched press went down at `at` (window coordinates).
  void began(const QPointF& at);
  // The press that went down at `at` was held HOLD_MS without moving more than SLOP_PX.
  void fired(const QPointF& at);

private:
  static bool touch_available();

  qint64 _down_ms = -1;
  QPointF _down_at;
};
