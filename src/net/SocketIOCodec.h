#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class JsonReaderMemo;

// Engine.IO 4 / Socket.IO packet texts of the default namespace, both ways.
// Pure functions with no connection: the client, its tests and the fuzzer all
// go through the same decoder.
class SocketIOCodec {
public:
  // Engine.IO packet kinds (the first character of a frame).
  static constexpr char ENGINE_OPEN = '0';
  static constexpr char ENGINE_CLOSE = '1';
  static constexpr char ENGINE_PING = '2';
  static constexpr char ENGINE_PONG = '3';
  static constexpr char ENGINE_MESSAGE = '4';
  // Socket.IO packet kinds (the first character after ENGINE_MESSAGE).
  static constexpr char SIO_CONNECT = '0';
  static constexpr char SIO_DISCONNECT = '1';
  static constexpr char SIO_EVENT = '2';
  static constexpr char SIO_ACK = '3';
  static constexpr char SIO_CONNECT_ERROR = '4';

  // The largest frame accepted, in UTF-8 bytes; the WebSocket's inbound buffer.
  static constexpr qint64 MAX_FRAME_BYTES = qint64(1) << 20;

  enum class Kind {
    Ignored,       // empty, unknown kind, attachment packets, malformed events
    Open,          // Engine.IO open: `record` holds the handshake (or `valid` false)
    Close,         // Engine.IO close
    Ping,          // Engine.IO ping
    Connect,       // Socket.IO namespace connect accepted
    Disconnect,    // Socket.IO namespace disconnect
    Event,         // Socket.IO event: `name`, `data`
    Ack,           // Socket.IO acknowledgement: `id`, `data`
    ConnectError,  // Socket.IO connect refused: `record`, `text` (the raw rest)
    TooLarge,      // frame above MAX_FRAME_BYTES: never decoded
  };

  struct Packet {
    Kind kind = Kind::Ignored;
    bool valid = true;   // Open: the rest was a JSON record
    qint64 id = -1;      // Ack: the acknowledgement id; Event: the id the server asked for, or -1
    QString name;        // Event
    QVariant data;       // Event: second element or null; Ack: the payload
    QVariantMap record;  // Open handshake, or ConnectError record
    QString text;        // ConnectError: the raw rest of the packet
  };

  // Decodes one whole WebSocket text frame. With a memo, the data of events
  // and acknowledgements is read through it (JsonReaderMemo): what repeats
  // the frames read before comes out sharing their values.
  static Packet decode(const QString& frame, JsonReaderMemo* memo = nullptr);

  // Outgoing frames.
  static QString pong() { return QStringLiteral("3"); }
  static QString namespace_disconnect() { return QStringLiteral("41"); }
  static QString connect_packet(const QVariantMap& auth);
  // "42[name]" or "42[name,data]", with the acknowledgement id after "42" when id >= 0.
  static QString event_packet(const QString& name, const QVariant& data, qint64 id = -1);

  // JSON value helpers: invalid JSON gives an invalid QVariant.
  static QVariant parse_json(const QString& text);
  static QVariant parse_json(QStringView text);
  static QString to_json(const QVariant& value);

  // Ping watchdog window: the interval plus the smaller of the time-out and the grace.
  static qint64 ping_window_msec(qint64 interval, qint64 timeout);
  static constexpr qint64 PING_GRACE_MSEC = 5000;
  static constexpr qint64 DEFAULT_PING_INTERVAL = 25000;
  static constexpr qint64 DEFAULT_PING_TIMEOUT = 20000;

  // "Socket refused: ..." detail of a connect-error rest: its `message`, else the raw text.
  static QString connect_error_message(const QString& rest);
};
