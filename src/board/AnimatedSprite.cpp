#include "board/AnimatedSprite.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FrameClock.h"

AnimatedSprite::AnimatedSprite(QGraphicsItem* parent) : Control(parent) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

AnimatedSprite::~AnimatedSprite() { attach_clock(false); }

void AnimatedSprite::set_sprite_frames(std::shared_ptr<const SpriteFrames> frames) {
  _frames = std::move(frames);
  if (_frames && (_animation.isEmpty() || !_frames->has_animation(_animation))) {
    const QStringList names = _frames->animation_names();
    _animation = names.isEmpty() ? QString() : names.first();
  }
  _frame = std::clamp(_frame, 0, std::max(frame_count() - 1, 0));
  refresh_bounds();
}

void AnimatedSprite::set_centered(bool on) {
  _centered = on;
  refresh_bounds();
}

void AnimatedSprite::set_offset(const QPointF& offset) {
  _offset = offset;
  refresh_bounds();
}

void AnimatedSprite::set_flip_h(bool on) {
  _flip_h = on;
  update();
}

void AnimatedSprite::set_nearest(bool on) {
  _nearest = on;
  update();
}

void AnimatedSprite::set_speed_scale(double scale) { _speed = scale; }

void AnimatedSprite::play(const QString& animation, int from_frame) {
  if (!animation.isEmpty() && animation != _animation) {
    _animation = animation;
    _frame = 0;
    _progress = 0;
  }
  if (from_frame >= 0) {
    _frame = std::clamp(from_frame, 0, std::max(frame_count() - 1, 0));
    _progress = 0;
  }
  _playing = true;
  _last_ms = Clock::now();
  attach_clock(true);
  refresh_bounds();
}

void AnimatedSprite::pause() {
  _playing = false;
  attach_clock(false);
}

void AnimatedSprite::stop() {
  pause();
  _progress = 0;
}

void AnimatedSprite::set_frame(int frame) {
  const int f = std::clamp(frame, 0, std::max(frame_count() - 1, 0));
  _progress = 0;
  if (f == _frame) return;
  _frame = f;
  update();
  emit frame_changed(_frame);
}

int AnimatedSprite::frame_count() const { return _frames ? _frames->frame_count(_animation) : 0; }

double AnimatedSprite::playing_fps() const { return _frames ? _frames->fps(_animation) * _speed : 0.0; }

QRectF AnimatedSprite::frame_rect() const {
  if (!_frames) return {};
  const QPixmap pm = _frames->frame(_animation, _frame);
  if (pm.isNull()) return {};
  const QSizeF s = pm.deviceIndependentSize();
  const QPointF corner = _centered ? QPointF(-s.width() / 2, -s.height() / 2) : QPointF();
  return {corner + _offset, s};
}

QMarginsF AnimatedSprite::draw_margins() const {
  // No size of its own: the bounds reach out to the frame around the origin.
  const QRectF r = frame_rect();
  if (r.isEmpty()) return {};
  return {std::max(0.0, -r.left()), std::max(0.0, -r.top()), std::max(0.0, r.right() - size().width()),
          std::max(0.0, r.bottom() - size().height())};
}

void AnimatedSprite::draw(QPainter* painter) {
  if (!_frames) return;
  const QPixmap pm = _frames->frame(_animation, _frame);
  if (pm.isNull()) return;
  const QRectF r = frame_rect();
  if (!_flip_h) {
    draw_texture(painter, r, pm, {}, _nearest);
    return;
  }
  const QTransform saved = painter->transform();
  painter->translate(r.center().x(), 0);
  painter->scale(-1, 1);
  painter->translate(-r.center().x(), 0);
  draw_texture(painter, r, pm, {}, _nearest);
  painter->setTransform(saved);
}

void AnimatedSprite::attach_clock(bool on) {
  if (on == bool(_tick)) return;
  if (on)
    _tick = connect(&FrameClock::instance(), &FrameClock::frame, this, [this] { on_frame(); });
  else
    disconnect(_tick), _tick = {};
}

void AnimatedSprite::refresh_bounds() { update_draw_bounds(); }

void AnimatedSprite::on_frame() {
  const qint64 now = Clock::now();
  const double dt = std::max<qint64>(0, now - _last_ms) / 1000.0;
  _last_ms = now;
  if (!_playing) return;
  QPointer<AnimatedSprite> self(this);
  const int count = frame_count();
  if (count == 0) {
    pause();
    emit animation_finished();
    return;
  }
  const double fps = playing_fps();
  if (fps <= 0) return;
  _progress += dt * fps;
  const bool loops = _frames->loops(_animation);
  while (_progress >= 1.0 && _playing) {
    _progress -= 1.0;
    if (_frame + 1 < count) {
      ++_frame;
      update();
      emit frame_changed(_frame);
    } else if (loops) {
      _frame = 0;
      update();
      emit frame_changed(_frame);
      if (!self) return;
      emit animation_looped();
    } else {
      _progress = 0;
      pause();
      emit animation_finished();
      return;
    }
    if (!self) return;
  }
}
