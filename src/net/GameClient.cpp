/*
 * Gives the program one object for talking to the game server, passing most calls straight to the
 * parts that the constructor builds and _parts holds. Work done here is choosing the host,
 * comparing versions, the health check, sending suggestions, and watching the application's state
 * so that a return from the background reaches the live seat. The two coroutines written out here
 * take a QPointer to the client before they wait and test it afterwards, because the client may be
 * destroyed in between. Failures come back as values that the caller must inspect.
 */
#include "net/GameClient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaMethod>

#include "core/LaunchArgs.h"
#include "core/ProjectSettings.h"
#include "core/Rec.h"
#include "net/LobbyView.h"
#include "net/NetKeys.h"

namespace {

using K = NetKeys;

// Whole seconds since the epoch of an ISO 8601 date-time text; false when unreadable.
bool server_seconds(const QString& text, qint64* out) {
  // The form with milliseconds is tried first, then the plain one. Any fraction of a second is
  // dropped from the result, and *out is left untouched when neither form reads.
  QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!when.isValid()) when = QDateTime::fromString(text, Qt::ISODate);
  if (!when.isValid()) return false;
  *out = when.toSecsSinceEpoch();
  return true;
}

}  // namespace

// The host and version are read from the settings once, here; a later change of the settings does
// not reach a client that already exists, while set_host() does.
GameClient::GameClient(QObject* parent)
    : LiveMatch(parent),
      host(default_host()),
      app_version(client_version()),
      _app_log(QStringLiteral("app"), this, false) {
  setObjectName(QStringLiteral("GameClient"));
  // Each part may reach the parts built before it while it is built.
  _parts.requests = new ClientRequests(*this);
  _parts.reconnect = new ReconnectPolicy(this);
  _parts.account = new AccountCalls(*this, _parts);
  _parts.games = new GamesCalls(*this, _parts);
  _parts.live = new LiveSeat(*this, _parts);
  // Comes last because a state change ends in on_app_resumed(), which goes through _parts.live.
  listen_for_resume();
}

// Nothing is ended here on purpose. The parts are children, so they are freed
// after QObject has cleared every QPointer to this client; freeing the request
// piece ends the requests still out, and each coroutine waiting on one resumes,
// finds its QPointer to the client empty and returns a failure without
// touching a member.
GameClient::~GameClient() = default;

// Address and version ---------------------------------------------------------

QString GameClient::page_origin() {
  // Only a build hosted by a web page has an origin; this desktop program has none.
  return {};
}

QString GameClient::default_host() {
  const QString origin = page_origin();
  if (LaunchArgs::is_web() && !origin.isEmpty()) return origin;
  // Trimming makes a setting of nothing but blanks count as unset, so FALLBACK_HOST is used
  // instead of an unusable address.
  const QString setting = Rec::text(ProjectSettings::get(SERVER_URL_SETTING)).trimmed();
  if (!setting.isEmpty()) return setting;
  return FALLBACK_HOST;
}

QString GameClient::default_host_source() {
  // The test mirrors the first choice in default_host() and must change along with it. The answer
  // "setting" also covers the case where the setting is blank and FALLBACK_HOST is in use.
  if (LaunchArgs::is_web() && !page_origin().isEmpty()) return QStringLiteral("page_origin");
  return QStringLiteral("setting");
}

QString GameClient::client_version() {
  const QVariant v = ProjectSettings::get(VERSION_SETTING);
  // "0" is a readable version, so a program without a version setting still compares normally: it
  // is below a minimum of "0.1" but not below "0".
  if (!v.isValid() || v.isNull()) return QStringLiteral("0");
  return v.toString();
}

// Splits a dotted version into numbers, so "1.10.2" gives 1, 10, 2. One bad piece voids the whole
// text: "1..2", "1.2-beta" and "v1.2" all give an empty list, which version_below() takes as
// unreadable.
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
    // Digits alone can still overflow: 9223372036854775808 is one above the largest qint64, and
    // such a piece makes the whole version unreadable.
    if (!ok) return {};
    out.append(value);
  }
  return out;
}

// The two unreadable cases differ on purpose in their result: without a readable minimum nothing
// is below it, while an unreadable own version is below every readable minimum. The minimum is
// therefore tested first, and two unreadable texts give false.
bool GameClient::version_below(const QString& have, const QString& minimum) {
  const QList<qint64> need = version_parts(minimum);
  if (need.isEmpty()) return false;
  const QList<qint64> got = version_parts(have);
  if (got.isEmpty()) return true;
  const qsizetype n = qMax(need.size(), got.size());
  // The first differing number decides, and a missing one counts as 0. "1.9" is below "1.10"
  // because 9 < 10 at the second place, while "1.2" and "1.2.0" run through all three places
  // without a difference and are equal.
  for (qsizetype i = 0; i < n; ++i) {
    const qint64 a = i < got.size() ? got[i] : 0;
    const qint64 b = i < need.size() ? need[i] : 0;
    if (a != b) return a < b;
  }
  return false;
}

QString GameClient::games_list_path(const QString& search, const QString& mode) {
  QStringList parts;
  // Each filter is trimmed before it is encoded, and a blank one is left out entirely. With search
  // " ab " and mode "casual" the path becomes /api/games?search=ab&mode=casual; with both blank
  // there is no question mark either.
  if (!search.trimmed().isEmpty()) parts << QStringLiteral("search=") + ClientRequests::encoded(search.trimmed());
  if (!mode.trimmed().isEmpty()) parts << QStringLiteral("mode=") + ClientRequests::encoded(mode.trimmed());
  QString path = QStringLiteral("/api/games");
  if (!parts.isEmpty()) path += QLatin1Char('?') + parts.join(QLatin1Char('&'));
  return path;
}

// Session file ----------------------------------------------------------------

QString GameClient::config_path() const { return _parts.account->config_path(); }
QString GameClient::load_token() const { return _parts.account->load_token(); }
QString GameClient::load_email() const { return _parts.account->load_email(); }
void GameClient::save_token(const QString& value) { _parts.account->save_token(value); }
void GameClient::save_email(const QString& value) { _parts.account->save_email(value); }
void GameClient::use_token(const QString& value) { _parts.account->use_token(value); }

// Session operations -------------------------------------------------------------

QCoro::Task<QVariantMap> GameClient::register_guest() { return _parts.account->register_guest(); }
QCoro::Task<QVariantMap> GameClient::start_guest() { return _parts.account->start_guest(); }
QCoro::Task<bool> GameClient::ensure_session() { return _parts.account->ensure_session(); }
QCoro::Task<QVariantMap> GameClient::load_session() { return _parts.account->load_session(); }

// Not a coroutine itself: it moves its arguments on and hands back the part's own task, so the
// caller awaits AccountCalls directly. The other forwarding calls work the same way.
QCoro::Task<QVariantMap> GameClient::sign_in(QString email, QString password) {
  return _parts.account->sign_in(std::move(email), std::move(password));
}

QCoro::Task<QVariantMap> GameClient::create_account(QString email, QString password, QString username, QString avatar,
                                                    QString frame, QString banner) {
  return _parts.account->create_account(std::move(email), std::move(password), std::move(username), std::move(avatar),
                                        std::move(frame), std::move(banner));
}

QCoro::Task<QVariantMap> GameClient::update_me(QVariantMap changes) {
  return _parts.account->update_me(std::move(changes));
}

QCoro::Task<QVariantMap> GameClient::fetch_me() { return _parts.account->fetch_me(); }
QCoro::Task<bool> GameClient::sign_out() { return _parts.account->sign_out(); }
QCoro::Task<bool> GameClient::delete_account() { return _parts.account->delete_account(); }

// Other API operations ------------------------------------------------------------

QCoro::Task<QVariantMap> GameClient::check_health() {
  QPointer<GameClient> self(this);
  // The last argument is left empty where send_suggestion() passes the session token, so this
  // request carries no token from here.
  const RequestResult r =
      co_await _parts.requests->request_json(ApiRequester::GET, ClientRequests::HEALTH_PATH, {}, {});
  // Filled with the offline answer first, so every outcome returns the same six keys and callers
  // need not test for missing ones.
  QVariantMap health{{K::ONLINE, false},
                     {K::VERSION, QString()},
                     {K::SERVER_VERSION, QString()},
                     {K::RELEASE, false},
                     {K::MIN_CLIENT_VERSION, QString()},
                     {K::DOWNLOAD_URL, QString()}};
  // Online means exactly a 200 answer; another success code still reports offline. The client is
  // tested too, although only local values are used after this point.
  if (!self || !r.ok || r.code != 200) co_return health;
  const QVariantMap answer = Rec::map(r.body);
  health[K::ONLINE] = true;
  for (const QString& key : {K::VERSION, K::SERVER_VERSION, K::MIN_CLIENT_VERSION, K::DOWNLOAD_URL})
    health[key] = Rec::text(answer, key);
  health[K::RELEASE] = Rec::truth(answer, K::RELEASE);
  co_return health;
}

QCoro::Task<QVariantMap> GameClient::check_name(QString name_text) {
  return _parts.account->check_name(std::move(name_text));
}

QCoro::Task<QVariantMap> GameClient::send_suggestion(QVariantMap body) {
  QPointer<GameClient> self(this);
  // Stored before sending, so last_suggestion() also shows a body whose request failed or went to
  // the hook.
  _last_suggestion = body;  // QVariantMap copies are deep for JSON-shaped records
  RequestResult r;
  // The hook answers at once, without suspending, and its result then takes the same path as a
  // server answer, including the log line and the error texts.
  if (suggestion_hook)
    r = suggestion_hook(body);
  else
    r = co_await _parts.requests->request_json(ApiRequester::POST, QStringLiteral("/api/suggestions"), body,
                                               _parts.requests->token());
  // From here on members are used, so a destroyed client must end the call now. The empty record
  // has no OK key, which sets it apart from an ordinary failure.
  if (!self) co_return {};
  const QVariantMap answer = Rec::map(r.body);
  if (r.ok) {
    _app_log.info(QStringLiteral("Suggestion sent"),
                  {{K::EVENT, QStringLiteral("suggestion_sent")}, {K::KIND, Rec::text(body, K::KIND)}});
    // An answer without an id still yields the ID key, holding an explicit null instead of an
    // invalid QVariant.
    const QVariant id = answer.value(K::ID);
    co_return QVariantMap{
        {K::OK, true}, {K::RESULT_CODE, r.code}, {K::ID, id.isValid() ? id : QVariant::fromValue(nullptr)}};
  }
  // The server's text may be shown or logged by the caller, so it passes through the request
  // part's scrubbing first.
  QString detail = _parts.requests->scrubbed(Rec::text(answer, K::DETAIL));
  // The server's own detail wins. Without one, code 0 means that no answer came and gets the fixed
  // text; any other code falls back to the request's error.
  if (detail.isEmpty()) detail = r.code == 0 ? SUGGESTION_UNREACHED : r.error;
  co_return QVariantMap{
      {K::OK, false}, {K::RESULT_CODE, r.code}, {K::FIELD, Rec::text(answer, K::FIELD)}, {K::DETAIL, detail}};
}

QCoro::Task<QVariantMap> GameClient::create_lobby(QString mode, QString password, bool password_step,
                                                  QString turn_timer) {
  return _parts.games->create_lobby(std::move(mode), std::move(password), password_step, std::move(turn_timer));
}

QCoro::Task<QVariantMap> GameClient::join_lobby(QString code_or_id, QString password, bool password_step) {
  return _parts.games->join_lobby(std::move(code_or_id), std::move(password), password_step);
}

QCoro::Task<QVariantMap> GameClient::quick_play(QString mode, bool host_if_none) {
  return _parts.games->quick_play(std::move(mode), host_if_none);
}

QCoro::Task<QVariantMap> GameClient::set_ready(bool value) { return _parts.games->set_ready(value); }
QCoro::Task<bool> GameClient::leave() { return _parts.games->leave(); }
QCoro::Task<bool> GameClient::abandon(QString id) { return _parts.games->abandon(std::move(id)); }
QCoro::Task<QVariantMap> GameClient::request_rematch() { return _parts.games->request_rematch(); }

QCoro::Task<QVariant> GameClient::list_games(QString search, bool report, QString mode) {
  return _parts.games->list_games(std::move(search), report, std::move(mode));
}

QCoro::Task<QVariant> GameClient::game_counts() { return _parts.games->game_counts(); }
QCoro::Task<QVariant> GameClient::my_games(bool report) { return _parts.games->my_games(report); }
QCoro::Task<QString> GameClient::start_bot_game(QString level) {
  return _parts.games->start_bot_game(std::move(level));
}
QCoro::Task<QString> GameClient::start_tutorial_game(int chapter) { return _parts.games->start_tutorial_game(chapter); }
QCoro::Task<void> GameClient::join_game(QString id) { return _parts.games->join_game(std::move(id)); }
QCoro::Task<void> GameClient::host_game(bool wait_for_opponent) { return _parts.games->host_game(wait_for_opponent); }

// Looked up afresh in the current lobby by player id on each call, so a caller should ask again
// after a lobby change and not keep the record.
QVariantMap GameClient::my_seat() const { return LobbyView(lobby()).seat_of(player_id()).record(); }

// Live connection ----------------------------------------------------------------

bool GameClient::is_joined() const { return _parts.live->is_joined(); }
QCoro::Task<void> GameClient::seat(QString id) { return _parts.live->seat(std::move(id)); }
QCoro::Task<void> GameClient::resume(QString id) { return _parts.live->resume(std::move(id)); }

void GameClient::send_action(const QString& action_type, const QVariantMap& action_data) {
  _parts.live->send_action(action_type, action_data);
}

void GameClient::disconnect_live() { _parts.live->disconnect_live(); }
void GameClient::drop_transport() { _parts.live->drop_transport(); }
QString GameClient::opponent_team() const { return _parts.live->opponent_team(); }
double GameClient::grace_left(const QString& seat_team) const { return _parts.live->grace_left(seat_team); }
bool GameClient::opponent_away() const { return _parts.live->opponent_away(); }
// Asked of the reconnect policy, unlike grace_left() above, which the live seat answers.
double GameClient::own_grace_left() const { return _parts.reconnect->own_grace_left(); }
bool GameClient::on_app_resumed() { return _parts.live->on_app_resumed(); }

// Both times come from the server, so an error in this computer's clock cancels out. A grace end
// of 12:00:30 against a server time of 12:00:10 gives 20000. The result is negative when the grace
// end has passed, and 0 may mean either no time left or an unreadable text.
qint64 GameClient::server_span_msec(const QString& grace_until, const QString& server_time) {
  if (grace_until.isEmpty() || server_time.isEmpty()) return 0;
  qint64 until = 0;
  qint64 now = 0;
  if (!server_seconds(grace_until, &until) || !server_seconds(server_time, &now)) return 0;
  // Fractions were dropped before subtracting, so the span is in whole seconds: 30.2 against 10.9
  // gives 20000, not 19300.
  return (until - now) * 1000;
}

// Coming back from the background ------------------------------------------------

void GameClient::listen_for_resume() {
  // The application's state is a signal of the GUI application. Looked up by
  // name, it keeps this layer free of the GUI library; a plain core
  // application (tools, most tests) has none, and then nothing is connected.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  const QMetaObject* meta = app->metaObject();
  // Both lookups match the written signature at run time. Renaming on_application_state(),
  // changing its parameter or taking it out of the slots section still compiles, but the index
  // becomes -1 and returns from the background go unnoticed.
  const int signal_index = meta->indexOfSignal("applicationStateChanged(Qt::ApplicationState)");
  const int slot_index = metaObject()->indexOfSlot("on_application_state(Qt::ApplicationState)");
  if (signal_index < 0 || slot_index < 0) return;
  connect(app, meta->method(signal_index), this, metaObject()->method(slot_index));
}

void GameClient::on_application_state(Qt::ApplicationState state) {
  // Back from the background, not a mere focus change: a live game tries to
  // reconnect at once instead of waiting for its next scheduled attempt.
  const bool away = _app_state == Qt::ApplicationSuspended || _app_state == Qt::ApplicationHidden;
  // The previous state has to be judged before it is overwritten here. Hidden followed by Active
  // calls on_app_resumed(); Inactive followed by Active, a mere change of focus, does not.
  _app_state = state;
  if (away && state == Qt::ApplicationActive) on_app_resumed();
}
