/*
 * Turns drops and stack clicks into requests. A drop closes the popover, then either becomes an
 * action that is logged and sent while joined, or an edit of the offline store. The popover half
 * opens on a crowded cell, marks that cell on the board and removes the mark when the popover is
 * dismissed. State is read from the screen on each call; nothing is kept here but the screen
 * pointer.
 */
#include "match/DropActions.h"

#include "board/BoardView.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/chrome/StackInspector.h"
#include "state/GameStateFixture.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"

namespace {

const QString KIND = QStringLiteral("kind");
const QString KIND_CARD = QStringLiteral("card");
const QString KIND_HAND = QStringLiteral("hand");

// Whatever the mobile copy says, the desktop tells the player to click.
QString click_only_toast(bool mobile) {
  return mobile ? QStringLiteral("Tap the Bluff, then the tile, this time")
                : QStringLiteral("Click the Bluff, then the tile, this time");
}

}  // namespace

DropActions::DropActions(Main* screen) : _screen(screen) {}

QString DropActions::cell_name(qint64 lane, const QString& column) {
  return QStringLiteral("%1%2").arg(lane).arg(column);
}

DropActions::Action DropActions::live_action(const MatchStateView& state, int lane, const QString& column,
                                             const DragPayload& payload) {
  const QString& kind = payload.kind;
  if (kind == KIND_CARD) {
    const QString& card_id = payload.card_id;
    // Only the battle phase can turn a unit's drop into an attack, and only when the cell yields a
    // target. A drop on lane 4, column A with target "u7" gives an attack on "u7"; with an empty
    // target it gives a move to 4 and A.
    if (state.phase() == MatchStateView::BATTLE) {
      const QString target = GameStateFixture::attack_target_id(state.record(), lane, column, card_id);
      if (!target.isEmpty())
        return {MatchKeys::ATTACK, {{MatchKeys::ATTACKER_ID, card_id}, {MatchKeys::TARGET_ID, target}}};
    }
    return {MOVE_CARD,
            {{MatchKeys::CARD_ID, card_id},
             {QStringLiteral("target_lane"), lane},
             {QStringLiteral("target_column"), column}}};
  }
  if (kind == KIND_HAND)
    return {PLACE_CARD,
            {{MatchKeys::CARD_TYPE, payload.card_type}, {MatchKeys::LANE, lane}, {MatchKeys::COLUMN, column}}};
  // A payload of another kind gives an empty type, which the caller takes as nothing to send.
  return {};
}

void DropActions::on_board_card_dropped(int lane, const QString& column, const DragPayload& payload) {
  // This check covers only hand cards dropped on the board, and only while the coach wants clicks.
  // Units pass straight through, and a direct call to `on_card_dropped` skips it.
  if (payload.kind == KIND_HAND && _screen->coach_click_only()) {
    close_popover();
    _screen->toast(click_only_toast(_screen->is_mobile()));
    return;
  }
  on_card_dropped(lane, column, payload);
}

void DropActions::on_card_dropped(int lane, const QString& column, const DragPayload& payload) {
  const MatchStateView state = _screen->bound_state();
  if (state.phase() == MatchStateView::GAME_OVER) return;
  close_popover();
  const QString& kind = payload.kind;
  if (_screen->joined()) {
    const Action action = live_action(state, lane, column, payload);
    if (!action.type.isEmpty()) {
      // A hand card has no unit id yet, so its card type stands in for one in the log, and it is
      // not selected.
      const QString card_id = kind == KIND_CARD ? payload.card_id : payload.card_type;
      if (kind == KIND_CARD) _screen->selection()->on_card_selected(card_id, payload.team);
      // The cell is logged for each drop; an attack adds its target id, so the record holds both.
      LogFields extra{{QStringLiteral("cell"), cell_name(lane, column)}};
      if (action.type == ATTACK) extra.append(MatchKeys::TARGET_ID, action.data.value(MatchKeys::TARGET_ID));
      log_request(action.type, card_id, extra);
      _screen->send_action(action.type, action.data);
    }
    // The refresh runs even when the drop made no action.
    _screen->refresh();
    return;
  }
  LocalGameState* store = _screen->offline_store();
  if (!store) return;
  if (kind == KIND_CARD)
    store->move_card(payload.card_id, lane, column);
  else if (kind == KIND_HAND)
    store->place_from_hand(payload.team, payload.card_type, lane, column);
}

void DropActions::on_card_returned(const QString& team, const QString& card_id) {
  close_popover();
  if (_screen->joined()) {
    log_request(RETURN_TO_HAND, card_id, {});
    _screen->send_action(RETURN_TO_HAND, {{MatchKeys::CARD_ID, card_id}});
    return;
  }
  if (LocalGameState* store = _screen->offline_store()) store->return_to_hand(team, card_id);
}

void DropActions::log_request(const QString& action_type, const QString& card_id, const LogFields& fields) {
  QString from;
  // The starting cell comes from the bound state, so this must run before the request is sent. It
  // stays empty when the id matches no card there or the card has no column.
  const CardView card = _screen->bound_state().card(card_id);
  if (!card.is_empty() && !card.column().isEmpty()) from = cell_name(card.lane(), card.column());
  QString place;
  QString target;
  for (const auto& [key, value] : fields) {
    if (key == QLatin1String("cell")) place = Rec::text_form(value);
    if (key == MatchKeys::TARGET_ID) target = Rec::text_form(value);
  }
  // The cell wins over the target in the message: an attack on "u7" in 4A reads "→ 4A", and the
  // target is shown only when no cell was passed.
  if (place.isEmpty()) place = target;
  LogFields record{{QStringLiteral("event"), REQUEST_EVENT},
                   {QStringLiteral("action_type"), action_type},
                   {QStringLiteral("card_id"), card_id},
                   {QStringLiteral("from"), from}};
  // The caller's fields follow the four fixed ones, so the record keeps details the short message
  // leaves out.
  for (const auto& [key, value] : fields) record.append(key, value);
  Log::named(QStringLiteral("game"))
      .debug(QStringLiteral("Request %1 %2 \u2192 %3").arg(action_type, card_id, place), record);
}

void DropActions::close_popover() {
  if (StackInspector* pop = _screen->stack_inspector()) pop->close();
}

void DropActions::on_stack_activated(int lane, const QString& column) {
  // A suppressed activation ends here, before it can claim the click or touch the popover.
  if (_screen->selection()->take_suppress_stack()) return;
  StackInspector* pop = _screen->stack_inspector();
  if (!pop) return;
  // Whoever claims the click first handles it; a later activation during the same claim does
  // nothing, so it cannot close what the first one opened.
  if (pop->click_claimed()) return;
  pop->claim_click();
  // Activating the cell the popover already shows closes it; another cell goes on to `show_crowd`,
  // which fills the popover anew.
  if (pop->isVisible() && pop->is_open_on(lane, column)) {
    pop->close();
    return;
  }
  show_crowd(lane, column);
}

void DropActions::show_crowd(int lane, const QString& column) {
  StackInspector* pop = _screen->stack_inspector();
  if (!pop) return;
  const MatchStateView state = _screen->bound_state();
  const QString viewer = _screen->viewer_team();
  pop->show_cell(lane, column, state.structure_at(lane, column), state.cards_at(lane, column),
                 state.structure_key_at(lane, column), state.phase(), viewer);
  if (BoardView* board = _screen->board()) board->set_crowd_cell(lane, column);
  // The lock and the battle chrome come after `show_cell`, as they apply to the contents just put
  // in.
  pop->apply_lock(Selection::active_card(state), viewer);
  _screen->selection()->sync_battle_chrome(state);
}

void DropActions::on_inspector_dismissed() {
  // Lane -1 with an empty column stands for no crowded cell.
  if (BoardView* board = _screen->board()) board->set_crowd_cell(-1, QString());
}

QRectF DropActions::crowd_anchor() const {
  StackInspector* pop = _screen->stack_inspector();
  BoardView* board = _screen->board();
  // An empty rectangle means there is nothing to anchor to. Otherwise the rectangle is asked of
  // the board on each call, so it follows the cell when the board moves.
  if (!pop || !board || !pop->isVisible()) return {};
  return board->cell_global_rect(pop->open_lane(), pop->open_column());
}
