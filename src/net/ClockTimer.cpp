/*
 * Runs a one-shot timer from a single deadline on Clock: start() sets it, check() compares it with
 * the time, and stop() clears it to -1, the idle mark.
 */
#include "net/ClockTimer.h"

#include "engine/Clock.h"

#include <limits>

ClockTimer::ClockTimer(QObject* parent) : QObject(parent) {
  _timer.setSingleShot(true);
  _timer.setTimerType(Qt::PreciseTimer);
  connect(&_timer, &QTimer::timeout, this, &ClockTimer::check);
}

void ClockTimer::start(qint64 msec) {
  stop();
  Clock& clock = Clock::instance();
  _deadline = clock.now_ms() + qMax<qint64>(0, msec);
  if (clock.is_manual()) {
    _clock_link = connect(&clock, &Clock::advanced, this, &ClockTimer::check);
    // A deadline already due must fire without waiting for the clock to advance.
    if (msec <= 0) _timer.start(0);
  } else {
    _timer.start(int(qBound<qint64>(0, msec, qint64(std::numeric_limits<int>::max()))));
  }
}

void ClockTimer::stop() {
  _deadline = -1;
  _timer.stop();
  disconnect(_clock_link);
}

void ClockTimer::check() {
  if (_deadline < 0) return;
  const qint64 left = _deadline - Clock::now();
  if (left > 0) {
    // A system timer may wake a little early.
    if (!Clock::instance().is_manual()) _timer.start(int(left));
    return;
  }
  // Cleared before the signal, so a slot may call start() again.
  stop();
  emit timeout();
}
