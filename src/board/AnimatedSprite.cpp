#include "board/AnimatedSprite.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/LayerPicture.h"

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

void AnimatedSprite::set_draw_parts(const QList<QRectF>& parts) {
  _parts = parts;
  update();
}

void AnimatedSprite::set_nearest(bool on) {
  _nearest = on;
  update();
}

void AnimatedSprite::set_speed_scale(double scale) {
  // Whatever part of the frame was shown at the old speed stays shown.
  const double carry = _playing ? steps_since_anchor() - _steps_done : _carry;
  _speed = scale;
  if (_playing) anchor_now(carry);
}

double AnimatedSprite::steps_since_anchor() const {
  const double fps = playing_fps();
  if (fps <= 0) return _steps_done;
  // The small allowance keeps a frame due at 200 ms from slipping to the next tick.
  return (Clock::now() - _anchor_ms) * fps / 1000.0 + 1e-6;
}

void AnimatedSprite::anchor_now(double carry) {
  const double fps = playing_fps();
  _anchor_ms = Clock::now() - (fps > 0 ? qint64(std::llround(carry * 1000.0 / fps)) : 0);
  _steps_done = 0;
}

void AnimatedSprite::play(const QString& animation, int from_frame) {
  if (!animation.isEmpty() && animation != _animation) {
    _animation = animation;
    _frame = 0;
    _carry = 0;
  }
  if (from_frame >= 0) {
    _frame = std::clamp(from_frame, 0, std::max(frame_count() - 1, 0));
    _carry = 0;
  }
  _playing = true;
  anchor_now(_carry);
  attach_clock(true);
  refresh_bounds();
}

void AnimatedSprite::pause() {
  if (_playing) _carry = std::clamp(steps_since_anchor() - _steps_done, 0.0, 1.0);
  _playing = false;
  attach_clock(false);
}

void AnimatedSprite::stop() {
  pause();
  _carry = 0;
}

void AnimatedSprite::set_frame(int frame) {
  const int f = std::clamp(frame, 0, std::max(frame_count() - 1, 0));
  _carry = 0;
  if (_playing) anchor_now(0);
  if (f == _frame) return;
  _frame = f;
  update();
  emit frame_changed(_frame);
}

int AnimatedSprite::frame_count() const { return _frames ? _frames->frame_count(_animation) : 0; }

double AnimatedSprite::playing_fps() const { return _frames ? _frames->fps(_animation) * _speed : 0.0; }

void AnimatedSprite::measure_frame() {
  const QPixmap pm = _frames ? _frames->frame(_animation, 0) : QPixmap();
  _frame_size = pm.isNull() ? QSizeF() : pm.deviceIndependentSize();
}

QRectF AnimatedSprite::frame_rect() const {
  if (_frame_size.isEmpty()) return {};
  const QSizeF s = _frame_size;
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
  if (LayerPicture* picture = LayerPicture::of(parent_control())) picture->note_drawn(this, painter);
  if (!_frames) return;
  const QPixmap pm = _frames->frame(_animation, _frame);
  if (pm.isNull()) return;
  const QRectF r = frame_rect();
  if (!_flip_h) {
    if (_parts.isEmpty()) {
      draw_texture(painter, r, pm, {}, _nearest);
      return;
    }
    for (const QRectF& part : _parts) draw_texture(painter, part.translated(r.topLeft()), pm, part, _nearest);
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
  FrameClock::listen(_tick, on, this, [this] { on_frame(); });
}

void AnimatedSprite::refresh_bounds() {
  measure_frame();
  update_draw_bounds();
}

namespace {

// Where any frame of an animation has a pixel that is not fully transparent,
// as squares of 8 frame pixels, each grown by a pixel for filtered sampling.
// Only there can a step change what the sprite draws. Kept per animation of
// a shared set of frames (the foam's 100 sprites share one).
QRegion covered_by_any_frame(const std::shared_ptr<const SpriteFrames>& frames, const QString& animation) {
  struct Kept {
    std::weak_ptr<const SpriteFrames> frames;
    QRegion covered;
  };
  static QHash<QPair<const SpriteFrames*, QString>, Kept> kept;
  const auto key = qMakePair(frames.get(), animation);
  if (auto it = kept.constFind(key); it != kept.constEnd() && it->frames.lock() == frames) return it->covered;
  constexpr int CELL = 8;
  QImage any;
  for (int i = 0; i < frames->frame_count(animation); ++i) {
    const QImage frame = frames->frame(animation, i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (any.isNull()) {
      any = QImage(frame.size(), QImage::Format_ARGB32_Premultiplied);
      any.fill(Qt::transparent);
    }
    for (int y = 0; y < std::min(frame.height(), any.height()); ++y) {
      const auto* in = reinterpret_cast<const quint32*>(frame.constScanLine(y));
      auto* out = reinterpret_cast<quint32*>(any.scanLine(y));
      for (int x = 0; x < std::min(frame.width(), any.width()); ++x) out[x] |= in[x];
    }
  }
  QRegion covered;
  for (int y = 0; y < any.height(); y += CELL)
    for (int x = 0; x < any.width(); x += CELL) {
      bool filled = false;
      for (int r = y; r < std::min(y + CELL, any.height()) && !filled; ++r) {
        const auto* line = reinterpret_cast<const quint32*>(any.constScanLine(r));
        for (int c = x; c < std::min(x + CELL, any.width()) && !filled; ++c) filled = line[c] != 0;
      }
      if (filled) covered += QRect(x - 1, y - 1, CELL + 2, CELL + 2);
    }
  kept.insert(key, {frames, covered});
  return covered;
}

}  // namespace

void AnimatedSprite::show_step() {
  // In a layer that keeps a picture (the foam), a step draws only this
  // sprite's parts again, in the picture and on the window; an update would
  // retake the whole layer's picture and repaint all it covers.
  if (LayerPicture* picture = LayerPicture::of(parent_control())) {
    // What changes is only where a frame has pixels, inside the parts drawn.
    const QRectF r = frame_rect();
    QList<QRectF> parts;
    if (_flip_h || !_frames) {
      parts.append(r);
    } else {
      // One rectangle per part: the window and the picture are repainted
      // fastest in few pieces.
      const QRegion covered = covered_by_any_frame(_frames, _animation);
      const QList<QRectF> drawn = _parts.isEmpty() ? QList<QRectF>{QRectF(QPointF(0, 0), r.size())} : _parts;
      for (const QRectF& part : drawn) {
        const QRect changing = (covered & part.toAlignedRect()).boundingRect();
        if (!changing.isEmpty()) parts.append(QRectF(changing).translated(r.topLeft()));
      }
    }
    if (picture->redraw_in_place(this, parts)) return;
  }
  update();
}

void AnimatedSprite::on_frame() {
  if (!_playing) return;
  // Held, the sprite keeps its anchor and so steps to the right frame later.
  if (motion_held_in_tree()) return;
  QPointer<AnimatedSprite> self(this);
  const int count = frame_count();
  if (count == 0) {
    pause();
    emit animation_finished();
    return;
  }
  if (playing_fps() <= 0) return;
  const qint64 due = qint64(std::floor(steps_since_anchor()));
  const bool loops = _frames->loops(_animation);
  // Steps caught up at once (after a hold, a slow frame) ask for one repaint.
  bool shown = false;
  const auto show = [&] {
    if (!shown) show_step();
    shown = true;
  };
  while (_steps_done < due && _playing) {
    ++_steps_done;
    if (_frame + 1 < count) {
      ++_frame;
      show();
      emit frame_changed(_frame);
    } else if (loops) {
      _frame = 0;
      show();
      emit frame_changed(_frame);
      if (!self) return;
      emit animation_looped();
    } else {
      pause();
      _carry = 0;
      emit animation_finished();
      return;
    }
    if (!self) return;
  }
}
