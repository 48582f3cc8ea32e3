// The terraced board as the match screen and the coach use it: its node
// paths, the fit of the island, the highlights painted from small states, the
// cell signals relayed, dragging a unit lighting its moves, and states that
// are broken in every way binding without a crash or a ghost.

#include <QSignalSpy>
#include <QtTest>

#include "BoardStates.h"
#include "board/BoardTerracesView.h"
#include "board/MapCell.h"
#include "board/UnitToken.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/DragDrop.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/Viewport.h"
#include "foundation/settings/SettingsStore.h"
#include "state/GameStateFixture.h"
#include "support/MemorySettings.h"

using namespace board_states;

namespace {

// Compared as one list with the children of `world()`, so a layer added, renamed or moved there
// has to be changed here in the same place.
const QStringList LAYERS = {"Foam",    "Ground",     "Shadows",     "Elevated", "Decor",
                            "Village", "Structures", "StructureFx", "Cells",    "Labels"};

// The order counts as well as the names, because the list is compared with `cells()` as the board
// hands them out: castle 0, then A, B and C of lanes 1 to 9, then castle 10, 29 names in all. The
// castles carry no column letter.
QStringList all_cell_names() {
  QStringList names{"Cell_0"};
  for (int lane = 1; lane <= 9; ++lane)
    for (const char* column : {"A", "B", "C"}) names << QString("Cell_%1%2").arg(lane).arg(column);
  names << "Cell_10";
  return names;
}

// The board in the match screen's slot, on a canvas of the given size.
struct Board {
  // `slot` and `board` are bare pointers into the tree under `view.root()`. The struct deletes
  // neither, so they live as long as the view does; the case that frees a board during a drag
  // counts on that.
  Viewport view;
  Control* slot = nullptr;
  BoardTerracesView* board = nullptr;

  // At the default size the island sits at zoom 1 with its origin at (0, 0), so cases that take it
  // can write world coordinates directly as pointer positions.
  explicit Board(const QSize& size = {1536, 576}) {
    view.set_canvas_size(size);
    Control* parent = view.root();
    // The names nest into the path that `cells_and_labels_are_found_by_their_paths` walks. Each
    // control fills its parent, so the slot is as large as the canvas, and each ignores the mouse
    // so that none of them takes a press meant for the board.
    for (const char* name : {"Layout", "BoardFrame", "Aspect", "Water", "BoardSlot"}) {
      auto* c = new Control(parent);
      c->setObjectName(name);
      c->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      c->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
      parent = c;
    }
    // After the loop `parent` is the innermost control, `BoardSlot`.
    slot = parent;
    board = new BoardTerracesView(slot);
  }
  // Takes the object name, such as "Cell_5B" or "Cell_0", not the key "5_B" that `lit` returns.
  BoardCell* cell(const QString& name) const { return board->find_as<BoardCell>("World/Cells/" + name); }
  // The keys of the cells for which `lit` holds.
  QStringList lit(const std::function<bool(BoardCell*)>& lit) const {
    // Keys come out in the order of `cells()`, not in the order of the state's entries, so
    // expected lists run from "0_" through the lanes to "10_".
    QStringList keys;
    for (BoardCell* c : board->cells())
      if (lit(c)) keys << c->key();
    return keys;
  }
  int token_count() const {
    // Occupant views need not be unit tokens; the cast gives null for another kind of control,
    // which then adds nothing.
    int n = 0;
    for (BoardCell* c : board->cells())
      for (Control* v : c->occupant_views()) n += qobject_cast<UnitToken*>(v) ? 1 : 0;
    return n;
  }
  void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    // The first button is the one that caused the event, the second the set held down afterwards.
    // A move is caused by no button but has the left one held, which makes it part of a drag; a
    // release leaves none held.
    view.push_pointer(QEvent::MouseButtonPress, at, button, button);
  }
  void move(const QPointF& at) { view.push_pointer(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  void release(const QPointF& at) { view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
};

// A blue unit on 4A that may move to three cells, one of them watched, and an
// archer on 6B that may shoot a tower and the red castle.
QVariantMap moving_state() {
  // Of the seven entries four name a cell. Their damage is 0, 2, 3 with a defeat, and 2.7, which
  // is shown as 2. Lane 9 with a null column is no castle, and the text and the number are no
  // records, so these three must light nothing.
  const QVariantList moves{with(cell(5, "A"), {{"overwatch_damage", 0}}),
                           with(cell(4, "B"), {{"overwatch_damage", 2}, {"defeated", false}}),
                           with(cell(3, "A"), {{"overwatch_damage", 3}, {"defeated", true}}),
                           with(cell(2, "A"), {{"overwatch_damage", 2.7}}),
                           cell(9, QVariant()),
                           QVariant("9_A"),
                           QVariant(7)};
  // One target of each sort: a tower in a lane, a castle given by a null column, and a unit. Each
  // falls on a different cell, so the lit keys tell which entry was read.
  const QVariantList targets{with(cell(7, "B"), {{"target_id", "red_tower_B"}, {"kind", "structure"}}),
                             with(cell(10, QVariant()), {{"target_id", "red_castle"}, {"kind", "structure"}}),
                             with(cell(8, "C"), {{"target_id", "r2"}})};
  // b2 and b3 share 6B in this order, so b3 is the last view there, while b1 is alone on 4A. Cases
  // pick their tokens with `first()` and `last()` on that ground.
  return state({unit("b1", "blue", 4, "A", {{"legal_moves", moves}}),
                unit("b2", "blue", 6, "B", {{"card_type", "archer"}, {"legal_targets", targets}}),
                unit("b3", "blue", 6, "B", {{"legal_moves", QVariantList{cell(7, "A"), cell(6, "C")}}}),
                unit("r2", "red", 8, "C")});
}

}  // namespace

// Each case builds its own board, but the settings store and the `DragDrop` instance are shared by
// them all. `init` and `cleanup` put those two back, so that no case depends on which ran before
// it. A slot ending in `_data` supplies the rows for the slot of the same name.
class TestBoardView : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  // Opened once, before the first case, and owned by this class until `cleanupTestCase` deletes
  // it.
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // `the_fit_follows_the_window` leaves the text size at 130, and the label fonts expected
  // elsewhere hold only at 100.
  void init() { _store->set_value("text_size", 100); }
  // Runs after a failed case too. A failed check returns from the middle of its case, and a drag
  // still open then would carry over into the next one through the shared instance.
  void cleanup() { DragDrop::instance().cancel(); }

  void cells_and_labels_are_found_by_their_paths() {
    Board b;
    const QString base = "Layout/BoardFrame/Aspect/Water/BoardSlot/BoardTerraces/World/";
    QStringList found;
    for (const QString& name : all_cell_names()) {
      // The cast is null both when nothing lies at the path and when something other than a
      // `MapCell` does, so one check covers both.
      auto* cell = qobject_cast<MapCell*>(NodePath::find(b.view.root(), base + "Cells/" + name));
      QVERIFY2(cell, qPrintable(name));
      // Builds the name again from the cell's own lane and column, which shows that the cell at a
      // path also believes it is that cell. An empty column gives "Cell_0".
      QCOMPARE(QString("Cell_%1%2").arg(cell->lane()).arg(cell->column()), name);
      QCOMPARE(cell->rect_in_parent(), IslandGeometry::_cell_rect(cell->lane(), cell->column()));
    }
    // Tiles 0 to 10 have one label each, the castles included, while a lane's three cells share
    // theirs.
    for (int lane = 0; lane <= 10; ++lane) {
      auto* label = qobject_cast<Label*>(NodePath::find(b.view.root(), base + QString("Labels/Tile_%1").arg(lane)));
      QVERIFY2(label, qPrintable(QString::number(lane)));
      QCOMPARE(label->text(), QString::number(lane));
    }
    // The board meets its cells in building order; the layers stand bottom to top.
    for (BoardCell* c : b.board->cells()) found << c->objectName();
    // `cells()` has to give the building order, since every expected list made with `lit` rests on
    // it.
    QCOMPARE(found, all_cell_names());
    QStringList layers;
    for (Control* c : b.board->world()->child_controls()) layers << c->objectName();
    QCOMPARE(layers, LAYERS);
    QCOMPARE(b.board->objectName(), QString("BoardTerraces"));
  }

  void the_island_fits_its_slot_data() {
    // The zoom is the tighter of width / 1536 and height / 576, held between 0.25 and 1, and the
    // island is centred in what is left. For 1000 x 600 the width gives 0.651, expected as 0.65;
    // the island is then 998.4 x 374.4, and the margins of 0.8 and 112.8 are expected as 0 and
    // 112.
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("world_at");
    // The font grows as the zoom shrinks, so the numbers stay about 15 high on screen: 15 / 0.5 =
    // 30, and 15 / 0.65 = 23.1 is expected as 24.
    QTest::addColumn<int>("label_font");
    QTest::newRow("its own size") << QSize(1536, 576) << 1.0 << QPointF(0, 0) << 15;
    QTest::newRow("half as wide") << QSize(768, 576) << 0.5 << QPointF(0, 144) << 30;
    QTest::newRow("1000 x 600") << QSize(1000, 600) << 0.65 << QPointF(0, 112) << 24;
    // The width alone would allow 1.25, but the zoom stops at 1 and the rest becomes margin: (1920
    // - 1536) / 2 = 192 and (1080 - 576) / 2 = 252.
    QTest::newRow("full HD") << QSize(1920, 1080) << 1.0 << QPointF(192, 252) << 15;
    // At the smallest zoom the island is still 384 x 144, larger than the canvas, so centring it
    // gives negative offsets: (200 - 384) / 2 = -92 and (100 - 144) / 2 = -22.
    QTest::newRow("too small") << QSize(200, 100) << 0.25 << QPointF(-92, -22) << 60;
  }
  void the_island_fits_its_slot() {
    QFETCH(QSize, canvas);
    QFETCH(double, scale);
    QFETCH(QPointF, world_at);
    QFETCH(int, label_font);
    Board b(canvas);
    QCOMPARE(b.board->size_value(), QSizeF(canvas));
    // The zoom is a computed fraction, so it is compared with a relative tolerance and not bit for
    // bit.
    QVERIFY(qFuzzyCompare(b.board->world_scale(), scale));
    QCOMPARE(b.board->world()->position(), world_at);
    auto* tile3 = b.board->find_as<Label>("World/Labels/Tile_3");
    QCOMPARE(tile3->font_size(), label_font);
    // A label is never lower than its line of text, so it may reach a little further down.
    const QRectF wanted = IslandGeometry::lane_label_rect(3, label_font);
    const QRectF got = tile3->rect_in_parent();
    QCOMPARE(got.topLeft(), wanted.topLeft());
    QCOMPARE(got.width(), wanted.width());
    QVERIFY(got.height() >= wanted.height() && got.height() < wanted.height() * 1.3);
  }

  void the_fit_follows_the_window() {
    Board b({1536, 576});
    // Only the canvas changes here; the board has to notice its new size and fit again without
    // being told.
    b.view.set_canvas_size({768, 576});
    QVERIFY(qFuzzyCompare(b.board->world_scale(), 0.5));
    QCOMPARE(b.board->find_as<Label>("World/Labels/Tile_3")->rect_in_parent().topLeft(), QPointF(448, -36));
    QCOMPARE(b.board->find_as<Label>("World/Labels/Tile_3")->font_size(), 30);
    // A larger text size makes the numbers larger at the same zoom.
    _store->set_value("text_size", 130);
    // The handler is called directly, so this checks what it does with the stored size, not how
    // the news of a change reaches it. At 130 percent 15 becomes 19.5; dividing that by the zoom
    // of 0.5 would give 39, and the expected 40 fits a rounding up to 20 first.
    b.board->_on_text_size_changed();
    QCOMPARE(b.board->find_as<Label>("World/Labels/Tile_3")->font_size(), 40);
  }

  void placements_light_their_cells_data() {
    QTest::addColumn<QVariant>("placements");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("lit");
    // The lane cell is listed before the castle, yet "0_" is expected first, because the keys
    // follow the cells and not the placements.
    const QVariantList both{cell(3, "B"), cell(0, "")};
    QTest::newRow("a lane cell and a castle") << QVariant(both) << true << QStringList{"0_", "3_B"};
    QTest::newRow("placement off") << QVariant(both) << false << QStringList{};
    // A missing column reads as the empty one of a castle, while the explicit null in the next row
    // does not. Placements differ in this from targets, reach and log cells, where a null column
    // does name the castle.
    QTest::newRow("a missing column names the castle")
        << QVariant(QVariantList{QVariantMap{{"lane", 10}}}) << true << QStringList{"10_"};
    QTest::newRow("a null column names no cell")
        << QVariant(QVariantList{cell(0, QVariant())}) << true << QStringList{};
    QTest::newRow("entries that are no records")
        << QVariant(QVariantList{"3_B", 4, QVariantList{}, cell(2, "C")}) << true << QStringList{"2_C"};
    QTest::newRow("no list") << QVariant(QVariantMap{{"lane", 3}, {"column", "B"}}) << true << QStringList{};
    // Neither entry names a cell: a castle has no column A, and the text "3" is not turned into a
    // lane number.
    QTest::newRow("a lane given as text")
        << QVariant(QVariantList{cell(0, "A"), QVariantMap{{"lane", "3"}, {"column", "B"}}}) << true << QStringList{};
  }
  void placements_light_their_cells() {
    QFETCH(QVariant, placements);
    QFETCH(bool, on);
    QFETCH(QStringList, lit);
    Board b;
    // Set before the bind, so the bind itself has to apply the switch to the cells it lights.
    b.board->set_placement_highlight(on);
    b.board->bind_state(MatchStateView(state({}, {{"legal_placements", placements}})));
    QCOMPARE(b.lit([](BoardCell* c) { return c->placement_lit(); }), lit);
  }

  void moves_light_with_their_warnings() {
    Board b;
    b.board->bind_state(MatchStateView(moving_state()));
    // Binding a state that holds legal moves lights none of them; a move card has to be chosen
    // first.
    QCOMPARE(b.lit([](BoardCell* c) { return c->is_move_lit(); }), QStringList{});
    b.board->set_move_card("b1");
    // Key and tag are joined, so a warning that lands on the wrong cell fails as clearly as a
    // wrong text.
    QStringList tags;
    for (BoardCell* c : b.board->cells())
      if (c->is_move_lit()) tags << c->key() + " " + c->move_tag();
    // 9_ (a null column) lights nothing, nor do entries that are no records.
    QCOMPARE(tags,
             (QStringList{"2_A Watched \u22122", "3_A Watched \u00b7 dies", "4_B Watched \u22122", "5_A Move here"}));
    // An id that no card has must clear the lights of the card before it.
    b.board->set_move_card("nobody");
    QCOMPARE(b.lit([](BoardCell* c) { return c->is_move_lit(); }), QStringList{});
  }

  void move_warnings_data() {
    // Damage is looked at first: zero, missing or given as text, it means no warning, even beside
    // `defeated: true`. Only above zero does `defeated` choose between the number and "dies", and
    // only a real true counts, so the text "true" with damage 4 still gives the number.
    QTest::addColumn<QVariantMap>("entry");
    QTest::addColumn<QString>("warning");
    QTest::newRow("a shot") << QVariantMap{{"overwatch_damage", 2}, {"defeated", false}} << "Watched \u22122";
    QTest::newRow("a deadly shot") << QVariantMap{{"overwatch_damage", 2}, {"defeated", true}} << "Watched \u00b7 dies";
    QTest::newRow("no damage") << QVariantMap{{"overwatch_damage", 0}, {"defeated", true}} << "";
    QTest::newRow("no field") << QVariantMap{} << "";
    QTest::newRow("damage as text") << QVariantMap{{"overwatch_damage", "2"}} << "";
    QTest::newRow("defeated as text") << QVariantMap{{"overwatch_damage", 4}, {"defeated", "true"}}
                                      << "Watched \u22124";
  }
  void move_warnings() {
    QFETCH(QVariantMap, entry);
    QFETCH(QString, warning);
    // Called on the class, with no board, since the text depends on the entry alone. An empty
    // warning is what `moves_light_with_their_warnings` sees as "Move here".
    QCOMPARE(BoardView::move_warning(MoveView(entry)), warning);
  }

  void targets_leave_the_crowd_cell_alone() {
    Board b;
    b.board->bind_state(MatchStateView(moving_state()));
    b.board->set_attack_card("b2");
    // A lambda and not a stored list, because the lights are read afresh after each change.
    auto targets = [&] { return b.lit([](BoardCell* c) { return c->is_target_lit(); }); };
    // A null column on a target names the castle.
    QCOMPARE(targets(), (QStringList{"7_B", "8_C", "10_"}));
    // 8C is one of the three targets. As the crowd cell it shows the crowd's mark in place of the
    // target's, so a cell never carries both here.
    b.board->set_crowd_cell(8, "C");
    QCOMPARE(targets(), (QStringList{"7_B", "10_"}));
    QCOMPARE(b.lit([](BoardCell* c) { return c->is_crowd_lit(); }), QStringList{"8_C"});
    // A rebind keeps the crowd cell out.
    b.board->bind_state(MatchStateView(moving_state()));
    QCOMPARE(targets(), (QStringList{"7_B", "10_"}));
    // Lane -4 is on no tile, so this turns the crowd off whatever the column says, and 8C has to
    // get its target light back.
    b.board->set_crowd_cell(-4, "C");
    QCOMPARE(targets(), (QStringList{"7_B", "8_C", "10_"}));
    QCOMPARE(b.lit([](BoardCell* c) { return c->is_crowd_lit(); }), QStringList{});
    b.board->set_attack_card("");
    QCOMPARE(targets(), QStringList{});
  }

  void enemy_reach_merges_per_cell_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QVariant>("reach");
    QTest::addColumn<QStringList>("looks");
    // The two entries for 5C carry one flag each and must add up to "both"; the later one may not
    // overwrite the earlier. The castle is named by a null column.
    const QVariantList two{with(cell(5, "C"), {{"move", true}}), with(cell(5, "C"), {{"attack", true}}),
                           with(cell(7, "C"), {{"move", true}, {"attack", false}}),
                           with(cell(0, QVariant()), {{"attack", true}})};
    QTest::newRow("two entries for one cell")
        << true << QVariant(two) << QStringList{"0_ attack", "5_C both", "7_C move"};
    QTest::newRow("reach off") << false << QVariant(two) << QStringList{};
    // The number 1 fails as the text does: only a real true sets a flag, so the cell gets no look
    // at all.
    QTest::newRow("true as text counts as false")
        << true << QVariant(QVariantList{with(cell(4, "A"), {{"move", "true"}, {"attack", 1}})}) << QStringList{};
    QTest::newRow("no list") << true << QVariant("5_C") << QStringList{};
  }
  void enemy_reach_merges_per_cell() {
    QFETCH(bool, on);
    QFETCH(QVariant, reach);
    QFETCH(QStringList, looks);
    Board b;
    b.board->bind_state(MatchStateView(state({}, {{"enemy_reach", reach}})));
    // The switch's starting value is not taken for granted; it is changed only where it differs
    // from what the row asks for.
    if (b.board->enemy_reach_on() != on) b.board->set_enemy_reach(on);
    QStringList got;
    for (BoardCell* c : b.board->cells())
      if (!c->reach_look().isEmpty()) got << c->key() + " " + c->reach_look();
    got.sort();
    QCOMPARE(got, looks);
  }

  void log_cells_and_the_crowd_are_apart() {
    Board b;
    // No state is bound in this case: crowd and log marks are set on the cells directly and need
    // no cards.
    b.board->set_crowd_cell(5, "B");
    b.board->set_log_cells(CellView::list_of({cell(2, "A"), cell(0, QVariant()), QVariantMap{{"lane", 3}}, "7_B"}));
    // {lane: 3} names the castle cell of tile 3, which the board does not have.
    QCOMPARE(b.lit([](BoardCell* c) { return c->is_log_lit(); }), (QStringList{"0_", "2_A"}));
    // An empty list clears the log's marks and must leave the crowd's. The lines after it check
    // the other direction, with both marks on 5B, where taking the crowd away must leave the
    // log's.
    b.board->set_log_cells({});
    QCOMPARE(b.lit([](BoardCell* c) { return c->is_log_lit(); }), QStringList{});
    QCOMPARE(b.lit([](BoardCell* c) { return c->is_crowd_lit(); }), QStringList{"5_B"});
    b.board->set_log_cells(CellView::list_of({cell(5, "B")}));
    b.board->set_crowd_cell(-1, "");
    QCOMPARE(b.lit([](BoardCell* c) { return c->is_log_lit(); }), QStringList{"5_B"});
  }

  void the_active_unit_locks_the_others() {
    Board b;
    // b2 is the active unit of blue. The other blue units are locked out, b3 in the same cell
    // included, while red's r2 is not, since the lock concerns the active unit's own team.
    b.board->set_active_card("b2", "blue");
    b.board->bind_state(MatchStateView(moving_state()));
    QStringList locked;
    for (BoardCell* c : b.board->cells())
      for (Control* v : c->occupant_views())
        if (auto* t = qobject_cast<UnitToken*>(v); t && t->is_locked_out()) locked << t->card_id();
    QCOMPARE(locked, (QStringList{"b1", "b3"}));
  }

  void the_selected_card_comes_out_selected() {
    Board b;
    b.board->set_selected_card_id("b3");
    b.board->bind_state(MatchStateView(moving_state()));
    // The last view of 6B is b3, because the state lists it after b2.
    auto* token = qobject_cast<UnitToken*>(b.cell("Cell_6B")->occupant_views().last());
    QVERIFY(token->is_selected());
    // No bind follows, so the token already on the board has to drop its selection in place; the
    // pointer taken above is still the one on show.
    b.board->set_selected_card_id("");
    QVERIFY(!token->is_selected());
  }

  void cells_are_collected_once_they_exist() {
    Viewport view;
    view.set_canvas_size({400, 400});
    // A plain `BoardView`, which brings no cells of its own, unlike the terraced board. It has to
    // accept a highlight and a state while there is nothing to paint them on.
    auto* board = new BoardView(view.root());
    board->set_placement_highlight(true);
    board->bind_state(
        MatchStateView(state({unit("b1", "blue", 3, "B")}, {{"legal_placements", QVariantList{cell(3, "B")}}})));
    QVERIFY(board->cells().isEmpty());
    // Added after the bind, so the cell stays unlit and empty until the board next looks for its
    // cells.
    auto* cell = new MapCell(board);
    cell->set_cell(3, "B");
    cell->set_size({128, 128});
    QVERIFY(!cell->placement_lit());
    QVERIFY(cell->occupant_views().isEmpty());
    // The same value as before, and still it has to collect the new cell and light it from the
    // state kept since the bind. A setter that returned early on an unchanged value would break
    // this.
    board->set_placement_highlight(true);
    QVERIFY(cell->placement_lit());
    QCOMPARE(board->cells(), QList<BoardCell*>{cell});
  }

  void cells_are_looked_up_by_place_and_point() {
    Board b;
    QCOMPARE(b.board->cell_at(7, "B"), b.cell("Cell_7B"));
    QCOMPARE(b.board->cell_at(0, ""), b.cell("Cell_0"));
    // A place that does not exist gives a null cell and an empty rectangle, so callers have to
    // check for both.
    QCOMPARE(b.board->cell_at(5, "D"), nullptr);
    QCOMPARE(b.board->cell_global_rect(5, "D"), QRectF());
    QCOMPARE(b.board->cell_global_rect(5, "B"), QRectF(704, 192, 128, 128));
    // Inside 5B, which spans 704 to 832 across and 192 to 320 down.
    const QPointF inside(770, 250);
    QCOMPARE(b.board->cell_at_point(inside), b.cell("Cell_5B"));
    // A hidden cell is not found by point, although its rectangle has not moved.
    b.cell("Cell_5B")->set_visible(false);
    QCOMPARE(b.board->cell_at_point(inside), nullptr);
    QCOMPARE(b.board->cell_at_point({770, 150}), nullptr);  // the cliff row is in no cell
  }

  void cell_signals_come_through_the_board() {
    Board b;
    b.board->bind_state(
        MatchStateView(state({unit("b1", "blue", 5, "B"), unit("b2", "blue", 5, "B"), unit("b3", "blue", 5, "B")})));
    QSignalSpy pressed(b.board, &BoardView::cell_pressed);
    QSignalSpy stack(b.board, &BoardView::stack_activated);
    QSignalSpy selected(b.board, &BoardView::card_selected);
    QSignalSpy dropped(b.board, &BoardView::card_dropped);
    QStringList order;
    // Two separate spies cannot tell which signal came first, so both also write into one list.
    connect(b.board, &BoardView::cell_pressed, this, [&] { order << "pressed"; });
    connect(b.board, &BoardView::stack_activated, this, [&] { order << "stack"; });

    // Two pixels in and three up from the corner, at (706, 317), where no token covers the cell,
    // so the press reaches the cell itself.
    const QPointF bare = b.board->cell_global_rect(5, "B").bottomLeft() + QPointF(2, -3);
    b.press(bare);
    b.release(bare);
    QCOMPARE(order, (QStringList{"pressed", "stack"}));
    QCOMPARE(pressed.first(), (QVariantList{5, "B", int(Qt::LeftButton)}));
    QCOMPARE(stack.first(), (QVariantList{5, "B"}));

    // The last token stands in front.
    auto* token = qobject_cast<UnitToken*>(b.cell("Cell_5B")->occupant_views().last());
    // A token takes the press for itself: the card is selected, and the count of cell presses
    // stays at 1.
    b.press(token->global_rect().center());
    b.release(token->global_rect().center());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), (QVariantList{"b3", "blue"}));
    QCOMPARE(pressed.size(), 1);

    // A unit dragged onto 6A is dropped there; dropped on the red castle it is refused.
    const QPointF from = token->global_rect().center();
    // The move of 20 pixels is what turns the press into a drag; a release without it would select
    // the card, as just above.
    b.press(from);
    b.move(from + QPointF(20, 0));
    QVERIFY(DragDrop::instance().is_dragging());
    b.move(b.board->cell_global_rect(6, "A").center());
    b.release(b.board->cell_global_rect(6, "A").center());
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first(), (QVariantList{6, "A", QVariant::fromValue(DragPayload::card("b3", "blue"))}));
    // `from` still lies on the token, because a drop is only reported: the board does not move the
    // unit until a new state says so.
    b.press(from);
    b.move(from + QPointF(20, 0));
    b.release(b.board->cell_global_rect(10, "").center());
    QVERIFY(!DragDrop::instance().is_dragging());
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(selected.size(), 1);  // releases after drags select nothing
  }

  void a_lit_castle_still_refuses_the_card_but_hears_the_press() {
    Board b;
    b.board->set_placement_highlight(true);
    b.board->bind_state(MatchStateView(state({}, {{"legal_placements", QVariantList{cell(0, "")}}})));
    BoardCell* castle = b.cell("Cell_0");
    QVERIFY(castle->placement_lit());
    QSignalSpy dropped(b.board, &BoardView::card_dropped);
    QSignalSpy pressed(b.board, &BoardView::cell_pressed);
    // Plays the part of a hand card. The drag is begun by hand from this control, with no pointer
    // press on the board.
    auto* source = new Control(b.view.root());
    source->set_rect({1500, 10, 10, 10});
    QVERIFY(DragDrop::instance().begin(
        source, DragPayload{.kind = "hand", .team = "blue", .card_type = "knight"}.to_variant(), nullptr, {1505, 15}));
    // A lit castle can be chosen with a press but takes no dropped card, so the drop reports
    // failure and `card_dropped` stays silent.
    QVERIFY(!DragDrop::instance().drop_at(castle->global_rect().center()));
    QCOMPARE(dropped.size(), 0);
    b.press(castle->global_rect().center());
    b.release(castle->global_rect().center());
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first(), (QVariantList{0, "", int(Qt::LeftButton)}));
  }

  void dragging_a_unit_lights_its_moves() {
    Board b;
    b.board->bind_state(MatchStateView(moving_state()));
    // b3's moves are lit first, so that the drag of b1 has something to replace and, once it ends,
    // to give back.
    b.board->set_move_card("b3");
    auto moves = [&] { return b.lit([](BoardCell* c) { return c->is_move_lit(); }); };
    QCOMPARE(moves(), (QStringList{"6_C", "7_A"}));

    // b1 has no move card set; dragging it lights its own moves for the drag.
    auto* token = qobject_cast<UnitToken*>(b.cell("Cell_4A")->occupant_views().first());
    const QPointF from = token->global_rect().center();
    b.press(from);
    b.move(from + QPointF(24, 0));
    QVERIFY(DragDrop::instance().is_dragging());
    QCOMPARE(b.board->drag_move_card_id(), QString("b1"));
    QCOMPARE(moves(), (QStringList{"2_A", "3_A", "4_B", "5_A"}));
    QCOMPARE(b.cell("Cell_3A")->move_tag(), QString("Watched \u00b7 dies"));
    // A state that arrives during the drag neither ends it nor its lights.
    QSignalSpy dropped(b.board, &BoardView::card_dropped);
    b.board->bind_state(MatchStateView(moving_state()));
    // Objects given to `deleteLater` go only when this event is delivered. Forcing it now makes
    // sure the drag and its lights outlive whatever the bind threw away, and do not merely hang on
    // an object about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(DragDrop::instance().is_dragging());
    QCOMPARE(moves(), (QStringList{"2_A", "3_A", "4_B", "5_A"}));
    // 8A is not among b1's moves, yet the drop is still reported: the board passes on where the
    // card landed and leaves it to the listener to judge the move.
    b.move(b.board->cell_global_rect(8, "A").center());
    b.release(b.board->cell_global_rect(8, "A").center());
    QVERIFY(!DragDrop::instance().is_dragging());
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first().value(0), QVariant(8));
    QCOMPARE(b.board->drag_move_card_id(), QString());
    QCOMPARE(moves(), (QStringList{"6_C", "7_A"}));

    // A hand card's drag lights no moves and leaves the move card's marks.
    auto* source = new Control(b.view.root());
    source->set_rect({1500, 10, 10, 10});
    QVERIFY(DragDrop::instance().begin(source, DragPayload{.kind = "hand", .team = "blue"}.to_variant(), nullptr,
                                       {1505, 15}));
    QCOMPARE(moves(), (QStringList{"6_C", "7_A"}));
    // No pointer release will end this drag, since it was begun by hand.
    DragDrop::instance().cancel();
    b.board->set_move_card("");
    QCOMPARE(moves(), QStringList{});
  }

  void a_board_freed_during_a_drag_ends_it_quietly() {
    // Stands outside the inner block so that it outlives the board and can hear the signal sent
    // while the board is torn down.
    QSignalSpy ended(&DragDrop::instance(), &DragDrop::drag_ended);
    {
      Board b;
      b.board->bind_state(MatchStateView(moving_state()));
      auto* token = qobject_cast<UnitToken*>(b.cell("Cell_4A")->occupant_views().first());
      const QPointF from = token->global_rect().center();
      b.press(from);
      b.move(from + QPointF(24, 0));
      QVERIFY(DragDrop::instance().is_dragging());
      b.board->bind_state(MatchStateView(moving_state()));  // the dragged token now only carries the drag
    }
    QVERIFY(!DragDrop::instance().is_dragging());
    // Exactly one signal: none would leave listeners waiting for the end of the drag, and a second
    // would report the same end twice.
    QCOMPARE(ended.size(), 1);
  }

  void a_bind_keeps_the_before_picture_for_motion() {
    Board b;
    b.board->bind_state(MatchStateView(moving_state()));
    QVERIFY(b.board->motion_marks().isEmpty());
    // Read before the second bind, which may move or replace the view it comes from.
    const QRectF b1_rect = b.cell("Cell_4A")->occupant_views().first()->global_rect();
    b.board->bind_state(MatchStateView(state({unit("b1", "blue", 5, "A")})));
    const QList<BoardView::MotionMark> marks = b.board->motion_marks();
    // One mark for each of the four units of the earlier state, including the three that the new
    // one no longer has. The mark of b1 keeps its old card as well, on lane 4, although the unit
    // now stands on 5.
    QCOMPARE(marks.size(), 4);
    QCOMPARE(marks.first().card_id, QString("b1"));
    QCOMPARE(marks.first().rect, b1_rect);
    QCOMPARE(marks.first().card.lane(), qint64(4));
  }

  void broken_states_bind_without_ghosts_data() {
    QTest::addColumn<QVariantMap>("state");
    // The rule behind the counts: a card that cannot be placed gets no token, while one with a
    // good place gets its token however bad its other fields are.
    QTest::addColumn<int>("tokens");
    QTest::newRow("an empty record") << QVariantMap{} << 0;
    QTest::newRow("cards not a list") << QVariantMap{{"cards", "b1"}, {"phase", "battle"}} << 0;
    QTest::newRow("entries that are no records")
        << state({1, "b1", QVariant(), QVariantList{unit("b1", "blue", 3, "B")}}) << 0;
    QTest::newRow("a lane as text") << state({unit("b1", "blue", 3, "B", {{"lane", "3"}})}) << 0;
    QTest::newRow("no lane") << state({QVariantMap{{"id", "b1"}, {"team", "blue"}, {"column", "B"}}}) << 0;
    QTest::newRow("an unknown lane letter") << state({unit("b1", "blue", 3, "D")}) << 0;
    QTest::newRow("a tile past the board") << state({unit("b1", "blue", 12, "A"), unit("b2", "blue", -1, "A")}) << 0;
    QTest::newRow("a letter on a castle tile") << state({unit("b1", "blue", 0, "A")}) << 0;
    QTest::newRow("a null column off the castles") << state({unit("b1", "blue", 5, QVariant())}) << 0;
    // For cards a null column does name the castle, whereas the letter A on tile 0 two rows up
    // names nothing.
    QTest::newRow("a null column on a castle") << state({unit("b1", "blue", 10, QVariant())}) << 1;
    // A whole number held as a real counts as a lane; the text "3" further up does not.
    QTest::newRow("a tile as a real") << state({unit("b1", "blue", 3, "B", {{"lane", 3.0}})}) << 1;
    QTest::newRow("fields of the wrong kind")
        << state({unit(
               "b1", "blue", 3, "B",
               {{"team", 7}, {"card_type", 5}, {"current_health", "x"}, {"can_act", "no"}, {"legal_moves", "all"}})})
        << 1;
    QTest::newRow("no id") << state({QVariantMap{{"team", "blue"}, {"lane", 2}, {"column", "C"}}}) << 1;
    // The tower in the first entry is well formed, but `structures` has to be keyed records and
    // not a list, so it must not appear either.
    QTest::newRow("every other list of the wrong kind")
        << state({}, {{"structures", QVariantList{tower("red", 7, "B")}},
                      {"territory", QVariantList{"5_B"}},
                      {"legal_placements", QVariantMap{{"lane", 3}}},
                      {"enemy_reach", "all"}})
        << 0;
    // Good and bad halves are mixed: 5B and 4A exist but their values name no team, "0_" has a
    // team but a castle takes no wash, and the rest lie off the board.
    QTest::newRow("unknown cell keys")
        << state({}, {{"territory", QVariantMap{{"12_Z", "blue"}, {"5_B", 7}, {"4_A", "purple"}, {"0_", "red"}}},
                      {"structures", QVariantMap{{"x", 4}, {"y", tower("red", 13, "Q")}}},
                      {"legal_placements", QVariantList{cell(12, "Z"), QVariantMap{}}},
                      {"enemy_reach", QVariantList{with(cell(14, "E"), {{"move", true}})}}})
        << 0;
  }
  void broken_states_bind_without_ghosts() {
    QFETCH(QVariantMap, state);
    QFETCH(int, tokens);
    Board b;
    // Each highlight is switched on before the bind, so that a broken entry which slipped through
    // would show as a lit cell and not stay hidden behind a switch that is off.
    b.board->set_placement_highlight(true);
    b.board->set_enemy_reach(true);
    b.board->set_move_card("b1");
    b.board->set_attack_card("b1");
    b.board->bind_state(MatchStateView(state));
    QCOMPARE(b.token_count(), tokens);
    // Entries are counted beside the tokens, so a record kept by a cell without a view would be
    // found as well.
    int entries = 0;
    for (BoardCell* c : b.board->cells()) entries += int(c->entries().size());
    QCOMPARE(entries, tokens);
    QCOMPARE(b.lit([](BoardCell* c) {
      return c->placement_lit() || c->is_move_lit() || c->is_target_lit() || !c->reach_look().isEmpty() ||
             c->territory_wash() != BoardCell::WASH_NONE;
    }),
             QStringList{});
  }

  // A board bound to one state and then another must look and read as a board
  // bound to the second alone: whatever it keeps from the first bind (tokens,
  // buildings) is brought up to the new state.
  void a_rebind_matches_a_fresh_bind_data() {
    QTest::addColumn<QVariantMap>("after");
    const QVariantMap structures{{"red_tower_B", tower("red", 7, "B")}};
    // Holds the tower and the round number fixed, so that a row built with it differs from the
    // first state in its cards alone.
    const auto with_cards = [&](const QVariantList& cards) {
      return state(cards, {{"structures", structures}, {"round_number", 2}});
    };
    // These four have to stay the same as the units in the test's `before`; otherwise a row would
    // change more than its name says.
    const QVariantMap b1 = unit("b1", "blue", 4, "A");
    const QVariantMap b2 = unit("b2", "blue", 6, "B", {{"card_type", "archer"}});
    const QVariantMap b3 = unit("b3", "blue", 6, "B");
    const QVariantMap r2 = unit("r2", "red", 8, "C");
    QTest::newRow("the same state") << with_cards({b1, b2, b3, r2});
    QTest::newRow("a unit hurt") << with_cards({with(b1, {{"current_health", 2}}), b2, b3, r2});
    QTest::newRow("a unit spent") << with_cards({with(b1, {{"can_act", false}}), b2, b3, r2});
    QTest::newRow("a unit defending") << with_cards({b1, b2, with(b3, {{"defensive_stance", true}}), r2});
    QTest::newRow("a unit watching") << with_cards({b1, b2, b3, with(r2, {{"watching", true}})});
    QTest::newRow("a unit of another type") << with_cards({b1, with(b2, {{"card_type", "knight"}}), b3, r2});
    QTest::newRow("a unit turned face down") << with_cards({b1, b2, b3, with(r2, {{"card_type", QVariant()}})});
    QTest::newRow("a unit moved") << with_cards({with(b1, {{"lane", 5}}), b2, b3, r2});
    QTest::newRow("a unit joins a cell") << with_cards({b1, b2, b3, with(r2, {{"lane", 6}, {"column", "B"}})});
    QTest::newRow("a unit leaves a cell") << with_cards({b1, b3, r2});
    QTest::newRow("the first of a cell leaves") << with_cards({b1, b2, r2});
    QTest::newRow("a cell's order swapped") << with_cards({b1, b3, b2, r2});
    // b9 looks like b1 and stands on the same cell, so only the id differs: a token matched by its
    // place alone would keep the wrong card.
    QTest::newRow("a unit in another's place") << with_cards({unit("b9", "blue", 4, "A"), b2, b3, r2});
    QTest::newRow("every unit gone") << with_cards({});
    QTest::newRow("a tower hurt") << state(
        {b1, b2, b3, r2},
        {{"structures", QVariantMap{{"red_tower_B", with(tower("red", 7, "B"), {{"current_health", 3}})}}}});
    QTest::newRow("a tower shielded") << state(
        {b1, b2, b3, r2},
        {{"structures",
          QVariantMap{{"red_tower_B", with(tower("red", 7, "B"), {{"shielded_by", QVariantList{"r2"}}})}}}});
    QTest::newRow("a tower gone") << state({b1, b2, b3, r2});
    QTest::newRow("a tower added") << state(
        {b1, b2, b3, r2},
        {{"structures", QVariantMap{{"red_tower_B", tower("red", 7, "B")}, {"blue_tower_A", tower("blue", 3, "A")}}}});
  }
  void a_rebind_matches_a_fresh_bind() {
    QFETCH(QVariantMap, after);
    const QVariantMap before =
        state({unit("b1", "blue", 4, "A"), unit("b2", "blue", 6, "B", {{"card_type", "archer"}}),
               unit("b3", "blue", 6, "B"), unit("r2", "red", 8, "C")},
              {{"structures", QVariantMap{{"red_tower_B", tower("red", 7, "B")}}}, {"round_number", 2}});
    // Both boards have the same default size, which the comparison of whole images at the end
    // needs.
    Board rebound, fresh;
    rebound.board->bind_state(MatchStateView(before));
    rebound.board->bind_state(MatchStateView(after));
    fresh.board->bind_state(MatchStateView(after));
    for (BoardCell* c : fresh.board->cells()) {
      BoardCell* other = rebound.cell(c->objectName());
      QStringList want, got;
      for (Control* v : c->occupant_views()) want << NodePath::path_between(c, v);
      // The views of the two boards are different objects, so they are compared by their paths
      // below the cell, which also checks their names and order.
      for (Control* v : other->occupant_views()) got << NodePath::path_between(other, v);
      QCOMPARE(got, want);
    }
    // Compares every pixel without tolerance, which catches what the paths cannot: an old health
    // value, stance or building left over from the first bind.
    QCOMPARE(rebound.view.grab_image(), fresh.view.grab_image());
  }

  void the_battle_fixture_binds() {
    Board b({1920, 1080});
    const QVariantMap battle = GameStateFixture::load_file(":/data/fixtures/battle.json");
    QVERIFY(!battle.isEmpty());
    b.board->bind_state(MatchStateView(battle));
    // Each card of the fixture has to get one token, so a card dropped for a bad place would show
    // here.
    QCOMPARE(b.token_count(), Rec::list(battle, "cards").size());
    // The board hands back the record it was given, with nothing added or tidied.
    QCOMPARE(b.board->state().record(), battle);
    QCOMPARE(b.cell("Cell_4B")->territory_wash(), BoardCell::WASH_RED);
    QCOMPARE(b.cell("Cell_5B")->territory_wash(), BoardCell::WASH_CONTESTED);
    // Counters count the structures too; the castles stand on their cells with a null column.
    QCOMPARE(b.cell("Cell_5C")->counter()->text(), QString("x2"));
    QCOMPARE(b.cell("Cell_7A")->counter()->text(), QString("x1"));
    QCOMPARE(b.cell("Cell_0")->counter()->text(), QString("x1"));
    // Asked relative to the cell, so the answer concerns the counter's own visibility and not
    // whether something above the cell is hidden.
    QVERIFY(!b.cell("Cell_2B")->counter()->isVisibleTo(b.cell("Cell_2B")));
  }
};

// The class is declared in this source file and not in a header, so the moc output has to be
// included after it; without that the class's meta-object code would be missing.
QTEST_MAIN(TestBoardView)
#include "test_board_view.moc"
