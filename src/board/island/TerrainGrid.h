#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

// What each terrain square of a grid is: water, ground, raised plateau, the
// cliff under it, or a stair down from it, with the board tile of each
// column. The painter and the scenery read their autotile neighbours from it,
// so a few squares drawn as text are enough to check a rule:
//
//   const TerrainGrid g = TerrainGrid::from_rows({"~~~~",
//                                                 "~..~",
//                                                 "~~~~"});
//   g.is_land(1, 1);   // true; outside the grid is water
//
// TerrainGrid::island() is the board's own 24 × 9 island (IslandTerrain).
class TerrainGrid {
public:
  enum Kind : quint8 { WATER, GROUND, PLATEAU, CLIFF, STAIR_WEST, STAIR_EAST };

  TerrainGrid() = default;
  TerrainGrid(int columns, int rows, Kind fill = GROUND);

  // One text per row: '~' water, '.' ground, 'P' plateau, 'C' cliff, 'W' a
  // stair descending west, 'E' a stair descending east. `lanes` gives the
  // board tile of each column (0 for every column when shorter).
  static TerrainGrid from_rows(const QStringList& rows, const QList<int>& lanes = {});
  static TerrainGrid island();

  int columns() const { return _columns; }
  int rows() const { return _rows; }
  bool in_grid(int tx, int ty) const { return tx >= 0 && ty >= 0 && tx < _columns && ty < _rows; }
  Kind kind(int tx, int ty) const { return in_grid(tx, ty) ? _kinds[ty * _columns + tx] : WATER; }
  void set_kind(int tx, int ty, Kind kind);
  // The board tile a column belongs to (the first or last column's beyond the grid).
  int lane(int tx) const;
  void set_lane(int tx, int lane);

  bool is_land(int tx, int ty) const { return kind(tx, ty) != WATER; }
  bool is_water(int tx, int ty) const { return in_grid(tx, ty) && kind(tx, ty) == WATER; }
  bool is_plateau(int tx, int ty) const { return kind(tx, ty) == PLATEAU; }
  bool is_cliff(int tx, int ty) const { return kind(tx, ty) == CLIFF; }
  bool is_stair(int tx, int ty) const { return kind(tx, ty) == STAIR_WEST || kind(tx, ty) == STAIR_EAST; }
  bool joins_plateau(int tx, int ty) const { return is_plateau(tx, ty) || is_cliff(tx, ty) || is_stair(tx, ty); }
  // A land square with at least one neighbour that is not land (outside is water).
  bool touches_water(int tx, int ty) const;

  // The middle of the water of column tx between rows 4 and 7, moved to the
  // column's centre: where river props float. Rows 5 and 6 when there is none.
  QPointF river_foot(int tx, double tile = 64.0) const;

  bool operator==(const TerrainGrid& o) const {
    return _columns == o._columns && _rows == o._rows && _kinds == o._kinds && _lanes == o._lanes;
  }

private:
  int _columns = 0;
  int _rows = 0;
  QVector<Kind> _kinds;
  QVector<int> _lanes;
};
