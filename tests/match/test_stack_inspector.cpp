/*
 * Drives the stack inspector, a popover listing the structure and units of one board cell, through
 * a viewport with synthetic pointer, key and clock input. Small builders make the card and
 * structure records, and Screen wires a board, the inspector and a hand-driven clock together. A
 * test opens a cell through Screen, sends input, then reads back tiles, texts, rectangles or
 * signals. Every test builds a Screen of its own, but the input map and the drag state are
 * process-wide singletons, so what a test leaves in them outlives it. The cell rectangle is read
 * through a callback, so a test that moves it must reopen, refit or advance the clock.
 */
#include <QtTest>

#include <QGraphicsSceneMouseEvent>

#include "board/LifeDial.h"
#include "board/StateBadge.h"
#include "board/TinySwordsPack.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/ColorRect.h"
#include "engine/DragDrop.h"
#include "engine/InputMap.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "match/chrome/StackInspector.h"
#include "panels/HoverCard.h"

namespace {

// The type is a QVariant so that a test can pass an invalid one for a card whose face is not
// known.
QVariantMap unit(const QString& id, const QString& team, const QVariant& type, int hp = 3, int max = 5,
                 const QVariantMap& more = {}) {
  QVariantMap card{{"id", id},      {"team", team},         {"card_type", type}, {"lane", 5},
                   {"column", "B"}, {"current_health", hp}, {"max_health", max}, {"can_act", true}};
  // Inserting an existing key replaces its value, so `more` overrides the defaults: {"can_act",
  // false} turns the default true into false.
  for (auto it = more.begin(); it != more.end(); ++it) card.insert(it.key(), it.value());
  return card;
}

// The record holds no id of its own; Screen::open passes the structure's key beside it.
QVariantMap tower(const QString& team, int hp = 8, const QVariantMap& more = {}) {
  QVariantMap t{{"team", team},     {"structure_type", "tower"}, {"lane", 5}, {"column", "B"}, {"current_health", hp},
                {"max_health", 12}, {"is_destroyed", false}};
  for (auto it = more.begin(); it != more.end(); ++it) t.insert(it.key(), it.value());
  return t;
}

// The board under the popover: a press on it is a press on a cell, which the
// match screen may claim (it does when the press opens or swaps the popover).
class BoardStandIn : public ColorRect {
public:
  // Takes presses, as the board does.
  explicit BoardStandIn(QGraphicsItem* parent) : ColorRect(UiTokens::WATER, parent) {
    set_mouse_filter(MOUSE_FILTER_STOP);
  }
  // Optional; receives the press position in scene coordinates while the press is still being
  // delivered.
  std::function<void(const QPointF&)> on_press;

protected:
  void gui_input(QEvent* event) override {
    // Only presses reach the callback, but every event is accepted, so releases and moves end here
    // too.
    if (event->type() == QEvent::GraphicsSceneMousePress && on_press)
      on_press(static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos());
    event->accept();
  }
};

// Opacities pass through a QColor, which stores channels as integers, so 0.35 does not come back
// exactly.
bool near(double a, double b) { return std::abs(a - b) < 1e-3; }

// The cards of a test's list as the match state's view lists them: only records.
QList<CardView> card_views(const QVariantList& cards) {
  QList<CardView> out;
  for (const QVariant& card : cards)
    if (Rec::is_map(card)) out << CardView(card.toMap());
  return out;
}

}  // namespace

// The stack inspector: its content, its states, its dismissal and its placement.
class TestStackInspector : public QObject {
  Q_OBJECT

  struct Screen {
    // Members are built in order and destroyed in reverse, so the manual clock is in place before
    // the viewport exists and outlasts it.
    ManualClockScope clock;
    Viewport view;
    // The board and the inspector are child items of the viewport's root, which deletes them;
    // these pointers own nothing.
    BoardStandIn* board = nullptr;
    StackInspector* inspector = nullptr;
    // The anchor in scene coordinates: it spans x 600 to 696 and y 400 to 480, so its centre is x
    // = 648.
    QRectF cell{600, 400, 96, 80};
    explicit Screen(const QSize& size = {1280, 800}) {
      view.set_canvas_size(size);
      board = new BoardStandIn(view.root());
      board->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      // Created after the board and under the same parent, so it stacks above the board.
      inspector = new StackInspector(view.root());
      inspector->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      // The lambda captures `this` and reads `cell` on each call. A test can therefore move the
      // cell later, but a Screen must not be copied or moved.
      inspector->set_anchor_source([this] { return cell; });
    }
    // Any non-empty structure gets the key "blue_tower_B", even one made with tower("red"), so
    // tests look its tile up by that name whatever its team.
    void open(const QVariantMap& structure, const QVariantList& cards, const QString& phase = "battle",
              const QString& viewer = "blue", int lane = 5, const QString& column = "B") {
      inspector->show_cell(lane, column, StructureView(structure), card_views(cards),
                           structure.isEmpty() ? QString() : "blue_tower_B", phase, viewer);
    }
    // Sends a full click, then runs the deferred calls, so that work put off during the click is
    // done before the test checks anything.
    void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
      view.push_pointer(QEvent::MouseButtonPress, at, button, button);
      view.push_pointer(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
      FrameClock::instance().flush_deferred();
    }
    CrowdTile* tile(const QString& id) const { return inspector->tile(id); }
  };

  // Three red units and no blue one: with a blue tower the cell has four occupants, without it
  // three.
  static QVariantList crowd() {
    return {unit("red-1", "red", "militia"), unit("red-2", "red", "militia"), unit("red-3", "red", "militia")};
  }

private slots:
  void title_labels_and_columns() {
    Screen s;
    s.open(tower("blue"), crowd());
    // The count in the title includes the structure: one tower and three militia make 4.
    QCOMPARE(s.inspector->title_text(), QString("5B · 4 units"));
    QCOMPARE(s.inspector->find_as<Label>("Panel/Margin/VBox/Columns/Blue/Label")->text(), QString("BLUE · 1"));
    QCOMPARE(s.inspector->find_as<Label>("Panel/Margin/VBox/Columns/Red/Label")->text(), QString("RED · 3"));
    QCOMPARE(s.inspector->grid("red")->columns(), 3);
    QCOMPARE(s.inspector->grid("blue")->columns(), 1);
    // The structure first, each tile named after its occupant.
    QVERIFY(s.inspector->find_as<CrowdTile>("Panel/Margin/VBox/Columns/Blue/Row/Tile_blue_tower_B"));
    QVERIFY(s.inspector->find_as<CrowdTile>("Panel/Margin/VBox/Columns/Red/Row/Tile_red-2"));
    QCOMPARE(s.inspector->hint(), QString("Pick a Blue unit to act"));
    QVERIFY(s.inspector->isVisible());
    QVERIFY(s.inspector->is_open_on(5, "B"));

    // Reopening the same inspector replaces its content. A lane with an empty column is titled
    // "Tile 0" rather than by a cell name, and one occupant gives the singular "unit".
    s.open({}, {unit("blue-9", "blue", "knight")}, "preparation", "blue", 0, "");
    QCOMPARE(s.inspector->title_text(), QString("Tile 0 · 1 unit"));
    QCOMPARE(s.inspector->hint(), QString("Drag your unit to a tile or the hand"));
    // The four tiles of the first opening are gone; only blue-9 is left.
    QCOMPARE(s.inspector->tiles().size(), 1);
    QCOMPARE(StackInspector::hint_text("battle", ""), QString("Pick a unit to act"));
    // Node paths are split at slashes, so an id holding one could not be found by path; the other
    // punctuation here becomes an underscore too.
    QCOMPARE(StackInspector::tile_name("a.b:c@d/e\"f%g"), QString("Tile_a_b_c_d_e_f_g"));
  }

  void the_hover_card_reads_a_row_and_stops_at_the_popover() {
    Screen s;
    const QVariantList cards{unit("red-1", "red", "militia"), unit("blue-2", "blue", "knight")};
    const QVariantMap state{{"cards", cards}, {"structures", QVariantMap{{"blue_tower_B", tower("blue")}}}};
    s.open(tower("blue"), cards);
    auto* hover = new HoverCard();
    s.view.root()->add_child(hover);
    // Captures the map by value, so the source does not depend on the local variable.
    hover->state_source = [state] { return MatchStateView(state); };
    // Everything above the popover reads as a board cell: the walk must not get there.
    Control* root = s.view.root();
    // Claims only the root, an ancestor of every tile. A walk that ran past the popover would come
    // back with "5B", so the empty cell name below shows that it stopped.
    hover->cell_probe = [root](const QObject* node, int* lane, QString* column) {
      if (node != root) return false;
      *lane = 5;
      *column = "B";
      return true;
    };
    const HoverCard::Resolved row = hover->resolve(s.tile("red-1"), s.tile("red-1")->global_rect().center());
    QVERIFY(row.cell_name.isEmpty());
    QCOMPARE(row.subject.key, QString("card:red-1"));
    QCOMPARE(row.subject.name, QString("Militia"));
    const HoverCard::Resolved tile = hover->resolve(s.tile("blue_tower_B"), {});
    QCOMPARE(tile.subject.key, QString("structure:blue_tower_B"));
    // Off the popover the same probe does find its cell.
    QCOMPARE(hover->resolve(s.board, {}).cell_name, QString("5B"));
  }

  void seven_units_take_two_lines() {
    Screen s;
    QVariantList cards;
    // Six columns at most here: red-0 to red-5 fill the first line and red-6 wraps to the second,
    // straight under red-0.
    for (int i = 0; i < 7; ++i) cards << unit(QString("red-%1").arg(i), "red", "archer");
    s.open({}, cards);
    QCOMPARE(s.inspector->grid("red")->columns(), 6);
    QVERIFY(s.tile("red-6")->rect_in_parent().top() > s.tile("red-0")->rect_in_parent().top());
    QCOMPARE(s.tile("red-6")->rect_in_parent().left(), s.tile("red-0")->rect_in_parent().left());
  }

  void a_face_down_enemy_shows_hidden() {
    Screen s;
    // Set before the cell is opened, so the tiles are checked with stat rows on; the hidden card
    // must still have none.
    s.inspector->set_stat_rows(true);
    // A face-down card has an id and a team but a null type and null health. The extra map is
    // needed because the int parameter could only give a health of 0.
    s.open({}, {unit("red-7", "red", QVariant(), 0, 0, {{"current_health", QVariant()}}),
                unit("blue-1", "blue", "knight")});
    CrowdTile* hidden = s.tile("red-7");
    QCOMPARE(hidden->item().name, QString("Hidden"));
    QCOMPARE(hidden->item().hp, QString());
    QVERIFY(hidden->life_dial().isEmpty());
    QVERIFY(!hidden->find_as<Control>("Column/Stats"));
    QCOMPARE(hidden->find_as<Label>("Column/Hp")->text(), QString());
    const QPixmap bluff = TinySwordsPack::card_texture("red", "bluff").pixmap();
    // QPixmap has no equality operator, so the art is compared as images.
    QCOMPARE(hidden->item().art.toImage(), bluff.toImage());
    QVERIFY(hidden->item().flip);
    // A known card shows its stat pairs instead of the health line.
    CrowdTile* knight = s.tile("blue-1");
    QVERIFY(knight->find_as<Control>("Column/Stats/Stat_ATK"));
    // HP 3/5 comes from the builder's defaults; the record carries no attack, move or range, so
    // those numbers are looked up from the card type.
    QCOMPARE(knight->stat_text(), QString("ATK 5 · HP 3/5 · MOVE 2 · RANGE 1"));
  }

  // `own` is the blue unit and `theirs` the red one. With viewer blue, preparation frees only the
  // blue unit, while battle and reveal free both; without a viewer preparation frees both, and a
  // finished game frees none.
  void dragging_by_phase_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("theirs");
    QTest::newRow("preparation") << "preparation"
                                 << "blue" << true << false;
    QTest::newRow("preparation, no viewer") << "preparation"
                                            << "" << true << true;
    QTest::newRow("battle") << "battle"
                            << "blue" << true << true;
    QTest::newRow("reveal") << "reveal"
                            << "blue" << true << true;
    QTest::newRow("game over") << "game_over"
                               << "blue" << false << false;
  }
  void dragging_by_phase() {
    QFETCH(QString, phase);
    QFETCH(QString, viewer);
    QFETCH(bool, own);
    QFETCH(bool, theirs);
    Screen s;
    s.open(tower("red"), {unit("blue-1", "blue", "knight"), unit("red-1", "red", "militia")}, phase, viewer);
    QCOMPARE(s.tile("blue-1")->item().draggable, own);
    QCOMPARE(s.tile("red-1")->item().draggable, theirs);
    QVERIFY(!s.tile("blue_tower_B")->item().draggable);
    // A real drag out of the popover carries the unit's payload.
    const QPointF from = s.tile("blue-1")->global_rect().center();
    s.view.push_pointer(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move has no button of its own but reports the left one as held. It travels about 36 pixels
    // (20 across, 30 down), enough to turn the press into a drag.
    s.view.push_pointer(QEvent::MouseMove, from + QPointF(20, 30), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(DragDrop::instance().is_dragging(), own);
    if (own) QCOMPARE(DragPayload::of(DragDrop::instance().payload()), DragPayload::card("blue-1", "blue"));
    // Cancelled before the release so that the release is not a drop, and so that the shared drag
    // state does not leak into the next row.
    DragDrop::instance().cancel();
    s.view.push_pointer(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
  }

  void a_unit_in_action_locks_the_others() {
    Screen s;
    s.open({}, {unit("blue-1", "blue", "knight"), unit("blue-2", "blue", "archer"), unit("red-1", "red", "mage")});
    // The lock treats the sides differently: another blue unit fades and ignores the mouse, while
    // the red one keeps full opacity and only loses its hand cursor.
    s.inspector->apply_lock("blue-1", "blue");
    QVERIFY(s.tile("blue-2")->is_locked_out());
    QVERIFY(near(s.tile("blue-2")->modulate().alphaF(), 0.35));
    QCOMPARE(s.tile("blue-2")->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    QVERIFY(!s.tile("red-1")->is_locked_out());
    QVERIFY(near(s.tile("red-1")->modulate().alphaF(), 1.0));
    QCOMPARE(s.tile("red-1")->cursor_shape(), Qt::ArrowCursor);
    QCOMPARE(s.tile("blue-1")->cursor_shape(), Qt::PointingHandCursor);
    // A locked-out tile lets the click through: nothing is picked.
    QSignalSpy picked(s.inspector, &StackInspector::card_selected);
    s.press(s.tile("blue-2")->global_rect().center());
    QCOMPARE(picked.count(), 0);
    // An empty id means that no unit is in action, which lifts the lock.
    s.inspector->apply_lock("", "blue");
    QVERIFY(!s.tile("blue-2")->is_locked_out());
    QCOMPARE(s.tile("red-1")->cursor_shape(), Qt::PointingHandCursor);
  }

  void attack_mode_face() {
    Screen s;
    s.open(tower("red"),
           {unit("blue-1", "blue", "knight"), unit("blue-2", "blue", "archer"), unit("red-1", "red", "mage")});
    // The selected unit is spared the dimming that attack mode puts on units that are neither
    // selected nor targets, as blue-2 shows at 0.4.
    s.inspector->apply_selection("blue-1");
    s.inspector->set_attack_targets({"red-1", "blue_tower_B", ""});
    // The targets as the attacker's card lists them (an entry that is no record is none).
    const CardView attacker(QVariantMap{
        {"legal_targets",
         QVariantList{QVariantMap{{"lane", 5}, {"column", "B"}}, QVariantMap{{"lane", 5}, {"column", "B"}},
                      QVariantMap{{"lane", 6}, {"column", "B"}}, QVariantMap{{"lane", 10}, {"column", QVariant()}},
                      "junk", QVariantMap{{"lane", 6}, {"column", "B"}}}}});
    // Of the six entries, the two for 5B are dropped because it is the open cell, 6B is named once
    // although listed twice, lane 10 with a null column reads as the castle, and "junk" is
    // skipped. That leaves "6B, the castle".
    s.inspector->set_attack_mode(true, attacker.legal_targets());
    QCOMPARE(s.inspector->title_text(), QString("5B · pick a target"));
    QCOMPARE(s.inspector->hint(), QString("or attack into 6B, the castle"));
    QVERIFY(s.tile("red-1")->is_attack_target());
    QCOMPARE(s.tile("red-1")->cursor_shape(), Qt::CrossCursor);
    QVERIFY(near(s.tile("blue-2")->modulate().alphaF(), 0.4));
    QVERIFY(near(s.tile("blue-1")->modulate().alphaF(), 1.0));
    // A selected tile that is also a target wears the gold.
    s.inspector->set_attack_targets({"blue-1"});
    QCOMPARE(s.tile("blue-1")->find_as<Panel>("Column/Portrait")->style().border_color, UiTokens::GOLD);
    QCOMPARE(s.tile("red-1")->find_as<Panel>("Column/Portrait")->style().border_color, UiTokens::RED_DEEP);
    // Leaving the mode brings back the counting title and full opacity without reopening the cell.
    s.inspector->set_attack_mode(false, {});
    QCOMPARE(s.inspector->title_text(), QString("5B · 4 units"));
    QVERIFY(near(s.tile("blue-2")->modulate().alphaF(), 1.0));
  }

  void a_press_outside_dismisses_once() {
    Screen s;
    s.open(tower("blue"), crowd());
    QSignalSpy dismissed(s.inspector, &StackInspector::dismissed);
    // On the panel or the arrow: it stays.
    s.press(s.inspector->panel_rect().center());
    // The arrow lies mostly outside the panel's rectangle, so a test against the panel alone would
    // take this press for an outside one.
    s.press(s.inspector->arrow()->global_rect().center());
    QVERIFY(s.inspector->isVisible());
    s.press({40, 40});
    QVERIFY(!s.inspector->isVisible());
    QCOMPARE(dismissed.count(), 1);
    QCOMPARE(s.inspector->open_lane(), -1);
    // With the popover already closed, neither another outside press nor close() may emit the
    // signal again.
    s.press({40, 40});
    s.inspector->close();
    QCOMPARE(dismissed.count(), 1);
  }

  void a_claimed_press_moves_it_to_another_cell_without_closing() {
    Screen s;
    s.open(tower("blue"), crowd());
    QSignalSpy dismissed(s.inspector, &StackInspector::dismissed);
    // The match screen answers a press on another crowded cell: claim, then open there.
    s.board->on_press = [&](const QPointF&) {
      QVERIFY(!s.inspector->click_claimed());
      // The claim is made while the press is being delivered, before the popover would dismiss
      // itself. It covers that one press: by the time press() returns it has been cleared.
      s.inspector->claim_click();
      QVERIFY(s.inspector->click_claimed());
      // Moved before show_cell so that the placement reads the new anchor.
      s.cell = QRectF(200, 400, 96, 80);
      s.inspector->show_cell(3, "A", StructureView(), card_views(crowd()), "", "battle", "blue");
    };
    // The point lies inside the new cell (x 200 to 296, y 400 to 480); the right button must work
    // like the left.
    s.press({240, 440}, Qt::RightButton);
    QVERIFY(s.inspector->is_open_on(3, "A"));
    QCOMPARE(dismissed.count(), 0);
    QVERIFY(!s.inspector->click_claimed());
  }

  void the_cancel_key_closes_it() {
    Screen s;
    // Binds the action explicitly, so the test does not depend on bindings loaded elsewhere.
    InputMap::instance().set_bindings("ui_board_cancel", {InputBinding::from_key_text("Escape")});
    // push_key tells whether something handled the key; a closed popover must not swallow it.
    QVERIFY(!s.view.push_key(Qt::Key_Escape));  // closed: left to others
    s.open(tower("blue"), crowd());
    QSignalSpy dismissed(s.inspector, &StackInspector::dismissed);
    QVERIFY(s.view.push_key(Qt::Key_Escape));
    QVERIFY(!s.inspector->isVisible());
    QCOMPARE(dismissed.count(), 1);
  }

  void a_click_picks_and_the_lift_after_a_long_press_does_not() {
    Screen s;
    auto* press = new LongPress(&s.view);
    press->enabled = true;
    s.open(tower("blue"), crowd());
    QSignalSpy picked(s.inspector, &StackInspector::card_selected);
    const QPointF at = s.tile("red-2")->global_rect().center();
    s.view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true);
    // Holding for 600 ms on the manual clock makes it a long press, so the release that follows
    // picks nothing. The quick click after it picks once.
    s.clock.advance(600);
    s.view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, true);
    QCOMPARE(picked.count(), 0);
    s.press(at);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0), (QVariantList{"red-2", "red"}));
    // The popover stays open on a plain pick.
    QVERIFY(s.inspector->isVisible());
    // A structure tile acts only with a hand card armed; its pick names the structure.
    s.press(s.tile("blue_tower_B")->global_rect().center());
    QCOMPARE(picked.last(), (QVariantList{"blue_tower_B", "blue"}));
    QCOMPARE(s.tile("blue_tower_B")->cursor_shape(), Qt::ArrowCursor);
    // The pick above was emitted while nothing was armed, so arming shows here only in the cursor;
    // a receiver of the signal cannot take a structure pick as proof of an armed card.
    s.inspector->set_place_armed(true);
    QCOMPARE(s.tile("blue_tower_B")->cursor_shape(), Qt::PointingHandCursor);
  }

  // The slot rebuilds the tiles while the clicked tile is still handling its release, so the old
  // tiles must outlive that call and be deleted later.
  void a_pick_may_rebuild_the_popover_it_came_from() {
    Screen s;
    s.open(tower("blue"), crowd());
    // The match screen answering a pick by opening the cell afresh (a refresh).
    connect(s.inspector, &StackInspector::card_selected, s.inspector, [&s] { s.open({}, crowd()); });
    s.press(s.tile("red-1")->global_rect().center());
    // No event loop runs between these lines, so pending deleteLater calls are carried out by
    // hand; a tile used after its deletion would show up here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(s.inspector->tiles().size(), 3);
    QCOMPARE(s.inspector->title_text(), QString("5B · 3 units"));
    QVERIFY(!s.inspector->find_as<CrowdTile>("Panel/Margin/VBox/Columns/Blue/Row/Tile_blue_tower_B"));
  }

  void tiles_show_their_pieces() {
    Screen s;
    // A destroyed tower loses its base and its dial, and the art it draws differs from the plain
    // art kept in its item.
    s.open(tower("blue", 0, {{"is_destroyed", true}}),
           {unit("red-1", "red", "knight", 2, 5, {{"engaged_by", "blue-4"}, {"watching", true}}),
            unit("red-2", "red", "archer", 4, 4, {{"can_act", false}, {"has_watched", true}}),
            unit("red-3", "red", "bluff")});
    CrowdTile* ruin = s.tile("blue_tower_B");
    QVERIFY(!ruin->find_as<Control>("Column/Portrait/Base"));
    QVERIFY(ruin->life_dial().isEmpty());
    QVERIFY(ruin->item().destroyed);
    QVERIFY(ruin->find_as<TextureRect>("Column/Portrait/Art")->texture().toImage() != ruin->item().art.toImage());
    CrowdTile* knight = s.tile("red-1");
    QVERIFY(knight->find_as<TextureRect>("Column/Portrait/Base"));
    QCOMPARE(knight->find_as<Control>("Column/Portrait/Base")->rect_in_parent().top(), 46.0);
    QCOMPARE(knight->life_dial().value("value").toInt(), 2);
    QCOMPARE(knight->life_dial().value("max").toInt(), 5);
    auto* dial = knight->find_as<LifeDial>("Column/Portrait/LifeDial");
    const double half = std::round(dial->dial_size() / 2.0);
    // The offset follows the dial's size: a dial of 20 gives a half of 10 and the position (12,
    // 46).
    QCOMPARE(dial->position(), QPointF(half + 2, 58 - half - 2));
    QVERIFY(knight->is_engaged());
    QCOMPARE(knight->find_as<Control>("Column/Portrait/Engaged")->position(), QPointF(3, 3));
    QCOMPARE(knight->find_as<StateBadge>("Column/Portrait/Watch")->kind(), QString("watching"));
    QCOMPARE(knight->find_as<Control>("Column/Portrait/Watch")->position(), QPointF(37, 3));
    CrowdTile* spent = s.tile("red-2");
    QVERIFY(spent->is_spent());
    QCOMPARE(spent->watch_state(), QString("fired"));
    QCOMPARE(spent->find_as<TextureRect>("Column/Portrait/Art")->texture().toImage(),
             UiTokens::spent_material().apply(spent->item().art).toImage());
    QVERIFY(s.tile("red-3")->life_dial().isEmpty());
    QCOMPARE(s.tile("red-3")->hover_subject(), HoverTarget::card("red-3", "red"));
    // The string "yes" is not a boolean true, although QVariant would convert it to one, so
    // `watching` is ignored and `has_watched` decides.
    QCOMPARE(StackInspector::watch_state(CardView(QVariantMap{{"watching", "yes"}, {"has_watched", true}})),
             QString("fired"));
  }

  // The canvas is 800 high. A cell ending at y = 100 leaves its room below, and one starting at y
  // = 700 leaves it above.
  void desktop_placement_data() {
    QTest::addColumn<QRectF>("cell");
    QTest::addColumn<bool>("above");
    QTest::newRow("near the top") << QRectF(600, 20, 96, 80) << false;
    QTest::newRow("near the bottom") << QRectF(600, 700, 96, 80) << true;
  }
  void desktop_placement() {
    QFETCH(QRectF, cell);
    QFETCH(bool, above);
    Screen s;
    s.cell = cell;
    s.open(tower("blue"), crowd());
    const QRectF panel = s.inspector->panel_rect();
    const QRectF arrow = s.inspector->arrow()->global_rect();
    QCOMPARE(s.inspector->arrow()->pointing_down, above);
    if (above) {
      // For the lower cell the panel ends at 700 - 4 - 12 = 684 and the arrow starts at 682,
      // overlapping it by 2.
      QCOMPARE(panel.bottom(), cell.top() - 4 - 12);
      QCOMPARE(arrow.top(), panel.bottom() - 2);
    } else {
      // For the upper cell the panel starts at 100 + 4 + 12 = 116 and the arrow ends at 118.
      QCOMPARE(panel.top(), cell.bottom() + 4 + 12);
      QCOMPARE(arrow.bottom(), panel.top() + 2);
    }
    QCOMPARE(panel.center().x(), cell.center().x());
    QCOMPARE(arrow.center().x(), cell.center().x());
  }

  void near_the_left_edge_the_arrow_slides() {
    Screen s;
    // The cell's centre is x = 10, so a centred panel would leave the canvas. It stops at 8, and
    // the arrow goes no nearer the panel's corner than 14, which puts its left side at 22.
    s.cell = QRectF(0, 400, 20, 80);
    s.open(tower("blue"), crowd());
    const QRectF panel = s.inspector->panel_rect();
    QCOMPARE(panel.left(), 8.0);
    QCOMPARE(s.inspector->arrow()->global_rect().left(), panel.left() + 14);
  }

  void it_follows_its_cell() {
    Screen s;
    s.open(tower("blue"), crowd());
    const QRectF before = s.inspector->panel_rect();
    s.cell.translate(100, 0);
    // One frame is enough: the anchor is read again as the clock advances, without a new
    // show_cell.
    s.clock.advance(16);
    QCOMPARE(s.inspector->panel_rect(), before.translated(100, 0));
    // A cell that collapses leaves it where it was.
    s.cell = QRectF(300, 300, 1, 80);
    s.clock.advance(16);
    QCOMPARE(s.inspector->panel_rect(), before.translated(100, 0));
  }

  void phone_placement() {
    Screen s({900, 600});
    s.open(tower("blue"), crowd());
    // The unscaled size the panel asks for, from which the expected scale is worked out.
    const QSizeF natural = s.inspector->panel()->combined_minimum_size();
    const QRectF area(0, 0, 900, 600);
    // Room above: above at the largest scale that fits.
    s.cell = QRectF(400, 500, 80, 60);
    // The arguments are the largest scale, the smallest scale and the area to stay in.
    s.inspector->set_fit(0.9, 0.5, area);
    QCOMPARE(s.inspector->arrow()->side, QString("above"));
    const double gap = 16 * 0.9;
    // The gap is taken at the largest scale, 16 * 0.9 = 14.4, leaving 485.6 of height. A panel
    // 971.2 high would therefore be shown at 0.5, and a small one stops at 0.9.
    const double fit_above = std::min({0.9, 900 / natural.width(), (500 - gap) / natural.height()});
    QVERIFY(qAbs(s.inspector->shown_scale() - fit_above) < 1e-6);
    QVERIFY(s.inspector->panel_rect().bottom() <= 500 - 16 * fit_above + 0.01);
    // Room only to the right: turned arrow on the panel's left, pointing at the cell.
    s.cell = QRectF(10, 20, 60, 560);
    s.inspector->set_fit(0.9, 0.5, area);
    QCOMPARE(s.inspector->arrow()->side, QString("right"));
    QVERIFY(s.inspector->panel_rect().left() >= 70);
    QCOMPARE(s.inspector->arrow()->size(), QSizeF(12, 18));
    QVERIFY(s.inspector->arrow()->global_rect().right() > s.inspector->panel_rect().left());
    // No side roomy enough: the roomiest at the smallest scale, kept inside the area.
    s.cell = QRectF(150, 100, 600, 400);
    s.inspector->set_fit(0.9, 0.8, area);
    QCOMPARE(s.inspector->shown_scale(), 0.8);
    const QRectF panel = s.inspector->panel_rect();
    QVERIFY(area.contains(panel));
  }
};

// QTEST_MAIN supplies main(). As the Q_OBJECT class is defined in a .cpp, its moc output has to be
// included after it, or its meta-object code would be missing at link time.
QTEST_MAIN(TestStackInspector)
#include "test_stack_inspector.moc"
