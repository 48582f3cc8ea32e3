/*
 * Turns variants and log records into compact JSON, appended to a byte array that the caller owns.
 * One recursive function picks the output by the variant's type and calls itself for the values in
 * maps and lists. Text goes through one escaping step, map keys and record keys included. Types
 * without a JSON form of their own end up as strings.
 */
#include "foundation/log/JsonWriter.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// Works on UTF-8 bytes: quotes, backslashes and control characters are escaped, and bytes of 0x80
// and above pass through unchanged. The cast to unsigned matters where char is signed, as such
// bytes would otherwise be negative and count as below 0x20.
void append_escaped(QByteArray& out, const QByteArray& utf8) {
  static const char HEX[] = "0123456789abcdef";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out.append("\\\"", 2); break;
      case '\\': out.append("\\\\", 2); break;
      case '\n': out.append("\\n", 2); break;
      case '\r': out.append("\\r", 2); break;
      case '\t': out.append("\\t", 2); break;
      case '\b': out.append("\\b", 2); break;
      case '\f': out.append("\\f", 2); break;
      default:
        if (c < 0x20) {
          const char esc[6] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 15]};
          out.append(esc, 6);
        } else {
          out.append(ch);
        }
    }
  }
}

}  // namespace

// The shortest text that reads back as the same double: 0.1 stays 0.1, and 2.0 becomes 2 with no
// decimal point.
QByteArray JsonWriter::real_text(double value) {
  return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void JsonWriter::append_string(QByteArray& out, const QString& text) {
  out.append('"');
  append_escaped(out, text.toUtf8());
  out.append('"');
}

void JsonWriter::append(QByteArray& out, const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      out.append("null", 4);
      return;
    case QMetaType::Bool:
      out.append(value.toBool() ? "true" : "false");
      return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    // Character types are written as their numeric code, so a char 'A' becomes 65.
    case QMetaType::Char:
    case QMetaType::SChar:
      out.append(QByteArray::number(value.toLongLong()));
      return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
      out.append(QByteArray::number(value.toULongLong()));
      return;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      // JSON has no NaN or infinity; the log core turns them into text first.
      if (std::isfinite(d)) {
        out.append(real_text(d));
      } else {
        // Written as a quoted string, which keeps the output valid JSON.
        append_string(out, std::isnan(d) ? QStringLiteral("nan") : (d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf")));
      }
      return;
    }
    case QMetaType::QVariantMap: {
      const QVariantMap map = value.toMap();
      out.append('{');
      bool first = true;
      for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!first) out.append(',');
        first = false;
        append_string(out, it.key());
        out.append(':');
        append(out, it.value());
      }
      out.append('}');
      return;
    }
    case QMetaType::QVariantHash: {
      const QVariantHash hash = value.toHash();
      // A hash has no fixed order, so its entries go through a map first. The keys then come out
      // sorted and equal hashes give equal text.
      QVariantMap map;
      for (auto it = hash.cbegin(); it != hash.cend(); ++it) map.insert(it.key(), it.value());
      append(out, QVariant(map));
      return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      const QVariantList list = value.toList();
      out.append('[');
      for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) out.append(',');
        append(out, list[i]);
      }
      out.append(']');
      return;
    }
    default:
      // A type that has no conversion to text gives an empty string here, not null.
      append_string(out, value.toString());
  }
}

// Fields keep the order in which the record yields them, and no check is made here for a repeated
// key.
void JsonWriter::append_record(QByteArray& out, const LogFields& record) {
  out.append('{');
  bool first = true;
  for (const auto& [key, value] : record) {
    if (!first) out.append(',');
    first = false;
    append_string(out, key);
    out.append(':');
    append(out, value);
  }
  out.append('}');
}

QByteArray JsonWriter::to_json(const QVariant& value) {
  QByteArray out;
  append(out, value);
  return out;
}

QByteArray JsonWriter::to_json(const LogFields& record) {
  QByteArray out;
  out.reserve(256);
  append_record(out, record);
  return out;
}
