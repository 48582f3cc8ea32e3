// One frame of the dressed battle board at 1920×1080: the terraced island with
// its 101 foam sprites playing, three bobbing ducks, the battle fixture's
// tokens and its two burning towers, stepped by 16 ms of the manual clock and
// rendered offscreen, next to one full-window pixmap blit in the same run (the
// floor). Frames and blits alternate, so both see the same load on a shared
// machine. Prints median milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QPainter>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "board/BoardTerracesView.h"
#include "core/Clock.h"
#include "engine/Viewport.h"
#include "state/GameStateFixture.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080, WARMUP = 60, FRAMES = 600;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QVariantMap battle = GameStateFixture::load_file(QStringLiteral(":/data/fixtures/battle.json"));
  if (battle.isEmpty()) {
    std::fprintf(stderr, "battle fixture not found\n");
    return 1;
  }
  ManualClockScope clock;
  Viewport view;
  view.set_canvas_size({WIDTH, HEIGHT});
  auto* board = new BoardTerracesView(view.root());
  board->bind_state(battle);
  board->settle_village(false);
  board->settle_structures(false);
  const int fires = int(board->structure_fires().size());
  // B_HIDE=Foam,Cells hides layers of World, to see what each one costs.
  for (const QString& name : qEnvironmentVariable("B_HIDE").split(',', Qt::SkipEmptyParts))
    if (auto* layer = board->world()->find_as<Control>(name)) layer->set_visible(false);

  QImage frame(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  QGraphicsScene* scene = view.graphics_scene();
  std::vector<double> frame_ms, tick_ms, blit_ms;
  QElapsedTimer timer;
  auto step = [&](std::vector<double>* total, std::vector<double>* tick) {
    timer.start();
    clock.advance(16);  // foam, flames and ducks move on by themselves
    const qint64 ticked = timer.nsecsElapsed();
    frame.fill(QColor(0x2d, 0x8b, 0x90));
    QPainter p(&frame);
    scene->render(&p, QRectF(0, 0, WIDTH, HEIGHT), QRectF(0, 0, WIDTH, HEIGHT));
    p.end();
    if (total) total->push_back(timer.nsecsElapsed() / 1e6);
    if (tick) tick->push_back(ticked / 1e6);
  };
  for (int f = 0; f < WARMUP; ++f) step(nullptr, nullptr);
  const QPixmap full = QPixmap::fromImage(frame);
  QImage target(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::black);
  for (int f = 0; f < FRAMES; ++f) {
    step(&frame_ms, &tick_ms);
    timer.start();
    QPainter p(&target);
    p.drawPixmap(0, 0, full);
    p.end();
    blit_ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  if (argc > 1) frame.save(QString::fromLocal8Bit(argv[1]));

  const double s = median(frame_ms), t = median(tick_ms), b = median(blit_ms);
  std::printf("dressed battle board frame, %dx%d (101 foam sprites, 3 ducks, %d fires): median %.3f ms\n", WIDTH,
              HEIGHT, fires, s);
  std::printf("  of which the clock step (sprites, tweens, timers): median %.3f ms\n", t);
  std::printf("full-window pixmap blit (floor): median %.3f ms\n", b);
  std::printf("ratio: %.2fx the blit\n", s / b);
  return 0;
}
