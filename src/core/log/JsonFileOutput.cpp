#include "core/log/JsonFileOutput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>

#include "core/log/JsonWriter.h"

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
  prune(folder, KEEP_FILES);
}

void JsonFileOutput::write(const LogRecord& record) {
  if (!_file.isOpen() || !accepts(level_of(record), _minimum)) return;
  _line.clear();
  JsonWriter::append_record(_line, record);
  _line.append('\n');
  _file.write(_line);
  _file.flush();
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
  names.sort();
  for (qsizetype i = 0; i + keep < names.size(); ++i) dir.remove(names[i]);
}
