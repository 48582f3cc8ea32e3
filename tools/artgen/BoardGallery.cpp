/*
 * Lays out the rendered board pictures on one wide page and saves it as an image. write() first
 * picks a display scale for each picture and flows the cells into rows, because the page height
 * must be known before the image can be made. It then paints each picture with its grid, regions
 * and points scaled along with it, and closes with a terrain patch for each ground key whose three
 * terrain pictures are present. Items and the path lookup point into the caller's vector, which
 * must outlive the call.
 */
#include "BoardGallery.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PAGE_W = 2400;
constexpr int GAP = 12;
constexpr int LABEL = 16;

const QColor PAGE(0x0e, 0x13, 0x26);
const QColor LABEL_INK(0xc9, 0xd0, 0xe6);
const QColor FRAME_LINE(0x5c, 0xe0, 0xe0, 110);
const QColor REGION_LINE(0xf0, 0xc2, 0x4b, 220);
const QColor FOOT_MARK(0x40, 0xf0, 0xf0);
const QColor POINT_MARK(0xff, 0x50, 0xe0);

void checker(QPainter& p, const QRect& r) {
  p.save();
  p.setClipRect(r);
  for (int y = r.top(); y < r.bottom(); y += 8)
    for (int x = r.left(); x < r.right(); x += 8)
      p.fillRect(x, y, 8, 8, ((x / 8 + y / 8) % 2) ? QColor(0x1a, 0x22, 0x44) : QColor(0x14, 0x1b, 0x36));
  p.restore();
}

// A wide dark stroke goes under the thin coloured one, so the mark shows on light and dark art
// alike.
void cross(QPainter& p, const QPointF& at, const QColor& c, double arm) {
  p.setPen(QPen(QColor(0, 0, 0, 200), 3));
  p.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
  p.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
  p.setPen(QPen(c, 1));
  p.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
  p.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
}

// Whole-step display scale: enlarge small pictures, reduce wide sheets.
double display_scale(const BoardPicture& pic) {
  const int w = pic.art.width, h = pic.art.height;
  if (pic.tile) return 1.0;
  // Frame sheets are halved until the whole row fits between the margins, 2376 px: the foam's 16 x
  // 192 = 3072 px start at 1.0 and end at 0.5, which is 1536 px.
  if (pic.frame) {
    const double per_frame = pic.frame <= 64 ? 2.0 : 1.0;
    double s = per_frame;
    while (w * s > PAGE_W - 2 * GAP) s /= 2;
    return s;
  }
  const int big = std::max(w, h);
  if (big <= 48) return 4.0;
  if (big <= 120) return 2.0;
  if (big > 300) return 0.5;
  return 1.0;
}

struct Item {
  const BoardPicture* pic;
  const QImage* img;
  double scale;
  QSize shown;
};

// A little island patch built from the tiles, so seams and joins show as they
// would on the board: ground blobs round a pond, a plateau strip with its cliff
// face and a stair at either end.
QImage terrain_sample(const QImage& fill, const QImage& blob, const QImage& elevated) {
  const int cols = 10, rows = 7;
  // Land map: '#' land, '.' water.
  const char* land[rows] = {"##########", "##########", "##########", "##########",
                            "####..####", "###....###", "##########"};
  // Squares off the map count as water, so the patch gets edge tiles along its outer border.
  auto is_land = [&](int x, int y) { return x >= 0 && y >= 0 && x < cols && y < rows && land[y][x] == '#'; };
  // Turns two opposite neighbours into a blob column or row: 1 with land on both sides, 0 with
  // land only after, 2 with land only before, 3 with neither. Square (2, 5) has land on its left
  // and the pond on its right, so h is 2; land above and below makes v 1, which picks tile (2, 1).
  auto axis = [](bool low, bool high) { return low && high ? 1 : high ? 0 : low ? 2 : 3; };
  QImage out(cols * 64, rows * 64, QImage::Format_ARGB32);
  out.fill(QColor(0x2d, 0x8b, 0x90));
  QPainter p(&out);
  auto tile = [&](const QImage& sheet, int tx, int ty, int x, int y) {
    p.drawImage(QPoint(x * 64, y * 64), sheet, QRect(tx * 64, ty * 64, 64, 64));
  };
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      if (!is_land(x, y)) continue;
      const int h = axis(is_land(x - 1, y), is_land(x + 1, y)), v = axis(is_land(x, y - 1), is_land(x, y + 1));
      if (h == 1 && v == 1)
        p.drawImage(QPoint(x * 64, y * 64), fill.mirrored((x + y) % 2 == 1, (x * 3 + y) % 4 == 1));
      else
        tile(blob, (x + y) % 3 == 0 && (v == 0 || v == 2) && h == 1 ? (x % 4) : h,
             (x + y) % 3 == 0 && h == 1 && v != 1 ? (v == 0 ? 4 : 5) : v, x, y);
    }
  // Plateau over columns 2..7 on rows 0..1, cliff on row 2, stairs in columns 1 and 8.
  // Row 0 is the north edge with its corners; row 1 the south edge (joined to
  // the stairs at both ends), two squares of it on their varied tiles with the
  // matching cliff face under them; row 2 the cliff face over land.
  for (int x = 2; x <= 7; ++x) {
    // The plateau is painted over the ground tiles, so this loop must follow theirs. Its west
    // corner takes sheet column 5, its east corner 7 and the squares between them 6.
    tile(elevated, 5 + (x == 2 ? 0 : x == 7 ? 2 : 1), 0, x, 0);
    const int variant = x == 4 ? 0 : x == 6 ? 2 : -1;
    tile(elevated, variant >= 0 ? 5 + variant : 6, variant >= 0 ? 7 : 2, x, 1);
    tile(elevated, variant >= 0 ? 5 + variant : 6, variant >= 0 ? 8 : 4, x, 2);
  }
  tile(elevated, 0, 4, 1, 1);
  tile(elevated, 0, 5, 1, 2);
  tile(elevated, 3, 4, 8, 1);
  tile(elevated, 3, 5, 8, 2);
  return out;
}

}  // namespace

bool BoardGallery::write(const QString& file, const std::vector<std::pair<BoardPicture, QImage>>& pictures) {
  std::vector<Item> items;
  for (const auto& [pic, img] : pictures) {
    const double s = display_scale(pic);
    // Rounding up keeps the last pixel of an odd side when it is halved: 321 px at 0.5 shows as
    // 161.
    items.push_back({&pic, &img, s, QSize(int(std::ceil(pic.art.width * s)), int(std::ceil(pic.art.height * s)))});
  }
  // Flow layout: place items left to right, wrapping at the page width.
  std::vector<QRect> cells;
  int x = GAP, y = GAP, row_h = 0;
  for (const Item& it : items) {
    // A narrow picture still gets a cell 150 px wide, which leaves its label room.
    const int w = std::max(it.shown.width(), 150), h = it.shown.height() + LABEL;
    if (x + w > PAGE_W - GAP) {
      x = GAP;
      y += row_h + GAP;
      row_h = 0;
    }
    cells.emplace_back(x, y, w, h);
    x += w + GAP;
    row_h = std::max(row_h, h);
  }
  const int samples_top = y + row_h + GAP * 3;
  QHash<QString, const QImage*> by_path;
  for (const auto& [pic, img] : pictures) by_path.insert(pic.art.path, &img);
  const QStringList keys = BoardArt::ground_keys();
  // Three patches go in a row, rounded up: ten keys need (10 + 2) / 3 = 4 rows. The 7 * 64 in the
  // sheet height is the height of a terrain_sample() picture and must follow its row count.
  const int sample_rows = (int(keys.size()) + 2) / 3;
  QImage sheet(PAGE_W, samples_top + sample_rows * (7 * 64 + LABEL + GAP) + GAP, QImage::Format_ARGB32);
  sheet.fill(PAGE);
  QPainter p(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  p.setFont(font);

  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    const BoardPicture& pic = *it.pic;
    const QRect cell = cells[i];
    const QRect area(cell.left() + (cell.width() - it.shown.width()) / 2, cell.top(), it.shown.width(),
                     it.shown.height());
    checker(p, area);
    // Fast scaling keeps the hard pixel edges of enlarged art; reduced sheets are smoothed so that
    // thin detail is blended, not dropped.
    const QImage shown = it.img->scaled(it.shown, Qt::IgnoreAspectRatio,
                                        it.scale >= 1 ? Qt::FastTransformation : Qt::SmoothTransformation);
    p.drawImage(area.topLeft(), shown);
    p.save();
    p.translate(area.topLeft());
    // Frame and tile grids.
    const int step = pic.frame ? pic.frame : pic.tile;
    // A picture with neither frames nor tiles has step 0, and the line loops would then never
    // advance.
    if (step) {
      p.setPen(QPen(FRAME_LINE, 1));
      for (int fx = step; fx < pic.art.width; fx += step)
        p.drawLine(QPointF(fx * it.scale, 0), QPointF(fx * it.scale, it.shown.height()));
      if (pic.tile)
        for (int fy = step; fy < pic.art.height; fy += step)
          p.drawLine(QPointF(0, fy * it.scale), QPointF(it.shown.width(), fy * it.scale));
      if (pic.frame) {
        p.setPen(LABEL_INK);
        for (int f = 0; f * step < pic.art.width; ++f)
          p.drawText(QPointF(f * step * it.scale + 3, 12), QString::number(f));
      }
    }
    // Regions, feet and points, repeated in every frame of a sheet.
    const int frames = pic.frame ? std::max(1, pic.art.width / pic.frame) : 1;
    // A region narrower than the frame is repeated in each one, as the foam's 64 px region is in
    // its 16 frames of 192 px; a wider one is drawn once.
    for (int f = 0; f < frames; ++f) {
      const QPointF shift(f * pic.frame, 0);
      p.setPen(QPen(REGION_LINE, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      for (const QRectF& r : pic.regions)
        if (f == 0 || !pic.frame || r.width() < pic.frame)
          p.drawRect(QRectF((r.topLeft() + shift) * it.scale, r.size() * it.scale));
      for (const QPointF& foot : pic.feet) cross(p, (foot + shift) * it.scale, FOOT_MARK, 5);
      for (const QPointF& pt : pic.points) cross(p, (pt + shift) * it.scale, POINT_MARK, 3);
    }
    p.restore();
    p.setPen(LABEL_INK);
    const QString name = pic.art.path.section('/', -2);
    p.drawText(QRect(cell.left(), cell.bottom() - LABEL + 2, cell.width(), LABEL), Qt::AlignHCenter | Qt::AlignTop,
               QString("%1 %2x%3").arg(name).arg(pic.art.width).arg(pic.art.height) +
                   (frames > 1 ? QString(" ·%1f").arg(frames) : QString()));
  }

  // One island patch per ground key.
  for (int k = 0; k < keys.size(); ++k) {
    const QString& key = keys[k];
    // The names must be spelt as BoardArt::pictures() spells them, or the lookup finds nothing:
    // `dirt` is filed as fill_dirt, `grass_a` under its own name.
    const QString fill_name = key.startsWith("grass") || key.startsWith("cobble") ? key : "fill_" + key;
    const QImage* fill = by_path.value("assets/duneholme/terrain/" + fill_name + ".png");
    const QImage* blob = by_path.value("assets/duneholme/terrain/blob_" + key + ".png");
    const QImage* elevated = by_path.value("assets/duneholme/terrain/elevated_" + key + ".png");
    // A key that lacks one of its pictures leaves its place empty, since positions come from `k`.
    if (!fill || !blob || !elevated) continue;
    const QImage sample = terrain_sample(*fill, *blob, *elevated);
    const QPoint at(GAP + (k % 3) * (sample.width() + 3 * GAP),
                    samples_top + (k / 3) * (sample.height() + LABEL + GAP));
    p.drawImage(at, sample);
    p.setPen(LABEL_INK);
    p.drawText(QRect(at.x(), at.y() + sample.height(), sample.width(), LABEL), Qt::AlignHCenter | Qt::AlignTop,
               "island patch: " + key);
  }
  // Painting ends before the image is saved. The result is that of the save alone, so a folder
  // that can't be made shows up there as false.
  p.end();
  QDir().mkpath(QFileInfo(file).absolutePath());
  return sheet.save(file);
}
