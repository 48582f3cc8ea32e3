#include "match/MatchPhone.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include "board/BoardCell.h"
#include "board/BoardView.h"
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
  // centred in whatever room the phone frame leaves it.
  if (auto* hud = s->find_as<Control>(Main::HUD)) hud->set_visible(false);
  if (auto* bottom = s->find_as<Control>(Main::BOTTOM)) bottom->set_visible(false);
  if (auto* frame = s->find_as<MarginContainer>(Main::BOARD_FRAME)) frame->set_margins(0, 0, 0, 0);
  if (auto* aspect = s->find_as<AspectRatioContainer>(Main::BOARD_ASPECT))
    aspect->set_alignment(AspectRatioContainer::ALIGNMENT_CENTER, AspectRatioContainer::ALIGNMENT_CENTER);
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

  // The full battle log lives beside the frame, and its close link is a
  // phone-sized touch target.
  if (BattleLog* log = s->battle_log()) {
    log->move_full_to(_shell->log_host());
    log->set_less_touch(MobileShell::mpx(MobileShell::TOUCH));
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

bool MatchPhone::open_info_at(int lane, const QString& column) {
  Q_UNUSED(lane);
  Q_UNUSED(column);
  return false;
}

void MatchPhone::close_info() { _info_raw = {}; }

bool MatchPhone::info_open() const { return false; }

void MatchPhone::sync_info(const MatchStateView& state) { Q_UNUSED(state); }

bool MatchPhone::info_event(QEvent* event) {
  Q_UNUSED(event);
  return false;
}

bool MatchPhone::long_press(const QPointF& at) {
  Q_UNUSED(at);
  return false;
}
