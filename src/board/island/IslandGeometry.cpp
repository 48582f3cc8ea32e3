/*
 * Derives the island's coordinates from a few grid constants: tile widths add up to lane edges,
 * and these with the row numbers times the square size give anchors, cells and labels. fit_scale()
 * and fit_position() then map that world into a board; the second centres it for the scale it is
 * given.
 */
#include "board/island/IslandGeometry.h"

#include <algorithm>
#include <cmath>

#include "foundation/uikit/UiTokens.h"

const QHash<QString, int>& IslandGeometry::ANCHOR_ROWS() {
  static const QHash<QString, int> rows = {{QStringLiteral("A"), A_ROW},
                                           {QStringLiteral("cliff"), CLIFF_ROW},
                                           {QStringLiteral("B"), B_ROW},
                                           {QStringLiteral("river"), CHANNEL_ROW},
                                           {QStringLiteral("C"), C_ROW}};
  return rows;
}

int IslandGeometry::lane_tiles(int lane) {
  return lane == CASTLE_LANES[0] || lane == CASTLE_LANES[1] ? CASTLE_LANE_TILES : LANE_TILES;
}

QPoint IslandGeometry::island_tiles() {
  int columns = 0;
  for (int lane = 0; lane < LANES; ++lane) columns += lane_tiles(lane);
  return {columns, TOTAL_ROWS};
}

QPointF IslandGeometry::world_size() {
  const QPoint tiles = island_tiles();
  return {tiles.x() * TILE, tiles.y() * TILE};
}

double IslandGeometry::lane_x(int lane) {
  int columns = 0;
  // Tile 3 starts after 3 + 2 + 2 squares, at 7 * 64 = 448.
  for (int before = 0; before < lane; ++before) columns += lane_tiles(before);
  return columns * TILE;
}

QPointF IslandGeometry::anchor_point(int lane, const QString& row, const QPointF& at) {
  return QPointF(lane_x(lane), ANCHOR_ROWS().value(row, A_ROW) * TILE) + at;
}

int IslandGeometry::_column_start_row(const QString& column) {
  if (column == QLatin1String("B")) return B_ROW;
  if (column == QLatin1String("C")) return C_ROW;
  return A_ROW;
}

QRectF IslandGeometry::_cell_rect(int lane, const QString& column) {
  const double x = lane_x(lane);
  const double width = lane_tiles(lane) * TILE;
  if (column.isEmpty()) return {x, 0, width, world_size().y()};
  return {x, _column_start_row(column) * TILE, width, ROW_TILES * TILE};
}

double IslandGeometry::fit_scale(const QSizeF& board) {
  const QPointF world = world_size();
  const double raw = std::min(board.width() / world.x(), board.height() / world.y());
  // Rounds down so that the island still fits: a 1200 × 500 board allows 0.78125, which becomes
  // 0.75. Below SCALE_MIN the clamp wins and the island overflows.
  const double scale = std::floor(raw / SCALE_STEP) * SCALE_STEP;
  return std::clamp(scale, SCALE_MIN, SCALE_MAX);
}

QPointF IslandGeometry::fit_position(const QSizeF& board, double scale) {
  const QPointF world = world_size();
  // A 1200 × 500 board at 0.75 has 48 by 68 pixels to spare, so the corner goes to (24, 34).
  return {std::floor((board.width() - world.x() * scale) / 2), std::floor((board.height() - world.y() * scale) / 2)};
}

int IslandGeometry::lane_label_font_size(double screen_scale) {
  // The lower bound keeps a zero or negative scale out of the division.
  return int(std::ceil(UiTokens::font_px(UiTokens::LANE_LABEL_PX) / std::max(screen_scale, LABEL_MIN_SCREEN_SCALE)));
}

QRectF IslandGeometry::lane_label_rect(int lane, int font_size) {
  // With a font of 20 the label runs from y -26 to -2, ending two pixels above the island.
  return {lane_x(lane), -font_size - LABEL_GAP, lane_tiles(lane) * TILE, font_size + LABEL_PAD};
}
