/*
 * Ranks level names through Log::rank(), so "warn" (2) passes a minimum of 1, and unknown names
 * fail even at -1.
 */
#include "core/log/LogOutput.h"

#include "core/log/Log.h"

bool LogOutput::accepts(const QString& level, int minimum) {
  const int r = Log::rank(level);
  return r >= 0 && r >= minimum;
}

QString LogOutput::level_of(const LogRecord& record) {
  const QVariant v = record.value(QStringLiteral("level"));
  return v.typeId() == QMetaType::QString ? v.toString() : QStringLiteral("info");
}
