// The match screen seated in a live match (an in-process one, driven on the
// test's word): the seat lost mid-battle shows the reconnecting banner
// counting down the held seat on the manual clock and blocks every click and
// key but F1, while an opponent's drop only says so and play goes on; the
// reveal and round-end acknowledgements go out once, and going offline
// forgets them.
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/chrome/Hud.h"
#include "match/input/ConnectionBanner.h"
#include "match/input/MatchInput.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/RevealFlow.h"
#include "match/phase/RoundEndFlow.h"
#include "support/FakeLiveMatch.h"
#include "support/MainTestAccess.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

const QString CELLS = QStringLiteral("Layout/BoardFrame/Aspect/Water/BoardSlot/BoardTerraces/World/Cells/");
const QString OPPONENT = QStringLiteral("Rook");

// A packaged state at `version`.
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
  FakeLiveMatch live;
  TestViewport ui{{1600, 900}};
  Main* main = nullptr;
  int menus = 0;
  Screen() {
    live.opponent = {{"username", OPPONENT}};
    main = new Main();
    main->client = &live;
    main->live_flags = false;
    main->hooks.menu_requested = [this] { ++menus; };
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frame();
  }
  // Seated as blue in the packaged battle.
  void seat() {
    live.join_as("g1", "blue", battle());
    ui.frame();
  }
  void push(const QVariantMap& state) {
    live.push(state);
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
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();
  }
  void cleanupTestCase() { delete _store; }
  void init() { test_support::reset_home(); }

  void a_dropped_socket_blocks_the_screen_and_counts_the_held_seat() {
    Screen s;
    s.seat();
    QCOMPARE(s.main->viewer_team(), QStringLiteral("blue"));
    QVERIFY(!s.banner()->isVisible());

    s.live.lose_seat(90);
    s.ui.frame();
    QCOMPARE(s.banner()->title_text(), QStringLiteral("Connection lost. Reconnecting…"));
    QCOMPARE(s.banner()->count_text(), QStringLiteral("Your seat is held for 1:30."));
    // The live state stays on screen meanwhile.
    QVERIFY(s.main->live_seat());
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
    QVERIFY(s.live.sent.isEmpty());
    // F1 still reaches the developer drawer.
    QVERIFY(!s.main->debug_drawer()->isVisible());
    s.ui.press(Qt::Key_F1);
    QVERIFY(s.main->debug_drawer()->isVisible());

    // Back in the seat, the screen answers again.
    s.live.restore_seat();
    s.ui.frame();
    QVERIFY(!s.banner()->isVisible());
    QCOMPARE(s.main->go_back(), QStringLiteral("escape"));
    QCOMPARE(s.menus, 1);
  }

  void an_opponents_drop_is_shown_and_play_goes_on() {
    Screen s;
    s.seat();
    s.live.opponent_leaves(90);
    s.ui.frame();
    QCOMPARE(s.banner()->title_text(), QStringLiteral("%1 disconnected. They have 1:30 to return.").arg(OPPONENT));
    s.wait(20000);
    QCOMPARE(s.banner()->title_text(), QStringLiteral("%1 disconnected. They have 1:10 to return.").arg(OPPONENT));
    QVERIFY(!s.banner()->blocks_input());
    // Play goes on: a click on a unit selects it, and Tab steps to the
    // first unit that can act.
    QVERIFY(s.ui.click(qobject_cast<Control*>(s.main->find(CELLS + "Cell_4A"))));
    QVERIFY(!s.main->selection()->selected_card_id().isEmpty());
    s.main->selection()->clear_selection();
    s.ui.press(Qt::Key_Tab);
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("blue-11"));
    s.live.opponent_returns();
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
    Screen s;
    s.main->setting_overrides = MatchSettings(QVariantMap{{MatchSettings::SKIP_REVEAL, false}});
    s.seat();
    s.push(fixture("preparation", 100001));
    s.push(fixture("reveal", 100002));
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
    QCOMPARE(s.live.sent_count(RevealFlow::ACK_ACTION), 1);
  }

  // Enter on the round-end sheet sends the acknowledgement through the
  // round-end flow, once however often it is pressed.
  void enter_on_the_round_end_sheet_acknowledges_once() {
    Screen s;
    s.main->setting_overrides = MatchSettings(QVariantMap{{MatchSettings::AUTO_CONTINUE, false}});
    s.seat();
    s.live.push(fixture("round_end", 100001));
    s.main->notifications()->flush();
    s.ui.frame();
    RoundEndFlow* round_end = s.main->phases()->flow()->round_end();
    QVERIFY(round_end->showing());
    s.ui.press(Qt::Key_Return);
    s.ui.press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(round_end->ack_count(), 1);
    QCOMPARE(s.main->phases()->flow()->phase_ack_sent(), RoundEndFlow::ACK_MEMORY);
    QCOMPARE(s.menus, 0);
    QCOMPARE(s.live.sent_count(RoundEndFlow::ACK_ACTION), 1);
  }

  // Going offline forgets which phase was acknowledged: the memory belongs to
  // the connection that sent it.
  void going_offline_forgets_the_acknowledgement() {
    Screen s;
    s.main->setting_overrides = MatchSettings(QVariantMap{{MatchSettings::SKIP_REVEAL, true}});
    s.seat();
    s.push(fixture("reveal", 100001));
    PhaseFlow* flow = s.main->phases()->flow();
    QCOMPARE(flow->phase_ack_sent(), RevealFlow::ACK_MEMORY);
    QCOMPARE(s.live.sent_count(RevealFlow::ACK_ACTION), 1);
    flow->overlays()->open_quit_confirm();
    QVERIFY(flow->overlays()->quit_confirm_open());
    s.main->go_offline();
    QCOMPARE(s.live.disconnects, 1);
    QVERIFY(!s.main->live_seat());
    QCOMPARE(flow->phase_ack_sent(), QString());
    QVERIFY(!flow->overlays()->confirm_open());
    QCOMPARE(MainTestAccess::status_text(*s.main), QStringLiteral("Offline fixture"));
  }
};

QTEST_MAIN(TestMatchConnection)
#include "test_match_connection.moc"
