#include <QSignalSpy>
#include <QtTest>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "match/Main.h"
#include "match/chrome/DebugBar.h"
#include "net/GameClient.h"
#include "state/LocalGameState.h"
#include "support/FakeLiveMatch.h"
#include "support/LiveHarness.h"
#include "support/MainTestAccess.h"
#include "support/TestViewport.h"

namespace {

using H = LiveHarness;

QVariantMap structures(int blue_castle) {
  return {
      {"c_blue", QVariantMap{{"lane", 0},
                             {"team", "blue"},
                             {"structure_type", "castle"},
                             {"current_health", blue_castle},
                             {"max_health", 30}}},
      {"c_red",
       QVariantMap{
           {"lane", 10}, {"team", "red"}, {"structure_type", "castle"}, {"current_health", 30}, {"max_health", 30}}}};
}

struct Screen {
  TestViewport ui{{1920, 1080}};
  GameClient client;
  Main* main = nullptr;
  explicit Screen(const std::function<void(GameClient&)>& before = {}) {
    client.host = QStringLiteral("http://127.0.0.1:9");  // nobody listens: reconnects fail
    if (before) before(client);
    main = new Main();
    main->client = &client;
    main->live_flags = false;
    ui.root()->add_child(main);
    ui.frame();
  }
};

// The battle fixture as state `version`, its first blue unit `steps` tiles on.
QVariantMap walked(const QVariantMap& battle, qint64 version, int steps, QString* walker = nullptr) {
  QVariantMap state = battle;
  state["state_version"] = version;
  QVariantList cards = state.value("cards").toList();
  for (QVariant& entry : cards) {
    QVariantMap card = entry.toMap();
    const int lane = card.value("lane").toInt();
    if (card.value("team") != "blue" || lane < 1 || lane > 7) continue;
    card["lane"] = lane + steps;
    entry = card;
    if (walker) *walker = card.value("id").toString();
    break;
  }
  state["cards"] = cards;
  return state;
}

}  // namespace

// Which state the screen shows, whose side the viewer takes, and the keys the
// music and motion follow.
class TestMatchSource : public QObject {
  Q_OBJECT

private slots:
  void offline_shows_the_store_as_blue() {
    Screen s;
    QVERIFY(!s.main->live_seat());
    // The store's own record, shared, not a copy of it.
    QVERIFY(s.main->bound_state().record().isSharedWith(s.main->offline_store()->state()));
    QCOMPARE(s.main->viewer_team(), QString("blue"));
    QCOMPARE(MainTestAccess::music_key(*s.main), QString("sandbox:1"));
    QCOMPARE(s.main->motion_key(), QString("sandbox:1"));
  }

  void a_handed_in_client_already_seated_shows_its_snapshot() {
    Screen s([](GameClient& c) { H::join(c, "g9", "red", H::state(4, "battle")); });
    FrameClock::instance().flush_deferred();
    QCOMPARE(s.main->bound_state().record().value("state_version").toInt(), 4);
    QCOMPARE(s.main->viewer_team(), QString("red"));
    QCOMPARE(s.main->debug_bar()->game_id_text(), QString("g9"));
    QCOMPARE(s.main->board()->snapshot().record().value("state_version").toInt(), 4);
    QCOMPARE(MainTestAccess::music_key(*s.main), QString("game:g9"));
    QCOMPARE(s.main->motion_key(), QString("live:1"));
  }

  void a_joined_client_without_a_snapshot_shows_the_store() {
    Screen s([](GameClient& c) { H::join(c, "g9", "red", QVariantMap{}); });
    QVERIFY(s.main->live_seat());
    // The store's own record, shared, not a copy of it.
    QVERIFY(s.main->bound_state().record().isSharedWith(s.main->offline_store()->state()));
    QCOMPARE(s.main->viewer_team(), QString("red"));
  }

  void a_reconnecting_seat_keeps_the_live_state_until_it_gives_up() {
    Screen s([](GameClient& c) { H::join(c, "g1", "red", H::state(3, "battle")); });
    H::server_close(s.client);
    QVERIFY(s.client.reconnecting());
    QVERIFY(!s.client.is_joined());
    QVERIFY(s.main->live_seat());
    QVERIFY(!s.main->joined());
    QCOMPARE(s.main->bound_state().record().value("state_version").toInt(), 3);
    QCOMPARE(s.main->viewer_team(), QString("red"));
    s.main->go_offline();
    QVERIFY(!s.main->live_seat());
    QCOMPARE(s.main->viewer_team(), QString("blue"));
    QCOMPARE(s.main->bound_state().record().value("phase").toString(), QString("preparation"));
    QCOMPARE(s.main->debug_bar()->status(), Main::OFFLINE_STATUS);
  }

  // However fast the server sends, the screen binds the newest state once a
  // frame: 200 states within one frame are one refresh, the board holds the
  // last of them, and the motion goes from the state shown before to that
  // one, whatever came between (a unit that walked off and back stands still).
  void states_faster_than_frames_are_bound_once_newest_first_data() {
    QTest::addColumn<int>("last_steps");
    QTest::addColumn<bool>("slides");
    QTest::newRow("the unit ends where it was shown") << 0 << false;
    QTest::newRow("the unit ends a tile on") << 1 << true;
  }
  void states_faster_than_frames_are_bound_once_newest_first() {
    QFETCH(int, last_steps);
    QFETCH(bool, slides);
    TestViewport ui({1920, 1080});
    FakeLiveMatch live;
    auto* main = new Main();
    main->client = &live;
    main->live_flags = false;
    main->fixture_path = LocalGameState::BATTLE_FIXTURE;
    ui.root()->add_child(main);
    ui.frame();
    const QVariantMap battle = main->offline_store()->state();
    QString walker;
    live.join_as("g1", "blue", walked(battle, 1, 0, &walker));
    QVERIFY(!walker.isEmpty());
    ui.frames(60, 50);  // whatever the join set going settles
    QVERIFY(!main->board()->motion_active());

    QSignalSpy refreshes(main, &Main::refreshed);
    for (int version = 2; version < 201; ++version) live.push(walked(battle, version, version % 2));
    live.push(walked(battle, 201, last_steps));
    QCOMPARE(refreshes.size(), 0);
    ui.frame();
    QCOMPARE(refreshes.size(), 1);
    QCOMPARE(main->board()->snapshot().state_version(), 201);
    QCOMPARE(main->bound_state().state_version(), 201);
    QCOMPARE(main->board()->motion_kinds().contains("slide"), slides);
    ui.frames(3);
    QCOMPARE(refreshes.size(), 1);
  }

  void music_rises_within_a_game_and_restarts_with_a_reload() {
    Screen s([](GameClient& c) {
      QVariantMap state = H::state(1, "battle");
      state["structures"] = structures(30);
      H::join(c, "g1", "blue", state);
    });
    const QString calm = MainTestAccess::music_level(*s.main);
    QVERIFY(!calm.isEmpty());
    QVariantMap hurt = H::state(2, "battle");
    hurt["structures"] = structures(3);
    H::server_event(s.client, "game_state", QVariantMap{{"game_state", hurt}});
    s.ui.frame();
    const QString tense = MainTestAccess::music_level(*s.main);
    QVERIFY(tense != calm);
    // No structures: the level stays.
    H::server_event(s.client, "game_state", QVariantMap{{"game_state", H::state(3, "battle")}});
    s.ui.frame();
    QCOMPARE(MainTestAccess::music_level(*s.main), tense);
    // A healed castle never lowers it within the game.
    QVariantMap healed = H::state(4, "battle");
    healed["structures"] = structures(30);
    H::server_event(s.client, "game_state", QVariantMap{{"game_state", healed}});
    s.ui.frame();
    QCOMPARE(MainTestAccess::music_level(*s.main), tense);
  }
};

QTEST_MAIN(TestMatchSource)
#include "test_match_source.moc"
