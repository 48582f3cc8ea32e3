/*
 * Binds the input router, the connection watch and the timer warnings to one match screen.
 * install() builds the router and the watch, fills the screen's hooks and registers two steps on
 * its frame tick. From then on control comes in through those hooks, the router's event handling
 * and the tick. The router and the watch ask their questions back through the host methods here,
 * which look the answer up in the screen's parts on each call instead of keeping a copy. When the
 * part asked for is absent, most of these answers are false, empty or null.
 */
#include "match/input/MatchInput.h"

#include "board/BoardView.h"
#include "coach/Coach.h"
#include "engine/DragDrop.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "match/MatchPhone.h"
#include "match/PhoneDrawerRules.h"
#include "match/Selection.h"
#include "match/chrome/Hud.h"
#include "match/chrome/StackInspector.h"
#include "match/chrome/TurnTimer.h"
#include "match/input/ConnectionBanner.h"
#include "match/input/ConnectionWatch.h"
#include "match/input/InputRouter.h"
#include "match/input/TimerWarnings.h"
#include "match/phase/FrameTick.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/MotionHolds.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/RevealFlow.h"
#include "match/phase/RoundEndFlow.h"
#include "net/LiveMatch.h"
#include "panels/ContextPanel.h"
#include "panels/HoverCard.h"
#include "panels/PlayerBanner.h"
#include "phone/MobileShell.h"
#include "phone/MobileTopBar.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

// The screen is also the Qt parent, so it deletes this object with its other children. Only the
// warnings exist from here on; the router and the watch stay null until install().
MatchInput::MatchInput(Main* screen) : QObject(screen), _screen(screen), _warnings(std::make_unique<TimerWarnings>()) {}

// Defined here and not in the header because the unique_ptr must see the whole TimerWarnings type
// to delete it, and the header only forward-declares it.
MatchInput::~MatchInput() = default;

// The cast gives null both when the screen has no banner and when its banner is of another type.
ConnectionBanner* MatchInput::banner() const {
  return _screen ? qobject_cast<ConnectionBanner*>(_screen->connection_banner()) : nullptr;
}

// Runs its body once: a second call returns at the flag, so hooks, filter and tick steps are not
// set up twice. The screen must already have its phase flow, because the tick is taken from it
// without a check.
void MatchInput::install() {
  if (_installed || !_screen) return;
  _installed = true;
  Main* s = _screen;
  _watch = new ConnectionWatch(banner(), this, this);
  // The screen forwards the client's signals through its hooks.
  _watch->set_client(s->client, false);
  // Only the starting value; sync_banner() copies it again on each run.
  _watch->preview = s->connection_preview;
  // The first argument is the host that answers the router's questions, the second the parent that
  // deletes it.
  _router = new InputRouter(this, this);
  // Must come before attach(), which reads the flag to decide whether to listen to the engine's
  // drags. The selection already takes them on this screen.
  _router->listen_drags = false;
  _router->attach(Viewport::of(s));
  // On phones the warning rings the phone top bar's timer.
  MobileShell* shell = s->mobile_shell();
  // A shell without a top bar falls through to the HUD's timer, and without a HUD the warnings get
  // null for their rings.
  if (shell && shell->top_bar())
    _warnings->set_rings(shell->top_bar()->turn_timer());
  else
    _warnings->set_rings(s->hud() ? s->hud()->turn_timer() : nullptr);

  // The hooks use the watch and the router without a null check, so they are filled only after
  // both have been built.
  s->hooks.reconnect_changed = [this] { _watch->on_reconnect_changed(); };
  s->hooks.reconnect_failed = [this](const QString& message) { _watch->on_reconnect_failed(message); };
  s->hooks.presence_changed = [this] { _watch->sync(); };
  // The refresh comes second so that the screen is redrawn from the state the watch leaves behind
  // after going offline.
  s->hooks.go_offline = [this] {
    _watch->go_offline();
    refresh();
  };
  s->hooks.go_back = [this] { return _router->go_back(); };
  // The state handed in is ignored: sync_reach() takes no argument, and the router gets what it
  // needs through its host.
  s->hooks.enemy_reach = [this](const MatchStateView&) { _router->sync_reach(); };
  s->hooks.long_press_began = [this](const QPointF& at) { _router->long_press_began(at); };
  s->hooks.long_press_fired = [this](const QPointF& at) { _router->long_press_fired(at); };
  // The selection takes the drags; the hover card only has to go.
  connect(&DragDrop::instance(), &DragDrop::drag_started, this, [this](const QVariant&) { hide_hover(); });
  // The banner and the warning are steps of the screen's one frame tick, in
  // its fixed order (the screen builds the phase flow first).
  FrameTick* tick = s->phases()->tick();
  tick->set_step(FrameTick::CONNECTION_BANNER, [this] { sync_banner(); });
  tick->set_step(FrameTick::TIMER_WARNING, [this] { sync_warning(); });
  // Syncs once right away, so the banner and the warning texts are set before the first tick comes
  // round.
  sync_frame();
}

void MatchInput::sync_frame() {
  sync_banner();
  sync_warning();
}

// Does nothing before install() has built the watch and the router, and such a call is not counted
// in _banner_syncs either.
void MatchInput::sync_banner() {
  if (!_screen || !_watch || !_router) return;
  ++_banner_syncs;
  // Copied before the sync, so a preview changed on the screen after install() takes effect in the
  // same run.
  _watch->preview = _screen->connection_preview;
  _watch->sync();
}

// Needs no check on the warnings, which exist from construction. The texts are copied to the
// screen after the sync, replacing those of the run before.
void MatchInput::sync_warning() {
  if (!_screen) return;
  _warnings->sync(_screen->bound_state(), _screen->viewer_team(), _screen->live_seat());
  _screen->timer_warnings = _warnings->texts();
}

// Takes the same way to the screen as sync_warning(), but the seconds and the reveal come from the
// caller instead of the running match.
void MatchInput::preview_timer(double seconds, double reveal) {
  if (!_screen) return;
  _warnings->preview(seconds, reveal, _screen->bound_state(), _screen->viewer_team());
  _screen->timer_warnings = _warnings->texts();
}

// Touches only the warnings; the screen's copy of the texts follows with the next sync_warning().
void MatchInput::preview_timer_dismissed() { _warnings->preview_dismissed(); }

// ---- The phase flow's overlays and sheets ---------------------------------------------------

PhaseFlow* MatchInput::flow() const {
  // Any missing link, be it the screen or its phases, ends in null. Callers therefore test only
  // the result, and overlays() passes the null on in the same way.
  MatchPhases* phases = _screen ? _screen->phases() : nullptr;
  return phases ? phases->flow() : nullptr;
}

MatchOverlays* MatchInput::overlays() const {
  PhaseFlow* f = flow();
  return f ? f->overlays() : nullptr;
}

// The notification layer has one parchment, which the cards table and the menu both use. The
// rectangle alone does not tell whose sheet it is, so cards_rect() and menu_rect() first ask the
// overlays which one is shown.
QRectF MatchInput::parchment_rect() const {
  Notifications* layer = _screen ? _screen->notifications() : nullptr;
  Parchment* sheet = layer ? layer->parchment() : nullptr;
  return sheet && sheet->isVisible() ? sheet->stack_rect() : QRectF();
}

// ---- InputHost -----------------------------------------------------------------------------

MatchStateView MatchInput::shown_state() const { return _screen ? _screen->bound_state() : MatchStateView(); }
QString MatchInput::viewer_team() const { return _screen ? _screen->viewer_team() : QString(); }
// False until install() has built the watch, so nothing is blocked before then.
bool MatchInput::connection_blocks() const { return _watch && _watch->blocks(); }
bool MatchInput::fall_holding() const {
  const PhaseFlow* f = flow();
  return f && f->holds()->fall_holding();
}

bool MatchInput::form_open() const {
  MatchPhases* phases = _screen ? _screen->phases() : nullptr;
  return phases && (phases->settings_layer_open() || phases->suggestion_layer_open());
}

bool MatchInput::game_over_open() const {
  PhaseFlow* f = flow();
  return f && f->game_over()->open();
}

bool MatchInput::discard_open() const {
  MatchOverlays* o = overlays();
  return o && o->discard_open();
}

QRectF MatchInput::discard_rect() const {
  MatchOverlays* o = overlays();
  DiscardPanel* pile = o ? o->discard_panel() : nullptr;
  return pile && pile->isVisible() ? pile->global_rect() : QRectF();
}

void MatchInput::close_discard() {
  if (MatchOverlays* o = overlays()) o->close_discard();
}

bool MatchInput::cards_open() const {
  MatchOverlays* o = overlays();
  return o && o->cards_table_open();
}

QRectF MatchInput::cards_rect() const {
  MatchOverlays* o = overlays();
  // Asks whether the table is shown, a separate question from cards_open(). With the menu on the
  // parchment instead, this gives an empty rectangle and not the menu's.
  return o && o->cards_table_shown() ? parchment_rect() : QRectF();
}

void MatchInput::close_cards() {
  if (MatchOverlays* o = overlays()) o->close_cards_table();
}

bool MatchInput::menu_open() const {
  MatchOverlays* o = overlays();
  return o && o->menu_open();
}

QRectF MatchInput::menu_rect() const {
  MatchOverlays* o = overlays();
  return o && o->menu_shown() ? parchment_rect() : QRectF();
}

void MatchInput::close_menu() {
  if (MatchOverlays* o = overlays()) o->close_menu();
}

bool MatchInput::open_menu() {
  // Through the screen's one menu opener, as the crest opens it. The overlays
  // refuse exactly while the menu is blocked, so that says whether it opened.
  if (!_screen || !_screen->hooks.menu_requested) return false;
  // Asked before the hook runs, since the hook's call gives no answer that is used here. A blocked
  // menu returns false without calling it; with no overlays to ask, the hook is called and the
  // answer is true.
  if (MatchOverlays* o = overlays(); o && o->menu_blocked()) return false;
  _screen->hooks.menu_requested();
  return true;
}

bool MatchInput::confirm_open() const {
  MatchOverlays* o = overlays();
  return o && o->confirm_open();
}

void MatchInput::close_confirms() {
  if (MatchOverlays* o = overlays()) o->close_confirms();
}

bool MatchInput::panel_shown() const {
  Notifications* layer = _screen ? _screen->notifications() : nullptr;
  // The kind is compared as text, so this string must stay equal to the one the notification layer
  // reports for panels.
  return layer && layer->current_kind() == QStringLiteral("panel");
}

bool MatchInput::round_end_shown() const {
  PhaseFlow* f = flow();
  return f && f->round_end()->showing();
}

void MatchInput::acknowledge_round_end() {
  if (PhaseFlow* f = flow()) f->round_end()->send_ack();
}

bool MatchInput::reveal_playing() const {
  PhaseFlow* f = flow();
  return f && f->reveal()->playing();
}

void MatchInput::skip_reveal() {
  if (PhaseFlow* f = flow()) f->reveal()->skip_scene();
}

bool MatchInput::popover_open() const {
  StackInspector* pop = _screen ? _screen->stack_inspector() : nullptr;
  // Visibility alone is not enough: a visible inspector also needs an open lane. Lanes count from
  // 0, so lane 0 is open and a negative value means none.
  return pop && pop->isVisible() && pop->open_lane() >= 0;
}

void MatchInput::close_popover() {
  if (StackInspector* pop = _screen ? _screen->stack_inspector() : nullptr) pop->close();
}

Coach* MatchInput::coach() const { return _screen ? _screen->coach() : nullptr; }

bool MatchInput::coach_shown() const {
  const Coach* link = coach();
  return link && link->shown();
}

bool MatchInput::coach_collapse() {
  Coach* link = coach();
  return link && link->collapse();
}

bool MatchInput::coach_can_press_next() const {
  const Coach* link = coach();
  return link && link->can_press_next();
}

void MatchInput::coach_press_next() {
  if (Coach* link = coach()) link->press_next();
}

bool MatchInput::coach_press_back() {
  Coach* link = coach();
  return link && link->press_back();
}

void MatchInput::toggle_developer_drawer() {
  if (Control* drawer = _screen ? _screen->debug_drawer() : nullptr) drawer->set_visible(!drawer->isVisible());
}

void MatchInput::press_primary() {
  if (_screen && _screen->hud()) _screen->hud()->press_primary();
}

bool MatchInput::unit_panel_shown() const { return _screen && _screen->context_panel()->showing_unit(); }
bool MatchInput::target_list_shown() const { return _screen && _screen->context_panel()->showing_targets(); }
void MatchInput::request_move() { _screen->selection()->on_move_requested(); }
void MatchInput::request_attack() { _screen->selection()->on_attack_requested(); }
void MatchInput::request_defend() { _screen->selection()->on_defend_requested(); }
void MatchInput::request_watch() { _screen->selection()->on_watch_requested(); }
bool MatchInput::disarm_primary() { return _screen && _screen->hud() && _screen->hud()->disarm(); }
// There is no separate armed flag: a placement is armed exactly while the selection holds a
// non-empty place type. move_armed() reads the move's card id in the same way.
bool MatchInput::placement_armed() const { return !_screen->selection()->place_type().isEmpty(); }
void MatchInput::clear_placement() { _screen->selection()->clear_place(); }
bool MatchInput::move_armed() const { return !_screen->selection()->move_card_id().isEmpty(); }
void MatchInput::clear_move() { _screen->selection()->cancel_move(); }
bool MatchInput::attacking() const { return _screen->selection()->attacking(); }
void MatchInput::end_attack(bool announce) { _screen->selection()->cancel_attack(announce); }
QString MatchInput::selected_card_id() const { return _screen->selection()->selected_card_id(); }

// The selection is emptied first; the context panel and the battle chrome are then synced from the
// bound state, so neither goes on showing the card that was just let go.
void MatchInput::clear_selection() {
  if (!_screen) return;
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
  // The live client's name for the opponent wins, but only when it is not empty. With no client,
  // or one that has no name yet, the name comes from the bound state, looked up for the team
  // opposite the viewer's.
  if (LiveMatch* c = _screen->client) {
    const QString name = c->opponent_view().username();
    if (!name.isEmpty()) return name;
  }
  const QString other = Team::other(_screen->viewer_team());
  return PlayerBanner::name_of(_screen->bound_state(), other);
}

// The connection watch's name for what the router calls close_popover(); both end in the same
// call, so the inspector is closed in one place.
void MatchInput::close_stack_inspector() { close_popover(); }

void MatchInput::forget_acknowledgements() {
  // A later join must be able to acknowledge the same reveal or round end again.
  if (PhaseFlow* f = flow()) f->forget_ack();
}

void MatchInput::apply_hand_return_gate() {
  // The gate is a hook that may be unset, in which case nothing happens. It gets the state bound
  // at this moment.
  if (_screen && _screen->hooks.hand_gate) _screen->hooks.hand_gate(_screen->bound_state());
}

void MatchInput::set_developer_status(const QString& text) {
  if (_screen) _screen->set_status(text);
}

void MatchInput::refresh() {
  if (_screen) _screen->refresh();
}

// ---- The phone layout ------------------------------------------------------------------------

bool MatchInput::phone_event(QEvent* event) {
  // Without a phone part the answer is false, meaning the event was not taken. The other phone
  // methods below likewise answer false or do nothing when their part is absent, so the router can
  // ask without knowing the layout.
  MatchPhone* phone = _screen ? _screen->phone() : nullptr;
  return phone && phone->info_event(event);
}

bool MatchInput::phone_status_open() const {
  MatchPhone* phone = _screen ? _screen->phone() : nullptr;
  return phone && phone->status_open();
}

void MatchInput::close_phone_status() {
  if (MatchPhone* phone = _screen ? _screen->phone() : nullptr) phone->close_status();
}

bool MatchInput::phone_info_open() const {
  MatchPhone* phone = _screen ? _screen->phone() : nullptr;
  return phone && phone->info_open();
}

bool MatchInput::phone_long_press(const QPointF& at) {
  MatchPhone* phone = _screen ? _screen->phone() : nullptr;
  return phone && phone->long_press(at);
}

void MatchInput::bind_phone_reach(bool listed, bool on) {
  // Goes to the mobile shell, not to MatchPhone, so it depends on a different part from the sheet
  // methods above.
  if (MobileShell* shell = _screen ? _screen->mobile_shell() : nullptr) shell->bind_reach(listed, on);
}

bool MatchInput::phone_drawer_press(QEvent* event) {
  PhoneDrawerRules* rules = _screen ? _screen->drawer_rules() : nullptr;
  return rules && rules->outside_press(event);
}

bool MatchInput::disarm_phone_stance() {
  PhoneDrawerRules* rules = _screen ? _screen->drawer_rules() : nullptr;
  return rules && rules->disarm_stance();
}

bool MatchInput::phone_drawer_big() const {
  PhoneDrawerRules* rules = _screen ? _screen->drawer_rules() : nullptr;
  return rules && rules->drawer_big();
}

void MatchInput::shrink_phone_drawer() {
  if (PhoneDrawerRules* rules = _screen ? _screen->drawer_rules() : nullptr) rules->shrink();
}
