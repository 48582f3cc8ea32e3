#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "board/AtlasTexture.h"
#include "engine/SpriteFrames.h"

// The one place that maps a team and a card type to art: the figure on the
// board, the portrait on cards, panels and avatars, the shade of a face-down
// card, the base and the soft shadow under a figure, and the shore foam.
// Knight, militia and archer come from the outside pack's sheets (under
// assets/tiny-swords/); dragon and mage, and the bluff's portrait, from the
// game's own art (assets/duneholme/). Only constants and static operations;
// every texture handed out is a new region over one packaged picture.
class TinySwordsPack {
public:
  TinySwordsPack() = delete;

  static constexpr int TILE_SIZE = 64;
  static constexpr double SPRITE_SCALE = 0.75;
  static inline const QRect AVATAR_REGION{20, 27, 201, 188};

  // Pack figures: the idle sheet of each team and sheet, its portrait, and the
  // region of the sheet shown as the figure with the foot inside that region.
  struct PackUnit {
    QString sheet;
    QRect region;
    QPointF foot;
  };
  static const QHash<QString, QString>& UNIT_SHEETS();  // "blue_warrior" → sheet path
  static const QHash<QString, QString>& AVATARS();      // "blue_warrior" → portrait path
  static const QHash<QString, PackUnit>& UNITS();       // card type → sheet, region, foot

  // The game's own figures and portraits, one per team: {blue, red}.
  struct TeamPair {
    QString blue;
    QString red;
  };
  struct TeamFeet {
    QPointF blue;
    QPointF red;
  };
  static const QHash<QString, TeamPair>& DUNEHOLME_UNITS();    // dragon, mage
  static const QHash<QString, TeamPair>& DUNEHOLME_AVATARS();  // dragon, mage, bluff
  static const QHash<QString, double>& DUNEHOLME_SCALE();      // dragon 1.0, mage 1.0, shade 1.5
  static const QHash<QString, TeamFeet>& FEET();               // dragon, mage
  static inline const QStringList SHADES = {QStringLiteral(":/assets/duneholme/units/shade1.png"),
                                            QStringLiteral(":/assets/duneholme/units/shade2.png")};
  static inline const QList<QPointF> SHADE_FEET = {{14, 41}, {13, 41}};
  static inline const TeamPair BASES = {QStringLiteral(":/assets/duneholme/units/base_blue.png"),
                                        QStringLiteral(":/assets/duneholme/units/base_red.png")};
  static inline const TeamPair BASES_LARGE = {QStringLiteral(":/assets/duneholme/units/base_blue_large.png"),
                                              QStringLiteral(":/assets/duneholme/units/base_red_large.png")};
  static inline const QStringList LARGE_BASE_TYPES = {QStringLiteral("dragon")};
  static constexpr QPointF BASE_TOP_SMALL{20, 8};
  static constexpr QPointF BASE_TOP_LARGE{30, 12};

  // The soft shadow under figures (and, cut otherwise, the cliff shadows).
  static inline const QString SHADOW = QStringLiteral(":/assets/tiny-swords/terrain/shadow.png");
  static inline const QRect SHADOW_REGION{52, 52, 88, 88};
  static inline const QString WATER_FOAM = QStringLiteral(":/assets/tiny-swords/terrain/water_foam.png");
  static constexpr int WATER_FOAM_FRAMES = 16;
  static constexpr QSize WATER_FOAM_FRAME{192, 192};

  // The figure of a type: the own image of dragon and mage (blue's for another
  // team), the sheet region of knight, militia and archer (none for another
  // team), none for any other type (the bluff, a face-down card).
  static AtlasTexture unit_texture(const QString& team, const QString& card_type);
  // The portrait of a type, cut to AVATAR_REGION; none for a type without one
  // (and for a pack type of another team).
  static AtlasTexture card_texture(const QString& team, const QString& card_type);
  // The picture a panel shows for a card type: the portrait in the team's
  // colours, else the catalogue's fallback art, else none.
  static QPixmap card_art(const QString& team, const QString& card_type);
  // The catalogue's fallback picture of a type (none for the dragon).
  static QPixmap catalog_art(const QString& card_type);

  static double sprite_scale(const QString& card_type);
  // A stable choice of the two shades for a face-down card's id: the same id
  // keeps its shade on every refresh and on every client.
  static int shade_index(const QString& card_id);
  static AtlasTexture shade_texture(const QString& card_id);
  // Where the figure stands, in its own pixels before scaling.
  static QPointF foot_point(const QString& team, const QString& card_type, const QString& card_id,
                            const QPointF& region);
  // The team's base (large for the types that stand on one); none for a team
  // other than blue and red.
  static AtlasTexture base_texture(const QString& team, const QString& card_type = QString());
  // Where a figure's foot stands on a base, from the base's top left.
  static QPointF base_top(const AtlasTexture& base);
  static AtlasTexture shadow_texture();
  static SpriteFrames water_foam_frames();
  // A sheet cut into one looping animation "loop" of `count` frames side by side.
  static SpriteFrames strip_frames(const QString& sheet, const QSize& frame_size, int count, double fps);

  // A team's entry of a blue/red pair, else blue's.
  static QString _by_team(const TeamPair& pair, const QString& team);
  // A region over a sheet, or none when the sheet does not load.
  static AtlasTexture _atlas(const QString& sheet, const QRect& region);
};
