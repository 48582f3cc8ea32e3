#include "BoardArt.h"

#include "DecorArt.h"
#include "FxArt.h"
#include "StructureArt.h"
#include "TerrainArt.h"
#include "UnitArt.h"
#include "VillageArt.h"

const QStringList& BoardArt::ground_keys() {
  static const QStringList keys = {"grass_a", "grass_b",      "cobble_a",     "cobble_b", "dirt_cracked_a",
                                   "dirt",    "dirt_crack_a", "dirt_crack_b", "sand_a",   "sand_b"};
  return keys;
}

std::vector<BoardPicture> BoardArt::pictures() {
  std::vector<BoardPicture> all;
  auto add = [&](const QString& path, int w, int h, std::function<QImage()> draw) -> BoardPicture& {
    BoardPicture p;
    p.art = {path, w, h, std::move(draw), {}, {}, {-1, -1}};
    all.push_back(p);
    return all.back();
  };
  auto bottom_centre = [](BoardPicture& p, double foot = 0) {
    p.feet = {QPointF(p.art.width / 2.0, p.art.height - foot)};
  };
  const QStringList teams = {"blue", "red"};

  // ---- Pack figures: one idle frame each; the board cuts a region out of it and
  // stands the region's foot point on the ground.
  struct Sheet {
    const char* name;
    int side;
    QRectF region;
    QPointF foot;
  };
  const Sheet sheets[] = {{"warrior", 192, {48, 45, 96, 96}, {50, 83}},
                          {"lancer", 320, {85, 42, 128, 160}, {72, 151}},
                          {"archer", 192, {48, 44, 96, 96}, {48, 85}}};
  for (const QString& team : teams)
    for (const Sheet& sheet : sheets) {
      BoardPicture& p = add(QString("assets/tiny-swords/units/%1_%2_idle.png").arg(team, sheet.name), sheet.side,
                            sheet.side, [team, name = QString(sheet.name)] { return UnitArt::idle_sheet(name, team); });
      p.frame = sheet.side;
      p.regions = {sheet.region};
      p.feet = {sheet.region.topLeft() + sheet.foot};
    }
  // The soft shadow: the figure shadow is cut at (52, 52, 88, 88), the cliff
  // shadows at (64, 0, 64, 192).
  add("assets/tiny-swords/terrain/shadow.png", 192, 192, [] { return UnitArt::shadow(); }).regions = {
      QRectF(52, 52, 88, 88), QRectF(64, 0, 64, 192)};
  // Shore foam: 16 frames of 192 x 192 in one row, centred on shore squares.
  BoardPicture& foam =
      add("assets/tiny-swords/terrain/water_foam.png", 16 * 192, 192, [] { return TerrainArt::water_foam(); });
  foam.frame = 192;
  foam.regions = {QRectF(64, 64, 64, 64)};

  // ---- Fires (64 px frames, the flame's foot on the frame's bottom edge),
  // explosions (192 px frames) and dust puffs (64 px frames).
  for (int size = 0; size < 3; ++size) {
    BoardPicture& p = add(QString("assets/tiny-swords/fx/Fire_0%1.png").arg(size + 1), 8 * 64, 64,
                          [size] { return FxArt::fire(size); });
    p.frame = 64;
    p.feet = {QPointF(32, 64)};
  }
  for (int which = 0; which < 2; ++which)
    add(QString("assets/tiny-swords/fx/Explosion_0%1.png").arg(which + 1), 8 * 192, 192, [which] {
      return FxArt::explosion(which);
    }).frame = 192;
  add("assets/tiny-swords/fx/Dust_01.png", 8 * 64, 64, [] { return FxArt::dust(0); }).frame = 64;
  add("assets/tiny-swords/fx/Dust_02.png", 10 * 64, 64, [] { return FxArt::dust(1); }).frame = 64;

  // ---- The game's own figures, drawn at full size on the board.
  for (const QString& team : teams) {
    add(QString("assets/duneholme/units/dragon_%1.png").arg(team), 104, 100, [team] {
      return UnitArt::dragon(team);
    }).feet = {team == "red" ? QPointF(50, 98) : QPointF(54, 98)};
    add(QString("assets/duneholme/units/mage_%1.png").arg(team), 59, 76, [team] {
      return UnitArt::mage(team);
    }).feet = {QPointF(29.5, 74)};
  }
  add("assets/duneholme/units/shade1.png", 28, 42, [] { return UnitArt::shade(0); }).feet = {QPointF(14, 41)};
  add("assets/duneholme/units/shade2.png", 26, 42, [] { return UnitArt::shade(1); }).feet = {QPointF(13, 41)};
  for (const QString& team : teams) {
    add(QString("assets/duneholme/units/base_%1.png").arg(team), 40, 16, [team] {
      return UnitArt::base(team, false);
    }).points = {QPointF(20, 8)};
    add(QString("assets/duneholme/units/base_%1_large.png").arg(team), 60, 24, [team] {
      return UnitArt::base(team, true);
    }).points = {QPointF(30, 12)};
  }

  // ---- Terrain: per ground key a 64 px fill, a blob sheet (4 x 8 tiles) and an
  // elevated sheet (9 x 11 tiles, the unused cells clear).
  for (const QString& key : ground_keys()) {
    const QString fill_name = key.startsWith("grass") || key.startsWith("cobble") ? key : "fill_" + key;
    add(QString("assets/duneholme/terrain/%1.png").arg(fill_name), 64, 64, [key] {
      return TerrainArt::fill(key);
    }).tile = 64;
    add(QString("assets/duneholme/terrain/blob_%1.png").arg(key), 256, 512, [key] {
      return TerrainArt::blob(key);
    }).tile = 64;
    add(QString("assets/duneholme/terrain/elevated_%1.png").arg(key), 576, 704, [key] {
      return TerrainArt::elevated(key);
    }).tile = 64;
  }

  // ---- Scenery: drawn at the board's scale for each kind, bottom centre on
  // the base point.
  for (const DecorArt::Piece& piece : DecorArt::decor_pieces())
    bottom_centre(add("assets/duneholme/decor/" + piece.name + ".png", piece.width, piece.height,
                      [name = piece.name] { return DecorArt::decor(name); }));
  for (const DecorArt::Piece& piece : DecorArt::water_pieces())
    bottom_centre(add("assets/duneholme/water/" + piece.name + ".png", piece.width, piece.height,
                      [name = piece.name] { return DecorArt::water(name); }));
  // Fence panels, taken as 54 px wide; the post is the left 8 x 40 px of a or b.
  for (const char* letter : {"a", "b", "c", "d"}) {
    BoardPicture& p = add(QString("assets/duneholme/wall/fence_%1.png").arg(letter), 54, 40,
                          [l = QString(letter)] { return DecorArt::fence(l); });
    bottom_centre(p);
    if (QString(letter) == "a" || QString(letter) == "b") p.regions = {QRectF(0, 0, 8, 40)};
  }

  // ---- Castles and towers: feet, fire points and blast points as the board
  // reads them (blue's points mirrored across red's standing picture).
  for (const QString& team : teams) {
    const bool red = team == "red";
    auto mirror = [&](double w, QList<QPointF> points) {
      if (red)
        for (QPointF& p : points) p.setX(w - p.x());
      return points;
    };
    BoardPicture& castle = add(QString("assets/duneholme/structures/castle_%1.png").arg(team), 225, 144,
                               [team] { return StructureArt::castle(team); });
    castle.feet = {QPointF(112.5, 138.5)};
    castle.points = mirror(225, {{78, 62}, {160, 128}, {112, 44}, {38, 115}, {187, 78}, {112.5, 75}});
    BoardPicture& castle_ruin = add(QString("assets/duneholme/structures/castle_%1_ruin.png").arg(team), 180,
                                    red ? 108 : 120, [team] { return StructureArt::castle_ruin(team); });
    castle_ruin.feet = {red ? QPointF(90, 105) : QPointF(90, 117)};
    castle_ruin.points = {red ? QPointF(70, 48) : QPointF(66, 52)};
    BoardPicture& tower = add(QString("assets/duneholme/structures/tower_%1.png").arg(team), 88, 132,
                              [team] { return StructureArt::tower(team); });
    tower.feet = {QPointF(44, 129)};
    tower.points = mirror(88, {{40, 48}, {20, 110}, {64, 22}, {44, 67.5}});
    add(QString("assets/duneholme/structures/tower_%1_broken.png").arg(team), 112, 140, [team] {
      return StructureArt::tower_broken(team);
    }).feet = {QPointF(56, 136)};
    BoardPicture& tower_ruin = add(QString("assets/duneholme/structures/tower_%1_ruin.png").arg(team), 112, 140,
                                   [team] { return StructureArt::tower_ruin(team); });
    tower_ruin.feet = {QPointF(56, 136)};
    tower_ruin.points = {QPointF(74, 76)};
  }

  // ---- The village: centred on the base point, the bottom edge `foot` px
  // below it (20 for the large houses, 10 for the monasteries, else 0).
  for (const VillageArt::Piece& piece : VillageArt::pieces())
    bottom_centre(add("assets/duneholme/village/" + piece.name + ".png", piece.width, piece.height,
                      [name = piece.name] { return VillageArt::picture(name); }),
                  piece.foot);
  return all;
}
