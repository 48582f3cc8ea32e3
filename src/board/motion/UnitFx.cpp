#include "board/motion/UnitFx.h"

#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/Rec.h"

namespace {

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

int row_of(const QString& name) {
  for (int i = 0; i < ROW_COUNT; ++i)
    if (name == QLatin1String(TABLE[i].name)) return i;
  return -1;
}

double value(Row row) { return live[size_t(row)]; }

[[maybe_unused]] double sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

}  // namespace

const QList<UnitFx::Tunable>& UnitFx::tunables() { return TABLE; }

double UnitFx::tunable(const QString& name) {
  const int row = row_of(name);
  return row < 0 ? 0.0 : live[size_t(row)];
}

double UnitFx::tunable_default(const QString& name) {
  const int row = row_of(name);
  return row < 0 ? 0.0 : TABLE[row].default_value;
}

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
  x = std::clamp(x, 0.0, 1.0);
  if (c > 0 && c < 1) return 1.0 - std::pow(1.0 - x, 1.0 / c);
  if (c >= 1) return std::pow(x, c);
  if (c < 0) return x < 0.5 ? std::pow(2 * x, -c) / 2 : 1.0 - std::pow(2 - 2 * x, -c) / 2;
  return 0.0;
}

double UnitFx::smoothstep(double a, double b, double x) {
  if (b == a) return x < a ? 0.0 : 1.0;
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double UnitFx::_along(double elapsed, double duration) {
  return std::clamp(elapsed / std::max(duration, 0.0001), 0.0, 1.0);
}

// --- Durations and directions ----------------------------------------------------

double UnitFx::lunge_seconds() { return std::max(lunge_out_seconds(), 0.0) + std::max(lunge_back_seconds(), 0.0); }
double UnitFx::down_seconds() { return std::max(fall_tip_seconds(), 0.0) + std::max(fall_settle_seconds(), 0.0); }
double UnitFx::fall_seconds() { return std::max(down_seconds() + fall_off_seconds(), 0.0); }
double UnitFx::lunge_direction(const QString& team) { return team == QLatin1String("red") ? -1.0 : 1.0; }
double UnitFx::fall_direction(const QString& team) { return -lunge_direction(team); }

QVariantList UnitFx::schedule_beats(const QVariantList& beats, double start) {
  QVariantList out;
  double at = start;
  for (const QVariant& raw : beats) {
    const QVariantMap beat = Rec::map(raw);
    const double hit = at + lunge_seconds();
    out.append(QVariantMap{{QStringLiteral("start"), at}, {QStringLiteral("hit"), hit}});
    const bool killed_card =
        Rec::truth(beat, QStringLiteral("destroyed")) &&
        Rec::text(beat, QStringLiteral("target_kind"), QStringLiteral("card")) == QLatin1String("card");
    at = hit + (killed_card ? std::max(flash_seconds(), down_seconds()) : flash_seconds());
  }
  return out;
}

// --- Flights ---------------------------------------------------------------------

double UnitFx::flight_seconds() {
  return std::max(flight_lift_seconds(), 0.0) + std::max(flight_travel_seconds(), 0.0);
}

QList<double> UnitFx::flight_starts(int count, double start) {
  double gap = std::max(flight_stagger_seconds(), 0.0);
  if (count > 1) gap = std::min(gap, FLIGHT_SPREAD / (count - 1));
  QList<double> out;
  for (int i = 0; i < count; ++i) out.append(start + gap * i);
  return out;
}

double UnitFx::flights_seconds(int count, double start) {
  if (count <= 0) return 0.0;
  return flight_starts(count, start).last() + flight_seconds();
}

QPointF UnitFx::flight_point(const QPointF& from, const QPointF& to, double along) {
  const QPointF mid = (from + to) / 2;
  const double distance = std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF bow = mid - QPointF(0, flight_arc() * distance);
  const QPointF a = from + (bow - from) * along;
  const QPointF b = bow + (to - bow) * along;
  return a + (b - a) * along;
}

double UnitFx::flight_up(double elapsed) {
  return ease(std::clamp(elapsed / std::max(flight_lift_seconds(), 0.0001), 0.0, 1.0), 0.4);
}

double UnitFx::flight_travel(double elapsed) {
  if (elapsed <= flight_lift_seconds()) return 0.0;
  return std::clamp((elapsed - flight_lift_seconds()) / std::max(flight_travel_seconds(), 0.0001), 0.0, 1.0);
}
