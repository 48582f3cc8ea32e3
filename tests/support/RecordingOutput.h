#pragma once

#include <QList>
#include <QVariantMap>

#include <functional>

#include "core/log/LogOutput.h"

// A log output for tests: keeps every record and context it is handed.
class RecordingOutput final : public LogOutput {
public:
  QList<LogRecord> records;
  QList<QVariantMap> contexts;
  int flushes = 0;
  std::function<void(const LogRecord&)> on_write;

  void write(const LogRecord& record) override {
    records.append(record);
    if (on_write) on_write(record);
  }
  void flush() override { ++flushes; }
  void context_changed(const QVariantMap& context) override { contexts.append(context); }
};
