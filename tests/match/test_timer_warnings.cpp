// The timer warning: once per deadline of the viewer's own timer, on every
// ring; closed with its button it stays closed until the next deadline; it
// never warns of the opponent's turn or of a preparation already readied.
#include <QtTest>

#include "engine/Button.h"
#include "foundation/settings/SettingsStore.h"
#include "match/chrome/TurnTimer.h"
#include "match/input/TimerWarnings.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

const QString AT = QStringLiteral("2026-05-01T12:00:00.000Z");

// A snapshot at the server time `AT` whose timer of `kind` for `team` runs
// out `span_s` seconds later and warns in its last 10 seconds.
QVariantMap snapshot(const QString& kind, const QString& team, double span_s, const QStringList& ready = {}) {
  const QDateTime at = QDateTime::fromString(AT, Qt::ISODateWithMs);
  const QVariantMap timer{{"kind", kind},
                          {"team", team},
                          {"deadline", at.addMSecs(qint64(span_s * 1000)).toString(Qt::ISODateWithMs)},
                          {"warn_at", at.addMSecs(qint64((span_s - 10) * 1000)).toString(Qt::ISODateWithMs)},
                          {"seconds", 60}};
  return {{"phase", kind == "turn" ? "battle" : "preparation"},
          {"server_time", AT},
          {"current_turn", team},
          {"ready_teams", QVariant(ready).toList()},
          {"timers", timer}};
}

struct Screen {
  TestViewport ui{{900, 200}};
  TurnTimer* ring;
  TurnTimer* phone;
  TimerWarnings warnings;
  QVariantMap state;
  Screen() {
    ring = new TurnTimer(ui.root());
    ring->set_rect({20, 20, 40, 40});
    phone = new TurnTimer(ui.root());
    phone->compact = true;
    phone->set_rect({20, 120, 24, 24});
    warnings.set_rings(ring, {phone});
  }
  void bind(const QVariantMap& s) {
    state = s;
    ring->bind_state(MatchStateView(s), "blue");
    phone->bind_state(MatchStateView(s), "blue");
  }
  // `ms` of frames, the warning synced on each as the screen does.
  void run(qint64 ms) {
    for (qint64 t = 0; t < ms; t += 100) {
      ui.frame(100);
      warnings.sync(MatchStateView(state), "blue", true);
    }
  }
};

}  // namespace

class TestTimerWarnings : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void the_viewers_timer_warns_once_on_every_ring() {
    Screen s;
    s.bind(snapshot("turn", "blue", 30));
    s.run(19000);
    QVERIFY(!s.ring->warning_open());
    s.run(1500);
    QVERIFY(s.ring->warning_open() && s.phone->warning_open());
    QCOMPARE(s.ring->warning_words(), QStringLiteral("10 seconds left. Your turn will be skipped."));
    QCOMPARE(s.phone->warning_words(), QStringLiteral("10 s left"));
    s.run(3000);
    QCOMPARE(s.warnings.texts(), QStringList{"10 seconds left. Your turn will be skipped."});
  }

  void no_warning_for_a_timer_that_is_not_the_viewers_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("words");
    QTest::newRow("the opponent's turn") << snapshot("turn", "red", 15) << "";
    QTest::newRow("preparation, already readied") << snapshot("prep", "", 15, {"blue"}) << "";
    QTest::newRow("preparation, not yet readied")
        << snapshot("prep", "", 15, {"red"}) << "10 seconds left. You'll be readied with what you've placed.";
  }
  void no_warning_for_a_timer_that_is_not_the_viewers() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, words);
    Screen s;
    s.bind(state);
    s.run(6000);
    QCOMPARE(s.ring->warning_open(), !words.isEmpty());
    QCOMPARE(s.warnings.texts(), words.isEmpty() ? QStringList{} : QStringList{words});
  }

  void a_warning_closed_by_its_button_stays_closed_until_the_next_deadline() {
    Screen s;
    s.bind(snapshot("turn", "blue", 15));
    s.run(6000);
    QVERIFY(s.ring->warning_open());
    QVERIFY(s.ui.click(s.ring->close_button()));
    QVERIFY(!s.ring->warning_open());
    s.run(3000);
    QVERIFY(!s.ring->warning_open());
    // A rebind of the same deadline (a new snapshot of the same turn) keeps it closed.
    s.bind(snapshot("turn", "blue", 15));
    s.run(1000);
    QVERIFY(!s.ring->warning_open());
    QCOMPARE(s.warnings.texts().size(), 1);

    // The next turn has a deadline of its own: it warns again.
    s.bind(snapshot("turn", "blue", 40));
    s.run(31000);
    QVERIFY(s.ring->warning_open());
    QCOMPARE(s.warnings.texts().size(), 2);
  }

  void the_warning_closes_when_the_turn_passes() {
    Screen s;
    s.bind(snapshot("turn", "blue", 15));
    s.run(6000);
    QVERIFY(s.ring->warning_open() && s.phone->warning_open());
    s.bind(snapshot("turn", "red", 30));
    s.run(100);
    QVERIFY(!s.ring->warning_open() && !s.phone->warning_open());
  }

  void previews_pin_the_time_and_the_pill() {
    Screen s;
    s.bind(snapshot("turn", "blue", 50));
    s.warnings.preview(8, 0.5, MatchStateView(s.state), "blue");
    QCOMPARE(s.ring->seconds_left(), 8.0);
    QVERIFY(s.ring->warning_open());
    QCOMPARE(s.ring->pill_reveal(), 0.5);
    s.warnings.preview_dismissed();
    QVERIFY(!s.ring->warning_open());
    QCOMPARE(s.ring->pill_reveal(), 0.0);
  }
};

QTEST_MAIN(TestTimerWarnings)
#include "test_timer_warnings.moc"
