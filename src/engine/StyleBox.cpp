/*
 * Paints a box in two ways that should look alike: directly as filled paths, or as a blit of a
 * picture made earlier from those same paths. paint widens the rectangle by the expand margins,
 * tries the picture and falls back to the shapes when that returns false. The pictures live in a
 * cache per thread, keyed by what affects the painted pixels. A new field that changes the look
 * must therefore be added to the key in paint_picture as well as to paint_shapes and operator==.
 */
#include "engine/StyleBox.h"

#include <QCache>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// A rectangle with four corner radii; radii that would overlap are scaled down
// together, so a pill (radius 1024) stays a pill at any size.
QPainterPath rounded_path(const QRectF& r, qreal tl, qreal tr, qreal br, qreal bl) {
  QPainterPath path;
  // A border thicker than the box leaves no inside; the empty path returned here then lets the
  // ring fill the whole shape.
  if (r.width() <= 0 || r.height() <= 0) return path;
  tl = std::max<qreal>(0, tl);
  tr = std::max<qreal>(0, tr);
  br = std::max<qreal>(0, br);
  bl = std::max<qreal>(0, bl);
  // f ends as the tightest fit of the four sides: radius 1024 on a 200 by 40 box gives 40 / 2048,
  // so each radius becomes 20.
  qreal f = 1.0;
  auto fit = [&](qreal a, qreal b, qreal len) {
    if (a + b > len && a + b > 0) f = std::min(f, len / (a + b));
  };
  fit(tl, tr, r.width());
  fit(bl, br, r.width());
  fit(tl, bl, r.height());
  fit(tr, br, r.height());
  tl *= f;
  tr *= f;
  br *= f;
  bl *= f;
  if (tl <= 0 && tr <= 0 && br <= 0 && bl <= 0) {
    path.addRect(r);
    return path;
  }
  // Runs clockwise from the top edge. arcTo counts angles counter-clockwise from three o'clock,
  // hence the sweeps of -90; a zero radius skips its arc and leaves a sharp corner.
  path.moveTo(r.left() + tl, r.top());
  path.lineTo(r.right() - tr, r.top());
  if (tr > 0) path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
  path.lineTo(r.right(), r.bottom() - br);
  if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(r.left() + bl, r.bottom());
  if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(r.left(), r.top() + tl);
  if (tl > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
  path.closeSubpath();
  return path;
}

// Pictures of boxes drawn again unchanged, frame after frame (panels, plates,
// buttons): a shadowed box is up to 17 anti-aliased fills, its picture one
// blit. A picture is kept for one look (the box's fields, tint, size, scale
// and sub-pixel position), made the second time that look is painted, so a
// box that slides (a new position every frame) costs no pictures.
struct BoxPictures {
  // QCache owns what is inserted and drops the least recently used entries once the total cost
  // passes the limit, here 32 MB.
  QCache<QByteArray, QImage> pictures{32 * 1024};  // cost in KB
  QCache<QByteArray, bool> seen{1024};
};

BoxPictures& box_pictures() {
  // Per thread: a picture painted off the GUI thread needs no lock.
  static thread_local BoxPictures cache;
  return cache;
}

// Copies raw memory, so use it only for plain values without padding or pointers; otherwise equal
// looks could get different keys.
template <typename T>
void add_bytes(QByteArray& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

StyleBox StyleBox::flat(const QColor& bg, qreal r) {
  StyleBox box;
  box.bg_color = bg;
  box.set_radius(r);
  return box;
}

void StyleBox::set_border(qreal width, const QColor& color) {
  for (qreal& b : border) b = width;
  border_color = color;
}

void StyleBox::set_radius(qreal r) {
  for (qreal& c : radius) c = r;
}

void StyleBox::set_expand(qreal m) {
  for (qreal& e : expand) e = m;
}

void StyleBox::set_content_margins(qreal left, qreal top, qreal right, qreal bottom) {
  content_margin[0] = left;
  content_margin[1] = top;
  content_margin[2] = right;
  content_margin[3] = bottom;
}

// A border colour without a width, or a shadow colour without a size, paints nothing and does not
// count.
bool StyleBox::is_empty() const {
  const bool fill = draw_center && bg_color.alpha() > 0;
  const bool edge = border_color.alpha() > 0 && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0);
  const bool shadow = shadow_color.alpha() > 0 && shadow_size > 0;
  return !fill && !edge && !shadow;
}

QMarginsF StyleBox::content_margins() const {
  return {content_margin[0], content_margin[1], content_margin[2], content_margin[3]};
}

QSizeF StyleBox::minimum_size() const {
  return {content_margin[0] + content_margin[2], content_margin[1] + content_margin[3]};
}

// The shadow's offset moves its reach from one side to the other: size 10 with offset (0, 4) and
// no expand gives 10 left and right, 6 above and 14 below. The max keeps the plain expand where
// the shadow falls short of it.
QMarginsF StyleBox::draw_margins() const {
  QMarginsF m(expand[0], expand[1], expand[2], expand[3]);
  if (shadow_color.alpha() > 0 && shadow_size > 0) {
    const qreal s = shadow_size;
    m.setLeft(std::max(m.left(), s - shadow_offset.x() + expand[0]));
    m.setRight(std::max(m.right(), s + shadow_offset.x() + expand[2]));
    m.setTop(std::max(m.top(), s - shadow_offset.y() + expand[1]));
    m.setBottom(std::max(m.bottom(), s + shadow_offset.y() + expand[3]));
  }
  return m;
}

// Not clamped: a rectangle 20 wide with margins of 12 on both sides comes out -4 wide.
QRectF StyleBox::content_rect(const QRectF& rect) const { return rect.marginsRemoved(content_margins()); }

// White leaves the other colour as it is; alphas multiply too, so two halves give a quarter.
QColor StyleBox::multiply(const QColor& a, const QColor& b) {
  return QColor::fromRgbF(a.redF() * b.redF(), a.greenF() * b.greenF(), a.blueF() * b.blueF(), a.alphaF() * b.alphaF());
}

void StyleBox::paint(QPainter* painter, const QRectF& rect, const QColor& tint) const {
  if (is_empty()) return;
  const QRectF outer = rect.adjusted(-expand[0], -expand[1], expand[2], expand[3]);
  // Negative expand margins can shrink the box to nothing.
  if (outer.width() <= 0 || outer.height() <= 0) return;
  if (!paint_picture(painter, outer, tint)) paint_shapes(painter, outer, tint);
}

bool StyleBox::paint_picture(QPainter* painter, const QRectF& outer, const QColor& tint) const {
  // A picture blitted is the shapes drawn only where the painter maps boxes to
  // whole device pixels plus a kept sub-pixel offset (no rotation, no shear),
  // at full opacity with plain blending (shapes that overlap, faded one by
  // one, are not their picture faded), on a 1:1 device.
  const QPaintDevice* device = painter->device();
  if (device == nullptr || device->devicePixelRatio() != 1.0) return false;
  if (painter->opacity() < 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver) return false;
  const QTransform to_device = painter->combinedTransform();
  if (to_device.type() > QTransform::TxScale) return false;

  QRectF bounds = outer;
  if (shadow_color.alpha() > 0 && shadow_size > 0)
    bounds |= outer.translated(shadow_offset).adjusted(-shadow_size, -shadow_size, shadow_size, shadow_size);
  // The spare pixels keep anti-aliased edges inside the picture.
  const QRectF device_bounds = to_device.mapRect(bounds).adjusted(-2, -2, 2, 2);
  const QPoint origin(int(std::floor(device_bounds.left())), int(std::floor(device_bounds.top())));
  const QSize size(int(std::ceil(device_bounds.right())) - origin.x(),
                   int(std::ceil(device_bounds.bottom())) - origin.y());
  // The 64-bit product cannot overflow for large sizes. The largest picture allowed takes 16384 KB
  // at 4 bytes a pixel, half of the cache.
  if (size.width() <= 0 || size.height() <= 0 || qint64(size.width()) * size.height() > 2048 * 2048) return false;
  // The box's corner within the picture, fraction included: without a shadow, a corner at x 10.3
  // has bounds from 8.3, origin 8 and offset 2.3. Moving the box by whole pixels keeps the offset
  // and so can reuse the picture.
  const QPointF corner = to_device.map(outer.topLeft());
  const QPointF offset = corner - QPointF(origin);

  // Position is left out except for its offset, and expand is left out because outer already
  // includes it. Content margins do not affect painting.
  QByteArray key;
  key.reserve(240);
  for (const QColor& c : {bg_color, border_color, shadow_color, tint}) add_bytes(key, c.rgba64());
  add_bytes(key, draw_center);
  add_bytes(key, anti_aliased);
  for (int i = 0; i < 4; ++i) {
    add_bytes(key, border[i]);
    add_bytes(key, radius[i]);
  }
  add_bytes(key, shadow_size);
  add_bytes(key, shadow_offset.x());
  add_bytes(key, shadow_offset.y());
  add_bytes(key, outer.width());
  add_bytes(key, outer.height());
  add_bytes(key, to_device.m11());
  add_bytes(key, to_device.m22());
  add_bytes(key, offset.x());
  add_bytes(key, offset.y());

  BoxPictures& cache = box_pictures();
  const QImage* picture = cache.pictures.object(key);
  if (picture == nullptr) {
    if (!cache.seen.contains(key)) {
      // Only notes the look and lets paint draw the shapes this time. A key pushed out of seen has
      // to be noted again before a picture is made.
      cache.seen.insert(key, new bool(true));
      return false;
    }
    auto* made = new QImage(size, QImage::Format_ARGB32_Premultiplied);
    made->fill(Qt::transparent);
    {
      // The inner scope ends this painter before the image is cached and drawn.
      QPainter p(made);
      // Puts the local (0, 0) of the box at the offset, with the same scale as on the device.
      p.setTransform(QTransform(to_device.m11(), 0, 0, to_device.m22(), offset.x(), offset.y()));
      paint_shapes(&p, QRectF(QPointF(0, 0), outer.size()), tint);
    }
    const int cost = std::max<int>(1, int(made->sizeInBytes() / 1024));
    picture = made;
    // The cache owns the image from here on, and deletes it at once if it refuses it, so made must
    // not be used after a failure.
    if (!cache.pictures.insert(key, made, cost)) return false;  // too big to keep: drawn as shapes
  }
  painter->save();
  // origin is already in device pixels; leaving the transform on would move and scale the picture
  // a second time.
  painter->resetTransform();
  painter->drawImage(origin, *picture);
  painter->restore();
  return true;
}

void StyleBox::paint_shapes(QPainter* painter, const QRectF& outer, const QColor& tint) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, anti_aliased);
  painter->setPen(Qt::NoPen);

  if (shadow_color.alpha() > 0 && shadow_size > 0) {
    // A soft shadow as a stack of growing, fading shapes: cheap, no offscreen pass.
    const int steps = std::clamp(int(std::ceil(shadow_size / 2.0)), 1, 16);
    // Tinted before the alpha is read, so a faded tint fades the shadow as well.
    QColor c = multiply(shadow_color, tint);
    const qreal base_alpha = c.alphaF();
    const QRectF s = outer.translated(shadow_offset);
    // Largest first: size 10 gives 5 shapes that reach out 10, 8, 6, 4 and 2. Sizes above 30 stay
    // at 16 shapes.
    for (int i = steps; i >= 1; --i) {
      const qreal grow = shadow_size * i / steps;
      // Outer shapes are fainter: with 5 steps the outermost gets 0.064 of the base alpha and the
      // innermost 0.32, and their overlap darkens towards the box. A single step at full alpha
      // would give 1.6, hence the clamp.
      const qreal a = base_alpha * (1.0 - qreal(i - 1) / steps) / steps * 1.6;
      c.setAlphaF(std::clamp(a, 0.0, 1.0));
      painter->setBrush(c);
      painter->drawPath(rounded_path(s.adjusted(-grow, -grow, grow, grow), radius[0] + grow, radius[1] + grow,
                                     radius[2] + grow, radius[3] + grow));
    }
  }

  const QPainterPath outer_path = rounded_path(outer, radius[0], radius[1], radius[2], radius[3]);
  const bool has_border =
      border_color.alpha() > 0 && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0);
  QPainterPath inner_path = outer_path;
  if (has_border) {
    const QRectF inner = outer.adjusted(border[0], border[1], -border[2], -border[3]);
    // Each inner radius shrinks by the thicker of the two borders that meet there: radius 10 with
    // border 2 leaves 8. A border thicker than the radius goes negative, which rounded_path turns
    // into a square corner.
    inner_path =
        rounded_path(inner, radius[0] - std::max(border[0], border[1]), radius[1] - std::max(border[2], border[1]),
                     radius[2] - std::max(border[2], border[3]), radius[3] - std::max(border[0], border[3]));
  }
  if (draw_center && bg_color.alpha() > 0) {
    painter->setBrush(multiply(bg_color, tint));
    // Fill under the border too, so anti-aliased edges leave no seam.
    painter->drawPath(has_border ? outer_path : inner_path);
  }
  if (has_border) {
    // With the odd-even rule the area inside both paths counts as outside, so only the band
    // between them is filled. A translucent border shows the fill beneath it.
    QPainterPath ring = outer_path;
    ring.addPath(inner_path);
    ring.setFillRule(Qt::OddEvenFill);
    painter->setBrush(multiply(border_color, tint));
    painter->drawPath(ring);
  }
  painter->restore();
}

int StyleBox::kept_pictures() { return int(box_pictures().pictures.size()); }

// Compares the stored fields, not the result: two boxes that both paint nothing can still differ.
bool StyleBox::operator==(const StyleBox& o) const {
  auto same4 = [](const qreal* a, const qreal* b) { return std::equal(a, a + 4, b); };
  return bg_color == o.bg_color && draw_center == o.draw_center && border_color == o.border_color &&
         same4(border, o.border) && same4(radius, o.radius) && same4(expand, o.expand) &&
         same4(content_margin, o.content_margin) && shadow_color == o.shadow_color && shadow_size == o.shadow_size &&
         shadow_offset == o.shadow_offset && anti_aliased == o.anti_aliased;
}
