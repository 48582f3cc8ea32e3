#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

#include "board/island/TerrainTileSet.h"

// The island's one tile set and its autotile answers: which tile of which
// sheet a ground, plateau, cliff or stair square takes from the squares
// around it, and which art variants a straight edge may take. Constants and
// pure static operations only; the painting itself is IslandGround's.
//
// Every ground key has three sheets under assets/duneholme/terrain/: a fill
// tile, a blob sheet (16 codes and edge variants) and an elevated sheet
// (plateau codes, cliff faces, stairs and their variants). A blob code is one
// axis code per direction: 0 the west (north) rim, 1 the middle, 2 the east
// (south) rim, 3 a strip one square across.
class TerrainPainter {
public:
  TerrainPainter() = delete;

  static inline const QString DIR = QStringLiteral(":/assets/duneholme/terrain/");
  // The ground keys, in the order of their sources in the tile set.
  static const QStringList& KEYS();
  static const QStringList& TILES();     // fill picture per key
  static const QStringList& BLOBS();     // blob sheet per key
  static const QStringList& ELEVATED();  // elevated sheet per key

  static constexpr QPoint ATLAS{0, 0};
  static constexpr int BLOB_TILES = 4;
  static constexpr int BLOB_ROWS = 8;
  static constexpr int ELEVATED_X_OFFSET = 5;
  static constexpr int ELEVATED_ROWS[4] = {0, 1, 2, 3};
  static constexpr int CLIFF_LAND_Y = 4;
  static constexpr int CLIFF_WATER_Y = 5;
  static constexpr int STAIR_WEST_X = 0;
  static constexpr int STAIR_EAST_X = 3;
  static constexpr int STAIR_TOP_Y = 4;
  static constexpr int STAIR_BOTTOM_Y = 5;
  static constexpr int ELEVATED_SOUTH_VARIANTS = 3;
  static constexpr int CLIFF_VARIANT_Y = 8;
  static constexpr int EDGE_VARIANTS = 4;

  static constexpr QPoint BLOB_INTERIOR{1, 1};
  static constexpr QPoint ELEVATED_INTERIOR{6, 1};
  static constexpr QPoint EDGE_N{1, 0};
  static constexpr QPoint EDGE_S{1, 2};
  static constexpr QPoint EDGE_W{0, 1};
  static constexpr QPoint EDGE_E{2, 1};
  // Variant rows of the straight edges: north, south, west, east.
  static constexpr int BLOB_VARIANT_ROWS[4] = {4, 5, 6, 7};
  static constexpr int ELEVATED_VARIANT_ROWS[4] = {6, 7, 9, 10};

  // Twelve entries for board tile 6: mostly plain dirt, one crack of each kind.
  static const QStringList& DIRT_GROUND();
  static const QStringList& TRANSITION_GROUND();

  // Sources 0–9 fills, 10–19 blob sheets, 20–29 elevated sheets; a new set on
  // each call.
  static std::shared_ptr<TerrainTileSet> build_tileset();
  // The atlas places of the tiles an elevated sheet has.
  static QList<QPoint> elevated_tiles();

  static int source_id(const QString& key);
  static int blob_source_id(const QString& key);
  static int elevated_source_id(const QString& key);

  // One axis: low is the west (north) neighbour, high the east (south) one.
  static int _blob_axis(bool low, bool high);
  static QPoint blob_coords(bool left, bool right, bool up, bool down);
  static QPoint elevated_coords(bool left, bool right, bool up, bool down);
  static QPoint cliff_coords(bool left, bool right, bool meets_water);
  static QPoint stair_coords(bool descends_west, bool bottom);

  // How many looks a square of that code may take: 1 but for straight edges;
  // pick 0 is the base tile, picks from 1 up the variants.
  static int edge_variant_count(const QPoint& coords, bool elevated);
  static QPoint blob_edge_variant(const QPoint& coords, int pick);
  static QPoint elevated_edge_variant(const QPoint& coords, int pick);
  static QPoint cliff_variant(const QPoint& coords, int pick);

  // The keys a square of that board tile draws its ground from.
  static QStringList ground_tiles(int lane);
  // Bit 0 of the pick mirrors across, bit 1 upside down (TerrainLayer flags).
  static int flip_flags(const QString& tile, int pick);

private:
  // 0 north, 1 south, 2 west, 3 east; -1 for no straight edge (blob coordinates).
  static int edge_index(const QPoint& blob);
};
