/*
 * Sits in Qt's message chain and turns the audio backend's connection failures into a single log
 * record. Each message passes through handle, which asks failure_in for a reason and hands
 * everything without one to the handler that was installed before.
 */
#include "foundation/audio/AudioBackendLog.h"

#include <QtGlobal>

#include "core/log/Log.h"

namespace {

const QString PULSE_PROBE = QStringLiteral("PulseAudioService: ");
// GStreamer's warning as the backend hands it on: qWarning() << "Warning:" << text.
const QString SINK_FAILURE = QStringLiteral("Warning: \"Failed to connect: ");

QtMessageHandler previous = nullptr;
bool installed = false;
bool told = false;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QString failure = type == QtWarningMsg ? AudioBackendLog::failure_in(message) : QString();
  if (failure.isEmpty()) {
    if (previous) previous(type, context, message);
    return;
  }
  if (told) return;
  // Set before logging, so a further report that arrives while the record is being written is
  // dropped and not logged again.
  told = true;
  Log::named(QStringLiteral("app"))
      .warn(AudioBackendLog::MESSAGE.arg(failure),
            {{QStringLiteral("event"), AudioBackendLog::EVENT}, {QStringLiteral("reason"), failure}});
}

}  // namespace

QString AudioBackendLog::failure_in(const QString& message) {
  // The reason lies between the prefix and the closing quote, so a text ending in "Failed to
  // connect: Connection refused" in quotes yields "Connection refused".
  if (message.startsWith(SINK_FAILURE) && message.endsWith(QLatin1Char('"')))
    return message.mid(SINK_FAILURE.size()).chopped(1);
  if (message.startsWith(PULSE_PROBE) && message.contains(QStringLiteral("pa_context_connect")))
    return QStringLiteral("the connection failed");
  return {};
}

void AudioBackendLog::watch() {
  // A second installation would return handle itself as the previous handler, and passing a
  // message on would then recurse without end.
  if (installed) return;
  installed = true;
  previous = qInstallMessageHandler(handle);
}

bool AudioBackendLog::watching() { return installed; }
