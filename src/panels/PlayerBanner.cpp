/*
 * Builds the banner's controls once, then rewrites their texts and looks from the match states
 * handed to bind_actions and bind_plate. bind_actions keeps the phase, the turn and the count of
 * units able to act, which press_primary reads later to choose between arming and emitting. The
 * paint methods take their colours from the shared _team, and fitting the row or placing the key
 * cap and badge is mostly put off through FrameClock. While the button is armed, a timer supplies
 * the time left and the outline's points are worked out from it at each paint.
 */
#include "panels/PlayerBanner.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "board/AvatarArt.h"
#include "core/BidiText.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/AvatarFrame.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/PanelText.h"
#include "state/CardView.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// Every refresh paints the action buttons again, mostly with the looks they
// already have; a button is re-measured only for a look that changed.
void restyle(Button* button, Button::State state, const StyleBox& look) {
  if (button->style(state) == look) return;
  button->set_style(state, look);
}

QColor with_alpha(QColor c, double alpha) {
  c.setAlphaF(float(alpha));
  return c;
}

// The draining outline over the primary button; it reaches a little past the
// button, round the band that hangs under it.
class DrainLine : public Control {
public:
  explicit DrainLine(QGraphicsItem* parent) : Control(parent) {}
  std::function<void(QPainter*)> paint_fn;
  void draw(QPainter* painter) override {
    if (paint_fn) paint_fn(painter);
  }
  // The outline's lower edge lies PRIMARY_BAND below the button, outside this control's own
  // rectangle, so the bottom margin is 4 + 3 = 7 to have that part repainted too.
  QMarginsF draw_margins() const override { return {4, 4, 4, 4 + PlayerBanner::PRIMARY_BAND}; }
};

}  // namespace

// ---- Naming a player ----------------------------------------------------------------------

bool PlayerBanner::named(const MatchStateView& state) { return state.has_players(); }

QString PlayerBanner::name_of(const MatchStateView& state, const QString& team) {
  return state.seat(team).display_name();
}

QString PlayerBanner::person(const MatchStateView& state, const QString& team, const QString& viewer) {
  // A state without named players gives the team word even for the viewer.
  if (team == viewer && named(state)) return QStringLiteral("You");
  return name_of(state, team);
}

double PlayerBanner::name_slot_px() { return double(UiTokens::font_px(NAME_SLOT_PX)); }

// ---- Building -------------------------------------------------------------------------------

PlayerBanner::PlayerBanner(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Banner"));
  set_custom_minimum_size(QSizeF(0, HEIGHT));
  set_mouse_filter(MOUSE_FILTER_PASS);

  _bar = new PanelContainer(this);
  _bar->setObjectName(QStringLiteral("Bar"));
  _bar->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _bar->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _row = new HBoxContainer(_bar);
  _row->setObjectName(QStringLiteral("Row"));
  _row->set_separation(14);

  _name_label = new Label(QString(), _row);
  _name_label->setObjectName(QStringLiteral("Name"));
  _name_label->set_v_size_flags(SIZE_SHRINK_CENTER);
  _name_label->set_font_color(UiTokens::TEXT);

  _cards = PanelText::label(QStringLiteral("Cards"), PanelText::body(), 16, UiTokens::TEXT, _row);
  _cards->set_v_size_flags(SIZE_SHRINK_CENTER);

  auto* coins = new HBoxContainer(_row);
  coins->setObjectName(QStringLiteral("Coins"));
  coins->set_separation(7);
  coins->set_v_size_flags(SIZE_SHRINK_CENTER);
  coins->set_mouse_filter(MOUSE_FILTER_STOP);
  coins->set_tooltip_text(COINS_TIP);
  _coins = coins;
  _coin_dot = new Panel(UiTokens::circle_style(UiTokens::GOLD, UiTokens::GOLD_EDGE), coins);
  _coin_dot->setObjectName(QStringLiteral("Dot"));
  _coin_dot->set_custom_minimum_size(QSizeF(18, 18));
  _coin_dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* figures = new HBoxContainer(coins);
  figures->setObjectName(QStringLiteral("Figures"));
  figures->set_separation(1);
  _coin_value = PanelText::label(QStringLiteral("Value"), PanelText::bold(), 20, UiTokens::TEXT, figures);
  _coin_value->set_text(QStringLiteral("0"));
  _coin_cap = PanelText::label(QStringLiteral("Cap"), PanelText::bold(), 20, UiTokens::TEXT, figures);
  _coin_cap->set_text(QStringLiteral("/") + COIN_CAP);

  // The room between the figures and the buttons.
  auto* gap = new Control(_row);
  gap->setObjectName(QStringLiteral("Gap"));
  gap->set_h_size_flags(SIZE_EXPAND_FILL);
  gap->set_mouse_filter(MOUSE_FILTER_IGNORE);

  _pass = new Button(PASS_TEXT, _row);
  _pass->setObjectName(QStringLiteral("Pass"));
  _pass->set_v_size_flags(SIZE_SHRINK_CENTER);
  _pass->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD));
  UiTokens::set_font(_pass, SMALL_FONT);
  // Both buttons start disabled and stay so until bind_actions has seen a state, so an early press
  // does nothing.
  _pass->set_disabled(true);

  _primary = new Button(READY_TEXT, _row);
  _primary->setObjectName(QStringLiteral("Primary"));
  _primary->set_v_size_flags(SIZE_SHRINK_CENTER);
  _primary->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_primary, PRIMARY_FONT);
  _primary->set_disabled(true);

  _cap = new PanelContainer(_primary);
  _cap->setObjectName(QStringLiteral("Cap"));
  _cap->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _cap_label = PanelText::label(QStringLiteral("Label"), PanelText::bold(), 13, UiTokens::TEXT, _cap);
  _cap_label->set_vertical_alignment(Label::ALIGN_MIDDLE);

  auto* drain = new DrainLine(_primary);
  drain->setObjectName(QStringLiteral("Drain"));
  drain->set_mouse_filter(MOUSE_FILTER_IGNORE);
  drain->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // Size and radius are read at paint time, so the outline follows a resized button and the radius
  // set by move_actions_to.
  drain->paint_fn = [this](QPainter* painter) {
    const double fraction = drain_fraction();
    if (fraction <= 0) return;
    const QSizeF s = _primary->size();
    // The inset of 1.5 is half the pen's width, which keeps the stroke inside the shape. On a
    // button 40 high the lower line runs at 41.5 and its edge ends at 43, the foot of the band.
    const QRectF rect(1.5, 1.5, s.width() - 3.0, s.height() + PRIMARY_BAND - 3.0);
    // The radius shrinks by the same 1.5 as the rectangle, so the line stays parallel to the
    // button's corners.
    const QList<QPointF> line = drain_line(rect, std::max(0.0, _primary_radius - 1.5), fraction);
    if (line.size() < 2) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(_drain->tinted(UiTokens::GOLD), DRAIN_WIDTH);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->drawPolyline(line.constData(), int(line.size()));
    painter->restore();
  };
  _drain = drain;

  _badge = new PanelContainer(_primary);
  _badge->setObjectName(QStringLiteral("Badge"));
  _badge->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _badge->set_visible(false);
  _badge_label = PanelText::label(QStringLiteral("Label"), PanelText::bold(), BADGE_FONT, UiTokens::GOLD_INK, _badge);
  _badge_label->set_horizontal_alignment(Label::ALIGN_CENTER);
  _badge_label->set_vertical_alignment(Label::ALIGN_MIDDLE);

  // The frame needs the portraits; the top bar may not have handed them in yet.
  AvatarArt::install();
  _avatar = new AvatarFrame(this);
  _avatar->setObjectName(QStringLiteral("Avatar"));
  _avatar->set_position(AVATAR_AT);

  _arm_timer = new Timer(this);
  _arm_timer->set_one_shot(true);
  _arm_timer->set_wait_time(ARM_SECONDS);
  connect(_arm_timer, &Timer::timeout, this, [this] { disarm(); });

  connect(_primary, &Button::pressed, this, &PlayerBanner::press_primary);
  connect(_pass, &Button::pressed, this, [this] {
    if (pass_enabled()) emit pass_pressed();
  });
  // The key cap and the badge are placed by hand from the button's size, so they have to be placed
  // again whenever it changes.
  connect(_primary, &Control::resized, this, &PlayerBanner::place_primary_parts);

  // The cap's text must be set before the first paint: key_cap_shown reads that text, and an empty
  // one would keep the cap hidden.
  refresh_cap();
  paint_team();
  // With a parent already in a scene, the banner joins it while the base class is being built,
  // when a virtual call cannot reach this class's entered_scene yet. The entry is therefore made
  // up for here.
  if (scene()) enter_tree();
}

void PlayerBanner::entered_scene() { enter_tree(); }

void PlayerBanner::enter_tree() {
  // Runs once for the banner's life; a second pass would connect to the settings again and handle
  // each change twice.
  if (_entered) return;
  _entered = true;
  refresh_cap();
  if (SettingsStore* store = SettingsStore::node())
    connect(store, &SettingsStore::changed, this, &PlayerBanner::on_setting_changed);
  paint_team();
  queue_fit();
}

void PlayerBanner::resized_event() {
  Control::resized_event();
  queue_fit();
}

// ---- The plate ------------------------------------------------------------------------------

void PlayerBanner::bind_plate(const MatchStateView& state, const QString& viewer_team) {
  // When bind_actions has already run for this team, _team matches and the repaint is skipped.
  const bool changed = viewer_team != _team;
  _team = viewer_team;
  const MatchSeatView seat = state.seat(viewer_team);
  _name = seat.display_name();
  _avatar->bind(viewer_team, seat.avatar(), seat.frame(), _name);
  _cards->set_text(CARDS_TEXT.arg(state.hand_size(viewer_team)));
  _coin_value->set_text(QString::number(state.points(viewer_team)));
  if (changed) paint_team();
  // The new name is not on the label yet: fit_row writes it, so the fit is needed even when the
  // width is unchanged.
  queue_fit();
}

QString PlayerBanner::coins_tooltip() const { return _coins->tooltip_text(); }

bool PlayerBanner::cards_shown() const { return _cards->isVisible(); }

double PlayerBanner::row_overflow() const { return _bar->combined_minimum_size().width() - size().width(); }

double PlayerBanner::name_width() const { return _name_label->custom_minimum_size().width(); }

QString PlayerBanner::cards_text() const { return _cards->text(); }

// Joins the two figures as they are shown, such as "7/15".
QString PlayerBanner::coins_text() const { return _coin_value->text() + _coin_cap->text(); }

void PlayerBanner::queue_fit() {
  // Requests made before the fit has run merge into one. Without a scene the request is dropped,
  // which loses nothing because enter_tree queues a fit itself.
  if (_fit_queued || !scene()) return;
  _fit_queued = true;
  FrameClock::instance().defer_once(this, "fit_row", [this] {
    // Cleared before the fit runs, so that a change made during it can queue another.
    _fit_queued = false;
    fit_row();
  });
}

// Writes the name, gives it a slot of fixed width, then decides whether the card count fits. The
// fixed slot keeps what follows from moving with the length of the name.
void PlayerBanner::fit_row() {
  const double slot = name_slot_px();
  UiTokens::fit_name(_name_label, _name, slot);
  _name_label->set_font_color(UiTokens::TEXT);
  _name_label->set_custom_minimum_size(QSizeF(slot, 0));
  // Shown again before measuring, so a count hidden at a narrow width comes back once there is
  // room. With a least width of 620 it is hidden at 600 and shown at 640.
  _cards->set_visible(true);
  // A width of 1 or less means the banner has not been laid out yet, so it says nothing about what
  // fits.
  if (size().width() <= 1) return;
  // The card count is the one thing given up to make room.
  if (_bar->combined_minimum_size().width() > size().width()) _cards->set_visible(false);
}

void PlayerBanner::paint_team() {
  StyleBox band = StyleBox::flat(UiTokens::team_color(_team, QStringLiteral("dark")));
  band.border[3] = LINE;
  band.border_color = UiTokens::team_color(_team, QStringLiteral("c"));
  band.radius[0] = band.radius[1] = RADIUS;
  // The left padding keeps the row clear of the avatar, which is a child of the banner and not of
  // the row; the bottom one keeps it off the coloured line.
  band.set_content_margins(PAD_LEFT, 0, PAD_RIGHT, LINE);
  _bar->set_style(band);
  _cards->set_font_color(UiTokens::team_color(_team, QStringLiteral("pale")));
  _coin_cap->set_font_color(UiTokens::team_color(_team, QStringLiteral("light")));
  paint_primary();
  paint_pass();
}

void PlayerBanner::_on_text_size_changed() {
  // Comes before paint_primary, which reads the cap's text and measured width to make room for it.
  refresh_cap();
  paint_primary();
  fit_row();
}

// ---- The actions ----------------------------------------------------------------------------

bool PlayerBanner::confirm_end_turn() { return UiTokens::setting(SettingsView::CONFIRM_END_TURN, true).toBool(); }

int PlayerBanner::can_act_count(const MatchStateView& state, const QString& team) {
  int n = 0;
  for (const CardView& card : state.cards())
    if (card.team() == team && card.can_surely_act()) ++n;
  return n;
}

// Works out the primary button's text, state and tooltip from one chain of cases, then the Pass
// button's. It also stores what press_primary and paint_primary need, so a press is judged by the
// last state bound here.
void PlayerBanner::bind_actions(const MatchStateView& state, const QString& viewer_team, bool on_air) {
  if (viewer_team != _team) {
    _team = viewer_team;
    paint_team();
  }
  const QString phase = state.phase();
  const QString turn = state.current_turn();
  // Compared before the new phase and turn are stored. Otherwise the change would go unseen, and a
  // first press made in one turn could count towards ending another.
  if (_armed && (phase != _bound_phase || turn != _bound_turn)) disarm();
  _bound_phase = phase;
  _bound_turn = turn;
  _battle = phase == MatchStateView::BATTLE;
  _my_turn = turn == viewer_team;
  _can_act = can_act_count(state, viewer_team);
  _other_name = name_of(state, viewer_team == Team::BLUE ? Team::RED : Team::BLUE);

  QString text = READY_TEXT;
  bool enabled = false;
  QString tip;
  // The order of the cases matters. Game over wins whether or not the game is on air, and the two
  // off-air cases come before the live ones, so the button is never enabled off air. A live phase
  // that matches no case keeps a disabled "Ready" without a tooltip.
  if (phase == MatchStateView::GAME_OVER) {
    text = GAME_OVER_TEXT;
    tip = GAME_OVER_TIP;
  } else if (!on_air && _battle) {
    text = END_TURN_TEXT;
    tip = END_TURN_OFF_AIR_TIP;
  } else if (!on_air) {
    tip = READY_OFF_AIR_TIP;
  } else if (phase == MatchStateView::PREPARATION && state.ready_teams().contains(viewer_team)) {
    text = WAITING_TEXT;
    tip = WAITING_TIP.arg(BidiText::isolate(_other_name));
  } else if (phase == MatchStateView::PREPARATION) {
    enabled = true;
    tip = READY_TIP + key_suffix();
  } else if (_battle && _my_turn) {
    text = END_TURN_TEXT;
    enabled = true;
    tip = END_TURN_TIP + key_suffix();
  } else if (_battle) {
    text = END_TURN_TEXT;
    tip = OTHER_TURN_TIP.arg(BidiText::isolate(_other_name));
  }
  _primary->set_text(text);
  _primary->set_disabled(!enabled);
  _primary->set_tooltip_text(tip);
  // Once no unit can act there is nothing left to confirm, so a pending arm is dropped and the
  // next press goes straight through.
  if (!enabled || !_battle || _can_act == 0) disarm();
  paint_primary();

  // Passing needs a live battle, the viewer's turn and a team that has not passed yet.
  const bool pass_on = on_air && _battle && _my_turn && !state.passed_teams().contains(viewer_team);
  _pass->set_text(PASS_TEXT);
  _pass->set_disabled(!pass_on);
  _pass->set_tooltip_text(pass_on ? PASS_TIP : PASS_OFF_TIP);
  paint_pass();
  queue_fit();
}

// With the setting on and 3 units able to act, the first press arms the button and returns, and a
// second within 2 seconds emits the signal. With 0 units able to act, or outside battle, the first
// press emits at once.
void PlayerBanner::press_primary() {
  if (_primary->is_disabled()) return;
  if (confirm_end_turn() && _bound_phase == MatchStateView::BATTLE && _can_act > 0 && !_armed) {
    _armed = true;
    _frozen = -1;
    _arm_timer->start(ARM_SECONDS);
    set_drawing(true);
    paint_primary();
    return;
  }
  // Disarmed before the signal goes out, so whoever handles it finds the banner at rest and can
  // bind a new state to it.
  disarm();
  emit primary_pressed();
}

// Returns true when there was an armed press to cancel, so a caller can tell whether the call had
// an effect. It emits nothing.
bool PlayerBanner::disarm() {
  if (!_armed) return false;
  // Cleared first, because drain_fraction then gives 0 and the repaint below removes the outline.
  _armed = false;
  _arm_timer->stop();
  _frozen = -1;
  set_drawing(false);
  paint_primary();
  return true;
}

void PlayerBanner::set_drawing(bool on) {
  // The old link is cut in both cases, so arming again cannot leave two repaints per frame, and
  // the outline costs no repaints while disarmed.
  if (_frame_link) disconnect(_frame_link);
  _frame_link = {};
  if (on)
    _frame_link = connect(&FrameClock::instance(), &FrameClock::frame, _drain, [this](double) { _drain->update(); });
  // One repaint outside the frame link: it shows the outline at once when turned on and wipes it
  // when turned off.
  _drain->update();
}

double PlayerBanner::drain_fraction() const {
  if (!_armed) return 0.0;
  // _frozen holds seconds, on the same scale as the timer, and a negative value means not frozen.
  // With 0.5 seconds left the result is 0.5 / 2.0 = 0.25.
  const double left = _frozen >= 0 ? _frozen : _arm_timer->time_left();
  return std::clamp(left / ARM_SECONDS, 0.0, 1.0);
}

void PlayerBanner::freeze_drain(double fraction) {
  // Arming goes through press_primary and so depends on its conditions; if they do not hold, the
  // button stays unarmed and nothing is frozen.
  if (!_armed) press_primary();
  if (!_armed) return;
  // The timer of this program cannot pause: a frozen outline stops it and
  // keeps the time that was left, until the button is disarmed.
  _arm_timer->stop();
  // A fraction of 0.5 is kept as 1.0 second. The floor of 0.01 keeps a trace of the outline even
  // for a fraction of 0, since drain_fraction then gives 0.005 instead of 0.
  _frozen = std::max(0.01, ARM_SECONDS * std::clamp(fraction, 0.0, 1.0));
  _drain->update();
}

// Lists the right half of a rounded rectangle from the top centre clockwise to the bottom centre.
// Each corner gives 9 points, which with the two centres makes 20; the straight edges come from
// joining them. The radius should not exceed half the shorter side, or the arcs would overlap.
QList<QPointF> PlayerBanner::_half_outline(const QRectF& rect, double radius) {
  QList<QPointF> out;
  const double cx = rect.center().x();
  out << QPointF(cx, rect.top());
  const QPointF top_centre(rect.right() - radius, rect.top() + radius);
  const QPointF bottom_centre(rect.right() - radius, rect.bottom() - radius);
  for (int i = 0; i <= _ARC_STEPS; ++i) {
    // With y pointing down, -90 degrees is the top of the corner's circle and 0 its right side.
    // The second corner goes on from 0 to 90, its bottom.
    const double a = qDegreesToRadians(-90.0 + 90.0 * i / _ARC_STEPS);
    out << top_centre + QPointF(radius * std::cos(a), radius * std::sin(a));
  }
  for (int i = 0; i <= _ARC_STEPS; ++i) {
    const double a = qDegreesToRadians(90.0 * i / _ARC_STEPS);
    out << bottom_centre + QPointF(radius * std::cos(a), radius * std::sin(a));
  }
  out << QPointF(cx, rect.bottom());
  return out;
}

// Keeps the last part of a line, measured along its length. For (0,0), (10,0), (10,10) and a
// fraction of 0.25 the total is 20 and 15 is skipped: the first segment goes whole, the second is
// cut at t = 0.5, which leaves (10,5) and (10,10).
QList<QPointF> PlayerBanner::_tail(const QList<QPointF>& points, double fraction) {
  if (points.size() < 2) return {};
  double total = 0;
  for (int i = 1; i < points.size(); ++i) total += QLineF(points[i - 1], points[i]).length();
  const double skip = total * (1.0 - fraction);
  QList<QPointF> out;
  double run = 0;
  for (int i = 1; i < points.size(); ++i) {
    const double length = QLineF(points[i - 1], points[i]).length();
    if (run + length < skip) {
      run += length;
      continue;
    }
    // A corner of radius 0 repeats the same point, so a segment can have no length; t is then 0
    // instead of the result of dividing by zero.
    const double t = length > 0 ? std::clamp((skip - run) / length, 0.0, 1.0) : 0.0;
    out << points[i - 1] + (points[i] - points[i - 1]) * t;
    for (int j = i; j < points.size(); ++j) out << points[j];
    break;
  }
  if (out.size() < 2) return {};
  return out;
}

// Makes one line that runs down the left side and up the right, both ending at the same height. As
// the fraction falls, the gap opens at the top centre and the two ends sink towards the bottom
// centre. A fraction of 1 gives the whole outline, with 20 + 19 = 39 points.
QList<QPointF> PlayerBanner::drain_line(const QRectF& rect, double radius, double fraction) {
  if (fraction <= 0) return {};
  const QList<QPointF> kept = _tail(_half_outline(rect, radius), std::min(fraction, 1.0));
  if (kept.size() < 2) return {};
  const double cx = rect.center().x();
  QList<QPointF> out;
  // Mirrors each point about the vertical centre: with cx at 50, an x of 80 becomes 20.
  for (const QPointF& p : kept) out << QPointF(2 * cx - p.x(), p.y());
  // Back up the right side; the bottom point is already there.
  for (int i = int(kept.size()) - 2; i >= 0; --i) out << kept[i];
  return out;
}

QString PlayerBanner::key_suffix() const {
  // An empty cap text gives no suffix, so the tooltip does not end in empty brackets.
  const QString cap = Keybinds::cap_text(KEY_ACTION);
  return cap.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cap);
}

// Must run before paint_primary when the key or text size changes. paint_primary calls it as well,
// but not while the cap is hidden, so it would never notice that an empty text had been filled.
void PlayerBanner::refresh_cap() {
  _cap_label->set_text(Keybinds::cap_text(KEY_ACTION));
  _cap_label->update_minimum_size();
  _cap->set_size(_cap->combined_minimum_size());
  StyleBox box;
  box.bg_color = Qt::transparent;
  box.set_border(1, with_alpha(UiTokens::team_color(_team, QStringLiteral("dark")), 0.55));
  box.set_radius(4);
  box.set_content_margins(6, 0, 6, 0);
  _cap->set_style(box);
  const int px = UiTokens::font_px(BADGE_PX);
  _badge->set_custom_minimum_size(QSizeF(px, px));
}

void PlayerBanner::on_setting_changed(const QString& key) {
  if (key != KEY_ACTION) return;
  refresh_cap();
  // The key is named in the tooltips of an enabled button alone. A disabled "End turn" carries a
  // different tooltip, which must stay as it is.
  if (!_primary->is_disabled()) {
    if (_primary->text() == READY_TEXT) _primary->set_tooltip_text(READY_TIP + key_suffix());
    if (_primary->text() == END_TURN_TEXT) _primary->set_tooltip_text(END_TURN_TIP + key_suffix());
  }
  paint_primary();
}

void PlayerBanner::paint_primary() {
  const QColor pale = UiTokens::team_color(_team, QStringLiteral("pale"));
  const QColor dark = UiTokens::team_color(_team, QStringLiteral("dark"));
  const bool cap_on = key_cap_shown();
  _cap->set_visible(cap_on);
  if (cap_on) {
    refresh_cap();
    _cap_label->set_font_color(dark);
  }
  // Room for the cap is added to the right margin. With a cap 24 wide and a padding of 20 the
  // margin is 20 + 24 + 10 = 54.
  const qreal cap_room = cap_on ? _cap->combined_minimum_size().width() + _CAP_GAP : 0.0;

  StyleBox normal = StyleBox::flat(pale, _primary_radius);
  normal.border[3] = PRIMARY_BAND;
  normal.border_color = PRIMARY_BAND_COLOR;
  // The band is drawn below the button's own rectangle by the amount it is thick, so it takes no
  // height from the text.
  normal.expand[3] = PRIMARY_BAND;
  normal.set_content_margins(_primary_pad_x, PRIMARY_PAD_Y, _primary_pad_x + cap_room, PRIMARY_PAD_Y);
  StyleBox hover = normal;
  hover.bg_color = Qt::white;
  StyleBox disabled = StyleBox::flat(UiTokens::team_color(_team, QStringLiteral("deep")), _primary_radius);
  disabled.set_border(UiTokens::BORDER, UiTokens::team_color(_team, QStringLiteral("edge")));
  // No cap room here, because key_cap_shown is false for a disabled button.
  disabled.set_content_margins(_primary_pad_x, PRIMARY_PAD_Y, _primary_pad_x, PRIMARY_PAD_Y);
  restyle(_primary, Button::STATE_NORMAL, normal);
  restyle(_primary, Button::STATE_PRESSED, normal);
  restyle(_primary, Button::STATE_HOVER, hover);
  restyle(_primary, Button::STATE_HOVER_PRESSED, normal);
  restyle(_primary, Button::STATE_DISABLED, disabled);
  for (Button::State s :
       {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _primary->set_font_color(s, dark);
  _primary->set_font_color(Button::STATE_DISABLED,
                           with_alpha(UiTokens::team_color(_team, QStringLiteral("light")), 0.75));
  _primary->set_cursor_shape(_primary->is_disabled() ? Qt::ArrowCursor : Qt::PointingHandCursor);

  // Bound to the enabled state as well, so the count goes away when the game is off air although
  // _can_act may still be above 0.
  const bool badge_on = _battle && _my_turn && !_primary->is_disabled() && _can_act > 0;
  _badge->set_visible(badge_on);
  if (badge_on) {
    _badge->set_style(UiTokens::circle_style(UiTokens::GOLD, dark));
    _badge_label->set_text(QString::number(_can_act));
  }
  _primary->update_minimum_size();
  _primary->update();
  _drain->update();
  // The changed margins and text can give the button a new size later, so the parts are placed
  // after that. The resized signal alone would not do: a cap or badge can appear without the size
  // changing.
  FrameClock::instance().defer_once(this, "place_primary_parts", [this] { place_primary_parts(); });
}

void PlayerBanner::place_primary_parts() {
  const QSizeF s = _primary->size();
  if (_cap->isVisible()) {
    const QSizeF cap = _cap->combined_minimum_size();
    _cap->set_size(cap);
    // Sits inside the right padding. On a button 140 wide with a cap of 24 it starts at 140 - 20 -
    // 24 = 96, which is 10 past the text's right limit of 86.
    _cap->set_position(QPointF(s.width() - _primary_pad_x - cap.width(), std::round((s.height() - cap.height()) / 2)));
  }
  if (_badge->isVisible()) {
    const qreal h = UiTokens::font_px(BADGE_PX);
    // At least as wide as it is high, so one digit sits in a circle; a longer number widens it.
    const qreal w = std::max(h, _badge_label->combined_minimum_size().width() + 8);
    _badge->set_size(QSizeF(w, h));
    // The badge is centred near the top right corner and hangs over it. On a button 140 wide the
    // centre is (136, 3), so a badge of 22 by 22 starts at (125, -8).
    const QPointF centre(s.width() - BADGE_INSET.x(), BADGE_INSET.y());
    _badge->set_position(QPointF(std::round(centre.x() - w / 2), std::round(centre.y() - h / 2)));
  }
}

void PlayerBanner::paint_pass() {
  const QColor pale = UiTokens::team_color(_team, QStringLiteral("pale"));
  StyleBox normal;
  normal.bg_color = Qt::transparent;
  normal.set_border(UiTokens::BORDER, pale);
  normal.set_radius(_small_radius);
  normal.set_content_margins(_small_pad_x, SMALL_PAD_Y, _small_pad_x, SMALL_PAD_Y);
  StyleBox hover = normal;
  hover.bg_color = with_alpha(pale, 0.14);
  // Copied from the normal look with just the border colour changed, so the button keeps its size
  // when it is switched on or off.
  StyleBox disabled = normal;
  disabled.border_color = with_alpha(pale, SMALL_DISABLED_ALPHA);
  restyle(_pass, Button::STATE_NORMAL, normal);
  restyle(_pass, Button::STATE_HOVER, hover);
  restyle(_pass, Button::STATE_PRESSED, hover);
  restyle(_pass, Button::STATE_HOVER_PRESSED, hover);
  restyle(_pass, Button::STATE_DISABLED, disabled);
  for (Button::State s :
       {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _pass->set_font_color(s, pale);
  _pass->set_font_color(Button::STATE_DISABLED, with_alpha(pale, SMALL_DISABLED_ALPHA));
  _pass->set_cursor_shape(_pass->is_disabled() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  _pass->update();
}

// Hands the two buttons to another container, once; a null host or a second call changes nothing.
// They remain the same objects, so their signals stay connected and bind_actions goes on updating
// them. The banner keeps plain pointers to them, so they must exist for as long as it uses them.
void PlayerBanner::move_actions_to(Control* host, const ActionsLook& look) {
  if (_moved_actions || !host) return;
  _moved_actions = true;
  const double height = look.height;
  _primary_pad_x = int(look.primary_pad);
  _small_pad_x = int(look.small_pad);
  _primary_radius = int(look.radius);
  _small_radius = _primary_radius;
  // Set before the repaint below, which then hides the key cap and drops the room kept for it.
  _cap_hidden = true;
  for (Button* b : {_pass, _primary}) {
    _row->remove_child(b);
    host->add_child(b);
    b->set_custom_minimum_size(QSizeF(0, height));
    b->set_v_size_flags(SIZE_SHRINK_CENTER);
  }
  _pass->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(_pass, int(look.small_font));
  UiTokens::set_font(_primary, int(look.primary_font));
  paint_primary();
  paint_pass();
}

// ---- Read-back ------------------------------------------------------------------------------

bool PlayerBanner::primary_enabled() const { return !_primary->is_disabled(); }
QString PlayerBanner::primary_text() const { return _primary->text(); }
QString PlayerBanner::primary_tooltip() const { return _primary->tooltip_text(); }
bool PlayerBanner::pass_enabled() const { return !_pass->is_disabled(); }
QString PlayerBanner::pass_text() const { return _pass->text(); }
QString PlayerBanner::pass_tooltip() const { return _pass->tooltip_text(); }
QString PlayerBanner::key_cap_text() const { return _cap_label->text(); }
// Tells whether the cap should be shown, not whether it is visible now: paint_primary asks this to
// decide.
bool PlayerBanner::key_cap_shown() const {
  return !_primary->is_disabled() && !_cap_label->text().isEmpty() && !_cap_hidden;
}
bool PlayerBanner::badge_shown() const { return _badge->isVisible(); }
// The label keeps its last number while the badge is hidden, so an empty text is returned instead
// of an outdated count.
QString PlayerBanner::badge_text() const { return _badge->isVisible() ? _badge_label->text() : QString(); }
