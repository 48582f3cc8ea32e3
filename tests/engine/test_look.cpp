/*
 * Checks how tinting, fading and clipping look by rendering a small scene and reading single
 * pixels from the image. The sample points are chosen so that each is covered by one known
 * control, or by none, which ties a wrong colour to the control that caused it. Each test and row
 * builds its own Viewport.
 */
#include <QtTest>

#include "engine/ColorRect.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"

class TestLook : public QObject {
  Q_OBJECT
private slots:
  void modulate_reaches_subtree_self_modulate_only_the_control_data() {
    QTest::addColumn<QColor>("modulate");
    QTest::addColumn<QColor>("self_modulate");
    QTest::addColumn<QColor>("parent_pixel");
    QTest::addColumn<QColor>("child_pixel");
    const QColor white(255, 255, 255);
    // White at alpha 128 over the black clear colour comes out as grey 128.
    QTest::newRow("modulate alpha fades all")
        << QColor(255, 255, 255, 128) << white << QColor(128, 128, 128) << QColor(128, 128, 128);
    // Only the parent turns grey; the colour child and the picture child must both stay white.
    QTest::newRow("self alpha fades only the parent")
        << white << QColor(255, 255, 255, 128) << QColor(128, 128, 128) << white;
    QTest::newRow("modulate tint colours all")
        << QColor(255, 128, 0) << white << QColor(255, 128, 0) << QColor(255, 128, 0);
    QTest::newRow("self tint colours only the parent") << white << QColor(0, 255, 0) << QColor(0, 255, 0) << white;
  }

  void modulate_reaches_subtree_self_modulate_only_the_control() {
    QFETCH(QColor, modulate);
    QFETCH(QColor, self_modulate);
    QFETCH(QColor, parent_pixel);
    QFETCH(QColor, child_pixel);
    Viewport view;
    view.set_canvas_size({100, 40});
    view.set_clear_color(Qt::black);
    // The children stand beside the parent's own rectangle, so each pixel shows
    // one control's drawing.
    auto* parent = new ColorRect(Qt::white, view.root());
    parent->set_rect({0, 0, 30, 40});
    auto* child = new ColorRect(Qt::white, parent);
    child->set_rect({40, 0, 20, 40});
    QPixmap white_px(4, 4);
    // White multiplied by a tint gives the tint itself, so the picture can share the expected
    // colour of the child rectangle.
    white_px.fill(Qt::white);
    auto* picture = new TextureRect(white_px, parent);
    picture->set_rect({80, 0, 20, 40});
    parent->set_modulate(modulate);
    parent->set_self_modulate(self_modulate);

    const QImage img = view.grab_image();
    // Allows two steps per channel for rounding in the blending.
    auto near = [](QColor a, QColor b) {
      return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
    };
    QVERIFY2(near(img.pixelColor(10, 20), parent_pixel), qPrintable(img.pixelColor(10, 20).name()));
    QVERIFY2(near(img.pixelColor(50, 20), child_pixel), qPrintable(img.pixelColor(50, 20).name()));
    QVERIFY2(near(img.pixelColor(90, 20), child_pixel), qPrintable(img.pixelColor(90, 20).name()));
  }

  void clipping_cuts_children_at_the_edge() {
    Viewport view;
    view.set_canvas_size({100, 40});
    view.set_clear_color(Qt::black);
    auto* box = new ColorRect(Qt::transparent, view.root());
    box->set_rect({0, 0, 50, 40});
    auto* wide = new ColorRect(Qt::white, box);
    wide->set_rect({0, 0, 100, 40});
    // x = 75 lies past the box's edge at 50 but inside the wide child, so it shows whether the
    // child is cut.
    QCOMPARE(view.grab_image().pixelColor(75, 20), QColor(Qt::white));
    box->set_clip_contents(true);
    QCOMPARE(view.grab_image().pixelColor(75, 20), QColor(Qt::black));
    // Inside the box the child must still show, so clipping cannot pass by hiding it altogether.
    QCOMPARE(view.grab_image().pixelColor(25, 20), QColor(Qt::white));
  }
};

QTEST_MAIN(TestLook)
#include "test_look.moc"
