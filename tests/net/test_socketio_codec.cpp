// The Engine.IO / Socket.IO texts: addresses, watchdog windows and every packet
// kind the client reads or writes.
#include <QtTest>

#include "net/SocketIOClient.h"
#include "net/SocketIOCodec.h"

using Kind = SocketIOCodec::Kind;
// Lets Kind be stored in a QVariant, which is how QtTest keeps the kind column of decode_data
// until decode fetches it.
Q_DECLARE_METATYPE(SocketIOCodec::Kind)

class TestSocketIOCodec : public QObject {
  Q_OBJECT
private slots:
  // The rows fix how a host becomes a WebSocket address: http and a bare host turn into ws, https
  // into wss, and ws and wss stay. Trailing slashes go before the path is added, so the path never
  // starts with a double slash.
  void engine_url_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    // EIO=4 names the Engine.IO protocol version, and transport=websocket asks for a WebSocket
    // from the start, with no long polling before it.
    const QString path = QStringLiteral("/socket.io/?EIO=4&transport=websocket");
    QTest::newRow("http with port and slash") << "http://127.0.0.1:5000/"
                                              << "ws://127.0.0.1:5000" + path;
    QTest::newRow("https") << "https://play.example.org"
                           << "wss://play.example.org" + path;
    QTest::newRow("https with port and slash") << "https://play.example.org:8443/"
                                               << "wss://play.example.org:8443" + path;
    QTest::newRow("bare host and port") << "localhost:5000"
                                        << "ws://localhost:5000" + path;
    // Both slashes must go, not just the last one.
    QTest::newRow("wss with two slashes") << "wss://play.example.org//"
                                          << "wss://play.example.org" + path;
    QTest::newRow("ws stays") << "ws://10.0.0.1:81"
                              << "ws://10.0.0.1:81" + path;
  }
  void engine_url() {
    QFETCH(QString, host);
    QFETCH(QString, url);
    QCOMPARE(SocketIOClient::engine_url(host), url);
  }

  // The window is the interval plus the time-out, of which at most 5000 ms counts: 25000 + 5000 =
  // 30000, 25000 + 2000 = 27000, and 1000 + 5000 = 6000 however long the time-out is.
  void ping_window_data() {
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<qint64>("timeout");
    QTest::addColumn<qint64>("window");
    QTest::newRow("defaults") << qint64(25000) << qint64(20000) << qint64(30000);
    QTest::newRow("short time-out") << qint64(25000) << qint64(2000) << qint64(27000);
    QTest::newRow("grace caps the time-out") << qint64(1000) << qint64(60000) << qint64(6000);
  }
  void ping_window() {
    QFETCH(qint64, interval);
    QFETCH(qint64, timeout);
    QFETCH(qint64, window);
    QCOMPARE(SocketIOClient::ping_window_msec(interval, timeout), window);
  }

  // Without auth the packet is a bare 40, with no empty record behind it.
  void namespace_connect_text() {
    QCOMPARE(SocketIOClient::connect_packet({}), QStringLiteral("40"));
    const QString packet = SocketIOClient::connect_packet(
        {{QStringLiteral("token"), QStringLiteral("t k")}, {QStringLiteral("client_version"), QStringLiteral("1.2")}});
    QVERIFY(packet.startsWith(QStringLiteral("40{")));
    // Skips the two digits of 40 and reads the rest back as JSON, so the test does not depend on
    // the order of the keys.
    const QVariantMap auth = SocketIOCodec::parse_json(packet.mid(2)).toMap();
    QCOMPARE(auth.value(QStringLiteral("token")).toString(), QStringLiteral("t k"));
    QCOMPARE(auth.value(QStringLiteral("client_version")).toString(), QStringLiteral("1.2"));
  }

  // An id of -1 means that no acknowledgement is asked for, and then no digits follow the 42.
  void event_packet_data() {
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("frame");
    QTest::newRow("null data, no ack") << QVariant::fromValue(nullptr) << qint64(-1) << R"(42["join_game"])";
    // The id stands straight after the packet type: 42 and 12 make 4212.
    QTest::newRow("record with ack") << QVariant(QVariantMap{{"game_id", "g1"}}) << qint64(12)
                                     << R"(4212["join_game",{"game_id":"g1"}])";
    // Plain text is sent as a JSON string, so the quote inside it has to be escaped.
    QTest::newRow("text data") << QVariant(QStringLiteral("x\"y")) << qint64(-1) << "42[\"join_game\",\"x\\\"y\"]";
  }
  void event_packet() {
    QFETCH(QVariant, data);
    QFETCH(qint64, id);
    QFETCH(QString, frame);
    QCOMPARE(SocketIOCodec::event_packet(QStringLiteral("join_game"), data, id), frame);
  }

  // An id of -1 means the frame carries none. In data_json an empty text leaves the data
  // unchecked, while "null" demands that it be null.
  void decode_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("data_json");  // the decoded data written back as JSON; "" for none
    QTest::newRow("empty") << "" << Kind::Ignored << qint64(-1) << ""
                           << "";
    // The first digit decides: whatever follows the 2 does not stop it from being a ping.
    QTest::newRow("ping with payload") << "2probe" << Kind::Ping << qint64(-1) << ""
                                       << "";
    QTest::newRow("engine close") << "1" << Kind::Close << qint64(-1) << ""
                                  << "";
    QTest::newRow("upgrade packet") << "5" << Kind::Ignored << qint64(-1) << ""
                                    << "";
    QTest::newRow("namespace connect with sid") << R"(40{"sid":"abc"})" << Kind::Connect << qint64(-1) << ""
                                                << "";
    QTest::newRow("namespace disconnect") << "41" << Kind::Disconnect << qint64(-1) << ""
                                          << "";
    // An event without data is still an event; its data is null.
    QTest::newRow("event name only") << R"(42["presence"])" << Kind::Event << qint64(-1) << "presence"
                                     << "null";
    // Only the first value after the name is kept, so the 7 is dropped.
    QTest::newRow("event with data") << R"(42["lobby_state",{"a":1},7])" << Kind::Event << qint64(-1) << "lobby_state"
                                     << R"({"a":1})";
    // The digits between 42 and the bracket are the id: 429[ is an event with id 9.
    QTest::newRow("event asking for an ack") << R"(429["x",{}])" << Kind::Event << qint64(9) << "x"
                                             << "{}";
    QTest::newRow("event empty array") << "42[]" << Kind::Ignored << qint64(-1) << ""
                                       << "";
    QTest::newRow("event not an array") << R"(42{"a":1})" << Kind::Ignored << qint64(-1) << ""
                                        << "";
    // An event that cannot be parsed is ignored whole, since there is no name to deliver it under.
    QTest::newRow("event bad json") << "42[\"x\"" << Kind::Ignored << qint64(-1) << ""
                                    << "";
    // 43 is an acknowledgement and 7 its id. An empty array decodes to an empty record, not to
    // null, and this is what a waiting callback receives.
    QTest::newRow("ack empty array") << "437[]" << Kind::Ack << qint64(7) << ""
                                     << "{}";
    QTest::newRow("ack record") << R"(437[{"ok":true}])" << Kind::Ack << qint64(7) << ""
                                << R"({"ok":true})";
    // The space ends the id: 12, with 5 as the payload. Without it the digits would run together
    // as 125. A payload that is not an array is taken as it is.
    QTest::newRow("ack scalar") << "4312 5" << Kind::Ack << qint64(12) << ""
                                << "5";
    // Unlike an event, an acknowledgement with broken JSON is kept, with null data: its id still
    // tells which request it answers.
    QTest::newRow("ack invalid json") << "433[{" << Kind::Ack << qint64(3) << ""
                                      << "null";
    // Without an id there is no request it could belong to, so it is ignored.
    QTest::newRow("ack without id") << "43[{}]" << Kind::Ignored << qint64(-1) << ""
                                    << "";
    // 45 is a binary event, and the 1 before the dash counts its attachments. It is ignored, not
    // passed on with a placeholder in its data.
    QTest::newRow("binary event") << R"(451-["x",{"_placeholder":true,"num":0}])" << Kind::Ignored << qint64(-1) << ""
                                  << "";
  }
  void decode() {
    QFETCH(QString, frame);
    QFETCH(Kind, kind);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(QString, data_json);
    const SocketIOCodec::Packet p = SocketIOCodec::decode(frame);
    QCOMPARE(p.kind, kind);
    // For the other kinds the id column is only a filler and is not compared.
    if (kind == Kind::Ack || kind == Kind::Event) QCOMPARE(p.id, id);
    QCOMPARE(p.name, name);
    if (!data_json.isEmpty()) QCOMPARE(SocketIOCodec::to_json(p.data), data_json);
  }

  // A bad open packet keeps the kind Open and is marked by valid instead, so the client can tell
  // it from an ignored frame and fail the connection with its own reason.
  void decode_open() {
    const auto good = SocketIOCodec::decode(R"(0{"sid":"s1","pingInterval":100,"pingTimeout":50})");
    QCOMPARE(good.kind, Kind::Open);
    QVERIFY(good.valid);
    QCOMPARE(good.record.value(QStringLiteral("sid")).toString(), QStringLiteral("s1"));
    const auto bad = SocketIOCodec::decode(QStringLiteral("0[1,2]"));
    QCOMPARE(bad.kind, Kind::Open);
    QVERIFY(!bad.valid);
  }

  void refusal_text_data() {
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("record");
    QTest::newRow("record with message") << R"({"message":"Not signed in"})"
                                         << "Not signed in" << true;
    // With no message in the record, the whole text is shown instead, and the record is still
    // kept.
    QTest::newRow("record without message") << R"({"data":{}})"
                                            << R"({"data":{}})" << true;
    QTest::newRow("not json") << "go away"
                              << "go away" << false;
  }
  void refusal_text() {
    QFETCH(QString, rest);
    QFETCH(QString, message);
    QFETCH(bool, record);
    const auto p = SocketIOCodec::decode(QStringLiteral("44") + rest);
    QCOMPARE(p.kind, Kind::ConnectError);
    // The record column says whether a record was decoded; a plain text refusal leaves it empty.
    QCOMPARE(!p.record.isEmpty(), record);
    // This function takes the text after the 44, not the whole frame.
    QCOMPARE(SocketIOClient::connect_error_message(rest), message);
  }

  // The frame around the filler is 8 characters before and 2 after, so a filler of the limit less
  // 10 gives exactly MAX_FRAME_BYTES, which must still decode.
  void frame_size_limit() {
    const QString at_limit = QStringLiteral("42[\"x\",\"") +
                             QString(int(SocketIOCodec::MAX_FRAME_BYTES) - 10, QLatin1Char('a')) +
                             QStringLiteral("\"]");
    QCOMPARE(SocketIOCodec::decode(at_limit).kind, Kind::Event);
    // Two UTF-8 bytes a character: under the limit in characters, over it in bytes.
    const QString over = QStringLiteral("42[\"x\",\"") +
                         QString(int(SocketIOCodec::MAX_FRAME_BYTES / 2) + 10, QChar(0x00e9)) + QStringLiteral("\"]");
    // The filler alone, at two bytes a character, is already over the limit. The frame gets a kind
    // of its own, so it is not mistaken for one to ignore.
    QCOMPARE(SocketIOCodec::decode(over).kind, Kind::TooLarge);
  }
};

QTEST_GUILESS_MAIN(TestSocketIOCodec)
#include "test_socketio_codec.moc"
