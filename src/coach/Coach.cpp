/*
 * Drives the tutorial lessons over a match: server states, host reports and button presses go in,
 * and a live step, a viewed step, texts and screen targets come out. bind_tutorial turns the
 * server's step into a queue whose head is the live step; current_step may swap that head for a
 * local one, and viewed_step counts back from it while the player looks at earlier lessons.
 * Changes are settled in _apply, which notes progress, rebuilds the texts, resolves targets and
 * then paints, while _frame keeps the targets and the views in place between changes. Both layouts
 * share this state: the desktop views are built first, and use_mobile puts the phone panel in
 * place of the desktop one for good.
 */
#include "coach/Coach.h"

#include <algorithm>

#include "coach/CoachDesktop.h"
#include "coach/CoachDim.h"
#include "coach/CoachEndDialog.h"
#include "coach/CoachPanel.h"
#include "coach/CoachPhone.h"
#include "coach/CoachPhonePanel.h"
#include "coach/CoachPhoneViews.h"
#include "coach/CoachPointer.h"
#include "coach/CoachRibbon.h"
#include "coach/CoachSubSteps.h"
#include "coach/CoachTab.h"
#include "coach/LessonView.h"
#include "coach/PointerLift.h"
#include "coach/TargetResolver.h"
#include "coach/TutorialCopy.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "phone/MobileCardView.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileShell.h"
#include "phone/MobileTopBar.h"
#include "state/MatchStateView.h"
#include "state/TutorialView.h"

namespace {

using T = TutorialCopy;

// Action types as the server's expectation spells them; they are compared by exact text.
const QString REVEAL_ACK = QStringLiteral("reveal_phase_complete");
const QString PLACE_CARD = QStringLiteral("place_card");
const QString ATTACK = QStringLiteral("attack");

}  // namespace

Coach::Coach(Control* parent) : Control(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  connect(&FrameClock::instance(), &FrameClock::frame, this, &Coach::_frame);
}

// The desktop views are built only if they are not there yet, so entering the scene again, or
// entering after use_mobile, does not connect the buttons twice.
void Coach::entered_scene() {
  setObjectName(NAME);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (!_desktop) _build_desktop();
  _apply();
}

// Hide, back, next and the tab's press change the coach itself; cards, leave, play on and skip are
// only passed on as the coach's own signals for the host to act on.
void Coach::_build_desktop() {
  _desktop = new CoachDesktop(this);
  CoachPanel* panel = _desktop->panel();
  connect(panel, &CoachPanel::hide_pressed, this, [this] { collapse(); });
  connect(panel, &CoachPanel::back_pressed, this, [this] { press_back(); });
  connect(panel, &CoachPanel::next_pressed, this, [this] { press_next(); });
  connect(panel, &CoachPanel::cards_pressed, this, &Coach::cards_pressed);
  connect(panel, &CoachPanel::leave_pressed, this, &Coach::leave_pressed);
  connect(panel, &CoachPanel::play_on_pressed, this, &Coach::play_on_pressed);
  connect(_desktop->tab(), &CoachTab::tab_pressed, this, &Coach::expand);
  connect(_desktop->tab(), &CoachTab::skip_pressed, this, &Coach::skip_pressed);
}

// The one paint entry for both layouts: once a phone is attached it hands over to _show_phone and
// the desktop frame is no longer shown.
void Coach::_show_desktop() {
  if (_phone) {
    _show_phone();
    return;
  }
  if (_desktop) _desktop->show(CoachDesktop::frame_of(*this));
}

// The result is in the coach's own coordinates, so the phone panel's global rectangle is mapped
// back through the inverse scene transform. A phone panel that is absent or hidden gives an empty
// rectangle.
QRectF Coach::panel_rect() const {
  if (_phone) {
    CoachPhonePanel* panel = _phone->panel();
    if (!panel || !panel->isVisible()) return {};
    return sceneTransform().inverted().mapRect(panel->global_rect());
  }
  return _desktop ? _desktop->panel_rect() : QRectF();
}

// Takes a scene position and compares it with global rectangles. Absent and hidden views are
// skipped, and the dim and the outlines are not in the list, so a press that lands on those alone
// is not claimed by the coach.
bool Coach::takes_press_at(const QPointF& scene_pos) const {
  QList<const Control*> views;
  if (_desktop) views << _desktop->panel() << _desktop->tab();
  if (_phone) views << _phone->panel();
  if (_views) views << _views->ribbon() << _views->dialog();
  return std::any_of(views.cbegin(), views.cend(), [&](const Control* view) {
    return view && view->is_visible_in_tree() && view->global_rect().contains(scene_pos);
  });
}

QString Coach::chapter_eyebrow_text() const {
  if (_phone) return _phone->panel() ? _phone->panel()->chapter_eyebrow_text() : QString();
  return _desktop && _desktop->panel() ? _desktop->panel()->chapter_eyebrow_text() : QString();
}

QString Coach::chapter_title_text() const {
  if (_phone) return _phone->panel() ? _phone->panel()->chapter_title_text() : QString();
  return _desktop && _desktop->panel() ? _desktop->panel()->chapter_title_text() : QString();
}

// ---- The phone presentation ------------------------------------------------------------------------

void Coach::use_mobile(MobileShell* shell) {
  // The switch happens once and one way: a second call, or one without a shell, changes nothing.
  // The desktop views are built even here because the phone layout goes on using their dim and
  // pointer.
  if (_phone || !shell) return;
  if (!_desktop) _build_desktop();
  // The desktop panel goes; the dim, the outlines and the fold tab stay.
  if (CoachPanel* old = _desktop->panel()) {
    // The old panel leaves the tree at once, but its deletion waits for the event loop, so a
    // signal it may still be sending does not return into a deleted object.
    remove_child(old);
    old->deleteLater();
  }
  _points.clear();
  _phone = new CoachPhone(this, shell);
  CoachPhonePanel* panel = _phone->panel();
  add_child(panel);
  // The panel goes directly after the dim in child order, ahead of the views that follow the dim.
  move_child(panel, _desktop->dim()->index_in_parent() + 1);
  connect(panel, &CoachPhonePanel::hide_pressed, this, [this] { collapse(); });
  connect(panel, &CoachPhonePanel::back_pressed, this, [this] { press_back(); });
  connect(panel, &CoachPhonePanel::next_pressed, this, [this] { press_next(); });
  connect(panel, &CoachPhonePanel::cards_pressed, this, &Coach::cards_pressed);
  connect(panel, &CoachPhonePanel::leave_pressed, this, &Coach::leave_pressed);
  connect(panel, &CoachPhonePanel::play_on_pressed, this, &Coach::play_on_pressed);
  if (MobileTopBar* bar = shell->top_bar()) connect(bar, &MobileTopBar::tutorial_pressed, this, &Coach::expand);
  _views = new CoachPhoneViews(this, _phone);
  _phone->clear_choice();
  _apply();
}

double Coach::ribbon_reserve() { return _views ? _views->ribbon_reserve() : 0; }

bool Coach::press_more() { return _views && _views->press_more(); }

bool Coach::more_open() const { return _views && _views->more_open(); }

void Coach::set_revealing(bool on) {
  if (on == _revealing) return;
  _revealing = on;
  _apply();
}

QStringList Coach::sub_step_states() const { return _views ? _views->sub_step_states() : QStringList(); }

int Coach::sub_step_index() const { return CoachSubSteps::next_index(sub_step_states()); }

// The stored prompt is held back while the phone panel lists sub-steps, so the same instruction is
// not given twice. It is not cleared and comes back when the list is empty.
QString Coach::prompt_text() const { return sub_steps_shown().isEmpty() ? _prompt : QString(); }

QStringList Coach::sub_steps_shown() const {
  return _phone && _phone->panel() ? _phone->panel()->sub_steps_shown() : QStringList();
}

bool Coach::attack_on_board() const { return _phone && shown() && current_step() == T::STACK_STEP && !viewing_past(); }

bool Coach::local_step(int step) const { return _phone && T::is_phone_local(step); }

// The cards lesson needs the drawer to show a card of type CARD_VIEW_TYPE; a drawer open on
// another type does not count. The status lesson needs the status sheet open. Without a phone
// shell the answer is false.
bool Coach::local_open(int step) const {
  if (!local_step(step)) return false;
  MobileShell* shell = _phone->shell();
  if (!shell) return false;
  if (step == T::CARDS_STEP) {
    const MobileDrawer* drawer = shell->drawer_view();
    return drawer && drawer->showing_card() && drawer->card_view() &&
           drawer->card_view()->card_type() == T::CARD_VIEW_TYPE;
  }
  return step == T::STATUS_STEP && shell->status_open();
}

// Opening the view counts only while the lesson is live and on screen: a
// lesson looked at again from a later step is not completed by it.
bool Coach::_sync_local() {
  const int live = current_step();
  if (!local_step(live) || local_done(live) || !shown() || viewing_past() || !local_open(live)) return false;
  // A step is entered once, so true comes back only from the call that completes the lesson;
  // _frame relies on this to run _apply once and not on every frame.
  _local_done.insert(live);
  return true;
}

// Remembers the drawer's armed stance and reports whether it changed since the last call. With no
// phone or drawer the stance counts as empty.
bool Coach::_sync_stance() {
  MobileShell* shell = _phone ? _phone->shell() : nullptr;
  const MobileDrawer* drawer = shell ? shell->drawer_view() : nullptr;
  const QString now = drawer ? drawer->stance_armed() : QString();
  if (now == _stance) return false;
  _stance = now;
  return true;
}

// The same test as shown() but without _presentable, so the room stays held while the host has the
// coach off screen for a moment.
bool Coach::holds_room() const { return active() && !collapsed && current_step() > 0 && !waiting_for_turn(); }

QString Coach::mobile_side() const { return _phone && !_phone->side_key().isEmpty() ? _phone->side() : QString(); }

QString Coach::mobile_form() const { return _phone && !_phone->side_key().isEmpty() ? _phone->form() : QString(); }

bool Coach::ribbon_form() const { return _phone && _phone->ribbon_form(); }

bool Coach::dialog_form() const { return _phone && _phone->dialog_form(); }

double Coach::body_scroll() const {
  if (!_phone || !_phone->panel() || !_phone->panel()->body_scroll()) return 0;
  return _phone->panel()->body_scroll()->scroll().y();
}

bool Coach::fade_shown() const { return _phone && _phone->panel() && _phone->panel()->fade_shown(); }

QStringList Coach::hidden_target_specs() const { return _phone ? _hidden_specs : QStringList(); }

void Coach::_show_phone() {
  _phone->sync_room();
  _phone->show_form();
  const bool on = shown();
  // With no step to view, the panel keeps its last contents, as the texts in _apply do.
  if (viewed_step() >= 1) {
    const CoachDesktop::Frame frame = CoachDesktop::frame_of(*this);
    _phone->panel()->fill(frame.look);
    _phone->panel()->fill_checklist(viewed_step(), T::sub_steps(viewed_step(), true), sub_step_states());
  }
  if (_desktop) {
    // The fold tab is not used on a phone; there the top bar's tutorial button is what calls
    // expand().
    _desktop->tab()->set_visible(false);
    _desktop->dim()->set_visible(on);
    _desktop->pointer()->set_visible(on);
    QList<QRectF> holes;
    if (on)
      for (const QRectF& r : target_rects())
        holes << r.adjusted(-CoachPointer::OUTLINE_GROW, -CoachPointer::OUTLINE_GROW, CoachPointer::OUTLINE_GROW,
                            CoachPointer::OUTLINE_GROW);
    // Beside the round-end sheet nothing is dimmed; behind the end dialog
    // its own scrim is the only darkening.
    _desktop->dim()->set_holes(holes, on && _beside.isEmpty() && !dialog_form());
    // The pointer gets the plain target rectangles. Only the dim's holes are grown by OUTLINE_GROW
    // on each side, which leaves the outline itself undimmed.
    _desktop->pointer()->set_targets(on ? target_rects() : QList<QRectF>(), on);
  }
  _phone->place_panel();
  if (_views) {
    _views->fill();
    _views->place();
  }
}

// ---- Binding a state -----------------------------------------------------------------------------

void Coach::bind_tutorial(const MatchStateView& state, const QString& viewer) {
  // State and viewer are stored before the early returns below, so the turn test and the targets
  // read the newest match even when the coach stays inactive.
  _state = state;
  _viewer = viewer;
  bool present = false;
  const TutorialView tutorial = TutorialView::of_state(_state.record(), &present);
  // A state without a tutorial clears everything, a dismissal included, so the next tutorial match
  // starts afresh. Until then a dismissed coach ignores the server's steps.
  if (!present) {
    _reset();
    _apply();
    return;
  }
  if (_dismissed) {
    _active = false;
    _apply();
    return;
  }
  // The state that hold_local was waiting for has come, so the hold ends here even if the step is
  // the same.
  _hold_until = 0;
  const int step = T::server_step(tutorial.record());
  _has_expect = tutorial.has_expect();
  _expect = _has_expect ? tutorial.expect() : ExpectView();
  _active = step >= T::FIRST_STEP;
  if (!_active) {
    // A key the table lacks pauses the coach; a later known key goes on
    // from the queue and the server step kept here.
    _apply();
    return;
  }
  // -1 means no known step since the last reset. The chapter comes from the record when positive,
  // otherwise from the step, and is at least 1. _first_step is the queue's head, which can lie
  // before the server's step when lead-in lessons are queued.
  if (_server_step == -1) {
    const int chapter = T::server_chapter(tutorial.record());
    _start_chapter = chapter > 0 ? chapter : std::max(1, T::chapter_number_of(step));
    _queue = _fresh_queue(step);
    _first_step = _queue.first();
  } else if (step != _server_step) {
    const int old = _server_step;
    // Lessons in between are kept only when the player had caught up with the old step, or that
    // step was one to watch. Take a queue of 3, 4, 5 with 5 a watch step, and 6 and 7 info: moving
    // to 8 gives 3, 4, 5, 6, 7, 8. Were 5 a step to act on, with 3 still unread, the queue would
    // be just 8. A step backwards also starts over with the new step alone.
    const bool walked = step > old && ((!_queue.isEmpty() && _queue.first() == old) || T::is_watch(old));
    QList<int> next;
    if (walked) {
      for (int queued : std::as_const(_queue))
        if (queued <= old && (queued != old || T::is_watch(old))) next << queued;
      next << T::info_between(old, step);
    }
    next << step;
    _append_tail(next, step);
    _queue = next;
    // A new server step brings the player back to the live lesson. A repeated state with the same
    // step skips this branch, so the queue and the place being read are kept.
    _view_back = 0;
  }
  _server_step = step;
  _apply();
}

// Clears what belongs to one match. What the host reported through present and set_revealing is
// left alone, because it describes the screen and not the match.
void Coach::_reset() {
  _active = false;
  _dismissed = false;
  _server_step = -1;
  _start_chapter = 0;
  _first_step = -1;
  _has_expect = false;
  _expect = ExpectView();
  _named.clear();
  _queue.clear();
  _view_back = 0;
  _attack_on = _armed = _stack_on = false;
  _selected.clear();
  _moving.clear();
  _local_done.clear();
  _hold_until = 0;
  collapsed = false;
  _fresh_spot();
  if (_phone) _phone->clear_choice();
}

// Builds the queue for the first state seen. If the chapter starts at 4 and the server is at 7,
// steps 4, 5 and 6 must all be info or watch steps: three found equals 7 - 4, so they lead in. If
// 5 needs an action only two are found, and the queue starts at 7.
QList<int> Coach::_fresh_queue(int step) const {
  const QVariantMap row = T::tutorial_chapter(_start_chapter);
  const int first = row.isEmpty() ? T::FIRST_STEP : int(Rec::whole(row, T::K_FIRST, T::FIRST_STEP));
  QList<int> queue;
  if (step >= first) {
    // Only a run of info and watch steps from the chapter's start leads in.
    const QList<int> lead = T::info_between(first - 1, step);
    if (lead.size() == step - first) queue = lead;
  }
  queue << step;
  _append_tail(queue, step);
  return queue;
}

// The steps after DONE_STEP are put behind it in order, so the queue can go on while the server's
// step stays at DONE_STEP.
void Coach::_append_tail(QList<int>& queue, int step) const {
  if (step != T::DONE_STEP) return;
  for (int id = T::DONE_STEP + 1; id <= T::LAST_STEP; ++id) queue << id;
}

// ---- The host's reports ----------------------------------------------------------------------------

void Coach::present(bool on, const QRectF& beside) {
  if (on == _presentable && beside == _beside) return;
  _presentable = on;
  _beside = beside;
  _fresh_spot();
  _apply();
}

void Coach::set_client_state(bool attack_on, bool armed, bool stack_on, const QString& selected,
                             const QString& moving) {
  // Committing an attack ends attack mode at once; the hold keeps the
  // server's pick step on view until its next state comes.
  if (_hold_until > 0 && Clock::now() < _hold_until) {
    // During the hold these two flags can turn on but not off. With attack mode just ended, the OR
    // keeps PICK_TARGET_STEP live, where current_step would otherwise fall back to
    // ATTACK_MODE_STEP. No timer drops the flags when the hold runs out; the next report does.
    attack_on = attack_on || _attack_on;
    stack_on = stack_on || _stack_on;
  }
  if (attack_on == _attack_on && armed == _armed && stack_on == _stack_on && selected == _selected && moving == _moving)
    return;
  // Read before the fields change, because current_step depends on the two flags. The live step
  // can therefore move here with the queue untouched, and looking back then ends.
  const int before = current_step();
  _attack_on = attack_on;
  _armed = armed;
  _stack_on = stack_on;
  _selected = selected;
  _moving = moving;
  if (current_step() != before) {
    _view_back = 0;
    _fresh_spot();
  }
  _apply();
}

// Call this before reporting that attack mode has ended; a report that comes first is taken at
// face value.
void Coach::hold_local() { _hold_until = Clock::now() + HOLD_MS; }

// ---- The engine ----------------------------------------------------------------------------------

bool Coach::active() const { return _active && !_dismissed; }

// While the server waits for a target pick but the player has not entered the matching mode, the
// step that teaches entering it stands in for the queue's head. The queue is not changed, so the
// pick step returns as soon as the flag is set. -1 means no live step.
int Coach::current_step() const {
  if (!active() || _queue.isEmpty()) return -1;
  const int first = _queue.first();
  if (first == _server_step && _has_expect) {
    if (first == T::PICK_TARGET_STEP && !_attack_on) return T::ATTACK_MODE_STEP;
    if (first == T::STACK_PICK_STEP && !_stack_on) return T::STACK_STEP;
  }
  return first;
}

// Counts back by step number, not by queue entry: live 6 with two steps back views 4, even if 4
// was never queued. The result does not go below FIRST_STEP.
int Coach::viewed_step() const {
  const int live = current_step();
  if (live == -1) return -1;
  return std::max(T::FIRST_STEP, live - _view_back);
}

// A deferred step waits for the viewer's own turn in the battle phase. Meanwhile shown() is false
// and folded() can be true.
bool Coach::waiting_for_turn() const {
  if (!T::is_deferred(current_step())) return false;
  const MatchStateView& state = _state;
  return !(state.phase() == MatchStateView::BATTLE && state.current_turn() == _viewer);
}

bool Coach::on_server_step() const { return _server_step != -1 && current_step() == _server_step; }

bool Coach::shown() const {
  return active() && _presentable && !collapsed && current_step() > 0 && !waiting_for_turn();
}

// Never true together with shown(): both need an active, presentable coach with a live step, and
// being collapsed or waiting decides between them. Both are false when one of those needs is
// missing.
bool Coach::folded() const {
  return active() && _presentable && current_step() > 0 && (collapsed || waiting_for_turn());
}

// Looking back can always go forward again. Otherwise a phone lesson waits until its view was
// opened, a watch step until the server has moved past it, and a reveal step offers Next only
// while the server expects the acknowledgement. Steps that need a move on the board get none.
bool Coach::has_next() const {
  if (_view_back > 0) return true;
  const int live = current_step();
  if (live == -1 || live == T::LAST_STEP) return false;
  if (local_step(live) && !local_done(live)) return false;
  if (T::is_info(live)) return true;
  if (T::is_watch(live) && live != _server_step) return true;
  return T::REVEAL_STEPS.contains(live) && live == _server_step && _has_expect && _expect.action_type() == REVEAL_ACK;
}

bool Coach::has_back() const { return viewed_step() > T::FIRST_STEP; }

bool Coach::can_press_next() const { return shown() && has_next(); }

bool Coach::press_next() {
  if (!can_press_next()) return false;
  if (_view_back > 0) {
    --_view_back;
  } else {
    const int live = current_step();
    // A reveal step stays until the server's next step replaces it.
    if ((T::is_info(live) || T::is_watch(live)) && _queue.size() > 1) _queue.removeFirst();
    // Sends the step that was live before the queue moved. For a reveal step this signal is the
    // press's only outward effect. Walking forward through earlier lessons does not send it. The
    // size test above keeps the last entry, since an empty queue would leave no live step.
    emit next_pressed(live);
  }
  _fresh_spot();
  _apply();
  return true;
}

bool Coach::press_back() {
  if (!shown() || !has_back()) return false;
  ++_view_back;
  _fresh_spot();
  _apply();
  return true;
}

bool Coach::collapse() {
  if (!shown()) return false;
  collapsed = true;
  _apply();
  return true;
}

// Only undoes the collapse; a step waiting for the viewer's turn stays folded after this.
void Coach::expand() {
  collapsed = false;
  _fresh_spot();
  _apply();
}

void Coach::dismiss() {
  _dismissed = true;
  _apply();
}

// The card the server expects to be used, or the attacker when the expectation carries no card id.
QString Coach::named_card() const {
  if (!_has_expect) return {};
  const QString card = _expect.card_id();
  return card.isEmpty() ? _expect.attacker_id() : card;
}

bool Coach::click_only() const {
  return active() && current_step() == T::CLICK_PLACE_STEP && on_server_step() && _has_expect &&
         _expect.action_type() == PLACE_CARD;
}

QString Coach::expect_target_id() const {
  if (!_has_expect || _expect.action_type() != ATTACK) return {};
  return _expect.target_id();
}

std::optional<Coach::Cell> Coach::expect_target_cell() const {
  return CoachTargets::occupant(_state, expect_target_id());
}

// ---- The refresh ---------------------------------------------------------------------------------

void Coach::_fresh_spot() { ++_spot_serial; }

// The order matters: opened views are noted first because has_next and the prompt depend on them,
// and targets are resolved before painting because the views draw from them.
void Coach::_apply() {
  _sync_local();
  _sync_named();
  _note_progress();
  const int viewed = viewed_step();
  // Below step 1 the texts stay as they were.
  if (viewed >= 1) {
    const LessonView lesson(T::step(viewed, is_mobile()));
    _caption = CAPTION.arg(viewed).arg(T::LAST_STEP);
    _done_tag = _view_back > 0;
    _title = lesson.title();
    _points = lesson.body();
    _prompt = _prompt_for(viewed);
    _next_visible = has_next();
    _back_visible = has_back();
    _choice_visible = viewed == T::LAST_STEP && _view_back == 0;
    _cards_visible = viewed == T::CARDS_STEP && _beside.isEmpty();
  }
  refresh_targets();
  _show_desktop();
}

// Targets are resolved again on every shown frame, even right after _apply, since the controls
// they follow can move without any state change.
void Coach::_frame(double delta_s) {
  if (!shown()) return;
  // Both are evaluated: the stance is remembered even when a lesson completes.
  const bool completed = _sync_local();
  const bool stance = _phone && _sync_stance();
  if (completed || stance) _apply();
  refresh_targets();
  // The outlines pulse and the panel follows its targets frame by frame.
  if (_desktop) _desktop->advance(delta_s);
  _show_desktop();
  if (_phone) _phone->sync_fade();
}

// ---- Targets -------------------------------------------------------------------------------------

CoachTargets::Step Coach::_target_step() const {
  CoachTargets::Step step;
  step.viewed = viewed_step();
  step.live = current_step();
  step.server = _server_step;
  step.browsing = _view_back > 0;
  step.mobile = is_mobile();
  step.drawer_big = _phone && _phone->shell() && _phone->shell()->drawer_big();
  // Asks about the viewed step, not the live one, so targets also respond to an open view when an
  // earlier lesson is looked at again, although that does not complete it.
  step.local_open = local_open(step.viewed);
  if (_has_expect) step.expect = _expect;
  step.attack_on = _attack_on;
  step.selected = _selected;
  step.moving = _moving;
  return step;
}

QStringList Coach::target_specs() const { return CoachTargets::specs(_target_step(), _state); }

QStringList Coach::outlined_specs() const { return shown() ? _targets.outlined() : QStringList(); }

void Coach::refresh_targets() {
  const bool on = shown();
  if (!on) {
    // A hidden coach drops its targets so that no outline outlives the lesson.
    _hidden_specs.clear();
    _targets.clear();
    _targets.lift_pointer(false, {});
  } else {
    const TargetResolver at(_host, this, _state, _viewer, is_mobile());
    const QStringList specs = target_specs();
    // Board cells under a sheet are out of the player's sight: the phone's
    // open drawer and status sheet, and on both layouts the round-end sheet
    // the coach stands beside.
    QList<QRectF> covers = _phone ? _phone->shell_covers() : QList<QRectF>();
    if (!_beside.isEmpty()) covers << _beside;
    if (_phone) _hidden_specs = _phone->under_covers(specs, covers);
    _targets.resolve_targets(at, specs, covers);
    _targets.lift_pointer(true, specs);
    // The keep-clear areas are the shared record's, on phones too.
    _targets.resolve_keep_clear(at, LessonView(T::step(viewed_step())).keep_clear(), _view_back > 0);
  }
  // Runs for a hidden coach too, so the order left by lift_pointer(false) is applied and no
  // earlier lift lingers.
  PointerLift::apply(find_as<Control>(PointerLift::LAYER), this, _host, _targets.pointer_order());
}

void Coach::_sync_named() {
  const int live = current_step();
  const bool at_server = on_server_step() || live == T::ATTACK_MODE_STEP || live == T::STACK_STEP;
  const QString candidate = at_server ? named_card() : QString();
  if (candidate == _named) return;
  _named = candidate;
  // Sent only when the name changes to another card. Clearing it is silent, and the same card is
  // announced again if it returns after a clear.
  if (!candidate.isEmpty()) emit card_named(candidate);
}

// A chapter counts once the live step has reached its end in this match,
// walking from a step at or before that end. The first state a coach sees is
// no proof of anything: a match resumed from the title may stand at a
// chapter's end, or at "done", only because the server parked it there after
// the player played on without the lessons. So an end the coach started past
// never counts, and one it started on counts once the player has gone on from
// it (the server took the round's acknowledgement).
void Coach::_note_progress() {
  if (!active() || _start_chapter <= 0 || _first_step < T::FIRST_STEP) return;
  const int live = current_step();
  if (live <= _first_step) return;
  for (const QVariant& entry : T::TUTORIAL_CHAPTERS()) {
    const QVariantMap row = entry.toMap();
    const int number = int(Rec::whole(row, T::K_CHAPTER));
    const qint64 end = Rec::whole(row, T::K_END);
    // With a start at step 5 in chapter 2 and chapter ends at 4 and 9, reaching 9 marks only
    // chapter 2: chapter 1 is below the start chapter and 4 lies before step 5. This runs on every
    // refresh, which is harmless because the two marking calls skip what is already stored.
    if (number < _start_chapter || end > live || end < _first_step) continue;
    if (number == 1) mark_tutorial(TUTORIAL_DONE);
    mark_chapter(number);
  }
}

QString Coach::_prompt_for(int step) const {
  if (_view_back > 0 || !_has_expect) return {};
  const LessonView lesson(T::step(step, is_mobile()));
  // A phone-local lesson asks for its view until it has been opened.
  if (local_step(step)) return local_done(step) ? QString() : lesson.prompt();
  if (step == T::ATTACK_MODE_STEP || step == T::STACK_STEP) return lesson.prompt();
  if (T::is_info(step) || step != _server_step) return {};
  if (_expect.action_type() == REVEAL_ACK && !T::REVEAL_STEPS.contains(step)) return {};
  if (_armed && lesson.has_prompt_armed()) return lesson.prompt_armed();
  return lesson.prompt();
}

// ---- Progress ------------------------------------------------------------------------------------

QString Coach::tutorial_state() {
  SettingsStore* store = Keybinds::store();
  if (!store) return TUTORIAL_NEW;
  const QString value = Rec::text(store->get_value(TUTORIAL_KEY));
  return value.isEmpty() ? TUTORIAL_NEW : value;
}

void Coach::mark_tutorial(const QString& state) {
  SettingsStore* store = Keybinds::store();
  if (!store) return;
  const QString now = Rec::text(store->get_value(TUTORIAL_KEY));
  // An unchanged value is not written again, and a finished tutorial is not turned back into a
  // skipped one.
  if (now == state || (state == TUTORIAL_SKIPPED && now == TUTORIAL_DONE)) return;
  store->set_value(TUTORIAL_KEY, state);
}

// Each chapter is one digit, so this form holds chapters 1 to 9. Order, repeats and other
// characters do not matter: "313" gives 1 and 3, in ascending order.
QList<int> Coach::parse_chapters(const QString& digits) {
  QList<int> out;
  for (int n = 1; n <= T::CHAPTER_COUNT; ++n)
    if (digits.contains(QChar(u'0' + n))) out << n;
  return out;
}

QList<int> Coach::chapters_done() {
  SettingsStore* store = Keybinds::store();
  if (!store) return {};
  return parse_chapters(Rec::text(store->get_value(CHAPTERS_KEY)));
}

bool Coach::chapter_done(int number) { return chapters_done().contains(number); }

// Numbers outside 1 to CHAPTER_COUNT are ignored. The digits are stored sorted and without
// repeats: "13" with chapter 2 added becomes "123".
void Coach::mark_chapter(int number) {
  SettingsStore* store = Keybinds::store();
  if (!store || number < 1 || number > T::CHAPTER_COUNT) return;
  QList<int> done = chapters_done();
  if (done.contains(number)) return;
  done << number;
  std::sort(done.begin(), done.end());
  QString digits;
  for (int n : done) digits += QChar(u'0' + n);
  store->set_value(CHAPTERS_KEY, digits);
}
