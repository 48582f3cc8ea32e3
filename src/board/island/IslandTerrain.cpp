/*
 * Sorts the island's squares into river, land, plateau, cliff and stair from column, row and
 * constant tables alone. Columns are first mapped to a lane, because castle columns stay free of
 * river, plateau and cliff. The kinds overlap: a plateau, cliff or stair square is land too, so
 * TerrainGrid::island asks for land last.
 */
#include "board/island/IslandTerrain.h"

#include <algorithm>

int IslandTerrain::first_column(int lane) { return int(IslandGeometry::lane_x(lane) / IslandGeometry::TILE); }

bool IslandTerrain::_tile_is_in_island(int tx, int ty) { return tx >= 0 && tx < COLUMNS && ty >= 0 && ty < ROWS; }

// Searches from the last lane down, so the first lane starting at or left of tx is the one.
// Columns past the east edge fall into the last lane and negative ones into lane 0, so this is no
// bounds test.
int IslandTerrain::_lane_at_tile(int tx) {
  if (tx < 0) return 0;
  for (int lane = IslandGeometry::LANES - 1; lane > 0; --lane)
    if (tx >= first_column(lane)) return lane;
  return 0;
}

bool IslandTerrain::is_castle_column(int tx) {
  const int lane = _lane_at_tile(tx);
  return lane == IslandGeometry::CASTLE_LANES[0] || lane == IslandGeometry::CASTLE_LANES[1];
}

int IslandTerrain::river_offset(int local) { return local >= 0 && local < RIVER_TABLE ? _river_offset[local] : 0; }

int IslandTerrain::river_width(int local) { return local >= 0 && local < RIVER_TABLE ? _river_width[local] : 2; }

bool IslandTerrain::_river_inlet_north(int local) { return local == 6 || local == 8; }

bool IslandTerrain::_river_inlet_south(int local) { return local == 2 || local == 11 || local == 13; }

bool IslandTerrain::_is_river(int tx, int ty) {
  const int local = tx - RIVER_FIRST_COLUMN;
  if (is_castle_column(tx) || local < 0) return false;
  // The clamp holds the bent course to rows 5 and 6. An inlet adds one bank square: local 6, which
  // is column 9, is also river at row 4.
  const int north = std::clamp(IslandGeometry::CHANNEL_ROW + river_offset(local), 5, 6);
  const int south = std::clamp(IslandGeometry::CHANNEL_ROW + river_offset(local) + river_width(local) - 1, 5, 6);
  if (ty >= north && ty <= south) return true;
  if (ty == 4 && _river_inlet_north(local)) return true;
  if (ty == 7 && _river_inlet_south(local)) return true;
  return false;
}

bool IslandTerrain::_is_land(int tx, int ty) {
  return _tile_is_in_island(tx, ty) && (is_castle_column(tx) || !_is_river(tx, ty));
}

bool IslandTerrain::_is_plateau(int tx, int ty) {
  return _tile_is_in_island(tx, ty) && !is_castle_column(tx) && (ty == PLATEAU_ROWS[0] || ty == PLATEAU_ROWS[1]);
}

bool IslandTerrain::_is_cliff(int tx, int ty) {
  return _tile_is_in_island(tx, ty) && !is_castle_column(tx) && ty == IslandGeometry::CLIFF_ROW;
}

QPair<int, int> IslandTerrain::_stair_columns() {
  return {first_column(1) - 1, first_column(IslandGeometry::CASTLE_LANES[1])};
}

bool IslandTerrain::_is_stair(int tx, int ty) {
  const auto [west, east] = _stair_columns();
  return (tx == west || tx == east) && (ty == 1 || ty == 2);
}

QPointF IslandTerrain::_river_foot(int tx) {
  // Built on the first call and kept for later ones.
  static const TerrainGrid grid = TerrainGrid::island();
  return grid.river_foot(tx);
}
