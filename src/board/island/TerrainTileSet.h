#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

// The island's terrain tiles: a list of sources, each a packaged picture cut
// into square tiles, of which only the tiles created exist. A tile is named by
// its source id and its atlas coordinates (column, row of the square).
//
//   TerrainTileSet tiles(64);
//   const int grass = tiles.add_source(":/assets/duneholme/terrain/grass_a.png");
//   tiles.create_tile(grass, {0, 0});
//   const QPixmap square = tiles.tile_pixmap(grass, {0, 0});
class TerrainTileSet {
public:
  explicit TerrainTileSet(int tile_size = 64) : _tile_size(tile_size) {}

  int tile_size() const { return _tile_size; }
  // Adds a source and gives its id (the sources' order).
  int add_source(const QString& path);
  int source_count() const { return int(_sources.size()); }
  QString source_path(int source) const;
  // The whole picture of a source; null when it does not load.
  QPixmap texture(int source) const;

  void create_tile(int source, const QPoint& atlas);
  bool has_tile(int source, const QPoint& atlas) const;
  int tile_count(int source) const;
  // Every created tile of a source, by row then column.
  QList<QPoint> tiles(int source) const;
  // Where a tile lies in its source picture.
  QRect tile_region(const QPoint& atlas) const;
  // A tile's pixels; null for a tile that was not created or a missing picture.
  QPixmap tile_pixmap(int source, const QPoint& atlas) const;

private:
  static int key(const QPoint& atlas) { return (atlas.y() << 16) | (atlas.x() & 0xffff); }
  struct Source {
    QString path;
    QSet<int> tiles;
  };
  int _tile_size;
  QList<Source> _sources;
};
