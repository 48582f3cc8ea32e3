/*
 * Ties a match screen to its input router, connection watch and turn-timer warnings, and answers
 * questions about what is open on that screen. install() builds the router and the watch, points
 * the screen's hooks at them and subscribes to the frame clock, after which sync_frame() runs on
 * every frame. Queries about notification panels go through shown_panel(), so they read the
 * layer's current content instead of a stored flag. Actions are passed on to the screen's
 * selection, board, coach, HUD or notification layer. Until install() has run there is no watch or
 * router, and sync_frame() returns at once.
 */
#include "match/MatchInput.h"

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "engine/DragDrop.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "match/ConnectionBanner.h"
#include "match/ConnectionWatch.h"
#include "match/Hud.h"
#include "match/InputRouter.h"
#include "match/Main.h"
#include "match/MetaCall.h"
#include "match/Selection.h"
#include "match/StackInspector.h"
#include "match/TimerWarnings.h"
#include "match/TurnTimer.h"
#include "net/GameClient.h"
#include "panels/ContextPanel.h"
#include "panels/HoverCard.h"
#include "panels/PlayerBanner.h"
#include "state/MatchStateView.h"

namespace {

// Object names, matched exactly by findChild() inside the notification layer's parchment. A panel
// whose object name differs from the one here would count as closed and could not be dismissed
// from this class.
const QString MENU = QStringLiteral("MenuPanel");
const QString DISCARD = QStringLiteral("DiscardPile");
const QString CARDS = QStringLiteral("CardsTable");
const QString GAME_OVER = QStringLiteral("GameOver");
const QString ROUND_END = QStringLiteral("RoundEnd");
// The resign confirm's default name, and those of its quit and skip copies.
const QStringList CONFIRMS = {QStringLiteral("ResignConfirm"), QStringLiteral("QuitConfirm"),
                              QStringLiteral("SkipConfirm")};
// Unlike the panels above, these are looked up among the screen's own direct children, not inside
// the parchment.
const QStringList FORMS = {QStringLiteral("SettingsLayer"), QStringLiteral("SuggestionLayer")};

}  // namespace

// Only the timer warnings exist from the start, so preview_timer() works before install().
MatchInput::MatchInput(Main* screen) : QObject(screen), _screen(screen), _warnings(std::make_unique<TimerWarnings>()) {}

MatchInput::~MatchInput() = default;

ConnectionBanner* MatchInput::banner() const {
  return _screen ? qobject_cast<ConnectionBanner*>(_screen->connection_banner()) : nullptr;
}

// Runs once: a second call would build another watch and router and connect the frame clock twice.
void MatchInput::install() {
  if (_installed || !_screen) return;
  _installed = true;
  Main* s = _screen;
  _watch = new ConnectionWatch(banner(), this, this);
  // The screen forwards the client's signals through its hooks.
  _watch->set_client(s->client, false);
  // Copied here and again on each frame, so a preview switched on later still reaches the watch.
  _watch->preview = s->connection_preview;
  _router = new InputRouter(this, this);
  _router->listen_drags = false;
  _router->attach(Viewport::of(s));
  // Without a HUD the warnings get null in place of the timer's rings.
  _warnings->set_rings(s->hud() ? s->hud()->turn_timer() : nullptr);

  s->hooks.reconnect_changed = [this] { _watch->on_reconnect_changed(); };
  s->hooks.reconnect_failed = [this](const QString& message) { _watch->on_reconnect_failed(message); };
  s->hooks.presence_changed = [this] { _watch->sync(); };
  // The watch goes offline first, so the refresh that follows already sees the new connection
  // state.
  s->hooks.go_offline = [this] {
    _watch->go_offline();
    refresh();
  };
  s->hooks.go_back = [this] { return _router->go_back(); };
  s->hooks.enemy_reach = [this](const QVariantMap&) { _router->sync_reach(); };
  s->hooks.long_press_began = [this](const QPointF& at) { _router->long_press_began(at); };
  s->hooks.long_press_fired = [this](const QPointF& at) { _router->long_press_fired(at); };
  // The selection takes the drags; the hover card only has to go.
  connect(&DragDrop::instance(), &DragDrop::drag_started, this, [this](const QVariantMap&) { hide_hover(); });
  // Passing this as the context object makes Qt drop the connection when this object is destroyed,
  // so the lambda never runs on a dead pointer.
  connect(&FrameClock::instance(), &FrameClock::frame, this, [this](double) { sync_frame(); });
  // Runs one pass right away, so the watch and the warning texts are current before the first
  // frame arrives.
  sync_frame();
}

void MatchInput::sync_frame() {
  if (!_screen || !_watch || !_router) return;
  _watch->preview = _screen->connection_preview;
  _watch->sync();
  // A form that opens takes the keys: a held reach key would never be let go.
  const bool form = form_open();
  // Acts only on the change from closed to open. Over frames reading closed, open, open, the hold
  // is released once, on the second.
  if (form && !_form_was_open) _router->release_reach_hold();
  _form_was_open = form;
  _warnings->sync(_screen->bound_state(), _screen->viewer_team());
  // The screen holds its own texts, so they have to be handed over again after each sync.
  _screen->timer_warnings = _warnings->texts();
}

void MatchInput::preview_timer(double seconds, double reveal) {
  if (!_screen) return;
  _warnings->preview(seconds, reveal, _screen->bound_state(), _screen->viewer_team());
  // Published at once, without waiting for the next frame's sync.
  _screen->timer_warnings = _warnings->texts();
}

void MatchInput::preview_timer_dismissed() { _warnings->preview_dismissed(); }

// ---- Panels of the notification layer ------------------------------------------------------

Control* MatchInput::shown_panel(const QString& name) const {
  Notifications* layer = _screen ? _screen->notifications() : nullptr;
  // A panel counts as shown only if the layer's current item is of kind "panel", a parchment
  // exists and it is visible. A toast or a hidden parchment therefore gives null, even if a panel
  // of that name is still in the tree.
  if (!layer || layer->current_kind() != QStringLiteral("panel") || !layer->parchment()) return nullptr;
  if (!layer->parchment()->isVisible()) return nullptr;
  // findChild() searches all descendants, so the panel may be nested at any depth in the
  // parchment.
  return layer->parchment()->findChild<Control*>(name);
}

QRectF MatchInput::sheet_rect(const QString& name) const {
  // A non-null result also proves that the screen, the layer and the parchment exist, which is why
  // the next line uses them unchecked.
  if (!shown_panel(name)) return {};
  return _screen->notifications()->parchment()->stack_rect();
}

void MatchInput::dismiss_panel(const QString& name) {
  // The dismissal goes by the current notification's id, so the name is checked first; otherwise
  // closing one panel could dismiss a different one that has taken its place.
  if (shown_panel(name)) _screen->notifications()->dismiss(_screen->notifications()->current_id());
}

// ---- InputHost -----------------------------------------------------------------------------

QVariantMap MatchInput::shown_state() const { return _screen ? _screen->bound_state() : QVariantMap(); }
QString MatchInput::viewer_team() const { return _screen ? _screen->viewer_team() : QString(); }
// False until install() has created the watch.
bool MatchInput::connection_blocks() const { return _watch && _watch->blocks(); }
bool MatchInput::fall_holding() const { return _screen && _screen->fall_holding(); }

bool MatchInput::form_open() const {
  if (!_screen) return false;
  for (const QString& name : FORMS) {
    auto* layer = _screen->findChild<Control*>(name, Qt::FindDirectChildrenOnly);
    if (layer && layer->isVisible()) return true;
  }
  return false;
}

bool MatchInput::game_over_open() const { return shown_panel(GAME_OVER); }
bool MatchInput::discard_open() const { return shown_panel(DISCARD); }

// The pile's own rectangle, where the cards table and the menu report the parchment's stack
// rectangle through sheet_rect(). An empty rectangle means the pile is closed.
QRectF MatchInput::discard_rect() const {
  Control* pile = shown_panel(DISCARD);
  return pile ? pile->global_rect() : QRectF();
}

void MatchInput::close_discard() { dismiss_panel(DISCARD); }
bool MatchInput::cards_open() const { return shown_panel(CARDS); }
QRectF MatchInput::cards_rect() const { return sheet_rect(CARDS); }
void MatchInput::close_cards() { dismiss_panel(CARDS); }
bool MatchInput::menu_open() const { return shown_panel(MENU); }
QRectF MatchInput::menu_rect() const { return sheet_rect(MENU); }
void MatchInput::close_menu() { dismiss_panel(MENU); }

bool MatchInput::open_menu() {
  // The result tells the caller whether a menu handler was there to call, not whether the menu
  // actually opened.
  if (!_screen || !_screen->hooks.menu_requested) return false;
  _screen->hooks.menu_requested();
  return true;
}

bool MatchInput::confirm_open() const {
  for (const QString& name : CONFIRMS)
    if (shown_panel(name)) return true;
  return false;
}

void MatchInput::close_confirms() {
  // Each name is tested afresh after the previous dismissal, and names that are not showing are
  // skipped.
  for (const QString& name : CONFIRMS) dismiss_panel(name);
}

bool MatchInput::panel_shown() const {
  Notifications* layer = _screen ? _screen->notifications() : nullptr;
  // Looser than shown_panel(): any panel counts, whatever its name and whether or not the
  // parchment is visible yet.
  return layer && layer->current_kind() == QStringLiteral("panel");
}

bool MatchInput::round_end_shown() const { return shown_panel(ROUND_END); }

void MatchInput::acknowledge_round_end() {
  // The round-end panel's own Continue, whatever the phase flow connected to it.
  if (Control* panel = shown_panel(ROUND_END)) QMetaObject::invokeMethod(panel, "continue_pressed");
}

bool MatchInput::reveal_playing() const {
  // Called by name through MetaCall, with false as the fallback value.
  return _screen && MetaCall::value<bool>(_screen->board(), "reveal_active", false);
}

void MatchInput::skip_reveal() {
  if (_screen) MetaCall::call(_screen->board(), "skip_reveal");
}

bool MatchInput::popover_open() const {
  StackInspector* pop = _screen ? _screen->stack_inspector() : nullptr;
  // Visibility alone is not enough: a lane must be open too. Lane 0 is a valid lane, hence the
  // comparison with zero.
  return pop && pop->isVisible() && pop->open_lane() >= 0;
}

void MatchInput::close_popover() {
  if (StackInspector* pop = _screen ? _screen->stack_inspector() : nullptr) pop->close();
}

bool MatchInput::coach_shown() const { return _screen && MetaCall::value<bool>(_screen->coach(), "shown", false); }
// Performs the collapse as well as reporting on it, so it must not be used as a plain query.
bool MatchInput::coach_collapse() { return _screen && MetaCall::value<bool>(_screen->coach(), "collapse", false); }
bool MatchInput::coach_can_press_next() const {
  return _screen && MetaCall::value<bool>(_screen->coach(), "can_press_next", false);
}
void MatchInput::coach_press_next() {
  if (_screen) MetaCall::call(_screen->coach(), "press_next");
}
bool MatchInput::coach_press_back() { return _screen && MetaCall::value<bool>(_screen->coach(), "press_back", false); }

void MatchInput::toggle_developer_drawer() {
  if (Control* drawer = _screen ? _screen->debug_drawer() : nullptr) drawer->set_visible(!drawer->isVisible());
}

void MatchInput::press_primary() {
  if (_screen && _screen->hud()) _screen->hud()->press_primary();
}

bool MatchInput::unit_panel_shown() const { return _screen && _screen->context_panel()->showing_unit(); }
bool MatchInput::target_list_shown() const { return _screen && _screen->context_panel()->showing_targets(); }
// This and the other plain selection forwarders expect a live screen whose selection already
// exists.
void MatchInput::request_move() { _screen->selection()->on_move_requested(); }
void MatchInput::request_attack() { _screen->selection()->on_attack_requested(); }
void MatchInput::request_defend() { _screen->selection()->on_defend_requested(); }
void MatchInput::request_watch() { _screen->selection()->on_watch_requested(); }
bool MatchInput::disarm_primary() { return _screen && _screen->hud() && _screen->hud()->disarm(); }
// Armed state is not stored here; a non-empty place type in the selection is what counts as armed,
// and move_armed() reads the move card's id the same way.
bool MatchInput::placement_armed() const { return !_screen->selection()->place_type().isEmpty(); }
void MatchInput::clear_placement() { _screen->selection()->clear_place(); }
bool MatchInput::move_armed() const { return !_screen->selection()->move_card_id().isEmpty(); }
void MatchInput::clear_move() { _screen->selection()->cancel_move(); }
bool MatchInput::attacking() const { return _screen->selection()->attacking(); }
void MatchInput::end_attack(bool announce) { _screen->selection()->cancel_attack(announce); }
QString MatchInput::selected_card_id() const { return _screen->selection()->selected_card_id(); }

void MatchInput::clear_selection() {
  if (!_screen) return;
  // The selection is emptied before the two syncs, so the context panel and the battle chrome are
  // redrawn from the cleared selection and not the old one.
  _screen->selection()->clear_selection();
  _screen->selection()->sync_context(_screen->bound_state());
  _screen->selection()->sync_battle_chrome(_screen->bound_state());
}

void MatchInput::select_card(const QString& card_id, const QString& team) {
  _screen->selection()->on_card_selected(card_id, team);
}

bool MatchInput::board_reach_on() const { return _screen && _screen->board() && _screen->board()->enemy_reach_on(); }

void MatchInput::set_board_reach(bool on) {
  if (_screen && _screen->board()) _screen->board()->set_enemy_reach(on);
}

void MatchInput::hide_hover() {
  if (_screen && _screen->hover()) _screen->hover()->hide_all();
}

void MatchInput::set_hand_dragging(bool on) { Q_UNUSED(on); }
void MatchInput::refresh_placement_highlight() { _screen->selection()->sync_placement_highlight(); }

// ---- ConnectionHost --------------------------------------------------------------------------

QString MatchInput::opponent_name() const {
  if (!_screen) return {};
  if (GameClient* c = _screen->client) {
    // The client's name for the opponent wins; a missing or empty username falls through to the
    // name in the bound state.
    const QString name = c->opponent().value(QStringLiteral("username")).toString();
    if (!name.isEmpty()) return name;
  }
  // A "red" viewer gets "blue"; any other value, including an empty team, gets "red".
  const QString other =
      _screen->viewer_team() == QStringLiteral("red") ? QStringLiteral("blue") : QStringLiteral("red");
  return PlayerBanner::name_of(_screen->bound_state(), other);
}

void MatchInput::close_stack_inspector() { close_popover(); }

void MatchInput::forget_acknowledgements() {
  // The phase flow keys its once-only memories to the join serial; a new join
  // replays them, so there is nothing of its own to forget here.
}

void MatchInput::apply_hand_return_gate() {
  // The gate is optional: with no hook set, nothing happens.
  if (_screen && _screen->hooks.hand_gate) _screen->hooks.hand_gate(_screen->bound_state());
}

void MatchInput::set_developer_status(const QString& text) {
  if (_screen) _screen->set_status(text);
}

void MatchInput::refresh() {
  if (_screen) _screen->refresh();
}
