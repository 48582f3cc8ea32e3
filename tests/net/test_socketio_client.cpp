// SocketIOClient against a scripted peer: the handshake, acknowledgement ids
// and payloads, events, refusals, the connect deadline, the ping watchdog and
// a polite close. Times are on the manual clock.
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "core/Clock.h"
#include "net/SocketIOClient.h"
#include "net/SocketIOCodec.h"
#include "support/ScriptedPeer.h"

// Runs SocketIOClient against a ScriptedPeer whose frames each test writes by hand, then checks
// the signals, callbacks and outgoing frames that follow. Tests that need a joined client go
// through open_namespace, and those that compare traffic clear peer.frames after it, so the
// handshake does not count. Sockets need turns of the event loop, hence the QTRY waits, while
// timer tests hold a ManualClockScope, made before the client, and step it with advance. Every
// test builds its own client, so acknowledgement ids start again at 1.
class TestSocketIOClient : public QObject {
  Q_OBJECT

  // Brings `client` to an open namespace on `peer`.
  static bool open_namespace(SocketIOClient& client, ScriptedPeer& peer, int interval = 25000, int timeout = 20000) {
    // A fresh spy for each call, made before connecting: the size of 1 awaited at the end then
    // means this attempt, even when the client was connected before.
    QSignalSpy connected(&client, &SocketIOClient::connected);
    // Taken before connecting, so that a second call on the same peer waits for a new connection
    // and is not satisfied by the earlier one.
    const int before = peer.connections;
    peer.frames.clear();
    client.connect_to(peer.host(), {{QStringLiteral("token"), QStringLiteral("tok")}});
    if (!QTest::qWaitFor([&] { return peer.connections > before; }, 5000)) return false;
    // Cleared again just before the open packet, so the next wait ends on the client's reply to it
    // and not on something left from before.
    peer.frames.clear();
    peer.open(interval, timeout);
    if (!QTest::qWaitFor([&] { return !peer.frames.isEmpty(); }, 5000)) return false;
    // The leading 4 is an Engine.IO message and the 0 a Socket.IO connect. Only this answer opens
    // the namespace. The client's own connect frame stays in peer.frames, which
    // handshake_sends_auth_and_opens reads.
    peer.send(QStringLiteral("40{\"sid\":\"n1\"}"));
    return QTest::qWaitFor([&] { return connected.size() == 1; }, 5000) && client.is_open();
  }

private slots:
  void handshake_sends_auth_and_opens() {
    ScriptedPeer peer;
    SocketIOClient client;
    QVERIFY(open_namespace(client, peer));
    // One frame only: the auth travels inside the namespace connect itself, and nothing goes out
    // ahead of it.
    QCOMPARE(peer.frames.size(), 1);
    QCOMPARE(peer.frames.first(), QStringLiteral("40{\"token\":\"tok\"}"));
    QVERIFY(!client.is_connecting());
  }

  // The ack id is written between the 42 and the array: 421, 422 and 423 carry ids 1, 2 and 3. The
  // count must not restart with a new connection, or an id would be used twice by one client.
  void ack_ids_grow_across_connections() {
    ScriptedPeer peer;
    SocketIOClient client;
    QVERIFY(open_namespace(client, peer));
    peer.frames.clear();
    for (int i = 0; i < 3; ++i) client.emit_event(QStringLiteral("e"), QVariantMap{}, [](const QVariant&) {});
    QTRY_COMPARE(peer.frames.size(), 3);
    QCOMPARE(peer.frames, (QStringList{"421[\"e\",{}]", "422[\"e\",{}]", "423[\"e\",{}]"}));

    // No disconnect comes first: connect_to is called on a client whose namespace is still open,
    // and the next id is still 4.
    QVERIFY(open_namespace(client, peer));
    peer.frames.clear();
    // Null data leaves the name alone in the array, where an empty map is sent as {}. An event
    // without a callback gets no id at all and uses none up.
    client.emit_event(QStringLiteral("e"), QVariant::fromValue(nullptr), [](const QVariant&) {});
    client.emit_event(QStringLiteral("no_ack"));
    QTRY_VERIFY2(peer.frames.size() == 2, qPrintable(peer.frames.join(" | ")));
    QCOMPARE(peer.frames, (QStringList{"424[\"e\"]", "42[\"no_ack\"]"}));
  }

  void acks_reach_their_callbacks_once() {
    ScriptedPeer peer;
    SocketIOClient client;
    QVERIFY(open_namespace(client, peer));
    QVariantList first, second;
    // Reading the next id does not consume it: event a gets id, b gets id + 1 and c gets id + 2.
    // On this new client those are 1, 2 and 3, so the first answer is 431[].
    const qint64 id = client.next_ack_id();
    client.emit_event(QStringLiteral("a"), QVariantMap{}, [&](const QVariant& v) { first << v; });
    client.emit_event(QStringLiteral("b"), QVariantMap{}, [&](const QVariant& v) { second << v; });
    peer.send(QStringLiteral("43%1[]").arg(id));
    peer.send(QStringLiteral("43%1[{\"x\":1}]").arg(id));  // a second answer finds nothing pending
    peer.send(QStringLiteral("4399[{}]"));                 // never asked for
    // Only the first element of the answer's array reaches the callback; the 2 is dropped.
    peer.send(QStringLiteral("43%1[{\"ok\":true},2]").arg(id + 1));
    QTRY_COMPARE(second.size(), 1);
    // Frames are handled in order: once a later answer is in, nothing before it is still on its way.
    bool sentinel = false;
    client.emit_event(QStringLiteral("c"), QVariantMap{}, [&](const QVariant&) { sentinel = true; });
    peer.send(QStringLiteral("43%1[]").arg(id + 2));
    QTRY_VERIFY(sentinel);
    QCOMPARE(first.size(), 1);
    // An answer with an empty array arrives as an empty record, so the callback can read it like
    // any other.
    QCOMPARE(first.first().toMap(), QVariantMap{});
    QCOMPARE(second.first().toMap(), (QVariantMap{{"ok", true}}));
  }

  void events_are_delivered_and_never_acknowledged() {
    ScriptedPeer peer;
    SocketIOClient client;
    QVERIFY(open_namespace(client, peer));
    peer.frames.clear();
    QSignalSpy events(&client, &SocketIOClient::event_received);
    peer.send(QStringLiteral("42[\"presence\"]"));
    // An event without a name is ignored, which is why three frames give two signals. The
    // connection survives it, as the next frame is still delivered.
    peer.send(QStringLiteral("42[]"));
    // The 5 after 42 asks for an acknowledgement. The event is delivered like any other and the
    // request goes unanswered.
    peer.send(QStringLiteral("425[\"lobby_state\",{}]"));
    QTRY_COMPARE(events.size(), 2);
    QCOMPARE(events.at(0).at(0).toString(), QStringLiteral("presence"));
    QVERIFY(events.at(0).at(1).isNull());
    QCOMPARE(events.at(1).at(0).toString(), QStringLiteral("lobby_state"));
    QCOMPARE(events.at(1).at(1).toMap(), QVariantMap{});
    // Anything sent back for those events would have gone out before this one.
    client.emit_event(QStringLiteral("sentinel"));
    QTRY_VERIFY(!peer.frames.isEmpty());
    QCOMPARE(peer.frames, QStringList{QStringLiteral("42[\"sentinel\"]")});
  }

  void messages_above_the_inbound_limit_are_refused() {
    ScriptedPeer peer;
    SocketIOClient client;
    QVERIFY(open_namespace(client, peer));
    QSignalSpy events(&client, &SocketIOClient::event_received);
    QSignalSpy lost(&client, &SocketIOClient::disconnected);
    const QString head = QStringLiteral("42[\"big\",\"");
    const QString tail = QStringLiteral("\"]");
    // Head and tail take 10 and 2 characters, so the fill is the limit less 12. Everything is
    // ASCII, one byte a character, so the whole frame is exactly INBOUND_BUFFER_BYTES long.
    const int fill = int(SocketIOClient::INBOUND_BUFFER_BYTES) - int(head.size() + tail.size());
    peer.send(head + QString(fill, QLatin1Char('a')) + tail);  // exactly at the limit
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, 10000);
    // One byte more ends the connection: the loss is reported through disconnected and the event
    // count stays at 1.
    peer.send(head + QString(fill + 1, QLatin1Char('a')) + tail);
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
    QCOMPARE(events.size(), 1);
  }

  // The callback runs inside emit_event, with no turn of the event loop, so a caller must be ready
  // for its answer before the call returns. No id is used up: the next one is still 1.
  void emit_while_closed_answers_at_once() {
    SocketIOClient client;
    QVariantList got;
    client.emit_event(QStringLiteral("join_game"), QVariantMap{}, [&](const QVariant& v) { got << v; });
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().toMap(), (QVariantMap{{"error", "Socket is not connected"}}));
    QCOMPARE(client.next_ack_id(), qint64(1));
  }

  // The 44 rows are refusals of the namespace and need an open packet first. The 0 and 1 rows are
  // themselves the first frame the client gets. The refusal column is what last_refusal must hold
  // afterwards.
  void failures_before_the_namespace_data() {
    QTest::addColumn<QString>("frame");  // "<drop>": the peer drops the line without a close frame
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QVariantMap>("refusal");
    QTest::newRow("not signed in") << R"(44{"message":"Not signed in"})"
                                   << "Socket refused: Not signed in" << QVariantMap{{"message", "Not signed in"}};
    // A refusal that is not JSON still shows its text in the reason, but leaves the record empty.
    QTest::newRow("raw refusal") << "44nope"
                                 << "Socket refused: nope" << QVariantMap{};
    QTest::newRow("no sid") << R"(0{"pingInterval":1})"
                            << "Engine.IO open packet had no sid" << QVariantMap{};
    QTest::newRow("open not a record") << "0[]"
                                       << "Invalid Engine.IO open packet" << QVariantMap{};
    QTest::newRow("engine close") << "1"
                                  << "Server closed the socket" << QVariantMap{};
    // The %1 stands for the peer's address, known only once the peer runs; the test fills it in.
    QTest::newRow("line dropped without a close frame")
        << "<drop>"
        << "Could not connect to %1 (WebSocket handshake failed)" << QVariantMap{};
  }
  void failures_before_the_namespace() {
    QFETCH(QString, frame);
    QFETCH(QString, reason);
    QFETCH(QVariantMap, refusal);
    ScriptedPeer peer;
    SocketIOClient client;
    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    QSignalSpy lost(&client, &SocketIOClient::disconnected);
    client.connect_to(peer.host());
    QTRY_VERIFY(peer.has_socket());
    // A refusal answers the namespace connect; a drop comes once the WebSocket is surely open on both ends.
    if (frame.startsWith(QLatin1String("44")) || frame == QLatin1String("<drop>")) {
      peer.open();
      QTRY_COMPARE(peer.frames.size(), 1);
    }
    if (frame == QLatin1String("<drop>"))
      peer.drop();
    else
      peer.send(frame);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(),
             reason.contains(QLatin1String("%1")) ? reason.arg(peer.host()) : reason);
    QCOMPARE(client.last_refusal, refusal);
    // Only a line that dropped is a server not reached; every other row is
    // the server's own answer.
    QCOMPARE(client.last_unreached, frame == QLatin1String("<drop>"));
    // Before the namespace opens a failure is reported through connect_failed alone; disconnected
    // is kept for a connection that was open.
    QCOMPARE(lost.size(), 0);
    QVERIFY(!client.is_connecting());
  }

  void closes_report_their_code() {
    ScriptedPeer peer;
    SocketIOClient client;
    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    client.connect_to(peer.host());
    QTRY_VERIFY(peer.has_socket());
    peer.close(4001);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("WebSocket closed before joining (code 4001, bye)"));
    // A normal close is told apart from a dropped line by its close frame.
    client.connect_to(peer.host());
    // Waits by count, so that the next close goes to the second connection and not to the one
    // already closed.
    QTRY_COMPARE(peer.connections, 2);
    peer.close(1000);
    QTRY_COMPARE(failed.size(), 2);
    QCOMPARE(failed.last().first().toString(), QStringLiteral("WebSocket closed before joining (code 1000, bye)"));

    // Once the namespace is open the same kind of close comes out as disconnected, and the number
    // of failures stays at 2.
    QSignalSpy lost(&client, &SocketIOClient::disconnected);
    QVERIFY(open_namespace(client, peer));
    peer.close(1001);
    QTRY_COMPARE(lost.size(), 1);
    QCOMPARE(failed.size(), 2);
    QVERIFY(!client.is_open());
  }

  void nobody_listening_is_a_failed_handshake() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the probe leaves an address where nothing
    // listens, so the connection is refused.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QString host = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    SocketIOClient client;
    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    // The slash is added on purpose: the reason must name the host without it.
    client.connect_to(host + QStringLiteral("/"));
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("Could not connect to %1 (WebSocket handshake failed)").arg(host));
    QVERIFY(client.last_unreached);
  }

  void namespace_must_open_within_ten_seconds() {
    ManualClockScope time;
    ScriptedPeer peer;
    SocketIOClient client;
    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    client.connect_to(peer.host());
    QTRY_VERIFY(peer.has_socket());
    peer.open();  // the WebSocket and Engine.IO are open; the namespace never answers
    QTRY_COMPARE(peer.frames.size(), 1);
    // Exactly at the limit the attempt is still alive; one millisecond later it fails. The failure
    // is checked without waiting, because advance itself runs the timers that are due.
    time.advance(qint64(SocketIOClient::CONNECT_TIMEOUT_SEC * 1000));
    QCOMPARE(failed.size(), 0);
    time.advance(1);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Timed out connecting to %1").arg(peer.host()));
  }

  void watchdog_ends_a_silent_connection() {
    ManualClockScope time;
    ScriptedPeer peer;
    SocketIOClient client;
    QVERIFY(open_namespace(client, peer));
    QSignalSpy lost(&client, &SocketIOClient::disconnected);
    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    peer.frames.clear();
    // The peer's intervals of 25000 and 20000 give a window of 30000 ms, so 29000 is just inside
    // it.
    time.advance(29000);
    peer.send(QStringLiteral("2"));  // a ping resets the window and gets a bare pong
    // Waiting for the pong proves the client has handled the ping before the clock moves on.
    // Otherwise the next advance would run past the first deadline, at 30000.
    QTRY_COMPARE(peer.frames, QStringList{QStringLiteral("3")});
    // A full window after the ping, 59000 in all, is still not a loss; the next millisecond is.
    time.advance(30000);
    QCOMPARE(lost.size(), 0);
    time.advance(1);
    QCOMPARE(lost.size(), 1);
    QCOMPARE(failed.size(), 0);
  }

  void short_ping_timeout_shortens_the_window() {
    ManualClockScope time;
    ScriptedPeer peer;
    SocketIOClient client;
    // The time-out of 2000 is added whole to the interval: 25000 + 2000 gives a window of 27000
    // ms.
    QVERIFY(open_namespace(client, peer, 25000, 2000));
    QSignalSpy lost(&client, &SocketIOClient::disconnected);
    time.advance(27000);
    QCOMPARE(lost.size(), 0);
    time.advance(1);
    QCOMPARE(lost.size(), 1);
  }

  void disconnect_is_polite_and_silent() {
    ScriptedPeer peer;
    SocketIOClient client;
    QVERIFY(open_namespace(client, peer));
    peer.frames.clear();
    bool called = false;
    client.emit_event(QStringLiteral("pending"), QVariantMap{}, [&](const QVariant&) { called = true; });
    QSignalSpy lost(&client, &SocketIOClient::disconnected);
    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    client.disconnect_from_server();
    QTRY_COMPARE(peer.closed, 1);
    // The namespace is left with 41 before the WebSocket is closed, so 41 must be the last frame
    // the peer gets.
    QCOMPARE(peer.frames.last(), QStringLiteral("41"));
    QCOMPARE(peer.close_code, 1000);
    QCOMPARE(peer.close_reason, QStringLiteral("client disconnect"));
    // A whole new handshake later, the old connection has long had its say.
    QVERIFY(open_namespace(client, peer));
    // A deliberate disconnect drops the waiting callback without calling it and sends neither
    // signal, so callers must not count on an answer here.
    QVERIFY(!called);
    QCOMPARE(lost.size() + failed.size(), 0);
  }

  void dropped_transport_reports_a_loss() {
    ScriptedPeer peer;
    SocketIOClient client;
    QVERIFY(open_namespace(client, peer));
    QSignalSpy lost(&client, &SocketIOClient::disconnected);
    // The loss is signalled before drop_transport returns. The peer learns of it later, through
    // the close code, so only that check has to wait.
    client.drop_transport();
    QCOMPARE(lost.size(), 1);
    QTRY_COMPARE(peer.closed, 1);
    QCOMPARE(peer.close_code, SocketIOClient::CLOSE_TRANSPORT_LOST);

    QSignalSpy failed(&client, &SocketIOClient::connect_failed);
    client.connect_to(peer.host());
    // Dropped while still connecting, the same call reports connect_failed, again before it
    // returns.
    client.drop_transport();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Transport lost"));

    // With nothing to lose the loss is still reported, as before the namespace opened.
    QVERIFY(!client.is_connecting() && !client.is_open());
    client.drop_transport();
    QCOMPARE(failed.size(), 2);
    QCOMPARE(failed.last().first().toString(), QStringLiteral("Transport lost"));
    QCOMPARE(lost.size(), 1);
  }

  void a_handler_may_reconnect_from_inside_the_signal() {
    ScriptedPeer peer;
    SocketIOClient client;
    int attempts = 0;
    // The new attempt starts while the client is still sending connect_failed. Whatever the client
    // does after the signal must leave that attempt alone. Only the first failure reconnects, so a
    // second one could not start an endless loop.
    connect(&client, &SocketIOClient::connect_failed, &client, [&] {
      if (++attempts == 1) client.connect_to(peer.host());
    });
    client.connect_to(peer.host());
    QTRY_VERIFY(peer.has_socket());
    peer.send(QStringLiteral("1"));
    QTRY_COMPARE(peer.connections, 2);
    // Still connecting: the end of the first attempt has not taken the second one down with it.
    QVERIFY(client.is_connecting());
  }
};

QTEST_GUILESS_MAIN(TestSocketIOClient)
#include "test_socketio_client.moc"
