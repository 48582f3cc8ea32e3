/*
 * Plays a list of stages one after another, a stage being a set of steps that run side by side.
 * The tween_ methods build a step and pass it to add(), which files it in a new stage or in the
 * last one. Frame ticks reach on_frame(), which turns clock time into seconds for advance(); that
 * begins a stage, applies its steps and moves on once they report done. Callbacks and signal
 * handlers run in the middle of advance() and may kill or delete the tween, so it looks for that
 * before carrying on.
 */
#include "engine/Tween.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <algorithm>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/Control.h"

namespace {

// `t` is not clamped: curves such as OutBack go above 1, which carries the value past `b` before
// it settles.
double lerp(double a, double b, double t) { return a + (b - a) * t; }

QVariant add_values(const QVariant& a, const QVariant& b) {
  switch (a.typeId()) {
    case QMetaType::Int: return a.toInt() + b.toInt();
    case QMetaType::Float:
    case QMetaType::Double: return a.toDouble() + b.toDouble();
    case QMetaType::QPointF: return a.toPointF() + b.toPointF();
    case QMetaType::QPoint: return a.toPoint() + b.toPoint();
    case QMetaType::QSizeF: return a.toSizeF() + b.toSizeF();
    case QMetaType::QSize: return a.toSize() + b.toSize();
    default: return b;
  }
}

}  // namespace

double Tween::ease(QEasingCurve::Type type, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (type == QEasingCurve::Linear) return t;
  return QEasingCurve(type).valueForProgress(t);
}

// The type of `to` picks the blend and the result type. Whole numbers are rounded, so 0 to 5 at
// 0.5 gives 2.5 and then 3. Types without a blend hold `from` until `t` reaches 1.
QVariant Tween::interpolate(const QVariant& from, const QVariant& to, double t) {
  const int type = to.typeId();
  switch (type) {
    case QMetaType::Int: return int(std::lround(lerp(from.toDouble(), to.toDouble(), t)));
    case QMetaType::Float:
    case QMetaType::Double: return lerp(from.toDouble(), to.toDouble(), t);
    case QMetaType::QPointF:
    case QMetaType::QPoint: {
      const QPointF a = from.toPointF(), b = to.toPointF();
      const QPointF p(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t));
      return type == QMetaType::QPoint ? QVariant(p.toPoint()) : QVariant(p);
    }
    case QMetaType::QSizeF:
    case QMetaType::QSize: {
      const QSizeF a = from.toSizeF(), b = to.toSizeF();
      const QSizeF s(lerp(a.width(), b.width(), t), lerp(a.height(), b.height(), t));
      return type == QMetaType::QSize ? QVariant(s.toSize()) : QVariant(s);
    }
    case QMetaType::QRectF:
    case QMetaType::QRect: {
      const QRectF a = from.toRectF(), b = to.toRectF();
      const QRectF r(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
                     lerp(a.height(), b.height(), t));
      return type == QMetaType::QRect ? QVariant(r.toRect()) : QVariant(r);
    }
    case QMetaType::QColor: {
      const QColor a = from.value<QColor>(), b = to.value<QColor>();
      return QColor::fromRgbF(lerp(a.redF(), b.redF(), t), lerp(a.greenF(), b.greenF(), t),
                              lerp(a.blueF(), b.blueF(), t), lerp(a.alphaF(), b.alphaF(), t));
    }
    default: return t >= 1.0 ? to : from;
  }
}

Tween* Tween::create(QObject* owner) { return new Tween(owner); }

Tween::Tween(QObject* owner) : QObject(owner) {
  _last_ms = Clock::now();
  listen(true);
}

// Only a playing tween keeps the frame clock beating.
void Tween::listen(bool on) { FrameClock::listen(_tick, on, this, &Tween::on_frame); }

Tween::~Tween() = default;

// `_steps` owns the step while `_stages` holds plain pointers. Steps live on the heap, so the
// returned reference stays good when either vector grows.
TweenStep& Tween::add(std::unique_ptr<TweenStep> step) {
  step->_ease = _default_ease;
  TweenStep* raw = step.get();
  _steps.push_back(std::move(step));
  // With the last stage already played there is nothing to join, so the step opens a new stage
  // even after parallel().
  const bool join = (_parallel_all || _join_next) && !_stages.empty() && _stage < _stages.size();
  if (join) {
    _stages.back().push_back(raw);
    // Joining the stage that already runs: it starts now.
    if (_stage == _stages.size() - 1 && _stage_started) raw->begin();
  } else {
    _stages.push_back({raw});
  }
  _join_next = false;
  _done = false;
  return *raw;
}

TweenStep& Tween::tween_property(QObject* target, const char* property, const QVariant& to, double seconds) {
  auto step = std::make_unique<TweenStep>();
  step->_kind = TweenStep::PROPERTY;
  step->_target = target;
  step->_has_target = true;
  step->_property = property;
  step->_to = to;
  step->_duration = std::max(0.0, seconds);
  return add(std::move(step));
}

TweenStep& Tween::tween_method(std::function<void(const QVariant&)> fn, const QVariant& from, const QVariant& to,
                               double seconds) {
  auto step = std::make_unique<TweenStep>();
  step->_kind = TweenStep::METHOD;
  step->_method = std::move(fn);
  step->_from = from;
  step->_has_from = true;
  step->_to = to;
  step->_duration = std::max(0.0, seconds);
  return add(std::move(step));
}

TweenStep& Tween::tween_callback(std::function<void()> fn) {
  auto step = std::make_unique<TweenStep>();
  step->_kind = TweenStep::CALLBACK;
  step->_callback = std::move(fn);
  return add(std::move(step));
}

Tween& Tween::parallel() {
  _join_next = true;
  return *this;
}

Tween& Tween::chain() {
  _join_next = false;
  _stages.push_back({});
  return *this;
}

Tween& Tween::set_speed_scale(double s) {
  _speed = std::max(0.0, s);
  return *this;
}

Tween& Tween::set_loops(int loops) {
  _loops = std::max(0, loops);
  return *this;
}

// Steps in one stage overlap, so only the longest counts: 0.3 s beside 0.5 s, followed by 0.2 s,
// makes 0.7 s.
double Tween::total_length() const {
  double total = 0;
  for (const auto& stage : _stages) {
    double longest = 0;
    for (const TweenStep* s : stage) longest = std::max(longest, s->length());
    total += longest;
  }
  return total;
}

void Tween::pause() {
  _running = false;
  listen(false);
}

void Tween::play() {
  if (_running || _done || _killed) return;
  _running = true;
  // Restarts the time base; otherwise the whole pause would be played as one big step.
  _last_ms = Clock::now();
  listen(true);
}

void Tween::kill() {
  _killed = true;
  _running = false;
  listen(false);
  // Deletion is deferred because kill() may be called from a step's callback, with advance() still
  // on the stack.
  if (_auto_free) deleteLater();
}

void Tween::on_frame() {
  // Held, the tween keeps the time it last stepped and so catches up later.
  if (const auto* owner = qobject_cast<const Control*>(parent()); owner && owner->motion_held_in_tree()) return;
  const qint64 now = Clock::now();
  // A clock that was set back counts as no time passed, so a tween never runs backwards.
  const double dt = double(std::max<qint64>(0, now - _last_ms)) / 1000.0;
  _last_ms = now;
  if (!_running || _done || _killed) return;
  advance(dt * _speed);
}

// Spends `seconds` across as many stages as they cover. With stages of 0.3 s and 0.5 s, a step of
// 0.4 s finishes the first and puts the remaining 0.1 s into the second.
void Tween::advance(double seconds) {
  // Becomes null if a callback, a property setter or a signal handler deletes the tween; no member
  // may be touched after that.
  QPointer<Tween> self(this);
  double left = seconds;
  while (_stage < _stages.size()) {
    std::vector<TweenStep*>& stage = _stages[_stage];
    if (!_stage_started) {
      _stage_started = true;
      _stage_elapsed = 0;
      // Start values are read here, not when the step was added, so they include what earlier
      // stages left behind.
      for (TweenStep* s : stage) s->begin();
    }
    double length = 0;
    for (const TweenStep* s : stage) length = std::max(length, s->length());
    const double room = length - _stage_elapsed;
    // A stage made only of undelayed callbacks has length 0 and uses up no time.
    const double use = std::min(left, std::max(0.0, room));
    _stage_elapsed += use;
    _total_elapsed += use;
    left -= use;
    bool all_done = true;
    // Copy: a callback may add steps to this tween.
    const std::vector<TweenStep*> current = stage;
    for (TweenStep* s : current) {
      if (!s->apply(_stage_elapsed)) all_done = false;
      if (!self || _killed) return;
    }
    if (!all_done) return;
    emit step_finished(int(_stage));
    if (!self || _killed) return;
    ++_stage;
    _stage_started = false;
    if (_stage >= _stages.size()) {
      ++_loops_done;
      emit loop_finished(_loops_done);
      if (!self || _killed) return;
      // Another round; a loop of zero length would spin, so it ends here.
      if ((_loops == 0 || _loops_done < _loops) && total_length() > 0) _stage = 0;
    }
  }
  if (!_done) {
    // State is settled before the signal, so a `finished` handler already sees is_running() and
    // is_valid() as false.
    _done = true;
    _running = false;
    listen(false);
    emit finished();
    if (self && _auto_free) deleteLater();
  }
}

void TweenStep::begin() {
  _called = false;
  // A relative move of 40 from 0 therefore replays 0 to 40 in later loops instead of climbing to
  // 80. `_called` is reset above this check so that callbacks fire again in each loop.
  if (_captured) return;
  _captured = true;
  if (_kind == PROPERTY) {
    // The target is gone; apply() tests the pointer too, so the step just runs out its time.
    if (_has_target && !_target) return;
    const QVariant current = _target ? _target->property(_property.constData()) : QVariant();
    _start = _has_from ? _from : current;
    _end = _relative ? add_values(_start, _to) : _to;
    // interpolate() goes by the end value's type, so the start is brought to that type where a
    // conversion exists.
    if (_start.typeId() != _end.typeId() && _start.canConvert(_end.metaType())) _start.convert(_end.metaType());
  } else if (_kind == METHOD) {
    _start = _from;
    _end = _relative ? add_values(_from, _to) : _to;
  }
}

bool TweenStep::apply(double t) {
  const double local = t - _delay;
  if (local < 0) return false;
  // A zero duration jumps straight to the end value and avoids dividing by zero. With a delay of
  // 0.2 and a duration of 0.5, `t` = 0.45 gives a fraction of 0.5.
  const double fraction = _duration <= 0 ? 1.0 : std::min(1.0, local / _duration);
  const double eased = Tween::ease(_ease, fraction);
  switch (_kind) {
    case PROPERTY:
      if (_target) _target->setProperty(_property.constData(), Tween::interpolate(_start, _end, eased));
      break;
    case METHOD:
      if (_method) _method(Tween::interpolate(_start, _end, eased));
      break;
    case CALLBACK:
      // A longer step in the same stage keeps apply() being called, so the flag limits the
      // callback to one call per round.
      if (!_called) {
        _called = true;
        if (_callback) _callback();
      }
      break;
    case INTERVAL: break;
  }
  return fraction >= 1.0;
}
