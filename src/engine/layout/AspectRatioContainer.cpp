/*
 * Works out one rectangle of the wanted ratio per child from the container's size, then aligns it.
 * Children are laid over each other, not side by side, so the minimum size is the largest child
 * minimum on each axis.
 */
#include "engine/layout/AspectRatioContainer.h"

#include <algorithm>
#include <cmath>

AspectRatioContainer::AspectRatioContainer(QGraphicsItem* parent) : Container(parent) {}

void AspectRatioContainer::set_ratio(qreal ratio) {
  // Zero and negative ratios become 1, since sort_children() divides by it.
  _ratio = ratio > 0 ? ratio : 1.0;
  queue_sort();
}

void AspectRatioContainer::set_stretch_mode(StretchMode mode) {
  _mode = mode;
  queue_sort();
}

void AspectRatioContainer::set_alignment(Alignment horizontal, Alignment vertical) {
  _h = horizontal;
  _v = vertical;
  queue_sort();
}

QSizeF AspectRatioContainer::minimum_size() const {
  QSizeF m(0, 0);
  for (Control* c : layout_children()) m = m.expandedTo(c->combined_minimum_size());
  return m;
}

void AspectRatioContainer::sort_children() {
  const QSizeF s = size();
  for (Control* c : layout_children()) {
    const QSizeF min = c->combined_minimum_size();
    qreal w = s.width(), h = s.height();
    switch (_mode) {
      case STRETCH_WIDTH_CONTROLS_HEIGHT: h = w / _ratio; break;
      case STRETCH_HEIGHT_CONTROLS_WIDTH: w = h * _ratio; break;
      case STRETCH_FIT:
        // In a 200 by 100 box with ratio 1, FIT gives 100 by 100 and COVER 200 by 200.
        if (w / h > _ratio)
          w = h * _ratio;
        else
          h = w / _ratio;
        break;
      case STRETCH_COVER:
        if (w / h > _ratio)
          h = w / _ratio;
        else
          w = h * _ratio;
        break;
    }
    // The minimum wins over the ratio. The result may exceed the box; `room - len` is then
    // negative and a centred child sticks out on both sides.
    w = std::max(w, min.width());
    h = std::max(h, min.height());
    auto place = [](Alignment a, qreal room, qreal len) {
      return a == ALIGNMENT_BEGIN ? 0.0 : a == ALIGNMENT_END ? room - len : std::floor((room - len) / 2);
    };
    fit_child_in_rect(c, QRectF(place(_h, s.width(), w), place(_v, s.height(), h), w, h));
  }
}
