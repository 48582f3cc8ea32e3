#include "net/LiveSeat.h"

#include <utility>

#include "core/Clock.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "net/AccountCalls.h"
#include "net/ClientParts.h"
#include "net/ClientRequests.h"
#include "net/GameClient.h"
#include "net/GamesCalls.h"
#include "net/LobbyView.h"
#include "net/NetKeys.h"
#include "net/ReconnectPolicy.h"
#include "net/RematchView.h"
#include "net/SocketIOClient.h"

namespace {

using K = NetKeys;

}  // namespace

LiveSeat::LiveSeat(GameClient& client, const ClientParts& parts)
    : QObject(&client),
      _client(client),
      _parts(parts),
      _grace_seconds(GameClient::DEFAULT_GRACE_SECONDS),
      _net(QStringLiteral("net"), &client, true),
      _lobby_log(QStringLiteral("lobby"), &client, true) {
  setObjectName(QStringLiteral("LiveSeat"));
  _socket = new SocketIOClient(this);
  _socket->setObjectName(QStringLiteral("SocketIOClient"));
  // Most of each match state repeats the one before (a battle log only
  // grows): decoded sharing the held state, the repeated parts cost nothing
  // to free with the older state, and readers compare them by pointer.
  _socket->share_repeats_of(K::GAME_STATE);
  // No server text reaches a log, a screen or a signal with a token in it;
  // a frame that cannot hold one (most of them) is not walked.
  ClientRequests* requests = _parts.requests;
  _socket->clean_data = [requests](const QString& frame, const QVariant& data) {
    return requests->may_hold_token(frame) ? requests->scrubbed_value(data) : data;
  };
  _applied_timer = new Timer(this);
  connect(_applied_timer, &Timer::timeout, this, &LiveSeat::write_applied_line);
  _command_timer = new Timer(this);
  connect(_command_timer, &Timer::timeout, this, &LiveSeat::check_unanswered);
  connect(_parts.reconnect, &ReconnectPolicy::attempt_due, this, &LiveSeat::run_attempt);
  connect(_parts.reconnect, &ReconnectPolicy::expired, this, [this] { give_up(GameClient::RECONNECT_GAVE_UP); });
  connect(_socket, &SocketIOClient::connected, this, &LiveSeat::on_socket_connected);
  connect(_socket, &SocketIOClient::disconnected, this, &LiveSeat::on_socket_disconnected);
  connect(_socket, &SocketIOClient::connect_failed, this, &LiveSeat::on_connect_failed);
  connect(_socket, &SocketIOClient::event_received, this, &LiveSeat::on_server_event);
}

// Seating operations ---------------------------------------------------------------

LiveSeat::BusyHold::BusyHold(LiveSeat* seat) : _seat(seat) { seat->_busy = true; }

LiveSeat::BusyHold::~BusyHold() {
  if (_seat) _seat->_busy = false;
}

bool LiveSeat::refuse_while_busy(const QString& operation) {
  if (!_busy) return false;
  _net.info(QStringLiteral("%1 ignored: a seat operation is under way").arg(operation),
            {{K::EVENT, QStringLiteral("busy_refused")}, {QStringLiteral("operation"), operation}});
  return true;
}

bool LiveSeat::socket_busy() const { return _socket->is_open() || _socket->is_connecting(); }

bool LiveSeat::is_joined() const { return _socket->is_open() && !_game_id.isEmpty() && !_team.isEmpty(); }

bool LiveSeat::reconnecting() const { return _parts.reconnect->reconnecting(); }

bool LiveSeat::holds_game() const { return !_game_id.isEmpty() && (!_team.isEmpty() || !_lobby.isEmpty()); }

QString LiveSeat::opponent_team() const {
  if (_team == K::BLUE) return K::RED;
  if (_team == K::RED) return K::BLUE;
  return {};
}

double LiveSeat::grace_left(const QString& seat_team) const {
  if (!_presence.contains(seat_team)) return -1.0;
  const QVariantMap entry = Rec::map(_presence, seat_team);
  const qint64 deadline = Rec::whole(entry, K::DEADLINE_MSEC);
  if (Rec::truth(entry, K::CONNECTED, true) || deadline <= 0) return -1.0;
  return qMax(0.0, double(deadline - Clock::now()) / 1000.0);
}

bool LiveSeat::opponent_away() const {
  const QString other = opponent_team();
  return !other.isEmpty() && grace_left(other) >= 0.0;
}

void LiveSeat::drop_transport() { _socket->drop_transport(); }

QCoro::Task<void> LiveSeat::seat(QString id) {
  if (refuse_while_busy(QStringLiteral("seat"))) co_return;
  QPointer<GameClient> self(&_client);
  const BusyHold hold(this);

  const QString trimmed = id.trimmed();
  if (trimmed.isEmpty()) {
    _parts.requests->fail(GameClient::NEED_GAME_ID);
    co_return;
  }
  _game_id = trimmed;
  Log::bind({{K::GAME_ID, _game_id}});
  if (!(co_await _parts.account->ensure_session()) || !self) co_return;
  // The game was left or replaced while the session was checked: seating it
  // now would open a connection nobody follows any more.
  if (_game_id != trimmed) co_return;
  _team.clear();
  Log::unbind({K::TEAM});
  _parts.requests->set_status(QStringLiteral("Seating %1…").arg(_game_id));
  open_socket();
}

QCoro::Task<void> LiveSeat::resume(QString id) {
  if (refuse_while_busy(QStringLiteral("resume"))) co_return;
  disconnect_live();
  _client.auto_ready = false;
  co_await seat(id);
}

void LiveSeat::open_socket() {
  _socket->connect_to(_client.host, {{K::TOKEN, _parts.requests->token()}, {K::CLIENT_VERSION, _client.app_version}});
}

void LiveSeat::enter_lobby(const QVariantMap& record) {
  const QString id = LobbyView(record).game_id();
  if (id.isEmpty()) {
    _parts.requests->fail(GameClient::NO_GAME_ID);
    return;
  }
  if (id != _game_id) clear_lobby();
  _game_id = id;
  _team.clear();
  _snapshot.clear();
  Log::unbind({K::TEAM});
  Log::bind({{K::GAME_ID, _game_id}});
  apply_lobby(record);
  if (_socket->is_open())
    send_join();
  else
    open_socket();
}

void LiveSeat::send_join() {
  _state_version = -1;
  Log::unbind({K::STATE_VERSION});
  _in_lobby_room = false;
  const QString id = _game_id;
  QPointer<GameClient> client(&_client);
  LiveSeat* seat = this;
  _socket->emit_event(QStringLiteral("join_game"), QVariantMap{{K::GAME_ID, id}},
                      [client, seat, id](const QVariant& payload) {
                        // An answer for a game this client has since moved away from is stale.
                        if (client && seat->_game_id == id) seat->on_join_ack(payload);
                      });
  // A rejoin the server accepts but never answers must not hold the player
  // past the time the seat is kept.
  if (_socket->is_open()) _parts.reconnect->join_sent();
}

// Acknowledgements and server events ------------------------------------------------

QString LiveSeat::ack_error(const QVariant& payload) const {
  const QVariant error = Rec::map(payload).value(K::ERROR);
  if (Rec::is_null(error)) return {};
  if (Rec::is_text(error)) return _parts.requests->scrubbed(error.toString());
  // A server that sends something else than a text still refused: a record
  // may carry the text under its own key, anything but an empty or false
  // value counts as a refusal without words.
  if (Rec::is_truth(error)) return error.toBool() ? GameClient::REFUSED_WITHOUT_TEXT : QString();
  if (Rec::is_map(error)) {
    const QVariantMap record = error.toMap();
    if (record.isEmpty()) return {};
    for (const QString& key : {K::MESSAGE, K::DETAIL}) {
      const QString text = Rec::text(record, key);
      if (!text.isEmpty()) return _parts.requests->scrubbed(text);
    }
    return GameClient::REFUSED_WITHOUT_TEXT;
  }
  if (Rec::is_list(error) && error.toList().isEmpty()) return {};
  return GameClient::REFUSED_WITHOUT_TEXT;
}

void LiveSeat::on_join_ack(const QVariant& payload) {
  ClientRequests& requests = *_parts.requests;
  const QVariantMap ack = Rec::map(payload);
  const bool for_match = _match_join;
  _match_join = false;
  const QString error = ack_error(payload);
  bool lost_in_lobby = false;
  if (reconnecting()) {
    if (!error.isEmpty()) {
      give_up(error);
      return;
    }
    lost_in_lobby = _parts.reconnect->lost_in_lobby();
    end_reconnect();
  }
  if (!error.isEmpty()) {
    _net.warn(QStringLiteral("join_game for %1 failed: %2").arg(_game_id, error), {{K::REASON, error}});
    requests.fail(error);
    // A lobby that no longer takes this player: nothing left to follow.
    if (!for_match && _team.isEmpty() && LobbyView(_lobby).is_waiting()) disconnect_live();
    return;
  }
  if (Rec::text(ack, K::STATUS) == K::LOBBY) {
    // No match to act in: nothing the player sent is waiting to be told.
    _unconfirmed.clear();
    _team.clear();
    _in_lobby_room = true;
    Log::unbind({K::TEAM});
    apply_lobby(Rec::map(ack, K::LOBBY));
    return;
  }
  // The match began while the connection was down.
  if (lost_in_lobby && _team.isEmpty()) emit _client.match_started(_game_id);
  _team = Rec::text(ack, K::TEAM, _team);
  Log::bind({{K::GAME_ID, _game_id}, {K::TEAM, _team}});
  _opponent = Rec::map(ack, K::OPPONENT);
  ++_join_serial;
  const bool applied =
      apply_game_state(ack.contains(K::GAME_STATE) ? ack.value(K::GAME_STATE) : QVariant(QVariantMap{}));
  // Screens redraw on a join even when the answer brought nothing newer.
  if (!applied && !_snapshot.isEmpty()) emit _client.snapshot_changed();
  _net.info(QStringLiteral("Joined %1 as %2").arg(_game_id, _team), {{K::EVENT, QStringLiteral("joined")},
                                                                     {K::GAME_ID, _game_id},
                                                                     {K::TEAM, _team},
                                                                     {QStringLiteral("join_serial"), _join_serial}});
  emit _client.joined();
  requests.set_status(QStringLiteral("Live %1  %2").arg(_team, _game_id));
  report_unconfirmed();
}

bool LiveSeat::apply_game_state(const QVariant& value) {
  if (!Rec::is_map(value)) {
    _net.warn(QStringLiteral("Ignored a match state that is not a record"),
              {{K::EVENT, QStringLiteral("snapshot_malformed")}});
    return false;
  }
  // Every key is read with its default by whoever reads it, so one key of
  // the wrong type never costs the rest of the state; only the version is
  // read here, and a version that is not a whole number counts as none.
  const QVariantMap state = value.toMap();
  const QVariant version_value = state.value(K::STATE_VERSION);
  if (Rec::is_whole(version_value)) {
    const qint64 version = Rec::whole(version_value);
    if (version < _state_version) {
      _net.info(QStringLiteral("Dropped stale snapshot v%1 (have v%2)").arg(version).arg(_state_version),
                {{K::EVENT, QStringLiteral("snapshot_stale")},
                 {QStringLiteral("received_version"), version},
                 {QStringLiteral("current_version"), _state_version}});
      return false;
    }
    _state_version = version;
    Log::bind({{K::STATE_VERSION, _state_version}});
  }
  _snapshot = state;
  const QVariant seats = state.value(K::PRESENCE);
  if (Rec::is_map(seats)) {
    // Both seats, each connected unless its entry says otherwise.
    const QString server_time = Rec::text(state, K::SERVER_TIME);
    for (const QString& seat_team : {K::BLUE, K::RED}) {
      const QVariantMap entry = Rec::map(seats.toMap(), seat_team);
      set_seat_presence(seat_team, Rec::truth(entry, K::CONNECTED, true), entry.value(K::GRACE_UNTIL), server_time);
    }
  }
  note_applied(Rec::text(state, K::PHASE));
  emit _client.snapshot_changed();
  return true;
}

void LiveSeat::note_applied(const QString& phase) {
  ++_applied_unlogged;
  const qint64 now = Clock::now();
  const qint64 since = now - _applied_line_msec;
  if (_applied_line_msec < 0 || since >= GameClient::SNAPSHOT_LINE_MSEC || phase != _applied_phase) {
    write_applied_line();
    return;
  }
  // The newest of the states that came meanwhile gets its line at the
  // window's end, so a burst always ends with the state it left.
  if (!_applied_timer->is_active()) _applied_timer->start(double(GameClient::SNAPSHOT_LINE_MSEC - since) / 1000.0);
}

void LiveSeat::write_applied_line() {
  _applied_timer->stop();
  if (_applied_unlogged <= 0) return;
  const QString phase = Rec::text(_snapshot, K::PHASE);
  _net.debug(QStringLiteral("Applied snapshot v%1 (%2)").arg(_state_version).arg(phase),
             {{K::EVENT, QStringLiteral("snapshot_applied")},
              {K::STATE_VERSION, _state_version},
              {K::PHASE, phase},
              {QStringLiteral("states"), _applied_unlogged}});
  _applied_unlogged = 0;
  _applied_line_msec = Clock::now();
  _applied_phase = phase;
}

void LiveSeat::on_server_event(const QString& event_name, const QVariant& data) {
  const QVariantMap record = Rec::map(data);
  const QVariant inner = record.contains(K::ACTION_DATA) ? record.value(K::ACTION_DATA) : data;
  if (!Rec::is_map(inner)) {
    // The end of a lobby reads nothing of its data, and a server may send it
    // with none; every other event needs a record.
    if (event_name == QLatin1String("game_cancelled")) on_game_cancelled();
    return;
  }
  const QVariantMap payload = inner.toMap();
  if (payload.contains(K::GAME_STATE)) apply_game_state(payload.value(K::GAME_STATE));
  if (event_name == QLatin1String("presence"))
    apply_presence_event(payload);
  else if (event_name == QLatin1String("lobby_state"))
    apply_lobby(payload);
  else if (event_name == QLatin1String("rematch_state"))
    apply_rematch(payload);
  else if (event_name == QLatin1String("match_started"))
    on_match_started(payload);
  else if (event_name == QLatin1String("game_cancelled"))
    on_game_cancelled();
}

// Presence ----------------------------------------------------------------------------

void LiveSeat::apply_presence_event(const QVariantMap& payload) {
  if (_game_id.isEmpty() || Rec::text(payload, K::GAME_ID) != _game_id) return;
  const bool connected = Rec::truth(payload, K::CONNECTED, true);
  const QString server_time = Rec::text(payload, K::SERVER_TIME);
  const qint64 span = GameClient::server_span_msec(Rec::text(payload, K::GRACE_UNTIL), server_time);
  // The server's hold on a seat is the best guess for this player's own seat too.
  if (!connected && span > 0) _grace_seconds = double(qRound64(double(span) / 1000.0));
  set_seat_presence(Rec::text(payload, K::TEAM), connected, payload.value(K::GRACE_UNTIL), server_time);
}

void LiveSeat::set_seat_presence(const QString& seat_team, bool connected, const QVariant& grace_until,
                                 const QString& server_time) {
  if (seat_team != K::BLUE && seat_team != K::RED) return;
  const QString grace = Rec::is_null(grace_until) ? QString() : Rec::text(grace_until);
  if (_presence.contains(seat_team)) {
    const QVariantMap held = Rec::map(_presence, seat_team);
    if (Rec::truth(held, K::CONNECTED) == connected && Rec::text(held, K::GRACE_UNTIL) == grace) return;
  }
  // Measured between two server times, then laid on the local monotonic clock,
  // so a wrong local date cannot move the deadline.
  const qint64 deadline =
      connected ? 0 : Clock::now() + qMax<qint64>(0, GameClient::server_span_msec(grace, server_time));
  _presence.insert(seat_team,
                   QVariantMap{{K::CONNECTED, connected}, {K::GRACE_UNTIL, grace}, {K::DEADLINE_MSEC, deadline}});
  const QString how = connected ? QStringLiteral("connected") : QStringLiteral("gone until %1").arg(grace);
  _net.info(
      QStringLiteral("Presence %1 %2").arg(seat_team, how),
      {{K::EVENT, QStringLiteral("presence_changed")}, {QStringLiteral("seat"), seat_team}, {K::CONNECTED, connected}});
  emit _client.presence_changed();
}

void LiveSeat::clear_presence() {
  if (_presence.isEmpty()) return;
  _presence.clear();
  emit _client.presence_changed();
}

// Lobby and rematch --------------------------------------------------------------------

void LiveSeat::on_match_started(const QVariantMap& payload) {
  QString started = Rec::text(payload, K::GAME_ID);
  if (started.isEmpty()) started = _game_id;
  if (started.isEmpty()) return;
  const bool new_game = started != _game_id;
  if (new_game) {
    // Another game starting while this one still waits for players is not ours.
    if (LobbyView(_lobby).is_waiting() && !_game_id.isEmpty()) return;
    clear_lobby();
    _team.clear();
    _opponent.clear();
    clear_presence();
    Log::unbind({K::TEAM});
    _game_id = started;
    Log::bind({{K::GAME_ID, _game_id}});
    clear_rematch();
  }
  _lobby_log.info(
      QStringLiteral("Match started in %1").arg(_game_id),
      {{K::EVENT, QStringLiteral("match_started")}, {K::GAME_ID, _game_id}, {QStringLiteral("rematch"), new_game}});
  _parts.requests->set_status(QStringLiteral("Match started, joining…"));
  _match_join = true;
  send_join();
  emit _client.match_started(_game_id);
}

void LiveSeat::on_game_cancelled() {
  const bool own = _parts.games->leaving();
  _lobby_log.info(QStringLiteral("Game %1 cancelled").arg(_game_id),
                  {{K::EVENT, QStringLiteral("game_cancelled")}, {K::GAME_ID, _game_id}, {QStringLiteral("own"), own}});
  if (own) {
    clear_lobby();
    return;
  }
  const QVariantMap last = _lobby;
  disconnect_live();
  _parts.requests->set_status(QStringLiteral("Game cancelled"));
  emit _client.lobby_cancelled(last);
}

void LiveSeat::apply_lobby(const QVariantMap& record) {
  const LobbyView incoming(record);
  const QString id = incoming.game_id();
  if (id.isEmpty() || (!_game_id.isEmpty() && id != _game_id)) return;
  const LobbyView held(_lobby);
  const std::optional<qint64> held_version = held.state_version();
  const std::optional<qint64> new_version = incoming.state_version();
  if (held.game_id() == id && held_version && new_version && *new_version < *held_version) return;
  _lobby = record;
  const QString name = incoming.name();
  const QString status = incoming.status();
  _lobby_log.info(
      QStringLiteral("Lobby %1 is %2").arg(name, status),
      {{K::EVENT, QStringLiteral("lobby_changed")},
       {QStringLiteral("lobby_status"), status},
       {QStringLiteral("lobby_version"), new_version ? QVariant(*new_version) : QVariant::fromValue(nullptr)},
       {QStringLiteral("has_guest"), incoming.has_guest()}});
  emit _client.lobby_changed();
  if (incoming.is_waiting() && _team.isEmpty()) _parts.requests->set_status(QStringLiteral("Lobby %1").arg(name));
  _parts.games->auto_ready_step(record);
}

void LiveSeat::clear_lobby() {
  _parts.games->reset_auto_ready();
  if (_lobby.isEmpty()) return;
  _lobby.clear();
  emit _client.lobby_changed();
}

void LiveSeat::apply_rematch(const QVariantMap& record) {
  const RematchView incoming(record);
  if (_game_id.isEmpty() || incoming.game_id() != _game_id) return;
  if (!_rematch.isEmpty() && incoming.state_version() < RematchView(_rematch).state_version()) return;
  _rematch = record;
  emit _client.rematch_changed();
}

void LiveSeat::clear_rematch() {
  if (_rematch.isEmpty()) return;
  _rematch.clear();
  emit _client.rematch_changed();
}

// Match commands -----------------------------------------------------------------------

void LiveSeat::send_action(const QString& action_type, const QVariantMap& action_data) {
  if (reconnecting()) {
    _net.debug(QStringLiteral("Action %1 not sent: reconnecting").arg(action_type), {{K::ACTION_TYPE, action_type}});
    return;
  }
  if (!is_joined()) {
    _net.warn(QStringLiteral("Action %1 not sent: not joined").arg(action_type), {{K::ACTION_TYPE, action_type}});
    _parts.requests->fail(GameClient::NOT_JOINED);
    return;
  }
  _net.debug(QStringLiteral("Sent %1").arg(action_type),
             {{K::EVENT, QStringLiteral("action_sent")}, {K::ACTION_TYPE, action_type}});
  const QVariantMap data{{K::GAME_ID, _game_id}, {K::ACTION_TYPE, action_type}, {K::ACTION_DATA, action_data}};
  // Held before it goes out: a send that fails at once ends the connection
  // with the command already counted as unanswered.
  const qint64 serial = ++_command_serial;
  _unanswered.append({serial, action_type, Clock::now(), false});
  arm_command_timer();
  QPointer<GameClient> client(&_client);
  LiveSeat* seat = this;
  _socket->emit_event(QStringLiteral("game_action"), data,
                      [client, seat, serial, action_type](const QVariant& payload) {
                        if (client) seat->on_action_ack(serial, action_type, payload);
                      });
}

void LiveSeat::arm_command_timer() {
  // The oldest command whose line has not been checked since it went out.
  for (const Unanswered& command : std::as_const(_unanswered)) {
    if (command.line_checked) continue;
    const qint64 due = command.sent_msec + qRound64(GameClient::COMMAND_ACK_SECONDS * 1000.0);
    _command_timer->start(double(qMax<qint64>(0, due - Clock::now())) / 1000.0);
    return;
  }
  _command_timer->stop();
}

void LiveSeat::check_unanswered() {
  const qint64 now = Clock::now();
  const qint64 limit = qRound64(GameClient::COMMAND_ACK_SECONDS * 1000.0);
  QStringList waiting;
  for (Unanswered& command : _unanswered) {
    if (command.line_checked || now - command.sent_msec < limit) continue;
    command.line_checked = true;
    waiting.append(command.action_type);
  }
  if (!waiting.isEmpty()) {
    // A slow answer on a live line is only waited for: nothing is sent again.
    _net.info(QStringLiteral("No answer to %1 yet; checking the line").arg(waiting.join(QStringLiteral(", "))),
              {{K::EVENT, QStringLiteral("command_unanswered")}, {QStringLiteral("action_types"), waiting}});
    _socket->check_line();
  }
  arm_command_timer();
}

void LiveSeat::lose_unanswered() {
  _command_timer->stop();
  if (_unanswered.isEmpty()) return;
  QStringList lost;
  for (const Unanswered& command : std::as_const(_unanswered)) lost.append(command.action_type);
  _unanswered.clear();
  _net.warn(QStringLiteral("The connection ended before %1 was answered").arg(lost.join(QStringLiteral(", "))),
            {{K::EVENT, QStringLiteral("command_unconfirmed")}, {QStringLiteral("action_types"), lost}});
  _unconfirmed.append(lost);
}

void LiveSeat::report_unconfirmed() {
  if (_unconfirmed.isEmpty()) return;
  const QStringList lost = std::exchange(_unconfirmed, {});
  emit _client.actions_unconfirmed(lost);
}

void LiveSeat::forget_commands() {
  _command_timer->stop();
  _unanswered.clear();
  _unconfirmed.clear();
}

void LiveSeat::on_action_ack(qint64 serial, const QString& action_type, const QVariant& payload) {
  for (qsizetype i = 0; i < _unanswered.size(); ++i) {
    if (_unanswered.at(i).serial != serial) continue;
    _unanswered.removeAt(i);
    break;
  }
  arm_command_timer();
  ClientRequests& requests = *_parts.requests;
  const QString error = ack_error(payload);
  if (error.isEmpty()) {
    requests.set_last_error({});
    emit _client.action_acked(action_type, true);
    return;
  }
  for (const QString& race : GameClient::RACE_REJECTIONS) {
    if (!error.contains(race)) continue;
    _net.debug(QStringLiteral("Ignored %1 rejection: %2").arg(action_type, error),
               {{K::ACTION_TYPE, action_type}, {K::REASON, error}});
    requests.set_last_error({});
    emit _client.action_acked(action_type, false);
    return;
  }
  _net.warn(QStringLiteral("Server rejected %1: %2").arg(action_type, error),
            {{K::EVENT, QStringLiteral("action_rejected")}, {K::ACTION_TYPE, action_type}, {K::REASON, error}});
  requests.fail(error);
  emit _client.action_acked(action_type, false);
}

void LiveSeat::disconnect_live() {
  // The last states of a burst keep their line.
  write_applied_line();
  stop_reconnect();
  _socket->disconnect_from_server();
  forget_commands();
  _socket->forget_repeats();
  _match_join = false;
  _in_lobby_room = false;
  _game_id.clear();
  _team.clear();
  _snapshot.clear();
  _state_version = -1;
  _opponent.clear();
  clear_presence();
  clear_lobby();
  clear_rematch();
  Log::unbind(GameClient::GAME_CONTEXT_KEYS);
  _parts.requests->set_status(QStringLiteral("Offline fixture"));
}

// Socket signals -----------------------------------------------------------------

void LiveSeat::on_socket_connected() {
  _net.info(QStringLiteral("Socket connected to %1").arg(_client.host),
            {{K::EVENT, QStringLiteral("socket_connected")}, {K::HOST, _client.host}});
  _parts.requests->set_status(QStringLiteral("Socket open, joining room…"));
  send_join();
}

void LiveSeat::on_socket_disconnected() {
  _net.warn(QStringLiteral("Socket disconnected from %1").arg(_client.host),
            {{K::EVENT, QStringLiteral("socket_disconnected")}, {K::HOST, _client.host}});
  lose_unanswered();
  if (reconnecting()) {
    _parts.reconnect->attempt_failed();
  } else if (holds_game()) {
    start_reconnect();
    // A line found dead by its check is left for a new one at once: the
    // player is waiting on a command.
    if (_socket->last_line_dead) _parts.reconnect->attempt_now();
  } else {
    forget_commands();
    _parts.requests->set_status(QStringLiteral("Disconnected"));
  }
}

void LiveSeat::on_connect_failed(const QString& raw_reason) {
  ClientRequests& requests = *_parts.requests;
  const QString reason = requests.scrubbed(raw_reason);
  _net.warn(QStringLiteral("Socket connect failed: %1").arg(reason),
            {{K::EVENT, QStringLiteral("socket_connect_failed")}, {K::REASON, reason}, {K::HOST, _client.host}});
  const QVariantMap refusal = _socket->last_refusal;
  const QVariantMap data = Rec::map(refusal, K::DATA);
  if (Rec::truth(data, K::UPGRADE_REQUIRED)) {
    stop_reconnect();
    const QString message = requests.scrubbed(Rec::text(refusal, K::MESSAGE));
    requests.take_upgrade(message.isEmpty() ? reason : message, Rec::text(data, K::DOWNLOAD_URL));
    requests.fail(reason);
    return;
  }
  if (_socket->last_unreached) emit _client.server_unreached();
  if (reconnecting()) {
    // Decided on the server's own words, before anything was hidden in them.
    for (const QString& refusal_text : GameClient::SESSION_REFUSALS) {
      if (raw_reason.contains(refusal_text)) {
        give_up(reason);
        return;
      }
    }
    _parts.reconnect->attempt_failed();
    return;
  }
  // The log above keeps the technical reason; the player gets words to act on.
  requests.fail(_socket->last_unreached ? GameClient::SERVER_UNREACHED : reason);
}

// Reconnect -------------------------------------------------------------------------

void LiveSeat::start_reconnect() {
  const bool lobby_loss = _team.isEmpty();
  const qint64 now = Clock::now();
  const qint64 grace_msec = qRound64(_grace_seconds * 1000.0);
  qint64 own_deadline = 0;
  if (!lobby_loss) {
    // A deadline the server already announced for this seat wins over the guess.
    const QVariantMap own = Rec::map(_presence, _team);
    const qint64 announced = Rec::whole(own, K::DEADLINE_MSEC);
    const bool gone = _presence.contains(_team) && !Rec::truth(own, K::CONNECTED, true);
    own_deadline = (gone && announced > now) ? announced : now + grace_msec;
  }
  _parts.reconnect->start(lobby_loss, own_deadline, grace_msec);
  _net.warn(QStringLiteral("Connection lost; reconnecting to %1").arg(_game_id),
            {{K::EVENT, QStringLiteral("reconnect_started")},
             {QStringLiteral("lobby"), lobby_loss},
             {QStringLiteral("grace_left_s"), _parts.reconnect->own_grace_left()}});
  _parts.requests->set_status(QStringLiteral("Connection lost. Reconnecting…"));
  emit _client.reconnect_changed();
}

void LiveSeat::run_attempt() {
  const int attempts = _parts.reconnect->attempts();
  _net.info(QStringLiteral("Reconnect attempt %1").arg(attempts),
            {{K::EVENT, QStringLiteral("reconnect_attempt")}, {QStringLiteral("attempt"), attempts}});
  open_socket();
}

void LiveSeat::end_reconnect() {
  const int attempts = _parts.reconnect->attempts();
  _parts.reconnect->succeed();
  _net.info(QStringLiteral("Reconnected to %1 after %2 attempt(s)").arg(_game_id).arg(attempts),
            {{K::EVENT, QStringLiteral("reconnected")}, {QStringLiteral("attempts"), attempts}});
  emit _client.reconnect_changed();
}

void LiveSeat::stop_reconnect() {
  if (_parts.reconnect->stop()) emit _client.reconnect_changed();
}

void LiveSeat::give_up(const QString& message) {
  _net.warn(QStringLiteral("Reconnect gave up: %1").arg(message),
            {{K::EVENT, QStringLiteral("reconnect_failed")},
             {K::REASON, message},
             {QStringLiteral("attempts"), _parts.reconnect->attempts()}});
  stop_reconnect();
  disconnect_live();
  emit _client.reconnect_failed(message);
  _parts.requests->fail(message);
}

bool LiveSeat::on_app_resumed() {
  if (!holds_game()) return false;
  // A connection that died in the background is noticed now, which may start a reconnect.
  _socket->poll_now();
  // An attempt is under way from its connect until its join is answered; an
  // open namespace while reconnecting is one waiting for that answer.
  if (!reconnecting() || _socket->is_connecting() || _socket->is_open()) return false;
  _net.info(
      QStringLiteral("Back from the background; reconnecting now"),
      {{K::EVENT, QStringLiteral("resume_reconnect")}, {QStringLiteral("attempt"), _parts.reconnect->attempts() + 1}});
  _parts.reconnect->attempt_now();
  return true;
}
