/*
 * Checks tweens, timers, deferred calls and the frame clock against known moments in time. Most
 * tests hold a ManualClockScope and move time by hand, so they compare exact states without
 * waiting. It is declared before the objects under test, so locals made after it are destroyed
 * while it is still in place. The last test uses the system clock instead and polls with QTRY
 * macros, which keep the event loop running.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "core/Timer.h"
#include "engine/ColorRect.h"
#include "engine/Tween.h"

class TestTime : public QObject {
  Q_OBJECT
private slots:
  // Expected x is 100 times the eased share of a one second tween. Out cubic at 500 ms gives 1 -
  // 0.5³ = 0.875, so 87.5; in quad at 800 ms gives 0.8² = 0.64, so 64. The linear row goes on to
  // 1400 ms to show that the value stays at its end.
  void tween_gives_eased_values_at_clock_times_data() {
    QTest::addColumn<int>("ease");
    QTest::addColumn<QList<int>>("at_ms");
    QTest::addColumn<QList<double>>("x");
    QTest::newRow("linear") << int(QEasingCurve::Linear) << QList<int>{0, 250, 500, 1000, 1400}
                            << QList<double>{0, 25, 50, 100, 100};
    QTest::newRow("out cubic") << int(QEasingCurve::OutCubic) << QList<int>{500, 900} << QList<double>{87.5, 99.9};
    QTest::newRow("in quad") << int(QEasingCurve::InQuad) << QList<int>{500, 800} << QList<double>{25, 64};
  }

  void tween_gives_eased_values_at_clock_times() {
    QFETCH(int, ease);
    QFETCH(QList<int>, at_ms);
    QFETCH(QList<double>, x);
    // Starting at 10'000 rather than zero catches a tween that takes the clock's reading for its
    // own elapsed time.
    ManualClockScope clock(10'000);
    ColorRect rect;
    Tween* t = Tween::create(&rect);
    t->tween_property(&rect, "position", QPointF(100, 0), 1.0).ease(QEasingCurve::Type(ease));
    QSignalSpy finished(t, &Tween::finished);
    const qint64 start = Clock::now();
    for (int i = 0; i < at_ms.size(); ++i) {
      // Times in the table count from the start, so the clock is set to an absolute moment instead
      // of being advanced by each entry.
      clock.clock().set_now(start + at_ms[i]);
      QVERIFY2(qAbs(rect.position().x() - x[i]) < 0.05,
               qPrintable(QString("at %1 ms: %2").arg(at_ms[i]).arg(rect.position().x())));
    }
    // Just the linear row reaches 1000 ms; the others end at 900 and 800 ms, so their tween must
    // not have finished.
    QCOMPARE(finished.count(), at_ms.last() >= 1000 ? 1 : 0);
  }

  void tween_steps_run_in_order_and_finish_once() {
    ManualClockScope clock;
    ColorRect rect;
    QStringList log;
    Tween* t = Tween::create(&rect);
    t->tween_property(&rect, "position", QPointF(10, 0), 0.2).relative();
    t->tween_callback([&] { log << "mid"; });
    t->tween_property(&rect, "modulate", QColor(255, 255, 255, 0), 0.2);
    // parallel() puts this step beside the modulate step instead of after it. The stages then last
    // 0.2 s, nothing for the callback, and the longer of 0.2 and 0.1 s, which makes 0.4 s.
    t->parallel().tween_method([&](const QVariant& v) { log << QString::number(v.toDouble(), 'f', 1); }, 0.0, 1.0, 0.1);
    QSignalSpy finished(t, &Tween::finished);
    QCOMPARE(t->total_length(), 0.4);

    clock.advance(100);
    QCOMPARE(rect.position(), QPointF(5, 0));
    QVERIFY(log.isEmpty());
    clock.advance(150);  // into the second stage: 0.05 s of it
    // value() returns an empty string when the entry is absent, so a short log fails the
    // comparison instead of stopping on a bad index.
    QCOMPARE(log.value(0), QString("mid"));
    QCOMPARE(log.value(1), QString("0.5"));
    // At 250 ms the second stage is 0.05 s old: the method step is at 0.05 / 0.1 = 0.5 and alpha
    // at 1 - 0.05 / 0.2 = 0.75.
    QVERIFY(qAbs(rect.modulate().alphaF() - 0.75) < 0.01);
    clock.advance(1000);
    QCOMPARE(rect.modulate().alpha(), 0);
    QCOMPARE(log.count("mid"), 1);
    QCOMPARE(finished.count(), 1);
    // More time after the end must not emit finished a second time.
    clock.advance(1000);
    QCOMPARE(finished.count(), 1);
  }

  void killed_tween_stops_without_finishing() {
    ManualClockScope clock;
    ColorRect rect;
    Tween* t = Tween::create(&rect);
    t->tween_property(&rect, "position", QPointF(100, 0), 1.0);
    QSignalSpy finished(t, &Tween::finished);
    clock.advance(500);
    t->kill();
    clock.advance(1000);
    // Killing leaves the property where it stood, half way at 50, without jumping to the end or
    // back to the start.
    QCOMPARE(rect.position(), QPointF(50, 0));
    QCOMPARE(finished.count(), 0);
  }

  void looping_tween_repeats_then_finishes() {
    ManualClockScope clock;
    ColorRect rect;
    Tween* t = Tween::create(&rect);
    t->set_loops(3);
    t->tween_property(&rect, "position", QPointF(10, 0), 0.1);  // from where it stood, every loop
    QSignalSpy loops(t, &Tween::loop_finished), finished(t, &Tween::finished);
    clock.advance(150);  // one loop and half of the next
    QCOMPARE(loops.count(), 1);
    // The second loop is half done and stands at 5, so it ran from 0 again; starting from the 10
    // reached by the first loop would not give this.
    QCOMPARE(rect.position(), QPointF(5, 0));
    // One step covers the remaining two loops, and each must still emit its own loop_finished.
    clock.advance(1000);
    QCOMPARE(loops.count(), 3);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rect.position(), QPointF(10, 0));
  }

  void timers_fire_in_clock_order() {
    ManualClockScope clock;
    QObject owner;
    QStringList order;
    auto make = [&](const QString& name, double s) {
      auto* t = new Timer(&owner);
      // The name is captured by value because the slot runs after make() has returned and its
      // parameter is gone.
      connect(t, &Timer::timeout, &owner, [&order, name] { order << name; });
      t->start(s);
      return t;
    };
    make("c", 0.3);
    make("a", 0.1);
    Timer* stopped = make("x", 0.15);
    make("b", 0.2);
    // Its deadline of 150 ms lies between "a" and "b", so if stopping failed, "x" would show up
    // between them.
    stopped->stop();
    // One millisecond before the earliest deadline, nothing may have fired.
    clock.advance(99);
    QVERIFY(order.isEmpty());
    clock.advance(400);  // one big step still fires them by deadline
    QCOMPARE(order, QStringList({"a", "b", "c"}));
  }

  void timer_started_from_a_timeout_waits_for_its_own_deadline() {
    ManualClockScope clock;
    QObject owner;
    QList<qint64> fired;
    Timer::after(&owner, 0.1, [&] {
      fired << Clock::now();
      // The clock is checked at 500 and 700 ms in total. Both checks hold whether the half second
      // counts from the outer deadline (600 ms) or from the end of the first step (700 ms).
      Timer::after(&owner, 0.5, [&] { fired << Clock::now(); });
    });
    clock.advance(200);
    QCOMPARE(fired.size(), 1);
    clock.advance(300);
    QCOMPARE(fired.size(), 1);
    clock.advance(200);
    QCOMPARE(fired.size(), 2);
  }

  void timer_of_a_freed_owner_never_fires() {
    ManualClockScope clock;
    bool ran = false;
    auto* owner = new QObject();
    Timer::after(owner, 0.1, [&] { ran = true; });
    // The owner dies with its call still pending; the call must go with it.
    delete owner;
    clock.advance(500);
    QVERIFY(!ran);
  }

  void deferred_calls_run_once_after_the_current_event() {
    ManualClockScope clock;
    QObject owner;
    auto* gone = new QObject();
    QStringList ran;
    FrameClock& fc = FrameClock::instance();
    // Calls with the same owner and key merge into one, and the first function is the one that
    // runs: the log gets "place", not "place again".
    fc.defer_once(&owner, "place", [&] { ran << "place"; });
    fc.defer_once(&owner, "place", [&] { ran << "place again"; });  // merged
    fc.defer(&owner, [&] { ran << "plain"; });
    fc.defer_once(gone, "layout", [&] { ran << "gone"; });
    delete gone;
    // A call without a context is not merged into the dead owner's call.
    fc.defer_once(nullptr, "layout", [&] { ran << "free"; });
    QVERIFY(ran.isEmpty());
    // The manual clock has not moved, so this flush comes from the event loop and not from a tick.
    QCoreApplication::processEvents();
    QCOMPARE(ran, QStringList({"place", "plain", "free"}));
    // The key is free again once its call has run, so this is a new call and not a merge.
    fc.defer_once(&owner, "place", [&] { ran << "next frame"; });
    clock.advance(16);  // a tick flushes too
    QCOMPARE(ran.last(), QString("next frame"));
    QCOMPARE(fc.deferred_count(), 0);
  }

  void repeating_timer_keeps_step() {
    ManualClockScope clock;
    Timer t;
    t.set_one_shot(false);
    QSignalSpy spy(&t, &Timer::timeout);
    t.start(0.1);
    clock.advance(350);
    QCOMPARE(spy.count(), 3);
    // Timeouts fall at 100, 200 and 300 ms, so at 350 ms the next is 50 ms away. Counting anew
    // from the end of the big step would leave 100 ms and let the timer drift.
    QVERIFY(qAbs(t.time_left() - 0.05) < 1e-9);
  }

  // On the system clock the heartbeat beats only while something listens to
  // the frame: a playing tween starts it and it stops once the tween is done;
  // a paused tween keeps it off; a timer alone wakes it at its deadline
  // instead of every frame.
  void frame_clock_beats_only_while_something_animates() {
    FrameClock& fc = FrameClock::instance();
    // The frame clock is shared by the whole program, so this first waits for anything earlier
    // tests left running to settle.
    QTRY_VERIFY_WITH_TIMEOUT(!fc.is_running(), 5000);
    QObject owner;
    double value = 0;
    Tween* tween = Tween::create(&owner);
    tween->tween_method([&](const QVariant& v) { value = v.toDouble(); }, 0.0, 1.0, 0.05);
    QVERIFY(fc.is_running());
    QTRY_COMPARE_WITH_TIMEOUT(value, 1.0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!fc.is_running(), 5000);

    Tween* paused = Tween::create(&owner);
    // Sixty seconds is far longer than the wait below, so the clock can stop there because of the
    // pause and not because the tween ended.
    paused->tween_method([](const QVariant&) {}, 0.0, 1.0, 60.0);
    paused->pause();
    QTRY_VERIFY_WITH_TIMEOUT(!fc.is_running(), 5000);
    paused->play();
    QVERIFY(fc.is_running());
    paused->kill();
    QTRY_VERIFY_WITH_TIMEOUT(!fc.is_running(), 5000);

    const qint64 frames = fc.frame_count();
    bool fired = false;
    Timer::after(&owner, 0.3, [&] { fired = true; });
    // is_running() is also true while just a timer waits, so it cannot tell a single wake-up from
    // a steady beat; the frame count below does.
    QVERIFY(fc.is_running());
    QTRY_VERIFY_WITH_TIMEOUT(fired, 5000);
    // At 60 frames a second the wait would have taken about 18.
    QVERIFY2(fc.frame_count() - frames <= 3, qPrintable(QString::number(fc.frame_count() - frames)));
    QTRY_VERIFY_WITH_TIMEOUT(!fc.is_running(), 5000);
  }
};

QTEST_MAIN(TestTime)
#include "test_time.moc"
