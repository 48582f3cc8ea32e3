/*
 * Keeps text values in one section of a per-profile config file in the user's data folder. Each
 * read or write loads the file afresh, so the object itself holds only the section name. A write
 * changes one key, saves the whole file with whatever else was loaded, and then narrows its
 * permissions to the owner.
 */
#include "net/SessionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ConfigFile.h"
#include "core/Rec.h"
#include "core/UserDirs.h"

namespace {

QString config_error_text(ConfigFile::Error error) {
  switch (error) {
    case ConfigFile::OK: return QStringLiteral("ok");
    case ConfigFile::FILE_NOT_FOUND: return QStringLiteral("file not found");
    case ConfigFile::FILE_CANT_OPEN: return QStringLiteral("cannot open the file");
    case ConfigFile::FILE_NOT_TEXT: return QStringLiteral("not a text file");
    case ConfigFile::PARSE_ERROR: return QStringLiteral("parse error");
    case ConfigFile::FILE_CANT_WRITE: return QStringLiteral("cannot write the file");
  }
  return QStringLiteral("error %1").arg(int(error));
}

// A profile name made safe as part of a file name.
QString safe_file_part(const QString& name) {
  // Control characters are tested separately in the loop. A profile "a/b" becomes "a_b", so its
  // separator cannot point into a subfolder.
  static const QString UNSAFE = QStringLiteral("/\\:*?\"<>|");
  QString out = name;
  for (QChar& c : out) {
    if (UNSAFE.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('_');
  }
  return out;
}

}  // namespace

QString SessionFile::path_for(const QString& profile) {
  const QString name = profile.isEmpty() ? QStringLiteral("duneholme.cfg")
                                         : QStringLiteral("duneholme-%1.cfg").arg(safe_file_part(profile));
  return UserDirs::data_dir() + QLatin1Char('/') + name;
}

QString SessionFile::read(const QString& path, const QString& key) const {
  ConfigFile file;
  if (file.load(path) != ConfigFile::OK) return {};
  return Rec::text(file.value(_section, key));
}

bool SessionFile::write(const QString& path, const QString& key, const QString& value, QString* error) const {
  ConfigFile file;
  file.load(path);  // a missing or unreadable file starts empty
  if (value.isEmpty())
    file.erase_key(_section, key);
  else
    file.set_value(_section, key, value);

  // The folder has to exist before the save, and its owner needs the execute bit to reach the
  // files in it.
  const QString dir = QFileInfo(path).absolutePath();
  QDir().mkpath(dir);
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ConfigFile::Error result = file.save(path);
  // If the permissions cannot be narrowed, the write is reported as failed although the new
  // content is already on disk.
  if (result == ConfigFile::OK && !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    result = ConfigFile::FILE_CANT_WRITE;
  if (result == ConfigFile::OK) return true;
  if (error) *error = config_error_text(result);
  return false;
}
