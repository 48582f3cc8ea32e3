/*
 * Cuts both dust sheets on the first request and answers every later lookup from one process-wide
 * list. The paths are read at that moment, so a changed dust_01 or dust_02 counts only before the
 * first request or after release().
 */
#include "board/fx/DustFx.h"

#include <QList>
#include <algorithm>

#include "core/log/Log.h"
#include "engine/ResourceCache.h"

namespace {

QList<std::shared_ptr<SpriteFrames>> g_sheets;

std::shared_ptr<SpriteFrames> cut(const QString& path) {
  auto frames = std::make_shared<SpriteFrames>();
  frames->add_animation(DustFx::PUFF, 1.0, false);
  const QPixmap sheet = ResourceCache::texture(path);
  if (sheet.isNull()) {
    Log::named(QStringLiteral("board")).error(DustFx::MISSING.arg(path), {{QStringLiteral("path"), path}});
    return frames;
  }
  frames->cut_strip(DustFx::PUFF, sheet, QSize(DustFx::FRAME, DustFx::FRAME), -1);
  return frames;
}

}  // namespace

QString DustFx::dust_01 = DustFx::DUST_01;
QString DustFx::dust_02 = DustFx::DUST_02;

std::shared_ptr<const SpriteFrames> DustFx::sprite_frames(int which) {
  if (g_sheets.isEmpty()) {
    g_sheets.append(cut(dust_01));
    g_sheets.append(cut(dust_02));
  }
  // Adding 2 before the second modulo brings negatives into range: -1 % 2 is -1, which becomes
  // sheet 1.
  return g_sheets[((which % 2) + 2) % 2];
}

int DustFx::frame_count(int which) { return sprite_frames(which)->frame_count(PUFF); }

QPixmap DustFx::frame_texture(int which, int index) {
  const auto frames = sprite_frames(which);
  const int n = frames->frame_count(PUFF);
  if (n == 0) return {};
  return frames->frame(PUFF, std::clamp(index, 0, n - 1));
}

void DustFx::release() {
  // Counts down so that a removal shifts no index still to be visited.
  for (int i = int(g_sheets.size()) - 1; i >= 0; --i)
    for (int f = g_sheets[i]->frame_count(PUFF) - 1; f >= 0; --f) g_sheets[i]->remove_frame(PUFF, f);
  g_sheets.clear();
}
