#pragma once

#include <QImage>

// Effect sheets, single rows of square frames: fires in three sizes (8 frames
// of 64 px, looping, the flames' foot on the bottom edge), two explosions
// (8 frames of 192 px, the fireball's peak at frame 2) and two dust puffs
// (8 and 10 frames of 64 px).
class FxArt {
public:
  static QImage fire(int size);
  static QImage explosion(int which);
  static QImage dust(int which);
};
