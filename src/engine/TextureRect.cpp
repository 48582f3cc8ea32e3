/*
 * Shows a picture, or a region of it, fitted into the control's rectangle. texture_size gives the
 * natural size, which feeds both the minimum size and draw_rect; draw_rect turns the stretch mode
 * into a target, and draw paints the source into it. Setters that affect the natural size also
 * refresh the minimum size.
 */
#include "engine/TextureRect.h"

#include <QPainter>
#include <cmath>

#include "engine/Effects.h"

TextureRect::TextureRect(QGraphicsItem* parent) : TextureRect(QPixmap(), parent) {}

TextureRect::TextureRect(const QPixmap& texture, QGraphicsItem* parent) : Control(parent), _texture(texture) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  update_minimum_size();
}

void TextureRect::set_texture(const QPixmap& texture) {
  _texture = texture;
  update_minimum_size();
  update();
}

void TextureRect::set_region(const QRectF& region) {
  _region = region;
  update_minimum_size();
  update();
}

void TextureRect::set_stretch_mode(StretchMode mode) {
  _stretch = mode;
  update();
}

void TextureRect::set_expand_mode(ExpandMode mode) {
  _expand = mode;
  update_minimum_size();
}

void TextureRect::set_flip_h(bool on) {
  _flip_h = on;
  update();
}

void TextureRect::set_nearest(bool on) {
  _nearest = on;
  update();
}

QSizeF TextureRect::texture_size() const {
  if (_texture.isNull()) return {0, 0};
  if (!_region.isEmpty()) return _region.size();
  // In logical units: 128 pixels at a device pixel ratio of 2 measure 64. A region's size is used
  // as given.
  return QSizeF(_texture.size()) / _texture.devicePixelRatio();
}

QSizeF TextureRect::minimum_size() const {
  if (_expand == EXPAND_IGNORE_SIZE) return {0, 0};
  return texture_size();
}

QRectF TextureRect::draw_rect() const {
  const QSizeF ts = texture_size();
  const QSizeF s = size();
  // Also keeps the divisions below away from zero.
  if (ts.isEmpty()) return {};
  switch (_stretch) {
    case STRETCH_SCALE:
    case STRETCH_TILE: return rect();
    case STRETCH_KEEP: return QRectF(QPointF(0, 0), ts);
    case STRETCH_KEEP_CENTERED:
      // Rounded down to whole units so the picture is not blurred by a half-pixel start: 64 in 101
      // starts at 18, not 18.5.
      return QRectF(QPointF(std::floor((s.width() - ts.width()) / 2), std::floor((s.height() - ts.height()) / 2)), ts);
    case STRETCH_KEEP_ASPECT:
    case STRETCH_KEEP_ASPECT_CENTERED:
    case STRETCH_KEEP_ASPECT_COVERED: {
      const qreal fx = s.width() / ts.width(), fy = s.height() / ts.height();
      // The smaller factor fits inside, the larger fills: a 64 by 64 picture in a 100 by 50 box
      // becomes 50 by 50 at x 25, or covered, 100 by 100 at y -25.
      const qreal f = _stretch == STRETCH_KEEP_ASPECT_COVERED ? std::max(fx, fy) : std::min(fx, fy);
      const QSizeF d(ts.width() * f, ts.height() * f);
      if (_stretch == STRETCH_KEEP_ASPECT) return QRectF(QPointF(0, 0), d);
      return QRectF(QPointF((s.width() - d.width()) / 2, (s.height() - d.height()) / 2), d);
    }
  }
  return rect();
}

void TextureRect::draw(QPainter* painter) {
  if (_texture.isNull()) return;
  const QRectF source = _region.isEmpty() ? QRectF(QPointF(0, 0), QSizeF(_texture.size())) : _region;
  const QRectF target = draw_rect();
  if (target.isEmpty()) return;
  const bool plain = !_flip_h && !_flip_v && _stretch != STRETCH_KEEP_ASPECT_COVERED && _stretch != STRETCH_TILE;
  if (plain) {
    draw_texture(painter, target, _texture, source, _nearest);
    return;
  }
  painter->save();
  // Covered pictures reach past the control. The clip is set before the flip, in the control's own
  // coordinates.
  if (_stretch == STRETCH_KEEP_ASPECT_COVERED) painter->setClipRect(rect(), Qt::IntersectClip);
  if (_flip_h || _flip_v) {
    // Mirrors about the target's centre so it stays in place: for a target from 10 to 30, x 10
    // lands on 30.
    const QPointF c = target.center();
    painter->translate(c);
    painter->scale(_flip_h ? -1 : 1, _flip_v ? -1 : 1);
    painter->translate(-c);
  }
  if (_stretch == STRETCH_TILE) {
    const QColor tint = draw_tint();
    // drawTiledPixmap repeats a whole pixmap, so the region has to be cut out first.
    QPixmap piece = _region.isEmpty() ? _texture : _texture.copy(_region.toRect());
    // The tint's colour goes into the pixels and its alpha into the painter's opacity; a white
    // tint skips the extra picture.
    if ((tint.rgb() & 0xffffffu) != 0xffffffu) piece = Effects::tinted(piece, QColor(tint.rgb()));
    painter->setOpacity(painter->opacity() * tint.alphaF());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, !_nearest);
    painter->drawTiledPixmap(target, piece);
  } else {
    draw_texture(painter, target, _texture, source, _nearest);
  }
  painter->restore();
}
