/*
 * Walks the terrain grid once and fills two tile layers from it. Each land square first gets its
 * raised piece, if it has one, and then its ground; the neighbours decide the shape, and
 * generators decide the look. Picks for straight edges are remembered by square, because later
 * squares along the edge and the cliff faces below read them back.
 */
#include "board/island/IslandGround.h"

#include <algorithm>

#include "board/island/IslandGeometry.h"
#include "board/island/TerrainLayer.h"
#include "board/island/TerrainPainter.h"

QPoint IslandGround::ground_code(const TerrainGrid& g, int tx, int ty) {
  return TerrainPainter::blob_coords(g.is_land(tx - 1, ty), g.is_land(tx + 1, ty), g.is_land(tx, ty - 1),
                                     g.is_land(tx, ty + 1));
}

QPoint IslandGround::plateau_code(const TerrainGrid& g, int tx, int ty) {
  // Sideways, anything that joins the plateau counts as a neighbour; north and south only plateau
  // squares do, so the row above the cliff still gets its south rim.
  return TerrainPainter::elevated_coords(g.joins_plateau(tx - 1, ty), g.joins_plateau(tx + 1, ty),
                                         g.is_plateau(tx, ty - 1), g.is_plateau(tx, ty + 1));
}

QPoint IslandGround::_cliff_coords(const TerrainGrid& g, int tx, int ty) {
  return TerrainPainter::cliff_coords(g.joins_plateau(tx - 1, ty), g.joins_plateau(tx + 1, ty), false);
}

QPoint IslandGround::stair_code(const TerrainGrid& g, int tx, int ty) {
  // The foot is the stair square with no stair below it.
  return TerrainPainter::stair_coords(g.kind(tx, ty) == TerrainGrid::STAIR_WEST, !g.is_stair(tx, ty + 1));
}

int IslandGround::edge_pick_at(const QPoint& at, bool elevated) const {
  return _edge_picks[elevated ? 1 : 0].value(key(at), -1);
}

int IslandGround::_edge_pick(const QPoint& at, const QPoint& code, bool elevated, bool allowed) {
  const int count = TerrainPainter::edge_variant_count(code, elevated);
  // Nothing is drawn or recorded here, so edge_pick_at() gives -1 for this square and the next one
  // along the edge may take any look.
  if (count <= 1 || (elevated && !allowed)) return 0;
  // The run goes west to east along a north or south edge, north to south
  // along a west or east one.
  const QPoint blob = elevated ? code - QPoint(TerrainPainter::ELEVATED_X_OFFSET, 0) : code;
  const bool across = blob == TerrainPainter::EDGE_N || blob == TerrainPainter::EDGE_S;
  const QPoint previous = across ? at - QPoint(1, 0) : at - QPoint(0, 1);
  const int before = edge_pick_at(previous, elevated);
  int pick = int(_edge_rng.range(0, count - 1));
  // Moves on by 1 to count - 1 places, which cannot come back to the same look: with four looks,
  // pick 2 and a second draw of 2 give (2 + 1 + 2) % 4 = 1.
  if (pick == before) pick = int((pick + 1 + _edge_rng.range(0, count - 2)) % count);
  _edge_picks[elevated ? 1 : 0].insert(key(at), pick);
  return pick;
}

void IslandGround::_paint_raised(const TerrainGrid& g, int tx, int ty, const QString& tile, int flags,
                                 TerrainLayer* elevated) {
  const QPoint at(tx, ty);
  if (g.is_plateau(tx, ty)) {
    const QPoint code = plateau_code(g, tx, ty);
    if (code == TerrainPainter::ELEVATED_INTERIOR) {
      elevated->set_cell(at, TerrainPainter::source_id(tile), TerrainPainter::ATLAS, flags);
      return;
    }
    // A varied south rim must stand on the plain middle cliff face, which has
    // a matching variant under each of its looks.
    bool allowed = true;
    if (code.y() == TerrainPainter::ELEVATED_ROWS[2])
      allowed = g.is_cliff(tx, ty + 1) && _cliff_coords(g, tx, ty + 1) == QPoint(TerrainPainter::ELEVATED_X_OFFSET + 1,
                                                                                 TerrainPainter::CLIFF_LAND_Y);
    const int pick = _edge_pick(at, code, true, allowed);
    elevated->set_cell(at, TerrainPainter::elevated_source_id(tile), TerrainPainter::elevated_edge_variant(code, pick));
  } else if (g.is_cliff(tx, ty)) {
    // Without a recorded pick the base rim stands above, so -1 counts as 0.
    const int above = std::max(edge_pick_at(at - QPoint(0, 1), true), 0);
    elevated->set_cell(at, TerrainPainter::elevated_source_id(tile),
                       TerrainPainter::cliff_variant(_cliff_coords(g, tx, ty), above));
  } else if (g.is_stair(tx, ty)) {
    elevated->set_cell(at, TerrainPainter::elevated_source_id(tile), stair_code(g, tx, ty));
  }
}

void IslandGround::paint(const TerrainGrid& g, TerrainLayer* ground, TerrainLayer* elevated) {
  StableRandom fill(IslandGeometry::DECOR_SEED);
  // The edges have their own generator, since how many draws they take depends on the shape of the
  // land; with a shared one, a changed shoreline would shift the ground picks after it.
  _edge_rng.seed(IslandGeometry::DECOR_SEED + IslandGeometry::EDGE_SEED_OFFSET);
  _edge_picks[0].clear();
  _edge_picks[1].clear();
  ground->clear();
  elevated->clear();
  // Columns run west to east and each from north to south, so the west and north neighbours that
  // _edge_pick() looks at, and the rim above a cliff face, already have their picks.
  for (int tx = 0; tx < g.columns(); ++tx) {
    for (int ty = 0; ty < g.rows(); ++ty) {
      // Both draws happen for every square, water too, so the land keeps its
      // looks wherever the river runs.
      const QStringList keys = TerrainPainter::ground_tiles(g.lane(tx));
      const QString tile = keys[int(fill.range(0, keys.size() - 1))];
      const int flags = TerrainPainter::flip_flags(tile, int(fill.range(0, 3)));
      if (!g.is_land(tx, ty)) continue;
      // Raised squares draw from the edge generator before the ground under them; swapping the two
      // would change the looks of the edges.
      _paint_raised(g, tx, ty, tile, flags, elevated);
      const QPoint at(tx, ty);
      const QPoint code = ground_code(g, tx, ty);
      if (code == TerrainPainter::BLOB_INTERIOR) {
        ground->set_cell(at, TerrainPainter::source_id(tile), TerrainPainter::ATLAS, flags);
      } else {
        const int pick = _edge_pick(at, code, false, true);
        ground->set_cell(at, TerrainPainter::blob_source_id(tile), TerrainPainter::blob_edge_variant(code, pick));
      }
    }
  }
}
