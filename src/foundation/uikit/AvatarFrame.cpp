#include "foundation/uikit/AvatarFrame.h"

AvatarFrame::AvatarFrame(QGraphicsItem* parent) : FramedAvatar(parent, QStringLiteral("blue"), SIZE) {
  // The base painted with its own metrics while it was being made.
  paint_layers();
  // Made straight into the tree: it entered before it was an AvatarFrame.
  if (scene()) set_mouse_filter(MOUSE_FILTER_PASS);
}

QVariantMap AvatarFrame::metrics() const {
  // The plate's metrics are fixed (PLATE), whatever its side.
  return {
      {QStringLiteral("border"), 3},          {QStringLiteral("padding"), 4},    {QStringLiteral("radius"), 12},
      {QStringLiteral("portrait_radius"), 6}, {QStringLiteral("ring"), 3},       {QStringLiteral("glow"), 18},
      {QStringLiteral("drop_y"), 8.0},        {QStringLiteral("drop_blur"), 14}, {QStringLiteral("hard_y"), 4.0},
  };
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
