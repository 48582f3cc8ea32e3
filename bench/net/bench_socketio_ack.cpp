// Median emit-to-acknowledgement time of acknowledged events on loopback, for
// our Socket.IO client and, against the same stand-in server in the same run,
// for the reference socket.io-client package under Node. The two take turns in
// rounds (ours, then the reference, five times over), so a load that comes and
// goes on a shared machine falls on both; the ratio is the median of the
// rounds' ratios.
//
//   build/bench/bench_socketio_ack [rounds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "StandIn.h"
#include "core/Rec.h"
#include "net/SocketIOClient.h"

namespace {

constexpr int COUNT = 1000;  // per round, for each client
// The first 50 acknowledgements of each round run but go unrecorded. The Node script is passed the
// same two numbers, so both sides are asked for equal work.
constexpr int WARMUP = 50;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString root = QStringLiteral(DH_SOURCE_DIR);

  QProcess server;
  const QString host = start_stand_in(server, root);
  if (host.isEmpty()) return 1;

  // A guest session for both clients.
  QNetworkAccessManager http;
  QNetworkRequest request(QUrl(host + QStringLiteral("/api/players")));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = http.post(request, "{}");
  // This one loop is reused for every wait below: the HTTP reply, the connection, and the end of
  // each of our rounds.
  QEventLoop wait;
  QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
  wait.exec();
  const QString token = Rec::text(Rec::parse_object(reply->readAll()), QStringLiteral("token"));

  SocketIOClient client;
  // Success ends the loop with code 0 and failure with code 1, which is how the exec() below tells
  // them apart. Both are hooked up before connect_to so that neither signal can be missed.
  QObject::connect(&client, &SocketIOClient::connected, &wait, &QEventLoop::quit);
  QObject::connect(&client, &SocketIOClient::connect_failed, &wait, [&](const QString& reason) {
    std::fprintf(stderr, "connect failed: %s\n", qPrintable(reason));
    wait.exit(1);
  });
  client.connect_to(host,
                    {{QStringLiteral("token"), token}, {QStringLiteral("client_version"), QStringLiteral("bench")}});
  if (wait.exec() != 0) return 1;

  const QVariantMap payload{{QStringLiteral("game_id"), QStringLiteral("g_bench")},
                            {QStringLiteral("action_type"), QStringLiteral("end_turn")},
                            {QStringLiteral("action_data"), QVariantMap{}}};
  // Text that isn't a number parses as 0, which qMax raises to 1 round.
  const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
  std::vector<double> all_ours, round_ours, round_theirs, ratios;
  for (int round = 0; round < rounds; ++round) {
    std::vector<double> times;
    times.reserve(COUNT);
    int sent = 0;
    QElapsedTimer clock;
    // Each acknowledgement calls next again, so only one event is in flight at a time. The lambdas
    // hold this round's locals by reference, so wait.exec() must not return before the last
    // acknowledgement.
    std::function<void()> next = [&] {
      clock.start();
      client.emit_event(QStringLiteral("echo"), payload, [&](const QVariant&) {
        const double us = double(clock.nsecsElapsed()) / 1000.0;
        // sent still counts the earlier acknowledgements here: 0 to 49 are dropped and 50 to 1049
        // recorded, giving 1000 times.
        if (sent >= WARMUP) times.push_back(us);
        ++sent;
        if (sent < WARMUP + COUNT)
          next();
        else
          wait.quit();
      });
    };
    // Starts the chain from inside the loop, since a quit() before exec() would be lost.
    QTimer::singleShot(0, &app, next);
    wait.exec();
    all_ours.insert(all_ours.end(), times.begin(), times.end());
    round_ours.push_back(median(times));

    QProcess reference;
    reference.start(QStringLiteral("node"),
                    {root + QStringLiteral("/bench/net/reference_ack.js"), QStringLiteral("--host"), host,
                     QStringLiteral("--token"), token, QStringLiteral("--count"), QString::number(COUNT),
                     QStringLiteral("--warmup"), QString::number(WARMUP)});
    // Blocks this thread, so our client sends nothing while the reference runs. A failed start or
    // a timeout shows up as no match below.
    reference.waitForFinished(120000);
    const auto r =
        QRegularExpression(QStringLiteral("median_us ([0-9.]+)")).match(QString::fromUtf8(reference.readAll()));
    if (!r.hasMatch()) {
      std::printf("socket.io-client (Node) failed: %s\n", reference.readAllStandardError().constData());
      return 1;
    }
    round_theirs.push_back(r.captured(1).toDouble());
    // Below 1 means ours was faster: 60 us against 120 us gives 0.50x.
    ratios.push_back(round_ours.back() / round_theirs.back());
    std::printf("  round %d: ours %.1f us, reference %.1f us, %.2fx\n", round + 1, round_ours.back(),
                round_theirs.back(), ratios.back());
  }
  client.disconnect_from_server();

  std::printf("emit-to-ack median over %d rounds of %d acknowledged events on loopback\n", rounds, COUNT);
  std::printf("  our SocketIOClient (Qt):         %8.1f us\n", median(all_ours));
  std::printf("  socket.io-client (Node):         %8.1f us (median of the rounds)\n", median(round_theirs));
  // This need not equal the quotient of the two lines above. Rounds of 10/30, 20/10 and 30/20 have
  // a median ratio of 1.5, though both medians are 20.
  std::printf("  ours against the reference:      %8.2fx (median of the rounds)\n", median(ratios));

  server.terminate();
  server.waitForFinished(3000);
  return 0;
}
