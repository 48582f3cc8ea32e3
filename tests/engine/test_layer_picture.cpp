// The kept picture of a still layer (LayerPicture): drawn once while nothing
// changes, and every change inside the layer, of the layer's place on the
// window or of the window's scale shows on the very next frame, exactly as
// the layer drawn directly shows it.
//
// Each case builds twins side by side: the left half of the window holds the
// layer with its picture, the right half the same layer drawn directly. The
// same change goes to both, and the two halves of the next frame must match.
#include <QPixmapCache>
#include <QScreen>
#include <QtTest>

#include <functional>

#include "engine/ColorRect.h"
#include "engine/Control.h"
#include "engine/LayerPicture.h"
#include "support/TestViewport.h"

namespace {

constexpr int WIDTH = 400, HEIGHT = 200;
// Room between each twin and the window's edges, more than the picture's
// bleed, so the kept picture lies wholly inside the window.
constexpr double INSET = 12;

// One of the twins: a holder placed in its half, the layer, and its pieces.
struct Twin {
  Control* holder = nullptr;
  Control* layer = nullptr;
  ColorRect* red = nullptr;
  ColorRect* blue = nullptr;
  ColorRect* hidden = nullptr;
  ColorRect* inner = nullptr;  // a grandchild, in `nest`
  Control* nest = nullptr;
  // A hidden page reaching past the layer's own bounds (to the half's edge),
  // holding a shown piece: the picture leaves it out while it is hidden.
  Control* page = nullptr;
  ColorRect* on_page = nullptr;
};

Twin make_twin(Control* root, double x) {
  Twin t;
  t.holder = new Control(root);
  t.holder->set_position({x + INSET, INSET});
  t.holder->set_size({WIDTH / 2.0 - 2 * INSET, HEIGHT - 2 * INSET});
  t.layer = new Control(t.holder);
  t.layer->set_size({WIDTH / 2.0 - 2 * INSET, HEIGHT - 2 * INSET});
  t.red = new ColorRect(QColor(220, 40, 40), t.layer);
  t.red->set_rect(QRectF(10.25, 12.5, 40, 30));
  t.blue = new ColorRect(QColor(40, 60, 220), t.layer);
  t.blue->set_rect(QRectF(30, 30, 30, 30));  // over part of the red one
  t.hidden = new ColorRect(QColor(240, 200, 40), t.layer);
  t.hidden->set_rect(QRectF(80, 20, 20, 20));
  t.hidden->set_visible(false);
  t.nest = new Control(t.layer);
  t.nest->set_rect(QRectF(20, 100, 60, 40));
  t.inner = new ColorRect(QColor(40, 180, 90), t.nest);
  t.inner->set_rect(QRectF(5, 5, 30, 20));
  t.page = new Control(t.layer);
  t.page->set_rect(QRectF(170, 90, 18, 40));
  t.page->set_visible(false);
  t.on_page = new ColorRect(QColor(240, 120, 30), t.page);
  t.on_page->set_rect(QRectF(2, 4, 16, 30));
  return t;
}

// The two halves of a frame (scaled with it).
QImage half(const QImage& frame, bool right) {
  const int w = frame.width() / 2;
  return frame.copy(right ? w : 0, 0, w, frame.height());
}

using Change = std::function<void(Twin&)>;

}  // namespace

Q_DECLARE_METATYPE(Change)

// A layer keeping its picture in the left half of the window and its twin,
// drawn directly, in the right half.
struct Twins {
  TestViewport ui{QSize(WIDTH, HEIGHT)};
  Twin kept = make_twin(ui.root(), 0);
  Twin plain = make_twin(ui.root(), WIDTH / 2.0);
  LayerPicture* picture = LayerPicture::keep(kept.layer);
};

class TestLayerPicture : public QObject {
  Q_OBJECT

private slots:
  void draws_once_while_nothing_changes();
  void a_change_shows_on_the_next_frame_data();
  void a_change_shows_on_the_next_frame();
  void what_comes_into_view_shows_data();
  void what_comes_into_view_shows();
  void a_layer_far_larger_than_the_window_is_drawn_directly();
  void a_new_window_scale_draws_it_again();
  void a_partial_repaint_leaves_the_whole_picture();
  void repainted_parts_of_the_window_match_a_whole_repaint_data();
  void repainted_parts_of_the_window_match_a_whole_repaint();
  void pictures_larger_than_the_pixmap_cache_stay_kept();
  void only_filled_squares_are_put_down();
};

void TestLayerPicture::draws_once_while_nothing_changes() {
  Twins twins;
  auto& [ui, kept, plain, picture] = twins;
  QCOMPARE(LayerPicture::keep(kept.layer), picture);
  QCOMPARE(LayerPicture::of(kept.layer), picture);
  QVERIFY(!LayerPicture::of(plain.layer));
  for (int i = 0; i < 4; ++i) {
    ui.frame();
    const QImage frame = ui->grab_image();
    QCOMPARE(TestViewport::differing(half(frame, false), half(frame, true)), 0);
  }
  QCOMPARE(picture->render_count(), 1);
}

void TestLayerPicture::a_change_shows_on_the_next_frame_data() {
  QTest::addColumn<Change>("change");
  // Translucent pieces that overlap are blended into one another in the
  // picture before they reach what lies below: a colour may then differ by a
  // step or two in 255.
  QTest::addColumn<int>("tolerance");
  QTest::addColumn<bool>("redrawn");
  QTest::newRow("a piece's colour") << Change([](Twin& t) { t.red->set_color(QColor(250, 250, 250)); }) << 0 << true;
  QTest::newRow("a piece moved") << Change([](Twin& t) { t.red->set_position({60, 70}); }) << 0 << true;
  QTest::newRow("a piece moved by half a pixel") << Change([](Twin& t) {
    t.red->set_position({10.75, 13});
  }) << 0 << true;
  QTest::newRow("a piece resized") << Change([](Twin& t) { t.blue->set_size({70, 50}); }) << 0 << true;
  QTest::newRow("a piece hidden") << Change([](Twin& t) { t.blue->set_visible(false); }) << 0 << true;
  QTest::newRow("a piece shown") << Change([](Twin& t) { t.hidden->set_visible(true); }) << 0 << true;
  QTest::newRow("a hidden page past the layer's bounds shown")
      << Change([](Twin& t) { t.page->set_visible(true); }) << 0 << true;
  QTest::newRow("a piece added") << Change([](Twin& t) {
    auto* more = new ColorRect(QColor(200, 90, 200), t.layer);
    more->set_rect(QRectF(120, 120, 40, 40));
  }) << 0 << true;
  QTest::newRow("a piece freed") << Change([](Twin& t) { delete t.blue; }) << 0 << true;
  QTest::newRow("a piece faded") << Change([](Twin& t) { t.red->set_modulate(QColor(255, 255, 255, 100)); }) << 0
                                 << true;
  QTest::newRow("the stacking changed") << Change([](Twin& t) { t.layer->move_child(t.red, 3); }) << 0 << true;
  QTest::newRow("a piece's piece recoloured")
      << Change([](Twin& t) { t.inner->set_color(QColor(10, 10, 10)); }) << 0 << true;
  QTest::newRow("a piece's holder moved") << Change([](Twin& t) { t.nest->set_position({100, 60}); }) << 0 << true;
  // A move by whole pixels puts the same picture down elsewhere.
  QTest::newRow("the layer moved by whole pixels") << Change([](Twin& t) {
    t.layer->set_position({12, 9});
  }) << 0 << false;
  // The red and blue pieces now meet on a pixel both only partly cover.
  QTest::newRow("the layer's parent moved by half a pixel")
      << Change([](Twin& t) { t.holder->set_position(t.holder->position() + QPointF(0.5, 0.25)); }) << 2 << true;
  // The red and blue pieces meet on pixels both only partly cover.
  QTest::newRow("the layer's parent zoomed") << Change([](Twin& t) { t.holder->set_uniform_scale(1.25); }) << 2 << true;
  // The red and blue pieces overlap, both translucent now.
  QTest::newRow("the layer's parent faded")
      << Change([](Twin& t) { t.holder->set_modulate(QColor(255, 255, 255, 128)); }) << 2 << true;
}

void TestLayerPicture::a_change_shows_on_the_next_frame() {
  QFETCH(Change, change);
  QFETCH(int, tolerance);
  QFETCH(bool, redrawn);
  Twins twins;
  auto& [ui, kept, plain, picture] = twins;
  const QImage before = half(ui->grab_image(), false);
  QCOMPARE(picture->render_count(), 1);

  change(kept);
  change(plain);
  // No event loop runs in between: the very next frame must show it.
  const QImage after = ui->grab_image();
  QVERIFY2(TestViewport::differing(before, half(after, false), tolerance) > 0, "the change is not visible at all");
  QCOMPARE(TestViewport::differing(half(after, false), half(after, true), tolerance), 0);
  QCOMPARE(picture->render_count(), redrawn ? 2 : 1);
}

void TestLayerPicture::what_comes_into_view_shows_data() {
  QTest::addColumn<Change>("before");
  QTest::addColumn<Change>("change");
  QTest::addColumn<QSize>("window");
  // The red piece reaches past the window's left edge, then comes into view.
  QTest::newRow("moved in by whole pixels from the left") << Change([](Twin& t) {
    t.layer->set_position({-30, 0});
  }) << Change([](Twin& t) {
    t.layer->set_position({0, 0});
  }) << QSize(WIDTH, HEIGHT);
  // The green piece reaches past the window's bottom edge.
  QTest::newRow("moved in by whole pixels from below") << Change([](Twin& t) {
    t.layer->set_position({0, 80});
  }) << Change([](Twin& t) {
    t.layer->set_position({0, 0});
  }) << QSize(WIDTH, HEIGHT);
  QTest::newRow("the window grown under it") << Change([](Twin& t) {
    t.layer->set_position({0, 80});
  }) << Change([](Twin&) {}) << QSize(WIDTH, HEIGHT + 60);
}

// Parts of the layer outside the window show as soon as they come into view.
void TestLayerPicture::what_comes_into_view_shows() {
  QFETCH(Change, before);
  QFETCH(Change, change);
  QFETCH(QSize, window);
  Twins twins;
  auto& [ui, kept, plain, picture] = twins;
  before(kept);
  before(plain);
  ui->grab_image();

  change(kept);
  change(plain);
  if (window != ui->canvas_size()) ui->set_canvas_size(window);
  QCOMPARE(ui->canvas_size(), window);
  const QImage after = ui->grab_image();
  QCOMPARE(TestViewport::differing(half(after, false), half(after, true)), 0);
}

// A picture of a layer of many times the window's pixels would cost more
// than drawing the layer: it is drawn directly, and keeps a picture again once
// it is smaller.
void TestLayerPicture::a_layer_far_larger_than_the_window_is_drawn_directly() {
  Twins twins;
  auto& [ui, kept, plain, picture] = twins;
  kept.layer->set_size({WIDTH * 2.0, HEIGHT * 2.0});
  for (int i = 0; i < 2; ++i) {
    const QImage frame = ui->grab_image();
    QCOMPARE(TestViewport::differing(half(frame, false), half(frame, true)), 0);
  }
  QCOMPARE(picture->render_count(), 0);
  kept.red->set_color(Qt::white);
  plain.red->set_color(Qt::white);
  kept.layer->set_size(plain.layer->size_value());
  const QImage frame = ui->grab_image();
  QCOMPARE(TestViewport::differing(half(frame, false), half(frame, true)), 0);
  QCOMPARE(picture->render_count(), 1);
}

void TestLayerPicture::a_new_window_scale_draws_it_again() {
  TestViewport ui({WIDTH, HEIGHT});
  Twin kept = make_twin(ui.root(), 0);
  make_twin(ui.root(), WIDTH / 2.0);
  LayerPicture* picture = LayerPicture::keep(kept.layer);
  ui->grab_image();
  // A window stretched or shrunk draws the whole scene under a scale.
  for (const qreal scale : {0.75, 1.5}) {
    const QImage frame = ui->grab_image(scale);
    QCOMPARE(TestViewport::differing(half(frame, false), half(frame, true)), 0);
  }
  QCOMPARE(picture->render_count(), 3);
}

void TestLayerPicture::a_partial_repaint_leaves_the_whole_picture() {
  TestViewport ui({WIDTH, HEIGHT});
  QVERIFY(ui.exposed());
  Twin kept = make_twin(ui.root(), 0);
  Twin plain = make_twin(ui.root(), WIDTH / 2.0);
  LayerPicture* picture = LayerPicture::keep(kept.layer);
  ui->viewport()->repaint();
  QCOMPARE(picture->render_count(), 1);
  // The window repaints only a corner of the layer right after a change; the
  // picture drawn then must still hold all of the layer for the next frames.
  kept.inner->set_color(Qt::white);
  plain.inner->set_color(Qt::white);
  ui->viewport()->repaint(QRect(0, 0, 16, 16));
  ui->viewport()->repaint(QRect(WIDTH / 2, 0, 16, 16));
  QCOMPARE(picture->render_count(), 2);
  QCoreApplication::processEvents();
  const QImage frame = ui->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(TestViewport::differing(half(frame, false), half(frame, true)), 0);
  QCOMPARE(picture->render_count(), 2);
}

void TestLayerPicture::repainted_parts_of_the_window_match_a_whole_repaint_data() {
  QTest::addColumn<QColor>("clear");
  QTest::newRow("opaque clear colour") << QColor(14, 19, 38);
  QTest::newRow("translucent clear colour") << QColor(200, 40, 40, 100);
}

void TestLayerPicture::repainted_parts_of_the_window_match_a_whole_repaint() {
  QFETCH(QColor, clear);
  Twins twins;
  auto& [ui, kept, plain, picture] = twins;
  QVERIFY(ui.exposed());
  ui->set_clear_color(clear);
  // What the window itself holds (not a render of the scene made apart).
  const auto window = [&] {
    return ui->screen()->grabWindow(ui->winId()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  ui->viewport()->repaint();
  const QImage whole = window();
  // Frames that repaint only a few parts, over empty window, the kept layer
  // and its twin, each part several times: every pixel is painted anew, none
  // blended onto what the last frame left there.
  const QList<QRect> parts{{0, 0, 8, 8}, {20, 20, 60, 40}, {WIDTH / 2 + 20, 20, 60, 40}, {WIDTH - 8, HEIGHT - 8, 8, 8}};
  for (int i = 0; i < 3; ++i)
    for (const QRect& part : parts) ui->viewport()->repaint(part);
  QCOMPARE(TestViewport::differing(window(), whole), 0);
  const QImage frame = window();
  QCOMPARE(TestViewport::differing(half(frame, false), half(frame, true)), 0);
}

void TestLayerPicture::pictures_larger_than_the_pixmap_cache_stay_kept() {
  // Each picture alone is larger than the pixmap cache Qt starts with.
  const QSize big(2000, 1500);
  QVERIFY(qint64(big.width()) * big.height() * 4 / 1024 > QPixmapCache::cacheLimit() / 2);
  TestViewport ui(big);
  QList<LayerPicture*> pictures;
  for (int i = 0; i < 2; ++i) {
    auto* layer = new Control(ui.root());
    layer->set_size(QSizeF(big));
    auto* fill = new ColorRect(i ? QColor(0, 0, 255, 90) : QColor(255, 0, 0, 90), layer);
    fill->set_rect(QRectF(QPointF(0, 0), QSizeF(big)));
    pictures.append(LayerPicture::keep(layer));
  }
  for (int i = 0; i < 4; ++i) ui->grab_image();
  // Drawn once each, or at most once more when the first did not fit yet.
  for (LayerPicture* p : pictures) QVERIFY2(p->render_count() <= 2, qPrintable(QString::number(p->render_count())));
  const int renders = pictures[0]->render_count() + pictures[1]->render_count();
  for (int i = 0; i < 4; ++i) ui->grab_image();
  QCOMPARE(pictures[0]->render_count() + pictures[1]->render_count(), renders);
}

void TestLayerPicture::only_filled_squares_are_put_down() {
  QImage image(100, 70, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setPixel(5, 5, qRgba(0, 0, 0, 1));  // barely there, still drawn
  image.setPixel(40, 40, qPremultiply(qRgba(255, 255, 255, 128)));
  image.setPixel(99, 69, qRgba(255, 0, 0, 255));  // the cut square at the corner
  const QList<QRect> parts = LayerPicture::filled_parts_of(image, 32);
  QCOMPARE(parts.size(), 3);
  QVERIFY(parts.contains(QRect(0, 0, 32, 32)));
  QVERIFY(parts.contains(QRect(32, 32, 32, 32)));
  QVERIFY(parts.contains(QRect(96, 64, 4, 6)));

  // A block of filled squares is one rectangle, not a stack of strips.
  image.fill(Qt::transparent);
  for (int y = 10; y < 70; ++y) image.setPixel(50, y, qRgba(0, 0, 255, 255));
  for (int y = 10; y < 70; ++y) image.setPixel(70, y, qRgba(0, 0, 255, 255));
  QCOMPARE(LayerPicture::filled_parts_of(image, 32), QList<QRect>{QRect(32, 0, 64, 70)});
  image.fill(Qt::transparent);
  QVERIFY(LayerPicture::filled_parts_of(image, 32).isEmpty());
}

QTEST_MAIN(TestLayerPicture)
#include "test_layer_picture.moc"
