#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class Clock;
class Timer;

// The per-frame heartbeat. Everything that animates (tweens, per-frame steps)
// listens to `frame(delta_s)`; one-shot timers register here and fire in the
// order of their deadlines, all read from the shared Clock.
//
//   connect(&FrameClock::instance(), &FrameClock::frame, this, [this](double dt) { step(dt); });
//
// With the system clock a QTimer ticks about 60 times a second, but only
// while something listens to `frame`: with no listener the clock stops, and
// with only timers pending it wakes once at the earliest deadline. A listener
// connecting starts it again; its first frame after a stop counts the time
// from the restart, not the rest before it. So what animates connects while
// it animates (a tween while it plays, a sprite while its loop runs) and lets
// go once it stands still. With a manual clock installed (tests), every
// `ManualClock::advance` ticks once, so a test sees animations and timers
// exactly at the time it set.
//
// Work "at the end of the frame" goes through `defer`: it runs once the
// current event has been handled (or at the end of the next tick, whichever
// comes first), and `defer_once` merges repeated requests of one kind.
//
//   FrameClock::instance().defer_once(this, "place", [this] { place_chips(); });
class FrameClock : public QObject {
  Q_OBJECT
public:
  static FrameClock& instance();

  // Runs one frame now: due timers in deadline order, then `frame`.
  void tick();
  qint64 frame_count() const { return _frames; }
  // Milliseconds between ticks under the system clock (16 by default).
  void set_interval_ms(int ms);
  int interval_ms() const { return _interval_ms; }
  // Whether the system clock's heartbeat is on: ticking every frame for the
  // listeners of `frame`, or waiting for the next timer's deadline.
  bool is_running() const { return _timer.isActive(); }
  bool has_listeners() const;

  // Connects `slot` of `receiver` to `frame` while `on` (kept in `tick`) and
  // lets go otherwise: how whatever animates listens only while it moves.
  template <class Receiver, class Slot>
  static void listen(QMetaObject::Connection& tick, bool on, Receiver* receiver, Slot slot) {
    if (on == bool(tick)) return;
    if (on) {
      tick = connect(&instance(), &FrameClock::frame, receiver, slot);
    } else {
      disconnect(tick);
      tick = {};
    }
  }

  void add_timer(Timer* timer);
  void remove_timer(Timer* timer);

  // Runs `fn` soon, after the current event; skipped when `context` is gone.
  void defer(QObject* context, std::function<void()> fn);
  // As defer, but a request while one of the same `key` for `context` is
  // pending is merged into it.
  void defer_once(QObject* context, const QByteArray& key, std::function<void()> fn);
  // Runs every pending deferred call now (also calls deferred meanwhile).
  void flush_deferred();
  int deferred_count() const { return int(_deferred.size()); }

signals:
  void frame(double delta_s);

protected:
  void connectNotify(const QMetaMethod& signal) override;

private:
  FrameClock();
  // Starts, paces or stops the heartbeat for what is waiting on it now.
  void schedule();
  // Follows the clock in force: ticks on a manual clock's `advanced`.
  void sync_source();
  void fire_due_timers(qint64 now);

  QTimer _timer;
  int _interval_ms = 16;
  // Ticking every frame for listeners (not waiting for a timer's deadline).
  bool _every_frame = false;
  QPointer<Clock> _source;
  qint64 _last_ms = -1;
  qint64 _frames = 0;
  QList<QPointer<Timer>> _timers;
  struct Deferred {
    QPointer<QObject> context;
    bool has_context;
    QByteArray key;
    std::function<void()> fn;
  };
  QList<Deferred> _deferred;
  bool _flush_posted = false;
  bool _ticking = false;
};
