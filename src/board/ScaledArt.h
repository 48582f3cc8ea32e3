#pragma once

#include <QPixmap>
#include <QSize>

// Pictures drawn smaller than their packaged size (scenery at ×0.5, the large
// houses and monasteries at ×0.4 and ×0.3) are filtered down once, with area
// averaging, instead of being sampled pixel by pixel on every frame: the
// reduced copy is what a mipmapped texture would show, and it is kept for
// every user of the same picture and size.
class ScaledArt {
public:
  ScaledArt() = delete;

  // `source` at `size`, smoothly reduced; the source itself when the size is
  // its own or larger (pixel art is never blurred upwards).
  static QPixmap smooth(const QPixmap& source, const QSize& size);
  static void clear();
};
