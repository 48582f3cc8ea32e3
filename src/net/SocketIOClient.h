#pragma once

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "core/JsonReaderMemo.h"

class QWebSocket;

// The live connection to the game server: one WebSocket at a time speaking
// Engine.IO 4 with Socket.IO packets of the default namespace, text frames only.
// It knows nothing of games: it connects with an auth record, delivers server
// events, sends events with optional acknowledgement callbacks, answers pings,
// watches that the server keeps talking, and reports by signal when an attempt
// fails or an open connection ends.
//
// Frames are handled as the WebSocket delivers them; time limits (the connect
// deadline, the ping watchdog and a line check) are checked on a short tick,
// on every move of a manual clock, and on poll_now().
//
// A line check asks the connection whether it still carries anything before
// the ping watchdog would notice: a WebSocket ping, which the peer's
// WebSocket answers by itself. Any answer passes it, the ping's or any packet;
// silence for the check's time ends the connection as lost.
class SocketIOClient : public QObject {
  Q_OBJECT
public:
  using AckCallback = std::function<void(const QVariant& payload)>;

  // Time from connect_to until the namespace must be open.
  static constexpr double CONNECT_TIMEOUT_SEC = 10.0;
  static constexpr qint64 INBOUND_BUFFER_BYTES = qint64(1) << 20;
  // How much of what the line brings is read ahead of the frames being
  // handled: a server sending faster than the client takes its frames is
  // held back by the line itself, not by the client's memory. The WebSocket
  // takes a frame only once the whole of it is read, so the largest frame
  // (and its header) must fit.
  static constexpr qint64 READ_AHEAD_BYTES = INBOUND_BUFFER_BYTES + (qint64(64) << 10);
  static constexpr qint64 PING_GRACE_MSEC = 5000;
  static constexpr int CLOSE_TRANSPORT_LOST = 4000;
  // How long a line check waits for any answer.
  static constexpr qint64 LINE_CHECK_MSEC = 2000;

  explicit SocketIOClient(QObject* parent = nullptr);
  ~SocketIOClient() override;

  // Closes any current connection silently, then starts a new one.
  void connect_to(const QString& host, const QVariantMap& auth = {});
  // Closes politely and silently; pending callbacks are dropped uncalled.
  void disconnect_from_server();
  // Sends one event; with a callback, it later gets the acknowledgement payload.
  void emit_event(const QString& event_name, const QVariant& data = QVariant::fromValue(nullptr),
                  AckCallback on_ack = {});
  bool is_open() const { return _namespace_open; }
  bool is_connecting() const;
  // Runs the time checks now (also used when the application comes back).
  void poll_now();
  // Behaves as if the network had vanished (developer operation): closes any
  // connection with 4000, then reports the loss: `disconnected` when the
  // namespace was open, else `connect_failed("Transport lost")`, also when
  // there was no connection at all.
  void drop_transport();
  // Checks the open line (see above); a check under way is not restarted.
  void check_line(qint64 within_msec = LINE_CHECK_MSEC);
  bool checking_line() const { return _check_deadline > 0; }

  // The record of the last namespace refusal ({} when it was not a record).
  QVariantMap last_refusal;
  // The last connect failure found no server: the line never opened, timed
  // out before the handshake ended, or vanished (as opposed to a server that
  // answered and refused or closed).
  bool last_unreached = false;
  // The last open connection ended because a line check heard nothing: the
  // line had died without a word.
  bool last_line_dead = false;

  static QString engine_url(const QString& host);
  static qint64 ping_window_msec(qint64 interval, qint64 timeout);
  static QString connect_packet(const QVariantMap& auth);
  static QString connect_error_message(const QString& rest);

  // Events and acknowledgements whose data holds members named `key` decode
  // them sharing whatever repeats the last such member (JsonReaderMemo), so
  // a record that arrives again and again mostly comes out as the one held.
  // An empty key stops the sharing.
  void share_repeats_of(const QString& key);
  // Forgets the value the sharing follows (what it shares stays with whoever holds it).
  void forget_repeats() { _repeats.clear(); }

  // Hides what must not travel further in each event's and acknowledgement's
  // data and in a refusal's record, given the frame's raw text, before any
  // handler sees them; unset, they pass as decoded.
  std::function<QVariant(const QString& frame, const QVariant& data)> clean_data;

  // Handles one text frame as if the current WebSocket had delivered it.
  void handle_frame(const QString& frame);
  // The next acknowledgement id (tests).
  qint64 next_ack_id() const { return _ack_id; }

signals:
  void connected();
  void disconnected();
  void event_received(const QString& event_name, const QVariant& data);
  void connect_failed(const QString& reason);

private:
  void on_peer_connected();
  void on_peer_text(const QString& frame);
  void on_peer_closed();
  void on_peer_closing();
  void on_peer_pong();
  void settle_closed_peer();
  void send_frame(const QString& frame);
  void fail(const QString& reason, bool unreached = false, bool line_dead = false);
  void release_closing();
  void adopt_clock();

  QString _host;
  QVariantMap _auth;
  QPointer<QWebSocket> _peer;
  QPointer<QWebSocket> _closing_peer;
  bool _peer_opened = false;
  // The server sent a close frame on the current WebSocket; without one, the
  // line dropped and the close code the WebSocket reports means nothing.
  bool _close_frame_seen = false;
  bool _namespace_open = false;
  qint64 _ack_id = 1;
  QHash<qint64, AckCallback> _pending;
  bool _sharing = false;
  JsonReaderMemo _repeats;
  qint64 _connect_deadline = 0;
  qint64 _ping_window_msec = 0;
  qint64 _last_heard = 0;
  // When the line check under way gives up; 0 when none is.
  qint64 _check_deadline = 0;
  qint64 _check_span = 0;
  QTimer _tick;
  QMetaObject::Connection _clock_link;
};
