// The terraced island's grid: how wide each board tile is, where every cell
// stands in world pixels, the anchor rows of scenery, how the island fits
// into a board of any size, and how large the tile numbers are drawn.

#include <QtTest>

#include "board/island/IslandGeometry.h"
#include "foundation/settings/SettingsStore.h"
#include "support/MemorySettings.h"

// Pins the island's layout arithmetic to literal numbers, from squares and tile edges to cell
// rectangles, scaling and label sizes. Qt Test runs each _data function first and then its partner
// slot once per row, and QFETCH reads the columns by name. The geometry functions take no settings
// argument, so the text size reaches them through one settings store that all the slots share.
class TestIslandGeometry : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // Qt Test calls this before every slot and every data row, so the 130 % row below cannot leak
  // its text size into later checks.
  void init() { _store->set_value("text_size", 100); }

  void the_island_is_24_by_9_squares() {
    // A square is 64 px: 24 × 64 = 1536 and 9 × 64 = 576. A 128 px cell is two squares each way.
    QCOMPARE(IslandGeometry::island_tiles(), QPoint(24, 9));
    QCOMPARE(IslandGeometry::world_size(), QPointF(1536, 576));
    QCOMPARE(IslandGeometry::CELL, QSizeF(128, 128));
    QCOMPARE(IslandGeometry::CASTLE_GROUND_Y, 368.0);
  }

  void board_tiles_have_their_west_edges() {
    // The end tiles are 192 px wide and the nine between them 128 px. The twelfth entry, for lane
    // 11, is no tile's west edge but the island's east edge.
    const QList<double> edges = {0, 192, 320, 448, 576, 704, 832, 960, 1088, 1216, 1344, 1536};
    for (int lane = 0; lane <= 11; ++lane) QCOMPARE(IslandGeometry::lane_x(lane), edges[lane]);
    // A negative lane is held at the west edge instead of running off to the left.
    QCOMPARE(IslandGeometry::lane_x(-3), 0.0);
    // Any number but the two castles counts as an ordinary tile.
    QCOMPARE(IslandGeometry::lane_tiles(0), 3);
    QCOMPARE(IslandGeometry::lane_tiles(10), 3);
    QCOMPARE(IslandGeometry::lane_tiles(5), 2);
    QCOMPARE(IslandGeometry::lane_tiles(11), 2);
    QCOMPARE(IslandGeometry::lane_tiles(-1), 2);
  }

  void cells_stand_on_their_rows_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QRectF>("rect");
    // An empty column means a castle cell: three squares wide and the full height of the island.
    QTest::newRow("Cell_0") << 0 << "" << QRectF(0, 0, 192, 576);
    QTest::newRow("Cell_1A") << 1 << "A" << QRectF(192, 0, 128, 128);
    // Rows A, B and C start at y 0, 192 and 448. They are not evenly spaced, because the cliff
    // lies between A and B and the river between B and C.
    QTest::newRow("Cell_5B") << 5 << "B" << QRectF(704, 192, 128, 128);
    QTest::newRow("Cell_9C") << 9 << "C" << QRectF(1216, 448, 128, 128);
    QTest::newRow("Cell_10") << 10 << "" << QRectF(1344, 0, 192, 576);
    // A letter that is no lane falls back to the top row; no board cell has one.
    QTest::newRow("lane D") << 4 << "D" << QRectF(576, 0, 128, 128);
  }
  void cells_stand_on_their_rows() {
    QFETCH(int, lane);
    QFETCH(QString, column);
    QFETCH(QRectF, rect);
    QCOMPARE(IslandGeometry::_cell_rect(lane, column), rect);
  }

  void anchor_rows_start_where_the_rows_do_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QPointF>("point");
    // Lane 10 starts at x 1344 and the cliff at y 128, so the offset gives 1344 + 126 = 1470 and
    // 128 + 52 = 180.
    QTest::newRow("castle cliff") << 10 << "cliff" << QPointF(126, 52) << QPointF(1470, 180);
    QTest::newRow("A") << 1 << "A" << QPointF(0, 0) << QPointF(192, 0);
    QTest::newRow("B") << 2 << "B" << QPointF(10, 5) << QPointF(330, 197);
    QTest::newRow("river") << 3 << "river" << QPointF(0, 0) << QPointF(448, 320);
    // Offsets may be negative and are not clamped: this point lies 4 px west of the island.
    QTest::newRow("C") << 0 << "C" << QPointF(-4, 8) << QPointF(-4, 456);
  }
  void anchor_rows_start_where_the_rows_do() {
    QFETCH(int, lane);
    QFETCH(QString, row);
    QFETCH(QPointF, at);
    QFETCH(QPointF, point);
    QCOMPARE(IslandGeometry::anchor_point(lane, row, at), point);
  }

  void the_island_fits_in_whole_steps_data() {
    QTest::addColumn<QSizeF>("board");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("world_at");
    QTest::newRow("its own size") << QSizeF(1536, 576) << 1.0 << QPointF(0, 0);
    QTest::newRow("half as wide") << QSizeF(768, 576) << 0.5 << QPointF(0, 144);
    // Width decides: 1000 / 1536 is about 0.651, brought down to 0.65. The height left over is 600
    // - 374.4 = 225.6, and half of it, 112.8, is cut to 112 so the island starts on a whole pixel.
    QTest::newRow("1000 x 600") << QSizeF(1000, 600) << 0.65 << QPointF(0, 112);
    QTest::newRow("never above 1") << QSizeF(3000, 2000) << 1.0 << QPointF(732, 712);
    QTest::newRow("full HD") << QSizeF(1920, 1080) << 1.0 << QPointF(192, 252);
    QTest::newRow("smallest fit") << QSizeF(384, 144) << 0.25 << QPointF(0, 0);
    // At the lowest scale the island is 384 × 144, larger than this board. It stays centred, so
    // the position goes negative: (200 - 384) / 2 = -92.
    QTest::newRow("overflows at 0.25") << QSizeF(200, 100) << 0.25 << QPointF(-92, -22);
    QTest::newRow("no size") << QSizeF(0, 0) << 0.25 << QPointF(-192, -72);
  }
  void the_island_fits_in_whole_steps() {
    QFETCH(QSizeF, board);
    QFETCH(double, scale);
    QFETCH(QPointF, world_at);
    const double fitted = IslandGeometry::fit_scale(board);
    QVERIFY2(qFuzzyCompare(fitted, scale), qPrintable(QString::number(fitted)));
    QCOMPARE(IslandGeometry::fit_position(board, fitted), world_at);
  }

  void tile_numbers_keep_their_screen_size_data() {
    QTest::addColumn<int>("text_size");
    QTest::addColumn<double>("screen_scale");
    QTest::addColumn<int>("font");
    QTest::newRow("100 % at 0.5") << 100 << 0.5 << 30;
    QTest::newRow("100 % at 1") << 100 << 1.0 << 15;
    // 15 / 0.65 is about 23.1, which goes up to 24.
    QTest::newRow("100 % at 0.65 rounds up") << 100 << 0.65 << 24;
    // The text size is applied and rounded first: 15 × 1.3 = 19.5 becomes 20, then 20 / 0.5 = 40.
    // Rounding only at the end would give 39.
    QTest::newRow("130 % at 0.5") << 130 << 0.5 << 40;
    // The floor of 0.01 keeps a zero scale from dividing by zero: 15 / 0.01 = 1500.
    QTest::newRow("no scale counts as 0.01") << 100 << 0.0 << 1500;
  }
  void tile_numbers_keep_their_screen_size() {
    QFETCH(int, text_size);
    QFETCH(double, screen_scale);
    QFETCH(int, font);
    _store->set_value("text_size", text_size);
    QCOMPARE(IslandGeometry::lane_label_font_size(screen_scale), font);
  }

  void a_tile_number_stands_over_its_tile() {
    // The box is 4 px taller than the font and ends 2 px above the island's top edge: for font 30
    // it is 34 high and starts at -36. Its width is that of the tile.
    QCOMPARE(IslandGeometry::lane_label_rect(3, 30), QRectF(448, -36, 128, 34));
    QCOMPARE(IslandGeometry::lane_label_rect(10, 15), QRectF(1344, -21, 192, 19));
  }
};

QTEST_MAIN(TestIslandGeometry)
#include "test_island_geometry.moc"
