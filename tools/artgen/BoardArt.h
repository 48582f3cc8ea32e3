#pragma once

#include "Manifest.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <vector>

// One packaged board picture: the picture itself and what the board reads of
// it, marked on the contact sheet so a person can check each against the art.
struct BoardPicture {
  ArtEntry art;
  int frame = 0;          // side of a sheet's square frames (one row); 0: one picture
  int tile = 0;           // edge of an atlas' square tiles; 0: not an atlas
  QList<QRectF> regions;  // parts the board cuts out of the picture
  QList<QPointF> feet;    // points that stand on the ground
  QList<QPointF> points;  // fire, blast, ember and base-top points
};

// Every picture of the board, with the sizes, frame counts, regions, feet and
// anchor points the board relies on written beside each entry.
class BoardArt {
public:
  static std::vector<BoardPicture> pictures();
  // Keys of the ten ground materials, in the order of the terrain tile set.
  static const QStringList& ground_keys();
};
