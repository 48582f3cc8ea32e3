/*
 * Turns presses on the title's play cards into server requests, and carries each resulting game
 * through to the lobby or the game screen. Quick matches go straight to the lobby, while bot and
 * tutorial starts run through resume_match, which leaves a pending id that the client's joined
 * signal, a refusal or the start timeout later clears. That pending id and the busy marks are
 * shared by the flows as gates, so a second press is dropped while a request is out. The flows are
 * coroutines, so after each await they check that App is still alive before touching members.
 * wire_client has to run before a start, or no signal would complete it.
 */
#include "shell/PlayFlows.h"

#include <QPointer>

#include "account/SignInDrawer.h"
#include "coach/Coach.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "core/log/Log.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "net/GameClient.h"
#include "net/OwnMatchView.h"
#include "online/GamesScreen.h"
#include "shell/App.h"
#include "shell/GamesRouting.h"
#include "shell/HealthWatch.h"
#include "shell/OverlayHost.h"
#include "shell/title/TitleScreen.h"
#include "shell/title/TitleTutorial.h"

namespace {

const Log::Named& app_log() {
  static const Log::Named log(QStringLiteral("app"));
  return log;
}

}  // namespace

// App is the QObject parent and so deletes this object with itself, which is why the coroutines
// below guard on a QPointer to App rather than to this.
PlayFlows::PlayFlows(App& app) : QObject(&app), _app(app) {
  setObjectName(QStringLiteral("PlayFlows"));
  _start_timeout = new Timer(this);
  _start_timeout->setObjectName(QStringLiteral("StartTimeout"));
  connect(_start_timeout, &Timer::timeout, this, &PlayFlows::_on_start_timeout);
}

// Needs the server client to exist already. Meant to run once: a second call would connect the
// signals again and run each handler twice per signal.
void PlayFlows::wire_client() {
  GameClient* client = _app.client();
  connect(client, &GameClient::action_failed, this, &PlayFlows::_on_action_failed);
  connect(client, &GameClient::joined, this, &PlayFlows::_on_joined);
  _routing = new GamesRouting(_app);
}

// ---- Tutorial progress -------------------------------------------------------------------------

void PlayFlows::mark_tutorial(const QString& state) { Coach::mark_tutorial(state); }

// ---- Profile and the player's games ------------------------------------------------------------

void PlayFlows::apply_profile(const PlayerProfileView& new_profile) {
  _profile = new_profile;
  // Without a profile there can be no own games, so the list is emptied too, which also clears the
  // resume cards and closes an open abandon confirm.
  if (_profile.is_empty() && !_my_games.isEmpty()) apply_my_games({});
  if (TitleScreen* title = _app.title()) title->set_profile(_profile);
  if (SignInDrawer* drawer = _app.drawer()) drawer->profile = _profile;
}

// A request can leave the client holding another player than the profile shown here. An empty
// client player is ignored, so this never signs the profile out.
void PlayFlows::adopt_client_player() {
  GameClient* client = _app.client();
  if (client->player_id() != _profile.id() && !client->player().isEmpty())
    apply_profile(PlayerProfileView(client->player()));
}

QCoro::Task<void> PlayFlows::refresh_my_games() {
  if (_profile.is_empty() || _app.upgrade() || !_app._watch->online()) co_return;
  QPointer<App> self(&_app);
  // Each refresh takes the next serial and lands only if it is still the newest. With calls 1 and
  // 2 out, answer 1 arriving last finds the serial at 2 and is dropped.
  const int serial = ++_my_games_serial;
  const QVariant answer = co_await _app.client()->my_games(false);
  if (!self) co_return;
  // A null answer keeps the list as it was, and an answer that arrives after the profile was
  // emptied must not bring the old games back.
  if (answer.isNull() || serial != _my_games_serial || _profile.is_empty()) co_return;
  apply_my_games(NetRecordView::views_of<OwnMatchView>(answer));
}

void PlayFlows::apply_my_games(const QList<OwnMatchView>& games) {
  QList<OwnMatchView> kept;
  for (const OwnMatchView& entry : games)
    if (!entry.game_id().isEmpty()) kept.append(entry);
  _my_games = kept;
  if (TitleScreen* title = _app.title()) {
    title->set_resume(active_online_game(), active_bot_game());
    title->set_resuming_id(_resuming_id);
  }
  if (GamesScreen* browser = _app.games_screen()) {
    browser->apply_mine(_my_games);
    browser->set_resuming(_resuming_id);
  }
  // The confirm asks about one particular game. If the new list no longer has it, there is nothing
  // left to abandon and the panel closes.
  if (_app.abandon_confirm_open()) {
    const QString id = _app._overlays->abandon_game().game_id();
    bool listed = false;
    for (const OwnMatchView& entry : std::as_const(_my_games))
      if (entry.game_id() == id) listed = true;
    if (!listed) _app.close_abandon_confirm();
  }
}

// The first match in list order wins, and a default-constructed view stands for none. The two
// lookups below follow the same rule.
OwnMatchView PlayFlows::active_online_game() const {
  for (const OwnMatchView& game : _my_games)
    if (game.is_active() && !game.opponent_is_bot()) return game;
  return {};
}

OwnMatchView PlayFlows::active_bot_game() const {
  for (const OwnMatchView& game : _my_games)
    if (game.is_active() && game.has_opponent() && game.opponent_is_bot()) return game;
  return {};
}

OwnMatchView PlayFlows::active_game() const {
  for (const OwnMatchView& game : _my_games)
    if (game.is_active()) return game;
  return {};
}

// ---- Title cards -------------------------------------------------------------------------------

void PlayFlows::on_play_pressed() {
  // The empty level is filled in by _start_game from the title's bot level. The returned task is
  // dropped here and in the other card handlers: a QCoro task starts at once and runs on without
  // its handle.
  if (TitleTutorial::settled())
    start_bot_match(QString());
  else
    start_tutorial(1);
}

void PlayFlows::on_vs_pressed() {
  // Without a profile the press opens the sign-in drawer, which is handed the step to take next.
  if (_profile.is_empty())
    _app.open_drawer(QString(), true, QString(), App::NEXT_QUICK);
  else
    quick_match();
}

void PlayFlows::on_lobby_pressed() {
  if (_profile.is_empty())
    _app.open_drawer(QString(), true, QString(), App::NEXT_GAMES);
  else
    _app.show_games();
}

void PlayFlows::on_fight_pressed(const QString& level) {
  if (SettingsStore* store = Keybinds::store()) store->set_value(QStringLiteral("bot_level"), level);
  start_bot_match(level);
}

// The setters below reach only the title that exists when they run, so a newly made title needs
// the whole state pushed at once.
void PlayFlows::push_title_play_state() {
  TitleScreen* title = _app.title();
  if (!title) return;
  title->set_resume(active_online_game(), active_bot_game());
  title->set_play_busy(_bot_busy, _bot_kind);
  title->set_quick_busy(_quick_busy);
  title->set_resuming_id(_resuming_id);
}

void PlayFlows::_set_bot_busy(bool on, const QString& kind) {
  _bot_busy = on;
  // The kind is kept only while busy, so it reads empty whenever the mark is off.
  _bot_kind = on ? kind : QString();
  if (TitleScreen* title = _app.title()) title->set_play_busy(_bot_busy, _bot_kind);
}

void PlayFlows::_set_quick_busy(bool on) {
  _quick_busy = on;
  if (TitleScreen* title = _app.title()) title->set_quick_busy(on);
}

void PlayFlows::_set_resuming_id(const QString& id) {
  _resuming_id = id;
  // Ending a resume also disarms its timeout, so the timer of a finished attempt cannot cut off
  // the next one.
  if (id.isEmpty()) {
    _start_timeout->stop();
    _timed_id.clear();
  }
  if (TitleScreen* title = _app.title()) title->set_resuming_id(id);
  if (GamesScreen* browser = _app.games_screen()) browser->set_resuming(id);
}

// ---- Quick match -------------------------------------------------------------------------------

QCoro::Task<void> PlayFlows::quick_match() {
  if (_joining || _quick_busy || !_resuming_id.isEmpty()) co_return;
  QPointer<App> self(&_app);
  GameClient* client = _app.client();
  // Both marks go up before the first await, so a second press made while the request is out stops
  // at the check above.
  _set_quick_busy(true);
  _joining = true;
  client->auto_ready = false;
  const LobbyView answer(co_await client->quick_play(GamesScreen::MODE_CASUAL, true));
  if (!self) co_return;
  // Released before the answer is looked at, so a refusal frees the cards just as a success does.
  _joining = false;
  _set_quick_busy(false);
  if (answer.is_empty()) {
    // The client leaves a refusal for want of an open game to the caller; the
    // title has no other place to say it, so it says it as a toast.
    if (client->last_error_code() == GameClient::HTTP_NOT_FOUND && !client->last_error().isEmpty() &&
        _app.current_screen() != App::SCREEN_GAME)
      _app.toast(client->last_error());
    co_return;
  }
  const QString game_id = answer.game_id();
  app_log().info(QStringLiteral("Quick match %1").arg(game_id),
                 {{QStringLiteral("event"), QStringLiteral("quick_match")},
                  {QStringLiteral("game_id"), game_id},
                  {QStringLiteral("hosted"), answer.hosted()}});
  adopt_client_player();
  _app.show_lobby(answer);
}

// ---- Bot and tutorial matches ------------------------------------------------------------------

QCoro::Task<void> PlayFlows::start_bot_match(QString level) { co_await _start_game(App::KIND_BOT, level, 0); }

QCoro::Task<void> PlayFlows::start_tutorial(int chapter) {
  co_await _start_game(App::KIND_TUTORIAL, QString(), chapter);
}

// Makes a guest when there is no profile, asks the server for the game, then joins it through
// resume_match. The strings are taken by value because the coroutine outlives the caller's
// arguments once it suspends.
QCoro::Task<void> PlayFlows::_start_game(QString kind, QString level, int chapter) {
  // A quick match or a join already out would leave a second game on the
  // server that this client could not sit in, so those block a start too.
  if (_bot_busy || !_resuming_id.isEmpty() || _joining || _quick_busy) co_return;
  QPointer<App> self(&_app);
  GameClient* client = _app.client();
  const bool bot = kind == App::KIND_BOT;
  if (bot && level.isEmpty()) level = TitleScreen::bot_level();
  _set_bot_busy(true, kind);
  if (_profile.is_empty()) {
    const PlayerProfileView guest(co_await client->start_guest());
    if (!self) co_return;
    if (guest.is_empty()) {
      _set_bot_busy(false);
      co_return;
    }
    apply_profile(guest);
  }
  client->auto_ready = false;
  // Two awaits in one conditional expression are miscompiled by GCC 12 (a
  // temporary is destroyed twice), so each start has its own statement.
  QString game_id;
  if (bot)
    game_id = co_await client->start_bot_game(level);
  else
    game_id = co_await client->start_tutorial_game(chapter);
  if (!self) co_return;
  // An empty id means no game was started, so the busy mark comes off and the cards work again.
  if (game_id.isEmpty()) {
    _set_bot_busy(false);
    co_return;
  }
  if (bot) {
    app_log().info(QStringLiteral("vs Bot %1").arg(game_id), {{QStringLiteral("event"), QStringLiteral("bot_match")},
                                                              {QStringLiteral("game_id"), game_id},
                                                              {QStringLiteral("level"), level}});
  } else {
    app_log().info(QStringLiteral("Tutorial %1").arg(game_id),
                   {{QStringLiteral("event"), QStringLiteral("tutorial_match")}, {QStringLiteral("game_id"), game_id}});
  }
  // resume_match reads just the id and the status, so a view with those two fields is enough to
  // enter a game that is not in the list yet.
  const OwnMatchView entering(QVariantMap{{NetKeys::GAME_ID, game_id}, {NetKeys::STATUS, OwnMatchView::ACTIVE}});
  co_await resume_match(entering);
  if (!self) co_return;
  // If the id is still pending, the join is under way and the mark stays until _on_joined, the
  // timeout or a refusal clears it. Otherwise the attempt is already over and the mark must go
  // now.
  if (_resuming_id != game_id) _set_bot_busy(false);
}

// ---- Resume ------------------------------------------------------------------------------------

QCoro::Task<void> PlayFlows::resume_match(OwnMatchView game) {
  const QString id = game.game_id();
  if (id.isEmpty() || !_resuming_id.isEmpty()) co_return;
  QPointer<App> self(&_app);
  GameClient* client = _app.client();
  _set_resuming_id(id);
  app_log().info(QStringLiteral("Resuming %1").arg(id), {{QStringLiteral("event"), QStringLiteral("resume")},
                                                         {QStringLiteral("game_id"), id},
                                                         {QStringLiteral("status"), game.status()}});
  co_await client->resume(id);
  // The join or a refusal may have settled this resume during the await. Going on would then start
  // a timeout for an attempt that has ended.
  if (!self || _resuming_id != id) co_return;
  if (client->game_id() != id) {
    _set_resuming_id(QString());
    co_return;
  }
  // The clock starts after the client has taken up the game, so the time spent on the request
  // above does not count against the limit.
  _timed_id = id;
  _start_timeout->start(App::START_TIMEOUT_SECONDS);
}

void PlayFlows::_on_joined() {
  // A join that is not the pending resume is left alone here.
  if (_resuming_id.isEmpty() || _app.client()->game_id() != _resuming_id) return;
  _set_resuming_id(QString());
  _set_bot_busy(false);
  if (_app.current_screen() != App::SCREEN_GAME) _app.show_screen(App::SCREEN_GAME);
}

// A resumed game that is still waiting belongs in the lobby, not on the game screen. True tells
// the caller that the lobby was shown and the resume ended, its timeout included.
bool PlayFlows::take_resumed_lobby(const LobbyView& lobby) {
  if (_resuming_id.isEmpty() || lobby.game_id() != _resuming_id || !lobby.is_waiting()) return false;
  _set_resuming_id(QString());
  _app.show_lobby(lobby);
  return true;
}

void PlayFlows::_on_start_timeout() {
  const QString id = _timed_id;
  _timed_id.clear();
  // The timeout counts only if the same game is still pending and the client has not joined.
  if (id.isEmpty() || _resuming_id != id || _app.client()->is_joined()) return;
  // Read before _set_bot_busy(false) below, which empties the kind.
  const QString kind = _bot_busy ? _bot_kind : QStringLiteral("resume");
  app_log().warn(QStringLiteral("Join of %1 timed out").arg(id),
                 {{QStringLiteral("event"), QStringLiteral("start_timed_out")},
                  {QStringLiteral("game_id"), id},
                  {QStringLiteral("kind"), kind}});
  // Cleared before disconnecting, so a signal raised by the disconnect finds no resume pending and
  // is not handled as a second failure.
  _set_resuming_id(QString());
  _app.client()->disconnect_live();
  _set_bot_busy(false);
  const QString& current = _app.current_screen();
  if (current == App::SCREEN_TITLE || current == App::SCREEN_GAMES) {
    _app.toast(App::START_TIMEOUT_TOAST);
    refresh_my_games();
  }
}

void PlayFlows::_on_action_failed(const QString& message) {
  // The refusal of this client's version is on the title's update notice
  // already; a toast of the same words would only cover it.
  const std::optional<UpdateDemand>& upgrade = _app.upgrade();
  const bool update_notice = upgrade && message == upgrade->reason;
  if (_app.current_screen() != App::SCREEN_GAME && !update_notice) _app.toast(message);
  GameClient* client = _app.client();
  // The signal names no game, so a refusal ends the pending resume only when the client is neither
  // joined nor in a lobby room.
  if (!_resuming_id.isEmpty() && !client->is_joined() && !client->in_lobby_room()) {
    _set_resuming_id(QString());
    client->disconnect_live();
    _set_bot_busy(false);
    refresh_my_games();
  }
}

// ---- Open-games count and abandon --------------------------------------------------------------

QCoro::Task<void> PlayFlows::on_count_requested() {
  QPointer<TitleScreen> asked = _app.title();
  if (!asked) co_return;
  if (!_app._watch->online()) {
    // -1 marks the count as unknown while offline, as opposed to 0, which is also used when the
    // answer has no casual count.
    asked->set_open_count(-1);
    co_return;
  }
  QPointer<App> self(&_app);
  const QVariant counts = co_await _app.client()->game_counts();
  // The title may have been closed or replaced during the wait, and the count belongs to the one
  // that asked.
  if (!self || !asked || asked != _app.title() || !Rec::is_map(counts)) co_return;
  asked->set_open_count(int(GameCountsView(counts).count(GamesScreen::MODE_CASUAL).value_or(0)));
}

QCoro::Task<void> PlayFlows::abandon(OwnMatchView game) {
  QPointer<App> self(&_app);
  const QString id = game.game_id();
  _abandon_busy = true;
  const bool ok = co_await _app.client()->abandon(id);
  if (!self) co_return;
  _abandon_busy = false;
  if (ok) {
    app_log().info(QStringLiteral("Abandoned %1").arg(id),
                   {{QStringLiteral("event"), QStringLiteral("abandoned")}, {QStringLiteral("game_id"), id}});
    // The game is taken out locally first, because the refresh below may return early or get no
    // answer. Abandoning A from A and B shows just B at once.
    QList<OwnMatchView> rest;
    for (const OwnMatchView& entry : std::as_const(_my_games))
      if (entry.game_id() != id) rest.append(entry);
    apply_my_games(rest);
  }
  // Runs after a refused abandon as well, so the list follows what the server holds.
  co_await refresh_my_games();
}
