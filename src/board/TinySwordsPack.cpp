/*
 * Resolves a card type and team to a texture, and to the foot point and scale that go with it.
 * Lookups try the game's own tables first, then the pack's, where a card type names a sheet and
 * team plus sheet names the file. A type found in neither gives a null texture, which card_art
 * takes as the sign to use the catalogue's picture. The tables are built on first use and stay
 * unchanged afterwards.
 */
#include "board/TinySwordsPack.h"

#include "engine/ResourceCache.h"
#include "engine/StableHash.h"
#include "state/CardCatalog.h"
#include "state/Team.h"

const QHash<QString, QString>& TinySwordsPack::UNIT_SHEETS() {
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    for (const QString& team : {Team::BLUE, Team::RED})
      for (const char* sheet : {"warrior", "lancer", "archer"}) {
        // Keys join team and sheet, not card type: a blue knight is found under "blue_warrior",
        // since UNITS maps knight to warrior.
        const QString key = team + '_' + QLatin1String(sheet);
        t.insert(key, QStringLiteral(":/assets/tiny-swords/units/%1_idle.png").arg(key));
      }
    return t;
  }();
  return table;
}

const QHash<QString, QString>& TinySwordsPack::AVATARS() {
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    // Taking the keys from UNIT_SHEETS keeps both tables in step: a sheet added there also needs a
    // portrait file of the same name.
    for (const QString& key : UNIT_SHEETS().keys())
      t.insert(key, QStringLiteral(":/assets/tiny-swords/avatars/%1.png").arg(key));
    return t;
  }();
  return table;
}

const QHash<QString, TinySwordsPack::PackUnit>& TinySwordsPack::UNITS() {
  // The foot counts from the region's corner, not the sheet's: the knight's (50, 83) in a region
  // at (48, 45) is sheet pixel (98, 128). Moving a region means moving its foot as well.
  static const QHash<QString, PackUnit> table = {
      {QStringLiteral("knight"), {QStringLiteral("warrior"), QRect(48, 45, 96, 96), QPointF(50, 83)}},
      {QStringLiteral("militia"), {QStringLiteral("lancer"), QRect(85, 42, 128, 160), QPointF(72, 151)}},
      {QStringLiteral("archer"), {QStringLiteral("archer"), QRect(48, 44, 96, 96), QPointF(48, 85)}},
  };
  return table;
}

const QHash<QString, TinySwordsPack::TeamPair>& TinySwordsPack::DUNEHOLME_UNITS() {
  static const QHash<QString, TeamPair> table = [] {
    QHash<QString, TeamPair> t;
    for (const char* type : {"dragon", "mage"})
      t.insert(QLatin1String(type), {QStringLiteral(":/assets/duneholme/units/%1_blue.png").arg(QLatin1String(type)),
                                     QStringLiteral(":/assets/duneholme/units/%1_red.png").arg(QLatin1String(type))});
    return t;
  }();
  return table;
}

const QHash<QString, TinySwordsPack::TeamPair>& TinySwordsPack::DUNEHOLME_AVATARS() {
  static const QHash<QString, TeamPair> table = [] {
    QHash<QString, TeamPair> t;
    // The bluff is listed here but not in DUNEHOLME_UNITS, so it has a portrait and no figure on
    // the board.
    for (const char* type : {"dragon", "mage", "bluff"})
      t.insert(QLatin1String(type), {QStringLiteral(":/assets/duneholme/avatars/%1_blue.png").arg(QLatin1String(type)),
                                     QStringLiteral(":/assets/duneholme/avatars/%1_red.png").arg(QLatin1String(type))});
    return t;
  }();
  return table;
}

const QHash<QString, double>& TinySwordsPack::DUNEHOLME_SCALE() {
  static const QHash<QString, double> table = {
      {QStringLiteral("dragon"), 1.0}, {QStringLiteral("mage"), 1.0}, {QStringLiteral("shade"), 1.5}};
  return table;
}

const QHash<QString, TinySwordsPack::TeamFeet>& TinySwordsPack::FEET() {
  // Feet are kept per team because the two pictures may differ: the blue dragon stands at x 54,
  // the red one at 50.
  static const QHash<QString, TeamFeet> table = {
      {QStringLiteral("dragon"), {QPointF(54, 98), QPointF(50, 98)}},
      {QStringLiteral("mage"), {QPointF(29.5, 74), QPointF(29.5, 74)}},
  };
  return table;
}

QString TinySwordsPack::_by_team(const TeamPair& pair, const QString& team) {
  return team == Team::RED ? pair.red : pair.blue;
}

AtlasTexture TinySwordsPack::_atlas(const QString& sheet, const QRect& region) {
  // A missed lookup in a path table yields an empty string, which ends here as a null texture.
  if (sheet.isEmpty()) return {};
  return AtlasTexture::part(sheet, region);
}

AtlasTexture TinySwordsPack::unit_texture(const QString& team, const QString& card_type) {
  const auto own = DUNEHOLME_UNITS().constFind(card_type);
  // The own art is chosen before any team check, so an unknown team gets the blue picture here but
  // nothing from the pack below.
  if (own != DUNEHOLME_UNITS().constEnd()) return AtlasTexture::whole(_by_team(*own, team));
  const auto pack = UNITS().constFind(card_type);
  if (pack == UNITS().constEnd() || !Team::is_team(team)) return {};
  return _atlas(UNIT_SHEETS().value(team + '_' + pack->sheet), pack->region);
}

AtlasTexture TinySwordsPack::card_texture(const QString& team, const QString& card_type) {
  const auto own = DUNEHOLME_AVATARS().constFind(card_type);
  if (own != DUNEHOLME_AVATARS().constEnd()) return _atlas(_by_team(*own, team), AVATAR_REGION);
  const auto pack = UNITS().constFind(card_type);
  if (pack == UNITS().constEnd() || !Team::is_team(team)) return {};
  return _atlas(AVATARS().value(team + '_' + pack->sheet), AVATAR_REGION);
}

QPixmap TinySwordsPack::catalog_art(const QString& card_type) {
  const QString path = CardCatalog::CARD_ART().value(card_type);
  return path.isEmpty() ? QPixmap() : ResourceCache::texture(path);
}

QPixmap TinySwordsPack::card_art(const QString& team, const QString& card_type) {
  const AtlasTexture portrait = card_texture(team, card_type);
  if (!portrait.is_null()) return portrait.pixmap();
  return catalog_art(card_type);
}

double TinySwordsPack::sprite_scale(const QString& card_type) {
  // Types without an entry, such as the knight, are drawn at 0.75.
  return DUNEHOLME_SCALE().value(card_type, SPRITE_SCALE);
}

// The remainder is 0 or 1 and indexes both SHADES and SHADE_FEET. Another shade needs an entry in
// both lists and a new divisor here, which would also change the shade of existing ids.
int TinySwordsPack::shade_index(const QString& card_id) { return int(StableHash::of(card_id) % 2u); }

AtlasTexture TinySwordsPack::shade_texture(const QString& card_id) {
  return AtlasTexture::whole(SHADES.value(shade_index(card_id)));
}

QPointF TinySwordsPack::foot_point(const QString& team, const QString& card_type, const QString& card_id,
                                   const QPointF& region) {
  // An empty type counts as a shade. The foot comes from the same card_id as shade_texture, so
  // picture and foot match as long as both calls get the same id.
  if (card_type.isEmpty() || card_type == QLatin1String("shade")) return SHADE_FEET.value(shade_index(card_id));
  const auto own = FEET().constFind(card_type);
  if (own != FEET().constEnd()) return team == Team::RED ? own->red : own->blue;
  const auto pack = UNITS().constFind(card_type);
  if (pack != UNITS().constEnd()) return pack->foot;
  // For any other type, region is read as the figure's width and height, and the foot is its
  // bottom middle: (80, 100) gives (40, 100).
  return {region.x() / 2.0, region.y()};
}

AtlasTexture TinySwordsPack::base_texture(const QString& team, const QString& card_type) {
  // Without this check _by_team would hand an unknown team the blue base.
  if (!Team::is_team(team)) return {};
  const bool large = LARGE_BASE_TYPES.contains(card_type);
  return AtlasTexture::whole(_by_team(large ? BASES_LARGE : BASES, team));
}

QPointF TinySwordsPack::base_top(const AtlasTexture& base) {
  if (base.is_null()) return {0, 0};
  // The size is told from the path, so the point fits whatever base_texture returned without
  // passing the card type again; any other texture counts as small.
  if (base.path() == BASES_LARGE.blue || base.path() == BASES_LARGE.red) return BASE_TOP_LARGE;
  return BASE_TOP_SMALL;
}

AtlasTexture TinySwordsPack::shadow_texture() { return _atlas(SHADOW, SHADOW_REGION); }

SpriteFrames TinySwordsPack::water_foam_frames() {
  // 16 frames at 8 per second make a loop of two seconds.
  return strip_frames(WATER_FOAM, WATER_FOAM_FRAME, WATER_FOAM_FRAMES, 8);
}

SpriteFrames TinySwordsPack::strip_frames(const QString& sheet, const QSize& frame_size, int count, double fps) {
  SpriteFrames frames;
  const QString loop = QStringLiteral("loop");
  frames.add_animation(loop, fps, true);
  // The frames go to the animation named above, so both calls must use the same name.
  frames.cut_strip(loop, ResourceCache::texture(sheet), frame_size, count);
  return frames;
}
