/*
 * Supplies the timing, the curves and the poses of the board's card motions: slides, flashes,
 * floating numbers, lunges, falls and flights. The step functions keep no progress of their own;
 * each takes the elapsed seconds and works out the pose from them, so a motion can be stepped at
 * any rate or held at one moment. Durations and distances come from one table of live values
 * shared by the whole program, so a changed tunable shows on the next call. Rectangles are given
 * in scene coordinates and place_rect turns them into the layer's; it also clears rotation and
 * pivot, which is why tipping has to come after it. A falling token carries its upright rectangle
 * as a property, from which follow_rect places the effects over it.
 */
#include "board/motion/UnitFx.h"

#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

#include "board/UnitToken.h"
#include "core/Rec.h"
#include "engine/Effects.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "foundation/uikit/UiTokens.h"
#include "state/Team.h"

namespace {

// Index into both TABLE and the live values, so its order has to match the rows of TABLE.
enum Row {
  R_SLIDE,
  R_FLASH,
  R_FLOAT,
  R_HOLD,
  R_RISE,
  R_FADE,
  R_LUNGE_DISTANCE,
  R_LUNGE_OUT,
  R_LUNGE_BACK,
  R_LUNGE_LIFT,
  R_FALL_TIP,
  R_FALL_SETTLE,
  R_FALL_OFF,
  R_FALL_ANGLE,
  R_FALL_BOUNCE,
  R_FALL_SWEEP,
  R_FLIGHT_LIFT,
  R_FLIGHT_RISE,
  R_FLIGHT_GROW,
  R_FLIGHT_TRAVEL,
  R_FLIGHT_ARC,
  R_FLIGHT_TILT,
  R_FLIGHT_SHRINK,
  R_FLIGHT_STAGGER,
  ROW_COUNT
};

// Nothing ties a row to its enum value but its position: two rows swapped here alone would make
// value(R_SLIDE) return another tuning without an error. A row has to be added in both places,
// since make_live reads ROW_COUNT of them. The table must also stay above the live values, which
// are filled from it when the program starts.
const QList<UnitFx::Tunable> TABLE = {
    {"SLIDE", "slide_seconds", UnitFx::SLIDE, 0.05, 1.0, 0.01},
    {"FLASH", "flash_seconds", UnitFx::FLASH, 0.02, 0.5, 0.01},
    {"FLOAT", "float_seconds", UnitFx::FLOAT, 0.2, 2.0, 0.05},
    {"HOLD", "hold_seconds", UnitFx::HOLD, 0.0, 1.0, 0.05},
    {"RISE", "rise_px", UnitFx::RISE, 0.0, 64.0, 1.0},
    {"FADE", "fade_seconds", UnitFx::FADE, 0.05, 1.0, 0.01},
    {"LUNGE_DISTANCE", "lunge_distance", UnitFx::LUNGE_DISTANCE, 0.05, 1.0, 0.01},
    {"LUNGE_OUT", "lunge_out_seconds", UnitFx::LUNGE_OUT, 0.02, 0.6, 0.01},
    {"LUNGE_BACK", "lunge_back_seconds", UnitFx::LUNGE_BACK, 0.02, 0.6, 0.01},
    {"LUNGE_LIFT", "lunge_lift_px", UnitFx::LUNGE_LIFT, 0.0, 12.0, 0.5},
    {"FALL_TIP", "fall_tip_seconds", UnitFx::FALL_TIP, 0.05, 1.0, 0.01},
    {"FALL_SETTLE", "fall_settle_seconds", UnitFx::FALL_SETTLE, 0.0, 0.5, 0.01},
    {"FALL_OFF", "fall_off_seconds", UnitFx::FALL_OFF, 0.05, 1.0, 0.01},
    {"FALL_ANGLE", "fall_angle_degrees", UnitFx::FALL_ANGLE, 30.0, 90.0, 1.0},
    {"FALL_BOUNCE", "fall_bounce_degrees", UnitFx::FALL_BOUNCE, 0.0, 20.0, 0.5},
    {"FALL_SWEEP", "fall_sweep_cells", UnitFx::FALL_SWEEP, 0.0, 2.0, 0.05},
    {"FLIGHT_LIFT", "flight_lift_seconds", UnitFx::FLIGHT_LIFT, 0.02, 0.6, 0.01},
    {"FLIGHT_RISE", "flight_rise_px", UnitFx::FLIGHT_RISE, 0.0, 40.0, 1.0},
    {"FLIGHT_GROW", "flight_grow", UnitFx::FLIGHT_GROW, 0.0, 0.4, 0.01},
    {"FLIGHT_TRAVEL", "flight_travel_seconds", UnitFx::FLIGHT_TRAVEL, 0.1, 1.2, 0.01},
    {"FLIGHT_ARC", "flight_arc", UnitFx::FLIGHT_ARC, 0.0, 0.8, 0.01},
    {"FLIGHT_TILT", "flight_tilt_degrees", UnitFx::FLIGHT_TILT, 0.0, 30.0, 0.5},
    {"FLIGHT_SHRINK", "flight_shrink", UnitFx::FLIGHT_SHRINK, 0.05, 1.0, 0.01},
    {"FLIGHT_STAGGER", "flight_stagger_seconds", UnitFx::FLIGHT_STAGGER, 0.0, 0.2, 0.01},
};

std::array<double, ROW_COUNT> make_live() {
  std::array<double, ROW_COUNT> out{};
  for (int i = 0; i < ROW_COUNT; ++i) out[size_t(i)] = TABLE[i].default_value;
  return out;
}

// One value for the whole program, shared by every board.
std::array<double, ROW_COUNT> live = make_live();

// The match is exact and by the first column, the upper-case name; -1 for an unknown one.
int row_of(const QString& name) {
  for (int i = 0; i < ROW_COUNT; ++i)
    if (name == QLatin1String(TABLE[i].name)) return i;
  return -1;
}

double value(Row row) { return live[size_t(row)]; }

// Gives 0 for 0, so a direction of 0 means no tipping, sweep or lean at all.
double sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// A node's own size: a token's figure size, any other control's size.
QSizeF own_size(Control* node) {
  if (auto* token = qobject_cast<UnitToken*>(node)) return token->token_size();
  return node->size_value();
}

// `size` over `own` per axis, 1 where the own size is too small to divide by.
QPointF fit_scale(const QSizeF& size, const QSizeF& own) {
  return {own.width() > 0.5 ? size.width() / own.width() : 1.0,
          own.height() > 0.5 ? size.height() / own.height() : 1.0};
}

void set_alpha(Control* node, double alpha) {
  QColor c = node->modulate();
  c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
  node->set_modulate(c);
}

QRectF centred(const QPointF& centre, const QSizeF& size) {
  return {centre - QPointF(size.width() / 2, size.height() / 2), size};
}

}  // namespace

const QList<UnitFx::Tunable>& UnitFx::tunables() { return TABLE; }

// An unknown name gives 0, which looks the same as a value tuned to 0.
double UnitFx::tunable(const QString& name) {
  const int row = row_of(name);
  return row < 0 ? 0.0 : live[size_t(row)];
}

double UnitFx::tunable_default(const QString& name) {
  const int row = row_of(name);
  return row < 0 ? 0.0 : TABLE[row].default_value;
}

// Returns false for an unknown name and changes nothing.
bool UnitFx::set_tunable(const QString& name, double v) {
  const int row = row_of(name);
  if (row < 0) return false;
  // The range is for a tuning control; a value outside it is kept as given.
  live[size_t(row)] = v;
  return true;
}

void UnitFx::reset_tunables() { live = make_live(); }

QString UnitFx::export_tunables() {
  QStringList lines;
  for (int i = 0; i < ROW_COUNT; ++i) {
    // Three decimals, then the spare zeros go: 0.25 is written "0.250" and ends as "0.25", while
    // 16 goes from "16.000" through "16." and "16" to "16.0", so each value keeps a decimal point.
    QString text = QString::number(live[size_t(i)], 'f', 3);
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    lines.append(QStringLiteral("const %1 = %2").arg(QLatin1String(TABLE[i].name), text));
  }
  return lines.join(QLatin1Char('\n'));
}

double UnitFx::slide_seconds() { return value(R_SLIDE); }
double UnitFx::flash_seconds() { return value(R_FLASH); }
double UnitFx::float_seconds() { return value(R_FLOAT); }
double UnitFx::hold_seconds() { return value(R_HOLD); }
double UnitFx::rise_px() { return value(R_RISE); }
double UnitFx::fade_seconds() { return value(R_FADE); }
double UnitFx::lunge_distance() { return value(R_LUNGE_DISTANCE); }
double UnitFx::lunge_out_seconds() { return value(R_LUNGE_OUT); }
double UnitFx::lunge_back_seconds() { return value(R_LUNGE_BACK); }
double UnitFx::lunge_lift_px() { return value(R_LUNGE_LIFT); }
double UnitFx::fall_tip_seconds() { return value(R_FALL_TIP); }
double UnitFx::fall_settle_seconds() { return value(R_FALL_SETTLE); }
double UnitFx::fall_off_seconds() { return value(R_FALL_OFF); }
double UnitFx::fall_angle_degrees() { return value(R_FALL_ANGLE); }
double UnitFx::fall_bounce_degrees() { return value(R_FALL_BOUNCE); }
double UnitFx::fall_sweep_cells() { return value(R_FALL_SWEEP); }
double UnitFx::flight_lift_seconds() { return value(R_FLIGHT_LIFT); }
double UnitFx::flight_rise_px() { return value(R_FLIGHT_RISE); }
double UnitFx::flight_grow() { return value(R_FLIGHT_GROW); }
double UnitFx::flight_travel_seconds() { return value(R_FLIGHT_TRAVEL); }
double UnitFx::flight_arc() { return value(R_FLIGHT_ARC); }
double UnitFx::flight_tilt_degrees() { return value(R_FLIGHT_TILT); }
double UnitFx::flight_shrink() { return value(R_FLIGHT_SHRINK); }
double UnitFx::flight_stagger_seconds() { return value(R_FLIGHT_STAGGER); }

// --- Curves ------------------------------------------------------------------------

double UnitFx::ease(double x, double c) {
  // Input outside 0 to 1 is held at the ends; pow with a negative base and a broken exponent would
  // give NaN.
  x = std::clamp(x, 0.0, 1.0);
  // Between 0 and 1 the curve starts fast and slows down: with c 0.5, x 0.5 is already at 0.75.
  if (c > 0 && c < 1) return 1.0 - std::pow(1.0 - x, 1.0 / c);
  // From 1 up it starts slowly: with c 2, x 0.5 is at 0.25; c 1 is a straight line.
  if (c >= 1) return std::pow(x, c);
  // Below 0 it is slow at both ends, two mirrored halves that meet at 0.5: with c -2, x 0.25 gives
  // 0.125 and x 0.75 gives 0.875.
  if (c < 0) return x < 0.5 ? std::pow(2 * x, -c) / 2 : 1.0 - std::pow(2 - 2 * x, -c) / 2;
  return 0.0;
}

// 0 up to a, 1 from b on, with a soft start and stop between: from 0.4 to 1.0, x 0.55 is a quarter
// of the way and gives about 0.16. Equal bounds make a plain step instead of a division by zero.
double UnitFx::smoothstep(double a, double b, double x) {
  if (b == a) return x < a ? 0.0 : 1.0;
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Share of a duration that has passed, 0 to 1. A duration tuned to 0 or below counts as 0.0001 s,
// so the motion is done practically at once.
double UnitFx::_along(double elapsed, double duration) {
  return std::clamp(elapsed / std::max(duration, 0.0001), 0.0, 1.0);
}

// --- Durations and directions ----------------------------------------------------

double UnitFx::lunge_seconds() { return std::max(lunge_out_seconds(), 0.0) + std::max(lunge_back_seconds(), 0.0); }
// Time until the card lies still. The slide off the board comes after it and is counted only in
// fall_seconds.
double UnitFx::down_seconds() { return std::max(fall_tip_seconds(), 0.0) + std::max(fall_settle_seconds(), 0.0); }
double UnitFx::fall_seconds() { return std::max(down_seconds() + fall_off_seconds(), 0.0); }
double UnitFx::lunge_direction(const QString& team) { return team == Team::RED ? -1.0 : 1.0; }
// A struck card falls the opposite way to its own lunge: a red card lunges towards -1 and falls
// towards +1.
double UnitFx::fall_direction(const QString& team) { return -lunge_direction(team); }

// Lays the beats end to end. The hit comes once the whole lunge, out and back, is over, and the
// next beat waits for the flash or, after a killed card, until that card is down, but not until it
// has slid off. With a lunge of 0.3, a flash of 0.1 and 0.4 to get down, a plain hit and then a
// kill start at 0 and 0.4, hit at 0.3 and 0.7, and a third beat would start at 1.1.
QList<UnitFx::BeatTime> UnitFx::schedule_beats(const QList<MotionBeat>& beats, double start) {
  QList<BeatTime> out;
  double at = start;
  for (const MotionBeat& beat : beats) {
    const double hit = at + lunge_seconds();
    out.append({at, hit});
    at = hit + (beat.kills_card() ? std::max(flash_seconds(), down_seconds()) : flash_seconds());
  }
  return out;
}

// --- Flights ---------------------------------------------------------------------

double UnitFx::flight_seconds() {
  return std::max(flight_lift_seconds(), 0.0) + std::max(flight_travel_seconds(), 0.0);
}

QList<double> UnitFx::flight_starts(int count, double start) {
  double gap = std::max(flight_stagger_seconds(), 0.0);
  // The gap shrinks for many cards, so that the last one starts no later than FLIGHT_SPREAD after
  // the first. With one card there is no gap to divide.
  if (count > 1) gap = std::min(gap, FLIGHT_SPREAD / (count - 1));
  QList<double> out;
  for (int i = 0; i < count; ++i) out.append(start + gap * i);
  return out;
}

// The moment the last flight ends, counted from the same zero as `start` and so including it. No
// cards gives 0 whatever the start, and keeps last() away from an empty list.
double UnitFx::flights_seconds(int count, double start) {
  if (count <= 0) return 0.0;
  return flight_starts(count, start).last() + flight_seconds();
}

// A quadratic Bezier curve, worked out by blending twice. The middle point is raised (y grows
// downwards) by a share of the distance, and the curve rises half as high as that point: from
// (0,0) to (100,0) with an arc of 0.2 it lies at (50,-20) and the top of the path at (50,-10).
QPointF UnitFx::flight_point(const QPointF& from, const QPointF& to, double along) {
  const QPointF mid = (from + to) / 2;
  const double distance = std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF bow = mid - QPointF(0, flight_arc() * distance);
  const QPointF a = from + (bow - from) * along;
  const QPointF b = bow + (to - bow) * along;
  return a + (b - a) * along;
}

// Share of the lift done, quick at first; it stays at 1 through the travel.
double UnitFx::flight_up(double elapsed) {
  return ease(std::clamp(elapsed / std::max(flight_lift_seconds(), 0.0001), 0.0, 1.0), 0.4);
}

double UnitFx::flight_travel(double elapsed) {
  // Exactly 0 during the lift, so the callers can take a value above 0 as the sign that the travel
  // has begun.
  if (elapsed <= flight_lift_seconds()) return 0.0;
  return std::clamp((elapsed - flight_lift_seconds()) / std::max(flight_travel_seconds(), 0.0001), 0.0, 1.0);
}

// --- Placement ---------------------------------------------------------------------

void UnitFx::place_rect(Control* layer, Control* node, const QRectF& rect) {
  if (!node) return;
  // Whatever turn the last step left is undone first; the position set below and the correction in
  // tip both count on a pivot of (0,0).
  node->set_rotation_deg(0);
  node->set_pivot({0, 0});
  // Stays the identity without a layer, so the scene rectangle is then used as it is.
  QTransform inverse;
  if (layer) inverse = layer->sceneTransform().inverted();
  const QPointF origin = inverse.map(QPointF(0, 0));
  // The size is the difference of two mapped points, so the layer's own offset drops out: in a
  // layer shown at twice its size a rectangle 80 wide becomes 40. The absolute value below covers
  // a mirrored layer.
  const QPointF span = inverse.map(QPointF(rect.width(), rect.height())) - origin;
  const QSizeF local(std::abs(span.x()), std::abs(span.y()));
  // A token keeps its own size and is scaled, so its parts grow along with it; any other control
  // is resized.
  if (auto* token = qobject_cast<UnitToken*>(node)) {
    const QSizeF own = token->token_size();
    if (own.width() > 0.5 && own.height() > 0.5) {
      token->set_size(own);
      token->set_scale_xy({local.width() / own.width(), local.height() / own.height()});
    }
  } else {
    node->set_size(local);
  }
  node->set_position(inverse.map(rect.topLeft()));
}

QPointF UnitFx::to_layer(Control* layer, const QPointF& point) { return layer ? layer->mapFromScene(point) : point; }

// The scene rectangle an effect belongs over: the sprite of the token it follows, or the fallback
// when that is gone or is not a token.
QRectF UnitFx::follow_rect(Control* follow, const QRectF& fallback) {
  auto* token = qobject_cast<UnitToken*>(follow);
  if (!token) return fallback;
  const QVariant home_mark = token->property(FALL_HOME_META.toUtf8().constData());
  if (home_mark.isValid()) {
    // A falling token is tipped; its effects stay over where it stood upright.
    const QRectF home = home_mark.toRectF();
    auto* sprite = token->find_as<Control>(QStringLiteral("Sprite"));
    // Without a visible sprite the effect covers the whole upright figure.
    if (!sprite || !sprite->isVisibleTo(token)) return home;
    // Carries the sprite's place from the token's own units to the upright rectangle: a home 120
    // wide for a token of 60 gives 2, so a sprite at x 10 and 40 wide lies 20 in and is 80 wide.
    const QPointF k = fit_scale(home.size(), token->token_size());
    const QPointF at = sprite->position();
    const QSizeF size = sprite->size_value();
    return {home.topLeft() + QPointF(at.x() * k.x(), at.y() * k.y()),
            QSizeF(size.width() * k.x(), size.height() * k.y())};
  }
  return token->flash_source().rect;
}

// Turns the node by an angle in radians around a point given in its own unscaled units. Call it
// once, straight after place_rect; a second call would shift the node again.
void UnitFx::tip(Control* node, const QPointF& pivot, double angle) {
  if (!node) return;
  const QPointF scale = node->scale_xy();
  node->set_pivot(pivot);
  node->set_rotation_deg(qRadiansToDegrees(angle));
  // Moving the pivot of a scaled node would make it jump, so the position makes up for it. At
  // scale 2 a pivot at x 10 was drawn 20 from the node's corner; adding 20 - 10 keeps that point
  // where it was.
  node->set_position(node->position() + QPointF(scale.x() * pivot.x(), scale.y() * pivot.y()) - pivot);
}

// Gives a node the same turn around the same scene point as another, so a flash lies on a tipped
// card. The node has to be placed upright first, as its position is read as that of an unturned
// corner.
void UnitFx::match_tip(Control* node, Control* like) {
  if (!node || !like) return;
  QGraphicsItem* parent = node->parentItem();
  const QPointF scale = node->scale_xy();
  // The scale is divided by below, and without a parent there are no coordinates to map the point
  // into.
  if (!parent || scale.x() == 0 || scale.y() == 0) return;
  const QPointF point = parent->mapFromScene(like->mapToScene(like->pivot()));
  const QPointF d = point - node->position();
  // The shared point in the node's own units, whose scale may differ from that of the node it
  // copies.
  const QPointF pivot(d.x() / scale.x(), d.y() / scale.y());
  node->set_pivot(pivot);
  node->set_position(point - pivot);
  node->set_rotation_deg(like->rotation_deg());
}

// --- Builders ----------------------------------------------------------------------

UnitToken* UnitFx::new_stand_in(Control* layer, const CardView& card, Control* like, bool selected) {
  auto* token = new UnitToken(layer);
  token->setObjectName(QStringLiteral("MotionToken"));
  token->bind_card(card);
  // The copy only takes part in the picture: it must not catch the mouse or be dragged in place of
  // the real card.
  token->set_mouse_filter_recursive(Control::MOUSE_FILTER_IGNORE);
  token->set_drag_enabled(false);
  token->set_selected(selected);
  if (like) token->set_modulate(like->modulate());
  return token;
}

TextureRect* UnitFx::new_flash(Control* layer, const FlashSource& source) {
  auto* flash = new TextureRect(layer);
  flash->setObjectName(QStringLiteral("Flash"));
  // The sprite's shape in white; its fade is the node's alpha, which is what
  // the silhouette's tint alpha would be.
  flash->set_texture(Effects::silhouette(source.texture, Qt::white, 0));
  flash->set_flip_h(source.flip_h);
  flash->set_stretch_mode(TextureRect::STRETCH_SCALE);
  flash->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  flash->set_nearest(true);
  // The flash's alpha is also kept as a property, which flash_tint_alpha reads; step_flash has to
  // update both together.
  flash->setProperty(TINT.toUtf8().constData(), QColor::fromRgbF(1, 1, 1, float(FLASH_ALPHA)));
  set_alpha(flash, FLASH_ALPHA);
  place_rect(layer, flash, source.rect);
  return flash;
}

QString UnitFx::number_text(int delta) {
  // Negated as 64 bits, since the lowest int has no positive twin in 32: -5 gives "-5" and
  // -2147483648 comes out whole.
  return delta > 0 ? QStringLiteral("+%1").arg(delta) : QStringLiteral("-%1").arg(-qint64(delta));
}

// A gain has one colour for both sides; a loss is red only on the viewer's own side and plain on
// the other.
Label* UnitFx::new_number(Control* layer, int delta, bool viewer_side) {
  auto* label = new Label(layer);
  label->setObjectName(QStringLiteral("Number"));
  label->set_text(number_text(delta));
  label->set_font_color(delta > 0 ? UiTokens::OK_TEXT : (viewer_side ? UiTokens::RED_TEXT : UiTokens::TEXT));
  UiTokens::set_number_font(label, FONT_SIZE);
  label->set_outline(NUMBER_OUTLINE, UiTokens::CREST_SHADOW);
  // Only after the text, font and outline are set, as the smallest size depends on them.
  // step_number centres the label by this size.
  label->set_size(label->combined_minimum_size());
  // Its outlined glyphs are drawn once; the number only moves and fades.
  label->set_draw_cache(true);
  return label;
}

// Gives 0 for no node and for a node that was never a flash.
double UnitFx::flash_tint_alpha(const Control* node) {
  const QVariant tint = node ? node->property(TINT.toUtf8().constData()) : QVariant();
  return tint.isValid() ? tint.value<QColor>().alphaF() : 0.0;
}

// --- Steps -------------------------------------------------------------------------

bool UnitFx::step_slide(Control* layer, Control* node, const QRectF& from_rect, const QRectF& to_rect, double elapsed) {
  const double along = _along(elapsed, slide_seconds());
  const double e = ease(along, -2.0);
  // Only the corner travels; the piece has the size of its destination from the first step on.
  const QPointF at = from_rect.topLeft() + (to_rect.topLeft() - from_rect.topLeft()) * e;
  place_rect(layer, node, QRectF(at, to_rect.size()));
  node->set_visible(along < 1);
  return along >= 1;
}

void UnitFx::step_fade(Control* node, double elapsed) {
  const double along = _along(elapsed, fade_seconds());
  set_alpha(node, 1 - along);
  node->set_visible(along < 1);
}

void UnitFx::step_flash(Control* layer, Control* node, const QRectF& rect, double elapsed, Control* like) {
  const double along = _along(elapsed, flash_seconds());
  place_rect(layer, node, rect);
  // After place_rect, which has just set the flash upright again.
  if (like && like->rotation_deg() != 0) match_tip(node, like);
  const double alpha = FLASH_ALPHA * (1 - along);
  node->setProperty(TINT.toUtf8().constData(), QColor::fromRgbF(1, 1, 1, float(alpha)));
  set_alpha(node, alpha);
  node->set_visible(along < 1);
}

void UnitFx::step_number(Control* layer, Control* node, const QRectF& anchor, double elapsed) {
  const double along = _along(elapsed, float_seconds());
  const double rise = ease(along, 0.4) * rise_px();
  // The anchor is in scene coordinates, so its top middle is mapped first; the label's size and
  // the rise are then taken in the layer's units.
  const QPointF top = to_layer(layer, QPointF(anchor.center().x(), anchor.top()));
  const QSizeF size = node->size_value();
  node->set_position({top.x() - size.width() / 2, top.y() - size.height() - rise});
  // Opaque through the hold, then an even fade over what is left: with 1.0 s in all and a hold of
  // 0.4, the alpha at 0.7 s is 0.5. A hold as long as the whole float leaves no time to divide by,
  // hence the lower bound.
  const double fade = (elapsed - hold_seconds()) / std::max(float_seconds() - hold_seconds(), 0.0001);
  set_alpha(node, 1 - std::clamp(fade, 0.0, 1.0));
  node->set_visible(along < 1);
}

QPointF UnitFx::lunge_offset(double elapsed, double reach, double lift, double direction) {
  const double out = std::max(lunge_out_seconds(), 0.0001), back = std::max(lunge_back_seconds(), 0.0001);
  // Exactly zero outside the lunge, so the card starts and ends on its home place.
  if (elapsed <= 0 || elapsed >= out + back) return {0, 0};
  // Both halves give 1 at the turning point, so the card does not jump there.
  const double push = elapsed < out ? ease(elapsed / out, 0.5) : 1 - ease((elapsed - out) / back, 2.0);
  // The hop is up by 60% of the way out and starts down after 55% of the way back: with 0.1 s out
  // and 0.2 s back it is at full height from 0.06 to 0.21 s.
  const double hop = smoothstep(0, 0.6 * out, elapsed) * (1 - smoothstep(out + 0.55 * back, out + back, elapsed));
  return {direction * reach * push, -lift * hop};
}

bool UnitFx::step_lunge(Control* layer, Control* node, const QRectF& home, double reach, double lift, double direction,
                        double elapsed) {
  place_rect(layer, node, home.translated(lunge_offset(elapsed, reach, lift, direction)));
  const bool done = elapsed >= lunge_seconds();
  node->set_visible(!done);
  return done;
}

// The point the card tips over, in its own units: the rim of its base on the side it falls to.
QPointF UnitFx::fall_pivot(Control* node, double direction) {
  auto* token = qobject_cast<UnitToken*>(node);
  if (token && token->has_base()) {
    const QRectF base = token->base_rect();
    return {direction < 0 ? base.left() : base.right(), base.top() + std::min(FALL_RIM, base.height())};
  }
  const QSizeF size = node ? node->size_value() : QSizeF();
  // Without a base it is on the bottom edge, 30% of the width from the middle: for a node 100 wide
  // falling right, x 80.
  return {size.width() * 0.5 + size.width() * 0.3 * sign(direction), size.height()};
}

// Signed angle in radians: it speeds up to the full tilt, springs back a little while settling,
// then stays down.
double UnitFx::fall_angle(double elapsed, double direction) {
  const double tip_s = std::max(fall_tip_seconds(), 0.0001), settle = std::max(fall_settle_seconds(), 0.0001);
  double degrees = 0.0;
  if (elapsed <= 0)
    degrees = 0.0;
  else if (elapsed < tip_s)
    degrees = fall_angle_degrees() * ease(elapsed / tip_s, 2.4);
  else if (elapsed < tip_s + settle) {
    const double s = (elapsed - tip_s) / settle;
    // The sine is 0 at both ends of the settling, so the angle joins up with the phases around it.
    // Halfway the spring back is 0.825 of the bounce: from 80 degrees with a bounce of 10 it is at
    // 71.75.
    degrees = fall_angle_degrees() - fall_bounce_degrees() * std::sin(M_PI * s) * (1 - 0.35 * s);
  } else
    degrees = fall_angle_degrees();
  return qDegreesToRadians(degrees) * sign(direction);
}

UnitFx::Sweep UnitFx::fall_sweep(double elapsed, double sweep, double direction) {
  const double off = elapsed - down_seconds();
  // Until the card is down it neither slides nor fades.
  if (off <= 0) return {0.0, 1.0};
  const double along = _along(off, fall_off_seconds());
  // The card stays opaque for the first 40% of the slide and then fades out: 70% along, the
  // opacity is 0.5.
  return {sign(direction) * sweep * ease(along, 1.4), 1 - smoothstep(0.4, 1.0, along)};
}

// Cuts the wanted sweep so that the top of the fallen card does not pass the edge given in scene
// coordinates.
double UnitFx::fall_room(Control* node, const QRectF& home, double direction, double wanted, double edge) {
  const QSizeF own = node ? own_size(node) : QSizeF();
  const double k = own.width() > 0.5 ? home.width() / own.width() : 1.0;
  const QPointF pivot = fall_pivot(node, direction);
  const double x = home.left() + pivot.x() * k;
  // Where the top of the tipped card ends up sideways: with the pivot at x 500, 60 above it and a
  // tilt of 90 degrees it reaches 560. An edge at 580 then leaves 20, so a wanted sweep of 50
  // becomes 20.
  const double extent = x + sign(direction) * pivot.y() * k * std::sin(qDegreesToRadians(fall_angle_degrees()));
  const double room = direction > 0 ? edge - extent : extent - edge;
  // A card already past the edge gets 0, never a sweep backwards; the bound on `wanted` keeps the
  // clamp's limits in order.
  return std::clamp(std::min(wanted, room), 0.0, std::max(wanted, 0.0));
}

bool UnitFx::step_fall(Control* layer, Control* node, const QRectF& home, double direction, double sweep,
                       double elapsed) {
  const Sweep s = fall_sweep(elapsed, sweep, direction);
  place_rect(layer, node, home.translated(s.offset, 0));
  // The angle is applied after the swept placement, so the card lies tipped while it slides.
  tip(node, fall_pivot(node, direction), fall_angle(elapsed, direction));
  // The upright place without the sweep, so the effects following this token stay where it was
  // struck.
  node->setProperty(FALL_HOME_META.toUtf8().constData(), home);
  set_alpha(node, s.opacity);
  const bool done = elapsed >= fall_seconds();
  node->set_visible(!done);
  return done;
}

// --- Flights, the figure and its shadow --------------------------------------------

bool UnitFx::step_flight(Control* layer, Control* node, const QRectF& home, const QRectF& target, double rise,
                         double elapsed) {
  const double up = flight_up(elapsed), travel = flight_travel(elapsed);
  const QPointF lifted = home.center() - QPointF(0, rise);
  QPointF centre = home.center() + (lifted - home.center()) * up;
  double factor = 1 + flight_grow() * up;
  const bool has_target = target.width() > 0 && target.height() > 0;
  if (travel > 0) {
    // Without a target the card does not travel: it shrinks and fades where the lift left it.
    const QPointF end = has_target ? target.center() : lifted;
    centre = flight_point(lifted, end, ease(travel, -1.8));
    // Goes on from the size the lift ended with, so nothing jumps: with a growth of 0.1 and a
    // shrink of 0.3 it runs from 1.1 down to 0.3 of the home size.
    factor = (1 + flight_grow()) + (flight_shrink() - (1 + flight_grow())) * ease(travel, 1.6);
  }
  place_rect(layer, node, centred(centre, home.size() * factor));
  if (travel > 0 && has_target) {
    // The lean is towards the target, strongest halfway and 0 at both ends; a target straight
    // above or below gives none.
    const double lean = qDegreesToRadians(flight_tilt_degrees()) * sign(target.center().x() - home.center().x()) *
                        std::sin(M_PI * travel);
    if (lean != 0) {
      const QSizeF own = own_size(node);
      tip(node, QPointF(own.width() / 2, own.height() / 2), lean);
    }
  }
  // Opaque until 72% of the travel, so the card is seen almost to its target.
  set_alpha(node, 1 - smoothstep(0.72, 1.0, travel));
  const bool done = elapsed >= flight_seconds();
  node->set_visible(!done);
  return done;
}

Panel* UnitFx::new_flight_shadow(Control* layer) {
  StyleBox style = StyleBox::flat(SHADOW_FILL, SHADOW_RADIUS);
  style.anti_aliased = false;
  auto* shadow = new Panel(style, layer);
  shadow->setObjectName(QStringLiteral("FlightShadow"));
  return shadow;
}

void UnitFx::step_flight_shadow(Control* layer, Control* node, const QRectF& rect, double elapsed) {
  const double up = flight_up(elapsed);
  // The shadow is gone after the first 35% of the travel, as it stays at the base and does not
  // follow the card.
  const double gone = smoothstep(0, 0.35, flight_travel(elapsed));
  // It shrinks as the card rises, to 0.75 at full lift, and to 0.4 by the time it has faded.
  const double k = 1 - 0.25 * up - 0.35 * gone;
  const QSizeF size(rect.width() * k, rect.height() * k * 0.8);
  place_rect(layer, node, centred(rect.center() + QPointF(0, 0.1 * rect.height()), size));
  // No shadow while the card rests; it deepens to an alpha of 0.5 with the lift and then fades as
  // the card leaves.
  set_alpha(node, 0.5 * up * (1 - gone));
  node->set_visible(elapsed > 0 && gone < 1);
}

// The rectangle of the figure's base when the figure fills `home`, from which the shadow can be
// placed.
QRectF UnitFx::base_on(Control* node, const QRectF& home) {
  auto* token = qobject_cast<UnitToken*>(node);
  if (token && token->has_base()) {
    const QSizeF own = token->token_size();
    const QPointF k = own.width() > 0.5 && own.height() > 0.5
                          ? QPointF(home.width() / own.width(), home.height() / own.height())
                          : QPointF(1, 1);
    const QRectF base = token->base_rect();
    return {home.topLeft() + QPointF(base.left() * k.x(), base.top() * k.y()),
            QSizeF(base.width() * k.x(), base.height() * k.y())};
  }
  // A node without a base gets a strip at its foot: a home of 100 by 100 gives x 20, y 85, 60 wide
  // and 20 high, which reaches 5 below the home.
  return {home.left() + 0.2 * home.width(), home.top() + 0.85 * home.height(), 0.6 * home.width(), 0.2 * home.height()};
}
