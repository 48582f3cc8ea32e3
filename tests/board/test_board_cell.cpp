// One board cell as the player meets it: the tokens and the counter of what
// stands there, presses and the crowd, drops and picks, the washes and marks,
// the pointer shape, the lock and the hiding; and where a map cell stands its
// tokens.

#include <QSignalSpy>
#include <QtTest>

#include "BoardStates.h"
#include "board/BoardCell.h"
#include "board/MapCell.h"
#include "board/UnitToken.h"
#include "engine/Button.h"
#include "engine/DragDrop.h"
#include "engine/Label.h"
#include "engine/Viewport.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"

using namespace board_states;

namespace {

// A cell on a small canvas, pressed and dropped on through the engine.
template <class Cell>
struct Bench {
  // Owns the scene the cell is put into. Being the first member, it is also the last one
  // destroyed.
  Viewport view;
  Cell* cell = nullptr;
  // One log for all three signals, in the order they arrive. Separate spies could count them but
  // not show which came first.
  QStringList heard;

  // The default rect covers 20 to 148 on both axes of the 400 px canvas, which leaves the lower
  // right free for drag sources. The connections capture this, so a Bench has to stay where it was
  // built and can't be copied or moved.
  Bench(int lane, const QString& column, const QRectF& rect = {20, 20, 128, 128}) {
    view.set_canvas_size({400, 400});
    cell = new Cell(view.root());
    cell->set_cell(lane, column);
    cell->set_rect(rect);
    QObject::connect(cell, &BoardCell::cell_pressed, cell, [this](int l, const QString& c, int b) {
      heard << QString("pressed %1%2 %3").arg(l).arg(c).arg(b);
    });
    QObject::connect(cell, &BoardCell::stack_activated, cell,
                     [this](int l, const QString& c) { heard << QString("stack %1%2").arg(l).arg(c); });
    QObject::connect(cell, &BoardCell::card_selected, cell, [this](const QString& id, const QString& team) {
      heard << QString("selected %1 %2").arg(id, team);
    });
  }
  // The last argument is the set of buttons still held after the event: the button itself on the
  // press, none on the release. Both go through the viewport, so the engine decides whether a
  // token, the counter or the cell receives them.
  void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    view.push_pointer(QEvent::MouseButtonPress, at, button, button);
    view.push_pointer(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  // Somewhere on the cell that no token or counter covers: its left edge, low down.
  QPointF bare_spot() const { return cell->global_rect().topLeft() + QPointF(2, cell->size_value().height() - 3); }
  // Keeps the order of occupant_views() and drops whatever is not a UnitToken. Fetch the list
  // again after bind_state(), since a rebind may replace the tokens and leave old pointers
  // dangling.
  QList<UnitToken*> tokens() const {
    QList<UnitToken*> out;
    for (Control* v : cell->occupant_views())
      if (auto* t = qobject_cast<UnitToken*>(v)) out << t;
    return out;
  }
};

// Ids count from 1 within the team, so three blue cards are blue-1, blue-2 and blue-3. The tests
// below name cards by these ids.
QVariantList cards_on(int lane, const QString& column, int count, const QString& team = "blue") {
  QVariantList cards;
  for (int i = 0; i < count; ++i) cards << unit(QString("%1-%2").arg(team).arg(i + 1), team, lane, column);
  return cards;
}

// Adds an occupant that the counter includes but that gets no UnitToken, which lets the tests tell
// the two counts apart.
QVariantMap with_tower_on_5b(const QVariantList& cards) {
  return state(cards, {{"structures", QVariantMap{{"red_tower_B", tower("red", 5, "B")}}}});
}

QColor alpha(QColor c, double a) {
  c.setAlphaF(float(a));
  return c;
}

}  // namespace

class TestBoardCell : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this after each test function and each data row. DragDrop is a single shared
  // instance, so a drag left open by a failed check would otherwise carry over into the next test.
  void cleanup() { DragDrop::instance().cancel(); }

  // An empty column is what makes a castle cell. Its key keeps the underscore, "10_", and state
  // maps such as territory use the same form, so changing key() would break those lookups.
  void names_its_cell() {
    BoardCell lane_cell, castle;
    lane_cell.set_cell(7, "B");
    castle.set_cell(10, "");
    QCOMPARE(lane_cell.key(), QString("7_B"));
    QCOMPARE(lane_cell.cell_name(), QString("7B"));
    QVERIFY(!lane_cell.is_castle_cell());
    QCOMPARE(castle.key(), QString("10_"));
    QCOMPARE(castle.cell_name(), QString("Tile 10"));
    QVERIFY(castle.is_castle_cell());
    for (const char* path : {"Margin/VBox/StackRoot", "Counter", "PlacementOutline", "CrowdHighlight", "MoveMark",
                             "MoveMark/Tag/Label", "TargetHighlight", "ReachMark"})
      QVERIFY2(lane_cell.find(path), path);
  }

  void the_counter_counts_every_occupant_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("tokens");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("tooltip");
    // Four cards give only three tokens while the counter still says x4: the counter follows the
    // occupants, not the tokens drawn.
    QTest::newRow("four cards") << state(cards_on(5, "B", 4)) << 3 << "x4" << true << "4 here. Open the crowd.";
    QTest::newRow("a tower and two cards")
        << with_tower_on_5b(cards_on(5, "B", 2)) << 2 << "x3" << true << "3 here. Open the crowd.";
    QTest::newRow("one card") << state(cards_on(5, "B", 1)) << 1 << "x1" << false << "1 here.";
    QTest::newRow("a tower alone") << with_tower_on_5b({}) << 0 << "x1" << false << "1 here.";
    // An empty text stands for a hidden counter. The test returns early on this row, so its
    // enabled and tooltip columns are never compared.
    QTest::newRow("empty") << state({}) << 0 << "" << false << "";
  }
  void the_counter_counts_every_occupant() {
    QFETCH(QVariantMap, state);
    QFETCH(int, tokens);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(QString, tooltip);
    Bench<MapCell> b(5, "B");
    b.cell->bind_state(MatchStateView(state));
    QCOMPARE(b.tokens().size(), tokens);
    Button* counter = b.cell->find_as<Button>("Counter");
    // isVisibleTo() asks whether the counter would show if the cell did, so the check doesn't
    // depend on a window being on screen.
    QCOMPARE(counter->isVisibleTo(b.cell), !text.isEmpty());
    if (text.isEmpty()) return;
    QCOMPARE(counter->text(), text);
    QCOMPARE(counter->is_disabled(), !enabled);
    QCOMPARE(counter->tooltip_text(), tooltip);
  }

  void a_press_then_opens_a_crowd_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("heard");
    // The press must come before the crowd opens, and the log holds that order. The number at the
    // end is the Qt::MouseButton value: 1 for left, 2 for right.
    QTest::newRow("four cards, left") << state(cards_on(5, "B", 4)) << int(Qt::LeftButton)
                                      << QStringList{"pressed 5B 1", "stack 5B"};
    QTest::newRow("a tower and two cards")
        << with_tower_on_5b(cards_on(5, "B", 2)) << int(Qt::LeftButton) << QStringList{"pressed 5B 1", "stack 5B"};
    QTest::newRow("four cards, right") << state(cards_on(5, "B", 4)) << int(Qt::RightButton)
                                       << QStringList{"pressed 5B 2", "stack 5B"};
    QTest::newRow("one card: only the press")
        << state(cards_on(5, "B", 1)) << int(Qt::LeftButton) << QStringList{"pressed 5B 1"};
    // An empty list demands silence: neither the press nor the crowd signal may go out, even
    // though the cell holds a crowd.
    QTest::newRow("middle button: nothing") << state(cards_on(5, "B", 4)) << int(Qt::MiddleButton) << QStringList{};
  }
  void a_press_then_opens_a_crowd() {
    QFETCH(QVariantMap, state);
    QFETCH(int, button);
    QFETCH(QStringList, heard);
    Bench<MapCell> b(5, "B");
    b.cell->bind_state(MatchStateView(state));
    QSignalSpy pressed(b.cell, &BoardCell::cell_pressed);
    QSignalSpy stack(b.cell, &BoardCell::stack_activated);
    // Pressing bare ground matters here, because tokens and an enabled counter handle presses
    // themselves and would give a different log.
    b.press(b.bare_spot(), Qt::MouseButton(button));
    QCOMPARE(b.heard, heard);
    if (!heard.isEmpty()) {
      QCOMPARE(pressed.size(), 1);
      // The log flattens arguments to text. The spy also checks that lane, column and button
      // arrive as separate values.
      QCOMPARE(pressed.first(), (QVariantList{5, "B", button}));
    }
    QCOMPARE(stack.size(), int(heard.filter("stack").size()));
    if (!stack.isEmpty()) QCOMPARE(stack.first(), (QVariantList{5, "B"}));
  }

  void the_counter_opens_the_crowd_alone() {
    Bench<MapCell> b(5, "B");
    b.cell->bind_state(MatchStateView(state(cards_on(5, "B", 3))));
    // With three occupants the counter is enabled and keeps the press to itself, so no "pressed"
    // entry may appear beside "stack 5B".
    b.press(b.cell->counter()->global_rect().center());
    QCOMPARE(b.heard, QStringList{"stack 5B"});
    // Below a crowd the counter opens nothing, and a press on it is the cell's.
    b.heard.clear();
    b.cell->bind_state(MatchStateView(state(cards_on(5, "B", 1))));
    b.press(b.cell->counter()->global_rect().center());
    QCOMPARE(b.heard, QStringList{"pressed 5B 1"});
  }

  void a_token_takes_its_own_presses() {
    Bench<MapCell> b(5, "B");
    b.cell->bind_state(MatchStateView(state(cards_on(5, "B", 4))));
    QSignalSpy selected(b.cell, &BoardCell::card_selected);
    // Four cards stand here but only three have tokens, so the last token is blue-3 and not
    // blue-4.
    UnitToken* last = b.tokens().last();
    b.press(last->global_rect().center());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), (QVariantList{"blue-3", "blue"}));
    // A right press on a token opens the crowd through its cell; the cell sees no press.
    b.heard.clear();
    b.press(last->global_rect().center(), Qt::RightButton);
    QCOMPARE(b.heard, QStringList{"stack 5B"});
  }

  void picks_name_a_card_or_a_structure_data() {
    QTest::addColumn<DragPayload>("payload");
    QTest::addColumn<QVariantList>("selected");
    QTest::newRow("a card") << DragPayload{.kind = "card", .card_id = "c7", .team = "red"} << QVariantList{"c7", "red"};
    // A structure is named by target_id and a card by card_id, but both go out through the same
    // card_selected signal.
    QTest::newRow("a structure by its target id")
        << DragPayload{.kind = "structure", .team = "red", .target_id = "red_tower_B"}
        << QVariantList{"red_tower_B", "red"};
    // A missing team doesn't stop the pick; it is passed on as an empty string. A missing or empty
    // id does stop it, as the last two rows show.
    QTest::newRow("no team") << DragPayload{.kind = "card", .card_id = "c7"} << QVariantList{"c7", ""};
    QTest::newRow("a number id") << DragPayload::card("12", "blue") << QVariantList{"12", "blue"};
    QTest::newRow("a hand card") << DragPayload{.kind = "hand", .card_id = "c7"} << QVariantList{};
    QTest::newRow("no id") << DragPayload{.kind = "card", .team = "red"} << QVariantList{};
    QTest::newRow("an empty id") << DragPayload{.kind = "structure", .target_id = ""} << QVariantList{};
  }
  void picks_name_a_card_or_a_structure() {
    QFETCH(DragPayload, payload);
    QFETCH(QVariantList, selected);
    BoardCell cell;
    cell.set_cell(3, "B");
    QSignalSpy spy(&cell, &BoardCell::card_selected);
    // Called directly, without a viewport or a press, so only the choice of id and the refusals
    // are under test.
    cell.request_select(payload);
    QCOMPARE(spy.size(), selected.isEmpty() ? 0 : 1);
    if (!selected.isEmpty()) QCOMPARE(spy.first(), selected);
  }

  void drops_are_taken_by_lane_cells_data() {
    QTest::addColumn<QString>("column");
    // What the drag carries, as the engine holds it.
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<bool>("taken");
    const DragPayload hand{.kind = "hand", .team = "blue", .card_type = "archer"};
    QTest::newRow("a hand card on 3B") << "B" << hand.to_variant() << true;
    QTest::newRow("a unit on 3B") << "B" << DragPayload::card("c7", "blue").to_variant() << true;
    // The cell does not judge the kind, it only needs one to be there. Whether the drop makes
    // sense is left to whoever hears card_dropped.
    QTest::newRow("any kind at all") << "B" << DragPayload{.kind = "spell"}.to_variant() << true;
    QTest::newRow("no kind") << "B" << QVariant::fromValue(DragPayload{.card_id = "c7"}) << false;
    // The map has the right keys but is not a DragPayload. The cell goes by the type held in the
    // variant, so look-alike data is refused.
    QTest::newRow("a record is no payload")
        << "B" << QVariant(QVariantMap{{"kind", "card"}, {"card_id", "c7"}}) << false;
    QTest::newRow("a hand card on a castle") << "" << hand.to_variant() << false;
  }
  void drops_are_taken_by_lane_cells() {
    QFETCH(QString, column);
    QFETCH(QVariant, payload);
    QFETCH(bool, taken);
    Bench<BoardCell> b(3, column);
    auto* source = new Control(b.view.root());
    source->set_rect({300, 300, 20, 20});
    QSignalSpy dropped(b.cell, &BoardCell::card_dropped);
    // Starting the drag succeeds for every row, including payloads the cell will refuse. The
    // refusal shows only in what drop_at() returns.
    QVERIFY(DragDrop::instance().begin(source, payload, nullptr, {310, 310}));
    QCOMPARE(DragDrop::instance().drop_at(b.cell->global_rect().center()), taken);
    QCOMPARE(dropped.size(), taken ? 1 : 0);
    // The signal must carry the whole payload as a DragPayload, next to the lane and column of the
    // cell that took it.
    if (taken) QCOMPARE(dropped.first(), (QVariantList{3, column, QVariant::fromValue(DragPayload::of(payload))}));
  }

  void a_drop_on_a_token_is_a_drop_on_its_cell() {
    Bench<MapCell> b(3, "B");
    b.cell->bind_state(MatchStateView(state(cards_on(3, "B", 1))));
    auto* source = new Control(b.view.root());
    source->set_rect({300, 300, 20, 20});
    QSignalSpy dropped(b.cell, &BoardCell::card_dropped);
    const DragPayload hand{.kind = "hand", .team = "blue", .card_type = "mage"};
    QVERIFY(DragDrop::instance().begin(source, hand.to_variant(), nullptr, {310, 310}));
    // The token covers this point, so the drop reaches the cell only if the token hands it on. The
    // signal then names the cell, not the token.
    QVERIFY(DragDrop::instance().drop_at(b.tokens().first()->global_rect().center()));
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first(), (QVariantList{3, "B", QVariant::fromValue(hand)}));
  }

  void a_castle_cell_refuses_drops_but_takes_presses() {
    Bench<MapCell> b(0, "", {20, 20, 192, 300});
    b.cell->bind_state(MatchStateView(state(cards_on(0, "", 1), {{"territory", QVariantMap{{"0_", "blue"}}}})));
    // Tile 0 is blue territory in this state, yet a castle cell shows no territory wash. The
    // placement light still colours it.
    QCOMPARE(b.cell->fill_color(), BoardCell::WASH_NONE);
    b.cell->set_placement_lit(true);
    QCOMPARE(b.cell->fill_color(), alpha(UiTokens::BLUE, 0.38));
    // A drop over the castle or over a token on it is refused.
    auto* source = new Control(b.view.root());
    source->set_rect({380, 380, 10, 10});
    QSignalSpy dropped(b.cell, &BoardCell::card_dropped);
    const DragPayload hand{.kind = "hand", .team = "blue", .card_type = "knight"};
    QVERIFY(DragDrop::instance().begin(source, hand.to_variant(), nullptr, {385, 385}));
    QVERIFY(!DragDrop::instance().drop_at(b.bare_spot()));
    // Each attempt starts its own drag, so the second refusal doesn't depend on what the first
    // drop left behind.
    QVERIFY(DragDrop::instance().begin(source, hand.to_variant(), nullptr, {385, 385}));
    QVERIFY(!DragDrop::instance().drop_at(b.tokens().first()->global_rect().center()));
    QCOMPARE(dropped.size(), 0);
    // The match screen still hears the press.
    b.press(b.bare_spot());
    QCOMPARE(b.heard, QStringList{"pressed 0 1"});
  }

  void washes_follow_territory_placement_and_drags() {
    // Two cells with different washes and lights show which layer wins: placement covers the drag
    // wash, and the drag wash covers territory.
    Bench<BoardCell> lit(4, "B");
    Bench<BoardCell> other(4, "C");
    const QVariantMap s = state({}, {{"territory", QVariantMap{{"4_B", "red"}, {"4_C", "contested"}}}});
    lit.cell->bind_state(MatchStateView(s));
    other.cell->bind_state(MatchStateView(s));
    QCOMPARE(lit.cell->fill_color(), BoardCell::WASH_RED);
    QCOMPARE(other.cell->fill_color(), BoardCell::WASH_CONTESTED);
    lit.cell->set_placement_lit(true);
    QVERIFY(lit.cell->find_as<Control>("PlacementOutline")->isVisibleTo(lit.cell));

    auto* source = new Control(other.view.root());
    source->set_rect({300, 300, 20, 20});
    // The drag begins in the second cell's viewport, but drag state is shared by the whole
    // program, so the first cell is under it too. It must keep its placement blue.
    QVERIFY(DragDrop::instance().begin(source, DragPayload{.kind = "hand"}.to_variant(), nullptr, {310, 310}));
    QCOMPARE(lit.cell->fill_color(), alpha(UiTokens::BLUE, 0.38));
    QCOMPARE(other.cell->fill_color(), BoardCell::WASH_DRAG);
    DragDrop::instance().cancel();
    // Ending the drag brings the territory wash back without a new bind_state(), so the cell has
    // to remember its territory beneath the passing washes.
    QCOMPARE(other.cell->fill_color(), BoardCell::WASH_CONTESTED);
    lit.cell->set_placement_lit(false);
    QCOMPARE(lit.cell->fill_color(), BoardCell::WASH_RED);
    QVERIFY(!lit.cell->find_as<Control>("PlacementOutline")->isVisibleTo(lit.cell));
  }

  void the_move_mark_tells_of_watchers() {
    BoardCell cell;
    cell.set_cell(6, "A");
    cell.set_size({128, 128});
    auto* tag = cell.find_as<PanelContainer>("MoveMark/Tag");
    cell.set_move_lit(true);
    QCOMPARE(cell.move_tag(), QString("Move here"));
    QCOMPARE(tag->style().bg_color, UiTokens::BLUE_DEEP);
    // Giving a text of one's own turns the tag from blue to red as well as changing the words. The
    // escape is the true minus sign, not a hyphen.
    cell.set_move_lit(true, "Watched \u22122");
    QCOMPARE(cell.move_tag(), QString("Watched \u22122"));
    QCOMPARE(tag->style().bg_color, UiTokens::RED_DEEP);
    // Centred across the cell, 2 px above its bottom.
    const QRectF r = tag->rect_in_parent();
    QVERIFY(qAbs(r.center().x() - 64) <= 1);
    // The cell is 128 high, so 2 px above its bottom is 126. This is compared exactly, while the
    // centre may be off by 1 px because the tag's width depends on its text.
    QCOMPARE(r.bottom(), 126.0);
    cell.set_move_lit(false);
    QCOMPARE(cell.move_tag(), QString());
  }

  void marks_are_independent_layers() {
    BoardCell cell;
    cell.set_cell(5, "C");
    // The first flag is reach by moving, the second reach by attacking. Each call sets both, so
    // nothing is carried over from the call before.
    cell.set_reach(true, false);
    QCOMPARE(cell.reach_look(), QString("move"));
    cell.set_reach(false, true);
    QCOMPARE(cell.reach_look(), QString("attack"));
    cell.set_reach(true, true);
    QCOMPARE(cell.reach_look(), QString("both"));
    cell.set_reach(false, false);
    QCOMPARE(cell.reach_look(), QString());
    QVERIFY(!cell.find_as<Control>("ReachMark")->isVisibleTo(&cell));

    // One gold mark for the crowd and the log, shown while either is on.
    auto* gold = cell.find_as<Control>("CrowdHighlight");
    // The order is the point: with both on, switching the crowd off must not hide the mark,
    // because the log still wants it. Each flag is kept by itself and the mark goes only when both
    // are off.
    cell.set_crowd_highlight(true);
    cell.set_log_highlight(true);
    cell.set_crowd_highlight(false);
    QVERIFY(gold->isVisibleTo(&cell));
    QVERIFY(cell.is_log_lit() && !cell.is_crowd_lit());
    cell.set_log_highlight(false);
    QVERIFY(!gold->isVisibleTo(&cell));
    cell.set_target_lit(true);
    QVERIFY(cell.find_as<Control>("TargetHighlight")->isVisibleTo(&cell));
  }

  void the_pointer_shows_what_a_press_would_do() {
    Bench<MapCell> b(5, "B");
    b.cell->bind_state(MatchStateView(state(cards_on(5, "B", 2))));
    // Lists the cell, its counter and then each token, as the pointer may rest on any of them.
    // Tokens are fetched afresh on every call, so the lambda stays valid after a rebind.
    auto shapes = [&] {
      QList<Qt::CursorShape> out{b.cell->cursor_shape(), b.cell->counter()->cursor_shape()};
      for (UnitToken* t : b.tokens()) out << t->cursor_shape();
      return out;
    };
    // Four entries for the cell, the counter and two tokens. Binding another number of cards above
    // means changing this list too.
    const auto all = [](Qt::CursorShape s) { return QList<Qt::CursorShape>{s, s, s, s}; };
    QCOMPARE(shapes(), all(Qt::ArrowCursor));
    b.cell->set_move_lit(true);
    QCOMPARE(shapes(), all(Qt::PointingHandCursor));
    // The move light is still on here, so this also shows that the target's cross wins over the
    // pointing hand.
    b.cell->set_target_lit(true);
    QCOMPARE(shapes(), all(Qt::CrossCursor));
    b.cell->set_target_lit(false);
    b.cell->set_move_lit(false);
    b.cell->set_placement_lit(true);
    QCOMPARE(shapes(), all(Qt::PointingHandCursor));
    // Rebuilt tokens take the present shape.
    b.cell->bind_state(MatchStateView(state(cards_on(5, "B", 2))));
    QCOMPARE(shapes(), all(Qt::PointingHandCursor));
  }

  void no_token_drags_once_the_match_is_over_data() {
    QTest::addColumn<QVariant>("phase");
    QTest::addColumn<bool>("draggable");
    QTest::newRow("battle") << QVariant("battle") << true;
    QTest::newRow("game over") << QVariant("game_over") << false;
    // Only the text "game_over" stops dragging. A missing phase or one of the wrong type counts as
    // a match still running.
    QTest::newRow("no phase") << QVariant() << true;
    QTest::newRow("a number for a phase") << QVariant(3) << true;
  }
  void no_token_drags_once_the_match_is_over() {
    QFETCH(QVariant, phase);
    QFETCH(bool, draggable);
    Bench<MapCell> b(5, "B");
    QVariantMap s = state(cards_on(5, "B", 2));
    // An invalid QVariant in the row means the key must be absent altogether, which is not the
    // same as a key holding an empty value.
    if (phase.isValid())
      s["phase"] = phase;
    else
      s.remove("phase");
    b.cell->bind_state(MatchStateView(s));
    for (UnitToken* t : b.tokens()) QCOMPARE(t->is_drag_enabled(), draggable);
  }

  void an_action_in_progress_locks_out_the_viewers_other_units() {
    Bench<MapCell> b(5, "B");
    b.cell->bind_state(
        MatchStateView(state({unit("b1", "blue", 5, "B"), unit("b2", "blue", 5, "B"), unit("r1", "red", 5, "B")})));
    // b1 is the unit acting and blue the viewer's team. b1 stays free, b2 is locked as the
    // viewer's other unit, and r1 is left alone because it is red.
    b.cell->apply_lock("b1", "blue");
    const QList<UnitToken*> t = b.tokens();
    QCOMPARE((QList<bool>{t[0]->is_locked_out(), t[1]->is_locked_out(), t[2]->is_locked_out()}),
             (QList<bool>{false, true, false}));
    // An empty id means no action is in progress and frees everyone. The pointers taken earlier
    // are used again, so apply_lock() must change the tokens in place and not rebuild them.
    b.cell->apply_lock("", "blue");
    for (UnitToken* token : t) QVERIFY(!token->is_locked_out());
  }

  void selection_and_hiding_survive_a_rebind() {
    Bench<MapCell> b(5, "B");
    const QVariantMap s = state(cards_on(5, "B", 3));
    b.cell->bind_state(MatchStateView(s));
    b.cell->apply_selection("blue-2");
    // Two separate reasons to hide a token, each with its own set of ids. The test lifts them one
    // at a time, through reveal_show() and through an empty motion set.
    b.cell->set_reveal_hidden({"blue-1"});
    b.cell->set_motion_hidden({"blue-3"});
    // Binding again must not lose the selection or either hidden set. They belong to the cell and
    // are applied by card id to whatever tokens the new state gives.
    b.cell->bind_state(MatchStateView(s));
    auto looks = [&] {
      QStringList out;
      for (UnitToken* t : b.tokens())
        out << QString("%1%2%3").arg(t->card_id(), t->is_selected() ? "*" : "",
                                     t->isVisibleTo(b.cell) ? "" : " hidden");
      return out;
    };
    QCOMPARE(looks(), (QStringList{"blue-1 hidden", "blue-2*", "blue-3 hidden"}));
    // An id that isn't among the hidden ones changes nothing, neither the tokens on view nor the
    // ones still waiting.
    b.cell->reveal_show("nobody");
    QCOMPARE(looks(), (QStringList{"blue-1 hidden", "blue-2*", "blue-3 hidden"}));
    b.cell->reveal_show("blue-1");
    b.cell->set_motion_hidden({});
    QCOMPARE(looks(), (QStringList{"blue-1", "blue-2*", "blue-3"}));
  }

  // Spots are fractions of the standing area: x is the offset from its middle, y the height of the
  // feet above its bottom edge. {0.0, 0.02} is therefore centred, 2% up from the bottom.
  void stand_spots_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QPointF>>("spots");
    QTest::newRow("none") << 0 << QList<QPointF>{};
    QTest::newRow("one") << 1 << QList<QPointF>{{0.0, 0.02}};
    QTest::newRow("two") << 2 << QList<QPointF>{{-0.25, 0.2}, {0.25, 0.0}};
    QTest::newRow("three") << 3 << QList<QPointF>{{-0.29, 0.32}, {0.29, 0.17}, {0.0, 0.0}};
    // The crowd grid has four columns 0.225 apart, from -0.3375 to 0.3375. The fifth spot wraps to
    // the first column, one row lower at 0.2 instead of 0.4.
    QTest::newRow("five: the crowd grid")
        << 5 << QList<QPointF>{{-0.3375, 0.4}, {-0.1125, 0.4}, {0.1125, 0.4}, {0.3375, 0.4}, {-0.3375, 0.2}};
  }
  void stand_spots() {
    QFETCH(int, count);
    QFETCH(QList<QPointF>, spots);
    const QList<QPointF> got = MapCell::stand_spots(count);
    // Must come before the loop, which indexes both lists by the length of the expected one.
    QCOMPARE(got.size(), spots.size());
    for (int i = 0; i < spots.size(); ++i)
      QVERIFY2(qAbs(got[i].x() - spots[i].x()) < 1e-9 && qAbs(got[i].y() - spots[i].y()) < 1e-9,
               qPrintable(QString("%1: %2, %3").arg(i).arg(got[i].x()).arg(got[i].y())));
  }

  void three_tokens_stand_on_their_spots() {
    Bench<MapCell> b(5, "B");
    b.cell->bind_state(MatchStateView(state(cards_on(5, "B", 3))));
    const QSizeF area = b.cell->stack_root()->size_value();
    // With an empty area every foot would fall on the same point and the position checks would
    // prove little.
    QVERIFY(area.width() > 0 && area.height() > 0);
    const QList<UnitToken*> t = b.tokens();
    const QList<QPointF> spots = MapCell::stand_spots(3);
    for (int i = 0; i < 3; ++i) {
      const QRectF r = t[i]->rect_in_parent();
      QCOMPARE(r.size(), t[i]->token_size());
      // Turns a spot into the point under the token's feet, flipping y because screen coordinates
      // grow downwards. Spot {-0.29, 0.32} lands at 21% of the width and 68% of the height from
      // the top.
      const QPointF foot(area.width() * (0.5 + spots[i].x()), area.height() * (1 - spots[i].y()));
      QVERIFY(qAbs(r.center().x() - foot.x()) < 1e-6 && qAbs(r.bottom() - foot.y()) < 1e-6);
    }
    // The first stands left and highest, the third in the middle at the bottom, drawn last.
    QVERIFY(t[0]->rect_in_parent().center().x() < t[2]->rect_in_parent().center().x());
    QVERIFY(t[0]->rect_in_parent().bottom() < t[1]->rect_in_parent().bottom());
    QVERIFY(t[1]->rect_in_parent().bottom() < t[2]->rect_in_parent().bottom());
    // A later index among siblings is painted over earlier ones, so the token nearest the bottom
    // covers those behind it.
    QCOMPARE(t[2]->index_in_parent(), 2);
  }

  void tokens_wait_for_room() {
    // The state arrives before the cell has a size. Tokens then stay at the origin, and the later
    // set_size() alone must place them, without another bind_state(). The pointer held across it
    // also requires that resizing keeps the token.
    Bench<MapCell> b(5, "B", {20, 20, 0, 0});
    b.cell->bind_state(MatchStateView(state(cards_on(5, "B", 1))));
    UnitToken* token = b.tokens().first();
    QCOMPARE(token->position(), QPointF(0, 0));
    b.cell->set_size({128, 128});
    const QSizeF area = b.cell->stack_root()->size_value();
    QVERIFY(area.width() > 0);
    // A single card stands on y 0.02, so its feet are at 1 - 0.02 = 0.98 of the height.
    QVERIFY(qAbs(token->rect_in_parent().bottom() - area.height() * 0.98) < 1e-6);
  }

  void reveal_anchors_stand_on_the_spots() {
    Bench<MapCell> b(5, "B");
    const QRectF area = b.cell->stack_root()->global_rect();
    const QPointF last_crowd = MapCell::stand_spots(4).last();
    const QPointF expected = area.topLeft() +
                             QPointF(area.width() * (0.5 + last_crowd.x()), area.height() * (1 - last_crowd.y())) -
                             QPointF(0, UnitToken::STAND_IN_SIZE.height() / 2);
    // Index 7 is past the end for a count of 4 and is held to the last spot. With a count of 0
    // there is no spot to hold to, so the middle of the cell is used.
    QCOMPARE(b.cell->reveal_anchor_global(7, 4), expected);
    QCOMPARE(b.cell->reveal_anchor_global(0, 0), b.cell->global_rect().center());
    // A plain BoardCell has no standing spots of its own, so it answers with its middle even for a
    // valid index and count.
    BoardCell plain;
    plain.set_size({128, 128});
    QCOMPARE(plain.reveal_anchor_global(0, 1), plain.global_rect().center());
  }
};

QTEST_MAIN(TestBoardCell)
#include "test_board_cell.moc"
