/*
 * Handles the player's identity: guest registration, sign-in, account changes and the saved
 * session. The token in use lives in the shared requests object, its saved copy in the session
 * file, and the player record here; adopt_session() and forget_session() change them together.
 * Network calls are coroutines that can outlive the client, so those that touch members after a
 * wait first check a guarded pointer to it. Failed calls return an empty map or false.
 */
#include "net/AccountCalls.h"

#include <QPointer>

#include "core/Rec.h"
#include "net/ClientParts.h"
#include "net/ClientRequests.h"
#include "net/GameClient.h"
#include "net/LiveSeat.h"
#include "net/NetKeys.h"
#include "net/PlayerProfileView.h"

namespace {

using K = NetKeys;
using Result = ClientRequests::Result;

}  // namespace

// The client is the QObject parent, so this object dies with it. That is why the coroutines watch
// the client to learn whether their own members still exist.
AccountCalls::AccountCalls(GameClient& client, const ClientParts& parts)
    : QObject(&client),
      _client(client),
      _parts(parts),
      _session_file(GameClient::CONFIG_SECTION),
      _net(QStringLiteral("net"), &client, true),
      _app_log(QStringLiteral("app"), &client, false) {
  setObjectName(QStringLiteral("AccountCalls"));
}

bool AccountCalls::refuses_token(int status) {
  // These two statuses alone count as a refusal of the token. Any other failure, such as a 500 or
  // no answer, must not cost the player a saved session.
  return status == GameClient::HTTP_UNAUTHORIZED || status == GameClient::HTTP_FORBIDDEN;
}

// Session file ----------------------------------------------------------------

QString AccountCalls::config_path() const { return SessionFile::path_for(_client.profile); }

bool AccountCalls::write_session_key(const QString& key, const QString& value) {
  // The path is worked out from the client's profile at each call, so a changed profile is
  // followed without reopening anything.
  const QString path = config_path();
  QString why;
  if (_session_file.write(path, key, value, &why)) return true;
  _app_log.warn(QStringLiteral("Could not save %1 (%2)").arg(path, why),
                {{QStringLiteral("path"), path}, {K::ERROR, why}});
  return false;
}

QString AccountCalls::load_token() const { return _session_file.read(config_path(), GameClient::CONFIG_KEY); }
QString AccountCalls::load_email() const { return _session_file.read(config_path(), GameClient::CONFIG_EMAIL_KEY); }

void AccountCalls::save_token(const QString& value) {
  // A token given through use_token() is not written to the file, and neither is an email, so the
  // session saved there survives the run.
  if (_token_from_flag) return;
  write_session_key(GameClient::CONFIG_KEY, value);
}

void AccountCalls::save_email(const QString& value) {
  if (_token_from_flag) return;
  write_session_key(GameClient::CONFIG_EMAIL_KEY, value.trimmed());
}

void AccountCalls::use_token(const QString& value) {
  const QString trimmed = value.trimmed();
  // Blank input changes nothing: "  abc " holds "abc", while a string of spaces leaves the current
  // token and the flag as they were.
  if (trimmed.isEmpty()) return;
  _parts.requests->hold_token(trimmed);
  _token_from_flag = true;
}

// Session operations -------------------------------------------------------------

void AccountCalls::set_player(const QVariant& record) {
  // A value that is not a map is ignored and the previous player stays.
  if (!Rec::is_map(record)) return;
  _player = record.toMap();
  // The log context follows the id: a record without one removes the binding, so later lines do
  // not carry the previous player's id.
  _player_id = PlayerProfileView(_player).id();
  if (_player_id.isEmpty())
    Log::unbind({K::PLAYER_ID});
  else
    Log::bind({{K::PLAYER_ID, _player_id}});
}

void AccountCalls::forget_player() {
  _player.clear();
  _player_id.clear();
  Log::unbind({K::PLAYER_ID});
}

void AccountCalls::adopt_session(const QVariantMap& record) {
  ClientRequests& requests = *_parts.requests;
  const QString new_token = Rec::text(record, K::TOKEN);
  // Only a token that is both present and different replaces the session. The live socket is
  // closed before the switch, so it does not stay open from the old session under the new token. A
  // reply with the same token just refreshes the player.
  if (!new_token.isEmpty() && new_token != requests.token()) {
    if (_parts.live->socket_busy()) _parts.live->disconnect_live();
    requests.hold_token(new_token);
    save_token(requests.token());
  }
  // A reply without a player map leaves the held player in place.
  if (Rec::is_map(record.value(K::PLAYER))) set_player(record.value(K::PLAYER));
}

void AccountCalls::forget_session(bool erase_email) {
  _parts.live->disconnect_live();
  _parts.requests->drop_token();
  forget_player();
  // An empty value overwrites the saved token, so the next start finds no session to load. The
  // email is kept unless the caller asks for its removal.
  save_token({});
  if (erase_email) save_email({});
}

void AccountCalls::log_session_loaded() {
  _net.info(QStringLiteral("Session loaded for player %1").arg(_player_id),
            {{K::EVENT, QStringLiteral("session_loaded")}, {K::IS_GUEST, PlayerProfileView(_player).is_guest()}});
}

// Returns the server's record without holding or saving the token; each caller does that, so a
// failed registration leaves the session as it was.
QCoro::Task<QVariantMap> AccountCalls::register_guest() {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  const Result r = co_await requests.request_json(ApiRequester::POST, QStringLiteral("/api/players"), {}, {});
  // The client may have been destroyed during the wait. Then `requests` and the members dangle, so
  // this check has to come before any use of them.
  if (!self) co_return {};
  if (!r.ok) {
    requests.fail(ClientRequests::failure_text(r.error));
    co_return {};
  }
  const QVariantMap record = Rec::map(r.body);
  const QString new_token = Rec::text(record, K::TOKEN);
  // A reply without a token is treated as a failure, because the guest could not be used
  // afterwards.
  if (new_token.isEmpty()) {
    requests.fail(QStringLiteral("Register did not return a token"));
    co_return {};
  }
  requests.note_token(new_token);
  const QString guest_id = PlayerProfileView(record.value(K::PLAYER)).id();
  _net.info(QStringLiteral("Registered guest %1").arg(guest_id),
            {{K::EVENT, QStringLiteral("guest_registered")}, {QStringLiteral("guest_id"), guest_id}});
  co_return record;
}

QCoro::Task<QVariantMap> AccountCalls::start_guest() {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  // A saved session is this player's guest (and maybe an unfinished match):
  // it is tried first, and only the server's refusal of it makes a new guest.
  if (requests.token().isEmpty() && !_token_from_flag) requests.hold_token(load_token());
  // With a token at hand, ensure_session() does all the work, including registering a guest if the
  // token is refused. The direct registration below is reached only when there is none.
  if (!requests.token().isEmpty()) {
    const bool ok = co_await ensure_session();
    if (!self || !ok) co_return {};
    co_return QVariantMap(_player);
  }
  const QVariantMap record = co_await register_guest();
  if (!self || record.isEmpty()) co_return {};
  adopt_session(record);
  // A copy: handed an lvalue, the task's result takes the record by moving
  // it, which would empty the held player.
  co_return QVariantMap(_player);
}

// Ends with a usable session or returns false. It asks the server about the held or saved token
// first and registers a guest only if there is no token or a saved one is refused.
QCoro::Task<bool> AccountCalls::ensure_session() {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  if (requests.token().isEmpty() && !_token_from_flag) requests.hold_token(load_token());
  if (!requests.token().isEmpty()) {
    const Result r =
        co_await requests.request_json(ApiRequester::GET, QStringLiteral("/api/players/me"), {}, requests.token());
    if (!self) co_return false;
    if (r.ok && Rec::is_map(r.body)) {
      set_player(r.body);
      log_session_loaded();
      co_return true;
    }
    // Only the server's own word that the token is no good lets a new guest
    // replace it: without an answer, or on a server error, the saved session
    // stays for the next try.
    if (_token_from_flag || !refuses_token(r.code)) {
      if (r.ok)
        requests.fail(QStringLiteral("Expected a JSON object from %1").arg(r.path));
      else
        requests.fail(ClientRequests::failure_text(r.error));
      co_return false;
    }
    _net.info(QStringLiteral("Saved session got %1; registering a new guest").arg(r.code),
              {{K::EVENT, QStringLiteral("session_replaced")}, {QStringLiteral("code"), r.code}});
    // The refused token leaves memory and file before the registration, so if that fails the next
    // try does not start with it again.
    requests.drop_token();
    save_token({});
  }
  requests.set_status(QStringLiteral("Registering a guest…"));
  const QVariantMap record = co_await register_guest();
  if (!self || record.isEmpty()) co_return false;
  // The token is held before it is saved, because the line below writes whatever the requests
  // object holds.
  requests.hold_token(Rec::text(record, K::TOKEN));
  save_token(requests.token());
  set_player(record.value(K::PLAYER));
  log_session_loaded();
  co_return true;
}

// Restores a session without ever creating a guest. A refusal signs the player out locally; any
// other failure returns an empty map and leaves token and player alone.
QCoro::Task<QVariantMap> AccountCalls::load_session() {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  if (requests.token().isEmpty() && !_token_from_flag) requests.hold_token(load_token());
  if (requests.token().isEmpty()) co_return {};
  const Result r =
      co_await requests.request_json(ApiRequester::GET, QStringLiteral("/api/players/me"), {}, requests.token());
  if (!self) co_return {};
  if (r.ok && Rec::is_map(r.body)) {
    set_player(r.body);
    log_session_loaded();
    co_return QVariantMap(_player);
  }
  if (refuses_token(r.code)) {
    _net.info(QStringLiteral("Saved session got %1; signed out").arg(r.code), {{QStringLiteral("code"), r.code}});
    save_token({});
    requests.drop_token();
    forget_player();
  }
  co_return {};
}

// The strings are taken by value because a coroutine keeps its parameters in its own frame;
// references to a caller's temporaries could dangle after the first wait.
QCoro::Task<QVariantMap> AccountCalls::sign_in(QString email, QString password) {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  const QVariantMap body{{K::EMAIL, email}, {K::PASSWORD, password}};
  const Result r = co_await requests.request_json(ApiRequester::POST, QStringLiteral("/api/sessions"), body, {});
  if (!self) co_return {};
  const QVariantMap record = requests.body_or_fail(r);
  if (record.isEmpty()) co_return {};
  // Nothing held or saved changes until the server has accepted the login, so a wrong password
  // leaves the current session intact.
  adopt_session(record);
  save_email(email);
  co_return QVariantMap(_player);
}

QCoro::Task<QVariantMap> AccountCalls::create_account(QString email, QString password, QString username, QString avatar,
                                                      QString frame, QString banner) {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  QVariantMap body{{K::EMAIL, email}, {K::PASSWORD, password}};
  // Empty profile fields are left out of the body instead of being sent as empty strings.
  if (!username.isEmpty()) body.insert(K::USERNAME, username);
  if (!avatar.isEmpty()) body.insert(K::AVATAR, avatar);
  if (!frame.isEmpty()) body.insert(K::FRAME, frame);
  if (!banner.isEmpty()) body.insert(K::BANNER, banner);
  // Unlike sign_in(), this request carries the token in use, so a current guest session goes along
  // with it.
  const Result r =
      co_await requests.request_json(ApiRequester::POST, QStringLiteral("/api/accounts"), body, requests.token());
  if (!self) co_return {};
  const QVariantMap record = requests.body_or_fail(r);
  if (record.isEmpty()) co_return {};
  adopt_session(record);
  save_email(email);
  co_return QVariantMap(_player);
}

QCoro::Task<QVariantMap> AccountCalls::update_me(QVariantMap changes) {
  QPointer<GameClient> self(&_client);
  const QVariantMap record = co_await _parts.requests->patch_json(QStringLiteral("/api/players/me"), changes);
  if (!self || record.isEmpty()) co_return {};
  // The reply replaces the whole held player and is not merged with it. An empty reply returned
  // earlier and left the player untouched.
  set_player(record);
  co_return record;
}

QCoro::Task<QVariantMap> AccountCalls::fetch_me() {
  QPointer<GameClient> self(&_client);
  const QVariantMap record = co_await _parts.requests->get_json(QStringLiteral("/api/players/me"));
  if (!self || record.isEmpty()) co_return {};
  set_player(record);
  co_return record;
}

QCoro::Task<bool> AccountCalls::sign_out() {
  QPointer<GameClient> self(&_client);
  const bool ok = co_await _parts.requests->delete_path(QStringLiteral("/api/sessions/current"));
  // The local session is forgotten only after the server confirms; on failure the player stays
  // signed in and can try again.
  if (!self || !ok) co_return false;
  forget_session(false);
  co_return true;
}

QCoro::Task<bool> AccountCalls::delete_account() {
  QPointer<GameClient> self(&_client);
  const bool ok = co_await _parts.requests->delete_path(QStringLiteral("/api/players/me"));
  if (!self || !ok) co_return false;
  // Logged before the session is forgotten, while the player's id is still bound to the log
  // context.
  _app_log.info(QStringLiteral("Account deleted"), {{K::EVENT, QStringLiteral("account_deleted")}});
  forget_session(true);
  co_return true;
}

QCoro::Task<QVariantMap> AccountCalls::check_name(QString name_text) {
  // Sent without a token, with the name encoded for the query. A failure is not reported through
  // the requests object; the caller just gets an empty map. No client check follows, since only
  // the local result is used after the wait.
  const Result r = co_await _parts.requests->request_json(
      ApiRequester::GET, QStringLiteral("/api/players/name-available?name=") + ClientRequests::encoded(name_text), {},
      {});
  co_return r.ok ? Rec::map(r.body) : QVariantMap{};
}
