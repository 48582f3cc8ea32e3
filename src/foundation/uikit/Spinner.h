#pragma once

#include <QColor>

#include "engine/Control.h"
#include "foundation/uikit/UiTokens.h"

// The busy indicator: a faint full ring with a bright third-of-a-circle arc
// running round it once a second, clockwise. Its owner gives it its size and
// look; it lets the pointer through. While hidden its angle stands still.
class Spinner : public Control {
  Q_OBJECT
public:
  explicit Spinner(QGraphicsItem* parent = nullptr);

  QColor track_color = UiTokens::LINE_PANEL;
  QColor arc_color = UiTokens::GOLD;
  double thickness = 4.0;

  double angle() const { return _angle; }
  // Radius of the ring inside the control's rectangle.
  double radius() const;
  // Advances the arc by a frame of `seconds` (only while visible).
  void step(double seconds);

  void draw(QPainter* painter) override;

protected:
  void entered_scene() override { listen(); }
  void left_scene() override { listen(); }

private:
  // Hears the frame clock only while shown: a hidden spinner keeps no clock beating.
  void listen();

  double _angle = 0.0;
  QMetaObject::Connection _tick;
};
