#include "core/FrameClock.h"

#include <QMetaMethod>
#include <algorithm>

#include "core/Clock.h"
#include "core/Timer.h"

FrameClock& FrameClock::instance() {
  static FrameClock* fc = new FrameClock();
  fc->sync_source();
  return *fc;
}

FrameClock::FrameClock() {
  _timer.setTimerType(Qt::PreciseTimer);
  _timer.setInterval(_interval_ms);
  connect(&_timer, &QTimer::timeout, this, [this] {
    sync_source();
    if (!Clock::instance().is_manual()) tick();
    schedule();
  });
}

void FrameClock::set_interval_ms(int ms) {
  _interval_ms = std::max(1, ms);
  if (_timer.isActive()) schedule();
}

bool FrameClock::has_listeners() const { return isSignalConnected(QMetaMethod::fromSignal(&FrameClock::frame)); }

void FrameClock::connectNotify(const QMetaMethod& signal) {
  if (signal != QMetaMethod::fromSignal(&FrameClock::frame) || _every_frame) return;
  // Woken from a stop (or a wait for a timer): the first frame counts from now.
  _last_ms = Clock::now();
  schedule();
}

void FrameClock::schedule() {
  int wait = -1;
  if (has_listeners()) {
    wait = _interval_ms;
  } else {
    // No one animates: wake only for the earliest timer, one frame at most
    // after its deadline as before.
    qint64 earliest = -1;
    for (const QPointer<Timer>& t : std::as_const(_timers))
      if (t && t->is_active() && (earliest < 0 || t->deadline_ms() < earliest)) earliest = t->deadline_ms();
    if (earliest >= 0) wait = int(std::clamp<qint64>(earliest - Clock::now(), 0, 60 * 60 * 1000));
  }
  const bool every_frame = wait == _interval_ms && has_listeners();
  if (every_frame && !_every_frame) _last_ms = Clock::now();
  _every_frame = every_frame;
  if (wait < 0) {
    _timer.stop();
    return;
  }
  if (!_timer.isActive() || _timer.interval() != wait || !every_frame) _timer.start(wait);
}

void FrameClock::sync_source() {
  Clock* now = &Clock::instance();
  if (_source.data() == now) return;
  if (_source) disconnect(_source.data(), nullptr, this, nullptr);
  _source = now;
  _last_ms = now->now_ms();
  if (now->is_manual()) connect(now, &Clock::advanced, this, [this](qint64) { tick(); });
}

void FrameClock::add_timer(Timer* timer) {
  if (!_timers.contains(timer)) _timers.append(timer);
  // A sooner deadline than the heartbeat waits for wakes it sooner.
  if (!has_listeners()) schedule();
}

void FrameClock::remove_timer(Timer* timer) { _timers.removeAll(timer); }

void FrameClock::fire_due_timers(qint64 now) {
  // Fire one at a time, earliest deadline first (ties in start order), and look
  // again after each: a timeout may start, stop or delete other timers.
  for (int guard = 0; guard < 10000; ++guard) {
    _timers.removeAll(nullptr);
    Timer* due = nullptr;
    for (const QPointer<Timer>& t : std::as_const(_timers)) {
      if (!t || !t->is_active() || t->deadline_ms() > now) continue;
      if (!due || t->deadline_ms() < due->deadline_ms() ||
          (t->deadline_ms() == due->deadline_ms() && t->start_serial() < due->start_serial())) {
        due = t;
      }
    }
    if (!due) return;
    due->fire();
  }
}

void FrameClock::tick() {
  if (_ticking) return;
  _ticking = true;
  const qint64 now = Clock::now();
  const double delta = _last_ms < 0 ? 0.0 : double(std::max<qint64>(0, now - _last_ms)) / 1000.0;
  _last_ms = now;
  ++_frames;
  fire_due_timers(now);
  emit frame(delta);
  flush_deferred();
  _ticking = false;
}

void FrameClock::defer(QObject* context, std::function<void()> fn) { defer_once(context, QByteArray(), std::move(fn)); }

void FrameClock::defer_once(QObject* context, const QByteArray& key, std::function<void()> fn) {
  if (!key.isEmpty()) {
    // A call whose owner is gone reads as having no owner; it must not
    // swallow a later call made without one.
    const bool has_context = context != nullptr;
    for (const Deferred& d : std::as_const(_deferred)) {
      if (d.has_context == has_context && d.context.data() == context && d.key == key) return;
    }
  }
  _deferred.append({context, context != nullptr, key, std::move(fn)});
  if (!_flush_posted) {
    _flush_posted = true;
    QMetaObject::invokeMethod(
        this, [this] { flush_deferred(); }, Qt::QueuedConnection);
  }
}

void FrameClock::flush_deferred() {
  _flush_posted = false;
  // Calls deferred while flushing run in the same flush, up to a bound, so a
  // chain of layout passes settles within one frame.
  for (int round = 0; round < 16 && !_deferred.isEmpty(); ++round) {
    const QList<Deferred> batch = std::exchange(_deferred, {});
    for (const Deferred& d : batch) {
      if (d.has_context && !d.context) continue;
      if (d.fn) d.fn();
    }
  }
  if (!_deferred.isEmpty() && !_flush_posted) {
    _flush_posted = true;
    QMetaObject::invokeMethod(
        this, [this] { flush_deferred(); }, Qt::QueuedConnection);
  }
}
