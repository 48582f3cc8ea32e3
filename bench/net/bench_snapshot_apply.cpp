// Median time to decode one full match-state frame (the battle fixture, as the
// server sends it) and apply it to GameClient, over 10,000 applications:
//   - the same state again (every part repeats the one held),
//   - a newer state (its newest battle-log line a new one) after the one
//     before, which is what a match mostly sends,
//   - a state with nothing to share (the first of a game), the full decode,
// and the same three with the log grown to 1,000 lines (1,000 applications).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "core/Rec.h"
#include "net/GameClient.h"
#include "net/SocketIOClient.h"
#include "net/SocketIOCodec.h"

namespace {

constexpr int COUNT = 10000;
constexpr int WARMUP = 200;

QString frame_of(const QVariantMap& state) {
  return SocketIOCodec::event_packet(QStringLiteral("game_state"), QVariantMap{{QStringLiteral("game_state"), state}});
}

// The state with `lines` log lines (the fixture's repeated), the newest one
// told apart by `tag`. Without a version, as the frames take turns: a state
// with no version is always applied.
QVariantMap with_log(const QVariantMap& battle, int lines, int tag) {
  QVariantMap state = battle;
  const QVariantList fixture_lines = Rec::list(battle, QStringLiteral("battle_logs"));
  QVariantList logs;
  for (int i = 0; i < lines && !fixture_lines.isEmpty(); ++i) {
    QVariantMap line = fixture_lines[i % fixture_lines.size()].toMap();
    line.insert(QStringLiteral("seq"), i);
    if (i == lines - 1) line.insert(QStringLiteral("seq"), -tag);
    logs << line;
  }
  state.insert(QStringLiteral("battle_logs"), logs);
  state.remove(QStringLiteral("state_version"));
  return state;
}

// Median microseconds to handle one of `frames` after the one before it
// (in turn); with `forget`, nothing of the frame before is there to share.
double time_frames(GameClient& client, const QList<QString>& frames, bool forget, int runs = COUNT) {
  std::vector<double> micros;
  micros.reserve(runs);
  QElapsedTimer t;
  for (int i = 0; i < WARMUP + runs; ++i) {
    const QString& frame = frames[i % frames.size()];
    if (forget) client.socket()->forget_repeats();
    t.start();
    client.socket()->handle_frame(frame);
    const double us = double(t.nsecsElapsed()) / 1000.0;
    if (i >= WARMUP) micros.push_back(us);
  }
  return median(micros);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QFile file(QStringLiteral(DH_SOURCE_DIR) + QStringLiteral("/data/fixtures/battle.json"));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "battle fixture not found\n");
    return 1;
  }
  const QByteArray json = file.readAll();
  const QVariantMap state = Rec::parse_object(json);
  const QString frame = frame_of(state);

  // The frame goes in where the WebSocket hands it over: decoded by the
  // Socket.IO client and dispatched to GameClient's live side. Every frame
  // carries the same version or none, so each one is applied in full.
  GameClient client;
  int changes = 0;
  QObject::connect(&client, &GameClient::snapshot_changed, [&] { ++changes; });

  const double same = time_frames(client, {frame}, false);
  if (changes != WARMUP + COUNT || client.snapshot() != state) {
    std::fprintf(stderr, "snapshots were not applied (%d)\n", changes);
    return 1;
  }
  std::printf("snapshot decode+apply: %d bytes, %d cards, median %.1f us over %d applications\n", int(json.size()),
              int(Rec::list(state, QStringLiteral("cards")).size()), same, COUNT);
  const int lines = int(Rec::list(state, QStringLiteral("battle_logs")).size());
  for (const int count : {lines, 1000}) {
    const QVariantMap a = with_log(state, count, 1), b = with_log(state, count, 2);
    const QString same_frame = frame_of(a);
    const QList<QString> newer{frame_of(a), frame_of(b)};
    // A long log's full decode takes milliseconds: fewer runs there.
    const int runs = count > 100 ? 1000 : COUNT;
    const double again = time_frames(client, {same_frame}, false, runs);
    const double next = time_frames(client, newer, false, runs);
    const double alone = time_frames(client, newer, true, runs);
    if (client.snapshot() != b) {
      std::fprintf(stderr, "the newer snapshots were not applied\n");
      return 1;
    }
    std::printf("snapshot decode+apply with %d log lines (%d bytes): the same state again: median %.1f us\n", count,
                int(same_frame.toUtf8().size()), again);
    std::printf("snapshot decode+apply with %d log lines: a newer state with a new line: median %.1f us\n", count,
                next);
    std::printf("snapshot decode+apply with %d log lines: nothing to share (a first state): median %.1f us\n", count,
                alone);
  }
  return 0;
}
