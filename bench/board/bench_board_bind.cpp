// Median time to bind the battle fixture onto a built terraced board (29
// cells, nine unit tokens, the territory washes) with a move card and the
// enemy's reach lit, as the match screen does on every refresh. Between binds
// the posted events run as the event loop would run them (the scene polishes
// the new tokens, the old ones are freed); that time is printed on its own
// line. Prints median milliseconds over 2,000 binds.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "board/BoardTerracesView.h"
#include "engine/Viewport.h"
#include "state/GameStateFixture.h"

namespace {

constexpr int COUNT = 2000;
constexpr int WARMUP = 100;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QVariantMap battle = GameStateFixture::load_file(QStringLiteral(":/data/fixtures/battle.json"));
  if (battle.isEmpty()) {
    std::fprintf(stderr, "battle fixture not found\n");
    return 1;
  }
  Viewport view;
  view.set_canvas_size({1920, 1080});
  auto* board = new BoardTerracesView(view.root());
  board->set_selected_card_id(QStringLiteral("blue-11"));
  board->set_move_card(QStringLiteral("blue-11"));
  board->set_enemy_reach(true);

  std::vector<double> bind_ms, free_ms;
  bind_ms.reserve(COUNT);
  free_ms.reserve(COUNT);
  QElapsedTimer timer;
  for (int i = 0; i < WARMUP + COUNT; ++i) {
    timer.start();
    board->bind_state(MatchStateView(battle));
    const qint64 bound = timer.nsecsElapsed();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 freed = timer.nsecsElapsed();
    if (i < WARMUP) continue;
    bind_ms.push_back(bound / 1e6);
    free_ms.push_back((freed - bound) / 1e6);
  }
  std::printf("bind_state of the battle fixture: %.3f ms median over %d binds\n", median(bind_ms), COUNT);
  std::printf("posted events after it (polish, freeing the old tokens): %.3f ms median\n", median(free_ms));
  return 0;
}
