// The packaged stand-in files: every path resolves from the resources at the size
// the interface slices it by, the parts the interface relies on are opaque (or
// clear), the faces load with their families and weights, and the sounds have
// their lengths.

#include "AssetsProbe.h"

#include <QAudioDecoder>
#include <QDataStream>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>

class TestAssets : public QObject {
  Q_OBJECT

private slots:
  void resources_survive_a_static_link();
  void picture_sizes_data();
  void picture_sizes();
  void opaque_regions_data();
  void opaque_regions();
  void clear_regions_data();
  void clear_regions();
  void portraits_sit_inside_their_region_data();
  void portraits_sit_inside_their_region();
  void team_portraits_differ_in_colour_only_data();
  void team_portraits_differ_in_colour_only();
  void middle_slices_tile_without_seams_data();
  void middle_slices_tile_without_seams();
  void fonts_load_with_family_and_weight_data();
  void fonts_load_with_family_and_weight();
  void display_face_covers_accented_names();
  void symbol_face_covers_the_interface_symbols();
  void number_face_is_an_eight_pixel_grid_data();
  void number_face_is_an_eight_pixel_grid();
  void licence_texts_data();
  void licence_texts();
  void click_is_short();
  void music_decodes_to_its_length_data();
  void music_decodes_to_its_length();

  void board_pictures_data();
  void board_pictures();
  void figures_stand_on_their_feet_data();
  void figures_stand_on_their_feet();
  void board_pictures_keep_clear_corners_data();
  void board_pictures_keep_clear_corners();
  void terrain_tiles_data();
  void terrain_tiles();
  void effect_sheets_data();
  void effect_sheets();
  void shadow_and_foam_leave_room();
};

static QImage load(const QString& path) {
  QImage img(QStringLiteral(":/") + path);
  return img.convertToFormat(QImage::Format_ARGB32);
}

// Share of pixels in `r` whose alpha is at least `alpha`.
static double opaque_share(const QImage& img, const QRect& r, int alpha = 128) {
  int hit = 0, all = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      ++all;
      if (qAlpha(img.pixel(x, y)) >= alpha) ++hit;
    }
  return all ? double(hit) / all : 0.0;
}

// The twelve portraits: the game's own for dragon, mage and bluff, the pack's names
// for knight (warrior), militia (lancer) and archer.
static QStringList portrait_paths() {
  QStringList out;
  for (const QString team : {"blue", "red"}) {
    for (const char* type : {"dragon", "mage", "bluff"})
      out << QString("assets/duneholme/avatars/%1_%2.png").arg(type, team);
    for (const char* sheet : {"warrior", "lancer", "archer"})
      out << QString("assets/tiny-swords/avatars/%1_%2.png").arg(team, sheet);
  }
  return out;
}

static const QRect AVATAR_REGION(20, 27, 201, 188);

void TestAssets::resources_survive_a_static_link() {
  QVERIFY(AssetsProbe::has(":/assets/ui/modals/ribbon.png"));
  QVERIFY(QFile::exists(QStringLiteral(":/assets/fonts/Barlow-Medium.ttf")));
}

void TestAssets::picture_sizes_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QSize>("size");
  // Ribbons: a 128-high source with 128-wide caps and one middle tile.
  QTest::newRow("ribbon") << "assets/ui/modals/ribbon.png" << QSize(384, 128);
  QTest::newRow("ribbon red") << "assets/ui/modals/ribbon_red.png" << QSize(384, 128);
  // Sheets: slices 192/64/192/128 (192 at the foot with tails) around a 128 x 64 middle.
  QTest::newRow("panel") << "assets/ui/modals/panel.png" << QSize(512, 256);
  QTest::newRow("panel tails") << "assets/ui/modals/panel_tails.png" << QSize(512, 320);
  for (const char* cursor : {"arrow", "pointer", "forbidden", "target"})
    QTest::newRow(cursor) << QString("assets/ui/cursors/%1.png").arg(cursor) << QSize(64, 64);
  QTest::newRow("crest") << "assets/ui/duneholme-crest.png" << QSize(128, 144);
  QTest::newRow("banner board") << "assets/ui/banner_board.png" << QSize(480, 210);
  QTest::newRow("victory emblem") << "assets/ui/modals/swords_crossed.png" << QSize(300, 300);
  QTest::newRow("defeat emblem") << "assets/ui/modals/sword_broken.png" << QSize(380, 200);
  QTest::newRow("hero skirmish") << "assets/ui/heroes/hero_skirmish.png" << QSize(320, 80);
  QTest::newRow("hero tutorial") << "assets/ui/heroes/hero_tutorial.png" << QSize(320, 80);
  for (const QString& path : portrait_paths()) QTest::newRow(qPrintable(path)) << path << QSize(256, 256);
  for (const char* type : {"archer", "knight", "mage", "militia", "bluff"})
    QTest::newRow(type) << QString("assets/cards/%1.png").arg(type) << QSize(256, 256);
  for (const char* kind : {"castle", "tower"})
    QTest::newRow(kind) << QString("assets/structures/%1.jpg").arg(kind) << QSize(256, 256);
}

void TestAssets::picture_sizes() {
  QFETCH(QString, path);
  QFETCH(QSize, size);
  const QImage img = load(path);
  QVERIFY2(!img.isNull(), qPrintable(path));
  QCOMPARE(img.size(), size);
}

void TestAssets::opaque_regions_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QRect>("region");
  QTest::addColumn<double>("least_share");
  // The ribbon's middle tile carries the text: its band must be solid all across.
  QTest::newRow("ribbon band") << "assets/ui/modals/ribbon.png" << QRect(128, 32, 128, 64) << 1.0;
  QTest::newRow("red ribbon band") << "assets/ui/modals/ribbon_red.png" << QRect(128, 32, 128, 64) << 1.0;
  // The sheet's tiled middle lies under the content.
  QTest::newRow("panel middle") << "assets/ui/modals/panel.png" << QRect(192, 64, 128, 64) << 1.0;
  QTest::newRow("tails middle") << "assets/ui/modals/panel_tails.png" << QRect(192, 64, 128, 64) << 1.0;
  // Content reaches into the slices by the sheet's inner margins (56 at the sides and top).
  QTest::newRow("panel under the margins") << "assets/ui/modals/panel.png" << QRect(56, 56, 400, 100) << 1.0;
  // ... and at the foot by 92 on the plain sheet, 150 on the sheet with tails.
  QTest::newRow("panel content area") << "assets/ui/modals/panel.png" << QRect(56, 56, 400, 256 - 56 - 92) << 1.0;
  QTest::newRow("tails content area") << "assets/ui/modals/panel_tails.png" << QRect(56, 56, 400, 320 - 56 - 150)
                                      << 1.0;
  // The crest menu button reacts where alpha >= 0.5: its body must be solid.
  QTest::newRow("crest body") << "assets/ui/duneholme-crest.png" << QRect(24, 36, 80, 64) << 1.0;
  // Each cursor's working point is a drawn pixel.
  QTest::newRow("arrow tip") << "assets/ui/cursors/arrow.png" << QRect(22, 17, 1, 1) << 1.0;
  QTest::newRow("pointer tip") << "assets/ui/cursors/pointer.png" << QRect(23, 17, 1, 1) << 1.0;
  QTest::newRow("forbidden middle") << "assets/ui/cursors/forbidden.png" << QRect(31, 30, 1, 1) << 1.0;
  QTest::newRow("target middle") << "assets/ui/cursors/target.png" << QRect(31, 31, 1, 1) << 1.0;
  // Pictures shown covering a box are opaque throughout.
  QTest::newRow("banner board") << "assets/ui/banner_board.png" << QRect(0, 0, 480, 210) << 1.0;
  QTest::newRow("hero skirmish") << "assets/ui/heroes/hero_skirmish.png" << QRect(0, 0, 320, 80) << 1.0;
  QTest::newRow("hero tutorial") << "assets/ui/heroes/hero_tutorial.png" << QRect(0, 0, 320, 80) << 1.0;
  for (const char* type : {"archer", "knight", "mage", "militia", "bluff"})
    QTest::newRow(type) << QString("assets/cards/%1.png").arg(type) << QRect(0, 0, 256, 256) << 1.0;
  for (const char* kind : {"castle", "tower"})
    QTest::newRow(kind) << QString("assets/structures/%1.jpg").arg(kind) << QRect(0, 0, 256, 256) << 1.0;
  // The emblems cast a silhouette shadow: they need a real body, not a few lines.
  QTest::newRow("victory emblem") << "assets/ui/modals/swords_crossed.png" << QRect(0, 0, 300, 300) << 0.15;
  QTest::newRow("defeat emblem") << "assets/ui/modals/sword_broken.png" << QRect(0, 0, 380, 200) << 0.15;
}

void TestAssets::opaque_regions() {
  QFETCH(QString, path);
  QFETCH(QRect, region);
  QFETCH(double, least_share);
  const QImage img = load(path);
  QVERIFY(img.rect().contains(region));
  QVERIFY2(opaque_share(img, region) >= least_share, qPrintable(QString::number(opaque_share(img, region))));
}

void TestAssets::clear_regions_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QRect>("region");
  // Shapes, not boxes: the corners around each shape stay transparent.
  QTest::newRow("ribbon corner") << "assets/ui/modals/ribbon.png" << QRect(0, 0, 24, 16);
  QTest::newRow("ribbon notch") << "assets/ui/modals/ribbon.png" << QRect(0, 76, 8, 8);
  QTest::newRow("panel corner") << "assets/ui/modals/panel.png" << QRect(0, 0, 4, 4);
  QTest::newRow("tails between the tails") << "assets/ui/modals/panel_tails.png" << QRect(160, 300, 192, 20);
  // The crest's transparent corners must let clicks through to the board.
  QTest::newRow("crest top left") << "assets/ui/duneholme-crest.png" << QRect(0, 0, 10, 24);
  QTest::newRow("crest top right") << "assets/ui/duneholme-crest.png" << QRect(118, 0, 10, 24);
  QTest::newRow("crest bottom left") << "assets/ui/duneholme-crest.png" << QRect(0, 124, 24, 20);
  QTest::newRow("crest bottom right") << "assets/ui/duneholme-crest.png" << QRect(104, 124, 24, 20);
  QTest::newRow("victory corner") << "assets/ui/modals/swords_crossed.png" << QRect(0, 0, 30, 30);
  QTest::newRow("defeat corner") << "assets/ui/modals/sword_broken.png" << QRect(340, 0, 40, 40);
  QTest::newRow("arrow above its tip") << "assets/ui/cursors/arrow.png" << QRect(0, 0, 64, 14);
  for (const QString& path : portrait_paths()) QTest::newRow(qPrintable(path)) << path << QRect(0, 0, 12, 12);
}

void TestAssets::clear_regions() {
  QFETCH(QString, path);
  QFETCH(QRect, region);
  const QImage img = load(path);
  QVERIFY(img.rect().contains(region));
  QCOMPARE(opaque_share(img, region, 1), 0.0);
}

void TestAssets::portraits_sit_inside_their_region_data() {
  QTest::addColumn<QString>("path");
  for (const QString& path : portrait_paths()) QTest::newRow(qPrintable(path)) << path;
}

// The interface shows only the region: the figure must fill it well and keep to it,
// so no portrait loses its head or shows an empty well.
void TestAssets::portraits_sit_inside_their_region() {
  QFETCH(QString, path);
  const QImage img = load(path);
  const double inside = opaque_share(img, AVATAR_REGION);
  QVERIFY2(inside > 0.4, qPrintable(QString::number(inside)));
  // Only the bust's shoulders may run on below the region; above it and at its
  // sides (hat tips, horns, weapons) next to nothing may be cut off.
  const QRect above(0, 0, 256, AVATAR_REGION.top());
  const QRect left(0, 0, AVATAR_REGION.left(), AVATAR_REGION.bottom());
  const QRect right(AVATAR_REGION.right() + 1, 0, 256 - AVATAR_REGION.right() - 1, AVATAR_REGION.bottom());
  double lost = 0;
  for (const QRect& r : {above, left, right}) lost += opaque_share(img, r) * r.width() * r.height();
  const double shown = inside * AVATAR_REGION.width() * AVATAR_REGION.height();
  QVERIFY2(lost / shown < 0.02, qPrintable(QString::number(lost / shown)));
  // The head stands in the upper half of the region.
  QVERIFY(opaque_share(img, QRect(90, 60, 80, 60)) > 0.8);
}

void TestAssets::team_portraits_differ_in_colour_only_data() {
  QTest::addColumn<QString>("blue");
  QTest::addColumn<QString>("red");
  const QStringList all = portrait_paths();
  for (int i = 0; i < 6; ++i) QTest::newRow(qPrintable(all[i])) << all[i] << all[i + 6];
}

// A unit is told by its silhouette and its side by its colours: both teams'
// portraits share one shape, and their colours differ.
void TestAssets::team_portraits_differ_in_colour_only() {
  QFETCH(QString, blue);
  QFETCH(QString, red);
  const QImage a = load(blue), b = load(red);
  int shape_differs = 0, colour_differs = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const bool oa = qAlpha(a.pixel(x, y)) > 0, ob = qAlpha(b.pixel(x, y)) > 0;
      shape_differs += oa != ob;
      colour_differs += oa && ob && a.pixel(x, y) != b.pixel(x, y);
    }
  QCOMPARE(shape_differs, 0);
  QVERIFY(colour_differs > 2000);
}

void TestAssets::middle_slices_tile_without_seams_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QRect>("middle");
  QTest::addColumn<bool>("vertical");
  QTest::newRow("ribbon") << "assets/ui/modals/ribbon.png" << QRect(128, 0, 128, 128) << false;
  QTest::newRow("ribbon red") << "assets/ui/modals/ribbon_red.png" << QRect(128, 0, 128, 128) << false;
  QTest::newRow("panel across") << "assets/ui/modals/panel.png" << QRect(192, 0, 128, 256) << false;
  QTest::newRow("panel down") << "assets/ui/modals/panel.png" << QRect(0, 64, 512, 64) << true;
  QTest::newRow("tails across") << "assets/ui/modals/panel_tails.png" << QRect(192, 0, 128, 320) << false;
  QTest::newRow("tails down") << "assets/ui/modals/panel_tails.png" << QRect(0, 64, 512, 64) << true;
}

// A tiled middle joins its own far edge: the first row or column of the slice must
// continue from the last as smoothly as the slice continues from the cap before it.
void TestAssets::middle_slices_tile_without_seams() {
  QFETCH(QString, path);
  QFETCH(QRect, middle);
  QFETCH(bool, vertical);
  const QImage img = load(path);
  auto line = [&](int i) {
    QList<QRgb> px;
    const int n = vertical ? middle.width() : middle.height();
    for (int k = 0; k < n; ++k) px << (vertical ? img.pixel(middle.left() + k, i) : img.pixel(i, middle.top() + k));
    return px;
  };
  const int first = vertical ? middle.top() : middle.left();
  const int last = vertical ? middle.bottom() : middle.right();
  // What lies just before the slice (end of the cap) must match what lies just
  // before its start when tiled (its own last line), and likewise after it.
  QCOMPARE(line(last), line(first - 1));
  QCOMPARE(line(first), line(last + 1));
}

void TestAssets::fonts_load_with_family_and_weight_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("weight");
  QTest::newRow("body") << "assets/fonts/Barlow-Medium.ttf"
                        << "Barlow" << 500;
  QTest::newRow("body semibold") << "assets/fonts/Barlow-SemiBold.ttf"
                                 << "Barlow" << 600;
  QTest::newRow("body bold") << "assets/fonts/Barlow-Bold.ttf"
                             << "Barlow" << 700;
  QTest::newRow("display 400") << "assets/fonts/PixelifySans[wght].ttf"
                               << "Pixelify Sans" << 400;
  QTest::newRow("display 600") << "assets/fonts/PixelifySans-SemiBold.ttf"
                               << "Pixelify Sans" << 600;
  QTest::newRow("display 700") << "assets/fonts/PixelifySans-Bold.ttf"
                               << "Pixelify Sans" << 700;
  QTest::newRow("symbols") << "assets/fonts/DuneholmeSymbols-Regular.ttf"
                           << "Duneholme Symbols" << 400;
  QTest::newRow("numbers") << "assets/fonts/PixelOperator8-Bold.ttf"
                           << "Duneholme Numbers" << 700;
}

void TestAssets::fonts_load_with_family_and_weight() {
  QFETCH(QString, path);
  QFETCH(QString, family);
  QFETCH(int, weight);
  const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/") + path);
  QVERIFY2(id >= 0, qPrintable(path));
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  QVERIFY(!families.isEmpty());
  QCOMPARE(families.first(), family);
  // The face is found again by family and weight, as the interface asks for it.
  QFont font(family);
  font.setWeight(QFont::Weight(weight));
  font.setPixelSize(16);
  const QRawFont raw = QRawFont::fromFont(font);
  QCOMPARE(raw.familyName(), family);
  QCOMPARE(int(raw.weight()), weight);
}

void TestAssets::display_face_covers_accented_names() {
  QFile f(QStringLiteral(":/assets/fonts/PixelifySans-Bold.ttf"));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QRawFont raw(f.readAll(), 16);
  // Player names are drawn in the display face: Latin Extended letters included.
  for (const QChar ch : QStringLiteral("AzÉéÅøŁłŠšŽžŐő…·"))
    QVERIFY2(raw.supportsCharacter(ch), qPrintable(QString(ch)));
}

void TestAssets::symbol_face_covers_the_interface_symbols() {
  QFile f(QStringLiteral(":/assets/fonts/DuneholmeSymbols-Regular.ttf"));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QRawFont raw(f.readAll(), 16);
  QVERIFY(raw.isValid());
  // The marks of the interface's own texts: "Discard ▸", "← Back", "✓ Done", "More ▾",
  // "Less ▴", "Watched −%d", "Watched · dies", "×%d", "Waiting…", the fold marks and dashes.
  const QString symbols = QStringLiteral("▸←→✓▾▴▼−·×…–—•✕⚔‹›");
  for (const QChar ch : symbols) QVERIFY2(raw.supportsCharacter(ch), qPrintable(QString(ch)));
  QVERIFY(!raw.supportsCharacter(QChar(u'A')));  // a fallback face, not a text face
}

void TestAssets::number_face_is_an_eight_pixel_grid_data() {
  QTest::addColumn<int>("px");
  QTest::newRow("8") << 8;
  QTest::newRow("16") << 16;
  QTest::newRow("24") << 24;
  QTest::newRow("32") << 32;
}

// Drawn at a multiple of 8 px, a digit stands 7 grid pixels high and every pixel
// is either ink or empty: the face stays crisp without oversampling.
void TestAssets::number_face_is_an_eight_pixel_grid() {
  QFETCH(int, px);
  QFile f(QStringLiteral(":/assets/fonts/PixelOperator8-Bold.ttf"));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QRawFont raw(f.readAll(), px);
  QVERIFY(raw.isValid());
  for (const QChar ch : QStringLiteral("0123456789+-/")) { QVERIFY(raw.supportsCharacter(ch)); }
  const quint32 glyph = raw.glyphIndexesForString(QStringLiteral("0")).value(0);
  const QImage img = raw.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
  int top = img.height(), bottom = -1, partial = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const int a = img.constScanLine(y)[x];
      if (a > 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      if (a > 16 && a < 239) ++partial;
    }
  QCOMPARE(bottom - top + 1, 7 * px / 8);
  QCOMPARE(partial, 0);
}

void TestAssets::licence_texts_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("copyright");
  QTest::newRow("pixelify") << "assets/fonts/OFL.txt"
                            << "Pixelify Sans Project Authors";
  QTest::newRow("barlow") << "assets/fonts/OFL-Barlow.txt"
                          << "Barlow Project Authors";
  QTest::newRow("noto") << "assets/fonts/OFL-Noto.txt"
                        << "Google";
}

void TestAssets::licence_texts() {
  QFETCH(QString, path);
  QFETCH(QString, copyright);
  QFile f(QStringLiteral(":/") + path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  QVERIFY(text.startsWith(QStringLiteral("Copyright")));
  QVERIFY(text.contains(copyright));
  QVERIFY(text.contains(QStringLiteral("SIL OPEN FONT LICENSE Version 1.1")));
  // Paragraphs are split at blank lines by the credits page.
  QVERIFY(text.count(QStringLiteral("\n\n")) >= 10);
}

void TestAssets::click_is_short() {
  QFile f(QStringLiteral(":/assets/sfx/ui_click.wav"));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray wav = f.readAll();
  QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE");
  // Read through a stream, after a size check: a cut file must fail here, not
  // read past its end (and GCC's bounds check under the sanitizers cannot see
  // through the raw pointer sums).
  QVERIFY(wav.size() >= 44);
  QDataStream header(wav);
  header.setByteOrder(QDataStream::LittleEndian);
  quint32 byte_rate = 0, data_bytes = 0;
  header.skipRawData(28);
  header >> byte_rate;
  header.skipRawData(8);
  header >> data_bytes;
  const double ms = 1000.0 * data_bytes / byte_rate;
  QVERIFY2(ms > 10 && ms < 100, qPrintable(QString::number(ms)));
}

void TestAssets::music_decodes_to_its_length_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<double>("seconds");
  QTest::newRow("title") << "title" << 32.0;
  QTest::newRow("opening") << "opening" << 24.0;
  QTest::newRow("tension") << "tension" << 28.0;
  QTest::newRow("siege") << "siege" << 20.0;
}

void TestAssets::music_decodes_to_its_length() {
  QFETCH(QString, key);
  QFETCH(double, seconds);
  QFile file(QStringLiteral(":/assets/music/%1.mp3").arg(key));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QAudioDecoder decoder;
  decoder.setSourceDevice(&file);
  qint64 frames = 0;
  int rate = 0;
  double peak = 0;
  connect(&decoder, &QAudioDecoder::bufferReady, this, [&] {
    const QAudioBuffer buf = decoder.read();
    frames += buf.frameCount();
    rate = buf.format().sampleRate();
    for (qsizetype i = 0; i < buf.sampleCount(); ++i)
      peak = std::max(peak, double(std::abs(buf.format().normalizedSampleValue(buf.constData<char>() +
                                                                               i * buf.format().bytesPerSample()))));
  });
  QSignalSpy finished(&decoder, &QAudioDecoder::finished);
  QSignalSpy failed(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error));
  decoder.start();
  QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0 || failed.count() > 0, 20000);
  QCOMPARE(failed.count(), 0);
  QVERIFY(rate > 0);
  // The encoder pads a few milliseconds at both ends; the loop itself is whole bars.
  QVERIFY2(std::abs(double(frames) / rate - seconds) < 0.2, qPrintable(QString::number(double(frames) / rate)));
  QVERIFY(peak > 0.3);  // audible, not silence
}

// ---- Board pictures ------------------------------------------------------------------

namespace {

struct BoardPicture {
  QString path;
  QSize size;
  int frame = 0;   // side of a sheet's square frames, 0 for a single picture
  int frames = 0;  // how many whole frames the sheet holds
};

const QStringList TEAMS = {"blue", "red"};
const QStringList GROUND_KEYS = {"grass_a", "grass_b",      "cobble_a",     "cobble_b", "dirt_cracked_a",
                                 "dirt",    "dirt_crack_a", "dirt_crack_b", "sand_a",   "sand_b"};

QString fill_name(const QString& key) {
  return key.startsWith("grass") || key.startsWith("cobble") ? key : "fill_" + key;
}

// Every board picture with the size and frames the board reads of it.
QList<BoardPicture> all_board_pictures() {
  QList<BoardPicture> out;
  for (const QString& team : TEAMS) {
    out.append({"assets/tiny-swords/units/" + team + "_warrior_idle.png", {192, 192}, 192, 1});
    out.append({"assets/tiny-swords/units/" + team + "_lancer_idle.png", {320, 320}, 320, 1});
    out.append({"assets/tiny-swords/units/" + team + "_archer_idle.png", {192, 192}, 192, 1});
    out.append({"assets/duneholme/units/dragon_" + team + ".png", {104, 100}});
    out.append({"assets/duneholme/units/mage_" + team + ".png", {59, 76}});
    out.append({"assets/duneholme/units/base_" + team + ".png", {40, 16}});
    out.append({"assets/duneholme/units/base_" + team + "_large.png", {60, 24}});
    out.append({"assets/duneholme/structures/castle_" + team + ".png", {225, 144}});
    out.append({"assets/duneholme/structures/castle_" + team + "_ruin.png", {180, team == "red" ? 108 : 120}});
    out.append({"assets/duneholme/structures/tower_" + team + ".png", {88, 132}});
    out.append({"assets/duneholme/structures/tower_" + team + "_broken.png", {112, 140}});
    out.append({"assets/duneholme/structures/tower_" + team + "_ruin.png", {112, 140}});
  }
  out.append({"assets/duneholme/units/shade1.png", {28, 42}});
  out.append({"assets/duneholme/units/shade2.png", {26, 42}});
  out.append({"assets/tiny-swords/terrain/shadow.png", {192, 192}});
  out.append({"assets/tiny-swords/terrain/water_foam.png", {3072, 192}, 192, 16});
  for (int size = 1; size <= 3; ++size)
    out.append({QString("assets/tiny-swords/fx/Fire_0%1.png").arg(size), {512, 64}, 64, 8});
  for (int which = 1; which <= 2; ++which)
    out.append({QString("assets/tiny-swords/fx/Explosion_0%1.png").arg(which), {1536, 192}, 192, 8});
  out.append({"assets/tiny-swords/fx/Dust_01.png", {512, 64}, 64, 8});
  out.append({"assets/tiny-swords/fx/Dust_02.png", {640, 64}, 64, 10});
  for (const QString& key : GROUND_KEYS) {
    out.append({"assets/duneholme/terrain/" + fill_name(key) + ".png", {64, 64}});
    out.append({"assets/duneholme/terrain/blob_" + key + ".png", {256, 512}});
    out.append({"assets/duneholme/terrain/elevated_" + key + ".png", {576, 704}});
  }
  const std::pair<const char*, QSize> decor[] = {
      {"tree", {64, 96}},        {"tree_pair_a", {126, 126}}, {"tree_pair_b", {126, 126}}, {"tree_tall", {96, 156}},
      {"bush_a", {48, 40}},      {"bush_b", {48, 40}},        {"bush_c", {48, 40}},        {"bush_round", {48, 40}},
      {"cactus_a", {40, 56}},    {"cactus_b", {40, 56}},      {"rock", {40, 32}},          {"rocks_small", {40, 24}},
      {"rock_pile", {66, 48}},   {"mushrooms_a", {48, 40}},   {"mushrooms_b", {48, 40}},   {"mushrooms_c", {48, 40}},
      {"mushrooms_d", {48, 40}}, {"column", {48, 112}},       {"column_broken", {48, 80}}, {"column_stump", {48, 48}},
      {"arch_a", {128, 112}},    {"arch_b", {128, 112}},      {"bones", {64, 32}},         {"skull", {48, 40}}};
  for (const auto& [name, size] : decor) out.append({QString("assets/duneholme/decor/%1.png").arg(name), size});
  const std::pair<const char*, QSize> water[] = {
      {"boat_wreck_a", {96, 64}}, {"boat_wreck_b", {128, 80}}, {"rowing_boat", {96, 48}}, {"boat_duck", {64, 48}},
      {"crystals", {96, 96}},     {"duck_a", {32, 32}},        {"duck_b", {32, 32}},      {"duck_hat_a", {32, 32}},
      {"duck_hat_b", {32, 32}},   {"pond", {160, 96}}};
  for (const auto& [name, size] : water) out.append({QString("assets/duneholme/water/%1.png").arg(name), size});
  for (const char* letter : {"a", "b", "c", "d"})
    out.append({QString("assets/duneholme/wall/fence_%1.png").arg(letter), {54, 40}});
  for (const char* house : {"house_blue_1", "house_blue_2", "house_brown_1", "house_brown_2", "house_green_1",
                            "house_red_1", "house_red_2", "house_red_3"}) {
    out.append({QString("assets/duneholme/village/%1.png").arg(house), {64, 80}});
    out.append({QString("assets/duneholme/village/%1_ruin.png").arg(house), {64, 80}});
  }
  for (const char* name : {"forge", "forge_ruin"})
    out.append({QString("assets/duneholme/village/%1.png").arg(name), {80, 72}});
  for (const char* name : {"market_a", "market_b", "market_a_ruin"})
    out.append({QString("assets/duneholme/village/%1.png").arg(name), {80, 64}});
  for (const char* name : {"lighthouse_1", "lighthouse_1_ruin", "lighthouse_2", "lighthouse_2_ruin"})
    out.append({QString("assets/duneholme/village/%1.png").arg(name), {48, 112}});
  for (const char* name : {"house3_blue", "house3_red"})
    out.append({QString("assets/duneholme/village/%1.png").arg(name), {240, 260}});
  for (const char* name : {"house_ruin_a", "house_ruin_b"})
    out.append({QString("assets/duneholme/village/%1.png").arg(name), {96, 72}});
  for (const char* name : {"monastery_blue", "monastery_red"})
    out.append({QString("assets/duneholme/village/%1.png").arg(name), {360, 400}});
  return out;
}

}  // namespace

void TestAssets::board_pictures_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("frame");
  QTest::addColumn<int>("frames");
  // The 134 files of the board: figures, bases, shadow and foam, effects,
  // terrain, scenery, fences, structures and the 31 village pictures.
  for (const BoardPicture& p : all_board_pictures())
    QTest::newRow(qPrintable(p.path)) << p.path << p.size << p.frame << p.frames;
}

// Each board picture loads at its size; a sheet is one row of square frames
// and holds exactly its frame count.
void TestAssets::board_pictures() {
  QFETCH(QString, path);
  QFETCH(QSize, size);
  QFETCH(int, frame);
  QFETCH(int, frames);
  const QImage img = load(path);
  QVERIFY2(!img.isNull(), qPrintable(path));
  QCOMPARE(img.size(), size);
  if (frame) {
    QCOMPARE(img.height(), frame);
    QCOMPARE(img.width() / frame, frames);
    QCOMPARE(img.width() % frame, 0);
  }
}

void TestAssets::figures_stand_on_their_feet_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QPointF>("foot");
  QTest::addColumn<int>("sink");  // how far a foundation may reach into the ground
  for (const QString& team : TEAMS) {
    // Pack sheets: the region's corner plus the foot inside the region.
    QTest::newRow(qPrintable(team + " warrior"))
        << "assets/tiny-swords/units/" + team + "_warrior_idle.png" << QPointF(48 + 50, 45 + 83) << 2;
    QTest::newRow(qPrintable(team + " lancer"))
        << "assets/tiny-swords/units/" + team + "_lancer_idle.png" << QPointF(85 + 72, 42 + 151) << 2;
    QTest::newRow(qPrintable(team + " archer"))
        << "assets/tiny-swords/units/" + team + "_archer_idle.png" << QPointF(48 + 48, 44 + 85) << 2;
    QTest::newRow(qPrintable(team + " dragon"))
        << "assets/duneholme/units/dragon_" + team + ".png" << (team == "red" ? QPointF(50, 98) : QPointF(54, 98)) << 2;
    QTest::newRow(qPrintable(team + " mage"))
        << "assets/duneholme/units/mage_" + team + ".png" << QPointF(29.5, 74) << 2;
    QTest::newRow(qPrintable(team + " tower"))
        << "assets/duneholme/structures/tower_" + team + ".png" << QPointF(44, 129) << 4;
    QTest::newRow(qPrintable(team + " broken tower"))
        << "assets/duneholme/structures/tower_" + team + "_broken.png" << QPointF(56, 136) << 4;
    QTest::newRow(qPrintable(team + " tower ruin"))
        << "assets/duneholme/structures/tower_" + team + "_ruin.png" << QPointF(56, 136) << 4;
    QTest::newRow(qPrintable(team + " castle ruin")) << "assets/duneholme/structures/castle_" + team + "_ruin.png"
                                                     << (team == "red" ? QPointF(90, 105) : QPointF(90, 117)) << 4;
  }
  QTest::newRow("shade 1") << "assets/duneholme/units/shade1.png" << QPointF(14, 41) << 2;
  QTest::newRow("shade 2") << "assets/duneholme/units/shade2.png" << QPointF(13, 41) << 2;
}

// The lowest solid row of a figure is where its foot point says the ground is
// (a building's footing may reach a little into the ground), and it touches the
// ground near the foot's x.
void TestAssets::figures_stand_on_their_feet() {
  QFETCH(QString, path);
  QFETCH(QPointF, foot);
  QFETCH(int, sink);
  const QImage img = load(path);
  int lowest = -1;
  for (int y = img.height() - 1; y >= 0 && lowest < 0; --y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) >= 128) {
        lowest = y;
        break;
      }
  QVERIFY2(lowest + 1 >= foot.y() - 2 && lowest + 1 <= foot.y() + sink,
           qPrintable(QString("lowest row %1, foot %2").arg(lowest).arg(foot.y())));
  bool touches = false;
  for (int x = std::max(0, int(foot.x()) - 8); x <= std::min(img.width() - 1, int(foot.x()) + 8); ++x)
    touches = touches || qAlpha(img.pixel(x, lowest)) >= 128;
  QVERIFY2(touches, qPrintable(path));
}

void TestAssets::board_pictures_keep_clear_corners_data() {
  QTest::addColumn<QString>("path");
  for (const BoardPicture& p : all_board_pictures()) {
    if (p.path.contains("/terrain/") || p.path.contains("/fx/")) continue;
    QTest::newRow(qPrintable(p.path)) << p.path;
  }
}

// Figures, buildings and scenery are shapes on a clear ground with a solid body
// (the silhouette flash and the emblem shadow paint that shape).
void TestAssets::board_pictures_keep_clear_corners() {
  QFETCH(QString, path);
  const QImage img = load(path);
  QCOMPARE(opaque_share(img, QRect(0, 0, 2, 2), 1), 0.0);
  QCOMPARE(opaque_share(img, QRect(img.width() - 2, 0, 2, 2), 1), 0.0);
  // Semi-clear pixels belong only to water lines and glints, not to bodies.
  int solid = 0, faint = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const int a = qAlpha(img.pixel(x, y));
      solid += a == 255;
      faint += a > 0 && a < 255;
    }
  QVERIFY2(solid > img.width() * img.height() / 40, qPrintable(QString::number(solid)));
  QVERIFY2(faint <= solid / 10, qPrintable(QString::number(faint)));
}

void TestAssets::terrain_tiles_data() {
  QTest::addColumn<QString>("key");
  for (const QString& key : GROUND_KEYS) QTest::newRow(qPrintable(key)) << key;
}

// Ground tiles cover their squares; the atlases' unused cells are clear; a fill
// joins itself on every side, so flipped and mixed fills meet without a seam.
void TestAssets::terrain_tiles() {
  QFETCH(QString, key);
  const QImage fill = load("assets/duneholme/terrain/" + fill_name(key) + ".png");
  QCOMPARE(opaque_share(fill, fill.rect(), 255), 1.0);
  const QImage blob = load("assets/duneholme/terrain/blob_" + key + ".png");
  QCOMPARE(opaque_share(blob, QRect(64, 64, 64, 64), 255), 1.0);  // the interior code (1, 1)
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 4; ++col)
      QVERIFY2(opaque_share(blob, QRect(col * 64, row * 64, 64, 64)) > 0.8,
               qPrintable(QString("%1,%2").arg(col).arg(row)));
  const QImage elevated = load("assets/duneholme/terrain/elevated_" + key + ".png");
  auto cell = [](int col, int row) { return QRect(col * 64, row * 64, 64, 64); };
  const QList<QPoint> used = [] {
    QList<QPoint> u;
    for (int row = 0; row <= 6; ++row)
      for (int col = 5; col <= 8; ++col) u << QPoint(col, row);
    for (int col = 5; col <= 7; ++col) u << QPoint(col, 7) << QPoint(col, 8);
    for (int col = 5; col <= 8; ++col) u << QPoint(col, 9) << QPoint(col, 10);
    u << QPoint(0, 4) << QPoint(0, 5) << QPoint(3, 4) << QPoint(3, 5);
    return u;
  }();
  for (int row = 0; row < 11; ++row)
    for (int col = 0; col < 9; ++col) {
      const double share = opaque_share(elevated, cell(col, row), 1);
      if (used.contains(QPoint(col, row)))
        QVERIFY2(share > 0.5, qPrintable(QString("used %1,%2").arg(col).arg(row)));
      else
        QVERIFY2(share == 0.0, qPrintable(QString("unused %1,%2").arg(col).arg(row)));
    }
  // The plateau's middle and the middle cliff face over land are solid.
  QCOMPARE(opaque_share(elevated, cell(6, 1), 255), 1.0);
  QCOMPARE(opaque_share(elevated, cell(6, 4), 255), 1.0);
  // A fill's opposite edges carry the same colours (tiles of one fill side by side,
  // or flipped, show no hard line): compare their average colours.
  auto edge_mean = [&](bool vertical, int at) {
    double r = 0, g = 0, b = 0;
    for (int i = 0; i < 64; ++i) {
      const QRgb p = vertical ? fill.pixel(at, i) : fill.pixel(i, at);
      r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
    return QColor(int(r / 64), int(g / 64), int(b / 64));
  };
  for (const bool vertical : {true, false}) {
    const QColor a = edge_mean(vertical, 0), z = edge_mean(vertical, 63);
    QVERIFY2(std::abs(a.lightness() - z.lightness()) < 14, qPrintable(a.name() + " " + z.name()));
  }
}

void TestAssets::effect_sheets_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("frame");
  QTest::addColumn<bool>("grounded");  // stands on the frame's bottom edge
  for (int size = 1; size <= 3; ++size)
    QTest::newRow(qPrintable(QString("fire %1").arg(size)))
        << QString("assets/tiny-swords/fx/Fire_0%1.png").arg(size) << 64 << true;
  QTest::newRow("explosion 1") << "assets/tiny-swords/fx/Explosion_01.png" << 192 << false;
  QTest::newRow("explosion 2") << "assets/tiny-swords/fx/Explosion_02.png" << 192 << false;
  QTest::newRow("dust 1") << "assets/tiny-swords/fx/Dust_01.png" << 64 << false;
  QTest::newRow("dust 2") << "assets/tiny-swords/fx/Dust_02.png" << 64 << false;
}

// Every frame shows something; flames stand on the frame's foot; explosions peak
// at frame floor(n × 0.25) = 2 and shrink away after it.
void TestAssets::effect_sheets() {
  QFETCH(QString, path);
  QFETCH(int, frame);
  QFETCH(bool, grounded);
  const QImage img = load(path);
  const int n = img.width() / frame;
  QList<double> cover;
  for (int f = 0; f < n; ++f) {
    const QRect r(f * frame, 0, frame, frame);
    cover << opaque_share(img, r, 1);
    QVERIFY2(cover.last() > 0.0, qPrintable(QString("frame %1").arg(f)));
    if (grounded) QVERIFY(opaque_share(img, QRect(f * frame + frame / 4, frame - 2, frame / 2, 2), 128) > 0.05);
    QCOMPARE(opaque_share(img, QRect(f * frame, 0, frame, 1), 1) + opaque_share(img, QRect(f * frame, 0, 1, frame), 1),
             0.0);  // nothing cut at the frame's top or left edge
  }
  if (path.contains("Explosion")) {
    const double fire_peak = opaque_share(img, QRect(2 * frame + frame / 3, frame / 3, frame / 3, frame / 3), 255);
    QVERIFY(fire_peak > 0.9);
    QVERIFY(cover[0] < cover[2]);
  }
}

void TestAssets::shadow_and_foam_leave_room() {
  const QImage shadow = load("assets/tiny-swords/terrain/shadow.png");
  const int centre = qAlpha(shadow.pixel(96, 96));
  QVERIFY2(centre > 100 && centre < 200, qPrintable(QString::number(centre)));
  // Dark, so the cliff shadows darken the ground under them.
  QVERIFY(qGray(shadow.pixel(96, 96)) < 80);
  // The figure shadow fades out inside its region: no box edge shows.
  QVERIFY(qAlpha(shadow.pixel(52, 96)) < 20 && qAlpha(shadow.pixel(139, 96)) < 20);
  QCOMPARE(qAlpha(shadow.pixel(0, 0)), 0);
  // Foam sits under the ground; on its own square it is clear, only the rim shows.
  const QImage foam = load("assets/tiny-swords/terrain/water_foam.png");
  for (int f = 0; f < 16; ++f) {
    QCOMPARE(opaque_share(foam, QRect(f * 192 + 64, 64, 64, 64), 1), 0.0);
    QVERIFY(opaque_share(foam, QRect(f * 192 + 56, 56, 80, 80), 1) > 0.1);
  }
}

QTEST_MAIN(TestAssets)
#include "test_assets.moc"
