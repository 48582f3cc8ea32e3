#pragma once

#include <QString>

// The small file in the per-user data folder that keeps the session's token
// and the last e-mail used to sign in: one section of text keys, one file per
// local profile. The file holds a bearer token, so it and its folder are kept
// to the owner.
class SessionFile {
public:
  explicit SessionFile(const QString& section) : _section(section) {}

  // "duneholme.cfg" for no profile, else "duneholme-<profile>.cfg" with the
  // characters a file name may not hold replaced by "_".
  static QString path_for(const QString& profile);

  // The stored value, "" when the file is missing or unreadable or the key is absent.
  QString read(const QString& path, const QString& key) const;
  // Stores the value, or erases the key when it is empty. False when the file
  // could not be saved, with the reason in `error`.
  bool write(const QString& path, const QString& key, const QString& value, QString* error) const;

private:
  QString _section;
};
