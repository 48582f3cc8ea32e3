/*
 * Checks that a ManualClockScope puts Clock under manual control, where time moves only forward,
 * and that the system clock is back once the scope ends.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/Clock.h"

class TestClock : public QObject {
  Q_OBJECT
private slots:
  void manual_clock_moves_only_forward() {
    ManualClockScope scope(5000);
    QCOMPARE(Clock::now(), 5000);
    QSignalSpy spy(&scope.clock(), &Clock::advanced);
    scope.advance(250);
    QCOMPARE(Clock::now(), 5250);
    scope.clock().set_now(100);  // backwards: ignored
    scope.advance(-10);
    QCOMPARE(Clock::now(), 5250);
    // The one signal comes from advance(250); the two ignored changes send none.
    QCOMPARE(spy.count(), 1);
  }

  void system_clock_returns_after_scope() {
    {
      ManualClockScope scope(1'000'000'000);
      QCOMPARE(Clock::now(), 1'000'000'000);
    }
    QVERIFY(!Clock::instance().is_manual());
    // The manual time was set very high so that a leftover would show here.
    QVERIFY(Clock::now() < 1'000'000'000);
  }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
