/*
 * Makes altered copies of pixmaps, pixel by pixel on the CPU, and remembers them in one shared
 * cache. Each pixmap effect builds a text key from its inputs, returns the cached result on a hit,
 * and otherwise computes an image and passes it through remember. The blur works on plain images
 * and is not cached itself; silhouette uses it and caches the outcome.
 */
#include "engine/Effects.h"

#include <QCache>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QCache<QString, QPixmap>& cache() {
  // Cost is in kilobytes; 64 MB of effect results at most.
  static QCache<QString, QPixmap> c(64 * 1024);
  return c;
}

// The pixmap's cacheKey changes when its contents do, so an edited source does not find old
// results. The kind prefix keeps effects with equal parameters apart.
QString key(const char* kind, const QPixmap& src, const QString& params) {
  return QStringLiteral("%1:%2:%3").arg(QLatin1String(kind)).arg(src.cacheKey()).arg(params);
}

// The cache owns its own heap copy and may delete it at once if the cost exceeds the limit, so the
// caller gets a separate pixmap. The cost is at least 1, so that tiny images count too.
QPixmap remember(const QString& k, const QImage& img) {
  QPixmap pm = QPixmap::fromImage(img);
  const int cost = std::max<qsizetype>(1, img.sizeInBytes() / 1024);
  cache().insert(k, new QPixmap(pm), int(cost));
  return pm;
}

// The pointer stays valid only until the cache next evicts or clears, so callers copy the pixmap
// straight away.
const QPixmap* lookup(const QString& k) { return cache().object(k); }

// The result has straight, not premultiplied, alpha, so the colour channels can be changed without
// regard to the alpha.
QImage premul(const QPixmap& src) { return src.toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

QPixmap Effects::desaturate(const QPixmap& source, double saturation) {
  if (source.isNull()) return {};
  const QString k = key("desat", source, QString::number(saturation, 'f', 4));
  if (const QPixmap* hit = lookup(k)) return *hit;
  QImage img = premul(source);
  const double s = std::clamp(saturation, 0.0, 1.0);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = line[x];
      const double l = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
      // Moves each channel between the pixel's luminance and its own value. Pure red at saturation
      // 0.5 has luminance 76.245, so red becomes 166 and green and blue 38.
      auto mix = [&](int c) { return std::clamp(int(std::lround(l + (c - l) * s)), 0, 255); };
      line[x] = qRgba(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p)), qAlpha(p));
    }
  }
  return remember(k, img);
}

QPixmap Effects::greyscale(const QPixmap& source, double brightness) {
  if (source.isNull()) return {};
  const QString k = key("grey", source, QString::number(brightness, 'f', 4));
  if (const QPixmap* hit = lookup(k)) return *hit;
  QImage img = premul(source);
  const double b = std::max(0.0, brightness);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = line[x];
      // Brightness above 1 can push the value past 255, hence the clamp: white at 1.5 gives 383,
      // stored as 255.
      const int l = std::clamp(int(std::lround((0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)) * b)), 0, 255);
      line[x] = qRgba(l, l, l, qAlpha(p));
    }
  }
  return remember(k, img);
}

QImage Effects::blurred(const QImage& source, int radius) {
  // Averaging premultiplied pixels weights colours by their alpha, so transparent pixels do not
  // bleed their colour into the edges.
  QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (radius <= 0 || img.isNull()) return img;
  const int w = img.width(), h = img.height();
  std::vector<int> acc(4);
  std::vector<QRgb> tmp(std::max(w, h));
  auto pass = [&](bool horizontal) {
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> QRgb& {
        return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(l))[i] : reinterpret_cast<QRgb*>(img.scanLine(i))[l];
      };
      // The line is copied first because the loop below overwrites pixels that the window still
      // has to read.
      for (int i = 0; i < len; ++i) tmp[i] = at(i);
      long r = 0, g = 0, b = 0, a = 0;
      const int span = 2 * radius + 1;
      // Fills the window for pixel 0, repeating the edge pixel beyond the ends. With radius 1 and
      // values 0, 30, 60 the sum is 0 + 0 + 30, giving 10; sliding on gives 30 and 50.
      for (int i = -radius; i <= radius; ++i) {
        const QRgb p = tmp[std::clamp(i, 0, len - 1)];
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
        a += qAlpha(p);
      }
      for (int i = 0; i < len; ++i) {
        at(i) = qRgba(int(r / span), int(g / span), int(b / span), int(a / span));
        // Sliding the window drops one pixel and adds one, so the cost per pixel does not grow
        // with the radius.
        const QRgb out = tmp[std::clamp(i - radius, 0, len - 1)];
        const QRgb in = tmp[std::clamp(i + radius + 1, 0, len - 1)];
        r += qRed(in) - qRed(out);
        g += qGreen(in) - qGreen(out);
        b += qBlue(in) - qBlue(out);
        a += qAlpha(in) - qAlpha(out);
      }
    }
  };
  // Repeated box blurs come close to a Gaussian.
  for (int i = 0; i < 3; ++i) {
    pass(true);
    pass(false);
  }
  return img;
}

QPixmap Effects::silhouette(const QPixmap& source, const QColor& color, int blur_radius) {
  if (source.isNull()) return {};
  const int r = std::max(0, blur_radius);
  const QString k = key("sil", source, QStringLiteral("%1:%2").arg(color.rgba()).arg(r));
  if (const QPixmap* hit = lookup(k)) return *hit;
  const QImage src = premul(source);
  // The result is larger than the source by the blur radius on every side, so a caller must draw
  // it shifted by that much to line up.
  QImage img(src.width() + 2 * r, src.height() + 2 * r, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  const double ca = color.alphaF();
  for (int y = 0; y < src.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y + r));
    for (int x = 0; x < src.width(); ++x) {
      out[x + r] = qRgba(color.red(), color.green(), color.blue(), int(std::lround(qAlpha(in[x]) * ca)));
    }
  }
  // Three passes spread three times the box radius: a blur of 9 uses boxes of 3 and reaches 9
  // pixels, the width of the border.
  QImage result = r > 0 ? blurred(img, std::max(1, r / 3)) : img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return remember(k, result);
}

QPixmap Effects::stripes(const QSize& size, const QColor& a, const QColor& b, int width, double angle_deg) {
  if (size.isEmpty()) return {};
  const int sw = std::max(1, width);
  const QString k = QStringLiteral("stripes:%1x%2:%3:%4:%5:%6")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(a.rgba())
                        .arg(b.rgba())
                        .arg(sw)
                        .arg(angle_deg);
  if (const QPixmap* hit = lookup(k)) return *hit;
  QImage img(size, QImage::Format_ARGB32);
  const double rad = qDegreesToRadians(angle_deg);
  const double cx = std::cos(rad), cy = std::sin(rad);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      // Distance of the pixel's centre along the stripe direction. At angle 0 and width 4, columns
      // 0 to 3 fall in band 0 and columns 4 to 7 in band 1.
      const double d = (x + 0.5) * cx + (y + 0.5) * cy;
      // Floor, not truncation, keeps the bands equally wide where the distance is negative.
      const long band = long(std::floor(d / sw));
      line[x] = (band % 2 == 0) ? a.rgba() : b.rgba();
    }
  }
  return remember(k, img);
}

QPixmap Effects::tinted(const QPixmap& source, const QColor& tint) {
  if (source.isNull()) return {};
  // Opaque white would change nothing, so the source is returned without using the cache.
  if (tint.rgba() == 0xffffffffu) return source;
  const QString k = key("tint", source, QString::number(tint.rgba()));
  if (const QPixmap* hit = lookup(k)) return *hit;
  QImage img = premul(source);
  const double r = tint.redF(), g = tint.greenF(), b = tint.blueF(), a = tint.alphaF();
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = line[x];
      // Multiplies channel by channel: 200 under a tint channel of 128 becomes 100. The tint's
      // alpha scales the pixel's alpha.
      line[x] = qRgba(int(std::lround(qRed(p) * r)), int(std::lround(qGreen(p) * g)), int(std::lround(qBlue(p) * b)),
                      int(std::lround(qAlpha(p) * a)));
    }
  }
  return remember(k, img);
}

void Effects::clear_cache() { cache().clear(); }

// Counts cached entries, not their kilobytes.
int Effects::cache_size() { return int(cache().count()); }
