#include "engine/Panel.h"

Panel::Panel(QGraphicsItem* parent) : Control(parent) {}

Panel::Panel(const StyleBox& style, QGraphicsItem* parent) : Control(parent), _style(style) {}

void Panel::set_style(const StyleBox& style) {
  prepareGeometryChange();
  _style = style;
  update();
}

void Panel::draw(QPainter* painter) { _style.paint(painter, rect(), draw_tint()); }
