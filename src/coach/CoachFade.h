#pragma once

#include "engine/Control.h"

// The strip over the bottom of the phone panel's body: parchment fading in
// from clear at its top to opaque at its bottom, so a body that goes on
// below the visible part reads as cut off on purpose. It lets the pointer
// through to the body it covers.
class CoachFade : public Control {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Fade");

  explicit CoachFade(QGraphicsItem* parent = nullptr);

protected:
  void draw(QPainter* painter) override;
};
