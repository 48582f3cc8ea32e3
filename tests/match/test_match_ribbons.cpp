// The turn ribbons on the match screen, seated in a live battle whose
// snapshots the test hands to the client as the server would: when the turn
// comes back, the opponent's ribbon goes at once, whether or not its dwell is
// over, so the ribbon never contradicts the top bar.
#include <QtTest>

#include "core/FrameClock.h"
#include "engine/Label.h"
#include "foundation/notify/Notifications.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "support/LiveHarness.h"
#include "support/TestViewport.h"

namespace {

using H = LiveHarness;

QVariantMap entry(const QString& kind, const QString& text, const QString& team = {}) {
  QVariantMap e{{"kind", kind}, {"text", text}};
  if (!team.isEmpty()) e.insert("team", team);
  return e;
}

// A battle with no units, blue (Wren) against red (Rook), `turn` to act.
QVariantMap battle(qint64 version, const QString& turn, const QVariantList& log) {
  QVariantMap state = H::state(version, "battle");
  state.insert("round_number", 1);
  state.insert("current_turn", turn);
  state.insert("players",
               QVariantMap{{"blue", QVariantMap{{"username", "Wren"}}}, {"red", QVariantMap{{"username", "Rook"}}}});
  state.insert("battle_logs", log);
  return state;
}

struct Screen {
  TestViewport ui{{1600, 900}};
  GameClient client;
  Main* main = nullptr;
  QVariantList log{entry("phase", "Battle phase begins"), entry("turn", "Wren's turn", "blue")};
  qint64 version = 1;
  Screen() {
    main = new Main();
    main->client = &client;
    main->live_flags = false;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    H::join(client, "g1", "blue", battle(version, "blue", log));
    ui.frames(250);  // the baseline's "Your turn" comes and goes
  }
  Notifications* layer() const { return main->notifications(); }
  QString turn_line() const { return main->find_as<Label>("Layout/Hud/Margin/Row/Turn/Label")->text(); }
  // The next snapshot: `turn` to act, the log grown by `added`.
  void send(const QString& turn, const QVariantList& added) {
    log += added;
    H::server_event(client, "game_state", QVariantMap{{"game_state", battle(++version, turn, log)}});
  }
  // Frames until a ribbon with that title shows (at most `ms`).
  bool shows(const QString& title, qint64 ms = 2000) {
    for (qint64 t = 0; t <= ms; t += 16) {
      if (layer()->current_kind() == "ribbon" && layer()->current_text() == title) return true;
      ui.frame(16);
    }
    return false;
  }
};

}  // namespace

class TestMatchRibbons : public QObject {
  Q_OBJECT

private slots:
  // The opponent's turn ends while its ribbon still dwells: with the turn
  // ribbon of the comeback, or (a turn skipped by the server's clock) with no
  // log line for it at all.
  void the_opponents_ribbon_goes_when_the_turn_comes_back_data() {
    QTest::addColumn<QVariantList>("comeback");
    QTest::addColumn<QString>("next_ribbon");
    QTest::newRow("a turn line for the viewer")
        << QVariantList{entry("attack", "Rook's archer hits 4A"), entry("turn", "Wren's turn", "blue")} << "Your turn";
    QTest::newRow("no turn line") << QVariantList{entry("attack", "Rook's archer hits 4A")} << "";
  }
  void the_opponents_ribbon_goes_when_the_turn_comes_back() {
    QFETCH(QVariantList, comeback);
    QFETCH(QString, next_ribbon);
    Screen s;
    QVERIFY(s.main->live_seat());
    QCOMPARE(s.turn_line(), QString("Your turn"));
    QVERIFY(s.layer()->current_id() < 0);

    s.send("red", {entry("turn", "Rook's turn", "red")});
    QVERIFY(s.shows("Rook's turn"));
    QCOMPARE(s.turn_line(), QString("Rook's turn"));
    s.ui.frames(20);  // well inside its 1.5 s dwell

    s.send("blue", comeback);
    s.ui.frame(16);
    QCOMPARE(s.turn_line(), QString("Your turn"));
    QVERIFY2(s.layer()->current_text() != "Rook's turn", "the opponent's ribbon outlives its turn");
    QVERIFY(!s.layer()->waiting_texts().contains("Rook's turn"));
    if (!next_ribbon.isEmpty()) QVERIFY(s.shows(next_ribbon, 200));
    // Nothing brings the opponent's ribbon back.
    for (int i = 0; i < 200; ++i) {
      s.ui.frame(16);
      QVERIFY(s.layer()->current_text() != "Rook's turn");
    }
  }

  // The viewer's own ribbon is not cut short by a snapshot that keeps the turn.
  void a_ribbon_of_the_turn_still_running_dwells() {
    Screen s;
    s.send("red", {entry("turn", "Rook's turn", "red")});
    QVERIFY(s.shows("Rook's turn"));
    const int id = s.layer()->current_id();
    s.send("red", {entry("move", "Rook's knight moves to 5B")});
    s.ui.frames(10);
    QCOMPARE(s.layer()->current_id(), id);
  }
};

QTEST_MAIN(TestMatchRibbons)
#include "test_match_ribbons.moc"
