#pragma once

#include <QString>

#include "engine/Control.h"
#include "engine/StableRandom.h"

class AnimatedSprite;

// One fire on a castle or tower: FIRE_BURSTS flames of one fire sheet, out of
// step with each other and jittered sideways, whose bottom edges stand on the
// fire's position. Each flame takes a new sideways place whenever its loop
// comes round. The generator is seeded from the fire's id, so a fire made
// again for the same id starts alike on every run and client. Flames play at
// the sheet's own rate; the slow-motion setting does not touch them.
class BoardFire : public Control {
  Q_OBJECT
public:
  static constexpr int FIRE_BURSTS = 3;
  static constexpr double FIRE_JITTER = 3.0;

  // Named "Fire_" and the id with its slashes made underscores.
  BoardFire(const QString& id, int size, QGraphicsItem* parent = nullptr);

  QString fire_id() const { return _fire_id; }
  int fire_size() const { return _size; }
  int burst_count() const;
  AnimatedSprite* burst(int index) const;
  int start_frame() const { return _start; }

  static QString node_name(const QString& id);

private:
  double jitter();

  QString _fire_id;
  int _size;
  int _start = 0;
  StableRandom _rng;
};
