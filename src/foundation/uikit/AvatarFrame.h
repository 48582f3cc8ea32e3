#pragma once

#include "foundation/uikit/FramedAvatar.h"

// The fixed-size avatar plate of the match screen: the framed avatar with
// fixed metrics whatever its side, the player's name as its tooltip, and one
// call that binds team, avatar, frame, name and mirroring. The opponent's
// plate ("OpponentAvatar") is bound by the top bar, mirrored; the viewer's
// plate holds one named "Avatar".
class AvatarFrame : public FramedAvatar {
  Q_OBJECT
public:
  static constexpr int SIZE = 132;

  explicit AvatarFrame(QGraphicsItem* parent = nullptr);

  void bind(const QString& team, const QString& avatar, const QVariant& frame_id, const QString& player_name,
            bool flip = false);
  AvatarMetricsView metrics() const override;

protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};
