/*
 * Both factories load the picture just to test that it exists; pixmap() fetches the region's
 * pixels later.
 */
#include "board/AtlasTexture.h"

#include "engine/ResourceCache.h"

QPixmap AtlasTexture::pixmap() const {
  if (is_null()) return {};
  return ResourceCache::region(_path, _region);
}

AtlasTexture AtlasTexture::whole(const QString& path) {
  const QImage img = ResourceCache::image(path);
  if (img.isNull()) return {};
  return {path, img.rect()};
}

// The region is kept as given, without a check against the picture's bounds.
AtlasTexture AtlasTexture::part(const QString& path, const QRect& region) {
  if (ResourceCache::image(path).isNull()) return {};
  return {path, region};
}
