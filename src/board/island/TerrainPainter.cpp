/*
 * Turns ground keys and neighbour flags into source ids and atlas squares for
 * TerrainLayer::set_cell. build_tileset adds the fill, blob and raised pictures in that order, ten
 * of each, and the id helpers count on exactly that numbering. The coordinate helpers choose a
 * shape from the neighbours, and the variant helpers may then swap a straight edge for another
 * drawing of it. They are pure functions, so the same input gives the same tile.
 */
#include "board/island/TerrainPainter.h"

#include "board/TinySwordsPack.h"

// The position in this list is the fill's source id and the base of the other two. Reordering it
// renumbers tiles, and an eleventh key would break the offsets 10 and 20 below.
const QStringList& TerrainPainter::KEYS() {
  static const QStringList keys = {"grass_a", "grass_b",      "cobble_a",     "cobble_b", "dirt_cracked_a",
                                   "dirt",    "dirt_crack_a", "dirt_crack_b", "sand_a",   "sand_b"};
  return keys;
}

const QStringList& TerrainPainter::TILES() {
  static const QStringList tiles = [] {
    QStringList out;
    for (const QString& key : KEYS()) {
      // Grass and cobble fills carry their bare key; the others are named fill_<key>.
      const bool bare = key.startsWith(QLatin1String("grass")) || key.startsWith(QLatin1String("cobble"));
      out.append(DIR + (bare ? key : QStringLiteral("fill_") + key) + QStringLiteral(".png"));
    }
    return out;
  }();
  return tiles;
}

const QStringList& TerrainPainter::BLOBS() {
  static const QStringList blobs = [] {
    QStringList out;
    for (const QString& key : KEYS()) out.append(DIR + QStringLiteral("blob_") + key + QStringLiteral(".png"));
    return out;
  }();
  return blobs;
}

const QStringList& TerrainPainter::ELEVATED() {
  static const QStringList elevated = [] {
    QStringList out;
    for (const QString& key : KEYS()) out.append(DIR + QStringLiteral("elevated_") + key + QStringLiteral(".png"));
    return out;
  }();
  return elevated;
}

const QStringList& TerrainPainter::DIRT_GROUND() {
  static const QStringList ground = [] {
    // Ten of the twelve entries are plain, so an even pick shows each crack once in twelve squares
    // on average.
    QStringList out(12, QStringLiteral("dirt"));
    out[3] = QStringLiteral("dirt_crack_a");
    out[10] = QStringLiteral("dirt_crack_b");
    return out;
  }();
  return ground;
}

const QStringList& TerrainPainter::TRANSITION_GROUND() {
  static const QStringList ground = {"dirt_cracked_a", "sand_a", "sand_b"};
  return ground;
}

// Lists the squares to register from a raised sheet: 16 body shapes, 8 cliffs, 4 stairs, then the
// variants. It has to cover whatever the coordinate and variant helpers below can return for that
// sheet.
QList<QPoint> TerrainPainter::elevated_tiles() {
  QList<QPoint> out;
  const int x0 = ELEVATED_X_OFFSET;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) out.append({x0 + x, ELEVATED_ROWS[y]});
  for (int x = 0; x < 4; ++x) out.append({x0 + x, CLIFF_LAND_Y});
  for (int x = 0; x < 4; ++x) out.append({x0 + x, CLIFF_WATER_Y});
  out.append({STAIR_WEST_X, STAIR_TOP_Y});
  out.append({STAIR_WEST_X, STAIR_BOTTOM_Y});
  out.append({STAIR_EAST_X, STAIR_TOP_Y});
  out.append({STAIR_EAST_X, STAIR_BOTTOM_Y});
  for (int x = 0; x < EDGE_VARIANTS; ++x) out.append({x0 + x, ELEVATED_VARIANT_ROWS[0]});
  // South edges and cliffs share their own variant count, which edge_variant_count must match.
  for (int x = 0; x < ELEVATED_SOUTH_VARIANTS; ++x) out.append({x0 + x, ELEVATED_VARIANT_ROWS[1]});
  for (int x = 0; x < ELEVATED_SOUTH_VARIANTS; ++x) out.append({x0 + x, CLIFF_VARIANT_Y});
  for (int x = 0; x < EDGE_VARIANTS; ++x) out.append({x0 + x, ELEVATED_VARIANT_ROWS[2]});
  for (int x = 0; x < EDGE_VARIANTS; ++x) out.append({x0 + x, ELEVATED_VARIANT_ROWS[3]});
  return out;
}

std::shared_ptr<TerrainTileSet> TerrainPainter::build_tileset() {
  auto tiles = std::make_shared<TerrainTileSet>(TinySwordsPack::TILE_SIZE);
  // Each fill picture holds a single tile, at ATLAS.
  for (const QString& path : TILES()) tiles->create_tile(tiles->add_source(path), ATLAS);
  for (const QString& path : BLOBS()) {
    const int id = tiles->add_source(path);
    for (int y = 0; y < BLOB_ROWS; ++y)
      for (int x = 0; x < BLOB_TILES; ++x) tiles->create_tile(id, {x, y});
  }
  const QList<QPoint> raised = elevated_tiles();
  for (const QString& path : ELEVATED()) {
    const int id = tiles->add_source(path);
    for (const QPoint& at : raised) tiles->create_tile(id, at);
  }
  return tiles;
}

int TerrainPainter::source_id(const QString& key) { return int(KEYS().indexOf(key)); }

int TerrainPainter::blob_source_id(const QString& key) {
  const int i = source_id(key);
  // Passes -1 through, because adding 10 to it would name the last fill instead. The key sand_a,
  // at index 8, gives 18 here and 28 for its raised sheet.
  return i < 0 ? -1 : 10 + i;
}

int TerrainPainter::elevated_source_id(const QString& key) {
  const int i = source_id(key);
  return i < 0 ? -1 : 20 + i;
}

// Takes whether the neighbour on the lower and on the higher side belongs to the same ground. The
// result is 0 for the starting edge, 1 for the middle, 2 for the ending edge and 3 for a strip one
// square thick.
int TerrainPainter::_blob_axis(bool low, bool high) {
  if (low && high) return 1;
  if (high) return 0;
  if (low) return 2;
  return 3;
}

QPoint TerrainPainter::blob_coords(bool left, bool right, bool up, bool down) {
  // With neighbours left, right and below but none above, this gives (1, 0), the top edge.
  return {_blob_axis(left, right), _blob_axis(up, down)};
}

QPoint TerrainPainter::elevated_coords(bool left, bool right, bool up, bool down) {
  // Same shapes as the blob, shifted by the sheet's x offset and with the row looked up in a
  // table.
  return {ELEVATED_X_OFFSET + _blob_axis(left, right), ELEVATED_ROWS[_blob_axis(up, down)]};
}

QPoint TerrainPainter::cliff_coords(bool left, bool right, bool meets_water) {
  return {ELEVATED_X_OFFSET + _blob_axis(left, right), meets_water ? CLIFF_WATER_Y : CLIFF_LAND_Y};
}

QPoint TerrainPainter::stair_coords(bool descends_west, bool bottom) {
  return {descends_west ? STAIR_WEST_X : STAIR_EAST_X, bottom ? STAIR_BOTTOM_Y : STAIR_TOP_Y};
}

// The order north, south, west, east is also the index order of both variant row tables. Other
// shapes, such as corners, give -1 and so have no variants.
int TerrainPainter::edge_index(const QPoint& blob) {
  if (blob == EDGE_N) return 0;
  if (blob == EDGE_S) return 1;
  if (blob == EDGE_W) return 2;
  if (blob == EDGE_E) return 3;
  return -1;
}

int TerrainPainter::edge_variant_count(const QPoint& coords, bool elevated) {
  const QPoint blob = elevated ? coords - QPoint(ELEVATED_X_OFFSET, 0) : coords;
  const int edge = edge_index(blob);
  if (edge < 0) return 1;
  if (elevated && edge == 1) return ELEVATED_SOUTH_VARIANTS + 1;
  // The extra one is the base drawing, so valid picks run from 0 to the count less one.
  return EDGE_VARIANTS + 1;
}

QPoint TerrainPainter::blob_edge_variant(const QPoint& coords, int pick) {
  const int edge = edge_index(coords);
  if (pick <= 0 || edge < 0) return coords;
  // Pick 0 has already returned the base drawing, so pick 1 is column 0 of the variant row. There
  // is no upper check; the caller keeps pick below edge_variant_count.
  return {pick - 1, BLOB_VARIANT_ROWS[edge]};
}

QPoint TerrainPainter::elevated_edge_variant(const QPoint& coords, int pick) {
  // Takes off only the x offset, so the raised edge rows must lie at the same y as the EDGE_
  // constants.
  const int edge = edge_index(coords - QPoint(ELEVATED_X_OFFSET, 0));
  if (pick <= 0 || edge < 0) return coords;
  return {ELEVATED_X_OFFSET + pick - 1, ELEVATED_VARIANT_ROWS[edge]};
}

QPoint TerrainPainter::cliff_variant(const QPoint& coords, int pick) {
  // Column offset + 1 is the cliff with neighbours on both sides. Cliff ends and cliffs standing
  // in water keep their one drawing.
  if (pick > 0 && coords == QPoint(ELEVATED_X_OFFSET + 1, CLIFF_LAND_Y))
    return {ELEVATED_X_OFFSET + pick - 1, CLIFF_VARIANT_Y};
  return coords;
}

// The tests run upward, so lanes 7 and 8 get the transition grounds and those from 9 on get sand.
// The names are keys for source_id, and repeats in a list act as weights.
QStringList TerrainPainter::ground_tiles(int lane) {
  if (lane <= 4) return {QStringLiteral("grass_a"), QStringLiteral("grass_b")};
  if (lane == 5) return {QStringLiteral("cobble_a"), QStringLiteral("cobble_b")};
  if (lane == 6) return DIRT_GROUND();
  if (lane <= 8) return TRANSITION_GROUND();
  return {QStringLiteral("sand_a"), QStringLiteral("sand_b")};
}

int TerrainPainter::flip_flags(const QString& tile, int pick) {
  Q_UNUSED(tile);  // the same rule for every ground
  // The low two bits match FLIP_H and FLIP_V of TerrainLayer: pick 6 leaves 2, a vertical flip
  // alone.
  return pick & 3;
}
