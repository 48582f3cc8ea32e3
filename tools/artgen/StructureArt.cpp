#include "StructureArt.h"

#include "Sketch.h"

#include <algorithm>
#include <cmath>

// Castles and towers are drawn at 2x. Blue's picture is drawn and, for red,
// mirrored with red's colours, so the fire and blast points the board keeps
// for blue (a castle's top fire at (78, 62) on the keep's shoulder, its low
// fire at (160, 128) on the right curtain wall; a tower's at (40, 48) and
// (20, 110)) land on the same stones of red's mirrored picture.

namespace {

const QColor WINDOW_LIGHT(0xff, 0xd0, 0x60);
const QColor GATE(0x3a, 0x24, 0x14);
const QColor SCORCH(0x3a, 0x32, 0x30);

Tone stone() { return Sketch::stone(); }
Tone stone_dark() { return Tone::of(Palette::STONE, Palette::STONE_DARK, QColor(0x4e, 0x48, 0x40)); }

// Mortar lines over a stone mask: courses every 4 rows, joints offset by course.
void masonry(Sketch& s, const Mask& m, int seed = 0) {
  const Mask inner = m.eroded();
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      if (!inner.at(x, y)) continue;
      const bool course = (y + seed) % 5 == 0;
      const bool joint = (x + ((y + seed) / 5) * 4 + seed) % 8 == 0;
      if (course || joint)
        s.c.dot(x, y, Palette::STONE_DARK);
      else if ((y + seed) % 5 == 1 && pixel_hash(x, y, seed) % 3 == 0)
        s.c.dot(x, y, Palette::STONE_LIGHT);
    }
}

// Battlements along the top edge y of a wall from x0 to x1.
void crenels(Sketch& s, int x0, int x1, int y, const Tone& t, int merlon = 3, int gap = 2) {
  for (int x = x0; x + merlon - 1 <= x1; x += merlon + gap) s.part(s.R(x, y - 3, merlon, 4), t);
}

void window(Sketch& s, int x, int y, int w, int h, bool lit) {
  s.c.fill(s.R(x, y, w, h), Palette::INK);
  if (lit && w > 2 && h > 2) s.c.fill(s.R(x + 1, y + 1, w - 2, h - 2), WINDOW_LIGHT);
}

// A cone roof in the team's colour over x0..x1 standing on y.
void cone(Sketch& s, int x0, int x1, int y, int tip, const Palette::Team& team) {
  const int mid = (x0 + x1) / 2;
  const Mask roof = s.P({{x0 - 1, y}, {mid, tip}, {x1 + 1, y}});
  s.part(roof, Sketch::team(team), 2);
  for (int yy = tip + 3; yy < y; yy += 3)
    for (int x = x0; x <= x1; ++x)
      if (roof.eroded().at(x, yy)) s.c.dot(x, yy, team.dark);
}

void flag(Sketch& s, int x, int top, int pole, const Palette::Team& team) {
  s.c.line(x, top, x, top + pole, Palette::INK);
  s.c.line(x + 1, top, x + 1, top + pole, Palette::WOOD_DARK);
  s.part(s.P({{x + 2, top}, {x + 10, top + 1}, {x + 7, top + 3}, {x + 10, top + 5}, {x + 2, top + 5}}),
         Sketch::team(team));
}

// A banner hanging down a wall, the team's colour with a gold sign.
void banner(Sketch& s, int x, int y, int w, int h, const Palette::Team& team) {
  s.part(s.P({{x, y}, {x + w - 1, y}, {x + w - 1, y + h}, {x + w / 2, y + h - 3}, {x, y + h}}), Sketch::team(team));
  for (int k = 0; k < w; ++k) s.c.dot(x + k, y, Palette::GOLD_DARK);
  s.c.dot(x + w / 2, y + h / 2 - 1, Palette::GOLD);
  s.c.dot(x + w / 2 - 1, y + h / 2, Palette::GOLD);
  s.c.dot(x + w / 2 + (w > 3 ? 1 : 0), y + h / 2, Palette::GOLD);
  s.c.dot(x + w / 2, y + h / 2 + 1, Palette::GOLD);
}

// A heap of fallen blocks between x0 and x1 on the ground line.
void rubble(Sketch& s, int x0, int x1, int ground, int height, int seed) {
  s.part(s.P({{x0, ground},
              {x0 + 3, ground - height / 2},
              {(x0 + x1) / 2, ground - height},
              {x1 - 3, ground - height / 2},
              {x1, ground}}),
         stone_dark(), 2);
  for (int k = 0; k < (x1 - x0) / 3; ++k) {
    const int x = x0 + 2 + pixel_hash(k, 1, seed) % std::max(1, x1 - x0 - 6);
    const int top = ground - 2 - pixel_hash(k, 2, seed) % std::max(1, height - 2);
    const int w = 3 + pixel_hash(k, 3, seed) % 3, h = 2 + pixel_hash(k, 4, seed) % 2;
    if (top + h > ground) continue;
    s.part(s.R(x, top, w, h), pixel_hash(k, 5, seed) % 3 ? stone() : stone_dark());
  }
}

void scorch(Sketch& s, const Mask& on, int cx, int cy, int r, int seed) {
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      const double d = std::hypot(x - cx, y - cy) / r;
      if (d <= 1 && on.eroded().at(x, y) && pixel_hash(x, y, seed) % 100 < int(70 * (1 - d))) s.c.dot(x, y, SCORCH);
    }
}

// ---- Castle: two round-roofed towers, a keep with the gate, curtain walls.
void castle_blue_layout(Sketch& s, const Palette::Team& team) {
  const int ground = 69;
  // Mound of rock the castle stands on, reaching a little under the ground line.
  s.part(s.P({{3, 71}, {6, 66}, {108, 66}, {111, 71}}), stone_dark(), 1);
  // Curtain walls.
  const Mask walls = s.R(26, 38, 62, ground - 38);
  s.part(walls, stone(), 2);
  masonry(s, walls, 1);
  crenels(s, 26, 87, 38, stone());
  // Side towers.
  for (const int x0 : {6, 84}) {
    const Mask tower = s.R(x0, 28, 24, ground - 28);
    s.part(tower, stone(), 2);
    masonry(s, tower, 2);
    s.part(s.R(x0 - 2, 24, 28, 5), stone());
    crenels(s, x0 - 2, x0 + 25, 24, stone(), 3, 2);
    window(s, x0 + 10, 36, 3, 5, true);
    window(s, x0 + 10, 50, 3, 4, false);
  }
  cone(s, 6, 29, 20, 6, team);
  cone(s, 84, 107, 20, 6, team);
  // The keep, its battlements and the gate.
  const Mask keep = s.R(40, 16, 33, ground - 16);
  s.part(keep, stone(), 2);
  masonry(s, keep, 3);
  s.part(s.R(38, 12, 37, 5), stone());
  crenels(s, 38, 74, 12, stone(), 3, 3);
  s.part(s.P({{49, ground}, {49, 52}, {52, 48}, {60, 48}, {63, 52}, {63, ground}}),
         Tone::of(GATE.lighter(130), GATE, GATE.darker(130)));
  for (int x = 51; x <= 61; x += 2) s.c.line(x, 51, x, ground - 1, Palette::WOOD_DARK);
  for (int y = 54; y < ground; y += 4) s.c.line(50, y, 62, y, Palette::WOOD_DARK);
  window(s, 54, 26, 4, 6, true);
  banner(s, 42, 20, 6, 14, team);
  banner(s, 65, 20, 6, 14, team);
  flag(s, 56, 0, 12, team);
}

Palette::Team team_colours(const QString& name) { return team_of(name == QLatin1String("red") ? "red" : "blue"); }

QImage finish(Sketch& s, bool mirrored, int factor, int w, int h) {
  s.c.outline(Palette::INK);
  if (mirrored) s.c.mirror();
  return s.image(factor, w, h);
}

}  // namespace

QImage StructureArt::castle(const QString& team) {
  Sketch s(113, 72);
  castle_blue_layout(s, team_colours(team));
  // 225 px: mirroring the 226 px art keeps the picture's middle on x 112.5.
  if (team == QLatin1String("red")) {
    s.c.outline(Palette::INK);
    s.c.mirror();
    const QImage big = s.c.scaled(2);
    return big.copy(1, 0, 225, 144);
  }
  return finish(s, false, 2, 225, 144);
}

QImage StructureArt::castle_ruin(const QString& team_name) {
  // Blue: 180 x 120, soles (90, 117), ember on the keep's stump at (66, 52).
  // Red: 180 x 108, soles (90, 105), ember at (70, 48). Art at 2x.
  const bool red = team_name == QLatin1String("red");
  const Palette::Team team = team_colours(team_name);
  const int h = red ? 54 : 60;
  const int ground = red ? 52 : 58;
  Sketch s(90, h);
  const int ex = red ? 35 : 33, ey = red ? 24 : 26;  // ember
  // Left tower's stump.
  const Mask left = s.P({{6, ground}, {6, ey + 4}, {9, ey + 1}, {12, ey + 5}, {16, ey}, {20, ey + 6}, {22, ground}});
  s.part(left, stone(), 2);
  masonry(s, left, 2);
  // The keep's broken shell, its top under the ember.
  const Mask keep = s.P({{24, ground},
                         {25, ey + 6},
                         {28, ey + 2},
                         {31, ey + 4},
                         {ex, ey + 1},
                         {ex + 4, ey + 5},
                         {42, ey + 3},
                         {46, ey + 12},
                         {48, ground}});
  s.part(keep, stone(), 2);
  masonry(s, keep, 3);
  s.part(s.P({{31, ground}, {31, ground - 9}, {34, ground - 12}, {38, ground - 12}, {41, ground - 9}, {41, ground}}),
         Tone::of(GATE.lighter(120), GATE, GATE.darker(130)));
  // A low run of wall and the right tower's base.
  const Mask wall = s.P({{48, ground},
                         {48, ground - 14},
                         {54, ground - 12},
                         {58, ground - 16},
                         {62, ground - 10},
                         {66, ground - 20},
                         {70, ground - 18},
                         {74, ground - 22},
                         {82, ground - 16},
                         {84, ground}});
  s.part(wall, stone(), 2);
  masonry(s, wall, 1);
  scorch(s, keep, ex, ey + 8, 8, 5);
  scorch(s, wall, 70, ground - 14, 7, 6);
  // Fallen stones, and the team's banner in the rubble.
  rubble(s, 2, 30, ground + 1, 8, 11);
  rubble(s, 40, 88, ground + 1, 9, 12);
  s.part(s.P({{52, ground - 4}, {60, ground - 6}, {61, ground - 3}, {54, ground - 1}}), Sketch::team(team));
  // Ruins are never mirrored: their ember points are given as they stand.
  s.c.outline(Palette::INK);
  return s.image(2, 180, red ? 108 : 120);
}

namespace {

// The standing tower, drawn for blue; 44 x 66 art px, soles on row 64.
void tower_layout(Sketch& s, const Palette::Team& team, int ox, int ground) {
  const Mask body = s.R(ox + 10, 15, 24, ground - 15);
  s.part(s.P({{ox + 7, ground + 1}, {ox + 9, ground - 2}, {ox + 35, ground - 2}, {ox + 37, ground + 1}}), stone_dark());
  s.part(body, stone(), 2);
  masonry(s, body, 2);
  // Parapet on corbels, with its battlements.
  s.part(s.R(ox + 7, 10, 30, 6), stone());
  for (int x = ox + 9; x <= ox + 34; x += 4) s.c.dot(x, 16, Palette::STONE_DARK);
  crenels(s, ox + 7, ox + 36, 10, stone(), 3, 2);
  flag(s, ox + 21, 0, 7, team);
  window(s, ox + 20, 20, 4, 6, true);
  window(s, ox + 14, 38, 2, 5, false);
  window(s, ox + 28, 38, 2, 5, false);
  banner(s, ox + 19, 28, 6, 10, team);
  s.part(s.P({{ox + 17, ground - 1},
              {ox + 17, ground - 9},
              {ox + 19, ground - 12},
              {ox + 25, ground - 12},
              {ox + 27, ground - 9},
              {ox + 27, ground - 1}}),
         Tone::of(GATE.lighter(130), GATE, GATE.darker(130)));
  for (int y = ground - 9; y < ground - 1; y += 3) s.c.line(ox + 18, y, ox + 26, y, Palette::WOOD_DARK);
}

}  // namespace

QImage StructureArt::tower(const QString& team) {
  Sketch s(44, 66);
  tower_layout(s, team_colours(team), 0, 64);
  return finish(s, team == QLatin1String("red"), 2, 88, 132);
}

QImage StructureArt::tower_broken(const QString& team_name) {
  // 112 x 140, soles at (56, 136): the tower's lower half, its top torn off,
  // blocks falling from the break.
  const Palette::Team team = team_colours(team_name);
  Sketch s(56, 70);
  const int ground = 68, ox = 16;
  s.part(s.P({{ox - 1, ground + 1}, {ox + 1, ground - 2}, {ox + 23, ground - 2}, {ox + 25, ground + 1}}), stone_dark());
  const Mask body = s.P({{ox + 2, ground},
                         {ox + 2, 34},
                         {ox + 5, 31},
                         {ox + 8, 36},
                         {ox + 12, 29},
                         {ox + 15, 33},
                         {ox + 19, 28},
                         {ox + 22, 35},
                         {ox + 22, ground}});
  s.part(body, stone(), 2);
  masonry(s, body, 2);
  scorch(s, body, ox + 12, 36, 7, 3);
  window(s, ox + 4, 44, 2, 5, false);
  window(s, ox + 18, 44, 2, 5, false);
  // Torn banner hanging from the break.
  s.part(s.P({{ox + 9, 38}, {ox + 15, 38}, {ox + 15, 45}, {ox + 13, 43}, {ox + 11, 47}, {ox + 9, 44}}),
         Sketch::team(team));
  s.part(s.P({{ox + 9, ground - 1},
              {ox + 9, ground - 9},
              {ox + 11, ground - 12},
              {ox + 17, ground - 12},
              {ox + 19, ground - 9},
              {ox + 19, ground - 1}}),
         Tone::of(GATE.lighter(130), GATE, GATE.darker(130)));
  // Blocks in the air over the break and heaped at the foot.
  for (const QPoint p : {QPoint(ox + 2, 22), QPoint(ox + 14, 18), QPoint(ox + 22, 24), QPoint(ox + 8, 14)})
    s.part(s.R(p.x(), p.y(), 4, 3), stone());
  rubble(s, 4, 18, ground + 1, 7, 21);
  rubble(s, 38, 52, ground + 1, 6, 22);
  return finish(s, team_name == QLatin1String("red"), 2, 112, 140);
}

QImage StructureArt::tower_ruin(const QString& team_name) {
  // 112 x 140, soles at (56, 136), the ember on the stump's top at (74, 76).
  const Palette::Team team = team_colours(team_name);
  Sketch s(56, 70);
  const int ground = 68;
  // What stands of the wall, highest under the ember (37, 38).
  const Mask stump = s.P({{18, ground},
                          {18, 50},
                          {21, 47},
                          {24, 50},
                          {28, 43},
                          {31, 45},
                          {34, 39},
                          {37, 41},
                          {40, 38},
                          {42, 44},
                          {42, ground}});
  s.part(stump, stone(), 2);
  masonry(s, stump, 3);
  scorch(s, stump, 36, 44, 8, 4);
  rubble(s, 2, 30, ground + 1, 12, 31);
  rubble(s, 30, 54, ground + 1, 10, 32);
  // The team's flag lies across the heap.
  s.c.line(8, ground - 8, 20, ground - 3, Palette::WOOD_DARK);
  s.part(s.P({{9, ground - 12}, {15, ground - 10}, {13, ground - 7}, {8, ground - 9}}), Sketch::team(team));
  s.c.outline(Palette::INK);
  // The ember point is given as it stands, for either team: red's ruin keeps
  // blue's layout (only its colours change), so the ember stays on the stump.
  return s.image(2, 112, 140);
}
