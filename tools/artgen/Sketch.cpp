/*
 * Paints inked parts and thin sticks onto the sketch's one canvas, then reads that canvas, without
 * changing it, into an enlarged picture of the requested size.
 */
#include "Sketch.h"

#include <cmath>
#include <cstdlib>

void Sketch::part(const Mask& m, const Tone& t, int band) {
  c.outline_mask(m, Palette::INK);
  c.shade(m, t, band);
}

void Sketch::stick(int x0, int y0, int x1, int y1, const Tone& t) {
  // The shaft itself, then one pixel of rim on either side across its run.
  const bool steep = std::abs(y1 - y0) >= std::abs(x1 - x0);
  // One step per pixel of the longer axis leaves no gaps: from (0, 0) to (10, 4), n is 10 and step
  // 4 lands on (4, 1).
  const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= n; ++i) {
    // Equal end points give n == 0, so the division is skipped.
    const int x = x0 + (n ? (x1 - x0) * i / n : 0), y = y0 + (n ? (y1 - y0) * i / n : 0);
    if (steep) {
      c.dot(x - 1, y, Palette::INK);
      c.dot(x + 1, y, Palette::INK);
    } else {
      c.dot(x, y - 1, Palette::INK);
      c.dot(x, y + 1, Palette::INK);
    }
  }
  for (int i = 0; i <= n; ++i) {
    const int x = x0 + (n ? (x1 - x0) * i / n : 0), y = y0 + (n ? (y1 - y0) * i / n : 0);
    c.dot(x, y, i % 5 == 2 ? t.light : t.base);
  }
}

QImage Sketch::image(int factor, int w, int h) const {
  const QImage big = c.scaled(factor);
  if (big.width() == w && big.height() == h) return big;
  QImage out(w, h, QImage::Format_ARGB32);
  // A new QImage starts uninitialised; this fill makes the padding clear.
  out.fill(Qt::transparent);
  for (int y = 0; y < std::min(h, big.height()); ++y)
    for (int x = 0; x < std::min(w, big.width()); ++x) out.setPixel(x, y, big.pixel(x, y));
  return out;
}

Palette::Team team_of(const QString& name) { return Palette::team(name); }
