// The coach on the real match screen, which builds it with itself: it lies
// over the whole screen and lets the pointer through to the board, and
// whatever a live state's `tutorial` record holds, the screen goes on
// showing the state while the coach follows, pauses or resets as it should.
#include <QtTest>

#include "board/BoardView.h"
#include "coach/Coach.h"
#include "core/FrameClock.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "net/GameClient.h"
#include "support/LiveHarness.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

using H = LiveHarness;

// A Knight at full health that may act; only its id, side and cell vary. Both sides get can_act,
// so current_turn alone tells whose move it is.
QVariantMap unit(const QString& id, const QString& team, int lane, const QString& column) {
  return {{"id", id},         {"card_type", "knight"}, {"team", team},    {"lane", lane},
          {"column", column}, {"current_health", 5},   {"max_health", 5}, {"can_act", true}};
}

// The viewer's turn in battle, a blue Knight on 3A and a red one on 4A, with
// `tutorial` under its key unless it is invalid (then the key is left out).
QVariantMap battle(qint64 version, const QVariant& tutorial) {
  // Blue's hand is listed card by card while red's appears only as a count. The one knight in
  // hands agrees with blue's hand size of 1, so keep the two in step when changing either.
  QVariantMap state{{"state_version", version},
                    {"phase", "battle"},
                    {"round_number", 1},
                    {"current_turn", "blue"},
                    {"cards", QVariantList{unit("b1", "blue", 3, "A"), unit("r1", "red", 4, "A")}},
                    {"hands", QVariantMap{{"blue", QVariantMap{{"knight", 1}}}}},
                    {"hand_sizes", QVariantMap{{"blue", 1}, {"red", 3}}},
                    {"points", QVariantMap{{"blue", 4}, {"red", 4}}}};
  // Only an invalid QVariant leaves the key out. A QVariant holding nullptr is valid, so it is
  // inserted and the state carries the key with a null under it.
  if (tutorial.isValid()) state.insert("tutorial", tutorial);
  return state;
}

// `expect` is a QVariant rather than a map so that rows can put a text or a malformed record in
// its place.
QVariantMap attack_step(const QVariant& expect) {
  return {{"step", "attack_militia"}, {"chapter", 1}, {"expect", expect}};
}

// A match screen joined as blue to game g1, with the coach that the screen made for itself. The
// client joins with the first state before Main is created, so the screen starts on a live match.
struct Screen {
  TestViewport ui{{1600, 900}};
  GameClient client;
  Main* main = nullptr;
  Coach* coach = nullptr;
  explicit Screen(const QVariantMap& first) {
    H::join(client, "g1", "blue", first);
    main = new Main();
    main->client = &client;
    main->live_flags = false;
    ui.root()->add_child(main);
    coach = main->coach();
    // One frame, then the deferred calls, then another frame, so that work put off during the
    // first is done and shown before a test reads sizes or steps.
    ui.frame();
    FrameClock::instance().flush_deferred();
    ui.frame();
  }
  // Delivers a later state as the server's game_state event and runs one frame, so the checks that
  // follow see the screen after it has taken the state in.
  void push(const QVariantMap& state) {
    H::server_event(client, "game_state", QVariantMap{{"game_state", state}});
    ui.frame();
  }
};

}  // namespace

// The cases share only the settings store; each case, and each data row, builds its own Screen, so
// no selection or coach queue carries over.
class TestCoachMatch : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void the_coach_covers_the_screen_and_lets_the_pointer_through() {
    Screen s(
        battle(1, attack_step(QVariantMap{{"action_type", "attack"},
                                          {"action_data", QVariantMap{{"attacker_id", "b1"}, {"target_id", "r1"}}}})));
    QVERIFY(s.coach);
    QVERIFY(s.main->coach() == s.coach);
    QCOMPARE(s.coach->objectName(), Coach::NAME);
    QCOMPARE(s.main->find_as<Coach>(Coach::NAME), s.coach);
    QCOMPARE(s.coach->size(), s.main->size());
    QVERIFY(s.coach->active());
    QCOMPARE(s.coach->current_step(), 15);
    QVERIFY(s.main->coach_active());
    // A click on the blue Knight's cell reaches the board through the coach.
    const QRectF cell = s.main->board()->cell_global_rect(3, "A");
    // An empty rectangle would still give a centre to click, and the failure would then look like
    // a blocked pointer instead of a missing cell.
    QVERIFY(!cell.isEmpty());
    s.ui.click_at(cell.center());
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("b1"));
  }

  // Three outcomes are told apart. A reset gives inactive, -1 and an empty queue; a pause gives
  // inactive and -1 but keeps the one step queued by the first state; a followed step gives
  // active, 15 or 16, and one queued.
  void any_tutorial_record_leaves_the_match_working_data() {
    QTest::addColumn<QVariant>("tutorial");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("queued");
    const QVariantMap good_data{{"attacker_id", "b1"}, {"target_id", "r1"}};
    QTest::newRow("no record: reset") << QVariant() << false << -1 << 0;
    QTest::newRow("a text instead of a record: reset") << QVariant("attack_militia") << false << -1 << 0;
    QTest::newRow("a list instead of a record: reset") << QVariant(QVariantList{1, 2}) << false << -1 << 0;
    QTest::newRow("null: reset") << QVariant::fromValue(nullptr) << false << -1 << 0;
    QTest::newRow("an unknown key: paused, queue kept")
        << QVariant(QVariantMap{{"step", "place_dragon"}, {"chapter", 1}}) << false << -1 << 1;
    QTest::newRow("a number for the key: paused")
        << QVariant(QVariantMap{{"step", 16}, {"chapter", 1}}) << false << -1 << 1;
    QTest::newRow("no key: paused") << QVariant(QVariantMap{{"chapter", 1}}) << false << -1 << 1;
    // With the same step key, an expectation that is a record gives step 15, even when it is empty
    // as in a later row; one that is plain text gives 16.
    QTest::newRow("an expectation that is not a record: no stand-in step")
        << QVariant(attack_step(QVariant("attack"))) << true << 16 << 1;
    QTest::newRow("data that is not a record: no card named")
        << QVariant(attack_step(QVariantMap{{"action_type", "attack"}, {"action_data", QVariantList{"b1"}}})) << true
        << 15 << 1;
    QTest::newRow("a target that is nowhere")
        << QVariant(attack_step(QVariantMap{{"action_type", "attack"},
                                            {"action_data", QVariantMap{{"attacker_id", "b1"}, {"target_id", "zz"}}}}))
        << true << 15 << 1;
    QTest::newRow("an empty expectation")
        << QVariant(QVariantMap{{"step", "attack_militia"}, {"chapter", 3.7}, {"expect", QVariantMap{}}}) << true << 15
        << 1;
    // The text chapter "2" and the 3.7 above both still end on step 15, so the step follows the
    // key and not the chapter.
    QTest::newRow("a chapter given as text")
        << QVariant(QVariantMap{{"step", "attack_militia"},
                                {"chapter", "2"},
                                {"expect", QVariantMap{{"action_type", "attack"}, {"action_data", good_data}}}})
        << true << 15 << 1;
  }

  void any_tutorial_record_leaves_the_match_working() {
    QFETCH(QVariant, tutorial);
    QFETCH(bool, active);
    QFETCH(int, live);
    QFETCH(int, queued);
    // Every row starts from the same good state, with the coach on a step, so that a reset or a
    // pause has something to clear or keep.
    Screen s(
        battle(1, attack_step(QVariantMap{{"action_type", "attack"},
                                          {"action_data", QVariantMap{{"attacker_id", "b1"}, {"target_id", "r1"}}}})));
    QVERIFY(s.coach && s.coach->active());
    QVariantMap bad = battle(2, tutorial);
    // The state itself moved on too: the red Knight stepped to 5A.
    bad["cards"] = QVariantList{unit("b1", "blue", 3, "A"), unit("r1", "red", 5, "A")};
    s.push(bad);
    // Version 2 shows that the screen bound the new state and did not drop it because of its
    // tutorial record.
    QCOMPARE(s.main->bound_state().record().value("state_version").toLongLong(), 2);
    QCOMPARE(s.coach->active(), active);
    QCOMPARE(s.main->coach_active(), active);
    QCOMPARE(s.coach->current_step(), live);
    // The queue is what separates a reset from a pause, since both leave the coach inactive at -1.
    QCOMPARE(s.coach->queue_steps().size(), queued);
    // The board still follows the states and still takes the player's clicks.
    QVERIFY(!s.main->board()->cell_global_rect(5, "A").isEmpty());
    // Nothing has been clicked on this Screen before, so the selection of b1 can only come from
    // this click.
    s.ui.click_at(s.main->board()->cell_global_rect(3, "A").center());
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("b1"));
    // A good record afterwards brings the coach back.
    s.push(
        battle(3, attack_step(QVariantMap{{"action_type", "attack"},
                                          {"action_data", QVariantMap{{"attacker_id", "b1"}, {"target_id", "r1"}}}})));
    QVERIFY(s.coach->active());
    QCOMPARE(s.coach->current_step(), 15);
  }
};

QTEST_MAIN(TestCoachMatch)
#include "test_coach_match.moc"
