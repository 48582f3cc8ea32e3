/*
 * Draws the board's land scenery, water pieces and fence panels on a small canvas of art pixels
 * that is enlarged at the end. decor() and water() look a name up in their piece list for the
 * packaged size, divide it by factor_of() to get the canvas, and hand over to the helper for that
 * kind. Helpers paint in order, so a later shape covers an earlier one, and several use fixed
 * coordinates that suit only the listed size. The ink outline comes after the shapes and before
 * the enlargement. fence() has one fixed size and needs no lookup.
 */
#include "DecorArt.h"

#include "Sketch.h"

#include <cmath>

// Scenery is drawn at the factor that gives about two screen pixels per art
// pixel at its board scale: x2 for pieces shown at 1.0, x3 for 0.7 and 0.75,
// x4 for 0.5. Every piece touches the bottom row of its picture, which stands
// on its base point.

namespace {

const QColor LEAF_LIGHT(0x8c, 0xc4, 0x52);
const QColor LEAF(0x5e, 0x9a, 0x3e);
const QColor LEAF_DARK(0x3c, 0x6e, 0x30);
const QColor BARK_LIGHT(0x9a, 0x6a, 0x3e);
const QColor BARK(0x70, 0x48, 0x28);
const QColor BARK_DARK(0x4a, 0x2e, 0x1a);
const QColor WATER_LINE(0xc8, 0xf0, 0xea, 200);
const QColor BONE_LIGHT(0xfb, 0xf4, 0xe2);
const QColor BONE(0xe6, 0xdc, 0xc2);
const QColor BONE_DARK(0xb4, 0xa4, 0x82);

// Tones take their colours in the order light, middle, dark; helpers below read the two ends back
// as `light` and `dark` for single dots.
Tone leaves() { return Tone::of(LEAF_LIGHT, LEAF, LEAF_DARK); }
Tone bark() { return Tone::of(BARK_LIGHT, BARK, BARK_DARK); }
Tone bone() { return Tone::of(BONE_LIGHT, BONE, BONE_DARK); }
Tone rock() { return Sketch::stone(); }
Tone cactus_green() { return Tone::of(QColor(0x9a, 0xc8, 0x6a), QColor(0x5e, 0x98, 0x4a), QColor(0x3a, 0x6a, 0x34)); }

// A rounded crown of leaves from a few lumps, lit from the top left, with a
// few bright leaves and a darker underside.
void crown(Sketch& s, const QList<QRectF>& lumps, int seed) {
  // The lumps are joined before they are painted, so the crown is shaded as one body and not as
  // overlapping balls. The caps and dark dots are then held inside the eroded mask, which keeps
  // them off the rim.
  Mask all = s.none();
  for (const QRectF& r : lumps) all = all.united(s.E(r.x(), r.y(), r.width(), r.height()));
  s.part(all, leaves(), 2);
  for (const QRectF& r : lumps) {
    // Each lump keeps a light cap so the crown reads as bunched leaves.
    const Mask cap = s.E(r.x() + r.width() * 0.2, r.y() + r.height() * 0.12, r.width() * 0.5, r.height() * 0.35)
                         .intersected(all.eroded());
    s.c.fill(cap, LEAF_LIGHT);
  }
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (all.eroded().at(x, y) && pixel_hash(x, y, seed) % 11 == 0) s.c.dot(x, y, LEAF_DARK);
}

// `bottom` is the last row the trunk stands on, not a row count, so callers pass height - 1. Half
// the width is a whole number: w 4 or 5 both give 2 px to each side of `cx`, one more at the foot,
// and root dots another pixel out.
void trunk(Sketch& s, int cx, int top, int bottom, int w) {
  s.part(s.P({{cx - w / 2, top}, {cx + w / 2, top}, {cx + w / 2 + 1, bottom}, {cx - w / 2 - 1, bottom}}), bark(), 1);
  s.c.dot(cx - w / 2 - 2, bottom, BARK_DARK), s.c.dot(cx + w / 2 + 2, bottom, BARK_DARK);  // roots
}

// The trunk goes first and reaches a little way up into the crown, which hides its top. At size
// 1.0 and bottom 41 the trunk starts at row 27 and the crown ends at 29, so no gap shows between
// them.
void tree(Sketch& s, int cx, int bottom, double size, int seed) {
  trunk(s, cx, bottom - int(14 * size), bottom, std::max(2, int(4 * size)));
  const double w = 26 * size, hgt = 30 * size, top = bottom - 12 * size - hgt;
  crown(s,
        {QRectF(cx - w / 2, top + hgt * 0.25, w * 0.6, hgt * 0.6),
         QRectF(cx - w * 0.15, top + hgt * 0.2, w * 0.65, hgt * 0.65), QRectF(cx - w * 0.3, top, w * 0.6, hgt * 0.55),
         QRectF(cx - w * 0.4, top + hgt * 0.5, w * 0.8, hgt * 0.5)},
        seed);
}

void tall_tree(Sketch& s, int cx, int bottom) {
  // A narrow conifer: tiers of dark needles round a thin trunk.
  trunk(s, cx, bottom - 10, bottom, 3);
  const Tone needles = Tone::of(QColor(0x6a, 0xa8, 0x5a), QColor(0x3e, 0x7a, 0x44), QColor(0x26, 0x52, 0x32));
  Mask all = s.none();
  // Tiers start every 8 rows but are 14 high, so each overlaps the next by 6: the first spans rows
  // 2 to 16, the last 34 to 48. These rows are counted from the top and do not follow `bottom`; in
  // the 52-row canvas of tree_tall they leave the foot of the trunk, down to row 51, in view.
  for (int k = 0; k < 5; ++k) {
    const int tier_top = 2 + k * 8, tier_bottom = tier_top + 14, half = 5 + k * 2;
    all = all.united(s.P({{cx, tier_top}, {cx + half, tier_bottom}, {cx - half, tier_bottom}}));
  }
  s.part(all, needles, 2);
  // Dark dots mark where one tier hangs over the next: for k = 1 they fall on row 15, just above
  // the first tier's lower edge at 16.
  for (int k = 1; k < 5; ++k)
    for (int x = cx - 4 - k * 2; x <= cx + 4 + k * 2; ++x)
      if (all.eroded().at(x, 2 + k * 8 + 5)) s.c.dot(x, 2 + k * 8 + 5, needles.dark);
}

void bush(Sketch& s, int variant) {
  const int w = s.width(), h = s.height();
  if (variant == 3) {  // round, clipped
    crown(s, {QRectF(3, 2, w - 6, h - 3)}, 7);
    return;
  }
  // Variants 0 and 2 share these three lumps and variant 1 swaps them for two. The lumps scale
  // with the canvas, but the berries of variant 2 sit at fixed points meant for 24 x 20 art px.
  QList<QRectF> lumps = {QRectF(1, h * 0.35, w * 0.45, h * 0.65 - 1), QRectF(w * 0.3, h * 0.1, w * 0.45, h * 0.8),
                         QRectF(w * 0.55, h * 0.3, w * 0.43, h * 0.7 - 1)};
  if (variant == 1)
    lumps = {QRectF(2, h * 0.25, w * 0.55, h * 0.75 - 1), QRectF(w * 0.4, h * 0.2, w * 0.55, h * 0.8 - 1)};
  crown(s, lumps, 11 + variant);
  if (variant == 2)  // berries
    for (const QPoint p : {QPoint(7, 9), QPoint(14, 6), QPoint(17, 12), QPoint(10, 14)})
      s.c.dot(p.x(), p.y(), QColor(0xd9, 0x47, 0x3c)), s.c.dot(p.x(), p.y() - 1, QColor(0xff, 0x9c, 0x94));
}

void cactus(Sketch& s, int variant) {
  // Here `bottom` is the number of rows, one past the last, unlike in trunk().
  const int cx = s.width() / 2, bottom = s.height();
  Mask body = s.R(cx - 3, 4, 6, bottom - 4).united(s.E(cx - 3, 1, 6, 6));
  if (variant == 0) {
    // Each arm is an upright, a bar and a round tip. The bar has to overlap the column for the
    // mask to be one piece: with `cx` 10 the left bar covers columns 1 to 7 and the column starts
    // at 7.
    body = body.united(s.R(cx - 9, 12, 3, 8)).united(s.R(cx - 9, 18, 7, 3)).united(s.E(cx - 9, 10, 3, 4));
    body = body.united(s.R(cx + 6, 8, 3, 9)).united(s.R(cx + 2, 15, 7, 3)).united(s.E(cx + 6, 6, 3, 4));
  } else {
    // The low form replaces the column made above and does not add to it. Its two balls overlap by
    // two rows, and the flower painted later sits on the upper one.
    body = s.E(cx - 6, bottom - 15, 12, 15).united(s.E(cx - 4, bottom - 24, 8, 11));
  }
  s.part(body, cactus_green(), 1);
  for (int y = 3; y < bottom - 1; y += 3) s.c.dot(cx, y, QColor(0x3a, 0x6a, 0x34));
  for (int y = 5; y < bottom - 3; y += 5) s.c.dot(cx - 4, y, BONE_LIGHT), s.c.dot(cx + 4, y + 2, BONE_LIGHT);
  if (variant == 1)
    s.part(s.E(cx - 2, bottom - 27, 4, 4),
           Tone::of(QColor(0xff, 0xc0, 0xe0), QColor(0xf0, 0x78, 0xb0), QColor(0xb0, 0x40, 0x80)));
}

// The rectangle over the lower half squares off the ellipse, so the stone has a flat base to stand
// on. For (1, 2, 18, 14) it fills rows 9 to 15, inset by one pixel on each side. Eroding twice
// keeps the dark specks away from the shaded rim.
void boulder(Sketch& s, QRectF r, int seed) {
  const Mask m = s.E(r.x(), r.y(), r.width(), r.height())
                     .united(s.R(int(r.x() + 1), int(r.y() + r.height() / 2), int(r.width() - 2), int(r.height() / 2)));
  s.part(m, rock(), 2);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (m.eroded().eroded().at(x, y) && pixel_hash(x, y, seed) % 13 == 0) s.c.dot(x, y, Palette::STONE_DARK);
}

void mushrooms(Sketch& s, int variant) {
  const QColor caps[][3] = {{QColor(0xff, 0x8a, 0x80), QColor(0xd9, 0x47, 0x3c), QColor(0x8a, 0x2a, 0x22)},
                            {QColor(0xf0, 0xc8, 0x8a), QColor(0xc8, 0x8a, 0x4a), QColor(0x8a, 0x5a, 0x2a)},
                            {QColor(0xc0, 0xa8, 0xf0), QColor(0x8a, 0x6a, 0xd0), QColor(0x5a, 0x40, 0x90)},
                            {QColor(0xff, 0xe0, 0x8a), QColor(0xf0, 0xb0, 0x3a), QColor(0xa0, 0x6a, 0x1a)}};
  const auto& cap = caps[variant % 4];
  const Tone cap_tone = Tone::of(cap[0], cap[1], cap[2]);
  // Even variants have three mushrooms and odd ones two. In each rectangle y + height is 10, the
  // height of the canvas, so all the stems end on its last row; keep that sum when moving one. The
  // cap is painted after the stem and covers its top.
  const QList<QRect> at =
      variant % 2 ? QList<QRect>{{1, 4, 6, 6}, {6, 2, 5, 8}} : QList<QRect>{{0, 3, 5, 7}, {4, 1, 6, 9}, {8, 5, 4, 5}};
  for (const QRect& r : at) {
    s.part(s.R(r.x() + r.width() / 2 - 1, r.y() + 2, 2, r.height() - 2), bone());
    s.part(s.E(r.x(), r.y(), r.width(), 4), cap_tone);
    if (variant == 0) s.c.dot(r.x() + 1, r.y() + 1, Qt::white);
  }
}

void column(Sketch& s, int variant) {
  const int w = s.width(), bottom = s.height();
  const int top = 0;
  // Base and shaft; a broken shaft ends in a jagged top, a stump stops low.
  s.part(s.R(0, bottom - 3, w, 3), rock());
  if (variant == 0) {
    s.part(s.R(2, top + 5, w - 4, bottom - top - 8), rock(), 2);
    s.part(s.R(1, top + 2, w - 2, 3), rock());
  } else {
    // The stump is low because its canvas has only 12 rows against 20 for the broken column; the
    // break itself starts just one row further down.
    const int break_y = variant == 1 ? 2 : 3;
    s.part(s.P({{2, bottom - 3},
                {2, break_y + 2},
                {4, break_y},
                {6, break_y + 3},
                {8, break_y + 1},
                {w - 2, break_y + 4},
                {w - 2, bottom - 3}}),
           rock(), 2);
  }
  // On broken shafts the flutes start at row 7, level with the lowest point of the jagged top (3 +
  // 4 for the stump), so none of them hangs in the air above the break.
  for (int x = 4; x < w - 3; x += 2)
    for (int y = variant == 0 ? 4 : 7; y < bottom - 3; ++y) s.c.dot(x, y, Palette::STONE_DARK);  // flutes
}

void arch(Sketch& s, bool broken) {
  const int w = s.width(), h = s.height();
  Mask left = s.R(2, 8, 6, h - 8), right = s.R(w - 8, 8, 6, h - 8);
  // The span is the ring between two ellipses, cut off below row 11. The ring is 6 px thick at the
  // sides, the same as the pillars, so the two line up where they meet.
  Mask span = s.E(2, 2, w - 4, 18).minus(s.E(8, 8, w - 16, 14)).intersected(s.R(0, 0, w, 12));
  if (broken) {
    // The broken arch gets a shorter right pillar with a jagged top, and its span stops just past
    // the middle. The two stones added further down lie on the ground beneath the gap.
    right = s.P({{w - 8, h}, {w - 8, 16}, {w - 6, 14}, {w - 4, 17}, {w - 2, 15}, {w - 2, h}});
    span = span.intersected(s.R(0, 0, w / 2 + 2, 12));
  }
  for (const Mask& m : {left, right, span}) s.part(m, rock(), 2);
  s.part(s.R(0, h - 3, 10, 3), rock());
  s.part(s.R(w - 10, h - 3, 10, 3), rock());
  if (broken) {
    s.part(s.R(w / 2 + 1, h - 4, 5, 4), rock());
    s.part(s.R(w / 2 - 5, h - 3, 4, 3), rock());
  }
  // Ivy on the left pillar.
  for (int y = 10; y < h - 4; ++y)
    if (y % 3) s.c.dot(3 + (y / 3) % 2, y, LEAF);
}

void bones(Sketch& s) {
  // The knobs are 3 px wide and centred on the ends of the shaft, so an end on row 6 reaches row
  // 7, the last of the 8-row canvas.
  auto bone_at = [&](int x0, int y0, int x1, int y1) {
    s.stick(x0, y0, x1, y1, bone());
    s.part(s.E(x0 - 1, y0 - 1, 3, 3), bone());
    s.part(s.E(x1 - 1, y1 - 1, 3, 3), bone());
  };
  bone_at(2, 6, 9, 3);
  bone_at(7, 6, 14, 5);
}

void skull(Sketch& s) {
  // A horned beast's skull lying on the ground.
  s.part(s.P({{0, 2}, {3, 3}, {4, 5}, {2, 4}}), bone());
  s.part(s.P({{11, 2}, {8, 3}, {7, 5}, {9, 4}}), bone());
  s.part(s.E(3, 3, 6, 6).united(s.R(4, 6, 4, 4)), bone());
  s.c.dot(4, 5, Palette::INK), s.c.dot(7, 5, Palette::INK);
  s.c.dot(5, 8, BONE_DARK), s.c.dot(6, 8, BONE_DARK);
}

// ---- Water pieces ----------------------------------------------------------------

void ripples(Sketch& s, int y, int x0, int x1) {
  // Each fourth pixel is left out, and adding `y` moves the gaps along from row to row, so that
  // stacked lines don't break at the same places.
  for (int x = x0; x <= x1; ++x)
    if ((x + y) % 4 != 0) s.c.dot(x, y, WATER_LINE);
}

void hull(Sketch& s, int x0, int x1, int top, int bottom, bool wrecked) {
  const Tone planks = Sketch::wood();
  // The hull narrows downwards, by 5 px at the left end and 4 at the right. A wreck loses a wedge
  // near the middle: from 4 to 42 it opens at columns 20 to 27 and comes to a point at 24, five
  // rows below the top.
  Mask m = s.P({{x0, top}, {x1, top}, {x1 - 4, bottom}, {x0 + 5, bottom}});
  if (wrecked)
    m = m.minus(
        s.P({{x0 + (x1 - x0) / 2 - 3, top - 1}, {x0 + (x1 - x0) / 2 + 4, top - 1}, {x0 + (x1 - x0) / 2 + 1, top + 5}}));
  s.part(m, planks, 2);
  // Seams are drawn on every second row, and only inside the eroded mask, so they follow the
  // sloping ends and the wedge without touching the edge.
  for (int y = top + 2; y < bottom; y += 2)
    for (int x = x0 + 1; x < x1; ++x)
      if (m.eroded().at(x, y)) s.c.dot(x, y, Palette::WOOD_DARK);
}

void duck(Sketch& s, int ox, int oy, bool hat, bool white) {
  const Tone body = white ? Tone::of(Palette::WHITE, QColor(0xe8, 0xe6, 0xde), QColor(0xb8, 0xb4, 0xa8))
                          : Tone::of(QColor(0xff, 0xe8, 0x8a), QColor(0xf6, 0xc8, 0x3a), QColor(0xc8, 0x90, 0x1e));
  s.part(s.E(ox + 1, oy + 7, 11, 6), body, 1);
  s.part(s.E(ox + 7, oy + 2, 6, 6), body);
  s.part(s.P({{ox + 12, oy + 4}, {ox + 15, oy + 5}, {ox + 12, oy + 6}}),
         Tone::of(QColor(0xff, 0xb0, 0x60), QColor(0xf0, 0x80, 0x2c), QColor(0xb0, 0x50, 0x1a)));
  s.c.dot(ox + 10, oy + 4, Palette::INK);
  s.c.dot(ox + 3, oy + 8, body.light), s.c.dot(ox + 4, oy + 8, body.light);
  if (hat) {
    // The hat sits on rows oy and oy + 1 and its brim on the top row of the head, so it has to be
    // painted after the head and needs no extra space above the duck.
    s.part(s.R(ox + 8, oy, 4, 2),
           Tone::of(QColor(0x5c, 0x6a, 0xc8), QColor(0x3a, 0x44, 0x9a), QColor(0x24, 0x2a, 0x6a)));
    s.part(s.R(ox + 6, oy + 2, 8, 1),
           Tone::of(QColor(0x5c, 0x6a, 0xc8), QColor(0x3a, 0x44, 0x9a), QColor(0x24, 0x2a, 0x6a)));
  }
}

void crystals(Sketch& s) {
  const Tone glass = Tone::of(QColor(0xe0, 0xfa, 0xff), QColor(0x7a, 0xd8, 0xf0), QColor(0x3a, 0x8a, 0xc0));
  const Tone violet = Tone::of(QColor(0xf0, 0xd8, 0xff), QColor(0xb0, 0x8a, 0xf0), QColor(0x6a, 0x48, 0xb0));
  s.part(s.P({{2, 22}, {6, 14}, {9, 22}}), violet);
  s.part(s.P({{7, 22}, {10, 4}, {13, 1}, {15, 6}, {14, 22}}), glass, 2);
  s.part(s.P({{13, 22}, {17, 10}, {20, 13}, {21, 22}}), glass);
  // The rock strip is painted after the crystals and hides their feet, which end on row 22.
  s.part(s.P({{4, 23}, {20, 23}, {22, 21}, {2, 21}}), rock());
  ripples(s, 23, 0, 23);
}

void pond(Sketch& s) {
  const Mask rim = s.E(0, 2, s.width(), s.height() - 2);
  // The water is set in 3 px at the sides and the bottom but 2 px at the top, which leaves the
  // stone rim thicker at the front.
  const Mask water = s.E(3, 4, s.width() - 6, s.height() - 7);
  s.part(rim, rock(), 1);
  s.c.fill(water, QColor(0x2d, 0x8b, 0x90));
  for (int x = 6; x < s.width() - 6; ++x)
    if (water.at(x, 7)) s.c.dot(x, 7, QColor(0x5c, 0xbf, 0xb8));
  for (const QPoint p : {QPoint(10, 12), QPoint(26, 9), QPoint(30, 16)}) {
    s.c.fill(s.E(p.x(), p.y(), 5, 3), LEAF);
    s.c.dot(p.x() + 2, p.y() + 1, QColor(0xff, 0xb0, 0xd0));
  }
}

}  // namespace

const QList<DecorArt::Piece>& DecorArt::decor_pieces() {
  // Sizes are in packaged pixels. BoardArt::pictures() registers them and decor() derives its
  // canvas from them, so one edit here changes both; check the fixed coordinates of the helper
  // when a size changes. The names also select the helper and the factor.
  static const QList<Piece> pieces = {
      {"tree", 64, 96},        {"tree_pair_a", 126, 126}, {"tree_pair_b", 126, 126}, {"tree_tall", 96, 156},
      {"bush_a", 48, 40},      {"bush_b", 48, 40},        {"bush_c", 48, 40},        {"bush_round", 48, 40},
      {"cactus_a", 40, 56},    {"cactus_b", 40, 56},      {"rock", 40, 32},          {"rocks_small", 40, 24},
      {"rock_pile", 66, 48},   {"mushrooms_a", 48, 40},   {"mushrooms_b", 48, 40},   {"mushrooms_c", 48, 40},
      {"mushrooms_d", 48, 40}, {"column", 48, 112},       {"column_broken", 48, 80}, {"column_stump", 48, 48},
      {"arch_a", 128, 112},    {"arch_b", 128, 112},      {"bones", 64, 32},         {"skull", 48, 40},
  };
  return pieces;
}

const QList<DecorArt::Piece>& DecorArt::water_pieces() {
  static const QList<Piece> pieces = {
      {"boat_wreck_a", 96, 64}, {"boat_wreck_b", 128, 80}, {"rowing_boat", 96, 48}, {"boat_duck", 64, 48},
      {"crystals", 96, 96},     {"duck_a", 32, 32},        {"duck_b", 32, 32},      {"duck_hat_a", 32, 32},
      {"duck_hat_b", 32, 32},   {"pond", 160, 96},
  };
  return pieces;
}

static int factor_of(const QString& name) {
  // Anything not named here or below is drawn at 2, boats and ducks included. `rock` and
  // `rocks_small` are among them; only `rock_pile` takes 3.
  if (name.startsWith("tree_pair") || name == "tree_tall" || name == "rock_pile") return 3;
  if (name.startsWith("mushrooms") || name.startsWith("column") || name.startsWith("arch") || name == "bones" ||
      name == "skull" || name == "crystals" || name == "pond")
    return 4;
  return 2;
}

QImage DecorArt::decor(const QString& name) {
  int w = 0, h = 0;
  for (const Piece& piece : decor_pieces())
    if (piece.name == name) w = piece.width, h = piece.height;
  // An unknown name leaves the width at 0 and gives a null image.
  if (!w) return {};
  const int f = factor_of(name);
  // The canvas rounds up so that it covers the whole picture, while `bottom` rounds down to whole
  // rows: a height of 65 at 2 would give 33 rows with `bottom` 32. The sizes listed now divide
  // evenly.
  Sketch s((w + f - 1) / f, (h + f - 1) / f);
  const int bottom = h / f;  // art rows that fit the picture; the last one touches the ground
  if (name == "tree")
    tree(s, 16, bottom - 1, 1.15, 3);
  else if (name == "tree_pair_a" || name == "tree_pair_b") {
    const bool b = name.endsWith("_b");
    // The tree behind comes first and stands higher, so the front one overlaps it: in pair a their
    // feet are on rows 36 and 41 of 42.
    tree(s, b ? 13 : 14, bottom - (b ? 4 : 6), 0.95, b ? 5 : 6);
    tree(s, 27, bottom - 1, b ? 1.0 : 1.1, b ? 8 : 9);
  } else if (name == "tree_tall")
    tall_tree(s, 16, bottom - 1);
  else if (name.startsWith("bush"))
    bush(s, name == "bush_a" ? 0 : name == "bush_b" ? 1 : name == "bush_c" ? 2 : 3);
  else if (name.startsWith("cactus"))
    cactus(s, name == "cactus_a" ? 0 : 1);
  else if (name == "rock")
    boulder(s, QRectF(1, 2, 18, 14), 3);
  else if (name == "rocks_small") {
    boulder(s, QRectF(1, 4, 9, 8), 4);
    boulder(s, QRectF(9, 6, 7, 6), 5);
    boulder(s, QRectF(14, 8, 5, 4), 6);
  } else if (name == "rock_pile") {
    // The two lower stones end on row 15, the last of 16; the third is painted over their tops so
    // that it seems to rest on them.
    boulder(s, QRectF(1, 7, 10, 9), 7);
    boulder(s, QRectF(11, 8, 10, 8), 8);
    boulder(s, QRectF(5, 1, 11, 10), 9);
  } else if (name.startsWith("mushrooms"))
    mushrooms(s, name.back().unicode() - 'a');
  else if (name.startsWith("column"))
    column(s, name == "column" ? 0 : name == "column_broken" ? 1 : 2);
  else if (name.startsWith("arch"))
    arch(s, name == "arch_b");
  else if (name == "bones")
    bones(s);
  else if (name == "skull")
    skull(s);
  s.c.outline(Palette::INK);
  return s.image(f, w, h);
}

QImage DecorArt::water(const QString& name) {
  int w = 0, h = 0;
  for (const Piece& piece : water_pieces())
    if (piece.name == name) w = piece.width, h = piece.height;
  if (!w) return {};
  const int f = factor_of(name);
  // Plain division works only while each listed size is a multiple of its factor. `bottom` is the
  // index of the last row here, one less than in decor().
  Sketch s(w / f, h / f);
  const int bottom = h / f - 1;
  if (name == "boat_wreck_a") {
    hull(s, 4, 42, 18, bottom - 3, true);
    s.stick(20, 4, 24, 18, Sketch::wood());  // the broken mast
    ripples(s, bottom - 2, 2, 45);
    ripples(s, bottom, 6, 40);
  } else if (name == "boat_wreck_b") {
    hull(s, 4, 58, 22, bottom - 4, true);
    s.stick(30, 2, 30, 22, Sketch::wood());
    s.part(s.P({{31, 4}, {44, 8}, {40, 14}, {31, 16}}),
           Tone::of(Palette::PARCH_LIGHT, Palette::PARCH, Palette::PARCH_DARK));
    s.stick(14, 10, 20, 22, Sketch::wood());
    ripples(s, bottom - 3, 2, 61);
    ripples(s, bottom - 1, 8, 56);
  } else if (name == "rowing_boat") {
    hull(s, 4, 44, 10, bottom - 2, false);
    s.stick(10, 6, 38, 16, Sketch::wood());  // an oar across
    ripples(s, bottom - 1, 2, 46);
  } else if (name == "boat_duck") {
    hull(s, 2, 30, 12, bottom - 2, false);
    // The duck is painted after the hull, so its body covers part of the boat's upper edge.
    duck(s, 10, 2, false, false);
    ripples(s, bottom - 1, 1, 31);
  } else if (name == "crystals")
    crystals(s);
  else if (name.startsWith("duck")) {
    duck(s, 0, 3, name.contains("hat"), name.endsWith("_b"));
    ripples(s, 14, 0, 15);
  } else if (name == "pond")
    pond(s);
  s.c.outline(Palette::INK);
  // Ripple lines float on the water, outside the ink.
  return s.image(f, w, h);
}

QImage DecorArt::fence(const QString& letter) {
  // 27 x 20 art px at 2x, cut to 54 px: a full post on the left 4 art px (the
  // board takes the left 8 x 40 px of panels a and b as a lone post), rails
  // running to the right edge, the next panel's post covering their end.
  Sketch s(27, 20);
  const Tone post = Sketch::wood();
  // Letters a to d give variants 0 to 3, and an empty string counts as a. Only the first character
  // is read.
  const int variant = letter.isEmpty() ? 0 : letter.at(0).unicode() - 'a';
  s.part(s.R(1, 2, 3, 18), post, 1);
  s.c.dot(1, 2, Palette::WOOD_LIGHT), s.c.dot(2, 2, Palette::WOOD_LIGHT);
  // Top rows of the two rails for each variant. They differ by a pixel or two between panels; each
  // rail starts right beside the post at column 4 and runs 23 px to the canvas edge at 27.
  const int rails[][2] = {{5, 12}, {6, 13}, {4, 11}, {5, 13}};
  for (const int y : rails[variant % 4]) s.part(s.R(4, y, 23, 2), post);
  if (variant == 2) s.part(s.R(13, 3, 3, 17), post);                       // a middle stake
  if (variant == 3) s.stick(6, 14, 22, 6, post);                           // a brace
  if (variant == 1) s.c.fill(s.R(9, 17, 3, 3), QColor(0x5e, 0x9a, 0x3e));  // grass at its foot
  s.c.outline(Palette::INK);
  return s.image(2, 54, 40);
}
