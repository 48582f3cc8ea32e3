// The match screen built in its phone form, as a phone player meets it: the
// nodes the coach points at, found by their paths; the info sheet opened by
// holding a cell and closed by any tap, and no desktop hover card where a
// finger lifted; the status tab and its sheet; states
// with sections missing or of the wrong type; and windows too small to hold
// the frame's margins.
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "coach/TutorialCopy.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "match/MatchPhone.h"
#include "match/Selection.h"
#include "match/chrome/BattleLog.h"
#include "match/input/MatchInput.h"
#include "match/input/TimerWarnings.h"
#include "match/phase/MatchPhases.h"
#include "panels/HoverCard.h"
#include "panels/PlayerBanner.h"
#include "panels/TurnTimer.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileInfoSheet.h"
#include "phone/MobilePlate.h"
#include "phone/MobileShell.h"
#include "phone/MobileStatus.h"
#include "phone/MobileStatusTab.h"
#include "phone/MobileTargetPill.h"
#include "phone/MobileTopBar.h"
#include "state/LocalGameState.h"
#include "support/FakeLiveMatch.h"
#include "support/MainTestAccess.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// The phone match screen on an offline fixture, or on a live state a test feeds.
struct PhoneScreen {
  TestViewport ui;
  FakeLiveMatch live;
  Main* main = nullptr;
  MobileShell* shell = nullptr;
  explicit PhoneScreen(const QString& fixture = LocalGameState::BATTLE_FIXTURE, const QSize& size = {1300, 585},
                       bool with_live = false)
      : ui(size) {
    UiTokens::force_mobile = true;
    main = new Main();
    main->live_flags = false;
    main->fixture_path = fixture;
    if (with_live) main->client = &live;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frames(3);
    shell = main->mobile_shell();
  }
  void press(const QPointF& at) { ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  void release(const QPointF& at) { ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  QRectF cell(int lane, const QString& column) const { return main->board()->cell_global_rect(lane, column); }
};

// A rectangle lies on a window of that size (an empty one too).
bool on_window(const QRectF& r, const QSizeF& window) {
  constexpr double e = 1e-6;
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
         r.left() >= -e && r.top() >= -e && r.right() <= window.width() + e && r.bottom() <= window.height() + e;
}

}  // namespace

class TestPhoneScreen : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void cleanup() { UiTokens::force_mobile = false; }

  // Every path the coach addresses under the phone frame names a node of the
  // built screen, in the phase where the coach looks for it.
  void coach_paths_data() {
    using T = TutorialCopy;
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("path");
    const QString battle = LocalGameState::BATTLE_FIXTURE;
    const QString prep = LocalGameState::PREPARATION_FIXTURE;
    const QString frame = T::M_FRAME;
    QTest::newRow("drawer") << battle << T::M_DRAWER;
    QTest::newRow("hand tile") << prep << T::M_HAND_TILE + "bluff";
    QTest::newRow("coins") << battle << T::M_COINS;
    QTest::newRow("card count") << battle << T::M_CARD_COUNT;
    QTest::newRow("opponent") << battle << T::M_OPPONENT;
    QTest::newRow("tower A") << battle << T::M_RED_TOWERS + "A";
    QTest::newRow("tower B") << battle << T::M_RED_TOWERS + "B";
    QTest::newRow("tower C") << battle << T::M_RED_TOWERS + "C";
    QTest::newRow("primary") << battle << T::M_PRIMARY;
    QTest::newRow("primary badge") << battle << T::M_PRIMARY_BADGE;
    QTest::newRow("pass") << battle << T::M_PASS;
    QTest::newRow("phase chip") << battle << T::M_PHASE_CHIP;
    QTest::newRow("turn") << battle << T::M_TURN;
    QTest::newRow("menu") << battle << frame + "TopBar/Menu";
    QTest::newRow("opponent avatar") << battle << frame + "OpponentAvatar";
    QTest::newRow("status tab") << battle << T::M_STATUS_TAB;
    QTest::newRow("status panel") << battle << T::M_STATUS;
    QTest::newRow("reach toggle") << battle << T::M_REACH;
    QTest::newRow("own names") << battle << frame + "Plate/Row/Names";
    QTest::newRow("opponent names") << battle << frame + "Opponent/Row/Names";
    QTest::newRow("log host") << battle << "MobileShell/LogHost";
  }
  void coach_paths() {
    QFETCH(QString, fixture);
    QFETCH(QString, path);
    PhoneScreen s(fixture);
    QVERIFY(s.shell);
    // The drawer shows the hand or the first unit, as the coach's steps find it.
    const MatchStateView state = s.main->bound_state();
    if (state.phase() == MatchStateView::BATTLE)
      s.shell->bind_drawer(state, QStringLiteral("blue"), QStringLiteral("blue-4"), true);
    else
      s.shell->bind_hand_drawer(state, QStringLiteral("blue"), QStringLiteral("archer"), {}, true);
    s.ui.frames(2);
    Control* node = s.main->find_as<Control>(path);
    QVERIFY2(node, qPrintable(path));
    QCOMPARE(node->objectName(), path.section('/', -1));
  }

  // The banner's Pass and Primary sit in the action row in that order, and
  // Primary keeps its badge; the row stays at the frame's bottom-right corner.
  void action_row_holds_the_banner_buttons() {
    PhoneScreen s;
    Control* row = s.main->find_as<Control>(QStringLiteral("MobileShell/Frame/Actions"));
    QVERIFY(row);
    const QList<Control*> buttons = row->child_controls();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[0]->objectName(), QStringLiteral("Pass"));
    QCOMPARE(buttons[1]->objectName(), QStringLiteral("Primary"));
    QVERIFY(buttons[1]->find_as<Control>(QStringLiteral("Badge")));
    // 8 mock px from the right and the bottom, 42 high, each at least the touch size high.
    const double m = 585.0 / 430.0;
    const QRectF r = row->global_rect();
    QVERIFY(std::abs(r.right() - (1300 - 8 * m)) < 0.5);
    QVERIFY(std::abs(r.bottom() - (585 - 8 * m)) < 0.5);
    for (Control* b : buttons) QVERIFY(b->global_rect().height() >= 42 * m - 0.5);
    // The desktop's own rows are gone.
    QVERIFY(!s.main->find_as<Control>(Main::HUD)->isVisible());
    QVERIFY(!s.main->find_as<Control>(Main::BOTTOM)->isVisible());
    QVERIFY(!s.main->find_as<Control>(Main::CREST)->isVisible());
    QVERIFY(!s.main->find_as<Control>(Main::OPPONENT_AVATAR)->isVisible());
  }

  // Holding a cell with one unit opens its stat card beside the cell; the
  // next tap anywhere closes it and reaches nothing under it.
  void info_sheet_on_long_press() {
    PhoneScreen s;
    MobileInfoSheet* sheet = s.main->info_sheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->objectName(), QStringLiteral("InfoSheet"));
    // 8B holds the blue knight alone.
    QCOMPARE(s.main->bound_state().cards_at(8, "B").size(), 1);
    const QRectF cell = s.cell(8, "B");
    QVERIFY(!cell.isEmpty());
    s.press(cell.center());
    s.ui.frame(300);
    QVERIFY(!sheet->is_open());
    s.ui.frame(300);
    QVERIFY(sheet->is_open());
    QVERIFY(LongPress::claimed());
    QCOMPARE(sheet->content().key, QStringLiteral("card:blue-4"));
    QCOMPARE(s.main->phone()->info_subject(), HoverTarget::card("blue-4", "blue"));
    s.release(cell.center());
    s.ui.frame();
    QVERIFY(sheet->is_open());
    // The card stands in the overlay area, clear of the cell it describes.
    const QRectF card = sheet->card_rect();
    QVERIFY(s.shell->overlay_rect().contains(card));
    // Any tap closes it, and neither its press nor its release selects the
    // unit under it.
    const QString before = s.main->selection()->selected_card_id();
    const QRectF other = s.cell(4, "A");
    s.ui.click_at(other.center());
    s.ui.frame();
    QVERIFY(!sheet->is_open());
    QCOMPARE(s.main->selection()->selected_card_id(), before);
  }

  // Where a finger lifted, the pointer rests: on a phone that opens neither
  // the desktop hover card nor its tile chip, also after the tap that closes
  // the info sheet on a unit. A card pinned on purpose still shows.
  void no_hover_card_where_a_finger_lifted() {
    PhoneScreen s;
    HoverCard* hover = s.main->hover();
    QVERIFY(hover);
    MobileInfoSheet* sheet = s.main->info_sheet();
    // 8B holds the blue knight alone.
    const QPoint on_knight = s.ui->mapFromScene(s.cell(8, "B").center());
    QWidget* surface = s.ui->viewport();
    QTest::mousePress(surface, Qt::LeftButton, {}, on_knight);
    s.ui.frame(LongPress::HOLD_MS + 16);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, on_knight);
    QVERIFY(sheet->is_open());
    QTest::mouseClick(surface, Qt::LeftButton, {}, on_knight);
    s.ui.frame();
    QVERIFY(!sheet->is_open());
    const int rest = std::max(UiTokens::hover_card_ms(), UiTokens::hover_chip_ms()) + 200;
    s.ui.frames(rest / 100, 100);
    QVERIFY(!hover->card_visible());
    QVERIFY(!hover->chip_visible());
    Control* knight = s.main->board()->cell_at(8, "B")->occupant_views().value(0);
    QVERIFY(knight);
    hover->pin(knight, knight->global_rect().center());
    QVERIFY(hover->card_visible());
    QCOMPARE(hover->card_content().key, QStringLiteral("card:blue-4"));
  }

  // Held on a cell with a tower, the sheet describes the tower; held where
  // the status tab lies over the board, nothing opens.
  void info_sheet_on_a_structure_and_not_through_the_tab() {
    PhoneScreen s;
    MobileInfoSheet* sheet = s.main->info_sheet();
    const MatchStateView state = s.main->bound_state();
    QVERIFY(state.cards_at(3, "C").isEmpty());
    QVERIFY(!state.structure_at(3, "C").record().isEmpty());
    QVERIFY(s.main->phone()->open_info_at(3, "C"));
    QVERIFY(sheet->is_open());
    QVERIFY(sheet->content().key.startsWith("structure:"));
    s.main->phone()->close_info();
    QVERIFY(!sheet->is_open());
    // An empty cell opens nothing.
    QVERIFY(!s.main->phone()->open_info_at(2, "B"));
    QVERIFY(!sheet->is_open());
    // Through the status tab, which lies over the board's right edge.
    Control* tab = s.main->find_as<Control>(QStringLiteral("MobileShell/Frame/StatusTab"));
    const QPointF on_tab = tab->global_rect().center();
    QVERIFY(s.main->layout()->global_rect().contains(on_tab));
    s.press(on_tab);
    s.ui.frame(700);
    QVERIFY(!sheet->is_open());
    s.release(on_tab);
    s.ui.frame();
  }

  // The tab opens the status sheet over the board; its links close it and
  // open the discard pile or the full log, which the frame hosts beside it.
  void status_sheet_from_the_tab() {
    PhoneScreen s;
    MobileStatus* sheet = s.shell->status_drawer();
    QVERIFY(sheet);
    QVERIFY(!sheet->is_open());
    QVERIFY(s.ui.click(QStringLiteral("Main/MobileShell/Frame/StatusTab")));
    s.ui.frame();
    QVERIFY(sheet->is_open());
    QVERIFY(s.shell->status_open());
    // While it is open no press addresses the board.
    QVERIFY(!s.shell->board_point(s.main->layout()->global_rect().center()));
    QVERIFY(s.ui.click(static_cast<Control*>(sheet->full_log_link())));
    s.ui.frame();
    QVERIFY(!sheet->is_open());
    BattleLog* log = s.main->battle_log();
    QVERIFY(log->is_full_open());
    QVERIFY(s.shell->log_host()->isAncestorOf(log->full_drawer()));
    // The full log stands at the frame's right edge, 340 mock px wide, full height.
    const QRectF host = s.shell->log_host()->global_rect();
    QVERIFY(std::abs(host.right() - 1300) < 0.5);
    QVERIFY(std::abs(host.width() - 340 * 585.0 / 430.0) < 0.5);
    QVERIFY(std::abs(host.height() - 585) < 0.5);
    // The tab again (the full log lies over it, so as the tab raises it): the
    // full log closes, the sheet opens; Discard opens the pile.
    s.shell->status_tab()->tap();
    s.ui.frame();
    QVERIFY(!log->is_full_open());
    QVERIFY(sheet->is_open());
    QVERIFY(s.ui.click(static_cast<Control*>(sheet->discard_link())));
    s.ui.frames(3);
    QVERIFY(!sheet->is_open());
    QCOMPARE(s.main->notifications()->current_kind(), QStringLiteral("panel"));
    // With the pile open the tab is refused.
    s.main->phone()->on_status_tab();
    QVERIFY(!sheet->is_open());
  }

  // A tap on each part of the frame comes out as the frame's own signal.
  void frame_signals_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("signal");
    QTest::newRow("menu") << "TopBar/Menu"
                          << "menu_pressed";
    QTest::newRow("status tab") << "StatusTab"
                                << "status_tab_pressed";
    QTest::newRow("reach toggle") << "ReachToggle"
                                  << "reach_pressed";
    QTest::newRow("pill cancel") << "pill"
                                 << "pill_cancelled";
    QTest::newRow("discard link") << "discard"
                                  << "status_discard";
    QTest::newRow("full log link") << "full log"
                                   << "status_full_log";
  }
  void frame_signals() {
    QFETCH(QString, part);
    QFETCH(QString, signal);
    PhoneScreen s;
    const QMap<QString, void (MobileShell::*)()> signals_of = {
        {"menu_pressed", &MobileShell::menu_pressed},     {"status_tab_pressed", &MobileShell::status_tab_pressed},
        {"reach_pressed", &MobileShell::reach_pressed},   {"pill_cancelled", &MobileShell::pill_cancelled},
        {"status_discard", &MobileShell::status_discard}, {"status_full_log", &MobileShell::status_full_log}};
    QSignalSpy spy(s.shell, signals_of.value(signal));
    Control* target = nullptr;
    if (part == "pill") {
      s.shell->bind_target_pill(true, QStringLiteral("Move \u00b7 Knight"));
      s.ui.frames(2);
      target = s.shell->target_pill()->cancel_button_node();
    } else if (part == "discard" || part == "full log") {
      s.shell->open_status();
      s.ui.frames(2);
      MobileStatus* sheet = s.shell->status_drawer();
      target = part == "discard" ? static_cast<Control*>(sheet->discard_link()) : sheet->full_log_link();
    } else {
      target = s.main->find_as<Control>("MobileShell/Frame/" + part);
    }
    QVERIFY(target);
    QVERIFY2(target->isVisible(), qPrintable(part));
    QVERIFY(s.ui.click(target));
    s.ui.frame();
    QCOMPARE(spy.count(), 1);
  }

  // The toast and ribbon layer keeps to the frame's overlay area, also after
  // the window changes shape.
  void overlays_follow_the_frame() {
    PhoneScreen s;
    s.main->toast(QStringLiteral("Not your turn."));
    s.ui.frames(3);
    Control* chip = s.main->find_as<Control>(QStringLiteral("Notifications/Chip"));
    QVERIFY(chip && chip->isVisible());
    for (const QSize& size : {QSize(1300, 585), QSize(1170, 585), QSize(2400, 1080)}) {
      s.ui->set_canvas_size(size);
      s.ui.frames(2);
      const QRectF area = s.shell->overlay_rect();
      const QRectF shown = chip->global_rect();
      QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
      QVERIFY(std::abs(shown.top() - area.top()) < 0.5);
      QVERIFY(std::abs(shown.center().x() - area.center().x()) < 1.0);
    }
  }

  // Cards flying home land where the phone shows them: the viewer's on the
  // drawer's tile of that type (else the plate's names), the opponent's on
  // the opponent plate's names; the turn warning rings the phone bar's timer.
  void landing_places_and_the_warning_ring() {
    PhoneScreen s(LocalGameState::PREPARATION_FIXTURE);
    s.shell->bind_hand_drawer(s.main->bound_state(), QStringLiteral("blue"), {}, {}, false);
    s.ui.frames(2);
    const MatchPhases& phases = *s.main->phases();
    Control* tile = s.shell->drawer_view()->card_tile(QStringLiteral("bluff"));
    QVERIFY(tile && tile->isVisible());
    QCOMPARE(MainTestAccess::flight_target(phases, "blue", "bluff"), tile->global_rect());
    const QRectF own = s.main->find_as<Control>(QStringLiteral("MobileShell/Frame/Plate/Row/Names"))->global_rect();
    QCOMPARE(MainTestAccess::flight_target(phases, "blue", ""), own);
    const QRectF theirs =
        s.main->find_as<Control>(QStringLiteral("MobileShell/Frame/Opponent/Row/Names"))->global_rect();
    QCOMPARE(MainTestAccess::flight_target(phases, "red", "knight"), theirs);
    const QList<TurnTimer*> rings = s.main->input()->timer_warnings()->rings();
    QVERIFY(!rings.isEmpty());
    QCOMPARE(rings.first(), s.shell->top_bar()->turn_timer());
  }

  // States with sections missing or of the wrong type bind the frame to
  // plain defaults: the team names, zeros, the plain avatar, no log.
  void bad_input_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("phase");
    QTest::newRow("version only") << QVariantMap{{"state_version", 3}} << QString();
    QTest::newRow("phase only") << QVariantMap{{"phase", "battle"}} << QStringLiteral("Battle");
    QTest::newRow("unknown phase") << QVariantMap{{"phase", "siege"}, {"round_number", 3}} << QStringLiteral("Siege");
    QTest::newRow("wrong types") << QVariantMap{{"phase", 7},
                                                {"round_number", "three"},
                                                {"players", "nobody"},
                                                {"cards", "none"},
                                                {"structures", QVariantList{1, 2}},
                                                {"hand_sizes", QVariantList{4}},
                                                {"points", "lots"},
                                                {"battle_logs", QVariantMap{{"text", "x"}}},
                                                {"ready_teams", 5},
                                                {"enemy_reach", "all"},
                                                {"current_turn", 3}}
                                 << QString();
    QTest::newRow("wrong inner types") << QVariantMap{{"phase", "preparation"},
                                                      {"players", QVariantMap{{"blue", "Ada"}, {"red", 4}}},
                                                      {"hand_sizes", QVariantMap{{"blue", "many"}}},
                                                      {"points", QVariantMap{{"blue", QVariantList{}}}},
                                                      {"structures", QVariantMap{{"x", 5}}},
                                                      {"battle_logs", QVariantList{5, "text", QVariantMap{}}}}
                                       << QStringLiteral("Preparation");
  }
  void bad_input() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, phase);
    PhoneScreen s(LocalGameState::BATTLE_FIXTURE, {1300, 585}, true);
    s.live.join_as("g1", "blue", state);
    s.ui.frames(3);
    QCOMPARE(s.shell->state().record(), state);
    QCOMPARE(s.main->bound_state().record(), state);
    MobileTopBar* bar = s.shell->top_bar();
    QCOMPARE(bar->text_of("phase"), phase);
    MobilePlate* mine = s.shell->plate();
    MobilePlate* theirs = s.shell->opponent_plate();
    QCOMPARE(mine->text_of("name"), QStringLiteral("Blue"));
    QCOMPARE(theirs->text_of("name"), QStringLiteral("Red"));
    QCOMPARE(mine->text_of("cards"), QStringLiteral(" \u00b7 0 cards"));
    QCOMPARE(mine->text_of("coins"), QStringLiteral("0/15"));
    QCOMPARE(mine->text_of("castle"), QStringLiteral("0/0"));
    QCOMPARE(s.shell->status_tab()->sentence(), QString());
    QCOMPARE(s.shell->avatar()->avatar(), FramedAvatar::FALLBACK_AVATAR);
    QCOMPARE(s.shell->avatar()->frame_id(), FramedAvatar::STEEL);
    QCOMPARE(s.shell->opponent_avatar()->toolTip(), QStringLiteral("Red"));
    // The sheet opens on it too.
    s.shell->open_status();
    s.ui.frame();
    QVERIFY(s.shell->status_open());
    s.shell->close_status();
    // Everything the screen fits stays on the window.
    QVERIFY(on_window(s.shell->overlay_rect(), {1300, 585}));
  }

  // A window shrunk to nothing, or to a sliver, never divides by zero and
  // never puts a rectangle the overlays are fitted to outside the window.
  void tiny_windows_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("zero") << QSize(0, 0);
    QTest::newRow("no height") << QSize(800, 0);
    QTest::newRow("no width") << QSize(0, 400);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("sliver tall") << QSize(40, 585);
    QTest::newRow("sliver wide") << QSize(1300, 12);
    QTest::newRow("small") << QSize(120, 60);
  }
  void tiny_windows() {
    QFETCH(QSize, window);
    PhoneScreen s;
    s.main->phone()->open_info_at(8, "B");
    s.ui->set_canvas_size(window);
    s.ui.frames(3);
    // The window never quite reaches nothing: what the screen got is the window.
    const QSizeF w = s.main->size();
    QVERIFY(w.width() <= std::max(1, window.width()) && w.height() <= std::max(1, window.height()));
    QVERIFY(std::isfinite(s.shell->frame_scale()) && s.shell->frame_scale() > 0);
    QVERIFY(std::isfinite(s.shell->panel_scale()) && s.shell->panel_scale() >= 0);
    QVERIFY(std::isfinite(s.shell->popover_min_scale()) && s.shell->popover_min_scale() >= 0);
    QVERIFY(std::isfinite(s.shell->panel_margin()));
    const QList<std::pair<const char*, QRectF>> rects = {
        {"overlay", s.shell->overlay_rect()},
        {"bottom", s.shell->bottom_global_rect()},
        {"top bar", s.shell->top_bar_global_rect()},
        {"coach left", s.shell->coach_rect(MobileShell::COACH_LEFT, 268)},
        {"coach right", s.shell->coach_rect(MobileShell::COACH_RIGHT, 268)},
        {"ribbon", s.shell->ribbon_rect()},
        {"ribbon dropped", s.shell->ribbon_rect(true, true)},
    };
    for (const auto& [name, r] : rects) {
      QVERIFY2(on_window(r, w),
               qPrintable(
                   QStringLiteral("%1 at %2,%3 %4x%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }
    for (const QRectF& r : s.shell->reveal_dim_rects()) QVERIFY(std::isfinite(r.width()) && std::isfinite(r.height()));
    const QRectF card = s.main->info_sheet()->card_rect();
    QVERIFY(std::isfinite(card.width()) && std::isfinite(card.height()));
    // Back to a phone's shape, everything is where it belongs again.
    s.ui->set_canvas_size({1300, 585});
    s.ui.frames(3);
    QCOMPARE(s.shell->frame_scale(), 1.0);
    QVERIFY(on_window(s.shell->overlay_rect(), {1300, 585}));
    QVERIFY(s.shell->overlay_rect().width() > 0);
  }
};

QTEST_MAIN(TestPhoneScreen)
#include "test_phone_screen.moc"
