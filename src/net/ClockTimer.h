#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTimer>

// A one-shot timer on the program's Clock. Under the system clock it is a plain
// QTimer; under a test's manual clock it fires when the clock is advanced past
// its deadline, so schedules measured in seconds run without waiting.
class ClockTimer : public QObject {
  Q_OBJECT
public:
  explicit ClockTimer(QObject* parent = nullptr);

  void start(qint64 msec);
  void stop();
  bool is_active() const { return _deadline >= 0; }
  qint64 deadline() const { return _deadline; }

signals:
  void timeout();

private:
  void check();

  QTimer _timer;
  QMetaObject::Connection _clock_link;
  qint64 _deadline = -1;
};
