// The island's dressing: the terrain, its foam and shadows, the fences and
// scenery, the village, and the castles and towers. Each step has its place in
// the board's building order (BoardTerracesView's constructor) or in its bind;
// the painters themselves live in their own classes (IslandGround,
// IslandScenery, IslandVillage, IslandStructures), so the board only hands
// them its layers.

#include "board/BoardTerracesView.h"

#include "board/LifeDial.h"
#include "board/island/IslandScenery.h"
#include "board/island/IslandStructures.h"
#include "board/island/IslandVillage.h"
#include "board/island/TerrainGrid.h"
#include "board/island/TerrainLayer.h"
#include "board/island/TerrainPainter.h"

namespace {

// The island's squares, worked out once for every board.
const TerrainGrid& island_grid() {
  static const TerrainGrid grid = TerrainGrid::island();
  return grid;
}

TerrainLayer* tiles_in(Control* layer) {
  auto* tiles = new TerrainLayer(layer);
  tiles->setObjectName(QStringLiteral("Tiles"));
  return tiles;
}

}  // namespace

// Builds the one terrain tile set that `Ground` and `Elevated` share.
void BoardTerracesView::_build_tileset() {
  const auto tiles = TerrainPainter::build_tileset();
  _ground_tiles = tiles_in(_ground);
  _elevated_tiles = tiles_in(_elevated);
  _ground_tiles->set_tile_set(tiles);
  _elevated_tiles->set_tile_set(tiles);
}

// Paints the ground, the plateau of lane A, the cliff under it, the stairs
// down to the castles and the river channel, once: the layers keep the
// picture and redraw it only when the board's scale changes.
void BoardTerracesView::_paint_ground() { _terrain_painter.paint(island_grid(), _ground_tiles, _elevated_tiles); }

// Foam along the shores (`Foam`) and shadows under the cliff (`Shadows`).
void BoardTerracesView::_build_terrain_effects() {
  IslandScenery::_build_terrain_effects(island_grid(), _foam, _shadows);
}

// The fences on the river's north bank near the castles (`Decor`).
void BoardTerracesView::_build_fences() { IslandScenery::_build_fences(_decor); }

// The fixed scenery spots (`Decor`).
void BoardTerracesView::_scatter_decor() { IslandScenery::_scatter_decor(_decor); }

// One picture per village piece (`Village`).
void BoardTerracesView::_build_village() {
  _village_painter = new IslandVillage(_village, this);
  _village_painter->_build_village(_state);
}

IslandStructures* BoardTerracesView::island_structures() const {
  // Made on first need: the effects layer it draws fires on comes last in building.
  if (!_structure_painter)
    _structure_painter = new IslandStructures(_structures, _structure_fx, const_cast<BoardTerracesView*>(this));
  return _structure_painter;
}

// Castles and towers of the state last bound (`Structures`, `StructureFx`).
void BoardTerracesView::_paint_structures() { island_structures()->bind_state(_state); }

// Village pieces turned to ruins or back by the state last bound.
void BoardTerracesView::_paint_village() {
  if (_village_painter) _village_painter->_paint_village(_state);
}

// --- What the match screen and the backdrops call ------------------------------------

double BoardTerracesView::settle_structures(bool animate, double after) {
  return island_structures()->settle_structures(animate, after);
}

void BoardTerracesView::forget_falls() { island_structures()->forget_falls(); }

QString BoardTerracesView::structure_key_at_point(const QPointF& screen_point, int lane, const QString& column) const {
  return island_structures()->structure_key_at_point(screen_point, lane, column);
}

bool BoardTerracesView::structure_shielded(const QString& key) const {
  return island_structures()->structure_shielded(key);
}

QRectF BoardTerracesView::structure_global_rect(const QString& key) const {
  return island_structures()->structure_global_rect(key);
}

std::optional<FlashSource> BoardTerracesView::structure_flash_source(const QString& key) const {
  return island_structures()->structure_flash_source(key);
}

LifeDial* BoardTerracesView::structure_dial(const QString& key) const {
  return island_structures()->structure_dial(key);
}

QVariantMap BoardTerracesView::structure_life_dial(const QString& key) const {
  return island_structures()->structure_life_dial(key);
}

QVariantMap BoardTerracesView::structure_shown() const { return island_structures()->structure_shown(); }

QStringList BoardTerracesView::structure_falling_ids() const { return island_structures()->structure_falling_ids(); }

int BoardTerracesView::blasts_playing() const { return island_structures()->blasts_playing(); }

QVariantList BoardTerracesView::structure_draw_rects() const { return island_structures()->structure_draw_rects(); }

QVariantMap BoardTerracesView::structure_fx_states() const { return island_structures()->structure_fx_states(); }

QVariantList BoardTerracesView::structure_fires() const { return island_structures()->structure_fires(); }

void BoardTerracesView::settle_village(bool animate, double after) {
  if (_village_painter) _village_painter->settle_village(animate, after);
}

QVariantMap BoardTerracesView::village_states() const {
  return _village_painter ? _village_painter->village_states() : QVariantMap();
}

QVariantMap BoardTerracesView::village_shown() const {
  return _village_painter ? _village_painter->village_shown() : QVariantMap();
}

double BoardTerracesView::village_fall_start() const {
  return _village_painter ? _village_painter->village_fall_start() : IslandVillage::VILLAGE_FALL_DELAY;
}

QStringList BoardTerracesView::village_puffed_ids() const {
  return _village_painter ? _village_painter->village_puffed_ids() : QStringList();
}
