// The match screen's input routing on a shown viewport, with the screen
// played by a fake: the Escape chain, the right-click closing order, clicks
// beside open sheets, Tab and Shift+Tab stepping, the enemy-reach key in both
// modes, keys swallowed while a confirm or a lost connection blocks, Back,
// and drags.
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QtTest>

#include "FakeInputHost.h"
#include "board/DragPayload.h"
#include "engine/Control.h"
#include "engine/DragDrop.h"
#include "engine/LineEdit.h"
#include "foundation/settings/SettingsStore.h"
#include "match/input/InputRouter.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

QVariantMap unit(const QString& id, int lane, const QString& column, bool can_act = true,
                 const QVariantList& moves = {}) {
  return {{"id", id},         {"team", "blue"},     {"card_type", "knight"}, {"lane", lane},
          {"column", column}, {"can_act", can_act}, {"legal_moves", moves}};
}

QVariantMap cell(int lane, const QString& column) { return {{"lane", lane}, {"column", column}}; }

// u1, u2 and u4 can act; u3 is spent and last in the list.
QVariantMap battle(const QString& turn = "blue") {
  return {{"phase", "battle"},
          {"current_turn", turn},
          {"enemy_reach", QVariantList{cell(4, "A")}},
          {"cards", QVariantList{unit("u4", 6, "A"), unit("u2", 3, "B", true, {cell(6, "A")}),
                                 unit("u3", 5, "C", false), unit("u1", 2, "A", true, {cell(3, "B"), cell(2, "B")})}}};
}

// Counts the presses that reach the board under everything.
struct Board : Control {
  int left = 0, right = 0;
  explicit Board(QGraphicsItem* parent) : Control(parent) {
    setObjectName("Board");
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    set_mouse_filter(MOUSE_FILTER_STOP);
  }
  void gui_input(QEvent* event) override {
    if (event->type() != QEvent::GraphicsSceneMousePress) return;
    const auto b = static_cast<QGraphicsSceneMouseEvent*>(event)->button();
    (b == Qt::RightButton ? right : left)++;
    event->accept();
  }
};

struct Screen {
  TestViewport ui{{1000, 700}};
  FakeInputHost host;
  InputRouter router{&host};
  Board* board;
  Screen() {
    board = new Board(ui.root());
    host.state = battle();
    router.attach(&ui.view());
    ui.frame();
  }
  void key(QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(type, k, mods);
    QCoreApplication::sendEvent(&ui.view(), &e);
  }
};

}  // namespace

class TestInputRouter : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();  // the default bindings into the input map
  }
  void cleanupTestCase() { delete _store; }
  void cleanup() {
    _store->set_value("reach_mode", "hold");
    if (DragDrop::instance().is_dragging()) DragDrop::instance().cancel();
  }

  void escape_backs_out_one_step_at_a_time_data() {
    QTest::addColumn<bool>("tutorial");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("armed move, then the selection, then the menu")
        << false << false << QStringList{"clear_move", "clear_selection", "open_menu"};
    QTest::newRow("in a tutorial the coach folds before the menu opens")
        << true << false << QStringList{"clear_move", "clear_selection", "coach_collapse", "open_menu"};
    QTest::newRow("a selection locked to the active card stays; the menu opens")
        << false << true << QStringList{"clear_move", "open_menu"};
  }
  void escape_backs_out_one_step_at_a_time() {
    QFETCH(bool, tutorial);
    QFETCH(bool, locked);
    QFETCH(QStringList, steps);
    Screen s;
    s.host.coach = tutorial;
    s.host.selected = "u1";
    s.host.move_card = "u1";
    if (locked) s.host.state.insert("active_card_id", "u1");
    for (const QString& step : steps) {
      s.host.calls.clear();
      s.ui.press(Qt::Key_Escape);
      QCOMPARE(s.host.calls, QStringList{step});
    }
    QCOMPARE(s.host.selected, locked ? QStringLiteral("u1") : QString());
    // With the menu open the next Escape closes it.
    s.host.calls.clear();
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.host.calls, QStringList{"close_menu"});
  }

  void the_cancel_chain_undoes_the_latest_mode_first() {
    Screen s;
    s.host.primary_armed = true;
    s.host.placing = true;
    s.host.attack = true;
    s.host.selected = "u1";
    QStringList seen;
    while (s.router.cancel_chain()) seen << s.host.calls.takeLast();
    QCOMPARE(seen,
             (QStringList{"disarm_primary", "clear_placement", "end_attack:Attack cancelled", "clear_selection"}));
    // An open stack popover closes itself; the chain only ends there.
    s.host.popover = true;
    s.host.selected = "u1";
    QVERIFY(s.router.cancel_chain());
    QCOMPARE(s.host.selected, QStringLiteral("u1"));
  }

  void a_right_click_closes_the_topmost_thing_first() {
    Screen s;
    s.host.discard = s.host.cards = s.host.confirm = s.host.menu = true;
    s.host.reveal = s.host.popover = s.host.attack = true;
    // Large sheets, so the clicks land on them and only the right button acts.
    s.host.discard_sheet = s.host.cards_sheet = s.host.menu_sheet = QRectF(0, 0, 1000, 700);
    const QStringList order{"close_discard",
                            "close_cards",
                            "close_confirms",
                            "close_menu",
                            "skip_reveal",
                            "close_popover",
                            "end_attack:Attack cancelled"};
    for (const QString& step : order) {
      s.host.calls.clear();
      s.ui.click_at({500, 350}, Qt::RightButton);
      QCOMPARE(s.host.calls, QStringList{step});
      QCOMPARE(s.board->right, 0);
    }
    // Nothing left to cancel: the right click reaches the board.
    s.host.calls.clear();
    s.ui.click_at({500, 350}, Qt::RightButton);
    QVERIFY(s.host.calls.isEmpty());
    QCOMPARE(s.board->right, 1);
  }

  void a_left_click_beside_a_sheet_closes_it_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("closes");
    // Every sheet here spans 300..700 × 200..500.
    QTest::newRow("menu: beside") << "menu" << QPointF(250, 350) << true;
    QTest::newRow("menu: on the parchment") << "menu" << QPointF(500, 350) << false;
    QTest::newRow("cards: beside") << "cards" << QPointF(500, 600) << true;
    QTest::newRow("discard: on its painted edge") << "discard" << QPointF(260, 120) << false;
    QTest::newRow("discard: beyond the edge") << "discard" << QPointF(230, 350) << true;
  }
  void a_left_click_beside_a_sheet_closes_it() {
    QFETCH(QString, sheet);
    QFETCH(QPointF, at);
    QFETCH(bool, closes);
    Screen s;
    const QRectF r(300, 200, 400, 300);
    if (sheet == "menu") s.host.menu = true, s.host.menu_sheet = r;
    if (sheet == "cards") s.host.cards = true, s.host.cards_sheet = r;
    if (sheet == "discard") s.host.discard = true, s.host.discard_sheet = r;
    s.ui.click_at(at);
    QCOMPARE(s.host.calls, closes ? QStringList{"close_" + sheet} : QStringList{});
    // A click that closed a sheet never reaches the board as well.
    QCOMPARE(s.board->left, closes ? 0 : 1);
  }

  void tab_steps_through_the_units_that_can_act_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("picked");
    QTest::newRow("Tab with nothing selected: the first") << "" << false << "u1";
    QTest::newRow("Shift+Tab with nothing selected: the last") << "" << true << "u4";
    QTest::newRow("Tab goes on in the list's order") << "u1" << false << "u2";
    QTest::newRow("Tab on the last wraps to the first") << "u4" << false << "u1";
    QTest::newRow("Shift+Tab on the first wraps to the last") << "u1" << true << "u4";
    QTest::newRow("from a spent unit: the first") << "u3" << false << "u1";
  }
  void tab_steps_through_the_units_that_can_act() {
    QFETCH(QString, selected);
    QFETCH(bool, back);
    QFETCH(QString, picked);
    Screen s;
    s.host.selected = selected;
    s.host.attack = true;
    s.ui.press(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(s.host.selected, picked);
    // Stepping ends attack mode before it picks.
    QCOMPARE(s.host.calls, (QStringList{"end_attack", "select:" + picked}));
  }

  void tab_steps_only_on_a_free_turn_of_the_viewer() {
    Screen s;
    s.host.state = battle("red");
    s.ui.press(Qt::Key_Tab);
    QVERIFY(s.host.calls.isEmpty());
    s.host.state = battle();
    s.host.menu = true;
    s.ui.press(Qt::Key_Tab);
    QVERIFY(s.host.selected.isEmpty());
    QVERIFY(s.host.calls.isEmpty());
    // A focused text field keeps its keys.
    s.host.menu = false;
    auto* field = new LineEdit(s.ui.root());
    field->set_size({200, 30});
    field->grab_focus();
    s.ui.press(Qt::Key_Tab);
    s.ui.press(Qt::Key_M);
    QVERIFY(s.host.selected.isEmpty());
    QVERIFY(s.host.calls.isEmpty());
    delete field;
  }

  // u2 stands on one of u1's move cells: a plain pick of u2 would move u1
  // there. Stepping ends the move first, so it only selects.
  void stepping_with_a_move_armed_ends_the_move_and_sends_nothing() {
    Screen s;
    s.host.selected = "u1";
    s.host.move_card = "u1";
    s.ui.press(Qt::Key_Tab);
    QCOMPARE(s.host.selected, QStringLiteral("u2"));
    QVERIFY(s.host.move_card.isEmpty());
    QVERIFY(s.host.sent.isEmpty());
    QCOMPARE(s.host.calls, (QStringList{"clear_move", "select:u2"}));
  }

  void enemy_reach_in_hold_and_toggle_modes() {
    Screen s;
    s.key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(s.host.board_reach);
    s.key(QEvent::KeyRelease, Qt::Key_Alt);
    QVERIFY(!s.host.board_reach);
    // Losing the focus with the key down lets the hold go.
    s.key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(s.host.board_reach);
    s.router.release_reach_hold();
    QVERIFY(!s.host.board_reach);

    _store->set_value("reach_mode", "toggle");
    s.ui.press(Qt::Key_Alt);
    QVERIFY(s.host.board_reach);
    s.router.release_reach_hold();  // a toggled reach stays
    QVERIFY(s.host.board_reach);
    s.ui.press(Qt::Key_Alt);
    QVERIFY(!s.host.board_reach);
    s.ui.press(Qt::Key_Alt);
    QVERIFY(s.host.board_reach);
    // Leaving the battle hides it.
    s.host.state.insert("phase", "round_end");
    s.router.sync_reach();
    QVERIFY(!s.host.board_reach && !s.router.reach_held());
  }

  void a_confirm_swallows_every_key_and_escape_closes_it() {
    Screen s;
    s.host.confirm = true;
    s.ui.press(Qt::Key_Space);
    s.ui.press(Qt::Key_M);
    QVERIFY(s.host.calls.isEmpty());
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.host.calls, QStringList{"close_confirms"});
    // Closed, Space is the primary button again.
    s.host.calls.clear();
    s.ui.press(Qt::Key_Space);
    QCOMPARE(s.host.calls, QStringList{"press_primary"});
  }

  // While the reveal plays only the board-cancel key acts on it: Space,
  // Tab and the unit keys do nothing, and Escape skips the scene rather than
  // folding the coach or opening the menu.
  void during_the_reveal_escape_only_skips_it() {
    Screen s;
    s.host.reveal = s.host.unit_panel = s.host.coach = true;
    s.ui.press(Qt::Key_Space);
    s.ui.press(Qt::Key_Tab);
    QVERIFY(s.host.calls.isEmpty());
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.host.calls, QStringList{"skip_reveal"});
    QVERIFY(!s.host.reveal);
  }

  void enter_goes_to_the_coach_then_the_round_end() {
    Screen s;
    s.host.coach = s.host.coach_next = true;
    s.ui.press(Qt::Key_Return);
    QCOMPARE(s.host.calls, QStringList{"coach_press_next"});
    s.host.coach = s.host.coach_next = false;
    s.host.round_end = true;
    s.host.calls.clear();
    s.ui.press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(s.host.calls, QStringList{"acknowledge_round_end"});
    // The panel shown keeps Space from pressing the primary button.
    s.host.calls.clear();
    s.ui.press(Qt::Key_Space);
    QVERIFY(s.host.calls.isEmpty());
  }

  void unit_keys_follow_the_context_panel() {
    Screen s;
    s.ui.press(Qt::Key_M);
    s.ui.press(Qt::Key_D);
    QVERIFY(s.host.calls.isEmpty());
    s.host.target_list = true;
    s.ui.press(Qt::Key_A);
    s.ui.press(Qt::Key_W);  // watch needs the unit panel
    QCOMPARE(s.host.calls, QStringList{"request_attack"});
    s.host.unit_panel = true;
    s.ui.press(Qt::Key_W);
    s.ui.press(Qt::Key_M);
    QCOMPARE(s.host.calls, (QStringList{"request_attack", "request_watch", "request_move"}));
  }

  void a_lost_connection_blocks_every_key_but_f1() {
    Screen s;
    s.host.blocks = true;
    s.host.selected = "u1";
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Tab, Qt::Key_M, Qt::Key_Alt}) s.ui.press(k);
    QVERIFY(s.host.calls.isEmpty());
    QCOMPARE(s.host.selected, QStringLiteral("u1"));
    s.ui.press(Qt::Key_F1);
    QCOMPARE(s.host.calls, QStringList{"toggle_developer_drawer"});
    QCOMPARE(s.router.go_back(), InputRouter::BACK_BLOCKED);
  }

  void a_fall_hold_swallows_clicks_too() {
    Screen s;
    s.host.falling = true;
    s.ui.click_at({500, 350});
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.board->left, 0);
    QVERIFY(s.host.calls.isEmpty());
  }

  void back_answers_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("call");
    QTest::newRow("stack inspector") << "popover"
                                     << "popover"
                                     << "close_popover";
    QTest::newRow("menu: through Escape") << "menu"
                                          << "escape"
                                          << "close_menu";
    QTest::newRow("idle board: Escape opens the menu") << ""
                                                       << "escape"
                                                       << "open_menu";
  }
  void back_answers() {
    QFETCH(QString, open);
    QFETCH(QString, answer);
    QFETCH(QString, call);
    Screen s;
    s.host.popover = open == "popover";
    s.host.menu = open == "menu";
    QCOMPARE(s.router.go_back(), answer);
    QCOMPARE(s.host.calls, QStringList{call});
  }

  void a_long_press_is_a_right_click_where_it_fired() {
    Screen s;
    s.host.attack = true;
    s.router.long_press_began({300, 300});
    s.router.long_press_fired({300, 300});
    QCOMPARE(s.host.calls, QStringList{"end_attack:Attack cancelled"});
    // The next one reaches the board, as a right click there would.
    s.router.long_press_began({300, 300});
    s.router.long_press_fired({300, 300});
    QCOMPARE(s.board->right, 1);
    // Nothing while the connection blocks, or when the popover opened or
    // closed during the hold.
    s.host.blocks = true;
    s.router.long_press_began({300, 300});
    s.router.long_press_fired({300, 300});
    s.host.blocks = false;
    s.router.long_press_began({300, 300});
    s.host.popover = true;
    s.router.long_press_fired({300, 300});
    QCOMPARE(s.board->right, 1);
  }

  void drags_select_the_dragged_unit_or_light_the_placements() {
    Screen s;
    s.host.placing = true;
    QVERIFY(DragDrop::instance().begin(
        s.board, DragPayload{.kind = "card", .card_id = "u2", .team = "blue"}.to_variant(), nullptr, {100, 100}));
    QCOMPARE(s.host.calls, (QStringList{"hide_hover", "clear_placement", "select:u2"}));
    DragDrop::instance().cancel();
    s.host.calls.clear();
    QVERIFY(DragDrop::instance().begin(
        s.board, DragPayload{.kind = "hand", .team = "blue", .card_type = "knight"}.to_variant(), nullptr, {100, 100}));
    QVERIFY(s.host.hand_dragging);
    DragDrop::instance().cancel();
    QVERIFY(!s.host.hand_dragging);
    QCOMPARE(s.host.calls, (QStringList{"hide_hover", "placement_highlight", "placement_highlight"}));
  }
};

QTEST_MAIN(TestInputRouter)
#include "test_input_router.moc"
