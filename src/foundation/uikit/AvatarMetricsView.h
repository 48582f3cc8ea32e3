#pragma once

#include <QString>

#include "core/RecordView.h"

// The sizes a framed avatar is painted with, in pixels: the frame's border,
// the padding inside it and its corner radius, the portrait's corner radius,
// and, for a paid frame, the ring, the glow and the drop shadow; the hard
// shadow of a plain frame. Made by FramedAvatar::metrics (and the plate's
// fixed set), read back here so each name is written once.
class AvatarMetricsView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString BORDER = QStringLiteral("border");
  static inline const QString PADDING = QStringLiteral("padding");
  static inline const QString RADIUS = QStringLiteral("radius");
  static inline const QString PORTRAIT_RADIUS = QStringLiteral("portrait_radius");
  static inline const QString RING = QStringLiteral("ring");
  static inline const QString GLOW = QStringLiteral("glow");
  static inline const QString DROP_Y = QStringLiteral("drop_y");
  static inline const QString DROP_BLUR = QStringLiteral("drop_blur");
  static inline const QString HARD_Y = QStringLiteral("hard_y");

  double border() const { return real(BORDER); }
  double padding() const { return real(PADDING); }
  double radius() const { return real(RADIUS); }
  double portrait_radius() const { return real(PORTRAIT_RADIUS); }
  double ring() const { return real(RING); }
  double glow() const { return real(GLOW); }
  double drop_y() const { return real(DROP_Y); }
  double drop_blur() const { return real(DROP_BLUR); }
  double hard_y() const { return real(HARD_Y); }
};
