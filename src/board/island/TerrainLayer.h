#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <memory>

#include "board/island/TerrainTileSet.h"
#include "engine/Control.h"

// A tile-map layer of the island: squares of a grid, each showing one tile of
// a shared TerrainTileSet, optionally mirrored. Square (0, 0) has its top left
// at the layer's origin.
//
// The ground never changes during a match, so the layer does not draw tile by
// tile: it paints its squares once into a picture at world size, and keeps a
// copy of that picture at the scale it is shown at. Only a change of squares
// paints again; only a change of the shown scale (the board was resized or
// zoomed) rescales the copy. Drawing is then one blit on whole pixels, so no
// seam can open between squares at any zoom.
//
//   auto* ground = new TerrainLayer(world);
//   ground->set_tile_set(TerrainPainter::build_tileset());
//   ground->set_cell({3, 4}, source, {1, 1}, TerrainLayer::FLIP_H);
class TerrainLayer : public Control {
  Q_OBJECT
public:
  static constexpr int FLIP_H = 1;
  static constexpr int FLIP_V = 2;

  struct Cell {
    int source = -1;  // -1: the square is empty
    QPoint atlas;
    int flags = 0;
    bool operator==(const Cell& o) const { return source == o.source && atlas == o.atlas && flags == o.flags; }
  };

  explicit TerrainLayer(QGraphicsItem* parent = nullptr);

  void set_tile_set(std::shared_ptr<const TerrainTileSet> tiles);
  std::shared_ptr<const TerrainTileSet> tile_set() const { return _tiles; }

  void set_cell(const QPoint& square, int source, const QPoint& atlas, int flags = 0);
  void erase_cell(const QPoint& square);
  void clear();
  // The square's tile; source -1 when it is empty.
  Cell cell(const QPoint& square) const { return _cells.value(key(square)); }
  int cell_count() const { return int(_cells.size()); }
  // Every filled square, by row then column.
  QList<QPoint> used_cells() const;
  // The filled squares' bounds in layer pixels.
  QRectF used_rect() const { return _used; }

  // The layer's squares painted at world size (what one frame shows at scale 1).
  QImage picture() const;
  // How often the squares were painted and the shown copy was rescaled.
  int paint_count() const { return _paint_count; }
  int rescale_count() const { return _rescale_count; }

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;

private:
  static qint64 key(const QPoint& p) { return (qint64(p.y()) << 32) | quint32(p.x()); }
  void changed();
  QRectF measure_used() const;
  void paint_picture() const;

  std::shared_ptr<const TerrainTileSet> _tiles;
  QHash<qint64, Cell> _cells;
  QRectF _used;  // bounds of the filled squares, kept with them
  mutable QImage _picture;
  mutable QPixmap _picture_pm;
  mutable QRect _picture_rect;  // layer pixels the picture covers
  mutable bool _dirty = true;
  QPixmap _shown;
  QSizeF _shown_scale{0, 0};
  mutable int _paint_count = 0;
  int _rescale_count = 0;
};
