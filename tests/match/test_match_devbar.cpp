/*
 * Runs the match screen in a test viewport and checks two things: what the developer bar's buttons
 * do, offline and joined, and what the launch arguments change. Screen puts the arguments in
 * place, builds Main, hands it a GameClient and draws one frame, so a test starts with the
 * start-up work done. Clicks then go through the viewport to the bar, and results are read from
 * the offline store, the bound state, the client or the bar's status line. Joined games and server
 * events are fed straight into the client through LiveHarness, with no server running.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/FrameClock.h"
#include "core/LaunchArgs.h"
#include "match/LaunchFlags.h"
#include "match/Main.h"
#include "match/chrome/DebugBar.h"
#include "net/GameClient.h"
#include "state/GameStateFixture.h"
#include "support/LiveHarness.h"
#include "support/LogCapture.h"
#include "support/TestViewport.h"

namespace {

using H = LiveHarness;

// The arguments are process-wide, so they are set before Main is constructed and cleared in the
// destructor; otherwise the next test would start with them. The client and live_flags are
// assigned before add_child because tests read the flags' effects, such as the client's token, as
// soon as the constructor returns.
struct Screen {
  TestViewport ui{{1920, 1080}};
  GameClient client;
  Main* main = nullptr;
  explicit Screen(const QStringList& args = {}, bool live_flags = true, bool handed = true) {
    LaunchArgs::set_command_line_for_tests(QStringList{"duneholme"} + args);
    main = new Main();
    if (handed) main->client = &client;
    main->live_flags = live_flags;
    ui.root()->add_child(main);
    ui.frame();
  }
  ~Screen() { LaunchArgs::clear_command_line_for_tests(); }
  // The path is relative to the bar, so "Margin/Rows/Sandbox/Reset" is enough. The result must be
  // checked, or a click that failed would go unnoticed.
  bool click(const QString& path) { return ui.click(main->find_as<Control>("DebugDrawer/DebugBar/" + path)); }
  // The client the screen uses: the one handed in, or the GameClient it made.
  GameClient& used() { return *qobject_cast<GameClient*>(main->client.data()); }
};

// Counts only blue militia in the one cell, so other cards standing there do not disturb a
// before-and-after comparison.
int militia_at(const QVariantMap& state, int lane, const QString& column) {
  int n = 0;
  for (const QVariant& c : GameStateFixture::cards_at(state, lane, column))
    if (c.toMap().value("card_type") == "militia" && c.toMap().value("team") == "blue") ++n;
  return n;
}

}  // namespace

// The developer bar (its buttons, lines and requests) and the launch flags.
class TestMatchDevbar : public QObject {
  Q_OBJECT

private slots:
  void fill_buttons_add_ten_militia_offline_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("column");
    QTest::newRow("open") << "Margin/Rows/Sandbox/FillOpen" << 5 << "B";
    QTest::newRow("tower") << "Margin/Rows/Sandbox/FillTower" << 3 << "A";
  }
  void fill_buttons_add_ten_militia_offline() {
    QFETCH(QString, button);
    QFETCH(int, lane);
    QFETCH(QString, column);
    Screen s({"--debug"});
    QVERIFY(s.main->debug_drawer()->isVisible());
    // The cell may already hold militia in the fixture, so the test relies on the difference and
    // not on a fixed total.
    const int before = militia_at(s.main->offline_store()->state(), lane, column);
    QVERIFY(s.click(button));
    const QVariantMap& state = s.main->offline_store()->state();
    QCOMPARE(militia_at(state, lane, column), before + 10);
    // Sandbox cards are numbered in their ids; the first fill on a fresh screen has to reach
    // number 10.
    QVERIFY(!GameStateFixture::card_by_id(state, "sandbox-10").isEmpty());
    // The board shows them at once.
    QCOMPARE(s.main->bound_state().record(), state);
  }

  // The refusal must leave no trace: the whole offline state is compared with its copy from before
  // the click, not just the militia count.
  void fill_while_joined_only_says_why() {
    Screen s({"--debug"});
    H::join(s.client, "g1", "blue", H::state(1, "preparation"));
    const QVariantMap before = s.main->offline_store()->state();
    QVERIFY(s.click("Margin/Rows/Sandbox/FillOpen"));
    QCOMPARE(s.main->debug_bar()->status(), QString("Fill is debug-only; disconnect first"));
    QCOMPARE(s.main->offline_store()->state(), before);
  }

  void reset_while_joined_goes_offline_and_reloads() {
    Screen s({"--debug"});
    // Emitting the request directly puts ten cards in the offline store while no game is joined,
    // which gives the reset something to remove.
    emit s.main->debug_bar()->fill_requested(5, "B", 10);
    H::join(s.client, "g1", "blue", H::state(1, "battle"));
    QVERIFY(s.main->live_seat());
    QVERIFY(s.click("Margin/Rows/Sandbox/Reset"));
    QVERIFY(!s.client.is_joined());
    // Two loads in all: the one at start-up and the one made by the reset.
    QCOMPARE(s.main->offline_store()->load_serial(), 2);
    // The missing sandbox-1 shows that the fill was thrown away. The phase check below tells the
    // two sources apart, since the joined game was in battle and the reloaded fixture is in
    // preparation.
    QVERIFY(GameStateFixture::card_by_id(s.main->bound_state().record(), "sandbox-1").isEmpty());
    QCOMPARE(s.main->bound_state().record().value("phase").toString(), QString("preparation"));
    QCOMPARE(s.main->debug_bar()->status(), Main::OFFLINE_STATUS);
  }

  void bar_lines() {
    Screen s;
    DebugBar* bar = s.main->debug_bar();
    QCOMPARE(bar->host_url(), GameClient::default_host());
    bar->set_selected_card("");
    QCOMPARE(bar->selected_text(), QString("No card selected"));
    bar->set_selected_card("red  c7");
    QCOMPARE(bar->selected_text(), QString("Selected  red  c7"));
    QCOMPARE(s.main->find("DebugDrawer/DebugBar/Margin/Rows/Sandbox/TestError") != nullptr, true);
    // Visibility is asked relative to the bar, so a closed drawer, as here without --debug, does
    // not affect the answer. The node exists either way; only its visibility follows
    // shows_test_error().
    QCOMPARE(s.main->find_as<Control>("DebugDrawer/DebugBar/Margin/Rows/Sandbox/TestError")->isVisibleTo(bar),
             DebugBar::shows_test_error());
  }

  void host_and_join_send_the_trimmed_fields() {
    Screen s({"--debug"});
    DebugBar* bar = s.main->debug_bar();
    QSignalSpy host(bar, &DebugBar::live_host_requested);
    QSignalSpy join(bar, &DebugBar::live_join_requested);
    bar->set_host_url("  http://127.0.0.1:9  ");
    bar->set_game_id(" g42 ");
    QVERIFY(s.click("Margin/Rows/Live/JoinButton"));
    QCOMPARE(join.size(), 1);
    QCOMPARE(join[0][0].toString(), QString("http://127.0.0.1:9"));
    QCOMPARE(join[0][1].toString(), QString("g42"));
    QCOMPARE(s.client.host, QString("http://127.0.0.1:9"));
    // A client handed in is not readied by itself when joining or waiting.
    QVERIFY(!s.client.auto_ready);
    // The wait switch is clicked before hosting because its value travels as the second argument
    // of the host request, expected to be true below.
    QVERIFY(s.click("Margin/Rows/Live/WaitOpponent"));
    QVERIFY(s.click("Margin/Rows/Live/HostButton"));
    QCOMPARE(host.size(), 1);
    QCOMPARE(host[0][1].toBool(), true);
    QVERIFY(!s.client.auto_ready);
  }

  // A lobby record the client takes while it follows no game, and the lobby
  // cleared when the live side is dropped, both say "lobby changed" with no
  // game id: the id the player typed into the bar (or the bar showed) stays.
  void a_lobby_change_without_a_game_id_keeps_the_bars_game_id() {
    Screen s({"--debug"});
    // The id is typed through the viewport after a click for focus, the way a player enters it,
    // instead of through set_game_id.
    QVERIFY(s.click("Margin/Rows/Live/GameId"));
    s.ui.type("g77");
    QCOMPARE(s.main->debug_bar()->game_id_text(), QString("g77"));
    QSignalSpy changed(&s.client, &GameClient::lobby_changed);
    H::open_namespace(s.client);
    H::server_event(s.client, "lobby_state", QVariantMap{{"game_id", "g5"}, {"status", "waiting"}});
    // Counting the signals proves the bar was really told of a change; without it, an unchanged
    // g77 could simply mean that nothing happened.
    QCOMPARE(changed.size(), 1);
    QVERIFY(s.client.game_id().isEmpty());
    QCOMPARE(s.main->debug_bar()->game_id_text(), QString("g77"));
    s.client.disconnect_live();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(s.main->debug_bar()->game_id_text(), QString("g77"));
    // A lobby of the game the client follows still shows that game's id.
    H::hold_game(s.client, "g9");
    H::open_namespace(s.client);
    // This event names the game now held, g9, so here the typed g77 has to give way.
    H::server_event(s.client, "lobby_state", QVariantMap{{"game_id", "g9"}, {"status", "waiting"}});
    QCOMPARE(changed.size(), 3);
    QCOMPARE(s.main->debug_bar()->game_id_text(), QString("g9"));
  }

  void test_error_goes_through_the_log() {
    Screen s;
    // The capture has to be in place before the error is raised, so that the record falls within
    // it.
    LogCapture log;
    s.main->debug_bar()->raise_test_error();
    QCOMPARE(log.events(DebugBar::TEST_ERROR_EVENT).size(), 1);
    QCOMPARE(log.events(DebugBar::TEST_ERROR_EVENT)[0].value("message").toString(),
             QString("DebugBar test error #1 (LOGGING_PLAN O3)"));
    QCOMPARE(log.events(DebugBar::TEST_ERROR_EVENT)[0].value("game_id").toString(), QString("g_debugbar"));
  }

  // --- Launch flags ------------------------------------------------------------
  void flags_parse_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("live");
    QTest::newRow("nothing") << QStringList{} << ""
                             << "" << false;
    QTest::newRow("live host") << QStringList{"--live"} << ""
                               << "" << true;
    QTest::newRow("join with an id") << QStringList{"--live", "--role=join", "--game-id=g7"} << "join"
                                     << "" << true;
    QTest::newRow("the last host wins") << QStringList{"--host=http://a", "--host=http://b"} << ""
                                        << "http://b" << false;
    // "--liveish" must not count as --live, so a match on the beginning of the word would fail
    // this row. The role is passed on as written: "seat" comes back unchanged.
    QTest::newRow("others ignored") << QStringList{"--liveish", "--log-file=off", "--role=seat"} << "seat"
                                    << "" << false;
  }
  // The list goes straight to the parser, without the program name that Screen puts in front.
  // Flags not given come back as empty text or false.
  void flags_parse() {
    QFETCH(QStringList, args);
    QFETCH(QString, role);
    QFETCH(QString, host);
    QFETCH(bool, live);
    const LaunchFlags::Values v = LaunchFlags::parse(args);
    QCOMPARE(v.role, role);
    QCOMPARE(v.host, host);
    QCOMPARE(v.live, live);
  }

  // live_flags is off here, yet the drawer opens: --debug does not depend on it.
  void debug_alone_opens_the_drawer_and_keeps_the_fixture() {
    Screen s({"--debug"}, false);
    QVERIFY(s.main->debug_drawer()->isVisible());
    QCOMPARE(s.main->bound_state().record().value("phase").toString(), QString("preparation"));
    QVERIFY(!s.main->live_seat());
  }

  void flags_off_leave_the_client_alone() {
    Screen s({"--live", "--host=http://127.0.0.1:1", "--token=tok_flagged_123", "--profile=two"}, false);
    // Host and token are compared with the flagged values, so the test does not depend on what the
    // client holds by default; the profile has to be empty.
    QVERIFY(s.client.host != QString("http://127.0.0.1:1"));
    QVERIFY(s.client.token() != QString("tok_flagged_123"));
    QVERIFY(s.client.profile.isEmpty());
  }

  void a_token_without_live_is_used() {
    Screen s({"--token=tok_flagged_123", "--profile=two"});
    QCOMPARE(s.client.token(), QString("tok_flagged_123"));
    QVERIFY(s.client.token_from_flag());
    QCOMPARE(s.client.profile, QString("two"));
  }

  void join_without_a_game_id_fails_on_the_status_line() {
    Screen s({"--live", "--role=join", "--host=http://127.0.0.1:1"});
    // The message may arrive only after the event loop has run, so this waits for it. The host
    // flag is still applied to both bar and client although the join fails.
    QTRY_COMPARE(s.main->debug_bar()->status(), QString("Need a game id to join"));
    QCOMPARE(s.main->debug_bar()->host_url(), QString("http://127.0.0.1:1"));
    QCOMPARE(s.client.host, QString("http://127.0.0.1:1"));
  }

  void without_a_client_the_screen_makes_its_own() {
    Screen s({}, true, false);
    QVERIFY(s.main->client);
    // Being the parent, the screen deletes the client it made, by Qt's ownership rule.
    QCOMPARE(s.main->client->parent(), s.main);
    QCOMPARE(s.main->debug_bar()->status(), Main::OFFLINE_STATUS);
  }
};

QTEST_MAIN(TestMatchDevbar)
#include "test_match_devbar.moc"
