#include <QApplication>
#include <QMainWindow>

#include <qcoro/qcorotask.h>

#include "engine/Rec.h"
#include "foundation/LaunchArgs.h"
#include "foundation/ProjectSettings.h"
#include "foundation/log/Log.h"
#include "net/GameClient.h"

namespace {

// Start-up talk with the server until the shell takes it over: the chosen
// server is logged, then a health check and, when online, a session (a stored
// one, or a new guest).
QCoro::Task<void> open_server_session(GameClient* client) {
  const QVariantMap health = co_await client->check_health();
  if (!Rec::truth(health, QStringLiteral("online"))) {
    Log::named(QStringLiteral("app")).warn(QStringLiteral("Server %1 is offline").arg(client->host),
                                           {{QStringLiteral("event"), QStringLiteral("server_offline")}});
    co_return;
  }
  co_await client->ensure_session();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Duneholme"));
  QApplication::setApplicationVersion(ProjectSettings::app_version());

  // The server client and its flags; later flags win.
  auto* client = new GameClient(&app);
  QString host_flag, profile_flag, token_flag;
  for (const QString& arg : LaunchArgs::user()) {
    if (arg.startsWith(QLatin1String("--host="))) host_flag = arg.mid(7);
    if (arg.startsWith(QLatin1String("--profile="))) profile_flag = arg.mid(10);
    if (arg.startsWith(QLatin1String("--token="))) token_flag = arg.mid(8);
  }
  if (!host_flag.isEmpty()) client->host = host_flag;
  client->profile = profile_flag;
  client->use_token(token_flag);
  Log::named(QStringLiteral("app")).info(
      QStringLiteral("Server %1 (%2)").arg(client->host, host_flag.isEmpty() ? GameClient::default_host_source()
                                                                              : QStringLiteral("flag")),
      {{QStringLiteral("event"), QStringLiteral("server_url")},
       {QStringLiteral("host"), client->host},
       {QStringLiteral("source"), host_flag.isEmpty() ? GameClient::default_host_source() : QStringLiteral("flag")}});
  auto session = open_server_session(client);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Duneholme"));
  window.resize(1280, 720);
  window.show();
  return app.exec();
}
