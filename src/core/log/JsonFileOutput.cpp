/*
 * Writes records as JSON lines to a file opened once per run, and counts the bytes to hold it to
 * two limits. write() filters by level, builds the line, then checks the hard limit before the
 * quiet one; a line that crosses a limit is dropped, and note_full() writes a notice in its place.
 * If the file did not open, write() does nothing.
 */
#include "core/log/JsonFileOutput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>

#include "core/log/JsonWriter.h"
#include "core/log/Log.h"

JsonFileOutput::JsonFileOutput(const QString& folder, const QString& profile, int minimum) : _minimum(minimum) {
  QDir().mkpath(folder);
  const QString name = PREFIX + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                       QLatin1Char('-') + profile + QLatin1Char('-') +
                       QString::number(QCoreApplication::applicationPid()) + SUFFIX;
  const QString full = QDir(folder).filePath(name);
  _file.setFileName(full);
  if (!_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "Log: could not open %s (%s)\n", qUtf8Printable(full), qUtf8Printable(_file.errorString()));
    return;
  }
  _path = full;
  // Pruned after the open, so the new file counts as one of the ten kept.
  prune(folder, KEEP_FILES);
}

void JsonFileOutput::write(const LogRecord& record) {
  if (!_file.isOpen() || _full || !accepts(level_of(record), _minimum)) return;
  _line.clear();
  JsonWriter::append_record(_line, record);
  _line.append('\n');
  const bool urgent = accepts(level_of(record), Log::rank(QStringLiteral("warn")));
  // Room is kept for the notices themselves.
  constexpr qint64 NOTICE_ROOM = 1024;
  // Nothing passes 8388608 - 1024 = 8387584 bytes except the notice, which goes straight to
  // append() and skips this check.
  if (_written + _line.size() > MAX_BYTES - NOTICE_ROOM) {
    note_full(record, true);
    return;
  }
  if (!urgent && _written + _line.size() > QUIET_BYTES) {
    // Later lines dropped for the quiet limit add no second notice.
    if (!_quiet) note_full(record, false);
    return;
  }
  append(_line);
}

void JsonFileOutput::append(const QByteArray& line) {
  _file.write(line);
  _file.flush();
  _written += line.size();
}

void JsonFileOutput::note_full(const LogRecord& record, bool all) {
  _quiet = true;
  if (all) _full = true;
  const QString message =
      all ? QStringLiteral("This run's log file is full (%1 MiB): nothing more is written to it").arg(MAX_BYTES >> 20)
          : QStringLiteral(
                "This run's log file is nearly full (%1 MiB): only warnings and errors are written from here")
                .arg(QUIET_BYTES >> 20);
  LogRecord notice;
  // The notice takes its time from the record that did not fit, so it stays in order with the
  // lines around it.
  notice.set(QStringLiteral("ts"), record.value(QStringLiteral("ts")));
  notice.set(QStringLiteral("level"), QStringLiteral("warn"));
  notice.set(QStringLiteral("logger"), QStringLiteral("log"));
  notice.set(QStringLiteral("message"), message);
  notice.set(QStringLiteral("event"), FULL_EVENT);
  notice.set(QStringLiteral("bytes"), _written);
  // The run's own fields, as every record ends with them.
  for (const char* key : {"session_id", "app_version", "platform", "profile"}) {
    const QString name = QString::fromLatin1(key);
    if (record.contains(name)) notice.set(name, record.value(name));
  }
  QByteArray line;
  JsonWriter::append_record(line, notice);
  line.append('\n');
  append(line);
}

void JsonFileOutput::flush() {
  if (_file.isOpen()) _file.flush();
}

void JsonFileOutput::prune(const QString& folder, int keep) {
  QDir dir(folder);
  QStringList names;
  const QStringList all = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& name : all) {
    if (name.startsWith(PREFIX) && name.endsWith(SUFFIX)) names.append(name);
  }
  // The name starts with a fixed-width date and time, so sorting by name puts the oldest run
  // first.
  names.sort();
  // With 12 files and keep 10, i runs over 0 and 1, and the two oldest go.
  for (qsizetype i = 0; i + keep < names.size(); ++i) dir.remove(names[i]);
}
