/*
 * Keeps named values in insertion order and finds them by linear scan; value(), set() and remove()
 * all go through index_of(), so when append() has left duplicate keys they act on the first one.
 */
#include "core/log/LogFields.h"

qsizetype LogFields::index_of(const QString& key) const {
  for (qsizetype i = 0; i < _entries.size(); ++i) {
    if (_entries[i].first == key) return i;
  }
  return -1;
}

QVariant LogFields::value(const QString& key, const QVariant& fallback) const {
  const qsizetype i = index_of(key);
  return i >= 0 ? _entries[i].second : fallback;
}

QStringList LogFields::keys() const {
  QStringList out;
  out.reserve(_entries.size());
  for (const Entry& e : _entries) out.append(e.first);
  return out;
}

void LogFields::set(const QString& key, const QVariant& value) {
  const qsizetype i = index_of(key);
  if (i >= 0) {
    _entries[i].second = value;
  } else {
    _entries.append({key, value});
  }
}

void LogFields::remove(const QString& key) {
  const qsizetype i = index_of(key);
  if (i >= 0) _entries.removeAt(i);
}

QVariantMap LogFields::to_map() const {
  QVariantMap out;
  // With duplicate keys the last entry wins here, unlike in value().
  for (const Entry& e : _entries) out.insert(e.first, e.second);
  return out;
}
