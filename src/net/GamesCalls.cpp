/*
 * Turns lobby and match actions into HTTP requests and feeds the answers to the live seat.
 * Creating, joining and quick play first ensure a session, then share one request path whose last
 * step hands the lobby record to the seat, which opens or reuses its socket. The bot and tutorial
 * starts only return a game id and leave the seat alone. The seat in turn calls the auto-ready
 * step for lobby records it accepts. Failure comes back as an empty map or string, false, or a
 * null value.
 */
#include "net/GamesCalls.h"

#include <QPointer>

#include "core/Rec.h"
#include "net/AccountCalls.h"
#include "net/ClientParts.h"
#include "net/ClientRequests.h"
#include "net/GameClient.h"
#include "net/LiveSeat.h"
#include "net/LobbyView.h"
#include "net/NetKeys.h"

namespace {

using K = NetKeys;
using Result = ClientRequests::Result;

}  // namespace

// Parented to the client, so this object dies with it. That is why the coroutines test a QPointer
// to the client after a wait before they touch any member.
GamesCalls::GamesCalls(GameClient& client, const ClientParts& parts)
    : QObject(&client), _client(client), _parts(parts), _lobby_log(QStringLiteral("lobby"), &client, true) {
  setObjectName(QStringLiteral("GamesCalls"));
}

// `special_status` names one failure status that the caller wants to handle itself: its code, text
// and status line are recorded here without going through `body_or_fail`. Zero switches that
// branch off.
QVariantMap GamesCalls::lobby_step(const Result& result, int special_status) {
  ClientRequests& requests = *_parts.requests;
  if (special_status > 0 && !result.ok && result.code == special_status) {
    requests.set_last_error_code(result.code);
    requests.set_last_error(Rec::is_map(result.body) ? requests.scrubbed(Rec::text(Rec::map(result.body), K::DETAIL))
                                                     : result.error);
    requests.set_status(requests.last_error());
    return {};
  }
  const QVariantMap record = requests.body_or_fail(result);
  if (record.isEmpty()) return {};
  // `enter_lobby` refuses a record without an id too, but returns nothing. Checking first lets the
  // caller get an empty map rather than a record that was not entered.
  if (LobbyView(record).game_id().isEmpty()) {
    requests.fail(GameClient::NO_GAME_ID);
    return {};
  }
  _parts.live->enter_lobby(record);
  return record;
}

// The arguments are taken by value because the coroutine outlives the calling expression;
// references to temporaries would dangle after the first wait.
QCoro::Task<QVariantMap> GamesCalls::lobby_request(QString path, QVariantMap body, int special_status) {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  const Result r = co_await requests.request_json(ApiRequester::POST, path, body, requests.token());
  if (!self) co_return {};
  co_return lobby_step(r, special_status);
}

// With `password_step` set, a bad-request answer takes the special branch of `lobby_step`; without
// it, that answer fails like any other. Empty password and timer are left out of the body.
QCoro::Task<QVariantMap> GamesCalls::create_lobby(QString mode, QString password, bool password_step,
                                                  QString turn_timer) {
  QPointer<GameClient> self(&_client);
  _parts.requests->set_last_error_code(0);
  // The wait is evaluated before `self`, so the test sees whether the client survived it.
  if (!(co_await _parts.account->ensure_session()) || !self) co_return {};
  _parts.requests->set_status(QStringLiteral("Creating game…"));
  QVariantMap body{{K::MODE, mode}};
  if (!password.isEmpty()) body.insert(K::PASSWORD, password);
  if (!turn_timer.isEmpty()) body.insert(K::TURN_TIMER, turn_timer);
  co_return co_await lobby_request(QStringLiteral("/api/games"), body,
                                   password_step ? GameClient::HTTP_BAD_REQUEST : 0);
}

// Blank input fails before the session check, so it sends nothing. An id typed as " abc " is
// joined as "abc", and it is encoded because it becomes part of the path.
QCoro::Task<QVariantMap> GamesCalls::join_lobby(QString code_or_id, QString password, bool password_step) {
  QPointer<GameClient> self(&_client);
  // Cleared at the start, so a failed session step never leaves an older status behind.
  _parts.requests->set_last_error_code(0);
  const QString id = code_or_id.trimmed();
  if (id.isEmpty()) {
    _parts.requests->fail(QStringLiteral("Need a game id to join"));
    co_return {};
  }
  if (!(co_await _parts.account->ensure_session()) || !self) co_return {};
  _parts.requests->set_status(QStringLiteral("Joining %1…").arg(id));
  QVariantMap body;
  if (!password.isEmpty()) body.insert(K::PASSWORD, password);
  co_return co_await lobby_request(QStringLiteral("/api/games/%1/join").arg(ClientRequests::encoded(id)), body,
                                   password_step ? GameClient::HTTP_FORBIDDEN : 0);
}

// Finding no open game is an expected outcome, so not-found is the special status on every call
// here.
QCoro::Task<QVariantMap> GamesCalls::quick_play(QString mode, bool host_if_none) {
  QPointer<GameClient> self(&_client);
  _parts.requests->set_last_error_code(0);
  if (!(co_await _parts.account->ensure_session()) || !self) co_return {};
  _parts.requests->set_status(QStringLiteral("Finding an open game…"));
  QVariantMap body{{K::MODE, mode}};
  if (host_if_none) body.insert(K::HOST, true);
  co_return co_await lobby_request(QStringLiteral("/api/games/quick"), body, GameClient::HTTP_NOT_FOUND);
}

// The record is returned even when `apply_lobby` drops it as older than the lobby already held.
QCoro::Task<QVariantMap> GamesCalls::set_ready(bool value) {
  QPointer<GameClient> self(&_client);
  const QString id = _parts.live->game_id();
  if (id.isEmpty()) {
    _parts.requests->fail(QStringLiteral("Not in a lobby"));
    co_return {};
  }
  QVariantMap body;
  body.insert(K::READY, value);
  const QVariantMap record = co_await _parts.requests->post_json(QStringLiteral("/api/games/%1/ready").arg(id), body);
  if (!self || record.isEmpty()) co_return {};
  _parts.live->apply_lobby(record);
  co_return record;
}

QCoro::Task<bool> GamesCalls::leave() {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  const QString id = _parts.live->game_id();
  if (id.isEmpty()) co_return false;
  // While this is set, a `game_cancelled` event counts as this client's own doing: the seat clears
  // the lobby but emits no `lobby_cancelled`. It must be set before the request, since the event
  // can arrive ahead of the answer.
  _leaving = true;
  const Result r = co_await requests.request_json(ApiRequester::POST, QStringLiteral("/api/games/%1/leave").arg(id), {},
                                                  requests.token());
  if (!self) co_return false;
  _leaving = false;
  // Called only for its failure reporting; a refused leave keeps the seat connected.
  requests.body_or_fail(r);
  if (!(r.ok && Rec::is_map(r.body))) co_return false;
  _parts.live->disconnect_live();
  co_return true;
}

QCoro::Task<bool> GamesCalls::abandon(QString id) {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  const QString trimmed = id.trimmed();
  if (trimmed.isEmpty()) co_return false;
  const Result r = co_await requests.request_json(
      ApiRequester::POST, QStringLiteral("/api/games/%1/leave").arg(ClientRequests::encoded(trimmed)), {},
      requests.token());
  if (!self) co_return false;
  requests.body_or_fail(r);
  if (!(r.ok && Rec::is_map(r.body))) co_return false;
  // Compared after the wait, because the followed game may have changed meanwhile. Giving up some
  // other game must not cut the live one.
  if (trimmed == _parts.live->game_id()) _parts.live->disconnect_live();
  co_return true;
}

QCoro::Task<QVariantMap> GamesCalls::request_rematch() {
  QPointer<GameClient> self(&_client);
  const QString id = _parts.live->game_id();
  if (id.isEmpty()) {
    _parts.requests->fail(QStringLiteral("Not in a game"));
    co_return {};
  }
  const QVariantMap record = co_await _parts.requests->post_json(QStringLiteral("/api/games/%1/rematch").arg(id), {});
  if (!self || record.isEmpty()) co_return {};
  _parts.live->apply_rematch(record);
  co_return record;
}

// A null value means no usable answer, while an empty list means there are no games; callers must
// tell them apart.
QCoro::Task<QVariant> GamesCalls::list_games(QString search, bool report, QString mode) {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  const Result r = co_await requests.request_json(ApiRequester::GET, GameClient::games_list_path(search, mode), {},
                                                  requests.token());
  const QVariant none = QVariant::fromValue(nullptr);
  if (!self) co_return none;
  // Reported or not, only a failure keeps the old counts; an empty record is
  // still an answer and empties them.
  if (report) requests.body_or_fail(r);
  if (!r.ok || !Rec::is_map(r.body)) co_return none;
  const QVariantMap answer = r.body.toMap();
  _list_counts = Rec::map(answer, K::COUNTS);
  const QVariant games = answer.value(K::GAMES);
  co_return Rec::is_list(games) ? games : none;
}

// Sent without a token. No member is touched after the wait, so there is no client guard; code
// added there that uses one needs it.
QCoro::Task<QVariant> GamesCalls::game_counts() {
  const Result r =
      co_await _parts.requests->request_json(ApiRequester::GET, QStringLiteral("/api/games/counts"), {}, {});
  const QVariant counts = Rec::map(r.body).value(K::COUNTS);
  co_return (r.ok && Rec::is_map(counts)) ? counts : QVariant::fromValue(nullptr);
}

// Without a token it answers null at once and does not start a session.
QCoro::Task<QVariant> GamesCalls::my_games(bool report) {
  QPointer<GameClient> self(&_client);
  ClientRequests& requests = *_parts.requests;
  const QVariant none = QVariant::fromValue(nullptr);
  if (requests.token().isEmpty()) co_return none;
  const Result r =
      co_await requests.request_json(ApiRequester::GET, QStringLiteral("/api/games/mine"), {}, requests.token());
  if (!self) co_return none;
  // Stays empty after an unreported failure, so the lookup below finds no list and the result is
  // null.
  QVariantMap answer;
  if (report) {
    answer = requests.body_or_fail(r);
  } else if (r.ok) {
    answer = Rec::map(r.body);
  }
  const QVariant games = answer.value(K::GAMES);
  co_return Rec::is_list(games) ? games : none;
}

// Does not enter the game: the caller gets the id, or an empty string on failure, and has to seat
// it.
QCoro::Task<QString> GamesCalls::start_bot_game(QString level) {
  QPointer<GameClient> self(&_client);
  if (!(co_await _parts.account->ensure_session()) || !self) co_return {};
  _parts.requests->set_status(QStringLiteral("Starting a game against the computer…"));
  QVariantMap body;
  if (!level.isEmpty()) body.insert(K::LEVEL, level);
  const QVariantMap answer = co_await _parts.requests->post_json(QStringLiteral("/api/games/bot"), body);
  if (!self) co_return {};
  const QString id = Rec::text(answer, K::GAME_ID);
  if (!id.isEmpty())
    _lobby_log.info(QStringLiteral("Bot game %1").arg(id),
                    {{K::EVENT, QStringLiteral("bot_game_started")}, {K::GAME_ID, id}});
  co_return id;
}

QCoro::Task<QString> GamesCalls::start_tutorial_game(int chapter) {
  QPointer<GameClient> self(&_client);
  if (!(co_await _parts.account->ensure_session()) || !self) co_return {};
  _parts.requests->set_status(QStringLiteral("Starting the tutorial…"));
  const QVariantMap answer =
      co_await _parts.requests->post_json(QStringLiteral("/api/games/tutorial"), GameClient::tutorial_body(chapter));
  if (!self) co_return {};
  const QString id = Rec::text(answer, K::GAME_ID);
  if (!id.isEmpty())
    _lobby_log.info(QStringLiteral("Tutorial %1").arg(id),
                    {{K::EVENT, QStringLiteral("tutorial_started")}, {K::GAME_ID, id}});
  co_return id;
}

QCoro::Task<void> GamesCalls::join_game(QString id) {
  LiveSeat& live = *_parts.live;
  if (live.refuse_while_busy(QStringLiteral("join_game"))) co_return;
  // Lives in the coroutine frame, so other seat operations are refused until the join has
  // finished.
  const LiveSeat::BusyHold hold(&live);
  co_await join_lobby(id, {}, false);
}

// Without waiting for an opponent, it registers a guest and plays the second seat's join and ready
// calls with that guest's token.
QCoro::Task<void> GamesCalls::host_game(bool wait_for_opponent) {
  LiveSeat& live = *_parts.live;
  if (live.refuse_while_busy(QStringLiteral("host_game"))) co_return;
  QPointer<GameClient> self(&_client);
  const LiveSeat::BusyHold hold(&live);

  // Set before the lobby exists, so that the first record showing the guest already readies the
  // host.
  if (!wait_for_opponent) _client.auto_ready = true;
  const QVariantMap created = co_await create_lobby(QStringLiteral("casual"), {}, false, {});
  if (!self || created.isEmpty() || wait_for_opponent) co_return;
  // Filled in by `enter_lobby` during `create_lobby`.
  const QString id = live.game_id();
  const QVariantMap guest = co_await _parts.account->register_guest();
  if (!self || guest.isEmpty()) co_return;
  const QString guest_token = Rec::text(guest, K::TOKEN);
  const QVariantMap seated =
      co_await _parts.requests->post_json(QStringLiteral("/api/games/%1/join").arg(id), {}, guest_token);
  if (!self || seated.isEmpty()) co_return;
  QVariantMap ready;
  ready.insert(K::READY, true);
  co_await _parts.requests->post_json(QStringLiteral("/api/games/%1/ready").arg(id), ready, guest_token);
}

void GamesCalls::auto_ready_step(const QVariantMap& record) {
  const LobbyView view(record);
  if (!_client.auto_ready || !view.is_waiting()) return;
  // An empty guest seat rearms the step: guest A arrives and one ready is sent, A leaves and the
  // flag drops, guest B arrives and a ready can be sent again.
  if (!view.has_guest()) {
    _auto_ready_sent = false;
    return;
  }
  const LobbySeatView mine = LobbyView(_parts.live->lobby()).seat_of(_parts.account->player_id());
  if (mine.is_empty() || mine.ready() || _auto_ready_sent) return;
  // Set before sending, because the answer runs through `apply_lobby` back into `auto_ready_step`,
  // and further lobby events may come before it. Each would otherwise send another ready.
  _auto_ready_sent = true;
  send_auto_ready();
}

QCoro::Task<void> GamesCalls::send_auto_ready() {
  QPointer<GameClient> self(&_client);
  const QVariantMap answer = co_await set_ready(true);
  // A failed attempt is not repeated here; clearing the flag lets the next lobby record try again.
  if (self && answer.isEmpty()) _auto_ready_sent = false;
}
