// The tutorial coach's own share of a frame on the whole match screen at
// 1920×1080, offline on the battle fixture with a tutorial record added.
// While the coach is shown, every frame it resolves its targets anew (node
// look-ups and subtree searches on the real node tree, clamping, the
// keep-clear areas), then places its panel and cuts the dim's rectangles
// around the holes; the window then paints the dim. Timed per frame for a
// spread of steps whose specs take each road (cells and panels from an
// expectation, the viewer's own cards, a search below the notification
// layer, the coach's own buttons), with the manual clock moving 16 ms between
// frames: the targets alone, the targets with the placement and the dim's
// rectangles (the coach's work), and the dim's painting over a full window.
// Prints medians in microseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "WindowFrames.h"
#include "coach/Coach.h"
#include "coach/CoachDesktop.h"
#include "coach/CoachDim.h"
#include "core/Clock.h"
#include "engine/Viewport.h"
#include "match/Main.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080, WARMUP = 60;

struct Case {
  const char* name;
  QVariantMap tutorial;
  int back = 0;  // steps browsed back from the live one
};

QVariantMap expect(const QString& type, const QVariantMap& data = {}) {
  return {{"action_type", type}, {"action_data", data}};
}

QVariantMap at(const QString& key, int chapter, const QVariant& expectation = QVariant()) {
  QVariantMap tutorial{{"step", key}, {"chapter", chapter}};
  if (expectation.isValid()) tutorial.insert("expect", expectation);
  return tutorial;
}

}  // namespace

int main(int argc, char** argv) {
  use_immediate_updates();
  QApplication app(argc, argv);
  const int RUNS = qEnvironmentVariableIntValue("B_RUNS") > 0 ? qEnvironmentVariableIntValue("B_RUNS") : 1000;
  const QList<Case> cases = {
      {"a move: two cells and the context panel",
       at("move_knight", 2, expect("move_card", {{"card_id", "blue-7"}, {"target_lane", 5}, {"target_column", "A"}}))},
      {"an attack on a tower",
       at("attack_tower_1", 2, expect("attack", {{"attacker_id", "blue-7"}, {"target_id", "red_tower_A"}}))},
      {"the viewer's own cards", at("round2_ready", 2, expect("team_ready")), 1},
      {"the round's end: a search below the notifications", at("continue_1", 1, expect("end_round_complete"))},
      {"ready: the button and the plate", at("ready", 2, expect("team_ready"))},
      {"the end choice: the coach's own buttons", at("done", 3)},
  };

  QTemporaryDir scratch;
  QVariantMap battle = GameStateFixture::load_file(LocalGameState::BATTLE_FIXTURE);
  std::vector<double> all_us, all_work_us, all_paint_us;
  for (const Case& c : cases) {
    battle.insert(QStringLiteral("tutorial"), c.tutorial);
    const QString path = scratch.filePath(QStringLiteral("coach.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(QJsonDocument::fromVariant(battle).toJson());
    file.close();

    ManualClockScope clock;
    Viewport view;
    view.set_canvas_size({WIDTH, HEIGHT});
    view.resize(WIDTH, HEIGHT);
    view.show();
    auto* screen = new Main();
    screen->live_flags = false;
    screen->fixture_path = path;
    // The coach is presented by hand: the figure is its own work alone.
    screen->hooks.coach_sync = [](const MatchStateView&) {};
    view.root()->add_child(screen);
    Coach* coach = screen->coach();
    for (int i = 0; i < WARMUP; ++i) clock.advance(16);
    if (!coach) return 1;
    coach->present(true);
    for (int i = 0; i < c.back; ++i) coach->press_back();
    if (!coach->shown()) {
      std::fprintf(stderr, "%s: the coach is not shown (step %d)\n", c.name, coach->current_step());
      return 1;
    }
    CoachDesktop* desktop = coach->desktop();
    CoachDim* dim = desktop ? desktop->dim() : nullptr;
    if (!dim) return 1;
    QImage window(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    std::vector<double> us, work_us, paint_us;
    for (int i = 0; i < RUNS; ++i) {
      clock.advance(16);
      timer.start();
      coach->refresh_targets();
      const qint64 resolved = timer.nsecsElapsed();
      desktop->show(CoachDesktop::frame_of(*coach));
      const qint64 placed = timer.nsecsElapsed();
      us.push_back(resolved / 1e3);
      work_us.push_back(placed / 1e3);
      window.fill(Qt::black);
      QPainter painter(&window);
      timer.start();
      dim->draw(&painter);
      paint_us.push_back(timer.nsecsElapsed() / 1e3);
    }
    std::printf(
        "  %s (step %d, %lld targets, %lld dim rectangles): targets %.1f us, with the panel and dim %.1f us, "
        "the dim painted %.1f us\n",
        c.name, coach->viewed_step(), static_cast<long long>(coach->target_rects().size()),
        static_cast<long long>(dim->painted().size()), median(us), median(work_us), median(paint_us));
    all_us.insert(all_us.end(), us.begin(), us.end());
    all_work_us.insert(all_work_us.end(), work_us.begin(), work_us.end());
    all_paint_us.insert(all_paint_us.end(), paint_us.begin(), paint_us.end());
    // What it costs the window: the frame as the window paints it with the
    // coach shown, then folded away (only the fold tab left), on the first step.
    if (&c == &cases.first()) {
      const auto window_frame = [&](const char* how) {
        const WindowFrameTimes w = time_window_frames(view.viewport(), WARMUP, RUNS / 2, [&] { clock.advance(16); });
        double share = 0;
        for (double part : w.painted_share) share += part;
        share /= double(std::max<size_t>(1, w.painted_share.size()));
        std::printf("  the window's frame with the coach %s: median %.3f ms (blit %.3f ms), %.0f%% of it repainted\n",
                    how, median(w.frame_ms), median(w.blit_ms), 100 * share);
      };
      window_frame("shown");
      coach->collapse();
      window_frame("folded");
    }
    delete screen;
  }
  std::printf("coach target resolution per frame, all steps: median %.1f us\n", median(all_us));
  std::printf("coach targets, panel placement and dim per frame, all steps: median %.1f us\n", median(all_work_us));
  std::printf("coach dim painted over the window per frame, all steps: median %.1f us\n", median(all_paint_us));
  return 0;
}
