/*
 * Supplies the drawing code with shared colour constants and looks up a team's set of shades by
 * name. Most material colours come in runs of light, plain and dark, the order in which Tone::of
 * takes them. They are built without an alpha value and so are opaque, which outline and blit need
 * to tell drawn pixels from empty ones.
 */
#pragma once

#include <QColor>
#include <QString>

// The colours the stand-in art is drawn from: the interface's design-token team
// colours plus the few material ramps (steel, wood, skin, parchment) every picture shares.
class Palette {
public:
  struct Team {
    QColor c;      // the team's own colour
    QColor light;  // text colour of the team, used for highlights
    // Shade of the ordinary team tone, and base of the deeper one, where c is the light.
    QColor dark;
    QColor deep;
    // Base of the archer's fletchings with light as its shade, so it should stay the paler of the
    // two.
    QColor pale;
  };
  // The card pictures ask for "neutral", so that name matters as well as the two sides.
  static Team team(const QString& name);

  // The militia's quilting skips pixels equal to this colour, taking them for outline.
  static inline const QColor INK{0x1d, 0x12, 0x0a};  // outline of every figure
  static inline const QColor INK_SOFT{0x3a, 0x24, 0x14};
  static inline const QColor STEEL_LIGHT{0xe6, 0xec, 0xf2};
  static inline const QColor STEEL{0xa9, 0xb6, 0xc6};
  static inline const QColor STEEL_DARK{0x62, 0x70, 0x86};
  static inline const QColor GOLD_LIGHT{0xff, 0xe0, 0x8a};
  static inline const QColor GOLD{0xf0, 0xc2, 0x4b};
  static inline const QColor GOLD_DARK{0x9a, 0x6a, 0x14};
  static inline const QColor WOOD_LIGHT{0xc0, 0x82, 0x4a};
  static inline const QColor WOOD{0x8e, 0x5a, 0x2e};
  static inline const QColor WOOD_DARK{0x5a, 0x36, 0x1c};
  static inline const QColor SKIN_LIGHT{0xf6, 0xc9, 0x9c};
  static inline const QColor SKIN{0xe0, 0xa4, 0x74};
  static inline const QColor SKIN_DARK{0xb0, 0x70, 0x4c};
  static inline const QColor PARCH_LIGHT{0xf5, 0xe7, 0xc5};
  static inline const QColor PARCH{0xea, 0xd7, 0xac};
  static inline const QColor PARCH_DARK{0xd2, 0xb4, 0x7e};
  static inline const QColor PARCH_EDGE{0xb0, 0x8a, 0x55};
  static inline const QColor PARCH_LINE{0x5a, 0x3d, 0x22};
  static inline const QColor SAND_LIGHT{0xf2, 0xd9, 0x9a};
  static inline const QColor SAND{0xde, 0xb8, 0x72};
  static inline const QColor SAND_DARK{0xb0, 0x86, 0x4a};
  static inline const QColor NIGHT{0x0e, 0x13, 0x26};
  static inline const QColor NAVY{0x1f, 0x2a, 0x4d};
  static inline const QColor WATER{0x2d, 0x8b, 0x90};
  static inline const QColor WATER_LIGHT{0x5c, 0xbf, 0xb8};
  static inline const QColor WATER_DARK{0x1d, 0x5e, 0x6a};
  static inline const QColor GRASS_LIGHT{0x9c, 0xc8, 0x5a};
  static inline const QColor GRASS{0x6e, 0xa4, 0x44};
  static inline const QColor GRASS_DARK{0x44, 0x72, 0x34};
  static inline const QColor STONE_LIGHT{0xd8, 0xd0, 0xc0};
  static inline const QColor STONE{0xa8, 0x9e, 0x8c};
  static inline const QColor STONE_DARK{0x6e, 0x66, 0x5a};
  static inline const QColor WHITE{0xfb, 0xf7, 0xec};
};
