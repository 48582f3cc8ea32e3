// Our Socket.IO client against socket.io 4 itself (the stand-in server): the
// handshake with a token, acknowledged events, server events, refusals and
// the server ending the connection.
#include <QSignalSpy>
#include <QtTest>

#include "net/SocketIOClient.h"
#include "support/StandInServer.h"

// Runs SocketIOClient against a real socket.io server, to show that both sides agree on the
// protocol the scripted tests write by hand. One server and one guest serve the whole run, while
// init puts the server's state and settings back before each test or data row. The tests connect
// with the guest's token and steer the server through control, which makes it send events, refuse
// clients or end connections.
class TestSocketIOLive : public QObject {
  Q_OBJECT
  StandInServer _server;
  // Filled once in initTestCase and used by all the tests: the token signs the client in, and the
  // player's id addresses events to it. It has to stay valid across the reset in init.
  QVariantMap _guest;

  // The version 0.1.0 matters to the refusals test, where the server is told to ask for 9.0.
  QVariantMap auth(const QString& token) const {
    return {{QStringLiteral("token"), token}, {QStringLiteral("client_version"), QStringLiteral("0.1.0")}};
  }
  QString token() const { return _guest.value("token").toString(); }

private slots:
  // Runs once, before everything else. If the server does not start, QtTest runs none of the
  // tests.
  void initTestCase() {
    QVERIFY(_server.start());
    _guest = _server.new_guest();
  }
  // Runs before every row. The old client row of refusals raises the minimum version to 9.0, which
  // would turn away the clients of later tests if it stayed.
  void init() {
    _server.reset();
    _server.control(QStringLiteral("config"), {{"min_client_version", ""}});
  }

  void acknowledged_round_trip() {
    SocketIOClient client;
    QSignalSpy connected(&client, &SocketIOClient::connected);
    client.connect_to(_server.host() + "/", auth(token()));
    QVERIFY(connected.wait(5000));
    QVariantList acks;
    // Mixes whole and fractional numbers, a boolean, a list, quotes and a letter outside ASCII, so
    // that a loss in either direction's JSON or UTF-8 shows up in the echo.
    const QVariantMap sent{{"n", 1}, {"text", QString::fromUtf8("é \"q\"")}, {"list", QVariantList{1, 2.5, true}}};
    // All three are sent before the first answer can be handled, so three callbacks wait at the
    // same time.
    for (int i = 0; i < 3; ++i) client.emit_event(QStringLiteral("echo"), sent, [&](const QVariant& v) { acks << v; });
    QTRY_COMPARE(acks.size(), 3);
    for (const QVariant& ack : acks) QCOMPARE(ack.toMap(), sent);

    QSignalSpy events(&client, &SocketIOClient::event_received);
    _server.control(
        QStringLiteral("emit"),
        {{"event", "presence"}, {"data", QVariantMap{{"team", "red"}}}, {"player_id", _guest["player"].toMap()["id"]}});
    QTRY_COMPARE(events.size(), 1);
    QCOMPARE(events.first().at(0).toString(), QStringLiteral("presence"));
    QCOMPARE(events.first().at(1).toMap(), (QVariantMap{{"team", "red"}}));
  }

  void join_game_answers_with_the_lobby() {
    int status = 0;
    // The lobby is made over HTTP with the token the socket signs in with, so the same player is
    // known on both sides.
    const QVariantMap lobby = _server.call("POST", "/api/games", {{"mode", "casual"}}, token(), &status);
    QCOMPARE(status, 201);
    SocketIOClient client;
    QSignalSpy connected(&client, &SocketIOClient::connected);
    client.connect_to(_server.host(), auth(token()));
    QVERIFY(connected.wait(5000));
    QVariant ack;
    client.emit_event(QStringLiteral("join_game"), QVariantMap{{"game_id", lobby.value("game_id")}},
                      [&](const QVariant& v) { ack = v; });
    QTRY_VERIFY(ack.isValid());
    QCOMPARE(ack.toMap().value("status").toString(), QStringLiteral("lobby"));
    QCOMPARE(ack.toMap().value("lobby").toMap().value("game_id"), lobby.value("game_id"));

    // A refused event is an ordinary answer: the error comes through the callback, on the
    // connection that has just joined a lobby.
    QVariant refused;
    client.emit_event(QStringLiteral("join_game"), QVariantMap{{"game_id", "g_missing"}},
                      [&](const QVariant& v) { refused = v; });
    QTRY_VERIFY(refused.isValid());
    QCOMPARE(refused.toMap().value("error").toString(), QStringLiteral("No such game."));
  }

  void refusals_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("upgrade");
    QTest::newRow("wrong token") << "token"
                                 << "Socket refused: Not signed in" << false;
    QTest::newRow("old client") << "version"
                                << "Socket refused: Update required: v9.0 or newer" << true;
  }
  void refusals() {
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QFETCH(bool, upgrade);
    if (how == "version")
      _server.control(QStringLiteral("config"),
                      {{"min_client_version", "9.0"}, {"download_url", "https://example.org/d"}});
    SocketIOClient client;
    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    // Each row has one fault only: the version row sends the good token, so nothing but the
    // version can be the cause.
    client.connect_to(_server.host(), auth(how == "token" ? QStringLiteral("wrong") : token()));
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().first().toString(), reason);
    // The server's details lie under data in the refusal. A missing flag reads as false, which is
    // what the wrong token row expects.
    const QVariantMap data = client.last_refusal.value("data").toMap();
    QCOMPARE(data.value("upgrade_required").toBool(), upgrade);
    if (upgrade) QCOMPARE(data.value("download_url").toString(), QStringLiteral("https://example.org/d"));
    QVERIFY(!client.is_connecting());
  }

  // Three ways to end it, at the level of the namespace, of Engine.IO and of the line itself. Once
  // the namespace was open, each must be reported as exactly one disconnected and no
  // connect_failed.
  void server_ending_the_connection_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("namespace disconnect") << "disconnect";
    QTest::newRow("engine close") << "close";
    QTest::newRow("line dropped") << "terminate";
  }
  void server_ending_the_connection() {
    QFETCH(QString, how);
    SocketIOClient client;
    QSignalSpy connected(&client, &SocketIOClient::connected);
    QSignalSpy lost(&client, &SocketIOClient::disconnected);
    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    client.connect_to(_server.host(), auth(token()));
    QVERIFY(connected.wait(5000));
    bool called = false;
    // Still waiting when the connection ends: its callback is dropped, not called with an error.
    client.emit_event(QStringLiteral("never_answered"), QVariantMap{}, [&](const QVariant&) { called = true; });
    _server.control(QStringLiteral("drop"), {{"how", how}});
    QTRY_COMPARE(lost.size(), 1);
    QCOMPARE(failed.size(), 0);
    QVERIFY(!called);
    QVERIFY(!client.is_open() && !client.is_connecting());
  }
};

QTEST_GUILESS_MAIN(TestSocketIOLive)
#include "test_socketio_live.moc"
