#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QVariantMap>

// One stand-in game server for one test program: started on a free loopback
// port with its control channel on, stopped when the object goes. Each test
// program has its own, so tests running in parallel never share its state.
class StandInServer {
public:
  StandInServer();
  ~StandInServer();

  bool start();
  quint16 port() const { return _port; }
  QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }

  // A control or API call, waited for in place; returns the answered record.
  QVariantMap call(const QByteArray& method, const QString& path, const QVariantMap& body = {},
                   const QString& bearer = {}, int* status = nullptr);
  QVariantMap control(const QString& what, const QVariantMap& body = {});
  // A control call on a connection of its own, waited for without running
  // the event loop: the test's client sockets learn what the server did (a
  // dropped seat) only once the test lets events run again.
  QVariantMap control_unseen(const QString& what, const QVariantMap& body = {});
  // Forces the next answer to `path`.
  void force(const QString& path, int status, const QVariant& body = {}, const QString& raw = {}, int delay_ms = 0);
  // The last request the server saw on `path`.
  QVariantMap seen(const QString& path);
  void reset() { control(QStringLiteral("reset")); }
  // A fresh guest's session record ({token, player}).
  QVariantMap new_guest();

private:
  QProcess _process;
  quint16 _port = 0;
};
