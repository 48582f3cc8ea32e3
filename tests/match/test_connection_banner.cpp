// The connection banner and what decides it: its texts and rounded-up count,
// the scrim that stops clicks only while this player's seat is being
// restored, the phone fit, and the watch that turns the client's reconnect
// and presence into the banner (fed packet by packet, on the manual clock),
// down to going offline when the seat is lost.
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/input/ConnectionBanner.h"
#include "match/input/ConnectionHost.h"
#include "match/input/ConnectionWatch.h"
#include "support/LiveHarness.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

using H = LiveHarness;

namespace {

// Points the clients at this machine's own loopback, so a connection attempt never leaves it. What
// the client hears in these tests is handed to it by the LiveHarness calls.
const QString NOBODY = QStringLiteral("http://127.0.0.1:1");

// Stands in for whatever lies under the banner. It fills the whole viewport and stops the pointer,
// so a press is counted exactly when nothing above it took the event first.
struct Clicks : Control {
  int count = 0;
  explicit Clicks(QGraphicsItem* parent) : Control(parent) {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    set_mouse_filter(MOUSE_FILTER_STOP);
  }
  // The comma keeps both actions under the one `if`: a press is counted and accepted, while the
  // release that ends the click changes nothing. One click therefore adds one to `count`.
  void gui_input(QEvent* event) override {
    if (event->type() == QEvent::GraphicsSceneMousePress) ++count, event->accept();
  }
};

// Answers the watch's questions from fixed values and writes each command it gets into `calls`, in
// order, so a test can compare both what was called and in which sequence. `shown_state` builds
// its view anew on every call, so a test may replace `state` between two syncs.
struct FakeScreen : ConnectionHost {
  QVariantMap state{{"phase", "battle"}};
  QStringList calls;
  MatchStateView shown_state() const override { return MatchStateView(state); }
  QString opponent_name() const override { return "Rook"; }
  void close_stack_inspector() override { calls << "close_stack_inspector"; }
  void hide_hover() override { calls << "hide_hover"; }
  void forget_acknowledgements() override { calls << "forget_acknowledgements"; }
  void close_confirms() override { calls << "close_confirms"; }
  void clear_selection() override { calls << "clear_selection"; }
  void apply_hand_return_gate() override { calls << "apply_hand_return_gate"; }
  void set_developer_status(const QString& text) override { calls << "status:" + text; }
  void refresh() override { calls << "refresh"; }
};

// Builds one presence packet. The server time is fixed at 12:00:00, so the default `until` leaves
// a grace of 45 seconds whatever the real date is. A connected team carries a null `grace_until`,
// because there is no deadline to count towards.
QVariantMap presence(const QString& team, bool connected, const QString& until = "2026-05-01T12:00:45Z") {
  return {{"game_id", "g1"},
          {"team", team},
          {"connected", connected},
          {"grace_until", connected ? QVariant() : QVariant(until)},
          {"server_time", "2026-05-01T12:00:00Z"}};
}

}  // namespace

class TestConnectionBanner : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void init() { test_support::reset_home(); }

  // The rows hold the rounding rule: part of a second counts as a whole one, so 89.01 becomes 90
  // and reads 1:30, and 0.2 reads 0:01. Only zero or less reads 0:00, so the player never sees an
  // empty clock while time is left.
  void the_count_is_rounded_up_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("the full grace") << 90.0 << "1:30";
    QTest::newRow("a fraction left still shows a second") << 0.2 << "0:01";
    QTest::newRow("just under a minute and a half") << 89.01 << "1:30";
    QTest::newRow("ten minutes") << 600.0 << "10:00";
    QTest::newRow("none left") << 0.0 << "0:00";
    QTest::newRow("below zero") << -4.0 << "0:00";
  }
  void the_count_is_rounded_up() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(ConnectionBanner::clock(seconds), text);
  }

  // `below` is made before the banner under the same parent, so the banner lies on top and gets
  // the pointer first. Reversing the two would let `below` take the clicks whatever the banner
  // does.
  void reconnecting_blocks_clicks_and_the_opponent_away_does_not() {
    TestViewport ui({1000, 600});
    auto* below = new Clicks(ui.root());
    auto* banner = new ConnectionBanner(ui.root());
    ui.frame();
    QVERIFY(!banner->isVisible());
    QCOMPARE(banner->title_text(), QString());

    banner->show_reconnecting(90);
    ui.frame();
    QCOMPARE(banner->mode(), ConnectionBanner::MODE_RECONNECTING);
    QCOMPARE(banner->title_text(), QStringLiteral("Connection lost. Reconnecting…"));
    QCOMPARE(banner->count_text(), QStringLiteral("Your seat is held for 1:30."));
    QVERIFY(banner->blocks_input());
    QCOMPARE(banner->chip()->style().border_color, QColor(UiTokens::GOLD));
    // The point lies far below the chip at the top of the screen, so it is the scrim and not the
    // chip that has to stop this press.
    ui.click_at({500, 400});
    QCOMPARE(below->count, 0);
    // The chip sits centred at the top.
    const QRectF chip = banner->chip_rect();
    QCOMPARE(chip.top(), ConnectionBanner::TOP);
    QVERIFY(qAbs(chip.center().x() - 500) <= 1);

    // No deadline (the game is over): the count line goes.
    banner->show_reconnecting(-1);
    QCOMPARE(banner->count_text(), QString());

    // 44.5 seconds are rounded up as well and read 0:45. In this mode the time is part of the
    // title, which is why the count line stays empty.
    banner->show_opponent_away("Rook", 44.5);
    ui.frame();
    QCOMPARE(banner->title_text(), QStringLiteral("Rook disconnected. They have 0:45 to return."));
    QCOMPARE(banner->count_text(), QString());
    QVERIFY(!banner->blocks_input());
    QCOMPARE(banner->chip()->style().border_color, QColor(UiTokens::PHASE_PREP_BORDER));
    ui.click_at({500, 400});
    // The same point as before now reaches `below`. The total of 1 also shows that the press made
    // during the reconnect was dropped and not delivered later.
    QCOMPARE(below->count, 1);

    banner->hide_banner();
    QVERIFY(!banner->isVisible() && !banner->blocks_input());
    QCOMPARE(banner->chip_rect(), QRectF());
  }

  // The 0.8 passed to the fit is an upper limit, not the final scale: a row too wide for the area
  // has to shrink further. A row 600 wide in this area of 400 would need about 0.67.
  void the_phone_fit_scales_and_centres_the_row() {
    TestViewport ui({1000, 600});
    auto* banner = new ConnectionBanner(ui.root());
    banner->show_opponent_away("A rather long player name", 60);
    ui.frame();
    // Read before the fit is set, so this is the width the row asks for at full size, which the
    // shown scale is then multiplied with.
    const double natural = banner->row()->combined_minimum_size().width();
    const QRectF area(100, 50, 400, 500);
    banner->set_fit(0.8, area, 68 * 0.8);
    ui.frame();
    const double scale = banner->shown_scale();
    QVERIFY(scale <= 0.8 + 1e-9);
    QVERIFY(natural * scale <= area.width() + 0.5);
    const QRectF chip = banner->chip_rect();
    QVERIFY(qAbs(chip.center().x() - area.center().x()) <= 1);
    // The third argument of the fit is the distance from the top of the area, already scaled: 50 +
    // 68 * 0.8 puts the chip at 104.4.
    QVERIFY(qAbs(chip.top() - (area.top() + 68 * 0.8)) <= 1);
  }

  void the_watch_follows_the_seat_and_the_opponent() {
    ManualClockScope clock;
    ConnectionBanner banner;
    FakeScreen screen;
    GameClient client;
    client.host = NOBODY;
    // The watch holds plain pointers to the banner, the screen and the client. It is declared
    // after all three, so it is destroyed first and never outlives what it points at.
    ConnectionWatch watch(&banner, &screen);
    watch.set_client(&client);
    H::join(client, "g1", "blue", H::state(1));
    watch.sync();
    QVERIFY(!banner.isVisible());

    // The opponent drops: their name and time, and nothing blocks.
    H::server_event(client, "presence", presence("red", false));
    // No sync stands between the packet and this check: the watch must react to the client's news
    // by itself. Sync is called below only where time has passed without a packet.
    QCOMPARE(banner.title_text(), QStringLiteral("Rook disconnected. They have 0:45 to return."));
    QVERIFY(!watch.blocks());
    clock.advance(15000);
    watch.sync();
    QCOMPARE(banner.title_text(), QStringLiteral("Rook disconnected. They have 0:30 to return."));
    H::server_event(client, "presence", presence("red", true));
    QVERIFY(!banner.isVisible());

    // Our own connection goes: the seat is held for the server's grace.
    client.set_reconnect_paused(true);
    H::server_close(client);
    QVERIFY(client.reconnecting());
    QCOMPARE(screen.calls, (QStringList{"close_stack_inspector", "hide_hover"}));
    QCOMPARE(banner.title_text(), QStringLiteral("Connection lost. Reconnecting…"));
    QCOMPARE(banner.count_text(), QStringLiteral("Your seat is held for 0:45."));
    QVERIFY(watch.blocks());
    clock.advance(14500);
    watch.sync();
    // 45 - 14.5 leaves 30.5 seconds, which rounds up to 0:31.
    QCOMPARE(banner.count_text(), QStringLiteral("Your seat is held for 0:31."));
    // At game over there is nothing to count down.
    screen.state = {{"phase", "game_over"}};
    watch.sync();
    QCOMPARE(banner.count_text(), QString());
    QVERIFY(watch.blocks());
  }

  // No client is set here, so the banner is driven by the preview alone. Without a name the
  // preview takes the screen's opponent, Rook; a given name replaces it, and an empty mode clears
  // the preview and hides the banner.
  void a_preview_replaces_the_live_rule() {
    ConnectionBanner banner;
    FakeScreen screen;
    ConnectionWatch watch(&banner, &screen);
    watch.preview_connection(ConnectionBanner::MODE_RECONNECTING, 61);
    QCOMPARE(banner.count_text(), QStringLiteral("Your seat is held for 1:01."));
    watch.preview_connection(ConnectionBanner::MODE_OPPONENT, 30);
    QCOMPARE(banner.title_text(), QStringLiteral("Rook disconnected. They have 0:30 to return."));
    watch.preview_connection(ConnectionBanner::MODE_OPPONENT, 30, "Mira");
    QCOMPARE(banner.title_text(), QStringLiteral("Mira disconnected. They have 0:30 to return."));
    watch.preview_connection(QString(), 0);
    QVERIFY(watch.preview.is_empty());
    QVERIFY(!banner.isVisible());
  }

  void a_lost_seat_goes_offline() {
    ManualClockScope clock;
    ConnectionBanner banner;
    FakeScreen screen;
    GameClient client;
    client.host = NOBODY;
    ConnectionWatch watch(&banner, &screen);
    watch.set_client(&client);
    QSignalSpy failed(&client, &GameClient::reconnect_failed);
    QVERIFY(H::lose_and_attempt(clock, client, "blue", true));
    // Losing the connection has already made the watch call the screen. Those entries are cleared
    // so that the list below holds only what giving up the seat adds.
    screen.calls.clear();
    // The attempts keep failing until the seat's grace (90 s) and the last
    // attempt's margin have passed.
    for (int i = 0; i < 1200 && failed.isEmpty(); ++i) {
      clock.advance(100);
      QVERIFY(H::settle(client));
    }
    QCOMPARE(failed.size(), 1);
    // The lists are compared in order. The refresh comes last, so the screen is redrawn after the
    // confirms, the selection and the status have been brought up to date.
    QCOMPARE(screen.calls, (QStringList{"forget_acknowledgements", "close_confirms", "clear_selection",
                                        "apply_hand_return_gate", "status:Offline fixture", "refresh"}));
    QVERIFY(!banner.isVisible() && !watch.blocks());
    QVERIFY(client.game_id().isEmpty() && !client.reconnecting());
  }
};

QTEST_MAIN(TestConnectionBanner)
#include "test_connection_banner.moc"
