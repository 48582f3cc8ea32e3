/*
 * Runs a Node server script as a child process and talks to it over loopback HTTP. A successful
 * start() comes first, since it learns the port that the requests are sent to. Most helpers end in
 * call(), which spins a local event loop until the reply arrives, so other objects' events in the
 * test are handled meanwhile; control_unseen() blocks on a raw socket instead and leaves them
 * queued.
 */
#include "StandInServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "core/Rec.h"
#include "support/TestSupport.h"

StandInServer::StandInServer() = default;

// Asks the process to end, waits up to 3 s, and kills it if it is still there. The last wait lets
// the killed process be collected before the QProcess member is destroyed.
StandInServer::~StandInServer() {
  if (_process.state() != QProcess::NotRunning) {
    _process.terminate();
    if (!_process.waitForFinished(3000)) _process.kill();
    _process.waitForFinished(1000);
  }
}

bool StandInServer::start() {
  const QString script = test_support::source_dir() + QStringLiteral("/tools/server/server.js");
  _process.setProcessChannelMode(QProcess::SeparateChannels);
  // Port 0 lets the system pick a free port, so the real number is known only from what the script
  // prints.
  _process.start(QStringLiteral("node"),
                 {script, QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control"),
                  QStringLiteral("--parent-pid"), QString::number(QCoreApplication::applicationPid())});
  if (!_process.waitForStarted(5000)) return false;
  static const QRegularExpression line(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
  QByteArray out;
  QElapsedTimer waited;
  waited.start();
  // Waits in slices of 200 ms, so a script that exits early ends the loop long before the 10 s
  // limit. A line ending in ":40123" sets _port to 40123.
  while (waited.elapsed() < 10000) {
    if (!_process.waitForReadyRead(200) && _process.state() == QProcess::NotRunning) break;
    out += _process.readAllStandardOutput();
    const auto m = line.match(QString::fromUtf8(out));
    if (m.hasMatch()) {
      _port = quint16(m.captured(1).toUInt());
      return true;
    }
  }
  qWarning("stand-in server did not start: %s %s", out.constData(), _process.readAllStandardError().constData());
  return false;
}

QVariantMap StandInServer::call(const QByteArray& method, const QString& path, const QVariantMap& body,
                                const QString& bearer, int* status) {
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(host() + path));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
  QNetworkReply* reply =
      manager.sendCustomRequest(request, method, method == "GET" ? QByteArray() : Rec::to_json(body));
  // The reply needs a running event loop to make progress. The loop ends on the finished signal or
  // after 10 s; with no HTTP answer by then, `status` receives 0.
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  if (status) *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QVariantMap answer = Rec::parse_object(reply->readAll());
  reply->deleteLater();
  return answer;
}

QVariantMap StandInServer::control(const QString& what, const QVariantMap& body) {
  // Queries such as "seen?path=..." go out as GET, for which call() drops the body; other control
  // calls are POST.
  const QByteArray method = what.startsWith(QLatin1String("seen")) ? "GET" : "POST";
  return call(method, QStringLiteral("/__control/") + what, body);
}

QVariantMap StandInServer::control_unseen(const QString& what, const QVariantMap& body) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), _port);
  if (!socket.waitForConnected(5000)) return {};
  const QByteArray json = Rec::to_json(body);
  socket.write("POST /__control/" + what.toUtf8() +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nConnection: close\r\n"
               "Content-Length: " +
               QByteArray::number(json.size()) + "\r\n\r\n" + json);
  if (!socket.waitForBytesWritten(5000)) return {};
  // The server closes the connection once it has answered.
  QByteArray reply;
  while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000)) reply += socket.readAll();
  reply += socket.readAll();
  // The body starts four bytes after the blank line's position; with no complete header the result
  // is an empty map.
  const qsizetype head_end = reply.indexOf("\r\n\r\n");
  return head_end < 0 ? QVariantMap() : Rec::parse_object(reply.mid(head_end + 4));
}

void StandInServer::force(const QString& path, int status, const QVariant& body, const QString& raw, int delay_ms) {
  QVariantMap f{{QStringLiteral("path"), path}, {QStringLiteral("status"), status}};
  // Optional fields are sent only when given, so a delay of 0 leaves `delay_ms` out of the record.
  if (body.isValid()) f.insert(QStringLiteral("body"), body);
  if (!raw.isEmpty()) f.insert(QStringLiteral("raw"), raw);
  if (delay_ms > 0) f.insert(QStringLiteral("delay_ms"), delay_ms);
  control(QStringLiteral("force"), f);
}

QVariantMap StandInServer::seen(const QString& path) {
  QUrlQuery q;
  q.addQueryItem(QStringLiteral("path"), path);
  return control(QStringLiteral("seen?") + q.toString(QUrl::FullyEncoded));
}

QVariantMap StandInServer::new_guest() { return call("POST", QStringLiteral("/api/players"), {}); }
