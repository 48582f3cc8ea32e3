#pragma once

#include <QPixmap>
#include <QRectF>

// The picture a hit's white flash is cut from: a unit's sprite or a
// structure's picture as drawn, whether it is mirrored, and where it stands on
// screen.
struct FlashSource {
  QPixmap texture{};
  bool flip_h = false;
  QRectF rect{};
};
