#include "core/LaunchArgs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <QVariant>

#include <optional>

namespace {

std::optional<QStringList>& override_args() {
  static std::optional<QStringList> args;
  return args;
}

qsizetype separator_index(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--") || args[i] == QLatin1String("++")) return i;
  }
  return -1;
}

}  // namespace

bool LaunchArgs::is_web() {
#ifdef Q_OS_WASM
  return true;
#else
  return false;
#endif
}

bool LaunchArgs::browser_owns() { return is_web() || fake_web; }

bool LaunchArgs::is_headless() {
  // The platform name is a property of the GUI application; reading it by name
  // keeps the core free of the GUI module (a plain core application has none).
  const QCoreApplication* app = QCoreApplication::instance();
  const QString platform = app ? app->property("platformName").toString() : QString();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

QStringList LaunchArgs::command_line() {
  if (override_args()) return *override_args();
  // An application's arguments are fixed once it is built, and asking for them
  // decodes argv again: flags read while painting (the mobile look) ask often.
  static QPointer<QCoreApplication> read_from;
  static QStringList arguments;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return {};
  if (QThread::currentThread() != app->thread()) return QCoreApplication::arguments();  // the copy is the GUI thread's
  if (read_from != app) {
    read_from = app;
    arguments = QCoreApplication::arguments();
  }
  return arguments;
}

QStringList LaunchArgs::user() {
  if (is_web()) return {};
  const QStringList args = command_line();
  const qsizetype sep = separator_index(args);
  if (sep >= 0) return args.mid(sep + 1);
  return args.mid(1);
}

QStringList LaunchArgs::engine_args() { return engine_args_of(command_line()); }

QStringList LaunchArgs::engine_args_of(const QStringList& args) {
  const qsizetype sep = separator_index(args);
  return sep >= 0 ? args.mid(1, sep - 1) : QStringList();
}

void LaunchArgs::reload_page() {
  ++reloads;
  // A web build would ask the page to run location.reload() here; this client
  // has no browser bridge.
}

void LaunchArgs::set_command_line_for_tests(const QStringList& arguments) { override_args() = arguments; }

void LaunchArgs::clear_command_line_for_tests() { override_args().reset(); }

QString LaunchArgs::platform_name() {
#if defined(Q_OS_ANDROID)
  return QStringLiteral("Android");
#elif defined(Q_OS_WASM)
  return QStringLiteral("Web");
#elif defined(Q_OS_LINUX)
  return QStringLiteral("Linux");
#elif defined(Q_OS_WIN)
  return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("macOS");
#elif defined(Q_OS_IOS)
  return QStringLiteral("iOS");
#elif defined(Q_OS_FREEBSD)
  return QStringLiteral("FreeBSD");
#else
  return QSysInfo::kernelType();
#endif
}
