/*
 * Turns presses on cards, cells, hand cards and buttons into a selection, an armed mode or a sent
 * command. Each input is checked against the state the screen has bound, then changes the few
 * fields here, and rebind() carries those fields to the context panel, the board, the stack
 * popover and the phone drawer. Commands end in the client's send_action or, for a move without a
 * live seat, in the offline store. On a full refresh, StateSource first drops modes that no longer
 * fit and follows the active card, then runs the sync steps one by one, so the upkeep steps only
 * change fields and leave the painting to the later ones.
 */
#include "match/Selection.h"

#include "board/BoardView.h"
#include "coach/Coach.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "match/DropActions.h"
#include "match/Main.h"
#include "match/chrome/DebugBar.h"
#include "match/chrome/StackInspector.h"
#include "net/LiveMatch.h"
#include "panels/ContextPanel.h"
#include "panels/HandPanel.h"
#include "panels/UnitPanel.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"

Selection::Selection(Main* screen) : _screen(screen) {}

// --- Derived values ------------------------------------------------------------

QString Selection::active_card(const MatchStateView& state) { return state.active_card_id(); }

// Empty when there is no client, so a comparison with it then fails for any card that has a team.
// The attack, defend and watch commands use it after the live seat test; moving compares with
// viewer_team() instead, because a move also works offline.
QString Selection::own_team() const {
  const LiveMatch* c = _screen->client;
  return c ? c->team() : QString();
}

// The armed flag alone is not enough: the flag can outlive the turn until the next upkeep, and
// this test keeps the targets hidden meanwhile.
bool Selection::attack_shown(const MatchStateView& state) const {
  return _attacking && state.phase() == MatchStateView::BATTLE && state.current_turn() == _screen->viewer_team();
}

// Unlike attack_shown(), this ignores whether attack is armed; it asks whether the selected card
// could attack now. upkeep_modes() uses it to decide if an armed attack may stay.
bool Selection::attack_list_open(const MatchStateView& state) const {
  return state.current_turn() == _screen->viewer_team() && attack_allowed(state, _selected_card_id);
}

bool Selection::move_allowed(const MatchStateView& state, const QString& card_id) const {
  const CardView card = state.card(card_id);
  return !card.is_empty() && UnitPanel::move_enabled(card);
}

bool Selection::attack_allowed(const MatchStateView& state, const QString& card_id) const {
  const CardView card = state.card(card_id);
  return !card.is_empty() && UnitPanel::attack_enabled(card);
}

// Legal moves are taken from the state's own list for the armed card, not worked out here. False
// whenever no move is armed, so callers need no separate mode test.
bool Selection::is_move_cell(const MatchStateView& state, int lane, const QString& column) const {
  if (_move_card_id.isEmpty()) return false;
  const CardView card = state.card(_move_card_id);
  for (const MoveView& move : card.legal_moves())
    if (move.lane() == lane && move.column() == column) return true;
  return false;
}

// With no active card nothing is locked; otherwise every id but the active one is refused.
bool Selection::locked_to_other(const MatchStateView& state, const QString& card_id) const {
  const QString active = active_card(state);
  return !active.isEmpty() && active != card_id;
}

// A structure counts as one more occupant: two cards on a structure's cell make 3, which reaches
// STACK_THRESHOLD, while two cards alone make 2 and do not.
int Selection::crowd_of(const MatchStateView& state, int lane, const QString& column) {
  const int cards = int(state.cards_at(lane, column).size());
  return cards + (state.structure_key_at(lane, column).isEmpty() ? 0 : 1);
}

// Reading resets the flag, so one press can swallow one stack request and a second call returns
// false.
bool Selection::take_suppress_stack() {
  const bool was = _suppress_stack;
  _suppress_stack = false;
  return was;
}

// --- Picks -----------------------------------------------------------------------

void Selection::on_card_selected(const QString& card_id, const QString& team) {
  if (card_id.isEmpty()) return;
  const MatchStateView state = _screen->bound_state();
  const QString phase = state.phase();
  const CardView card = state.card(card_id);
  // A placement armed in preparation goes onto the picked card's (or structure's) cell.
  if (!_place_type.isEmpty() && !_attacking && phase == MatchStateView::PREPARATION) {
    // The id may name a card or a structure, and the cell comes from whichever the state knows. An
    // id known as neither places nothing, but the pick is still used up and the selection stays as
    // it was.
    if (!card.is_empty()) {
      place_at(int(card.lane()), card.column());
    } else {
      const StructureView structure = state.structure(card_id);
      if (!structure.is_empty()) place_at(int(structure.lane()), structure.column());
    }
    return;
  }
  // Attack mode is handled before the lock test below, since the picked card is here a target and
  // so naturally differs from the active card.
  if (_attacking) {
    pick_attack_card(card_id, team);
    return;
  }
  if (locked_to_other(state, card_id)) return;
  // With a move armed, picking an occupant of a legal cell means moving there, so units and
  // structures on the cell do not block the order.
  if (!_move_card_id.isEmpty()) {
    // The cell of the picked card, or of the structure of that id.
    const StructureView structure = card.is_empty() ? state.structure(card_id) : StructureView();
    if (!card.is_empty() || !structure.is_empty()) {
      const int lane = int(card.is_empty() ? structure.lane() : card.lane());
      const QString column = card.is_empty() ? structure.column() : card.column();
      if (is_move_cell(state, lane, column)) {
        commit_move(lane, column);
        return;
      }
    }
  }
  // Structures serve as move, attack or placement targets above, but are never selected
  // themselves.
  if (card.is_empty()) return;
  // Picking the armed card again keeps its move armed; picking another card drops it, as the move
  // belongs to the earlier card.
  if (card_id != _move_card_id) _move_card_id.clear();
  select(card_id, team);
  rebind();
  if (_screen->hooks.drawer_picked) _screen->hooks.drawer_picked(card_id);
}

// Stores the pick and paints it, but does not refresh the panels or the drawer; the caller follows
// with rebind() for that.
void Selection::select(const QString& card_id, const QString& team) {
  _selected_card_id = card_id;
  _selected_card_team = team;
  if (DebugBar* bar = _screen->debug_bar()) bar->set_selected_card(QStringLiteral("%1  %2").arg(team, card_id));
  paint_selection();
}

void Selection::pick_attack_card(const QString& card_id, const QString& team) {
  const MatchStateView state = _screen->bound_state();
  const CardView card = state.card(card_id);
  // An id that is no card in the state, such as a structure's, skips the crowd test and goes
  // straight to the attack.
  if (card.is_empty()) {
    commit_attack(card_id, team);
    return;
  }
  const int lane = int(card.lane());
  const QString column = card.column();
  StackInspector* pop = _screen->stack_inspector();
  // A crowded cell opens the popover instead of attacking, so the player names the target there.
  // Once the popover is visible the same pick goes through; without that test a choice made in it
  // would only open it again. With 2 cards and a structure the crowd is 3 and the popover opens;
  // with 2 cards alone the attack is sent at once.
  if (crowd_of(state, lane, column) >= STACK_THRESHOLD && !(pop && pop->isVisible())) {
    _screen->drops()->show_crowd(lane, column);
    _screen->set_status(CHOOSE_IN_STACK);
    return;
  }
  commit_attack(card_id, team);
}

void Selection::commit_attack(const QString& target_id, const QString& team) {
  if (target_id.isEmpty() || target_id == _selected_card_id) return;
  // Refusing an own unit leaves attack armed, so the player can pick again. An empty team passes
  // this test.
  if (!team.isEmpty() && team == own_team()) {
    _screen->set_status(SELECT_ENEMY);
    return;
  }
  if (_screen->coach_active()) _screen->coach()->hold_local();
  // The mode ends before the rebind, so the board and popover drop their target marks without
  // waiting for an answer to the action.
  _attacking = false;
  _screen->drops()->close_popover();
  rebind();
  const QString attacker = _selected_card_id;
  if (_screen->hooks.drawer_acted) _screen->hooks.drawer_acted(attacker);
  _screen->drops()->log_request(DropActions::ATTACK, attacker, {{MatchKeys::TARGET_ID, target_id}});
  _screen->send_action(DropActions::ATTACK, {{MatchKeys::ATTACKER_ID, attacker}, {MatchKeys::TARGET_ID, target_id}});
}

// For a press already used as a move or a placement: it keeps the same press from also opening the
// cell's stack. Callers set it before committing.
void Selection::swallow_stack_of_this_press() {
  _suppress_stack = true;
  // The board raises a crowd's stack request while it handles this same
  // press, if the cell is crowded at all; by the end of the frame the press
  // is over, and a flag left up would eat the next press on a crowded cell.
  FrameClock::instance().defer(_screen, [this] { _suppress_stack = false; });
}

void Selection::on_cell_pressed(int lane, const QString& column, int button) {
  // Each press swallows at most its own stack request, never a later one.
  _suppress_stack = false;
  const MatchStateView state = _screen->bound_state();
  const bool left = button == int(Qt::LeftButton);
  // A legal move cell wins over the rest. Move and attack are never armed together, so this cannot
  // take a press meant as a strike.
  if (left && is_move_cell(state, lane, column)) {
    swallow_stack_of_this_press();
    commit_move(lane, column);
    return;
  }
  if (left && !_place_type.isEmpty() && !_attacking && state.phase() == MatchStateView::PREPARATION) {
    swallow_stack_of_this_press();
    place_at(lane, column);
    return;
  }
  if (!_attacking) return;
  const int cards = int(state.cards_at(lane, column).size());
  const QString structure_id = state.structure_key_at(lane, column);
  // Here only cards are counted, without the structure, unlike in crowd_of(): 4 cards open the
  // stack, exactly 3 end the press here with no order.
  if (cards > STACK_THRESHOLD) {
    _screen->drops()->on_stack_activated(lane, column);
    _screen->set_status(CHOOSE_IN_STACK);
    return;
  }
  if (cards == STACK_THRESHOLD) return;
  if (structure_id.isEmpty()) return;
  // A structure is known to be on the cell by now, so two cards make three possible targets and
  // the press cannot tell which is meant. With no card or one card on it, a left press attacks the
  // structure.
  if (cards == 2) {
    _screen->set_status(CHOOSE_IN_STACK);
    return;
  }
  // Only a left press attacks: a right click (what a long press becomes on
  // a phone) that reaches the board is no order to strike.
  if (!left) return;
  commit_attack(structure_id, state.structure(structure_id).team());
}

// --- Commands --------------------------------------------------------------------

void Selection::on_move_requested() {
  const MatchStateView state = _screen->bound_state();
  if (state.phase() != MatchStateView::BATTLE) return;
  if (_selected_card_id.isEmpty() || _selected_card_team != _screen->viewer_team()) {
    _screen->set_status(MOVE_SELECT);
    return;
  }
  // A second request for the same card works as a toggle and disarms the move. It comes before the
  // legality test, so a move can be cancelled even when the card has none left.
  if (_move_card_id == _selected_card_id) {
    cancel_move();
    if (_screen->hooks.drawer_move_aim) _screen->hooks.drawer_move_aim(false);
    return;
  }
  if (!move_allowed(state, _selected_card_id)) {
    _screen->set_status(MOVE_NONE);
    return;
  }
  // Arming a move ends attack mode, which keeps the two from being armed together.
  _attacking = false;
  _move_card_id = _selected_card_id;
  if (_screen->hooks.drawer_move_aim) _screen->hooks.drawer_move_aim(true);
  rebind();
}

void Selection::commit_move(int lane, const QString& column) {
  // The id is copied first because the mode is cleared before the rebind; the move cells are then
  // gone from the screen before the action goes out.
  const QString card_id = _move_card_id;
  _move_card_id.clear();
  rebind();
  if (card_id.isEmpty()) return;
  if (_screen->hooks.drawer_acted) _screen->hooks.drawer_acted(card_id);
  // Without a live seat the move is applied to the offline store directly and no action is sent.
  if (!_screen->live_seat()) {
    if (LocalGameState* store = _screen->offline_store()) store->move_card(card_id, lane, column);
    return;
  }
  _screen->drops()->log_request(DropActions::MOVE_CARD, card_id,
                                {{QStringLiteral("cell"), DropActions::cell_name(lane, column)}});
  _screen->send_action(DropActions::MOVE_CARD, {{MatchKeys::CARD_ID, card_id},
                                                {QStringLiteral("target_lane"), lane},
                                                {QStringLiteral("target_column"), column}});
}

void Selection::on_attack_requested() {
  const MatchStateView state = _screen->bound_state();
  // Cancelling comes before every other test, so an armed attack can be left even if the seat or
  // the phase has changed since.
  if (_attacking) {
    cancel_attack(true);
    return;
  }
  if (!_screen->live_seat()) {
    _screen->set_status(ATTACK_OFFLINE);
    return;
  }
  // The move is disarmed before the remaining tests, so each refusal from here on must rebind to
  // take its move cells off the screen. The offline refusal above changes nothing and needs no
  // rebind.
  _move_card_id.clear();
  if (state.phase() != MatchStateView::BATTLE) {
    _screen->set_status(ATTACK_PHASE);
    rebind();
    return;
  }
  if (_selected_card_id.isEmpty() || _selected_card_team != own_team()) {
    _screen->set_status(ATTACK_SELECT);
    rebind();
    return;
  }
  if (!attack_allowed(state, _selected_card_id)) {
    _screen->set_status(ATTACK_NONE);
    rebind();
    return;
  }
  _attacking = true;
  _screen->set_status(ATTACK_ARMED);
  if (_screen->hooks.drawer_attack_aim) _screen->hooks.drawer_attack_aim();
  rebind();
}

// Does nothing when attack is not armed, so no stray "Attack cancelled" appears.
void Selection::cancel_attack(bool report) {
  if (!_attacking) return;
  _attacking = false;
  if (report) _screen->set_status(ATTACK_CANCELLED);
  rebind();
}

void Selection::cancel_move() {
  if (_move_card_id.isEmpty()) return;
  _move_card_id.clear();
  rebind();
}

// For targets picked from a list rather than on the board, so the crowd test is not needed. The
// target is looked up again in the current state, because the list may have been drawn from an
// older one.
void Selection::on_target_picked(const QString& target_id, const QString& team) {
  const MatchStateView state = _screen->bound_state();
  if (!attack_shown(state)) return;
  const CardView attacker = state.card(_selected_card_id);
  bool listed = false;
  for (const TargetView& target : attacker.legal_targets())
    if (target.target_id() == target_id) listed = true;
  if (!listed) {
    _screen->set_status(OUT_OF_RANGE);
    return;
  }
  commit_attack(target_id, team);
}

void Selection::on_defend_requested() {
  const MatchStateView state = _screen->bound_state();
  if (!_screen->live_seat()) {
    _screen->set_status(DEFEND_OFFLINE);
    return;
  }
  if (_selected_card_id.isEmpty() || _selected_card_team != own_team()) {
    _screen->set_status(DEFEND_SELECT);
    return;
  }
  if (!UnitPanel::defend_enabled(state, state.card(_selected_card_id), _screen->viewer_team())) {
    _screen->set_status(DEFEND_NONE);
    return;
  }
  // An armed move is dropped only once the command is accepted here; a refusal above leaves it
  // armed.
  cancel_move();
  _screen->send_action(DropActions::DEFEND, {{MatchKeys::CARD_ID, _selected_card_id}});
}

void Selection::on_watch_requested() {
  const MatchStateView state = _screen->bound_state();
  if (!_screen->live_seat()) {
    _screen->set_status(WATCH_OFFLINE);
    return;
  }
  if (_selected_card_id.isEmpty() || _selected_card_team != own_team()) {
    _screen->set_status(WATCH_SELECT);
    return;
  }
  if (!UnitPanel::watch_enabled(state, state.card(_selected_card_id), _screen->viewer_team())) {
    _screen->set_status(WATCH_NONE);
    return;
  }
  cancel_move();
  _screen->send_action(DropActions::WATCH, {{MatchKeys::CARD_ID, _selected_card_id}});
}

// Only the seat is tested here, not the phase or the turn; the same holds for ending the turn and
// passing.
void Selection::request_ready() {
  if (!_screen->live_seat()) {
    _screen->set_status(READY_OFFLINE);
    return;
  }
  _screen->send_action(DropActions::TEAM_READY, {});
}

void Selection::request_end_turn() {
  if (!_screen->live_seat()) {
    _screen->set_status(END_TURN_OFFLINE);
    return;
  }
  _screen->send_action(DropActions::END_TURN, {});
}

void Selection::request_pass() {
  if (!_screen->live_seat()) {
    _screen->set_status(PASS_OFFLINE);
    return;
  }
  _screen->send_action(DropActions::PASS_ROUND, {});
}

// --- Placement --------------------------------------------------------------------

void Selection::on_hand_card_clicked(const QString& card_type) {
  // Clicking the armed type again, or an empty type, puts the card down.
  if (card_type.isEmpty() || card_type == _place_type) {
    clear_place();
    return;
  }
  _place_type = card_type;
  _place_team = _screen->viewer_team();
  if (HandPanel* hand = _screen->hand()) hand->set_place_type(card_type);
  sync_placement_highlight();
  if (_screen->hooks.drawer_placing) _screen->hooks.drawer_placing(card_type);
}

// The fields are emptied before the highlight is synced, since that step reads _place_type. The
// drawer is synced even if nothing was armed, so the refresh calls this only when there is
// something to clear.
void Selection::clear_place() {
  _place_type.clear();
  _place_team.clear();
  if (HandPanel* hand = _screen->hand()) hand->set_place_type(QString());
  sync_placement_highlight();
  if (_screen->hooks.drawer_sync) _screen->hooks.drawer_sync(_screen->bound_state());
}

// Leaves the armed type as it is; disarming is up to clear_place().
void Selection::place_at(int lane, const QString& column) {
  if (_place_type.isEmpty()) return;
  // The drop path, without the coach's drag-only check: this is a click.
  _screen->drops()->on_card_dropped(lane, column, DragPayload::hand(_place_team, _place_type));
}

void Selection::sync_placement_highlight() {
  const bool armed = !_place_type.isEmpty();
  // A hand drag and an armed click share one board highlight, so ending either must not switch it
  // off while the other still holds. The popover follows the armed type alone.
  if (BoardView* board = _screen->board()) board->set_placement_highlight(_hand_dragging || armed);
  if (StackInspector* pop = _screen->stack_inspector()) pop->set_place_armed(armed);
}

void Selection::on_drag_started(const DragPayload& payload) {
  if (payload.kind == DragPayload::CARD) {
    // Must come before the pick: in preparation on_card_selected() would otherwise take the
    // dragged unit's cell as the place for the armed hand card.
    if (!_place_type.isEmpty()) clear_place();
    on_card_selected(payload.card_id, payload.team);
  } else if (payload.kind == DragPayload::HAND) {
    _hand_dragging = true;
    sync_placement_highlight();
  }
}

void Selection::on_drag_ended() {
  if (!_hand_dragging) return;
  _hand_dragging = false;
  sync_placement_highlight();
}

// --- Refresh steps -------------------------------------------------------------------

void Selection::upkeep_modes(const MatchStateView& state) {
  if (state.phase() != MatchStateView::BATTLE) {
    _attacking = false;
    _move_card_id.clear();
  } else if (_attacking) {
    // Attack ends as soon as the turn passes or the selected card has no attack left, even in the
    // middle of the battle phase.
    if (!attack_list_open(state)) _attacking = false;
  } else if (!_move_card_id.isEmpty() && !move_allowed(state, _move_card_id)) {
    _move_card_id.clear();
  }
}

// The selection is overwritten without painting, as the refresh paints it afterwards. With no
// active card, or one the state does not hold, the player's own selection stays.
void Selection::follow_active_card(const MatchStateView& state) {
  const QString active = active_card(state);
  if (active.isEmpty()) return;
  const CardView card = state.card(active);
  if (card.is_empty()) return;
  _selected_card_id = active;
  _selected_card_team = card.team();
}

void Selection::clear_place_outside_preparation(const MatchStateView& state) {
  if (state.phase() != MatchStateView::PREPARATION && !_place_type.isEmpty()) clear_place();
}

// A selected card that has left the state clears the selection. Otherwise its team is read again
// from the state, since the commands compare it with the viewer's side.
void Selection::sync_selection(const MatchStateView& state) {
  if (_selected_card_id.isEmpty()) return;
  const CardView card = state.card(_selected_card_id);
  if (card.is_empty()) {
    clear_selection();
    return;
  }
  _selected_card_team = card.team();
  if (DebugBar* bar = _screen->debug_bar())
    bar->set_selected_card(QStringLiteral("%1  %2").arg(_selected_card_team, _selected_card_id));
}

void Selection::clear_selection() {
  _selected_card_id.clear();
  _selected_card_team.clear();
  _move_card_id.clear();
  if (DebugBar* bar = _screen->debug_bar()) bar->set_selected_card(QString());
  paint_selection();
}

void Selection::paint_selection() {
  if (BoardView* board = _screen->board()) board->set_selected_card_id(_selected_card_id);
  if (StackInspector* pop = _screen->stack_inspector()) pop->apply_selection(_selected_card_id);
}

void Selection::sync_context(const MatchStateView& state) {
  if (ContextPanel* ctx = _screen->context_panel())
    ctx->bind_state(state, _screen->viewer_team(), _selected_card_id, _move_card_id, _attacking);
}

void Selection::sync_battle_chrome(const MatchStateView& state) {
  const QString viewer = _screen->viewer_team();
  const QString active = active_card(state);
  const bool shown = attack_shown(state);
  if (BoardView* board = _screen->board()) {
    board->set_active_card(active, viewer);
    board->set_move_card(_move_card_id);
    board->set_attack_card(shown ? _selected_card_id : QString());
  }
  StackInspector* pop = _screen->stack_inspector();
  if (!pop) return;
  pop->apply_lock(active, viewer);
  QStringList ids;
  QList<TargetView> targets;
  // When the attack is not shown, the empty lists still go to the popover, which clears targets
  // left from an earlier call.
  if (shown) {
    targets = state.card(_selected_card_id).legal_targets();
    for (const TargetView& target : targets) ids.append(target.target_id());
  }
  pop->set_attack_targets(ids);
  pop->set_attack_mode(shown, targets);
}

// The short refresh after a change of mode or selection. It reads the fields as they stand, so
// callers change them first; the board's own state is not bound again here.
void Selection::rebind() {
  const MatchStateView state = _screen->bound_state();
  sync_context(state);
  sync_battle_chrome(state);
  if (_screen->hooks.drawer_sync) _screen->hooks.drawer_sync(state);
}
