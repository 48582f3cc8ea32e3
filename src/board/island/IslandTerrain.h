#pragma once

#include <QPair>
#include <QPointF>

#include "board/island/IslandGeometry.h"
#include "board/island/TerrainGrid.h"

// The board's island as terrain squares: 24 columns by 9 rows of 64 px, the
// castle columns at both ends, the raised plateau of lane A (rows 0–1) with
// its cliff (row 2) and two stairs down to the castles, and the river between
// lanes B and C, whose course bends along the tables below and opens inlets
// into the banks. Static predicates only.
class IslandTerrain {
public:
  IslandTerrain() = delete;

  static constexpr int COLUMNS = 24;  // IslandGeometry::island_tiles()
  static constexpr int ROWS = IslandGeometry::TOTAL_ROWS;
  static constexpr int PLATEAU_ROWS[2] = {IslandGeometry::A_ROW, IslandGeometry::A_ROW + 1};
  // The river tables run over the columns of board tiles 1 to 9 (from column 3).
  static constexpr int RIVER_FIRST_COLUMN = 3;
  static constexpr int RIVER_TABLE = 18;
  static constexpr int _river_offset[RIVER_TABLE] = {0, 0, 0, 1, 1, 1, 0, 0, -1, -1, -1, 0, 0, 1, 1, 0, 0, 0};
  static constexpr int _river_width[RIVER_TABLE] = {2, 2, 2, 1, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2};

  // The first terrain column of a board tile (24 for tile 11, the east edge).
  static int first_column(int lane);
  static bool _tile_is_in_island(int tx, int ty);
  static int _lane_at_tile(int tx);
  static bool is_castle_column(int tx);
  static int river_offset(int local);
  static int river_width(int local);
  static bool _river_inlet_north(int local);
  static bool _river_inlet_south(int local);
  static bool _is_river(int tx, int ty);
  static bool _is_land(int tx, int ty);
  static bool _is_plateau(int tx, int ty);
  static bool _is_cliff(int tx, int ty);
  // West: the blue castle's last column; east: the red castle's first.
  static QPair<int, int> _stair_columns();
  static bool _is_stair(int tx, int ty);
  static QPointF _river_foot(int tx);
};
