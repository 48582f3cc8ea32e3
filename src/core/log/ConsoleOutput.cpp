/*
 * Turns a log record into one line of text and writes it to a standard stream. write() drops
 * records below the minimum level, and format() puts time, level, logger and message first, then
 * the event, then the remaining fields in record order.
 */
#include "core/log/ConsoleOutput.h"

#include <QTime>

#include <cstdio>

#include "core/log/JsonWriter.h"
#include "core/log/Log.h"

namespace {

// Containers are written as JSON, because QVariant's toString() gives an empty string for a map or
// a list.
QString plain_text(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList: return QString::fromUtf8(JsonWriter::to_json(value));
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return QStringLiteral("null");
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: return QString::fromLatin1(JsonWriter::real_text(value.toDouble()));
    default: return value.toString();
  }
}

}  // namespace

QString ConsoleOutput::format(const LogRecord& record) {
  // Padding to five characters keeps the logger column aligned: "WARN " is as wide as "ERROR".
  const QString level = LogOutput::level_of(record).toUpper().leftJustified(5, QLatin1Char(' '));
  QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + level +
                 QLatin1Char(' ') + record.value(QStringLiteral("logger")).toString() + QStringLiteral("  ") +
                 record.value(QStringLiteral("message")).toString();
  const QString event_key = QStringLiteral("event");
  if (record.contains(event_key)) line += QStringLiteral(" event=") + plain_text(record.value(event_key));
  for (const auto& [key, value] : record) {
    // The event is already on the line, and reserved keys are not repeated as key=value pairs.
    if (key == event_key || Log::RESERVED_KEYS.contains(key)) continue;
    line += QLatin1Char(' ') + key + QLatin1Char('=') + plain_text(value);
  }
  return line;
}

void ConsoleOutput::write(const LogRecord& record) {
  const QString level = LogOutput::level_of(record);
  if (!accepts(level, _minimum)) return;
  const QByteArray line = format(record).toUtf8() + '\n';
  std::FILE* stream = Log::rank(level) >= 2 ? stderr : stdout;
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream);
  // Flushed per line, so output shows at once even when the stream is a pipe.
  std::fflush(stream);
}
