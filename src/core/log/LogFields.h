#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// An ordered list of named values: the fields a caller passes with a log call,
// and the finished log record itself. Unlike QVariantMap it keeps the order
// in which the entries were added, which the record layout and the JSON-lines
// file depend on.
//
//   _log.info("Socket connected to " + host, {{"event", "socket_connected"}, {"host", host}});
class LogFields {
public:
  using Entry = std::pair<QString, QVariant>;

  LogFields() = default;
  LogFields(std::initializer_list<Entry> entries) : _entries(entries) {}

  bool is_empty() const { return _entries.isEmpty(); }
  qsizetype size() const { return _entries.size(); }
  const QList<Entry>& entries() const { return _entries; }
  auto begin() const { return _entries.cbegin(); }
  auto end() const { return _entries.cend(); }

  bool contains(const QString& key) const { return index_of(key) >= 0; }
  qsizetype index_of(const QString& key) const;
  QVariant value(const QString& key, const QVariant& fallback = {}) const;
  QStringList keys() const;

  // Appends, or replaces the value in place when the key is present.
  void set(const QString& key, const QVariant& value);
  // Appends without looking for an equal key (the caller knows it is new).
  void append(const QString& key, const QVariant& value) { _entries.append({key, value}); }
  void remove(const QString& key);
  void reserve(qsizetype n) { _entries.reserve(n); }

  QVariantMap to_map() const;

  bool operator==(const LogFields& other) const { return _entries == other._entries; }

private:
  QList<Entry> _entries;
};

// The finished record has the same shape as the fields that went into it.
using LogRecord = LogFields;
