// What the shell opens above the current screen (the sign-in drawer, the
// settings modal, the suggestion form and three confirm panels), the cancel
// key that closes those panels, the system's back request, and quitting.

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "account/SettingsModal.h"
#include "account/SettingsPanel.h"
#include "account/SignInDrawer.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "news/SuggestionForm.h"
#include "online/FocusLinks.h"
#include "panels/ResignPanel.h"
#include "shell/App.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleScreen.h"

namespace {

// The logger is built on the first call and then shared by later ones, so nothing has to be
// constructed before main runs.
const Log::Named& app_log() {
  static const Log::Named log(QStringLiteral("app"));
  return log;
}

}  // namespace

// Every overlay belongs to the screen it opened over; a switch closes them all.
void App::_close_screen_overlays() {
  // These closes go straight to the ids and pointers, or pass false, where there is a method that
  // would hand the focus back. The title's cards must not take the focus while the screen under
  // them is being switched.
  close_drawer();
  _close_confirm(_abandon_id);
  _abandon_game.clear();
  _close_confirm(_skip_id);
  _close_confirm(_quit_id);
  if (_suggestions) close_suggestions(false);
  if (_settings) {
    // deleteLater only schedules the deletion for the event loop, so the modal is still alive for
    // the hide on the next line. The hide takes it off the screen at once.
    _settings->deleteLater();
    _settings->hide();
    _settings = nullptr;
  }
}

// ---- Sign-in drawer ----------------------------------------------------------------------------

SignInDrawer* App::open_drawer(const QString& state, bool from_play, const QString& email, const QString& next) {
  // Opens a fresh drawer and replaces an open one. An empty state is worked out from the profile:
  // no profile and no known e-mail gives STATE_FIRST, no profile but a remembered e-mail gives
  // STATE_SIGNIN, a guest gets STATE_CREATE and a full account STATE_PROFILE. A state passed by
  // the caller is used as it is.
  close_drawer();
  const QString mail = email.isEmpty() ? _client->load_email() : email;
  QString open_state = state;
  if (open_state.isEmpty()) {
    if (_profile.isEmpty())
      open_state = mail.isEmpty() ? SignInDrawer::STATE_FIRST : SignInDrawer::STATE_SIGNIN;
    else if (Rec::truth(_profile, QStringLiteral("is_guest"), true))
      open_state = SignInDrawer::STATE_CREATE;
    else
      open_state = SignInDrawer::STATE_PROFILE;
  }
  // These two remember why the drawer opened and are read again when it closes or finishes. The
  // next step is kept only for a drawer opened from a play card, so another drawer leaves it
  // empty.
  _drawer_from_play = from_play;
  _drawer_next = from_play ? next : QString();

  auto* drawer = new SignInDrawer();
  drawer->setObjectName(QStringLiteral("SignInDrawer"));
  drawer->client = _client;
  drawer->profile = _profile;
  drawer->check_names = auto_start;
  // The pointer is set before the drawer opens, because apply_profile reaches the drawer through
  // it. The signals below are connected before open for a like reason: whatever open emits finds
  // its handler in place.
  _drawer = drawer;
  _overlay->add_child(drawer);
  drawer->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  connect(drawer, &SignInDrawer::closed, this, &App::_on_drawer_closed);
  connect(drawer, &SignInDrawer::finished, this, &App::_on_drawer_finished);
  connect(drawer, &SignInDrawer::session_changed, this, &App::_on_drawer_session_changed);
  connect(drawer, &SignInDrawer::toast_requested, this, [this](const QString& message) { toast(message); });
  connect(drawer, &SignInDrawer::account_deleted, this, &App::_on_account_deleted);
  drawer->open(open_state, mail, animate_drawer);
  return drawer;
}

// May be called with no drawer open. It often runs inside one of the drawer's own signals, so the
// object is handed to deleteLater; a plain delete would destroy the sender in the middle of its
// emit.
void App::close_drawer() {
  if (!_drawer) return;
  SignInDrawer* drawer = _drawer;
  // Clearing the member first makes a nested call return at once. The disconnect then cuts every
  // link from the drawer to the App, including the toast lambda, whose context object is the App,
  // so taking the drawer down cannot call back in here.
  _drawer = nullptr;
  disconnect(drawer, nullptr, this, nullptr);
  _overlay->remove_child(drawer);
  drawer->hide();
  drawer->deleteLater();
}

void App::_on_drawer_closed() {
  // close_drawer leaves the two play fields alone, but the choice is taken before the drawer goes.
  // A drawer opened from the VS card gives the focus back to that card, and any other drawer to
  // the title's first control.
  const bool to_vs = _drawer_from_play && _drawer_next == NEXT_QUICK;
  close_drawer();
  if (!_title) return;
  if (to_vs)
    _title->focus_vs();
  else
    _title->focus_first();
}

void App::_on_drawer_finished() {
  // Continues what the player pressed before being asked to sign in. With from_play set and
  // NEXT_QUICK the quick match starts, and any other next step opens the games browser. Without a
  // profile the drawer just closes.
  const bool from_play = _drawer_from_play;
  const QString next = _drawer_next;
  _on_drawer_closed();
  if (!from_play || _profile.isEmpty()) return;
  if (next == NEXT_QUICK)
    quick_match();
  else
    show_games();
}

void App::_on_drawer_session_changed() {
  // The profile has to be in place before the refresh, since refresh_my_games returns at once
  // while the profile is empty. The refresh is not awaited; its answer reaches the title later.
  apply_profile(_client->player());
  refresh_my_games();
}

void App::_on_account_deleted() {
  // The drawer goes first, so the empty profile is not pushed into it. The title is looked up only
  // after the switch of screens, and the toast comes last, over the screen the player ends on.
  close_drawer();
  apply_profile({});
  apply_my_games({});
  if (_current != SCREEN_TITLE) show_screen(SCREEN_TITLE);
  if (_title) _title->focus_first();
  toast(ACCOUNT_DELETED_TOAST);
}

// ---- Settings modal ----------------------------------------------------------------------------

SettingsPanel* App::open_settings(const QString& section) {
  // Only one settings modal exists at a time. A second request turns the open one to the wanted
  // section and returns its panel.
  if (_settings) {
    _settings->panel->show_section(section);
    _settings->panel->focus_first();
    return _settings->panel;
  }
  SettingsModal* modal = new_settings_modal(section);
  _settings = modal;
  add_child(modal);
  // Gives the modal the place right after the notification layer among the App's children,
  // wherever that layer stands at the moment.
  move_child(modal, _notes->index_in_parent() + 1);
  modal->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The panel comes into being when the modal enters the scene, so this link can only be made
  // after add_child. The same order holds in the match's settings factory.
  if (modal->panel) connect(modal->panel, &SettingsPanel::close_requested, this, &App::close_settings);
  return modal->panel;
}

// Shared by the title's settings and by those inside a match. It only fills in fields; adding the
// modal to a parent, placing it and linking its close request are left to the caller.
SettingsModal* App::new_settings_modal(const QString& section) {
  auto* modal = new SettingsModal();
  modal->section = section;
  modal->open_links = open_links;
  return modal;
}

void App::close_settings() {
  if (!_settings) return;
  SettingsModal* modal = _settings;
  // Cleared before the focus moves, so settings_open() already answers false when the title takes
  // the focus back.
  _settings = nullptr;
  modal->hide();
  modal->deleteLater();
  if (_title) _title->focus_settings();
}

bool App::settings_open() const { return !_settings.isNull(); }

// ---- Suggestion form ---------------------------------------------------------------------------

SuggestionForm* App::open_suggestions() {
  // Returns null when a form is open already or another screen is shown, so callers must check the
  // result.
  if (_suggestions || _current != SCREEN_TITLE) return nullptr;
  close_drawer();
  _dismiss_toast_or_ribbon();
  SuggestionForm* form = new_suggestion_form();
  _suggestions = form;
  _overlay->add_child(form);
  form->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // Both endings pass through close_suggestions, which drops the form's links to the App. After a
  // sent form the toast therefore appears with the form already gone.
  connect(form, &SuggestionForm::closed, this, [this] { close_suggestions(true); });
  connect(form, &SuggestionForm::sent, this, [this] {
    close_suggestions(true);
    toast(SuggestionForm::THANKS);
  });
  return form;
}

SuggestionForm* App::new_suggestion_form() {
  auto* form = new SuggestionForm();
  form->client = _client;
  const Viewport* window = Viewport::of(this);
  // Without a viewport the App's own height stands in for the window's, so the phone test still
  // has a number to work with.
  const double window_height = window ? window->height() : size().height();
  if (UiTokens::is_phone(size(), window_height)) form->fit_scale = SuggestionForm::PHONE_FIT;
  // Only a full account hands its e-mail to the form. A guest and a player without a profile both
  // get an empty one.
  const bool account = !_profile.isEmpty() && !Rec::truth(_profile, QStringLiteral("is_guest"), true);
  form->account_email = account ? Rec::text(_profile, QStringLiteral("email")) : QString();
  // The step is a plain function of a guarded pointer: a coroutine lambda
  // would keep reading its captures from the form's copy, which may be gone.
  QPointer<App> self(this);
  form->before_send = [self] { return _suggestion_step(self); };
  return form;
}

// The guarded pointer is taken by value, so the coroutine's frame owns its copy for as long as it
// is suspended. It answers false if the App is gone before the step begins.
QCoro::Task<bool> App::_suggestion_step(QPointer<App> app) {
  if (!app) co_return false;
  co_return co_await app->_suggestion_session();
}

QCoro::Task<bool> App::_suggestion_session() {
  // A player who has a profile passes without a request; anyone else is made a guest first. The
  // result is false when no guest could be made or the App went away during the wait.
  if (!_profile.isEmpty()) co_return true;
  QPointer<App> self(this);
  const QVariantMap guest = co_await _client->start_guest();
  if (!self || guest.isEmpty()) co_return false;
  apply_profile(guest);
  co_return true;
}

// refocus is true when the player ends the form and false when the screen changes under it. The
// pointer is cleared and the links cut before the form is hidden, in the same order as in
// close_drawer.
void App::close_suggestions(bool refocus) {
  if (!_suggestions) return;
  SuggestionForm* form = _suggestions;
  _suggestions = nullptr;
  disconnect(form, nullptr, this, nullptr);
  _overlay->remove_child(form);
  form->hide();
  form->deleteLater();
  if (refocus && _title) _title->focus_suggestions();
}

bool App::suggestions_open() const { return !_suggestions.isNull(); }

// ---- The same two forms in a match -------------------------------------------------------------

void App::_wire_match_forms(Main* match) {
  // The factories are stored in the match itself, and the forms they build call back later. The
  // guarded pointer lets those calls find out that the match screen is gone.
  QPointer<Main> screen(match);
  match->settings_factory = [this, screen](Control* host, const QString& section,
                                           std::function<void(const QString&)> closed) -> Control* {
    SettingsModal* modal = new_settings_modal(section);
    // A phone-shaped window is too low for the box at its own size.
    if (screen) modal->fit_margin = screen->panel_margin();
    host->add_child(modal);  // the panel is built as the modal enters the scene
    // The modal is the context object, so the link ends with it. The panel can be captured plainly
    // because it is the sender and is alive whenever the signal fires. The callback receives the
    // section the panel shows at that moment.
    if (SettingsPanel* panel = modal->panel)
      connect(panel, &SettingsPanel::close_requested, modal, [panel, closed] { closed(panel->section); });
    return modal;
  };
  match->suggestion_factory = [this, screen](Control* host, const QString& game_id,
                                             std::function<void(bool)> closed) -> Control* {
    // The match holds its own seat: the form sends with the client's session
    // as it stands and never makes a guest, whose new token would replace the
    // one the live match runs on. The e-mail is that of the client's player.
    auto* form = new SuggestionForm();
    form->client = _client;
    form->game_id = game_id;
    const QVariantMap& player = _client->player();
    if (!Rec::truth(player, QStringLiteral("is_guest"), true))
      form->account_email = Rec::text(player, QStringLiteral("email"));
    if (screen) form->fit_scale = screen->panel_scale();
    connect(form, &SuggestionForm::closed, form, [closed] { closed(false); });
    // The match's own callback runs first and may change what is on screen, so the guarded pointer
    // is tested only after it.
    connect(form, &SuggestionForm::sent, form, [screen, closed] {
      closed(true);
      if (screen) screen->toast(SuggestionForm::THANKS);
    });
    host->add_child(form);
    return form;
  };
}

// ---- Confirm panels ----------------------------------------------------------------------------

void App::_dismiss_toast_or_ribbon() {
  // Clears away a passing message before a confirm panel or the suggestion form opens. Anything
  // else that is current, such as another panel, is left where it is.
  const QString kind = _notes->current_kind();
  if (kind == QLatin1String("ribbon") || kind == QLatin1String("toast")) _notes->dismiss(_notes->current_id());
}

int App::_push_confirm(ResignPanel* panel) {
  panel->make_focusable();
  QPointer<ResignPanel> guard(panel);
  // Runs one step late, when the panel may have been dismissed or may still be waiting outside the
  // scene. Both cases are skipped here; a waiting panel gets its turn through the parent change
  // below.
  auto focus_keep = [guard] {
    if (guard && guard->scene()) guard->focus_first();
  };
  // The panel may wait behind another; its keep button takes the focus when
  // the layer puts it on screen.
  connect(panel, &QGraphicsObject::parentChanged, this,
          [focus_keep, this] { FrameClock::instance().defer(this, focus_keep); });
  const int id = _notes->push_panel(panel, ResignPanel::WIDTH,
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
  // Asks for the focus once more after the push, in addition to the parent change. Running it
  // twice does no harm, as it only puts the focus on the same button.
  FrameClock::instance().defer(this, focus_keep);
  return id;
}

// Takes the id by reference so that it can reset the caller's member; -1 stands for no open panel.
// With an id of 7 the member becomes -1 first and then 7 is dismissed, so code that runs during
// the dismissal already sees the panel as closed. A second call returns at the first line.
void App::_close_confirm(int& id) {
  if (id < 0) return;
  const int was = id;
  id = -1;
  if (_notes) _notes->dismiss(was);
}

ResignPanel* App::open_abandon_confirm(const QVariantMap& game) {
  if (_current != SCREEN_TITLE || abandon_confirm_open()) return nullptr;
  // Called without a game, the panel asks about the first active game in the player's list. If
  // there is none, nothing opens.
  const QVariantMap about = game.isEmpty() ? active_game() : game;
  if (about.isEmpty()) return nullptr;
  _dismiss_toast_or_ribbon();
  auto* panel = new ResignPanel();
  const QString other = Rec::text(Rec::map(about, QStringLiteral("opponent")), QStringLiteral("username"));
  panel->set_copy(ResignPanel::abandon_copy(other));
  connect(panel, &ResignPanel::keep_pressed, this, &App::close_abandon_confirm);
  // Unlike the other two panels, this button does not close the panel itself. _abandon refuses to
  // run unless the panel is open, copies the game from it and then closes it.
  connect(panel, &ResignPanel::resign_pressed, this, [this] { _abandon(); });
  _abandon_game = about;
  _abandon_id = _push_confirm(panel);
  return panel;
}

void App::close_abandon_confirm() {
  if (!abandon_confirm_open()) return;
  // The id is read before the record is cleared, because the focus returns to that very game on
  // the title.
  const QString id = Rec::text(_abandon_game, QStringLiteral("game_id"));
  _close_confirm(_abandon_id);
  _abandon_game.clear();
  if (_title) _title->focus_game(id);
}

ResignPanel* App::open_skip_tutorial() {
  if (_current != SCREEN_TITLE || skip_tutorial_open()) return nullptr;
  _dismiss_toast_or_ribbon();
  auto* panel = new ResignPanel();
  panel->set_copy(ResignPanel::skip_tutorial_copy());
  // On this panel the keep button means playing the tutorial after all: the modes drawer closes as
  // well and chapter 1 starts. The false leaves the choice of focus to the lines that follow.
  connect(panel, &ResignPanel::keep_pressed, this, [this] {
    close_skip_tutorial(false);
    if (_title) {
      _title->close_modes(false);
      _title->focus_first();
    }
    start_tutorial(1);
  });
  connect(panel, &ResignPanel::resign_pressed, this, [this] {
    close_skip_tutorial(false);
    // mark_tutorial leaves a finished tutorial as finished, so skipping afterwards does not lower
    // the stored state.
    mark_tutorial(QStringLiteral("skipped"));
    if (_title) _title->focus_after_skip();
  });
  _skip_id = _push_confirm(panel);
  return panel;
}

void App::close_skip_tutorial(bool refocus) {
  if (!skip_tutorial_open()) return;
  _close_confirm(_skip_id);
  if (refocus && _title) _title->focus_skip();
}

ResignPanel* App::open_quit_confirm() {
  if (_current != SCREEN_TITLE || quit_confirm_open()) return nullptr;
  _dismiss_toast_or_ribbon();
  auto* panel = new ResignPanel();
  panel->set_copy(ResignPanel::quit_copy());
  connect(panel, &ResignPanel::keep_pressed, this, [this] { close_quit_confirm(true); });
  connect(panel, &ResignPanel::resign_pressed, this, [this] {
    // The panel is closed before quit is called, because a quit hook may return with the program
    // still running.
    close_quit_confirm(false);
    quit();
  });
  _quit_id = _push_confirm(panel);
  return panel;
}

void App::close_quit_confirm(bool refocus) {
  if (!quit_confirm_open()) return;
  _close_confirm(_quit_id);
  if (refocus && _title) _title->focus_first();
}

// One press of the cancel key closes one panel: skip first, then quit, then abandon.
bool App::_cancel_confirm(QEvent* event) {
  // With no confirm panel open the event goes on untouched, whatever key it carries.
  if (!skip_tutorial_open() && !quit_confirm_open() && !abandon_confirm_open()) return false;
  if (!FocusLinks::is_cancel(event)) return false;
  // The cast depends on the cancel test above having picked out a key event. Repeats of a held key
  // are refused, or one long press would close one panel after another.
  if (static_cast<QKeyEvent*>(event)->isAutoRepeat()) return false;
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

QString App::go_back() {
  // The returned text names who took the request. A running match comes first and adds its own
  // answer after "game:". Then the back key is offered to the viewport, and only if nobody takes
  // it does the title ask about quitting. An empty text means nothing handled it, as when the quit
  // panel is open already.
  if (_current == SCREEN_GAME && _match) return QStringLiteral("game:") + _match->go_back();
  if (Keybinds::push_back_key(Viewport::of(this))) return QStringLiteral("escape");
  if (_current == SCREEN_TITLE && open_quit_confirm()) return QStringLiteral("quit_confirm");
  return QString();
}

void App::quit() {
  // The count and the log entry come before the hook, so they also happen when a hook takes the
  // place of the real quit.
  ++quit_count;
  app_log().info(QStringLiteral("Quitting"), {{QStringLiteral("event"), QStringLiteral("quit")}});
  if (quit_hook) {
    quit_hook();
    return;
  }
  QApplication::quit();
}
