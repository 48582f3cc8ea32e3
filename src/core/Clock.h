#pragma once

#include <QElapsedTimer>
#include <QObject>

// The program's one monotonic clock, in milliseconds. Everything that measures
// time (timers, tweens, countdowns, reconnect schedules) reads it through
// Clock::now(), so a test can install a ManualClock and step time by hand.
class Clock : public QObject {
  Q_OBJECT
public:
  ~Clock() override;

  virtual qint64 now_ms() const = 0;
  virtual bool is_manual() const { return false; }

  // The clock in force: the system clock unless a test installed another.
  static Clock& instance();
  static qint64 now() { return instance().now_ms(); }

  // Makes `clock` the clock in force (nullptr restores the system clock).
  // The caller keeps ownership and must uninstall it before deleting it.
  static void install(Clock* clock);

signals:
  // Emitted by a manual clock after it moved; timers and tweens catch up on it.
  void advanced(qint64 now_ms);

protected:
  explicit Clock(QObject* parent = nullptr);
};

class SystemClock final : public Clock {
  Q_OBJECT
public:
  explicit SystemClock(QObject* parent = nullptr);
  qint64 now_ms() const override;

private:
  QElapsedTimer _timer;
};

// A clock that only moves when told to. Starts at `start_ms` (not zero, so
// code that treats 0 as "never" still works in tests).
class ManualClock final : public Clock {
  Q_OBJECT
public:
  explicit ManualClock(qint64 start_ms = 1000, QObject* parent = nullptr);
  qint64 now_ms() const override { return _now; }
  bool is_manual() const override { return true; }

  void advance(qint64 ms);
  void set_now(qint64 ms);

private:
  qint64 _now;
};

// Installs a manual clock for the lifetime of the guard (tests).
class ManualClockScope {
public:
  explicit ManualClockScope(qint64 start_ms = 1000);
  ~ManualClockScope();
  ManualClock& clock() { return _clock; }
  void advance(qint64 ms) { _clock.advance(ms); }

private:
  ManualClock _clock;
};
