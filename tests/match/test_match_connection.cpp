// The match screen against the program's own stand-in server: the socket
// dropped mid-battle shows the reconnecting banner counting down the held
// seat on the manual clock and blocks every click and key but F1, while an
// opponent's drop only says so and play goes on.
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "match/ConnectionBanner.h"
#include "match/Hud.h"
#include "match/Main.h"
#include "match/MatchInput.h"
#include "match/MatchOverlays.h"
#include "match/MatchPhases.h"
#include "match/PhaseFlow.h"
#include "match/RevealFlow.h"
#include "match/RoundEndFlow.h"
#include "match/Selection.h"
#include "net/GameClient.h"
#include "support/MemorySettings.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

const QString CELLS = QStringLiteral("Layout/BoardFrame/Aspect/Water/BoardSlot/BoardTerraces/World/Cells/");

// A packaged state, newer than anything the server has sent.
QVariantMap fixture(const QString& name, int version) {
  QFile file(test_support::source_dir() + "/data/fixtures/" + name + ".json");
  if (!file.open(QIODevice::ReadOnly)) return {};
  QVariantMap state = Rec::parse_object(file.readAll());
  state.insert("state_version", version);
  return state;
}

// The packaged battle on blue's turn (blue-11 and blue-13 can act).
QVariantMap battle() { return fixture("battle", 100000); }

struct Screen {
  TestViewport ui{{1600, 900}};
  Main* main = nullptr;
  int menus = 0;
  explicit Screen(GameClient* client) {
    main = new Main();
    main->client = client;
    main->live_flags = false;
    main->hooks.menu_requested = [this] { ++menus; };
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frame();
  }
  ConnectionBanner* banner() const { return main->input()->banner(); }
  // Seconds pass a frame at a time, as they do on screen.
  void wait(qint64 ms) {
    for (qint64 t = 0; t < ms; t += 250) ui.frame(250);
  }
};

}  // namespace

class TestMatchConnection : public QObject {
  Q_OBJECT
  StandInServer _server;
  SettingsStore* _store = nullptr;

  void make(GameClient& client) {
    client.host = _server.host();
    client.use_token(_server.new_guest().value("token").toString());
  }

  // Both seats of a lobby match, in the packaged battle.
  bool two_players(GameClient& host, GameClient& guest) {
    make(host);
    make(guest);
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("casual"));
    QCoro::waitFor(guest.join_lobby(hosted.value("code").toString()));
    if (!QTest::qWaitFor([&] { return guest.in_lobby_room() && host.in_lobby_room(); }, 10000)) return false;
    QCoro::waitFor(host.set_ready(true));
    QCoro::waitFor(guest.set_ready(true));
    if (!QTest::qWaitFor([&] { return host.is_joined() && guest.is_joined(); }, 10000)) return false;
    return push(host, battle());
  }

  bool push(GameClient& host, const QVariantMap& state) {
    _server.control("push_state", {{"game_id", host.game_id()}, {"state", state}, {"team", "blue"}});
    return QTest::qWaitFor(
        [&] { return Rec::whole(host.snapshot(), "state_version") == Rec::whole(state, "state_version"); }, 10000);
  }

  int sent(GameClient& host, const QString& action_type) {
    int count = 0;
    const QVariantList actions =
        _server.call("GET", "/__control/actions?game_id=" + host.game_id()).value("actions").toList();
    for (const QVariant& raw : actions) count += raw.toMap().value("action_type").toString() == action_type;
    return count;
  }

private slots:
  void initTestCase() {
    QVERIFY(_server.start());
    _store = test_support::open_memory_settings();
    _store->apply_all();
  }
  void cleanupTestCase() { delete _store; }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  void a_dropped_socket_blocks_the_screen_and_counts_the_held_seat() {
    GameClient host, guest;
    Screen s(&host);
    QVERIFY(two_players(host, guest));
    s.ui.frame();
    QCOMPARE(s.main->viewer_team(), QStringLiteral("blue"));
    QVERIFY(!s.banner()->isVisible());

    host.set_reconnect_paused(true);  // the seat stays lost while we look
    QCOMPARE(_server.control("drop_seat", {{"game_id", host.game_id()}, {"team", "blue"}}).value("dropped").toInt(), 1);
    QTRY_VERIFY(host.reconnecting());
    s.ui.frame();
    QCOMPARE(s.banner()->title_text(), QStringLiteral("Connection lost. Reconnecting…"));
    QCOMPARE(s.banner()->count_text(), QStringLiteral("Your seat is held for 1:30."));
    // The live state stays on screen meanwhile.
    QCOMPARE(Rec::text(s.main->bound_state().record(), "phase"), QStringLiteral("battle"));
    s.wait(30000);
    QCOMPARE(s.banner()->count_text(), QStringLiteral("Your seat is held for 1:00."));
    s.wait(750);
    QCOMPARE(s.banner()->count_text(), QStringLiteral("Your seat is held for 1:00."));

    // Nothing acts: a click on a unit, Tab, Escape, Space.
    QVERIFY(s.ui.click(qobject_cast<Control*>(s.main->find(CELLS + "Cell_4A"))));
    s.ui.press(Qt::Key_Tab);
    s.ui.press(Qt::Key_Escape);
    s.ui.press(Qt::Key_Space);
    s.ui.frame();
    QCOMPARE(s.main->selection()->selected_card_id(), QString());
    QCOMPARE(s.menus, 0);
    QVERIFY(!s.main->hud()->is_armed());
    QCOMPARE(s.main->go_back(), QStringLiteral("blocked"));
    // F1 still reaches the developer drawer.
    QVERIFY(!s.main->debug_drawer()->isVisible());
    s.ui.press(Qt::Key_F1);
    QVERIFY(s.main->debug_drawer()->isVisible());

    // Back in the seat, the screen answers again.
    host.set_reconnect_paused(false);
    s.ui.frame(1000);
    QTRY_VERIFY_WITH_TIMEOUT(host.is_joined(), 10000);
    s.ui.frame();
    QVERIFY(!s.banner()->isVisible());
    QCOMPARE(s.main->go_back(), QStringLiteral("escape"));
    QCOMPARE(s.menus, 1);
  }

  void an_opponents_drop_is_shown_and_play_goes_on() {
    GameClient host, guest;
    Screen s(&host);
    QVERIFY(two_players(host, guest));
    guest.set_reconnect_paused(true);  // keep the guest away
    _server.control("drop_seat", {{"game_id", host.game_id()}, {"team", "red"}});
    QTRY_VERIFY(host.opponent_away());
    s.ui.frame();
    const QString name = guest.player().value("username").toString();
    QVERIFY(!name.isEmpty());
    QCOMPARE(s.banner()->title_text(), QStringLiteral("%1 disconnected. They have 1:30 to return.").arg(name));
    s.wait(20000);
    QCOMPARE(s.banner()->title_text(), QStringLiteral("%1 disconnected. They have 1:10 to return.").arg(name));
    QVERIFY(!s.banner()->blocks_input());
    // Play goes on: a click on a unit selects it, and Tab steps to the
    // first unit that can act.
    QVERIFY(s.ui.click(qobject_cast<Control*>(s.main->find(CELLS + "Cell_4A"))));
    QVERIFY(!s.main->selection()->selected_card_id().isEmpty());
    s.main->selection()->clear_selection();
    s.ui.press(Qt::Key_Tab);
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("blue-11"));
    guest.set_reconnect_paused(false);
    s.ui.frame(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!host.opponent_away(), 10000);
    s.ui.frame();
    QVERIFY(!s.banner()->isVisible());
  }

  // The reveal seen live after the preparation plays as a scene; the
  // board-cancel key, a right click or a left click on the catcher ends it and
  // the acknowledgement goes out once, whatever comes after.
  void a_key_or_click_during_the_reveal_skips_it_and_acknowledges_once_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("right click") << "right";
    QTest::newRow("left click") << "left";
  }
  void a_key_or_click_during_the_reveal_skips_it_and_acknowledges_once() {
    QFETCH(QString, input);
    GameClient host, guest;
    Screen s(&host);
    s.main->setting_overrides = MatchSettings(QVariantMap{{MatchSettings::SKIP_REVEAL, false}});
    QVERIFY(two_players(host, guest));
    QVERIFY(push(host, fixture("preparation", 100001)));
    s.ui.frame();
    QVERIFY(push(host, fixture("reveal", 100002)));
    s.ui.frame();
    RevealFlow* reveal = s.main->phases()->flow()->reveal();
    QVERIFY(reveal->playing());
    QSignalSpy pressed(s.main->board(), &BoardView::cell_pressed);
    const QPointF at = s.main->board()->cell_global_rect(4, "B").center();
    auto act = [&] {
      if (input == "escape")
        s.ui.press(Qt::Key_Escape);
      else
        s.ui.click_at(at, input == "right" ? Qt::RightButton : Qt::LeftButton);
    };
    act();
    QVERIFY(!reveal->playing());
    QCOMPARE(reveal->ack_count(), 1);
    QVERIFY(pressed.isEmpty());
    QCOMPARE(s.menus, 0);
    // Going on with the same input sends nothing more.
    act();
    s.ui.frames(5);
    QCOMPARE(reveal->ack_count(), 1);
    QTRY_COMPARE(sent(host, RevealFlow::ACK_ACTION), 1);
  }

  // Enter on the round-end sheet sends the acknowledgement through the
  // round-end flow, once however often it is pressed.
  void enter_on_the_round_end_sheet_acknowledges_once() {
    GameClient host, guest;
    Screen s(&host);
    s.main->setting_overrides = MatchSettings(QVariantMap{{MatchSettings::AUTO_CONTINUE, false}});
    QVERIFY(two_players(host, guest));
    QVERIFY(push(host, fixture("round_end", 100001)));
    s.main->notifications()->flush();
    s.ui.frame();
    RoundEndFlow* round_end = s.main->phases()->flow()->round_end();
    QVERIFY(round_end->showing());
    s.ui.press(Qt::Key_Return);
    s.ui.press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(round_end->ack_count(), 1);
    QCOMPARE(s.main->phases()->flow()->phase_ack_sent(), RoundEndFlow::ACK_MEMORY);
    QCOMPARE(s.menus, 0);
    QTRY_COMPARE(sent(host, RoundEndFlow::ACK_ACTION), 1);
  }

  // Going offline forgets which phase was acknowledged: the memory belongs to
  // the connection that sent it.
  void going_offline_forgets_the_acknowledgement() {
    GameClient host, guest;
    Screen s(&host);
    s.main->setting_overrides = MatchSettings(QVariantMap{{MatchSettings::SKIP_REVEAL, true}});
    QVERIFY(two_players(host, guest));
    QVERIFY(push(host, fixture("reveal", 100001)));
    s.ui.frame();
    PhaseFlow* flow = s.main->phases()->flow();
    QCOMPARE(flow->phase_ack_sent(), RevealFlow::ACK_MEMORY);
    flow->overlays()->open_quit_confirm();
    QVERIFY(flow->overlays()->quit_confirm_open());
    s.main->go_offline();
    QVERIFY(!host.is_joined());
    QCOMPARE(flow->phase_ack_sent(), QString());
    QVERIFY(!flow->overlays()->confirm_open());
    QCOMPARE(s.main->status_text(), QStringLiteral("Offline fixture"));
  }
};

QTEST_MAIN(TestMatchConnection)
#include "test_match_connection.moc"
