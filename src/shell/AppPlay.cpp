// How the shell starts play: the quick match, bot and tutorial matches, the
// resume of a game with its start timeout, the abandon, the player's own
// games and the busy marks the title shows.

#include <QPointer>

#include "core/Rec.h"
#include "core/Timer.h"
#include "core/log/Log.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "net/GameClient.h"
#include "net/OwnMatchView.h"
#include "online/GamesScreen.h"
#include "panels/ResignPanel.h"
#include "shell/App.h"
#include "shell/title/TitleScreen.h"
#include "shell/title/TitleTutorial.h"

namespace {

// The unnamed namespace keeps this function private to its file, so another source file can have
// an app_log of its own without a clash at link time.
const Log::Named& app_log() {
  static const Log::Named log(QStringLiteral("app"));
  return log;
}

}  // namespace

// ---- Tutorial progress -------------------------------------------------------------------------

void App::mark_tutorial(const QString& state) {
  // Without a settings store the progress is simply not recorded.
  SettingsStore* store = Keybinds::store();
  if (!store) return;
  const QString now = store->get_value(TitleTutorial::KEY).toString();
  // Progress never steps back from done to skipped: with TUTORIAL_DONE stored, a call with
  // TUTORIAL_SKIPPED writes nothing. The other way round, from skipped to done, is written. An
  // unchanged state causes no write either.
  if (now == state || (state == TitleTutorial::TUTORIAL_SKIPPED && now == TitleTutorial::TUTORIAL_DONE)) return;
  store->set_value(TitleTutorial::KEY, state);
}

// ---- Profile and the player's games ------------------------------------------------------------

void App::apply_profile(const QVariantMap& new_profile) {
  // The one place that replaces the profile and passes it on to the title and an open drawer. An
  // empty profile also empties the games list, so the title offers no game of a player who is
  // gone.
  _profile = new_profile;
  if (_profile.isEmpty() && !_my_games.isEmpty()) apply_my_games({});
  if (_title) _title->set_profile(_profile);
  if (_drawer) _drawer->profile = _profile;
}

void App::adopt_client_player() {
  // Does nothing while the shell and the client agree on the player. An empty player in the client
  // is ignored, so it cannot wipe the profile the shell holds.
  if (_client->player_id() != Rec::text(_profile, QStringLiteral("id")) && !_client->player().isEmpty())
    apply_profile(_client->player());
}

QCoro::Task<void> App::refresh_my_games() {
  if (_profile.isEmpty() || !_upgrade.isEmpty() || !Rec::truth(_health, QStringLiteral("online"))) co_return;
  QPointer<App> self(this);
  // Each request takes a number and only the latest may deliver. If request 5 goes out while 4 is
  // still waiting, the answer to 4 finds the counter at 5 and is dropped, whichever arrives first.
  const int serial = ++_my_games_serial;
  const QVariant answer = co_await _client->my_games(false);
  if (!self) co_return;
  // A null answer keeps the old list instead of emptying it. The profile is tested again because
  // the account may have been deleted or signed out during the wait.
  if (answer.isNull() || serial != _my_games_serial || _profile.isEmpty()) co_return;
  apply_my_games(Rec::list(answer));
}

void App::apply_my_games(const QVariantList& games) {
  // Entries that are no record or have no game id are left out, so later code can rely on each
  // kept entry having an id. The new list is complete before it replaces the old one.
  QVariantList kept;
  for (const QVariant& entry : games) {
    if (!Rec::is_map(entry)) continue;
    if (OwnMatchView(entry.toMap()).game_id().isEmpty()) continue;
    kept.append(entry);
  }
  _my_games = kept;
  if (_title) {
    _title->set_resume(active_online_game(), active_bot_game());
    _title->set_resuming_id(_resuming_id);
  }
  if (_games) {
    _games->apply_mine(_my_games);
    _games->set_resuming(_resuming_id);
  }
  // An open abandon panel may ask about a game that has just left the list, for example because it
  // ended. The panel is then closed, as there is nothing left to abandon.
  if (abandon_confirm_open()) {
    const QString id = Rec::text(_abandon_game, QStringLiteral("game_id"));
    bool listed = false;
    for (const QVariant& entry : std::as_const(_my_games))
      if (Rec::text(entry.toMap(), QStringLiteral("game_id")) == id) listed = true;
    if (!listed) close_abandon_confirm();
  }
}

// Picks by list order: the first active game whose opponent is not a bot. An empty map means there
// is none.
QVariantMap App::active_online_game() const {
  for (const QVariant& entry : _my_games) {
    const OwnMatchView game(entry.toMap());
    if (game.is_active() && !game.opponent_is_bot()) return entry.toMap();
  }
  return {};
}

// Also asks for an opponent to be present, a test that active_online_game does not make.
QVariantMap App::active_bot_game() const {
  for (const QVariant& entry : _my_games) {
    const OwnMatchView game(entry.toMap());
    if (game.is_active() && game.has_opponent() && game.opponent_is_bot()) return entry.toMap();
  }
  return {};
}

// Takes the first active game of either kind. The abandon panel falls back on it when it is opened
// without a game.
QVariantMap App::active_game() const {
  for (const QVariant& entry : _my_games)
    if (OwnMatchView(entry.toMap()).is_active()) return entry.toMap();
  return {};
}

// ---- Title cards -------------------------------------------------------------------------------

void App::_on_play_pressed() {
  // Until the tutorial counts as settled, the play card leads to its first chapter instead of a
  // bot match.
  if (TitleTutorial::settled())
    start_bot_match();
  else
    start_tutorial(1);
}

// Without a profile the wish is parked in the drawer as NEXT_QUICK, and _on_drawer_finished
// carries it out after sign-in. The lobby card does the same with NEXT_GAMES.
void App::_on_vs_pressed() {
  if (_profile.isEmpty())
    open_drawer(QString(), true, QString(), NEXT_QUICK);
  else
    quick_match();
}

void App::_on_lobby_pressed() {
  if (_profile.isEmpty())
    open_drawer(QString(), true, QString(), NEXT_GAMES);
  else
    show_games();
}

void App::_on_fight_pressed(const QString& level) {
  // The level is saved and also passed on directly, so the chosen match starts even when there is
  // no store.
  if (SettingsStore* store = Keybinds::store()) store->set_value(QStringLiteral("bot_level"), level);
  start_bot_match(level);
}

void App::_push_title_play_state() {
  if (!_title) return;
  // Hands the title the whole play state in one go. The single setters below skip a missing title,
  // so one that appears later has to catch up from the stored fields.
  _title->set_resume(active_online_game(), active_bot_game());
  _title->set_play_busy(_bot_busy, _bot_kind);
  _title->set_quick_busy(_quick_busy);
  _title->set_resuming_id(_resuming_id);
}

void App::_set_bot_busy(bool on, const QString& kind) {
  // The kind is cleared together with the flag; code that wants to report the kind must read it
  // before the flag goes off.
  _bot_busy = on;
  _bot_kind = on ? kind : QString();
  if (_title) _title->set_play_busy(_bot_busy, _bot_kind);
}

void App::_set_quick_busy(bool on) {
  _quick_busy = on;
  if (_title) _title->set_quick_busy(on);
}

void App::_set_resuming_id(const QString& id) {
  _resuming_id = id;
  // An empty id ends the resume, and the start timer must end with it, or it could fire for a game
  // already entered or given up. Setting an id does not start the timer; resume_match does that
  // once the client holds the game.
  if (id.isEmpty()) {
    _start_timeout->stop();
    _timed_id.clear();
  }
  if (_title) _title->set_resuming_id(id);
  if (_games) _games->set_resuming(id);
}

// ---- Quick match -------------------------------------------------------------------------------

QCoro::Task<void> App::quick_match() {
  if (_joining || _quick_busy || !_resuming_id.isEmpty()) co_return;
  QPointer<App> self(this);
  // Both marks go up before the first wait, so a second press returns at the guard above. _joining
  // also holds back a bot or tutorial start.
  _set_quick_busy(true);
  _joining = true;
  _client->auto_ready = false;
  const QVariantMap answer = co_await _client->quick_play(QStringLiteral("casual"), true);
  if (!self) co_return;
  // Both marks come down before the answer is looked at, so a refusal frees the title just as a
  // success does.
  _joining = false;
  _set_quick_busy(false);
  if (answer.isEmpty()) {
    // The client leaves a refusal for want of an open game to the caller; the
    // title has no other place to say it, so it says it as a toast.
    if (_client->last_error_code() == GameClient::HTTP_NOT_FOUND && !_client->last_error().isEmpty() &&
        _current != SCREEN_GAME)
      toast(_client->last_error());
    co_return;
  }
  const QString game_id = Rec::text(answer, QStringLiteral("game_id"));
  app_log().info(QStringLiteral("Quick match %1").arg(game_id),
                 {{QStringLiteral("event"), QStringLiteral("quick_match")},
                  {QStringLiteral("game_id"), game_id},
                  {QStringLiteral("hosted"), Rec::truth(answer, QStringLiteral("hosted"))}});
  // The shell takes over the client's player first, so the lobby opens with the profile that holds
  // the seat.
  adopt_client_player();
  show_lobby(answer);
}

// ---- Bot and tutorial matches ------------------------------------------------------------------

QCoro::Task<void> App::start_bot_match(QString level) { co_await _start_game(KIND_BOT, level, 0); }

QCoro::Task<void> App::start_tutorial(int chapter) { co_await _start_game(KIND_TUTORIAL, QString(), chapter); }

// The strings are taken by value because the coroutine outlives its caller's arguments: after the
// first wait a reference could point at a text that is gone.
QCoro::Task<void> App::_start_game(QString kind, QString level, int chapter) {
  // A quick match or a join already out would leave a second game on the
  // server that this client could not sit in, so those block a start too.
  if (_bot_busy || !_resuming_id.isEmpty() || _joining || _quick_busy) co_return;
  QPointer<App> self(this);
  const bool bot = kind == KIND_BOT;
  if (bot && level.isEmpty()) level = TitleScreen::bot_level();
  _set_bot_busy(true, kind);
  // A player without a profile becomes a guest before any game is asked for. If that fails, the
  // busy mark is taken down again and nothing else has changed.
  if (_profile.isEmpty()) {
    const QVariantMap guest = co_await _client->start_guest();
    if (!self) co_return;
    if (guest.isEmpty()) {
      _set_bot_busy(false);
      co_return;
    }
    apply_profile(guest);
  }
  _client->auto_ready = false;
  // Two awaits in one conditional expression are miscompiled by GCC 12 (a
  // temporary is destroyed twice), so each start has its own statement.
  QString game_id;
  if (bot)
    game_id = co_await _client->start_bot_game(level);
  else
    game_id = co_await _client->start_tutorial_game(chapter);
  if (!self) co_return;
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
  // This short record stands in for a list entry; the id is what resume_match acts on, and the
  // status goes into its log line.
  const QVariantMap entering{{QStringLiteral("game_id"), game_id},
                             {QStringLiteral("status"), QStringLiteral("active")}};
  co_await resume_match(entering);
  if (!self) co_return;
  // If the id is still set, the join is under way and the busy mark stays until _on_joined, the
  // timeout or a failure clears it. If the id has changed, the resume is over and the mark is
  // cleared here.
  if (_resuming_id != game_id) _set_bot_busy(false);
}

// ---- Resume ------------------------------------------------------------------------------------

QCoro::Task<void> App::resume_match(QVariantMap game) {
  const QString id = Rec::text(game, QStringLiteral("game_id"));
  // Only one resume runs at a time, and a record without an id is ignored.
  if (id.isEmpty() || !_resuming_id.isEmpty()) co_return;
  QPointer<App> self(this);
  _set_resuming_id(id);
  app_log().info(QStringLiteral("Resuming %1").arg(id),
                 {{QStringLiteral("event"), QStringLiteral("resume")},
                  {QStringLiteral("game_id"), id},
                  {QStringLiteral("status"), game.value(QStringLiteral("status"))}});
  co_await _client->resume(id);
  // The id may have been cleared during the wait, for instance by a join that was already
  // complete. Starting the timer then would time a resume that no longer exists.
  if (!self || _resuming_id != id) co_return;
  // The client did not take up this game, so the attempt ends here without a timer.
  if (_client->game_id() != id) {
    _set_resuming_id(QString());
    co_return;
  }
  // The timer is tied to this id, so that a late firing can be told apart from a newer resume.
  _timed_id = id;
  _start_timeout->start(START_TIMEOUT_SECONDS);
}

void App::_on_joined() {
  // Joins that belong to no resume, or to another game, are left to other handlers. Clearing the
  // id also stops the start timer before the game screen opens.
  if (_resuming_id.isEmpty() || _client->game_id() != _resuming_id) return;
  _set_resuming_id(QString());
  _set_bot_busy(false);
  if (_current != SCREEN_GAME) show_screen(SCREEN_GAME);
}

// A resumed game can turn out to be a lobby without a full table. True tells on_lobby_changed that
// the lobby has been shown and needs no more handling; any other game or status gives false and
// changes nothing.
bool App::take_resumed_lobby(const QVariantMap& lobby) {
  if (_resuming_id.isEmpty() || Rec::text(lobby, QStringLiteral("game_id")) != _resuming_id ||
      Rec::text(lobby, QStringLiteral("status")) != QLatin1String("waiting"))
    return false;
  _set_resuming_id(QString());
  show_lobby(lobby);
  return true;
}

void App::_on_start_timeout() {
  const QString id = _timed_id;
  _timed_id.clear();
  // A firing that comes too late, after the join or after another resume took over, does nothing.
  if (id.isEmpty() || _resuming_id != id || _client->is_joined()) return;
  // Read before the busy mark is cleared below, since that also empties the kind.
  const QString kind = _bot_busy ? _bot_kind : QStringLiteral("resume");
  app_log().warn(QStringLiteral("Join of %1 timed out").arg(id),
                 {{QStringLiteral("event"), QStringLiteral("start_timed_out")},
                  {QStringLiteral("game_id"), id},
                  {QStringLiteral("kind"), kind}});
  // The id is cleared before the live connection is dropped, so a failure reported on the way is
  // not taken for a second failed resume.
  _set_resuming_id(QString());
  _client->disconnect_live();
  _set_bot_busy(false);
  if (_current == SCREEN_TITLE || _current == SCREEN_GAMES) {
    toast(START_TIMEOUT_TOAST);
    refresh_my_games();
  }
}

void App::_on_action_failed(const QString& message) {
  // The refusal of this client's version is on the title's update notice
  // already; a toast of the same words would only cover it.
  const bool update_notice = !_upgrade.isEmpty() && message == Rec::text(_upgrade, QStringLiteral("reason"));
  if (_current != SCREEN_GAME && !update_notice) toast(message);
  // A failure ends the resume only if the client has reached neither the match nor a lobby room.
  // Once it is in one of them, the failure concerns something else and the connection must stay.
  if (!_resuming_id.isEmpty() && !_client->is_joined() && !_client->in_lobby_room()) {
    _set_resuming_id(QString());
    _client->disconnect_live();
    _set_bot_busy(false);
    refresh_my_games();
  }
}

// ---- Open-games count and abandon --------------------------------------------------------------

QCoro::Task<void> App::_on_count_requested() {
  if (!_title) co_return;
  if (!Rec::truth(_health, QStringLiteral("online"))) {
    // -1 tells the title that no count is known, as distinct from a real count of 0.
    _title->set_open_count(-1);
    co_return;
  }
  QPointer<App> self(this);
  // The title may be closed and built anew during the wait. Comparing it with the one that asked
  // keeps an old answer from reaching a new title.
  QPointer<TitleScreen> asked = _title;
  const QVariant counts = co_await _client->game_counts();
  if (!self || !asked || asked != _title || !Rec::is_map(counts)) co_return;
  _title->set_open_count(int(Rec::whole(counts.toMap(), QStringLiteral("casual"), 0)));
}

QCoro::Task<void> App::_abandon() {
  if (!abandon_confirm_open() || _abandon_busy) co_return;
  QPointer<App> self(this);
  // The copy has to be made first, because closing the panel clears the stored game.
  const QVariantMap game = _abandon_game;
  close_abandon_confirm();
  const QString id = Rec::text(game, QStringLiteral("game_id"));
  // Blocks a second abandon while this one is out, even if the panel is opened again in the
  // meantime.
  _abandon_busy = true;
  const bool ok = co_await _client->abandon(id);
  if (!self) co_return;
  _abandon_busy = false;
  if (ok) {
    app_log().info(QStringLiteral("Abandoned %1").arg(id),
                   {{QStringLiteral("event"), QStringLiteral("abandoned")}, {QStringLiteral("game_id"), id}});
    // The game is taken out of the local list straight away, so the title changes without waiting
    // for the server. The refresh that follows also runs after a refusal and replaces the local
    // list with the server's.
    QVariantList rest;
    for (const QVariant& entry : std::as_const(_my_games))
      if (Rec::text(entry.toMap(), QStringLiteral("game_id")) != id) rest.append(entry);
    apply_my_games(rest);
  }
  co_await refresh_my_games();
}
