#include "net/GameClient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaMethod>
#include <QUrl>

#include "core/Clock.h"
#include "core/LaunchArgs.h"
#include "core/ProjectSettings.h"
#include "core/Rec.h"
#include "net/LobbyView.h"
#include "net/NetKeys.h"
#include "net/PlayerProfileView.h"
#include "net/RematchView.h"
#include "net/SocketIOClient.h"
#include "net/SocketIOCodec.h"

namespace {

using K = NetKeys;

// How many tokens that are not held are remembered for scrubbing.
constexpr int MAX_OTHER_TOKENS = 8;

QString encode(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// Whole seconds since the epoch of an ISO 8601 date-time text; false when unreadable.
bool server_seconds(const QString& text, qint64* out) {
  QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!when.isValid()) when = QDateTime::fromString(text, Qt::ISODate);
  if (!when.isValid()) return false;
  *out = when.toSecsSinceEpoch();
  return true;
}

const QString HEALTH_PATH = QStringLiteral("/health");

QString failure_text(const QString& error) { return error.isEmpty() ? QStringLiteral("request failed") : error; }

}  // namespace

GameClient::GameClient(QObject* parent)
    : QObject(parent),
      host(default_host()),
      app_version(client_version()),
      _net(QStringLiteral("net"), this, true),
      _lobby_log(QStringLiteral("lobby"), this, true),
      _app_log(QStringLiteral("app"), this, false) {
  setObjectName(QStringLiteral("GameClient"));
  _socket = new SocketIOClient(this);
  _socket->setObjectName(QStringLiteral("SocketIOClient"));
  _requests = new ApiRequester(_net, this);
  _requests->scrub = [this](const QString& text) { return scrubbed(text); };
  _requests->on_upgrade = [this](const QString& message, const QString& url) { take_upgrade(message, url); };
  _reconnect = new ReconnectPolicy(this);
  connect(_reconnect, &ReconnectPolicy::attempt_due, this, &GameClient::run_attempt);
  connect(_reconnect, &ReconnectPolicy::expired, this, [this] { give_up(RECONNECT_GAVE_UP); });
  connect(_socket, &SocketIOClient::connected, this, &GameClient::on_socket_connected);
  connect(_socket, &SocketIOClient::disconnected, this, &GameClient::on_socket_disconnected);
  connect(_socket, &SocketIOClient::connect_failed, this, &GameClient::on_connect_failed);
  connect(_socket, &SocketIOClient::event_received, this, &GameClient::_on_server_event);
  listen_for_resume();
}

// Nothing is ended here on purpose. The request routine is a child, so it is
// freed after QObject has cleared every QPointer to this client; freeing it
// ends the requests still out, and each coroutine waiting on one resumes,
// finds its QPointer empty and returns a failure without touching a member.
GameClient::~GameClient() = default;

// Address and version ---------------------------------------------------------

QString GameClient::page_origin() {
  // Only a build hosted by a web page has an origin; this desktop program has none.
  return {};
}

QString GameClient::default_host() {
  const QString origin = page_origin();
  if (LaunchArgs::is_web() && !origin.isEmpty()) return origin;
  const QString setting = Rec::text(ProjectSettings::get(SERVER_URL_SETTING)).trimmed();
  if (!setting.isEmpty()) return setting;
  return FALLBACK_HOST;
}

QString GameClient::default_host_source() {
  if (LaunchArgs::is_web() && !page_origin().isEmpty()) return QStringLiteral("page_origin");
  return QStringLiteral("setting");
}

QString GameClient::client_version() {
  const QVariant v = ProjectSettings::get(VERSION_SETTING);
  if (!v.isValid() || v.isNull()) return QStringLiteral("0");
  return v.toString();
}

QList<qint64> GameClient::version_parts(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  QList<qint64> out;
  for (const QString& piece : t.split(QLatin1Char('.'))) {
    if (piece.isEmpty() || piece.startsWith(QLatin1Char('-')) || piece.startsWith(QLatin1Char('+'))) return {};
    // Digits only: QString::toLongLong would also take blanks around a piece.
    for (const QChar c : piece) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    }
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok);
    if (!ok) return {};
    out.append(value);
  }
  return out;
}

bool GameClient::version_below(const QString& have, const QString& minimum) {
  const QList<qint64> need = version_parts(minimum);
  if (need.isEmpty()) return false;
  const QList<qint64> got = version_parts(have);
  if (got.isEmpty()) return true;
  const qsizetype n = qMax(need.size(), got.size());
  for (qsizetype i = 0; i < n; ++i) {
    const qint64 a = i < got.size() ? got[i] : 0;
    const qint64 b = i < need.size() ? need[i] : 0;
    if (a != b) return a < b;
  }
  return false;
}

QString GameClient::games_list_path(const QString& search, const QString& mode) {
  QStringList parts;
  if (!search.trimmed().isEmpty()) parts << QStringLiteral("search=") + encode(search.trimmed());
  if (!mode.trimmed().isEmpty()) parts << QStringLiteral("mode=") + encode(mode.trimmed());
  QString path = QStringLiteral("/api/games");
  if (!parts.isEmpty()) path += QLatin1Char('?') + parts.join(QLatin1Char('&'));
  return path;
}

// Secrets ---------------------------------------------------------------------------

QString GameClient::scrubbed(const QString& text) const {
  QString out = text;
  const auto hide = [&out](const QString& secret) {
    if (secret.size() >= SCRUB_MIN_TOKEN_LENGTH) out.replace(secret, Log::REDACTED);
  };
  hide(_token);
  for (const QString& held : _held_tokens) hide(held);
  for (const QString& other : _other_tokens) hide(other);
  return out;
}

void GameClient::note_token(const QString& value) {
  if (value.size() < SCRUB_MIN_TOKEN_LENGTH || _held_tokens.contains(value) || _other_tokens.contains(value)) return;
  _other_tokens.append(value);
  while (_other_tokens.size() > MAX_OTHER_TOKENS) _other_tokens.removeFirst();
}

void GameClient::hold_token(const QString& value) {
  _token = value;
  if (value.size() < SCRUB_MIN_TOKEN_LENGTH) return;
  _other_tokens.removeAll(value);
  if (!_held_tokens.contains(value)) _held_tokens.append(value);
}

// Request routine ---------------------------------------------------------------

QCoro::Task<GameClient::RequestResult> GameClient::_request_json(Method method, QString path, QVariantMap body,
                                                                 QString bearer) {
  note_token(bearer);
  // A named call, not a braced temporary inside the co_await: GCC 12 can
  // destroy such a temporary twice.
  ApiRequester::Call call;
  call.method = method;
  call.host = host;
  call.path = path;
  call.body = body;
  call.bearer = bearer;
  call.app_version = app_version;
  QPointer<GameClient> self(this);
  RequestResult result = co_await _requests->send(std::move(call));
  if (!self) co_return result;
  // The health check is how the shell tells a lost server; its own failure
  // is its answer.
  if (result.unreached && path != HEALTH_PATH) emit server_unreached();
  co_return result;
}

void GameClient::take_upgrade(const QString& message, const QString& download_url) {
  _upgrade = {{K::MESSAGE, message}, {K::DOWNLOAD_URL, download_url}};
  _net.warn(QStringLiteral("Client v%1 refused: update required").arg(app_version),
            {{K::EVENT, QStringLiteral("upgrade_required")},
             {K::CLIENT_VERSION, app_version},
             {K::DOWNLOAD_URL, download_url}});
  emit upgrade_required(message, download_url);
}

QVariantMap GameClient::_body_or_fail(const RequestResult& result) {
  if (result.ok) {
    _last_error_code = 0;
    if (Rec::is_map(result.body)) return result.body.toMap();
    _fail(QStringLiteral("Expected a JSON object from %1").arg(result.path));
    return {};
  }
  _last_error_code = result.code;
  const QVariantMap record = Rec::map(result.body);
  const QString field = scrubbed(Rec::text(record, K::FIELD));
  if (!field.isEmpty()) {
    const QString detail = scrubbed(Rec::text(record, K::DETAIL));
    _last_error = detail;
    emit field_rejected(field, detail);
    _set_status(detail);
    return {};
  }
  _fail(failure_text(result.error));
  return {};
}

QCoro::Task<QVariantMap> GameClient::_post_json(QString path, QVariantMap body, QString bearer) {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(ApiRequester::POST, path, body, bearer.isEmpty() ? _token : bearer);
  if (!self) co_return {};
  co_return _body_or_fail(r);
}

QCoro::Task<QVariantMap> GameClient::_get_json(QString path) {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(ApiRequester::GET, path, {}, _token);
  if (!self) co_return {};
  co_return _body_or_fail(r);
}

QCoro::Task<QVariantMap> GameClient::_patch_json(QString path, QVariantMap body) {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(ApiRequester::PATCH, path, body, _token);
  if (!self) co_return {};
  co_return _body_or_fail(r);
}

QCoro::Task<bool> GameClient::_delete(QString path) {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(ApiRequester::DELETE, path, {}, _token);
  if (!self) co_return false;
  if (r.ok) co_return true;
  _fail(failure_text(r.error));
  co_return false;
}

void GameClient::_fail(const QString& message) {
  _last_error = message;
  emit action_failed(message);
  emit status_changed(message);
}

void GameClient::_set_status(const QString& text) { emit status_changed(text); }

// Session file ----------------------------------------------------------------

QString GameClient::config_path() const { return SessionFile::path_for(profile); }

bool GameClient::write_session_key(const QString& key, const QString& value) {
  const QString path = config_path();
  QString why;
  if (_session_file.write(path, key, value, &why)) return true;
  _app_log.warn(QStringLiteral("Could not save %1 (%2)").arg(path, why),
                {{QStringLiteral("path"), path}, {K::ERROR, why}});
  return false;
}

QString GameClient::load_token() const { return _session_file.read(config_path(), CONFIG_KEY); }
QString GameClient::load_email() const { return _session_file.read(config_path(), CONFIG_EMAIL_KEY); }

void GameClient::save_token(const QString& value) {
  if (_token_from_flag) return;
  write_session_key(CONFIG_KEY, value);
}

void GameClient::save_email(const QString& value) {
  if (_token_from_flag) return;
  write_session_key(CONFIG_EMAIL_KEY, value.trimmed());
}

void GameClient::use_token(const QString& value) {
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty()) return;
  hold_token(trimmed);
  _token_from_flag = true;
}

// Session operations -------------------------------------------------------------

void GameClient::_set_player(const QVariant& record) {
  if (!Rec::is_map(record)) return;
  _player = record.toMap();
  _player_id = PlayerProfileView(_player).id();
  if (_player_id.isEmpty())
    Log::unbind({K::PLAYER_ID});
  else
    Log::bind({{K::PLAYER_ID, _player_id}});
}

void GameClient::_adopt_session(const QVariantMap& record) {
  const QString new_token = Rec::text(record, K::TOKEN);
  if (!new_token.isEmpty() && new_token != _token) {
    if (_socket->is_open() || _socket->is_connecting()) disconnect_live();
    hold_token(new_token);
    save_token(_token);
  }
  if (Rec::is_map(record.value(K::PLAYER))) _set_player(record.value(K::PLAYER));
}

void GameClient::forget_session(bool erase_email) {
  disconnect_live();
  _token.clear();
  _player.clear();
  _player_id.clear();
  Log::unbind({K::PLAYER_ID});
  save_token({});
  if (erase_email) save_email({});
}

void GameClient::log_session_loaded() {
  _net.info(QStringLiteral("Session loaded for player %1").arg(_player_id),
            {{K::EVENT, QStringLiteral("session_loaded")}, {K::IS_GUEST, PlayerProfileView(_player).is_guest()}});
}

QCoro::Task<QVariantMap> GameClient::register_guest() {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(ApiRequester::POST, QStringLiteral("/api/players"), {}, {});
  if (!self) co_return {};
  if (!r.ok) {
    _fail(failure_text(r.error));
    co_return {};
  }
  const QVariantMap record = Rec::map(r.body);
  const QString new_token = Rec::text(record, K::TOKEN);
  if (new_token.isEmpty()) {
    _fail(QStringLiteral("Register did not return a token"));
    co_return {};
  }
  note_token(new_token);
  const QString guest_id = PlayerProfileView(record.value(K::PLAYER)).id();
  _net.info(QStringLiteral("Registered guest %1").arg(guest_id),
            {{K::EVENT, QStringLiteral("guest_registered")}, {QStringLiteral("guest_id"), guest_id}});
  co_return record;
}

QCoro::Task<QVariantMap> GameClient::start_guest() {
  QPointer<GameClient> self(this);
  // A saved session is this player's guest (and maybe an unfinished match):
  // it is tried first, and only the server's refusal of it makes a new guest.
  if (_token.isEmpty() && !_token_from_flag) hold_token(load_token());
  if (!_token.isEmpty()) {
    const bool ok = co_await ensure_session();
    if (!self || !ok) co_return {};
    co_return QVariantMap(_player);
  }
  const QVariantMap record = co_await register_guest();
  if (!self || record.isEmpty()) co_return {};
  _adopt_session(record);
  // A copy: handed an lvalue, the task's result takes the record by moving
  // it, which would empty the held player.
  co_return QVariantMap(_player);
}

QCoro::Task<bool> GameClient::ensure_session() {
  QPointer<GameClient> self(this);
  if (_token.isEmpty() && !_token_from_flag) hold_token(load_token());
  if (!_token.isEmpty()) {
    const RequestResult r = co_await _request_json(ApiRequester::GET, QStringLiteral("/api/players/me"), {}, _token);
    if (!self) co_return false;
    if (r.ok && Rec::is_map(r.body)) {
      _set_player(r.body);
      log_session_loaded();
      co_return true;
    }
    // Only the server's own word that the token is no good lets a new guest
    // replace it: without an answer, or on a server error, the saved session
    // stays for the next try.
    if (_token_from_flag || !refuses_token(r.code)) {
      if (r.ok)
        _fail(QStringLiteral("Expected a JSON object from %1").arg(r.path));
      else
        _fail(failure_text(r.error));
      co_return false;
    }
    _net.info(QStringLiteral("Saved session got %1; registering a new guest").arg(r.code),
              {{K::EVENT, QStringLiteral("session_replaced")}, {QStringLiteral("code"), r.code}});
    _token.clear();
    save_token({});
  }
  _set_status(QStringLiteral("Registering a guest…"));
  const QVariantMap record = co_await register_guest();
  if (!self || record.isEmpty()) co_return false;
  hold_token(Rec::text(record, K::TOKEN));
  save_token(_token);
  _set_player(record.value(K::PLAYER));
  log_session_loaded();
  co_return true;
}

QCoro::Task<QVariantMap> GameClient::load_session() {
  QPointer<GameClient> self(this);
  if (_token.isEmpty() && !_token_from_flag) hold_token(load_token());
  if (_token.isEmpty()) co_return {};
  const RequestResult r = co_await _request_json(ApiRequester::GET, QStringLiteral("/api/players/me"), {}, _token);
  if (!self) co_return {};
  if (r.ok && Rec::is_map(r.body)) {
    _set_player(r.body);
    log_session_loaded();
    co_return QVariantMap(_player);
  }
  if (refuses_token(r.code)) {
    _net.info(QStringLiteral("Saved session got %1; signed out").arg(r.code), {{QStringLiteral("code"), r.code}});
    save_token({});
    _token.clear();
    _player.clear();
    _player_id.clear();
    Log::unbind({K::PLAYER_ID});
  }
  co_return {};
}

QCoro::Task<QVariantMap> GameClient::sign_in(QString email, QString password) {
  QPointer<GameClient> self(this);
  const QVariantMap body{{K::EMAIL, email}, {K::PASSWORD, password}};
  const RequestResult r = co_await _request_json(ApiRequester::POST, QStringLiteral("/api/sessions"), body, {});
  if (!self) co_return {};
  const QVariantMap record = _body_or_fail(r);
  if (record.isEmpty()) co_return {};
  _adopt_session(record);
  save_email(email);
  co_return QVariantMap(_player);
}

QCoro::Task<QVariantMap> GameClient::create_account(QString email, QString password, QString username, QString avatar,
                                                    QString frame, QString banner) {
  QPointer<GameClient> self(this);
  QVariantMap body{{K::EMAIL, email}, {K::PASSWORD, password}};
  if (!username.isEmpty()) body.insert(K::USERNAME, username);
  if (!avatar.isEmpty()) body.insert(K::AVATAR, avatar);
  if (!frame.isEmpty()) body.insert(K::FRAME, frame);
  if (!banner.isEmpty()) body.insert(K::BANNER, banner);
  const RequestResult r = co_await _request_json(ApiRequester::POST, QStringLiteral("/api/accounts"), body, _token);
  if (!self) co_return {};
  const QVariantMap record = _body_or_fail(r);
  if (record.isEmpty()) co_return {};
  _adopt_session(record);
  save_email(email);
  co_return QVariantMap(_player);
}

QCoro::Task<QVariantMap> GameClient::update_me(QVariantMap changes) {
  QPointer<GameClient> self(this);
  const QVariantMap record = co_await _patch_json(QStringLiteral("/api/players/me"), changes);
  if (!self || record.isEmpty()) co_return {};
  _set_player(record);
  co_return record;
}

QCoro::Task<QVariantMap> GameClient::fetch_me() {
  QPointer<GameClient> self(this);
  const QVariantMap record = co_await _get_json(QStringLiteral("/api/players/me"));
  if (!self || record.isEmpty()) co_return {};
  _set_player(record);
  co_return record;
}

QCoro::Task<bool> GameClient::sign_out() {
  QPointer<GameClient> self(this);
  const bool ok = co_await _delete(QStringLiteral("/api/sessions/current"));
  if (!self || !ok) co_return false;
  forget_session(false);
  co_return true;
}

QCoro::Task<bool> GameClient::delete_account() {
  QPointer<GameClient> self(this);
  const bool ok = co_await _delete(QStringLiteral("/api/players/me"));
  if (!self || !ok) co_return false;
  _app_log.info(QStringLiteral("Account deleted"), {{K::EVENT, QStringLiteral("account_deleted")}});
  forget_session(true);
  co_return true;
}

// Other API operations ------------------------------------------------------------

QCoro::Task<QVariantMap> GameClient::check_health() {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(ApiRequester::GET, HEALTH_PATH, {}, {});
  QVariantMap health{{K::ONLINE, false},
                     {K::VERSION, QString()},
                     {K::SERVER_VERSION, QString()},
                     {K::RELEASE, false},
                     {K::MIN_CLIENT_VERSION, QString()},
                     {K::DOWNLOAD_URL, QString()}};
  if (!self || !r.ok || r.code != 200) co_return health;
  const QVariantMap answer = Rec::map(r.body);
  health[K::ONLINE] = true;
  for (const QString& key : {K::VERSION, K::SERVER_VERSION, K::MIN_CLIENT_VERSION, K::DOWNLOAD_URL})
    health[key] = Rec::text(answer, key);
  health[K::RELEASE] = Rec::truth(answer, K::RELEASE);
  co_return health;
}

QCoro::Task<QVariantMap> GameClient::check_name(QString name_text) {
  const RequestResult r = co_await _request_json(
      ApiRequester::GET, QStringLiteral("/api/players/name-available?name=") + encode(name_text), {}, {});
  co_return r.ok ? Rec::map(r.body) : QVariantMap{};
}

QCoro::Task<QVariantMap> GameClient::send_suggestion(QVariantMap body) {
  QPointer<GameClient> self(this);
  _last_suggestion = body;  // QVariantMap copies are deep for JSON-shaped records
  RequestResult r;
  if (suggestion_hook)
    r = suggestion_hook(body);
  else
    r = co_await _request_json(ApiRequester::POST, QStringLiteral("/api/suggestions"), body, _token);
  if (!self) co_return {};
  const QVariantMap answer = Rec::map(r.body);
  if (r.ok) {
    _app_log.info(QStringLiteral("Suggestion sent"),
                  {{K::EVENT, QStringLiteral("suggestion_sent")}, {K::KIND, Rec::text(body, K::KIND)}});
    const QVariant id = answer.value(K::ID);
    co_return QVariantMap{
        {K::OK, true}, {K::RESULT_CODE, r.code}, {K::ID, id.isValid() ? id : QVariant::fromValue(nullptr)}};
  }
  QString detail = scrubbed(Rec::text(answer, K::DETAIL));
  if (detail.isEmpty()) detail = r.code == 0 ? SUGGESTION_UNREACHED : r.error;
  co_return QVariantMap{
      {K::OK, false}, {K::RESULT_CODE, r.code}, {K::FIELD, Rec::text(answer, K::FIELD)}, {K::DETAIL, detail}};
}

QVariantMap GameClient::lobby_step(const RequestResult& result, int special_status) {
  if (special_status > 0 && !result.ok && result.code == special_status) {
    _last_error_code = result.code;
    _last_error = Rec::is_map(result.body) ? scrubbed(Rec::text(Rec::map(result.body), K::DETAIL)) : result.error;
    _set_status(_last_error);
    return {};
  }
  const QVariantMap record = _body_or_fail(result);
  if (record.isEmpty()) return {};
  if (LobbyView(record).game_id().isEmpty()) {
    _fail(NO_GAME_ID);
    return {};
  }
  _enter_lobby(record);
  return record;
}

QCoro::Task<QVariantMap> GameClient::lobby_request(QString path, QVariantMap body, int special_status) {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(ApiRequester::POST, path, body, _token);
  if (!self) co_return {};
  co_return lobby_step(r, special_status);
}

QCoro::Task<QVariantMap> GameClient::create_lobby(QString mode, QString password, bool password_step,
                                                  QString turn_timer) {
  QPointer<GameClient> self(this);
  _last_error_code = 0;
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Creating game…"));
  QVariantMap body{{K::MODE, mode}};
  if (!password.isEmpty()) body.insert(K::PASSWORD, password);
  if (!turn_timer.isEmpty()) body.insert(K::TURN_TIMER, turn_timer);
  co_return co_await lobby_request(QStringLiteral("/api/games"), body, password_step ? HTTP_BAD_REQUEST : 0);
}

QCoro::Task<QVariantMap> GameClient::join_lobby(QString code_or_id, QString password, bool password_step) {
  QPointer<GameClient> self(this);
  // Cleared at the start, so a failed session step never leaves an older status behind.
  _last_error_code = 0;
  const QString id = code_or_id.trimmed();
  if (id.isEmpty()) {
    _fail(QStringLiteral("Need a game id to join"));
    co_return {};
  }
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Joining %1…").arg(id));
  QVariantMap body;
  if (!password.isEmpty()) body.insert(K::PASSWORD, password);
  co_return co_await lobby_request(QStringLiteral("/api/games/%1/join").arg(encode(id)), body,
                                   password_step ? HTTP_FORBIDDEN : 0);
}

QCoro::Task<QVariantMap> GameClient::quick_play(QString mode, bool host_if_none) {
  QPointer<GameClient> self(this);
  _last_error_code = 0;
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Finding an open game…"));
  QVariantMap body{{K::MODE, mode}};
  if (host_if_none) body.insert(K::HOST, true);
  co_return co_await lobby_request(QStringLiteral("/api/games/quick"), body, HTTP_NOT_FOUND);
}

QCoro::Task<QVariantMap> GameClient::set_ready(bool value) {
  QPointer<GameClient> self(this);
  if (_game_id.isEmpty()) {
    _fail(QStringLiteral("Not in a lobby"));
    co_return {};
  }
  QVariantMap body;
  body.insert(K::READY, value);
  const QVariantMap record = co_await _post_json(QStringLiteral("/api/games/%1/ready").arg(_game_id), body);
  if (!self || record.isEmpty()) co_return {};
  _apply_lobby(record);
  co_return record;
}

QCoro::Task<bool> GameClient::leave() {
  QPointer<GameClient> self(this);
  if (_game_id.isEmpty()) co_return false;
  _leaving = true;
  const RequestResult r =
      co_await _request_json(ApiRequester::POST, QStringLiteral("/api/games/%1/leave").arg(_game_id), {}, _token);
  if (!self) co_return false;
  _leaving = false;
  _body_or_fail(r);
  if (!(r.ok && Rec::is_map(r.body))) co_return false;
  disconnect_live();
  co_return true;
}

QCoro::Task<bool> GameClient::abandon(QString id) {
  QPointer<GameClient> self(this);
  const QString trimmed = id.trimmed();
  if (trimmed.isEmpty()) co_return false;
  const RequestResult r = co_await _request_json(
      ApiRequester::POST, QStringLiteral("/api/games/%1/leave").arg(encode(trimmed)), {}, _token);
  if (!self) co_return false;
  _body_or_fail(r);
  if (!(r.ok && Rec::is_map(r.body))) co_return false;
  if (trimmed == _game_id) disconnect_live();
  co_return true;
}

QCoro::Task<QVariantMap> GameClient::request_rematch() {
  QPointer<GameClient> self(this);
  if (_game_id.isEmpty()) {
    _fail(QStringLiteral("Not in a game"));
    co_return {};
  }
  const QVariantMap record = co_await _post_json(QStringLiteral("/api/games/%1/rematch").arg(_game_id), {});
  if (!self || record.isEmpty()) co_return {};
  _apply_rematch(record);
  co_return record;
}

QCoro::Task<QVariant> GameClient::list_games(QString search, bool report, QString mode) {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(ApiRequester::GET, games_list_path(search, mode), {}, _token);
  const QVariant none = QVariant::fromValue(nullptr);
  if (!self) co_return none;
  // Reported or not, only a failure keeps the old counts; an empty record is
  // still an answer and empties them.
  if (report) _body_or_fail(r);
  if (!r.ok || !Rec::is_map(r.body)) co_return none;
  const QVariantMap answer = r.body.toMap();
  _list_counts = Rec::map(answer, K::COUNTS);
  const QVariant games = answer.value(K::GAMES);
  co_return Rec::is_list(games) ? games : none;
}

QCoro::Task<QVariant> GameClient::game_counts() {
  const RequestResult r = co_await _request_json(ApiRequester::GET, QStringLiteral("/api/games/counts"), {}, {});
  const QVariant counts = Rec::map(r.body).value(K::COUNTS);
  co_return (r.ok && Rec::is_map(counts)) ? counts : QVariant::fromValue(nullptr);
}

QCoro::Task<QVariant> GameClient::my_games(bool report) {
  QPointer<GameClient> self(this);
  const QVariant none = QVariant::fromValue(nullptr);
  if (_token.isEmpty()) co_return none;
  const RequestResult r = co_await _request_json(ApiRequester::GET, QStringLiteral("/api/games/mine"), {}, _token);
  if (!self) co_return none;
  QVariantMap answer;
  if (report) {
    answer = _body_or_fail(r);
  } else if (r.ok) {
    answer = Rec::map(r.body);
  }
  const QVariant games = answer.value(K::GAMES);
  co_return Rec::is_list(games) ? games : none;
}

QCoro::Task<QString> GameClient::start_bot_game(QString level) {
  QPointer<GameClient> self(this);
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Starting a game against the computer…"));
  QVariantMap body;
  if (!level.isEmpty()) body.insert(K::LEVEL, level);
  const QVariantMap answer = co_await _post_json(QStringLiteral("/api/games/bot"), body);
  if (!self) co_return {};
  const QString id = Rec::text(answer, K::GAME_ID);
  if (!id.isEmpty())
    _lobby_log.info(QStringLiteral("Bot game %1").arg(id),
                    {{K::EVENT, QStringLiteral("bot_game_started")}, {K::GAME_ID, id}});
  co_return id;
}

QCoro::Task<QString> GameClient::start_tutorial_game(int chapter) {
  QPointer<GameClient> self(this);
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Starting the tutorial…"));
  const QVariantMap answer = co_await _post_json(QStringLiteral("/api/games/tutorial"), tutorial_body(chapter));
  if (!self) co_return {};
  const QString id = Rec::text(answer, K::GAME_ID);
  if (!id.isEmpty())
    _lobby_log.info(QStringLiteral("Tutorial %1").arg(id),
                    {{K::EVENT, QStringLiteral("tutorial_started")}, {K::GAME_ID, id}});
  co_return id;
}

// Raises `_busy` for the whole of one seating operation and lowers it on
// every way out of the coroutine, unless the client is gone by then.
class GameClient::BusyHold {
public:
  explicit BusyHold(GameClient* client) : _client(client) { client->_busy = true; }
  ~BusyHold() {
    if (_client) _client->_busy = false;
  }
  BusyHold(const BusyHold&) = delete;
  BusyHold& operator=(const BusyHold&) = delete;

private:
  QPointer<GameClient> _client;
};

bool GameClient::refuse_while_busy(const QString& operation) {
  if (!_busy) return false;
  _net.info(QStringLiteral("%1 ignored: a seat operation is under way").arg(operation),
            {{K::EVENT, QStringLiteral("busy_refused")}, {QStringLiteral("operation"), operation}});
  return true;
}

QCoro::Task<void> GameClient::join_game(QString id) {
  if (refuse_while_busy(QStringLiteral("join_game"))) co_return;
  const BusyHold hold(this);
  co_await join_lobby(id, {});
}

QCoro::Task<void> GameClient::host_game(bool wait_for_opponent) {
  if (refuse_while_busy(QStringLiteral("host_game"))) co_return;
  QPointer<GameClient> self(this);
  const BusyHold hold(this);

  if (!wait_for_opponent) auto_ready = true;
  const QVariantMap created = co_await create_lobby(QStringLiteral("casual"), {});
  if (!self || created.isEmpty() || wait_for_opponent) co_return;
  const QString id = _game_id;
  const QVariantMap guest = co_await register_guest();
  if (!self || guest.isEmpty()) co_return;
  const QString guest_token = Rec::text(guest, K::TOKEN);
  const QVariantMap seated = co_await _post_json(QStringLiteral("/api/games/%1/join").arg(id), {}, guest_token);
  if (!self || seated.isEmpty()) co_return;
  QVariantMap ready;
  ready.insert(K::READY, true);
  co_await _post_json(QStringLiteral("/api/games/%1/ready").arg(id), ready, guest_token);
}

QVariantMap GameClient::my_seat() const { return LobbyView(_lobby).seat_of(_player_id).record(); }

// Live connection ----------------------------------------------------------------

bool GameClient::is_joined() const { return _socket->is_open() && !_game_id.isEmpty() && !_team.isEmpty(); }

bool GameClient::holds_game() const { return !_game_id.isEmpty() && (!_team.isEmpty() || !_lobby.isEmpty()); }

QString GameClient::opponent_team() const {
  if (_team == K::BLUE) return K::RED;
  if (_team == K::RED) return K::BLUE;
  return {};
}

double GameClient::grace_left(const QString& seat_team) const {
  if (!_presence.contains(seat_team)) return -1.0;
  const QVariantMap entry = Rec::map(_presence, seat_team);
  const qint64 deadline = Rec::whole(entry, K::DEADLINE_MSEC);
  if (Rec::truth(entry, K::CONNECTED, true) || deadline <= 0) return -1.0;
  return qMax(0.0, double(deadline - Clock::now()) / 1000.0);
}

bool GameClient::opponent_away() const {
  const QString other = opponent_team();
  return !other.isEmpty() && grace_left(other) >= 0.0;
}

double GameClient::own_grace_left() const { return _reconnect->own_grace_left(); }

void GameClient::drop_transport() { _socket->drop_transport(); }

QCoro::Task<void> GameClient::seat(QString id) {
  if (refuse_while_busy(QStringLiteral("seat"))) co_return;
  QPointer<GameClient> self(this);
  const BusyHold hold(this);

  const QString trimmed = id.trimmed();
  if (trimmed.isEmpty()) {
    _fail(NEED_GAME_ID);
    co_return;
  }
  _game_id = trimmed;
  Log::bind({{K::GAME_ID, _game_id}});
  if (!(co_await ensure_session()) || !self) co_return;
  // The game was left or replaced while the session was checked: seating it
  // now would open a connection nobody follows any more.
  if (_game_id != trimmed) co_return;
  _team.clear();
  Log::unbind({K::TEAM});
  _set_status(QStringLiteral("Seating %1…").arg(_game_id));
  open_socket();
}

QCoro::Task<void> GameClient::resume(QString id) {
  if (refuse_while_busy(QStringLiteral("resume"))) co_return;
  disconnect_live();
  auto_ready = false;
  co_await seat(id);
}

void GameClient::open_socket() { _socket->connect_to(host, {{K::TOKEN, _token}, {K::CLIENT_VERSION, app_version}}); }

void GameClient::_enter_lobby(const QVariantMap& record) {
  const QString id = LobbyView(record).game_id();
  if (id.isEmpty()) {
    _fail(NO_GAME_ID);
    return;
  }
  if (id != _game_id) clear_lobby();
  _game_id = id;
  _team.clear();
  _snapshot.clear();
  Log::unbind({K::TEAM});
  Log::bind({{K::GAME_ID, _game_id}});
  _apply_lobby(record);
  if (_socket->is_open())
    send_join();
  else
    open_socket();
}

void GameClient::send_join() {
  _state_version = -1;
  Log::unbind({K::STATE_VERSION});
  _in_lobby_room = false;
  const QString id = _game_id;
  QPointer<GameClient> self(this);
  _socket->emit_event(QStringLiteral("join_game"), QVariantMap{{K::GAME_ID, id}}, [self, id](const QVariant& payload) {
    // An answer for a game this client has since moved away from is stale.
    if (self && self->_game_id == id) self->_on_join_ack(payload);
  });
  // A rejoin the server accepts but never answers must not hold the player
  // past the time the seat is kept.
  if (_socket->is_open()) _reconnect->join_sent();
}

QString GameClient::ack_error(const QVariant& payload) const {
  const QVariant error = Rec::map(payload).value(K::ERROR);
  if (Rec::is_null(error)) return {};
  if (Rec::is_text(error)) return scrubbed(error.toString());
  // A server that sends something else than a text still refused: a record
  // may carry the text under its own key, anything but an empty or false
  // value counts as a refusal without words.
  if (Rec::is_truth(error)) return error.toBool() ? REFUSED_WITHOUT_TEXT : QString();
  if (Rec::is_map(error)) {
    const QVariantMap record = error.toMap();
    if (record.isEmpty()) return {};
    for (const QString& key : {K::MESSAGE, K::DETAIL}) {
      const QString text = Rec::text(record, key);
      if (!text.isEmpty()) return scrubbed(text);
    }
    return REFUSED_WITHOUT_TEXT;
  }
  if (Rec::is_list(error) && error.toList().isEmpty()) return {};
  return REFUSED_WITHOUT_TEXT;
}

void GameClient::_on_join_ack(const QVariant& payload) {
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
    lost_in_lobby = _reconnect->lost_in_lobby();
    end_reconnect();
  }
  if (!error.isEmpty()) {
    _net.warn(QStringLiteral("join_game for %1 failed: %2").arg(_game_id, error), {{K::REASON, error}});
    _fail(error);
    // A lobby that no longer takes this player: nothing left to follow.
    if (!for_match && _team.isEmpty() && LobbyView(_lobby).is_waiting()) disconnect_live();
    return;
  }
  if (Rec::text(ack, K::STATUS) == K::LOBBY) {
    _team.clear();
    _in_lobby_room = true;
    Log::unbind({K::TEAM});
    _apply_lobby(Rec::map(ack, K::LOBBY));
    return;
  }
  // The match began while the connection was down.
  if (lost_in_lobby && _team.isEmpty()) emit match_started(_game_id);
  _team = Rec::text(ack, K::TEAM, _team);
  Log::bind({{K::GAME_ID, _game_id}, {K::TEAM, _team}});
  _opponent = Rec::map(ack, K::OPPONENT);
  ++_join_serial;
  const bool applied =
      _apply_game_state(ack.contains(K::GAME_STATE) ? ack.value(K::GAME_STATE) : QVariant(QVariantMap{}));
  // Screens redraw on a join even when the answer brought nothing newer.
  if (!applied && !_snapshot.isEmpty()) emit snapshot_changed();
  _net.info(QStringLiteral("Joined %1 as %2").arg(_game_id, _team), {{K::EVENT, QStringLiteral("joined")},
                                                                     {K::GAME_ID, _game_id},
                                                                     {K::TEAM, _team},
                                                                     {QStringLiteral("join_serial"), _join_serial}});
  emit joined();
  _set_status(QStringLiteral("Live %1  %2").arg(_team, _game_id));
}

bool GameClient::_apply_game_state(const QVariant& value) {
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
  const QString phase = Rec::text(state, K::PHASE);
  _net.debug(QStringLiteral("Applied snapshot v%1 (%2)").arg(_state_version).arg(phase),
             {{K::EVENT, QStringLiteral("snapshot_applied")}, {K::STATE_VERSION, _state_version}, {K::PHASE, phase}});
  emit snapshot_changed();
  return true;
}

void GameClient::_on_server_event(const QString& event_name, const QVariant& data) {
  const QVariantMap record = Rec::map(data);
  const QVariant inner = record.contains(K::ACTION_DATA) ? record.value(K::ACTION_DATA) : data;
  if (!Rec::is_map(inner)) {
    // The end of a lobby reads nothing of its data, and a server may send it
    // with none; every other event needs a record.
    if (event_name == QLatin1String("game_cancelled")) on_game_cancelled();
    return;
  }
  const QVariantMap payload = inner.toMap();
  if (payload.contains(K::GAME_STATE)) _apply_game_state(payload.value(K::GAME_STATE));
  if (event_name == QLatin1String("presence"))
    _apply_presence_event(payload);
  else if (event_name == QLatin1String("lobby_state"))
    _apply_lobby(payload);
  else if (event_name == QLatin1String("rematch_state"))
    _apply_rematch(payload);
  else if (event_name == QLatin1String("match_started"))
    on_match_started(payload);
  else if (event_name == QLatin1String("game_cancelled"))
    on_game_cancelled();
}

qint64 GameClient::server_span_msec(const QString& grace_until, const QString& server_time) {
  if (grace_until.isEmpty() || server_time.isEmpty()) return 0;
  qint64 until = 0;
  qint64 now = 0;
  if (!server_seconds(grace_until, &until) || !server_seconds(server_time, &now)) return 0;
  return (until - now) * 1000;
}

void GameClient::_apply_presence_event(const QVariantMap& payload) {
  if (_game_id.isEmpty() || Rec::text(payload, K::GAME_ID) != _game_id) return;
  const bool connected = Rec::truth(payload, K::CONNECTED, true);
  const QString server_time = Rec::text(payload, K::SERVER_TIME);
  const qint64 span = server_span_msec(Rec::text(payload, K::GRACE_UNTIL), server_time);
  // The server's hold on a seat is the best guess for this player's own seat too.
  if (!connected && span > 0) _grace_seconds = double(qRound64(double(span) / 1000.0));
  set_seat_presence(Rec::text(payload, K::TEAM), connected, payload.value(K::GRACE_UNTIL), server_time);
}

void GameClient::set_seat_presence(const QString& seat_team, bool connected, const QVariant& grace_until,
                                   const QString& server_time) {
  if (seat_team != K::BLUE && seat_team != K::RED) return;
  const QString grace = Rec::is_null(grace_until) ? QString() : Rec::text(grace_until);
  if (_presence.contains(seat_team)) {
    const QVariantMap held = Rec::map(_presence, seat_team);
    if (Rec::truth(held, K::CONNECTED) == connected && Rec::text(held, K::GRACE_UNTIL) == grace) return;
  }
  // Measured between two server times, then laid on the local monotonic clock,
  // so a wrong local date cannot move the deadline.
  const qint64 deadline = connected ? 0 : Clock::now() + qMax<qint64>(0, server_span_msec(grace, server_time));
  _presence.insert(seat_team,
                   QVariantMap{{K::CONNECTED, connected}, {K::GRACE_UNTIL, grace}, {K::DEADLINE_MSEC, deadline}});
  const QString how = connected ? QStringLiteral("connected") : QStringLiteral("gone until %1").arg(grace);
  _net.info(
      QStringLiteral("Presence %1 %2").arg(seat_team, how),
      {{K::EVENT, QStringLiteral("presence_changed")}, {QStringLiteral("seat"), seat_team}, {K::CONNECTED, connected}});
  emit presence_changed();
}

void GameClient::clear_presence() {
  if (_presence.isEmpty()) return;
  _presence.clear();
  emit presence_changed();
}

void GameClient::on_match_started(const QVariantMap& payload) {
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
  _set_status(QStringLiteral("Match started, joining…"));
  _match_join = true;
  send_join();
  emit match_started(_game_id);
}

void GameClient::on_game_cancelled() {
  const bool own = _leaving;
  _lobby_log.info(QStringLiteral("Game %1 cancelled").arg(_game_id),
                  {{K::EVENT, QStringLiteral("game_cancelled")}, {K::GAME_ID, _game_id}, {QStringLiteral("own"), own}});
  if (own) {
    clear_lobby();
    return;
  }
  const QVariantMap last = _lobby;
  disconnect_live();
  _set_status(QStringLiteral("Game cancelled"));
  emit lobby_cancelled(last);
}

void GameClient::_apply_lobby(const QVariantMap& record) {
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
  emit lobby_changed();
  if (incoming.is_waiting() && _team.isEmpty()) _set_status(QStringLiteral("Lobby %1").arg(name));
  auto_ready_step(record);
}

void GameClient::auto_ready_step(const QVariantMap& record) {
  const LobbyView view(record);
  if (!auto_ready || !view.is_waiting()) return;
  if (!view.has_guest()) {
    _auto_ready_sent = false;
    return;
  }
  const LobbySeatView mine = LobbyView(_lobby).seat_of(_player_id);
  if (mine.is_empty() || mine.ready() || _auto_ready_sent) return;
  _auto_ready_sent = true;
  send_auto_ready();
}

QCoro::Task<void> GameClient::send_auto_ready() {
  QPointer<GameClient> self(this);
  const QVariantMap answer = co_await set_ready(true);
  if (self && answer.isEmpty()) _auto_ready_sent = false;
}

void GameClient::clear_lobby() {
  _auto_ready_sent = false;
  if (_lobby.isEmpty()) return;
  _lobby.clear();
  emit lobby_changed();
}

void GameClient::_apply_rematch(const QVariantMap& record) {
  const RematchView incoming(record);
  if (_game_id.isEmpty() || incoming.game_id() != _game_id) return;
  if (!_rematch.isEmpty() && incoming.state_version() < RematchView(_rematch).state_version()) return;
  _rematch = record;
  emit rematch_changed();
}

void GameClient::clear_rematch() {
  if (_rematch.isEmpty()) return;
  _rematch.clear();
  emit rematch_changed();
}

void GameClient::send_action(const QString& action_type, const QVariantMap& action_data) {
  if (reconnecting()) {
    _net.debug(QStringLiteral("Action %1 not sent: reconnecting").arg(action_type), {{K::ACTION_TYPE, action_type}});
    return;
  }
  if (!is_joined()) {
    _net.warn(QStringLiteral("Action %1 not sent: not joined").arg(action_type), {{K::ACTION_TYPE, action_type}});
    _fail(NOT_JOINED);
    return;
  }
  _net.debug(QStringLiteral("Sent %1").arg(action_type),
             {{K::EVENT, QStringLiteral("action_sent")}, {K::ACTION_TYPE, action_type}});
  const QVariantMap data{{K::GAME_ID, _game_id}, {K::ACTION_TYPE, action_type}, {K::ACTION_DATA, action_data}};
  QPointer<GameClient> self(this);
  _socket->emit_event(QStringLiteral("game_action"), data, [self, action_type](const QVariant& payload) {
    if (self) self->_on_action_ack(action_type, payload);
  });
}

void GameClient::_on_action_ack(const QString& action_type, const QVariant& payload) {
  const QString error = ack_error(payload);
  if (error.isEmpty()) {
    _last_error.clear();
    emit action_acked(action_type, true);
    return;
  }
  for (const QString& race : RACE_REJECTIONS) {
    if (!error.contains(race)) continue;
    _net.debug(QStringLiteral("Ignored %1 rejection: %2").arg(action_type, error),
               {{K::ACTION_TYPE, action_type}, {K::REASON, error}});
    _last_error.clear();
    emit action_acked(action_type, false);
    return;
  }
  _net.warn(QStringLiteral("Server rejected %1: %2").arg(action_type, error),
            {{K::EVENT, QStringLiteral("action_rejected")}, {K::ACTION_TYPE, action_type}, {K::REASON, error}});
  _fail(error);
  emit action_acked(action_type, false);
}

void GameClient::disconnect_live() {
  stop_reconnect();
  _socket->disconnect_from_server();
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
  Log::unbind(GAME_CONTEXT_KEYS);
  _set_status(QStringLiteral("Offline fixture"));
}

// Socket signals -----------------------------------------------------------------

void GameClient::on_socket_connected() {
  _net.info(QStringLiteral("Socket connected to %1").arg(host),
            {{K::EVENT, QStringLiteral("socket_connected")}, {K::HOST, host}});
  _set_status(QStringLiteral("Socket open, joining room…"));
  send_join();
}

void GameClient::on_socket_disconnected() {
  _net.warn(QStringLiteral("Socket disconnected from %1").arg(host),
            {{K::EVENT, QStringLiteral("socket_disconnected")}, {K::HOST, host}});
  if (reconnecting())
    _reconnect->attempt_failed();
  else if (holds_game())
    start_reconnect();
  else
    _set_status(QStringLiteral("Disconnected"));
}

void GameClient::on_connect_failed(const QString& raw_reason) {
  const QString reason = scrubbed(raw_reason);
  _net.warn(QStringLiteral("Socket connect failed: %1").arg(reason),
            {{K::EVENT, QStringLiteral("socket_connect_failed")}, {K::REASON, reason}, {K::HOST, host}});
  const QVariantMap refusal = _socket->last_refusal;
  const QVariantMap data = Rec::map(refusal, K::DATA);
  if (Rec::truth(data, K::UPGRADE_REQUIRED)) {
    stop_reconnect();
    const QString message = scrubbed(Rec::text(refusal, K::MESSAGE));
    take_upgrade(message.isEmpty() ? reason : message, Rec::text(data, K::DOWNLOAD_URL));
    _fail(reason);
    return;
  }
  if (_socket->last_unreached) emit server_unreached();
  if (reconnecting()) {
    // Decided on the server's own words, before anything was hidden in them.
    for (const QString& refusal_text : SESSION_REFUSALS) {
      if (raw_reason.contains(refusal_text)) {
        give_up(reason);
        return;
      }
    }
    _reconnect->attempt_failed();
    return;
  }
  // The log above keeps the technical reason; the player gets words to act on.
  _fail(_socket->last_unreached ? SERVER_UNREACHED : reason);
}

// Coming back from the background ------------------------------------------------

void GameClient::listen_for_resume() {
  // The application's state is a signal of the GUI application. Looked up by
  // name, it keeps this layer free of the GUI library; a plain core
  // application (tools, most tests) has none, and then nothing is connected.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  const QMetaObject* meta = app->metaObject();
  const int signal_index = meta->indexOfSignal("applicationStateChanged(Qt::ApplicationState)");
  const int slot_index = metaObject()->indexOfSlot("on_application_state(Qt::ApplicationState)");
  if (signal_index < 0 || slot_index < 0) return;
  connect(app, meta->method(signal_index), this, metaObject()->method(slot_index));
}

void GameClient::on_application_state(Qt::ApplicationState state) {
  // Back from the background, not a mere focus change: a live game tries to
  // reconnect at once instead of waiting for its next scheduled attempt.
  const bool away = _app_state == Qt::ApplicationSuspended || _app_state == Qt::ApplicationHidden;
  _app_state = state;
  if (away && state == Qt::ApplicationActive) on_app_resumed();
}

// Reconnect policy -----------------------------------------------------------------

void GameClient::start_reconnect() {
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
  _reconnect->start(lobby_loss, own_deadline, grace_msec);
  _net.warn(QStringLiteral("Connection lost; reconnecting to %1").arg(_game_id),
            {{K::EVENT, QStringLiteral("reconnect_started")},
             {QStringLiteral("lobby"), lobby_loss},
             {QStringLiteral("grace_left_s"), own_grace_left()}});
  _set_status(QStringLiteral("Connection lost. Reconnecting…"));
  emit reconnect_changed();
}

void GameClient::run_attempt() {
  _net.info(QStringLiteral("Reconnect attempt %1").arg(reconnect_attempts()),
            {{K::EVENT, QStringLiteral("reconnect_attempt")}, {QStringLiteral("attempt"), reconnect_attempts()}});
  open_socket();
}

void GameClient::end_reconnect() {
  const int attempts = reconnect_attempts();
  _reconnect->succeed();
  _net.info(QStringLiteral("Reconnected to %1 after %2 attempt(s)").arg(_game_id).arg(attempts),
            {{K::EVENT, QStringLiteral("reconnected")}, {QStringLiteral("attempts"), attempts}});
  emit reconnect_changed();
}

void GameClient::stop_reconnect() {
  if (_reconnect->stop()) emit reconnect_changed();
}

void GameClient::give_up(const QString& message) {
  _net.warn(QStringLiteral("Reconnect gave up: %1").arg(message), {{K::EVENT, QStringLiteral("reconnect_failed")},
                                                                   {K::REASON, message},
                                                                   {QStringLiteral("attempts"), reconnect_attempts()}});
  stop_reconnect();
  disconnect_live();
  emit reconnect_failed(message);
  _fail(message);
}

bool GameClient::on_app_resumed() {
  if (!holds_game()) return false;
  // A connection that died in the background is noticed now, which may start a reconnect.
  _socket->poll_now();
  // An attempt is under way from its connect until its join is answered; an
  // open namespace while reconnecting is one waiting for that answer.
  if (!reconnecting() || _socket->is_connecting() || _socket->is_open()) return false;
  _net.info(QStringLiteral("Back from the background; reconnecting now"),
            {{K::EVENT, QStringLiteral("resume_reconnect")}, {QStringLiteral("attempt"), reconnect_attempts() + 1}});
  _reconnect->attempt_now();
  return true;
}
