/*
 * Paints three pictures in code and saves each in the format its file suffix calls for. The path
 * constants tie it together: paths() lists them, draw() picks the painter by exact match, and
 * write() walks the list and saves what draw() returns. One scene is set pixel by pixel on a
 * PixelCanvas, while the other two use an antialiased QPainter on an RGB32 image. Shapes are laid
 * down from back to front, so moving a step changes what covers what. The scatter of stars and
 * glints comes from pixel_hash over loop indexes and fixed numbers.
 */
#include "NewsArt.h"

#include "Palette.h"
#include "PixelCanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Each path is both the key draw() compares and the place under the root where the file goes. A
// new picture needs a constant, a place in paths() and a branch in draw().
const QString HARBOUR = QStringLiteral("news/2026/harbour.png");
const QString WARDEN = QStringLiteral("news/2026/dock-warden.jpg");
const QString SEASON = QStringLiteral("news/2026/season-one.webp");

// Tones are given from light through middle to dark.
Tone stone_tone() { return Tone::of(QColor(0xb4, 0xae, 0xa2), QColor(0x86, 0x80, 0x78), QColor(0x5a, 0x54, 0x52)); }
Tone wood_tone() { return Tone::of(Palette::WOOD_LIGHT, Palette::WOOD, Palette::WOOD_DARK); }

}  // namespace

QStringList NewsArt::paths() { return {HARBOUR, WARDEN, SEASON}; }

QImage NewsArt::draw(const QString& path) {
  if (path == HARBOUR) return harbour();
  if (path == WARDEN) return dock_warden();
  if (path == SEASON) return season();
  // An unknown path gives a null image, which QImage refuses to save, so a path listed without a
  // branch shows up as a write error.
  return {};
}

bool NewsArt::write(const QString& root, QTextStream& err) {
  bool ok = true;
  // A failure does not stop the loop: the remaining pictures are still written and the result
  // stays false.
  for (const QString& path : paths()) {
    const QString file = root + QLatin1Char('/') + path;
    // QImage::save does not create folders. The result is not tested here; a folder that could not
    // be made shows as a failed save.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString suffix = QFileInfo(file).suffix();
    const char* format = suffix == QLatin1String("jpg") ? "JPG" : suffix == QLatin1String("webp") ? "WEBP" : "PNG";
    // -1 leaves the choice to Qt, while 88 out of 100 is used for JPEG and WebP. Saving WebP needs
    // Qt's image format plugin, and without it save() returns false.
    const int quality = suffix == QLatin1String("png") ? -1 : 88;
    if (!draw(path).save(file, format, quality)) {
      err << "artgen: cannot write " << file << "\n";
      ok = false;
    }
  }
  return ok;
}

// A harbour lane at dusk in whole art pixels: a watchtower on a stone quay, a
// wooden pier, a boat with a red sail and the sea. Shown enlarged by the view
// with nearest sampling, so it stays crisp.
QImage NewsArt::harbour() {
  const int w = 160, h = 72;
  PixelCanvas c(w, h);
  const QColor sky[] = {QColor(0x1d, 0x24, 0x4a), QColor(0x2c, 0x35, 0x66), QColor(0x4a, 0x4c, 0x82),
                        QColor(0x8a, 0x5e, 0x86), QColor(0xd6, 0x7e, 0x6a), QColor(0xf0, 0xb2, 0x6a)};
  for (int y = 0; y < 44; ++y) {
    // Bands with a dithered seam between them.
    const int band = std::min(5, y / 7);
    for (int x = 0; x < w; ++x) {
      // The last row of a seven-row band takes the next band's colour on alternate pixels: at y 6,
      // even x gets sky[1]. The band < 5 test keeps band + 1 inside the six colours.
      const bool dither = y % 7 == 6 && band < 5 && (x + y) % 2 == 0;
      c.dot(x, y, sky[dither ? band + 1 : band]);
    }
  }
  // Stars high up and the low sun.
  for (int i = 0; i < 40; ++i) {
    // The second argument differs so that x and y are drawn apart; % 16 keeps the stars in the top
    // rows.
    const int x = pixel_hash(i, 1, 7) % w, y = pixel_hash(i, 2, 7) % 16;
    c.dot(x, y, QColor(0xe8, 0xec, 0xf7));
  }
  // Both discs are centred on (125, 25). The hills come afterwards and hide the foot of the sun.
  c.fill(Mask::ellipse(w, h, QRectF(116, 16, 18, 18)), QColor(0xff, 0xd6, 0x6a));
  c.fill(Mask::ellipse(w, h, QRectF(119, 19, 12, 12)), QColor(0xff, 0xe8, 0xa0));
  // Far hills.
  Mask hills = Mask::polygon(w, h,
                             QPolygon({QPoint(60, 44), QPoint(84, 34), QPoint(100, 38), QPoint(126, 31),
                                       QPoint(146, 37), QPoint(160, 35), QPoint(160, 44)}));
  c.fill(hills, QColor(0x3a, 0x3a, 0x5e));
  // The sea, banded, with glints under the sun.
  const QColor sea[] = {QColor(0x2d, 0x8b, 0x90), QColor(0x22, 0x6c, 0x7a), QColor(0x1a, 0x50, 0x64),
                        QColor(0x12, 0x36, 0x4a)};
  for (int y = 44; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The 28 rows of sea make four bands of seven; the cap protects the index if the picture
      // grows taller.
      QColor col = sea[std::min(3, (y - 44) / 7)];
      // Dividing x by 3 gives three neighbouring pixels the same hash, so glints come out as short
      // dashes.
      if (pixel_hash(x / 3, y, 3) % 23 == 0) col = QColor(0x86, 0xd6, 0xc6);
      // Tested last, so gold wins over a pale glint in the columns below the sun.
      if (x > 108 && x < 134 && y % 3 == 0 && pixel_hash(x, y, 5) % 3 == 0) col = QColor(0xf0, 0xc2, 0x4b);
      c.dot(x, y, col);
    }
  // The quay and the pier.
  const Mask quay = Mask::rect(w, h, QRect(0, 40, 58, 10));
  c.shade(quay, stone_tone());
  for (int x = 0; x < 58; x += 6) c.line(x, 41, x, 49, QColor(0x5a, 0x54, 0x52));
  const Mask pier = Mask::rect(w, h, QRect(58, 43, 34, 3));
  c.shade(pier, wood_tone());
  // The posts start right under the deck and reach down over the sea rows.
  for (int x = 62; x < 92; x += 8) c.fill_rect(QRect(x, 46, 2, 8), Palette::WOOD_DARK);
  // The watchtower with its battlements, window and banner.
  Mask tower = Mask::rect(w, h, QRect(16, 12, 20, 28));
  // The parts are joined into one mask before shading, so light and outline follow a single
  // silhouette with no ink between battlements and wall.
  for (int x = 14; x < 38; x += 4) tower = tower.united(Mask::rect(w, h, QRect(x, 8, 3, 4)));
  tower = tower.united(Mask::rect(w, h, QRect(14, 11, 24, 2)));
  c.shade(tower, stone_tone(), 2);
  c.outline_mask(tower, Palette::INK);
  c.fill_rect(QRect(24, 18, 4, 6), QColor(0xff, 0xd6, 0x6a));
  c.fill_rect(QRect(23, 30, 6, 10), Palette::WOOD_DARK);
  c.line(26, 0, 26, 8, Palette::INK);
  const Palette::Team blue = Palette::team(QStringLiteral("blue"));
  c.fill(Mask::polygon(w, h, QPolygon({QPoint(27, 1), QPoint(35, 2), QPoint(32, 4), QPoint(35, 6), QPoint(27, 6)})),
         blue.c);
  // The boat: hull, mast and a red sail.
  const Mask hull = Mask::polygon(w, h, QPolygon({QPoint(96, 48), QPoint(134, 48), QPoint(128, 55), QPoint(101, 55)}));
  c.shade(hull, wood_tone());
  c.outline_mask(hull, Palette::INK);
  c.line(114, 24, 114, 47, Palette::INK);
  const Palette::Team red = Palette::team(QStringLiteral("red"));
  const Mask sail = Mask::polygon(w, h, QPolygon({QPoint(116, 25), QPoint(131, 44), QPoint(116, 44)}));
  c.shade(sail, Tone::of(red.light, red.c, red.dark));
  c.outline_mask(sail, Palette::INK);
  // Its reflection.
  for (int x = 102; x < 128; x += 2) c.dot(x, 57 + (x / 2) % 2, QColor(0x12, 0x36, 0x4a));
  return c.image();
}

// A warden with a lantern on a dock at dusk, painted smoothly (a photo-like
// picture, so JPEG suits it).
QImage NewsArt::dock_warden() {
  const int w = 480, h = 240;
  // A new QImage holds undefined pixels, so the sky and sea fills must together cover it; they
  // meet at y 150. RGB32 has no transparency, which JPEG could not store.
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient sky(0, 0, 0, 150);
  sky.setColorAt(0.0, QColor(0x14, 0x1a, 0x3a));
  sky.setColorAt(0.55, QColor(0x5a, 0x3e, 0x6e));
  sky.setColorAt(1.0, QColor(0xe6, 0x8e, 0x5c));
  p.fillRect(0, 0, w, 150, sky);
  QLinearGradient sea(0, 150, 0, h);
  sea.setColorAt(0.0, QColor(0x3a, 0x5e, 0x7a));
  sea.setColorAt(1.0, QColor(0x0b, 0x10, 0x20));
  p.fillRect(0, 150, w, h - 150, sea);
  // Sun glare on the water.
  for (int i = 0; i < 26; ++i) {
    // The streaks narrow and fade towards the viewer: half goes from 60 to 15 and alpha from 150
    // to 25. The hash pulls each end in by up to 19 pixels.
    const double y = 154 + i * 3.4;
    const double half = 60 - i * 1.8;
    p.setPen(QPen(QColor(0xf0, 0xc2, 0x4b, 150 - i * 5), 1.6));
    p.drawLine(QPointF(330 - half + (pixel_hash(i, 0, 9) % 20), y),
               QPointF(330 + half - (pixel_hash(i, 1, 9) % 20), y));
  }
  // Without this the glare's pen would outline the sun and the shapes after it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xd6, 0x6a));
  p.drawEllipse(QPointF(330, 146), 26, 26);
  // Far dunes.
  QPainterPath dunes;
  dunes.moveTo(0, 150);
  dunes.cubicTo(80, 118, 150, 140, 220, 128);
  dunes.cubicTo(280, 118, 300, 138, 380, 132);
  dunes.cubicTo(430, 128, 460, 140, 480, 136);
  // The base runs two pixels below the horizon, so the dunes overlap the water's edge.
  dunes.lineTo(480, 152);
  dunes.lineTo(0, 152);
  p.setBrush(QColor(0x2a, 0x24, 0x44));
  p.drawPath(dunes);
  // The dock.
  QLinearGradient plank(0, 176, 0, 196);
  plank.setColorAt(0, QColor(0x8e, 0x5a, 0x2e));
  plank.setColorAt(1, QColor(0x4a, 0x2c, 0x16));
  p.setBrush(plank);
  p.drawRect(QRectF(0, 178, 250, 14));
  p.setBrush(QColor(0x3a, 0x24, 0x14));
  for (int x = 20; x < 250; x += 46) p.drawRect(QRectF(x, 190, 8, 50));
  // The warden: cloak, hood, spear, and the lantern's glow.
  QRadialGradient glow(QPointF(150, 128), 70);
  glow.setColorAt(0, QColor(0xff, 0xd6, 0x6a, 170));
  // The same colour at zero alpha, reached at the ellipse's own radius of 70, so the glow ends
  // without a visible rim. It is painted before the cloak and so lies behind the warden.
  glow.setColorAt(1, QColor(0xff, 0xd6, 0x6a, 0));
  p.setBrush(glow);
  p.drawEllipse(QPointF(150, 128), 70, 70);
  QPainterPath cloak;
  // The hem sits at y 178, the top of the dock; both have to move together.
  cloak.moveTo(96, 178);
  cloak.cubicTo(98, 140, 104, 104, 118, 88);
  cloak.cubicTo(126, 78, 140, 78, 146, 90);
  cloak.cubicTo(156, 112, 160, 150, 164, 178);
  cloak.closeSubpath();
  QLinearGradient cloth(96, 80, 164, 178);
  cloth.setColorAt(0, QColor(0x3a, 0x5a, 0x92));
  cloth.setColorAt(1, QColor(0x1d, 0x2a, 0x4d));
  p.setBrush(cloth);
  p.drawPath(cloak);
  p.setBrush(QColor(0x14, 0x1a, 0x30));
  p.drawEllipse(QPointF(130, 94), 11, 12);
  p.setBrush(QColor(0xe0, 0xa4, 0x74));
  // The face is set 3 pixels right and down inside the dark hood, turned towards the lantern.
  p.drawEllipse(QPointF(133, 97), 5, 6);
  p.setPen(QPen(QColor(0x5a, 0x36, 0x1c), 3));
  p.drawLine(QPointF(104, 178), QPointF(92, 52));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xa9, 0xb6, 0xc6));
  p.drawPolygon(QPolygonF({QPointF(92, 52), QPointF(86, 38), QPointF(96, 48)}));
  p.setPen(QPen(QColor(0x1d, 0x12, 0x0a), 2));
  p.drawLine(QPointF(152, 118), QPointF(152, 126));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xe8, 0xa0));
  p.drawRoundedRect(QRectF(146, 126, 12, 15), 3, 3);
  // Painting is closed before the return, so no painter is still attached to the image handed
  // back.
  p.end();
  return img;
}

// The first season's banner: a shield with crossed swords on the night blue of
// the interface, between gold bands.
QImage NewsArt::season() {
  const int w = 360, h = 140;
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient bg(0, 0, w, h);
  bg.setColorAt(0, QColor(0x1f, 0x2a, 0x4d));
  bg.setColorAt(1, QColor(0x0e, 0x13, 0x26));
  p.fillRect(img.rect(), bg);
  for (int i = 0; i < 70; ++i) {
    const QPointF at(pixel_hash(i, 3, 11) % w, pixel_hash(i, 4, 11) % h);
    // Stays in force to the end of the method: no later step sets a pen, so the bands, swords and
    // shield have no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xec, 0xf7, 60 + pixel_hash(i, 5, 11) % 120));
    p.drawEllipse(at, 1.2, 1.2);
  }
  // Gold bands across.
  for (int side = 0; side < 2; ++side) {
    // The bands cover y 22 to 30 and 110 to 118, leaving 22 pixels outside each.
    const double y = side == 0 ? 22 : h - 30;
    QLinearGradient band(0, y, 0, y + 8);
    band.setColorAt(0, QColor(0xff, 0xe0, 0x8a));
    band.setColorAt(1, QColor(0x9a, 0x6a, 0x14));
    p.setBrush(band);
    p.drawRect(QRectF(0, y, w, 8));
  }
  // Crossed swords behind the shield.
  for (int side = -1; side <= 1; side += 2) {
    // The sword is drawn upright around the origin, then turned 40 degrees either way about the
    // picture's centre. Without save and restore the second turn would add to the first.
    p.save();
    p.translate(w / 2.0, h / 2.0);
    p.rotate(side * 40);
    p.setBrush(QColor(0xe6, 0xec, 0xf2));
    p.drawPolygon(QPolygonF({QPointF(-4, -62), QPointF(0, -70), QPointF(4, -62), QPointF(4, 40), QPointF(-4, 40)}));
    p.setBrush(QColor(0xf0, 0xc2, 0x4b));
    p.drawRect(QRectF(-14, 38, 28, 6));
    p.setBrush(QColor(0x5a, 0x36, 0x1c));
    p.drawRect(QRectF(-3, 44, 6, 16));
    p.restore();
  }
  QPainterPath shield;
  const double cx = w / 2.0;
  shield.moveTo(cx - 34, 36);
  shield.lineTo(cx + 34, 36);
  shield.cubicTo(cx + 34, 80, cx + 20, 98, cx, 110);
  shield.cubicTo(cx - 20, 98, cx - 34, 80, cx - 34, 36);
  p.setBrush(QColor(0x9a, 0x6a, 0x14));
  p.drawPath(shield);
  p.save();
  p.translate(cx, 72);
  // Shrinks about (cx, 72) by moving that point to the origin and back, so the blue face leaves a
  // gold rim: half the width goes from 34 to about 29, a rim of nearly 5 pixels.
  p.scale(0.86, 0.86);
  p.translate(-cx, -72);
  QLinearGradient face(cx - 34, 36, cx + 34, 110);
  face.setColorAt(0, QColor(0x5a, 0xa6, 0xec));
  face.setColorAt(1, QColor(0x1d, 0x5a, 0x9c));
  p.setBrush(face);
  p.drawPath(shield);
  p.restore();
  // The numeral one as a gold bar with serifs, drawn rather than typeset.
  p.setBrush(QColor(0xf0, 0xc2, 0x4b));
  p.drawRect(QRectF(cx - 5, 52, 10, 38));
  // The foot overlaps the bar by 4 pixels, so the two read as one shape.
  p.drawRect(QRectF(cx - 12, 86, 24, 6));
  p.drawPolygon(QPolygonF({QPointF(cx - 5, 52), QPointF(cx - 13, 60), QPointF(cx - 5, 62)}));
  p.end();
  return img;
}
