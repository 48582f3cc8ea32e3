#pragma once

#include <QFile>
#include <QString>

#include "core/log/LogOutput.h"

// Appends every record as one compact JSON line to this run's own file,
// client-YYYYMMDD-HHMMSS-PROFILE-PID.jsonl, and keeps the ten newest files.
// Each line is flushed at once, so a killed run still leaves a whole file.
class JsonFileOutput final : public LogOutput {
public:
  static constexpr int KEEP_FILES = 10;
  static inline const QString PREFIX = QStringLiteral("client-");
  static inline const QString SUFFIX = QStringLiteral(".jsonl");

  // Creates the folder and the file and prunes old files; when the file does
  // not open, says so on standard error and `path()` stays empty.
  JsonFileOutput(const QString& folder, const QString& profile, int minimum);

  const QString& path() const { return _path; }
  int minimum() const { return _minimum; }
  void write(const LogRecord& record) override;
  void flush() override;

  // Deletes all but the `keep` newest log files of the folder; other files stay.
  static void prune(const QString& folder, int keep);

private:
  QFile _file;
  QString _path;
  int _minimum;
  QByteArray _line;
};
