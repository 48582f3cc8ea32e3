#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TweenStep;

// An animation of properties, methods and callbacks over time, driven by the
// frame clock and read from the shared Clock (so a manual clock steps it).
//
//   Tween* t = Tween::create(this);        // runs from now; freed with `this`
//   t->tween_property(panel, "modulate", QColor(255, 255, 255, 0), 0.3)
//       .ease(QEasingCurve::OutCubic);
//   t->tween_property(panel, "position", QPointF(0, 40), 0.3).relative();
//   t->parallel().tween_method([](const QVariant& v) { ... }, 0.0, 1.0, 0.5);
//   t->tween_callback([this] { hide(); });
//   connect(t, &Tween::finished, this, ...);
//
// Steps run one after another; `parallel()` makes the next step run with the
// previous one. A step's
// start value is read when its stage begins (or given with `from`). Values
// interpolate as reals, whole numbers, points, sizes, rectangles and colours.
// `finished` is emitted once, then the tween frees itself; `kill()` stops it
// without `finished`.
class Tween : public QObject {
  Q_OBJECT
public:
  static Tween* create(QObject* owner);
  ~Tween() override;

  TweenStep& tween_property(QObject* target, const char* property, const QVariant& to, double seconds);
  TweenStep& tween_method(std::function<void(const QVariant&)> fn, const QVariant& from, const QVariant& to,
                          double seconds);
  TweenStep& tween_callback(std::function<void()> fn);

  // The next step joins the stage of the previous one.
  Tween& parallel();
  // After parallel(): the next step starts a new stage.
  Tween& chain();
  Tween& set_speed_scale(double s);
  // Plays the steps `loops` times (0: until killed); `finished` comes after
  // the last loop, `loop_finished` after each.
  Tween& set_loops(int loops);

  bool is_running() const { return _running && !_done; }
  bool is_valid() const { return !_killed && !_done; }
  double elapsed() const { return _total_elapsed; }
  // Total length in seconds (speed scale not applied).
  double total_length() const;

  void pause();
  void play();
  void kill();
  // Steps to now at once: what a held tween (its owner's motion held, see
  // Control::set_motion_held) does when released, before the next frame.
  void catch_up() { on_frame(); }

  // The eased fraction of a 0..1 progress, for callers that ease by hand.
  static double ease(QEasingCurve::Type type, double t);
  // Linear blend of two values of the same kind.
  static QVariant interpolate(const QVariant& from, const QVariant& to, double t);

signals:
  void finished();
  void step_finished(int index);
  void loop_finished(int loops_done);

private:
  explicit Tween(QObject* owner);
  TweenStep& add(std::unique_ptr<TweenStep> step);
  void listen(bool on);
  void on_frame();
  void advance(double seconds);

  QMetaObject::Connection _tick;
  std::vector<std::unique_ptr<TweenStep>> _steps;
  std::vector<std::vector<TweenStep*>> _stages;
  size_t _stage = 0;
  double _stage_elapsed = 0;
  double _total_elapsed = 0;
  double _speed = 1.0;
  qint64 _last_ms = 0;
  bool _running = true;
  bool _done = false;
  bool _killed = false;
  bool _auto_free = true;
  bool _parallel_all = false;
  bool _join_next = false;
  bool _stage_started = false;
  int _loops = 1;
  int _loops_done = 0;
  QEasingCurve::Type _default_ease = QEasingCurve::Linear;
};

// One step of a Tween; the setters chain.
class TweenStep {
public:
  TweenStep& ease(QEasingCurve::Type type) {
    _ease = type;
    return *this;
  }
  TweenStep& from(const QVariant& v) {
    _from = v;
    _has_from = true;
    return *this;
  }
  TweenStep& relative() {
    _relative = true;
    return *this;
  }
  TweenStep& delay(double seconds) {
    _delay = seconds;
    return *this;
  }
  double length() const { return _delay + _duration; }

private:
  friend class Tween;
  enum Kind { PROPERTY, METHOD, CALLBACK, INTERVAL };
  void begin();
  // Applies the step at `t` seconds into its stage; true when it is done.
  bool apply(double t);

  Kind _kind = INTERVAL;
  QPointer<QObject> _target;
  bool _has_target = false;
  QByteArray _property;
  std::function<void(const QVariant&)> _method;
  std::function<void()> _callback;
  QVariant _from;
  QVariant _to;
  QVariant _start;
  QVariant _end;
  bool _has_from = false;
  bool _relative = false;
  bool _called = false;
  bool _captured = false;  // start and end read once, reused by later loops
  double _duration = 0;
  double _delay = 0;
  QEasingCurve::Type _ease = QEasingCurve::Linear;
};
