#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Typed reads of records decoded from JSON (QVariantMap / QVariantList).
//
// Every reader fetches a key with a fallback and checks its type here, so a
// field of the wrong type reads as the fallback instead of being coerced
// (QVariant would happily turn "12abc" into 0 or a list into ""). JSON numbers
// may arrive as reals even when whole, so a whole-valued real counts as a
// whole number.
class Rec {
public:
  // Type tests.
  static bool is_text(const QVariant& v);
  static bool is_whole(const QVariant& v);  // an integer, or a real with no fraction
  static bool is_number(const QVariant& v);
  static bool is_truth(const QVariant& v);
  static bool is_map(const QVariant& v);
  static bool is_list(const QVariant& v);
  static bool is_null(const QVariant& v);  // missing or JSON null

  // Value reads: the value when it has the right type, else the fallback.
  static QString text(const QVariant& v, const QString& fallback = {});
  static qint64 whole(const QVariant& v, qint64 fallback = 0);
  static double real(const QVariant& v, double fallback = 0.0);  // any number
  static bool truth(const QVariant& v, bool fallback = false);
  static QVariantMap map(const QVariant& v);
  static QVariantList list(const QVariant& v);
  // The whole-number part of any finite number (7.9 gives 7, -2.5 gives -2),
  // for tiles, counts, health and rounds; the fallback for anything else.
  static qint64 whole_part(const QVariant& v, qint64 fallback = 0);
  // A value as the text it stands for, for ids and lane letters that may
  // arrive as numbers: "" for null, a record or a list; the number or truth
  // value written out; text as it is.
  static QString text_form(const QVariant& v);

  // Keyed reads from a record.
  static QString text(const QVariantMap& m, const QString& key, const QString& fallback = {}) {
    return text(m.value(key), fallback);
  }
  static qint64 whole(const QVariantMap& m, const QString& key, qint64 fallback = 0) {
    return whole(m.value(key), fallback);
  }
  static double real(const QVariantMap& m, const QString& key, double fallback = 0.0) {
    return real(m.value(key), fallback);
  }
  static bool truth(const QVariantMap& m, const QString& key, bool fallback = false) {
    return truth(m.value(key), fallback);
  }
  static QVariantMap map(const QVariantMap& m, const QString& key) { return map(m.value(key)); }
  static QVariantList list(const QVariantMap& m, const QString& key) { return list(m.value(key)); }

  // JSON text (UTF-8) to a record, through the one strict JSON reader
  // (JsonReader); an empty map when the text is not a JSON object.
  static QVariantMap parse_object(const QByteArray& json, bool* ok = nullptr);
  // A record to compact JSON text.
  static QByteArray to_json(const QVariantMap& m);
};
