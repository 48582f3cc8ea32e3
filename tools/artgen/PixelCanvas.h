#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>

#include <functional>
#include <vector>

// A set of art pixels: which pixels of a canvas a shape covers.
class Mask {
public:
  Mask() = default;
  Mask(int w, int h);

  static Mask rect(int w, int h, const QRect& r);
  static Mask ellipse(int w, int h, const QRectF& r);
  static Mask polygon(int w, int h, const QPolygon& points);
  static Mask path(int w, int h, const QPainterPath& path);
  static Mask paint(int w, int h, const std::function<void(class QPainter&)>& draw);

  int width() const { return _w; }
  int height() const { return _h; }
  bool at(int x, int y) const;
  void set(int x, int y, bool on);
  bool empty() const;

  Mask united(const Mask& other) const;
  Mask minus(const Mask& other) const;
  Mask intersected(const Mask& other) const;
  Mask shifted(int dx, int dy) const;
  Mask mirrored(int width) const;
  // The shape less its one-pixel rim (four-neighbour erosion).
  Mask eroded() const;

private:
  int _w = 0;
  int _h = 0;
  std::vector<unsigned char> _bits;
};

// Three tones of one material: lit from the top left, shaded to the bottom right.
struct Tone {
  QColor light;
  QColor base;
  QColor dark;

  static Tone of(const QColor& base);
  static Tone of(const QColor& light, const QColor& base, const QColor& dark);
};

// A small picture drawn in whole art pixels, later enlarged by a whole factor with
// nearest sampling, so every stand-in picture shares one crisp pixel grid.
class PixelCanvas {
public:
  PixelCanvas(int w, int h, const QColor& fill = Qt::transparent);

  int width() const { return _img.width(); }
  int height() const { return _img.height(); }
  const QImage& image() const { return _img; }

  QColor at(int x, int y) const;
  void dot(int x, int y, const QColor& c);
  void fill(const Mask& m, const QColor& c);
  void fill_rect(const QRect& r, const QColor& c);
  // Base tone inside, the light tone along edges facing up and left, the dark tone
  // along edges facing down and right; `band` is the width of the dark edge.
  void shade(const Mask& m, const Tone& t, int band = 1);
  // A one-pixel line of `c` around every opaque pixel (four-neighbour rim).
  void outline(const QColor& c, bool corners = false);
  // Only around the given shape (for inner outlines between parts).
  void outline_mask(const Mask& m, const QColor& c);
  void line(int x0, int y0, int x1, int y1, const QColor& c);
  void blit(const PixelCanvas& other, int x, int y);
  void mirror();
  Mask opaque() const;

  QImage scaled(int factor) const;

private:
  QImage _img;
};

// Deterministic per-pixel noise, so every run draws the same picture.
int pixel_hash(int x, int y, int seed);
QColor mix(const QColor& a, const QColor& b, double t);
