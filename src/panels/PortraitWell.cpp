/*
 * Does the pixel work for mirroring and greying once, when the art is set, and keeps the result in
 * _shown. Painting then only scales and clips that copy. The untouched art stays beside it for the
 * getters, and both setters queue a redraw.
 */
#include "panels/PortraitWell.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "foundation/uikit/UiTokens.h"

PortraitWell::PortraitWell(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Portrait"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_clip_contents(true);
}

void PortraitWell::set_frame(const StyleBox& frame) {
  _frame = frame;
  update_draw_bounds();
  queue_redraw();
}

void PortraitWell::set_art(const QPixmap& art, bool flipped, bool greyed) {
  _art = art;
  _flipped = flipped && !art.isNull();
  _greyed = greyed && !art.isNull();
  QPixmap shown = art;
  if (_flipped) shown = QPixmap::fromImage(shown.toImage().mirrored(true, false));
  if (_greyed) shown = UiTokens::spent_material().apply(shown);
  _shown = shown;
  queue_redraw();
}

void PortraitWell::draw(QPainter* painter) {
  const QRectF box = rect();
  if (box.isEmpty()) return;
  StyleBox fill = _frame;
  fill.border_color = Qt::transparent;
  fill.paint(painter, box, draw_tint());
  if (!_shown.isNull()) {
    // Cover the square, cropped and centred, with square pixels.
    const QSizeF art = _shown.size();
    // The larger ratio covers the box: 32x64 art in a 100x100 box takes max(3.125, 1.5625), is
    // drawn 100x200 and loses 50 at top and bottom.
    const qreal scale = std::max(box.width() / art.width(), box.height() / art.height());
    const QSizeF drawn = art * scale;
    const QRectF target(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    QPainterPath clip;
    clip.addRoundedRect(box, _frame.radius[0], _frame.radius[0]);
    painter->save();
    painter->setClipPath(clip, Qt::IntersectClip);
    draw_texture(painter, target, _shown, {}, true);
    painter->restore();
  }
  // Painted last without centre or shadow, so the border lies over the art's edge and the shadow
  // is not painted twice.
  StyleBox ring = _frame;
  ring.draw_center = false;
  ring.shadow_color = Qt::transparent;
  ring.paint(painter, box, draw_tint());
}
