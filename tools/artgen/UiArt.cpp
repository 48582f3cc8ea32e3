#include "UiArt.h"

#include "Palette.h"
#include "PixelCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

static Tone gold_tone() { return Tone::of(Palette::GOLD_LIGHT, Palette::GOLD, Palette::GOLD_DARK); }

static Tone steel_tone() { return Tone::of(Palette::STEEL_LIGHT, Palette::STEEL, Palette::STEEL_DARK); }

// Ribbon: 96 x 32 art pixels at 4x (384 x 128). The two 32-pixel end caps (128 image
// pixels, the slice the ribbon keeps unstretched) hold the folded, notched tails; the
// middle 32 pixels are a plain band that tiles sideways under the text.
QImage UiArt::ribbon(const QString& color_name) {
  const bool red = color_name == QLatin1String("red");
  const QColor line = red ? QColor(0x3f, 0x14, 0x10) : QColor(0x10, 0x33, 0x3a);
  const QColor hi = red ? QColor(0xf2, 0x8e, 0x6c) : QColor(0x86, 0xd6, 0xc6);
  const QColor light = red ? QColor(0xd8, 0x5e, 0x4a) : QColor(0x4c, 0xae, 0xa8);
  const QColor base = red ? QColor(0xb8, 0x3c, 0x32) : QColor(0x2b, 0x88, 0x8e);
  const QColor dark = red ? QColor(0x8a, 0x2a, 0x24) : QColor(0x1e, 0x63, 0x6e);
  const QColor deep = red ? QColor(0x62, 0x1c, 0x1a) : QColor(0x16, 0x47, 0x52);
  const QColor under = red ? QColor(0x4a, 0x16, 0x14) : QColor(0x0f, 0x30, 0x38);

  const int w = 96, h = 32;
  PixelCanvas c(w, h);

  // Tails behind the band, one per cap, mirrored.
  for (int side = 0; side < 2; ++side) {
    const auto X = [&](int x) { return side == 0 ? x : w - 1 - x; };
    for (int y = 11; y <= 28; ++y) {
      const int notch = 6 - std::abs(y - 20) * 6 / 9;  // swallow-tail cut at the outer end
      for (int x = notch; x <= 15; ++x) {
        QColor col = dark;
        if (y == 11)
          col = base;
        else if (y >= 26)
          col = deep;
        else if ((x + y) % 8 == 0 && x > notch + 1 && x < 14)
          col = deep;  // woven hatch on the tail
        c.dot(X(x), y, col);
      }
    }
    // The fold: the band's underside turning back into the tail.
    for (int y = 23; y <= 28; ++y)
      for (int x = 10; x <= 15 && x <= 10 + (y - 23); ++x) c.dot(X(x), y, under);
  }

  // The front band from cap to cap.
  for (int x = 10; x <= w - 11; ++x) {
    for (int y = 6; y <= 24; ++y) {
      QColor col = base;
      if (y == 6)
        col = hi;
      else if (y <= 8)
        col = light;
      else if (y >= 22)
        col = dark;
      // Stitching along both edges; a period of 4 keeps the 32-pixel middle tileable.
      if ((y == 9 || y == 21) && x % 4 != 0 && x > 11 && x < w - 12) col = y == 9 ? light : dark;
      c.dot(x, y, col);
    }
    // Faint cloth folds, also period 4 along x.
    if (x % 8 == 3) c.dot(x, 15, mix(base, light, 0.35));
  }
  // The band's ends curl slightly: shade the last column of each end.
  for (int y = 6; y <= 24; ++y) {
    c.dot(10, y, y < 9 ? light : dark);
    c.dot(w - 11, y, deep);
  }

  c.outline(line);
  return c.scaled(4);
}

// A rolled edge of the scroll: a cylinder across the whole width whose rows are
// uniform along x (so the middle slice tiles), with curled ends at both sides.
static void scroll_roll(PixelCanvas& c, int top) {
  const QColor rows[] = {Palette::PARCH_LIGHT, Palette::PARCH_LIGHT, Palette::PARCH,     Palette::PARCH,
                         Palette::PARCH_DARK,  Palette::PARCH_EDGE,  Palette::PARCH_EDGE};
  const int w = c.width();
  for (int i = 0; i < 7; ++i)
    for (int x = 2; x <= w - 3; ++x) c.dot(x, top + i, rows[i]);
  for (int side = 0; side < 2; ++side) {
    const auto X = [&](int x) { return side == 0 ? x : w - 1 - x; };
    // The curl seen end-on: a small spiral of darker paper.
    for (int i = 0; i < 7; ++i) {
      c.dot(X(1), top + i, i == 0 || i == 6 ? Qt::transparent : Palette::PARCH_DARK);
      c.dot(X(2), top + i, Palette::PARCH_EDGE);
      c.dot(X(3), top + i, i >= 2 && i <= 4 ? Palette::PARCH_DARK : rows[i]);
    }
    c.dot(X(2), top + 3, Palette::PARCH_LINE);
    c.dot(X(3), top + 3, Palette::PARCH_EDGE);
  }
}

// Parchment sheet: 128 x 64 art pixels at 4x (512 x 256), or 128 x 80 (512 x 320) with
// tails. The nine-patch slices (left 192, top 64, right 192, bottom 128 or 192 image
// pixels) are 48, 16, 48 and 32 or 48 art pixels; every pattern that crosses a tiled
// middle repeats every 16 art pixels, so tiling never shows a seam.
QImage UiArt::panel(bool tails) {
  const int w = 128, h = tails ? 80 : 64;
  const int body_top = 9, body_bottom = h - (tails ? 29 : 10);
  PixelCanvas c(w, h);

  for (int y = body_top - 2; y <= body_bottom + 2; ++y) {
    const int jag_l = pixel_hash(1, y % 16, 11) % 4 == 0 ? 1 : 0;  // deckled side edges
    const int jag_r = pixel_hash(2, y % 16, 13) % 4 == 0 ? 1 : 0;
    const int left = 4 + jag_l, right = w - 5 - jag_r;
    for (int x = left; x <= right; ++x) {
      const int edge = std::min(x - left, right - x);
      const int tx = x % 16, ty = y % 16;
      QColor col = Palette::PARCH;
      const int n = pixel_hash(tx, ty, 5) % 97;
      if (n < 4)
        col = Palette::PARCH_DARK.lighter(106);
      else if (n < 7)
        col = Palette::PARCH_LIGHT;
      if (tx == 0 && n % 3 == 0) col = mix(Palette::PARCH, Palette::PARCH_DARK, 0.35);  // faint fibres
      if (edge == 0)
        col = Palette::PARCH_EDGE;
      else if (edge == 1)
        col = Palette::PARCH_DARK;
      else if (edge == 2 && (pixel_hash(tx, ty, 9) & 1))
        col = mix(Palette::PARCH, Palette::PARCH_DARK, 0.5);
      c.dot(x, y, col);
    }
  }
  scroll_roll(c, 1);
  scroll_roll(c, body_bottom + 1);

  if (tails) {
    // Two seal ribbons hanging from under the lower roll, inside the corner slices.
    const QColor r_light(0xc4, 0x5a, 0x48), r_base(0x9a, 0x3a, 0x2e), r_dark(0x6e, 0x24, 0x1e);
    for (int side = 0; side < 2; ++side) {
      const auto X = [&](int x) { return side == 0 ? x : w - 1 - x; };
      const int x0 = 18, x1 = 27, y0 = body_bottom + 7, y1 = h - 3;
      for (int y = y0; y <= y1; ++y) {
        const int sway = (y - y0) / 9;  // the tails drift outwards a little
        for (int x = x0; x <= x1; ++x) {
          const int mid = (x0 + x1) / 2;
          if (y > y1 - 4 && std::abs(x - mid) < 4 - (y1 - y)) continue;  // swallow-tail notch
          QColor col = x == x0 ? r_light : (x >= x1 - 1 ? r_dark : r_base);
          if (y == y0) col = r_dark;  // the shadow of the roll above
          c.dot(X(x - sway), y, col);
        }
      }
      // A wax seal where the two tails meet the sheet.
      const Mask seal = Mask::ellipse(w, h, QRectF(side == 0 ? x0 : w - 1 - x1, y0 - 5, 10, 9));
      c.shade(seal, Tone::of(QColor(0xd0, 0x5c, 0x48), QColor(0xa8, 0x38, 0x2c), QColor(0x70, 0x1e, 0x1a)));
      c.dot(X(x0 + 4), y0 - 1, QColor(0xe8, 0x8a, 0x6e));
    }
  }
  c.outline(Palette::PARCH_LINE);
  return c.scaled(4);
}

// Cursors: 32 x 32 art pixels at 2x (64 x 64). Each shape's working point lies on
// its hotspot: the arrow's and the hand's tips at (22, 17) and (23, 17), the
// forbidden sign's middle at (31.5, 30.5), the cross's at (31, 31).
QImage UiArt::cursor_arrow() {
  const Mask shape =
      Mask::polygon(32, 32, QPolygon({{11, 8}, {11, 25}, {15, 21}, {18, 28}, {22, 26}, {19, 20}, {24, 20}, {11, 8}}))
          .united(Mask::rect(32, 32, QRect(11, 8, 1, 1)));
  PixelCanvas c(32, 32);
  c.fill(shape.shifted(1, 1), QColor(0, 0, 0, 90));
  c.fill(shape, Palette::INK);
  const Mask inner = shape.eroded();
  c.shade(inner, Tone::of(Palette::WHITE, Palette::PARCH, Palette::PARCH_EDGE), 1);
  // A gold spine down the arrow's lit edge.
  for (int y = 11; y <= 21; ++y)
    if (inner.at(12, y)) c.dot(12, y, Palette::GOLD_LIGHT);
  return c.scaled(2);
}

QImage UiArt::cursor_pointer() {
  const int w = 32, h = 32;
  Mask finger = Mask::rect(w, h, QRect(10, 8, 4, 11))
                    .minus(Mask::rect(w, h, QRect(10, 8, 1, 1)))
                    .minus(Mask::rect(w, h, QRect(13, 8, 1, 1)));
  Mask palm = Mask::rect(w, h, QRect(10, 16, 12, 10)).minus(Mask::rect(w, h, QRect(21, 16, 1, 1)));
  Mask thumb = Mask::polygon(w, h, QPolygon({{10, 18}, {6, 18}, {5, 20}, {8, 24}, {10, 25}}));
  Mask cuff = Mask::rect(w, h, QRect(11, 26, 11, 4));
  // The fingertip keeps its middle pixels, so the tip pixel (11, 8) is solid.
  const Mask shape = finger.united(palm).united(thumb).united(cuff).united(Mask::rect(w, h, QRect(11, 8, 2, 1)));
  PixelCanvas c(w, h);
  c.fill(shape.shifted(1, 1), QColor(0, 0, 0, 90));
  c.fill(shape, Palette::INK);
  const Tone glove = Tone::of(Palette::WHITE, QColor(0xee, 0xe6, 0xd4), QColor(0xc0, 0xb4, 0x9c));
  c.shade(finger.united(palm).united(thumb).eroded().minus(cuff), glove, 1);
  c.shade(cuff.eroded().united(Mask::rect(w, h, QRect(12, 27, 9, 2))), gold_tone(), 1);
  // Folded fingers along the back of the hand.
  for (int x : {14, 17, 20 - 0})
    for (int y = 17; y <= 20; ++y) c.dot(x + 1, y, Palette::PARCH_EDGE);
  return c.scaled(2);
}

QImage UiArt::cursor_forbidden() {
  const int w = 32, h = 32;
  // Centred on art pixel (15.75, 15.25), which is image point (31.5, 30.5).
  const QRectF outer(15.75 - 8.5, 15.25 - 8.5, 17, 17), inner(15.75 - 5.5, 15.25 - 5.5, 11, 11);
  const Mask ring = Mask::ellipse(w, h, outer).minus(Mask::ellipse(w, h, inner));
  QPainterPath bar;
  bar.moveTo(15.75 - 6.2, 15.25 - 4.4);
  bar.lineTo(15.75 - 4.4, 15.25 - 6.2);
  bar.lineTo(15.75 + 6.2, 15.25 + 4.4);
  bar.lineTo(15.75 + 4.4, 15.25 + 6.2);
  bar.closeSubpath();
  const Mask slash = Mask::path(w, h, bar).intersected(Mask::ellipse(w, h, outer));
  const Mask body = ring.united(slash);
  PixelCanvas c(w, h);
  const Mask rim = Mask::ellipse(w, h, outer.adjusted(-1, -1, 1, 1))
                       .minus(Mask::ellipse(w, h, inner.adjusted(1, 1, -1, -1)))
                       .united(slash.united(slash.shifted(1, 0))
                                   .united(slash.shifted(-1, 0))
                                   .united(slash.shifted(0, 1))
                                   .united(slash.shifted(0, -1)))
                       .intersected(Mask::ellipse(w, h, outer.adjusted(-1, -1, 1, 1)));
  c.fill(rim.shifted(1, 1), QColor(0, 0, 0, 90));
  c.fill(rim, Palette::INK);
  c.shade(body, Tone::of(QColor(0xff, 0x8a, 0x80), QColor(0xe0, 0x3e, 0x34), QColor(0x9a, 0x22, 0x1e)), 1);
  return c.scaled(2);
}

QImage UiArt::cursor_target() {
  const int w = 32, h = 32;
  // Centred on art pixel 15, whose image pixels 30 and 31 hold the hotspot (31, 31).
  const QRectF outer(15.5 - 8, 15.5 - 8, 16, 16), inner(15.5 - 5.5, 15.5 - 5.5, 11, 11);
  Mask ring = Mask::ellipse(w, h, outer).minus(Mask::ellipse(w, h, inner));
  Mask ticks = Mask::rect(w, h, QRect(15, 4, 1, 6))
                   .united(Mask::rect(w, h, QRect(15, 21, 1, 7)))
                   .united(Mask::rect(w, h, QRect(4, 15, 6, 1)))
                   .united(Mask::rect(w, h, QRect(21, 15, 7, 1)));
  Mask dot = Mask::rect(w, h, QRect(15, 15, 1, 1));
  const Mask body = ring.united(ticks).minus(Mask::rect(w, h, QRect(13, 13, 5, 5)).minus(dot)).united(dot);
  PixelCanvas c(w, h);
  Mask rim = body;
  for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
    rim = rim.united(body.shifted(d.x(), d.y()));
  c.fill(rim.shifted(1, 1), QColor(0, 0, 0, 90));
  c.fill(rim, Palette::INK);
  c.fill(body, QColor(0xff, 0x8a, 0x80));
  c.fill(ring.intersected(Mask::rect(w, h, QRect(15, 15, 17, 17))), QColor(0xd0, 0x44, 0x3a));
  c.dot(15, 15, Palette::WHITE);
  return c.scaled(2);
}

// Crest: 64 x 72 art pixels at 2x (128 x 144). A heater shield with a gold rim, a
// night sky over dunes and the island keep, under a crenellated crown; the corners
// around it are clear and the whole body is opaque.
QImage UiArt::crest() {
  const int w = 64, h = 72;
  PixelCanvas c(w, h);
  QPainterPath shield;
  shield.moveTo(7, 14);
  shield.lineTo(57, 14);
  shield.lineTo(57, 38);
  shield.cubicTo(57, 54, 46, 63, 32, 70);
  shield.cubicTo(18, 63, 7, 54, 7, 38);
  shield.closeSubpath();
  const Mask outer = Mask::path(w, h, shield);
  const Mask rim_in = outer.eroded().eroded().eroded();
  const Mask field = rim_in.eroded();
  // Crown of merlons above the shield.
  const Mask crown = Mask::rect(w, h, QRect(14, 8, 36, 7))
                         .united(Mask::rect(w, h, QRect(14, 3, 6, 6)))
                         .united(Mask::rect(w, h, QRect(23, 1, 6, 8)))
                         .united(Mask::rect(w, h, QRect(35, 1, 6, 8)))
                         .united(Mask::rect(w, h, QRect(44, 3, 6, 6)));
  c.shade(crown, gold_tone(), 1);
  for (int x = 16; x <= 47; x += 4) c.dot(x, 11, Palette::GOLD_DARK);
  // The two sides' jewels set in the crown.
  c.fill_rect(QRect(25, 3, 2, 2), QColor(0xe0, 0x62, 0x5a));
  c.dot(25, 3, QColor(0xff, 0x9c, 0x94));
  c.fill_rect(QRect(37, 3, 2, 2), QColor(0x5a, 0xa6, 0xec));
  c.dot(37, 3, QColor(0x8c, 0xc4, 0xf5));
  c.shade(outer, gold_tone(), 2);
  c.fill(rim_in.minus(field), Palette::GOLD_DARK);
  // Field: night sky banded down to the horizon.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!field.at(x, y)) continue;
      const double t = std::clamp((y - 17) / 26.0, 0.0, 1.0);
      const int band = int(t * 4);
      const bool dither = (x + y) % 2 == 0 && t * 4 - band > 0.5;
      const QColor sky[] = {QColor(0x16, 0x1f, 0x44), QColor(0x1f, 0x2a, 0x5a), QColor(0x2e, 0x3a, 0x70),
                            QColor(0x4a, 0x4a, 0x80), QColor(0x7a, 0x5a, 0x86)};
      c.dot(x, y, sky[std::min(4, band + (dither ? 1 : 0))]);
    }
  // Stars and a crescent moon.
  for (const QPoint p :
       {QPoint(14, 20), QPoint(20, 26), QPoint(47, 19), QPoint(51, 27), QPoint(40, 23), QPoint(12, 31)})
    if (field.at(p.x(), p.y())) c.dot(p.x(), p.y(), Palette::WHITE);
  const Mask moon = Mask::ellipse(w, h, QRectF(41, 16, 9, 9)).minus(Mask::ellipse(w, h, QRectF(44, 15, 8, 8)));
  c.fill(moon, Palette::GOLD_LIGHT);
  // The keep on its island: walls, a gate, a banner on top.
  const Mask keep = Mask::rect(w, h, QRect(25, 26, 14, 17)).united(Mask::rect(w, h, QRect(19, 32, 26, 11)));
  Mask merlons;
  merlons = Mask::rect(w, h, QRect(25, 24, 3, 2))
                .united(Mask::rect(w, h, QRect(30, 24, 4, 2)))
                .united(Mask::rect(w, h, QRect(36, 24, 3, 2)))
                .united(Mask::rect(w, h, QRect(19, 30, 3, 2)))
                .united(Mask::rect(w, h, QRect(42, 30, 3, 2)));
  const Mask stone = keep.united(merlons);
  c.outline_mask(stone, Palette::INK);
  c.shade(stone, Tone::of(Palette::STONE_LIGHT, Palette::STONE, Palette::STONE_DARK), 1);
  c.fill(Mask::polygon(w, h, QPolygon({{29, 43}, {29, 37}, {32, 35}, {35, 37}, {35, 43}})), Palette::INK);
  c.fill_rect(QRect(31, 29, 2, 3), Palette::INK);
  c.line(32, 16, 32, 23, Palette::WOOD_DARK);
  c.fill(Mask::polygon(w, h, QPolygon({{33, 16}, {39, 18}, {33, 20}})), QColor(0xf0, 0xc2, 0x4b));
  // Dunes in three sandy waves across the foot of the field.
  for (int x = 0; x < w; ++x) {
    const int d1 = 43 + int(std::lround(1.5 * std::sin(x * 0.25)));
    const int d2 = 49 + int(std::lround(2.0 * std::sin(x * 0.18 + 2)));
    const int d3 = 56 + int(std::lround(1.5 * std::sin(x * 0.3 + 4)));
    for (int y = d1; y < h; ++y) {
      if (!field.at(x, y)) continue;
      QColor col = Palette::SAND;
      if (y >= d3)
        col = y == d3 ? Palette::SAND_LIGHT : Palette::SAND_DARK.darker(110);
      else if (y >= d2)
        col = y == d2 ? Palette::SAND_LIGHT : Palette::SAND_DARK;
      else if (y == d1)
        col = Palette::SAND_LIGHT;
      c.dot(x, y, col);
    }
  }
  c.outline(Palette::INK);
  return c.scaled(2);
}

// Banded sky with dithered steps between bands, as on the portraits' cards.
static void sky(PixelCanvas& c, const QList<QColor>& bands, int horizon) {
  const int n = int(bands.size()) - 1;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const double t = std::clamp(double(y) / horizon, 0.0, 1.0) * n;
      const int band = std::min(n, int(t));
      const bool dither = (x + y) % 2 == 0 && t - band > 0.5;
      c.dot(x, y, bands[std::min(n, band + (dither ? 1 : 0))]);
    }
}

// Banner board: 160 x 70 art pixels at 3x (480 x 210). The island board seen from
// above: three lanes of cells between the blue castle on the left and the red one on
// the right, in the sea. Laid faintly over profile banners and behind the credits.
QImage UiArt::banner_board() {
  const int w = 160, h = 70;
  PixelCanvas c(w, h, Palette::WATER);
  for (int y = 1; y < h; y += 4)
    for (int x = (y * 7) % 11; x < w; x += 11) c.fill_rect(QRect(x, y, 3, 1), Palette::WATER_LIGHT);
  QPainterPath isle;
  isle.addRoundedRect(QRectF(6, 8, 148, 56), 14, 14);
  const Mask beach = Mask::path(w, h, isle);
  c.fill(beach.united(beach.shifted(0, 2)).minus(beach), Palette::WATER_DARK);
  c.shade(beach, Tone::of(Palette::SAND_LIGHT, Palette::SAND, Palette::SAND_DARK), 1);
  QPainterPath top;
  top.addRoundedRect(QRectF(11, 11, 138, 46), 10, 10);
  const Mask grass = Mask::path(w, h, top);
  c.fill(grass.shifted(0, 3).minus(grass), QColor(0x8a, 0x6a, 0x3a));  // cliff face
  c.shade(grass, Tone::of(Palette::GRASS_LIGHT, Palette::GRASS, Palette::GRASS_DARK), 1);
  for (int y = 12; y < 56; ++y)
    for (int x = 12; x < 148; ++x)
      if (grass.at(x, y) && pixel_hash(x, y, 3) % 17 == 0) c.dot(x, y, Palette::GRASS_LIGHT);
  // Lanes of cells.
  for (int lane = 0; lane < 3; ++lane) {
    const int y0 = 15 + lane * 13;
    for (int col = 0; col < 9; ++col) {
      const QRect cell(36 + col * 10, y0, 9, 11);
      const Mask m = Mask::rect(w, h, cell);
      const QColor tint = col < 3 ? QColor(0x9a, 0xc0, 0xd8) : col > 5 ? QColor(0xd8, 0xa8, 0x9a) : Palette::SAND;
      c.shade(m, Tone::of(tint.lighter(112), tint, tint.darker(125)), 1);
    }
  }
  // Castles beside the lanes and a tower on each side's outer lanes.
  const Tone stone = Tone::of(Palette::STONE_LIGHT, Palette::STONE, Palette::STONE_DARK);
  auto roof = [&](int x, int y, int rw, const QColor& colour) {
    const Mask m = Mask::polygon(w, h, QPolygon({{x - 1, y}, {x + rw / 2, y - rw / 2 - 2}, {x + rw, y}}));
    c.outline_mask(m, Palette::INK);
    c.shade(m, Tone::of(colour.lighter(125), colour, colour.darker(150)), 1);
  };
  auto block = [&](const QRect& r) {
    const Mask m = Mask::rect(w, h, r);
    c.outline_mask(m, Palette::INK);
    c.shade(m, stone, 1);
  };
  auto castle = [&](int x, const QColor& colour) {
    block(QRect(x, 28, 16, 14));
    for (int k = 0; k < 4; ++k) block(QRect(x + 1 + k * 4, 26, 2, 2));
    block(QRect(x - 2, 24, 5, 18));
    block(QRect(x + 13, 24, 5, 18));
    roof(x - 2, 24, 5, colour);
    roof(x + 13, 24, 5, colour);
    c.fill(Mask::polygon(w, h, QPolygon({{x + 6, 42}, {x + 6, 37}, {x + 8, 35}, {x + 10, 37}, {x + 10, 42}})),
           Palette::INK);
    c.line(x + 8, 18, x + 8, 25, Palette::WOOD_DARK);
    c.fill(Mask::polygon(w, h, QPolygon({{x + 9, 18}, {x + 13, 19}, {x + 9, 21}})), colour);
  };
  auto tower = [&](int x, int y, const QColor& colour) {
    block(QRect(x, y, 6, 8));
    roof(x, y, 6, colour);
    c.fill_rect(QRect(x + 2, y + 4, 2, 4), Palette::INK);
  };
  const QColor blue(0x3a, 0x74, 0xc0), red(0xc0, 0x44, 0x3a);
  castle(14, blue);
  castle(129, red);
  for (int lane : {0, 2}) {
    tower(38, 17 + lane * 13, blue);
    tower(118, 17 + lane * 13, red);
  }
  // Trees along the island's rim.
  for (const QPoint p :
       {QPoint(16, 15), QPoint(20, 50), QPoint(144, 15), QPoint(141, 50), QPoint(80, 10), QPoint(58, 55)}) {
    const Mask crown = Mask::ellipse(w, h, QRectF(p.x() - 3, p.y() - 3, 7, 6));
    c.outline_mask(crown, Palette::INK);
    c.shade(crown, Tone::of(Palette::GRASS_LIGHT, Palette::GRASS_DARK, QColor(0x2a, 0x4a, 0x24)), 1);
  }
  return c.scaled(3);
}

// A sword drawn pointing up from its crossguard at the origin and placed by `t`;
// `clip`, in the same unplaced coordinates, keeps only part of it (a broken half).
struct SwordParts {
  Mask blade, fuller, guard, grip, pommel;
};

static SwordParts sword(int w, int h, const QTransform& t, double length, const QPainterPath* clip = nullptr) {
  auto shape = [&](QPainterPath p) {
    if (clip) p = p.intersected(*clip);
    return Mask::path(w, h, t.map(p));
  };
  QPainterPath blade;
  blade.moveTo(-3, 0);
  blade.lineTo(-3, -length + 6);
  blade.lineTo(0, -length);
  blade.lineTo(3, -length + 6);
  blade.lineTo(3, 0);
  blade.closeSubpath();
  QPainterPath fuller;
  fuller.addRect(QRectF(-0.6, -length + 10, 1.2, length - 12));
  QPainterPath guard;
  guard.addRoundedRect(QRectF(-11, 0, 22, 4), 1.5, 1.5);
  QPainterPath grip;
  grip.addRect(QRectF(-2, 4, 4, 10));
  QPainterPath pommel;
  pommel.addEllipse(QRectF(-3.5, 13, 7, 7));
  return {shape(blade), shape(fuller), shape(guard), shape(grip), shape(pommel)};
}

static QTransform placed(QPointF at, double degrees, double scale = 1.0) {
  QTransform t;
  t.translate(at.x(), at.y());
  t.rotate(degrees);
  t.scale(scale, scale);
  return t;
}

static void draw_sword(PixelCanvas& c, const SwordParts& s, const Mask& keep) {
  const Tone leather = Tone::of(QColor(0xa0, 0x4a, 0x34), QColor(0x74, 0x30, 0x22), QColor(0x4a, 0x1c, 0x14));
  const Mask all = s.blade.united(s.guard).united(s.grip).united(s.pommel).intersected(keep);
  c.outline_mask(all, Palette::INK);
  c.shade(s.blade.intersected(keep), steel_tone(), 1);
  c.fill(s.fuller.intersected(keep), Palette::STEEL_LIGHT);
  c.shade(s.grip.intersected(keep), leather, 1);
  c.outline_mask(s.guard.intersected(keep), Palette::INK);
  c.shade(s.guard.intersected(keep), gold_tone(), 1);
  c.outline_mask(s.pommel.intersected(keep), Palette::INK);
  c.shade(s.pommel.intersected(keep), gold_tone(), 1);
}

// Victory emblem: 100 x 100 art pixels at 3x (300 x 300): two swords crossed over a
// golden laurel.
QImage UiArt::swords_crossed() {
  const int w = 100, h = 100;
  PixelCanvas c(w, h);
  const Mask all = Mask::rect(w, h, QRect(0, 0, w, h));
  // Laurel: leaves along two arcs meeting under the swords.
  const Tone leaf = Tone::of(QColor(0xb8, 0xd8, 0x6a), QColor(0x7a, 0xa8, 0x44), QColor(0x46, 0x70, 0x2e));
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 9; ++k) {
      const double a = (100 + k * 17) * M_PI / 180.0;  // from the side round to the foot
      const double cx = 50 + side * std::cos(a) * 40, cy = 50 + std::sin(a) * 38 - 4;
      QTransform t;
      t.translate(cx, cy);
      t.rotate(side * (k * 17 + 10) + (side < 0 ? 180 : 0));
      QPainterPath p;
      p.addEllipse(QRectF(-6, -2.5, 12, 5));
      const Mask m = Mask::path(w, h, t.map(p));
      c.outline_mask(m, Palette::INK);
      c.shade(m, leaf, 1);
    }
  }
  const Mask knot = Mask::ellipse(w, h, QRectF(45, 84, 10, 8));
  c.outline_mask(knot, Palette::INK);
  c.shade(knot, gold_tone(), 1);
  draw_sword(c, sword(w, h, placed(QPointF(62, 66), -38), 62), all);
  draw_sword(c, sword(w, h, placed(QPointF(38, 66), 38), 62), all);
  c.outline(Palette::INK);
  return c.scaled(3);
}

// Defeat emblem: 95 x 50 art pixels at 4x (380 x 200): a sword snapped in two,
// the hilt half lying level, the point half fallen askew, shards between.
QImage UiArt::sword_broken() {
  const int w = 95, h = 50;
  PixelCanvas c(w, h);
  const Mask all = Mask::rect(w, h, QRect(0, 0, w, h));
  // The break, a jagged line across the blade in the sword's own coordinates.
  QPainterPath hilt_side, point_side;
  const QPolygonF jag({{-8, -16}, {-3, -19}, {-1, -15}, {2, -20}, {4, -17}, {8, -19}});
  hilt_side.addPolygon(QPolygonF(jag) << QPointF(8, 40) << QPointF(-8, 40));
  point_side.addPolygon(QPolygonF(jag) << QPointF(8, -90) << QPointF(-8, -90));
  const double length = 46;
  const QTransform lying = placed(QPointF(27, 23), 90, 1.2);
  draw_sword(c, sword(w, h, lying, length, &hilt_side), all);
  // The point half has fallen: turned down about the break and slid off a little.
  const QPointF at = lying.map(QPointF(0, -18));
  QTransform fall;
  fall.translate(at.x() + 7, at.y() + 5);
  fall.rotate(16);
  fall.translate(-at.x(), -at.y());
  draw_sword(c, sword(w, h, lying * fall, length, &point_side), all);
  // Shards on the ground under the break.
  for (const QPolygon& shard : {QPolygon({{51, 34}, {55, 32}, {54, 36}}), QPolygon({{56, 40}, {60, 39}, {57, 42}}),
                                QPolygon({{47, 39}, {50, 37}, {50, 41}})}) {
    const Mask m = Mask::polygon(w, h, shard);
    c.outline_mask(m, Palette::INK);
    c.shade(m, steel_tone(), 1);
  }
  c.outline(Palette::INK);
  return c.scaled(4);
}

// A tiny soldier for the hero strips: 5 x 9 art pixels, helmet, body and spear.
static void trooper(PixelCanvas& c, int x, int y, const Palette::Team& team, bool facing_right) {
  const int d = facing_right ? 1 : -1;
  const Mask body = Mask::rect(c.width(), c.height(), QRect(x - 2, y - 5, 5, 5));
  const Mask head = Mask::rect(c.width(), c.height(), QRect(x - 1, y - 8, 3, 3));
  c.outline_mask(body.united(head), Palette::INK);
  c.shade(body, Tone::of(team.light, team.c, team.dark), 1);
  c.fill(head, Palette::SKIN);
  c.fill_rect(QRect(x - 1, y - 9, 3, 1), Palette::STEEL);
  c.dot(x + d, y - 7, Palette::INK);
  c.line(x + 3 * d, y - 12, x + 3 * d, y, Palette::WOOD_DARK);
  c.dot(x + 3 * d, y - 13, Palette::STEEL_LIGHT);
  c.fill_rect(QRect(x - 2, y, 2, 1), Palette::INK), c.fill_rect(QRect(x + 1, y, 2, 1), Palette::INK);
}

static void dunes(PixelCanvas& c, int horizon) {
  for (int x = 0; x < c.width(); ++x) {
    const int far = horizon + int(std::lround(2 * std::sin(x * 0.09) + 1.5 * std::sin(x * 0.23 + 1)));
    const int near = horizon + 7 + int(std::lround(2.5 * std::sin(x * 0.05 + 2)));
    for (int y = far; y < c.height(); ++y)
      c.dot(x, y, y < near ? Palette::SAND : (y == near ? Palette::SAND_LIGHT : Palette::SAND_DARK));
    c.dot(x, far, Palette::SAND_LIGHT);
  }
}

static void banner_pole(PixelCanvas& c, int x, int y, const QColor& cloth, bool to_right) {
  c.line(x, y, x, y + 20, Palette::WOOD_DARK);
  const int d = to_right ? 1 : -1;
  const Mask flag = Mask::polygon(
      c.width(), c.height(),
      QPolygon({{x + d, y + 1}, {x + 9 * d, y + 2}, {x + 7 * d, y + 4}, {x + 9 * d, y + 7}, {x + d, y + 7}}));
  c.outline_mask(flag, Palette::INK);
  c.shade(flag, Tone::of(cloth.lighter(125), cloth, cloth.darker(150)), 1);
}

// Hero cards: 160 x 40 art pixels at 2x (320 x 80), seen faintly behind the modes
// drawer's tab heroes. Battle: the two sides face off across the dunes at dusk.
QImage UiArt::hero_skirmish() {
  PixelCanvas c(160, 40);
  sky(c,
      {QColor(0x1a, 0x22, 0x4a), QColor(0x3a, 0x2e, 0x62), QColor(0x7a, 0x3e, 0x62), QColor(0xc8, 0x5a, 0x4a),
       QColor(0xf0, 0x9a, 0x5a)},
      24);
  c.fill(Mask::ellipse(160, 40, QRectF(72, 14, 16, 16)), QColor(0xff, 0xd0, 0x7a));
  dunes(c, 24);
  const Palette::Team blue = Palette::team("blue"), red = Palette::team("red");
  banner_pole(c, 14, 10, blue.c, true);
  banner_pole(c, 146, 10, red.c, false);
  for (int k = 0; k < 6; ++k) {
    trooper(c, 22 + k * 8 + (k % 2) * 2, 32 + (k % 2) * 3, blue, true);
    trooper(c, 138 - k * 8 - (k % 2) * 2, 32 + (k % 2) * 3, red, false);
  }
  return c.scaled(2);
}

// Learn: a training yard at noon, a straw dummy, a signpost and an archery butt.
QImage UiArt::hero_tutorial() {
  const int w = 160, h = 40;
  PixelCanvas c(w, h);
  sky(c, {QColor(0x3a, 0x6a, 0xb0), QColor(0x5a, 0x8e, 0xcc), QColor(0x8a, 0xb8, 0xe0), QColor(0xc8, 0xe0, 0xe8)}, 26);
  dunes(c, 26);
  // Fence along the yard.
  for (int x = 4; x < w; x += 10) {
    c.fill_rect(QRect(x, 22, 2, 10), Palette::WOOD_DARK);
    c.dot(x, 22, Palette::WOOD_LIGHT);
  }
  c.fill_rect(QRect(0, 24, w, 1), Palette::WOOD), c.fill_rect(QRect(0, 28, w, 1), Palette::WOOD);
  // Straw dummy on its post.
  const Mask straw = Mask::ellipse(w, h, QRectF(34, 12, 10, 14)).united(Mask::rect(w, h, QRect(30, 16, 18, 3)));
  c.line(39, 24, 39, 36, Palette::WOOD_DARK);
  c.outline_mask(straw, Palette::INK);
  c.shade(straw, Tone::of(QColor(0xf0, 0xd8, 0x80), QColor(0xd0, 0xb0, 0x50), QColor(0x9a, 0x7a, 0x30)), 1);
  const Mask head = Mask::ellipse(w, h, QRectF(35, 5, 8, 8));
  c.outline_mask(head, Palette::INK);
  c.shade(head, Tone::of(QColor(0xf0, 0xd8, 0x80), QColor(0xd0, 0xb0, 0x50), QColor(0x9a, 0x7a, 0x30)), 1);
  c.fill_rect(QRect(34, 21, 10, 1), QColor(0x9a, 0x3a, 0x2e));
  // Signpost in the middle, its boards pointing both ways.
  c.fill_rect(QRect(79, 8, 2, 28), Palette::WOOD_DARK);
  for (const QPolygon& board : {QPolygon({{70, 10}, {88, 10}, {91, 13}, {88, 16}, {70, 16}}),
                                QPolygon({{90, 18}, {72, 18}, {69, 21}, {72, 24}, {90, 24}})}) {
    const Mask m = Mask::polygon(w, h, board);
    c.outline_mask(m, Palette::INK);
    c.shade(m, Tone::of(Palette::WOOD_LIGHT, Palette::WOOD, Palette::WOOD_DARK), 1);
  }
  for (int x = 73; x <= 85; x += 3) c.dot(x, 13, Palette::WOOD_DARK), c.dot(x + 2, 21, Palette::WOOD_DARK);
  // Archery butt with an arrow in the gold.
  c.line(120, 26, 116, 36, Palette::WOOD_DARK), c.line(128, 26, 132, 36, Palette::WOOD_DARK);
  const Mask butt = Mask::ellipse(w, h, QRectF(114, 10, 20, 20));
  c.outline_mask(butt, Palette::INK);
  c.fill(butt, Palette::WHITE);
  c.fill(Mask::ellipse(w, h, QRectF(117, 13, 14, 14)), QColor(0xe0, 0x3e, 0x34));
  c.fill(Mask::ellipse(w, h, QRectF(120, 16, 8, 8)), QColor(0x3a, 0x74, 0xc0));
  c.fill(Mask::ellipse(w, h, QRectF(122, 18, 4, 4)), Palette::GOLD);
  c.line(124, 20, 136, 14, Palette::WOOD_LIGHT);
  c.dot(137, 13, Palette::WHITE), c.dot(136, 12, Palette::WHITE);
  // An open scroll at the foot, the lesson.
  const Mask scroll = Mask::rect(w, h, QRect(52, 31, 16, 6));
  c.outline_mask(scroll, Palette::INK);
  c.shade(scroll, Tone::of(Palette::PARCH_LIGHT, Palette::PARCH, Palette::PARCH_DARK), 1);
  for (int y = 33; y <= 35; y += 2) c.line(55, y, 65, y, Palette::PARCH_EDGE);
  return c.scaled(2);
}
