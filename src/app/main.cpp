#include <QApplication>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/LaunchArgs.h"
#include "core/ProjectSettings.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "core/log/SentryClient.h"
#include "engine/Viewport.h"
#include "foundation/audio/MusicPlayer.h"
#include "foundation/audio/SfxPlayer.h"
#include "foundation/settings/SettingsApply.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "net/GameClient.h"

namespace {

// Start-up talk with the server until the shell takes it over: a health check
// and, when online, a session (a stored one, or a new guest).
QCoro::Task<void> open_server_session(GameClient* client) {
  const QVariantMap health = co_await client->check_health();
  if (!Rec::truth(health, QStringLiteral("online"))) {
    Log::named(QStringLiteral("app"))
        .warn(QStringLiteral("Server %1 is offline").arg(client->host),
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

  // Logging first, so everything after it (Qt's own warnings included) lands
  // in this run's log; the error-report client is built in and starts only if
  // an address is configured and the player allows it.
  SentryClient::install_shared();
  Log::setup();
  Log::install_engine_capture();
  // The window exists before the settings start, so they can size and place it.
  Viewport window;
  window.setWindowTitle(QStringLiteral("Duneholme"));
  window.set_clear_color(UiTokens::BG_PAGE);
  window.resize(1280, 720);
  SettingsApply::set_window(&window);
  auto* settings = new SettingsStore(&app);
  settings->start();
  // The other two long-lived nodes, found by name under the application.
  new MusicPlayer(&app);
  new SfxPlayer(&app);
  const Log::Named log(QStringLiteral("app"));
  log.info(QStringLiteral("Duneholme %1 started").arg(ProjectSettings::app_version()),
           {{QStringLiteral("event"), QStringLiteral("app_started")}, {QStringLiteral("log_file"), Log::file_path()}});

  // The server client and its flags; later flags win. Until the shell drives
  // it, the client talks to a server only when --host= names one (run.sh does).
  auto* client = new GameClient(&app);
  QString host_flag, profile_flag, token_flag;
  for (const QString& arg : LaunchArgs::user()) {
    if (arg.startsWith(QLatin1String("--host="))) host_flag = arg.mid(7);
    if (arg.startsWith(QLatin1String("--profile="))) profile_flag = arg.mid(10);
    if (arg.startsWith(QLatin1String("--token="))) token_flag = arg.mid(8);
  }
  client->profile = profile_flag;
  client->use_token(token_flag);
  std::optional<QCoro::Task<void>> session;
  // A live start (--live) opens its own session through the match screen.
  const bool live_start = LaunchArgs::user().contains(QStringLiteral("--live"));
  if (!host_flag.isEmpty()) {
    client->host = host_flag;
    log.info(QStringLiteral("Server %1 (flag)").arg(client->host),
             {{QStringLiteral("event"), QStringLiteral("server_url")},
              {QStringLiteral("host"), client->host},
              {QStringLiteral("source"), QStringLiteral("flag")}});
    if (!live_start) session.emplace(open_server_session(client));
  }

  // Until the shell exists the program opens the match screen, on the
  // offline store's preparation fixture (or live, with --live).
  auto* screen = new Main();
  screen->client = client;
  screen->live_flags = true;
  window.root()->add_child(screen);

  // A window the settings may not touch (headless, engine flags) still opens.
  if (!window.isVisible()) window.show();
  const int code = app.exec();
  log.info(QStringLiteral("Duneholme stopped"), {{QStringLiteral("event"), QStringLiteral("app_stopped")}});
  Log::flush();
  Log::remove_engine_capture();
  return code;
}
