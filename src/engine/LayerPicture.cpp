#include "engine/LayerPicture.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/Control.h"

namespace {

// Every picture kept, so the shared pixmap cache that holds them can be made
// room for all of them.
QSet<const LayerPicture*>& kept() {
  static QSet<const LayerPicture*> all;
  return all;
}

// The cache's limit before any picture was kept, in KB.
int base_limit_kb() {
  static const int base = QPixmapCache::cacheLimit();
  return base;
}

qint64 picture_kb(const QPixmap& pm) { return qint64(pm.width()) * pm.height() * pm.depth() / 8 / 1024; }

// True when a pixel of `line[0, count)` is not fully transparent.
bool any_pixel(const quint32* line, int count) {
  quint32 a = 0, b = 0, c = 0, d = 0;
  int i = 0;
  for (; i + 4 <= count; i += 4) a |= line[i], b |= line[i + 1], c |= line[i + 2], d |= line[i + 3];
  for (; i < count; ++i) a |= line[i];
  return (a | b | c | d) != 0;
}

// True when `a` is `b` moved by whole pixels: a picture made under one is
// exactly right under the other.
bool same_but_whole_pixels(const QTransform& a, const QTransform& b) {
  const auto whole = [](double d) { return std::abs(d - std::round(d)) < 1e-9; };
  return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22() && a.m13() == b.m13() &&
         a.m23() == b.m23() && a.m33() == b.m33() && whole(a.dx() - b.dx()) && whole(a.dy() - b.dy());
}

}  // namespace

// The layer owns its effect through Qt's graphics item, which frees it with
// the layer or when another effect replaces it.
LayerPicture::LayerPicture(Control* layer) : QGraphicsEffect(nullptr), _layer(layer) {
  base_limit_kb();
  kept().insert(this);
}

LayerPicture::~LayerPicture() { kept().remove(this); }

LayerPicture* LayerPicture::keep(Control* layer) {
  if (!layer) return nullptr;
  if (LayerPicture* existing = of(layer)) return existing;
  auto* picture = new LayerPicture(layer);
  layer->setGraphicsEffect(picture);
  return picture;
}

LayerPicture* LayerPicture::of(const Control* layer) {
  return layer ? qobject_cast<LayerPicture*>(layer->graphicsEffect()) : nullptr;
}

QList<QRect> LayerPicture::filled_parts_of(const QImage& image, int square) {
  QList<QRect> out;
  if (image.isNull() || square <= 0 || image.depth() != 32) return out;
  const int w = image.width(), h = image.height();
  const int columns = (w + square - 1) / square;
  std::vector<char> filled(size_t(columns), 0);
  QList<QRect> band_runs, open;
  for (int y = 0; y < h; y += square) {
    const int rows = std::min(square, h - y);
    std::fill(filled.begin(), filled.end(), 0);
    for (int r = 0; r < rows; ++r) {
      const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y + r));
      for (int c = 0; c < columns; ++c)
        if (!filled[size_t(c)]) filled[size_t(c)] = any_pixel(line + c * square, std::min(square, w - c * square));
    }
    band_runs.clear();
    for (int c = 0; c < columns;) {
      if (!filled[size_t(c)]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < columns && filled[size_t(c)]) ++c;
      band_runs.append(QRect(first * square, y, std::min(c * square, w) - first * square, rows));
    }
    // A run right under one of the same span grows it, so a filled block is
    // one rectangle rather than a stack of strips.
    QList<QRect> still_open;
    for (const QRect& run : std::as_const(band_runs)) {
      auto above = std::find_if(open.begin(), open.end(), [&](const QRect& o) {
        return o.left() == run.left() && o.right() == run.right() && o.bottom() + 1 == run.top();
      });
      if (above != open.end()) {
        QRect grown = *above;
        grown.setBottom(run.bottom());
        open.erase(above);
        still_open.append(grown);
      } else {
        still_open.append(run);
      }
    }
    out.append(open);
    open = still_open;
  }
  out.append(open);
  return out;
}

void LayerPicture::make_room(qint64 kb) const {
  // Qt keeps the pictures in the shared pixmap cache: one that does not fit
  // or is pushed out is drawn again on the next frame, and two that push each
  // other out on every frame, so the cache is given room for all of them.
  for (const LayerPicture* p : std::as_const(kept()))
    if (p != this) kb += p->_picture_kb;
  const qint64 wanted = base_limit_kb() + kb;
  if (wanted > QPixmapCache::cacheLimit()) QPixmapCache::setCacheLimit(int(std::min<qint64>(wanted, INT_MAX)));
}

void LayerPicture::take_picture(const QPixmap& pm, const QTransform& world, const QPoint& offset) {
  _picture_key = pm.cacheKey();
  _picture_kb = picture_kb(pm);
  _world = world;
  _taken_world = world;
  _taken_offset = offset;
  ++_renders;
  _filled = filled_parts_of(pm.toImage());
  _mended = QPixmap();
  _pending = QRegion();
  _outdated_key = 0;
  _drawn.swap(_drawing);
  _mendable = can_mend();
}

void LayerPicture::note_drawn(const QGraphicsItem* child, const QPainter* painter) {
  if (!_taking || !child || !painter) return;
  const QTransform at = painter->worldTransform();
  _drawing.insert(child,
                  {at, painter->renderHints(), painter->opacity(), at.mapRect(child->boundingRect()).toAlignedRect()});
}

bool LayerPicture::can_mend() const {
  // The layer's own drawing would be wiped out under a mended part.
  if (_layer->metaObject() != &Control::staticMetaObject) return false;
  for (const QGraphicsItem* child : _layer->childItems()) {
    if (!child->isVisible()) continue;
    if (!child->childItems().isEmpty() || !_drawn.contains(child)) return false;
  }
  return true;
}

bool LayerPicture::redraw_in_place(const QGraphicsItem* child, const QList<QRectF>& parts) {
  if (!_mendable || !isEnabled() || !child || child->parentItem() != _layer || !child->isVisible()) return false;
  const auto drawn = _drawn.constFind(child);
  if (drawn == _drawn.constEnd()) return false;
  QGraphicsScene* scene = child->scene();
  for (const QRectF& part : parts) {
    _pending += drawn->at.mapRect(part).toAlignedRect() & drawn->covers;
    if (scene) scene->update(child->mapRectToScene(part));
  }
  return true;
}

void LayerPicture::mend() {
  QPainter p(&_mended);
  QStyleOptionGraphicsItem option;
  const QList<QGraphicsItem*> children = _layer->childItems();
  // One part at a time under a plain rectangle of clip: under a clip of many
  // rectangles the painter scales pictures by another way, which can pick
  // another source pixel along a row or column than the picture taken whole.
  for (const QRect& part : _pending) {
    p.setWorldTransform(QTransform());
    p.setClipRect(part);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(part, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // In the order the scene draws them, each as it was drawn into the picture.
    for (QGraphicsItem* child : children) {
      if (!child->isVisible()) continue;
      const auto drawn = _drawn.constFind(child);
      if (drawn == _drawn.constEnd() || !part.intersects(drawn->covers)) continue;
      p.setRenderHints(p.renderHints(), false);
      p.setRenderHints(drawn->hints);
      p.setOpacity(drawn->opacity);
      p.setWorldTransform(drawn->at);
      option.exposedRect = child->boundingRect();
      child->paint(&p, &option, nullptr);
    }
  }
  p.end();
  // What the parts drew may reach squares that were empty when the picture was taken.
  QRegion filled = _pending;
  for (const QRect& part : std::as_const(_filled)) filled += part;
  _filled = QList<QRect>(filled.begin(), filled.end());
  _pending = QRegion();
  ++_mends;
}

void LayerPicture::drop_mended() {
  if (_mended.isNull() && _pending.isEmpty()) return;
  _outdated_key = _picture_key;
  _mended = QPixmap();
  _pending = QRegion();
}

QRectF LayerPicture::boundingRectFor(const QRectF& source) const {
  QRectF rect = source;
  // Qt sizes the picture by the layer's bounds with every child's, also the
  // hidden ones (a panel's page not shown, lying below the window): while the
  // picture is taken, it is cut to what is shown, which is all it can hold.
  // What is shown is found here, only when Qt draws the picture anew: a
  // picture it still keeps needs no bounds, and walking the layer's tree on
  // every paint costs as much as a small frame.
  if (_taking && source == _taking_source) {
    if (!_taking_shown_known) {
      _taking_shown = _taking_world.mapRect(shown_bounds());
      _taking_shown_known = true;
    }
    rect &= _taking_shown;
  }
  return rect.adjusted(-BLEED, -BLEED, BLEED, BLEED);
}

QRectF LayerPicture::shown_bounds() const {
  QRectF out = _layer->boundingRect();
  std::vector<const QGraphicsItem*> open;
  for (const QGraphicsItem* child : _layer->childItems()) open.push_back(child);
  while (!open.empty()) {
    const QGraphicsItem* item = open.back();
    open.pop_back();
    if (!item->isVisible()) continue;
    out |= item->mapRectToItem(_layer, item->boundingRect());
    for (const QGraphicsItem* child : item->childItems()) open.push_back(child);
  }
  return out;
}

QPixmap LayerPicture::take_source(const QTransform& world, QPoint* offset) {
  _taking = true;
  _drawing.clear();
  _taking_source = sourceBoundingRect(Qt::DeviceCoordinates);
  _taking_world = world;
  _taking_shown_known = false;
  QPixmap pm = sourcePixmap(Qt::DeviceCoordinates, offset, QGraphicsEffect::PadToEffectiveBoundingRect);
  _taking = false;
  return pm;
}

void LayerPicture::draw(QPainter* painter) {
  const QTransform world = painter->worldTransform();
  const QPaintDevice* target = painter->device();
  // Qt makes the picture of the whole layer, also what lies outside the
  // window: a layer of many times the window's pixels (a board zoomed far in)
  // would cost more to draw into its picture than it saves, so it is drawn
  // directly, as it is under a rotation or a shear. (The panels under the
  // board reach a little past the window's size.)
  const QRectF area = world.mapRect(boundingRect());
  const bool far_larger_than_window =
      target && area.width() * area.height() > 2.0 * qreal(target->width()) * qreal(target->height());
  if (world.type() > QTransform::TxScale || far_larger_than_window) {
    drop_mended();
    _mendable = false;
    // Qt draws "the source" from the picture it keeps, when it keeps one,
    // at the place it worked out for it (see below), not the layer itself.
    if (_qt_keeps_picture) {
      _qt_keeps_picture = false;
      _layer->update();
    }
    drawSource(painter);
    return;
  }
  // Room for the picture about to be drawn, before Qt tries to keep it.
  const qreal ratio = target ? target->devicePixelRatio() : 1.0;
  make_room(qint64(std::ceil((area.width() + 1) * ratio)) * qint64(std::ceil((area.height() + 1) * ratio)) * 4 / 1024);
  QPoint offset;
  QPixmap pm = take_source(world, &offset);
  const bool outdated = !pm.isNull() && pm.cacheKey() == _outdated_key;
  if (!pm.isNull() && pm.cacheKey() == _picture_key && (outdated || !same_but_whole_pixels(world, _world))) {
    // Qt keeps the picture across a plain move of the layer and puts it down
    // on whole pixels; asking the layer to be redrawn throws it away, so a
    // move by a fraction of a pixel is drawn as it would be without it. So
    // is a picture whose mended copy was let go.
    _layer->update();
    pm = take_source(world, &offset);
  }
  _qt_keeps_picture = !pm.isNull();
  if (pm.cacheKey() != _picture_key) {
    take_picture(pm, world, offset);
  } else {
    _world = world;
    // Qt works out where a kept picture goes after a move from the layer's
    // whole bounds, hidden children included, while the picture holds only
    // what is shown: after the window and a grab of part of the scene drew
    // the layer in turn, the picture landed that far off (the panels under
    // the board drawn over its middle). It goes where it was taken, moved
    // with the layer.
    offset = _taken_offset + QPoint(qRound(world.dx() - _taken_world.dx()), qRound(world.dy() - _taken_world.dy()));
  }
  if (pm.isNull()) return;
  if (!_pending.isEmpty()) {
    if (_mended.isNull()) _mended = pm;
    mend();
  }
  if (!_mended.isNull()) pm = _mended;
  painter->save();
  painter->setWorldTransform(QTransform());
  // The layer's opacity is in the picture already.
  painter->setOpacity(1.0);
  // The squares are in the picture's own pixels, the window's may be larger.
  const qreal pm_ratio = pm.devicePixelRatio();
  for (const QRect& part : std::as_const(_filled))
    painter->drawPixmap(QPointF(offset) + QPointF(part.topLeft()) / pm_ratio, pm, QRectF(part));
  painter->restore();
}
