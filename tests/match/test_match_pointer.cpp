// Presses, long presses and the pointer help on the match screen itself,
// seated live as blue on a small board: the hover card over the hand's cards,
// the lift that ends a long press on a unit, the cancel key with the stack
// popover open, and presses on a crowded cell right after a move or a click
// placement.
#include <QPointingDevice>
#include <QSignalSpy>
#include <QtTest>

#include "board/BoardCell.h"
#include "board/BoardTerracesView.h"
#include "board/BoardView.h"
#include "board/UnitToken.h"
#include "core/FrameClock.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "match/DropActions.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/chrome/StackInspector.h"
#include "net/GameClient.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "support/LiveHarness.h"
#include "support/LogCapture.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

using H = LiveHarness;

QVariantMap unit(const QString& id, const QString& team, int lane, const QString& column, QVariantMap more = {}) {
  QVariantMap card{{"id", id},         {"card_type", "knight"}, {"team", team},   {"lane", lane},
                   {"column", column}, {"current_health", 5},   {"max_health", 5}};
  for (auto it = more.cbegin(); it != more.cend(); ++it) card.insert(it.key(), it.value());
  return card;
}

QVariantMap tower(const QString& team, int lane, const QString& column) {
  return {{"lane", lane},         {"column", column}, {"team", team},         {"structure_type", "tower"},
          {"current_health", 10}, {"max_health", 10}, {"is_destroyed", false}};
}

QVariantList cells(std::initializer_list<std::pair<int, QString>> list) {
  QVariantList out;
  for (const auto& [lane, column] : list) out.append(QVariantMap{{"lane", lane}, {"column", column}});
  return out;
}

// Blue units b1 (3A, may move to 4A or 4B and attack r1) and b2 (3B); a
// crowd of three red units and a red tower on 5B; blue holds a known hand
// unless `hand` says otherwise.
QVariantMap board_state(const QString& phase, const QVariant& hand = QVariantMap{{"knight", 2}, {"archer", 1}}) {
  QVariantMap b1{
      {"legal_moves", cells({{4, "A"}, {4, "B"}})},
      {"legal_targets", QVariantList{QVariantMap{{"target_id", "r1"}, {"kind", "card"}, {"lane", 5}, {"column", "B"}}}},
      {"can_act", true}};
  return {{"state_version", 1},
          {"phase", phase},
          {"round_number", 1},
          {"current_turn", "blue"},
          {"cards", QVariantList{unit("b1", "blue", 3, "A", b1), unit("b2", "blue", 3, "B", {{"can_act", true}}),
                                 unit("r1", "red", 5, "B"), unit("r2", "red", 5, "B"), unit("r3", "red", 5, "B")}},
          {"structures", QVariantMap{{"t_red_5", tower("red", 5, "B")}, {"t_blue_2", tower("blue", 2, "B")}}},
          {"hands", QVariantMap{{"blue", hand}}},
          {"hand_sizes", QVariantMap{{"blue", 3}, {"red", 4}}},
          {"points", QVariantMap{{"blue", 10}, {"red", 10}}},
          {"legal_placements", cells({{1, "A"}, {1, "B"}, {2, "A"}})}};
}

// The match screen at 1920 × 1080, seated live as blue in game "g1".
struct Screen {
  TestViewport ui{{1920, 1080}};
  GameClient client;
  Main* main = nullptr;
  int menus = 0;
  explicit Screen(const QVariantMap& state) {
    H::join(client, "g1", "blue", state);
    main = new Main();
    main->client = &client;
    main->live_flags = false;
    main->hooks.menu_requested = [this] { ++menus; };
    ui.root()->add_child(main);
    ui.frame();
    FrameClock::instance().flush_deferred();
    ui.frame();
  }
  Selection* pick() const { return main->selection(); }
  StackInspector* pop() const { return main->stack_inspector(); }
  // A point on a cell's ground, clear of its tokens.
  QPointF ground(int lane, const QString& column) const {
    const QRectF cell = main->board()->cell_global_rect(lane, column);
    return {cell.left() + 6, cell.top() + 6};
  }
  QPointF token_at(const QString& card_id) const {
    for (BoardCell* cell : main->board()->cells())
      for (Control* view : cell->occupant_views())
        if (auto* token = dynamic_cast<UnitToken*>(view); token && token->card_id() == card_id && token->isVisible())
          return token->global_rect().center();
    return {};
  }
  void click(const QPointF& at) {
    ui.click_at(at);
    ui.frame();
  }
  // The pointer comes to rest at `at` and stays there past the hover delay.
  void rest_pointer(const QPointF& at) {
    ui->push_pointer(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    ui.frame();
    ui.frame(UiTokens::hover_card_ms() + 16);
  }
  // The name the stat card shows: in its header beside the portrait, or
  // alone for a face-down card.
  QString stat_card_name() const {
    PanelContainer* card = main->hover()->card();
    const Label* name = card->find_as<Label>("VBox/Header/Title/Name");
    if (!name) name = card->find_as<Label>("VBox/Name");
    return main->hover()->card_visible() && name ? name->text() : QString();
  }
};

QList<LogRecord> requests(const LogCapture& log) { return log.events(DropActions::REQUEST_EVENT); }

}  // namespace

class TestMatchPointer : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;
  QPointingDevice* _touch = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();
    // This machine has a touch screen, so the screen's long-press detector watches touches.
    _touch = QTest::createTouchDevice();
  }
  void cleanupTestCase() {
    // The test made the device, so the test frees it (it unregisters itself).
    delete _touch;
    delete _store;
  }

  // ---- The hover card over the hand ------------------------------------------------------

  void resting_on_a_hand_card_shows_its_stat_card_data() {
    QTest::addColumn<QVariant>("hand");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("known knight") << QVariant(QVariantMap{{"knight", 2}}) << "Card_knight"
                                  << "hand:blue:knight"
                                  << "Knight";
    QTest::newRow("face-down hand") << QVariant(3) << "Card_hidden"
                                    << "hand-hidden"
                                    << "Face-down card";
  }
  void resting_on_a_hand_card_shows_its_stat_card() {
    QFETCH(QVariant, hand);
    QFETCH(QString, card);
    QFETCH(QString, key);
    QFETCH(QString, name);
    Screen s(board_state("preparation", hand));
    HandCard* shown = s.main->hand()->find_as<HandCard>("VBox/Cards/" + card);
    QVERIFY(shown && shown->isVisible());
    const QRectF rect = shown->global_rect();
    s.rest_pointer(rect.center());
    QVERIFY(s.main->hover()->card_visible());
    QCOMPARE(s.main->hover()->card_content().key, key);
    QCOMPARE(s.stat_card_name(), name);
    // The stat card stands beside the pointer, inside the window.
    const QRectF stat = s.main->hover()->card()->global_rect();
    QVERIFY(QRectF(0, 0, 1920, 1080).contains(stat));
    QVERIFY(!stat.contains(rect.center()));
    QVERIFY(s.ui->grab_png(test_support::binary_dir() + "/gallery/match-hand-hover-" + card + ".png"));
  }

  // The tutorial pins the stat card over the hand's knight: it shows at once,
  // above the point it is given, until it is unpinned.
  void a_card_pinned_to_the_hand_knight_describes_it() {
    Screen s(board_state("preparation"));
    HoverCard* hover = s.main->hover();
    HandCard* knight = s.main->hand()->card_for("knight");
    QVERIFY(knight);
    const QRectF rect = knight->global_rect();
    const QPointF point(rect.center().x(), rect.top());
    hover->pin(knight, point, true);
    QCOMPARE(hover->pinned_to(), knight);
    QCOMPARE(s.stat_card_name(), QString("Knight"));
    QCOMPARE(hover->card()->find_as<Label>("VBox/Header/Title/Cost")->text(), QString("Cost 3"));
    QVERIFY(!hover->chip_visible());  // a hand card stands on no cell
    QCOMPARE(hover->card()->global_rect().bottom(), point.y() - HoverCard::CURSOR_GAP.y() / 2);
    s.ui.frame();
    QVERIFY(hover->card_visible());
    hover->unpin();
    QCOMPARE(hover->pinned_to(), nullptr);
    QVERIFY(!hover->card_visible());
  }

  // ---- Long presses on units -------------------------------------------------------------

  void the_lift_after_a_long_press_on_a_unit_is_no_tap_data() {
    QTest::addColumn<QString>("selected");  // picked by a click first, "" for none
    QTest::addColumn<bool>("attack");       // attack mode armed on it
    QTest::addColumn<QString>("pressed");
    QTest::newRow("idle board, own unit") << "" << false << "b2";
    QTest::newRow("attack mode, the enemy target") << "b1" << true << "r1";
  }
  void the_lift_after_a_long_press_on_a_unit_is_no_tap() {
    QFETCH(QString, selected);
    QFETCH(bool, attack);
    QFETCH(QString, pressed);
    // r1 stands alone with the tower on 5B here, so its press opens no popover.
    QVariantMap state = board_state("battle");
    QVariantList list = state.value("cards").toList();
    list.removeLast();
    list.removeLast();
    state["cards"] = list;
    Screen s(state);
    QVERIFY(s.main->long_press()->enabled);
    if (!selected.isEmpty()) s.click(s.token_at(selected));
    QCOMPARE(s.pick()->selected_card_id(), selected);
    if (attack) {
      s.ui.press(Qt::Key_A);
      QVERIFY(s.pick()->attacking());
    }
    LogCapture log;
    const QPointF at = s.token_at(pressed);
    QVERIFY(!at.isNull());
    s.ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true);
    s.ui.frame(LongPress::HOLD_MS + 16);
    QVERIFY(LongPress::claimed());
    s.ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, true);
    s.ui.frame();
    QCOMPARE(s.pick()->selected_card_id(), selected);
    QVERIFY(requests(log).isEmpty());
    // The next plain tap on the unit picks it again as usual.
    s.ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true);
    s.ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, true);
    s.ui.frame();
    QCOMPARE(s.pick()->selected_card_id(), pressed);
  }

  // ---- The cancel key with the popover open ----------------------------------------------

  void the_cancel_key_closes_the_popover_and_nothing_else_data() {
    QTest::addColumn<QString>("selected");
    QTest::newRow("a unit selected") << "b1";
    QTest::newRow("nothing selected") << "";
  }
  void the_cancel_key_closes_the_popover_and_nothing_else() {
    QFETCH(QString, selected);
    Screen s(board_state("battle"));
    if (!selected.isEmpty()) s.click(s.token_at(selected));
    QCOMPARE(s.pick()->selected_card_id(), selected);
    s.click(s.ground(5, "B"));
    QVERIFY(s.pop()->is_open_on(5, "B"));
    s.ui.press(Qt::Key_Escape);
    s.ui.frame();
    QVERIFY(!s.pop()->isVisible());
    QCOMPARE(s.pick()->selected_card_id(), selected);
    QCOMPARE(s.menus, 0);
    // The next press goes on down the chain.
    s.ui.press(Qt::Key_Escape);
    s.ui.frame();
    QCOMPARE(s.pick()->selected_card_id(), QString());
    QCOMPARE(s.menus, selected.isEmpty() ? 1 : 0);
  }

  // ---- Structures on the board ------------------------------------------------------------

  // A structure the state gives no lane stands on no cell: the board draws it
  // nowhere and no cell finds it, while the others stand where they are.
  void a_structure_without_a_lane_is_drawn_and_found_nowhere() {
    QVariantMap state = board_state("battle");
    QVariantMap structures = state.value("structures").toMap();
    QVariantMap lost = tower("red", 0, QString());
    lost["structure_type"] = "castle";
    lost.remove("lane");
    structures["c_red"] = lost;
    state["structures"] = structures;
    Screen s(state);
    auto* board = dynamic_cast<BoardTerracesView*>(s.main->board());
    QVERIFY(board);
    QStringList drawn;
    for (const QVariant& r : board->structure_draw_rects()) drawn.append(r.toMap().value("key").toString());
    drawn.sort();
    QCOMPARE(drawn, QStringList({"t_blue_2", "t_red_5"}));
    QCOMPARE(s.main->board()->structure_key_at_point(s.ground(0, QString()), 0, QString()), QString());
    QCOMPARE(s.main->board()->structure_key_at_point(s.ground(2, "B"), 2, "B"), QString("t_blue_2"));
    // Resting on the castle tile names no structure.
    s.rest_pointer(s.ground(0, QString()));
    QVERIFY(s.stat_card_name() != "Castle");
  }

  // ---- Presses on a crowded cell ---------------------------------------------------------

  void a_crowded_cell_opens_on_the_first_press_after_data() {
    QTest::addColumn<QString>("phase");
    QTest::newRow("a move") << "battle";
    QTest::newRow("a click placement") << "preparation";
  }
  void a_crowded_cell_opens_on_the_first_press_after() {
    QFETCH(QString, phase);
    Screen s(board_state(phase));
    LogCapture log;
    if (phase == "battle") {
      s.click(s.token_at("b1"));
      s.ui.press(Qt::Key_M);
      QCOMPARE(s.pick()->move_card_id(), QString("b1"));
      s.click(s.ground(4, "B"));
      QCOMPARE(requests(log).size(), 1);
      QCOMPARE(requests(log)[0].value("action_type").toString(), QString("move_card"));
    } else {
      QVERIFY(s.ui.click(s.main->hand()->card_for("knight")));
      s.ui.frame();
      QCOMPARE(s.pick()->place_type(), QString("knight"));
      s.click(s.ground(1, "A"));
      QCOMPARE(requests(log).size(), 1);
      QCOMPARE(requests(log)[0].value("action_type").toString(), QString("place_card"));
      // Clicking the armed card again puts it down.
      QVERIFY(s.ui.click(s.main->hand()->card_for("knight")));
      s.ui.frame();
      QCOMPARE(s.pick()->place_type(), QString());
    }
    QVERIFY(!s.pop()->isVisible());
    s.click(s.ground(5, "B"));
    QVERIFY(s.pop()->is_open_on(5, "B"));
    QCOMPARE(requests(log).size(), 1);
  }
};

QTEST_MAIN(TestMatchPointer)
#include "test_match_pointer.moc"
