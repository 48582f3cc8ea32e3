/*
 * Keeps a list of picture sources and, for each, the set of tiles declared on it, and hands out
 * their pixels from the resource cache. A source's id is its index, and as sources are appended
 * and not removed here, ids stay valid. A tile has to be created before its pixels are asked for:
 * the first request cuts the tiles known by then in one go, so the whole sheet need not stay in
 * memory. Unknown ids give empty answers.
 */
#include "board/island/TerrainTileSet.h"

#include <algorithm>

#include "engine/ResourceCache.h"

int TerrainTileSet::add_source(const QString& path) {
  _sources.append({path, {}});
  return int(_sources.size()) - 1;
}

QString TerrainTileSet::source_path(int source) const {
  return source >= 0 && source < _sources.size() ? _sources[source].path : QString();
}

QPixmap TerrainTileSet::texture(int source) const {
  const QString path = source_path(source);
  return path.isEmpty() ? QPixmap() : ResourceCache::texture(path);
}

void TerrainTileSet::create_tile(int source, const QPoint& atlas) {
  if (source < 0 || source >= _sources.size() || atlas.x() < 0 || atlas.y() < 0) return;
  _sources[source].tiles.insert(key(atlas));
}

bool TerrainTileSet::has_tile(int source, const QPoint& atlas) const {
  return source >= 0 && source < _sources.size() && _sources[source].tiles.contains(key(atlas));
}

int TerrainTileSet::tile_count(int source) const {
  return source >= 0 && source < _sources.size() ? int(_sources[source].tiles.size()) : 0;
}

QList<QPoint> TerrainTileSet::tiles(int source) const {
  QList<QPoint> out;
  if (source < 0 || source >= _sources.size()) return out;
  QList<int> keys(_sources[source].tiles.begin(), _sources[source].tiles.end());
  std::sort(keys.begin(), keys.end());
  // The row sits above the low 16 bits, so sorted keys run by row, then column: (5, 0) is 5 and
  // (2, 1) is 65538.
  for (int k : keys) out.append({k & 0xffff, k >> 16});
  return out;
}

QRect TerrainTileSet::tile_region(const QPoint& atlas) const {
  return {atlas.x() * _tile_size, atlas.y() * _tile_size, _tile_size, _tile_size};
}

QPixmap TerrainTileSet::tile_pixmap(int source, const QPoint& atlas) const {
  if (!has_tile(source, atlas)) return {};
  const QString path = source_path(source);
  const QRect rect = tile_region(atlas);
  if (!ResourceCache::keeps_region(path, rect)) {
    // The first tile asked for of a source: all its tiles are cut while the
    // sheet is decoded, and the sheet itself (up to 1.6 MB) is let go.
    QList<QRect> cut;
    for (const QPoint& at : tiles(source)) cut.append(tile_region(at));
    ResourceCache::keep_only_regions(path, cut);
  }
  return ResourceCache::region(path, rect);
}
