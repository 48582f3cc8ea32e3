/*
 * Decides when the phone layout's drawer is big or small and what it shows, and turns the drawer's
 * signals into calls on the screen's selection. The screen's hooks, the drawer's signals and
 * pointer presses change a few fields here, chiefly _big and _drawer_type, and sync then checks
 * them against the match state and binds the result to the shell. A request to open is therefore
 * only a wish: sync withdraws it when no fitting card or unit is there. A drawer closed for a
 * board motion is remembered and may reopen once the motion ends.
 */
#include "match/PhoneDrawerRules.h"

#include <QGraphicsSceneMouseEvent>
#include "board/BoardView.h"

#include "core/FrameClock.h"
#include "foundation/uikit/PointerPrefilter.h"
#include "match/CoachHookup.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/input/InputRouter.h"
#include "match/input/MatchInput.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/MotionHolds.h"
#include "match/phase/PhaseFlow.h"
#include "net/LiveMatch.h"
#include "panels/HandPanel.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileShell.h"
#include "phone/MobileTargetPill.h"
#include "state/CardView.h"

PhoneDrawerRules::PhoneDrawerRules(Main* screen) : QObject(screen), _screen(screen) {}

PhoneDrawerRules::~PhoneDrawerRules() = default;

MobileShell* PhoneDrawerRules::shell() const {
  // Null when the screen has no shell or has one of another kind; callers take that as "no phone
  // layout" and do nothing.
  return _screen ? dynamic_cast<MobileShell*>(_screen->mobile_shell()) : nullptr;
}

MobileDrawer* PhoneDrawerRules::drawer() const {
  MobileShell* frame = shell();
  return frame ? frame->drawer_view() : nullptr;
}

// Meant to run once per screen: a second call would wrap motion_finished around itself and add the
// lambda connections again. The motion_began connection is made only if the phases and their flow
// already exist.
void PhoneDrawerRules::install() {
  if (!_screen) return;
  Main::Hooks& h = _screen->hooks;
  h.drawer_after_action = [this](const MatchStateView& state) { apply_after_act(state); };
  h.drawer_sync = [this](const MatchStateView& state) { sync(state); };
  h.drawer_picked = [this](const QString& card_id) { open_on_pick(card_id); };
  h.drawer_acted = [this](const QString& card_id) {
    // Only notes which unit acted; apply_after_act uses the note when it is given a state.
    if (shell()) _after_act_id = card_id;
  };
  h.drawer_move_aim = [this](bool armed) {
    if (!shell()) return;
    if (!armed) {
      reopen();
      return;
    }
    // The player aims on the board: the drawer gets out of the way.
    if (MobileDrawer* d = drawer()) d->disarm_stance();
    set_big(false);
  };
  h.drawer_attack_aim = [this] {
    // The target list opens in the big drawer, unless the coach's lesson has
    // the player tap the target's cell on the board: then the drawer keeps
    // out of the way.
    const CoachHookup* coach = _screen->coach_hookup();
    // The lesson's case is tested first, since has_unit would normally be true as well and would
    // open the drawer over the board.
    if (coach && coach->attack_on_board())
      set_big(false);
    else if (has_unit(_screen->bound_state()))
      set_big(true);
  };
  h.drawer_placing = [this](const QString& card_type) {
    if (!shell()) return;
    _drawer_type = card_type;
    sync_now();
  };
  // The board's motion ends: the drawer may open again.
  const std::function<void()> motion_done = h.motion_finished;
  // The handler that was installed before runs first, so its work is done before reopening is
  // considered.
  h.motion_finished = [this, motion_done] {
    if (motion_done) motion_done();
    on_motion_finished();
  };
  if (MatchPhases* phases = _screen->phases()) {
    if (PhaseFlow* flow = phases->flow())
      connect(flow->holds(), &MotionHolds::motion_began, this, [this] { close_for_motion(); });
  }
  // A rejected action leaves the unit as it was: no reopening for it.
  if (LiveMatch* client = _screen->client)
    connect(client, &LiveMatch::action_failed, this, [this] { _after_act_id.clear(); });
  // Every left press is reported to the drawer (an armed stance lets go
  // unless the press is on it) and forgets a drawer closed for a motion.
  PointerPrefilter::instance().watch(PointerPrefilter::PHONE_DRAWER, this, [this](const PointerPrefilter::Event& e) {
    // Presses in another scene are ignored. A left press during a motion also drops the reopening
    // memory, so the drawer does not spring open after the player has moved on to something else.
    if (!e.is_press() || e.button != Qt::LeftButton || !shell()) return;
    if (_screen && e.scene != _screen->scene()) return;
    forget_motion();
    MobileShell* frame = shell();
    // While the status panel is open, the press is not passed on to the drawer's stance.
    if (MobileDrawer* d = drawer(); d && !frame->status_open()) d->press_disarms(e.scene_pos);
  });
  attach();
}

// Called from install and again from each sync, because the drawer may appear or be replaced
// later. The comparison with _attached prevents double connections, which would run each handler
// twice per signal.
void PhoneDrawerRules::attach() {
  MobileDrawer* d = drawer();
  if (!d || d == _attached) return;
  _attached = d;
  connect(d, &MobileDrawer::unit_picked, this, &PhoneDrawerRules::on_unit_picked);
  connect(d, &MobileDrawer::tab_pressed, this, &PhoneDrawerRules::on_tab);
  connect(d, &MobileDrawer::action_pressed, this, &PhoneDrawerRules::on_action);
  connect(d, &MobileDrawer::target_picked, this, &PhoneDrawerRules::on_target_picked);
  connect(d, &MobileDrawer::targets_cancelled, this, &PhoneDrawerRules::on_targets_cancelled);
  connect(d, &MobileDrawer::card_picked, this, &PhoneDrawerRules::on_card_picked);
  connect(d, &MobileDrawer::place_pressed, this, &PhoneDrawerRules::on_place_pressed);
  connect(d, &MobileDrawer::card_details, this, &PhoneDrawerRules::on_card_details);
  connect(shell(), &MobileShell::pill_cancelled, this, &PhoneDrawerRules::on_pill_cancelled);
  // Cards dragged from the board onto the drawer go back to the hand.
  d->set_drop_host(_screen->hand());
}

// ---- Tests ------------------------------------------------------------------------------

bool PhoneDrawerRules::type_arms(const MatchStateView& state, const QString& card_type) const {
  // True only for a face-up type during preparation, when a tap picks the card for placing; in
  // other cases a tap just shows the card.
  return state.phase() == MatchStateView::PREPARATION && !card_type.isEmpty() && card_type != MobileDrawer::HIDDEN_TYPE;
}

// Tells whether the drawer's card is still in the viewer's hand. A face-down hand matches only
// HIDDEN_TYPE; a face-up one needs at least one copy, so when the count goes from 1 to 0 the next
// sync outside battle closes the drawer.
bool PhoneDrawerRules::has_card(const MatchStateView& state) const {
  if (_drawer_type.isEmpty() || !_screen) return false;
  const QString viewer = _screen->viewer_team();
  if (!state.hand_is_face_up(viewer)) return _drawer_type == MobileDrawer::HIDDEN_TYPE;
  return state.hand_count(viewer, _drawer_type) > 0;
}

// Requires the battle phase and a selected card that still exists in this state and belongs to the
// viewer. A selected enemy card, or an id that has left the state, does not count.
bool PhoneDrawerRules::has_unit(const MatchStateView& state) const {
  if (!_screen || state.phase() != MatchStateView::BATTLE) return false;
  const QString id = _screen->selection()->selected_card_id();
  if (id.isEmpty()) return false;
  const CardView card = state.card(id);
  return !card.is_empty() && card.team() == _screen->viewer_team();
}

QString PhoneDrawerRules::armed_type() const { return _screen ? _screen->selection()->place_type() : QString(); }

QString PhoneDrawerRules::first_tile_type() const {
  MobileDrawer* d = drawer();
  if (!d) return {};
  const QList<Control*> all = d->tiles();
  return all.isEmpty() ? QString() : all.first()->property("card_type").toString();
}

// ---- Sync -------------------------------------------------------------------------------

void PhoneDrawerRules::set_big(bool big) {
  if (!shell()) return;
  // Sets the wish, then syncs; sync may turn true back to false when nothing fits.
  _big = big;
  sync_now();
}

void PhoneDrawerRules::sync_now() {
  if (_screen) sync(_screen->bound_state());
}

// Brings the shell in line with the given state. A phase change resets the fields first, then _big
// is checked against the hand or the selected unit, and only then is the shell bound, so the
// drawer is never bound big without content to match.
void PhoneDrawerRules::sync(const MatchStateView& state) {
  MobileShell* frame = shell();
  if (!frame || !_screen) return;
  attach();
  const QString phase = state.phase();
  // The reset also drops a wish to open made just before: if _big was set for a unit and the state
  // arrives in a new phase, the drawer starts small.
  if (phase != _drawer_phase) {
    _drawer_phase = phase;
    _big = false;
    _drawer_type.clear();
  }
  const QString viewer = _screen->viewer_team();
  Selection* pick = _screen->selection();
  if (phase != MatchStateView::BATTLE) {
    if (!has_card(state)) _big = false;
    frame->bind_hand_drawer(state, viewer, _drawer_type, armed_type(), _big);
    // The target pill belongs to battle moves, so it is taken down in other phases.
    frame->bind_target_pill(false);
    return;
  }
  if (!has_unit(state)) _big = false;
  const QString selected = pick->selected_card_id();
  const bool picked = !selected.isEmpty();
  // The move button shows as armed only if the moving unit is the selected one; the pill below
  // depends on the moving unit alone.
  const bool move_armed = picked && pick->move_card_id() == selected;
  const bool attack_armed = picked && pick->attacking();
  const bool targets = picked && pick->attack_shown(state);
  frame->bind_drawer(state, viewer, selected, _big, move_armed, attack_armed, targets);
  const QString moving = pick->move_card_id();
  if (!moving.isEmpty())
    frame->bind_target_pill(true, MobileTargetPill::move_title(state.card(moving)));
  else
    frame->bind_target_pill(false);
}

// Sets _big without syncing, so the result shows at the next sync. The drawer reopens only if the
// unit that acted still exists, can surely act again and is still selected; a unit with nothing
// left to do leaves it closed.
void PhoneDrawerRules::apply_after_act(const MatchStateView& state) {
  if (_after_act_id.isEmpty() || !_screen) return;
  const QString id = _after_act_id;
  // Cleared before the checks, so one action is judged against one state and later states do not
  // reopen the drawer for it.
  _after_act_id.clear();
  const CardView card = state.card(id);
  _big = !card.is_empty() && card.can_surely_act() && _screen->selection()->selected_card_id() == id;
}

void PhoneDrawerRules::open_on_pick(const QString& card_id) {
  // A pick that the selection has not taken over, or has already replaced, is ignored.
  if (!shell() || !_screen || _screen->selection()->selected_card_id() != card_id) return;
  if (MobileDrawer* d = drawer()) d->disarm_stance();
  const MatchStateView state = _screen->bound_state();
  if (has_unit(state)) _big = true;
  sync(state);
}

void PhoneDrawerRules::reopen() {
  if (!shell() || !_screen) return;
  const MatchStateView state = _screen->bound_state();
  // Only ever raises _big; when no unit fits, sync does the lowering.
  if (has_unit(state)) _big = true;
  sync(state);
}

// ---- Motion -----------------------------------------------------------------------------

void PhoneDrawerRules::close_for_motion() {
  MobileShell* frame = shell();
  // If the drawer is not big, an earlier memory stays untouched, so a second motion starting after
  // the first does not overwrite what was open.
  if (!frame || !_screen || !frame->drawer_big()) return;
  // Taken before sync_now closes the drawer; card, type and phase are what on_motion_finished
  // later compares.
  _motion = {true, _screen->selection()->selected_card_id(), _drawer_type, _screen->bound_state().phase()};
  _big = false;
  sync_now();
}

void PhoneDrawerRules::on_motion_finished() {
  // Several ends reported before the deferred call runs lead to one reopening attempt, thanks to
  // _reopen_queued.
  if (!_motion.has || _reopen_queued) return;
  // After the call chain that reported the end has run out.
  _reopen_queued = true;
  // The object may be destroyed before the deferred call runs, so the lambda checks a guarded
  // pointer instead of relying on this.
  QPointer<PhoneDrawerRules> self(this);
  FrameClock::instance().defer(this, [self] {
    if (!self) return;
    self->_reopen_queued = false;
    if (!self->_motion.has || !self->shell() || !self->_screen) {
      self->_motion = {};
      return;
    }
    BoardView* board = self->_screen->board();
    if (board && board->motion_active()) return;  // the next motion_finished tries again
    const Memory memory = self->_motion;
    // From here the memory is used up: if a check below fails, the drawer stays closed and no
    // later motion end tries again.
    self->_motion = {};
    MobileShell* frame = self->shell();
    const MatchStateView state = self->_screen->bound_state();
    if (frame->drawer_big() || state.phase() != memory.phase) return;
    Selection* pick = self->_screen->selection();
    if (state.phase() == MatchStateView::BATTLE) {
      // In battle the same unit must still be selected, with no move or attack being aimed, and it
      // must be able to act; otherwise the drawer would cover a board the player is using.
      if (pick->selected_card_id() != memory.card || !pick->move_card_id().isEmpty() || pick->attacking()) return;
      if (!self->has_unit(state) || !state.card(memory.card).can_surely_act()) return;
    } else if (self->_drawer_type != memory.type || !self->has_card(state)) {
      return;
    }
    // Reached in battle for the remembered unit, or in other phases when the drawer's card type is
    // unchanged and still in hand.
    self->_big = true;
    self->sync(state);
  });
}

// A reopening already queued finds has false and gives up.
void PhoneDrawerRules::forget_motion() { _motion = {}; }

// ---- The input routing's questions ------------------------------------------------------

bool PhoneDrawerRules::outside_press(QEvent* event) {
  // Closes a big drawer when a press lands outside it. In battle the answer is false although the
  // drawer was closed; in other phases it is true.
  MobileShell* frame = shell();
  if (!frame || !_screen || !event || frame->status_open() || !frame->drawer_big()) return false;
  // This check must come before the cast below, which is valid only for a scene mouse press.
  if (event->type() != QEvent::GraphicsSceneMousePress) return false;
  const QPointF at = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
  if (!frame->press_outside_drawer(at)) return false;
  _big = false;
  const MatchStateView state = _screen->bound_state();
  sync(state);
  return state.phase() != MatchStateView::BATTLE;
}

bool PhoneDrawerRules::disarm_stance() {
  MobileDrawer* d = drawer();
  if (!d) return false;
  // Read before disarming, since the answer tells whether a stance was armed beforehand.
  const bool armed = !d->stance_armed().isEmpty();
  d->disarm_stance();
  return armed;
}

bool PhoneDrawerRules::drawer_big() const {
  // Asks the shell what is shown rather than _big, which can run ahead until the next sync.
  MobileShell* frame = shell();
  return frame && frame->drawer_big();
}

void PhoneDrawerRules::shrink() {
  if (!shell()) return;
  _big = false;
  sync_now();
}

// ---- The drawer's signals ---------------------------------------------------------------

void PhoneDrawerRules::on_card_picked(const QString& card_type) {
  if (!_screen) return;
  const MatchStateView state = _screen->bound_state();
  // Types that cannot be placed now toggle their card: the first tap opens the drawer on it, and a
  // second tap on the same card while it is showing closes it. Tapping a different card switches
  // to that one and keeps the drawer big.
  if (!type_arms(state, card_type)) {
    MobileDrawer* d = drawer();
    if (_big && d && d->showing_card() && _drawer_type == card_type) {
      _big = false;
    } else {
      _drawer_type = card_type;
      _big = true;
    }
    sync(state);
    return;
  }
  // Set before the selection is called, so a sync triggered from there already sees the new type.
  _drawer_type = card_type;
  Selection* pick = _screen->selection();
  // Tapping the armed type again clears the placement instead of arming it once more.
  if (card_type == pick->place_type()) {
    _big = false;
    pick->clear_place();
    return;
  }
  pick->on_hand_card_clicked(card_type);
}

void PhoneDrawerRules::on_card_details(const QString& card_type) {
  // Opens the card's details without touching the selection, so even in preparation nothing gets
  // armed.
  if (!shell()) return;
  _drawer_type = card_type;
  _big = true;
  sync_now();
}

void PhoneDrawerRules::on_place_pressed() {
  if (!_screen) return;
  const MatchStateView state = _screen->bound_state();
  Selection* pick = _screen->selection();
  // A type that is already armed is left as it is; the drawer then shrinks either way to free the
  // board.
  if (type_arms(state, _drawer_type) && _drawer_type != pick->place_type()) pick->on_hand_card_clicked(_drawer_type);
  _big = false;
  sync_now();
}

void PhoneDrawerRules::on_action(const QString& which) {
  if (!_screen) return;
  Selection* pick = _screen->selection();
  // Any other word is ignored.
  if (which == QLatin1String("move"))
    pick->on_move_requested();
  else if (which == QLatin1String("attack"))
    pick->on_attack_requested();
  else if (which == QLatin1String("defend"))
    pick->on_defend_requested();
  else if (which == QLatin1String("watch"))
    pick->on_watch_requested();
}

void PhoneDrawerRules::on_pill_cancelled() {
  if (!_screen) return;
  // The move must be cancelled before reopen, whose sync reads move_card_id; in the other order
  // the pill would be bound for the move again.
  _screen->selection()->cancel_move();
  reopen();
}

void PhoneDrawerRules::on_targets_cancelled() {
  if (!_screen) return;
  Selection* pick = _screen->selection();
  // Goes through the same request as the attack button; the test keeps a stray cancel from making
  // that request when no attack is being aimed.
  if (pick->attacking()) pick->on_attack_requested();
}

void PhoneDrawerRules::on_target_picked(const QString& target_id, const QString& team) {
  if (_screen) _screen->selection()->on_target_picked(target_id, team);
}

void PhoneDrawerRules::on_unit_picked(const QString& card_id, const QString& team) {
  if (_screen) _screen->selection()->on_card_selected(card_id, team);
}

void PhoneDrawerRules::on_tab() {
  // Outside battle the tab closes a big drawer, or opens it on the armed type and failing that on
  // the first tile. With nothing armed, has_card is false for the empty type, so the first tile is
  // tried; if that is not in hand either, the drawer stays small.
  if (!_screen || !shell()) return;
  const MatchStateView state = _screen->bound_state();
  if (state.phase() != MatchStateView::BATTLE) {
    if (_big) {
      _big = false;
    } else {
      _drawer_type = armed_type();
      if (!has_card(state)) _drawer_type = first_tile_type();
      _big = has_card(state);
    }
    sync(state);
    return;
  }
  if (_big) {
    _big = false;
  } else if (has_unit(state)) {
    // Without a unit of the viewer's selected, the tab steps to the next unit instead; only if
    // that fails does the sync below run with the drawer still small.
    _big = true;
  } else if (MatchInput* input = _screen->input()) {
    // The selection opens the drawer itself.
    if (input->router() && input->router()->step_unit(1)) return;
  }
  sync(state);
}
