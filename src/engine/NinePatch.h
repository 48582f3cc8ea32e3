#pragma once

#include <QPixmap>

#include "engine/Control.h"

// A picture cut into nine parts by four patch margins: corners keep their
// size, edges and middle fill the rest, stretched or tiled.
//
//   auto* sheet = new NinePatch(ResourceCache::texture(":/assets/ui/sheet.png"), parent);
//   sheet->set_patch_margins(192, 64, 192, 128);
//   sheet->set_axis_stretch(NinePatch::AXIS_TILE_FIT, NinePatch::AXIS_TILE_FIT);
//   sheet->set_nearest(true);
//
// AXIS_STRETCH stretches, AXIS_TILE repeats at native size (cut at the end),
// AXIS_TILE_FIT repeats a whole number of times, each slightly stretched so
// they fill the space exactly. Its minimum size is the margins' sum. It
// ignores the pointer by default.
class NinePatch : public Control {
  Q_OBJECT
public:
  enum AxisStretch { AXIS_STRETCH, AXIS_TILE, AXIS_TILE_FIT };

  explicit NinePatch(QGraphicsItem* parent = nullptr);
  explicit NinePatch(const QPixmap& texture, QGraphicsItem* parent = nullptr);

  void set_texture(const QPixmap& texture);
  QPixmap texture() const { return _texture; }
  void set_region(const QRectF& region);  // empty: the whole texture
  void set_patch_margins(int left, int top, int right, int bottom);
  void set_axis_stretch(AxisStretch horizontal, AxisStretch vertical);
  void set_nearest(bool on);

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;

private:
  QPixmap _texture;
  QRectF _region;
  QMargins _margins;
  AxisStretch _h = AXIS_STRETCH;
  AxisStretch _v = AXIS_STRETCH;
  bool _draw_center = true;
  bool _nearest = false;
};
