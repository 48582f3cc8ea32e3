/*
 * Works out who controls the program's window and answers questions about monitor, size,
 * fullscreen and focus muting. The constructor settles what depends on the platform, and prepare
 * combines that with the kind of run and the command line into one lock reason, which stays empty
 * until then. Settings are read from the store at each question, while the fullscreen state is
 * held here and announced through the store's own signal.
 */
#include "foundation/SettingsApply.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include "engine/Rec.h"
#include "foundation/LaunchArgs.h"
#include "foundation/SettingsStore.h"

SettingsApply::SettingsApply(SettingsStore* store) : QObject(store), _store(store) {
  // Phones and page-owned builds leave the window to the system or the page.
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  _os_window = true;
#else
  _os_window = LaunchArgs::browser_owns();
#endif
  _fullscreen_toggle = LaunchArgs::browser_owns();
}

void SettingsApply::prepare() {
  const bool has_display = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                           QGuiApplication::platformName() != QLatin1String("offscreen") &&
                           QGuiApplication::platformName() != QLatin1String("minimal");
  // The first matching reason wins, so the order is a ranking: a tool run on a phone reports "os",
  // not "tool". An empty lock means that none applied.
  if (!has_display) {
    _window_lock = QStringLiteral("headless");
  } else if (_os_window) {
    _window_lock = QStringLiteral("os");
  } else if (SettingsStore::is_tool_run()) {
    _window_lock = QStringLiteral("tool");
  } else if (engine_window_flags()) {
    _window_lock = QStringLiteral("engine_flags");
  } else {
    _window_lock.clear();
  }
}

void SettingsApply::start() {
  sync_fullscreen();
  apply_all();
}

void SettingsApply::apply_all() {
  // Text size, window, vertical sync, frame cap, audio and the input map are
  // applied here once the UI kit, audio buses and input map exist.
}

void SettingsApply::apply_key(const QString& key) { Q_UNUSED(key); }

void SettingsApply::apply_window() {}

int SettingsApply::monitor_index() const {
  const int wanted = int(Rec::whole(_store->get_value(QStringLiteral("monitor")), PRIMARY_MONITOR));
  const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  const QList<QScreen*> screens = gui ? QGuiApplication::screens() : QList<QScreen*>{};
  // With two screens, a stored 2 or -1 falls through to the primary screen's index. The result is
  // 0 even when there are no screens, so it does not prove that one exists.
  if (wanted >= 0 && wanted < screens.size()) return wanted;
  const qsizetype primary = gui ? screens.indexOf(QGuiApplication::primaryScreen()) : -1;
  return primary >= 0 ? int(primary) : 0;
}

// "1280x720" gives 1280 by 720. Text without exactly one "x" gives an invalid QSize, while parts
// that are not numbers become 0.
QSize SettingsApply::window_size_px() const {
  const QStringList parts = Rec::text(_store->get_value(QStringLiteral("window_size"))).split(QLatin1Char('x'));
  if (parts.size() != 2) return {};
  return QSize(parts[0].toInt(), parts[1].toInt());
}

void SettingsApply::set_fullscreen(bool on) {
  // Setting the same state again stays silent, so a listener that calls back with the current
  // value cannot start a loop.
  if (on == _fullscreen) return;
  _fullscreen = on;
  emit _store->changed(SettingsStore::FULLSCREEN_KEY);
}

void SettingsApply::sync_fullscreen() {}

bool SettingsApply::focus_muted() const {
  return Rec::truth(_store->get_value(QStringLiteral("mute_unfocused"))) && !_focused;
}

bool SettingsApply::engine_window_flags() {
  if (LaunchArgs::is_web()) return false;
  QFile file(QStringLiteral("/proc/self/cmdline"));
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray all;
  while (true) {
    const QByteArray piece = file.read(4096);
    if (piece.isEmpty()) break;
    all.append(piece);
  }
  const QList<QByteArray> args = all.split('\0');
  // Entry 0 is the program itself. Only whole arguments before a "--" or "++" separator count, so
  // "-- --fullscreen" does not match.
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString arg = QString::fromUtf8(args[i]);
    if (arg == QLatin1String("--") || arg == QLatin1String("++")) break;
    if (ENGINE_WINDOW_FLAGS.contains(arg)) return true;
  }
  return false;
}
