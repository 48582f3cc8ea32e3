/*
 * Holds a deadline in Clock milliseconds and registers with the FrameClock while running; fire()
 * then either stops the timer or moves the deadline on, and emits timeout().
 */
#include "core/Timer.h"

#include <cmath>

#include "core/Clock.h"
#include "core/FrameClock.h"

namespace {
quint64 g_next_serial = 1;
}

Timer::Timer(QObject* parent) : QObject(parent) {}

Timer::~Timer() { FrameClock::instance().remove_timer(this); }

void Timer::start(double seconds) {
  // A given time also replaces the stored wait, which later repeats use.
  if (seconds >= 0) _wait_s = seconds;
  _deadline = Clock::now() + qint64(std::llround(std::max(0.0, _wait_s) * 1000.0));
  _serial = g_next_serial++;
  _active = true;
  FrameClock::instance().add_timer(this);
}

void Timer::stop() {
  _active = false;
  FrameClock::instance().remove_timer(this);
}

double Timer::time_left() const {
  if (!_active) return 0.0;
  return std::max<qint64>(0, _deadline - Clock::now()) / 1000.0;
}

void Timer::fire() {
  if (!_active) return;
  if (_one_shot) {
    stop();
  } else {
    // Repeat from the deadline, not from now, so a repeating timer keeps step.
    const qint64 step = std::max<qint64>(1, qint64(std::llround(_wait_s * 1000.0)));
    // With a 0.4 s wait, a deadline of 1000 becomes 1400 even when the frame came at 1016.
    _deadline += step;
    _serial = g_next_serial++;
  }
  // Emitted last, so a slot may call start() again without fire() undoing it.
  emit timeout();
}

Timer* Timer::after(QObject* owner, double seconds, std::function<void()> fn) {
  auto* t = new Timer(owner);
  connect(t, &Timer::timeout, owner ? owner : t, [t, fn = std::move(fn)] {
    t->deleteLater();
    if (fn) fn();
  });
  t->start(seconds);
  return t;
}
