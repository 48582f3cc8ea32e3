#include "UnitArt.h"

#include "Sketch.h"

#include <algorithm>
#include <cmath>

// Figures are drawn in art pixels at 2x (1x for the small shades), so that at
// the board's own scales (x0.75 for the pack figures, x1.0 for the game's own,
// x1.5 for the shades) every figure shows about one and a half to two screen
// pixels per art pixel. Each sheet's foot point (region corner plus the foot
// inside the region) is where the soles meet the ground: the figure's ink rim
// (two art pixels under the soles' last row) ends there.

namespace {

const QColor EYE_GLOW(0xd8, 0xe6, 0xff);
const QColor HAIR(0x6a, 0x40, 0x22);
const QColor BEARD_LIGHT(0xfb, 0xf7, 0xec);
const QColor BEARD(0xdc, 0xdc, 0xe4);
const QColor BEARD_DARK(0xa8, 0xa8, 0xb8);

Tone leather() { return Tone::of(QColor(0x9a, 0x6a, 0x3e), QColor(0x6e, 0x48, 0x28), QColor(0x48, 0x2e, 0x1a)); }
Tone boots() { return Tone::of(QColor(0x6e, 0x4a, 0x30), QColor(0x4a, 0x30, 0x1e), QColor(0x30, 0x1e, 0x12)); }
Tone cloth_green() { return Tone::of(QColor(0x7a, 0x9a, 0x4e), QColor(0x5a, 0x76, 0x3a), QColor(0x3e, 0x52, 0x2a)); }
Tone gambeson() { return Tone::of(QColor(0xe8, 0xd6, 0xb0), QColor(0xc8, 0xb0, 0x84), QColor(0x96, 0x7c, 0x56)); }

// Two legs in trousers and boots, soles ending at `sole` (exclusive), centred on x.
void legs(Sketch& s, int x, int sole, const Tone& trousers, int spread = 2) {
  const int top = sole - 7;
  s.part(s.R(x - spread - 3, top, 3, 5), trousers);
  s.part(s.R(x + spread, top, 3, 5), trousers);
  // Boots, toes to the right.
  s.part(s.P({{x - spread - 4, sole - 3},
              {x - spread, sole - 3},
              {x - spread + 1, sole - 1},
              {x - spread + 1, sole},
              {x - spread - 4, sole}}),
         boots());
  s.part(s.P({{x + spread - 1, sole - 3},
              {x + spread + 3, sole - 3},
              {x + spread + 5, sole - 1},
              {x + spread + 5, sole},
              {x + spread - 1, sole}}),
         boots());
}

// A small face looking right: eye at (x, y), nose at the front edge.
void face(Sketch& s, int x, int y) {
  s.c.dot(x, y, Palette::INK);
  s.c.dot(x, y + 1, Palette::INK);
  s.c.dot(x - 3, y + 3, QColor(0xe8, 0x84, 0x6c));
}

// ---- The pack's figures ------------------------------------------------------

// Knight: steel great helm with the team's plume, team tabard, a kite shield
// in the team's colours on the near arm and a sword raised in front.
void warrior(Sketch& s, const Palette::Team& team, int cx, int sole) {
  const Tone tabard = Sketch::team(team);
  // Sword behind the hand, raised forward.
  s.stick(cx + 8, sole - 15, cx + 13, sole - 31, Sketch::steel());
  s.c.dot(cx + 13, sole - 32, Palette::INK);
  legs(s, cx, sole, Tone::of(Palette::STEEL_LIGHT, Palette::STEEL, Palette::STEEL_DARK));
  // Tabard over mail.
  s.part(s.P({{cx - 7, sole - 19}, {cx + 7, sole - 19}, {cx + 8, sole - 6}, {cx - 8, sole - 6}}), tabard, 2);
  for (int x = cx - 7; x <= cx + 7; ++x) s.c.dot(x, sole - 10, Palette::WOOD_DARK);
  s.c.dot(cx + 1, sole - 10, Palette::GOLD);
  // Sword arm and gauntlet, then the crossguard over the fist.
  s.part(
      s.P({{cx + 3, sole - 19}, {cx + 8, sole - 18}, {cx + 10, sole - 14}, {cx + 7, sole - 12}, {cx + 4, sole - 15}}),
      Sketch::steel());
  s.part(s.R(cx + 6, sole - 17, 5, 2), Sketch::gold());
  // Great helm, round on top, flat at the face, with its visor slit.
  s.part(s.P({{cx - 7, sole - 19},
              {cx - 8, sole - 27},
              {cx - 6, sole - 32},
              {cx, sole - 35},
              {cx + 6, sole - 34},
              {cx + 8, sole - 29},
              {cx + 8, sole - 19}}),
         Sketch::steel(), 2);
  for (int x = cx + 1; x <= cx + 8; ++x) s.c.dot(x, sole - 26, Palette::INK);
  for (int y = sole - 33; y <= sole - 27; ++y) s.c.dot(cx + 1, y, Palette::STEEL_LIGHT);
  s.c.dot(cx + 5, sole - 23, Palette::STEEL_DARK), s.c.dot(cx + 5, sole - 21, Palette::STEEL_DARK);
  // Plume sweeping back from the crown.
  s.part(s.P({{cx, sole - 34},
              {cx - 3, sole - 39},
              {cx - 9, sole - 40},
              {cx - 12, sole - 37},
              {cx - 8, sole - 36},
              {cx - 4, sole - 32}}),
         tabard);
  // Kite shield on the near arm: the team's colour with a steel rim and a gold cross.
  const Mask shield =
      s.P({{cx - 11, sole - 20}, {cx - 2, sole - 20}, {cx - 2, sole - 12}, {cx - 6, sole - 6}, {cx - 11, sole - 12}});
  s.part(shield, Sketch::steel());
  s.patch(shield.eroded(), tabard);
  for (int y = sole - 18; y <= sole - 9; ++y) s.c.dot(cx - 6, y, Palette::GOLD);
  for (int x = cx - 9; x <= cx - 3; ++x) s.c.dot(x, sole - 16, Palette::GOLD);
}

// Militia: a kettle hat, a quilted coat with the team's sash and a long spear
// held upright with the team's pennant under its blade.
void lancer(Sketch& s, const Palette::Team& team, int cx, int sole) {
  const Tone sash = Sketch::team(team);
  const int sx = cx + 9;  // the spear's shaft
  // Spear first: the near hand grips it over the coat.
  s.stick(sx, sole - 1, sx, sole - 66, Sketch::wood());
  s.part(s.P({{sx, sole - 76}, {sx + 3, sole - 70}, {sx + 1, sole - 66}, {sx - 1, sole - 66}, {sx - 3, sole - 70}}),
         Sketch::steel());
  s.part(
      s.P({{sx + 2, sole - 64}, {sx + 12, sole - 62}, {sx + 8, sole - 59}, {sx + 12, sole - 56}, {sx + 2, sole - 54}}),
      sash);
  legs(s, cx, sole, leather());
  // Quilted coat, its seams, and the sash across it.
  const Mask coat = s.P({{cx - 7, sole - 20}, {cx + 6, sole - 20}, {cx + 8, sole - 6}, {cx - 8, sole - 6}});
  s.part(coat, gambeson(), 2);
  for (int x = cx - 5; x <= cx + 6; x += 4)
    for (int y = sole - 17; y <= sole - 8; ++y)
      if (coat.eroded().at(x, y)) s.c.dot(x, y, Palette::WOOD);
  s.patch(s.P({{cx - 7, sole - 19}, {cx - 4, sole - 20}, {cx + 7, sole - 10}, {cx + 7, sole - 7}}).intersected(coat),
          sash);
  // Head and the hand on the shaft.
  s.part(s.E(cx - 5, sole - 30, 11, 11), Sketch::skin());
  face(s, cx + 3, sole - 26);
  s.c.dot(cx - 4, sole - 25, HAIR), s.c.dot(cx - 4, sole - 24, HAIR), s.c.dot(cx - 3, sole - 23, HAIR);
  s.part(s.E(sx - 2, sole - 17, 5, 4), Sketch::skin());
  // Kettle hat: a dome over a wide brim, the team's colour on its band.
  s.part(s.E(cx - 5, sole - 35, 11, 9), Sketch::steel(), 2);
  s.part(s.R(cx - 8, sole - 29, 17, 2), Sketch::steel());
  for (int x = cx - 4; x <= cx + 4; ++x) s.c.dot(x, sole - 30, team.c);
}

// Archer: the team's hood and short cape over a green tunic, a quiver on the
// back and a tall bow held out in front, an arrow nocked.
void archer(Sketch& s, const Palette::Team& team, int cx, int sole) {
  const Tone hood = Sketch::team(team);
  // Quiver on the back, fletchings above the shoulder.
  s.part(s.P({{cx - 9, sole - 24}, {cx - 5, sole - 26}, {cx - 2, sole - 12}, {cx - 6, sole - 11}}), leather());
  for (int k = 0; k < 3; ++k)
    s.part(s.R(cx - 10 + k * 2, sole - 29 + k, 2, 3), Tone::of(Palette::WHITE, team.pale, team.light));
  legs(s, cx, sole, leather());
  s.part(s.P({{cx - 6, sole - 19}, {cx + 6, sole - 19}, {cx + 7, sole - 6}, {cx - 7, sole - 6}}), cloth_green(), 2);
  for (int x = cx - 6; x <= cx + 6; ++x) s.c.dot(x, sole - 10, Palette::WOOD_DARK);
  // Cape over the shoulders.
  s.part(s.P({{cx - 8, sole - 20}, {cx + 6, sole - 20}, {cx + 4, sole - 14}, {cx - 2, sole - 15}, {cx - 8, sole - 12}}),
         hood, 1);
  // Hood with the face in its opening.
  s.part(s.P({{cx - 6, sole - 19},
              {cx - 7, sole - 27},
              {cx - 4, sole - 32},
              {cx + 1, sole - 34},
              {cx + 5, sole - 31},
              {cx + 7, sole - 25},
              {cx + 6, sole - 19}}),
         hood, 2);
  s.part(s.P({{cx, sole - 28}, {cx + 5, sole - 28}, {cx + 6, sole - 24}, {cx + 4, sole - 20}, {cx, sole - 21}}),
         Sketch::skin());
  face(s, cx + 3, sole - 26);
  for (int x = cx; x <= cx + 5; ++x) s.c.dot(x, sole - 29, team.deep);
  // Bow held out in front: a deep curve of wood, the string and the arrow.
  const int bx = cx + 11;
  for (int y = sole - 34; y <= sole - 6; ++y) {
    const double t = (y - (sole - 20)) / 14.0;
    const int x = bx + int(std::lround(4 * (1 - t * t)));
    s.c.dot(x - 1, y, Palette::INK);
    s.c.dot(x, y, y % 4 == 0 ? Palette::WOOD_LIGHT : Palette::WOOD);
    s.c.dot(x + 1, y, Palette::INK);
  }
  for (int y = sole - 33; y <= sole - 7; ++y) s.c.dot(bx - 1, y, Palette::WHITE);
  for (int x = cx + 3; x <= bx + 6; ++x) s.c.dot(x, sole - 20, x > bx + 3 ? Palette::STEEL_LIGHT : Palette::WOOD_LIGHT);
  s.c.dot(bx + 7, sole - 20, Palette::INK);
  s.c.dot(cx + 3, sole - 21, Palette::WHITE), s.c.dot(cx + 3, sole - 19, Palette::WHITE);
  // Hand on the grip.
  s.part(s.E(bx + 2, sole - 22, 4, 4), Sketch::skin());
}

// ---- The game's own figures ---------------------------------------------------

void dragon_figure(Sketch& s, const Palette::Team& team, int dx) {
  const Tone scales = Sketch::team(team);
  const Tone deep = Sketch::team_deep(team);
  const Tone belly = Sketch::sand();
  const Tone horn = Tone::of(Palette::WHITE, QColor(0xe8, 0xdc, 0xc0), QColor(0xb0, 0x9c, 0x78));
  auto X = [&](int x) { return x + dx; };
  // Far wing, raised behind the back.
  s.part(s.P({{X(22), 24}, {X(12), 4}, {X(6), 2}, {X(8), 9}, {X(4), 12}, {X(10), 16}, {X(6), 21}, {X(16), 26}}), deep);
  // Tail curling to the left on the ground.
  s.part(s.P({{X(16), 30}, {X(9), 34}, {X(5), 40}, {X(6), 44}, {X(9), 42}, {X(12), 38}, {X(20), 36}}), scales);
  s.part(s.P({{X(5), 40}, {X(3), 37}, {X(3), 44}, {X(6), 44}}), deep);
  // (Soles on art row 46, its rims below: the ground at 49 art rows, 98 px.)
  // Back legs and body.
  s.part(s.P({{X(16), 34}, {X(22), 34}, {X(22), 44}, {X(24), 47}, {X(16), 47}, {X(17), 42}}), deep);
  s.part(s.E(X(12), 24, 28, 18), scales, 2);
  s.patch(s.P({{X(18), 38}, {X(30), 36}, {X(38), 30}, {X(38), 36}, {X(32), 41}, {X(20), 42}})
              .intersected(s.E(X(12), 24, 28, 18).eroded()),
          belly);
  // Front legs, the near one last.
  s.part(s.P({{X(28), 36}, {X(34), 36}, {X(33), 44}, {X(36), 47}, {X(28), 47}, {X(29), 42}}), scales);
  for (int x : {X(29), X(31), X(33)}) s.c.dot(x, 46, Palette::WHITE);
  // Neck and head reaching up to the right.
  s.part(s.P({{X(30), 28}, {X(34), 18}, {X(38), 14}, {X(42), 16}, {X(40), 24}, {X(38), 32}}), scales, 2);
  s.patch(s.P({{X(36), 30}, {X(39), 20}, {X(41), 21}, {X(39), 31}}), belly);
  s.part(s.P({{X(36), 12}, {X(42), 8}, {X(48), 9}, {X(51), 12}, {X(51), 15}, {X(46), 17}, {X(40), 18}, {X(36), 16}}),
         scales, 1);
  s.patch(s.P({{X(42), 16}, {X(50), 15}, {X(46), 17}, {X(41), 18}}), belly);
  // Horns, eye and nostril.
  s.part(s.P({{X(38), 10}, {X(33), 4}, {X(40), 8}}), horn);
  s.part(s.P({{X(41), 9}, {X(39), 3}, {X(43), 8}}), horn);
  s.c.dot(X(44), 11, Palette::GOLD), s.c.dot(X(45), 11, Palette::INK);
  s.c.dot(X(50), 12, Palette::INK);
  // Near wing, folded up over the back, its membrane lighter.
  s.part(s.P({{X(28), 26}, {X(26), 10}, {X(30), 1}, {X(34), 6}, {X(32), 12}, {X(36), 14}, {X(33), 20}}), scales);
  s.patch(s.P({{X(28), 24}, {X(28), 12}, {X(31), 5}, {X(32), 18}}), Tone::of(team.pale, team.light, team.c));
  // Spines along the back.
  for (const int x : {16, 20, 24}) s.c.dot(X(x), 24 - (x == 20 ? 1 : 0), team.deep);
}

void mage_figure(Sketch& s, const Palette::Team& team) {
  const Tone robe = Sketch::team(team);
  const Tone deep = Sketch::team_deep(team);
  const int cx = 14, sole = 35;
  // Staff in the front hand, a glowing orb on top.
  s.stick(24, 10, 24, sole - 1, Sketch::wood());
  s.part(s.E(22, 5, 5, 5), Tone::of(Palette::WHITE, team.pale, team.light));
  s.c.dot(23, 6, Palette::WHITE);
  // Robe flaring to the ground, its hem and a gold trim down the front.
  s.part(s.P({{cx - 4, 19}, {cx + 5, 19}, {cx + 8, sole - 1}, {cx + 7, sole}, {cx - 7, sole}, {cx - 8, sole - 1}}),
         robe, 2);
  for (int y = 22; y < sole; ++y) s.c.dot(cx + 2 + (y - 22) / 6, y, Palette::GOLD);
  for (int x = cx - 7; x <= cx + 7; ++x) s.c.dot(x, sole - 2, team.dark);
  // Head with a long white beard.
  s.part(s.E(cx - 4, 11, 10, 10), Sketch::skin());
  face(s, cx + 3, 14);
  s.part(s.P({{cx - 2, 17}, {cx + 6, 16}, {cx + 6, 22}, {cx + 3, 28}, {cx + 1, 25}, {cx - 1, 21}}),
         Tone::of(BEARD_LIGHT, BEARD, BEARD_DARK));
  // Sleeve and hand on the staff.
  s.part(s.P({{cx + 2, 20}, {cx + 8, 21}, {cx + 10, 24}, {cx + 6, 26}, {cx + 2, 24}}), robe);
  s.part(s.E(22, 21, 4, 4), Sketch::skin());
  // Tall hat: a wide brim and a cone whose tip folds back.
  s.part(
      s.P({{cx - 4, 12}, {cx - 1, 5}, {cx - 2, 1}, {cx - 6, 0}, {cx - 1, 0}, {cx + 2, 2}, {cx + 4, 7}, {cx + 6, 12}}),
      robe, 1);
  s.part(s.E(cx - 8, 10, 18, 4), deep);
  for (int x = cx - 3; x <= cx + 5; ++x) s.c.dot(x, 10, Palette::GOLD);
  s.c.dot(cx + 1, 6, Palette::GOLD_LIGHT);
}

void shade_figure(Sketch& s, int index) {
  const Tone cloak = Tone::of(QColor(0x9a, 0x9e, 0xae), QColor(0x74, 0x78, 0x8a), QColor(0x50, 0x53, 0x64));
  const Tone inner = Tone::of(QColor(0x2a, 0x28, 0x34), QColor(0x1a, 0x18, 0x22), QColor(0x10, 0x0e, 0x16));
  const int cx = index == 0 ? 14 : 13;
  const int lean = index == 0 ? 0 : 1;
  // A hooded wraith: broad at the shoulders, its cloak narrowing to a wisp
  // that touches the ground, so it reads as no unit in particular.
  s.part(s.P({{cx - 4 + lean, 6},
              {cx + lean - 1, 1},
              {cx + 4 + lean, 3},
              {cx + 7, 10},
              {cx + 10, 17},
              {cx + 9, 22},
              {cx + 6, 28},
              {cx + 4, 34},
              {cx + 3, 37},
              {cx + (index == 0 ? 1 : 2), 39},
              {cx - 1, 37},
              {cx - 4, 35},
              {cx - 3, 31},
              {cx - 7, 27},
              {cx - 10, 21},
              {cx - 9, 16},
              {cx - 6, 10}}),
         cloak, 2);
  // Sleeves hanging from the shoulders, their ends ragged.
  for (const int side : {-1, 1}) {
    const int x = cx + side * 8;
    s.part(s.P({{x - 2, 15}, {x + 2, 15}, {x + 2 * side + 1, 24}, {x + side, 26}, {x - 1, 23}}), cloak);
  }
  // The dark opening of the hood and two pale eyes looking right.
  s.part(s.P({{cx - 2, 8}, {cx + 3, 6}, {cx + 6, 10}, {cx + 5, 15}, {cx, 15}}), inner);
  s.c.dot(cx + 1, 11, EYE_GLOW), s.c.dot(cx + 4, 11, EYE_GLOW);
  // Folds of the cloak.
  for (int y = 19; y <= 33; ++y) s.c.dot(cx - 1 + (y - 19) / 7, y, cloak.dark);
  // The card's sign: a pale question mark on the chest.
  const char* mark[] = {".##.", "#..#", "..#.", ".#..", "....", ".#.."};
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 4; ++k)
      if (mark[r][k] == '#') s.c.dot(cx + 1 + k, 18 + r, QColor(0xd8, 0xdc, 0xea));
}

}  // namespace

QImage UnitArt::idle_sheet(const QString& sheet, const QString& team_name) {
  const Palette::Team team = team_of(team_name);
  if (sheet == QLatin1String("lancer")) {
    // Region (85, 42, 128, 160), foot (72, 151) inside it: soles at (157, 193).
    Sketch s(160, 160);
    lancer(s, team, 78, 95);
    s.c.outline(Palette::INK);
    return s.image(2, 320, 320);
  }
  Sketch s(96, 96);
  if (sheet == QLatin1String("archer"))
    archer(s, team, 48, 62);  // region (48, 44, 96, 96), foot (48, 85): soles at (96, 129)
  else
    warrior(s, team, 49, 62);  // region (48, 45, 96, 96), foot (50, 83): soles at (98, 128)
  s.c.outline(Palette::INK);
  return s.image(2, 192, 192);
}

QImage UnitArt::dragon(const QString& team_name) {
  // Soles at (54, 98) for blue and (50, 98) for red: the red figure stands two
  // art pixels further left in its picture.
  Sketch s(52, 50);
  dragon_figure(s, team_of(team_name), team_name == QLatin1String("red") ? -2 : 0);
  s.c.outline(Palette::INK);
  return s.image(2, 104, 100);
}

QImage UnitArt::mage(const QString& team_name) {
  Sketch s(30, 38);
  mage_figure(s, team_of(team_name));
  s.c.outline(Palette::INK);
  return s.image(2, 59, 76);
}

QImage UnitArt::shade(int index) {
  const int w = index == 0 ? 28 : 26;
  Sketch s(w, 42);
  shade_figure(s, index);
  s.c.outline(Palette::INK);
  return s.image(1, w, 42);
}

QImage UnitArt::base(const QString& team_name, bool large) {
  const Palette::Team team = team_of(team_name);
  const int w = large ? 30 : 20, h = large ? 12 : 8;
  Sketch s(w, h);
  // A low drum: its side in the team's deep colour, its top face in the team's
  // colour with a lighter inner ring, the top face centred on the foot point.
  const double face_h = large ? 9 : 6;
  s.part(s.E(0.5, h - face_h - 0.5, w - 1, face_h), Sketch::team_deep(team));
  s.c.fill(s.R(1, int(h - face_h / 2 - 1), w - 2, int(face_h / 2)), team.dark);
  const Mask top = s.E(0.5, 0.5, w - 1, face_h);
  s.part(top, Sketch::team(team));
  s.patch(s.E(w * 0.25, face_h * 0.3, w * 0.5, face_h * 0.45), Tone::of(team.pale, team.light, team.c));
  s.c.outline(Palette::INK);
  return s.image(2, w * 2, h * 2);
}

QImage UnitArt::shadow() {
  // Smooth on purpose: it is drawn squashed under figures and stretched along
  // the foot of the cliff. Dark but not black, so a tint still shows in it.
  QImage img(192, 192, QImage::Format_ARGB32);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x) {
      const double r = std::hypot(x + 0.5 - 96.0, y + 0.5 - 96.0);
      const double t = std::clamp((r - 8.0) / 52.0, 0.0, 1.0);
      const double fade = 1.0 - t * t * (3 - 2 * t);
      const int a = int(std::lround(0.62 * 255 * std::pow(fade, 1.5)));
      img.setPixel(x, y, qRgba(0x38, 0x3a, 0x48, a));
    }
  return img;
}
