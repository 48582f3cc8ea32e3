/*
 * Decides how a lesson step is presented in the phone frame, then keeps the chosen view's room,
 * visibility and size in step with it. sync_room has to come first in a pass: it refreshes the
 * held form, side, tuck, drop and wide flags through choose_side and hands the result to the
 * shell. show_form then reads the held form, and place_panel reads the column back from the shell
 * and sizes the panel to it. The fit tests are const and feed choose_form and choose_side. Lengths
 * pass between scene px, frame units and mock px, so each division by the frame scale or MOCK
 * matters.
 */
#include "coach/CoachPhone.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "board/island/IslandGeometry.h"
#include "coach/Coach.h"
#include "coach/CoachPhonePanel.h"
#include "coach/CoachRibbon.h"
#include "coach/LessonView.h"
#include "coach/TargetResolver.h"
#include "coach/TargetSpec.h"
#include "coach/TutorialCopy.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileShell.h"
#include "phone/MobileStatus.h"

namespace {

using T = TutorialCopy;
using S = MobileShell;

// A missing shell part or an unresolved target arrives as a rectangle without area, and callers
// treat that as nothing to avoid or cover.
bool has_area(const QRectF& r) { return r.width() > 0 && r.height() > 0; }

}  // namespace

CoachPhone::CoachPhone(Coach* coach, MobileShell* shell) : QObject(coach), _coach(coach), _shell(shell) {
  // This default has no effect on the three form tests until a choice is held, because each of
  // them also needs a non-empty side key.
  _form = T::FORM_PANEL;
  _panel = new CoachPhonePanel();
  _panel->set_visible(false);
}

// The form is left unchanged when the key is cleared, so testing it alone would report a choice
// that is no longer in force.
bool CoachPhone::ribbon_form() const { return !_side_key.isEmpty() && _form == T::FORM_RIBBON; }
bool CoachPhone::dialog_form() const { return !_side_key.isEmpty() && _form == T::FORM_DIALOG; }
bool CoachPhone::panel_form() const { return !_side_key.isEmpty() && _form == T::FORM_PANEL; }

// ---- Room and the choice ------------------------------------------------------------------------

bool CoachPhone::_holds_room() const { return _coach->holds_room(); }

// Joins seven numbers with spaces, for example "4 0 1 0 0 844 100" for step 4 outside battle with
// the big drawer open. The result is never empty, so a cleared key always differs from it and
// forces a fresh choice. An input that should trigger a new choice has to be part of this string.
QString CoachPhone::key_now() const {
  const bool battle = _coach->battle_phase();
  // The big drawer counts only outside battle, matching choose_side, so opening it in battle does
  // not redo the choice.
  const bool card_view = _shell && _shell->drawer_big() && !battle;
  const bool status = _shell && _shell->status_open();
  // Rounding keeps width changes of a fraction of a pixel from repeating the costly fit tests.
  const long width = _shell ? std::lround(_shell->size().width()) : 0;
  return QStringList{QString::number(_coach->viewed_step()),
                     QString::number(battle),
                     QString::number(card_view),
                     QString::number(status),
                     QString::number(_coach->beside()),
                     QString::number(width),
                     QString::number(UiTokens::text_size_pct())}
      .join(QLatin1Char(' '));
}

void CoachPhone::sync_room() {
  if (!_shell) return;
  if (!_holds_room()) {
    _side_key.clear();
    _shell->set_coach_room(QString(), 0);
    return;
  }
  choose_side();
  // Only a wide ribbon reserves a band; a narrow one, dropped or not, asks for a top of 0 and lies
  // over the frame.
  const double top = _form == T::FORM_RIBBON && _wide ? wide_top() : 0;
  _shell->set_coach_room(_side, M_WIDTH, _tuck, top);
}

void CoachPhone::choose_side() {
  const QString key = key_now();
  if (key == _side_key) return;
  // Storing the key before the signal means a listener that calls back into choose_side returns at
  // once while the inputs are unchanged.
  _side_key = key;
  _tuck = _drop = _wide = false;
  // Directly connected listeners run here, before the fit tests, with the flags already reset but
  // the previous form and side still in place.
  emit choice_made();
  const int step = _coach->viewed_step();
  const bool battle = _coach->battle_phase();
  _form = choose_form(step);
  if (_form == T::FORM_DIALOG) {
    _side.clear();
    return;
  }
  if (_form == T::FORM_RIBBON) {
    _side.clear();
    _wide = chapter_wide(step);
    // A wide ribbon always drops, so the target test runs only for a narrow one.
    _drop = _wide || ribbon_drops(step);
    return;
  }
  // An open status sheet takes precedence over the big drawer and over the chapter's own side.
  if (_shell && _shell->status_open()) {
    _side = T::SIDE_LEFT;
    _tuck = true;
    return;
  }
  if (_shell && _shell->drawer_big() && !battle) {
    _side = T::SIDE_RIGHT;
    return;
  }
  const T::ChapterRule rule = T::chapter_rule(step);
  QString side = rule.side;
  bool docked = rule.docked;
  // A step beside the round-end sheet gets this far only when its ribbon did not fit. It then goes
  // left whatever the chapter's rule says.
  if (side.isEmpty() || _coach->beside()) {
    side = battle ? T::SIDE_RIGHT : T::SIDE_LEFT;
    docked = !battle;
    if (_coach->beside()) side = T::SIDE_LEFT;
  }
  const QString other = side == T::SIDE_LEFT ? T::SIDE_RIGHT : T::SIDE_LEFT;
  // The side changes only if that helps: when both columns would cover a fixed target, the first
  // choice stands. After a swap the rule's docking no longer applies, as it belonged to the other
  // side.
  if (covers_shell_target(side) && !covers_shell_target(other)) {
    side = other;
    docked = !battle;
  }
  _side = side;
  // Only a left column can be tucked. In battle it always is; outside battle, only when it is not
  // docked.
  _tuck = side == T::SIDE_LEFT && (battle || !docked);
}

// Works from the rule's form towards what fits: a dialog is final, a panel may become a ribbon,
// and a ribbon that fits at no permitted width becomes a panel. That last step is not checked
// against chapter_fits again, so a panel is also the answer when neither form fits.
QString CoachPhone::choose_form(int step) const {
  const T::ChapterRule rule = T::chapter_rule(step);
  QString form = rule.form.isEmpty() ? T::FORM_PANEL : rule.form;
  if (form == T::FORM_DIALOG) return form;
  if (_coach->beside())
    form = T::FORM_RIBBON;
  else if (form == T::FORM_PANEL && rule.over.isEmpty() && !chapter_fits(step))
    form = T::FORM_RIBBON;
  // A ribbon that never widens (over another sheet, or beside the round-end
  // parchment) shows at the top: there it must fit, or it would be held in
  // a band with no room and never placed.
  const bool may_widen = !_coach->beside() && rule.over.isEmpty();
  if (form == T::FORM_RIBBON && !(lines_fit(step, false) || (may_widen && lines_fit(step, true)))) form = T::FORM_PANEL;
  return form;
}

// Judges the whole chapter rather than the single step, so its steps agree on whether the column
// has room.
bool CoachPhone::chapter_fits(int step) const {
  const T::ChapterRule row = T::chapter_row(step);
  if (row.side == T::SIDE_RIGHT) {
    const double scale = _shell ? _shell->frame_scale() : 0;
    const double frame_w = scale > 0 ? _shell->size().width() / scale / S::MOCK : 0;
    // The limit is 600 + 268 = 868 mock px, so a frame of 844 fails. Without a shell the width
    // counts as 0 and a right-hand chapter fails too.
    if (frame_w < NARROW) return false;
  }
  for (int tap : row.tile_taps) {
    const T::ChapterRule rule = T::chapter_rule(tap);
    if (rule.form != T::FORM_PANEL || rule.side.isEmpty()) continue;
    const bool tuck = rule.side == T::SIDE_LEFT && !rule.docked;
    if (tile_width_for(rule.side, tuck) < M_MIN_TILE) return false;
  }
  return true;
}

// Predicts the cell width without moving anything: it takes the board rectangle the shell would
// give, converts it to the board's local units, picks the island scale and converts back to mock
// px. It returns 0 when something needed is missing, which chapter_fits reads as too small.
double CoachPhone::tile_width_for(const QString& side, bool tuck, double top) const {
  if (!_shell) return 0;
  const auto* board = qobject_cast<const Control*>(TargetResolver::find(_coach->host(), T::BOARD));
  const double frame_scale = _shell->frame_scale();
  if (!board || frame_scale <= 0) return 0;
  const QTransform global = board->sceneTransform();
  // The length of each transformed axis gives the view scale even if the board is rotated.
  const double view_x = std::hypot(global.m11(), global.m12());
  const double view_y = std::hypot(global.m21(), global.m22());
  if (view_x <= 0 || view_y <= 0) return 0;
  const QRectF rect = _shell->board_rect_for(side, side.isEmpty() ? 0 : M_WIDTH, tuck, top);
  QSizeF pad;
  if (const auto* panel = qobject_cast<const PanelContainer*>(board)) {
    const StyleBox& style = panel->style();
    pad = QSizeF(style.content_margin[0] + style.content_margin[2], style.content_margin[1] + style.content_margin[3]);
  }
  const QSizeF slot(rect.width() * frame_scale / view_x - pad.width(),
                    rect.height() * frame_scale / view_y - pad.height());
  const QPointF world = IslandGeometry::world_size();
  if (world.x() <= 0 || world.y() <= 0) return 0;
  const double raw = std::min(slot.width() / world.x(), slot.height() / world.y());
  // The scale snaps down to a whole step, and the small addition absorbs floating-point error.
  // With a step of 0.1, a raw 0.3 divides to 2.9999999999999996 and would otherwise lose a step.
  // Clamping comes last, so even a tiny slot yields the cell width at SCALE_MIN.
  const double scale = std::clamp(std::floor(raw / IslandGeometry::SCALE_STEP + 1e-9) * IslandGeometry::SCALE_STEP,
                                  IslandGeometry::SCALE_MIN, IslandGeometry::SCALE_MAX);
  return IslandGeometry::CELL.width() * scale * view_x / frame_scale / S::MOCK;
}

// ---- Ribbon tests -------------------------------------------------------------------------------

double CoachPhone::ribbon_width(bool wide) const {
  if (!_shell) return 0;
  const double scale = _shell->frame_scale();
  if (scale <= 0) return 0;
  return _shell->ribbon_rect(wide, wide).width() / scale;
}

bool CoachPhone::buttons_fit(int step, double width) const {
  const auto* ribbon = qobject_cast<const CoachRibbon*>(_ribbon.data());
  // An open More counts only for the step it was opened on; other steps are measured with it
  // closed.
  const bool open = ribbon && ribbon->more_open() && ribbon->more_step() == step;
  return CoachRibbon::buttons_fit(step, width, open);
}

QStringList CoachPhone::ribbon_lines_of(int step) {
  QStringList lines{T::ribbon_line(step, true)};
  const LessonView phone(T::MOBILE().value(step));
  if (!phone.has(T::F_RIBBON) && phone.has_prompt_armed()) lines << phone.prompt_armed();
  return lines;
}

bool CoachPhone::lines_fit(int step, bool wide) const {
  const double width = ribbon_width(wide);
  // A width of 0 means there is no usable shell, and that counts as not fitting.
  if (width <= 0 || !buttons_fit(step, width)) return false;
  const double below = CoachRibbon::below_width(width);
  // Each text is held to the line limit by itself; their lines are not added up.
  for (const QString& line : ribbon_lines_of(step))
    if (CoachRibbon::line_lines(line, below) > CoachRibbon::R_LINES) return false;
  return true;
}

bool CoachPhone::ribbon_fits(int step) const { return lines_fit(step, false) || lines_fit(step, true); }

// One step that overflows the narrow ribbon widens it for the whole chapter, so the ribbon does
// not change width between its steps. If only step 6 of steps 4 to 7 overflows, step 4 is wide as
// well.
bool CoachPhone::chapter_wide(int step) const {
  if (_coach->beside() || !T::chapter_rule(step).over.isEmpty()) return false;
  const T::ChapterRule row = T::chapter_row(step);
  for (int s = row.first; s <= row.last; ++s) {
    const T::ChapterRule rule = T::chapter_rule(s);
    if (!rule.over.isEmpty() || rule.form == T::FORM_DIALOG) continue;
    if (!lines_fit(s, false)) return true;
  }
  return false;
}

bool CoachPhone::ribbon_drops(int step) const {
  if (T::chapter_rule(step).drop) return true;
  if (!_shell) return false;
  // The test uses the narrow, undropped band, since the question is whether a ribbon left at the
  // top would hide a target.
  const QRectF band = _to_coach(_shell->ribbon_rect(false, false));
  if (!has_area(band)) return false;
  const QStringList specs =
      step == _coach->viewed_step() ? _coach->target_specs() : LessonView(T::step(step, true)).targets();
  return std::any_of(specs.cbegin(), specs.cend(), [&](const QString& spec) {
    const QRectF r = _spec_rect(spec);
    return has_area(r) && r.intersects(band);
  });
}

double CoachPhone::wide_top() const {
  const double text_h = CoachRibbon::text_height() / S::MOCK;
  // Text shorter than 40 mock px still reserves 40: a height of 30 gives RIBBON_DROP + 59, and a
  // height of 52 gives RIBBON_DROP + 71.
  return S::RIBBON_DROP + std::max(40.0, text_h) + 19;
}

// ---- Fixed parts of the frame -------------------------------------------------------------------

bool CoachPhone::covers_shell_target(const QString& side) const {
  if (!_shell) return false;
  // Asks for the column at a side not yet applied, since choose_side runs before the shell is
  // given the new room.
  const QRectF column = _to_coach(_shell->coach_rect(side, M_WIDTH));
  if (!has_area(column)) return false;
  const QString plate = T::M_FRAME + QStringLiteral("Plate/");
  for (const QString& spec : _coach->target_specs()) {
    const QStringList parts = spec.split(QLatin1Char('|'));
    // The drawer, the own plate, the reach toggle and the status tab move
    // with the column's room; the rest of the frame stays put.
    const bool fixed = std::any_of(parts.cbegin(), parts.cend(), [&](const QString& part) {
      return part.startsWith(T::M_FRAME) && !part.startsWith(T::M_DRAWER) && !part.startsWith(plate) &&
             part != T::M_REACH && part != T::M_STATUS_TAB;
    });
    if (!fixed) continue;
    const QRectF r = _spec_rect(spec);
    if (has_area(r) && r.intersects(column)) return true;
  }
  return false;
}

QRectF CoachPhone::_to_coach(const QRectF& global) const {
  if (global.isEmpty()) return {};
  // Mapping gives a polygon; its bounding box keeps the later overlap tests axis-aligned.
  return _coach->mapFromScene(global).boundingRect();
}

QRectF CoachPhone::_spec_rect(const QString& spec) const {
  const TargetResolver at(_coach->host(), _coach, _coach->bound_state(), _coach->viewer(), true);
  return at.resolve(spec);
}

// ---- Visibility, placement and the fade ---------------------------------------------------------

void CoachPhone::show_form() {
  const bool shown = _coach->shown();
  if (_ribbon) _ribbon->set_visible(shown && ribbon_form());
  if (_dialog) _dialog->set_visible(shown && dialog_form());
  // Without a ribbon view plugged in, a ribbon step keeps the column.
  const bool other = (ribbon_form() && _ribbon) || dialog_form();
  if (_panel) _panel->set_visible(shown && !other);
}

void CoachPhone::place_panel() {
  if (!_shell || !_panel || !_panel->isVisible()) return;
  // The column is read back from the shell, so the room must have been set by sync_room
  // beforehand.
  const QRectF column = _to_coach(_shell->coach_rect());
  if (!has_area(column)) return;
  const double scale = _shell->frame_scale();
  if (scale <= 0) return;
  const bool left = _shell->coach_side() != T::SIDE_RIGHT;
  _panel->set_side(left);
  _panel->set_position(column.topLeft());
  // A frame narrower than the column cuts the column at its edge; the panel,
  // laid out for the whole column, is then drawn smaller to fit it, rather
  // than running past the screen's edge.
  const double least = _panel->combined_minimum_size().width();
  // With a minimum width of 600, a scale of 1 and a column of 300 by 400, the scale becomes 0.5
  // and the panel is laid out at 600 by 800, which fills the column exactly.
  const double shown = least * scale > column.width() && least > 0 ? column.width() / least : scale;
  _panel->set_uniform_scale(shown);
  const QSizeF size = column.size() / shown;
  _panel->sync_fade(size.height());
  _panel->set_size(size);
}

void CoachPhone::sync_fade() {
  if (!_shell || !_panel || !_panel->isVisible()) return;
  _panel->sync_fade(_panel->size().height());
}

// ---- Phone sheets over the board ----------------------------------------------------------------

QList<QRectF> CoachPhone::shell_covers() const {
  QList<QRectF> covers;
  if (!_shell) return covers;
  if (_shell->drawer_big() && _shell->drawer_view()) {
    const QRectF r = _to_coach(_shell->drawer_view()->panel_global_rect());
    if (has_area(r)) covers << r;
  }
  if (_shell->status_open() && _shell->status_drawer() && _shell->status_drawer()->panel()) {
    const QRectF r = _to_coach(_shell->status_drawer()->panel()->global_rect());
    if (has_area(r)) covers << r;
  }
  return covers;
}

QStringList CoachPhone::under_covers(const QStringList& specs, const QList<QRectF>& covers) const {
  if (covers.isEmpty()) return {};
  const TargetResolver at(_coach->host(), _coach, _coach->bound_state(), _coach->viewer(), true);
  QStringList hidden;
  for (const QString& spec : specs) {
    if (!TargetSpec::is_board_cell(spec)) continue;
    const QRectF r = at.clamp_target(at.resolve(spec));
    if (!has_area(r)) continue;
    // The centre decides, not mere overlap: a cell from x 100 to 140 is not hidden by a sheet
    // starting at 121, but is by one starting at 120 that also spans its centre vertically.
    const QPointF centre = r.center();
    if (std::any_of(covers.cbegin(), covers.cend(), [&](const QRectF& c) { return c.contains(centre); }))
      hidden << spec;
  }
  return hidden;
}
