#pragma once

#include <QObject>
#include <functional>

// A timer on the shared Clock, checked every frame: one-shot by default.
//
//   auto* t = new Timer(this);          // owned by its parent, like a child node
//   connect(t, &Timer::timeout, this, &Screen::on_dwell_over);
//   t->start(2.5);                      // seconds
//
//   Timer::after(this, 0.4, [this] { close(); });   // fire and forget
//
// Under a manual clock timers fire when the clock passes their deadline, in
// deadline order, so tests step time by hand. Precision under the system clock
// is one frame.
class Timer : public QObject {
  Q_OBJECT
public:
  explicit Timer(QObject* parent = nullptr);
  ~Timer() override;

  void set_wait_time(double seconds) { _wait_s = seconds; }
  double wait_time() const { return _wait_s; }
  void set_one_shot(bool on) { _one_shot = on; }

  void start(double seconds = -1);  // below 0: the wait time
  void stop();
  bool is_active() const { return _active; }
  double time_left() const;  // seconds, 0 when stopped
  qint64 deadline_ms() const { return _deadline; }
  quint64 start_serial() const { return _serial; }

  // A one-shot timer owned by `owner`, deleted after it fired; `fn` never runs
  // once `owner` is gone.
  static Timer* after(QObject* owner, double seconds, std::function<void()> fn);

  // Called by the frame clock when the deadline passed.
  void fire();

signals:
  void timeout();

private:
  double _wait_s = 1.0;
  bool _one_shot = true;
  bool _active = false;
  qint64 _deadline = 0;
  quint64 _serial = 0;
};
