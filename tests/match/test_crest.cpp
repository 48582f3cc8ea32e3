/*
 * Checks that the crest reacts to the pointer by the shape of its picture and not by its
 * rectangle. Each test builds a small viewport with a press counter under the crest and sends
 * pointer events through the viewport, so stacking and hit testing take part as they do on screen.
 * A press then either asks for the menu or reaches the counter. The hit test is also compared with
 * the alpha of the picture itself, and must stay the same while hovering moves the art.
 */
#include <QtTest>

#include <QGraphicsSceneMouseEvent>

#include "engine/ColorRect.h"
#include "engine/ResourceCache.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"
#include "match/chrome/Crest.h"

namespace {

// What lies under the crest: counts the presses that reach it.
class Below : public ColorRect {
public:
  // Takes presses, as the board under the crest does.
  explicit Below(QGraphicsItem* parent) : ColorRect(UiTokens::WATER, parent) { set_mouse_filter(MOUSE_FILTER_STOP); }
  int presses = 0;

protected:
  // Only presses are counted and accepted, so the release sent after each press does not count a
  // second time.
  void gui_input(QEvent* event) override {
    if (event->type() == QEvent::GraphicsSceneMousePress) {
      ++presses;
      event->accept();
    }
  }
};

}  // namespace

// The crest takes the pointer only where its picture is opaque.
class TestCrest : public QObject {
  Q_OBJECT

  struct Screen {
    Viewport view;
    Below* below = nullptr;
    Crest* crest = nullptr;
    // `below` is added first and fills the canvas, so the crest lies above it and anything the
    // crest lets through lands there. The crest is moved off the origin, so code that mixes up
    // local and scene coordinates fails the tests.
    Screen() {
      view.set_canvas_size({400, 300});
      below = new Below(view.root());
      below->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      crest = new Crest(view.root());
      crest->set_position({40, 30});
    }
    // Takes a point in the crest's own coordinates and maps it to the scene, so local (1, 1) is
    // pressed at scene (41, 31) with the crest at (40, 30). The release names the same button but
    // reports none as held.
    void click(const QPointF& local, Qt::MouseButton button = Qt::LeftButton) {
      const QPointF at = crest->mapToScene(local);
      view.push_pointer(QEvent::MouseButtonPress, at, button, button);
      view.push_pointer(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
  };

private slots:
  void a_transparent_corner_lets_the_click_through() {
    Screen s;
    QSignalSpy menu(s.crest, &Crest::menu_requested);
    QVERIFY(!s.crest->is_logo_point({1, 1}));
    s.click({1, 1});
    QCOMPARE(menu.count(), 0);
    QCOMPARE(s.below->presses, 1);
  }

  void the_body_opens_the_menu() {
    Screen s;
    QSignalSpy menu(s.crest, &Crest::menu_requested);
    const QPointF body(s.crest->size().width() / 2, s.crest->size().height() / 2);
    QVERIFY(s.crest->is_logo_point(body));
    s.click(body);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(s.below->presses, 0);
    // A right click on the body does nothing (and still goes no further).
    s.click(body, Qt::RightButton);
    // Still 1 from the left click before, so the right click asked for nothing.
    QCOMPARE(menu.count(), 1);
    QCOMPARE(s.crest->tooltip_text(), QString("Menu"));
    QCOMPARE(s.crest->cursor_shape(), Qt::PointingHandCursor);
  }

  // Points exactly on the right and bottom edge belong to the crest. Scaled to the picture they
  // fall one past its last pixel, so the hit test has to take the last column or row there. Every
  // seventh row and fifth column is compared with the picture itself.
  void the_far_edges_sample_the_last_pixels() {
    Screen s;
    const QImage mask = ResourceCache::image(Crest::IMAGE).convertToFormat(QImage::Format_ARGB32);
    const QSizeF size = s.crest->size();
    for (int y = 0; y < mask.height(); y += 7) {
      // Aims at the middle of a pixel row, so rounding cannot slip into a neighbour. With a
      // picture 100 high shown at 50, row 7 is tested at 7.5 * 50 / 100 = 3.75.
      const double ly = (y + 0.5) * size.height() / mask.height();
      // A pixel counts as part of the crest from an alpha of 128 upwards, so faint,
      // half-transparent edges let the pointer through.
      QCOMPARE(s.crest->is_logo_point({size.width(), ly}), qAlpha(mask.pixel(mask.width() - 1, y)) >= 128);
    }
    for (int x = 0; x < mask.width(); x += 5) {
      const double lx = (x + 0.5) * size.width() / mask.width();
      QCOMPARE(s.crest->is_logo_point({lx, size.height()}), qAlpha(mask.pixel(x, mask.height() - 1)) >= 128);
    }
    // Half a pixel outside is no longer a hit, so the clamping at the edges must not stretch
    // beyond the crest's size.
    QVERIFY(!s.crest->is_logo_point({size.width() / 2, size.height() + 0.5}));
    QVERIFY(!s.crest->is_logo_point({-0.5, size.height() / 2}));
  }

  void hovering_lifts_the_art_and_shows_the_glow() {
    Screen s;
    auto* art = s.crest->find_as<TextureRect>("Art");
    auto* glow = s.crest->find_as<TextureRect>("Glow");
    QVERIFY(art && glow);
    // Siblings are drawn in order, so the glow has to come directly before the art to show around
    // it without covering it. The other two layers lie further down.
    QCOMPARE(glow->index_in_parent(), art->index_in_parent() - 1);
    QVERIFY(s.crest->find_as<TextureRect>("Soft")->index_in_parent() < glow->index_in_parent());
    QVERIFY(s.crest->find_as<TextureRect>("Hard")->index_in_parent() < glow->index_in_parent());
    QVERIFY(!glow->isVisible());
    const QPointF rest = art->position();
    // Samples one column of the hit area at every whole pixel of height. If the area moved up with
    // the lifted art, the edges in this list would shift and the comparison below would fail.
    auto hits = [&s] {
      QList<bool> out;
      for (double y = 0; y <= s.crest->size().height(); y += 1.0) out << s.crest->is_logo_point({52, y});
      return out;
    };
    const QList<bool> at_rest = hits();
    const QPointF body(s.crest->size().width() / 2, s.crest->size().height() / 2);
    // A move with no button held, which is what makes the crest hovered.
    s.view.push_pointer(QEvent::MouseMove, s.crest->mapToScene(body), Qt::NoButton, Qt::NoButton);
    QVERIFY(s.crest->hovered());
    QCOMPARE(art->position(), rest - QPointF(0, Crest::LIFT_PX));
    QVERIFY(glow->isVisible());
    QVERIFY(glow->global_rect().contains(art->global_rect()));
    // The hit area stays where the art rests.
    QCOMPARE(hits(), at_rest);
    QCOMPARE(s.crest->art_rest(), rest);
    s.view.push_pointer(QEvent::MouseMove, {390, 290}, Qt::NoButton, Qt::NoButton);
    QVERIFY(!s.crest->hovered());
    QCOMPARE(art->position(), rest);
    QVERIFY(!glow->isVisible());
  }
};

QTEST_MAIN(TestCrest)
#include "test_crest.moc"
