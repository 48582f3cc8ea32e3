/*
 * Lays out the match screen's top bar: round, phase chip, turn line with its timer, and the
 * opponent's plate. Construction builds the controls, and enter_tree() then styles them, adds the
 * timer and connects the per-frame work once the bar is in a scene. bind_state() pushes each new
 * match state into the parts and ends by fitting the turn line to the room. frame_step() keeps the
 * turn line and the sliding timer pill apart. The action buttons live in an attached PlayerBanner,
 * to which the bar forwards calls and whose signals it passes on.
 */
#include "match/chrome/Hud.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "board/AvatarArt.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Named.h"
#include "engine/Panel.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/Container.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/uikit/AvatarFrame.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "match/chrome/TurnTimer.h"
#include "panels/MatchWords.h"
#include "panels/PlayerBanner.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// Starts with an empty text, to be filled by the constructor, enter_tree() or a bind, and is
// centred vertically instead of stretched to the row's height.
Label* label(const QString& name, Control* parent, const QString& face, int base, const QColor& color) {
  Label* l = TextStyle{.face = UiTokens::body_font(face), .base = base, .ink = color}.label(QString(), name, parent);
  l->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  return l;
}

// Anything that is not BLUE, an empty team included, gives BLUE. A viewer without a team therefore
// sees BLUE on the plate.
QString other_team(const QString& team) { return team == Team::BLUE ? Team::RED : Team::BLUE; }

}  // namespace

Hud::Hud(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(QStringLiteral("Hud"));
  // The opponent's plate needs its portraits.
  AvatarArt::install();
  set_custom_minimum_size(QSizeF(0, 64));

  auto* margin = named(new MarginContainer(), QStringLiteral("Margin"), this);
  margin->set_margins(24, 0, 0, 0);
  _row = named(new HBoxContainer(), QStringLiteral("Row"), margin);
  _row->set_separation(16);

  auto* round_box = named(new HBoxContainer(), QStringLiteral("RoundBox"), _row);
  round_box->set_separation(8);
  _round_caption = label(QStringLiteral("Caption"), round_box, UiTokens::FONT_BODY_SEMIBOLD, 14, UiTokens::TEXT_DIM);
  _round_caption->set_text(ROUND_CAPTION);
  _round_value = label(QStringLiteral("Value"), round_box, UiTokens::FONT_BODY_BOLD, 22, UiTokens::TEXT);

  _divider = named(new ColorRect(UiTokens::DIVIDER), QStringLiteral("Divider"), _row);
  _divider->set_custom_minimum_size(QSizeF(2, 30));
  _divider->set_v_size_flags(SIZE_SHRINK_CENTER);

  _phase_chip = named(new PanelContainer(), QStringLiteral("PhaseChip"), _row);
  _phase_chip->set_v_size_flags(SIZE_SHRINK_CENTER);
  _phase_chip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _phase_label = named(new Label(), QStringLiteral("Label"), _phase_chip);

  _turn = named(new HBoxContainer(), QStringLiteral("Turn"), _row);
  _turn->set_separation(10);
  // The turn box takes the row's spare width, which pushes the plate to the right end.
  _turn->set_h_size_flags(SIZE_EXPAND_FILL);
  _turn_dot = named(new Panel(), QStringLiteral("Dot"), _turn);
  _turn_dot->set_custom_minimum_size(QSizeF(12, 12));
  _turn_dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  _turn_label = label(QStringLiteral("Label"), _turn, UiTokens::FONT_BODY_BOLD, 20, UiTokens::BLUE_TEXT);
  _turn_label->set_h_size_flags(SIZE_EXPAND_FILL);

  _plate = named(new PanelContainer(), QStringLiteral("Plate"), _row);
  _plate->set_mouse_filter(MOUSE_FILTER_PASS);
  auto* plate_row = named(new HBoxContainer(), QStringLiteral("Row"), _plate);
  _status = named(new PanelContainer(), QStringLiteral("Status"), plate_row);
  _status->set_v_size_flags(SIZE_SHRINK_CENTER);
  _status->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _status_label = named(new Label(), QStringLiteral("Label"), _status);
  // Hidden until bind_plate() sees the preparation phase.
  _status->set_visible(false);

  auto* coins = named(new HBoxContainer(), QStringLiteral("Coins"), plate_row);
  coins->set_separation(8);
  _coin_dot = named(new Panel(), QStringLiteral("Dot"), coins);
  _coin_dot->set_custom_minimum_size(QSizeF(18, 18));
  _coin_dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Value and cap are separate labels so they can differ in colour; the separation of 1 makes them
  // read as one figure.
  auto* figures = named(new HBoxContainer(), QStringLiteral("Figures"), coins);
  figures->set_separation(1);
  _coin_value = label(QStringLiteral("Value"), figures, UiTokens::FONT_BODY_BOLD, 20, UiTokens::TEXT);
  _coin_cap = label(QStringLiteral("Cap"), figures, UiTokens::FONT_BODY_BOLD, 20, UiTokens::TEXT_MUTE);

  auto* names = named(new VBoxContainer(), QStringLiteral("Names"), plate_row);
  names->set_separation(0);
  names->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _name = named(new Label(), QStringLiteral("Name"), names);
  _name->set_font_color(UiTokens::TEXT);
  auto* sub = named(new HBoxContainer(), QStringLiteral("Sub"), names);
  sub->set_separation(0);
  _team_label = label(QStringLiteral("Team"), sub, UiTokens::FONT_BODY_BOLD, 13, UiTokens::TEXT);
  _count = label(QStringLiteral("Count"), sub, UiTokens::FONT_BODY, 13, UiTokens::TEXT_SOFT);

  // A bar created under a parent that is already in a scene does its setup right here; otherwise
  // entered_scene() does it later.
  if (scene()) enter_tree();
}

void Hud::entered_scene() { enter_tree(); }

void Hud::enter_tree() {
  // Runs once. A second pass would add another timer and connect the frame and resize handlers
  // twice.
  if (_entered) return;
  _entered = true;
  UiTokens::adopt_fonts(this);

  StyleBox bar = StyleBox::flat(UiTokens::BG_BAR);
  bar.border[3] = UiTokens::BORDER;
  bar.border_color = UiTokens::LINE_BAR;
  set_style(bar);

  _round_caption->set_font_color(UiTokens::TEXT_DIM);
  _round_value->set_font_color(UiTokens::TEXT);
  _phase_label->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_phase_label, 18);
  _status_label->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(_status_label, 14);
  _coin_dot->set_style(UiTokens::circle_style(UiTokens::GOLD, UiTokens::GOLD_EDGE));
  // The cap is fixed, so it is written once here; binds change only the value in front of it.
  _coin_cap->set_text(QStringLiteral("/") + PlayerBanner::COIN_CAP);
  QFont team_font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  team_font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  _team_label->set_text_font(team_font);
  UiTokens::set_font(_team_label, 13);

  // The plate's left stripe, drawn over its box in the painted team's colours.
  _plate->set_draw_hook([this](QPainter* painter) {
    // No team has been painted yet, so there is no colour to draw with.
    if (_painted.isEmpty()) return;
    // The stripe ends PLATE_LINE above the bottom, leaving the bottom border whole. The max()
    // keeps the height from going negative while the plate is still smaller than that line.
    painter->fillRect(QRectF(0, 0, PLATE_EDGE, std::max(0.0, _plate->size().height() - PLATE_LINE)),
                      _plate->tinted(UiTokens::team_color(_painted, "dark")));
  });
  // Gives the plate colours before the first state arrives. It also sets _painted, so bind_plate()
  // repaints only if the opponent turns out not to be RED.
  paint_plate(Team::RED);

  _timer = new TurnTimer();
  _timer->setObjectName(QStringLiteral("TurnTimer"));
  _row->add_child(_timer);
  // add_child() appends, so the timer is moved to the place after the phase chip. With the chip at
  // index 2 it goes from 5 to 3, and the turn box and the plate shift to 4 and 5.
  _row->move_child(_timer, _phase_chip->index_in_parent() + 1);

  // fit_turn() can change the turn line's minimum width and with it the layout, so it is deferred
  // instead of running inside the resize signal.
  connect(this, &Control::resized, this,
          [this] { FrameClock::instance().defer_once(this, "fit_turn", [this] { fit_turn(); }); });
  connect(&FrameClock::instance(), &FrameClock::frame, this, [this](double) { frame_step(); });
}

// ---- The banner and the opponent's frame ------------------------------------

void Hud::attach_banner(PlayerBanner* plate) {
  // Drops the old banner's connections to this bar. Attaching the same banner again would
  // otherwise deliver each press twice. Passing null just detaches, and the forwarding methods
  // below then fall back to their defaults.
  if (_banner) disconnect(_banner, nullptr, this, nullptr);
  _banner = plate;
  if (!plate) return;
  connect(plate, &PlayerBanner::primary_pressed, this, &Hud::primary_pressed);
  connect(plate, &PlayerBanner::pass_pressed, this, &Hud::pass_pressed);
}

// Only stores the frame; it is filled at the next bind_state(), through bind_plate().
void Hud::attach_opponent(AvatarFrame* frame) { _opponent_avatar = frame; }

void Hud::press_primary() {
  if (_banner) _banner->press_primary();
}

bool Hud::disarm() { return _banner && _banner->disarm(); }

bool Hud::is_armed() const { return _banner && _banner->is_armed(); }

bool Hud::primary_enabled() const { return _banner && _banner->primary_enabled(); }

bool Hud::pass_enabled() const { return _banner && _banner->pass_enabled(); }

QString Hud::primary_text() const { return _banner ? _banner->primary_text() : QString(); }

Timer* Hud::arm_timer() const { return _banner ? _banner->arm_timer() : nullptr; }

// Without a banner the cap text is taken straight from the key bindings, so callers still get a
// key to show.
QString Hud::key_cap_text() const { return _banner ? _banner->key_cap_text() : Keybinds::cap_text(KEY_ACTION); }

// ---- Resigning ----------------------------------------------------------------

bool Hud::resign_enabled() const { return resign_disabled_reason().isEmpty(); }

// An empty result means that resigning is possible, which is all resign_enabled() tests. The
// checks run in order, so without a live game that reason is given whatever the phase. The phase
// is the one kept by the last bind_state().
QString Hud::resign_disabled_reason() const {
  if (!on_air()) return QStringLiteral("Resign needs a live game");
  if (_phase == MatchStateView::GAME_OVER) return QStringLiteral("The game is over");
  if (_phase == MatchStateView::WAITING) return QStringLiteral("The match has not started");
  return {};
}

// The first of two steps: this only asks for a confirmation, and resign_pressed goes out when
// confirm_resign() is called.
void Hud::request_resign() { emit resign_confirm_requested(); }

void Hud::confirm_resign() { emit resign_pressed(); }

// ---- Binding --------------------------------------------------------------------

void Hud::bind_state(const MatchStateView& state, const QString& viewer_team) {
  // The chip names any phase the server sends, not only the ones the client knows.
  const QString phase = state.phase_text();
  // Set before the parts are bound, because bind_turn() and bind_plate() read _viewer instead of
  // taking it as a parameter.
  _viewer = viewer_team;
  // A state without a round number clears the value, so no number from an earlier state stays on
  // show.
  _round_value->set_text(state.has(MatchKeys::ROUND_NUMBER) ? round_text(state.round_number_value()) : QString());
  bind_phase_chip(phase);
  bind_turn(state, phase);
  bind_plate(state, phase);
  if (_timer) _timer->bind_state(state, viewer_team);
  _phase = phase;
  if (_banner) _banner->bind_actions(state, viewer_team, on_air());
  // Comes last because it measures the results of the binds above: the new turn text, and the
  // widths of the chip and the plate beside it.
  fit_turn();
}

// There are two looks only. Every phase other than battle, unknown ones included, gets the
// preparation colours, and only the title tells them apart.
void Hud::bind_phase_chip(const QString& phase) {
  const bool battle = phase == MatchStateView::BATTLE;
  StyleBox chip = battle ? UiTokens::chip_style(UiTokens::PHASE_BATTLE_BG, UiTokens::PHASE_BATTLE_BORDER)
                         : UiTokens::chip_style(UiTokens::PHASE_PREP_BG, UiTokens::PHASE_PREP_BORDER);
  chip.set_content_margins(12, 4, 12, 4);
  _phase_chip->set_style(chip);
  _phase_label->set_font_color(battle ? UiTokens::PHASE_BATTLE_TEXT : UiTokens::TEXT);
  _phase_label->set_text(phase_title(phase));
}

void Hud::bind_turn(const MatchStateView& state, const QString& phase) {
  const TurnView view = turn_view(state, phase, _viewer);
  // A team other than RED, or none at all, is drawn in blue.
  const bool red = view.team == Team::RED;
  _turn_label->set_text(view.text);
  _turn_label->set_font_color(red ? UiTokens::RED_TEXT : UiTokens::BLUE_TEXT);
  // A radius of 6 on the 12 by 12 dot makes it a full circle.
  _turn_dot->set_style(StyleBox::flat(red ? UiTokens::RED : UiTokens::BLUE, 6));
}

void Hud::bind_plate(const MatchStateView& view, const QString& phase) {
  const QString opponent = other_team(_viewer);
  // Must come before the status chip is styled below, since that uses _painted. After this line
  // _painted equals the opponent.
  if (opponent != _painted) paint_plate(opponent);
  const MatchSeatView seat = view.seat(opponent);
  // Kept apart from the label so that _on_text_size_changed() can fit the full name again.
  _opponent_name = seat.display_name();
  UiTokens::fit_name(_name, _opponent_name);
  _name->set_font_color(UiTokens::TEXT);
  _coin_value->set_text(QString::number(view.points(opponent)));
  _team_label->set_text(opponent.toUpper());
  _count->set_text(QStringLiteral(" · %1 cards").arg(view.hand_size(opponent)));

  // Readiness matters on the plate only while preparing; the text and colours below are still kept
  // current when the chip is hidden.
  _status->set_visible(phase == MatchStateView::PREPARATION);
  const bool ready = view.ready_teams().contains(opponent);
  _status_label->set_text(status_text(ready));
  _status_label->set_font_color(status_ink(ready));
  _status->set_style(status_style(ready, _painted));

  // The frame is optional; without one the plate's texts are bound all the same.
  if (_opponent_avatar) _opponent_avatar->bind(opponent, seat.avatar(), seat.frame(), _opponent_name, true);
}

// Repaints everything on the plate that depends on the team. _painted is stored because the draw
// hook reads it later, at paint time.
void Hud::paint_plate(const QString& team) {
  _painted = team;
  StyleBox box = StyleBox::flat(UiTokens::team_color(team, "deep"));
  box.border[3] = PLATE_LINE;
  box.border_color = UiTokens::team_color(team, "c");
  // The bottom margin equals the border's thickness, which keeps the contents clear of the line.
  box.set_content_margins(PLATE_PAD_LEFT, 0, PLATE_PAD_RIGHT, PLATE_LINE);
  _plate->set_style(box);
  if (auto* row = _plate->find_as<HBoxContainer>(QStringLiteral("Row"))) row->set_separation(PLATE_GAP);
  _team_label->set_font_color(UiTokens::team_color(team, "light"));
  // Asks for a redraw, since the stripe's colour comes from the draw hook.
  _plate->update();
}

// ---- Fitting the turn line -----------------------------------------------------------

bool Hud::turn_clipped() const { return _turn_label->clip_text(); }

// Clips the turn line only when the whole bar would not fit the room. The room is the width of the
// nearest ancestor that is not a Container, or of the viewport canvas if there is none. The bar's
// own width would not do, because containers size themselves by their contents.
void Hud::fit_turn() {
  double room = 0;
  Control* host = parent_control();
  while (host && qobject_cast<Container*>(host)) host = host->parent_control();
  if (host)
    room = host->size().width();
  else if (Viewport* view = Viewport::of(this))
    room = view->canvas_size().width();
  // No usable width yet, as before the first layout; the line is left as it is.
  if (room <= 1) return;
  // Measured from the text and font, so the result is the full width even while the label is
  // clipped.
  const double natural = UiTokens::text_width(_turn_label->text(), _turn_label->text_font(), _turn_label->font_size());
  // What the rest of the bar needs. Taking off the label's current minimum makes this independent
  // of an earlier clip. With a bar minimum of 900, of which the label has 200, the rest is 700; in
  // a room of 1000 a text of 250 fits, and one of 400 is clipped to 300.
  const double rest = combined_minimum_size().width() - _turn_label->combined_minimum_size().width();
  if (rest + natural <= room) {
    // Undoes an earlier clip once there is room again, and touches nothing if the line was not
    // clipped.
    if (_turn_label->clip_text()) {
      _turn_label->set_clip_text(false);
      _turn_label->set_text_overrun(Label::OVERRUN_NONE);
      _turn_label->set_custom_minimum_size(QSizeF(0, 0));
    }
    return;
  }
  UiTokens::clip_ellipsis(_turn_label, true);
  // The label gets what is left over, but at least TURN_MIN_WIDTH, even if the bar then needs more
  // than the room.
  _turn_label->set_custom_minimum_size(QSizeF(std::max(TURN_MIN_WIDTH, room - rest), 0));
}

void Hud::_on_text_size_changed() {
  // Starts from the stored full name. The changed text width also affects the plate, so the turn
  // line is fitted after it.
  UiTokens::fit_name(_name, _opponent_name);
  fit_turn();
}

// ---- Every frame ----------------------------------------------------------------------

void Hud::frame_step() {
  if (!_timer) return;
  // Stays at 1 while the timer is hidden, so a turn line that was faded out comes back.
  double alpha = 1.0;
  if (_timer->isVisible()) {
    // The turn line fades out during the first quarter of the pill's slide,
    // and in any case before the pill's edge reaches it: the two texts are
    // never drawn over each other, on the way out or back.
    alpha = std::clamp(1.0 - 4.0 * _timer->pill_reveal(), 0.0, 1.0);
    const QRectF pill = _timer->pill_rect();
    if (!pill.isEmpty()) {
      const double gap = _turn->global_rect().left() - pill.right();
      // The lower of the two fades wins. A reveal of 0.1 gives 0.6, but a gap of half TURN_FADE_PX
      // lowers that to 0.5; once the pill touches or overlaps the line, the gap is zero or
      // negative and alpha is 0.
      alpha = std::min(alpha, std::clamp(gap / TURN_FADE_PX, 0.0, 1.0));
    }
  }
  QColor m = _turn->modulate();
  // Runs every frame, so the colour is written only on a real change. The tolerance is needed
  // because QColor stores alpha in 16 bits and may not return exactly the value that was set.
  if (std::abs(m.alphaF() - alpha) > 1e-4) {
    m.setAlphaF(alpha);
    _turn->set_modulate(m);
  }
  // The horizontal scale from the timer's own units to the scene; the floor keeps the division
  // below from hitting zero.
  const double timer_scale = std::max(0.001, _timer->sceneTransform().m11());
  const double room = _plate->global_rect().left() - _timer->global_rect().left() - 16.0;
  // Turns the distance up to the plate, less a gap of 16, into the timer's units. With the plate
  // at 900, the timer at 300 and a scale of 2, the room is 584 and the pill may be 292 wide. If
  // the plate is closer than the gap, the width is 0.
  _timer->max_pill_width = std::max(0.0, room) / timer_scale;
}

// ---- Statics ------------------------------------------------------------------------

Hud::TurnView Hud::turn_view(const MatchStateView& view, const QString& phase, const QString& viewer_team) {
  return MatchWords::turn_view(view, phase, viewer_team);
}

// Like its neighbours, a plain forward to MatchWords: change the wording and colours there, not
// here.
QString Hud::phase_title(const QString& phase) { return MatchWords::phase_title(phase); }

QString Hud::round_text(const QVariant& raw) { return MatchWords::round_text(raw); }

QString Hud::status_text(bool ready) { return MatchWords::status_text(ready); }

QColor Hud::status_ink(bool ready) { return MatchWords::status_ink(ready); }

StyleBox Hud::status_style(bool ready, const QString& team) { return MatchWords::status_style(ready, team); }
