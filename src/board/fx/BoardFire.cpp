/*
 * Draws one fire as several copies of the same looping flame, spread over its frames and shifted
 * sideways at random. The generator is seeded from the fire's id, so the same id begins with the
 * same frames and shifts.
 */
#include "board/fx/BoardFire.h"

#include <cmath>

#include "board/AnimatedSprite.h"
#include "board/fx/FireFx.h"
#include "engine/StableHash.h"

QString BoardFire::node_name(const QString& id) {
  QString name = id;
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return QStringLiteral("Fire_") + name;
}

BoardFire::BoardFire(const QString& id, int size, QGraphicsItem* parent)
    : Control(parent), _fire_id(id), _size(size), _rng(StableHash::of(id)) {
  setObjectName(node_name(id));
  setProperty("fire_size", size);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  const auto frames = FireFx::fire_frames(size);
  const int count = frames->frame_count(FireFx::BURN);
  _start = count > 0 ? int(_rng.range(0, count - 1)) : 0;
  for (int i = 0; i < FIRE_BURSTS; ++i) {
    auto* flame = new AnimatedSprite(this);
    flame->setObjectName(QStringLiteral("Burst%1").arg(i));
    flame->set_sprite_frames(frames);
    flame->set_nearest(true);
    flame->set_centered(true);
    // Raises the centred picture by half a frame, so the flame stands on the node's origin.
    flame->set_offset({jitter(), -FireFx::FIRE_FRAME / 2.0});
    // A new shift at each loop, with the height kept.
    connect(flame, &AnimatedSprite::animation_looped, this, [this, flame] {
      flame->set_offset({jitter(), flame->offset().y()});
    });
    // With 3 bursts, 8 frames and _start 6, they begin at frames 6, 0 and 3.
    flame->play(FireFx::BURN, count > 0 ? (_start + i * count / FIRE_BURSTS) % count : 0);
  }
}

double BoardFire::jitter() { return std::round(_rng.real(-FIRE_JITTER, FIRE_JITTER)); }

int BoardFire::burst_count() const {
  int n = 0;
  for (Control* c : child_controls())
    if (qobject_cast<AnimatedSprite*>(c)) ++n;
  return n;
}

AnimatedSprite* BoardFire::burst(int index) const {
  const QString name = QStringLiteral("Burst%1").arg(index);
  for (Control* c : child_controls())
    if (c->objectName() == name) return qobject_cast<AnimatedSprite*>(c);
  return nullptr;
}
