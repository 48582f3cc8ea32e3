#pragma once

#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

// One packaged picture: its resource path, the exact pixel size the interface
// relies on, and how it is drawn.
struct ArtEntry {
  QString path;
  int width = 0;
  int height = 0;
  std::function<QImage()> draw;
  QMargins slices;          // nine-patch slices (left, top, right, bottom), if sliced
  QRect region;             // the part the interface shows, if it cuts one out
  QPointF hotspot{-1, -1};  // a cursor's working point, if any
};

// Every picture artgen writes, with the sizes, slices, regions and anchor points
// the interface reads from them written beside each entry.
//
// To add a picture: draw it on a PixelCanvas (art pixels, enlarged by a whole
// factor at the end), add an entry here with its resource path and exact size, and
// a row in tests/assets for what the interface relies on. The build packages every
// file artgen writes; nothing else needs listing.
class Manifest {
public:
  static std::vector<ArtEntry> pictures();
};
