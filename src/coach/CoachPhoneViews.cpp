/*
 * Ties the phone's ribbon and end dialog to the coach. The constructor adds both to the coach,
 * forwards their presses to it and hands them to `CoachPhone`. `fill()` writes the viewed step's
 * texts into both, and `place()` positions the one that shows, the dialog taking precedence.
 * `ribbon_reserve()` may also fill and place a hidden ribbon to learn how far down it would reach.
 * The shell gives its rects in global coordinates, so they pass through `_to_coach()` before use.
 */
#include "coach/CoachPhoneViews.h"

#include "coach/Coach.h"
#include "coach/CoachChip.h"
#include "coach/CoachPhone.h"
#include "coach/CoachSubSteps.h"
#include "coach/LessonView.h"
#include "coach/TargetResolver.h"
#include "coach/TutorialCopy.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileShell.h"
#include "phone/MobileTopBar.h"
#include "state/CardView.h"

namespace {
using T = TutorialCopy;
}

CoachPhoneViews::CoachPhoneViews(Coach* coach, CoachPhone* phone) : QObject(coach), _coach(coach), _phone(phone) {
  _ribbon = new CoachRibbon();
  _coach->add_child(_ribbon);
  // Puts the ribbon just after the panel among the coach's children, so the layers that follow the
  // panel also follow the ribbon. Without a panel it stays last until the dialog is added.
  if (Control* panel = _phone->panel()) _coach->move_child(_ribbon, panel->index_in_parent() + 1);
  connect(_ribbon, &CoachRibbon::back_pressed, _coach, [this] { _coach->press_back(); });
  connect(_ribbon, &CoachRibbon::next_pressed, _coach, [this] { _coach->press_next(); });
  connect(_ribbon, &CoachRibbon::hide_pressed, _coach, [this] { _coach->collapse(); });
  // Opening or closing the More text changes the ribbon's size, so it is placed again at once.
  connect(_ribbon, &CoachRibbon::more_toggled, _coach, [this] { place(); });
  // The dialog lies above every other layer of the coach.
  _dialog = new CoachEndDialog();
  _coach->add_child(_dialog);
  connect(_dialog, &CoachEndDialog::leave_pressed, _coach, &Coach::leave_pressed);
  connect(_dialog, &CoachEndDialog::play_on_pressed, _coach, &Coach::play_on_pressed);
  // A width cap belongs to the layout it was set under, so a new choice drops it. The ribbon is
  // the connection's context and is also checked through its QPointer.
  connect(_phone, &CoachPhone::choice_made, _ribbon, [this] {
    if (_ribbon) _ribbon->clear_width_cap();
  });
  _phone->set_ribbon(_ribbon);
  _phone->set_dialog(_dialog);
}

QRectF CoachPhoneViews::_to_coach(const QRectF& global) const {
  return _coach->sceneTransform().inverted().mapRect(global);
}

void CoachPhoneViews::sync_chip() {
  MobileShell* shell = _phone->shell();
  MobileTopBar* bar = shell ? shell->top_bar() : nullptr;
  // The chip lives in the shell's top bar; with no shell or no bar there is nothing to update.
  if (!bar) return;
  const CoachChip::Look look = CoachChip::look({.active = _coach->active(),
                                                .step = _coach->current_step(),
                                                .waiting_for_turn = _coach->waiting_for_turn(),
                                                .viewer = _coach->viewer(),
                                                .revealing = _coach->revealing(),
                                                .folded = _coach->collapsed});
  bar->set_tutorial_chip(look.text, look.dot);
}

void CoachPhoneViews::fill() {
  // Comes before the step check, so the chip is brought up to date even when no step is viewed.
  sync_chip();
  const int step = _coach->viewed_step();
  if (step < 1) return;
  const LessonView copy(T::step(step, true));
  // The engine gives the armed prompt only while the end-turn button is armed.
  const QString prompt = _coach->prompt_in_force();
  const bool armed = copy.has_prompt_armed() && prompt == copy.prompt_armed();
  // The checklist's states are worked out afresh here, so the caption follows the player's taps at
  // each fill.
  const QString part = CoachSubSteps::caption_part(sub_step_states());
  _ribbon->fill(CoachRibbon::for_step(step, _coach->viewing_past(), _coach->next_visible(), _coach->has_back(), part,
                                      armed, prompt));
  _dialog->fill_step(step);
}

bool CoachPhoneViews::_place_ribbon() {
  MobileShell* shell = _phone->shell();
  if (!shell) return false;
  const double scale = shell->frame_scale();
  const QRectF rect = _to_coach(shell->ribbon_rect(_phone->drop(), _phone->wide()));
  // An empty rect or a scale of 0 or less gives nothing to place against, so the ribbon stays as
  // it is.
  if (rect.isEmpty() || scale <= 0) return false;
  const int step = _coach->viewed_step();
  // The opponent's plate grew under a ribbon that may choose afresh: the next
  // pass turns it wide or into a column.
  if (!_phone->wide() && !_coach->beside() && T::chapter_rule(step).over.isEmpty() &&
      !_phone->buttons_fit(step, _phone->ribbon_width(false))) {
    // Reached only by a narrow ribbon with no view beside it, no `over` in its chapter rule and
    // buttons that no longer fit. Placing stops here, because the old form is about to be
    // replaced.
    _phone->clear_choice();
    return false;
  }
  // The blockers do not move the ribbon; they go into `more_limit()`, which works out how far down
  // the More text may open.
  QList<QRectF> blockers;
  const QRectF beside = _coach->beside_rect();
  // How far an outline reaches past what it rings.
  const double grow = 10;
  // Targets inside the beside rect are left out; the rest are grown by 10 on each side, so a 40 by
  // 20 target blocks 60 by 40.
  for (const QRectF& r : _coach->target_rects())
    if (beside.isEmpty() || !beside.contains(r)) blockers << r.adjusted(-grow, -grow, grow, grow);
  blockers << _coach->keep_clear_rects();
  // The stack view the lesson lies over stays in sight below the More text.
  const QRectF stack =
      TargetResolver(_coach->host(), _coach, _coach->bound_state(), _coach->viewer(), true).node_rect(T::STACK);
  // A stack rect without area blocks nothing.
  if (stack.width() > 0 && stack.height() > 0) blockers << stack;
  const double band = _to_coach(shell->bottom_global_rect()).top();
  const double limit = CoachRibbon::more_limit(rect, band, blockers, !beside.isEmpty(), scale);
  return _ribbon->place(rect, scale, limit, _phone->drop());
}

void CoachPhoneViews::place() {
  // While the dialog shows, the ribbon is not placed at all, even if it is still visible.
  if (_dialog && _dialog->isVisible()) {
    if (MobileShell* shell = _phone->shell()) _dialog->place(_coach->size_value(), shell->frame_scale());
    return;
  }
  if (_ribbon && _ribbon->isVisible()) _place_ribbon();
}

double CoachPhoneViews::ribbon_reserve() {
  // Each early return gives 0, which sets no limit: here because the coach is inactive, folded or
  // waiting, below because the step uses the dialog or the ribbon does not fit.
  if (!_coach->active() || _coach->collapsed || _coach->waiting_for_turn()) return 0;
  const int step = _coach->viewed_step();
  if (step <= 0 || T::chapter_rule(step).form == T::FORM_DIALOG) return 0;
  if (!_phone->ribbon_fits(step)) return 0;
  // The sheet needs the ribbon's reach before the ribbon is on screen, so a hidden one is filled
  // and placed just to be measured. It is taken in its narrow form, with the top of the bottom
  // band as its limit and no blockers.
  if (!_ribbon->isVisible()) {
    fill();
    // A cap left from an earlier layout would distort the measurement.
    _ribbon->clear_width_cap();
    MobileShell* shell = _phone->shell();
    if (!shell) return 0;
    const double scale = shell->frame_scale();
    const QRectF rect = _to_coach(shell->ribbon_rect(_phone->ribbon_drops(step), false));
    if (!_ribbon->place(rect, scale, _to_coach(shell->bottom_global_rect()).top(), _phone->ribbon_drops(step)))
      return 0;
  }
  return _ribbon->reserve_bottom();
}

QStringList CoachPhoneViews::sub_step_states() const {
  const int step = _coach->viewed_step();
  const QVariantList rows = T::sub_steps(step, true);
  const ExpectView expect = _coach->expect();
  // The checklist stands in for the prompt, so it shows only while one is in force.
  const bool in_force =
      !_coach->viewing_past() && !expect.action_type().isEmpty() && !_coach->prompt_in_force().isEmpty();
  // An empty list hides the checklist. That happens when the step has no rows, a past step is
  // being read, no action is expected or no prompt is in force.
  if (rows.isEmpty() || !in_force) return {};
  CoachSubSteps::Facts facts;
  // An expectation that names no card is followed through its attacker instead.
  facts.expected_card = expect.card_id().isEmpty() ? expect.attacker_id() : expect.card_id();
  facts.expected_type = expect.action_type();
  facts.selected = _coach->selected_card();
  facts.moving = _coach->moving_card();
  facts.attack_on = _coach->attack_mode();
  facts.stack_on = _coach->stack_open();
  // The empty check keeps a card without an id from matching an expectation without one. If no
  // card matches, `expected_moved` keeps its default.
  for (const CardView& card : _coach->match_state().cards())
    if (!facts.expected_card.isEmpty() && card.id() == facts.expected_card) facts.expected_moved = card.has_moved();
  // Without a shell or a drawer the stance also keeps its default.
  if (MobileShell* shell = _phone->shell(); shell && shell->drawer_view())
    facts.stance = shell->drawer_view()->stance_armed();
  return CoachSubSteps::states(rows, true, facts);
}

// The form is tested first, so outside the ribbon form the press changes nothing and the result is
// false.
bool CoachPhoneViews::press_more() { return _phone->ribbon_form() && _ribbon && _ribbon->press_more(); }

bool CoachPhoneViews::more_open() const { return _phone->ribbon_form() && _ribbon && _ribbon->more_open(); }
