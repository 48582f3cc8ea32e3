/*
 * Centres each child by handing fit_child_in_rect a rectangle of exactly its minimum size. The
 * offset is rounded down to a whole pixel, so a child 21 wide in a box 100 wide starts at 39, not
 * 39.5.
 */
#include "engine/layout/CenterContainer.h"

#include <cmath>

CenterContainer::CenterContainer(QGraphicsItem* parent) : Container(parent) {}

QSizeF CenterContainer::minimum_size() const {
  if (_top_left) return {0, 0};
  QSizeF m(0, 0);
  for (Control* c : layout_children()) m = m.expandedTo(c->combined_minimum_size());
  return m;
}

void CenterContainer::sort_children() {
  for (Control* c : layout_children()) {
    const QSizeF m = c->combined_minimum_size();
    const QPointF at = _top_left ? QPointF(std::floor(-m.width() / 2), std::floor(-m.height() / 2))
                                 : QPointF(std::floor((size().width() - m.width()) / 2),
                                           std::floor((size().height() - m.height()) / 2));
    fit_child_in_rect(c, QRectF(at, m));
  }
}
