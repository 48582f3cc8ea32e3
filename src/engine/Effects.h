#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

// Image effects that stand in for small shaders, each computed once per input
// and kept in a shared cache (keyed by the source image and the parameters).
//
//   QPixmap grey = Effects::desaturate(sprite, 0.3);         // saturation 0.3
//   QPixmap dim = Effects::greyscale(backdrop, 0.6);            // grey at 60 % brightness
//   QPixmap ghost = Effects::silhouette(emblem, QColor("#0a0d1c"), 6);
//   QPixmap hatch = Effects::stripes({64, 64}, a, b, 6, 45);
//   QPixmap red = Effects::tinted(icon, QColor(255, 128, 128));
//
// Alpha is always kept; every function answers a null pixmap for a null input.
class Effects {
public:
  // Saturation 1 keeps the colours, 0 is fully grey (luma weights).
  static QPixmap desaturate(const QPixmap& source, double saturation);
  // Fully grey, then multiplied by `brightness` (1 keeps the luma).
  static QPixmap greyscale(const QPixmap& source, double brightness);
  // Every visible pixel painted `color` (alpha from the source times the
  // colour's), softened by a blur of `blur_radius` pixels; the result is
  // larger by the radius on each side so the blur is not cut.
  static QPixmap silhouette(const QPixmap& source, const QColor& color, int blur_radius);
  // Diagonal (or any angle) stripes of two colours, `width` pixels each.
  static QPixmap stripes(const QSize& size, const QColor& a, const QColor& b, int width, double angle_deg);
  // RGB multiplied by `tint` (alpha by its alpha): the colour part of modulate.
  static QPixmap tinted(const QPixmap& source, const QColor& tint);

  // A separable box blur repeated three times (close to a Gaussian).
  static QImage blurred(const QImage& source, int radius);

  static void clear_cache();
  static int cache_size();
};
