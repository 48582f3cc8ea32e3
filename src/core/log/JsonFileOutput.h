#pragma once

#include <QFile>
#include <QString>

#include "core/log/LogOutput.h"

// Appends every record as one compact JSON line to this run's own file,
// client-YYYYMMDD-HHMMSS-PROFILE-PID.jsonl, and keeps the ten newest files.
// Each line is flushed at once, so a killed run still leaves a whole file.
//
// A file has a size limit, so no stream of events (a server sending states
// as fast as it can, a flapping connection) can fill the disk: past
// QUIET_BYTES only warnings and errors are written, and past MAX_BYTES
// nothing more; one line in the file says so at each step.
class JsonFileOutput final : public LogOutput {
public:
  static constexpr int KEEP_FILES = 10;
  static constexpr qint64 MAX_BYTES = qint64(8) << 20;
  static constexpr qint64 QUIET_BYTES = MAX_BYTES - (qint64(1) << 20);
  static inline const QString FULL_EVENT = QStringLiteral("log_file_full");
  static inline const QString PREFIX = QStringLiteral("client-");
  static inline const QString SUFFIX = QStringLiteral(".jsonl");

  // Creates the folder and the file and prunes old files; when the file does
  // not open, says so on standard error and `path()` stays empty.
  JsonFileOutput(const QString& folder, const QString& profile, int minimum);

  const QString& path() const { return _path; }
  int minimum() const { return _minimum; }
  void write(const LogRecord& record) override;
  void flush() override;
  qint64 bytes_written() const { return _written; }

  // Deletes all but the `keep` newest log files of the folder; other files stay.
  static void prune(const QString& folder, int keep);

private:
  // Writes one line and counts it.
  void append(const QByteArray& line);
  // The notice written once when the file stops taking a kind of record.
  void note_full(const LogRecord& record, bool all);

  QFile _file;
  qint64 _written = 0;
  bool _quiet = false;
  bool _full = false;
  QString _path;
  int _minimum;
  QByteArray _line;
};
