#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/log/LogFields.h"
#include "core/log/LogOutput.h"

class SentryOutput;

// The process-wide logging core. Every part of the client logs through a named
// logger; the core stamps each record (time, level, logger), adds the bound
// context and this run's launch fields, redacts secret-looking values, cuts
// long texts and hands the one record to every registered output.
//
// Static only; never instantiated. Thread-safe: one re-entrant lock guards the
// state, and a write that starts on the writing thread inside another write
// (an output that logs) is dropped so a failing output cannot loop.
class Log {
public:
  // A cheap handle that writes under one logger name; keep one as a field.
  class Named {
  public:
    explicit Named(const QString& name) : _name(name) {}
    const QString& name() const { return _name; }
    void debug(const QString& message, const LogFields& fields = {}) const;
    void info(const QString& message, const LogFields& fields = {}) const;
    void warn(const QString& message, const LogFields& fields = {}) const;
    void error(const QString& message, const LogFields& fields = {}) const;

  private:
    QString _name;
  };

  Log() = delete;

  static inline const QStringList LEVELS = {QStringLiteral("debug"), QStringLiteral("info"), QStringLiteral("warn"),
                                            QStringLiteral("error")};
  static inline const QStringList RESERVED_KEYS = {QStringLiteral("ts"),         QStringLiteral("level"),
                                                   QStringLiteral("logger"),     QStringLiteral("message"),
                                                   QStringLiteral("session_id"), QStringLiteral("app_version"),
                                                   QStringLiteral("platform"),   QStringLiteral("profile")};
  static inline const QStringList SECRET_PARTS = {QStringLiteral("token"), QStringLiteral("password"),
                                                  QStringLiteral("secret"), QStringLiteral("authorization")};
  static inline const QString REDACTED = QStringLiteral("[redacted]");
  static constexpr int MAX_STRING = 1000;

  // The folder `logs` in the per-user data folder.
  static QString log_dir();

  static Named named(const QString& name) { return Named(name); }

  static void write(const QString& level, const QString& logger, const QString& message, const LogFields& fields = {});
  // Adds cleaned fields to the context every record carries (replacing equal keys).
  static void bind(const LogFields& fields);
  static void unbind(const QStringList& keys);
  static QVariantMap context();

  static void setup();
  // Decides once per process whether the error-report output starts.
  static void start_sentry(bool allowed);
  static bool sentry_decided();
  static SentryOutput* sentry_output();

  static QString file_path();
  static QString console_level();
  static QString profile();
  // The launch fields of this run, in record order.
  static LogFields launch_fields();

  // Outputs added here stay owned by the caller; remove them before deleting.
  static void add_output(LogOutput* output);
  static void remove_output(LogOutput* output);
  static void flush();

  static int rank(const QString& level);
  static QVariant clean(const QVariant& value);
  static bool is_secret(const QString& key);
  static QString cut(const QString& text);
  static LogRecord build_record(const QString& level, const QString& logger, const QString& message,
                                const LogFields& fields = {});
  static bool file_output_on(const QStringList& arguments, bool page_owned);

  // Makes Qt's own warnings and errors records of logger "engine". Only the
  // program (and the tests of the capture) ask for it, so QtTest keeps its
  // own message handling everywhere else.
  static void install_engine_capture();
  static void remove_engine_capture();

  // Tests only: forgets the set-up, the outputs it made, the context and the
  // error-report decision, so the next call sets up again from the current
  // command line.
  static void reset_for_tests();
};
