/*
 * Times the attempts to get back in after a loss with two timers: one waits for the next attempt,
 * the other bounds the wait for a join's answer. start() fixes the give-up deadline and schedules
 * the first attempt, and a failed attempt schedules the next. start(), stop(), succeed() and
 * attempt_now() raise _generation, which run() compares with the number noted when the timer was
 * armed. Emitting expired() does not end the reconnect; it lasts until succeed() or stop().
 */
#include "net/ReconnectPolicy.h"

#include <QtGlobal>

#include "core/Clock.h"
#include "core/Timer.h"

ReconnectPolicy::ReconnectPolicy(QObject* parent)
    : QObject(parent), _timer(new Timer(this)), _join_timer(new Timer(this)) {
  connect(_timer, &Timer::timeout, this, [this] { run(_timer_generation); });
  connect(_join_timer, &Timer::timeout, this, &ReconnectPolicy::on_join_deadline);
}

void ReconnectPolicy::start(bool lobby, qint64 own_grace_deadline, qint64 grace_msec) {
  ++_generation;
  _reconnecting = true;
  _attempts = 0;
  _lobby = lobby;
  _join_timer->stop();
  _own_grace_deadline = lobby ? 0 : own_grace_deadline;
  const qint64 base = lobby ? Clock::now() + grace_msec : own_grace_deadline;
  // With a seat held until 60000 ms, attempts may run until the clock passes 75000.
  _deadline = base + qRound64(RECONNECT_MARGIN_SECONDS * 1000.0);
  schedule();
}

void ReconnectPolicy::schedule() {
  if (!_reconnecting) return;
  // _attempts counts the attempts already run: 0, 1 and 2 wait 1, 2 and 4 seconds, and from 3 on
  // the wait is 5.
  const double wait = _attempts < RECONNECT_DELAYS.size() ? RECONNECT_DELAYS.at(_attempts) : RECONNECT_EVERY_SECONDS;
  _timer_generation = _generation;
  _timer->start(wait);
}

void ReconnectPolicy::attempt_failed() {
  if (!_reconnecting) return;
  _join_timer->stop();
  // A failure report while the next attempt is already waiting (a dropped
  // transport with no connection under way) is no attempt of its own and
  // must not push that attempt back.
  if (_timer->is_active() && _timer_generation == _generation) return;
  schedule();
}

void ReconnectPolicy::join_sent() {
  if (!_reconnecting) return;
  // Fires once the clock is past the deadline, the same test an attempt makes.
  _join_timer->start(double(qMax<qint64>(0, _deadline - Clock::now() + 1)) / 1000.0);
}

void ReconnectPolicy::on_join_deadline() {
  if (_reconnecting) emit expired();
}

void ReconnectPolicy::run(int generation) {
  if (generation != _generation || !_reconnecting) return;
  // A paused check leaves _attempts alone, so the back-off does not advance while paused.
  if (paused) {
    _timer_generation = generation;
    _timer->start(PAUSED_CHECK_SECONDS);
    return;
  }
  if (Clock::now() > _deadline) {
    emit expired();
    return;
  }
  ++_attempts;
  emit attempt_due();
}

void ReconnectPolicy::succeed() {
  ++_generation;
  _timer->stop();
  _join_timer->stop();
  _reconnecting = false;
}

bool ReconnectPolicy::stop() {
  ++_generation;
  _timer->stop();
  _join_timer->stop();
  const bool was = _reconnecting;
  _reconnecting = false;
  return was;
}

void ReconnectPolicy::attempt_now() {
  ++_generation;
  _timer->stop();
  run(_generation);
}

double ReconnectPolicy::own_grace_left() const {
  if (!_reconnecting || _lobby) return -1.0;
  return qMax(0.0, double(_own_grace_deadline - Clock::now()) / 1000.0);
}
