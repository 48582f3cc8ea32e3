/*
 * Hands out one process-wide clock: the installed one, else a system clock built on first use.
 */
#include "core/Clock.h"

namespace {
Clock* g_installed = nullptr;
}

Clock::Clock(QObject* parent) : QObject(parent) {}

Clock::~Clock() {
  // A clock destroyed while still installed uninstalls itself, so instance() never follows a
  // pointer to it.
  if (g_installed == this) g_installed = nullptr;
}

Clock& Clock::instance() {
  if (g_installed) return *g_installed;
  static SystemClock system_clock;
  return system_clock;
}

void Clock::install(Clock* clock) { g_installed = clock; }

SystemClock::SystemClock(QObject* parent) : Clock(parent) { _timer.start(); }

qint64 SystemClock::now_ms() const { return _timer.elapsed(); }

ManualClock::ManualClock(qint64 start_ms, QObject* parent) : Clock(parent), _now(start_ms) {}

void ManualClock::advance(qint64 ms) {
  if (ms <= 0) return;
  set_now(_now + ms);
}

void ManualClock::set_now(qint64 ms) {
  // An equal time passes and still emits advanced(), so listeners can run again without time
  // moving.
  if (ms < _now) return;  // monotonic: never goes back
  _now = ms;
  emit advanced(_now);
}

ManualClockScope::ManualClockScope(qint64 start_ms) : _clock(start_ms) { Clock::install(&_clock); }

ManualClockScope::~ManualClockScope() { Clock::install(nullptr); }
