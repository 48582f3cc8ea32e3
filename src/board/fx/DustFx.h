#pragma once

#include <QPixmap>
#include <QString>
#include <memory>

#include "engine/SpriteFrames.h"

// The two dust-puff sheets: the cloud a village piece collapses under and the
// puff of a bluff in the reveal. Each is one row of 64 px frames with one
// animation, "puff", played once; no frame rate is kept with it, so every
// user sets its own (the frames are stored at one a second: a sprite's speed
// scale is then its frame rate). Both sheets are cut together on the first
// request and shared for the life of the process.
//
// A missing sheet is logged once, as an error on "board", and has no frames.
class DustFx {
public:
  DustFx() = delete;

  static constexpr int FRAME = 64;
  static inline const QString DUST_01 = QStringLiteral(":/assets/tiny-swords/fx/Dust_01.png");
  static inline const QString DUST_02 = QStringLiteral(":/assets/tiny-swords/fx/Dust_02.png");
  static inline const QString PUFF = QStringLiteral("puff");
  static inline const QString MISSING = QStringLiteral("Dust sheet missing: %1");

  // Class-wide: where the two sheets are read from, first DUST_01 and DUST_02.
  static QString dust_01;
  static QString dust_02;

  // Sheet `which` modulo 2.
  static std::shared_ptr<const SpriteFrames> sprite_frames(int which);
  static int frame_count(int which);
  // The frame at the index clamped to the sheet's frames; null when it has none.
  static QPixmap frame_texture(int which, int index);
  static void release();
};
