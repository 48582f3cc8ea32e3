// The island's terrain: autotile codes worked out from small grids, the
// river's course and the feet of the props floating on it, the tile set, the
// painting of ground, plateau, cliff and stairs with its edge variants, and
// the painted layer that is drawn from one cached picture.

#include <QtTest>

#include "board/island/IslandGround.h"
#include "board/island/IslandTerrain.h"
#include "board/island/TerrainGrid.h"
#include "board/island/TerrainLayer.h"
#include "board/island/TerrainPainter.h"
#include "engine/StableRandom.h"
#include "support/TestViewport.h"

namespace {

// The ground and elevated layers of a grid painted once.
struct Painted {
  // The members are declared below the constructor but are built before its body runs, so both
  // layers exist when they get the tile set and when paint() writes into them. Both get the same
  // set, which lets a source number read from one layer be compared with one from the other.
  explicit Painted(const TerrainGrid& grid) {
    const auto tiles = TerrainPainter::build_tileset();
    ground.set_tile_set(tiles);
    elevated.set_tile_set(tiles);
    painter.paint(grid, &ground, &elevated);
  }
  TerrainLayer ground;
  TerrainLayer elevated;
  // Kept after painting because it remembers the pick made for a straight edge square and because
  // its generator stays where painting left it. The edge tests read the first and go on drawing
  // from the second.
  IslandGround painter;
};

const TerrainGrid& island() {
  // Built on the first call and handed out by const reference, so the tests share one grid and
  // can't change it for each other.
  static const TerrainGrid g = TerrainGrid::island();
  return g;
}

}  // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row; the others run once. The class has no fields: a test that paints makes its own layers and
// painter, so picks drawn in one can't shift those of the next.
class TestIslandTerrain : public QObject {
  Q_OBJECT
private slots:
  void axis_codes_data();
  void axis_codes();
  void ground_codes_from_small_grids_data();
  void ground_codes_from_small_grids();
  void raised_codes_from_a_small_grid();
  void edge_variants_and_their_counts_data();
  void edge_variants_and_their_counts();
  void ground_keys_by_board_tile();

  void river_course_by_column_data();
  void river_course_by_column();
  void river_feet_from_small_grids_data();
  void river_feet_from_small_grids();
  void island_ground_codes_data();
  void island_ground_codes();

  void tile_set_sources();
  void island_raised_layer();
  void neighbouring_edge_squares_never_share_a_look();
  void corner_squares_draw_nothing_from_the_edge_generator();
  void every_painted_tile_exists_in_the_set();
  void painting_is_the_same_on_every_run();

  void layer_paints_once_and_rescales_only_with_the_zoom();
};

void TestIslandTerrain::axis_codes_data() {
  QTest::addColumn<bool>("low");
  QTest::addColumn<bool>("high");
  QTest::addColumn<int>("code");
  // low says that the neighbour with the smaller coordinate, west or north, is joined to the
  // square, and high says the same of the one with the larger. A side that isn't joined gets a
  // rim.
  QTest::newRow("both sides joined: the middle") << true << true << 1;
  QTest::newRow("only the high side: the west or north rim") << false << true << 0;
  QTest::newRow("only the low side: the east or south rim") << true << false << 2;
  QTest::newRow("neither: a strip one square across") << false << false << 3;
}

void TestIslandTerrain::axis_codes() {
  QFETCH(bool, low);
  QFETCH(bool, high);
  QFETCH(int, code);
  QCOMPARE(TerrainPainter::_blob_axis(low, high), code);
  QCOMPARE(TerrainPainter::blob_coords(low, high, low, high), QPoint(code, code));
  // The second axis gets the flags the other way round, so mixing up x and y would show. With low
  // false and high true, x is 5 + 0 and y is the code of (true, false), which is 2, giving (5, 2).
  // The 5 moves the four column codes to columns 5 to 8.
  QCOMPARE(TerrainPainter::elevated_coords(low, high, high, low),
           QPoint(5 + code, TerrainPainter::_blob_axis(high, low)));
}

void TestIslandTerrain::ground_codes_from_small_grids_data() {
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QPoint>("square");
  QTest::addColumn<QPoint>("code");
  // Land ringed by water gives corner, edge and interior codes from one grid. Square (1, 1) has
  // water to the west and north and land on its other two sides, so both axes give 0; (3, 3) is
  // the opposite case and gives 2 on both.
  const QStringList block = {"~~~~~", "~...~", "~...~", "~...~", "~~~~~"};
  QTest::newRow("3x3 block: interior") << block << QPoint(2, 2) << QPoint(1, 1);
  QTest::newRow("3x3 block: north-west corner") << block << QPoint(1, 1) << QPoint(0, 0);
  QTest::newRow("3x3 block: north edge") << block << QPoint(2, 1) << QPoint(1, 0);
  QTest::newRow("3x3 block: south-east corner") << block << QPoint(3, 3) << QPoint(2, 2);
  QTest::newRow("3x3 block: west edge") << block << QPoint(1, 2) << QPoint(0, 1);
  QTest::newRow("a lone square is a strip both ways")
      << QStringList{"~~~", "~.~", "~~~"} << QPoint(1, 1) << QPoint(3, 3);
  // A square off the grid doesn't join, just like water. Here (2, 0) has land on both sides, code
  // 1, and nothing above or below, code 3. The west end in the next row also lacks its west
  // neighbour, so its x code drops to 0.
  QTest::newRow("a row: its middle square") << QStringList{"....."} << QPoint(2, 0) << QPoint(1, 3);
  QTest::newRow("a row's west end, at the grid's edge") << QStringList{"....."} << QPoint(0, 0) << QPoint(0, 3);
  QTest::newRow("a column between water") << QStringList{"~.~", "~.~", "~.~"} << QPoint(1, 1) << QPoint(3, 1);
  // Plateau, cliff and stairs are land like any ground.
  QTest::newRow("raised squares count as land") << QStringList{"PPP", "C.C", "..."} << QPoint(1, 1) << QPoint(1, 1);
}

void TestIslandTerrain::ground_codes_from_small_grids() {
  QFETCH(QStringList, rows);
  QFETCH(QPoint, square);
  QFETCH(QPoint, code);
  // The square's x is the place of the character within a string and its y the index of the
  // string.
  QCOMPARE(IslandGround::ground_code(TerrainGrid::from_rows(rows), square.x(), square.y()), code);
}

void TestIslandTerrain::raised_codes_from_a_small_grid() {
  // A plateau two rows deep over a cliff, a stair down to the west at its
  // west end and one down to the east at its east end.
  const TerrainGrid g = TerrainGrid::from_rows({"..PPPP..",  //
                                                ".WPPPPE.",  //
                                                ".WCCCCE.",  //
                                                "........"});
  QCOMPARE(IslandGround::plateau_code(g, 2, 0), QPoint(5, 0));  // north-west corner: no stair on row 0
  QCOMPARE(IslandGround::plateau_code(g, 3, 0), QPoint(6, 0));  // north edge
  QCOMPARE(IslandGround::plateau_code(g, 5, 0), QPoint(7, 0));  // north-east corner
  // A stair beside the plateau joins it, but the cliff below does not. At (2, 1) the W to the west
  // and the P to the east give 5 + 1, while the P above and the C below give 2. Without the stair
  // this would be the corner (5, 2).
  QCOMPARE(IslandGround::plateau_code(g, 2, 1), QPoint(6, 2));  // the stair joins the south rim
  QCOMPARE(IslandGround::plateau_code(g, 5, 1), QPoint(6, 2));
  QCOMPARE(IslandGround::_cliff_coords(g, 3, 2), QPoint(6, 4));  // middle face over land
  QCOMPARE(IslandGround::_cliff_coords(g, 2, 2), QPoint(6, 4));  // stairs join the cliff too
  QCOMPARE(IslandGround::stair_code(g, 1, 1), QPoint(0, 4));     // west stair: top
  QCOMPARE(IslandGround::stair_code(g, 1, 2), QPoint(0, 5));     // and foot
  QCOMPARE(IslandGround::stair_code(g, 6, 1), QPoint(3, 4));     // east stair
  QCOMPARE(IslandGround::stair_code(g, 6, 2), QPoint(3, 5));
  // A cliff with no plateau beside it is a strip face.
  QCOMPARE(IslandGround::_cliff_coords(TerrainGrid::from_rows({".C."}), 1, 0), QPoint(8, 4));
  // The first two flags are the joins to the west and east, so x is 5 + 1. The third selects row 5
  // instead of the row 4 used by the faces above, which stand over land.
  QCOMPARE(TerrainPainter::cliff_coords(true, true, true), QPoint(6, 5));
}

void TestIslandTerrain::edge_variants_and_their_counts_data() {
  QTest::addColumn<QPoint>("code");
  QTest::addColumn<bool>("elevated");
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("pick");
  QTest::addColumn<QPoint>("tile");
  // The count includes the base tile, so 5 means picks 0 to 4. Pick 0 gives the code itself; a
  // higher pick n gives column n - 1 on the row of its side: 4 north, 5 south, 6 west, 7 east.
  // Pick 4 on the south edge is therefore (3, 5).
  QTest::newRow("ground north edge, base") << QPoint(1, 0) << false << 5 << 0 << QPoint(1, 0);
  QTest::newRow("ground north edge, variant 1") << QPoint(1, 0) << false << 5 << 1 << QPoint(0, 4);
  QTest::newRow("ground south edge, variant 4") << QPoint(1, 2) << false << 5 << 4 << QPoint(3, 5);
  QTest::newRow("ground west edge, variant 2") << QPoint(0, 1) << false << 5 << 2 << QPoint(1, 6);
  QTest::newRow("ground east edge, variant 3") << QPoint(2, 1) << false << 5 << 3 << QPoint(2, 7);
  // Where the count is 1 the pick has no effect: 3 on a corner still gives the corner tile.
  QTest::newRow("a corner has no variants") << QPoint(0, 0) << false << 1 << 3 << QPoint(0, 0);
  QTest::newRow("the interior has none") << QPoint(1, 1) << false << 1 << 2 << QPoint(1, 1);
  // On the elevated sheet the variant columns start at 5, so pick 4 lands in column 5 + 3 = 8. The
  // rows are 6 north, 7 south, 9 west and 10 east, with row 8 left to the cliff variants. The
  // south rim has one variant fewer, hence its count of 4.
  QTest::newRow("plateau north edge, variant 4") << QPoint(6, 0) << true << 5 << 4 << QPoint(8, 6);
  QTest::newRow("plateau south edge: three variants") << QPoint(6, 2) << true << 4 << 3 << QPoint(7, 7);
  QTest::newRow("plateau west edge") << QPoint(5, 1) << true << 5 << 1 << QPoint(5, 9);
  QTest::newRow("plateau east edge") << QPoint(7, 1) << true << 5 << 2 << QPoint(6, 10);
  QTest::newRow("plateau corner") << QPoint(5, 0) << true << 1 << 2 << QPoint(5, 0);
}

void TestIslandTerrain::edge_variants_and_their_counts() {
  QFETCH(QPoint, code);
  QFETCH(bool, elevated);
  QFETCH(int, count);
  QFETCH(int, pick);
  QFETCH(QPoint, tile);
  QCOMPARE(TerrainPainter::edge_variant_count(code, elevated), count);
  const QPoint got =
      elevated ? TerrainPainter::elevated_edge_variant(code, pick) : TerrainPainter::blob_edge_variant(code, pick);
  QCOMPARE(got, tile);
}

void TestIslandTerrain::ground_keys_by_board_tile() {
  QCOMPARE(TerrainPainter::ground_tiles(0), QStringList({"grass_a", "grass_b"}));
  // A tile number below the first one gets the same grounds as tile 0.
  QCOMPARE(TerrainPainter::ground_tiles(-4), QStringList({"grass_a", "grass_b"}));
  QCOMPARE(TerrainPainter::ground_tiles(5), QStringList({"cobble_a", "cobble_b"}));
  const QStringList dirt = TerrainPainter::ground_tiles(6);
  // Repeats make plain dirt 10 of the 12 entries. The places of the two cracks are pinned as well
  // as the counts, because moving one would change which key a given index into the list yields.
  QCOMPARE(dirt.size(), 12);
  QCOMPARE(dirt.count("dirt"), 10);
  QCOMPARE(dirt[3], QString("dirt_crack_a"));
  QCOMPARE(dirt[10], QString("dirt_crack_b"));
  QCOMPARE(TerrainPainter::ground_tiles(8), QStringList({"dirt_cracked_a", "sand_a", "sand_b"}));
  QCOMPARE(TerrainPainter::ground_tiles(14), QStringList({"sand_a", "sand_b"}));
  // The number acts as two bits here: 3 mirrors both ways, 2 vertically alone.
  QCOMPARE(TerrainPainter::flip_flags("sand_a", 3), TerrainLayer::FLIP_H | TerrainLayer::FLIP_V);
  QCOMPARE(TerrainPainter::flip_flags("grass_b", 2), TerrainLayer::FLIP_V);
  // The cliff variant under a varied south rim, and the plain face otherwise.
  QCOMPARE(TerrainPainter::cliff_variant({6, 4}, 2), QPoint(6, 8));
  // The pick is the one made for the rim above: pick 2 gives the rim (6, 7) and the face (6, 8),
  // in the same column. The end face (5, 4) has no variants and comes back unchanged whatever the
  // pick.
  QCOMPARE(TerrainPainter::cliff_variant({5, 4}, 2), QPoint(5, 4));
  QCOMPARE(TerrainPainter::cliff_variant({6, 4}, 0), QPoint(6, 4));
}

void TestIslandTerrain::river_course_by_column_data() {
  QTest::addColumn<int>("tx");
  QTest::addColumn<QList<int>>("water");  // rows 0..8 that are river
  // Entry 0 is column 3 and entry 17 is column 20, which is why the loop adds 3. Entry 8, {4, 5},
  // is column 11, whose foot is expected further down. A change to the river's course also touches
  // the feet and ground codes listed below.
  const QList<QList<int>> rows = {{5, 6}, {5, 6}, {5, 6, 7}, {6},    {6},    {6}, {4, 5, 6}, {5, 6}, {4, 5},
                                  {5},    {5},    {5, 6, 7}, {5, 6}, {6, 7}, {6}, {5, 6},    {5, 6}, {5, 6}};
  for (int local = 0; local < rows.size(); ++local)
    QTest::newRow(qPrintable(QString("column %1").arg(local + 3))) << local + 3 << rows[local];
  QTest::newRow("the blue castle's columns are land") << 1 << QList<int>();
  QTest::newRow("the red castle's columns are land") << 22 << QList<int>();
}

void TestIslandTerrain::river_course_by_column() {
  QFETCH(int, tx);
  QFETCH(QList<int>, water);
  for (int ty = 0; ty < 9; ++ty) {
    // Within rows 0 to 8 land is exactly what is not river. The painted ground depends on this:
    // its cell count has to equal the number of land squares.
    QCOMPARE(IslandTerrain::_is_river(tx, ty), water.contains(ty));
    QCOMPARE(IslandTerrain::_is_land(tx, ty), !water.contains(ty));
  }
}

void TestIslandTerrain::river_feet_from_small_grids_data() {
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<int>("tx");
  QTest::addColumn<QPointF>("foot");
  const QStringList channel = {".....", ".....", ".....", ".....", "..~..", "..~..", ".~~..", ".....", "....."};
  // The foot is the centre of the column, halfway down its water. Column 2 gives x = 2 × 64 + 32 =
  // 160; rows 4 to 6 span 256 to 448, so y is 352, or 5.5 × 64.
  QTest::newRow("water in rows 4 to 6") << channel << 2 << QPointF(160, 5.5 * 64);
  QTest::newRow("one water row") << channel << 1 << QPointF(96, 6.5 * 64);
  // A column without water in the rows that count still gets a foot, in the middle of rows 5 and
  // 6: (320 + 448) / 2 = 384.
  QTest::newRow("no water: rows 5 and 6") << channel << 4 << QPointF(288, 384);
  QTest::newRow("water outside rows 4 to 7 does not count")
      << QStringList{"~", "~", "~", ".", ".", ".", ".", ".", "~"} << 0 << QPointF(32, 384);
  QTest::newRow("the island: column 11 has water in rows 4 and 5") << QStringList() << 11 << QPointF(736, 320);
  QTest::newRow("the island: a castle column") << QStringList() << 0 << QPointF(32, 384);
}

void TestIslandTerrain::river_feet_from_small_grids() {
  QFETCH(QStringList, rows);
  QFETCH(int, tx);
  QFETCH(QPointF, foot);
  // An empty list stands for the island's own grid, for which IslandTerrain's answer must agree
  // with the grid's.
  const TerrainGrid g = rows.isEmpty() ? island() : TerrainGrid::from_rows(rows);
  QCOMPARE(g.river_foot(tx), foot);
  if (rows.isEmpty()) QCOMPARE(IslandTerrain::_river_foot(tx), foot);
}

void TestIslandTerrain::island_ground_codes_data() {
  QTest::addColumn<QPoint>("square");
  QTest::addColumn<QPoint>("code");
  // Columns 9 and 11 have water in row 4, so x is 3. Row 3 above is land and row 5 below is river,
  // so y is 2.
  QTest::newRow("(10, 4): land between two north inlets") << QPoint(10, 4) << QPoint(3, 2);
  QTest::newRow("(15, 7): between south inlets, water above") << QPoint(15, 7) << QPoint(3, 0);
  // Column 5's river reaches row 7 and row 9 is off the grid, so nothing joins above or below and
  // y is 3. Land to the west and east makes x 1.
  QTest::newRow("(5, 8) over the edge below an inlet") << QPoint(5, 8) << QPoint(1, 3);
  QTest::newRow("(14, 8)") << QPoint(14, 8) << QPoint(1, 3);
  QTest::newRow("(16, 8)") << QPoint(16, 8) << QPoint(1, 3);
  QTest::newRow("north-west corner") << QPoint(0, 0) << QPoint(0, 0);
  QTest::newRow("north-east corner") << QPoint(23, 0) << QPoint(2, 0);
  QTest::newRow("south-west corner") << QPoint(0, 8) << QPoint(0, 2);
  QTest::newRow("south-east corner") << QPoint(23, 8) << QPoint(2, 2);
  QTest::newRow("the west column between the corners") << QPoint(0, 4) << QPoint(0, 1);
  QTest::newRow("the east column between the corners") << QPoint(23, 6) << QPoint(2, 1);
}

void TestIslandTerrain::island_ground_codes() {
  QFETCH(QPoint, square);
  QFETCH(QPoint, code);
  QCOMPARE(IslandGround::ground_code(island(), square.x(), square.y()), code);
}

void TestIslandTerrain::tile_set_sources() {
  const auto tiles = TerrainPainter::build_tileset();
  // Three blocks of ten, one source per ground key in each: fill tiles from 0, ground edge sheets
  // from 10, elevated sheets from 20. The id helpers below add the key's place to the start of its
  // block, so "sand_b", key 9, has the edge sheet 19.
  QCOMPARE(tiles->source_count(), 30);
  QCOMPARE(tiles->tile_size(), 64);
  for (int i = 0; i < 10; ++i) {
    QCOMPARE(tiles->tiles(i), QList<QPoint>({QPoint(0, 0)}));
    // 16 codes, four per axis, and four variants for each of the four sides make 32.
    QCOMPARE(tiles->tile_count(10 + i), 32);
    // The elevated tiles seen in these tests add up to 46: 16 plateau codes, 8 cliff faces, 4
    // stair tiles, 4 + 3 + 4 + 4 edge variants and 3 cliff variants.
    QCOMPARE(tiles->tile_count(20 + i), 46);
    QVERIFY2(!tiles->texture(i).isNull() && !tiles->texture(10 + i).isNull() && !tiles->texture(20 + i).isNull(),
             qPrintable(tiles->source_path(i)));
  }
  QVERIFY(tiles->has_tile(20, {0, 5}));
  QVERIFY(tiles->has_tile(20, {7, 8}));
  QVERIFY(!tiles->has_tile(20, {8, 7}));  // the elevated south edge has three variants only
  QVERIFY(!tiles->has_tile(20, {1, 4}));
  QCOMPARE(TerrainPainter::source_id("dirt"), 5);
  QCOMPARE(TerrainPainter::blob_source_id("sand_b"), 19);
  QCOMPARE(TerrainPainter::elevated_source_id("grass_a"), 20);
  QCOMPARE(TerrainPainter::source_id("lava"), -1);
  // Every call builds a new set, so layers that are to share one must be given the same pointer,
  // as Painted does.
  QVERIFY(TerrainPainter::build_tileset() != tiles);
}

void TestIslandTerrain::island_raised_layer() {
  Painted p(island());
  auto atlas = [&](int tx, int ty) { return p.elevated.cell({tx, ty}).atlas; };
  // Folds a variant back to its base code so that the loops below needn't know which pick was
  // drawn. West and east variants need no case: the plateau is two rows deep, so each of its
  // squares lies on the north or the south rim.
  auto base = [](const QPoint& tile) {
    // A variant on row 6 (north), 7 (south) or 8 (cliff) stands for its base code.
    if (tile.y() == 6) return QPoint(6, 0);
    if (tile.y() == 7) return QPoint(6, 2);
    if (tile.y() == 8) return QPoint(6, 4);
    return tile;
  };
  QCOMPARE(atlas(3, 0), QPoint(5, 0));
  QCOMPARE(atlas(20, 0), QPoint(7, 0));
  for (int tx = 4; tx <= 19; ++tx) QCOMPARE(base(atlas(tx, 0)), QPoint(6, 0));
  for (int tx = 3; tx <= 20; ++tx) {
    QCOMPARE(base(atlas(tx, 1)), QPoint(6, 2));
    QCOMPARE(base(atlas(tx, 2)), QPoint(6, 4));
    // A varied south rim stands on the cliff face drawn for it.
    const QPoint rim = atlas(tx, 1);
    if (rim.y() == 7)
      QCOMPARE(atlas(tx, 2), QPoint(rim.x(), 8));
    else
      QCOMPARE(atlas(tx, 2), QPoint(6, 4));
  }
  QCOMPARE(atlas(2, 1), QPoint(0, 4));
  QCOMPARE(atlas(2, 2), QPoint(0, 5));
  QCOMPARE(atlas(21, 1), QPoint(3, 4));
  QCOMPARE(atlas(21, 2), QPoint(3, 5));
  // Nothing raised in the castle columns' plateau rows, nor south of the cliff.
  QCOMPARE(p.elevated.cell({2, 0}).source, -1);
  QCOMPARE(p.elevated.cell({10, 3}).source, -1);
  // Columns 3 to 20 hold two plateau rows and one cliff row, 18 × 3 = 54 squares, and the two
  // stairs add two squares each.
  QCOMPARE(p.elevated.cell_count(), 18 * 3 + 4);
  // The raised squares take the elevated sheet of the ground drawn under them.
  for (const QPoint& sq : p.elevated.used_cells()) {
    // The remainder by ten is the ground key, whether the square below was painted with a fill
    // tile or an edge tile, because the blocks of sources hold the keys in the same order.
    const int ground_key = p.ground.cell(sq).source % 10;
    QCOMPARE(p.elevated.cell(sq).source, 20 + ground_key);
  }
  // The ground runs under the whole island except the river.
  int land = 0;
  for (int tx = 0; tx < 24; ++tx)
    for (int ty = 0; ty < 9; ++ty) land += IslandTerrain::_is_land(tx, ty);
  QCOMPARE(p.ground.cell_count(), land);
  QCOMPARE(p.ground.cell({10, 5}).source, -1);
}

void TestIslandTerrain::neighbouring_edge_squares_never_share_a_look() {
  Painted p(island());
  int varied = 0;
  // Starts at 5 because column 3 is a corner with no recorded pick; column 4 is the first straight
  // edge and so the first neighbour worth comparing.
  for (int tx = 5; tx <= 19; ++tx) {
    QVERIFY(p.painter.edge_pick_at({tx, 0}, true) != p.painter.edge_pick_at({tx - 1, 0}, true));
    varied += p.painter.edge_pick_at({tx, 0}, true) > 0;
  }
  for (int ty = 2; ty <= 7; ++ty)
    QVERIFY(p.painter.edge_pick_at({0, ty}, false) != p.painter.edge_pick_at({0, ty - 1}, false));
  // Neither the base tile, 0, nor an unrecorded square, -1, counts as varied. A row that merely
  // alternated between those two would pass the comparison above and is caught here.
  QVERIFY(varied > 5);  // the variants really are used
}

void TestIslandTerrain::corner_squares_draw_nothing_from_the_edge_generator() {
  Painted p(island());
  QCOMPARE(p.painter.edge_pick_at({0, 0}, false), -1);
  QCOMPARE(p.painter.edge_pick_at({3, 0}, true), -1);
  const int before = p.painter.edge_picks_recorded(false);
  // A corner has nothing to choose, so the call returns the base pick 0 and leaves no record;
  // asking for the record afterwards gives -1, not 0.
  QCOMPARE(p.painter._edge_pick({0, 0}, {0, 0}, false, true), 0);
  QCOMPARE(p.painter._edge_pick({3, 0}, {5, 0}, true, true), 0);
  QCOMPARE(p.painter.edge_picks_recorded(false), before);
  // Whether a draw happened shows in the next straight edge's pick: the same
  // as on a painter that made no corner call.
  Painted q(island());
  // Both painters have painted the same grid, so their generators stand at the same point unless a
  // corner call moved one. Square (30, 30) lies off the island, away from recorded neighbours that
  // could sway the pick.
  QCOMPARE(p.painter._edge_pick({30, 30}, {1, 0}, false, true), q.painter._edge_pick({30, 30}, {1, 0}, false, true));
  // A pick that is not allowed on the elevated layer is the base tile, unrecorded.
  QCOMPARE(p.painter._edge_pick({40, 0}, {6, 2}, true, false), 0);
  QCOMPARE(p.painter.edge_pick_at({40, 0}, true), -1);
}

void TestIslandTerrain::every_painted_tile_exists_in_the_set() {
  Painted p(island());
  for (TerrainLayer* layer : {&p.ground, &p.elevated})
    for (const QPoint& sq : layer->used_cells()) {
      const TerrainLayer::Cell c = layer->cell(sq);
      // The painter works its codes out from neighbours and picks without asking the set, so a
      // code without a tile behind it shows up here, with its square in the message.
      QVERIFY2(layer->tile_set()->has_tile(c.source, c.atlas), qPrintable(QString("square %1,%2 source %3 tile %4,%5")
                                                                              .arg(sq.x())
                                                                              .arg(sq.y())
                                                                              .arg(c.source)
                                                                              .arg(c.atlas.x())
                                                                              .arg(c.atlas.y())));
      // Only fill tiles are mirrored; edges keep their rims where they belong.
      if (c.source >= 10) QCOMPARE(c.flags, 0);
    }
}

void TestIslandTerrain::painting_is_the_same_on_every_run() {
  Painted a(island()), b(island());
  QCOMPARE(a.ground.used_cells(), b.ground.used_cells());
  // The lists of used squares have just been found equal, so walking a's squares covers b's as
  // well.
  for (const QPoint& sq : a.ground.used_cells()) QCOMPARE(a.ground.cell(sq), b.ground.cell(sq));
  for (const QPoint& sq : a.elevated.used_cells()) QCOMPARE(a.elevated.cell(sq), b.elevated.cell(sq));
  QCOMPARE(a.ground.picture(), b.ground.picture());
  // The ground of board tile 6 is mostly plain dirt, with an occasional crack.
  QSet<int> keys;
  // The remainder by ten merges fill and edge sources of one ground. River squares have source -1
  // and must be skipped, or -1 would enter the set as if it were a key.
  for (int tx = 13; tx <= 14; ++tx)
    for (int ty = 0; ty < 9; ++ty)
      if (a.ground.cell({tx, ty}).source >= 0) keys.insert(a.ground.cell({tx, ty}).source % 10);
  QVERIFY(keys.contains(TerrainPainter::source_id("dirt")));
  QVERIFY(!keys.contains(TerrainPainter::source_id("grass_a")));
}

void TestIslandTerrain::layer_paints_once_and_rescales_only_with_the_zoom() {
  TestViewport ui({800, 400});
  auto* world = new Control(ui.root());
  auto* ground = new TerrainLayer(world);
  ground->set_tile_set(TerrainPainter::build_tileset());
  IslandGround painter;
  // paint() needs both layers, but this one has no parent, so it stays out of the viewport and the
  // counts below concern the ground layer alone.
  TerrainLayer elevated;
  elevated.set_tile_set(ground->tile_set());
  painter.paint(island(), ground, &elevated);
  world->set_uniform_scale(0.5);
  // The rectangle is in the layer's own units, 24 × 64 by 9 × 64, and takes no account of the
  // world's scale.
  QCOMPARE(ground->used_rect(), QRectF(0, 0, 1536, 576));
  for (int i = 0; i < 5; ++i) {
    ui.frame(16);
    ui->grab_image();
  }
  QCOMPARE(ground->paint_count(), 1);
  QCOMPARE(ground->rescale_count(), 1);
  world->set_uniform_scale(0.45);
  // Two grabs at the new zoom: the first makes the second scaled picture, the next must reuse it.
  // The unscaled picture is left as it was, so the paint count stays at 1.
  ui->grab_image();
  ui->grab_image();
  QCOMPARE(ground->paint_count(), 1);
  QCOMPARE(ground->rescale_count(), 2);
  // A changed square paints the picture again.
  ground->set_cell({30, 30}, 0, {0, 0});
  ui->grab_image();
  QCOMPARE(ground->paint_count(), 2);
  // The scaled picture covers the island's place on screen, without a seam.
  world->set_uniform_scale(0.65);
  const QImage shot = ui->grab_image();
  QCOMPARE(shot.pixelColor(int(1536 * 0.65) - 2, 100).alpha(), 255);
  for (int x = 0; x < int(1536 * 0.65) - 1; ++x) QCOMPARE(shot.pixelColor(x, 200).alpha(), 255);
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included below it.
QTEST_MAIN(TestIslandTerrain)
#include "test_island_terrain.moc"
