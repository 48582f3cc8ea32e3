#include <QApplication>
#include <QMainWindow>

#include "foundation/ProjectSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/log/Log.h"
#include "foundation/log/SentryClient.h"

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
  auto* settings = new SettingsStore(&app);
  settings->start();
  const Log::Named log(QStringLiteral("app"));
  log.info(QStringLiteral("Duneholme %1 started").arg(ProjectSettings::app_version()),
           {{QStringLiteral("event"), QStringLiteral("app_started")}, {QStringLiteral("log_file"), Log::file_path()}});

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Duneholme"));
  window.resize(1280, 720);
  window.show();
  const int code = app.exec();
  log.info(QStringLiteral("Duneholme stopped"), {{QStringLiteral("event"), QStringLiteral("app_stopped")}});
  Log::flush();
  Log::remove_engine_capture();
  return code;
}
