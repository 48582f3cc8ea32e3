#pragma once

#include <QImage>
#include <QString>

// Castles and towers in both teams' colours, standing, broken half-way (towers)
// and ruined. Red's standing pictures are blue's mirrored, so the board's
// fire and blast points, given for blue, mirror across the picture's width.
class StructureArt {
public:
  static QImage castle(const QString& team);        // 225 x 144, foot (112.5, 138.5)
  static QImage castle_ruin(const QString& team);   // blue 180 x 120, foot (90, 117); red 180 x 108, foot (90, 105)
  static QImage tower(const QString& team);         // 88 x 132, foot (44, 129)
  static QImage tower_broken(const QString& team);  // 112 x 140, foot (56, 136)
  static QImage tower_ruin(const QString& team);    // 112 x 140, foot (56, 136)
};
