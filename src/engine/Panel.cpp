/*
 * Paints its style box over the whole rect; set_style announces a geometry change because the draw
 * margins come from the style.
 */
#include "engine/Panel.h"

Panel::Panel(QGraphicsItem* parent) : Panel(StyleBox(), parent) {}

Panel::Panel(const StyleBox& style, QGraphicsItem* parent) : Control(parent), _style(style) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void Panel::set_style(const StyleBox& style) {
  prepareGeometryChange();
  _style = style;
  update();
}

void Panel::draw(QPainter* painter) { _style.paint(painter, rect(), draw_tint()); }
