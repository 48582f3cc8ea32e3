/*
 * Draws effects, nine-patches and style boxes into small images and reads single pixels back, then
 * checks that the caches behind them return kept pictures. An equal cacheKey() is the proof of
 * reuse: it shows the same pixmap came back, not merely one that looks alike. The Effects,
 * StyleBox and ResourceCache stores are reached through static calls and outlive a single test, so
 * tests that count entries compare with a number read earlier in the same test.
 */
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/Effects.h"
#include "engine/NinePatch.h"
#include "engine/ResourceCache.h"
#include "engine/ShaderMaterial.h"
#include "engine/StyleBox.h"
#include "support/TestViewport.h"

namespace {
// The default 4×4 size leaves pixel (1, 1) away from the edges, which is where the colour tests
// sample.
QPixmap solid(const QColor& c, QSize size = {4, 4}) {
  QImage img(size, QImage::Format_ARGB32);
  img.fill(c);
  return QPixmap::fromImage(img);
}
// Converts the whole pixmap on each call, which is fine for pictures this small but slow inside a
// large pixel loop.
QColor at(const QPixmap& pm, int x, int y) { return pm.toImage().pixelColor(x, y); }
}  // namespace

class TestEffects : public QObject {
  Q_OBJECT
private slots:
  void colour_effects_data() {
    QTest::addColumn<QString>("effect");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QColor>("source");
    QTest::addColumn<QColor>("result");
    const QColor red(200, 40, 40, 255);
    // Luma of (200, 40, 40): 0.299·200 + 0.587·40 + 0.114·40 ≈ 88.
    QTest::newRow("desaturate fully") << "desaturate" << 0.0 << red << QColor(88, 88, 88);
    // For desaturate the amount is the saturation that remains: 1 keeps the colour and 0 leaves
    // only the luma.
    QTest::newRow("desaturate none") << "desaturate" << 1.0 << red << red;
    // Halfway between luma and colour: 88 + (200 − 88) · 0.5 = 144 for red, 88 + (40 − 88) · 0.5 =
    // 64 for the others.
    QTest::newRow("desaturate half") << "desaturate" << 0.5 << red << QColor(144, 64, 64);
    // Greyscale scales the luma itself by the amount: 88 · 0.6 = 52.8, so 53.
    QTest::newRow("greyscale at 60 %") << "greyscale" << 0.6 << red << QColor(53, 53, 53);
    QTest::newRow("alpha kept") << "greyscale" << 1.0 << QColor(200, 40, 40, 100) << QColor(88, 88, 88, 100);
    // Each channel is multiplied by the tint (255, 128, 0) over 255: 200 stays, 100 · 128 / 255 ≈
    // 50, and blue drops to 0. The amount column plays no part in this row.
    QTest::newRow("tint multiplies") << "tint" << 0.0 << QColor(200, 100, 50) << QColor(200, 50, 0);
  }

  void colour_effects() {
    QFETCH(QString, effect);
    QFETCH(double, amount);
    QFETCH(QColor, source);
    QFETCH(QColor, result);
    const QPixmap src = solid(source);
    // A name other than the first two falls through to the tint, so a new effect row needs its own
    // branch here.
    const QPixmap out = effect == "desaturate"  ? Effects::desaturate(src, amount)
                        : effect == "greyscale" ? Effects::greyscale(src, amount)
                                                : Effects::tinted(src, QColor(255, 128, 0));
    const QColor got = at(out, 1, 1);
    // One step of slack per channel absorbs rounding, which matters most in the row with alpha
    // 100, where premultiplied storage loses precision.
    QVERIFY2(qAbs(got.red() - result.red()) <= 1 && qAbs(got.green() - result.green()) <= 1 &&
                 qAbs(got.blue() - result.blue()) <= 1 && qAbs(got.alpha() - result.alpha()) <= 1,
             qPrintable(got.name(QColor::HexArgb)));
  }

  void silhouette_takes_the_shape_in_one_colour_and_grows_by_the_blur() {
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // An opaque 4×4 block over pixels 3 to 6, with a transparent margin of 3 px around it.
    for (int y = 3; y < 7; ++y)
      for (int x = 3; x < 7; ++x) img.setPixelColor(x, y, QColor(10, 200, 30));
    const QPixmap src = QPixmap::fromImage(img);
    const QPixmap sharp = Effects::silhouette(src, QColor(0, 0, 255, 255), 0);
    QCOMPARE(sharp.size(), QSize(10, 10));
    QCOMPARE(at(sharp, 5, 5), QColor(0, 0, 255));
    QCOMPARE(at(sharp, 0, 0).alpha(), 0);
    const QPixmap soft = Effects::silhouette(src, QColor(0, 0, 255, 255), 6);
    // The blur radius is added on every side: 10 + 2 · 6 = 22. Source pixel (5, 5) therefore sits
    // at (11, 11).
    QCOMPARE(soft.size(), QSize(22, 22));
    // The block's top row is now at y = 9, so (11, 5) lies 4 px above it, in the part the blur
    // alone reaches: fainter than the middle but not empty.
    QVERIFY(at(soft, 11, 11).alpha() > at(soft, 11, 5).alpha());
    QVERIFY(at(soft, 11, 5).alpha() > 0);
  }

  void results_are_computed_once() {
    Effects::clear_cache();
    const QPixmap src = solid(Qt::red);
    const QPixmap a = Effects::desaturate(src, 0.3);
    // Read after the first call, so the repeat must leave the count alone and the new amount 0.4
    // must add exactly one entry.
    const int cached = Effects::cache_size();
    const QPixmap b = Effects::desaturate(src, 0.3);
    QCOMPARE(a.cacheKey(), b.cacheKey());
    QCOMPARE(Effects::cache_size(), cached);
    Effects::desaturate(src, 0.4);
    QCOMPARE(Effects::cache_size(), cached + 1);
  }

  void a_material_runs_its_shader_with_its_parameters() {
    const QPixmap src = solid(QColor(200, 40, 40));
    ShaderMaterial half(ShaderMaterial::DESATURATE);
    half.set_shader_parameter("saturation", 0.5);
    // Equal keys show that the material hands back the very picture Effects keeps for 0.5, not a
    // second copy of it.
    QCOMPARE(half.apply(src).cacheKey(), Effects::desaturate(src, 0.5).cacheKey());
    // Without the parameter the colours stay; a shader we have no effect for
    // draws the picture as it is.
    QCOMPARE(at(ShaderMaterial(ShaderMaterial::DESATURATE).apply(src), 1, 1), QColor(200, 40, 40));
    // The source pixmap itself comes back here, hence the comparison by key and not by colour.
    QCOMPARE(ShaderMaterial("shaders/none").apply(src).cacheKey(), src.cacheKey());
    QVERIFY(!half.shader_parameter("other").isValid());
  }

  void stripes_alternate_by_width() {
    // Stripes 3 px wide: x = 0, 4 and 7 fall in the first, second and third, so the colours go
    // black, white, black.
    const QPixmap s = Effects::stripes({12, 1}, Qt::black, Qt::white, 3, 0);
    QCOMPARE(at(s, 0, 0), QColor(Qt::black));
    QCOMPARE(at(s, 4, 0), QColor(Qt::white));
    QCOMPARE(at(s, 7, 0), QColor(Qt::black));
  }

  void nine_patch_keeps_corners_and_fills_middle() {
    // 12×12 source: 4 px red corners/edges, green middle.
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(Qt::red);
    for (int y = 4; y < 8; ++y)
      for (int x = 4; x < 8; ++x) img.setPixelColor(x, y, Qt::green);
    NinePatch patch(QPixmap::fromImage(img));
    patch.set_patch_margins(4, 4, 4, 4);
    // The checks below want pure red and pure green, so no blending may happen where the enlarged
    // middle meets the edges.
    patch.set_nearest(true);
    // The smallest size is the margins alone, 4 + 4 each way, with nothing left for the middle.
    QCOMPARE(patch.combined_minimum_size(), QSizeF(8, 8));
    // At 40×30 the corners stay 4 px, so the bottom right one starts at (36, 26) and holds (37,
    // 27), while the middle grows to 32×22.
    patch.set_size({40, 30});
    QImage out(40, 30, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    patch.draw(&p);
    p.end();
    QCOMPARE(out.pixelColor(2, 2), QColor(Qt::red));
    QCOMPARE(out.pixelColor(37, 27), QColor(Qt::red));
    QCOMPARE(out.pixelColor(20, 15), QColor(Qt::green));
    QCOMPARE(out.pixelColor(5, 15), QColor(Qt::green));  // middle starts right after the 4 px edge
  }

  // Scales and offsets that put tile edges between device pixels, where neighbouring tiles could
  // each cover a pixel only partly and let the background through.
  void tiled_nine_patch_leaves_no_seam_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("offset");
    QTest::newRow("whole pixels") << 1.0 << 0.0;
    QTest::newRow("scaled 1.5, half-pixel offset") << 1.5 << 0.5;
    QTest::newRow("scaled 1.3") << 1.3 << 0.25;
    QTest::newRow("scaled down 0.75") << 0.75 << 0.7;
  }

  void tiled_nine_patch_leaves_no_seam() {
    QFETCH(qreal, scale);
    QFETCH(qreal, offset);
    QImage img(16, 8, QImage::Format_ARGB32);
    img.fill(Qt::black);
    NinePatch patch(QPixmap::fromImage(img));
    // Margins of 3 on a 16 px source leave a 10 px tile. The widths tried give a middle of 17 to
    // 53 px, mostly not a multiple of 10, so the tiles have to be fitted.
    patch.set_patch_margins(3, 0, 3, 0);
    patch.set_axis_stretch(NinePatch::AXIS_TILE_FIT, NinePatch::AXIS_STRETCH);
    patch.set_nearest(true);
    for (int w = 23; w < 60; ++w) {
      patch.set_size({qreal(w), 8});
      QImage out(int((w + 2) * scale) + 2, 12, QImage::Format_ARGB32_Premultiplied);
      // The patch is all black, so a pure white pixel inside its span can only be uncovered
      // background.
      out.fill(Qt::white);
      QPainter p(&out);
      p.scale(scale, scale);
      p.translate(offset, 0);
      patch.draw(&p);
      p.end();
      // Only pixels the patch covers completely are checked. With scale 1.5, offset 0.5 and w = 23
      // it spans 0.75 to 35.25, so x runs from 1 to 34. The offset is multiplied too because the
      // painter scales before it translates.
      const int first = int(std::ceil(offset * scale)), last = int((offset + w) * scale) - 1;
      for (int x = first; x <= last; ++x)
        QVERIFY2(out.pixelColor(x, 3) != QColor(Qt::white), qPrintable(QString("width %1: gap at %2").arg(w).arg(x)));
    }
  }

  void style_box_draws_border_fill_and_expand() {
    StyleBox box = StyleBox::flat(Qt::blue);
    box.set_border(2, Qt::red);
    // Index 3 is the bottom side, as the margins compared below confirm.
    box.expand[3] = 4;
    // Smoothed edges would mix colours and break the exact comparisons.
    box.anti_aliased = false;
    QCOMPARE(box.draw_margins(), QMarginsF(0, 0, 0, 4));
    // 4 px taller than the rectangle painted, to leave room for the expansion. The border moves
    // down with it and takes rows 22 and 23.
    QImage out(20, 24, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    box.paint(&p, QRectF(0, 0, 20, 20));
    p.end();
    QCOMPARE(out.pixelColor(0, 10), QColor(Qt::red));
    QCOMPARE(out.pixelColor(10, 10), QColor(Qt::blue));
    QCOMPARE(out.pixelColor(10, 23), QColor(Qt::red));  // the bottom reaches 4 px below
  }

  void resource_cache_resolves_and_remembers() {
    // A relative path gets the resource prefix, and one that already has it is left alone, so
    // resolving twice does no harm.
    QCOMPARE(ResourceCache::resolve("assets/ui/a.png"), QString(":/assets/ui/a.png"));
    QCOMPARE(ResourceCache::resolve(":/assets/ui/a.png"), QString(":/assets/ui/a.png"));
    QVERIFY(ResourceCache::texture("assets/none/missing.png").isNull());
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    QImage img(6, 3, QImage::Format_ARGB32);
    img.fill(Qt::yellow);
    QVERIFY(img.save(path));
    // The cache reads plain files by absolute path as well as built-in resources.
    const QPixmap first = ResourceCache::texture(path);
    QCOMPARE(first.size(), QSize(6, 3));
    QCOMPARE(ResourceCache::texture(path).cacheKey(), first.cacheKey());
    QCOMPARE(ResourceCache::region(path, {1, 0, 2, 2}).size(), QSize(2, 2));
    // A missing font file still gives a usable font of the pixel size asked for, so callers need
    // no fallback of their own.
    const QFont missing = ResourceCache::font("assets/fonts/none.ttf", 21);
    QCOMPARE(missing.pixelSize(), 21);
    QCOMPARE(ResourceCache::font_family("assets/fonts/none.ttf"), QString());
  }

  // Pictures handed to the worker threads come back as the files hold them,
  // each under its own path, whether a worker decoded it, the caller took it
  // from the queue first, or the caller waited for the worker on it; a missing
  // file stays a null picture and a picture already cached is kept as it is.
  void prefetched_pictures_read_as_their_files() {
    QTemporaryDir dir;
    const int count = 48;
    for (int i = 0; i < count; ++i) {
      // Every picture has its own width and colour, so one filed under the wrong path is noticed.
      // Number 10, for example, is 18×8 with colour (50, 205, 114).
      QImage img(8 + i, 5 + i % 7, QImage::Format_ARGB32);
      img.fill(QColor(i * 5, 255 - i * 5, (i * 37) % 256));
      // Numbers are padded to two digits so that name order equals number order; the loop below
      // relies on listed.at(i) being picture i.
      QVERIFY(img.save(dir.filePath(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')))));
    }
    QFile other(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("not a picture");
    other.close();

    const QStringList listed = ResourceCache::pictures_in(dir.path());
    QCOMPARE(listed.size(), count);
    QCOMPARE(listed.first(), dir.filePath(QStringLiteral("p00.png")));
    QCOMPARE(listed.last(), dir.filePath(QStringLiteral("p47.png")));

    // Loaded before the prefetch; the key compared at the end shows that the workers did not
    // replace it.
    const QString cached = listed.at(3);
    const qint64 cached_key = ResourceCache::texture(cached).cacheKey();
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    ResourceCache::prefetch(listed + QStringList{missing});
    ResourceCache::prefetch(listed);  // asked twice: still one decode each
    for (int i = 0; i < count; ++i) {
      // Read straight after the prefetch without waiting, so image() has to cope with whatever
      // state each decode is in.
      const QImage img = ResourceCache::image(listed.at(i));
      QCOMPARE(img.size(), QSize(8 + i, 5 + i % 7));
      // The last pixel of the last row is the one to test, since a picture handed over half
      // decoded would be wrong there first.
      QCOMPARE(img.pixelColor(img.width() - 1, img.height() - 1), QColor(i * 5, 255 - i * 5, (i * 37) % 256));
    }
    QVERIFY(ResourceCache::image(missing).isNull());
    QCOMPARE(ResourceCache::texture(cached).cacheKey(), cached_key);
  }

  // A box painted again is blitted from its kept picture: the same pixels as
  // the shapes (up to compositing rounding), wherever and however it is drawn.
  void box_painted_again_looks_as_drawn_the_first_time_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QColor>("tint");
    QTest::newRow("whole pixels") << QPointF(10, 12) << 1.0 << 1.0 << QColor(Qt::white);
    QTest::newRow("sub-pixel") << QPointF(10.5, 12.25) << 1.0 << 1.0 << QColor(Qt::white);
    QTest::newRow("scaled") << QPointF(7.3, 4) << 1.5 << 1.0 << QColor(Qt::white);
    QTest::newRow("faded") << QPointF(10, 12) << 1.0 << 0.5 << QColor(Qt::white);
    QTest::newRow("tinted") << QPointF(10, 12) << 1.0 << 1.0 << QColor(255, 128, 0);
  }

  void box_painted_again_looks_as_drawn_the_first_time() {
    // This local point hides the pixel helper of the same name for the rest of the test.
    QFETCH(QPointF, at);
    QFETCH(double, scale);
    QFETCH(double, opacity);
    QFETCH(QColor, tint);
    StyleBox box = StyleBox::flat(QColor(40, 90, 160), 9);
    box.set_border(3, QColor(230, 200, 120));
    box.shadow_color = QColor(0, 0, 0, 160);
    box.shadow_size = 6;
    box.shadow_offset = QPointF(0, 3);
    // A size of its own per row, so no other test's picture answers.
    const QRectF rect(QPointF(0, 0), QSizeF(61 + 7 * scale + 13 * opacity + tint.green() / 16.0, 37));
    // Each call starts from a fresh opaque background, so two results can be compared pixel by
    // pixel. The position is applied before the scale and so counts in device pixels.
    const auto paint = [&](const QPointF& where) {
      QImage img(140, 90, QImage::Format_ARGB32_Premultiplied);
      img.fill(QColor(200, 210, 220));
      QPainter p(&img);
      p.translate(where);
      p.scale(scale, scale);
      p.setOpacity(opacity);
      box.paint(&p, rect, tint);
      p.end();
      return img;
    };
    // Taken before any painting, because boxes painted by earlier tests may already have left
    // pictures.
    const int kept = StyleBox::kept_pictures();
    const QImage first = paint(at);
    // The same look kept at whole pixels first: a box half a pixel over is
    // not that picture.
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    // In the sub-pixel row this paints at (10, 12) instead of (10.5, 12.25); in rows already at
    // whole pixels it just repeats the same look.
    for (int i = 0; i < 3; ++i) paint(whole);
    paint(at);
    const QImage again = paint(at);
    // Painted at full opacity it was blitted from a kept picture; a faded box
    // is always drawn as shapes.
    if (opacity < 1.0)
      QCOMPARE(StyleBox::kept_pictures(), kept);
    else
      QVERIFY(StyleBox::kept_pictures() > kept);
    QCOMPARE(TestViewport::differing(first, again, 3), 0);
  }
};

QTEST_MAIN(TestEffects)
#include "test_effects.moc"
