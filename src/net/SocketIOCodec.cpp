/*
 * Turns whole text frames into a Packet and builds the frames that go out. decode reads the first
 * character as the Engine.IO kind and, for a message, the next one as the Socket.IO kind; event
 * and acknowledgement frames may then carry decimal digits for an id before their JSON. A Packet
 * starts out as Ignored and gets another kind once enough of the frame has been read, so an early
 * return before that drops the frame. Between calls nothing is kept here; a memo belongs to the
 * caller that passes it in.
 */
#include "net/SocketIOCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "core/JsonReader.h"
#include "core/JsonReaderMemo.h"
#include "core/Rec.h"

namespace {

// Splits leading decimal digits off `rest`; -1 when there are none (or too many
// to be an id we could have sent).
qint64 take_id(QStringView& rest) {
  // The digits come off `rest` even when the id is refused for its length, so the JSON behind them
  // can still be read. From `12["a"]` this returns 12 and leaves `["a"]`.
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

}  // namespace

QVariant SocketIOCodec::parse_json(const QString& text) { return parse_json(QStringView(text)); }

QVariant SocketIOCodec::parse_json(QStringView text) { return JsonReader::parse(text); }

QString SocketIOCodec::to_json(const QVariant& value) {
  // QJsonDocument holds an array or an object at the top, so a bare value goes in as the single
  // element of an array: 5 is written as `[5]` and comes back as `5`.
  const QJsonArray wrapped{QJsonValue::fromVariant(value)};
  QByteArray text = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
  // Strip the wrapping brackets.
  return QString::fromUtf8(text.mid(1, text.size() - 2));
}

SocketIOCodec::Packet SocketIOCodec::decode(const QString& frame, JsonReaderMemo* memo) {
  const auto parse_data = [memo](QStringView text) { return memo ? JsonReader::parse(text, *memo) : parse_json(text); };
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
    const QVariant v = parse_data(rest);
    const QVariantList items = Rec::list(v);
    if (items.isEmpty()) return p;  // not an array, or an empty one: dropped
    p.kind = Kind::Event;
    p.id = id;
    const QVariant& first = items.first();
    p.name = Rec::is_text(first) ? first.toString() : SocketIOCodec::to_json(first);
    p.data = items.size() > 1 ? items.at(1) : QVariant::fromValue(nullptr);
  } else if (sio == QLatin1Char(SIO_ACK)) {
    const qint64 id = take_id(rest);
    // Without an id there is nothing to match the answer to, so the packet stays Ignored.
    if (id < 0) return p;
    p.kind = Kind::Ack;
    p.id = id;
    const QVariant v = parse_data(rest);
    if (Rec::is_list(v)) {
      const QVariantList items = v.toList();
      // The first element alone is passed on; an empty array gives an empty map, while a payload
      // that is no array goes through whole below.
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
  // With the default interval and time-out this is 25000 + min(20000, 5000) = 30000.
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
