#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Turns the engine's error and warning reports into records of logger
// "engine". Qt's message handler is the engine's report stream here: Qt's own
// warnings and the program's qWarning/qCritical calls arrive through it.
class EngineLogCapture {
public:
  static inline const QString LOGGER = QStringLiteral("engine");
  static inline const QString EVENT = QStringLiteral("engine_error");
  static inline const QStringList ERROR_TYPES = {QStringLiteral("error"), QStringLiteral("warning"),
                                                 QStringLiteral("script"), QStringLiteral("shader")};
  enum Kind { KIND_ERROR = 0, KIND_WARNING = 1, KIND_SCRIPT = 2, KIND_SHADER = 3 };

  EngineLogCapture() = default;
  ~EngineLogCapture();

  // One report. A backtrace is a list of frames, each a map of "function",
  // "file" and "line", innermost first; only the first non-empty one counts.
  void report(const QString& function, const QString& file, int line, const QString& code, const QString& message,
              int kind, const QList<QVariantList>& backtraces = {});

  // Becomes Qt's message handler (warnings, criticals and fatals are captured;
  // debug and info lines go on to the handler that was there before).
  void install();
  void remove();
  bool installed() const { return _installed; }

  // The error-report client's own capture of engine messages: told of every
  // report before it becomes a record (kind, message, function, file, line).
  using Listener = std::function<void(int, const QString&, const QString&, const QString&, int)>;
  static void set_listener(Listener listener);

private:
  bool _installed = false;
};
