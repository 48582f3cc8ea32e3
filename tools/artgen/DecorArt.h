#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Scenery of the island: trees, bushes, cacti, rocks, mushrooms, old columns
// and arches, bones (decor); wrecks, boats, crystals, ducks and a pond (water);
// and the four fence panels. Each stands on its bottom centre.
class DecorArt {
public:
  struct Piece {
    QString name;
    int width;
    int height;
  };
  static const QList<Piece>& decor_pieces();
  static const QList<Piece>& water_pieces();
  static QImage decor(const QString& name);
  static QImage water(const QString& name);
  // letter: "a" to "d"; 54 x 40, the left 8 x 40 px a whole post.
  static QImage fence(const QString& letter);
};
