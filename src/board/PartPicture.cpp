/*
 * Draws a stretched texture either whole, through the base class, or cut to one part of the
 * control.
 */
#include "board/PartPicture.h"

void PartPicture::set_shown_part(const QRectF& part) {
  _part = part;
  _limited = !part.isNull();
  update();
}

void PartPicture::draw(QPainter* painter) {
  if (!_limited) {
    TextureRect::draw(painter);
    return;
  }
  const QRectF part = _part.intersected(rect());
  const QSizeF ts = texture_size();
  if (part.isEmpty() || ts.isEmpty() || size().isEmpty()) return;
  // The picture fills the control: map the part into texture pixels.
  const double sx = ts.width() / size().width(), sy = ts.height() / size().height();
  // A 200 × 100 texture on a 100 × 50 control doubles both axes: part (10, 20, 30 × 10) reads (20,
  // 40, 60 × 20) from the region's corner.
  const QRectF source(region().topLeft() + QPointF(part.left() * sx, part.top() * sy),
                      QSizeF(part.width() * sx, part.height() * sy));
  draw_texture(painter, part, texture(), source, nearest());
}
