#include "PortraitArt.h"

#include "Palette.h"
#include "PixelCanvas.h"

#include <cmath>

// Portraits are 64 x 64 art pixels at 4x (256 x 256). The interface shows the part
// x 20, y 27, 201 x 188 of the image (art pixels 5..55 across, 7..53 down), so each
// bust is framed inside it: the head in its upper half, the shoulders running out at
// its foot. Figures look to the right; light falls from the top left.

static constexpr int W = 64;
static constexpr int H = 64;

static Mask E(double x, double y, double w, double h) { return Mask::ellipse(W, H, QRectF(x, y, w, h)); }

static Mask R(int x, int y, int w, int h) { return Mask::rect(W, H, QRect(x, y, w, h)); }

static Mask P(std::initializer_list<QPoint> points) { return Mask::polygon(W, H, QPolygon(QList<QPoint>(points))); }

// One part of a figure: its own dark rim first, so parts drawn over others stay
// separated by a line, then its three tones.
static void part(PixelCanvas& c, const Mask& m, const Tone& t, int band = 1) {
  c.outline_mask(m, Palette::INK);
  c.shade(m, t, band);
}

static Tone team_tone(const Palette::Team& team) { return Tone::of(team.light, team.c, team.dark); }

static Tone team_deep(const Palette::Team& team) { return Tone::of(team.c, team.dark, team.deep); }

static const Tone STEEL = Tone::of(Palette::STEEL_LIGHT, Palette::STEEL, Palette::STEEL_DARK);
static const Tone GOLD = Tone::of(Palette::GOLD_LIGHT, Palette::GOLD, Palette::GOLD_DARK);
static const Tone WOOD = Tone::of(Palette::WOOD_LIGHT, Palette::WOOD, Palette::WOOD_DARK);
static const Tone SKIN = Tone::of(Palette::SKIN_LIGHT, Palette::SKIN, Palette::SKIN_DARK);

// Shoulders and chest, common to the human figures.
static void torso(PixelCanvas& c, const Tone& cloth) {
  part(c, P({{8, 63}, {10, 50}, {16, 43}, {26, 40}, {38, 40}, {47, 43}, {53, 50}, {55, 63}}), cloth, 2);
}

static const QColor BLUSH(0xe8, 0x84, 0x6c);

// Eye, brow, nose, mouth and cheek of a head turned three quarters to the right,
// the eye at (x, y). The nose pokes one pixel past the head's outline.
static void face_right(PixelCanvas& c, int x, int y, const QColor& brow) {
  c.dot(x, y, Palette::INK);
  c.dot(x, y + 1, Palette::INK);
  c.dot(x + 1, y, Palette::WHITE);
  c.dot(x + 1, y + 1, Palette::INK);
  for (int k = -1; k <= 2; ++k) c.dot(x + k, y - 2, brow);
  c.dot(x + 8, y + 1, Palette::INK);
  c.dot(x + 8, y + 2, Palette::SKIN);
  c.dot(x + 8, y + 3, Palette::SKIN_DARK);
  c.dot(x + 9, y + 2, Palette::INK);
  c.dot(x + 9, y + 3, Palette::INK);
  c.dot(x + 8, y + 4, Palette::INK);
  c.dot(x + 6, y + 3, Palette::SKIN_DARK);
  c.dot(x + 2, y + 3, BLUSH);
  c.dot(x + 3, y + 3, BLUSH);
  c.dot(x + 3, y + 6, Palette::SKIN_DARK);
  c.dot(x + 4, y + 6, Palette::INK_SOFT);
  c.dot(x + 5, y + 6, Palette::INK_SOFT);
}

// An ear at (x, y) and the hair behind it, for heads under a hat.
static void ear_and_hair(PixelCanvas& c, int x, int y, const QColor& hair) {
  const Tone hair_tone = Tone::of(hair.lighter(125), hair, hair.darker(150));
  part(c, P({{x - 5, y - 6}, {x + 1, y - 6}, {x + 1, y + 2}, {x - 2, y + 8}, {x - 5, y + 4}}), hair_tone);
  part(c, E(x, y, 4, 5), SKIN);
  c.dot(x + 1, y + 2, Palette::SKIN_DARK);
  c.dot(x + 2, y + 2, Palette::SKIN_DARK);
}

static const QColor HAIR_BROWN(0x6a, 0x40, 0x22);
static const QColor HAIR_BLACK(0x3a, 0x2a, 0x24);

static void knight(PixelCanvas& c, const Palette::Team& team) {
  // Plume sweeping back from the crown.
  part(c, P({{30, 11}, {24, 5}, {15, 4}, {9, 9}, {12, 10}, {18, 9}, {24, 13}}), team_tone(team));
  torso(c, team_tone(team));
  // Pauldrons.
  part(c, E(7, 40, 17, 14), STEEL);
  part(c, E(40, 40, 17, 14), STEEL);
  // Gorget.
  part(c, R(24, 36, 16, 6), STEEL);
  // Great helm: round top, flat face plate.
  part(c, P({{20, 36}, {19, 20}, {23, 13}, {30, 10}, {37, 11}, {42, 16}, {44, 24}, {44, 36}}), STEEL, 2);
  // Visor slit and breaths.
  for (int x = 31; x <= 43; ++x) {
    c.dot(x, 24, Palette::INK);
    c.dot(x, 25, x > 41 ? Palette::STEEL_DARK : Palette::INK);
  }
  for (int y = 29; y <= 33; y += 2)
    for (int x = 38; x <= 42; x += 2) c.dot(x, y, Palette::STEEL_DARK);
  // Ridge down the helm's middle, in the light.
  for (int y = 12; y <= 23; ++y) c.dot(33, y, Palette::STEEL_LIGHT);
  // Rim of the helm and plates of the pauldrons, with their rivets.
  for (int x = 21; x <= 43; ++x) c.dot(x, 33, Palette::STEEL_DARK);
  for (int x = 23; x <= 42; x += 4) c.dot(x, 33, Palette::STEEL_LIGHT);
  for (int side = 0; side < 2; ++side) {
    const int x0 = side == 0 ? 9 : 42;
    for (int k = 0; k < 13; ++k) c.dot(x0 + k, 47 + (k == 0 || k == 12 ? -1 : 0), Palette::STEEL_DARK);
    c.dot(x0 + 3, 43, Palette::STEEL_LIGHT);
    c.dot(x0 + 9, 43, Palette::STEEL_LIGHT);
  }
  // Tabard sword: the type's sign on the chest.
  for (int y = 46; y <= 60; ++y) c.dot(31, y, Palette::STEEL_LIGHT), c.dot(32, y, Palette::STEEL);
  for (int x = 28; x <= 35; ++x) c.dot(x, 49, Palette::GOLD);
  c.dot(31, 47, Palette::GOLD_DARK), c.dot(32, 47, Palette::GOLD_DARK);
}

static void archer(PixelCanvas& c, const Palette::Team& team) {
  // Bow behind, held upright on the left.
  for (int y = 4; y <= 62; ++y) {
    const double t = (y - 33) / 29.0;
    const int x = int(std::lround(13 - 7 * (1 - t * t)));
    c.dot(x, y, Palette::WOOD_DARK);
    c.dot(x + 1, y, Palette::WOOD_LIGHT);
    c.dot(x - 1, y, Palette::INK);
    c.dot(x + 2, y, Palette::INK);
  }
  c.line(14, 4, 14, 62, Palette::WHITE);
  // Fletchings of the quiver over the left shoulder.
  for (int k = 0; k < 3; ++k) {
    const int x = 18 + k * 3;
    part(c, P({{x, 30}, {x + 2, 27}, {x + 3, 30}, {x + 3, 38}, {x, 38}}),
         Tone::of(Palette::WHITE, team.pale, team.light));
  }
  torso(c, Tone::of(QColor(0x7a, 0x9a, 0x4e), QColor(0x5a, 0x76, 0x3a), QColor(0x3e, 0x52, 0x2a)));
  // Hooded cape in the team's colour over the shoulders.
  part(c,
       P({{10, 63},
          {12, 50},
          {18, 42},
          {30, 40},
          {44, 42},
          {52, 50},
          {54, 56},
          {44, 52},
          {36, 56},
          {30, 50},
          {22, 56},
          {14, 63}}),
       team_tone(team), 2);
  // Strap across the chest.
  for (int k = 0; k < 18; ++k) c.dot(22 + k, 44 + k, Palette::WOOD_DARK), c.dot(23 + k, 44 + k, Palette::WOOD);
  // Hood with the face in its opening.
  part(c, P({{18, 40}, {16, 28}, {19, 18}, {26, 11}, {21, 6}, {31, 8}, {39, 12}, {44, 20}, {45, 30}, {43, 40}}),
       team_tone(team), 2);
  part(c, P({{30, 20}, {38, 18}, {42, 22}, {43, 30}, {41, 37}, {33, 38}, {29, 32}}), SKIN);
  for (int x = 30; x <= 34; ++x) c.dot(x, 21 + (x % 2), HAIR_BLACK);  // fringe under the hood
  face_right(c, 35, 26, HAIR_BLACK);
  // Shadow under the hood's brim.
  for (int x = 31; x <= 41; ++x) c.dot(x, 20, team.deep);
  // The type's sign: an arrowhead on the strap.
  part(c, P({{33, 52}, {37, 55}, {33, 58}}), STEEL);
}

static void mage(PixelCanvas& c, const Palette::Team& team) {
  torso(c, team_tone(team));
  // Gold collar.
  part(c, P({{20, 42}, {30, 46}, {40, 42}, {42, 46}, {30, 51}, {18, 46}}), GOLD);
  // Face under the brim.
  part(c, E(21, 19, 22, 22), SKIN);
  ear_and_hair(c, 25, 26, QColor(0xd8, 0xd8, 0xe0));
  face_right(c, 34, 27, QColor(0xd8, 0xd8, 0xe0));
  // Beard flowing onto the chest.
  part(c, P({{24, 32}, {30, 35}, {41, 32}, {43, 38}, {40, 50}, {34, 58}, {31, 54}, {26, 46}, {22, 38}}),
       Tone::of(Palette::WHITE, QColor(0xdc, 0xdc, 0xe4), QColor(0xa8, 0xa8, 0xb8)), 1);
  for (int y = 40; y <= 52; y += 3) c.dot(33, y, QColor(0xa8, 0xa8, 0xb8));
  // Moustache.
  part(c, P({{32, 33}, {39, 31}, {42, 34}, {36, 35}}),
       Tone::of(Palette::WHITE, Palette::WHITE, QColor(0xc8, 0xc8, 0xd4)));
  // Tall hat: a wide brim and a cone whose tip folds back.
  part(c, P({{22, 19}, {26, 11}, {28, 6}, {33, 3}, {38, 5}, {34, 7}, {37, 13}, {42, 19}}), team_tone(team), 2);
  part(c, E(12, 17, 40, 7), team_deep(team));
  // Hat band and star: the type's sign.
  for (int x = 24; x <= 40; ++x) c.dot(x, 16, Palette::GOLD), c.dot(x, 15, Palette::GOLD_DARK);
  part(c, P({{31, 8}, {32, 10}, {34, 10}, {32, 11}, {33, 13}, {31, 12}, {29, 13}, {30, 11}, {28, 10}, {30, 10}}), GOLD);
}

static void militia(PixelCanvas& c, const Palette::Team& team) {
  // Spear upright on the right, with a pennant under its blade.
  for (int y = 11; y <= 63; ++y) {
    c.dot(48, y, Palette::WOOD_LIGHT);
    c.dot(49, y, Palette::WOOD_DARK);
    c.dot(47, y, Palette::INK);
    c.dot(50, y, Palette::INK);
  }
  part(c, P({{48, 3}, {52, 8}, {50, 13}, {47, 13}, {45, 8}}), STEEL);
  part(c, P({{50, 14}, {55, 15}, {53, 18}, {55, 21}, {50, 22}}), team_tone(team));
  // Quilted gambeson.
  torso(c, Tone::of(QColor(0xe8, 0xd6, 0xb0), QColor(0xc8, 0xb0, 0x84), QColor(0x96, 0x7c, 0x56)));
  for (int x = 16; x <= 48; x += 5)
    for (int y = 46; y <= 62; ++y)
      if (c.at(x, y) != Palette::INK && c.at(x, y).alpha() > 0) c.dot(x, y, QColor(0x96, 0x7c, 0x56));
  // Team sash across the gambeson.
  part(c, P({{12, 48}, {18, 44}, {48, 60}, {48, 63}, {42, 63}}), team_tone(team));
  // Hand on the spear.
  part(c, E(44, 45, 8, 7), SKIN);
  // Head with stubble, under a kettle hat.
  part(c, E(21, 16, 22, 24), SKIN);
  ear_and_hair(c, 25, 26, HAIR_BROWN);
  face_right(c, 34, 27, HAIR_BROWN);
  for (int x = 28; x <= 40; x += 2) c.dot(x, 35, Palette::SKIN_DARK);
  part(c, E(21, 8, 22, 15), STEEL, 2);
  part(c, E(13, 17, 38, 6), STEEL);
  c.line(16, 19, 46, 19, Palette::STEEL_DARK);
  // The type's sign: a spearhead badge on the sash.
  part(c, P({{30, 50}, {33, 53}, {30, 57}, {27, 53}}), STEEL);
}

static void dragon(PixelCanvas& c, const Palette::Team& team) {
  const Tone scales = team_tone(team);
  const Tone belly = Tone::of(Palette::SAND_LIGHT, Palette::SAND, Palette::SAND_DARK);
  // Back horn and frill.
  part(c, P({{20, 22}, {8, 10}, {12, 9}, {24, 16}}),
       Tone::of(Palette::WHITE, QColor(0xe8, 0xdc, 0xc0), QColor(0xb0, 0x9c, 0x78)));
  part(c, P({{12, 30}, {4, 24}, {10, 22}, {6, 16}, {14, 18}, {18, 24}}), team_deep(team));
  // Spines down the back of the neck, behind it.
  for (const QPoint p : {QPoint(15, 40), QPoint(13, 48), QPoint(12, 56)})
    part(c, P({{p.x() + 2, p.y() - 3}, {p.x() - 4, p.y()}, {p.x() + 2, p.y() + 3}}), team_deep(team));
  // Neck running out at the foot.
  part(c, P({{12, 63}, {14, 44}, {20, 32}, {30, 30}, {36, 40}, {34, 63}}), scales, 2);
  part(c, P({{24, 63}, {26, 48}, {32, 38}, {36, 42}, {36, 63}}), belly);
  for (int y = 44; y <= 62; y += 3) c.line(28, y, 35, y - 1, Palette::SAND_DARK);
  // Head: skull and long snout to the right, jaw below.
  part(c, P({{16, 30}, {18, 20}, {26, 14}, {36, 15}, {46, 20}, {52, 23}, {54, 28}, {51, 32}, {40, 33}, {28, 38}}),
       scales, 2);
  part(c, P({{30, 34}, {42, 32}, {51, 32}, {49, 36}, {40, 38}, {32, 40}}), belly);
  // Teeth.
  for (int x = 41; x <= 49; x += 3) c.dot(x, 33, Palette::WHITE);
  // Nostril and eye with a slit pupil.
  c.dot(50, 25, Palette::INK), c.dot(51, 25, Palette::INK);
  part(c, E(29, 19, 7, 5), Tone::of(QColor(0xff, 0xf0, 0x8a), QColor(0xff, 0xd0, 0x40), QColor(0xd0, 0x90, 0x20)));
  c.dot(32, 20, Palette::INK), c.dot(32, 21, Palette::INK), c.dot(32, 22, Palette::INK);
  // Brow ridge and front horn.
  c.line(27, 18, 36, 17, team.deep);
  part(c, P({{26, 15}, {22, 4}, {30, 13}}),
       Tone::of(Palette::WHITE, QColor(0xe8, 0xdc, 0xc0), QColor(0xb0, 0x9c, 0x78)));
  // Scale rows on the neck and skull.
  for (int y = 36; y <= 60; y += 4)
    for (int x = 16 + (y / 4) % 2 * 2; x <= 24; x += 4)
      if (c.at(x, y) == scales.base) c.dot(x, y, team.dark);
  for (int x = 38; x <= 50; x += 4) c.dot(x, 24, team.light);
}

static void bluff(PixelCanvas& c, const Palette::Team& team) {
  // Grey cloth washed with the side's colour, so both sides' bluffs tell apart.
  const Tone cloak =
      Tone::of(mix(QColor(0x6a, 0x6a, 0x80), team.c, 0.25), mix(QColor(0x4a, 0x4a, 0x5e), team.dark, 0.3),
               mix(QColor(0x30, 0x30, 0x40), team.deep, 0.3));
  torso(c, cloak);
  // Trim of the cloak in the team's colour.
  part(c, P({{26, 40}, {30, 63}, {34, 63}, {38, 40}}), team_tone(team));
  // Deep hood, its opening dark, two eyes glowing in the team's light colour.
  part(c, P({{16, 42}, {15, 28}, {19, 16}, {28, 9}, {22, 4}, {34, 6}, {42, 12}, {46, 22}, {47, 34}, {44, 42}}), cloak,
       2);
  part(c, P({{29, 20}, {38, 17}, {43, 22}, {44, 32}, {41, 38}, {32, 38}, {27, 30}}),
       Tone::of(QColor(0x1e, 0x1a, 0x28), QColor(0x14, 0x10, 0x1c), QColor(0x0c, 0x08, 0x12)));
  for (int dx : {0, 6}) {
    c.dot(33 + dx, 27, team.pale);
    c.dot(34 + dx, 27, team.light);
    c.dot(33 + dx, 28, team.light);
    c.dot(34 + dx, 28, team.c);
  }
  // The type's sign: a gold question mark clasp.
  const char* mark[] = {".###.", "#...#", "...#.", "..#..", ".....", "..#.."};
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 5; ++k)
      if (mark[r][k] == '#') c.dot(30 + k, 48 + r, Palette::GOLD);
  part(c, E(29, 41, 6, 5), GOLD);
}

static constexpr int PORTRAIT_DROP = 4;  // the busts are drawn this far down in the image

QImage PortraitArt::avatar(const QString& type, const QString& team_name) {
  PixelCanvas c(W, H);
  const Palette::Team team = Palette::team(team_name);
  if (type == QLatin1String("knight"))
    knight(c, team);
  else if (type == QLatin1String("archer"))
    archer(c, team);
  else if (type == QLatin1String("mage"))
    mage(c, team);
  else if (type == QLatin1String("militia"))
    militia(c, team);
  else if (type == QLatin1String("dragon"))
    dragon(c, team);
  else
    bluff(c, team);
  c.outline(Palette::INK);
  PixelCanvas placed(W, H);
  placed.blit(c, 0, PORTRAIT_DROP);
  return placed.scaled(4);
}

// A desert sky over dunes, dithered between bands like the rest of the art.
static void backdrop(PixelCanvas& c, const QColor& top, const QColor& bottom, int horizon) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const double t = double(y) / horizon;
      const double band = std::floor(t * 6) / 6;
      const bool dither = (x + y) % 2 == 0 && t * 6 - std::floor(t * 6) > 0.5;
      c.dot(x, y, mix(top, bottom, std::min(1.0, band + (dither ? 1.0 / 6 : 0))));
    }
  for (int x = 0; x < c.width(); ++x) {
    const int far = horizon + int(std::lround(3 * std::sin(x * 0.11) + 2 * std::sin(x * 0.27 + 1)));
    const int near = horizon + 8 + int(std::lround(4 * std::sin(x * 0.07 + 2)));
    for (int y = far; y < c.height(); ++y)
      c.dot(x, y, y < near ? Palette::SAND : (y == near ? Palette::SAND_LIGHT : Palette::SAND_DARK));
    c.dot(x, far, Palette::SAND_LIGHT);
  }
}

QImage PortraitArt::card(const QString& type) {
  PixelCanvas c(W, H);
  backdrop(c, QColor(0x2a, 0x3f, 0x6e), QColor(0xe8, 0x9a, 0x5a), 44);
  // Sun low behind the figure.
  c.fill(Mask::ellipse(W, H, QRectF(38, 24, 16, 16)), QColor(0xff, 0xd8, 0x8a));
  PixelCanvas figure(W, H);
  const Palette::Team team = Palette::team("neutral");
  if (type == QLatin1String("knight"))
    knight(figure, team);
  else if (type == QLatin1String("archer"))
    archer(figure, team);
  else if (type == QLatin1String("mage"))
    mage(figure, team);
  else if (type == QLatin1String("militia"))
    militia(figure, team);
  else
    bluff(figure, team);
  figure.outline(Palette::INK);
  c.blit(figure, 0, 2);
  return c.scaled(4);
}

QImage PortraitArt::structure(const QString& kind) {
  PixelCanvas c(W, H);
  backdrop(c, QColor(0x3a, 0x5a, 0x9a), QColor(0xf0, 0xc8, 0x8a), 46);
  const Tone stone = Tone::of(Palette::STONE_LIGHT, Palette::STONE, Palette::STONE_DARK);
  const Tone roof = Tone::of(QColor(0x5c, 0x8a, 0xc8), QColor(0x3a, 0x64, 0xa0), QColor(0x24, 0x40, 0x70));
  PixelCanvas s(W, H);
  auto bricks = [&](const Mask& m) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (m.at(x, y) && (y % 4 == 0 || (x + (y / 4) * 3) % 6 == 0) && s.at(x, y) == stone.base)
          s.dot(x, y, stone.dark);
  };
  auto flag = [&](int x, int y) {
    s.line(x, y, x, y + 8, Palette::WOOD_DARK);
    const Mask cloth = P({{x + 1, y}, {x + 7, y + 1}, {x + 5, y + 2}, {x + 7, y + 4}, {x + 1, y + 4}});
    s.shade(cloth, Tone::of(Palette::GOLD_LIGHT, Palette::GOLD, Palette::GOLD_DARK));
  };
  if (kind == QLatin1String("castle")) {
    const Mask keep = R(22, 18, 20, 36);
    const Mask left = R(8, 26, 12, 28), right = R(44, 26, 12, 28);
    const Mask wall = R(14, 36, 36, 18);
    for (const Mask& m : {wall, left, right, keep}) {
      s.outline_mask(m, Palette::INK);
      s.shade(m, stone, 1);
      bricks(m);
    }
    for (int x : {8, 12, 16, 44, 48, 52})
      s.fill_rect(QRect(x, 24, 3, 2), Palette::STONE), s.outline_mask(R(x, 24, 3, 2), Palette::INK);
    const Mask spire_l = P({{7, 26}, {14, 16}, {21, 26}}), spire_r = P({{43, 26}, {50, 16}, {57, 26}}),
               spire_k = P({{20, 18}, {32, 4}, {44, 18}});
    for (const Mask& m : {spire_l, spire_r, spire_k}) {
      s.outline_mask(m, Palette::INK);
      s.shade(m, roof, 1);
    }
    flag(32, 0);
    // Gate and windows.
    const Mask gate = P({{27, 54}, {27, 44}, {29, 41}, {35, 41}, {37, 44}, {37, 54}});
    s.fill(gate, Palette::INK);
    s.fill(R(29, 44, 6, 10), QColor(0x3a, 0x24, 0x14));
    for (int y = 44; y <= 53; y += 2) s.line(29, y, 34, y, Palette::WOOD_DARK);
    for (int x : {12, 49}) s.fill_rect(QRect(x, 32, 3, 4), Palette::INK), s.dot(x + 1, 33, QColor(0xff, 0xd0, 0x60));
    s.fill_rect(QRect(30, 26, 4, 6), Palette::INK);
    s.dot(31, 28, QColor(0xff, 0xd0, 0x60)), s.dot(32, 28, QColor(0xff, 0xd0, 0x60));
  } else {
    const Mask body = P({{22, 56}, {24, 20}, {40, 20}, {42, 56}});
    s.outline_mask(body, Palette::INK);
    s.shade(body, stone, 2);
    bricks(body);
    const Mask top = R(20, 14, 24, 7);
    s.outline_mask(top, Palette::INK);
    s.shade(top, stone, 1);
    for (int x = 20; x <= 42; x += 5)
      s.fill_rect(QRect(x, 11, 3, 3), Palette::STONE), s.outline_mask(R(x, 11, 3, 3), Palette::INK);
    flag(32, 2);
    s.fill_rect(QRect(30, 26, 4, 7), Palette::INK);
    s.dot(31, 28, QColor(0xff, 0xd0, 0x60)), s.dot(32, 28, QColor(0xff, 0xd0, 0x60));
    s.fill_rect(QRect(29, 44, 6, 12), Palette::INK);
    s.fill_rect(QRect(30, 46, 4, 10), QColor(0x3a, 0x24, 0x14));
  }
  s.outline(Palette::INK);
  // Shadow cast on the sand to the right.
  for (int y = 54; y <= 58; ++y)
    for (int x = 14; x <= 60; ++x)
      if (s.at(x, y).alpha() == 0 && (x + y) % 2 == 0 && c.at(x, y) != QColor(Qt::transparent))
        c.dot(x, y, Palette::SAND_DARK);
  c.blit(s, 0, 2);
  return c.scaled(4);
}
