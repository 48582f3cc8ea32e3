#include "net/GameClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include "engine/ConfigFile.h"
#include "engine/Rec.h"
#include "foundation/LaunchArgs.h"
#include "foundation/ProjectSettings.h"
#include "foundation/UserDirs.h"
#include "net/ClockTimer.h"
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

QString GameClient::platform_name() {
#if defined(Q_OS_ANDROID)
  return QStringLiteral("Android");
#elif defined(Q_OS_LINUX)
  return QStringLiteral("Linux");
#elif defined(Q_OS_WIN)
  return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("macOS");
#elif defined(Q_OS_IOS)
  return QStringLiteral("iOS");
#elif defined(Q_OS_FREEBSD) || defined(Q_OS_NETBSD) || defined(Q_OS_OPENBSD)
  return QStringLiteral("BSD");
#else
  return QSysInfo::kernelType();
#endif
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
  request.setRawHeader(PLATFORM_HEADER.toLatin1(), platform_name().toUtf8());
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
  ClockTimer deadline;
  connect(&deadline, &ClockTimer::timeout, reply, [guard] {
    if (guard) guard->abort();
  });
  deadline.start(request_timeout_msec);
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

GameClient::RequestResult GameClient::decode_reply(Method method, const QString& path, int transport_error,
                                                   int status, const QByteArray& bytes) {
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
  if (error == ConfigFile::OK &&
      !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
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

QCoro::Task<QVariantMap> GameClient::create_account(QString email, QString password, QString username,
                                                    QString avatar, QString frame, QString banner) {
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
  const RequestResult r = co_await _request_json(
      GET, QStringLiteral("/api/players/name-available?name=") + encode(name_text), {}, {});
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
  QVariantMap answer;
  if (report) {
    answer = _body_or_fail(r);
    if (answer.isEmpty()) co_return none;
  } else {
    if (!r.ok || !Rec::is_map(r.body)) co_return none;
    answer = r.body.toMap();
  }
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

bool GameClient::refuse_while_busy(const QString& operation) {
  if (!_busy) return false;
  _net.info(QStringLiteral("%1 ignored: a seat operation is under way").arg(operation),
            {{K_EVENT, QStringLiteral("busy_refused")}, {QStringLiteral("operation"), operation}});
  return true;
}

QCoro::Task<void> GameClient::join_game(QString id) {
  if (refuse_while_busy(QStringLiteral("join_game"))) co_return;
  QPointer<GameClient> self(this);
  _busy = true;
  co_await join_lobby(id, {});
  if (self) _busy = false;
}

QCoro::Task<void> GameClient::host_game(bool wait_for_opponent) {
  if (refuse_while_busy(QStringLiteral("host_game"))) co_return;
  QPointer<GameClient> self(this);
  _busy = true;
  // Lowered on every way out of this coroutine.
  struct Lower {
    QPointer<GameClient> c;
    ~Lower() {
      if (c) c->_busy = false;
    }
  } lower{self};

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

bool GameClient::is_joined() const { return _socket->is_open() && !game_id.isEmpty() && !team.isEmpty(); }

void GameClient::_enter_lobby(const QVariantMap& record) {
  const QString id = Rec::text(record, K_GAME_ID);
  if (id.isEmpty()) {
    _fail(QStringLiteral("The server did not return a game id"));
    return;
  }
  if (id != game_id) clear_lobby();
  game_id = id;
  team.clear();
  snapshot.clear();
  Log::unbind({QStringLiteral("team")});
  Log::bind({{K_GAME_ID, game_id}});
  _apply_lobby(record);
  // The live side joins the game's room over Socket.IO from here.
}

void GameClient::_apply_lobby(const QVariantMap& record) {
  const QString id = Rec::text(record, K_GAME_ID);
  if (id.isEmpty() || (!game_id.isEmpty() && id != game_id)) return;
  const QString version_key = QStringLiteral("state_version");
  if (Rec::text(lobby, K_GAME_ID) == id && Rec::is_whole(lobby.value(version_key)) &&
      Rec::is_whole(record.value(version_key)) &&
      Rec::whole(record, version_key) < Rec::whole(lobby, version_key))
    return;
  lobby = record;
  const QString code = Rec::text(record, QStringLiteral("code"));
  const QString name = code.isEmpty() ? id : code;
  const QString status = Rec::text(record, QStringLiteral("status"));
  const QVariant version = record.value(version_key);
  _lobby_log.info(QStringLiteral("Lobby %1 is %2").arg(name, status),
                  {{K_EVENT, QStringLiteral("lobby_changed")},
                   {QStringLiteral("lobby_status"), status},
                   {QStringLiteral("lobby_version"), Rec::is_whole(version) ? version : QVariant::fromValue(nullptr)},
                   {QStringLiteral("has_guest"), Rec::is_map(record.value(QStringLiteral("guest")))}});
  emit lobby_changed();
  if (status == QLatin1String("waiting") && team.isEmpty()) _set_status(QStringLiteral("Lobby %1").arg(name));
}

void GameClient::clear_lobby() {
  if (lobby.isEmpty()) return;
  lobby.clear();
  emit lobby_changed();
}

void GameClient::_apply_rematch(const QVariantMap& record) {
  if (game_id.isEmpty() || Rec::text(record, K_GAME_ID) != game_id) return;
  const QString version_key = QStringLiteral("state_version");
  if (!rematch.isEmpty() && Rec::whole(record, version_key) < Rec::whole(rematch, version_key)) return;
  rematch = record;
  emit rematch_changed();
}

void GameClient::clear_rematch() {
  if (rematch.isEmpty()) return;
  rematch.clear();
  emit rematch_changed();
}

void GameClient::disconnect_live() {
  _socket->disconnect_from_server();
  in_lobby_room = false;
  game_id.clear();
  team.clear();
  snapshot.clear();
  state_version = -1;
  opponent.clear();
  if (!presence.isEmpty()) {
    presence.clear();
    emit presence_changed();
  }
  clear_lobby();
  clear_rematch();
  Log::unbind(GAME_CONTEXT_KEYS);
  _set_status(QStringLiteral("Offline fixture"));
}
