/*
 * Holds one optional callback per step and runs those set, in enum order, on each frame signal.
 */
#include "match/phase/FrameTick.h"

#include "core/FrameClock.h"
#include "engine/Control.h"

FrameTick::FrameTick(QObject* parent) : QObject(parent) {}

void FrameTick::set_step(Step step, std::function<void()> fn) {
  if (step >= 0 && step < STEP_COUNT) _steps[step] = std::move(fn);
}

void FrameTick::attach(Control* screen) {
  _screen = screen;
  // Connects once; later calls just swap the screen, so steps don't run twice per frame.
  if (_attached) return;
  _attached = true;
  connect(&FrameClock::instance(), &FrameClock::frame, this, [this](double) {
    if (_screen && _screen->scene()) run();
  });
}

void FrameTick::run() {
  ++_runs;
  for (const auto& step : _steps)
    if (step) step();
}
