/*
 * Builds the match screen in a test viewport with no seat in a live game, then checks its node
 * tree, the order of its overlay layers, the state it first shows and the geometry of its top bar.
 * Each test makes its own Screen, whose constructor sets the client, runs an optional hook, adds
 * the screen to the tree and flushes deferred work, so the tests can read the result at once. The
 * settings store is the one thing the tests share, so a value changed in it carries over to later
 * tests and data rows.
 */
#include <QtTest>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "engine/Label.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "match/chrome/Crest.h"
#include "match/chrome/DebugBar.h"
#include "match/chrome/Hud.h"
#include "panels/ContextPanel.h"
#include "state/LocalGameState.h"
#include "support/FakeLiveMatch.h"
#include "support/MainTestAccess.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

// The match screen's scene: every node by its path, the stacking order of
// the layers the build adds, and the first refresh from the fixture.
class TestMatchScene : public QObject {
  Q_OBJECT

  // Offline, beside a live match that holds no seat.
  struct Screen {
    // Members are destroyed in reverse order, so the viewport goes before the client that the
    // screen in it points to.
    FakeLiveMatch live;
    TestViewport ui{{1920, 1080}};
    Main* main = nullptr;
    // `before` runs while the screen is still outside the tree, so a fixture path set there is in
    // place when the build loads its state. An empty function counts as false and is skipped.
    explicit Screen(const std::function<void(Main*)>& before = {}) {
      main = new Main();
      main->client = &live;
      if (before) before(main);
      ui.root()->add_child(main);
      // No frame has run yet at this point, so work put off to the frame clock has to be flushed
      // by hand before a test looks at the screen.
      FrameClock::instance().flush_deferred();
    }
  };

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void nodes_by_path() {
    Screen s;
    const QStringList paths = {"Background",
                               "Layout",
                               "Layout/BoardFrame",
                               "Layout/BoardFrame/Aspect",
                               "Layout/BoardFrame/Aspect/Water",
                               "Layout/BoardFrame/Aspect/Water/BoardSlot",
                               "Layout/BoardFrame/Aspect/Water/BoardSlot/BoardTerraces",
                               "Layout/BoardFrame/Aspect/Water/BoardSlot/BoardTerraces/World/Cells",
                               "Layout/Hud",
                               "Layout/Hud/Margin/Row/Plate",
                               "Layout/Hud/Margin/Row/Turn",
                               "Layout/Hud/Margin/Row/PhaseChip",
                               "Layout/Bottom",
                               "Layout/Bottom/Row/ContextPanel",
                               "Layout/Bottom/Row/ContextPanel/Column/Hand",
                               "Layout/Bottom/Row/BattleLog",
                               "Layout/Bottom/Row/BattleLog/Margin/VBox/Status",
                               "DebugDrawer",
                               "DebugDrawer/DebugBar",
                               "DebugDrawer/DebugBar/Margin/Rows/Live/Status",
                               "StackInspector",
                               "StackInspector/Panel",
                               "Notifications",
                               "Crest",
                               "OpponentAvatar",
                               "RevealCatcher",
                               "BoardGrey",
                               "Hover",
                               "Coach",
                               "ConnectionBanner",
                               "FlightHost"};
    for (const QString& path : paths) QVERIFY2(s.main->find(path), qPrintable(path));
    // Looked up by object name as a plain QObject anywhere below the screen, not by a node path
    // like the ones above.
    QVERIFY(s.main->findChild<QObject*>("LongPress"));
    QVERIFY(!s.main->debug_drawer()->isVisible());
    QCOMPARE(s.main->debug_bar()->status(), Main::OFFLINE_STATUS);
    QVERIFY(!s.main->is_mobile());
    QVERIFY(!s.main->mobile_shell());
    // Cards flying home draw in the screen's own layer, above the panels.
    QCOMPARE(s.main->board()->flight_host(), s.main->flight_host());
  }

  void overlay_order_relations() {
    Screen s;
    const QVariantMap order = MainTestAccess::overlay_order(*s.main);
    // A name that is not in the order reads as index 0. The neighbour checks still catch a missing
    // pair: without FlightHost and Crest the first one compares 0 with 1 and fails.
    const auto at = [&](const QString& name) { return order.value(name).toMap().value("index").toInt(); };
    // The six equalities pin three runs with nothing in between: BoardGrey, Crest, FlightHost;
    // RevealCatcher, Notifications, ConnectionBanner; Coach, StackInspector, Hover. With Crest at
    // 10, BoardGrey must be at 9 and FlightHost at 11. A new layer put inside a run breaks its
    // check.
    QCOMPARE(at("FlightHost"), at("Crest") + 1);
    QCOMPARE(at("BoardGrey"), at("Crest") - 1);
    QCOMPARE(at("RevealCatcher"), at("Notifications") - 1);
    QCOMPARE(at("ConnectionBanner"), at("Notifications") + 1);
    QCOMPARE(at("Coach"), at("StackInspector") - 1);
    QCOMPARE(at("Hover"), at("StackInspector") + 1);
    QVERIFY(at("Background") < at("Layout"));
    for (const char* above : {"Crest", "OpponentAvatar", "StackInspector"}) QVERIFY2(at(above) > at("Layout"), above);
    // Because the runs are unbroken, placing Notifications above StackInspector and Crest puts its
    // whole run above the other two.
    QVERIFY(at("Notifications") > at("StackInspector"));
    QVERIFY(at("Notifications") > at("Crest"));
  }

  void first_refresh_shows_the_fixture() {
    Screen s;
    // The serial stands at 1 after the build, so the fixture was loaded once and not again by the
    // first refresh.
    QCOMPARE(s.main->offline_store()->load_serial(), 1);
    QCOMPARE(s.main->board()->snapshot().record().value("phase").toString(), QString("preparation"));
    QCOMPARE(s.main->viewer_team(), QString("blue"));
    QVERIFY(!s.main->live_seat());
    QCOMPARE(s.main->context_panel()->showing(), QString("hand"));
  }

  // The crest stands over the top bar's left end; the bar's round caption and
  // number start right of it, at every window size and text size.
  void the_round_number_stands_clear_of_the_crest_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("text_size");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 100;
    QTest::newRow("1280x720") << QSize(1280, 720) << 100;
    // The tightest row: the largest text in the smallest window.
    QTest::newRow("1280x720, text 130 %") << QSize(1280, 720) << 130;
  }
  void the_round_number_stands_clear_of_the_crest() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    Screen s([](Main* m) { m->fixture_path = LocalGameState::BATTLE_FIXTURE; });
    // Window and text size change after the screen is built, so this also covers laying out again.
    // The frames let the new sizes reach the labels before they are measured.
    s.ui->set_canvas_size(size);
    _store->set_value("text_size", text_size);
    s.ui.frames(3);
    auto* crest = s.main->find_as<Control>("Crest");
    auto* caption = s.main->find_as<Label>("Layout/Hud/Margin/Row/RoundBox/Caption");
    auto* value = s.main->find_as<Label>("Layout/Hud/Margin/Row/RoundBox/Value");
    QVERIFY(crest && caption && value);
    QVERIFY(crest->isVisible() && value->isVisible());
    QCOMPARE(value->text(), QString("2"));
    const QRectF crest_at = crest->global_rect();
    for (const Label* label : {caption, value}) {
      const QRectF at = label->global_rect();
      // Touching is allowed: with the crest ending at 200, a label starting at 200 passes and one
      // at 199 fails.
      QVERIFY2(at.left() >= crest_at.right(), qPrintable(QStringLiteral("%1 starts at %2, the crest ends at %3")
                                                             .arg(label->objectName())
                                                             .arg(at.left())
                                                             .arg(crest_at.right())));
      // A label squeezed to no width could still pass the check on its left edge.
      QVERIFY(at.width() > 0);
      QVERIFY(s.main->hud()->global_rect().contains(at));
    }
    // The store outlives this screen, so the text size goes back to 100 for the tests that follow.
    _store->set_value("text_size", 100);
  }

  void a_missing_fixture_shows_an_empty_board() {
    Screen s([](Main* m) { m->fixture_path = "/nonexistent/fixture.json"; });
    QVERIFY(s.main->offline_store()->state().isEmpty());
    QVERIFY(s.main->board()->snapshot().record().isEmpty());
    // A load that finds no file still counts, so the serial is 1 here as well, with an empty state
    // behind it.
    QCOMPARE(s.main->offline_store()->load_serial(), 1);
    s.main->primary_action();
    QCOMPARE(MainTestAccess::status_text(*s.main), QString("Ready needs a live game"));
  }
};

QTEST_MAIN(TestMatchScene)
#include "test_match_scene.moc"
