/*
 * Draws a contact sheet of the given pictures into one image and saves it: a grid of labelled
 * cells with their slice, region and hotspot marks, then a strip with number samples, small
 * portraits and two stretched panels. Gallery::write lays everything out from the top down with a
 * single painter. It passes the same picture list to preview, which finds its ribbon and sheet by
 * file name and stretches them with nine_patch. The helpers paint straight onto the sheet and keep
 * no state of their own, though preview leaves its font and pen set on the painter.
 */
#include "Gallery.h"

#include "NumberGlyphs.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

// A grid step is TILE wide and TILE + LABEL high, 264 x 294 px, so seven columns make the sheet
// 1848 px wide.
static constexpr int TILE = 264;
static constexpr int LABEL = 30;
static constexpr int COLS = 7;

static void checker(QPainter& p, const QRect& r) {
  p.save();
  // The clip cuts off squares that would run past a rect whose sides are not multiples of 8;
  // restore then lifts it for later drawing.
  p.setClipRect(r);
  for (int y = r.top(); y < r.bottom(); y += 8)
    for (int x = r.left(); x < r.right(); x += 8)
      p.fillRect(x, y, 8, 8, ((x / 8 + y / 8) % 2) ? QColor(0x1a, 0x22, 0x44) : QColor(0x14, 0x1b, 0x36));
  p.restore();
}

// Draws `img` sliced nine ways into `to`: corners as they are, edges and middle in
// whole tiles stretched to fit, the way the interface draws ribbons and sheets.
static void nine_patch(QPainter& p, const QImage& img, const QRect& to, int l, int t, int r, int b) {
  const int mw = img.width() - l - r, mh = img.height() - t - b;
  const int tw = to.width() - l - r, th = to.height() - t - b;
  // The tile count is rounded and at least 1, then each tile is stretched to fill the gap exactly.
  // With a 64 px middle and 264 px to fill, 264 / 64 = 4.125 gives 4 tiles of 66 px.
  const int nx = std::max(1, int(std::lround(double(tw) / std::max(1, mw)))),
            ny = std::max(1, int(std::lround(double(th) / std::max(1, mh))));
  const int xs[] = {0, l, l + mw, img.width()}, ys[] = {0, t, t + mh, img.height()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const QRect src(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
      // A zero margin makes an empty row or column, as with the ribbon, which has no top or bottom
      // slice.
      if (src.isEmpty()) continue;
      const int reps_x = col == 1 ? nx : 1, reps_y = row == 1 ? ny : 1;
      const double dw = col == 1 ? double(tw) / nx : src.width(), dh = row == 1 ? double(th) / ny : src.height();
      const double x0 = col == 0 ? 0 : col == 1 ? l : l + tw, y0 = row == 0 ? 0 : row == 1 ? t : t + th;
      for (int j = 0; j < reps_y; ++j)
        for (int i = 0; i < reps_x; ++i)
          p.drawImage(QRectF(to.left() + x0 + i * dw, to.top() + y0 + j * dh, dw, dh), img, src);
    }
}

// A parchment sheet under its header ribbon, both stretched as the interface does.
static void preview(QPainter& p, const QPoint& at, const std::vector<std::pair<ArtEntry, QImage>>& pictures, bool red) {
  QImage ribbon, sheet;
  for (const auto& [entry, img] : pictures) {
    const QString& path = entry.path;
    // Matching goes by the end of the path, and the last match in the list wins.
    if (path.endsWith(red ? "ribbon_red.png" : "ribbon.png")) ribbon = img;
    if (path.endsWith(red ? "panel_tails.png" : "panel.png")) sheet = img;
  }
  if (ribbon.isNull() || sheet.isNull()) return;
  // The sheet starts 100 px down and the ribbon is 128 px high, so they overlap by 28 px and the
  // sheet has to be drawn first.
  const QRect sheet_rect(at.x(), at.y() + 100, 640, red ? 330 : 280);
  // These margins are fixed here and not read from entry.slices, so a change to an entry's slices
  // must be repeated here.
  nine_patch(p, sheet, sheet_rect, 192, 64, 192, red ? 192 : 128);
  const QRect ribbon_rect(at.x() + 60, at.y(), 520, 128);
  nine_patch(p, ribbon, ribbon_rect, 128, 0, 128, 0);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(44);
  font.setBold(true);
  p.setFont(font);
  p.setPen(red ? QColor(0x4a, 0x18, 0x12) : QColor(0x1c, 0x30, 0x40));
  // The title is drawn twice: the dark copy first, then the light one 4 px higher, which leaves a
  // dark lower edge.
  p.drawText(ribbon_rect.translated(0, 0), Qt::AlignCenter, red ? "Defeat" : "Round 3");
  p.setPen(red ? QColor(0xfb, 0xe9, 0xd6) : QColor(0xf4, 0xee, 0xd0));
  p.drawText(ribbon_rect.translated(0, -4), Qt::AlignCenter, red ? "Defeat" : "Round 3");
  font.setPixelSize(22);
  font.setBold(false);
  p.setFont(font);
  p.setPen(QColor(0x3a, 0x2c, 0x1e));
  p.drawText(sheet_rect.adjusted(56, 56, -56, -(red ? 150 : 92)), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             "Your towers held the line. The enemy lost two units and a tower.");
  font.setPixelSize(15);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0x6b, 0x56, 0x34));
  p.drawText(sheet_rect.adjusted(56, 130, -56, 0), Qt::AlignHCenter | Qt::AlignTop, "ROUNDS 3 · TOWERS 2");
}

bool Gallery::write(const QString& file, const std::vector<std::pair<ArtEntry, QImage>>& pictures) {
  // Rounds up to whole rows: 15 pictures give 21 / 7 = 3. An empty list gives 0 rows and leaves
  // just the strip.
  const int rows = int(pictures.size() + COLS - 1) / COLS;
  const int strip = 170 + 460;  // the number face, small portraits, and sheets as drawn
  QImage sheet(COLS * TILE, rows * (TILE + LABEL) + strip, QImage::Format_ARGB32);
  sheet.fill(QColor(0x0e, 0x13, 0x26));
  QPainter p(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  p.setFont(font);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto& [entry, img] = pictures[i];
    const QString& path = entry.path;
    const int col = int(i) % COLS, row = int(i) / COLS;
    const QRect cell(col * TILE + 4, row * (TILE + LABEL) + 4, TILE - 8, TILE - 8);
    checker(p, cell);
    // A null picture keeps its cell and gets the label 0x0; skipping it here also avoids dividing
    // by a zero width.
    if (!img.isNull()) {
      // Whole-step scale: enlarge small pictures, halve big ones, never blur.
      double s = std::min(double(cell.width()) / img.width(), double(cell.height()) / img.height());
      // In a 256 px cell, a 100 px square gives 2.56 and is drawn at 2x, while a 600 px one gives
      // 1 / 2.34 and is drawn at 1/3. Shrinking uses smooth filtering, enlarging does not.
      s = s >= 1 ? std::floor(s) : 1.0 / std::ceil(1.0 / s);
      const QSize size(int(img.width() * s), int(img.height() * s));
      const QImage shown =
          img.scaled(size, Qt::IgnoreAspectRatio, s >= 1 ? Qt::FastTransformation : Qt::SmoothTransformation);
      const QPointF origin(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2);
      p.drawImage(origin, shown);
      // Marks: slice lines in cyan, the shown region in gold, the hotspot as a cross.
      p.save();
      p.translate(origin);
      // From here on marks are given in the picture's own pixels. Pens are 1 / s wide so that
      // lines stay one sheet pixel thick at every scale.
      p.scale(s, s);
      const QMargins& m = entry.slices;
      if (!m.isNull()) {
        p.setPen(QPen(QColor(0x5c, 0xe0, 0xe0, 160), 1.0 / s, Qt::DashLine));
        for (int x : {m.left(), img.width() - m.right()})
          if (x > 0 && x < img.width()) p.drawLine(QPointF(x, 0), QPointF(x, img.height()));
        for (int y : {m.top(), img.height() - m.bottom()})
          if (y > 0 && y < img.height()) p.drawLine(QPointF(0, y), QPointF(img.width(), y));
      }
      if (!entry.region.isNull()) {
        p.setPen(QPen(QColor(0xf0, 0xc2, 0x4b, 200), 1.0 / s, Qt::DashLine));
        p.drawRect(QRectF(entry.region));
      }
      // A negative x draws no cross, while a hotspot at 0 still gets one.
      if (entry.hotspot.x() >= 0) {
        p.setPen(QPen(QColor(0x5c, 0xe0, 0xe0), 1.0 / s));
        const QPointF h = entry.hotspot;
        p.drawLine(h - QPointF(4, 0), h + QPointF(4, 0));
        p.drawLine(h - QPointF(0, 4), h + QPointF(0, 4));
      }
      p.restore();
    }
    p.setPen(QColor(0xc9, 0xd0, 0xe6));
    // Drops the path up to its first slash; without a slash indexOf gives -1 and the whole path
    // stays.
    const QString name = path.mid(path.indexOf('/') + 1);
    p.drawText(QRect(col * TILE, row * (TILE + LABEL) + TILE - 2, TILE, LABEL), Qt::AlignHCenter | Qt::AlignTop,
               name + QString(" %1x%2").arg(img.width()).arg(img.height()));
  }
  // The number face at 1x, 2x and 4x, and the portraits at the smallest size they are shown.
  const int y0 = rows * (TILE + LABEL) + 8;
  int x = 8;
  for (int scale : {1, 2, 4}) {
    const QImage sample = NumberGlyphs::sample(scale);
    // The samples share one left edge and start 0, 12 and 40 px below y0.
    p.drawImage(x, y0 + (scale == 4 ? 40 : scale * 12 - 12), sample);
    if (scale == 1) x = 8;
  }
  int px = 8;
  const int portraits_y = y0 + 82;
  for (const auto& [entry, img] : pictures) {
    if (entry.region.isNull()) continue;
    const QImage region = img.copy(entry.region);
    for (int side : {22, 58}) {
      const QImage small = region.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
      // Both sizes are centred on the line portraits_y + 29: the 22 px square starts 18 px down,
      // the 58 px one at 0.
      p.fillRect(px, portraits_y + 29 - side / 2, side, side, QColor(0x1d, 0x3a, 0x66));
      p.drawImage(px, portraits_y + 29 - side / 2, small);
      px += side + 4;
    }
    // Each portrait pair takes 22 + 4 + 58 + 4 + 8 = 96 px and the row does not wrap, so 19 pairs
    // fit across the sheet.
    px += 8;
  }
  // The previews start 170 px into the strip, and the taller red one ends 430 px below that,
  // within the 630 px reserved by strip.
  preview(p, QPoint(8, portraits_y + 80), pictures, false);
  preview(p, QPoint(700, portraits_y + 80), pictures, true);
  // Painting has to end before the image is saved.
  p.end();
  // The result of mkpath is not checked; if the folder can't be made, save fails and write returns
  // false.
  QDir().mkpath(QFileInfo(file).absolutePath());
  return sheet.save(file);
}
