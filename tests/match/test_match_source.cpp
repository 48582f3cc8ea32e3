#include <QtTest>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "match/Main.h"
#include "match/chrome/DebugBar.h"
#include "net/GameClient.h"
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
    const QString tense = MainTestAccess::music_level(*s.main);
    QVERIFY(tense != calm);
    // No structures: the level stays.
    H::server_event(s.client, "game_state", QVariantMap{{"game_state", H::state(3, "battle")}});
    QCOMPARE(MainTestAccess::music_level(*s.main), tense);
    // A healed castle never lowers it within the game.
    QVariantMap healed = H::state(4, "battle");
    healed["structures"] = structures(30);
    H::server_event(s.client, "game_state", QVariantMap{{"game_state", healed}});
    QCOMPARE(MainTestAccess::music_level(*s.main), tense);
  }
};

QTEST_MAIN(TestMatchSource)
#include "test_match_source.moc"
