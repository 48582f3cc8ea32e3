/*
 * Runs one Socket.IO connection over a WebSocket, from the URL to the callbacks of acknowledged
 * events. connect_to() opens the socket; the server's open packet is answered with the auth
 * record, and the server's connect packet then opens the namespace, after which emit_event()
 * sends. Failures and losses go through fail(), which tears the connection down before it reports.
 * A socket being closed politely moves from _peer to _closing_peer, and the peer slots ignore
 * signals from a socket that is no longer _peer.
 */
#include "net/SocketIOClient.h"

#include <QUrl>
#include <QWebSocket>

#include "core/Clock.h"
#include "core/Rec.h"
#include "net/SocketIOCodec.h"

namespace {
// On the system clock a passed time limit is noticed at the next tick, so about 100 ms late at
// worst while the event loop is free.
constexpr int TICK_MSEC = 100;
}

SocketIOClient::SocketIOClient(QObject* parent) : QObject(parent) {
  _tick.setInterval(TICK_MSEC);
  connect(&_tick, &QTimer::timeout, this, &SocketIOClient::poll_now);
}

SocketIOClient::~SocketIOClient() {
  // Leave quietly: no signal reaches a half-destroyed owner.
  blockSignals(true);
  // An open socket is moved to _closing_peer here, which is why that one is deleted afterwards.
  disconnect_from_server();
  if (_closing_peer) _closing_peer->deleteLater();
}

QString SocketIOClient::engine_url(const QString& host) {
  QString h = host;
  while (h.endsWith(QLatin1Char('/'))) h.chop(1);
  // The numbers cut off are the lengths of the matched prefixes, 8 for the secure scheme and 7 for
  // the plain one. A host with no scheme gets the unencrypted WebSocket scheme.
  if (h.startsWith(QLatin1String("https://"))) {
    h = QStringLiteral("wss://") + h.mid(8);
  } else if (h.startsWith(QLatin1String("http://"))) {
    h = QStringLiteral("ws://") + h.mid(7);
  } else if (!h.startsWith(QLatin1String("ws://")) && !h.startsWith(QLatin1String("wss://"))) {
    h = QStringLiteral("ws://") + h;
  }
  return h + QStringLiteral("/socket.io/?EIO=4&transport=websocket");
}

qint64 SocketIOClient::ping_window_msec(qint64 interval, qint64 timeout) {
  return SocketIOCodec::ping_window_msec(interval, timeout);
}

QString SocketIOClient::connect_packet(const QVariantMap& auth) { return SocketIOCodec::connect_packet(auth); }

QString SocketIOClient::connect_error_message(const QString& rest) {
  return SocketIOCodec::connect_error_message(rest);
}

bool SocketIOClient::is_connecting() const { return _peer && !_namespace_open; }

void SocketIOClient::adopt_clock() {
  // A manual clock drives the time checks itself; the system clock needs the tick.
  disconnect(_clock_link);
  // The old link is cut first, or each new connection on a manual clock would add another
  // poll_now() call per move.
  Clock& clock = Clock::instance();
  if (clock.is_manual()) {
    _tick.stop();
    _clock_link = connect(&clock, &Clock::advanced, this, &SocketIOClient::poll_now);
  } else {
    _tick.start();
  }
}

// The results of the previous connection are cleared here, so they stay readable until the next
// attempt begins. An unusable URL fails at once: connect_failed is then emitted before this call
// returns.
void SocketIOClient::connect_to(const QString& host, const QVariantMap& auth) {
  disconnect_from_server();
  last_refusal = {};
  last_unreached = false;
  last_line_dead = false;
  _host = host;
  while (_host.endsWith(QLatin1Char('/'))) _host.chop(1);
  _auth = auth;

  const QString url_text = engine_url(_host);
  const QUrl url(url_text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) {
    fail(QStringLiteral("Could not open WebSocket to %1 (%2)")
             .arg(url_text, url.isValid() ? QStringLiteral("no host") : url.errorString()));
    return;
  }

  auto* peer = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  peer->setMaxAllowedIncomingMessageSize(quint64(INBOUND_BUFFER_BYTES));
  peer->setMaxAllowedIncomingFrameSize(quint64(INBOUND_BUFFER_BYTES));
  peer->setReadBufferSize(READ_AHEAD_BYTES);
  connect(peer, &QWebSocket::connected, this, &SocketIOClient::on_peer_connected);
  connect(peer, &QWebSocket::textMessageReceived, this, &SocketIOClient::on_peer_text);
  connect(peer, &QWebSocket::disconnected, this, &SocketIOClient::on_peer_closed);
  // Emitted when the server's close frame arrives (our own closes happen
  // only after the socket was let go).
  connect(peer, &QWebSocket::aboutToClose, this, &SocketIOClient::on_peer_closing);
  connect(peer, &QWebSocket::pong, this, &SocketIOClient::on_peer_pong);
  // A failing socket may emit both error and disconnected. Whichever settles it first clears
  // _peer, and the sender test then drops the other.
  connect(peer, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, &SocketIOClient::on_peer_closed);
  _peer = peer;
  _peer_opened = false;
  _close_frame_seen = false;
  _connect_deadline = Clock::now() + qint64(CONNECT_TIMEOUT_SEC * 1000.0);
  adopt_clock();
  peer->open(url);
}

void SocketIOClient::disconnect_from_server() {
  if (_peer) {
    QWebSocket* peer = _peer;
    // Cleared before the socket is touched, so a signal it emits while closing fails the slots'
    // sender test.
    _peer = nullptr;
    if (peer->state() == QAbstractSocket::ConnectedState) {
      if (_namespace_open) peer->sendTextMessage(SocketIOCodec::namespace_disconnect());
      // Keep the old socket until its close handshake ends; only the newest is held.
      if (_closing_peer) _closing_peer->deleteLater();
      _closing_peer = peer;
      // Cuts every link from the socket to this object, so it must come before the release_closing
      // link is made, not after.
      peer->disconnect(this);
      connect(peer, &QWebSocket::disconnected, this, &SocketIOClient::release_closing);
      peer->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("client disconnect"));
    } else {
      peer->disconnect(this);
      peer->abort();
      peer->deleteLater();
    }
  }
  _namespace_open = false;
  _pending.clear();
  _ping_window_msec = 0;
  _check_deadline = 0;
  // While an old socket is still closing, the tick or clock link keeps running so that poll_now()
  // can release it; release_closing() stops them later.
  if (!_closing_peer) {
    _tick.stop();
    disconnect(_clock_link);
  }
}

void SocketIOClient::release_closing() {
  if (!_closing_peer) return;
  QWebSocket* peer = _closing_peer;
  // Called both by the disconnected signal and by each poll, so it does nothing until the socket
  // has really finished closing.
  if (peer->state() != QAbstractSocket::UnconnectedState) return;
  _closing_peer = nullptr;
  peer->disconnect(this);
  peer->deleteLater();
  // A new connection may have started meanwhile and needs the tick for its own time limits.
  if (!_peer) {
    _tick.stop();
    disconnect(_clock_link);
  }
}

void SocketIOClient::drop_transport() {
  // Read now because disconnect_from_server() below clears the flag that decides which signal is
  // emitted.
  const bool was_open = _namespace_open;
  if (_peer) {
    QWebSocket* peer = _peer;
    _peer = nullptr;
    peer->disconnect(this);
    if (peer->state() == QAbstractSocket::ConnectedState) {
      if (_closing_peer) _closing_peer->deleteLater();
      _closing_peer = peer;
      connect(peer, &QWebSocket::disconnected, this, &SocketIOClient::release_closing);
      peer->close(QWebSocketProtocol::CloseCode(CLOSE_TRANSPORT_LOST), QStringLiteral("transport lost"));
    } else {
      peer->abort();
      peer->deleteLater();
    }
  }
  // Idle as well: the loss is reported whatever there was to lose, so a
  // developer pressing it always sees what a real network loss would show.
  disconnect_from_server();
  last_unreached = true;
  last_line_dead = false;
  if (was_open)
    emit disconnected();
  else
    emit connect_failed(QStringLiteral("Transport lost"));
}

void SocketIOClient::fail(const QString& reason, bool unreached, bool line_dead) {
  const bool was_open = _namespace_open;
  // Teardown and both result flags come before the signal, so a handler can read the flags or call
  // connect_to() directly without its new connection being torn down afterwards.
  disconnect_from_server();
  last_unreached = unreached;
  last_line_dead = line_dead;
  if (was_open)
    emit disconnected();
  else
    emit connect_failed(reason);
}

void SocketIOClient::poll_now() {
  if (_closing_peer) release_closing();
  if (!_peer) return;
  // Settles a socket that has ended even if its closing signal did not lead to a settlement.
  if (_peer->state() == QAbstractSocket::UnconnectedState && _peer_opened) {
    settle_closed_peer();
    return;
  }
  const qint64 now = Clock::now();
  // The limits form one chain, so a poll reports at most one failure. Each must be strictly
  // passed: with the last frame heard at 1000 and a window of 30000, the connection fails from
  // 31001 on. A window or check deadline of 0 switches that test off.
  if (!_namespace_open && now > _connect_deadline) {
    fail(QStringLiteral("Timed out connecting to %1").arg(_host), true);
  } else if (_ping_window_msec > 0 && now - _last_heard > _ping_window_msec) {
    fail(QStringLiteral("No ping from the server for %1 ms").arg(_ping_window_msec));
  } else if (_check_deadline > 0 && now > _check_deadline) {
    fail(QStringLiteral("No answer on the line for %1 ms").arg(_check_span), false, true);
  }
}

void SocketIOClient::check_line(qint64 within_msec) {
  if (!_namespace_open || !_peer || _check_deadline > 0) return;
  _check_span = within_msec;
  // Started at 10000 with 2000 ms, the check fails the line once the clock passes 12000, unless a
  // pong or any frame resets the deadline to 0 first.
  _check_deadline = Clock::now() + within_msec;
  _peer->ping();
  _peer->flush();
}

void SocketIOClient::on_peer_pong() {
  if (sender() != _peer) return;
  _check_deadline = 0;
}

void SocketIOClient::on_peer_connected() {
  if (sender() != _peer) return;
  _peer_opened = true;
}

void SocketIOClient::on_peer_closing() {
  if (sender() != _peer) return;
  _close_frame_seen = true;
}

void SocketIOClient::on_peer_closed() {
  if (sender() != _peer) return;
  settle_closed_peer();
}

// Chooses the report for an ended socket: a loss if the namespace was open, an unreached server if
// no close frame came, else a server that answered and then closed, with its code and reason.
void SocketIOClient::settle_closed_peer() {
  QWebSocket* peer = _peer;
  if (!peer) return;
  // The error signal may come while the socket is still winding down; the
  // disconnected signal follows and settles it.
  if (_peer_opened && peer->state() != QAbstractSocket::UnconnectedState) return;
  const int code = int(peer->closeCode());
  if (_namespace_open) {
    fail(QStringLiteral("Server closed the socket (code %1)").arg(code));
    return;
  }
  // Ended without a close code: the handshake failed or the line dropped.
  if (!_peer_opened || !_close_frame_seen) {
    fail(QStringLiteral("Could not connect to %1 (WebSocket handshake failed)").arg(_host), true);
    return;
  }
  const QString reason = peer->closeReason();
  fail(QStringLiteral("WebSocket closed before joining (code %1%2)")
           .arg(code)
           .arg(reason.isEmpty() ? QString() : QStringLiteral(", ") + reason));
}

void SocketIOClient::on_peer_text(const QString& frame) {
  if (sender() != _peer) return;
  handle_frame(frame);
}

void SocketIOClient::share_repeats_of(const QString& key) {
  _sharing = !key.isEmpty();
  // A fresh memo also drops the value held for the previous key.
  _repeats = JsonReaderMemo(key);
}

void SocketIOClient::handle_frame(const QString& frame) {
  // Noted before decoding, so even an ignored or oversized frame counts as a sign of life for the
  // ping watchdog.
  _last_heard = Clock::now();
  // Whatever arrives shows the line carries.
  _check_deadline = 0;
  SocketIOCodec::Packet p = SocketIOCodec::decode(frame, _sharing ? &_repeats : nullptr);
  if (clean_data) {
    if (p.kind == SocketIOCodec::Kind::Event || p.kind == SocketIOCodec::Kind::Ack) p.data = clean_data(frame, p.data);
    if (p.kind == SocketIOCodec::Kind::ConnectError) p.record = clean_data(frame, p.record).toMap();
  }
  using Kind = SocketIOCodec::Kind;
  switch (p.kind) {
    case Kind::Ignored:
    case Kind::TooLarge: return;
    case Kind::Open: {
      if (!p.valid) {
        fail(QStringLiteral("Invalid Engine.IO open packet"));
        return;
      }
      if (Rec::text(p.record, QStringLiteral("sid")).isEmpty()) {
        fail(QStringLiteral("Engine.IO open packet had no sid"));
        return;
      }
      const qint64 interval =
          Rec::whole(p.record, QStringLiteral("pingInterval"), SocketIOCodec::DEFAULT_PING_INTERVAL);
      const qint64 timeout = Rec::whole(p.record, QStringLiteral("pingTimeout"), SocketIOCodec::DEFAULT_PING_TIMEOUT);
      // Until this packet arrives the window is 0 and only the connect deadline guards the
      // attempt.
      _ping_window_msec = ping_window_msec(interval, timeout);
      send_frame(connect_packet(_auth));
      return;
    }
    case Kind::Close: fail(QStringLiteral("Server closed the socket")); return;
    case Kind::Ping: send_frame(SocketIOCodec::pong()); return;
    case Kind::Connect:
      // A repeated connect packet is ignored, so connected() is emitted once per connection.
      if (_namespace_open) return;
      _namespace_open = true;
      emit connected();
      return;
    case Kind::Disconnect: fail(QStringLiteral("Server disconnected the socket")); return;
    case Kind::Event: emit event_received(p.name, p.data); return;
    case Kind::Ack: {
      auto it = _pending.find(p.id);
      // An id that is unknown or already answered is dropped.
      if (it == _pending.end()) return;
      // The callback is moved out and its entry erased before the call, because it may send
      // another event or disconnect, and both change _pending.
      AckCallback callback = std::move(it.value());
      _pending.erase(it);
      if (callback) callback(p.data);
      return;
    }
    case Kind::ConnectError:
      // Stored before fail() so that a connect_failed handler can already read it.
      last_refusal = p.record;
      fail(QStringLiteral("Socket refused: %1").arg(connect_error_message(p.text)));
      return;
  }
}

void SocketIOClient::emit_event(const QString& event_name, const QVariant& data, AckCallback on_ack) {
  if (!_namespace_open) {
    // Without an open namespace the callback runs at once, inside this call, with an error record
    // in place of a server answer.
    if (on_ack) on_ack(QVariantMap{{QStringLiteral("error"), QStringLiteral("Socket is not connected")}});
    return;
  }
  qint64 id = -1;
  if (on_ack) {
    // The counter is not reset between connections, so an id from an earlier one is not reused. An
    // event sent without a callback keeps -1.
    id = _ack_id++;
    // Registered before sending; if the send fails, fail() clears it uncalled along with the other
    // pending callbacks.
    _pending.insert(id, std::move(on_ack));
  }
  send_frame(SocketIOCodec::event_packet(event_name, data, id));
}

void SocketIOClient::send_frame(const QString& frame) {
  if (!_peer || _peer->state() != QAbstractSocket::ConnectedState) return;
  const qint64 sent = _peer->sendTextMessage(frame);
  if (sent <= 0 && !frame.isEmpty()) {
    fail(QStringLiteral("WebSocket send failed (%1)").arg(_peer->errorString()));
    // fail() has already let go of _peer, so going on to the flush would use a null pointer.
    return;
  }
  // The socket would otherwise hold the frame until the event loop next finds
  // the line writable: one more turn of the loop before the server sees it.
  _peer->flush();
}
