// The whole match screen at 1920×1080 on the battle fixture, offline: a full
// refresh (every part of the screen bound to the state again), then one frame
// (16 ms of the manual clock, then what the shown window repaints of it) next
// to a full-window pixmap blit in the same run (the floor), and for
// comparison the whole scene rendered anew. Also the process's peak and
// resident memory after each half of 1,000 refreshes and of 1,000 frames, so
// growth between the halves shows. Last, a full refresh with a battle log of
// 10, 100 and 1,000 entries (the fixture's lines repeated), both of the same
// state again and of a fresh state (a new snapshot with a new version and
// newest line, decoded as the client decodes every snapshot), with the
// 1,000-line figures' ratios to the 10-line ones. Prints medians in
// milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "Median.h"
#include "WindowFrames.h"
#include "board/BoardView.h"
#include "core/Clock.h"
#include "core/JsonReaderMemo.h"
#include "engine/LayerPicture.h"
#include "engine/Viewport.h"
#include "match/Main.h"
#include "match/chrome/BattleLog.h"
#include "match/chrome/Hud.h"
#include "panels/ContextPanel.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "panels/PlayerBanner.h"
#include "panels/UnitsPanel.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080, WARMUP = 60;

// VmHWM (peak) and VmRSS (now) of this process, in MB.
std::pair<double, double> memory_mb() {
  QFile status(QStringLiteral("/proc/self/status"));
  double peak = 0, now = 0;
  if (!status.open(QIODevice::ReadOnly)) return {0, 0};
  for (const QByteArray& line : status.readAll().split('\n')) {
    const auto kb = [&] { return line.simplified().split(' ').value(1).toDouble() / 1024.0; };
    if (line.startsWith("VmHWM:")) peak = kb();
    if (line.startsWith("VmRSS:")) now = kb();
  }
  return {peak, now};
}

// What the event loop does between two snapshots: posted events, then the
// controls a refresh replaced are freed (sendPostedEvents frees nothing by
// itself).
void run_event_loop_once() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void print_memory(const char* when) {
  const auto [peak, now] = memory_mb();
  std::printf("  memory after %s: peak %.1f MB, resident %.1f MB\n", when, peak, now);
}

}  // namespace

int main(int argc, char** argv) {
  use_immediate_updates();
  QApplication app(argc, argv);
  // B_RUNS=20 shortens the run, for a profiler (callgrind) run.
  const int RUNS = qEnvironmentVariableIntValue("B_RUNS") > 0 ? qEnvironmentVariableIntValue("B_RUNS") : 1000;
  ManualClockScope clock;
  Viewport view;
  view.set_canvas_size({WIDTH, HEIGHT});
  // Shown, as the program's window is: a hidden view leaves the scene's
  // update requests to pile up.
  view.resize(WIDTH, HEIGHT);
  view.show();
  auto* screen = new Main();
  screen->live_flags = false;
  screen->fixture_path = LocalGameState::BATTLE_FIXTURE;
  view.root()->add_child(screen);
  if (screen->bound_state().record().value(QStringLiteral("phase")).toString() != QLatin1String("battle")) {
    std::fprintf(stderr, "battle fixture not shown\n");
    return 1;
  }
  for (int i = 0; i < WARMUP; ++i) clock.advance(16);
  // B_HIDE=Layout/Bottom,Crest hides nodes of the screen, to see what each one costs a frame.
  for (const QString& path : qEnvironmentVariable("B_HIDE").split(',', Qt::SkipEmptyParts))
    if (auto* node = screen->find_as<Control>(path)) node->set_visible(false);

  QElapsedTimer timer;
  std::vector<double> refresh_ms;
  for (int i = 0; i < WARMUP; ++i) screen->refresh();
  for (int i = 0; i < RUNS; ++i) {
    timer.start();
    screen->refresh();
    refresh_ms.push_back(timer.nsecsElapsed() / 1e6);
    // Between two snapshots the program's event loop runs (and, with B_TICK,
    // a frame passes).
    run_event_loop_once();
    if (qEnvironmentVariableIsSet("B_TICK")) clock.advance(16);
    if (i == RUNS / 2 - 1) print_memory("500 refreshes");
  }
  // B_PARTS=1: what each part's bind costs on its own.
  if (qEnvironmentVariableIsSet("B_PARTS")) {
    print_memory("the refreshes");
    const QVariantMap state = screen->bound_state().record();
    const auto part = [&](const char* name, const std::function<void()>& bind) {
      std::vector<double> ms;
      for (int i = 0; i < 200; ++i) {
        timer.start();
        bind();
        ms.push_back(timer.nsecsElapsed() / 1e6);
        run_event_loop_once();
      }
      std::printf("  %s: median %.3f ms, resident %.1f MB\n", name, median(ms), memory_mb().second);
    };
    const MatchStateView shown(state);
    part("top bar", [&] { screen->hud()->bind_state(shown, "blue"); });
    part("board", [&] { screen->board()->bind_state(shown); });
    part("context panel", [&] { screen->context_panel()->bind_state(shown, "blue", "", "", false); });
    part("  banner", [&] { screen->context_panel()->banner()->bind_plate(shown, "blue"); });
    part("  hand", [&] { screen->hand()->bind_state(shown); });
    part("  units", [&] { screen->context_panel()->units()->bind(shown, "blue"); });
    part("battle log", [&] { screen->battle_log()->bind_state(shown, "blue"); });
    part("hover card", [&] { screen->hover()->refresh(); });
  }
  std::printf("full refresh of the match screen from the battle fixture: median %.3f ms\n", median(refresh_ms));
  print_memory("1000 refreshes");

  // B_DIRECT=Foam,Bottom draws those layers directly instead of through
  // their kept picture, to compare the two.
  const QStringList direct = qEnvironmentVariable("B_DIRECT").split(',', Qt::SkipEmptyParts);
  std::function<void(Control*)> drop_pictures = [&](Control* at) {
    if (LayerPicture::of(at) && direct.contains(at->objectName())) at->setGraphicsEffect(nullptr);
    for (Control* child : at->child_controls()) drop_pictures(child);
  };
  if (!direct.isEmpty()) drop_pictures(screen);
  // B_KEEP=Ground,Decor gives those layers a kept picture, to see what it
  // would save.
  const QStringList keep = qEnvironmentVariable("B_KEEP").split(',', Qt::SkipEmptyParts);
  std::function<void(Control*)> add_pictures = [&](Control* at) {
    if (keep.contains(at->objectName())) LayerPicture::keep(at);
    for (Control* child : at->child_controls()) add_pictures(child);
  };
  if (!keep.isEmpty()) add_pictures(screen);

  // B_UPDATE=smart|bounding: another of the view's update modes, to compare.
  if (qEnvironmentVariable("B_UPDATE") == QLatin1String("smart"))
    view.setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  if (qEnvironmentVariable("B_UPDATE") == QLatin1String("bounding"))
    view.setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);

  // Every layer that keeps a picture, and how often it was drawn into it so
  // far: a layer whose picture is drawn again on most frames costs twice.
  std::vector<std::pair<Control*, std::pair<int, int>>> pictures;
  std::function<void(Control*)> find_pictures = [&](Control* at) {
    if (LayerPicture* kept = LayerPicture::of(at))
      pictures.emplace_back(at, std::make_pair(kept->render_count(), kept->whole_render_count()));
    for (Control* child : at->child_controls()) find_pictures(child);
  };
  find_pictures(screen);

  // A frame as the window paints it: the view repaints only what the step
  // changed (the sprites, the foam, the timer). The aim is measured this way.
  int frames_done = 0;
  const WindowFrameTimes window = time_window_frames(view.viewport(), WARMUP, RUNS, [&] {
    clock.advance(16);
    if (++frames_done == WARMUP + RUNS / 2) print_memory("500 frames");
  });
  double repainted = 0;
  for (double share : window.painted_share) repainted += share;
  repainted /= double(std::max<size_t>(1, window.painted_share.size()));

  // For comparison, the whole scene drawn anew each frame (what a grab does,
  // not what the window paints).
  QImage frame(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  QGraphicsScene* scene = view.graphics_scene();
  const auto render = [&] {
    frame.fill(Qt::black);
    QPainter p(&frame);
    scene->render(&p, QRectF(0, 0, WIDTH, HEIGHT), QRectF(0, 0, WIDTH, HEIGHT));
  };
  const int FULL_RUNS = std::max(1, RUNS / 5);
  std::vector<double> full_ms;
  for (int i = 0; i < FULL_RUNS; ++i) {
    timer.start();
    clock.advance(16);
    render();
    full_ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  if (argc > 1) frame.save(QString::fromLocal8Bit(argv[1]));
  const double f = median(window.frame_ms), b = median(window.blit_ms);
  std::printf(
      "one frame of the whole match screen in battle, %dx%d, as the window paints it: median %.3f ms "
      "(%.1f %% of the window repainted on average)\n",
      WIDTH, HEIGHT, f, repainted * 100.0);
  std::vector<double> sorted = window.frame_ms;
  std::sort(sorted.begin(), sorted.end());
  // The slowest frames are those where a kept picture is drawn again or a
  // beat (the foam's next step) repaints much of the window: a median does
  // not show them.
  const double p90 = sorted.empty() ? 0.0 : sorted[sorted.size() * 9 / 10];
  const double slowest = sorted.empty() ? 0.0 : sorted.back();
  std::printf("  frame p90: %.3f ms, %.2fx the blit\n", p90, p90 / b);
  std::printf("  frame max: %.3f ms, %.2fx the blit\n", slowest, slowest / b);
  std::printf("  %d paints in %d frames\n", window.paints, RUNS);
  for (const auto& [layer, before] : pictures)
    if (LayerPicture* kept = LayerPicture::of(layer))
      std::printf("  layer picture of %s drawn %d times in the frames, %d of them whole\n",
                  qPrintable(layer->objectName()), kept->render_count() - before.first,
                  kept->whole_render_count() - before.second);
  // B_REGIONS=1: the parts of the window the last frame repainted.
  if (qEnvironmentVariableIsSet("B_REGIONS"))
    for (const QRect& r : window.last_region)
      std::printf("    repainted %d,%d %dx%d\n", r.x(), r.y(), r.width(), r.height());
  std::printf("full-window pixmap blit (floor): median %.3f ms\n", b);
  std::printf("ratio: %.2fx the blit\n", f / b);
  std::printf("the whole scene rendered anew (a grab): median %.3f ms, %.2fx the blit\n", median(full_ms),
              median(full_ms) / b);
  print_memory("1000 frames");

  // The refresh as the battle log grows. A fresh state is a new snapshot
  // loaded (and so refreshed) through the offline store, which decodes it as
  // the live client decodes the server's: sharing what repeats the state read
  // before. Two snapshots take turns, each with its own version and its own
  // newest line, as when the server has logged one more move. Their decode
  // alone, timed apart through a decoder of its own, is taken off.
  QTemporaryDir scratch;
  const QVariantMap battle = GameStateFixture::load_file(LocalGameState::BATTLE_FIXTURE);
  const QVariantList lines = battle.value(MatchKeys::BATTLE_LOGS).toList();
  LocalGameState* store = screen->offline_store();
  // B_LOG_RUNS=2000 lengthens this part alone, for a profiler run.
  const int LOG_RUNS = qEnvironmentVariableIntValue("B_LOG_RUNS") > 0 ? qEnvironmentVariableIntValue("B_LOG_RUNS")
                                                                      : std::max(20, RUNS / 5);
  double same_10 = 0, fresh_10 = 0, same_1000 = 0, fresh_1000 = 0;
  // B_LOG_SIZE=1000 times that log size alone, for a profiler run.
  const int only = qEnvironmentVariableIntValue("B_LOG_SIZE");
  for (const int count : {10, 100, 1000}) {
    if (only > 0 && count != only) continue;
    QStringList paths;
    for (int turn = 0; turn < 2; ++turn) {
      QVariantMap state = battle;
      QVariantList logs;
      for (int i = 0; i < count && !lines.isEmpty(); ++i)
        logs << lines[(i + (i == count - 1 ? turn : 0)) % lines.size()];
      state.insert(MatchKeys::BATTLE_LOGS, logs);
      state.insert(QStringLiteral("state_version"), 100 + turn);
      const QString path = scratch.filePath(QStringLiteral("log-%1-%2.json").arg(count).arg(turn));
      QFile out(path);
      if (!out.open(QIODevice::WriteOnly)) return 1;
      out.write(QJsonDocument(QJsonObject::fromVariantMap(state)).toJson(QJsonDocument::Compact));
      out.close();
      paths << path;
    }
    store->load_fixture(paths[0]);
    run_event_loop_once();
    std::vector<double> same_ms, fresh_ms, parse_ms, free_ms;
    for (int i = 0; i < WARMUP; ++i) screen->refresh();
    for (int i = 0; i < LOG_RUNS; ++i) {
      timer.start();
      screen->refresh();
      same_ms.push_back(timer.nsecsElapsed() / 1e6);
      run_event_loop_once();
    }
    JsonReaderMemo decoder;
    QVariantMap held = GameStateFixture::load_file(paths[0], decoder);
    for (int i = 0; i < LOG_RUNS; ++i) {
      const QString& path = paths[(i + 1) % 2];
      timer.start();
      store->load_fixture(path);
      fresh_ms.push_back(timer.nsecsElapsed() / 1e6);
      run_event_loop_once();
      timer.start();
      QVariantMap parsed = GameStateFixture::load_file(path, decoder);
      parse_ms.push_back(timer.nsecsElapsed() / 1e6);
      // A fresh state replaces the one shown, which the refresh lets go of.
      timer.start();
      held = std::move(parsed);
      free_ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double same = median(same_ms), fresh = median(fresh_ms) - median(parse_ms);
    if (count == 10) same_10 = same, fresh_10 = fresh;
    if (count == 1000) same_1000 = same, fresh_1000 = fresh;
    std::printf("refresh with a battle log of %d entries, same state: median %.3f ms\n", count, same);
    std::printf("refresh with a battle log of %d entries, fresh state: median %.3f ms\n", count, fresh);
    std::printf("  of which freeing the state shown before: median %.3f ms\n", median(free_ms));
    std::printf("  decoding the fresh state (taken off): median %.3f ms\n", median(parse_ms));
  }
  if (same_10 > 0 && same_1000 > 0) {
    std::printf("ratio: %.2fx the 10-entry refresh, same state (1000 entries)\n", same_1000 / same_10);
    std::printf("ratio: %.2fx the 10-entry refresh, fresh state (1000 entries)\n", fresh_1000 / fresh_10);
  }
  return 0;
}
