// The match screen in its phone layout at 1300×585 (a 2400×1080 phone's
// shape) on the battle fixture, offline: a full refresh (the frame's top bar,
// plates, avatars and status tab bound again with the rest of the screen),
// then one frame (16 ms of the manual clock, then what the shown window
// repaints of it) next to a full-window pixmap blit of the same size in the
// same run (the floor). Prints medians in milliseconds.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "WindowFrames.h"
#include "core/Clock.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "phone/MobileShell.h"
#include "state/LocalGameState.h"
#include "state/MatchStateView.h"

namespace {

constexpr int WIDTH = 1300, HEIGHT = 585, WARMUP = 60;

void run_event_loop_once() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv) {
  use_immediate_updates();
  QApplication app(argc, argv);
  const int RUNS = qEnvironmentVariableIntValue("B_RUNS") > 0 ? qEnvironmentVariableIntValue("B_RUNS") : 1000;
  ManualClockScope clock;
  UiTokens::force_mobile = true;
  Viewport view;
  view.set_canvas_size({WIDTH, HEIGHT});
  view.resize(WIDTH, HEIGHT);
  view.show();
  auto* screen = new Main();
  screen->live_flags = false;
  screen->fixture_path = LocalGameState::BATTLE_FIXTURE;
  view.root()->add_child(screen);
  if (!screen->mobile_shell() || screen->bound_state().phase() != MatchStateView::BATTLE) {
    std::fprintf(stderr, "phone frame or battle fixture not shown\n");
    return 1;
  }
  for (int i = 0; i < WARMUP; ++i) clock.advance(16);

  QElapsedTimer timer;
  std::vector<double> refresh_ms;
  for (int i = 0; i < WARMUP; ++i) {
    screen->refresh();
    run_event_loop_once();
  }
  for (int i = 0; i < RUNS; ++i) {
    timer.start();
    screen->refresh();
    refresh_ms.push_back(timer.nsecsElapsed() / 1e6);
    run_event_loop_once();
  }
  std::printf("full refresh of the phone match screen from the battle fixture: median %.3f ms\n", median(refresh_ms));

  const WindowFrameTimes window = time_window_frames(view.viewport(), WARMUP, RUNS, [&] { clock.advance(16); });
  double repainted = 0;
  for (double share : window.painted_share) repainted += share;
  repainted /= double(std::max<size_t>(1, window.painted_share.size()));
  const double f = median(window.frame_ms), b = median(window.blit_ms);
  std::vector<double> sorted = window.frame_ms;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "one frame of the phone match screen in battle, %dx%d, as the window paints it: median %.3f ms "
      "(%.1f %% of the window repainted on average)\n",
      WIDTH, HEIGHT, f, repainted * 100.0);
  const double p90 = sorted.empty() ? 0.0 : sorted[sorted.size() * 9 / 10],
               worst = sorted.empty() ? 0.0 : sorted.back();
  std::printf("  slowest tenth of the frames from %.3f ms (%.1fx the blit), slowest frame %.3f ms (%.1fx)\n", p90,
              p90 / b, worst, worst / b);
  // The frames fall in two kinds: most repaint a few small sprites (the
  // ducks bobbing), some repaint the bands round the tiles as the foam steps
  // (a share of the window far above the sprites'). Their medians apart say
  // which kind bounds the figures above.
  std::vector<double> small_frames, large_frames;
  for (size_t i = 0; i < window.frame_ms.size(); ++i)
    (window.painted_share[i] > 0.01 ? large_frames : small_frames).push_back(window.frame_ms[i]);
  std::printf(
      "  frames repainting over 1 %% of the window: %zu, median %.3f ms (%.1fx the blit); the others: median %.3f ms "
      "(%.1fx)\n",
      large_frames.size(), median(large_frames), median(large_frames) / b, median(small_frames),
      median(small_frames) / b);
  // B_REGIONS=1: the parts of the window the last frame repainted.
  if (qEnvironmentVariableIsSet("B_REGIONS"))
    for (const QRect& r : window.last_region)
      std::printf("    repainted %d,%d %dx%d\n", r.x(), r.y(), r.width(), r.height());
  std::printf("full-window pixmap blit at %dx%d (floor): median %.3f ms\n", WIDTH, HEIGHT, b);
  std::printf("phone ratio: %.2fx the blit\n", f / b);
  if (argc > 1) view.grab_png(QString::fromLocal8Bit(argv[1]));
  return 0;
}
