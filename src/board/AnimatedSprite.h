#pragma once

#include <QPointF>
#include <QString>
#include <memory>

#include "engine/Control.h"
#include "engine/SpriteFrames.h"

// A picture that plays one animation of a shared set of sprite frames: the
// island's foam, flames, explosions and dust puffs. Time is read from the
// shared Clock on every frame of the FrameClock, so a test that advances a
// manual clock sees the frame of that moment, and every frame in between is
// announced in order (a 300 ms jump still passes the peak of an explosion).
//
//   auto* blast = new AnimatedSprite(layer);
//   blast->set_sprite_frames(FireFx::blast_frames(0));
//   blast->set_position(centre);           // drawn centred on its position
//   blast->set_speed_scale(1.0 / slow);
//   connect(blast, &AnimatedSprite::frame_changed, ...);
//   blast->play("blast");
//
// It has no size and ignores the pointer: its position is the frame's centre
// (or its top left when not centred), moved by `offset`.
class AnimatedSprite : public Control {
  Q_OBJECT
public:
  explicit AnimatedSprite(QGraphicsItem* parent = nullptr);
  ~AnimatedSprite() override;

  void set_sprite_frames(std::shared_ptr<const SpriteFrames> frames);
  const SpriteFrames* sprite_frames() const { return _frames.get(); }

  // Centred on the position (the default) or hanging from it.
  void set_centered(bool on);
  void set_offset(const QPointF& offset);
  QPointF offset() const { return _offset; }
  void set_flip_h(bool on);
  bool flip_h() const { return _flip_h; }
  // Nearest-pixel sampling when scaled (pixel art); on by default.
  void set_nearest(bool on);
  bool nearest() const { return _nearest; }
  // Only these parts of each frame are drawn (frame pixels from its top left);
  // empty, the default, draws it whole. For sprites of which the rest is
  // always covered, such as the foam under the island's ground.
  void set_draw_parts(const QList<QRectF>& parts);
  // Multiplies the animation's own frame rate.
  void set_speed_scale(double scale);

  // Starts `animation` (the current one when empty) from `from_frame` (the
  // current frame when below 0). An animation that has no frames finishes on
  // the next frame of the clock.
  void play(const QString& animation = QString(), int from_frame = -1);
  // Stops where it is; play() goes on from there.
  void pause();
  void stop();
  // Steps to now at once: what a held sprite (see Control::set_motion_held)
  // does when released, before the next frame.
  void catch_up() { on_frame(); }
  bool is_playing() const { return _playing; }

  QString animation() const { return _animation; }
  int frame() const { return _frame; }
  void set_frame(int frame);
  int frame_count() const;
  // Frames of the current animation per second, speed included.
  double playing_fps() const;
  // The drawn rectangle of the frame, in local pixels (before scale).
  QRectF frame_rect() const;

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;

signals:
  void frame_changed(int frame);
  // A looping animation came round to its first frame again.
  void animation_looped();
  // A one-shot animation passed its last frame (or had none).
  void animation_finished();

private:
  void on_frame();
  // Shows the next frame of the animation on the window.
  void show_step();
  void attach_clock(bool on);
  void refresh_bounds();
  void measure_frame();
  void anchor_now(double carry);
  double steps_since_anchor() const;

  std::shared_ptr<const SpriteFrames> _frames;
  QString _animation;
  int _frame = 0;
  // Frames are counted from an anchor on the clock, not summed up tick by
  // tick, so a frame falls due exactly when its time has come.
  qint64 _anchor_ms = 0;
  qint64 _steps_done = 0;
  double _carry = 0;  // fraction of the current frame shown before a pause
  double _speed = 1.0;
  bool _playing = false;
  bool _centered = true;
  bool _flip_h = false;
  bool _nearest = true;
  QPointF _offset;
  QList<QRectF> _parts;
  QSizeF _frame_size;  // every frame of a sheet has the first one's size
  QMetaObject::Connection _tick;
};
