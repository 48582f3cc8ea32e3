// The board's still layers keep pictures (`Foam`, `Structures`, `Cells`), and
// whatever the match screen changes on the board (a bind, a highlight, the
// stack under the pointer, a hit, the board's size, the foam's step) shows on
// the next frame as it shows when those layers are drawn directly.
//
// Each case changes a board on the battle fixture, takes the next frame with
// the pictures, then the same frame with the pictures switched off: the two
// must match, up to the step or two in 255 by which translucent pieces blended
// together in a picture may differ.
//
// The foam steps 8 times a second: a step mends the foam's picture where the
// sprites changed, exactly as taking it whole would draw it, and the window
// repaints only there, not the whole board above the foam.
#include <QPaintEvent>
#include <QtTest>

#include <functional>

#include "BoardStates.h"
#include "board/BoardCell.h"
#include "board/BoardTerracesView.h"
#include "board/LifeDial.h"
#include "board/TinySwordsPack.h"
#include "board/island/TerrainPainter.h"
#include "core/Rec.h"
#include "engine/LayerPicture.h"
#include "engine/ResourceCache.h"
#include "foundation/uikit/UiTokens.h"
#include "state/GameStateFixture.h"
#include "support/TestViewport.h"

using namespace board_states;

namespace {

constexpr int WIDTH = 800, HEIGHT = 400;
// Room around the board, so the foam reaching past the island stays in the window.
constexpr double MARGIN = 60;
// What translucent pieces blended together in a picture may be off by.
constexpr int TOLERANCE = 3;

QVariantMap battle() { return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/battle.json")); }

// The battle with one record of `key` ("cards" by id, "structures" by key) changed.
QVariantMap changed(const QString& key, const QString& id, Fields fields) {
  QVariantMap s = battle();
  if (key == "cards") {
    QVariantList cards = s.value("cards").toList();
    for (QVariant& c : cards)
      if (c.toMap().value("id") == id) c = with(c.toMap(), fields);
    s.insert("cards", cards);
  } else {
    QVariantMap all = s.value(key).toMap();
    all.insert(id, with(all.value(id).toMap(), fields));
    s.insert(key, all);
  }
  return s;
}

QList<Control*> still_layers(BoardTerracesView* b) { return {b->foam_layer(), b->structures_layer(), b->cell_layer()}; }

// One board on the battle fixture, with room around it so the foam reaching
// past the island stays in the window.
struct Stage {
  TestViewport ui{QSize(WIDTH, HEIGHT)};
  Control* holder = nullptr;
  BoardTerracesView* board = nullptr;

  Stage() {
    ui->set_clear_color(UiTokens::WATER);
    holder = new Control(ui.root());
    holder->set_rect(QRectF(MARGIN, MARGIN, WIDTH - 2 * MARGIN, HEIGHT - 2 * MARGIN));
    board = new BoardTerracesView(holder);
    bind(board, battle());
  }
  static void bind(BoardTerracesView* b, const QVariantMap& s) {
    b->bind_state(MatchStateView(s));
    b->settle_village(false);
    b->settle_structures(false);
  }
  // The frame as it looks with the still layers drawn directly.
  QImage direct() {
    for (Control* layer : still_layers(board)) layer->graphicsEffect()->setEnabled(false);
    const QImage frame = ui->grab_image();
    for (Control* layer : still_layers(board)) layer->graphicsEffect()->setEnabled(true);
    return frame;
  }
  int renders() const {
    int n = 0;
    for (Control* layer : still_layers(board)) n += LayerPicture::of(layer)->render_count();
    return n;
  }
};

using Change = std::function<void(BoardTerracesView*, Control* holder, TestViewport&)>;

// What the window repaints.
class PaintWatch : public QObject {
public:
  QRegion painted;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return QObject::eventFilter(watched, event);
  }
};

void deliver_paints() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

qint64 area(const QRegion& region) {
  qint64 n = 0;
  for (const QRect& r : region) n += qint64(r.width()) * r.height();
  return n;
}

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestBoardPictures : public QObject {
  Q_OBJECT

private slots:
  void the_still_layers_keep_pictures();
  void a_frame_with_nothing_new_draws_no_picture();
  void a_change_shows_on_the_next_frame_data();
  void a_change_shows_on_the_next_frame();
  void a_foam_step_mends_the_picture_and_repaints_only_the_foam();
  void a_dial_told_the_same_health_draws_no_picture();
  void terrain_sheets_are_let_go_once_cut();
};

void TestBoardPictures::the_still_layers_keep_pictures() {
  TestViewport ui({800, 400});
  auto* b = new BoardTerracesView(ui.root());
  for (Control* layer : still_layers(b)) QVERIFY2(LayerPicture::of(layer), qPrintable(layer->objectName()));
  // Something moves in these on every frame: ducks bob, fires burn.
  for (Control* layer : {b->decor_layer(), b->structure_fx_layer()}) QVERIFY(!LayerPicture::of(layer));
}

void TestBoardPictures::a_frame_with_nothing_new_draws_no_picture() {
  Stage p;
  p.ui->grab_image();
  const int renders = p.renders();
  QCOMPARE(renders, 3);
  // 100 ms: the fires and the ducks move, the foam (8 steps a second) does not.
  for (int i = 0; i < 5; ++i) {
    p.ui.frame(20);
    p.ui->grab_image();
  }
  QCOMPARE(p.renders(), renders);
}

void TestBoardPictures::a_change_shows_on_the_next_frame_data() {
  QTest::addColumn<Change>("change");
  QTest::newRow("a unit moves") << Change([](BoardTerracesView* b, Control*, TestViewport&) {
    Stage::bind(b, changed("cards", "blue-4", {{"lane", 7}, {"column", "C"}}));
  });
  QTest::newRow("a unit loses health") << Change([](BoardTerracesView* b, Control*, TestViewport&) {
    Stage::bind(b, changed("cards", "blue-4", {{"current_health", 1}}));
  });
  QTest::newRow("a tower loses health") << Change([](BoardTerracesView* b, Control*, TestViewport&) {
    Stage::bind(b, changed("structures", "red_tower_A", {{"current_health", 3}}));
  });
  QTest::newRow("a tower falls") << Change([](BoardTerracesView* b, Control*, TestViewport&) {
    Stage::bind(b, changed("structures", "red_tower_A", {{"current_health", 0}, {"is_destroyed", true}}));
  });
  QTest::newRow("a unit selected") << Change(
      [](BoardTerracesView* b, Control*, TestViewport&) { b->set_selected_card_id("blue-4"); });
  QTest::newRow("the placements lit") << Change([](BoardTerracesView* b, Control*, TestViewport&) {
    QVariantMap s = battle();
    s.insert("legal_placements", QVariantList{cell(1, "A"), cell(2, "B"), cell(3, "C")});
    Stage::bind(b, s);
    b->set_placement_highlight(true);
  });
  // The match screen lights the stack under the pointer.
  QTest::newRow("a stack under the pointer")
      << Change([](BoardTerracesView* b, Control*, TestViewport&) { b->set_crowd_cell(5, "B"); });
  QTest::newRow("a unit's moves lit") << Change([](BoardTerracesView* b, Control*, TestViewport&) {
    Stage::bind(b, changed("cards", "blue-4", {{"legal_moves", QVariantList{cell(7, "B"), cell(8, "C")}}}));
    b->set_move_card("blue-4");
  });
  QTest::newRow("the enemy's reach shown")
      << Change([](BoardTerracesView* b, Control*, TestViewport&) { b->set_enemy_reach(true); });
  QTest::newRow("a log entry's cells lit") << Change([](BoardTerracesView* b, Control*, TestViewport&) {
    b->set_log_cells(CellView::list_of({cell(5, "B"), cell(6, "A")}));
  });
  QTest::newRow("the board resized") << Change(
      [](BoardTerracesView*, Control* holder, TestViewport&) { holder->set_size(holder->size_value() * 0.7); });
  QTest::newRow("the foam steps") << Change([](BoardTerracesView*, Control*, TestViewport& ui) { ui.frame(130); });
  QTest::newRow("a hit counts a tower's dial down") << Change([](BoardTerracesView* b, Control*, TestViewport&) {
    const QVariantMap before = battle();
    const QVariantMap after = changed("structures", "red_tower_A", {{"current_health", 4}});
    Stage::bind(b, after);
    b->play_motion(BoardView::motion_changes(BoardView::motion_picture(MatchStateView(before)),
                                             BoardView::motion_picture(MatchStateView(after))),
                   "blue");
    b->pin_motion_clock(0.0);
  });
}

void TestBoardPictures::a_change_shows_on_the_next_frame() {
  QFETCH(Change, change);
  Stage p;
  const QImage before = p.ui->grab_image();
  const int renders = p.renders();
  change(p.board, p.holder, p.ui);
  const QImage after = p.ui->grab_image();
  QVERIFY2(TestViewport::differing(before, after, TOLERANCE) > 0, "the change is not visible at all");
  QCOMPARE(TestViewport::differing(after, p.direct(), TOLERANCE), 0);
  QVERIFY(p.renders() > renders);
}

void TestBoardPictures::a_foam_step_mends_the_picture_and_repaints_only_the_foam() {
  Stage p;
  QVERIFY(p.ui.exposed());
  p.ui.frame(16);
  deliver_paints();
  p.ui->viewport()->repaint();
  LayerPicture* foam = LayerPicture::of(p.board->foam_layer());
  const int whole = foam->whole_render_count(), renders = foam->render_count();
  PaintWatch watch;
  p.ui->viewport()->installEventFilter(&watch);
  // Steps of the foam, with the ducks and the fires moving between them.
  for (int i = 0; i < 12; ++i) {
    p.ui.frame(i % 3 ? 40 : 130);
    deliver_paints();
  }
  p.ui->viewport()->removeEventFilter(&watch);
  QCOMPARE(foam->whole_render_count(), whole);
  QVERIFY(foam->render_count() >= renders + 4);
  // The foam lies in a band along the shores: the steps (and the ducks and
  // fires between them) repaint about half the board here, not all of it.
  const QRect board = p.board->mapRectToScene(p.board->rect()).toAlignedRect();
  QVERIFY2(area(watch.painted & board) * 3 < qint64(board.width()) * board.height() * 2,
           qPrintable(QString::number(area(watch.painted & board))));
  // The mended picture is the one taken whole, to the pixel.
  const QImage mended = p.ui->grab_image();
  QCOMPARE(foam->whole_render_count(), whole);
  p.board->foam_layer()->update();
  QCOMPARE(TestViewport::differing(mended, p.ui->grab_image()), 0);
  QCOMPARE(foam->whole_render_count(), whole + 1);
  // And what drawing the foam directly shows, up to blending.
  QCOMPARE(TestViewport::differing(p.ui->grab_image(), p.direct(), TOLERANCE), 0);
}

void TestBoardPictures::a_dial_told_the_same_health_draws_no_picture() {
  Stage p;
  p.ui->grab_image();
  const int renders = p.renders();
  // Every bind tells every dial its health; one that shows the same is not
  // drawn again, nor the cells' picture retaken for it.
  QList<LifeDial*> dials;
  std::function<void(Control*)> find = [&](Control* at) {
    if (auto* dial = qobject_cast<LifeDial*>(at)) dials.append(dial);
    for (Control* child : at->child_controls()) find(child);
  };
  find(p.board);
  QVERIFY(dials.size() > 4);
  for (LifeDial* dial : dials) dial->set_health(dial->real_value(), dial->maximum(), dial->team());
  p.ui->grab_image();
  QCOMPARE(p.renders(), renders);
  // One that changed still shows on the next frame.
  dials.first()->set_health(dials.first()->real_value() + 1, dials.first()->maximum() + 1, dials.first()->team());
  p.ui->grab_image();
  QVERIFY(p.renders() > renders);
}

void TestBoardPictures::terrain_sheets_are_let_go_once_cut() {
  Stage p;
  const QImage first = p.ui->grab_image();
  // The board drew its terrain from tiles; no sheet it cut them from is kept.
  int sheets = 0;
  for (const QStringList& paths : {TerrainPainter::TILES(), TerrainPainter::BLOBS(), TerrainPainter::ELEVATED()})
    for (const QString& path : paths) {
      QVERIFY2(!ResourceCache::keeps_whole(path), qPrintable(path));
      if (ResourceCache::keeps_region(path, QRect(0, 0, TinySwordsPack::TILE_SIZE, TinySwordsPack::TILE_SIZE)))
        ++sheets;
    }
  QVERIFY(sheets > 3);
  // A board built afterwards draws the same from the kept tiles.
  Stage again;
  QCOMPARE(TestViewport::differing(again.ui->grab_image(), first), 0);
}

QTEST_MAIN(TestBoardPictures)
#include "test_board_pictures.moc"
