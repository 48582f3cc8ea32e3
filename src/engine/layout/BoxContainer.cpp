/*
 * Lines up its children along one axis and gives them the full size of the other. Minimum sizes
 * and gaps are set aside first, then expanding children divide the rest by stretch ratio. If none
 * expands, the alignment decides where the spare room goes.
 */
#include "engine/layout/BoxContainer.h"

#include <algorithm>
#include <cmath>
#include <vector>

BoxContainer::BoxContainer(bool vertical, QGraphicsItem* parent) : Container(parent), _vertical(vertical) {}

void BoxContainer::set_separation(qreal px) {
  if (px == _separation) return;
  _separation = px;
  // Gaps are part of minimum_size(), which alignment does not affect.
  update_minimum_size();
  queue_sort();
}

void BoxContainer::set_alignment(Alignment a) {
  if (a == _alignment) return;
  _alignment = a;
  queue_sort();
}

QSizeF BoxContainer::minimum_size() const {
  qreal along = 0, across = 0;
  int n = 0;
  for (Control* c : layout_children()) {
    const QSizeF m = c->combined_minimum_size();
    along += _vertical ? m.height() : m.width();
    across = std::max(across, _vertical ? m.width() : m.height());
    ++n;
  }
  if (n > 1) along += _separation * (n - 1);
  return _vertical ? QSizeF(across, along) : QSizeF(along, across);
}

void BoxContainer::sort_children() {
  const QList<Control*> kids = layout_children();
  if (kids.isEmpty()) return;
  const qreal length = _vertical ? size().height() : size().width();
  const qreal cross = _vertical ? size().width() : size().height();
  const int n = int(kids.size());

  struct Slot {
    qreal min = 0;
    qreal ratio = 0;
    bool expand = false;
    qreal final = 0;
  };
  std::vector<Slot> parts(n);
  qreal min_total = _separation * (n - 1);
  qreal ratio_total = 0;
  for (int i = 0; i < n; ++i) {
    const QSizeF m = kids[i]->combined_minimum_size();
    parts[i].min = _vertical ? m.height() : m.width();
    const int flags = _vertical ? kids[i]->v_size_flags() : kids[i]->h_size_flags();
    parts[i].expand = (flags & SIZE_EXPAND) != 0;
    parts[i].ratio = kids[i]->stretch_ratio();
    min_total += parts[i].min;
    if (parts[i].expand) ratio_total += parts[i].ratio;
  }

  // Room shared by the expanding children, their own minimums included.
  qreal stretch_room = std::max<qreal>(0, length - min_total);
  for (const Slot& s : parts) {
    if (s.expand) stretch_room += s.min;
  }
  // A child whose share is below its minimum keeps the minimum and drops out.
  bool changed = true;
  // Takes a child out at its minimum and shares the remainder again, repeating because a smaller
  // remainder can push a child that passed earlier below its own minimum. For a length of 300, no
  // gaps, equal ratios and minimums of 200 and 50, the shares start at 150: the first child keeps
  // 200 and the second gets 100.
  while (changed && ratio_total > 0) {
    changed = false;
    for (Slot& s : parts) {
      if (!s.expand) continue;
      const qreal share = stretch_room * s.ratio / ratio_total;
      if (share < s.min) {
        s.expand = false;
        ratio_total -= s.ratio;
        stretch_room -= s.min;
        changed = true;
      }
    }
  }
  bool any_expand = false;
  for (Slot& s : parts) {
    if (s.expand && ratio_total > 0) {
      s.final = stretch_room * s.ratio / ratio_total;
      any_expand = true;
    } else {
      s.final = s.min;
    }
  }

  qreal at = 0;
  // Expanding children take up the spare length themselves, so alignment matters only without
  // them.
  if (!any_expand) {
    const qreal spare = std::max<qreal>(0, length - min_total);
    if (_alignment == ALIGNMENT_CENTER) at = std::floor(spare / 2);
    if (_alignment == ALIGNMENT_END) at = spare;
  }
  // Whole pixels: carry the fractions so the last child ends on the edge.
  qreal carry = 0;
  for (int i = 0; i < n; ++i) {
    // Three children of 33.33 in a length of 100 become 33, 34 and 33; rounding them separately
    // would leave a pixel over.
    qreal len = parts[i].final + carry;
    const qreal rounded = std::floor(len + 0.5);
    carry = len - rounded;
    len = rounded;
    const QRectF r = _vertical ? QRectF(0, at, cross, len) : QRectF(at, 0, len, cross);
    fit_child_in_rect(kids[i], r);
    at += len + _separation;
  }
}
