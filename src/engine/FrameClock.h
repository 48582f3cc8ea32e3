#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class Clock;
class Timer;

// The per-frame heartbeat. Everything that animates (tweens, per-frame steps)
// listens to `frame(delta_s)`; one-shot timers register here and fire in the
// order of their deadlines, all read from the shared Clock.
//
//   connect(&FrameClock::instance(), &FrameClock::frame, this, [this](double dt) { step(dt); });
//
// With the system clock a QTimer ticks about 60 times a second. With a manual
// clock installed (tests), every `ManualClock::advance` ticks once, so a test
// sees animations and timers exactly at the time it set.
class FrameClock : public QObject {
  Q_OBJECT
public:
  static FrameClock& instance();

  // Runs one frame now: due timers in deadline order, then `frame`.
  void tick();
  qint64 frame_count() const { return _frames; }
  // Milliseconds between ticks under the system clock (16 by default).
  void set_interval_ms(int ms);
  int interval_ms() const { return _timer.interval(); }

  void add_timer(Timer* timer);
  void remove_timer(Timer* timer);

signals:
  void frame(double delta_s);

private:
  FrameClock();
  // Follows the clock in force: ticks on a manual clock's `advanced`.
  void sync_source();
  void fire_due_timers(qint64 now);

  QTimer _timer;
  QPointer<Clock> _source;
  qint64 _last_ms = -1;
  qint64 _frames = 0;
  QList<QPointer<Timer>> _timers;
  bool _ticking = false;
};
