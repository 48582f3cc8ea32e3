// One frame of motion playback on the dressed board at 1920×1080: ten units
// that moved and lost health slide to their new cells, each with its white
// flash and floating damage number, stepped at a pinned motion time and
// rendered offscreen, next to one full-window pixmap blit in the same run (the
// floor). The motion step alone (placing the copies, flashes, numbers and
// dials) is printed on its own line. Frames and blits alternate, so both see
// the same load on a shared machine. Prints median milliseconds.
#include <QApplication>
#include <cstdio>

#include "FrameTiming.h"
#include "Median.h"
#include "board/BoardTerracesView.h"
#include "core/Clock.h"
#include "engine/Viewport.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080, WARMUP = 30, FRAMES = 400, UNITS = 10;

QVariantMap unit(int i, int lane, const QString& column, int health) {
  return {{"id", QStringLiteral("u%1").arg(i)},
          {"team", i % 2 ? "red" : "blue"},
          {"card_type", i % 3 ? "knight" : "archer"},
          {"lane", lane},
          {"column", column},
          {"current_health", health},
          {"max_health", 5},
          {"can_act", true}};
}

QVariantMap state(bool after) {
  static const char* const COLUMNS[] = {"A", "B", "C"};
  QVariantList cards;
  for (int i = 0; i < UNITS; ++i) {
    const int lane = 1 + i % 9;
    const QString column = COLUMNS[(i / 3 + (after ? 1 : 0)) % 3];
    cards.append(unit(i, lane, column, after ? 5 - 1 - i % 3 : 5));
  }
  return {{"phase", "battle"}, {"cards", cards}};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ManualClockScope clock;
  Viewport view;
  view.set_canvas_size({WIDTH, HEIGHT});
  auto* board = new BoardTerracesView(view.root());
  const QVariantMap before = state(false), after = state(true);
  board->bind_state(MatchStateView(before));
  board->bind_state(MatchStateView(after));
  const MotionChanges changes = BoardView::motion_changes(BoardView::motion_picture(MatchStateView(before)),
                                                          BoardView::motion_picture(MatchStateView(after)));
  board->pin_motion_clock(0.0);
  if (!board->play_motion(changes, QStringLiteral("blue"))) {
    std::fprintf(stderr, "no motion started\n");
    return 1;
  }
  const int numbers = int(board->motion_numbers().size());

  const FrameTimes times = time_frames(view.graphics_scene(), WIDTH, HEIGHT, WARMUP, FRAMES, [&](int f) {
    board->pin_motion_clock(0.01 * (f % 24));  // the slides move on every frame
  });
  if (argc > 1) times.last.save(QString::fromLocal8Bit(argv[1]));

  const double s = median(times.frame_ms), m = median(times.step_ms), b = median(times.blit_ms);
  std::printf("motion playback frame, %dx%d (%d sliding units, %d damage numbers): median %.3f ms\n", WIDTH, HEIGHT,
              UNITS, numbers, s);
  std::printf("  of which the motion step: median %.3f ms\n", m);
  std::printf("full-window pixmap blit (floor): median %.3f ms\n", b);
  std::printf("ratio: %.2fx the blit\n", s / b);
  return 0;
}
