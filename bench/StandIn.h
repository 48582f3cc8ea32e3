// The stand-in game server for a benchmark: started on a free loopback port
// (ended with the benchmark), its address read from what it prints.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>

// The server's address ("http://127.0.0.1:PORT"), or "" when it did not start
// (said on standard error). `root` is the source tree; `extra` its options.
inline QString start_stand_in(QProcess& server, const QString& root, const QStringList& extra = {}) {
  server.start(
      QStringLiteral("node"),
      QStringList{root + QStringLiteral("/tools/server/server.js"), QStringLiteral("--port"), QStringLiteral("0"),
                  QStringLiteral("--parent-pid"), QString::number(QCoreApplication::applicationPid())} +
          extra);
  if (!server.waitForStarted(5000) || !server.waitForReadyRead(10000)) {
    std::fprintf(stderr, "stand-in server did not start\n");
    return {};
  }
  const auto m =
      QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(server.readAll()));
  return m.hasMatch() ? QStringLiteral("http://127.0.0.1:%1").arg(m.captured(1)) : QString();
}
