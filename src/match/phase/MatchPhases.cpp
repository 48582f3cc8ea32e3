/*
 * Joins the match screen and the phase flow in both directions. install() builds the PhaseFlow,
 * fills the empty slots of the screen's hooks with lambdas that call into it, and attaches the
 * frame tick. The flow in turn asks its questions through the PhaseHost overrides, which read the
 * screen, its client and its chrome at the moment of the call and fall back to an empty value,
 * false or no action when one of them is absent. The settings and suggestion layers are also
 * opened, focused and freed here, and their close callbacks hand control back to the overlays.
 */
#include "match/phase/MatchPhases.h"

#include <QGraphicsScene>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/ScreenLayers.h"
#include "match/CoachHookup.h"
#include "match/Main.h"
#include "match/chrome/BattleLog.h"
#include "match/chrome/Hud.h"
#include "match/chrome/StackInspector.h"
#include "match/input/InputRouter.h"
#include "match/input/MatchInput.h"
#include "match/phase/BoardGrey.h"
#include "match/phase/FrameTick.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MotionHolds.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/RevealCatcher.h"
#include "match/phase/RevealFlow.h"
#include "net/LiveMatch.h"
#include "panels/GameOverPanel.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "phone/MobileDrawer.h"
#include "phone/MobilePlate.h"
#include "phone/MobileShell.h"

namespace {
// A control counts as a landing place when it is in the tree, visible and
// larger than a pixel each way.
bool shown(const Control* control) {
  // The null test comes first so that callers can pass a lookup's result straight in. The size
  // test below is strict: 1.0 by 40 is refused, 1.5 by 40 passes.
  if (!control || !control->scene() || !control->isVisible()) return false;
  const QRectF r = control->global_rect();
  return r.width() > 1.0 && r.height() > 1.0;
}

// Tries the exact spot before the rough one: the child called Names, then the whole plate, then an
// empty rectangle when neither is shown.
QRectF names_of(Control* plate) {
  if (!plate) return {};
  if (auto* names = plate->findChild<Control*>(QStringLiteral("Names")); shown(names)) return names->global_rect();
  return shown(plate) ? plate->global_rect() : QRectF();
}
}  // namespace

// The screen is the QObject parent as well as the guarded pointer, so it deletes this object; by
// then the QPointer already reads null, one of the cases the null tests below cover.
MatchPhases::MatchPhases(Main* screen) : QObject(screen), _screen(screen) {}

MatchPhases::~MatchPhases() = default;

void MatchPhases::install() {
  // A second call does nothing, so the flow, the tick and the signal connections are made once.
  if (_installed || !_screen) return;
  _installed = true;
  Main* s = _screen;
  _board.set_board(s->board());
  _flow = new PhaseFlow(this, this);
  _flow->set_board(&_board);
  // qobject_cast gives null when the screen has no such item or one of another class, and that
  // null is what gets passed on.
  _flow->reveal()->set_catcher(qobject_cast<RevealCatcher*>(s->reveal_catcher()));
  _flow->game_over()->set_grey(qobject_cast<BoardGrey*>(s->board_grey()));
  _flow->game_over()->rematch_preview = s->rematch_preview;
  // The screen's own quit_hook is looked up when the quit finishes, not now, so one set after
  // install() is still used.
  _flow->overlays()->quit_hook = [this] {
    if (_screen && _screen->quit_hook)
      _screen->quit_hook();
    else
      QCoreApplication::quit();
  };
  // Passed as a function rather than a rectangle, so the landing place is worked out from the
  // layout as it is when the flight asks.
  _flow->holds()->set_flight_target(
      [this](const QString& team, const QString& card_type) { return flight_target(team, card_type); });
  connect(_flow, &PhaseFlow::attention_wanted, s, &Main::attention_wanted);
  // The client has to be on the screen before install() for its action acknowledgements to reach
  // the overlays.
  if (s->client) connect(s->client, &LiveMatch::action_acked, _flow->overlays(), &MatchOverlays::on_action_acked);

  // Hooks set before the build (tests, previews) are left as they are.
  Main::Hooks& h = s->hooks;
  // The two answers have opposite senses: gate_refresh() says true when the refresh may run, the
  // hook says true when it must wait.
  if (!h.hold_refresh)
    h.hold_refresh = [this](const MatchStateView& state) { return !_flow->holds()->gate_refresh(state); };
  if (!h.consider_motion)
    h.consider_motion = [this](const MatchStateView& state) { _flow->holds()->consider_motion(state); };
  if (!h.hand_gate)
    h.hand_gate = [this](const MatchStateView& state) {
      // The hand is looked up on each call instead of being captured, so a missing or replaced
      // hand panel needs no new wiring.
      if (HandPanel* hand = _screen ? _screen->hand() : nullptr)
        hand->accept_returns = _flow->hand_accepts_returns(state);
    };
  if (!h.overlays) h.overlays = [this](const MatchStateView&) { _flow->overlays()->refresh_open(); };
  if (!h.phase_step) h.phase_step = [this](const MatchStateView& state) { _flow->advance(state); };
  if (!h.action_failed)
    h.action_failed = [this](const QString& message) { _flow->game_over()->on_action_failed(message); };
  if (!h.rematch_changed) h.rematch_changed = [this] { _flow->game_over()->sync_rematch(); };
  if (!h.resign_confirm_requested) h.resign_confirm_requested = [this] { _flow->overlays()->open_resign_confirm(); };
  if (!h.resign_pressed) h.resign_pressed = [this] { _flow->overlays()->resign(); };
  if (!h.menu_requested) h.menu_requested = [this] { _flow->overlays()->open_crest_menu(); };
  if (!h.discard_pressed) h.discard_pressed = [this] { _flow->overlays()->open_discard(); };
  if (!h.reveal_finished) h.reveal_finished = [this] { _flow->reveal()->on_reveal_finished(); };
  if (!h.reveal_intro_finished) h.reveal_intro_finished = [this] { _flow->reveal()->on_intro_finished(); };

  // The flow registers its steps before the tick is attached to the screen, so that the first
  // frame already finds them.
  _tick = new FrameTick(this);
  _flow->install_ticks(_tick);
  _tick->attach(s);
}

// Goes from the most exact place to the least and takes the first one shown. On the desktop, a
// viewer's card whose hand card is hidden gets the whole hand panel, and an empty rectangle if
// that is hidden too. An empty card_type skips the search for a tile or hand card.
QRectF MatchPhases::flight_target(const QString& team, const QString& card_type) const {
  if (!_screen) return {};
  // On phones the viewer's cards land on their drawer tile, else the plate's names.
  if (MobileShell* shell = _screen->mobile_shell()) {
    const auto plate_names = [](MobilePlate* plate) {
      if (!plate) return QRectF();
      if (Control* names = plate->names(); shown(names)) return names->global_rect();
      return shown(plate) ? plate->global_rect() : QRectF();
    };
    if (team != viewer_team()) return plate_names(shell->opponent_plate());
    if (MobileDrawer* drawer = shell->drawer_view(); drawer && !card_type.isEmpty())
      if (Control* tile = drawer->card_tile(card_type); shown(tile)) return tile->global_rect();
    return plate_names(shell->plate());
  }
  if (team == viewer_team()) {
    HandPanel* hand = _screen->hand();
    if (hand && !card_type.isEmpty())
      if (HandCard* card = hand->card_for(card_type); shown(card)) return card->global_rect();
    return shown(hand) ? hand->global_rect() : QRectF();
  }
  Hud* hud = _screen->hud();
  // This path must match the node names inside the Hud; when nothing is found there, names_of()
  // turns the null into an empty rectangle.
  return hud ? names_of(hud->find_as<Control>(QStringLiteral("Margin/Row/Plate"))) : QRectF();
}

// ---- PhaseHost ----------------------------------------------------------------------------

MatchStateView MatchPhases::shown_state() const { return _screen ? _screen->bound_state() : MatchStateView(); }
QString MatchPhases::viewer_team() const { return _screen ? _screen->viewer_team() : QString(); }
bool MatchPhases::is_joined() const { return _screen && _screen->joined(); }
bool MatchPhases::live_seat() const { return _screen && _screen->live_seat(); }
// 0 stands for no screen or no client.
int MatchPhases::join_serial() const { return _screen && _screen->client ? _screen->client->join_serial() : 0; }
QString MatchPhases::game_id() const { return _screen && _screen->client ? _screen->client->game_id() : QString(); }
QString MatchPhases::client_team() const { return _screen && _screen->client ? _screen->client->team() : QString(); }
QString MatchPhases::motion_key() const { return _screen ? _screen->motion_key() : QString(); }

void MatchPhases::send_action(const QString& action_type, const QVariantMap& data) {
  if (_screen) _screen->send_action(action_type, data);
}

Notifications* MatchPhases::layer() const { return _screen ? _screen->notifications() : nullptr; }

Notifications* MatchPhases::panel_toasts() {
  if (!_screen) return nullptr;
  // Made on first use and then shared. The QPointer clears itself if the toasts are deleted, so
  // the next call builds a new set.
  if (!_panel_toasts) {
    auto* toasts = new Notifications();
    toasts->setObjectName(Main::PANEL_TOASTS);
    _screen->add_child(toasts);
    // Set after add_child(), because a full-rectangle preset is measured against the parent.
    toasts->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    _panel_toasts = toasts;
  }
  return _panel_toasts;
}

// The first source with an answer wins: a flag pinned on the screen, then the stored value, then
// the fallback. The store is judged by QVariant validity, not by truth, so a stored false is
// returned even when the fallback is true.
QVariant MatchPhases::setting(const QString& key, const QVariant& fallback) const {
  if (_screen)
    if (const std::optional<bool> pinned = _screen->setting_overrides.flag(key)) return *pinned;
  if (SettingsStore* store = SettingsStore::node()) {
    const QVariant value = store->get_value(key);
    if (value.isValid()) return value;
  }
  return fallback;
}

bool MatchPhases::is_mobile() const { return _screen && _screen->is_mobile(); }

void MatchPhases::close_stack_inspector() {
  if (StackInspector* pop = _screen ? _screen->stack_inspector() : nullptr) pop->close();
}

void MatchPhases::hide_hover() {
  if (HoverCard* hover = _screen ? _screen->hover() : nullptr) hover->hide_all();
}

void MatchPhases::release_enemy_reach() {
  MatchInput* input = _screen ? _screen->input() : nullptr;
  if (input && input->router()) input->router()->release_reach_hold();
}

void MatchPhases::disarm_primary() {
  if (Hud* hud = _screen ? _screen->hud() : nullptr) hud->disarm();
}

void MatchPhases::light_log_cells(const QList<CellView>& cells) {
  if (BoardView* board = _screen ? _screen->board() : nullptr) board->set_log_cells(cells);
}

QList<CellView> MatchPhases::battle_log_cells() const {
  BattleLog* log = _screen ? _screen->battle_log() : nullptr;
  return log ? log->lit_cells() : QList<CellView>();
}

// Phones leave the whole answer to the shell. On the desktop the list holds the Hud and the bottom
// strip, each left out when absent, so it may be empty.
QList<QRectF> MatchPhases::reveal_dim_areas() const {
  if (!_screen) return {};
  if (MobileShell* shell = _screen->mobile_shell()) return shell->reveal_dim_rects();
  QList<QRectF> out;
  if (Hud* hud = _screen->hud()) out.append(hud->global_rect());
  if (auto* bottom = _screen->find_as<Control>(Main::BOTTOM)) out.append(bottom->global_rect());
  return out;
}

QRectF MatchPhases::board_frame_rect() const {
  Control* frame = _screen ? _screen->find_as<Control>(Main::BOARD_FRAME) : nullptr;
  return frame ? frame->global_rect() : QRectF();
}

QRectF MatchPhases::bottom_rect() const {
  if (MobileShell* shell = _screen ? _screen->mobile_shell() : nullptr) return shell->bottom_global_rect();
  Control* bottom = _screen ? _screen->find_as<Control>(Main::BOTTOM) : nullptr;
  return bottom ? bottom->global_rect() : QRectF();
}

MatchStateView MatchPhases::offline_state() const {
  return _screen && _screen->offline_store() ? MatchStateView(_screen->offline_store()->state()) : MatchStateView();
}

// Without a Hud, resigning counts as disabled and the reason is an empty text.
bool MatchPhases::resign_enabled() const { return _screen && _screen->hud() && _screen->hud()->resign_enabled(); }

QString MatchPhases::resign_disabled_reason() const {
  return _screen && _screen->hud() ? _screen->hud()->resign_disabled_reason() : QString();
}

void MatchPhases::request_resign() {
  if (Hud* hud = _screen ? _screen->hud() : nullptr) hud->request_resign();
}

void MatchPhases::confirm_resign() {
  if (Hud* hud = _screen ? _screen->hud() : nullptr) hud->confirm_resign();
}

void MatchPhases::set_status(const QString& text) {
  if (_screen) _screen->set_status(text);
}

bool MatchPhases::coach_active() const { return _screen && _screen->coach_active(); }

// The coach's side of the phase flow lives in the screen's coach hookup.
static CoachHookup* hookup_of(const Main* screen) { return screen ? screen->coach_hookup() : nullptr; }

bool MatchPhases::coach_dismissed() const {
  const CoachHookup* hookup = hookup_of(_screen);
  return hookup && hookup->dismissed();
}

// False without a coach hookup, so a screen that has no coach never has its reveal held by one.
bool MatchPhases::coach_holds_reveal(const MatchStateView& state) const {
  const CoachHookup* hookup = hookup_of(_screen);
  return hookup && hookup->holds_reveal(state);
}

void MatchPhases::chapter_play_on() {
  if (CoachHookup* hookup = hookup_of(_screen)) hookup->chapter_play_on();
}

void MatchPhases::skip_keep_playing() {
  if (CoachHookup* hookup = hookup_of(_screen)) hookup->skip_keep_playing();
}

void MatchPhases::skip_leave() {
  if (CoachHookup* hookup = hookup_of(_screen)) hookup->skip_leave();
}

// The settings modal and the suggestion form are layers of their own screens,
// added as direct children of the match screen while open.
static bool layer_open(const Main* screen, const QString& name) {
  // Open means found by name and visible. _free_layer() undoes both before the layer is deleted,
  // so a closing layer already counts as closed.
  auto* layer = screen ? screen->find_as<Control>(name) : nullptr;
  return layer && layer->isVisible();
}

bool MatchPhases::settings_layer_open() const { return layer_open(_screen, QStringLiteral("SettingsLayer")); }
bool MatchPhases::suggestion_layer_open() const { return layer_open(_screen, QStringLiteral("SuggestionLayer")); }

// Both layers sit directly above the notification layer, drawn over it; what
// the board had in hand (an armed button, a held reach, the stack, the hover
// card) is let go as one opens.
void MatchPhases::_add_layer(Control* layer, const QString& name) {
  // The name comes first because settings_layer_open(), suggestion_layer_open() and _free_layer()
  // find the layer by it.
  layer->setObjectName(name);
  // The factory is given the screen and may have parented the layer already; adding it again is
  // skipped then.
  if (layer->parentItem() != _screen) _screen->add_child(layer);
  if (Notifications* notes = _screen->notifications()) _screen->move_child(layer, notes->index_in_parent() + 1);
  layer->setZValue(Main::SETTINGS_Z);
  layer->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  disarm_primary();
  release_enemy_reach();
  close_stack_inspector();
  hide_hover();
}

void MatchPhases::_free_layer(const QString& name) {
  auto* layer = _screen ? _screen->find_as<Control>(name) : nullptr;
  // Closing the same layer twice ends here, since the first close took its name away.
  if (!layer) return;
  if (name == QLatin1String("SuggestionLayer")) {
    // Cut before hide(), so focus changes caused by the closing itself no longer reach the
    // watcher. A restore that was already deferred stops at its own scene and visibility test.
    disconnect(_layer_focus);
    _layer_last_focus = nullptr;
  }
  layer->hide();
  // The object lives on until the event loop deletes it; without its name it cannot be mistaken
  // for a layer opened in the meantime.
  layer->setObjectName(QString());
  // Out of the scene at once: the settings modal's focus trap would take
  // back the focus given below before the layer is freed.
  _screen->remove_child(layer);
  // Deferred because this runs inside the callback given to the layer's factory, when the layer's
  // own code may still be on the call stack.
  layer->deleteLater();
}

// A layer closed over the game-over sheet hands the keyboard back to the
// sheet's first button that can take it (Rematch, or the way out while a
// rematch cannot be asked for), ring hidden as after a click.
void MatchPhases::_focus_game_over() {
  // Both close callbacks come through here whether or not the match has ended; with no sheet open
  // the focus is left alone.
  if (!_flow || !_flow->game_over()->open()) return;
  GameOverPanel* sheet = _flow->game_over()->panel();
  if (!sheet) return;
  for (Control* button : sheet->focus_controls()) {
    if (!button->can_take_focus()) continue;
    button->setFocus(Qt::MouseFocusReason);
    return;
  }
}

bool MatchPhases::open_settings_layer(const QString& section) {
  // True means the modal is open afterwards, including when it already was. It is refused without
  // a factory, under the suggestion form and while a confirm is up.
  if (!_screen || !_screen->settings_factory || suggestion_layer_open()) return false;
  if (_flow && _flow->overlays()->confirm_open()) return false;
  if (settings_layer_open()) {
    // Asked again while open: the modal only switches section (an empty
    // section keeps the one it shows) and its button takes the focus.
    auto* modal = dynamic_cast<SectionedLayer*>(_screen->find_as<Control>(QStringLiteral("SettingsLayer")));
    // A layer that does not offer SectionedLayer stays as it is: the section comes back empty, the
    // remembered one is kept, and the request still counts as met.
    const QString shown = modal ? modal->switch_section(section) : QString();
    if (!shown.isEmpty()) _settings_section = shown;
    return true;
  }
  // The layer belongs to the screen and its callback could fire after this object is gone, so the
  // callback holds a guarded pointer instead of a bare this.
  QPointer<MatchPhases> self(this);
  // An empty section means the remembered one. The first such call opens "display"; if the modal
  // then closes reporting "sound", the next empty request opens "sound".
  Control* layer =
      _screen->settings_factory(_screen, section.isEmpty() ? _settings_section : section, [self](const QString& shown) {
        if (!self) return;
        if (!shown.isEmpty()) self->_settings_section = shown;
        // The order matters: once the layer is freed settings_layer_open() is false, then the
        // sheet gets the focus, and the overlays run last, so whatever they open comes after the
        // sheet's turn.
        self->_free_layer(QStringLiteral("SettingsLayer"));
        self->_focus_game_over();
        self->_flow->overlays()->on_settings_closed();
      });
  if (!layer) return false;
  _add_layer(layer, QStringLiteral("SettingsLayer"));
  return true;
}

bool MatchPhases::open_suggestion_layer() {
  // Unlike the settings, a second request while the form is open is refused, as there is no
  // section to switch to.
  if (!_screen || !_screen->suggestion_factory || suggestion_layer_open() || settings_layer_open()) return false;
  if (_flow && (_flow->overlays()->confirm_open() || _flow->overlays()->quitting())) return false;
  QPointer<MatchPhases> self(this);
  // The game id is read once, as the form opens, so the form is given the game that was current
  // then.
  Control* layer = _screen->suggestion_factory(_screen, game_id(), [self](bool sent) {
    if (!self) return;
    self->_free_layer(QStringLiteral("SuggestionLayer"));
    self->_focus_game_over();
    self->_flow->overlays()->on_suggestions_closed(sent);
  });
  if (!layer) return false;
  _add_layer(layer, QStringLiteral("SuggestionLayer"));
  // Has to follow _add_layer(): the watcher hangs on the layer's scene, which it is sure to have
  // only once it is a child of the screen.
  _keep_focus_in(layer);
  return true;
}

// The suggestion form keeps the keyboard while it is open: a sheet that
// arrives below it (the game-over sheet focuses its Rematch as it is built)
// would otherwise take Enter and Space through the form. The control last
// focused in the form gets it back once the frame's work is done.
void MatchPhases::_keep_focus_in(Control* layer) {
  QGraphicsScene* scene = layer->scene();
  if (!scene) return;
  // Drops the watcher of an earlier form, so one connection at most is live.
  disconnect(_layer_focus);
  QPointer<Control> guard(layer);
  _layer_focus = connect(scene, &QGraphicsScene::focusItemChanged, this, [this, guard](QGraphicsItem* now) {
    // A null item means nothing holds the focus now; only another item taking it calls for a
    // restore.
    if (!guard || !now) return;
    // isAncestorOf() is false for the layer itself, so focus resting on the bare layer is also
    // sent back to a control.
    if (guard->isAncestorOf(now)) {
      // A text field's editor holds the focus for the field around it.
      QGraphicsItem* item = now;
      while (item && !qobject_cast<Control*>(item->toGraphicsObject())) item = item->parentItem();
      // The climb stops at the nearest Control, since a plain graphics item has no QObject to
      // remember or to focus later.
      if (item) _layer_last_focus = qobject_cast<Control*>(item->toGraphicsObject());
      return;
    }
    // Everything is tested again when the deferred call runs, because by then the form may have
    // closed or taken the focus back itself.
    FrameClock::instance().defer_once(this, "layer_focus", [this, guard] {
      if (!guard || !guard->scene() || !guard->isVisible()) return;
      QGraphicsItem* holder = guard->scene()->focusItem();
      if (holder && guard->isAncestorOf(holder)) return;
      // The remembered control may have been deleted, moved out or hidden since; the form then
      // chooses its first control instead.
      if (_layer_last_focus && guard->isAncestorOf(_layer_last_focus) && _layer_last_focus->isVisible())
        _layer_last_focus->setFocus(Qt::MouseFocusReason);
      else if (auto* form = dynamic_cast<FocusableLayer*>(guard.data()))
        form->focus_first();
    });
  });
}

void MatchPhases::preview_rematch(const QString& me, const PlayerProfileView& other, const RematchView& view) {
  _previewing = true;
  _preview_me = me;
  _preview_other = other;
  _preview_view = view;
  if (_screen) _screen->rematch_preview = true;
  if (!_flow) return;
  _flow->game_over()->rematch_preview = true;
  _flow->game_over()->sync_rematch();
}

QString MatchPhases::player_id() const {
  if (_previewing) return _preview_me;
  return _screen && _screen->client ? _screen->client->player_id() : QString();
}

RematchView MatchPhases::rematch_record() const {
  if (_previewing) return _preview_view;
  return _screen && _screen->client ? _screen->client->rematch_view() : RematchView();
}

PlayerProfileView MatchPhases::opponent_record() const {
  if (_previewing) return _preview_other;
  return _screen && _screen->client ? _screen->client->opponent_view() : PlayerProfileView();
}

LobbyView MatchPhases::lobby_record() const {
  return _screen && _screen->client ? _screen->client->lobby_view() : LobbyView();
}

QCoro::Task<RematchView> MatchPhases::request_rematch() {
  // The pointer is copied into the coroutine's own frame, and no member of this object is read
  // after the co_await. Without a client the answer is an empty record.
  QPointer<LiveMatch> c = _screen ? _screen->client : nullptr;
  if (!c) co_return RematchView();
  co_return RematchView(co_await c->request_rematch());
}

QCoro::Task<bool> MatchPhases::leave() {
  QPointer<LiveMatch> c = _screen ? _screen->client : nullptr;
  // With no client there is nothing to leave, and the task finishes at once with false.
  if (!c) co_return false;
  co_return co_await c->leave();
}

bool MatchPhases::match_left_heard() const { return _screen && _screen->match_left_heard(); }

void MatchPhases::emit_match_left() {
  if (_screen) emit _screen->match_left();
}

void MatchPhases::go_offline() {
  if (_screen) _screen->go_offline();
}

void MatchPhases::refresh() {
  if (_screen) _screen->refresh();
}
