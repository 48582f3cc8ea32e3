#include "UiArt.h"

#include "Palette.h"
#include "PixelCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Ribbon: 96 x 32 art pixels at 4x (384 x 128). The two 32-pixel end caps (128 image
// pixels, the slice the ribbon keeps unstretched) hold the folded, notched tails; the
// middle 32 pixels are a plain band that tiles sideways under the text.
QImage UiArt::ribbon(const QString& color_name)
{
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
            const int notch = 6 - std::abs(y - 20) * 6 / 9; // swallow-tail cut at the outer end
            for (int x = notch; x <= 15; ++x) {
                QColor col = dark;
                if (y == 11)
                    col = base;
                else if (y >= 26)
                    col = deep;
                else if ((x + y) % 8 == 0 && x > notch + 1 && x < 14)
                    col = deep; // woven hatch on the tail
                c.dot(X(x), y, col);
            }
        }
        // The fold: the band's underside turning back into the tail.
        for (int y = 23; y <= 28; ++y)
            for (int x = 10; x <= 15 && x <= 10 + (y - 23); ++x)
                c.dot(X(x), y, under);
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
            if ((y == 9 || y == 21) && x % 4 != 0 && x > 11 && x < w - 12)
                col = y == 9 ? light : dark;
            c.dot(x, y, col);
        }
        // Faint cloth folds, also period 4 along x.
        if (x % 8 == 3)
            c.dot(x, 15, mix(base, light, 0.35));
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
static void scroll_roll(PixelCanvas& c, int top)
{
    const QColor rows[] = {Palette::PARCH_LIGHT, Palette::PARCH_LIGHT, Palette::PARCH, Palette::PARCH, Palette::PARCH_DARK,
        Palette::PARCH_EDGE, Palette::PARCH_EDGE};
    const int w = c.width();
    for (int i = 0; i < 7; ++i)
        for (int x = 2; x <= w - 3; ++x)
            c.dot(x, top + i, rows[i]);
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
QImage UiArt::panel(bool tails)
{
    const int w = 128, h = tails ? 80 : 64;
    const int body_top = 9, body_bottom = h - (tails ? 29 : 10);
    PixelCanvas c(w, h);

    for (int y = body_top - 2; y <= body_bottom + 2; ++y) {
        const int jag_l = pixel_hash(1, y % 16, 11) % 4 == 0 ? 1 : 0; // deckled side edges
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
            if (tx == 0 && n % 3 == 0)
                col = mix(Palette::PARCH, Palette::PARCH_DARK, 0.35); // faint fibres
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
                const int sway = (y - y0) / 9; // the tails drift outwards a little
                for (int x = x0; x <= x1; ++x) {
                    const int mid = (x0 + x1) / 2;
                    if (y > y1 - 4 && std::abs(x - mid) < 4 - (y1 - y))
                        continue; // swallow-tail notch
                    QColor col = x == x0 ? r_light : (x >= x1 - 1 ? r_dark : r_base);
                    if (y == y0)
                        col = r_dark; // the shadow of the roll above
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

QImage UiArt::cursor_arrow() { return {}; }
QImage UiArt::cursor_pointer() { return {}; }
QImage UiArt::cursor_forbidden() { return {}; }
QImage UiArt::cursor_target() { return {}; }
QImage UiArt::crest() { return {}; }
QImage UiArt::banner_board() { return {}; }
QImage UiArt::swords_crossed() { return {}; }
QImage UiArt::sword_broken() { return {}; }
QImage UiArt::hero_skirmish() { return {}; }
QImage UiArt::hero_tutorial() { return {}; }
