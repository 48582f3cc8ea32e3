#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "board/FlashSource.h"
#include "board/motion/MotionBeat.h"
#include "state/CardView.h"

class Control;
class Label;
class Panel;
class TextureRect;
class UnitToken;

// Every timing and size of the board's motion effects, and the poses of those
// effects at a given time since they began. Nothing here keeps an animation:
// the board's motion step asks for a pose each frame, so a pinned clock, a
// slower animation speed or a tuning change all land on the same pictures.
//
// The 24 tunables are class-wide, shared by every board; each has a constant
// of the same name holding its default (SLIDE is 0.25 s and so on).
//
//   UnitFx::set_tunable("SLIDE", 0.5);         // true; slide_seconds() is 0.5
//   UnitFx::step_slide(layer, copy, from, to, elapsed);
//   UnitFx::reset_tunables();
//
// Times are motion seconds (unscaled); rectangles given to a step are global
// (screen) unless said otherwise, and a layer is the control whose
// coordinates a step places its node in.
class UnitFx {
public:
  UnitFx() = delete;

  // --- Tunables ----------------------------------------------------------------
  struct Tunable {
    const char* name;  // upper case, the constant's name
    const char* live;  // the name of its live value
    double default_value;
    double min;
    double max;
    double step;
  };
  static constexpr double SLIDE = 0.25;
  static constexpr double FLASH = 0.12;
  static constexpr double FLOAT = 0.8;
  static constexpr double HOLD = 0.25;
  static constexpr double RISE = 24.0;
  static constexpr double FADE = 0.3;
  static constexpr double LUNGE_DISTANCE = 0.35;
  static constexpr double LUNGE_OUT = 0.12;
  static constexpr double LUNGE_BACK = 0.14;
  static constexpr double LUNGE_LIFT = 3.0;
  static constexpr double FALL_TIP = 0.25;
  static constexpr double FALL_SETTLE = 0.12;
  static constexpr double FALL_OFF = 0.3;
  static constexpr double FALL_ANGLE = 80.0;
  static constexpr double FALL_BOUNCE = 7.0;
  static constexpr double FALL_SWEEP = 1.0;
  static constexpr double FLIGHT_LIFT = 0.16;
  static constexpr double FLIGHT_RISE = 18.0;
  static constexpr double FLIGHT_GROW = 0.08;
  static constexpr double FLIGHT_TRAVEL = 0.48;
  static constexpr double FLIGHT_ARC = 0.2;
  static constexpr double FLIGHT_TILT = 10.0;
  static constexpr double FLIGHT_SHRINK = 0.3;
  static constexpr double FLIGHT_STAGGER = 0.06;

  static constexpr int FONT_SIZE = 24;
  static constexpr double RECOIL_SCALE = 0.06;
  static constexpr double FALL_RIM = 14.0;
  static constexpr double FLIGHT_SPREAD = 0.24;
  static inline const QString FALL_HOME_META = QStringLiteral("fx_fall_home");
  static inline const QString FLASH_SHADER = QStringLiteral("shaders/crest_silhouette");
  static inline const QString TINT = QStringLiteral("tint");
  // The flash's white at its start.
  static constexpr double FLASH_ALPHA = 0.9;
  // The flight shadow's fill.
  static inline const QColor SHADOW_FILL = QColor::fromRgbF(0.02f, 0.03f, 0.06f, 1.0f);
  static constexpr int SHADOW_RADIUS = 64;
  static constexpr int NUMBER_OUTLINE = 6;

  // The table in its fixed order (the order of reset and export).
  static const QList<Tunable>& tunables();
  static double tunable(const QString& name);
  static double tunable_default(const QString& name);
  static bool set_tunable(const QString& name, double value);
  static void reset_tunables();
  // One "const NAME = value" line per row, in table order.
  static QString export_tunables();

  // The live values.
  static double slide_seconds();
  static double flash_seconds();
  static double float_seconds();
  static double hold_seconds();
  static double rise_px();
  static double fade_seconds();
  static double lunge_distance();
  static double lunge_out_seconds();
  static double lunge_back_seconds();
  static double lunge_lift_px();
  static double fall_tip_seconds();
  static double fall_settle_seconds();
  static double fall_off_seconds();
  static double fall_angle_degrees();
  static double fall_bounce_degrees();
  static double fall_sweep_cells();
  static double flight_lift_seconds();
  static double flight_rise_px();
  static double flight_grow();
  static double flight_travel_seconds();
  static double flight_arc();
  static double flight_tilt_degrees();
  static double flight_shrink();
  static double flight_stagger_seconds();

  // --- Curves ------------------------------------------------------------------
  // E(x, c): c in (0, 1) starts fast, c >= 1 starts slow, c < 0 is slow-fast-slow.
  static double ease(double x, double curve);
  static double smoothstep(double a, double b, double x);
  static double _along(double elapsed, double duration);

  // --- Durations and directions ------------------------------------------------
  static double lunge_seconds();
  static double down_seconds();
  static double fall_seconds();
  static double lunge_direction(const QString& team);
  static double fall_direction(const QString& team);

  // --- Placement -----------------------------------------------------------------
  static void place_rect(Control* layer, Control* node, const QRectF& rect);
  static QPointF to_layer(Control* layer, const QPointF& point);
  static QRectF follow_rect(Control* follow, const QRectF& fallback);
  // Rotation in radians, clockwise on screen, about `pivot` of the node.
  static void tip(Control* node, const QPointF& pivot, double angle);
  static void match_tip(Control* node, Control* like);

  // --- Builders --------------------------------------------------------------------
  static UnitToken* new_stand_in(Control* layer, const CardView& card, Control* like, bool selected);
  static TextureRect* new_flash(Control* layer, const FlashSource& source);
  static Label* new_number(Control* layer, int delta, bool viewer_side);
  // The number's text: "+3" for a gain, "−2" for a loss.
  static QString number_text(int delta);
  // The flash's white opacity now (the "tint" alpha it draws with).
  static double flash_tint_alpha(const Control* node);

  // --- Steps -----------------------------------------------------------------------
  static bool step_slide(Control* layer, Control* node, const QRectF& from_rect, const QRectF& to_rect, double elapsed);
  static void step_fade(Control* node, double elapsed);
  static void step_flash(Control* layer, Control* node, const QRectF& rect, double elapsed, Control* like);
  static void step_number(Control* layer, Control* node, const QRectF& anchor, double elapsed);
  static QPointF lunge_offset(double elapsed, double reach, double lift, double direction);
  static bool step_lunge(Control* layer, Control* node, const QRectF& home, double reach, double lift, double direction,
                         double elapsed);
  static QPointF fall_pivot(Control* node, double direction);
  static double fall_angle(double elapsed, double direction);
  // {offset, opacity} of the sweep off the cell.
  struct Sweep {
    double offset = 0.0;
    double opacity = 1.0;
  };
  static Sweep fall_sweep(double elapsed, double sweep, double direction);
  static double fall_room(Control* node, const QRectF& home, double direction, double wanted, double edge);
  static bool step_fall(Control* layer, Control* node, const QRectF& home, double direction, double sweep,
                        double elapsed);

  // When a beat's lunge starts and its blow lands, in motion seconds.
  struct BeatTime {
    double start = 0.0;
    double hit = 0.0;
  };
  // One time per beat, the first starting at `start`.
  static QList<BeatTime> schedule_beats(const QList<MotionBeat>& beats, double start);

  // --- Flights -----------------------------------------------------------------------
  static double flight_seconds();
  static QList<double> flight_starts(int count, double start);
  static double flights_seconds(int count, double start);
  static QPointF flight_point(const QPointF& from, const QPointF& to, double along);
  static double flight_up(double elapsed);
  static double flight_travel(double elapsed);
  static bool step_flight(Control* layer, Control* node, const QRectF& home, const QRectF& target, double rise,
                          double elapsed);
  static Panel* new_flight_shadow(Control* layer);
  static void step_flight_shadow(Control* layer, Control* node, const QRectF& rect, double elapsed);
  static QRectF base_on(Control* node, const QRectF& home);
};
