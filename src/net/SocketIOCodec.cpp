#include "net/SocketIOCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVarLengthArray>
#include <QtNumeric>

#include "core/Rec.h"

namespace {

// Splits leading decimal digits off `rest`; -1 when there are none (or too many
// to be an id we could have sent).
qint64 take_id(QStringView& rest) {
  qsizetype n = 0;
  while (n < rest.size() && rest[n] >= u'0' && rest[n] <= u'9') ++n;
  if (n == 0) return -1;
  const QStringView digits = rest.left(n);
  rest = rest.mid(n);
  if (n > 15) return -1;
  bool ok = false;
  const qint64 id = digits.toLongLong(&ok);
  return ok ? id : -1;
}

// A JSON reader that builds the variant records directly from the frame's
// UTF-16 text. Match states arrive many times a second and are tens of
// kilobytes; going through QJsonDocument and then converting to variants
// costs about twice as much. It accepts exactly RFC 8259 JSON, nested at most
// MAX_DEPTH deep; integers that fit in 64 bits become qint64, other numbers
// doubles, null becomes a std::nullptr_t variant (as QJsonValue::toVariant gives).
class JsonReader {
public:
  explicit JsonReader(QStringView text) : _p(reinterpret_cast<const char16_t*>(text.utf16())), _end(_p + text.size()) {}

  bool read_document(QVariant* out) {
    skip_space();
    if (!read_value(out, 0)) return false;
    skip_space();
    return _p == _end;
  }

private:
  static constexpr int MAX_DEPTH = 512;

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

QVariant SocketIOCodec::parse_json(const QString& text) { return parse_json(QStringView(text)); }

QVariant SocketIOCodec::parse_json(QStringView text) {
  QVariant out;
  JsonReader reader(text);
  if (!reader.read_document(&out)) return {};
  return out;
}

QString SocketIOCodec::to_json(const QVariant& value) {
  const QJsonArray wrapped{QJsonValue::fromVariant(value)};
  QByteArray text = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
  // Strip the wrapping brackets.
  return QString::fromUtf8(text.mid(1, text.size() - 2));
}

SocketIOCodec::Packet SocketIOCodec::decode(const QString& frame) {
  Packet p;
  if (frame.isEmpty()) return p;
  // A QString's UTF-8 length is at least its UTF-16 length; check cheaply first.
  if (frame.size() > MAX_FRAME_BYTES || frame.toUtf8().size() > MAX_FRAME_BYTES) {
    p.kind = Kind::TooLarge;
    return p;
  }
  const QChar engine = frame.at(0);
  QStringView rest = QStringView(frame).mid(1);
  if (engine == QLatin1Char(ENGINE_OPEN)) {
    p.kind = Kind::Open;
    const QVariant v = parse_json(rest);
    p.valid = Rec::is_map(v);
    p.record = Rec::map(v);
    return p;
  }
  if (engine == QLatin1Char(ENGINE_CLOSE)) {
    p.kind = Kind::Close;
    return p;
  }
  if (engine == QLatin1Char(ENGINE_PING)) {
    p.kind = Kind::Ping;
    return p;
  }
  if (engine != QLatin1Char(ENGINE_MESSAGE) || rest.isEmpty()) return p;

  const QChar sio = rest.at(0);
  rest = rest.mid(1);
  if (sio == QLatin1Char(SIO_CONNECT)) {
    p.kind = Kind::Connect;
  } else if (sio == QLatin1Char(SIO_DISCONNECT)) {
    p.kind = Kind::Disconnect;
  } else if (sio == QLatin1Char(SIO_EVENT)) {
    const qint64 id = take_id(rest);
    const QVariant v = parse_json(rest);
    const QVariantList items = Rec::list(v);
    if (items.isEmpty()) return p;  // not an array, or an empty one: dropped
    p.kind = Kind::Event;
    p.id = id;
    const QVariant& first = items.first();
    p.name = Rec::is_text(first) ? first.toString() : SocketIOCodec::to_json(first);
    p.data = items.size() > 1 ? items.at(1) : QVariant::fromValue(nullptr);
  } else if (sio == QLatin1Char(SIO_ACK)) {
    const qint64 id = take_id(rest);
    if (id < 0) return p;
    p.kind = Kind::Ack;
    p.id = id;
    const QVariant v = parse_json(rest);
    if (Rec::is_list(v)) {
      const QVariantList items = v.toList();
      p.data = items.isEmpty() ? QVariant(QVariantMap{}) : items.first();
    } else {
      p.data = v.isValid() ? v : QVariant::fromValue(nullptr);
    }
  } else if (sio == QLatin1Char(SIO_CONNECT_ERROR)) {
    p.kind = Kind::ConnectError;
    p.text = rest.toString();
    p.record = Rec::map(parse_json(p.text));
  }
  return p;
}

QString SocketIOCodec::connect_packet(const QVariantMap& auth) {
  if (auth.isEmpty()) return QStringLiteral("40");
  return QStringLiteral("40") + QString::fromUtf8(Rec::to_json(auth));
}

QString SocketIOCodec::event_packet(const QString& name, const QVariant& data, qint64 id) {
  QJsonArray items{QJsonValue(name)};
  if (!Rec::is_null(data)) items.append(QJsonValue::fromVariant(data));
  QString frame = QStringLiteral("42");
  if (id >= 0) frame += QString::number(id);
  frame += QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
  return frame;
}

qint64 SocketIOCodec::ping_window_msec(qint64 interval, qint64 timeout) {
  return interval + qMin(timeout, PING_GRACE_MSEC);
}

QString SocketIOCodec::connect_error_message(const QString& rest) {
  const QVariant v = parse_json(rest);
  if (Rec::is_map(v)) {
    const QVariantMap m = v.toMap();
    if (m.contains(QStringLiteral("message"))) {
      const QVariant msg = m.value(QStringLiteral("message"));
      return Rec::is_text(msg) ? msg.toString() : to_json(msg);
    }
  }
  return rest;
}
