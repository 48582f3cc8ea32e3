#include <QApplication>
#include <QPointer>

#include "core/Clock.h"

#include "core/ProjectSettings.h"
#include "core/log/Log.h"
#include "core/log/SentryClient.h"
#include "engine/ResourceCache.h"
#include "engine/Viewport.h"
#include "foundation/audio/MusicPlayer.h"
#include "foundation/audio/SfxPlayer.h"
#include "foundation/settings/SettingsApply.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/App.h"

namespace {

// Logs once how long the start took, from the top of main to the end of the
// window's first paint (the title, or the match screen with --live): the
// figure the start-up benchmark reads.
class FirstFrame : public QObject {
public:
  FirstFrame(qint64 started_ms, App* shell) : _started_ms(started_ms), _shell(shell) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!_done && event->type() == QEvent::Paint) {
      _done = true;
      // Queued, so it runs once this paint has been drawn.
      QMetaObject::invokeMethod(
          this,
          [this] {
            const qint64 ms = Clock::now() - _started_ms;
            Log::named(QStringLiteral("app"))
                .info(QStringLiteral("First frame after %1 ms").arg(ms),
                      {{QStringLiteral("event"), QStringLiteral("first_frame")},
                       {QStringLiteral("ms"), ms},
                       {QStringLiteral("screen"), _shell ? _shell->current_screen() : QString()}});
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  qint64 _started_ms;
  QPointer<App> _shell;
  bool _done = false;
};

}  // namespace

int main(int argc, char** argv) {
  const qint64 started_ms = Clock::now();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Duneholme"));
  QApplication::setApplicationVersion(ProjectSettings::app_version());
  // The title's pictures decode on worker threads while the window, the
  // settings and the title are built; the first paint then finds them ready.
  ResourceCache::prefetch(App::start_pictures());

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

  // The shell reads the flags, owns the server client and shows the title
  // (or, with --sandbox or --live, the match screen straight away).
  auto* shell = new App();
  window.root()->add_child(shell);
  shell->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);

  FirstFrame first_frame(started_ms, shell);
  window.viewport()->installEventFilter(&first_frame);
  // A window the settings may not touch (headless, engine flags) still opens.
  if (!window.isVisible()) window.show();
  const int code = app.exec();
  log.info(QStringLiteral("Duneholme stopped"), {{QStringLiteral("event"), QStringLiteral("app_stopped")}});
  Log::flush();
  Log::remove_engine_capture();
  return code;
}
