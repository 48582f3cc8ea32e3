#include "match/CoachHookup.h"

#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "core/FrameClock.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/PointerPrefilter.h"
#include "match/Main.h"
#include "match/MatchPhone.h"
#include "match/PhoneDrawerRules.h"
#include "match/Selection.h"
#include "match/chrome/Hud.h"
#include "match/chrome/StackInspector.h"
#include "match/phase/FrameTick.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/RevealFlow.h"
#include "match/phase/RoundEndFlow.h"
#include "net/LiveMatch.h"
#include "panels/ContextPanel.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "phone/MobileShell.h"
#include "state/Team.h"
#include "state/TutorialView.h"

namespace {

using T = TutorialCopy;

const QString KIND_RIBBON = QStringLiteral("ribbon");
const QString KIND_PANEL = QStringLiteral("panel");

}  // namespace

CoachHookup::CoachHookup(Main* screen) : QObject(screen), _screen(screen) {}

Coach* CoachHookup::coach() const { return _screen ? _screen->coach() : nullptr; }

void CoachHookup::install() {
  if (_installed || !_screen) return;
  _installed = true;
  Main* s = _screen;
  if (Coach* c = coach()) {
    connect(c, &Coach::next_pressed, this, &CoachHookup::on_next);
    connect(c, &Coach::skip_pressed, this, [this] {
      if (_screen && _screen->phases()) _screen->phases()->flow()->overlays()->open_skip_confirm();
    });
    connect(c, &Coach::cards_pressed, this, [this] {
      if (_screen && _screen->phases()) _screen->phases()->flow()->overlays()->open_cards_table();
    });
    connect(c, &Coach::play_on_pressed, this, &CoachHookup::play_on);
    connect(c, &Coach::leave_pressed, this, [this] { leave(); });
    // The coach names the card while the refresh is still binding the
    // screen: the pick waits until that refresh is over.
    connect(c, &Coach::card_named, this, [this](const QString& card_id) {
      FrameClock::instance().defer(this, [this, card_id] { on_card_named(card_id); });
    });
  }
  // A press on the coach's own views is not a press outside the stack
  // inspector: the lesson over an open stack (its ribbon, its buttons)
  // leaves the stack open.
  PointerPrefilter::instance().watch(PointerPrefilter::COACH, this, [this](const PointerPrefilter::Event& e) {
    if (!e.is_press() || !_screen || e.scene != _screen->scene()) return;
    Coach* c = coach();
    StackInspector* stack = _screen->stack_inspector();
    if (c && stack && c->takes_press_at(e.scene_pos)) stack->claim_click();
  });
  // A coach_sync hook set before the build takes the presentation over,
  // after each refresh and every frame alike (tests that present by hand).
  if (s->hooks.coach_sync) return;
  s->hooks.coach_sync = [this](const MatchStateView&) { sync(); };
  if (MatchPhases* phases = s->phases(); phases && phases->tick())
    phases->tick()->set_step(FrameTick::COACH, [this] { sync(); });
}

// ---- Presentation ----------------------------------------------------------------------------

bool CoachHookup::may_show(QRectF& beside) const {
  beside = QRectF();
  Coach* c = coach();
  Main* s = _screen;
  if (!c || !s || !c->active()) return false;
  MatchPhases* phases = s->phases();
  PhaseFlow* flow = phases ? phases->flow() : nullptr;
  if (flow && flow->reveal()->playing()) return false;
  if (phases && (phases->settings_layer_open() || phases->suggestion_layer_open())) return false;
  if (s->connection_blocks()) return false;
  const QString phase = s->bound_state().phase();
  if (phase == MatchStateView::GAME_OVER) return false;

  Notifications* layer = s->notifications();
  if (!layer) return true;
  const QStringList waiting = layer->waiting_kinds();
  if (waiting.contains(KIND_RIBBON) || waiting.contains(KIND_PANEL)) return false;
  const QString kind = layer->current_kind();
  if (kind == KIND_RIBBON) return false;
  RoundEndFlow* round_end = flow ? flow->round_end() : nullptr;
  if (kind == KIND_PANEL) {
    // The one sheet the coach may stand beside is the round end's, once it
    // has unrolled: the lessons about it point at the sheet itself.
    if (!round_end || !round_end->showing() || layer->entrance_playing()) return false;
    Parchment* sheet = layer->parchment();
    const QRectF global = sheet ? sheet->stack_rect() : QRectF();
    if (global.isEmpty()) return false;
    beside = c->mapFromScene(global).boundingRect();
    return !beside.isEmpty();
  }
  // Between the round's end and the sheet's arrival there is nothing to
  // stand beside, and the board behind is about to be covered.
  if (phase == MatchStateView::ROUND_END && !(round_end && round_end->open())) return false;
  return true;
}

void CoachHookup::sync() {
  Coach* c = coach();
  if (!c || !_screen || !_screen->built()) return;
  QRectF beside;
  const bool allowed = may_show(beside);
  _allowed = allowed;
  _beside = beside;
  if (MatchPhases* phases = _screen->phases(); phases && phases->flow())
    c->set_revealing(phases->flow()->reveal()->playing());
  c->present(allowed, beside);
  // On a phone the round-end sheet is fitted below the coach's ribbon; any
  // other sheet, and every sheet once the coach has gone (Let Me Play, Play
  // on), is fitted from the top again.
  if (c->is_mobile()) {
    Notifications* layer = _screen->notifications();
    MatchPhases* phases = _screen->phases();
    RoundEndFlow* round_end = phases && phases->flow() ? phases->flow()->round_end() : nullptr;
    const bool below_ribbon =
        c->active() && layer && round_end && round_end->showing() && layer->current_kind() == KIND_PANEL;
    if (layer) layer->set_panel_top(below_ribbon ? c->ribbon_reserve() : 0);
  }
  report_modes();
  sync_hover_pin();
  sync_order(allowed && !beside.isEmpty());
}

void CoachHookup::report_modes() {
  Coach* c = coach();
  Selection* pick = _screen->selection();
  const QString named = c->named_card();
  const QString selected = pick->selected_card_id();
  const bool attack_on = pick->attacking() && !named.isEmpty() && selected == named;
  bool stack_on = false;
  if (attack_on) {
    if (const std::optional<Coach::Cell> cell = c->expect_target_cell()) {
      const StackInspector* pop = _screen->stack_inspector();
      stack_on = pop && pop->is_open_on(int(cell->lane), cell->column);
    }
  }
  const Hud* hud = _screen->hud();
  const bool armed = hud && hud->is_armed();
  c->set_client_state(attack_on, armed, stack_on, selected, pick->move_card_id());
}

void CoachHookup::sync_hover_pin() {
  Coach* c = coach();
  HoverCard* hover = _screen->hover();
  if (!hover) return;
  const bool on_cards = c->shown() && c->viewed_step() == T::CARDS_STEP;
  if (on_cards) {
    HandPanel* hand = _screen->hand();
    HandCard* knight = hand ? hand->card_for(T::CARD_VIEW_TYPE) : nullptr;
    if (knight && knight->isVisible() && knight->scene() && hover->pinned_to() != knight) {
      // Above the hand: the card's centre, on the context panel's top edge.
      const QRectF card = knight->global_rect();
      const ContextPanel* context = _screen->context_panel();
      const double top = context ? context->global_rect().top() : card.top();
      hover->pin(knight, QPointF(card.center().x(), top), true);
      _hover_pinned = true;
    }
    return;
  }
  if (!_hover_pinned) return;
  _hover_pinned = false;
  // Only the pin this hookup made is taken back.
  if (hover->pinned_to()) hover->unpin();
}

void CoachHookup::sync_order(bool beside) {
  Coach* c = coach();
  if (beside == _above_layer && c->z_index() == (beside ? Main::BESIDE_Z : 0)) return;
  _above_layer = beside;
  c->set_z_index(beside ? Main::BESIDE_Z : 0);
  Control* reference =
      beside ? static_cast<Control*>(_screen->notifications()) : static_cast<Control*>(_screen->stack_inspector());
  if (!reference) return;
  const int from = c->index_in_parent();
  int at = reference->index_in_parent();
  if (beside) {
    // Directly above the layer.
    if (from > at) ++at;
  } else if (from < at) {
    // Directly below the popover.
    --at;
  }
  if (at != from) _screen->move_child(c, at);
}

// ---- The coach's signals ---------------------------------------------------------------------

bool CoachHookup::holds_reveal(const MatchStateView& state) const {
  Coach* c = coach();
  if (!c || !c->active()) return false;
  return T::REVEAL_STEPS.contains(T::server_step(state.tutorial().record()));
}

bool CoachHookup::dismissed() const {
  Coach* c = coach();
  return c && c->dismissed();
}

void CoachHookup::on_next(int step) {
  if (!_screen) return;
  if (T::REVEAL_STEPS.contains(step)) {
    if (MatchPhases* phases = _screen->phases()) phases->flow()->reveal()->release_hold();
    return;
  }
  // On a phone the lessons read with a view open put it away as the player
  // moves on: the knight's card details shrink back into the drawer, the
  // status sheet closes.
  MobileShell* shell = _screen->mobile_shell();
  if (!shell) return;
  if (step == T::CARDS_STEP && shell->drawer_big()) {
    if (PhoneDrawerRules* rules = _screen->drawer_rules()) rules->shrink();
  } else if (step == T::STATUS_STEP) {
    if (MatchPhone* phone = _screen->phone()) phone->close_status();
  }
}

bool CoachHookup::attack_on_board() const {
  Coach* c = coach();
  return c && c->attack_on_board();
}

void CoachHookup::on_card_named(const QString& card_id) {
  if (!_screen || card_id.isEmpty()) return;
  const MatchStateView state = _screen->bound_state();
  const QString viewer = _screen->viewer_team();
  if (state.phase() != MatchStateView::BATTLE || state.current_turn() != viewer) return;
  const CardView card = state.card(card_id);
  if (card.is_empty() || card.team() != viewer) return;
  Selection* pick = _screen->selection();
  if (pick->selected_card_id() == card_id) return;
  pick->cancel_attack(false);
  pick->cancel_move();
  pick->on_card_selected(card_id, viewer);
}

void CoachHookup::play_on() {
  if (!_screen) return;
  if (MatchPhases* phases = _screen->phases()) phases->flow()->overlays()->close_skip_confirm();
  if (!_screen->live_seat()) {
    _screen->set_status(PLAY_ON_NEEDS_LIVE);
    return;
  }
  ++play_on_sent_count;
  if (Coach* c = coach()) c->dismiss();
  _screen->send_action(PLAY_ON_ACTION);
}

void CoachHookup::chapter_play_on() {
  if (!_screen) return;
  if (!_screen->live_seat()) {
    _screen->set_status(PLAY_ON_NEEDS_LIVE);
    return;
  }
  play_on();
  if (MatchPhases* phases = _screen->phases()) phases->flow()->round_end()->send_ack();
}

void CoachHookup::skip_keep_playing() {
  if (_screen && _screen->live_seat()) Coach::mark_tutorial(Coach::TUTORIAL_SKIPPED);
  play_on();
}

void CoachHookup::skip_leave() {
  if (_screen && _screen->live_seat()) Coach::mark_tutorial(Coach::TUTORIAL_SKIPPED);
  leave();
}

QCoro::Task<void> CoachHookup::leave() {
  if (!_screen) co_return;
  if (MatchPhases* phases = _screen->phases()) phases->flow()->overlays()->close_skip_confirm();
  if (!_screen->live_seat()) {
    _screen->set_status(LEAVE_NEEDS_LIVE);
    co_return;
  }
  if (_leaving) co_return;
  QPointer<LiveMatch> client = _screen->client;
  if (!client) co_return;
  _leaving = true;
  ++tutorial_leave_count;
  QPointer<CoachHookup> self(this);
  const bool ok = co_await client->leave();
  if (!self) co_return;
  _leaving = false;
  // A failed leave keeps the match as it was; the client has said why.
  if (!ok || !_screen) co_return;
  if (_screen->title_requested_heard()) {
    emit _screen->title_requested();
    co_return;
  }
  _screen->go_offline();
}
