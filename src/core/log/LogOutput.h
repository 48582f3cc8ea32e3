#pragma once

#include <QVariantMap>

#include "core/log/LogFields.h"

// One destination of log records (console, JSON-lines file, error reports).
// The core calls every method with its lock held, so outputs need no lock.
class LogOutput {
public:
  virtual ~LogOutput() = default;

  virtual void write(const LogRecord& record) = 0;
  virtual void flush() {}
  // Receives a copy of the bound context whenever it changes, and once when
  // the output is registered. Most outputs ignore it.
  virtual void context_changed(const QVariantMap& context) { Q_UNUSED(context); }

  // Whether a level name reaches `minimum`; unknown names never do.
  static bool accepts(const QString& level, int minimum);
  // The record's level, "info" when it has none.
  static QString level_of(const LogRecord& record);
};
