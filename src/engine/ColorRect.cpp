/*
 * Fills its rectangle with one tinted colour, skipping the fill when the result is fully
 * transparent, and repaints only when a different colour is set.
 */
#include "engine/ColorRect.h"

#include <QPainter>

ColorRect::ColorRect(QGraphicsItem* parent) : ColorRect(Qt::white, parent) {}

ColorRect::ColorRect(const QColor& color, QGraphicsItem* parent) : Control(parent), _color(color) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void ColorRect::set_color(const QColor& c) {
  if (c == _color) return;
  _color = c;
  update();
}

void ColorRect::draw(QPainter* painter) {
  const QColor c = tinted(_color);
  if (c.alpha() == 0) return;
  painter->fillRect(rect(), c);
}
