#include "net/GameClient.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include "core/Clock.h"
#include "core/ConfigFile.h"
#include "core/LaunchArgs.h"
#include "core/ProjectSettings.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "core/UserDirs.h"
#include "net/SocketIOClient.h"
#include "net/SocketIOCodec.h"

namespace {

const QString K_DETAIL = QStringLiteral("detail");
const QString K_ERROR = QStringLiteral("error");
const QString K_FIELD = QStringLiteral("field");
const QString K_TOKEN = QStringLiteral("token");
const QString K_PLAYER = QStringLiteral("player");
const QString K_GAME_ID = QStringLiteral("game_id");
const QString K_EVENT = QStringLiteral("event");
const QString K_TEAM = QStringLiteral("team");
const QString K_STATE_VERSION = QStringLiteral("state_version");
const QString K_GAME_STATE = QStringLiteral("game_state");
const QString K_STATUS = QStringLiteral("status");
const QString K_CONNECTED = QStringLiteral("connected");
const QString K_GRACE_UNTIL = QStringLiteral("grace_until");
const QString K_DEADLINE = QStringLiteral("deadline_msec");
const QString K_SERVER_TIME = QStringLiteral("server_time");
const QString K_ACTION_TYPE = QStringLiteral("action_type");
const QString K_ACTION_DATA = QStringLiteral("action_data");
const QString K_REASON = QStringLiteral("reason");
const QString BLUE = QStringLiteral("blue");
const QString RED = QStringLiteral("red");

QString strip_slashes(QString text) {
  while (text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text;
}

QString without_query(const QString& path) {
  const qsizetype q = path.indexOf(QLatin1Char('?'));
  return q < 0 ? path : path.left(q);
}

QString encode(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString config_error_text(ConfigFile::Error error) {
  switch (error) {
    case ConfigFile::OK: return QStringLiteral("ok");
    case ConfigFile::FILE_NOT_FOUND: return QStringLiteral("file not found");
    case ConfigFile::FILE_CANT_OPEN: return QStringLiteral("cannot open the file");
    case ConfigFile::FILE_NOT_TEXT: return QStringLiteral("not a text file");
    case ConfigFile::PARSE_ERROR: return QStringLiteral("parse error");
    case ConfigFile::FILE_CANT_WRITE: return QStringLiteral("cannot write the file");
  }
  return QStringLiteral("error %1").arg(int(error));
}

// A profile name made safe as part of a file name.
QString safe_file_part(const QString& name) {
  static const QString UNSAFE = QStringLiteral("/\\:*?\"<>|");
  QString out = name;
  for (QChar& c : out) {
    if (UNSAFE.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('_');
  }
  return out;
}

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
  _http = new QNetworkAccessManager(this);
  _reconnect_timer = new Timer(this);
  connect(_reconnect_timer, &Timer::timeout, this, [this] { run_attempt(_timer_gen); });
  connect(_socket, &SocketIOClient::connected, this, &GameClient::on_socket_connected);
  connect(_socket, &SocketIOClient::disconnected, this, &GameClient::on_socket_disconnected);
  connect(_socket, &SocketIOClient::connect_failed, this, &GameClient::on_connect_failed);
  connect(_socket, &SocketIOClient::event_received, this, &GameClient::_on_server_event);
}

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

// Request routine ---------------------------------------------------------------

QCoro::Task<GameClient::RequestResult> GameClient::_request_json(Method method, QString path, QVariantMap body,
                                                                 QString bearer) {
  const QUrl url(strip_slashes(host) + path);
  const QString scheme = url.scheme();
  RequestResult result;
  result.path = path;
  result.body = QVariant::fromValue(nullptr);
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    result.error = QStringLiteral("HTTP request failed (%1)")
                       .arg(url.isValid() ? QStringLiteral("unsupported address") : url.errorString());
    log_failure(method, path, result, false);
    co_return result;
  }

  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  request.setRawHeader(VERSION_HEADER.toLatin1(), app_version.toUtf8());
  request.setRawHeader(PLATFORM_HEADER.toLatin1(), LaunchArgs::platform_name().toUtf8());
  if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
  // Redirects could carry the bearer elsewhere; the API never redirects.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  const QByteArray payload = (method == POST || method == PATCH) ? Rec::to_json(body) : QByteArray();
  QNetworkReply* reply = nullptr;
  switch (method) {
    case GET: reply = _http->get(request); break;
    case POST: reply = _http->post(request, payload); break;
    case PATCH: reply = _http->sendCustomRequest(request, "PATCH", payload); break;
    case DELETE: reply = _http->deleteResource(request); break;
  }
  if (!reply) {
    result.error = QStringLiteral("HTTP request failed (%1)").arg(QStringLiteral("no request"));
    log_failure(method, path, result, false);
    co_return result;
  }

  QPointer<GameClient> self(this);
  QPointer<QNetworkReply> guard(reply);
  Timer deadline;
  connect(&deadline, &Timer::timeout, reply, [guard] {
    if (guard) guard->abort();
  });
  deadline.start(request_timeout_msec / 1000.0);
  if (!reply->isFinished()) co_await qCoro(reply).waitForFinished();
  deadline.stop();
  if (!self || !guard) co_return result;

  const QVariant status_attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int transport_error = int(reply->error());
  const int status = status_attr.isValid() ? status_attr.toInt() : 0;
  const QByteArray bytes = status > 0 ? reply->readAll() : QByteArray();
  reply->deleteLater();
  co_return decode_reply(method, path, transport_error, status, bytes);
}

GameClient::RequestResult GameClient::decode_reply(Method method, const QString& path, int transport_error, int status,
                                                   const QByteArray& bytes) {
  RequestResult result;
  result.path = path;
  result.body = QVariant::fromValue(nullptr);
  if (status <= 0) {
    result.error = QStringLiteral("HTTP result %1").arg(transport_error);
    log_failure(method, path, result, false);
    return result;
  }
  result.code = status;
  const QString text = QString::fromUtf8(bytes);
  if (!text.trimmed().isEmpty()) {
    const QVariant parsed = SocketIOCodec::parse_json(text);
    if (parsed.isValid()) result.body = parsed;
  }
  if (status >= 200 && status <= 299) {
    result.ok = true;
    return result;
  }
  const bool is_record = Rec::is_map(result.body);
  const QVariantMap record = Rec::map(result.body);
  QString detail;
  if (is_record) {
    detail = Rec::text(record, K_DETAIL);
    if (detail.isEmpty()) detail = Rec::text(record, K_ERROR);
    if (detail.isEmpty()) detail = text;
  }
  if (status == HTTP_UPGRADE_REQUIRED) {
    result.error = is_record ? detail : SERVER_PROBLEM.arg(status);
    log_failure(method, path, result, is_record);
    take_upgrade(result.error, Rec::text(record, QStringLiteral("download_url")));
    return result;
  }
  // An answer that is not a JSON record (an HTML error page) is not shown raw.
  result.error = is_record ? QStringLiteral("%1 (%2)").arg(detail).arg(status) : SERVER_PROBLEM.arg(status);
  log_failure(method, path, result, is_record);
  return result;
}

void GameClient::log_failure(Method method, const QString& path, const RequestResult& result, bool record_body) {
  const QString clean_path = without_query(path);
  const QString method_name = METHOD_NAMES.value(int(method));
  const QString error = (result.code > 0 && !record_body) ? QStringLiteral("HTTP %1").arg(result.code) : result.error;
  _net.warn(QStringLiteral("%1 %2 failed: %3").arg(method_name, clean_path, error),
            {{K_EVENT, QStringLiteral("rest_failed")},
             {QStringLiteral("method"), method_name},
             {QStringLiteral("path"), clean_path},
             {QStringLiteral("code"), result.code},
             {K_ERROR, error}});
}

void GameClient::take_upgrade(const QString& message, const QString& download_url) {
  upgrade = {{QStringLiteral("message"), message}, {QStringLiteral("download_url"), download_url}};
  _net.warn(QStringLiteral("Client v%1 refused: update required").arg(app_version),
            {{K_EVENT, QStringLiteral("upgrade_required")},
             {QStringLiteral("client_version"), app_version},
             {QStringLiteral("download_url"), download_url}});
  emit upgrade_required(message, download_url);
}

QVariantMap GameClient::_body_or_fail(const RequestResult& result) {
  if (result.ok) {
    last_error_code = 0;
    if (Rec::is_map(result.body)) return result.body.toMap();
    _fail(QStringLiteral("Expected a JSON object from %1").arg(result.path));
    return {};
  }
  last_error_code = result.code;
  const QVariantMap record = Rec::map(result.body);
  const QString field = Rec::text(record, K_FIELD);
  if (!field.isEmpty()) {
    const QString detail = Rec::text(record, K_DETAIL);
    last_error = detail;
    emit field_rejected(field, detail);
    _set_status(detail);
    return {};
  }
  _fail(result.error.isEmpty() ? QStringLiteral("request failed") : result.error);
  return {};
}

QCoro::Task<QVariantMap> GameClient::_post_json(QString path, QVariantMap body, QString bearer) {
  const RequestResult r = co_await _request_json(POST, path, body, bearer.isEmpty() ? token : bearer);
  co_return _body_or_fail(r);
}

QCoro::Task<QVariantMap> GameClient::_get_json(QString path) {
  const RequestResult r = co_await _request_json(GET, path, {}, token);
  co_return _body_or_fail(r);
}

QCoro::Task<QVariantMap> GameClient::_patch_json(QString path, QVariantMap body) {
  const RequestResult r = co_await _request_json(PATCH, path, body, token);
  co_return _body_or_fail(r);
}

QCoro::Task<bool> GameClient::_delete(QString path) {
  const RequestResult r = co_await _request_json(DELETE, path, {}, token);
  if (r.ok) co_return true;
  _fail(r.error.isEmpty() ? QStringLiteral("request failed") : r.error);
  co_return false;
}

void GameClient::_fail(const QString& message) {
  last_error = message;
  emit action_failed(message);
  emit status_changed(message);
}

void GameClient::_set_status(const QString& text) { emit status_changed(text); }

// Session file ----------------------------------------------------------------

QString GameClient::config_path() const {
  const QString name = profile.isEmpty() ? QStringLiteral("duneholme.cfg")
                                         : QStringLiteral("duneholme-%1.cfg").arg(safe_file_part(profile));
  return UserDirs::data_dir() + QLatin1Char('/') + name;
}

QString GameClient::read_session_key(const QString& key) const {
  ConfigFile file;
  if (file.load(config_path()) != ConfigFile::OK) return {};
  return Rec::text(file.value(CONFIG_SECTION, key));
}

bool GameClient::write_session_key(const QString& key, const QString& value) {
  const QString path = config_path();
  ConfigFile file;
  file.load(path);  // a missing or unreadable file starts empty
  if (value.isEmpty())
    file.erase_key(CONFIG_SECTION, key);
  else
    file.set_value(CONFIG_SECTION, key, value);

  // The file holds a bearer token: keep it and its folder to the owner.
  const QString dir = QFileInfo(path).absolutePath();
  QDir().mkpath(dir);
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ConfigFile::Error error = file.save(path);
  if (error == ConfigFile::OK && !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    error = ConfigFile::FILE_CANT_WRITE;
  if (error != ConfigFile::OK) {
    const QString why = config_error_text(error);
    _app_log.warn(QStringLiteral("Could not save %1 (%2)").arg(path, why),
                  {{QStringLiteral("path"), path}, {K_ERROR, why}});
    return false;
  }
  return true;
}

QString GameClient::load_token() const { return read_session_key(CONFIG_KEY); }
QString GameClient::load_email() const { return read_session_key(CONFIG_EMAIL_KEY); }

void GameClient::save_token(const QString& value) {
  if (token_from_flag) return;
  write_session_key(CONFIG_KEY, value);
}

void GameClient::save_email(const QString& value) {
  if (token_from_flag) return;
  write_session_key(CONFIG_EMAIL_KEY, value.trimmed());
}

void GameClient::use_token(const QString& value) {
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty()) return;
  token = trimmed;
  token_from_flag = true;
}

// Session operations -------------------------------------------------------------

void GameClient::_set_player(const QVariant& record) {
  if (!Rec::is_map(record)) return;
  player = record.toMap();
  const QVariant id = player.value(QStringLiteral("id"));
  player_id = Rec::is_text(id) ? id.toString() : (Rec::is_whole(id) ? QString::number(Rec::whole(id)) : QString());
  if (player_id.isEmpty())
    Log::unbind({QStringLiteral("player_id")});
  else
    Log::bind({{QStringLiteral("player_id"), player_id}});
}

void GameClient::_adopt_session(const QVariantMap& record) {
  const QString new_token = Rec::text(record, K_TOKEN);
  if (!new_token.isEmpty() && new_token != token) {
    if (_socket->is_open() || _socket->is_connecting()) disconnect_live();
    token = new_token;
    save_token(token);
  }
  if (Rec::is_map(record.value(K_PLAYER))) _set_player(record.value(K_PLAYER));
}

void GameClient::forget_session(bool erase_email) {
  disconnect_live();
  token.clear();
  player.clear();
  player_id.clear();
  Log::unbind({QStringLiteral("player_id")});
  save_token({});
  if (erase_email) save_email({});
}

void GameClient::log_session_loaded() {
  _net.info(QStringLiteral("Session loaded for player %1").arg(player_id),
            {{K_EVENT, QStringLiteral("session_loaded")},
             {QStringLiteral("is_guest"), Rec::truth(player, QStringLiteral("is_guest"))}});
}

QCoro::Task<QVariantMap> GameClient::register_guest() {
  const RequestResult r = co_await _request_json(POST, QStringLiteral("/api/players"), {}, {});
  if (!r.ok) {
    _fail(r.error.isEmpty() ? QStringLiteral("request failed") : r.error);
    co_return {};
  }
  const QVariantMap record = Rec::map(r.body);
  if (Rec::text(record, K_TOKEN).isEmpty()) {
    _fail(QStringLiteral("Register did not return a token"));
    co_return {};
  }
  const QString guest_id = Rec::text(Rec::map(record, K_PLAYER), QStringLiteral("id"));
  _net.info(QStringLiteral("Registered guest %1").arg(guest_id),
            {{K_EVENT, QStringLiteral("guest_registered")}, {QStringLiteral("guest_id"), guest_id}});
  co_return record;
}

QCoro::Task<QVariantMap> GameClient::start_guest() {
  const QVariantMap record = co_await register_guest();
  if (record.isEmpty()) co_return {};
  _adopt_session(record);
  co_return player;
}

QCoro::Task<bool> GameClient::ensure_session() {
  QPointer<GameClient> self(this);
  if (token.isEmpty() && !token_from_flag) token = load_token();
  if (!token.isEmpty()) {
    const RequestResult r = co_await _request_json(GET, QStringLiteral("/api/players/me"), {}, token);
    if (!self) co_return false;
    if (r.ok && Rec::is_map(r.body)) {
      _set_player(r.body);
      log_session_loaded();
      co_return true;
    }
    if (token_from_flag || r.code != HTTP_UNAUTHORIZED) {
      if (r.ok)
        _fail(QStringLiteral("Expected a JSON object from %1").arg(r.path));
      else
        _fail(r.error.isEmpty() ? QStringLiteral("request failed") : r.error);
      co_return false;
    }
    _net.info(QStringLiteral("Saved session got 401; registering a new guest"),
              {{K_EVENT, QStringLiteral("session_replaced")}, {QStringLiteral("code"), HTTP_UNAUTHORIZED}});
    token.clear();
    save_token({});
  }
  _set_status(QStringLiteral("Registering a guest…"));
  const QVariantMap record = co_await register_guest();
  if (!self || record.isEmpty()) co_return false;
  token = Rec::text(record, K_TOKEN);
  save_token(token);
  _set_player(record.value(K_PLAYER));
  log_session_loaded();
  co_return true;
}

QCoro::Task<QVariantMap> GameClient::load_session() {
  QPointer<GameClient> self(this);
  if (token.isEmpty() && !token_from_flag) token = load_token();
  if (token.isEmpty()) co_return {};
  const RequestResult r = co_await _request_json(GET, QStringLiteral("/api/players/me"), {}, token);
  if (!self) co_return {};
  if (r.ok && Rec::is_map(r.body)) {
    _set_player(r.body);
    log_session_loaded();
    co_return player;
  }
  if (r.code == HTTP_UNAUTHORIZED) {
    _net.info(QStringLiteral("Saved session got 401; signed out"), {{QStringLiteral("code"), HTTP_UNAUTHORIZED}});
    save_token({});
    token.clear();
    player.clear();
    player_id.clear();
    Log::unbind({QStringLiteral("player_id")});
  }
  co_return {};
}

QCoro::Task<QVariantMap> GameClient::sign_in(QString email, QString password) {
  QPointer<GameClient> self(this);
  const QVariantMap body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
  const RequestResult r = co_await _request_json(POST, QStringLiteral("/api/sessions"), body, {});
  if (!self) co_return {};
  const QVariantMap record = _body_or_fail(r);
  if (record.isEmpty()) co_return {};
  _adopt_session(record);
  save_email(email);
  co_return player;
}

QCoro::Task<QVariantMap> GameClient::create_account(QString email, QString password, QString username, QString avatar,
                                                    QString frame, QString banner) {
  QPointer<GameClient> self(this);
  QVariantMap body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
  if (!username.isEmpty()) body.insert(QStringLiteral("username"), username);
  if (!avatar.isEmpty()) body.insert(QStringLiteral("avatar"), avatar);
  if (!frame.isEmpty()) body.insert(QStringLiteral("frame"), frame);
  if (!banner.isEmpty()) body.insert(QStringLiteral("banner"), banner);
  const RequestResult r = co_await _request_json(POST, QStringLiteral("/api/accounts"), body, token);
  if (!self) co_return {};
  const QVariantMap record = _body_or_fail(r);
  if (record.isEmpty()) co_return {};
  _adopt_session(record);
  save_email(email);
  co_return player;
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
  _app_log.info(QStringLiteral("Account deleted"), {{K_EVENT, QStringLiteral("account_deleted")}});
  forget_session(true);
  co_return true;
}

// Other API operations ------------------------------------------------------------

QCoro::Task<QVariantMap> GameClient::check_health() {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(GET, QStringLiteral("/health"), {}, {});
  QVariantMap health{{QStringLiteral("online"), false},
                     {QStringLiteral("version"), QString()},
                     {QStringLiteral("server_version"), QString()},
                     {QStringLiteral("release"), false},
                     {QStringLiteral("min_client_version"), QString()},
                     {QStringLiteral("download_url"), QString()}};
  if (!self || r.code != 200) co_return health;
  const QVariantMap answer = Rec::map(r.body);
  health[QStringLiteral("online")] = true;
  static const QStringList TEXT_KEYS = {QStringLiteral("version"), QStringLiteral("server_version"),
                                        QStringLiteral("min_client_version"), QStringLiteral("download_url")};
  for (const QString& key : TEXT_KEYS) health[key] = Rec::text(answer, key);
  health[QStringLiteral("release")] = Rec::truth(answer, QStringLiteral("release"));
  co_return health;
}

QCoro::Task<QVariantMap> GameClient::check_name(QString name_text) {
  const RequestResult r =
      co_await _request_json(GET, QStringLiteral("/api/players/name-available?name=") + encode(name_text), {}, {});
  co_return r.ok ? Rec::map(r.body) : QVariantMap{};
}

QCoro::Task<QVariantMap> GameClient::send_suggestion(QVariantMap body) {
  QPointer<GameClient> self(this);
  last_suggestion = body;  // QVariantMap copies are deep for JSON-shaped records
  RequestResult r;
  if (suggestion_hook)
    r = suggestion_hook(body);
  else
    r = co_await _request_json(POST, QStringLiteral("/api/suggestions"), body, token);
  if (!self) co_return {};
  const QVariantMap answer = Rec::map(r.body);
  if (r.ok) {
    _app_log.info(QStringLiteral("Suggestion sent"),
                  {{K_EVENT, QStringLiteral("suggestion_sent")},
                   {QStringLiteral("kind"), Rec::text(body, QStringLiteral("kind"))}});
    const QVariant id = answer.value(QStringLiteral("id"));
    co_return QVariantMap{{QStringLiteral("ok"), true},
                          {QStringLiteral("code"), r.code},
                          {QStringLiteral("id"), id.isValid() ? id : QVariant::fromValue(nullptr)}};
  }
  QString detail = Rec::text(answer, K_DETAIL);
  if (detail.isEmpty()) detail = r.code == 0 ? SUGGESTION_UNREACHED : r.error;
  co_return QVariantMap{{QStringLiteral("ok"), false},
                        {QStringLiteral("code"), r.code},
                        {K_FIELD, Rec::text(answer, K_FIELD)},
                        {K_DETAIL, detail}};
}

QVariantMap GameClient::lobby_step(const RequestResult& result, int special_status) {
  if (special_status > 0 && !result.ok && result.code == special_status) {
    last_error_code = result.code;
    last_error = Rec::is_map(result.body) ? Rec::text(Rec::map(result.body), K_DETAIL) : result.error;
    _set_status(last_error);
    return {};
  }
  const QVariantMap record = _body_or_fail(result);
  if (record.isEmpty()) return {};
  if (Rec::text(record, K_GAME_ID).isEmpty()) {
    _fail(QStringLiteral("The server did not return a game id"));
    return {};
  }
  _enter_lobby(record);
  return record;
}

QCoro::Task<QVariantMap> GameClient::lobby_request(QString path, QVariantMap body, int special_status) {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(POST, path, body, token);
  if (!self) co_return {};
  co_return lobby_step(r, special_status);
}

QCoro::Task<QVariantMap> GameClient::create_lobby(QString mode, QString password, bool password_step,
                                                  QString turn_timer) {
  QPointer<GameClient> self(this);
  last_error_code = 0;
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Creating game…"));
  QVariantMap body{{QStringLiteral("mode"), mode}};
  if (!password.isEmpty()) body.insert(QStringLiteral("password"), password);
  if (!turn_timer.isEmpty()) body.insert(QStringLiteral("turn_timer"), turn_timer);
  co_return co_await lobby_request(QStringLiteral("/api/games"), body, password_step ? HTTP_BAD_REQUEST : 0);
}

QCoro::Task<QVariantMap> GameClient::join_lobby(QString code_or_id, QString password, bool password_step) {
  QPointer<GameClient> self(this);
  // Cleared at the start, so a failed session step never leaves an older status behind.
  last_error_code = 0;
  const QString id = code_or_id.trimmed();
  if (id.isEmpty()) {
    _fail(QStringLiteral("Need a game id to join"));
    co_return {};
  }
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Joining %1…").arg(id));
  QVariantMap body;
  if (!password.isEmpty()) body.insert(QStringLiteral("password"), password);
  co_return co_await lobby_request(QStringLiteral("/api/games/%1/join").arg(encode(id)), body,
                                   password_step ? HTTP_FORBIDDEN : 0);
}

QCoro::Task<QVariantMap> GameClient::quick_play(QString mode, bool host_if_none) {
  QPointer<GameClient> self(this);
  last_error_code = 0;
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Finding an open game…"));
  QVariantMap body{{QStringLiteral("mode"), mode}};
  if (host_if_none) body.insert(QStringLiteral("host"), true);
  co_return co_await lobby_request(QStringLiteral("/api/games/quick"), body, HTTP_NOT_FOUND);
}

QCoro::Task<QVariantMap> GameClient::set_ready(bool value) {
  QPointer<GameClient> self(this);
  if (game_id.isEmpty()) {
    _fail(QStringLiteral("Not in a lobby"));
    co_return {};
  }
  QVariantMap body;
  body.insert(QStringLiteral("ready"), value);
  const QVariantMap record = co_await _post_json(QStringLiteral("/api/games/%1/ready").arg(game_id), body);
  if (!self || record.isEmpty()) co_return {};
  _apply_lobby(record);
  co_return record;
}

QCoro::Task<bool> GameClient::leave() {
  QPointer<GameClient> self(this);
  if (game_id.isEmpty()) co_return false;
  _leaving = true;
  const RequestResult r = co_await _request_json(POST, QStringLiteral("/api/games/%1/leave").arg(game_id), {}, token);
  if (!self) co_return false;
  _leaving = false;
  const QVariantMap record = _body_or_fail(r);
  if (!(r.ok && Rec::is_map(r.body))) co_return false;
  Q_UNUSED(record);
  disconnect_live();
  co_return true;
}

QCoro::Task<bool> GameClient::abandon(QString id) {
  QPointer<GameClient> self(this);
  const QString trimmed = id.trimmed();
  if (trimmed.isEmpty()) co_return false;
  const RequestResult r =
      co_await _request_json(POST, QStringLiteral("/api/games/%1/leave").arg(encode(trimmed)), {}, token);
  if (!self) co_return false;
  _body_or_fail(r);
  if (!(r.ok && Rec::is_map(r.body))) co_return false;
  if (trimmed == game_id) disconnect_live();
  co_return true;
}

QCoro::Task<QVariantMap> GameClient::request_rematch() {
  QPointer<GameClient> self(this);
  if (game_id.isEmpty()) {
    _fail(QStringLiteral("Not in a game"));
    co_return {};
  }
  const QVariantMap record = co_await _post_json(QStringLiteral("/api/games/%1/rematch").arg(game_id), {});
  if (!self || record.isEmpty()) co_return {};
  _apply_rematch(record);
  co_return record;
}

QCoro::Task<QVariant> GameClient::list_games(QString search, bool report, QString mode) {
  QPointer<GameClient> self(this);
  const RequestResult r = co_await _request_json(GET, games_list_path(search, mode), {}, token);
  const QVariant none = QVariant::fromValue(nullptr);
  if (!self) co_return none;
  // Reported or not, only a failure keeps the old counts; an empty record is
  // still an answer and empties them.
  if (report) _body_or_fail(r);
  if (!r.ok || !Rec::is_map(r.body)) co_return none;
  const QVariantMap answer = r.body.toMap();
  list_counts = Rec::map(answer, QStringLiteral("counts"));
  const QVariant games = answer.value(QStringLiteral("games"));
  co_return Rec::is_list(games) ? games : none;
}

QCoro::Task<QVariant> GameClient::game_counts() {
  const RequestResult r = co_await _request_json(GET, QStringLiteral("/api/games/counts"), {}, {});
  const QVariant counts = Rec::map(r.body).value(QStringLiteral("counts"));
  co_return (r.ok && Rec::is_map(counts)) ? counts : QVariant::fromValue(nullptr);
}

QCoro::Task<QVariant> GameClient::my_games(bool report) {
  QPointer<GameClient> self(this);
  const QVariant none = QVariant::fromValue(nullptr);
  if (token.isEmpty()) co_return none;
  const RequestResult r = co_await _request_json(GET, QStringLiteral("/api/games/mine"), {}, token);
  if (!self) co_return none;
  QVariantMap answer;
  if (report) {
    answer = _body_or_fail(r);
  } else if (r.ok) {
    answer = Rec::map(r.body);
  }
  const QVariant games = answer.value(QStringLiteral("games"));
  co_return Rec::is_list(games) ? games : none;
}

QCoro::Task<QString> GameClient::start_bot_game(QString level) {
  QPointer<GameClient> self(this);
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Starting a game against the computer…"));
  QVariantMap body;
  if (!level.isEmpty()) body.insert(QStringLiteral("level"), level);
  const QVariantMap answer = co_await _post_json(QStringLiteral("/api/games/bot"), body);
  if (!self) co_return {};
  const QString id = Rec::text(answer, K_GAME_ID);
  if (!id.isEmpty())
    _lobby_log.info(QStringLiteral("Bot game %1").arg(id),
                    {{K_EVENT, QStringLiteral("bot_game_started")}, {K_GAME_ID, id}});
  co_return id;
}

QCoro::Task<QString> GameClient::start_tutorial_game(int chapter) {
  QPointer<GameClient> self(this);
  if (!(co_await ensure_session()) || !self) co_return {};
  _set_status(QStringLiteral("Starting the tutorial…"));
  const QVariantMap answer = co_await _post_json(QStringLiteral("/api/games/tutorial"), tutorial_body(chapter));
  if (!self) co_return {};
  const QString id = Rec::text(answer, K_GAME_ID);
  if (!id.isEmpty())
    _lobby_log.info(QStringLiteral("Tutorial %1").arg(id),
                    {{K_EVENT, QStringLiteral("tutorial_started")}, {K_GAME_ID, id}});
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
            {{K_EVENT, QStringLiteral("busy_refused")}, {QStringLiteral("operation"), operation}});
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
  const QString id = game_id;
  const QVariantMap guest = co_await register_guest();
  if (!self || guest.isEmpty()) co_return;
  const QString guest_token = Rec::text(guest, K_TOKEN);
  const QVariantMap seated = co_await _post_json(QStringLiteral("/api/games/%1/join").arg(id), {}, guest_token);
  if (!self || seated.isEmpty()) co_return;
  QVariantMap ready;
  ready.insert(QStringLiteral("ready"), true);
  co_await _post_json(QStringLiteral("/api/games/%1/ready").arg(id), ready, guest_token);
}

QVariantMap GameClient::my_seat() const {
  for (const char* key : {"host", "guest"}) {
    const QVariantMap seat = Rec::map(lobby, QString::fromLatin1(key));
    if (!seat.isEmpty() && !player_id.isEmpty() && Rec::text(seat, QStringLiteral("player_id")) == player_id)
      return seat;
  }
  return {};
}

// Live connection ----------------------------------------------------------------

namespace {

// The keys of a match state whose type the client relies on. A state where one
// of them has the wrong type is not a state this client can show.
QString bad_state_key(const QVariantMap& state) {
  struct Shape {
    const char* key;
    bool (*ok)(const QVariant&);
  };
  static const Shape SHAPES[] = {
      {"state_version", &Rec::is_whole}, {"phase", &Rec::is_text}, {"server_time", &Rec::is_text},
      {"presence", &Rec::is_map},        {"cards", &Rec::is_list}, {"structures", &Rec::is_map},
  };
  for (const Shape& shape : SHAPES) {
    const QString key = QString::fromLatin1(shape.key);
    const QVariant value = state.value(key);
    if (!Rec::is_null(value) && !shape.ok(value)) return key;
  }
  return {};
}

// Whole seconds since the epoch of an ISO 8601 date-time text; false when unreadable.
bool server_seconds(const QString& text, qint64* out) {
  QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!when.isValid()) when = QDateTime::fromString(text, Qt::ISODate);
  if (!when.isValid()) return false;
  *out = when.toSecsSinceEpoch();
  return true;
}

}  // namespace

bool GameClient::is_joined() const { return _socket->is_open() && !game_id.isEmpty() && !team.isEmpty(); }

bool GameClient::holds_game() const { return !game_id.isEmpty() && (!team.isEmpty() || !lobby.isEmpty()); }

QString GameClient::opponent_team() const {
  if (team == BLUE) return RED;
  if (team == RED) return BLUE;
  return {};
}

double GameClient::grace_left(const QString& seat_team) const {
  if (!presence.contains(seat_team)) return -1.0;
  const QVariantMap entry = Rec::map(presence, seat_team);
  const qint64 deadline = Rec::whole(entry, K_DEADLINE);
  if (Rec::truth(entry, K_CONNECTED, true) || deadline <= 0) return -1.0;
  return qMax(0.0, double(deadline - Clock::now()) / 1000.0);
}

bool GameClient::opponent_away() const {
  const QString other = opponent_team();
  return !other.isEmpty() && grace_left(other) >= 0.0;
}

double GameClient::own_grace_left() const {
  if (!reconnecting || _reconnect_lobby) return -1.0;
  return qMax(0.0, double(_own_grace_deadline - Clock::now()) / 1000.0);
}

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
  game_id = trimmed;
  Log::bind({{K_GAME_ID, game_id}});
  if (!(co_await ensure_session()) || !self) co_return;
  // The game was left or replaced while the session was checked: seating it
  // now would open a connection nobody follows any more.
  if (game_id != trimmed) co_return;
  team.clear();
  Log::unbind({K_TEAM});
  _set_status(QStringLiteral("Seating %1…").arg(game_id));
  open_socket();
}

QCoro::Task<void> GameClient::resume(QString id) {
  if (refuse_while_busy(QStringLiteral("resume"))) co_return;
  disconnect_live();
  auto_ready = false;
  co_await seat(id);
}

void GameClient::open_socket() {
  const QVariantMap auth{{K_TOKEN, token}, {QStringLiteral("client_version"), app_version}};
  _socket->connect_to(host, auth);
}

void GameClient::_enter_lobby(const QVariantMap& record) {
  const QString id = Rec::text(record, K_GAME_ID);
  if (id.isEmpty()) {
    _fail(NO_GAME_ID);
    return;
  }
  if (id != game_id) clear_lobby();
  game_id = id;
  team.clear();
  snapshot.clear();
  Log::unbind({K_TEAM});
  Log::bind({{K_GAME_ID, game_id}});
  _apply_lobby(record);
  if (_socket->is_open())
    send_join();
  else
    open_socket();
}

void GameClient::send_join() {
  state_version = -1;
  Log::unbind({K_STATE_VERSION});
  in_lobby_room = false;
  const QString id = game_id;
  QPointer<GameClient> self(this);
  _socket->emit_event(QStringLiteral("join_game"), QVariantMap{{K_GAME_ID, id}}, [self, id](const QVariant& payload) {
    // An answer for a game this client has since moved away from is stale.
    if (self && self->game_id == id) self->_on_join_ack(payload);
  });
}

void GameClient::_on_join_ack(const QVariant& payload) {
  const QVariantMap ack = Rec::map(payload);
  const bool for_match = _match_join;
  _match_join = false;
  const QString error = Rec::text(ack, K_ERROR);
  bool lost_in_lobby = false;
  if (reconnecting) {
    if (!error.isEmpty()) {
      give_up(error);
      return;
    }
    lost_in_lobby = _reconnect_lobby;
    end_reconnect();
  }
  if (!error.isEmpty()) {
    _net.warn(QStringLiteral("join_game for %1 failed: %2").arg(game_id, error), {{K_REASON, error}});
    _fail(error);
    // A lobby that no longer takes this player: nothing left to follow.
    if (!for_match && team.isEmpty() && Rec::text(lobby, K_STATUS) == QLatin1String("waiting")) disconnect_live();
    return;
  }
  if (Rec::text(ack, K_STATUS) == QLatin1String("lobby")) {
    team.clear();
    in_lobby_room = true;
    Log::unbind({K_TEAM});
    _apply_lobby(Rec::map(ack, QStringLiteral("lobby")));
    return;
  }
  // The match began while the connection was down.
  if (lost_in_lobby && team.isEmpty()) emit match_started(game_id);
  if (ack.contains(K_TEAM)) team = Rec::text(ack, K_TEAM);
  Log::bind({{K_GAME_ID, game_id}, {K_TEAM, team}});
  opponent = Rec::map(ack, QStringLiteral("opponent"));
  ++join_serial;
  const bool applied =
      _apply_game_state(ack.contains(K_GAME_STATE) ? ack.value(K_GAME_STATE) : QVariant(QVariantMap{}));
  // Screens redraw on a join even when the answer brought nothing newer.
  if (!applied && !snapshot.isEmpty()) emit snapshot_changed();
  _net.info(QStringLiteral("Joined %1 as %2").arg(game_id, team), {{K_EVENT, QStringLiteral("joined")},
                                                                   {K_GAME_ID, game_id},
                                                                   {K_TEAM, team},
                                                                   {QStringLiteral("join_serial"), join_serial}});
  emit joined();
  _set_status(QStringLiteral("Live %1  %2").arg(team, game_id));
}

bool GameClient::_apply_game_state(const QVariant& value) {
  const QVariantMap state = Rec::map(value);
  const QString bad_key = Rec::is_map(value) ? bad_state_key(state) : QStringLiteral("(not a record)");
  if (!bad_key.isEmpty()) {
    // Logged once until a good state arrives, so a broken feed does not flood the log.
    if (!_bad_state_logged)
      _net.warn(QStringLiteral("Ignored a malformed match state (%1)").arg(bad_key),
                {{K_EVENT, QStringLiteral("snapshot_malformed")}, {QStringLiteral("key"), bad_key}});
    _bad_state_logged = true;
    return false;
  }
  _bad_state_logged = false;
  if (state.contains(K_STATE_VERSION) && !Rec::is_null(state.value(K_STATE_VERSION))) {
    const qint64 version = Rec::whole(state, K_STATE_VERSION);
    if (version < state_version) {
      _net.info(QStringLiteral("Dropped stale snapshot v%1 (have v%2)").arg(version).arg(state_version),
                {{K_EVENT, QStringLiteral("snapshot_stale")},
                 {QStringLiteral("received_version"), version},
                 {QStringLiteral("current_version"), state_version}});
      return false;
    }
    state_version = version;
    Log::bind({{K_STATE_VERSION, state_version}});
  }
  snapshot = state;
  const QVariantMap seats = Rec::map(state, QStringLiteral("presence"));
  if (!seats.isEmpty()) {
    const QString server_time = Rec::text(state, K_SERVER_TIME);
    for (const QString& seat_team : {BLUE, RED}) {
      if (!seats.contains(seat_team)) continue;
      const QVariantMap entry = Rec::map(seats, seat_team);
      set_seat_presence(seat_team, Rec::truth(entry, K_CONNECTED, true), entry.value(K_GRACE_UNTIL), server_time);
    }
  }
  const QString phase = Rec::text(state, QStringLiteral("phase"));
  _net.debug(QStringLiteral("Applied snapshot v%1 (%2)").arg(state_version).arg(phase),
             {{K_EVENT, QStringLiteral("snapshot_applied")},
              {K_STATE_VERSION, state_version},
              {QStringLiteral("phase"), phase}});
  emit snapshot_changed();
  return true;
}

void GameClient::_on_server_event(const QString& event_name, const QVariant& data) {
  const QVariantMap record = Rec::map(data);
  const QVariant inner = record.contains(K_ACTION_DATA) ? record.value(K_ACTION_DATA) : data;
  if (!Rec::is_map(inner)) {
    // The end of a lobby reads nothing of its data, and a server may send it
    // with none; every other event needs a record.
    if (event_name == QLatin1String("game_cancelled")) on_game_cancelled();
    return;
  }
  const QVariantMap payload = inner.toMap();
  if (payload.contains(K_GAME_STATE)) _apply_game_state(payload.value(K_GAME_STATE));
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
  if (game_id.isEmpty() || Rec::text(payload, K_GAME_ID) != game_id) return;
  const bool connected = Rec::truth(payload, K_CONNECTED, true);
  const QString server_time = Rec::text(payload, K_SERVER_TIME);
  const qint64 span = server_span_msec(Rec::text(payload, K_GRACE_UNTIL), server_time);
  // The server's hold on a seat is the best guess for this player's own seat too.
  if (!connected && span > 0) grace_seconds = double(qRound64(double(span) / 1000.0));
  set_seat_presence(Rec::text(payload, K_TEAM), connected, payload.value(K_GRACE_UNTIL), server_time);
}

void GameClient::set_seat_presence(const QString& seat_team, bool connected, const QVariant& grace_until,
                                   const QString& server_time) {
  if (seat_team != BLUE && seat_team != RED) return;
  const QString grace = Rec::is_null(grace_until) ? QString() : Rec::text(grace_until);
  if (presence.contains(seat_team)) {
    const QVariantMap held = Rec::map(presence, seat_team);
    if (Rec::truth(held, K_CONNECTED) == connected && Rec::text(held, K_GRACE_UNTIL) == grace) return;
  }
  // Measured between two server times, then laid on the local monotonic clock,
  // so a wrong local date cannot move the deadline.
  const qint64 deadline = connected ? 0 : Clock::now() + qMax<qint64>(0, server_span_msec(grace, server_time));
  presence.insert(seat_team, QVariantMap{{K_CONNECTED, connected}, {K_GRACE_UNTIL, grace}, {K_DEADLINE, deadline}});
  const QString how = connected ? QStringLiteral("connected") : QStringLiteral("gone until %1").arg(grace);
  _net.info(
      QStringLiteral("Presence %1 %2").arg(seat_team, how),
      {{K_EVENT, QStringLiteral("presence_changed")}, {QStringLiteral("seat"), seat_team}, {K_CONNECTED, connected}});
  emit presence_changed();
}

void GameClient::clear_presence() {
  if (presence.isEmpty()) return;
  presence.clear();
  emit presence_changed();
}

void GameClient::on_match_started(const QVariantMap& payload) {
  QString started = Rec::text(payload, K_GAME_ID);
  if (started.isEmpty()) started = game_id;
  if (started.isEmpty()) return;
  const bool new_game = started != game_id;
  if (new_game) {
    // Another game starting while this one still waits for players is not ours.
    if (Rec::text(lobby, K_STATUS) == QLatin1String("waiting") && !game_id.isEmpty()) return;
    clear_lobby();
    team.clear();
    opponent.clear();
    clear_presence();
    Log::unbind({K_TEAM});
    game_id = started;
    Log::bind({{K_GAME_ID, game_id}});
    clear_rematch();
  }
  _lobby_log.info(
      QStringLiteral("Match started in %1").arg(game_id),
      {{K_EVENT, QStringLiteral("match_started")}, {K_GAME_ID, game_id}, {QStringLiteral("rematch"), new_game}});
  _set_status(QStringLiteral("Match started, joining…"));
  _match_join = true;
  send_join();
  emit match_started(game_id);
}

void GameClient::on_game_cancelled() {
  const bool own = _leaving;
  _lobby_log.info(QStringLiteral("Game %1 cancelled").arg(game_id),
                  {{K_EVENT, QStringLiteral("game_cancelled")}, {K_GAME_ID, game_id}, {QStringLiteral("own"), own}});
  if (own) {
    clear_lobby();
    return;
  }
  const QVariantMap last = lobby;
  disconnect_live();
  _set_status(QStringLiteral("Game cancelled"));
  emit lobby_cancelled(last);
}

void GameClient::_apply_lobby(const QVariantMap& record) {
  const QString id = Rec::text(record, K_GAME_ID);
  if (id.isEmpty() || (!game_id.isEmpty() && id != game_id)) return;
  if (Rec::text(lobby, K_GAME_ID) == id && Rec::is_whole(lobby.value(K_STATE_VERSION)) &&
      Rec::is_whole(record.value(K_STATE_VERSION)) &&
      Rec::whole(record, K_STATE_VERSION) < Rec::whole(lobby, K_STATE_VERSION))
    return;
  lobby = record;
  const QString code = Rec::text(record, QStringLiteral("code"));
  const QString name = code.isEmpty() ? id : code;
  const QString status = Rec::text(record, K_STATUS);
  const QVariant version = record.value(K_STATE_VERSION);
  _lobby_log.info(QStringLiteral("Lobby %1 is %2").arg(name, status),
                  {{K_EVENT, QStringLiteral("lobby_changed")},
                   {QStringLiteral("lobby_status"), status},
                   {QStringLiteral("lobby_version"), Rec::is_whole(version) ? version : QVariant::fromValue(nullptr)},
                   {QStringLiteral("has_guest"), Rec::is_map(record.value(QStringLiteral("guest")))}});
  emit lobby_changed();
  if (status == QLatin1String("waiting") && team.isEmpty()) _set_status(QStringLiteral("Lobby %1").arg(name));
  auto_ready_step(record);
}

void GameClient::auto_ready_step(const QVariantMap& record) {
  if (!auto_ready || Rec::text(record, K_STATUS) != QLatin1String("waiting")) return;
  if (!Rec::is_map(record.value(QStringLiteral("guest")))) {
    _auto_ready_sent = false;
    return;
  }
  const QVariantMap mine = my_seat();
  if (mine.isEmpty() || Rec::truth(mine, QStringLiteral("ready")) || _auto_ready_sent) return;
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
  if (lobby.isEmpty()) return;
  lobby.clear();
  emit lobby_changed();
}

void GameClient::_apply_rematch(const QVariantMap& record) {
  if (game_id.isEmpty() || Rec::text(record, K_GAME_ID) != game_id) return;
  if (!rematch.isEmpty() && Rec::whole(record, K_STATE_VERSION) < Rec::whole(rematch, K_STATE_VERSION)) return;
  rematch = record;
  emit rematch_changed();
}

void GameClient::clear_rematch() {
  if (rematch.isEmpty()) return;
  rematch.clear();
  emit rematch_changed();
}

void GameClient::send_action(const QString& action_type, const QVariantMap& action_data) {
  if (reconnecting) {
    _net.debug(QStringLiteral("Action %1 not sent: reconnecting").arg(action_type), {{K_ACTION_TYPE, action_type}});
    return;
  }
  if (!is_joined()) {
    _net.warn(QStringLiteral("Action %1 not sent: not joined").arg(action_type), {{K_ACTION_TYPE, action_type}});
    _fail(NOT_JOINED);
    return;
  }
  _net.debug(QStringLiteral("Sent %1").arg(action_type),
             {{K_EVENT, QStringLiteral("action_sent")}, {K_ACTION_TYPE, action_type}});
  const QVariantMap data{{K_GAME_ID, game_id}, {K_ACTION_TYPE, action_type}, {K_ACTION_DATA, action_data}};
  QPointer<GameClient> self(this);
  _socket->emit_event(QStringLiteral("game_action"), data, [self, action_type](const QVariant& payload) {
    if (self) self->_on_action_ack(action_type, payload);
  });
}

void GameClient::_on_action_ack(const QString& action_type, const QVariant& payload) {
  const QString error = Rec::text(Rec::map(payload), K_ERROR);
  if (error.isEmpty()) {
    last_error.clear();
    emit action_acked(action_type, true);
    return;
  }
  for (const QString& race : RACE_REJECTIONS) {
    if (!error.contains(race)) continue;
    _net.debug(QStringLiteral("Ignored %1 rejection: %2").arg(action_type, error),
               {{K_ACTION_TYPE, action_type}, {K_REASON, error}});
    last_error.clear();
    emit action_acked(action_type, false);
    return;
  }
  _net.warn(QStringLiteral("Server rejected %1: %2").arg(action_type, error),
            {{K_EVENT, QStringLiteral("action_rejected")}, {K_ACTION_TYPE, action_type}, {K_REASON, error}});
  _fail(error);
  emit action_acked(action_type, false);
}

void GameClient::disconnect_live() {
  stop_reconnect();
  _socket->disconnect_from_server();
  _match_join = false;
  in_lobby_room = false;
  game_id.clear();
  team.clear();
  snapshot.clear();
  state_version = -1;
  opponent.clear();
  clear_presence();
  clear_lobby();
  clear_rematch();
  Log::unbind(GAME_CONTEXT_KEYS);
  _set_status(QStringLiteral("Offline fixture"));
}

// Socket signals -----------------------------------------------------------------

void GameClient::on_socket_connected() {
  _net.info(QStringLiteral("Socket connected to %1").arg(host),
            {{K_EVENT, QStringLiteral("socket_connected")}, {QStringLiteral("host"), host}});
  _set_status(QStringLiteral("Socket open, joining room…"));
  send_join();
}

void GameClient::on_socket_disconnected() {
  _net.warn(QStringLiteral("Socket disconnected from %1").arg(host),
            {{K_EVENT, QStringLiteral("socket_disconnected")}, {QStringLiteral("host"), host}});
  if (reconnecting)
    schedule_attempt();
  else if (holds_game())
    start_reconnect();
  else
    _set_status(QStringLiteral("Disconnected"));
}

void GameClient::on_connect_failed(const QString& reason) {
  _net.warn(QStringLiteral("Socket connect failed: %1").arg(reason),
            {{K_EVENT, QStringLiteral("socket_connect_failed")}, {K_REASON, reason}, {QStringLiteral("host"), host}});
  const QVariantMap refusal = _socket->last_refusal;
  const QVariantMap data = Rec::map(refusal, QStringLiteral("data"));
  if (Rec::truth(data, QStringLiteral("upgrade_required"))) {
    stop_reconnect();
    const QString message = Rec::text(refusal, QStringLiteral("message"));
    take_upgrade(message.isEmpty() ? reason : message, Rec::text(data, QStringLiteral("download_url")));
    _fail(reason);
    return;
  }
  if (reconnecting) {
    for (const QString& refusal_text : SESSION_REFUSALS) {
      if (reason.contains(refusal_text)) {
        give_up(reason);
        return;
      }
    }
    schedule_attempt();
    return;
  }
  _fail(reason);
}

// Reconnect policy -----------------------------------------------------------------

void GameClient::start_reconnect() {
  ++_reconnect_gen;
  reconnecting = true;
  reconnect_attempts = 0;
  _reconnect_lobby = team.isEmpty();
  const qint64 now = Clock::now();
  const qint64 grace_msec = qRound64(grace_seconds * 1000.0);
  _own_grace_deadline = 0;
  if (!_reconnect_lobby) {
    // A deadline the server already announced for this seat wins over the guess.
    const QVariantMap own = Rec::map(presence, team);
    const qint64 announced = Rec::whole(own, K_DEADLINE);
    const bool gone = presence.contains(team) && !Rec::truth(own, K_CONNECTED, true);
    _own_grace_deadline = (gone && announced > now) ? announced : now + grace_msec;
  }
  const qint64 base = _reconnect_lobby ? now + grace_msec : _own_grace_deadline;
  _reconnect_deadline = base + qRound64(RECONNECT_MARGIN_SECONDS * 1000.0);
  _net.warn(QStringLiteral("Connection lost; reconnecting to %1").arg(game_id),
            {{K_EVENT, QStringLiteral("reconnect_started")},
             {QStringLiteral("lobby"), _reconnect_lobby},
             {QStringLiteral("grace_left_s"), own_grace_left()}});
  _set_status(QStringLiteral("Connection lost. Reconnecting…"));
  emit reconnect_changed();
  schedule_attempt();
}

void GameClient::schedule_attempt() {
  if (!reconnecting) return;
  const double wait =
      reconnect_attempts < RECONNECT_DELAYS.size() ? RECONNECT_DELAYS.at(reconnect_attempts) : RECONNECT_EVERY_SECONDS;
  _timer_gen = _reconnect_gen;
  _reconnect_timer->start(wait);
}

void GameClient::run_attempt(int generation) {
  if (generation != _reconnect_gen || !reconnecting) return;
  if (reconnect_paused) {
    _timer_gen = generation;
    _reconnect_timer->start(RECONNECT_PAUSED_CHECK_MSEC / 1000.0);
    return;
  }
  if (Clock::now() > _reconnect_deadline) {
    give_up(RECONNECT_GAVE_UP);
    return;
  }
  ++reconnect_attempts;
  _net.info(QStringLiteral("Reconnect attempt %1").arg(reconnect_attempts),
            {{K_EVENT, QStringLiteral("reconnect_attempt")}, {QStringLiteral("attempt"), reconnect_attempts}});
  open_socket();
}

void GameClient::end_reconnect() {
  ++_reconnect_gen;
  _reconnect_timer->stop();
  reconnecting = false;
  _net.info(QStringLiteral("Reconnected to %1 after %2 attempt(s)").arg(game_id).arg(reconnect_attempts),
            {{K_EVENT, QStringLiteral("reconnected")}, {QStringLiteral("attempts"), reconnect_attempts}});
  emit reconnect_changed();
}

void GameClient::stop_reconnect() {
  ++_reconnect_gen;
  _reconnect_timer->stop();
  if (!reconnecting) return;
  reconnecting = false;
  emit reconnect_changed();
}

void GameClient::give_up(const QString& message) {
  _net.warn(QStringLiteral("Reconnect gave up: %1").arg(message), {{K_EVENT, QStringLiteral("reconnect_failed")},
                                                                   {K_REASON, message},
                                                                   {QStringLiteral("attempts"), reconnect_attempts}});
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
  if (!reconnecting || _socket->is_connecting() || _socket->is_open()) return false;
  _net.info(QStringLiteral("Back from the background; reconnecting now"),
            {{K_EVENT, QStringLiteral("resume_reconnect")}, {QStringLiteral("attempt"), reconnect_attempts + 1}});
  ++_reconnect_gen;
  run_attempt(_reconnect_gen);
  return true;
}
