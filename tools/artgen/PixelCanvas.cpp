/*
 * Turns shapes into hard-edged pixel sets and paints them onto a small image. A Mask is built from
 * geometry, combined with others if needed, then handed to a canvas that fills, shades or rims it.
 * Reads outside a mask or canvas give clear or transparent and writes there are dropped, so the
 * neighbour tests need no border cases. Painting overwrites and never blends, so the order of
 * calls decides what stays visible.
 */
#include "PixelCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Pixels lie row by row, (x, y) at y * w + x, and start clear. Neither size may be negative.
Mask::Mask(int w, int h) : _w(w), _h(h), _bits(size_t(w) * size_t(h), 0) {}

Mask Mask::paint(int w, int h, const std::function<void(QPainter&)>& draw) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image's pixels are read.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Without a pen the shape is not widened by a stroke.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    draw(p);
  }
  Mask m(w, h);
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    // Only alpha decides coverage, so a callback may paint in any colour; half opacity is the cut.
    for (int x = 0; x < w; ++x) m._bits[size_t(y) * w + x] = qAlpha(row[x]) >= 128 ? 1 : 0;
  }
  return m;
}

Mask Mask::rect(int w, int h, const QRect& r) {
  Mask m(w, h);
  // QRect's right and bottom are inclusive: x 22 with width 20 covers 22 to 41. An empty rectangle
  // runs no loop.
  for (int y = std::max(0, r.top()); y <= std::min(h - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(w - 1, r.right()); ++x) m.set(x, y, true);
  return m;
}

Mask Mask::ellipse(int w, int h, const QRectF& r) {
  Mask m(w, h);
  const double cx = r.center().x(), cy = r.center().y();
  const double rx = r.width() / 2.0, ry = r.height() / 2.0;
  if (rx <= 0 || ry <= 0) return m;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Tests the pixel's centre. In a 4 x 4 ellipse at the origin, pixel (0, 0) gives 0.5625 +
      // 0.5625 = 1.125 and stays out, while (1, 0) gives 0.625 and is in.
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) m.set(x, y, true);
    }
  return m;
}

Mask Mask::polygon(int w, int h, const QPolygon& points) {
  // The path's default odd-even rule leaves doubly enclosed parts of a self-crossing outline
  // empty.
  QPainterPath path;
  path.addPolygon(QPolygonF(points));
  path.closeSubpath();
  return Mask::path(w, h, path);
}

Mask Mask::path(int w, int h, const QPainterPath& path) {
  return paint(w, h, [&](QPainter& p) { p.drawPath(path); });
}

bool Mask::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= _w || y >= _h) return false;
  return _bits[size_t(y) * _w + x] != 0;
}

void Mask::set(int x, int y, bool on) {
  if (x < 0 || y < 0 || x >= _w || y >= _h) return;
  _bits[size_t(y) * _w + x] = on ? 1 : 0;
}

bool Mask::empty() const {
  return std::none_of(_bits.begin(), _bits.end(), [](unsigned char b) { return b != 0; });
}

Mask Mask::united(const Mask& other) const {
  Mask m = *this;
  // Pixels are matched by flat index, so both masks need the same width to line up.
  for (size_t i = 0; i < m._bits.size() && i < other._bits.size(); ++i) m._bits[i] = m._bits[i] | other._bits[i];
  return m;
}

Mask Mask::minus(const Mask& other) const {
  Mask m = *this;
  for (size_t i = 0; i < m._bits.size() && i < other._bits.size(); ++i) m._bits[i] = m._bits[i] && !other._bits[i];
  return m;
}

Mask Mask::intersected(const Mask& other) const {
  Mask m = *this;
  // Pixels past the end of the other mask count as clear here, whereas minus leaves them as they
  // were.
  for (size_t i = 0; i < m._bits.size(); ++i) m._bits[i] = m._bits[i] && i < other._bits.size() && other._bits[i];
  return m;
}

Mask Mask::shifted(int dx, int dy) const {
  Mask m(_w, _h);
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x)
      if (at(x, y)) m.set(x + dx, y + dy, true);
  return m;
}

Mask Mask::mirrored(int width) const {
  Mask m(_w, _h);
  // Reflects within the given width, not the mask's own: width 10 sends x 2 to 7.
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x)
      if (at(x, y)) m.set(width - 1 - x, y, true);
  return m;
}

Mask Mask::eroded() const {
  Mask m(_w, _h);
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) m.set(x, y, at(x, y) && at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1));
  return m;
}

Tone Tone::of(const QColor& base) {
  // Pixel-art ramps shift hue as well as value: warmer and paler in the light,
  // cooler and deeper in the shade.
  float h, s, v, a;
  base.getHsvF(&h, &s, &v, &a);
  auto shifted = [&](float dh, float ds, float dv) {
    // A grey reports hue -1 and keeps it. Other hues wrap into 0..1, so 0.01 - 0.02 becomes 0.99.
    float nh = h < 0 ? 0 : h + dh;
    nh -= std::floor(nh);
    return QColor::fromHsvF(h < 0 ? -1 : nh, std::clamp(s + ds, 0.0f, 1.0f), std::clamp(v + dv, 0.0f, 1.0f));
  };
  // Hues between 36 and 216 degrees step down for the light tone and the rest step up; the dark
  // tone goes the opposite way. Green at 0.30 gives 0.28 and 0.32.
  const float toward_warm = (h > 0.1f && h < 0.6f) ? -0.02f : 0.02f;
  return {shifted(toward_warm, -0.10f, 0.16f), base, shifted(-toward_warm, 0.08f, -0.22f)};
}

Tone Tone::of(const QColor& light, const QColor& base, const QColor& dark) { return {light, base, dark}; }

PixelCanvas::PixelCanvas(int w, int h, const QColor& fill) : _img(w, h, QImage::Format_ARGB32) { _img.fill(fill); }

QColor PixelCanvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return Qt::transparent;
  return QColor::fromRgba(_img.pixel(x, y));
}

void PixelCanvas::dot(int x, int y, const QColor& c) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  // Replaces the alpha too. 8-bit RGB colours read back equal through at(), which the brick and
  // quilting passes compare against.
  _img.setPixel(x, y, c.rgba());
}

void PixelCanvas::fill(const Mask& m, const QColor& c) {
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x)
      if (m.at(x, y)) dot(x, y, c);
}

void PixelCanvas::fill_rect(const QRect& r, const QColor& c) { fill(Mask::rect(width(), height(), r), c); }

void PixelCanvas::shade(const Mask& m, const Tone& t, int band) {
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      if (!m.at(x, y)) continue;
      QColor c = t.base;
      bool dark = false;
      // Looks up to band pixels right and down. In an inner row spanning x 10 to 15 with band 2,
      // 14 and 15 turn dark and 10 light. Dark wins over light, so a one-pixel-wide shape is all
      // dark.
      for (int k = 1; k <= band && !dark; ++k) dark = !m.at(x + k, y) || !m.at(x, y + k);
      if (dark)
        c = t.dark;
      else if (!m.at(x - 1, y) || !m.at(x, y - 1))
        c = t.light;
      dot(x, y, c);
    }
}

void PixelCanvas::outline(const QColor& c, bool corners) {
  // Taken before painting; otherwise fresh rim pixels would count as solid and the rim would
  // spread along the scan.
  const Mask solid = opaque();
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      if (solid.at(x, y)) continue;
      bool edge = solid.at(x - 1, y) || solid.at(x + 1, y) || solid.at(x, y - 1) || solid.at(x, y + 1);
      if (corners && !edge)
        edge = solid.at(x - 1, y - 1) || solid.at(x + 1, y - 1) || solid.at(x - 1, y + 1) || solid.at(x + 1, y + 1);
      if (edge) dot(x, y, c);
    }
}

void PixelCanvas::outline_mask(const Mask& m, const QColor& c) {
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      if (m.at(x, y)) continue;
      // Unlike outline, this overwrites whatever is already drawn beside the shape, so it belongs
      // before the parts that should lie on top.
      if (m.at(x - 1, y) || m.at(x + 1, y) || m.at(x, y - 1) || m.at(x, y + 1)) dot(x, y, c);
    }
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, const QColor& c) {
  // Bresenham: one pixel per step, no blending.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    dot(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the error from before this step, so x and y can advance together. From (0, 0)
    // to (4, 2) the dots are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void PixelCanvas::blit(const PixelCanvas& other, int ox, int oy) {
  for (int y = 0; y < other.height(); ++y)
    for (int x = 0; x < other.width(); ++x) {
      const QColor c = other.at(x, y);
      // Transparent source pixels leave the target alone. Rows moved past the edge are cut, as
      // when the avatars are dropped by four pixels.
      if (c.alpha() > 0) dot(ox + x, oy + y, c);
    }
}

void PixelCanvas::mirror() { _img = _img.mirrored(true, false); }

Mask PixelCanvas::opaque() const {
  Mask m(width(), height());
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x)
      if (qAlpha(_img.pixel(x, y)) > 0) m.set(x, y, true);
  return m;
}

QImage PixelCanvas::scaled(int factor) const {
  return _img.scaled(width() * factor, height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

int pixel_hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so large or negative coordinates are fine.
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Clearing the top bit keeps the result non-negative, so a remainder taken from it is too.
  return int((h ^ (h >> 16)) & 0x7fffffff);
}

QColor mix(const QColor& a, const QColor& b, double t) {
  // t 0 gives a and 1 gives b, alpha included. t is not clamped here; backdrop caps its own at 1.
  return QColor::fromRgbF(
      float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
      float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
