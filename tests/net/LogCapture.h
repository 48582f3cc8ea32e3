#pragma once

#include <QList>
#include <QString>

#include "core/log/Log.h"
#include "core/log/LogOutput.h"

// Keeps every log record written while it lives.
class LogCapture final : public LogOutput {
public:
  LogCapture() { Log::add_output(this); }
  ~LogCapture() override { Log::remove_output(this); }
  void write(const LogRecord& record) override { records.append(record); }

  // The records with this event name.
  QList<LogRecord> events(const QString& event) const {
    QList<LogRecord> out;
    for (const LogRecord& r : records)
      if (r.value(QStringLiteral("event")).toString() == event) out.append(r);
    return out;
  }
  // Every record as one text, to look for a secret that must not be there.
  QString all_text() const {
    QString out;
    for (const LogRecord& r : records)
      for (const auto& [key, value] : r) out += key + QLatin1Char('=') + value.toString() + QLatin1Char(' ');
    return out;
  }

  QList<LogRecord> records;
};
