#include "core/JsonReader.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QtNumeric>

namespace {

// Builds the variant records directly from UTF-16 text. Match states arrive
// many times a second and are tens of kilobytes; going through QJsonDocument
// and then converting to variants costs about twice as much.
class Parser {
public:
  explicit Parser(QStringView text) : _p(reinterpret_cast<const char16_t*>(text.utf16())), _end(_p + text.size()) {}

  bool read_document(QVariant* out) {
    skip_space();
    if (!read_value(out, 0)) return false;
    skip_space();
    return _p == _end;
  }

private:
  static constexpr int MAX_DEPTH = JsonReader::MAX_DEPTH;

  static bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

  void skip_space() {
    while (_p < _end && (*_p == u' ' || *_p == u'\n' || *_p == u'\r' || *_p == u'\t')) ++_p;
  }

  bool literal(const char* word) {
    for (const char* w = word; *w; ++w, ++_p) {
      if (_p >= _end || *_p != char16_t(*w)) return false;
    }
    return true;
  }

  bool read_value(QVariant* out, int depth) {
    if (_p >= _end) return false;
    switch (*_p) {
      case u'{': return read_object(out, depth);
      case u'[': return read_array(out, depth);
      case u'"': {
        QString text;
        if (!read_string(&text)) return false;
        *out = std::move(text);
        return true;
      }
      case u't':
        if (!literal("true")) return false;
        *out = true;
        return true;
      case u'f':
        if (!literal("false")) return false;
        *out = false;
        return true;
      case u'n':
        if (!literal("null")) return false;
        *out = QVariant::fromValue(nullptr);
        return true;
      default: return read_number(out);
    }
  }

  bool read_object(QVariant* out, int depth) {
    if (depth >= MAX_DEPTH) return false;
    ++_p;
    QVariantMap map;
    skip_space();
    if (_p < _end && *_p == u'}') {
      ++_p;
      *out = std::move(map);
      return true;
    }
    for (;;) {
      skip_space();
      if (_p >= _end || *_p != u'"') return false;
      QString key;
      if (!read_string(&key)) return false;
      skip_space();
      if (_p >= _end || *_p != u':') return false;
      ++_p;
      skip_space();
      QVariant value;
      if (!read_value(&value, depth + 1)) return false;
      map.insert(key, value);  // a repeated key keeps its last value
      skip_space();
      if (_p >= _end) return false;
      if (*_p == u',') {
        ++_p;
        continue;
      }
      if (*_p != u'}') return false;
      ++_p;
      *out = std::move(map);
      return true;
    }
  }

  bool read_array(QVariant* out, int depth) {
    if (depth >= MAX_DEPTH) return false;
    ++_p;
    QVariantList list;
    skip_space();
    if (_p < _end && *_p == u']') {
      ++_p;
      *out = std::move(list);
      return true;
    }
    for (;;) {
      skip_space();
      QVariant value;
      if (!read_value(&value, depth + 1)) return false;
      list.append(std::move(value));
      skip_space();
      if (_p >= _end) return false;
      if (*_p == u',') {
        ++_p;
        continue;
      }
      if (*_p != u']') return false;
      ++_p;
      *out = std::move(list);
      return true;
    }
  }

  static int hex_value(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  bool read_string(QString* out) {
    ++_p;  // the opening quote
    const char16_t* run = _p;
    while (_p < _end && *_p != u'"' && *_p != u'\\' && *_p >= 0x20) ++_p;
    if (_p >= _end || *_p < 0x20) return false;
    if (*_p == u'"') {
      *out = QString(reinterpret_cast<const QChar*>(run), _p - run);
      ++_p;
      return true;
    }
    QString text(reinterpret_cast<const QChar*>(run), _p - run);
    while (_p < _end) {
      const char16_t c = *_p++;
      if (c == u'"') {
        *out = std::move(text);
        return true;
      }
      if (c < 0x20) return false;
      if (c != u'\\') {
        text.append(QChar(c));
        continue;
      }
      if (_p >= _end) return false;
      const char16_t e = *_p++;
      switch (e) {
        case u'"': text.append(QLatin1Char('"')); break;
        case u'\\': text.append(QLatin1Char('\\')); break;
        case u'/': text.append(QLatin1Char('/')); break;
        case u'b': text.append(QLatin1Char('\b')); break;
        case u'f': text.append(QLatin1Char('\f')); break;
        case u'n': text.append(QLatin1Char('\n')); break;
        case u'r': text.append(QLatin1Char('\r')); break;
        case u't': text.append(QLatin1Char('\t')); break;
        case u'u': {
          if (_end - _p < 4) return false;
          int unit = 0;
          for (int i = 0; i < 4; ++i) {
            const int h = hex_value(_p[i]);
            if (h < 0) return false;
            unit = unit * 16 + h;
          }
          _p += 4;
          text.append(QChar(char16_t(unit)));
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool read_number(QVariant* out) {
    const char16_t* start = _p;
    bool whole = true;
    if (_p < _end && *_p == u'-') ++_p;
    if (_p >= _end) return false;
    if (*_p == u'0') {
      ++_p;
    } else if (*_p >= u'1' && *_p <= u'9') {
      while (_p < _end && is_digit(*_p)) ++_p;
    } else {
      return false;
    }
    if (_p < _end && *_p == u'.') {
      whole = false;
      ++_p;
      if (_p >= _end || !is_digit(*_p)) return false;
      while (_p < _end && is_digit(*_p)) ++_p;
    }
    if (_p < _end && (*_p == u'e' || *_p == u'E')) {
      whole = false;
      ++_p;
      if (_p < _end && (*_p == u'+' || *_p == u'-')) ++_p;
      if (_p >= _end || !is_digit(*_p)) return false;
      while (_p < _end && is_digit(*_p)) ++_p;
    }
    const qsizetype n = _p - start;
    QVarLengthArray<char, 32> ascii(n + 1);
    for (qsizetype i = 0; i < n; ++i) ascii[i] = char(start[i]);
    ascii[n] = '\0';
    const QByteArrayView digits(ascii.constData(), n);
    bool ok = false;
    if (whole) {
      const qlonglong value = digits.toLongLong(&ok);
      if (ok) {
        *out = value;
        return true;
      }
    }
    const double value = digits.toDouble(&ok);
    if (!ok || !qIsFinite(value)) return false;
    *out = value;
    return true;
  }

  const char16_t* _p;
  const char16_t* _end;
};

}  // namespace

QVariant JsonReader::parse(QStringView text) {
  QVariant out;
  Parser parser(text);
  if (!parser.read_document(&out)) return {};
  return out;
}

QVariant JsonReader::parse_utf8(QByteArrayView bytes) {
  // The decoder drops a leading byte-order mark and flags any malformed sequence.
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString text = decode(bytes);
  if (decode.hasError()) return {};
  return parse(text);
}
