// Cost of one frame of a 1920×1080 scene with 400 moving textured controls
// and 50 labels, rendered offscreen, next to the cost of one full-window
// pixmap blit in the same run (the floor). Prints median milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"

namespace {

// Builds a fixed set of controls and labels once, then moves every textured control, clears one
// image and renders the scene into it, frame after frame. One lambda does all three, so the frame
// figure includes the moving and the clearing. The last warm-up picture becomes the pixmap that
// the floor blits into a separate image, so the warm-up has to come before the timed loop.
constexpr int WIDTH = 1920, HEIGHT = 1080, WARMUP = 30, FRAMES = 600;
// Read before main runs; a variable that is set but is not a number gives 0, not the default.
const int ITEMS = qEnvironmentVariableIsSet("B_ITEMS") ? qEnvironmentVariableIntValue("B_ITEMS") : 400;
const int LABELS = qEnvironmentVariableIsSet("B_LABELS") ? qEnvironmentVariableIntValue("B_LABELS") : 50;

QPixmap sprite(int i) {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 230));
  p.setPen(QPen(QColor(20, 20, 30), 2));
  // The 2-pixel pen reaches one pixel outside this rectangle, to 1 and 31, so the outline is not
  // cut off.
  p.drawEllipse(QRectF(2, 2, 28, 28));
  return QPixmap::fromImage(img);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Viewport view;
  view.set_canvas_size({WIDTH, HEIGHT});

  std::vector<QPixmap> sprites;
  for (int i = 0; i < 8; ++i) sprites.push_back(sprite(i));
  std::vector<TextureRect*> items;
  for (int i = 0; i < ITEMS; ++i) {
    auto* t = new TextureRect(sprites[i % sprites.size()], view.root());
    t->set_size({32, 32});
    t->set_nearest(i % 2 == 0);
    items.push_back(t);
  }
  for (int i = 0; i < LABELS; ++i) {
    auto* l = new Label(QStringLiteral("Label number %1 with some text").arg(i), view.root());
    l->set_font_size(14 + i % 8);
    if (i % 5 == 0) l->set_shadow(QColor(0, 0, 0, 160), {1, 2});
    // Five columns, filled row by row: label 49 lands at (1480, 940). From label 55 on, y is 1140
    // or more, below the canvas.
    l->set_position({40.0 + (i % 5) * 360, 40.0 + (i / 5) * 100});
  }

  QImage frame(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  QGraphicsScene* scene = view.graphics_scene();
  auto step = [&](int f) {
    for (int i = 0; i < ITEMS; ++i) {
      const double t = f * 0.02 + i * 0.7;
      // The factor stays within 0.02 to 0.98, so x runs from about 38 to 1850 and the sprite never
      // leaves the frame.
      items[i]->set_position({(WIDTH - 32) * (0.5 + 0.48 * std::sin(t * 0.9 + i)),
                              (HEIGHT - 32) * (0.5 + 0.48 * std::cos(t * 1.3 + i * 0.5))});
    }
    frame.fill(QColor(0x0e, 0x13, 0x26));
    QPainter p(&frame);
    scene->render(&p, QRectF(0, 0, WIDTH, HEIGHT), QRectF(0, 0, WIDTH, HEIGHT));
  };

  // Frames and blits alternate, so both see the same load on a shared machine.
  std::vector<double> scene_ms, blit_ms;
  QElapsedTimer timer;
  for (int f = 0; f < WARMUP; ++f) step(f);
  const QPixmap full = QPixmap::fromImage(frame);
  QImage target(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::black);
  for (int f = 0; f < FRAMES; ++f) {
    timer.start();
    // Carries the motion on from the warm-up: the first timed frame is step 30.
    step(WARMUP + f);
    scene_ms.push_back(timer.nsecsElapsed() / 1e6);
    timer.start();
    QPainter p(&target);
    p.drawPixmap(0, 0, full);
    p.end();
    blit_ms.push_back(timer.nsecsElapsed() / 1e6);
  }

  const double s = median(scene_ms), b = median(blit_ms);
  std::printf("engine frame, %dx%d, %d moving textured controls + %d labels: median %.3f ms\n", WIDTH, HEIGHT, ITEMS,
              LABELS, s);
  std::printf("full-window pixmap blit (floor): median %.3f ms\n", b);
  std::printf("ratio: %.2fx the blit\n", s / b);
  return 0;
}
