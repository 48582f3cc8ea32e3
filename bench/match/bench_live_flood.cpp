// The match screen, live against the stand-in server, under a flood of match
// states: 1,000 a second for 30 s (the battle fixture with a unit walking to
// and fro, each state with a new version), twice over. On the real clock in a
// shown window, as the program runs. Prints, for each flood, how many states
// came and how many the screen showed, how long the newest took to reach the
// screen once it had arrived (and once the flood had ended), whether the
// connection held (the server's pings are answered in time or it drops the
// line), the process's resident memory before, at its peak during and after
// the flood, and how much the run's log file grew.
//
//   build-bench/bench/bench_live_flood [seconds] [floods]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <qcoro/qcorotask.h>

#include "StandIn.h"
#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "engine/Viewport.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "state/MatchStateView.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr int PER_SECOND = 1000;

double resident_mb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// Runs the event loop (the window, the socket, the frame clock) until `done`
// holds or `ms` pass.
bool run_until(const std::function<bool()>& done, int ms) {
  if (done()) return true;
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  look.start(2);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

void run_for(int ms) {
  run_until([] { return false; }, ms);
}

QVariantMap post(QNetworkAccessManager& http, const QString& url, const QVariantMap& body) {
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = http.post(request, Rec::to_json(body));
  run_until([reply] { return reply->isFinished(); }, 20000);
  const QVariantMap answer = Rec::parse_object(reply->readAll());
  reply->deleteLater();
  return answer;
}

QVariantMap read_fixture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return Rec::parse_object(file.readAll());
}

// The battle fixture with its first blue unit one tile further on: taking
// turns with the fixture, the unit walks to and fro.
QVariantMap walked(QVariantMap state) {
  QVariantList cards = Rec::list(state, QStringLiteral("cards"));
  for (QVariant& entry : cards) {
    QVariantMap card = entry.toMap();
    const qint64 lane = Rec::whole(card, QStringLiteral("lane"), -1);
    if (Rec::text(card, QStringLiteral("team")) != QLatin1String("blue") || lane < 1 || lane > 8) continue;
    card.insert(QStringLiteral("lane"), lane + 1);
    entry = card;
    break;
  }
  state.insert(QStringLiteral("cards"), cards);
  return state;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 30;
  const int floods = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 2;
  const QString root = QStringLiteral(DH_SOURCE_DIR);

  QProcess server;
  const QString host = start_stand_in(server, root, {QStringLiteral("--control")});
  if (host.isEmpty()) return 1;
  QNetworkAccessManager http;
  // The bot sits still: every state the screen gets is the flood's.
  post(http, host + QStringLiteral("/__control/bot_step"), {{QStringLiteral("ms"), 3600000}});

  Viewport view;
  view.set_canvas_size({WIDTH, HEIGHT});
  view.resize(WIDTH, HEIGHT);
  view.show();
  GameClient client;
  client.host = host;
  auto* screen = new Main();
  screen->live_flags = false;
  screen->client = &client;
  view.root()->add_child(screen);
  const QString game_id = QCoro::waitFor(client.start_bot_game(QStringLiteral("easy")));
  if (game_id.isEmpty()) {
    std::fprintf(stderr, "no bot game: %s\n", qPrintable(client.last_error()));
    return 1;
  }
  QCoro::waitFor(client.resume(game_id));
  if (!run_until([&] { return client.is_joined() && screen->live_seat(); }, 20000)) {
    std::fprintf(stderr, "never joined: %s\n", qPrintable(client.last_error()));
    return 1;
  }

  const QVariantMap battle = read_fixture(root + QStringLiteral("/data/fixtures/battle.json"));
  const QVariantList states{battle, walked(battle)};
  // What the screen showed, and when.
  qint64 shown_version = -1;
  int shown = 0;
  int received = 0;
  int reconnects = 0;
  QElapsedTimer clock;
  clock.start();
  qint64 last_version = -1, arrived_ms = -1, shown_ms = -1, arrived_frame = -1, shown_frame = -1;
  QObject::connect(screen, &Main::refreshed, screen, [&] {
    const qint64 version = screen->board()->snapshot().state_version().value_or(-1);
    if (version == shown_version) return;
    shown_version = version;
    ++shown;
    if (version == last_version && shown_ms < 0) {
      shown_ms = clock.elapsed();
      shown_frame = FrameClock::instance().frame_count();
    }
  });
  QObject::connect(&client, &GameClient::snapshot_changed, screen, [&] {
    ++received;
    if (client.state_version() == last_version && arrived_ms < 0) {
      arrived_ms = clock.elapsed();
      arrived_frame = FrameClock::instance().frame_count();
    }
  });
  QObject::connect(&client, &GameClient::reconnect_changed, screen, [&] {
    if (client.reconnecting()) ++reconnects;
  });
  double peak = 0;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, screen, [&] { peak = std::max(peak, resident_mb()); });

  // The screen settles (its first pictures drawn, its caches filled) before
  // anything is measured.
  run_for(3000);
  for (int flood = 1; flood <= floods; ++flood) {
    const double before = resident_mb();
    const qint64 log_before = QFileInfo(Log::file_path()).size();
    peak = before;
    shown = received = reconnects = 0;
    arrived_ms = shown_ms = -1;
    sampler.start(50);
    const QVariantMap answer = post(http, host + QStringLiteral("/__control/flood"),
                                    {{QStringLiteral("game_id"), game_id},
                                     {QStringLiteral("states"), states},
                                     {QStringLiteral("repeat"), 100},
                                     {QStringLiteral("per_second"), PER_SECOND},
                                     {QStringLiteral("seconds"), seconds}});
    const qint64 flood_end_ms = clock.elapsed() + qint64(seconds) * 1000;
    last_version = Rec::whole(answer, QStringLiteral("last_version"), -1);
    const int count = int(Rec::whole(answer, QStringLiteral("count")));
    // Long enough for a client that falls behind to be seen falling behind.
    run_until([&] { return shown_ms >= 0; }, seconds * 1000 * 4 + 10000);
    run_for(3000);
    sampler.stop();
    const double after = resident_mb();
    const qint64 log_after = QFileInfo(Log::file_path()).size();
    const double shown_rate = double(shown) / std::max(1.0, double(seconds));
    std::printf("flood %d of %d states a second for %d s: %d sent, %d received, %d shown (%.0f a second)\n", flood,
                PER_SECOND, seconds, count, received, shown, shown_rate);
    if (shown_ms < 0 || arrived_ms < 0) {
      std::printf("  the newest state never reached the screen\n");
    } else {
      std::printf("  newest state on screen after it arrived: %lld ms, %lld frames\n", shown_ms - arrived_ms,
                  shown_frame - arrived_frame);
      std::printf("  newest state on screen after the flood's end: %lld ms\n",
                  std::max<qint64>(0, shown_ms - flood_end_ms));
    }
    std::printf("  connection held: %s (%d reconnects)\n", client.is_joined() && reconnects == 0 ? "yes" : "no",
                reconnects);
    std::printf("  memory before: %.1f MB, peak %.1f MB, after %.1f MB\n", before, peak, after);
    std::printf("  peak memory against before: %.2fx\n", peak / before);
    std::printf("  memory after against before: %.2fx\n", after / before);
    std::printf("  log file growth: %.1f KB\n", double(log_after - log_before) / 1024.0);
    std::fflush(stdout);
  }
  client.disconnect_live();
  return 0;
}
