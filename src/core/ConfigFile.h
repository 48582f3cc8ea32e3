#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

// Sectioned INI text with typed values, for files whose values must keep
// their types (the settings and session files); QSettings does not.
//
//   version=1
//
//   [display]
//   window_mode="borderless"
//   monitor=-1
//   vsync=true
//
//   [controls]
//   ui_move=[{"key": "M"}, {}]
//
// Values: texts in double quotes (with \" \\ \n \t \r \uXXXX escapes), whole
// numbers, reals (always written with a point or an exponent, plus inf, -inf
// and nan), true, false, null, lists in brackets and maps in braces with
// quoted keys. Keys above the first section belong to the section "".
// Sections and keys keep their file order. Lines starting with ';' or '#' are
// comments.
class ConfigFile {
public:
  enum Error {
    OK = 0,
    FILE_NOT_FOUND = 1,
    FILE_CANT_OPEN = 2,
    FILE_NOT_TEXT = 3,  // not UTF-8 text, or holds a zero byte
    PARSE_ERROR = 4,
    FILE_CANT_WRITE = 5,
  };
  static constexpr int MAX_DEPTH = 64;

  // Reads a file; on any error the store is left empty.
  Error load(const QString& path);
  Error parse(const QByteArray& text);
  // Writes the whole store to a temporary file and renames it over `path`,
  // so a crash mid-write never leaves a half-written file.
  Error save(const QString& path) const;
  QByteArray to_text() const;

  // Where the last parse failed (1-based line) and why.
  int error_line() const { return _error_line; }
  const QString& error_text() const { return _error_text; }

  QStringList sections() const;
  QStringList section_keys(const QString& section) const;
  bool has_key(const QString& section, const QString& key) const;
  QVariant value(const QString& section, const QString& key, const QVariant& fallback = {}) const;
  void set_value(const QString& section, const QString& key, const QVariant& value);
  void erase_key(const QString& section, const QString& key);
  void clear() { _sections.clear(); }

  // One value as the file writes it, and back.
  static QByteArray value_text(const QVariant& value);
  static bool parse_value(const QString& text, QVariant* out);

private:
  struct Section {
    QString name;
    QList<std::pair<QString, QVariant>> entries;
  };
  Section* find(const QString& section);
  const Section* find(const QString& section) const;

  QList<Section> _sections;
  int _error_line = 0;
  QString _error_text;
};
