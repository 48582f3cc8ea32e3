/*
 * Paints a style box and gives every child the same content rectangle inside it. The style also
 * adds to the minimum size.
 */
#include "engine/layout/PanelContainer.h"

PanelContainer::PanelContainer(QGraphicsItem* parent) : Container(parent) { set_mouse_filter(MOUSE_FILTER_STOP); }

void PanelContainer::set_style(const StyleBox& style) {
  // Qt must hear of a change of bounds before it happens, and draw_margins comes from the style.
  prepareGeometryChange();
  _style = style;
  update_minimum_size();
  queue_sort();
  update();
}

QSizeF PanelContainer::minimum_size() const {
  QSizeF m(0, 0);
  for (Control* c : layout_children()) m = m.expandedTo(c->combined_minimum_size());
  return m + _style.minimum_size();
}

void PanelContainer::draw(QPainter* painter) { _style.paint(painter, rect(), draw_tint()); }

void PanelContainer::sort_children() {
  const QRectF inner = _style.content_rect(rect());
  for (Control* c : layout_children()) fit_child_in_rect(c, inner);
}
