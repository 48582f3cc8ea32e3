#pragma once

#include <QHash>
#include <QPoint>
#include <QString>
#include <cstdint>

#include "board/island/TerrainGrid.h"
#include "engine/StableRandom.h"

class TerrainLayer;

// Paints a terrain grid with the island's tile set, once: the ground layer
// under all land, and the elevated layer with the plateau, the cliff under it
// and the stairs. Water squares stay empty. Which ground a square takes and
// which variant a straight edge shows come from two generators with fixed
// seeds, so the island looks the same on every run and every client; no two
// neighbouring squares of one straight edge show the same look.
//
//   IslandGround painter;
//   painter.paint(TerrainGrid::island(), ground_layer, elevated_layer);
class IslandGround {
public:
  void paint(const TerrainGrid& grid, TerrainLayer* ground, TerrainLayer* elevated);

  // Blob codes from the squares around: the ground by its land neighbours,
  // the plateau by what joins it, a cliff face by what joins it beside it.
  static QPoint ground_code(const TerrainGrid& grid, int tx, int ty);
  static QPoint plateau_code(const TerrainGrid& grid, int tx, int ty);
  static QPoint _cliff_coords(const TerrainGrid& grid, int tx, int ty);
  static QPoint stair_code(const TerrainGrid& grid, int tx, int ty);

  // The pick (0 the base tile, from 1 the variants) drawn for a square, or -1
  // when none was recorded there.
  int edge_pick_at(const QPoint& at, bool elevated) const;
  int edge_picks_recorded(bool elevated) const { return int(_edge_picks[elevated ? 1 : 0].size()); }

  int _edge_pick(const QPoint& at, const QPoint& code, bool elevated, bool allowed);

private:
  static qint64 key(const QPoint& p) { return (qint64(p.y()) << 32) | quint32(p.x()); }
  void _paint_raised(const TerrainGrid& grid, int tx, int ty, const QString& key, int flags, TerrainLayer* elevated);

  StableRandom _edge_rng;
  QHash<qint64, int> _edge_picks[2];  // ground, elevated
};
