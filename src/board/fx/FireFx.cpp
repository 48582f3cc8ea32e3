/*
 * Turns the fire and explosion pictures into frame sets, with one lazily filled list for each
 * kind, and hands out shared pointers from them. Both lookups go through cut(), which gives a set
 * without frames when a picture fails to load, so list positions stay matched to sizes. The path
 * lists are read while a frame list is empty; a change made later shows after release().
 */
#include "board/fx/FireFx.h"

#include <QList>
#include <algorithm>

#include "core/log/Log.h"
#include "engine/ResourceCache.h"

namespace {

QList<std::shared_ptr<SpriteFrames>> g_fires;
QList<std::shared_ptr<SpriteFrames>> g_blasts;

std::shared_ptr<SpriteFrames> cut(const QString& path, const QString& animation, int side, bool loop) {
  auto frames = std::make_shared<SpriteFrames>();
  // The animation is added before the picture is checked, so even a set without frames knows the
  // animation's name.
  frames->add_animation(animation, FireFx::FIRE_FPS, loop);
  const QPixmap sheet = ResourceCache::texture(path);
  if (sheet.isNull()) {
    Log::named(QStringLiteral("board")).error(FireFx::MISSING.arg(path), {{QStringLiteral("path"), path}});
    return frames;
  }
  frames->cut_strip(animation, sheet, QSize(side, side), -1);
  return frames;
}

}  // namespace

const QStringList& FireFx::FIRE_SHEETS() {
  // Built on the first call, so the static path lists below can be filled from it during start-up.
  static const QStringList sheets = {QStringLiteral(":/assets/tiny-swords/fx/Fire_01.png"),
                                     QStringLiteral(":/assets/tiny-swords/fx/Fire_02.png"),
                                     QStringLiteral(":/assets/tiny-swords/fx/Fire_03.png")};
  return sheets;
}

const QStringList& FireFx::BLAST_SHEETS() {
  static const QStringList sheets = {QStringLiteral(":/assets/tiny-swords/fx/Explosion_01.png"),
                                     QStringLiteral(":/assets/tiny-swords/fx/Explosion_02.png")};
  return sheets;
}

QStringList FireFx::fire_sheets = FireFx::FIRE_SHEETS();
QStringList FireFx::blast_sheets = FireFx::BLAST_SHEETS();

std::shared_ptr<const SpriteFrames> FireFx::fire_frames(int size) {
  if (g_fires.isEmpty())
    for (const QString& path : fire_sheets) g_fires.append(cut(path, BURN, FIRE_FRAME, true));
  // Reached only when fire_sheets holds no paths; the clamp below would otherwise get an upper
  // bound of -1.
  if (g_fires.isEmpty()) return std::make_shared<SpriteFrames>();
  return g_fires[std::clamp(size, 0, int(g_fires.size()) - 1)];
}

std::shared_ptr<const SpriteFrames> FireFx::blast_frames(int which) {
  if (g_blasts.isEmpty())
    for (const QString& path : blast_sheets) g_blasts.append(cut(path, BLAST, BLAST_FRAME, false));
  if (g_blasts.isEmpty()) return std::make_shared<SpriteFrames>();
  // With two sheets, -3 gives sheet 0 and 5 gives sheet 1.
  return g_blasts[std::clamp(which, 0, int(g_blasts.size()) - 1)];
}

int FireFx::blast_frame_count(int which) { return blast_frames(which)->frame_count(BLAST); }

void FireFx::release() {
  // Last first, each frame let go of its sheet, then the lists themselves.
  for (auto* list : {&g_blasts, &g_fires}) {
    for (int i = int(list->size()) - 1; i >= 0; --i) {
      SpriteFrames& frames = *(*list)[i];
      for (const QString& name : frames.animation_names())
        for (int f = frames.frame_count(name) - 1; f >= 0; --f) frames.remove_frame(name, f);
    }
    list->clear();
  }
}
