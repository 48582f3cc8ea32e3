#pragma once

#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "board/TinySwordsPack.h"

// The terraced island's grid and everything placed from it: the 64-px terrain
// squares, which squares each board tile and lane covers, the world rectangle
// of every cell, the anchor points of scenery and village pieces, how the
// island is scaled and centred into the board control, and how large the tile
// numbers above it are drawn.
//
// Three words of position: a board tile is the match state's `lane`, 0 (the
// blue castle, west) to 10 (the red castle, east); a lane is a letter A, B or C
// across the board (the state's `column`, A the northern one, "" for a castle
// cell); a square is one terrain tile at grid (tx, ty), counted from the
// north-west corner. All lengths are world pixels, the unscaled coordinates
// inside the board's `World` control.
//
// Rows, north to south: 0-1 lane A on the raised plateau, 2 the cliff, 3-4 lane
// B, 5-6 the river channel, 7-8 lane C. The castle tiles are three squares wide
// and their cells span all nine rows; every other cell is 2 × 2 squares.
//
// Everything is static: the board view inherits it (so its callers read
// `BoardTerracesView::world_size()`), and the coach and the painters of the
// island reach it without a board.
class IslandGeometry {
public:
  static constexpr double TILE = TinySwordsPack::TILE_SIZE;
  static constexpr int LANES = 11;
  static inline const QStringList ROWS = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  static constexpr int CASTLE_LANES[2] = {0, 10};
  static constexpr int LANE_TILES = 2;
  static constexpr int CASTLE_LANE_TILES = 3;
  static constexpr int ROW_TILES = 2;
  static constexpr int A_ROW = 0;
  static constexpr int CLIFF_ROW = 2;
  static constexpr int B_ROW = 3;
  static constexpr int CHANNEL_ROW = 5;
  static constexpr int CHANNEL_ROWS = 2;
  static constexpr int C_ROW = 7;
  static constexpr int TOTAL_ROWS = 9;
  static constexpr QSizeF CELL{LANE_TILES * TILE, ROW_TILES* TILE};
  static constexpr double SCALE_STEP = 0.05;
  static constexpr double SCALE_MIN = 0.25;
  static constexpr double SCALE_MAX = 1.0;
  // A tower's ground point stands this far above the bottom edge of its cell.
  static constexpr double TOWER_LIFT = 4.0;
  // The ground line of both castles: 16 px above the river channel's top.
  static constexpr double CASTLE_GROUND_Y = CHANNEL_ROW * TILE + 48;
  // Seeds of the terrain and scenery picks, so the island looks the same on every run.
  static constexpr int DECOR_SEED = 20250921;
  static constexpr int EDGE_SEED_OFFSET = 9;
  // The gap between the tile numbers and the island's north edge, and the
  // room a number's label gets below its text.
  static constexpr double LABEL_GAP = 6.0;
  static constexpr double LABEL_PAD = 4.0;
  static constexpr double LABEL_MIN_SCREEN_SCALE = 0.01;

  // First terrain row of each named anchor row: "A", "cliff", "B", "river", "C".
  static const QHash<QString, int>& ANCHOR_ROWS();

  // Terrain columns of a board tile: 3 for a castle tile, 2 for any other
  // number (negative or past 10 included).
  static int lane_tiles(int lane);
  // The island in squares: (24, 9).
  static QPoint island_tiles();
  // The island in world pixels: (1536, 576).
  static QPointF world_size();
  // West edge of a board tile: 0 for tile 0 and below, 1536 for tile 11.
  static double lane_x(int lane);
  // A point given relative to the north-west corner of a board tile's column
  // in one of the anchor rows; an unknown row counts as row 0.
  static QPointF anchor_point(int lane, const QString& row, const QPointF& at);
  // First terrain row of a lane letter: A 0, B 3, C 7; anything else 0.
  static int _column_start_row(const QString& column);
  // The world rectangle of a cell: 192 × 576 for a castle cell (empty
  // letter), 128 × 128 for a lane cell.
  static QRectF _cell_rect(int lane, const QString& column);

  // The whole scale, a multiple of SCALE_STEP within SCALE_MIN … SCALE_MAX,
  // at which the island fits into a board of that size. The tutorial coach
  // works out the same figure from the same constants.
  static double fit_scale(const QSizeF& board);
  // Where the scaled island's corner goes so that it stands centred on whole
  // pixels (negative where the island overflows the board).
  static QPointF fit_position(const QSizeF& board, double scale);

  // The pixel size of the tile numbers for a screen scale (world scale times
  // the window stretch), so the numbers keep one size on screen at every zoom:
  // ceil(font_px(LANE_LABEL_PX) / screen scale).
  static int lane_label_font_size(double screen_scale);
  // A tile number's label in world pixels: just above the island's north
  // edge, as wide as its board tile.
  static QRectF lane_label_rect(int lane, int font_size);
};
