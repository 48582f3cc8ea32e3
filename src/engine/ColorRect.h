#pragma once

#include "engine/Control.h"

// A rectangle filled with one colour (scrims, washes, bars). It ignores the
// pointer by default: a scrim that blocks clicks says so with
// MOUSE_FILTER_STOP.
class ColorRect : public Control {
  Q_OBJECT
  Q_PROPERTY(QColor color READ color WRITE set_color)
public:
  explicit ColorRect(QGraphicsItem* parent = nullptr);
  explicit ColorRect(const QColor& color, QGraphicsItem* parent = nullptr);

  QColor color() const { return _color; }
  void set_color(const QColor& c);
  void draw(QPainter* painter) override;

private:
  QColor _color = Qt::white;
};
