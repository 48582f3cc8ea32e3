#pragma once

#include <QImage>
#include <QString>

// The figures on the board: the pack's idle sheets (warrior for the knight,
// lancer for the militia, archer), the game's own dragon and mage, the two
// shades of a face-down card, the team bases and the soft ground shadow.
// Every figure faces right and stands with its soles on the foot point the
// board reads for it; backgrounds are clear and bodies opaque.
class UnitArt {
public:
  // sheet: "warrior", "lancer" or "archer"; one 192 x 192 frame (320 x 320 for the lancer).
  static QImage idle_sheet(const QString& sheet, const QString& team);
  // 104 x 100; its soles at (54, 98) for blue, (50, 98) for red.
  static QImage dragon(const QString& team);
  // 59 x 76; its soles at (29.5, 74).
  static QImage mage(const QString& team);
  // Shade 0 is 28 x 42 (soles at (14, 41)), shade 1 is 26 x 42 (soles at (13, 41)).
  static QImage shade(int index);
  // 40 x 16 (top face centre (20, 8)), or 60 x 24 (top face centre (30, 12)) when large.
  static QImage base(const QString& team, bool large);
  // 192 x 192: a soft dark blob; the board cuts the figure shadow and the cliff
  // shadows out of it.
  static QImage shadow();
};
