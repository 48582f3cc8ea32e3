/*
 * Picks a resource path from a team and card type, or from a structure record, and loads it
 * through UiTokens; a null pixmap stands for no picture.
 */
#include "panels/PanelArt.h"

#include "foundation/uikit/UiTokens.h"
#include "state/CardCatalog.h"
#include "state/StructureView.h"

namespace {

// The part of every portrait image that is shown.
const QRect AVATAR_REGION(20, 27, 201, 188);

QPixmap region(const QString& path) {
  const QPixmap sheet = UiTokens::texture(path);
  return sheet.isNull() ? QPixmap() : sheet.copy(AVATAR_REGION);
}

}  // namespace

QPixmap PanelArt::card_texture(const QString& team, const QString& card_type) {
  // Maps a card type to the name used in its picture file, so a militia is shown with the lancer
  // picture.
  static const QHash<QString, QString> pack{{QStringLiteral("knight"), QStringLiteral("warrior")},
                                            {QStringLiteral("militia"), QStringLiteral("lancer")},
                                            {QStringLiteral("archer"), QStringLiteral("archer")}};
  if (pack.contains(card_type)) {
    // A team other than blue or red gets a null pixmap here, while the types further down fall
    // back to blue.
    if (team != UiTokens::TEAM_BLUE && team != UiTokens::TEAM_RED) return {};
    return region(QStringLiteral(":/assets/tiny-swords/avatars/%1_%2.png").arg(team, pack.value(card_type)));
  }
  if (card_type == QLatin1String("dragon") || card_type == QLatin1String("mage") ||
      card_type == QLatin1String("bluff")) {
    const QString own = team == UiTokens::TEAM_RED ? team : UiTokens::TEAM_BLUE;
    // The type comes first in this path and the team second, the reverse of the path above.
    return region(QStringLiteral(":/assets/duneholme/avatars/%1_%2.png").arg(card_type, own));
  }
  return {};
}

QPixmap PanelArt::structure_art(const QVariantMap& structure) {
  const QString path = CardCatalog::STRUCTURE_ART().value(StructureView(structure).structure_type());
  return path.isEmpty() ? QPixmap() : UiTokens::texture(path);
}
