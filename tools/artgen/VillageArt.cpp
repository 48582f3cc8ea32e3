/*
 * Draws the village buildings, intact and ruined, from shapes placed by hand on a grid of art
 * pixels. A caller takes names and pixel sizes from pieces() and passes a name to picture(), which
 * finds the size there, divides it by the piece's factor, picks one drawing function by name, then
 * outlines and enlarges the result. The drawing functions keep no state between calls: each works
 * on the Sketch it is handed, and later shapes go over earlier ones, so the order of statements
 * decides what hides what. Scatter comes from a hash with fixed seeds rather than from a random
 * generator.
 */
#include "VillageArt.h"

#include "Sketch.h"

#include <cmath>

// Village pieces are drawn at 2x, the two large houses and the monasteries at
// 5x (they are shown at x0.4 and x0.3, about two screen pixels per art
// pixel). Intact pieces stand on their bottom row (less their foot); a ruin
// keeps its intact picture's footprint, so it collapses in place.

namespace {

const QColor PLASTER_LIGHT(0xf8, 0xee, 0xd8);
const QColor PLASTER(0xe8, 0xd8, 0xb4);
const QColor PLASTER_DARK(0xc0, 0xaa, 0x80);
const QColor WINDOW_LIGHT(0xff, 0xd8, 0x70);
const QColor DOOR(0x5a, 0x36, 0x1c);
const QColor CHAR(0x2e, 0x26, 0x22);

Tone plaster() { return Tone::of(PLASTER_LIGHT, PLASTER, PLASTER_DARK); }
Tone stone() { return Sketch::stone(); }
Tone stone_dark() { return Tone::of(Palette::STONE, Palette::STONE_DARK, QColor(0x4e, 0x48, 0x40)); }
Tone charred() { return Tone::of(QColor(0x6a, 0x5a, 0x50), QColor(0x4a, 0x3e, 0x38), CHAR); }

// Serves house and forge roofs and also the lighthouse bands. A name that matches none of the
// three tests gets the brown tone, which is how "brown" itself is handled.
Tone roof_tone(const QString& colour) {
  if (colour == "blue") return Tone::of(QColor(0x7a, 0xb0, 0xf0), QColor(0x4a, 0x7a, 0xc8), QColor(0x2e, 0x50, 0x8e));
  if (colour == "red") return Tone::of(QColor(0xf0, 0x8a, 0x74), QColor(0xc8, 0x4a, 0x3a), QColor(0x8a, 0x2c, 0x24));
  if (colour == "green") return Tone::of(QColor(0x9a, 0xd0, 0x74), QColor(0x5a, 0x9a, 0x4a), QColor(0x36, 0x66, 0x30));
  return Tone::of(QColor(0xc0, 0x8a, 0x5a), QColor(0x8a, 0x5a, 0x3a), QColor(0x5a, 0x38, 0x22));  // brown thatch
}

// x and y are the corner of the pane, not of the frame: the frame goes one pixel further on every
// side, so the default 3 x 3 pane takes up 5 x 5. Panes under three pixels wide get no middle bar,
// which would hide much of the light.
void window(Sketch& s, int x, int y, int w = 3, int h = 3) {
  s.c.fill(s.R(x - 1, y - 1, w + 2, h + 2), Palette::WOOD_DARK);
  s.c.fill(s.R(x, y, w, h), WINDOW_LIGHT);
  if (w >= 3) s.c.line(x + w / 2, y, x + w / 2, y + h - 1, Palette::WOOD_DARK);
}

// x is the left edge and bottom the lowest row of the leaf. Its upper corners are cut by one
// pixel, so with w 4 and h 7 the top edge is only the two middle columns.
void door(Sketch& s, int x, int bottom, int w = 4, int h = 7) {
  s.part(s.P({{x, bottom},
              {x, bottom - h + 1},
              {x + 1, bottom - h},
              {x + w - 2, bottom - h},
              {x + w - 1, bottom - h + 1},
              {x + w - 1, bottom}}),
         Tone::of(Palette::WOOD, DOOR, Palette::WOOD_DARK));
  s.c.dot(x + w - 2, bottom - h / 2, Palette::GOLD);
}

// Roof shingles: a darker row every three rows.
void shingles(Sketch& s, const Mask& roof, const Tone& t) {
  // Working on the eroded mask keeps the pattern off the roof's edge pixels.
  const Mask in = roof.eroded();
  // Row 12 is dark all along, row 13 has a dark pixel in every fourth column (3, 7, 11), and row
  // 14 stays plain. The sum x + y shifts these joints from course to course: row 16 has them at 4,
  // 8, 12.
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (in.at(x, y) && (y % 3 == 0 || (y % 3 == 1 && (x + y) % 4 == 0))) s.c.dot(x, y, t.dark);
}

// Lays one dark mound between x0 and x1, then scatters small stones on it. The seed fixes the
// layout, so the same arguments give the same heap on every run.
void rubble(Sketch& s, int x0, int x1, int ground, int height, int seed, const Tone& t = stone()) {
  s.part(s.P({{x0, ground},
              {x0 + 2, ground - height / 2},
              {(x0 + x1) / 2, ground - height},
              {x1 - 2, ground - height / 2},
              {x1, ground}}),
         stone_dark(), 1);
  // The number of stones follows the width: a heap from 7 to 25 gets six.
  for (int k = 0; k < (x1 - x0) / 3; ++k) {
    // The max keeps the divisor at one or more for narrow heaps, where x1 - x0 - 4 could reach
    // zero. From 7 to 25 the divisor is 14, so a non-negative hash puts stones at 8 to 21, and one
    // three pixels wide still ends before 25.
    const int x = x0 + 1 + pixel_hash(k, 1, seed) % std::max(1, x1 - x0 - 4);
    const int y = ground - 2 - pixel_hash(k, 2, seed) % std::max(1, height - 1);
    // A remainder of zero picks the charred tone, so roughly one stone in three looks burnt.
    s.part(s.R(x, y, 2 + pixel_hash(k, 3, seed) % 2, 2), pixel_hash(k, 4, seed) % 3 ? t : charred());
  }
}

// Beams left standing after a fire.
void beams(Sketch& s, int x, int top, int bottom) {
  // The two posts lean towards each other, and the second stops three rows lower. Callers draw
  // them before the rubble, so the heap can cover their feet.
  s.stick(x, bottom, x + 2, top, charred());
  s.stick(x + 6, bottom, x + 5, top + 3, charred());
}

// ---- Houses, 32 x 40 art px (64 x 80) ------------------------------------------

// style 1: a cottage with its gable to the front; 2: a long house under a
// side roof with a chimney; 3: a tall house of two floors.
void house(Sketch& s, int style, const Tone& roof, bool ruined) {
  // Ground is exclusive: the last row of the wall is 39, which is why doors are given ground - 1.
  const int ground = 40;
  const int wall_top = style == 3 ? 16 : 24;
  // All three spans have their middle at column 15, so door and gable line up whatever the style.
  // The long house is the limit: its roof reaches two columns past each wall, from 0 to 31, the
  // full width of the grid.
  const int x0 = style == 2 ? 2 : style == 3 ? 7 : 5, x1 = style == 2 ? 29 : style == 3 ? 24 : 26;
  if (!ruined) {
    const Mask wall = s.R(x0, wall_top, x1 - x0 + 1, ground - wall_top);
    s.part(wall, plaster(), 1);
    s.part(s.R(x0 - 1, ground - 3, x1 - x0 + 3, 3), stone());  // stone footing
    // Timber frame.
    for (int y = wall_top; y < ground - 3; ++y) {
      s.c.dot(x0 + 1, y, Palette::WOOD), s.c.dot(x1 - 1, y, Palette::WOOD);
    }
    for (int x = x0 + 1; x < x1; ++x) s.c.dot(x, wall_top + 1, Palette::WOOD);
    // Row 27 is the only free row between the frame of the upper window, which ends at 23, and
    // those of the lower ones, which begin at 28, with room to spare above it.
    if (style == 3)
      for (int x = x0 + 1; x < x1; ++x) s.c.dot(x, 27, Palette::WOOD);
    const int mid = (x0 + x1) / 2;
    door(s, mid - 1, ground - 1);
    // The side windows are measured from the walls and the door from the middle. In the narrow
    // style 3 the frames take columns 9 to 13 and 18 to 22 and the door 14 to 17, so they just
    // touch; narrower walls would make them overlap.
    window(s, x0 + 3, ground - 11);
    window(s, x1 - 5, ground - 11);
    if (style == 3) window(s, mid - 1, 20);
    if (style == 2) {
      // Chimney, then the roof sloping down to both gables.
      s.part(s.R(x1 - 7, 6, 4, 10), stone());
      // The chimney spans rows 6 to 15 and the ridge lies at row 9, so drawing the roof second
      // hides the chimney's foot.
      const Mask r = s.P({{x0 - 2, wall_top + 1}, {x0 + 4, 9}, {x1 - 4, 9}, {x1 + 2, wall_top + 1}});
      s.part(r, roof, 2);
      shingles(s, r, roof);
    } else {
      const int peak = style == 3 ? 1 : 6;
      const Mask r = s.P({{x0 - 3, wall_top + 1}, {mid, peak}, {x1 + 3, wall_top + 1}});
      s.part(r, roof, 2);
      shingles(s, r, roof);
      // This has to follow the shingles, which would otherwise put dark dots across the pane.
      if (style == 1) window(s, mid - 1, 15, 3, 3);  // loft window in the gable
    }
    return;
  }
  // Ruin: stumps of wall, a charred beam, fallen roof pieces and rubble.
  const int mid = (x0 + x1) / 2;
  s.part(s.P({{x0, ground}, {x0, ground - 12}, {x0 + 2, ground - 14}, {x0 + 4, ground - 10}, {x0 + 5, ground}}),
         plaster());
  s.part(s.P({{x1 - 5, ground}, {x1 - 5, ground - 9}, {x1 - 3, ground - 16}, {x1, ground - 13}, {x1, ground}}),
         plaster());
  s.part(s.R(x0 - 1, ground - 3, x1 - x0 + 3, 3), stone());
  beams(s, mid - 3, ground - 18, ground - 2);
  s.part(s.P({{mid - 6, ground - 3}, {mid + 2, ground - 9}, {mid + 7, ground - 4}}), roof);
  // Styles 1, 2 and 3 give seeds 8, 15 and 22. Colour plays no part, so ruins of the same style
  // share one heap.
  rubble(s, x0 + 2, x1 - 1, ground, 6, style * 7 + 1);
}

// ---- Forge, 40 x 36 art px ---------------------------------------------------------

void forge(Sketch& s, bool ruined) {
  const int ground = 36;
  const Tone roof = roof_tone("brown");
  if (!ruined) {
    s.part(s.R(27, 4, 6, 18), stone());  // chimney
    s.c.fill(s.R(28, 2, 4, 2), QColor(0x9a, 0x94, 0x90, 160));
    s.part(s.R(4, 16, 32, ground - 16), stone(), 1);
    // The roof begins at row 8 and goes over the chimney, which starts at row 4, so four rows of
    // it stay in view.
    const Mask r = s.P({{1, 17}, {8, 8}, {32, 8}, {39, 17}});
    s.part(r, roof, 2);
    shingles(s, r, roof);
    // The hearth's glow through a wide opening, an anvil before it.
    s.part(s.R(8, 22, 12, ground - 23),
           Tone::of(QColor(0xff, 0xd0, 0x60), QColor(0xf0, 0x8a, 0x2c), QColor(0xd9, 0x47, 0x3c)));
    s.c.fill(s.R(9, 23, 10, 2), QColor(0x3a, 0x24, 0x14));
    door(s, 26, ground - 1, 5, 9);
    s.part(s.P({{12, ground - 4}, {19, ground - 4}, {17, ground - 2}, {17, ground}, {14, ground}, {14, ground - 2}}),
           Sketch::steel());
    return;
  }
  s.part(s.P({{27, ground}, {27, 12}, {30, 9}, {33, 13}, {33, ground}}), stone());
  s.part(s.P({{4, ground}, {4, 24}, {8, 22}, {11, 26}, {14, ground}}), stone());
  beams(s, 16, 16, ground - 2);
  rubble(s, 6, 38, ground, 7, 41);
  // The same anvil outline as in the intact forge, at the same spot, drawn after the rubble so
  // that it stays visible.
  s.part(s.P({{12, ground - 4}, {19, ground - 4}, {17, ground - 2}, {17, ground}, {14, ground}, {14, ground - 2}}),
         Sketch::steel());
}

// ---- Markets, 40 x 32 art px -------------------------------------------------------

void market(Sketch& s, const QColor& a, const QColor& b, bool ruined) {
  const int ground = 32;
  // Each awning colour is turned into a light, middle and dark shade here, so a new market needs
  // only two colours.
  const Tone stripe_a = Tone::of(a.lighter(120), a, a.darker(140)),
             stripe_b = Tone::of(b.lighter(110), b, b.darker(140));
  if (!ruined) {
    // Posts, a counter with goods, and a striped awning over it.
    for (const int x : {3, 35}) s.part(s.R(x, 10, 2, ground - 10), Sketch::wood());
    s.part(s.R(2, 20, 36, ground - 20), Sketch::wood(), 1);
    for (int x = 4; x < 36; x += 3) s.c.dot(x, 24, Palette::WOOD_DARK);
    const QColor goods[] = {QColor(0xd9, 0x47, 0x3c), QColor(0xf6, 0xc8, 0x3a), QColor(0x7a, 0xb8, 0x4a),
                            QColor(0xf0, 0x8a, 0x2c)};
    // Six goods share four colours, so the last two repeat the first two. They fill rows 16 to 19,
    // resting on the counter at row 20 and clear of the awning, whose scallops end at row 13.
    for (int k = 0; k < 6; ++k)
      s.part(s.E(5 + k * 5, 16, 4, 4), Tone::of(goods[k % 4].lighter(125), goods[k % 4], goods[k % 4].darker(140)));
    // Strips start at columns 1, 6, 11 and on to 36. The scallop loop below uses the same columns
    // and the same k % 2, so each scallop matches its strip; change both together.
    for (int k = 0; k < 8; ++k) {
      const Mask strip = s.P({{1 + k * 5, 4}, {6 + k * 5, 4}, {6 + k * 5, 12}, {1 + k * 5, 12}});
      s.part(strip, k % 2 ? stripe_b : stripe_a);
    }
    for (int k = 0; k < 8; ++k) s.part(s.E(1 + k * 5, 10, 5, 4), k % 2 ? stripe_b : stripe_a);  // scalloped edge
    s.part(s.R(30, ground - 6, 7, 6), Sketch::wood());                                          // a crate
    return;
  }
  s.stick(4, ground - 1, 8, 14, Sketch::wood());
  s.stick(35, ground - 1, 33, 18, charred());
  s.part(s.P({{2, ground - 2}, {14, ground - 9}, {26, ground - 6}, {38, ground - 3}, {38, ground}, {2, ground}}),
         stripe_a);
  for (int x = 8; x < 38; x += 10) s.part(s.R(x, ground - 5, 4, 3), stripe_b);
  // Passing wood makes the scattered bits broken boards instead of stones.
  rubble(s, 8, 34, ground, 4, 51, Sketch::wood());
}

// ---- Lighthouses, 24 x 56 art px ----------------------------------------------------

void lighthouse(Sketch& s, const Tone& band, bool ruined) {
  const int ground = 56;
  // Both states use this tapering outline, so the ruin keeps the tower's slope and width.
  const Mask body = s.P({{5, ground - 3}, {8, 14}, {16, 14}, {19, ground - 3}});
  if (!ruined) {
    s.part(s.R(3, ground - 4, 18, 4), stone());
    s.part(body, plaster(), 2);
    // Bands are six rows high: y / 6 is 3 for rows 18 to 23, which stay plaster, and 4 for rows 24
    // to 29, which are painted. Columns below 10 take the light shade and those above 14 the dark
    // one, which makes the tower look round.
    for (int y = 18; y < ground - 4; ++y)
      for (int x = 0; x < 24; ++x)
        if (body.eroded().at(x, y) && (y / 6) % 2 == 0)
          s.c.dot(x, y, x < 10 ? band.light : x > 14 ? band.dark : band.base);
    door(s, 10, ground - 4, 4, 6);
    s.part(s.R(6, 11, 12, 3), stone());                                                   // gallery
    s.part(s.R(8, 5, 8, 6), Tone::of(Palette::WHITE, WINDOW_LIGHT, Palette::GOLD_DARK));  // lamp room
    s.part(s.P({{7, 5}, {12, 0}, {17, 5}}), band);
    return;
  }
  s.part(s.R(3, ground - 4, 18, 4), stone());
  // The polygon supplies only the jagged top, between rows 24 and 32; cutting it with the body
  // keeps the sides in line with the intact tower.
  const Mask stump = body.intersected(s.P({{0, ground}, {0, 30}, {7, 27}, {11, 32}, {15, 24}, {24, 29}, {24, ground}}));
  s.part(stump, plaster(), 2);
  // Bands are counted from the same rows as in the intact tower, so the surviving ones stay at
  // their old height.
  for (int y = 18; y < ground - 4; ++y)
    for (int x = 0; x < 24; ++x)
      if (stump.eroded().at(x, y) && (y / 6) % 2 == 0) s.c.dot(x, y, band.base);
  rubble(s, 1, 23, ground, 6, 61);
  s.part(s.P({{15, ground - 3}, {20, ground - 7}, {23, ground - 3}}), band);
}

// ---- Large houses, 48 x 52 art px at 5x; the bottom 4 rows stand below the ground ----

void manor(Sketch& s, const Palette::Team& team) {
  const int ground = 48;  // base point row; 4 more rows of steps and garden below
  const Tone roof = Sketch::team(team);
  s.part(s.P({{2, 52}, {4, ground - 1}, {44, ground - 1}, {46, 52}}), stone_dark());  // terrace and steps
  for (int y = ground; y < 52; y += 2) s.c.line(18, y, 30, y, Palette::STONE_LIGHT);
  // Two wings and the hall between them.
  for (const int x0 : {3, 31}) {
    const Mask wing = s.R(x0, 24, 14, ground - 24);
    s.part(wing, plaster(), 1);
    window(s, x0 + 3, 30);
    window(s, x0 + 8, 30);
    window(s, x0 + 3, 38);
    window(s, x0 + 8, 38);
    const Mask r = s.P({{x0 - 2, 25}, {x0 + 7, 12}, {x0 + 16, 25}});
    s.part(r, roof, 2);
    shingles(s, r, roof);
  }
  // The hall covers columns 15 to 32 and overlaps each wing by two columns. It comes after the
  // wings so that it hides their inner edges and stands in front.
  const Mask hall = s.R(15, 18, 18, ground - 18);
  s.part(hall, plaster(), 1);
  for (int y = 18; y < ground; ++y) s.c.dot(16, y, Palette::WOOD), s.c.dot(31, y, Palette::WOOD);
  door(s, 21, ground - 1, 6, 10);
  window(s, 18, 24), window(s, 27, 24);
  const Mask r = s.P({{12, 19}, {18, 6}, {30, 6}, {36, 19}});
  s.part(r, roof, 2);
  shingles(s, r, roof);
  // Unlike the cottage chimney, this one is drawn after the roof, so its lower rows show in front
  // of the ridge at row 6.
  s.part(s.R(26, 1, 4, 8), stone());  // chimney
  // The side's banner over the door.
  s.part(s.P({{22, 12}, {26, 12}, {26, 17}, {24, 16}, {22, 17}}),
         Tone::of(Palette::GOLD_LIGHT, Palette::GOLD, Palette::GOLD_DARK));
}

// ---- Monasteries, 72 x 80 art px at 5x; the bottom 2 rows stand below the ground ----

void monastery(Sketch& s, const Palette::Team& team) {
  const int ground = 78;
  const Tone roof = Sketch::team(team);
  s.part(s.P({{2, 80}, {4, ground - 1}, {68, ground - 1}, {70, 80}}), stone_dark());
  // Nave with tall windows.
  const Mask nave = s.R(6, 40, 40, ground - 40);
  s.part(nave, stone(), 1);
  // These windows are not made with window(): two columns of light sit inside four of ink, and the
  // two ink dots at row 47 narrow the head into an arch.
  for (const int x : {10, 18, 26, 34}) {
    s.c.fill(s.R(x, 48, 4, 12), Palette::INK);
    s.c.fill(s.R(x + 1, 49, 2, 10), WINDOW_LIGHT);
    s.c.dot(x + 1, 47, Palette::INK), s.c.dot(x + 2, 47, Palette::INK);
  }
  const Mask nave_roof = s.P({{3, 41}, {12, 26}, {40, 26}, {49, 41}});
  s.part(nave_roof, roof, 2);
  shingles(s, nave_roof, roof);
  // Cloister wall and gate.
  s.part(s.R(2, 64, 44, ground - 64), stone());
  // The gate fills columns 20 to 27, the same as the round window drawn at the end; move one and
  // the other must follow.
  door(s, 20, ground - 1, 8, 11);
  // Bell tower with its spire and a gold cross.
  const Mask tower = s.R(46, 22, 20, ground - 22);
  s.part(tower, stone(), 2);
  // The dark opening is two columns wider than the bell and must come first, so that the bell
  // stands out against it.
  s.c.fill(s.R(52, 30, 8, 10), Palette::INK);
  s.part(s.E(53, 32, 6, 6), Sketch::gold());  // the bell
  window(s, 54, 50, 4, 6);
  window(s, 54, 64, 4, 6);
  const Mask spire = s.P({{44, 23}, {56, 4}, {68, 23}});
  s.part(spire, roof, 2);
  shingles(s, spire, roof);
  // The cross runs down to row 5 while the spire's tip is at row 4, so it has to be drawn after
  // the spire to join it without a gap.
  s.c.line(56, 0, 56, 5, Palette::GOLD);
  s.c.line(54, 2, 58, 2, Palette::GOLD);
  // A round window over the gate.
  s.part(s.E(20, 43, 8, 8), Tone::of(Palette::WHITE, WINDOW_LIGHT, Palette::GOLD_DARK));
}

// ---- Ruins of the large houses, 48 x 36 art px (96 x 72) ----------------------------

void house_ruin(Sketch& s, bool second) {
  const int ground = 36;
  s.part(s.R(2, ground - 3, 44, 3), stone());
  s.part(s.P({{4, ground}, {4, 14}, {7, 10}, {10, 15}, {13, 12}, {14, ground}}), plaster());
  s.part(s.P({{32, ground},
              {32, second ? 18 : 12},
              {36, second ? 14 : 8},
              {40, second ? 17 : 13},
              {44, 16},
              {44, ground}}),
         plaster());
  // Both windows need wall behind them. The right frame begins at row 21, and the right wall's top
  // stays at row 18 or higher in both variants; a lower wall would leave the window hanging in the
  // air.
  window(s, 7, 20);
  window(s, 36, 22);
  beams(s, 18, 8, ground - 3);
  if (!second) beams(s, 25, 14, ground - 3);
  s.part(s.P({{14, ground - 3}, {24, ground - 10}, {32, ground - 4}}), charred());
  rubble(s, 8, 42, ground, 8, second ? 73 : 71);
}

// The test is for "house3" without an underscore, so "house_red_3" is an ordinary house with
// factor 2. The sizes in pieces() must divide evenly by this factor, as 240 x 260 does into 48 x
// 52.
int factor_of(const QString& name) { return name.startsWith("house3") || name.startsWith("monastery") ? 5 : 2; }

}  // namespace

const QList<VillageArt::Piece>& VillageArt::pieces() {
  // The list is built on the first call and kept, so the returned reference stays valid for later
  // callers.
  static const QList<Piece> pieces = [] {
    QList<Piece> out;
    for (const char* house : {"house_blue_1", "house_blue_2", "house_brown_1", "house_brown_2", "house_green_1",
                              "house_red_1", "house_red_2", "house_red_3"}) {
      out.append({house, 64, 80});
      out.append({QString(house) + "_ruin", 64, 80});
    }
    out.append({"forge", 80, 72});
    out.append({"forge_ruin", 80, 72});
    out.append({"market_a", 80, 64});
    out.append({"market_b", 80, 64});
    out.append({"market_a_ruin", 80, 64});
    for (const char* light : {"lighthouse_1", "lighthouse_2"}) {
      out.append({light, 48, 112});
      out.append({QString(light) + "_ruin", 48, 112});
    }
    // The fourth value is the foot in pixels, and it must agree with the drawing: manor() has 52 -
    // 48 = 4 rows below its ground, times 5 is 20, and monastery() has 80 - 78 = 2 rows, giving
    // 10.
    out.append({"house3_blue", 240, 260, 20});
    out.append({"house3_red", 240, 260, 20});
    out.append({"house_ruin_a", 96, 72});
    out.append({"house_ruin_b", 96, 72});
    out.append({"monastery_blue", 360, 400, 10});
    out.append({"monastery_red", 360, 400, 10});
    return out;
  }();
  return pieces;
}

QImage VillageArt::picture(const QString& name) {
  int w = 0, h = 0;
  for (const Piece& piece : pieces())
    if (piece.name == name) w = piece.width, h = piece.height;
  // A width of zero means that the name was not in the list, and the caller gets a null image. A
  // new building therefore needs an entry in pieces() as well as a branch below.
  if (!w) return {};
  const int f = factor_of(name);
  Sketch s(w / f, h / f);
  const bool ruined = name.endsWith("_ruin");
  // Five is the length of "_ruin". The names "house_ruin_a" and "house_ruin_b" do not end that
  // way, so they stay whole and count as pieces of their own.
  const QString base = ruined ? name.chopped(5) : name;
  // Without the exclusions, "house_ruin_a" would be split into colour "ruin" and style "a", and
  // come out as an intact brown cottage.
  if (base.startsWith("house_") && base != "house_ruin_a" && base != "house_ruin_b" && !base.startsWith("house3")) {
    const QStringList parts = base.split('_');  // house, colour, style
    house(s, parts.value(2).toInt(), roof_tone(parts.value(1)), ruined);
  } else if (base == "forge")
    forge(s, ruined);
  else if (base == "market_a")
    market(s, QColor(0xd9, 0x47, 0x3c), Palette::WHITE, ruined);
  else if (base == "market_b")
    market(s, QColor(0x4a, 0x7a, 0xc8), QColor(0xf6, 0xc8, 0x3a), ruined);
  else if (base == "lighthouse_1")
    lighthouse(s, roof_tone("red"), ruined);
  else if (base == "lighthouse_2")
    lighthouse(s, roof_tone("blue"), ruined);
  else if (base == "house3_blue" || base == "house3_red")
    manor(s, team_of(base.endsWith("red") ? "red" : "blue"));
  else if (base == "house_ruin_a" || base == "house_ruin_b")
    house_ruin(s, base.endsWith("_b"));
  else if (base.startsWith("monastery"))
    monastery(s, team_of(base.endsWith("red") ? "red" : "blue"));
  // The outline comes last and before enlarging, so it follows the finished silhouette and grows
  // by the same factor as the rest.
  s.c.outline(Palette::INK);
  return s.image(f, w, h);
}
