/*
 * Opens and closes what lies over a screen: the sign-in drawer, the settings modal, the suggestion
 * form and the confirm panels for abandoning a game, skipping the tutorial and quitting. The first
 * three are held by pointer, the confirms by their notification id, where a negative id means
 * none. The single close methods clear that handle before taking the widget apart, so a nested
 * call finds nothing left to close. Widgets are freed with deleteLater, because a close often runs
 * inside one of their own signals. A match is given factories that build the settings and
 * suggestion forms on a host it chooses.
 */
#include "shell/OverlayHost.h"

#include <QApplication>
#include <QKeyEvent>

#include "account/SettingsModal.h"
#include "account/SettingsPanel.h"
#include "account/SignInDrawer.h"
#include "core/FrameClock.h"
#include "core/log/Log.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "news/SuggestionForm.h"
#include "panels/ResignPanel.h"
#include "shell/App.h"
#include "shell/PlayFlows.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleScreen.h"

namespace {

const Log::Named& app_log() {
  static const Log::Named log(QStringLiteral("app"));
  return log;
}

}  // namespace

OverlayHost::OverlayHost(App& app) : QObject(&app), _app(app) { setObjectName(QStringLiteral("OverlayHost")); }

// Every overlay belongs to the screen it opened over; a switch closes them all.
void OverlayHost::close_all() {
  close_drawer();
  // The confirms and the settings are closed here without their public close methods, since
  // close_abandon_confirm() and close_settings() would move the focus on a title that is being
  // left.
  _close_confirm(_abandon_id);
  _abandon_game = {};
  _close_confirm(_skip_id);
  _close_confirm(_quit_id);
  if (_suggestions) close_suggestions(false);
  if (_settings) {
    _settings->deleteLater();
    _settings->hide();
    _settings = nullptr;
  }
}

// ---- Sign-in drawer ----------------------------------------------------------------------------

SignInDrawer* OverlayHost::open_drawer(const QString& state, bool from_play, const QString& email,
                                       const QString& next) {
  // Only one drawer exists at a time; opening another replaces it, even with the same state.
  close_drawer();
  GameClient* client = _app.client();
  const PlayerProfileView& profile = _app.profile();
  const QString mail = email.isEmpty() ? client->load_email() : email;
  QString open_state = state;
  // Without a requested state the player decides: nobody signed in gives the first-time page, or
  // the sign-in page when an e-mail is known; a guest gets the create page, and an account its
  // profile.
  if (open_state.isEmpty()) {
    if (profile.is_empty())
      open_state = mail.isEmpty() ? SignInDrawer::STATE_FIRST : SignInDrawer::STATE_SIGNIN;
    else if (!profile.is_account())
      open_state = SignInDrawer::STATE_CREATE;
    else
      open_state = SignInDrawer::STATE_PROFILE;
  }
  _drawer_from_play = from_play;
  // The destination is kept only for a drawer opened from play, so closing any other drawer cannot
  // act on one left from before.
  _drawer_next = from_play ? next : QString();

  auto* drawer = new SignInDrawer();
  drawer->setObjectName(QStringLiteral("SignInDrawer"));
  drawer->client = client;
  drawer->profile = profile;
  drawer->check_names = _app.auto_start;
  _drawer = drawer;
  _app._overlay_layer()->add_child(drawer);
  drawer->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  connect(drawer, &SignInDrawer::closed, this, &OverlayHost::_on_drawer_closed);
  connect(drawer, &SignInDrawer::finished, this, &OverlayHost::_on_drawer_finished);
  connect(drawer, &SignInDrawer::session_changed, this, &OverlayHost::_on_drawer_session_changed);
  connect(drawer, &SignInDrawer::toast_requested, this, [this](const QString& message) { _app.toast(message); });
  connect(drawer, &SignInDrawer::account_deleted, this, &OverlayHost::_on_account_deleted);
  drawer->open(open_state, mail, _app.animate_drawer);
  return drawer;
}

void OverlayHost::close_drawer() {
  if (!_drawer) return;
  SignInDrawer* drawer = _drawer;
  _drawer = nullptr;
  // Cut off before the removal, so nothing the drawer emits on its way out comes back to the
  // handlers here.
  disconnect(drawer, nullptr, this, nullptr);
  _app._overlay_layer()->remove_child(drawer);
  drawer->hide();
  drawer->deleteLater();
}

void OverlayHost::_on_drawer_closed() {
  // Closing a drawer that was opened for a quick match puts the focus back on the title's versus
  // control, where the player came from; otherwise the first control gets it.
  const bool to_vs = _drawer_from_play && _drawer_next == App::NEXT_QUICK;
  close_drawer();
  TitleScreen* title = _app.title();
  if (!title) return;
  if (to_vs)
    title->focus_vs();
  else
    title->focus_first();
}

void OverlayHost::_on_drawer_finished() {
  // Both values are copied first, then the drawer is closed and the title focused, and only then
  // does play go on. Without a player it stops at the title.
  const bool from_play = _drawer_from_play;
  const QString next = _drawer_next;
  _on_drawer_closed();
  if (!from_play || _app.profile().is_empty()) return;
  if (next == App::NEXT_QUICK)
    _app.quick_match();
  else
    _app.show_games();
}

// The drawer stays open; only the shell's own profile and games are brought in line with the
// client's player.
void OverlayHost::_on_drawer_session_changed() {
  _app.apply_profile(PlayerProfileView(_app.client()->player()));
  _app.refresh_my_games();
}

void OverlayHost::_on_account_deleted() {
  close_drawer();
  // The profile and the games are emptied before the title is shown, so it is not built from the
  // deleted account's data.
  _app.apply_profile({});
  _app.apply_my_games({});
  if (_app.current_screen() != App::SCREEN_TITLE) _app.show_screen(App::SCREEN_TITLE);
  if (TitleScreen* title = _app.title()) title->focus_first();
  _app.toast(App::ACCOUNT_DELETED_TOAST);
}

// ---- Settings modal ----------------------------------------------------------------------------

SettingsPanel* OverlayHost::open_settings(const QString& section) {
  // A second request reuses the open modal and just moves it to the asked section.
  if (_settings) {
    _settings->panel->show_section(section);
    _settings->panel->focus_first();
    return _settings->panel;
  }
  SettingsModal* modal = _new_settings_modal(section);
  _settings = modal;
  _app.add_child(modal);
  // Moves the modal directly behind the notification layer in the child order: with that layer at
  // index 4, the modal goes to 5.
  _app.move_child(modal, _app.notifications()->index_in_parent() + 1);
  modal->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  // Connected only now because the modal builds its panel on entering the scene; before
  // add_child() there would be nothing to connect to.
  if (modal->panel) connect(modal->panel, &SettingsPanel::close_requested, this, &OverlayHost::close_settings);
  return modal->panel;
}

SettingsModal* OverlayHost::_new_settings_modal(const QString& section) {
  auto* modal = new SettingsModal();
  modal->section = section;
  modal->open_links = _app.open_links;
  return modal;
}

void OverlayHost::close_settings() {
  if (!_settings) return;
  SettingsModal* modal = _settings;
  _settings = nullptr;
  modal->hide();
  modal->deleteLater();
  if (TitleScreen* title = _app.title()) title->focus_settings();
}

// ---- Suggestion form ---------------------------------------------------------------------------

SuggestionForm* OverlayHost::open_suggestions() {
  // Null means no new form was made, either because one is already open or because the title is
  // not the current screen.
  if (_suggestions || _app.current_screen() != App::SCREEN_TITLE) return nullptr;
  close_drawer();
  _dismiss_toast_or_ribbon();
  SuggestionForm* form = _new_suggestion_form();
  _suggestions = form;
  _app._overlay_layer()->add_child(form);
  form->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  // Both signals end in the same close; after a successful send the form is gone before the thanks
  // are shown.
  connect(form, &SuggestionForm::closed, this, [this] { close_suggestions(true); });
  connect(form, &SuggestionForm::sent, this, [this] {
    close_suggestions(true);
    _app.toast(SuggestionForm::THANKS);
  });
  return form;
}

SuggestionForm* OverlayHost::_new_suggestion_form() {
  auto* form = new SuggestionForm();
  form->client = _app.client();
  const Viewport* window = Viewport::of(&_app);
  // The phone test needs the height of the whole window; outside a viewport the shell's own height
  // stands in for it.
  const double window_height = window ? window->height() : _app.size().height();
  if (UiTokens::is_phone(_app.size(), window_height)) form->fit_scale = SuggestionForm::PHONE_FIT;
  const PlayerProfileView& profile = _app.profile();
  const bool account = !profile.is_empty() && profile.is_account();
  form->account_email = account ? profile.email() : QString();
  // The step is a plain function of a guarded pointer: a coroutine lambda
  // would keep reading its captures from the form's copy, which may be gone.
  QPointer<App> self(&_app);
  form->before_send = [self] { return _suggestion_step(self); };
  return form;
}

// The pointer is taken by value, so it lives in the coroutine's own frame and does not depend on
// the form. It is tested before the host is reached through it.
QCoro::Task<bool> OverlayHost::_suggestion_step(QPointer<App> app) {
  if (!app) co_return false;
  co_return co_await app->_overlays->_suggestion_session();
}

// Makes sure there is a player to send as. An existing profile is enough; otherwise a guest is
// started and applied to the shell before the answer is true. False means the shell is gone or no
// guest could be made.
QCoro::Task<bool> OverlayHost::_suggestion_session() {
  if (!_app.profile().is_empty()) co_return true;
  QPointer<App> self(&_app);
  const PlayerProfileView guest(co_await _app.client()->start_guest());
  if (!self || guest.is_empty()) co_return false;
  _app.apply_profile(guest);
  co_return true;
}

// Refocusing is left to the caller, since during a screen switch the title's suggestion button is
// no longer the place to return to.
void OverlayHost::close_suggestions(bool refocus) {
  if (!_suggestions) return;
  SuggestionForm* form = _suggestions;
  _suggestions = nullptr;
  disconnect(form, nullptr, this, nullptr);
  _app._overlay_layer()->remove_child(form);
  form->hide();
  form->deleteLater();
  if (refocus)
    if (TitleScreen* title = _app.title()) title->focus_suggestions();
}

// ---- The same two forms in a match -------------------------------------------------------------

void OverlayHost::wire_match_forms(Main* match) {
  // The forms built by these factories are not recorded in _settings or _suggestions, so
  // close_all() does not reach them; the match learns of their end through the closed callback.
  // The guarded pointer lets them outlast the match screen.
  QPointer<Main> screen(match);
  match->settings_factory = [this, screen](Control* host, const QString& section,
                                           std::function<void(const QString&)> closed) -> Control* {
    SettingsModal* modal = _new_settings_modal(section);
    // A phone-shaped window is too low for the box at its own size.
    if (screen) modal->fit_margin = screen->panel_margin();
    host->add_child(modal);  // the panel is built as the modal enters the scene
    // The section is read when the panel closes, not when it opens, so the callback hears where
    // the player ended up.
    if (SettingsPanel* panel = modal->panel)
      connect(panel, &SettingsPanel::close_requested, modal, [panel, closed] { closed(panel->section); });
    return modal;
  };
  match->suggestion_factory = [this, screen](Control* host, const QString& game_id,
                                             std::function<void(bool)> closed) -> Control* {
    // The match holds its own seat: the form sends with the client's session
    // as it stands and never makes a guest, whose new token would replace the
    // one the live match runs on. The e-mail is that of the client's player.
    GameClient* client = _app.client();
    auto* form = new SuggestionForm();
    form->client = client;
    form->game_id = game_id;
    const PlayerProfileView player(client->player());
    if (player.is_account()) form->account_email = player.email();
    if (screen) form->fit_scale = screen->panel_scale();
    connect(form, &SuggestionForm::closed, form, [closed] { closed(false); });
    // The callback runs first and may take the match down, so the screen is tested after it and
    // not before.
    connect(form, &SuggestionForm::sent, form, [screen, closed] {
      closed(true);
      if (screen) screen->toast(SuggestionForm::THANKS);
    });
    host->add_child(form);
    return form;
  };
}

// ---- Confirm panels ----------------------------------------------------------------------------

void OverlayHost::_dismiss_toast_or_ribbon() {
  // Only passing messages are cleared away. Another panel on show stays, and the new confirm waits
  // its turn behind it.
  Notifications* notes = _app.notifications();
  const QString kind = notes->current_kind();
  if (kind == QLatin1String("ribbon") || kind == QLatin1String("toast")) notes->dismiss(notes->current_id());
}

int OverlayHost::_push_confirm(ResignPanel* panel) {
  panel->make_focusable();
  // The focus call is deferred to a later frame, by which time the panel may have been dismissed
  // and freed.
  QPointer<ResignPanel> guard(panel);
  auto focus_keep = [guard] {
    // A panel still waiting in the queue has no scene and must not take the focus from the one on
    // show.
    if (guard && guard->scene()) guard->focus_first();
  };
  // The panel may wait behind another; its keep button takes the focus when
  // the layer puts it on screen.
  connect(panel, &QGraphicsObject::parentChanged, this,
          [focus_keep, this] { FrameClock::instance().defer(this, focus_keep); });
  const int id = _app.notifications()->push_panel(panel, ResignPanel::WIDTH,
                                                  {.header_text = QString(),
                                                   .header_color = Ribbon::TEAL,
                                                   .header_height = Ribbon::HEIGHT_HEADER,
                                                   .tails = false,
                                                   .scrim_alpha = UiTokens::SCRIM_ROUND,
                                                   .dwell = -1.0,
                                                   .top = ResignPanel::TOP,
                                                   .header_font = 0,
                                                   .emblem = nullptr,
                                                   .emblem_overlap = 0.0,
                                                   .emblem_rise = 0.0,
                                                   .emblem_dx = 0.0,
                                                   .padding = ResignPanel::PADDING});
  // Covers a panel that is shown at once; the connection above covers one that is put on screen
  // later.
  FrameClock::instance().defer(this, focus_keep);
  return id;
}

// Takes the field by reference and resets it before dismissing. With id 7 the field becomes -1,
// then 7 is dismissed, so a nested or repeated call returns at once.
void OverlayHost::_close_confirm(int& id) {
  if (id < 0) return;
  const int was = id;
  id = -1;
  if (Notifications* notes = _app.notifications()) notes->dismiss(was);
}

ResignPanel* OverlayHost::open_abandon_confirm(const OwnMatchView& game) {
  if (_app.current_screen() != App::SCREEN_TITLE || abandon_confirm_open()) return nullptr;
  // An empty game stands for the shell's active one; if that is empty too, there is nothing to
  // abandon and no panel opens.
  const OwnMatchView about = game.is_empty() ? _app.active_game() : game;
  if (about.is_empty()) return nullptr;
  _dismiss_toast_or_ribbon();
  auto* panel = new ResignPanel();
  const QString other = about.opponent_name();
  panel->set_copy(ResignPanel::abandon_copy(other));
  connect(panel, &ResignPanel::keep_pressed, this, &OverlayHost::close_abandon_confirm);
  connect(panel, &ResignPanel::resign_pressed, this, &OverlayHost::_on_abandon_pressed);
  // Kept beside the id because the resign button carries no game; both are cleared together when
  // the panel closes.
  _abandon_game = about;
  _abandon_id = _push_confirm(panel);
  return panel;
}

void OverlayHost::_on_abandon_pressed() {
  if (!abandon_confirm_open() || _app.abandon_busy()) return;
  // Copied before the close, which empties _abandon_game. The abandon would otherwise start with
  // no game.
  const OwnMatchView game = _abandon_game;
  close_abandon_confirm();
  _app._play->abandon(game);
}

void OverlayHost::close_abandon_confirm() {
  if (!abandon_confirm_open()) return;
  // Read before the game is cleared, so the focus can return to the same game's entry on the
  // title.
  const QString id = _abandon_game.game_id();
  _close_confirm(_abandon_id);
  _abandon_game = {};
  if (TitleScreen* title = _app.title()) title->focus_game(id);
}

ResignPanel* OverlayHost::open_skip_tutorial() {
  if (_app.current_screen() != App::SCREEN_TITLE || skip_tutorial_open()) return nullptr;
  _dismiss_toast_or_ribbon();
  auto* panel = new ResignPanel();
  panel->set_copy(ResignPanel::skip_tutorial_copy());
  // Keeping here means playing: the modes drawer is closed and the tutorial starts at 1. The panel
  // is closed without refocusing because the focus is placed right after.
  connect(panel, &ResignPanel::keep_pressed, this, [this] {
    close_skip_tutorial(false);
    if (TitleScreen* title = _app.title()) {
      title->close_modes(false);
      title->focus_first();
    }
    _app.start_tutorial(1);
  });
  // The skip is recorded before the focus moves, so the title is asked for its next control with
  // the tutorial already marked.
  connect(panel, &ResignPanel::resign_pressed, this, [this] {
    close_skip_tutorial(false);
    App::mark_tutorial(QStringLiteral("skipped"));
    if (TitleScreen* title = _app.title()) title->focus_after_skip();
  });
  _skip_id = _push_confirm(panel);
  return panel;
}

void OverlayHost::close_skip_tutorial(bool refocus) {
  if (!skip_tutorial_open()) return;
  _close_confirm(_skip_id);
  if (refocus)
    if (TitleScreen* title = _app.title()) title->focus_skip();
}

ResignPanel* OverlayHost::open_quit_confirm() {
  // Also returns null while the confirm is already open, which go_back() relies on to tell whether
  // it did anything.
  if (_app.current_screen() != App::SCREEN_TITLE || quit_confirm_open()) return nullptr;
  _dismiss_toast_or_ribbon();
  auto* panel = new ResignPanel();
  panel->set_copy(ResignPanel::quit_copy());
  connect(panel, &ResignPanel::keep_pressed, this, [this] { close_quit_confirm(true); });
  connect(panel, &ResignPanel::resign_pressed, this, [this] {
    // Closed before quitting, since a quit hook may return and leave the shell running; the panel
    // would then still be up.
    close_quit_confirm(false);
    quit();
  });
  _quit_id = _push_confirm(panel);
  return panel;
}

void OverlayHost::close_quit_confirm(bool refocus) {
  if (!quit_confirm_open()) return;
  _close_confirm(_quit_id);
  if (refocus)
    if (TitleScreen* title = _app.title()) title->focus_first();
}

bool OverlayHost::cancel_confirm(QEvent* event) {
  // With no confirm open the event is left for others, whatever key it is.
  if (!skip_tutorial_open() && !quit_confirm_open() && !abandon_confirm_open()) return false;
  if (!FocusLinks::is_cancel(event)) return false;
  // Repeats of a held key do not count, so one long press closes at most one confirm.
  if (static_cast<QKeyEvent*>(event)->isAutoRepeat()) return false;
  // If several are open, each press closes one: skip first, then quit, then abandon.
  if (skip_tutorial_open())
    close_skip_tutorial(true);
  else if (quit_confirm_open())
    close_quit_confirm(true);
  else
    close_abandon_confirm();
  event->accept();
  return true;
}

// ---- Back and quit -----------------------------------------------------------------------------

QString OverlayHost::go_back() {
  // The answer names what took the back request, and an empty string means nothing did. A match on
  // show comes first and its own answer is prefixed with "game:"; then whatever accepts the back
  // key; last, on the title, the quit confirm. A second request with that confirm already open
  // opens no other.
  const QString& current = _app.current_screen();
  if (current == App::SCREEN_GAME && _app.match_screen())
    return QStringLiteral("game:") + _app.match_screen()->go_back();
  if (Keybinds::push_back_key(Viewport::of(&_app))) return QStringLiteral("escape");
  if (current == App::SCREEN_TITLE && open_quit_confirm()) return QStringLiteral("quit_confirm");
  return QString();
}

void OverlayHost::quit() {
  // Counted and logged before the hook is looked at, so a quit that the hook takes over is still
  // recorded.
  ++_quit_count;
  app_log().info(QStringLiteral("Quitting"), {{QStringLiteral("event"), QStringLiteral("quit")}});
  // A hook replaces the real quit entirely: the application keeps running unless the hook ends it.
  if (_app.quit_hook) {
    _app.quit_hook();
    return;
  }
  QApplication::quit();
}
