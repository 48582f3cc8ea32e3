#pragma once

#include <QImage>
#include <QString>

// Portraits of the six unit types in either team's colours, the catalogue's card
// pictures, and the structure pictures of the catalogue.
class PortraitArt {
public:
  // type: knight, archer, mage, dragon, militia or bluff; team: blue or red.
  static QImage avatar(const QString& type, const QString& team);
  static QImage card(const QString& type);
  static QImage structure(const QString& kind);
};
