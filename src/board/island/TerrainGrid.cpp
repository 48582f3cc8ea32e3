/*
 * Stores one kind per square in a row-major array and one lane per column, filled from text rows
 * or from the IslandTerrain predicates. Reads outside the grid give water and writes there are
 * dropped, so neighbour tests need no bounds checks of their own.
 */
#include "board/island/TerrainGrid.h"

#include <algorithm>

#include "board/island/IslandTerrain.h"

// Negative sizes become 0. The arrays are sized from the members, so _columns and _rows must stay
// declared before them.
TerrainGrid::TerrainGrid(int columns, int rows, Kind fill)
    : _columns(std::max(columns, 0)), _rows(std::max(rows, 0)), _kinds(_columns * _rows, fill), _lanes(_columns, 0) {}

TerrainGrid TerrainGrid::from_rows(const QStringList& rows, const QList<int>& lanes) {
  int columns = 0;
  // The longest row sets the width; shorter rows, and characters without a case below, stay water.
  for (const QString& r : rows) columns = std::max(columns, int(r.size()));
  TerrainGrid g(columns, int(rows.size()), WATER);
  for (int ty = 0; ty < rows.size(); ++ty) {
    for (int tx = 0; tx < rows[ty].size(); ++tx) {
      switch (rows[ty][tx].toLatin1()) {
        case '.': g.set_kind(tx, ty, GROUND); break;
        case 'P': g.set_kind(tx, ty, PLATEAU); break;
        case 'C': g.set_kind(tx, ty, CLIFF); break;
        case 'W': g.set_kind(tx, ty, STAIR_WEST); break;
        case 'E': g.set_kind(tx, ty, STAIR_EAST); break;
        default: break;
      }
    }
  }
  for (int tx = 0; tx < columns && tx < lanes.size(); ++tx) g.set_lane(tx, lanes[tx]);
  return g;
}

TerrainGrid TerrainGrid::island() {
  TerrainGrid g(IslandTerrain::COLUMNS, IslandTerrain::ROWS, WATER);
  const int west = IslandTerrain::_stair_columns().first;
  for (int tx = 0; tx < g.columns(); ++tx) {
    g.set_lane(tx, IslandTerrain::_lane_at_tile(tx));
    for (int ty = 0; ty < g.rows(); ++ty) {
      Kind k = WATER;
      // Stairs, plateau and cliff also pass the land test, so they must come before it.
      if (IslandTerrain::_is_stair(tx, ty))
        k = tx == west ? STAIR_WEST : STAIR_EAST;
      else if (IslandTerrain::_is_plateau(tx, ty))
        k = PLATEAU;
      else if (IslandTerrain::_is_cliff(tx, ty))
        k = CLIFF;
      else if (IslandTerrain::_is_land(tx, ty))
        k = GROUND;
      g.set_kind(tx, ty, k);
    }
  }
  return g;
}

void TerrainGrid::set_kind(int tx, int ty, Kind kind) {
  if (in_grid(tx, ty)) _kinds[ty * _columns + tx] = kind;
}

int TerrainGrid::lane(int tx) const {
  // An empty grid has no column to clamp to.
  if (_lanes.isEmpty()) return 0;
  return _lanes[std::clamp(tx, 0, int(_lanes.size()) - 1)];
}

void TerrainGrid::set_lane(int tx, int lane) {
  if (tx >= 0 && tx < _lanes.size()) _lanes[tx] = lane;
}

bool TerrainGrid::touches_water(int tx, int ty) const {
  if (!is_land(tx, ty)) return false;
  // Diagonal neighbours do not count, but the edge of the grid does.
  return !is_land(tx - 1, ty) || !is_land(tx + 1, ty) || !is_land(tx, ty - 1) || !is_land(tx, ty + 1);
}

QPointF TerrainGrid::river_foot(int tx, double tile) const {
  int north = -1, south = -1;
  for (int ty = 4; ty <= 7; ++ty) {
    if (!is_water(tx, ty)) continue;
    if (north < 0) north = ty;
    south = ty;
  }
  if (north < 0) north = 5, south = 6;
  // With water in rows 4 to 6 of column 9, the foot is at x 9.5 * 64 = 608 and y 5.5 * 64 = 352.
  return {(tx + 0.5) * tile, (north + south + 1) / 2.0 * tile};
}
