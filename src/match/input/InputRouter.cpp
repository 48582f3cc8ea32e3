/*
 * Routes keys, presses, drags, long presses and Back to the match screen through InputHost. Events
 * pass in two stages: early filters the scene's events before its items see them, and late
 * receives key presses that nothing in the scene used. In both, returning true means the event is
 * spent, even if it changed nothing. The order of the checks is the priority of what is open, and
 * cancel_chain, shared by both stages, undoes one armed mode or selection per press. The router
 * stores little itself: the reach marks' state and what was open when a long press began.
 */
#include "match/input/InputRouter.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include "board/DragPayload.h"
#include "core/Rec.h"
#include "engine/DragDrop.h"
#include "engine/InputMap.h"
#include "engine/LineEdit.h"
#include "engine/TextEdit.h"
#include "engine/Viewport.h"
#include "foundation/settings/Keybinds.h"
#include "match/input/InputHost.h"
#include "panels/UnitsPanel.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"

namespace {

bool is_key(const QEvent* e) { return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease; }

// Qt sends a double click in place of the second press, so it has to count as a press or every
// second fast click would be missed.
bool is_button_press(const QEvent* e) {
  return e->type() == QEvent::GraphicsSceneMousePress || e->type() == QEvent::GraphicsSceneMouseDoubleClick;
}

bool is_button(const QEvent* e) { return is_button_press(e) || e->type() == QEvent::GraphicsSceneMouseRelease; }

bool is_touch(const QEvent* e) {
  return e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate || e->type() == QEvent::TouchEnd;
}

int key_of(const QEvent* e) { return is_key(e) ? static_cast<const QKeyEvent*>(e)->key() : 0; }

bool is_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Returning true from the event filter is what keeps the event from the scene; accepting it also
// marks it as used.
bool consume(QEvent* e) {
  e->accept();
  return true;
}

const QString BATTLE = QStringLiteral("battle");

}  // namespace

InputRouter::InputRouter(InputHost* host, QObject* parent) : QObject(parent), _host(host) {}

// Can be called again with another viewport: the filter and connections to the former one are
// removed first. listen_drags is read here, so it has to be set before this call.
void InputRouter::attach(Viewport* viewport) {
  if (_viewport) {
    _viewport->graphics_scene()->removeEventFilter(this);
    disconnect(_viewport, nullptr, this, nullptr);
  }
  _viewport = viewport;
  if (!viewport) return;
  viewport->graphics_scene()->installEventFilter(this);
  connect(viewport, &Viewport::unhandled_key, this, [this](QKeyEvent* event) {
    // Another late listener may have taken the key first (the stack popover
    // closes on the cancel key): that press is spent and backs out nothing else.
    if (event->isAccepted()) return;
    if (late(event)) event->accept();
  });
  DragDrop& drags = DragDrop::instance();
  // Dropping earlier connections first keeps a second attach from handling each drag twice.
  disconnect(&drags, nullptr, this, nullptr);
  if (listen_drags) {
    connect(&drags, &DragDrop::drag_started, this, &InputRouter::drag_started);
    connect(&drags, &DragDrop::drag_ended, this, [this](bool) { drag_ended(); });
  }
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    disconnect(app, nullptr, this, nullptr);
    // A key released while another window has the focus never reports its release here, so a held
    // reach key would stay held. Losing the active state or the focus window ends the hold
    // instead.
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive) release_reach_hold();
    });
    connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
      if (!window) release_reach_hold();
    });
  }
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
  if (_viewport && watched == _viewport->graphics_scene()) return early(event);
  return QObject::eventFilter(watched, event);
}

bool InputRouter::action_press(const QEvent* event, const QString& action) {
  if (!event) return false;
  // Auto-repeat is left out, so holding a key down triggers its action once.
  if (is_key(event) && static_cast<const QKeyEvent*>(event)->isAutoRepeat()) return false;
  const InputMap& map = InputMap::instance();
  if (map.has_action(action)) return map.is_action_press(event, action);
  // The platform's own cancel is Escape, whether or not the map names it.
  return action == CANCEL && event->type() == QEvent::KeyPress && key_of(event) == Qt::Key_Escape;
}

// ---- Early handler ---------------------------------------------------------------------------

bool InputRouter::early(QEvent* event) {
  // The gates run from the strongest block to the weakest: lost connection, fall, open form, phone
  // layout. Only then do the reach marks, the stepping keys and the pointer get their turn.
  if (!event || !_host) return false;
  const bool key = is_key(event);
  const bool f1 = key_of(event) == Qt::Key_F1;
  // While the seat is being restored nothing may act: the banner's scrim
  // stops the pointer, and every key but the developer drawer's stops here.
  if (_host->connection_blocks()) return key && !f1 ? consume(event) : false;
  // A fall plays out to its end; the pointer may still move.
  if (_host->fall_holding()) {
    // Touches are taken along with mouse buttons, while mouse moves pass.
    if ((key && !f1) || is_button(event) || is_touch(event)) return consume(event);
    return false;
  }
  // Left unconsumed, so that the form's own fields receive the keys and clicks.
  if (_host->form_open()) return false;
  if (_host->phone_event(event)) return consume(event);
  // The reach marks only watch the event; it goes on to the steps below whether or not they
  // changed.
  if (_reach.handle(event)) sync_reach();
  if (key) return step_key(static_cast<QKeyEvent*>(event));
  if (!is_button_press(event)) return false;

  const auto* mouse = static_cast<const QGraphicsSceneMouseEvent*>(event);
  if (mouse->button() == Qt::LeftButton) {
    const QPointF at = mouse->scenePos();
    if (_host->discard_open()) {
      const QRectF sheet =
          _host->discard_rect().adjusted(-DISCARD_GROW_X, -DISCARD_GROW_TOP, DISCARD_GROW_X, DISCARD_GROW_BOTTOM);
      // The sheet's own rectangle is tested for empty, not the grown one, which would have a size
      // even with no sheet on screen. A press in the grown margin counts as inside. A press
      // outside closes the sheet and is spent, so it does not also act on the board.
      if (!_host->discard_rect().isEmpty() && !sheet.contains(at)) {
        _host->close_discard();
        return consume(event);
      }
    }
    if (_host->cards_open()) {
      const QRectF sheet = _host->cards_rect();
      if (!sheet.isEmpty() && !sheet.contains(at)) {
        _host->close_cards();
        return consume(event);
      }
    }
    if (_host->menu_open()) {
      const QRectF sheet = _host->menu_rect();
      if (!sheet.isEmpty() && !sheet.contains(at)) {
        _host->close_menu();
        return consume(event);
      }
    }
    if (_host->phone_drawer_press(event)) return consume(event);
  }
  // Left presses reach this too when no sheet took them, since the board's cancel is looked up in
  // the input map and not tied to one button.
  return board_cancel_press(event);
}

// Only button presses come here; the same action on a key is handled in late.
bool InputRouter::board_cancel_press(QEvent* event) {
  if (!action_press(event, BOARD_CANCEL)) return false;
  // The topmost thing that a cancel closes, from the sheets down to the board.
  if (_host->discard_open()) {
    _host->close_discard();
  } else if (_host->cards_open()) {
    _host->close_cards();
  } else if (_host->confirm_open()) {
    _host->close_confirms();
  } else if (_host->menu_open()) {
    _host->close_menu();
  } else if (_host->reveal_playing()) {
    _host->skip_reveal();
  } else if (_host->popover_open()) {
    _host->close_popover();
  } else if (!cancel_chain()) {
    // Nothing to undo: the press goes on to the board (a crowded cell opens
    // its popover).
    return false;
  }
  return consume(event);
}

bool InputRouter::step_key(QKeyEvent* event) {
  const int k = event->key();
  // While the coach shows, the arrows are kept for late, where Left goes back and Right goes on,
  // even if they are also bound to unit stepping.
  if ((k == Qt::Key_Left || k == Qt::Key_Right) && _host->coach_shown()) return false;
  int step = 0;
  if (action_press(event, PREV_UNIT))
    step = -1;
  else if (action_press(event, NEXT_UNIT))
    step = 1;
  if (step == 0 || text_field_focused()) return false;
  // The key is consumed even when step_unit finds no unit to step to.
  step_unit(step);
  return consume(event);
}

// ---- Late handler ----------------------------------------------------------------------------

bool InputRouter::late(QKeyEvent* event) {
  if (!event || !_host || event->type() != QEvent::KeyPress || event->isAutoRepeat()) return false;
  const int k = event->key();
  // One key may be bound to both actions, so both are worked out up front and tested separately
  // below.
  const bool cancel = action_press(event, CANCEL);
  const bool board_cancel = action_press(event, BOARD_CANCEL);
  // Comes before all the open-sheet checks, so the drawer opens over any of them; early lets this
  // key through its blocks for the same reason.
  if (k == Qt::Key_F1) {
    _host->toggle_developer_drawer();
    return true;
  }
  // An open form or sheet swallows keys it has no use for, so no shortcut acts on the board behind
  // it.
  if (_host->form_open()) return true;
  // Only the cancel keys are swallowed at game over; other keys continue down the list.
  if (_host->game_over_open() && (cancel || board_cancel)) return true;
  if (_host->discard_open()) {
    if (cancel || board_cancel) _host->close_discard();
    return true;
  }
  if (_host->cards_open()) {
    if (cancel || board_cancel) _host->close_cards();
    return true;
  }
  if (_host->confirm_open()) {
    if (cancel) _host->close_confirms();
    return true;
  }
  if (_host->menu_open()) {
    if (cancel || board_cancel) _host->close_menu();
    return true;
  }
  if (_host->reveal_playing() && board_cancel) {
    _host->skip_reveal();
    return true;
  }
  // From here on keys are shortcuts, so a focused text field ends the search. The sheets above
  // come first and can still be closed while a field has the focus.
  if (text_field_focused()) return false;
  // With a key bound to both actions and a unit selected, the first press clears the selection and
  // the next one folds the coach or opens the menu. A key that is only the board's cancel never
  // opens the menu.
  if (board_cancel) {
    if (cancel_chain()) return true;
    return cancel && fold_coach_or_open_menu();
  }
  if (cancel) return fold_coach_or_open_menu();
  if ((is_enter(k) || k == Qt::Key_Right) && _host->coach_can_press_next()) {
    _host->coach_press_next();
    return true;
  }
  if (k == Qt::Key_Left && _host->coach_press_back()) return true;
  // Spent even when the coach has no step in that direction, so an arrow does not fall through to
  // the shortcuts below.
  if ((k == Qt::Key_Left || k == Qt::Key_Right) && _host->coach_shown()) return true;
  if (is_enter(k) && _host->round_end_shown()) {
    _host->acknowledge_round_end();
    return true;
  }
  if (action_press(event, PRIMARY)) {
    // The key counts as used while a panel or the reveal is up, but the primary button is not
    // pressed.
    if (!_host->panel_shown() && !_host->reveal_playing()) _host->press_primary();
    return true;
  }
  const bool unit = _host->unit_panel_shown();
  const bool targets = _host->target_list_shown();
  // Moving and attacking can start from the unit panel or the target list; defending and watching
  // need the unit panel.
  if ((unit || targets) && action_press(event, MOVE)) {
    _host->request_move();
    return true;
  }
  if ((unit || targets) && action_press(event, ATTACK)) {
    _host->request_attack();
    return true;
  }
  if (unit && action_press(event, DEFEND)) {
    _host->request_defend();
    return true;
  }
  if (unit && action_press(event, WATCH)) {
    _host->request_watch();
    return true;
  }
  return false;
}

bool InputRouter::fold_coach_or_open_menu() {
  // While the coach shows, the menu stays closed even if the coach reports that it did not
  // collapse.
  if (_host->coach_shown()) return _host->coach_collapse();
  return _host->open_menu();
}

bool InputRouter::text_field_focused() const {
  if (!_viewport) return false;
  // A field edits through an embedded widget, so the focus sits inside it.
  for (QGraphicsItem* item = _viewport->graphics_scene()->focusItem(); item; item = item->parentItem()) {
    QGraphicsObject* object = item->toGraphicsObject();
    if (qobject_cast<LineEdit*>(object) || qobject_cast<TextEdit*>(object)) return true;
  }
  return false;
}

// ---- Cancel chain and stepping ------------------------------------------------------------------

bool InputRouter::locked_to_active() const {
  const MatchStateView state = _host->shown_state();
  const QString active = state.active_card_id();
  // An active id that matches no card in the shown state does not count as a lock.
  return !active.isEmpty() && !state.card(active).id().isEmpty();
}

// Undoes at most one thing per call and returns whether there was one, so repeated presses back
// out step by step. The disarm calls both test and act: they return true only when something was
// armed.
bool InputRouter::cancel_chain() {
  if (!_host) return false;
  // The popover closes itself on the cancel key; it only has to end the chain.
  if (_host->popover_open()) return true;
  if (_host->phone_status_open()) {
    _host->close_phone_status();
    return true;
  }
  if (_host->disarm_primary()) return true;
  if (_host->disarm_phone_stance()) return true;
  if (_host->placement_armed()) {
    _host->clear_placement();
    return true;
  }
  if (_host->move_armed()) {
    _host->clear_move();
    return true;
  }
  if (_host->attacking()) {
    _host->end_attack(true);
    return true;
  }
  // With a unit locked as active its selection is kept, and returning false lets the press go on
  // to whatever comes next, such as the menu.
  if (locked_to_active()) return false;
  if (!_host->selected_card_id().isEmpty()) {
    _host->clear_selection();
    return true;
  }
  return false;
}

bool InputRouter::step_unit(int step) {
  if (!_host || step == 0) return false;
  const MatchStateView state = _host->shown_state();
  const QString viewer = _host->viewer_team();
  // Stepping works only in the viewer's own battle turn and before a unit has become active.
  if (state.phase() != BATTLE || state.current_turn() != viewer || !state.active_card_id().isEmpty()) return false;
  if (_host->confirm_open() || _host->menu_open() || _host->panel_shown() || _host->reveal_playing()) return false;
  QStringList ids;
  for (const CardView& card : UnitsPanel::ordered_units(state, viewer)) {
    if (card.can_surely_act()) ids << card.id();
  }
  if (ids.isEmpty()) return false;
  const int at = ids.indexOf(_host->selected_card_id());
  const int n = int(ids.size());
  // The added n keeps the index in range, because the C++ remainder of a negative number is
  // negative. With three units, stepping back from 0 gives (-1 % 3 + 3) % 3 = 2. If the selected
  // card is not in the list, forward starts at 0 and back at the last unit. The empty list has
  // returned by now, so n is not zero.
  const int pick = at >= 0 ? ((at + step) % n + n) % n : (step > 0 ? 0 : n - 1);
  // Ended without an announcement, as the player asked for another unit and not for a cancel.
  if (_host->attacking()) _host->end_attack(false);
  // A unit stepped to may stand on one of the moving unit's cells; without
  // this the pick would become a move order the player never gave.
  if (_host->move_armed()) _host->clear_move();
  _host->select_card(ids[pick], viewer);
  return true;
}

// ---- Enemy reach -----------------------------------------------------------------------------

void InputRouter::release_reach_hold() {
  if (_reach.release_hold()) sync_reach();
}

// Brings the board and the phone layout in line with the tracker, and clears the tracker outside
// battle. The board is only told when its marks differ; the phone is told each time, because
// whether reach is listed can change on its own.
void InputRouter::sync_reach() {
  if (!_host) return;
  const MatchStateView state = _host->shown_state();
  if (state.phase() != BATTLE) _reach.clear();
  if (_host->board_reach_on() != _reach.held()) _host->set_board_reach(_reach.held());
  _host->bind_phone_reach(state.has_enemy_reach(), _reach.held());
}

void InputRouter::flip_reach() {
  _reach.flip();
  sync_reach();
}

// ---- Back, drags and long presses ------------------------------------------------------------

QString InputRouter::go_back() {
  // The returned text names what Back did; an empty one means nothing took it.
  if (!_host) return {};
  if (_host->connection_blocks()) return BACK_BLOCKED;
  const bool modal = _host->form_open() || _host->menu_open() || _host->confirm_open() || _host->discard_open() ||
                     _host->cards_open() || _host->game_over_open() || _host->phone_info_open();
  // With a modal open the lighter layers are skipped, and Back becomes an Escape key press that
  // the usual handlers answer. Without one, the status, the popover and the big drawer are closed
  // one per call, in that order.
  if (!modal) {
    if (_host->phone_status_open()) {
      _host->close_phone_status();
      return BACK_STATUS;
    }
    if (_host->inspector_shown()) {
      _host->close_popover();
      return BACK_POPOVER;
    }
    if (_host->phone_drawer_big()) {
      _host->shrink_phone_drawer();
      return BACK_DRAWER;
    }
  }
  // The same Escape the phone's own Back key becomes.
  if (Keybinds::push_back_key(_viewport)) return BACK_ESCAPE;
  return {};
}

void InputRouter::drag_started(const QVariant& carried) {
  if (!_host) return;
  _host->hide_hover();
  const DragPayload payload = DragPayload::of(carried);
  const QString& kind = payload.kind;
  const bool hand = kind == DragPayload::HAND;
  _host->set_hand_dragging(hand);
  if (hand && _host->phone_drawer_big()) _host->shrink_phone_drawer();
  if (kind == DragPayload::CARD) {
    // A placement still armed is cleared before the dragged unit is selected, so the two modes do
    // not overlap.
    if (_host->placement_armed()) _host->clear_placement();
    _host->select_card(payload.card_id, payload.team);
    return;
  }
  _host->refresh_placement_highlight();
}

// Runs however the drag ended, dropped or not, so the dragging state cannot stay on.
void InputRouter::drag_ended() {
  if (!_host) return;
  _host->set_hand_dragging(false);
  _host->refresh_placement_highlight();
}

void InputRouter::long_press_began(const QPointF& at) {
  Q_UNUSED(at);
  // Remembered so that long_press_fired can tell whether the popover opened or closed during the
  // hold; if it did, the long press is ignored.
  if (_host) _long_press_popover = _host->popover_open();
}

void InputRouter::long_press_fired(const QPointF& at) {
  if (!_host || _host->connection_blocks() || _host->form_open()) return;
  if (_host->popover_open() != _long_press_popover) return;
  if (_host->phone_long_press(at)) return;
  if (!_viewport) return;
  // Whatever answers a right click at that point answers the long press.
  const QPointF scene_at = _viewport->mapToScene(at.toPoint());
  // The left button is listed as still down in both events, as the held press that led here has
  // not ended; only the right button goes down and up.
  _viewport->push_pointer(QEvent::MouseButtonPress, scene_at, Qt::RightButton, Qt::LeftButton | Qt::RightButton, true);
  _viewport->push_pointer(QEvent::MouseButtonRelease, scene_at, Qt::RightButton, Qt::LeftButton, true);
}

Viewport* InputRouter::viewport() const { return _viewport; }
