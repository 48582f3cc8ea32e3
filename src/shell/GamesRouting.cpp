/*
 * Carries the wishes of the games browser and the lobby screen to the game client, and turns the
 * client's events into screens, toasts and taskbar alerts. Links to the client are made once, and
 * those to a browser or lobby whenever the App reports having built one. Requests that seek a seat
 * run as coroutines between begin_joining and end_joining, which guard a joining flag kept in the
 * App, so a second request is turned away. After a wait they check that their objects still exist
 * before using them. Client events are compared with the last lobby or rematch seen, so that only
 * news calls for attention.
 */
#include "shell/GamesRouting.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>

#include "core/FrameClock.h"
#include "core/Rec.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameClient.h"
#include "net/LobbyView.h"
#include "net/NetKeys.h"
#include "net/RematchView.h"
#include "online/GamesScreen.h"
#include "online/JoinModal.h"
#include "online/LobbyScreen.h"
#include "shell/App.h"

// The App is the parent as well as the reference, so this object is destroyed with the App at the
// latest.
GamesRouting::GamesRouting(App& app) : QObject(&app), _app(app) {
  wire_client(app.client());
  connect(&app, &App::games_built, this, &GamesRouting::wire_games);
  connect(&app, &App::lobby_built, this, &GamesRouting::wire_lobby);
  connect(&app, &App::attention_wanted, this, &GamesRouting::request_attention);
}

GameClient* GamesRouting::client() const { return _app.client(); }

// ---- Texts -----------------------------------------------------------------

QString GamesRouting::quick_empty_toast(const QString& server_text) {
  QString text = server_text.trimmed();
  // The text goes into a longer message, so one closing full stop is dropped: "No open games."
  // becomes "No open games". Only the last one goes; a text ending in two keeps the first.
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return QUICK_EMPTY_TOAST.arg(text);
}

int GamesRouting::show_quick_empty(const QString& server_text) {
  const int id = _app.toast(quick_empty_toast(server_text));
  // The focus moves to hosting, the next thing a player can do when no game is open.
  if (GamesScreen* games = _app.games_screen()) games->focus_host();
  return id;
}

// ---- Seats -----------------------------------------------------------------

namespace {

const QStringList& seat_keys() {
  // The order matters to other_seat, which returns the first match: the host is looked at before
  // the guest.
  static const QStringList keys = {NetKeys::HOST, NetKeys::GUEST};
  return keys;
}

}  // namespace

// An empty viewer id matches no seat, even one whose player id is empty too.
QVariantMap GamesRouting::own_seat(const QVariantMap& lobby, const QString& viewer_id) {
  if (viewer_id.isEmpty()) return {};
  for (const QString& key : seat_keys()) {
    const QVariantMap record = Rec::map(lobby, key);
    if (!record.isEmpty() && LobbySeatView(record).player_id() == viewer_id) return record;
  }
  return {};
}

// With a host "a" and a guest "b", viewer "b" gets the host's record. A viewer who sits in neither
// seat also gets the host's, as the first one filled by somebody else.
QVariantMap GamesRouting::other_seat(const QVariantMap& lobby, const QString& viewer_id) {
  for (const QString& key : seat_keys()) {
    const QVariantMap record = Rec::map(lobby, key);
    if (!record.isEmpty() && LobbySeatView(record).player_id() != viewer_id) return record;
  }
  return {};
}

bool GamesRouting::lobby_wants_attention(const QVariantMap& before, const QVariantMap& after,
                                         const QString& viewer_id) {
  // The first sight of a lobby, its end and a change to another game are no news about the other
  // player, so they never alert.
  if (before.isEmpty() || after.isEmpty()) return false;
  if (LobbyView(before).game_id() != LobbyView(after).game_id()) return false;
  const QVariantMap other_after = other_seat(after, viewer_id);
  if (other_after.isEmpty()) return false;
  const QVariantMap other_before = other_seat(before, viewer_id);
  // Somebody just sat down: the host is told, the one who sat down is not.
  if (other_before.isEmpty()) return LobbySeatView(own_seat(after, viewer_id)).is_host();
  // From here on the other seat was filled before as well, so only a change to ready is left to
  // report, and only while the lobby waits.
  if (!LobbyView(after).is_waiting()) return false;
  const LobbySeatView was(other_before), now(other_after);
  // The ids must agree, so that a new player who arrives ready is not mistaken for the old one
  // pressing Start.
  return was.player_id() == now.player_id() && !was.ready() && now.ready();
}

bool GamesRouting::rematch_wants_attention(const QVariantMap& before, const QVariantMap& after,
                                           const QString& viewer_id) {
  if (after.isEmpty()) return false;
  const RematchView earlier(before), view(after);
  // Earlier requests count only for the same game. If "a" had asked and now "a" and "b" have,
  // viewer "a" is alerted to "b"; the same list seen again alerts nobody. For another game the
  // earlier list is taken as empty.
  const QStringList asked_before = earlier.game_id() == view.game_id() ? earlier.requested() : QStringList();
  for (const QString& id : view.requested()) {
    if (id != viewer_id && !asked_before.contains(id)) return true;
  }
  return false;
}

// ---- Wiring ----------------------------------------------------------------

void GamesRouting::wire_client(GameClient* c) {
  connect(c, &GameClient::lobby_changed, this, &GamesRouting::on_lobby_changed);
  connect(c, &GameClient::match_started, this, &GamesRouting::on_match_started);
  connect(c, &GameClient::lobby_cancelled, this, &GamesRouting::on_lobby_cancelled);
  connect(c, &GameClient::rematch_changed, this, &GamesRouting::on_rematch_changed);
  connect(c, &GameClient::reconnect_changed, this, &GamesRouting::on_reconnect_changed);
  connect(c, &GameClient::reconnect_failed, this, &GamesRouting::on_reconnect_failed);
}

void GamesRouting::wire_games(GamesScreen* games) {
  // A new browser with its own polling reports the next failed list again.
  if (_app.auto_start) _list_failed = false;
  // The tasks returned by these handlers are not kept; each coroutine runs on by itself. The
  // handlers take their texts by value, so the signal's arguments may vanish after the first wait.
  connect(games, &GamesScreen::list_requested, this, [this](const QString& mode) { on_list_requested(mode); });
  connect(games, &GamesScreen::host_requested, this,
          [this](const QString& mode, const QString& password) { on_host_requested(mode, password); });
  connect(games, &GamesScreen::join_requested, this,
          [this](const QString& id, const QString& password) { on_join_requested(id, password); });
  connect(games, &GamesScreen::id_join_requested, this, [this](const QString& code) { on_id_join_requested(code); });
  connect(games, &GamesScreen::password_join_requested, this,
          [this](const QString& target, const QString& password) { on_password_join_requested(target, password); });
  connect(games, &GamesScreen::quick_requested, this, [this](const QString& mode) { on_quick_requested(mode); });
}

void GamesRouting::wire_lobby(LobbyScreen* lobby) {
  connect(lobby, &LobbyScreen::back_requested, this, [this] { on_lobby_back(); });
  connect(lobby, &LobbyScreen::start_toggled, this, [this](bool ready) { on_start_toggled(ready); });
}

// ---- Helpers ---------------------------------------------------------------

bool GamesRouting::seated() const {
  const GameClient* c = client();
  // Seated means holding a seat in a lobby that still waits. Once the match has started this is
  // false, though the client still has a game id.
  return c && !c->game_id().isEmpty() && LobbyView(c->lobby()).is_waiting() && !c->my_seat().isEmpty();
}

bool GamesRouting::games_still_shown(const QPointer<GamesScreen>& games) const {
  // A browser that was closed and opened again is a different object, so an answer meant for the
  // old one does not reach the new one.
  return games && _app.games_screen() == games.data();
}

// Tests and sets the flag with no wait in between, so two requests cannot both get true. Whoever
// gets true must see to it that end_joining is called on every way out.
bool GamesRouting::begin_joining() {
  if (_app.joining()) return false;
  _app.set_joining(true);
  client()->auto_ready = false;
  return true;
}

void GamesRouting::end_joining() { _app.set_joining(false); }

void GamesRouting::release_modal(const QPointer<GamesScreen>& games) {
  // Frees the join modal after a refused attempt, so the player can try again. It does nothing if
  // the browser that asked is no longer shown.
  if (games_still_shown(games) && games->join_modal()) games->join_modal()->set_busy(false);
}

LobbyScreen* GamesRouting::enter_lobby(const QVariantMap& lobby) {
  // The profile is brought in line with the client's player before the lobby is drawn, since the
  // lobby needs to know which seat is the viewer's.
  _app.adopt_client_player();
  return _app.show_lobby(lobby);
}

// ---- Browser intents -------------------------------------------------------

QCoro::Task<void> GamesRouting::on_list_requested(QString mode) {
  QPointer<GamesRouting> self(this);
  QPointer<GamesScreen> games = _app.games_screen();
  // A request without a mode means the browser's current one. It is fixed here, before the wait,
  // so it can be compared with the mode shown when the answer arrives.
  if (mode.isEmpty() && games) mode = games->mode();
  // The second argument is true only while the last list succeeded. When polling fails several
  // times in a row, the first call passes true and the following ones false, until a list arrives
  // and resets the mark.
  const QVariant list = co_await client()->list_games(QString(), !_list_failed, mode);
  if (!self) co_return;
  if (list.typeId() != QMetaType::QVariantList) {
    _list_failed = true;
    co_return;
  }
  _list_failed = false;
  // The failure mark is updated first because it concerns the server. The list itself is dropped
  // if the browser has gone or the player has switched to another mode.
  if (!games_still_shown(games) || games->mode() != mode) co_return;
  games->apply_games(list.toList(), client()->list_counts());
  if (games_still_shown(games)) _app.refresh_my_games();
}

QCoro::Task<void> GamesRouting::on_host_requested(QString mode, QString password) {
  QPointer<GamesRouting> self(this);
  QPointer<GamesScreen> games = _app.games_screen();
  if (!games) co_return;
  const bool is_private = mode == GamesScreen::MODE_PRIVATE;
  if (!begin_joining()) {
    // A private game is hosted from the join modal.
    if (is_private) release_modal(games);
    co_return;
  }
  // Read before the wait, as the modal may be closed by the time the answer comes. Public games
  // have no modal and pass an empty timer.
  const QString timer = is_private && games->join_modal() ? games->join_modal()->turn_timer() : QString();
  const QVariantMap lobby = co_await client()->create_lobby(mode, password, is_private, timer);
  if (!self) co_return;
  end_joining();
  if (!lobby.isEmpty()) {
    LobbyScreen* screen = enter_lobby(lobby);
    // The lobby screen is given the password as typed in the modal, for the host of a private game
    // only.
    if (is_private && screen) screen->set_host_password(password);
    co_return;
  }
  // A failed public game has no modal to correct. For a private one, a bad request is shown at the
  // password field, and any other failure only unlocks the modal.
  if (!is_private || !games_still_shown(games)) co_return;
  JoinModal* modal = games->join_modal();
  if (!modal) co_return;
  if (client()->last_error_code() == GameClient::HTTP_BAD_REQUEST)
    modal->show_password_error(client()->last_error());
  else
    modal->set_busy(false);
}

QCoro::Task<void> GamesRouting::on_join_requested(QString game_id, QString password) {
  QPointer<GamesRouting> self(this);
  // A join from the list has no modal to release, so a refusal by the flag simply ends here.
  if (!begin_joining()) co_return;
  const QVariantMap lobby = co_await client()->join_lobby(game_id, password, false);
  if (!self) co_return;
  end_joining();
  if (!lobby.isEmpty()) enter_lobby(lobby);
}

QCoro::Task<void> GamesRouting::on_id_join_requested(QString code) {
  QPointer<GamesRouting> self(this);
  QPointer<GamesScreen> games = _app.games_screen();
  if (!games) co_return;
  if (!begin_joining()) {
    release_modal(games);
    co_return;
  }
  const QVariantMap lobby = co_await client()->join_lobby(code, QString(), true);
  if (!self) co_return;
  if (!lobby.isEmpty()) {
    end_joining();
    enter_lobby(lobby);
    co_return;
  }
  // Forbidden here means that the code is known but needs a password. The joining flag is left on,
  // and private_fallback takes over the duty of ending it.
  if (client()->last_error_code() == GameClient::HTTP_FORBIDDEN && games_still_shown(games)) {
    co_await private_fallback(games, code);
    co_return;
  }
  end_joining();
  release_modal(games);
}

// The code named a private game: find it among the private games, so the
// password step can show its host, and ask for the password. The joining flag
// stays on until the step is open.
QCoro::Task<void> GamesRouting::private_fallback(QPointer<GamesScreen> games, QString code) {
  QPointer<GamesRouting> self(this);
  // Starts with the typed code alone, so the password step can open even if the list fails or
  // holds no such game.
  QVariantMap game{{NetKeys::CODE, code}};
  const QVariant list = co_await client()->list_games(code, false, GamesScreen::MODE_PRIVATE);
  if (!self) co_return;
  if (list.typeId() == QMetaType::QVariantList) {
    // Both codes go through the same cleaning before they are compared, so a difference in how the
    // code was typed does not hide the game.
    const QString wanted = JoinModal::clean_code(code);
    for (const QVariant& entry : list.toList()) {
      QVariantMap record = Rec::map(entry);
      if (record.isEmpty()) continue;
      if (JoinModal::clean_code(Rec::text(record, NetKeys::CODE)) != wanted) continue;
      // The record keeps the code as the player typed it, replacing the one from the list.
      record.insert(NetKeys::CODE, code);
      game = record;
    }
  }
  // The flag comes down before the browser and modal are tested, so a closed browser cannot leave
  // joining blocked.
  end_joining();
  if (!games_still_shown(games)) co_return;
  JoinModal* modal = games->join_modal();
  if (modal && modal->is_open()) modal->open_password(game, true);
}

QCoro::Task<void> GamesRouting::on_password_join_requested(QString target, QString password) {
  QPointer<GamesRouting> self(this);
  QPointer<GamesScreen> games = _app.games_screen();
  if (!games) co_return;
  if (!begin_joining()) {
    release_modal(games);
    co_return;
  }
  const QVariantMap lobby = co_await client()->join_lobby(target, password, true);
  if (!self) co_return;
  // Here the password is checked by the server: forbidden puts its message at the password field,
  // and other failures just free the modal for a new try.
  end_joining();
  if (!lobby.isEmpty()) {
    enter_lobby(lobby);
    co_return;
  }
  if (!games_still_shown(games) || !games->join_modal()) co_return;
  if (client()->last_error_code() == GameClient::HTTP_FORBIDDEN)
    games->join_modal()->show_password_error(client()->last_error());
  else
    games->join_modal()->set_busy(false);
}

QCoro::Task<void> GamesRouting::on_quick_requested(QString mode) {
  QPointer<GamesRouting> self(this);
  QPointer<GamesScreen> games = _app.games_screen();
  // A second press while a join is out is dropped without a word; this path has no modal to
  // unlock.
  if (!games || !begin_joining()) co_return;
  const QVariantMap lobby = co_await client()->quick_play(mode, false);
  if (!self) co_return;
  end_joining();
  if (!lobby.isEmpty()) {
    enter_lobby(lobby);
    co_return;
  }
  // Only the answer that nothing was found gets the toast with the hint to host, and only while
  // the same browser is open.
  if (client()->last_error_code() == GameClient::HTTP_NOT_FOUND && games_still_shown(games))
    show_quick_empty(client()->last_error());
}

// ---- Lobby intents ---------------------------------------------------------

QCoro::Task<void> GamesRouting::on_lobby_back() {
  QPointer<GamesRouting> self(this);
  // A player with a seat must leave it on the server before the screen changes. Without a seat
  // there is nothing to give up and the browser opens directly.
  if (seated()) {
    if (_lobby_busy) co_return;
    // Stops a second press and also holds back leave_ended_lobby, so the lobby event caused by
    // leaving does not switch the screen a second time.
    _lobby_busy = true;
    const bool left = co_await client()->leave();
    if (!self) co_return;
    _lobby_busy = false;
    // A refused leave keeps the player in the lobby; the client toasts why.
    if (!left) co_return;
  }
  _app.show_games();
}

QCoro::Task<void> GamesRouting::on_start_toggled(bool ready) {
  QPointer<GamesRouting> self(this);
  co_await client()->set_ready(ready);
  // The new state arrives as a lobby change.
}

// ---- Server client events --------------------------------------------------

void GamesRouting::on_lobby_changed() {
  const QVariantMap view = client()->lobby();
  const QString viewer = _app.viewer_id();
  // Compared before the remembered lobby is overwritten; the other way round, old and new would be
  // the same and nobody would be alerted.
  if (lobby_wants_attention(_seen_lobby, view, viewer)) request_attention();
  _seen_lobby = view;

  // A resumed game that turned out to be a lobby still waiting for its guest.
  if (_app.take_resumed_lobby(view)) return;

  if (LobbyScreen* screen = _app.lobby_screen()) {
    if (view.isEmpty() || own_seat(view, viewer).isEmpty()) {
      // The lobby is gone or the player has no seat in it. The switch waits for a later step, as a
      // match start or a cancellation may arrive first and choose the screen itself;
      // leave_ended_lobby then checks again.
      FrameClock::instance().defer(this, [this] { leave_ended_lobby(); });
      return;
    }
    // Must be read before bind, which brings in the new state. The focus moves only when Start has
    // just become usable or the focused control is no longer among the usable ones, so other
    // updates leave it alone.
    const bool could_start = screen->start_enabled();
    screen->bind(view, viewer);
    Control* focused = FocusLinks::focused(screen);
    const bool just_enabled = !could_start && screen->start_enabled();
    if (just_enabled || !focused || !screen->focus_controls().contains(focused)) screen->focus_first();
    return;
  }

  // A lobby that arrives while the game screen is up replaces it only if the player holds a seat
  // there and the client does not ready up by itself.
  if (_app.current_screen() == App::SCREEN_GAME && !client()->auto_ready && seated()) _app.show_lobby(view);
}

void GamesRouting::leave_ended_lobby() {
  // Tested again because things may have changed since the call was deferred: another screen, a
  // leave in progress or a new seat.
  if (!_app.lobby_screen() || _lobby_busy || seated()) return;
  _app.show_games();
}

void GamesRouting::on_match_started(const QString& game_id) {
  Q_UNUSED(game_id);
  request_attention();
  // Forgetting the old lobby makes the next one count as first seen, so it is not compared with a
  // finished game.
  _seen_lobby.clear();
  if (_app.current_screen() != App::SCREEN_GAME) _app.show_screen(App::SCREEN_GAME);
}

void GamesRouting::on_lobby_cancelled(const QVariantMap& last_lobby) {
  _seen_lobby.clear();
  if (!_app.lobby_screen()) return;
  // The event brings the last lobby along because the remembered one has been cleared. The toast
  // is for a guest whose host closed the game; a host sees a guest, or nobody, in the other seat
  // and gets none.
  const QVariantMap other = other_seat(last_lobby, _app.viewer_id());
  _app.show_games();
  if (other.isEmpty() || !LobbySeatView(other).is_host()) return;
  const QString name = LobbySeatView(other).username();
  _app.toast(CLOSED_TOAST.arg(name.isEmpty() ? THE_HOST : name));
}

void GamesRouting::on_rematch_changed() {
  const QVariantMap view = client()->rematch();
  // The earlier state is copied before it is replaced, so the two can be compared.
  const QVariantMap earlier = _seen_rematch;
  _seen_rematch = view;
  if (rematch_wants_attention(earlier, view, _app.viewer_id())) request_attention();
}

void GamesRouting::on_reconnect_changed() {
  // The event also fires when reconnecting ends, so the state is asked first.
  if (client()->reconnecting() && _app.lobby_screen()) _app.toast(RECONNECTING_TOAST);
}

void GamesRouting::on_reconnect_failed(const QString& message) {
  Q_UNUSED(message);
  // The client reports the message as a failure next, which the title toasts.
  if (_app.lobby_screen() || _app.current_screen() == App::SCREEN_GAME) _app.show_screen(App::SCREEN_TITLE);
}

// ---- Taskbar attention -----------------------------------------------------

void GamesRouting::request_attention() {
  if (!UiTokens::setting(QStringLiteral("flash_taskbar"), true).toBool()) return;
  QWidget* window = nullptr;
  if (QGraphicsScene* scene = _app.scene(); scene && !scene->views().isEmpty())
    window = scene->views().constFirst()->window();
  // An override of -1 asks the real window. With 1 the program counts as focused and no alert
  // follows; with 0 it counts as unfocused even if the window is active.
  const int told = _app._focus_override;
  const bool focused = told == -1 ? (window && window->isActiveWindow()) : told == 1;
  if (focused) return;
  // Counts each wanted alert, also when there is no window to flash.
  ++_attention_calls;
  if (window) QApplication::alert(window);
}
