#include "engine/NinePatch.h"

#include <QPainter>
#include <qdrawutil.h>

#include "engine/Effects.h"

NinePatch::NinePatch(QGraphicsItem* parent) : NinePatch(QPixmap(), parent) {}

NinePatch::NinePatch(const QPixmap& texture, QGraphicsItem* parent) : Control(parent), _texture(texture) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  update_minimum_size();
}

void NinePatch::set_texture(const QPixmap& texture) {
  _texture = texture;
  update();
}

void NinePatch::set_region(const QRectF& region) {
  _region = region;
  update();
}

void NinePatch::set_patch_margins(int left, int top, int right, int bottom) {
  _margins = QMargins(left, top, right, bottom);
  update_minimum_size();
  update();
}

void NinePatch::set_axis_stretch(AxisStretch horizontal, AxisStretch vertical) {
  _h = horizontal;
  _v = vertical;
  update();
}

void NinePatch::set_draw_center(bool on) {
  _draw_center = on;
  update();
}

void NinePatch::set_nearest(bool on) {
  _nearest = on;
  update();
}

QSizeF NinePatch::minimum_size() const {
  return {qreal(_margins.left() + _margins.right()), qreal(_margins.top() + _margins.bottom())};
}

void NinePatch::draw(QPainter* painter) {
  if (_texture.isNull()) return;
  const QColor tint = draw_tint();
  if (tint.alpha() == 0) return;
  QPixmap pm = _region.isEmpty() ? _texture : _texture.copy(_region.toRect());
  if ((tint.rgb() & 0xffffffu) != 0xffffffu) pm = Effects::tinted(pm, QColor(tint.rgb()));
  auto rule = [](AxisStretch a) {
    return a == AXIS_TILE ? Qt::RepeatTile : a == AXIS_TILE_FIT ? Qt::RoundTile : Qt::StretchTile;
  };
  QTileRules rules(rule(_h), rule(_v));
  // Corners never grow: on a control smaller than the margins they shrink
  // together instead of overlapping.
  QMargins target = _margins;
  const QRectF r = rect();
  const int mw = _margins.left() + _margins.right(), mh = _margins.top() + _margins.bottom();
  if (mw > r.width() && mw > 0) {
    const qreal f = r.width() / mw;
    target.setLeft(qRound(_margins.left() * f));
    target.setRight(int(r.width()) - target.left());
  }
  if (mh > r.height() && mh > 0) {
    const qreal f = r.height() / mh;
    target.setTop(qRound(_margins.top() * f));
    target.setBottom(int(r.height()) - target.top());
  }
  painter->save();
  painter->setOpacity(painter->opacity() * tint.alphaF());
  painter->setRenderHint(QPainter::SmoothPixmapTransform, !_nearest);
  if (_draw_center) {
    qDrawBorderPixmap(painter, r.toRect(), target, pm, pm.rect(), _margins, rules);
  } else {
    // Draw the eight border parts only: paint with the middle clipped away.
    QRegion ring(r.toRect());
    ring -= QRegion(r.toRect().marginsRemoved(target));
    painter->setClipRegion(ring, Qt::IntersectClip);
    qDrawBorderPixmap(painter, r.toRect(), target, pm, pm.rect(), _margins, rules);
  }
  painter->restore();
}
