#pragma once

#include <QPixmap>
#include <QString>
#include <QVariantMap>

// Where the match panels get their pictures: a team's portrait of a card type
// and the picture of a structure record. Null when there is none; callers
// fall back to the catalogue's art themselves where their rules say so.
class PanelArt {
public:
  PanelArt() = delete;

  // The portrait of a type in a team's colours; null for a type without one.
  static QPixmap card_texture(const QString& team, const QString& card_type);
  // The picture of a structure record for panels; null when none is known.
  static QPixmap structure_art(const QVariantMap& structure);
};
