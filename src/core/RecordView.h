#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "core/Rec.h"

// The base of the small typed views over records decoded from JSON. A view holds
// the shared map (copying a QVariantMap is cheap) and its subclass gives one
// accessor per key, so each key's name, default and type rule is written once:
//
//   class SeatView : public RecordView {
//   public:
//     using RecordView::RecordView;
//     static inline const QString USERNAME = QStringLiteral("username");
//     QString username() const { return text(USERNAME); }
//     bool ready() const { return truth(READY); }
//   };
//
// A view of something that is not a record is an empty view: every accessor
// gives its default. `record()` hands out the raw map for code that passes it on.
class RecordView {
public:
  RecordView() = default;
  explicit RecordView(const QVariantMap& record) : _record(record) {}
  // Anything that is not a record gives the empty view.
  explicit RecordView(const QVariant& value) : _record(Rec::map(value)) {}

  const QVariantMap& record() const { return _record; }
  bool is_empty() const { return _record.isEmpty(); }
  bool has(const QString& key) const { return _record.contains(key); }

protected:
  QString text(const QString& key, const QString& fallback = {}) const { return Rec::text(_record, key, fallback); }
  qint64 whole(const QString& key, qint64 fallback = 0) const { return Rec::whole(_record, key, fallback); }
  double real(const QString& key, double fallback = 0.0) const { return Rec::real(_record, key, fallback); }
  bool truth(const QString& key, bool fallback = false) const { return Rec::truth(_record, key, fallback); }
  QVariantMap map(const QString& key) const { return Rec::map(_record, key); }
  QVariantList list(const QString& key) const { return Rec::list(_record, key); }
  // A whole number, or no value when the key is missing, null or of another type
  // (for fields the display hides when absent, such as a health).
  std::optional<qint64> maybe_whole(const QString& key) const {
    const QVariant v = _record.value(key);
    if (!Rec::is_whole(v)) return std::nullopt;
    return Rec::whole(v);
  }
  QVariant raw(const QString& key) const { return _record.value(key); }

private:
  QVariantMap _record;
};
