/*
 * Registers two lookups with the framed avatars, one by team and card type, one by card type
 * alone; each runs when called, not at install.
 */
#include "board/AvatarArt.h"

#include "board/TinySwordsPack.h"
#include "engine/ResourceCache.h"
#include "foundation/uikit/FramedAvatar.h"
#include "state/CardCatalog.h"

void AvatarArt::install() {
  // The first source set stays, even if it came from elsewhere.
  if (FramedAvatar::has_art_source()) return;
  FramedAvatar::set_art_source({[](const QString& team, const QString& card_type) {
                                  return TinySwordsPack::card_texture(team, card_type).pixmap();
                                },
                                [](const QString& card_type) {
                                  // An unlisted type gives an empty path and so a null pixmap,
                                  // without asking the cache.
                                  const QString path = CardCatalog::CARD_ART().value(card_type);
                                  return path.isEmpty() ? QPixmap() : ResourceCache::texture(path);
                                }});
}
