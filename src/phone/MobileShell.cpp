/*
 * Builds the phone layout once in setup and places it in a frame of fixed height, which
 * layout_pass scales to the shell's real height; the width in frame units follows from the
 * screen's shape. Parts inside the frame are placed in frame units, while the board layout and the
 * log host lie outside it and get scaled coordinates. Places that depend on content widths wait
 * for a deferred pass. The coach's column is a Room of four numbers: a tween moves the current
 * room to the wanted one and runs the layout at each step, so board, drawer, plate and tab move
 * together. The rectangle queries turn frame units into scene coordinates for callers.
 */
#include "phone/MobileShell.h"

#include <QEasingCurve>
#include <algorithm>

#include "core/FrameClock.h"
#include "engine/Named.h"
#include "engine/Tween.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/FramedAvatar.h"
#include "panels/PlayerBanner.h"
#include "phone/MobileDrawer.h"
#include "phone/MobilePlate.h"
#include "phone/MobileReachToggle.h"
#include "phone/MobileStatus.h"
#include "phone/MobileStatusTab.h"
#include "phone/MobileTargetPill.h"
#include "phone/MobileTopBar.h"

namespace {

// A holder that lets every touch fall through to what lies under it.
Control* holder(const QString& name, Control* parent) {
  auto* made = named(new Control(), name, parent);
  made->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  return made;
}

// The avatar side in whole frame units.
int avatar_side() { return int(std::lround(MobileShell::mpx(MobileShell::AVATAR))); }

// The tolerance absorbs rounding in recomputed lengths, so set_coach_room does not take such a
// difference for a new room and start another glide.
bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

// Takes four edges, not a size. Edges that cross give an empty rectangle at left and top: left 100
// and right 80 make a width of 0 at x = 100, never a negative one.
QRectF clamp_size(double left, double top, double right, double bottom) {
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

}  // namespace

MobileShell::MobileShell(QGraphicsItem* parent) : Control(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

MobileShell::~MobileShell() {
  // The tween's steps call back into this shell, so a running glide must stop before the shell
  // goes.
  if (_room_tween) _room_tween->kill();
}

// ---- Building ---------------------------------------------------------------------

void MobileShell::setup(Control* layout, PlayerBanner* banner) {
  // A second call changes nothing: the first layout and banner stay bound, and no part is built
  // twice.
  if (_set_up) return;
  _layout = layout;
  _banner = banner;

  _frame = holder(FRAME, this);

  // Drawer: a holder at the left edge, the drawer inside it hidden until
  // its first binding.
  _drawer = holder(DRAWER, _frame);
  _drawer->set_position({0, mpx(DRAWER_TOP)});
  _drawer->set_size({mpx(DRAWER_W), mpx(DRAWER_H)});
  _drawer_view = named(new MobileDrawer(), DRAWER_VIEW, _drawer);
  _drawer_view->set_visible(false);

  // Status tab: a strip flush with the right edge.
  _status_tab = named(new MobileStatusTab(), STATUS_TAB, _frame);
  // The same object under its base type. Layout and hit tests go through the node pointer, binding
  // through the typed one; the other pairs below work alike.
  _status_tab_node = _status_tab;
  _status_tab_node->set_anchors(1, 0, 1, 0);
  // Both horizontal anchors sit on the right edge, so offsets count from there and a negative one
  // points into the frame.
  _status_tab_node->set_offsets(-mpx(TAB_HIT_W), mpx(TAB_TOP), 0, mpx(TAB_TOP + TAB_H));

  // Top: the bar across the frame, the opponent plate in its right end and
  // the opponent avatar hanging below it.
  _top_bar = named(new MobileTopBar(), TOP_BAR, _frame);
  _top_bar_node = _top_bar;
  _top_bar_node->set_anchors(0, 0, 1, 0);
  _top_bar_node->set_offsets(0, 0, 0, mpx(BAR_H));

  _opponent_plate = named(new MobilePlate(MobilePlate::SIDE_OPPONENT), OPPONENT, _frame);
  _opponent_node = _opponent_plate;
  _opponent_node->set_anchors(1, 0, 1, 0);
  _opponent_node->set_offsets(0, 0, 0, mpx(BAR_H));
  // Left and right offsets are equal, so the width comes from the content and grows to the left,
  // away from the frame's edge.
  _opponent_node->set_grow_direction(GROW_BEGIN, GROW_END);

  // Both avatars show their tooltips but act on no press; they take the
  // press all the same, so that the board cell under them never gets it (a
  // tap on the opponent's face must not attack the castle behind it).
  const int side = avatar_side();
  _opponent_avatar = named(new FramedAvatar(), OPPONENT_AVATAR, _frame);
  _opponent_avatar->set_side(side);
  _opponent_avatar->set_mouse_filter(MOUSE_FILTER_STOP);
  _opponent_avatar->set_anchors(1, 0, 1, 0);
  _opponent_avatar->set_offsets(-mpx(OPP_AVATAR_AT.x()) - side, mpx(OPP_AVATAR_AT.y()), -mpx(OPP_AVATAR_AT.x()),
                                mpx(OPP_AVATAR_AT.y()) + side);

  // Bottom: the player's plate and avatar, the move pill's slot, the action row.
  _plate = named(new MobilePlate(MobilePlate::SIDE_YOU), PLATE, _frame);
  _plate_node = _plate;
  _plate_node->set_anchors(0, 1, 0, 1);
  // Anchored to the bottom edge: the larger distance from it is the top offset, hence PLATE_BOTTOM
  // + PLATE_H first.
  _plate_node->set_offsets(mpx(PLATE_LEFT), -mpx(PLATE_BOTTOM + PLATE_H), mpx(PLATE_LEFT), -mpx(PLATE_BOTTOM));

  _avatar = named(new FramedAvatar(), AVATAR_NODE, _frame);
  _avatar->set_side(side);
  _avatar->set_mouse_filter(MOUSE_FILTER_STOP);
  _avatar->set_anchors(0, 1, 0, 1);
  _avatar->set_offsets(mpx(YOU_AVATAR_AT.x()), -mpx(YOU_AVATAR_AT.y()) - side, mpx(YOU_AVATAR_AT.x()) + side,
                       -mpx(YOU_AVATAR_AT.y()));

  _target_slot = holder(TARGET_SLOT, _frame);
  _target_pill = named(new MobileTargetPill(), QStringLiteral("TargetPill"), _target_slot);
  _target_pill->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _target_pill->show_pill(false);

  _actions = named(new HBoxContainer(), ACTIONS, _frame);
  _actions->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _actions->set_alignment(BoxContainer::ALIGNMENT_END);
  _actions->set_separation(std::lround(mpx(ACTIONS_GAP)));
  _actions->set_anchors(1, 1, 1, 1);
  // All four anchors sit in the bottom-right corner, so the row keeps its right end there and
  // grows left and up as its buttons need room.
  _actions->set_offsets(-mpx(EDGE), -mpx(EDGE + ACTIONS_H), -mpx(EDGE), -mpx(EDGE));
  _actions->set_grow_direction(GROW_BEGIN, GROW_BEGIN);

  // The banner is optional. With one, its action buttons move into this row, with lengths and font
  // sizes turned from mock values into frame ones.
  if (_banner) {
    PlayerBanner::ActionsLook look;
    look.height = mpx(ACTION_LOOK.height);
    look.primary_pad = mpx(ACTION_LOOK.primary_pad);
    look.small_pad = mpx(ACTION_LOOK.small_pad);
    look.radius = mpx(ACTION_LOOK.radius);
    look.primary_font = font_base(ACTION_LOOK.primary_font);
    look.small_font = font_base(ACTION_LOOK.small_font);
    _banner->move_actions_to(_actions, look);
  }

  _reach_toggle = named(new MobileReachToggle(), REACH_TOGGLE, _frame);
  _reach_toggle->set_visible(false);
  _reach_node = _reach_toggle;

  _status = named(new MobileStatus(), STATUS, _frame);
  _status->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _status_node = _status;

  // The parts' presses become the shell's own signals.
  connect(_top_bar, &MobileTopBar::menu_pressed, this, &MobileShell::menu_pressed);
  connect(_target_pill, &MobileTargetPill::cancel_pressed, this, &MobileShell::pill_cancelled);
  connect(_status_tab, &MobileStatusTab::pressed, this, &MobileShell::status_tab_pressed);
  connect(_status, &MobileStatus::discard_pressed, this, &MobileShell::status_discard);
  connect(_status, &MobileStatus::full_log_pressed, this, &MobileShell::status_full_log);
  connect(_reach_toggle, &MobileReachToggle::pressed, this, &MobileShell::reach_pressed);

  // A child of the shell and not of the frame, so it does not inherit the frame's scale;
  // place_log_host sets it.
  _log_host = holder(LOG_HOST, this);

  // The slot and the bar's row limit follow the plates and the action row.
  for (Control* part : {_plate_node, _opponent_node, static_cast<Control*>(_actions)})
    connect(part, &Control::resized, this, &MobileShell::queue_deferred);

  // Must be set before the first pass, since layout_pass returns at once while it is false.
  _set_up = true;
  layout_pass();
}

// ---- Layout -------------------------------------------------------------------------

void MobileShell::resized_event() { layout_pass(); }

// Uses the scale of the last layout pass. If FRAME_HEIGHT were 1000, a shell of 2000 x 500 would
// have scale 0.5 and a frame of 4000 x 1000. Empty when there is no positive scale, which also
// avoids dividing by zero.
QSizeF MobileShell::frame_size() const {
  if (_frame_scale <= 0) return {};
  return {size().width() / _frame_scale, size().height() / _frame_scale};
}

// The scale comes first because frame_size, and through it each placement below, divides by it.
// Before setup, or without a height, nothing is placed; the next resize tries again.
void MobileShell::layout_pass() {
  if (!_set_up || size().height() <= 0) return;
  _frame_scale = size().height() / FRAME_HEIGHT;
  _frame->set_position({0, 0});
  _frame->set_uniform_scale(_frame_scale);
  _frame->set_size(frame_size());

  place_room_effects();

  if (_layout) {
    const QRectF room = board_room();
    // The layout is not inside the scaled frame, so the room is multiplied by the scale and moved
    // by the shell's own position.
    const QPointF at = pos() + room.topLeft() * _frame_scale;
    _layout->set_anchors(0, 0, 0, 0);
    _layout->set_offsets(at.x(), at.y(), at.x() + room.width() * _frame_scale, at.y() + room.height() * _frame_scale);
  }

  place_log_host();
  place_reach();
  // The plates and the action row take their widths from their content, so what depends on their
  // edges is placed later.
  queue_deferred();
}

// Slides from the left column's edge at tuck 0 to DRAWER_TUCK beyond the frame's left edge at tuck
// 1. With left 200, DRAWER_TUCK 100 and tuck 0.5 the drawer stands at 200 - 300 * 0.5 = 50 mock
// px.
double MobileShell::drawer_x(const Room& room) const { return mpx(room.left + (-DRAWER_TUCK - room.left) * room.tuck); }

// Moves the parts that make way for the coach's column, reading the current room and not the
// wanted one, so they are right at each step of a glide.
void MobileShell::place_room_effects() {
  const Room& r = _room_now;
  _drawer->set_position({drawer_x(r), mpx(DRAWER_TOP)});
  // Hides the holder only once fully tucked, so the drawer stays in sight while it slides. The
  // view's own visibility belongs to the bind methods.
  _drawer->set_visible(r.tuck < 1);
  // Worked out again on each pass because it depends on the frame's width, which a resize can
  // change.
  _drawer_room = big_room_for(_coach_side, _coach_width);
  _drawer_view->set_big_room(_drawer_room);

  const double left = mpx(PLATE_LEFT + r.left);
  // The plate's width comes from its content (it grows to the right).
  _plate_node->set_offset(SIDE_LEFT, left);
  _plate_node->set_offset(SIDE_RIGHT, left);
  const double avatar_left = mpx(YOU_AVATAR_AT.x() + r.left);
  _avatar->set_offset(SIDE_LEFT, avatar_left);
  _avatar->set_offset(SIDE_RIGHT, avatar_left + avatar_side());
  // The status tab stands against a right column's edge, so the column never
  // hides it: it slides left with the column as the plate slides right with
  // a left one.
  _status_tab_node->set_offset(SIDE_LEFT, -mpx(r.right + TAB_HIT_W));
  _status_tab_node->set_offset(SIDE_RIGHT, -mpx(r.right));
}

// Beside a right column the drawer's big form keeps clear of the column and
// of the status tab standing against it.
double MobileShell::big_room_for(const QString& side, double width) const {
  // The division by MOCK brings the frame's width into mock px, the unit of the other terms.
  // Without a right column the answer is 0.
  return side == COACH_RIGHT ? frame_size().width() / MOCK - width - TAB_HIT_W : 0.0;
}

// The space left for the board in frame units: below the bar or the coach's top, right of the
// drawer or the left column, above the action row and left of any right column. At the right, a
// column of 300 with a gap of 10 and a tab face of 20 takes 310 + 20 = 330 mock px. The face's
// share is limited by the column's width, so it grows from 0 as the column glides in and the edge
// does not jump by a whole face.
QRectF MobileShell::room_rect(const Room& r) const {
  const QSizeF fs = frame_size();
  const double top = mpx(std::max(BAR_H, r.top));
  // Whichever reaches further wins: normally the drawer's right edge, and the column's edge plus
  // its gap once the drawer has tucked away far enough.
  const double left = std::max(drawer_x(r) + mpx(DRAWER_W), mpx(r.left + BOARD_GAP));
  const double bottom = fs.height() - mpx(EDGE + ACTIONS_H + BOARD_GAP);
  // A right column brings the status tab's face in with it: the board keeps
  // its gap from the face, as it does from the column.
  const double right = fs.width() - mpx(std::max(EDGE, r.right + BOARD_GAP) + std::min(r.right, TAB_FACE_W));
  return clamp_size(left, top, right, bottom);
}

// The largest rectangle of the board's ratio, centred in the room. Width is tried first: for a
// ratio of 2 in a room of 300 x 100 the height would be 150, so height is cut to 100, width
// becomes 200 and 50 stays free on each side. An empty room comes back unchanged, which keeps its
// position.
QRectF MobileShell::board_in(const QRectF& room) {
  if (room.width() <= 0 || room.height() <= 0) return room;
  double w = room.width();
  double h = w / BOARD_RATIO;
  if (h > room.height()) {
    h = room.height();
    w = h * BOARD_RATIO;
  }
  return {room.center().x() - w / 2, room.center().y() - h / 2, w, h};
}

// Follows the current room, so during a glide the answer changes from step to step.
QRectF MobileShell::board_room() const {
  if (!_set_up) return {};
  return room_rect(_room_now);
}

QRectF MobileShell::board_rect() const { return board_in(board_room()); }

void MobileShell::place_log_host() {
  _log_host->set_uniform_scale(_frame_scale);
  _log_host->set_size({mpx(LOG_W), FRAME_HEIGHT});
  // The position is in the shell's units, so the scaled width is subtracted; this puts the host
  // flush with the right edge.
  _log_host->set_position({size().width() - mpx(LOG_W) * _frame_scale, 0});
}

// Sets the toggle from its bottom-right corner. It needs the toggle's present width, which is why
// bind_reach calls it again after binding.
void MobileShell::place_reach() {
  const QRectF board = board_rect();
  const QSizeF fs = frame_size();
  const double w = _reach_toggle->toggle_width();
  const double h = mpx(REACH_H);
  // Takes the board's right edge or the left edge of the status tab's touch area, whichever is
  // further left, so the toggle and the tab do not compete for a tap.
  const double right = std::min(board.right(), fs.width() - mpx(_room_now.right + TAB_HIT_W)) - mpx(REACH_GAP);
  // The board's bottom lane runs close to its lower edge, so the toggle sits
  // as low as the action row lets it (the gap above that row), not inside
  // the board's corner: the cells of that lane stay clear at their centres.
  const double bottom = fs.height() - mpx(EDGE + ACTIONS_H + REACH_GAP);
  _reach_node->set_anchors(0, 0, 0, 0);
  _reach_node->set_offsets(right - w, bottom - h, right, bottom);
}

// Several requests before the deferred call runs make a single placement. A binding can resize
// both plates and the row, and the slot is then placed once, from the final sizes.
void MobileShell::queue_deferred() {
  if (_deferred_queued) return;
  _deferred_queued = true;
  FrameClock::instance().defer(this, [this] {
    // Cleared before placing, so a resize caused by the placement itself can queue another round.
    _deferred_queued = false;
    place_deferred();
  });
}

// Stretches the pill's slot between the plate and the action row, and ends the top bar's row where
// the opponent's plate begins. Both depend on content widths, so this runs through queue_deferred.
void MobileShell::place_deferred() {
  if (!_set_up) return;
  const QSizeF fs = frame_size();
  const QRectF plate = _plate_node->rect_in_parent();
  const QRectF actions = _actions->rect_in_parent();
  const double left = plate.right() + mpx(ACTIONS_GAP);
  const double right = actions.left() - mpx(ACTIONS_GAP);
  _target_slot->set_anchors(0, 0, 0, 0);
  // Where the plate and the row leave no space between them, the right edge is held at the left
  // one and the slot gets width 0.
  _target_slot->set_offsets(left, fs.height() - mpx(EDGE + ACTIONS_H), std::max(left, right), fs.height() - mpx(EDGE));
  _top_bar->set_row_limit(_opponent_node->rect_in_parent().left());
}

// ---- Binding ------------------------------------------------------------------------

void MobileShell::bind_state(const MatchStateView& state, const QString& viewer) {
  // Kept even before setup, because open_status binds the status panel from this copy.
  _state = state;
  _viewer = viewer;
  const QString opponent = Team::other(viewer);
  const auto show_seat = [&state](FramedAvatar* avatar, const QString& team, bool flip) {
    const MatchSeatView seat = state.seat(team);
    const QString frame = seat.frame();
    // A seat without a frame passes an invalid QVariant rather than an empty string, so the avatar
    // can tell that none was chosen.
    avatar->show_avatar(seat.avatar(), frame.isEmpty() ? QVariant() : QVariant(frame), team, flip);
    avatar->set_tooltip_text(PlayerBanner::name_of(state, team));
  };
  if (!_set_up) return;
  _top_bar->bind_state(state, viewer);
  _opponent_plate->bind_state(state, opponent);
  _plate->bind_state(state, viewer);
  show_seat(_avatar, viewer, false);
  show_seat(_opponent_avatar, opponent, true);
  _status_tab->bind_logs(state.battle_logs());
  // A closed panel is left alone; open_status gives it the latest state.
  if (_status->is_open()) _status->bind_state(state, viewer);
  // New names or figures can change the plates' widths, and with them the pill's slot and the
  // bar's limit.
  queue_deferred();
}

// Shows the battle drawer. In any other phase it falls back to the hand drawer, small and with no
// card shown or armed, whatever the other arguments say.
void MobileShell::bind_drawer(const MatchStateView& state, const QString& viewer, const QString& picked_id, bool big,
                              bool move_armed, bool attack_armed, bool targets) {
  if (!_set_up) return;
  if (state.phase() != MatchStateView::BATTLE) {
    bind_hand_drawer(state, viewer, {}, {}, false);
    return;
  }
  _drawer_view->set_visible(true);
  _drawer_view->set_big(big);
  _drawer_view->bind(state, viewer, picked_id, move_armed, attack_armed, targets);
  // Comes after both the form and the content are set, as the holder copies the view's resulting
  // size.
  size_drawer_holder();
}

void MobileShell::bind_hand_drawer(const MatchStateView& state, const QString& viewer, const QString& shown_type,
                                   const QString& armed_type, bool big) {
  if (!_set_up) return;
  _drawer_view->set_visible(true);
  _drawer_view->set_big(big);
  _drawer_view->bind_hand(state, viewer, shown_type, armed_type);
  size_drawer_holder();
}

void MobileShell::bind_target_pill(bool on, const QString& title) {
  // The pill is null until setup, so an earlier call does nothing.
  if (_target_pill) _target_pill->show_pill(on, title);
}

void MobileShell::shrink_drawer() {
  if (!_set_up) return;
  _drawer_view->set_big(false);
  size_drawer_holder();
}

// A hidden drawer does not count as big, even if its view still has the big form.
bool MobileShell::drawer_big() const { return _set_up && _drawer_view->isVisible() && _drawer_view->is_big(); }

void MobileShell::size_drawer_holder() { _drawer->set_size(_drawer_view->size()); }

void MobileShell::bind_reach(bool listed, bool on) {
  if (!_set_up) return;
  _reach_toggle->bind(listed, on);
  // Binding may have changed the toggle's size, so its corner must be set again.
  place_reach();
}

void MobileShell::open_status() {
  if (!_set_up) return;
  // Bound before opening, since bind_state skips a closed panel and its content may be old.
  _status->bind_state(_state, _viewer);
  _status->open();
}

void MobileShell::close_status() {
  if (_set_up) _status->close();
}

bool MobileShell::status_open() const { return _set_up && _status->is_open(); }

// ---- Hit tests ----------------------------------------------------------------------

QRectF MobileShell::drawer_hit_rect() const {
  // An empty rectangle contains no point, so callers can test against it without asking first
  // whether the drawer shows.
  if (!_set_up || !_drawer_view->isVisible()) return {};
  return _drawer_view->hit_global_rect();
}

// Tells whether a scene point falls on the board's area and not on something above it. The open
// status panel rules out every point; the drawer, status tab, reach toggle and opponent's avatar
// rule out just their own rectangles.
bool MobileShell::board_point(const QPointF& at) const {
  if (!_layout || !_layout->global_rect().contains(at)) return false;
  if (status_open()) return false;
  if (drawer_hit_rect().contains(at)) return false;
  for (const Control* part : {static_cast<const Control*>(_status_tab_node), static_cast<const Control*>(_reach_node),
                              static_cast<const Control*>(_opponent_avatar)}) {
    if (part && part->isVisible() && part->global_rect().contains(at)) return false;
  }
  return true;
}

// Returns true only when the press has shrunk a big drawer. A press on the drawer or outside the
// layout leaves it big and returns false.
bool MobileShell::press_outside_drawer(const QPointF& at) {
  if (!drawer_big() || !_layout) return false;
  if (drawer_hit_rect().contains(at)) return false;
  if (!_layout->global_rect().contains(at)) return false;
  // A press on the reach toggle keeps its own meaning, so the drawer stays big and the opponent's
  // reach can be switched beside it.
  if (_reach_node->isVisible() && _reach_node->global_rect().contains(at)) return false;
  shrink_drawer();
  return true;
}

// ---- Scales and rectangles ----------------------------------------------------------

double MobileShell::panel_scale() const {
  const double h = size().height();
  return h > 0 ? h / MOCK_HEIGHT * PANEL_MOCK : 0.0;
}

// The scale at which a popover tile measures TOUCH mock px on screen. With a shell twice
// MOCK_HEIGHT high, TOUCH 40 and POPOVER_TILE 80 it is 40 * 2 / 80 = 1.
double MobileShell::popover_min_scale() const {
  const double h = size().height();
  return h > 0 ? TOUCH * h / MOCK_HEIGHT / POPOVER_TILE : 0.0;
}

double MobileShell::panel_margin() const {
  const double h = size().height();
  return h > 0 ? PANEL_MARGIN * h / MOCK_HEIGHT : 0.0;
}

QRectF MobileShell::to_screen(const QRectF& r) const {
  // A frame too narrow or too low for a rectangle's margins leaves it empty;
  // it still stays on the frame, so nothing fitted into it lands off screen.
  const QSizeF fs = frame_size();
  // std::clamp needs its upper bound not to be below the lower one, so a negative limit is raised
  // to 0.
  const auto clamp = [](double v, double hi) { return std::clamp(v, 0.0, std::max(0.0, hi)); };
  const double left = clamp(r.left(), fs.width());
  const double top = clamp(r.top(), fs.height());
  // The right edge is clamped to the frame and then held at or beyond the left one: in a frame
  // 1000 wide, 900 to 1200 becomes 900 to 1000.
  const double right = std::max(left, clamp(r.right(), fs.width()));
  const double bottom = std::max(top, clamp(r.bottom(), fs.height()));
  const QPointF origin = scenePos();
  return {origin + QPointF(left, top) * _frame_scale, QSizeF(right - left, bottom - top) * _frame_scale};
}

// The area between drawer, top bar, opponent's avatar and action row. It is built from fixed
// lengths and not from the current room, so an overlay does not move when a coach column comes in.
QRectF MobileShell::overlay_rect() const {
  if (!_set_up || size().height() <= 0) return {};
  const QSizeF fs = frame_size();
  return to_screen(clamp_size(mpx(DRAWER_W + OVERLAY_GAP), mpx(BAR_H + OVERLAY_GAP),
                              fs.width() - mpx(OPP_AVATAR_AT.x() + AVATAR + OVERLAY_GAP),
                              fs.height() - mpx(EDGE + ACTIONS_H + OVERLAY_GAP)));
}

// The whole strip from the action row's top edge down to the shell's bottom, across the full
// width, in scene coordinates.
QRectF MobileShell::bottom_global_rect() const {
  if (!_set_up || size().height() <= 0) return {};
  const double top = (FRAME_HEIGHT - mpx(EDGE + ACTIONS_H)) * _frame_scale;
  const QPointF origin = scenePos();
  return {origin.x(), origin.y() + top, size().width(), std::max(0.0, size().height() - top)};
}

QRectF MobileShell::top_bar_global_rect() const {
  if (!_set_up || size().height() <= 0) return {};
  return _top_bar_node->global_rect();
}

// The scene rectangles of the controls around the board, for dimming. Hidden parts are left out,
// and the avatars are trimmed where they would overlap the bar or the bottom strip.
QList<QRectF> MobileShell::reveal_dim_rects() const {
  if (!_set_up || size().height() <= 0) return {};
  const QRectF bar = top_bar_global_rect();
  const QRectF bottom = bottom_global_rect();
  QList<QRectF> out{bar, bottom};
  if (_drawer_view->isVisible()) out << _drawer_view->panel_global_rect() << _drawer_view->tab_global_rect();
  if (_status_tab_node->isVisible()) {
    const QRectF tab = _status_tab_node->global_rect();
    // The tab's touch area is wider than its face, so only the face at its right end is listed;
    // the rest would dim a strip of the board.
    const double face = mpx(TAB_FACE_W) * _frame_scale;
    out << QRectF(tab.right() - face, tab.top(), face, tab.height());
  }
  if (_opponent_avatar->isVisible()) {
    QRectF a = _opponent_avatar->global_rect();
    // The part under the bar is already covered by the bar's rectangle, and dimming it twice would
    // make it darker. An avatar with nothing left over is skipped.
    a.setTop(std::max(a.top(), bar.bottom()));
    if (a.height() > 0 && a.width() > 0) out << a;
  }
  if (_avatar->isVisible()) {
    QRectF a = _avatar->global_rect();
    a.setBottom(std::min(a.bottom(), bottom.top()));
    if (a.height() > 0 && a.width() > 0) out << a;
  }
  return out;
}

// ---- The coach ------------------------------------------------------------------------

void MobileShell::set_coach_room(const QString& side_in, double width_in, bool tuck_in, double top) {
  QString side = side_in;
  double width = width_in;
  // Any other side means no column. The width is dropped too, so two such requests with different
  // widths count as equal below.
  if (side != COACH_LEFT && side != COACH_RIGHT) {
    side.clear();
    width = 0;
  }
  // The drawer tucks away for a left column only; a right one leaves it where it is.
  const bool tuck = tuck_in && side == COACH_LEFT;
  // Repeating the same request returns here, so a running glide goes on undisturbed.
  if (side == _coach_side && near(width, _coach_width) && tuck == _coach_tuck && near(top, _coach_top)) return;
  _coach_side = side;
  _coach_width = width;
  _coach_tuck = tuck;
  _coach_top = top;
  // The drawer's big form keeps clear of a right column at once, not only
  // once the room has glided there.
  _drawer_room = big_room_for(side, width);
  _room_to = Room{side == COACH_LEFT ? width : 0.0, side == COACH_RIGHT ? width : 0.0, tuck ? 1.0 : 0.0, top};

  // The old glide stops where it is. The new one starts from that half-way room, so a change of
  // mind causes no jump.
  if (_room_tween) _room_tween->kill();
  _room_tween = nullptr;

  const bool same = near(_room_to.left, _room_now.left) && near(_room_to.right, _room_now.right) &&
                    near(_room_to.tuck, _room_now.tuck) && near(_room_to.top, _room_now.top);
  // Outside a scene, or with nothing to move, the room is taken at once. The layout pass still
  // runs, because the drawer's big room may have changed.
  if (!scene() || same) {
    _room_now = _room_to;
    layout_pass();
    return;
  }
  _room_from = _room_now;
  Tween* tween = Tween::create(this);
  tween->tween_method([this](const QVariant& v) { step_room(v.toDouble()); }, 0.0, 1.0, ROOM_S)
      .ease(QEasingCurve::OutCubic);
  _room_tween = tween;
}

// One progress value moves all four numbers. Going from a left column of 200 to a right one of
// 300, p = 0.5 gives left 100 and right 150, so one leaves while the other enters.
void MobileShell::step_room(double p) {
  const auto blend = [p](double a, double b) { return a + (b - a) * p; };
  _room_now = Room{blend(_room_from.left, _room_to.left), blend(_room_from.right, _room_to.right),
                   blend(_room_from.tuck, _room_to.tuck), blend(_room_from.top, _room_to.top)};
  layout_pass();
}

// True also before the first glide and after a jump, when there is no tween.
bool MobileShell::room_settled() const { return !_room_tween || !_room_tween->is_running(); }

// The column's scene rectangle. An empty side or a negative width stands for the one last
// requested, so during a glide this is already the final place, not the current one.
QRectF MobileShell::coach_rect(const QString& side_in, double width_in) const {
  const QString side = side_in.isEmpty() ? _coach_side : side_in;
  const double width = width_in < 0 ? _coach_width : width_in;
  if (!_set_up || size().height() <= 0) return {};
  const QSizeF fs = frame_size();
  if (side == COACH_LEFT)
    return to_screen(clamp_size(0, mpx(COACH_LEFT_TOP), mpx(width), fs.height() - mpx(COACH_LEFT_BOTTOM)));
  if (side == COACH_RIGHT)
    return to_screen(
        clamp_size(fs.width() - mpx(width), mpx(COACH_RIGHT_TOP), fs.width(), fs.height() - mpx(COACH_RIGHT_BOTTOM)));
  return {};
}

// The strip for a ribbon: at the frame's top up to the opponent's plate, or lowered by
// RIBBON_DROP. The wide form counts only together with the drop.
QRectF MobileShell::ribbon_rect(bool drop, bool wide) const {
  if (!_set_up || size().height() <= 0) return {};
  const QSizeF fs = frame_size();
  double left = mpx(RIBBON_LEFT);
  double right = _opponent_node->rect_in_parent().left() - mpx(RIBBON_GAP);
  const double top = drop ? mpx(RIBBON_DROP) : 0.0;
  if (drop && wide) {
    // Starts beyond the drawer at its current place, so it follows a glide; at the right it stops
    // short of the opponent's avatar instead of the plate.
    left = std::max(left, drawer_x(_room_now) + mpx(DRAWER_W + RIBBON_GAP));
    right = fs.width() - mpx(OPP_AVATAR_AT.x() + AVATAR + RIBBON_GAP);
  }
  return to_screen(clamp_size(left, top, right, top + mpx(RIBBON_H)));
}

// Works out where the board would end up for a given column without moving anything, so a caller
// can plan before set_coach_room. As there, tuck counts only with a left column.
QRectF MobileShell::board_rect_for(const QString& side, double width, bool tuck, double top) const {
  if (!_set_up) return {};
  const bool left = side == COACH_LEFT;
  const bool right = side == COACH_RIGHT;
  const Room room{left ? width : 0.0, right ? width : 0.0, left && tuck ? 1.0 : 0.0, top};
  return board_in(room_rect(room));
}
