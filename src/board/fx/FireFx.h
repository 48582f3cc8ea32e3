#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "engine/SpriteFrames.h"

// The flame and explosion sheets of the island's castles and towers. Every
// sheet is one row of square frames: fires loop "burn", explosions play
// "blast" once, both stored at FIRE_FPS. The three fire sheets are cut
// together on the first request for any of them, the two explosion sheets
// likewise, and shared by every board for the life of the process.
//
// A sheet whose picture is missing is logged once, as an error on "board",
// and has no frames: its fires show nothing and its explosions take no time.
class FireFx {
public:
  FireFx() = delete;

  static constexpr int FIRE_FRAME = 64;
  static constexpr int BLAST_FRAME = 192;
  static constexpr double FIRE_FPS = 10.0;
  static constexpr int SMALL = 0;
  static constexpr int MEDIUM = 1;
  static constexpr int BIG = 2;
  static inline const QString BURN = QStringLiteral("burn");
  static inline const QString BLAST = QStringLiteral("blast");
  static inline const QString MISSING = QStringLiteral("Fire sheet missing: %1");
  static const QStringList& FIRE_SHEETS();   // small, medium, big
  static const QStringList& BLAST_SHEETS();  // sheet 0, sheet 1

  // Class-wide: where the sheets are read from, first the constants above.
  static QStringList fire_sheets;
  static QStringList blast_sheets;

  // The fire sheet of a size (clamped to SMALL..BIG) and explosion sheet
  // `which` (clamped to 0..1).
  static std::shared_ptr<const SpriteFrames> fire_frames(int size);
  static std::shared_ptr<const SpriteFrames> blast_frames(int which);
  static int blast_frame_count(int which);
  // Forgets every cut sheet (sprites that hold one keep theirs).
  static void release();
};
