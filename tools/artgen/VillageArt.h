#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The village round each castle: houses in five roof colours, a forge, two
// markets, two lighthouses, two large houses and two monasteries, and their
// ruins. `foot` is how many pixels of the intact picture stand below the
// ground point.
class VillageArt {
public:
  struct Piece {
    QString name;
    int width;
    int height;
    int foot = 0;
  };
  static const QList<Piece>& pieces();
  static QImage picture(const QString& name);
};
