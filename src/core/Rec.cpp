/*
 * Sorts a QVariant by its stored type id and converts it only when that type fits, so a mismatch
 * ends in a fallback or an empty value. The type tests come first and the readers ask them before
 * converting; whole_part and text_form then build on whole. parse_object puts the JsonReader
 * result through the same map test.
 */
#include "core/Rec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

#include "core/JsonReader.h"

namespace {

bool is_integer_type(QMetaType::Type t) {
  switch (t) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
  }
}

bool is_real_type(QMetaType::Type t) { return t == QMetaType::Double || t == QMetaType::Float; }

QMetaType::Type type_of(const QVariant& v) { return static_cast<QMetaType::Type>(v.typeId()); }

}  // namespace

bool Rec::is_text(const QVariant& v) { return type_of(v) == QMetaType::QString; }

bool Rec::is_whole(const QVariant& v) {
  const auto t = type_of(v);
  if (is_integer_type(t)) return true;
  if (!is_real_type(t)) return false;
  const double d = v.toDouble();
  // Beyond 2^53 a double no longer holds every whole number; refuse rather than round.
  return std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= 9007199254740992.0;
}

// NaN and the infinities do not count as numbers, so real() gives its fallback for them; neither
// does a Bool.
bool Rec::is_number(const QVariant& v) {
  const auto t = type_of(v);
  return is_integer_type(t) || (is_real_type(t) && std::isfinite(v.toDouble()));
}

bool Rec::is_truth(const QVariant& v) { return type_of(v) == QMetaType::Bool; }

bool Rec::is_map(const QVariant& v) { return type_of(v) == QMetaType::QVariantMap; }

bool Rec::is_list(const QVariant& v) { return type_of(v) == QMetaType::QVariantList; }

bool Rec::is_null(const QVariant& v) { return !v.isValid() || v.isNull() || type_of(v) == QMetaType::Nullptr; }

QString Rec::text(const QVariant& v, const QString& fallback) { return is_text(v) ? v.toString() : fallback; }

qint64 Rec::whole(const QVariant& v, qint64 fallback) {
  if (!is_whole(v)) return fallback;
  // is_whole accepts a ULongLong of any size, but one above 2^63 - 1 would turn negative as a
  // qint64.
  if (type_of(v) == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
    return fallback;
  // The cast loses nothing, since is_whole lets through only reals without a fraction, up to 2^53.
  return is_real_type(type_of(v)) ? static_cast<qint64>(v.toDouble()) : v.toLongLong();
}

double Rec::real(const QVariant& v, double fallback) { return is_number(v) ? v.toDouble() : fallback; }

bool Rec::truth(const QVariant& v, bool fallback) { return is_truth(v) ? v.toBool() : fallback; }

QVariantMap Rec::map(const QVariant& v) { return is_map(v) ? v.toMap() : QVariantMap{}; }

QVariantList Rec::list(const QVariant& v) { return is_list(v) ? v.toList() : QVariantList{}; }

qint64 Rec::whole_part(const QVariant& v, qint64 fallback) {
  if (is_whole(v)) return whole(v, fallback);
  if (!is_number(v)) return fallback;
  // What gets here is a real with a fraction or a whole one beyond 2^53: 1e17 fails is_whole, yet
  // still gives 100000000000000000.
  const double d = v.toDouble();
  // Beyond about 2^62 a real has no meaningful whole part for a tile or a count.
  if (!std::isfinite(d) || std::fabs(d) > 4.6e18) return fallback;
  return static_cast<qint64>(std::trunc(d));
}

QString Rec::text_form(const QVariant& v) {
  if (is_null(v)) return {};
  if (is_text(v)) return v.toString();
  // This test must come before is_number: 1234567.0 passes both, and the real branch, with its six
  // significant digits, would write "1.23457e+06".
  if (is_whole(v)) return QString::number(whole(v));
  if (is_number(v)) return QString::number(v.toDouble());
  if (is_truth(v)) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

QVariantMap Rec::parse_object(const QByteArray& json, bool* ok) {
  const QVariant value = JsonReader::parse_utf8(json);
  const bool good = is_map(value);
  // `ok` tells a failure from an empty object: "{}" also returns an empty map, but with `ok` true.
  if (ok) *ok = good;
  return good ? value.toMap() : QVariantMap{};
}

QByteArray Rec::to_json(const QVariantMap& m) {
  return QJsonDocument(QJsonObject::fromVariantMap(m)).toJson(QJsonDocument::Compact);
}
