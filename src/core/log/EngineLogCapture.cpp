/*
 * Receives Qt's messages through a process-wide handler and writes them as log records. install()
 * makes one capture the active one and keeps the handler it replaced; handle_message passes debug
 * and info lines to that handler and gives the rest to report(). report() builds the fields, tells
 * the listener, then writes the record. remove(), which the destructor also calls, puts the old
 * handler back.
 */
#include "core/log/EngineLogCapture.h"

#include <QtGlobal>

#include "core/Rec.h"
#include "core/log/Log.h"

namespace {

QtMessageHandler previous_handler = nullptr;
// A function-local static is built on first use, so the listener can be set at any point of
// start-up.
EngineLogCapture::Listener& listener() {
  static EngineLogCapture::Listener l;
  return l;
}
// A listener that itself causes an engine report must not be called again.
thread_local bool in_listener = false;
EngineLogCapture* active_capture = nullptr;

QString frame_text(const QVariantMap& frame) {
  return QStringLiteral("%1 (%2:%3)")
      .arg(Rec::text(frame, QStringLiteral("function")), Rec::text(frame, QStringLiteral("file")))
      .arg(Rec::whole(frame, QStringLiteral("line")));
}

void handle_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  EngineLogCapture* capture = active_capture;
  if (!capture || type == QtDebugMsg || type == QtInfoMsg) {
    if (previous_handler) previous_handler(type, context, message);
    return;
  }
  const int kind = type == QtWarningMsg ? EngineLogCapture::KIND_WARNING : EngineLogCapture::KIND_ERROR;
  const QString code = context.category ? QString::fromUtf8(context.category) : QString();
  capture->report(QString::fromUtf8(context.function), QString::fromUtf8(context.file), context.line, code, message,
                  kind);
  // Qt ends the process once a fatal message has been handled, so the log is flushed here first.
  if (type == QtFatalMsg) {
    Log::flush();
    if (previous_handler) previous_handler(type, context, message);
  }
}

}  // namespace

EngineLogCapture::~EngineLogCapture() { remove(); }

void EngineLogCapture::report(const QString& function, const QString& file, int line, const QString& code,
                              const QString& message, int kind, const QList<QVariantList>& backtraces) {
  // A kind outside the list is written as its number: 7 gives "7".
  const QString error_type = kind >= 0 && kind < ERROR_TYPES.size() ? ERROR_TYPES[kind] : QString::number(kind);
  LogFields fields{{QStringLiteral("event"), EVENT},
                   {QStringLiteral("function"), function},
                   {QStringLiteral("file"), file},
                   {QStringLiteral("line"), line},
                   {QStringLiteral("error_type"), error_type}};
  for (const QVariantList& trace : backtraces) {
    if (trace.isEmpty()) continue;
    QStringList lines;
    for (const QVariant& frame : trace) lines.append(frame_text(Rec::map(frame)));
    fields.append(QStringLiteral("backtrace"), lines.join(QLatin1Char('\n')));
    // With a backtrace, the reported place moves to the engine_ fields, while function, file and
    // line are overwritten with those of the innermost frame.
    const QVariantMap inner = Rec::map(trace.first());
    fields.append(QStringLiteral("engine_function"), function);
    fields.append(QStringLiteral("engine_file"), file);
    fields.append(QStringLiteral("engine_line"), line);
    fields.set(QStringLiteral("function"), Rec::text(inner, QStringLiteral("function")));
    fields.set(QStringLiteral("file"), Rec::text(inner, QStringLiteral("file")));
    fields.set(QStringLiteral("line"), Rec::whole(inner, QStringLiteral("line")));
    break;
  }
  // A report raised inside the listener on the same thread skips this block but still becomes a
  // record, so the two cannot call each other without end.
  if (listener() && !in_listener) {
    in_listener = true;
    // The listener gets the place as it was reported, not the backtrace frame put into the fields
    // above.
    listener()(kind, message.isEmpty() ? code : message, function, file, line);
    in_listener = false;
  }
  const QString level = kind == KIND_WARNING ? QStringLiteral("warn") : QStringLiteral("error");
  Log::write(level, LOGGER, message.isEmpty() ? code : message, fields);
}

void EngineLogCapture::install() {
  if (_installed) return;
  _installed = true;
  // Set before the handler goes in, so the first message already finds its capture.
  active_capture = this;
  previous_handler = qInstallMessageHandler(handle_message);
}

void EngineLogCapture::remove() {
  if (!_installed) return;
  _installed = false;
  active_capture = nullptr;
  qInstallMessageHandler(previous_handler);
  previous_handler = nullptr;
}

void EngineLogCapture::set_listener(Listener l) { listener() = std::move(l); }
