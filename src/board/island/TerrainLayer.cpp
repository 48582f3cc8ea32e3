/*
 * Holds tiles in a hash keyed by square and draws them as one cached picture. Edits go through
 * changed(), which marks the picture stale; the next draw() or picture() call paints it. draw()
 * then blits that picture, or a rescaled copy when its size on the device differs.
 */
#include "board/island/TerrainLayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

TerrainLayer::TerrainLayer(QGraphicsItem* parent) : Control(parent) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

void TerrainLayer::set_tile_set(std::shared_ptr<const TerrainTileSet> tiles) {
  _tiles = std::move(tiles);
  changed();
}

void TerrainLayer::set_cell(const QPoint& square, int source, const QPoint& atlas, int flags) {
  // A negative source, such as TerrainPainter gives for an unknown key, empties the square.
  if (source < 0) {
    erase_cell(square);
    return;
  }
  const Cell c{source, atlas, flags & (FLIP_H | FLIP_V)};
  auto it = _cells.find(key(square));
  // Setting the same tile again keeps the cached picture valid.
  if (it != _cells.end() && *it == c) return;
  _cells.insert(key(square), c);
  changed();
}

void TerrainLayer::erase_cell(const QPoint& square) {
  if (_cells.remove(key(square))) changed();
}

void TerrainLayer::clear() {
  if (_cells.isEmpty()) return;
  _cells.clear();
  changed();
}

QList<QPoint> TerrainLayer::used_cells() const {
  QList<qint64> keys = _cells.keys();
  // The row sits in the high half of the key and the column in the low half, so (3, 4) sorts after
  // (9, 3). The casts below restore the sign of a negative column.
  std::sort(keys.begin(), keys.end());
  QList<QPoint> out;
  out.reserve(keys.size());
  for (qint64 k : keys) out.append({int(qint32(quint32(k & 0xffffffff))), int(k >> 32)});
  return out;
}

QRectF TerrainLayer::measure_used() const {
  if (_cells.isEmpty()) return {};
  const int t = _tiles ? _tiles->tile_size() : 64;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const QPoint& p : used_cells()) {
    x0 = std::min(x0, p.x()), y0 = std::min(y0, p.y());
    x1 = std::max(x1, p.x()), y1 = std::max(y1, p.y());
  }
  // The + 1 takes in the last square itself: columns 1 to 3 at 64 px start at 64 and are 192 wide.
  return QRectF(x0 * t, y0 * t, (x1 - x0 + 1) * t, (y1 - y0 + 1) * t);
}

void TerrainLayer::changed() {
  // Must be measured before update_draw_bounds, because draw_margins reads it. Painting is put
  // off, so a run of edits costs one repaint.
  _used = measure_used();
  _dirty = true;
  _shown = {};
  _shown_scale = {0, 0};
  update_draw_bounds();
}

QImage TerrainLayer::picture() const {
  if (_dirty) paint_picture();
  return _picture;
}

void TerrainLayer::paint_picture() const {
  _dirty = false;
  ++_paint_count;
  _picture_rect = used_rect().toRect();
  _picture = {};
  _picture_pm = {};
  if (_picture_rect.isEmpty() || !_tiles) return;
  _picture = QImage(_picture_rect.size(), QImage::Format_ARGB32_Premultiplied);
  _picture.fill(Qt::transparent);
  QPainter p(&_picture);
  const int t = _tiles->tile_size();
  for (auto it = _cells.cbegin(); it != _cells.cend(); ++it) {
    const QPoint square(int(qint32(quint32(it.key() & 0xffffffff))), int(it.key() >> 32));
    const QPixmap tile = _tiles->tile_pixmap(it->source, it->atlas);
    if (tile.isNull()) continue;
    // The picture starts at the used bounds, not at the layer's origin, so that corner is
    // subtracted.
    const QPoint at(square.x() * t - _picture_rect.x(), square.y() * t - _picture_rect.y());
    if (it->flags == 0) {
      p.drawPixmap(at, tile);
    } else {
      const QImage img = tile.toImage().mirrored(it->flags & FLIP_H, it->flags & FLIP_V);
      p.drawImage(at, img);
    }
  }
  p.end();
  _picture_pm = QPixmap::fromImage(_picture);
}

// Tells how far the tiles reach beyond the control's own size: with a width of 640 and tiles from
// -64 to 704, both side margins are 64.
QMarginsF TerrainLayer::draw_margins() const {
  const QRectF r = used_rect();
  if (r.isEmpty()) return {};
  return {std::max(0.0, -r.left()), std::max(0.0, -r.top()), std::max(0.0, r.right() - size().width()),
          std::max(0.0, r.bottom() - size().height())};
}

void TerrainLayer::draw(QPainter* painter) {
  if (_dirty) paint_picture();
  if (_picture_pm.isNull()) return;
  const QTransform t = painter->worldTransform();
  const QRectF local(_picture_rect);
  if (t.type() > QTransform::TxScale) {
    // Turned or sheared (nothing on the board does that): draw as is.
    draw_texture(painter, local, _picture_pm, {}, true);
    return;
  }
  // Where the picture lands on the device, on whole pixels.
  const QRectF device = t.mapRect(local);
  // Rounds the edges rather than the size, so edges at 10.4 and 74.6 give pixels 10 up to 75, a
  // width of 65. QRect takes its second corner as inclusive, hence the - 1.
  const QRect target(QPoint(qRound(device.left()), qRound(device.top())),
                     QPoint(qRound(device.right()), qRound(device.bottom())) - QPoint(1, 1));
  if (target.isEmpty()) return;
  const QSizeF scale(t.m11(), t.m22());
  const bool native = target.size() == _picture_rect.size();
  // The size is checked besides the scale because rounding can change it by a pixel when the board
  // merely moves.
  if (!native && (_shown.isNull() || _shown_scale != scale || _shown.size() != target.size())) {
    // Down-scaled art is filtered, so no squares drop out; up-scaled art stays crisp.
    const Qt::TransformationMode mode = scale.width() < 1.0 ? Qt::SmoothTransformation : Qt::FastTransformation;
    _shown = QPixmap::fromImage(_picture.scaled(target.size(), Qt::IgnoreAspectRatio, mode));
    _shown_scale = scale;
    ++_rescale_count;
  }
  painter->save();
  // The target is already in device pixels, so the transform must not be applied again.
  painter->setWorldTransform(QTransform());
  draw_texture(painter, QRectF(target), native ? _picture_pm : _shown, {}, true);
  painter->restore();
}
