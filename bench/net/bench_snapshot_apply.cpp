// Median time to decode one full match-state frame (the battle fixture, as the
// server sends it) and apply it to GameClient, over 10,000 applications. Every
// frame carries the same version, so each one is applied again in full.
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
  const QString frame =
      SocketIOCodec::event_packet(QStringLiteral("game_state"), QVariantMap{{QStringLiteral("game_state"), state}});

  // The frame goes in where the WebSocket hands it over: decoded by the
  // Socket.IO client and dispatched to GameClient's live side.
  GameClient client;
  int changes = 0;
  QObject::connect(&client, &GameClient::snapshot_changed, [&] { ++changes; });

  std::vector<double> micros;
  micros.reserve(COUNT);
  QElapsedTimer t;
  for (int i = 0; i < WARMUP + COUNT; ++i) {
    t.start();
    client.socket()->handle_frame(frame);
    const double us = double(t.nsecsElapsed()) / 1000.0;
    if (i >= WARMUP) micros.push_back(us);
  }
  if (changes != WARMUP + COUNT || client.snapshot() != state) {
    std::fprintf(stderr, "snapshots were not applied (%d)\n", changes);
    return 1;
  }
  std::printf("snapshot decode+apply: %d bytes, %d cards, median %.1f us over %d applications\n", int(json.size()),
              int(Rec::list(state, QStringLiteral("cards")).size()), median(micros), COUNT);
  return 0;
}
