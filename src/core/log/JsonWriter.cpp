/*
 * Serialises QVariants and log records as compact JSON by appending to a byte array the caller
 * owns, so one buffer can serve a whole line. append() picks the form by type id and calls itself
 * for nested maps and lists; append_record() does the same for a record's fields. Keys and texts
 * pass through append_string(), which adds the quotes, and append_escaped(), which escapes and
 * encodes to UTF-8 in one pass.
 */
#include "core/log/JsonWriter.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// Writes the JSON form of a text straight into the output's buffer: one
// grow, no temporary UTF-8 copy. Worst case six bytes per UTF-16 unit.
void append_escaped(QByteArray& out, QStringView text) {
  static const char HEX[] = "0123456789abcdef";
  const qsizetype start = out.size();
  out.resize(start + text.size() * 6);
  // Taken after the resize, which may move the buffer. The loop below writes through this pointer
  // without bounds checks and relies on the six bytes reserved per unit.
  char* p = out.data() + start;
  const char16_t* s = text.utf16();
  const char16_t* e = s + text.size();
  while (s < e) {
    const char16_t c = *s++;
    if (c < 0x80) {
      switch (c) {
        case '"':
          *p++ = '\\';
          *p++ = '"';
          break;
        case '\\':
          *p++ = '\\';
          *p++ = '\\';
          break;
        case '\n':
          *p++ = '\\';
          *p++ = 'n';
          break;
        case '\r':
          *p++ = '\\';
          *p++ = 'r';
          break;
        case '\t':
          *p++ = '\\';
          *p++ = 't';
          break;
        case '\b':
          *p++ = '\\';
          *p++ = 'b';
          break;
        case '\f':
          *p++ = '\\';
          *p++ = 'f';
          break;
        default:
          if (c < 0x20) {
            *p++ = '\\';
            *p++ = 'u';
            *p++ = '0';
            *p++ = '0';
            *p++ = HEX[c >> 4];
            *p++ = HEX[c & 15];
          } else {
            *p++ = char(c);
          }
      }
    } else if (c < 0x800) {
      *p++ = char(0xC0 | (c >> 6));
      *p++ = char(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && s < e && QChar::isLowSurrogate(*s)) {
      // The pair is two UTF-16 units but one character, so the second unit is consumed here too:
      // D83D DE00 becomes U+1F600, written as F0 9F 98 80.
      const char32_t u = QChar::surrogateToUcs4(c, *s++);
      *p++ = char(0xF0 | (u >> 18));
      *p++ = char(0x80 | ((u >> 12) & 0x3F));
      *p++ = char(0x80 | ((u >> 6) & 0x3F));
      *p++ = char(0x80 | (u & 0x3F));
    } else {
      // A lone surrogate is no text; write the replacement character.
      const char32_t u = QChar::isSurrogate(c) ? 0xFFFD : c;
      *p++ = char(0xE0 | (u >> 12));
      *p++ = char(0x80 | ((u >> 6) & 0x3F));
      *p++ = char(0x80 | (u & 0x3F));
    }
  }
  // Cuts off the unused reserve: "a", a newline and "b" grow the buffer by 18 bytes and keep 4.
  out.resize(p - out.constData());
}

}  // namespace

// Gives the fewest digits that read back as the same double, so 0.1 is written "0.1" and not with
// 17 digits.
QByteArray JsonWriter::real_text(double value) {
  return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void JsonWriter::append_string(QByteArray& out, const QString& text) {
  out.append('"');
  append_escaped(out, text);
  out.append('"');
}

void JsonWriter::append(QByteArray& out, const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: out.append("null", 4); return;
    // Reads the string in place instead of making another QString through toString(); the cast is
    // valid because the type id was just checked.
    case QMetaType::QString: append_string(out, *static_cast<const QString*>(value.constData())); return;
    case QMetaType::Bool: out.append(value.toBool() ? "true" : "false"); return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar: out.append(QByteArray::number(value.toLongLong())); return;
    // Unsigned types have their own branch, because a value above 2^63 - 1 would not survive
    // toLongLong().
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: out.append(QByteArray::number(value.toULongLong())); return;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      // JSON has no NaN or infinity; the log core turns them into text first.
      if (std::isfinite(d)) {
        out.append(real_text(d));
      } else {
        append_string(out,
                      std::isnan(d) ? QStringLiteral("nan") : (d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf")));
      }
      return;
    }
    case QMetaType::QVariantMap: {
      const QVariantMap map = value.toMap();
      out.append('{');
      bool first = true;
      // A QVariantMap iterates in key order, so equal maps give equal text.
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
      // A hash has no fixed order; copying it into a map sorts the keys, and the output stays the
      // same from run to run.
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
    // Other types are written as their text form in quotes; one that QVariant cannot turn into
    // text gives "", which keeps the JSON valid.
    default: append_string(out, value.toString());
  }
}

// Fields keep the order the record holds them in, unlike the sorted keys of a map value.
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
