/*
 * Checks TurnTimer with hand-built match snapshots: how the span from server time to deadline
 * becomes the shown seconds, the ring, the pulse and the warning pill, and whose timer it is. A
 * snapshot goes through MatchStateView into bind_state, a manual clock is moved by exact
 * milliseconds, and the timer's getters are then read, so the expected values do not hang on real
 * time. Binding has to come before the clock moves, since the count starts there. The repaint test
 * works differently: it drives a TestViewport frame by frame and counts paint events through an
 * event filter.
 */
#include <QPaintEvent>
#include <QtTest>

#include "core/Clock.h"
#include "core/log/Log.h"
#include "engine/Button.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"
#include "match/chrome/TurnTimer.h"
#include "support/LogCapture.h"
#include "support/TestViewport.h"

namespace {

// A snapshot whose timer runs out `span_s` seconds after the snapshot's own time.
QVariantMap snapshot(const QString& server_time, double span_s, const QVariantMap& extra = {}) {
  const QDateTime at = QDateTime::fromString(server_time, Qt::ISODateWithMs);
  // With a span of 30 the warning falls 20 s after the server time and the deadline 30 s after it.
  // The full length stays 60, so such a timer starts half run down.
  QVariantMap timer{{"kind", "turn"},
                    {"team", "red"},
                    {"deadline", at.addMSecs(qint64(span_s * 1000)).toString(Qt::ISODateWithMs)},
                    {"warn_at", at.addMSecs(qint64((span_s - 10) * 1000)).toString(Qt::ISODateWithMs)},
                    {"seconds", 60}};
  // Extra entries overwrite the defaults, and a null value removes the key instead, which is how a
  // test builds a snapshot that lacks a field.
  for (auto it = extra.begin(); it != extra.end(); ++it) {
    if (it.value().isNull())
      timer.remove(it.key());
    else
      timer.insert(it.key(), it.value());
  }
  return {{"phase", "battle"}, {"server_time", server_time}, {"timers", timer}};
}

// Counts the paints of the window that reach a rectangle.
class PaintWatch : public QObject {
public:
  QRect watched;
  int paints = 0;

protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    // The cast holds only because the event type is tested first in the same condition.
    if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->region().intersects(watched)) ++paints;
    // The base class returns false, so the window still gets its event and paints as usual; the
    // watch only counts.
    return QObject::eventFilter(target, event);
  }
};

// Handling one posted event can post another, as an update request leads to a paint, so a single
// pass could leave paints for the next frame to count.
void deliver_paints() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace

// The turn timer counts the server's own span on the shared monotonic clock.
class TestTurnTimer : public QObject {
  Q_OBJECT

  struct Screen {
    // Declared first so that the manual clock is in place before the view and the timer are built,
    // and is taken away only after the view is gone.
    ManualClockScope clock;
    Viewport view;
    TurnTimer* timer = nullptr;
    Screen() {
      view.set_canvas_size({600, 100});
      timer = new TurnTimer(view.root());
      timer->set_rect({20, 20, 40, 40});
    }
  };

private slots:
  void shows_the_servers_span_at_once_data() {
    QTest::addColumn<QString>("server_time");
    // The local wall clock never enters: a snapshot from long ago and one from
    // far ahead both show their own 30 seconds.
    QTest::newRow("years ago") << "2001-02-03T04:05:06.000Z";
    QTest::newRow("years ahead") << "2090-06-07T08:09:10.500Z";
    // The offset is part of the time: this is 18:22:45 in UTC, and the deadline derived from it is
    // 30 s later whatever zone the machine is in.
    QTest::newRow("zone offset") << "2026-03-14T19:22:45+01:00";
  }
  void shows_the_servers_span_at_once() {
    QFETCH(QString, server_time);
    Screen s;
    s.timer->bind_state(MatchStateView(snapshot(server_time, 30)), "blue");
    QVERIFY(s.timer->isVisible());
    QCOMPARE(s.timer->label_text(), QString("30"));
    // 29.999 s are left and the label still reads 30; it changes to 29 when exactly 29 s are left.
    s.clock.advance(1);
    QCOMPARE(s.timer->label_text(), QString("30"));
    s.clock.advance(999);
    QCOMPARE(s.timer->label_text(), QString("29"));
    s.clock.advance(1000);
    QCOMPARE(s.timer->label_text(), QString("28"));
    // 62 s have now passed on a 30 s span, so both the label and the seconds left have to stop at
    // zero rather than go negative.
    s.clock.advance(60000);
    QCOMPARE(s.timer->label_text(), QString("0"));
    QCOMPARE(s.timer->seconds_left(), 0.0);
  }

  void a_rebind_keeps_counting_and_a_new_snapshot_reanchors() {
    Screen s;
    const QVariantMap first = snapshot("2026-03-14T18:22:45.000Z", 30);
    s.timer->bind_state(MatchStateView(first), "blue");
    s.clock.advance(5000);
    // Binding an unchanged snapshot must not start the count again: 5 s have passed, so 25 is
    // right and 30 would mean a new anchor.
    s.timer->bind_state(MatchStateView(first), "blue");
    QCOMPARE(s.timer->label_text(), QString("25"));
    // Same deadline, a snapshot taken 12 s later by the server: 18 s left now.
    QVariantMap later = first;
    later["server_time"] = "2026-03-14T18:22:57.000Z";
    s.timer->bind_state(MatchStateView(later), "blue");
    QCOMPARE(s.timer->label_text(), QString("18"));
    // The count runs on from the new anchor: 18 - 3 = 15.
    s.clock.advance(3000);
    QCOMPARE(s.timer->label_text(), QString("15"));
  }

  // The ring is drawn again when what it shows moves on, not on every frame:
  // on a 40 px ring a 60 s count moves the ring's end a quarter pixel about
  // every 8 frames. The second ticking over and the pulse still show.
  void the_ring_repaints_when_it_moves_on_data() {
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    // The run is 60 frames of 16 ms, so 960 ms. One repaint about every 8 frames gives some 7 or
    // 8, well inside 3 to 30, while a paint on every frame would fail.
    QTest::newRow("counting") << 30.0 << 3 << 30;
    QTest::newRow("pulsing in the last seconds") << 4.0 << 40 << 60;
  }
  void the_ring_repaints_when_it_moves_on() {
    QFETCH(double, span);
    QFETCH(int, least);
    QFETCH(int, most);
    TestViewport ui({600, 100});
    QVERIFY(ui.exposed());
    auto* timer = new TurnTimer(ui.root());
    timer->set_rect({20, 20, 40, 40});
    timer->bind_state(MatchStateView(snapshot("2026-03-14T18:22:45.000Z", span)), "blue");
    // The first paint after binding is delivered before the watch is installed, so that it does
    // not enter the count.
    ui.frame(16);
    deliver_paints();
    PaintWatch watch;
    watch.watched = timer->global_rect().toAlignedRect();
    // Paint events go to the view's viewport widget, not to the timer item, so the filter sits
    // there and picks out the timer by its rectangle.
    ui->viewport()->installEventFilter(&watch);
    for (int i = 0; i < 60; ++i) {
      ui.frame(16);
      deliver_paints();
    }
    ui->viewport()->removeEventFilter(&watch);
    QVERIFY2(watch.paints >= least && watch.paints <= most, qPrintable(QString::number(watch.paints)));
  }

  void warning_window_pulse_and_ring() {
    Screen s;
    s.timer->bind_state(MatchStateView(snapshot("2026-03-14T18:22:45.000Z", 30)), "blue");
    QCOMPARE(s.timer->ring_color(), UiTokens::RED);  // a red turn
    // The total comes from the snapshot's seconds, not from the 30 s span, hence a share of 30 /
    // 60 = 0.5.
    QCOMPARE(s.timer->total_seconds(), 60.0);
    QCOMPARE(s.timer->share(), 0.5);
    QVERIFY(!s.timer->warning());
    QVERIFY(!s.timer->pulsing());
    // Exactly 10 s are left, equal to the warning length (deadline minus warn_at), so the limit
    // itself belongs to the warning.
    s.clock.advance(20000);
    QCOMPARE(s.timer->warn_seconds(), 10.0);
    QVERIFY(s.timer->warning());
    QVERIFY(s.timer->pulsing());
    QCOMPARE(s.timer->ink(), UiTokens::RED);
    // At zero the warning and the pulse end together; neither stays on after the deadline.
    s.clock.advance(10000);
    QCOMPARE(s.timer->label_text(), QString("0"));
    QCOMPARE(s.timer->share(), 0.0);
    QVERIFY(!s.timer->pulsing());
    QVERIFY(!s.timer->warning());
  }

  void without_warn_at_or_seconds() {
    Screen s;
    s.timer->bind_state(
        MatchStateView(snapshot("2026-03-14T18:22:45.000Z", 30, {{"warn_at", QVariant()}, {"seconds", QVariant()}})),
        "blue");
    QCOMPARE(s.timer->warn_seconds(), 0.0);
    // The span is the full length: the ring starts full.
    QCOMPARE(s.timer->total_seconds(), 30.0);
    QCOMPARE(s.timer->share(), 1.0);
    // Half a second is left. The pulse runs without warn_at, but the warning needs it and stays
    // off.
    s.clock.advance(29500);
    QVERIFY(!s.timer->warning());
    QVERIFY(s.timer->pulsing());
  }

  void without_server_time_the_span_is_zero_and_said_once() {
    LogCapture out;
    Screen s;
    QVariantMap state = snapshot("2026-03-14T18:22:45.000Z", 30);
    state.remove("server_time");
    s.timer->bind_state(MatchStateView(state), "blue");
    QCOMPARE(s.timer->label_text(), QString("0"));
    // A second state, also without a server time but with another deadline, makes the timer meet
    // the same lack again; the debug record must still come once.
    QVariantMap other = state;
    QVariantMap timer = other["timers"].toMap();
    timer["deadline"] = "2026-03-14T18:30:00.000Z";
    other["timers"] = timer;
    s.timer->bind_state(MatchStateView(other), "blue");
    out.stop();
    int said = 0;
    for (const LogRecord& r : out.records)
      if (r.value("event") == "timer_without_server_time") {
        ++said;
        QCOMPARE(r.value("level").toString(), QString("debug"));
      }
    QCOMPARE(said, 1);
  }

  void no_timer_hides_and_shuts_the_pill_at_once() {
    Screen s;
    s.timer->bind_state(MatchStateView(snapshot("2026-03-14T18:22:45.000Z", 30)), "blue");
    s.timer->open_warning(TurnTimer::warning_text("turn", 9.6), "turn:red");
    // Longer than the slide takes, so the pill is fully out before the timer goes away.
    s.clock.advance(400);
    QCOMPARE(s.timer->pill_reveal(), 1.0);
    QVERIFY(!s.timer->pill_rect().isEmpty());
    // An empty deadline counts as no timer. The clock does not move after this call, so the pill
    // has to be gone at once and not slide back.
    s.timer->bind_state(
        MatchStateView(QVariantMap{{"phase", "battle"}, {"timers", QVariantMap{{"kind", "turn"}, {"deadline", ""}}}}),
        "blue");
    QVERIFY(!s.timer->isVisible());
    QCOMPARE(s.timer->pill_reveal(), 0.0);
    QVERIFY(!s.timer->warning_open());
    QCOMPARE(s.timer->label_text(), QString());
    QVERIFY(s.timer->pill_rect().isEmpty());
  }

  void the_pill_slides_out_and_is_dismissed_once() {
    Screen s;
    s.timer->bind_state(MatchStateView(snapshot("2026-03-14T18:22:45.000Z", 30)), "blue");
    QCOMPARE(s.timer->warning_words(), QString());
    s.timer->open_warning(TurnTimer::warning_text("turn", 10), "turn:red");
    QCOMPARE(s.timer->warning_words(), QString("10 seconds left. Your turn will be skipped."));
    // The slide is half done after 140 ms; the small tolerance allows for rounding in the eased
    // value.
    s.clock.advance(140);
    QVERIFY(qAbs(s.timer->pill_reveal() - 0.5) < 0.01);
    s.clock.advance(200);
    QCOMPARE(s.timer->pill_reveal(), 1.0);
    const TurnTimer::PillLayout l = s.timer->pill_layout();
    QCOMPARE(l.height, 34.0);
    QCOMPARE(s.timer->pill_rect().width(), l.full_width - 20);
    QSignalSpy dismissed(s.timer, &TurnTimer::warning_dismissed);
    Button* close = s.timer->close_button();
    QVERIFY(close->isVisible());
    QCOMPARE(close->tooltip_text(), QString("Hide"));
    // Taken only once the pill is fully out, so the press and the release land where the button
    // has come to rest.
    const QPointF at = close->global_rect().center();
    s.view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    s.view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(dismissed.count(), 1);
    // The click has already dismissed the warning, so a second dismissal must not send the signal
    // again.
    s.timer->dismiss_warning();
    QCOMPARE(dismissed.count(), 1);
    s.clock.advance(400);
    QCOMPARE(s.timer->pill_reveal(), 0.0);
    // Closing from the match screen's side says nothing.
    s.timer->open_warning("x", "k");
    s.timer->close_warning();
    QCOMPARE(dismissed.count(), 1);
  }

  void compact_and_narrow_pills() {
    Screen s;
    s.timer->bind_state(MatchStateView(snapshot("2026-03-14T18:22:45.000Z", 30)), "blue");
    s.timer->compact = true;
    s.timer->open_warning(TurnTimer::short_warning_text(9.6), "turn:red");
    s.clock.advance(400);
    QCOMPARE(s.timer->warning_words(), QString("10 s left"));
    QVERIFY(!s.timer->close_button()->isVisible());
    s.timer->compact = false;
    s.timer->open_warning(TurnTimer::warning_text("prep", 20), "prep");
    // A limit of 150 brings the font down to its smallest size and caps the width; setting it back
    // to 0 lifts the limit.
    s.timer->max_pill_width = 150;
    QCOMPARE(s.timer->pill_font_px(), UiTokens::font_px(TurnTimer::PILL_FONT_MIN));
    QCOMPARE(s.timer->pill_layout().full_width, 150.0);
    s.timer->max_pill_width = 0;
    QCOMPARE(s.timer->pill_font_px(), UiTokens::font_px(TurnTimer::PILL_FONT));
  }

  void whose_timer_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("viewers");
    // The deadline is no readable time on purpose: whose timer it is depends on kind, team and
    // ready teams, not on the time left.
    const QVariantMap turn{{"kind", "turn"}, {"team", "blue"}, {"deadline", "x"}};
    const QVariantMap prep{{"kind", "prep"}, {"deadline", "x"}};
    QTest::newRow("own turn") << QVariantMap{{"timers", turn}} << "blue" << true;
    QTest::newRow("their turn") << QVariantMap{{"timers", turn}} << "red" << false;
    // A preparation timer has no team. It is the viewer's as long as the viewer's team is not
    // among the ready ones.
    QTest::newRow("prep, not ready") << QVariantMap{{"timers", prep}, {"ready_teams", QVariantList{"red"}}} << "blue"
                                     << true;
    QTest::newRow("prep, ready") << QVariantMap{{"timers", prep}, {"ready_teams", QVariantList{"blue"}}} << "blue"
                                 << false;
    QTest::newRow("another kind") << QVariantMap{{"timers", QVariantMap{{"kind", "round"}}}} << "blue" << false;
    // Text where a record is expected must give false.
    QTest::newRow("no record") << QVariantMap{{"timers", "soon"}} << "blue" << false;
  }
  void whose_timer() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, viewer);
    QFETCH(bool, viewers);
    QCOMPARE(TurnTimer::is_viewers(MatchStateView(state), viewer), viewers);
  }

  void texts_and_spans() {
    QCOMPARE(TurnTimer::warning_text("prep", 14.6),
             QString("15 seconds left. You'll be readied with what you've placed."));
    // The end comes first, then the server's now: from 18:22:45.000 to 18:23:41.250 is 56.25 s. If
    // either is empty the span is 0.
    QCOMPARE(TurnTimer::span_msec("2026-03-14T18:23:41.250Z", "2026-03-14T18:22:45.000Z"), qint64(56250));
    QCOMPARE(TurnTimer::span_msec("", "2026-03-14T18:22:45.000Z"), qint64(0));
    QCOMPARE(TurnTimer::span_msec("2026-03-14T18:23:41Z", ""), qint64(0));
    Screen s;
    // The snapshot still says team red, so a gold ring shows that the kind decides before the
    // team.
    QVariantMap prep = snapshot("2026-03-14T18:22:45.000Z", 30, {{"kind", "prep"}});
    s.timer->bind_state(MatchStateView(prep), "blue");
    QCOMPARE(s.timer->tooltip_text(), QString("Preparation timer"));
    QCOMPARE(s.timer->ring_color(), UiTokens::GOLD);
  }
};

// Viewport and the paint events need a full GUI application, which this macro creates.
QTEST_MAIN(TestTurnTimer)
#include "test_turn_timer.moc"
