#include "match/MatchPhone.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "coach/Coach.h"
#include "engine/Viewport.h"
#include "engine/layout/AspectRatioContainer.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "match/DropActions.h"
#include "match/Main.h"
#include "match/MatchScene.h"
#include "match/chrome/BattleLog.h"
#include "match/chrome/StackInspector.h"
#include "match/input/ConnectionBanner.h"
#include "match/input/InputRouter.h"
#include "match/input/MatchInput.h"
#include "match/phase/FrameTick.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "panels/ContextPanel.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileInfoSheet.h"
#include "phone/MobileShell.h"

MatchPhone::MatchPhone(Main* screen, MatchScene* scene) : _screen(screen), _scene(scene) {}

MatchPhone::~MatchPhone() = default;

// ---- Building -----------------------------------------------------------------------

void MatchPhone::build() {
  if (_shell || !_screen) return;
  _mobile = UiTokens::is_mobile_game();
  if (!_mobile) return;
  Main* s = _screen;

  // The desktop chrome goes; the board keeps its frame, without margins,
  // centred in whatever room the phone frame leaves it, and takes the phone
  // frame's board shape: the frame's board rectangle (the reach toggle's
  // corner, the cells the coach predicts before it asks for a room) is then
  // the board drawn, also where the room is wider than the island's shape.
  if (auto* hud = s->find_as<Control>(Main::HUD)) hud->set_visible(false);
  if (auto* bottom = s->find_as<Control>(Main::BOTTOM)) bottom->set_visible(false);
  if (auto* frame = s->find_as<MarginContainer>(Main::BOARD_FRAME)) frame->set_margins(0, 0, 0, 0);
  if (auto* aspect = s->find_as<AspectRatioContainer>(Main::BOARD_ASPECT)) {
    aspect->set_alignment(AspectRatioContainer::ALIGNMENT_CENTER, AspectRatioContainer::ALIGNMENT_CENTER);
    aspect->set_ratio(MobileShell::BOARD_RATIO);
  }
  if (Control* crest = s->find_as<Control>(Main::CREST)) crest->set_visible(false);
  if (Control* avatar = s->find_as<Control>(Main::OPPONENT_AVATAR)) avatar->set_visible(false);

  // The frame, directly above the board layout, with the banner's buttons.
  _shell = new MobileShell();
  _scene->place_above(_shell, _scene->layout);
  ContextPanel* context = s->context_panel();
  _shell->setup(_scene->layout, context ? context->banner() : nullptr);
  connect_shell();
  // Cards dragged from the board onto the drawer go back through the hand.
  if (MobileDrawer* drawer = _shell->drawer_view()) drawer->set_drop_host(s->hand());

  // The coach shares the frame with the board from now on.
  if (Coach* coach = s->coach()) coach->use_mobile(_shell);

  // The full battle log lives beside the frame, and its close link is a
  // phone-sized touch target.
  if (BattleLog* log = s->battle_log()) {
    log->move_full_to(_shell->log_host());
    log->set_less_touch(MobileShell::mpx(MobileShell::TOUCH));
  }

  // Nothing hovers under a finger: the hover card shows only where it is
  // pinned, and the info sheet, directly above the hover layer, stands in
  // for it.
  if (HoverCard* hover = _scene->hover) hover->follows_pointer = false;
  // The info sheet, directly above the hover layer.
  _info_sheet = new MobileInfoSheet();
  _info_sheet->setObjectName(Main::INFO_SHEET);
  _scene->place_above(_info_sheet, _scene->hover);

  // The mouse stands in for a finger: a press held still is a long press.
  if (LongPress* hold = s->long_press()) {
    hold->enabled = true;
    hold->mouse_too = true;
  }

  // The stack popover lists each tile's stats, since nothing hovers on a phone.
  if (StackInspector* pop = s->stack_inspector()) pop->set_stat_rows(true);

  fit_overlays();
}

void MatchPhone::connect_shell() {
  Main* s = _screen;
  MobileShell* shell = _shell;
  QObject::connect(shell, &MobileShell::menu_pressed, s, [s] {
    if (s->hooks.menu_requested) s->hooks.menu_requested();
  });
  QObject::connect(shell, &MobileShell::status_tab_pressed, s, [this] { on_status_tab(); });
  QObject::connect(shell, &MobileShell::status_discard, s, [this] { on_status_discard(); });
  QObject::connect(shell, &MobileShell::status_full_log, s, [this] { on_status_full_log(); });
  QObject::connect(shell, &MobileShell::reach_pressed, s, [s] {
    MatchInput* input = s->input();
    if (input && input->router()) input->router()->flip_reach();
  });
  QObject::connect(shell, &Control::resized, s, [this] { fit_overlays(); });
}

void MatchPhone::install() {
  if (!_shell || !_screen) return;
  MatchPhases* phases = _screen->phases();
  if (FrameTick* tick = phases ? phases->tick() : nullptr)
    tick->set_step(FrameTick::PHONE_SHEETS, [this] { sync_sheets(); });
  _screen->hooks.info_sheet = [this](const MatchStateView& state) { sync_info(state); };
}

// ---- Binding and fitting --------------------------------------------------------------

void MatchPhone::bind_state(const MatchStateView& state, const QString& viewer) {
  if (!_shell) return;
  if (MobileDrawer* drawer = _shell->drawer_view()) drawer->disarm_stance();
  _shell->bind_state(state, viewer);
}

void MatchPhone::fit_overlays() {
  if (!_shell || !_screen) return;
  Main* s = _screen;
  const double scale = _shell->overlay_scale();
  const QRectF area = _shell->overlay_rect();
  if (Notifications* layer = s->notifications()) {
    layer->set_panel_fit(_shell->panel_scale());
    layer->set_overlay_fit(scale, area);
  }
  if (auto* banner = qobject_cast<ConnectionBanner*>(s->connection_banner()))
    banner->set_fit(scale, area, (ConnectionBanner::TOP - Notifications::RIBBON_TOP) * scale);
  if (StackInspector* pop = s->stack_inspector()) pop->set_fit(scale, _shell->popover_min_scale(), area);
  if (_info_sheet) _info_sheet->set_fit(scale, area);
}

// ---- The status sheet ---------------------------------------------------------------------

bool MatchPhone::menu_blocked() const {
  MatchPhases* phases = _screen ? _screen->phases() : nullptr;
  PhaseFlow* flow = phases ? phases->flow() : nullptr;
  MatchOverlays* overlays = flow ? flow->overlays() : nullptr;
  return overlays && overlays->menu_blocked();
}

bool MatchPhone::cards_table_open() const {
  MatchPhases* phases = _screen ? _screen->phases() : nullptr;
  PhaseFlow* flow = phases ? phases->flow() : nullptr;
  MatchOverlays* overlays = flow ? flow->overlays() : nullptr;
  return overlays && overlays->cards_table_open();
}

void MatchPhone::on_status_tab() {
  if (!_shell || menu_blocked() || cards_table_open()) return;
  if (BattleLog* log = _screen->battle_log()) log->close_full();
  if (StackInspector* pop = _screen->stack_inspector()) pop->close();
  _shell->open_status();
}

void MatchPhone::on_status_discard() {
  if (!_shell) return;
  _shell->close_status();
  if (_screen->hooks.discard_pressed) _screen->hooks.discard_pressed();
}

void MatchPhone::on_status_full_log() {
  if (!_shell) return;
  _shell->close_status();
  if (BattleLog* log = _screen->battle_log()) log->open_full();
}

bool MatchPhone::status_open() const { return _shell && _shell->status_open(); }

void MatchPhone::close_status() {
  if (_shell) _shell->close_status();
}

void MatchPhone::sync_sheets() {
  if (!_shell || !_screen) return;
  const bool blocked = menu_blocked() || cards_table_open();
  if (blocked && _shell->status_open()) _shell->close_status();
  if (info_open() && (blocked || _screen->connection_blocks())) close_info();
}

// ---- The info sheet ---------------------------------------------------------------------

namespace {

// The cell a subject stands on, as the state places it; false when it is on none.
bool subject_cell(const MatchStateView& state, const HoverTarget& subject, int* lane, QString* column) {
  if (subject.kind == HoverTarget::CARD) {
    const CardView card = state.card(subject.card_id);
    if (card.id().isEmpty() || card.lane() < 0) return false;
    *lane = int(card.lane());
    *column = card.column();
    return true;
  }
  const StructureView structure = state.structures().value(subject.target_id);
  if (structure.record().isEmpty() || structure.lane() < 0) return false;
  *lane = int(structure.lane());
  *column = structure.column();
  return true;
}

}  // namespace

QRectF MatchPhone::subject_anchor(const MatchStateView& state) const {
  BoardView* board = _screen ? _screen->board() : nullptr;
  int lane = -1;
  QString column;
  if (!board || !subject_cell(state, _info_raw, &lane, &column)) return {};
  return board->cell_global_rect(lane, column);
}

bool MatchPhone::open_info_at(int lane, const QString& column) {
  if (!_info_sheet || !_screen) return false;
  const MatchStateView state = _screen->bound_state();
  const QList<CardView> cards = state.cards_at(lane, column);
  const StructureView structure = state.structure_at(lane, column);
  const bool has_structure = !structure.record().isEmpty();
  const int count = int(cards.size()) + (has_structure ? 1 : 0);
  if (count == 0) return false;
  if (count >= 2) {
    // A crowded cell opens the stack popover instead.
    close_info();
    if (DropActions* drops = _screen->drops()) drops->on_stack_activated(lane, column);
    return true;
  }
  const HoverTarget subject = cards.isEmpty() ? HoverTarget::structure(state.structure_key_at(lane, column))
                                              : HoverTarget::card(cards.first().id(), cards.first().team());
  const HoverCard::Content content = HoverCard::describe(subject, state);
  if (content.key.isEmpty()) return false;
  _info_raw = subject;
  if (HoverCard* hover = _screen->hover()) hover->hide_all();
  _info_sheet->open_on(content, subject_anchor(state));
  return true;
}

void MatchPhone::close_info() {
  _info_raw = {};
  if (_info_sheet && _info_sheet->is_open()) _info_sheet->close();
}

bool MatchPhone::info_open() const { return _info_sheet && _info_sheet->is_open(); }

void MatchPhone::sync_info(const MatchStateView& state) {
  if (!info_open()) return;
  const HoverCard::Content content = HoverCard::describe(_info_raw, state);
  if (content.key.isEmpty()) {
    close_info();
    return;
  }
  _info_sheet->refresh(content, subject_anchor(state));
}

bool MatchPhone::info_event(QEvent* event) {
  if (!event) return false;
  const QEvent::Type type = event->type();
  const bool press = type == QEvent::GraphicsSceneMousePress || type == QEvent::GraphicsSceneMouseDoubleClick;
  const bool release = type == QEvent::GraphicsSceneMouseRelease;
  // The release of the press that closed the sheet goes nowhere either.
  if (release && _info_swallow >= 0) {
    const auto* mouse = static_cast<const QGraphicsSceneMouseEvent*>(event);
    if (int(mouse->button()) == _info_swallow) {
      _info_swallow = -1;
      return true;
    }
  }
  if (!info_open()) return false;
  if (press) {
    const auto* mouse = static_cast<const QGraphicsSceneMouseEvent*>(event);
    _info_swallow = int(mouse->button());
    if (LongPress* hold = _screen ? _screen->long_press() : nullptr) hold->cancel();
    close_info();
    return true;
  }
  if (type == QEvent::KeyPress) {
    if (InputRouter::action_press(event, QStringLiteral("ui_cancel")) ||
        InputRouter::action_press(event, InputRouter::BOARD_CANCEL)) {
      close_info();
      return true;
    }
  }
  return false;
}

bool MatchPhone::long_press(const QPointF& at) {
  if (!_shell || !_info_sheet || !_screen) return false;
  StackInspector* pop = _screen->stack_inspector();
  if ((pop && pop->isVisible() && pop->open_lane() >= 0) || menu_blocked() || cards_table_open()) return false;
  if (!_shell->board_point(at)) return false;
  BoardView* board = _screen->board();
  BoardCell* cell = board ? board->cell_at_point(at) : nullptr;
  if (!cell) return false;
  return open_info_at(cell->lane(), cell->column());
}
