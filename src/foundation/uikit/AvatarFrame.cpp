#include "foundation/uikit/AvatarFrame.h"

AvatarFrame::AvatarFrame(QGraphicsItem* parent) : FramedAvatar(parent, QStringLiteral("blue"), SIZE) {
  // The base painted with its own metrics while it was being made.
  paint_layers();
  // Made straight into the tree: it entered before it was an AvatarFrame.
  if (scene()) set_mouse_filter(MOUSE_FILTER_PASS);
}

AvatarMetricsView AvatarFrame::metrics() const {
  // The plate's metrics are fixed (PLATE), whatever its side.
  using M = AvatarMetricsView;
  return M(QVariantMap{
      {M::BORDER, 3},
      {M::PADDING, 4},
      {M::RADIUS, 12},
      {M::PORTRAIT_RADIUS, 6},
      {M::RING, 3},
      {M::GLOW, 18},
      {M::DROP_Y, 8.0},
      {M::DROP_BLUR, 14},
      {M::HARD_Y, 4.0},
  });
}

void AvatarFrame::bind(const QString& team, const QString& avatar, const QVariant& frame_id, const QString& player_name,
                       bool flip) {
  set_tooltip_text(player_name);
  show_avatar(avatar, frame_id, team, flip);
}

QVariant AvatarFrame::itemChange(GraphicsItemChange change, const QVariant& value) {
  // Pass mode: the name shows as a tooltip while the controls behind still get the pointer.
  if (change == ItemSceneHasChanged && scene()) set_mouse_filter(MOUSE_FILTER_PASS);
  return FramedAvatar::itemChange(change, value);
}
