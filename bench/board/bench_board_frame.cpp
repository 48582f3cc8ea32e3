// One frame of the dressed battle board at 1920×1080: the terraced island with
// its 101 foam sprites playing, three bobbing ducks, the battle fixture's
// tokens and its two burning towers, stepped by 16 ms of the manual clock and
// rendered offscreen, next to one full-window pixmap blit in the same run (the
// floor); then the same frames as the shown window paints them (only what
// each step changed). Frames and blits alternate, so both see the same load
// on a shared machine. Prints median milliseconds.
#include <QApplication>
#include <algorithm>
#include <cstdio>

#include "FrameTiming.h"
#include "Median.h"
#include "WindowFrames.h"
#include "board/BoardTerracesView.h"
#include "core/Clock.h"
#include "engine/Viewport.h"
#include "state/GameStateFixture.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080, WARMUP = 60, FRAMES = 600;

}  // namespace

int main(int argc, char** argv) {
  use_immediate_updates();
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
  board->bind_state(MatchStateView(battle));
  board->settle_village(false);
  board->settle_structures(false);
  const int fires = int(board->structure_fires().size());
  // B_HIDE=Foam,Cells hides layers of World, to see what each one costs.
  for (const QString& name : qEnvironmentVariable("B_HIDE").split(',', Qt::SkipEmptyParts))
    if (auto* layer = board->world()->find_as<Control>(name)) layer->set_visible(false);

  const FrameTimes times = time_frames(view.graphics_scene(), WIDTH, HEIGHT, WARMUP, FRAMES, [&](int) {
    clock.advance(16);  // foam, flames and ducks move on by themselves
  });
  if (argc > 1) times.last.save(QString::fromLocal8Bit(argv[1]));

  const double s = median(times.frame_ms), t = median(times.step_ms), b = median(times.blit_ms);
  std::printf("dressed battle board frame, %dx%d (101 foam sprites, 3 ducks, %d fires): median %.3f ms\n", WIDTH,
              HEIGHT, fires, s);
  std::printf("  of which the clock step (sprites, tweens, timers): median %.3f ms\n", t);
  std::printf("full-window pixmap blit (floor): median %.3f ms\n", b);
  std::printf("ratio: %.2fx the blit\n", s / b);

  view.resize(WIDTH, HEIGHT);
  view.show();
  const WindowFrameTimes window = time_window_frames(view.viewport(), WARMUP, FRAMES, [&] { clock.advance(16); });
  double repainted = 0;
  for (double share : window.painted_share) repainted += share;
  repainted /= double(std::max<size_t>(1, window.painted_share.size()));
  const double w = median(window.frame_ms), wb = median(window.blit_ms);
  std::printf(
      "dressed battle board frame as the window paints it: median %.3f ms (%.1f %% of the window "
      "repainted on average)\n",
      w, repainted * 100.0);
  std::printf("full-window pixmap blit (floor) beside it: median %.3f ms\n", wb);
  std::printf("ratio of the window's frame: %.2fx the blit\n", w / wb);
  return 0;
}
