#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include "core/log/Log.h"
#include "core/log/LogOutput.h"

// A log output for tests that keeps every record, context and flush it is
// handed. It listens from its construction until it goes, unless made
// DETACHED: then start() and stop() choose when (a test that resets the log
// core first, or one that wants the moment of registration itself).
class LogCapture final : public LogOutput {
public:
  enum Attach { ATTACHED, DETACHED };

  explicit LogCapture(Attach attach = ATTACHED) {
    if (attach == ATTACHED) start();
  }
  ~LogCapture() override { stop(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Registration with the log core; both may be called more than once.
  void start() { Log::add_output(this); }
  void stop() { Log::remove_output(this); }
  // Forgets what was kept (the registration stays as it is).
  void clear() {
    records.clear();
    contexts.clear();
    flushes = 0;
    on_write = nullptr;
  }

  void write(const LogRecord& record) override {
    records.append(record);
    if (on_write) on_write(record);
  }
  void flush() override { ++flushes; }
  void context_changed(const QVariantMap& context) override { contexts.append(context); }

  // The records with this event name.
  QList<LogRecord> events(const QString& event) const {
    QList<LogRecord> out;
    for (const LogRecord& r : records)
      if (r.value(QStringLiteral("event")).toString() == event) out.append(r);
    return out;
  }
  // The records whose field `key` reads as `value`.
  QList<LogRecord> with(const QString& key, const QString& value) const {
    QList<LogRecord> out;
    for (const LogRecord& r : records)
      if (r.value(key).toString() == value) out.append(r);
    return out;
  }
  QList<LogRecord> warnings() const { return with(QStringLiteral("level"), QStringLiteral("warn")); }
  QStringList messages() const {
    QStringList out;
    for (const LogRecord& r : records) out << r.value(QStringLiteral("message")).toString();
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
  QList<QVariantMap> contexts;
  int flushes = 0;
  // Called after each record is kept (a test of outputs that write back).
  std::function<void(const LogRecord&)> on_write;
};
