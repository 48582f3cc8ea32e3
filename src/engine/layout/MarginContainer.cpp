/*
 * Gives every child the same rectangle, inset by the margins. The minimum size is the largest
 * child minimum in each direction plus the margins, so a 50 by 20 child with margins 12, 8, 12, 8
 * asks for 74 by 36.
 */
#include "engine/layout/MarginContainer.h"

#include <algorithm>

MarginContainer::MarginContainer(QGraphicsItem* parent) : Container(parent) {}

void MarginContainer::set_margins(qreal left, qreal top, qreal right, qreal bottom) {
  _margins = QMarginsF(left, top, right, bottom);
  update_minimum_size();
  queue_sort();
}

QSizeF MarginContainer::minimum_size() const {
  QSizeF m(0, 0);
  for (Control* c : layout_children()) m = m.expandedTo(c->combined_minimum_size());
  return {m.width() + _margins.left() + _margins.right(), m.height() + _margins.top() + _margins.bottom()};
}

void MarginContainer::sort_children() {
  const QRectF inner = rect().marginsRemoved(_margins);
  for (Control* c : layout_children()) fit_child_in_rect(c, inner);
}
