/*
 * Breaks the visible children into rows by their minimum widths and stacks the rows. flow does
 * both the measuring and the placing; sort_children runs it at the current width and keeps the
 * resulting height in _height, which minimum_size reports. The minimum height is therefore that of
 * the last layout pass.
 */
#include "engine/layout/FlowContainer.h"

#include <algorithm>
#include <cmath>

FlowContainer::FlowContainer(QGraphicsItem* parent) : Container(parent) {}

void FlowContainer::set_h_separation(qreal px) {
  _h_sep = px;
  queue_sort();
}

void FlowContainer::set_v_separation(qreal px) {
  _v_sep = px;
  queue_sort();
}

void FlowContainer::set_alignment(Alignment a) {
  _alignment = a;
  queue_sort();
}

void FlowContainer::set_wrap(bool on) {
  if (_wrap == on) return;
  _wrap = on;
  update_minimum_size();
  queue_sort();
}

QSizeF FlowContainer::minimum_size() const {
  qreal w = 0;
  int n = 0;
  for (Control* c : layout_children()) {
    const qreal cw = c->combined_minimum_size().width();
    w = _wrap ? std::max(w, cw) : w + cw + (n > 0 ? _h_sep : 0);
    ++n;
  }
  return {w, _height};
}

qreal FlowContainer::flow(qreal width, bool place) {
  const QList<Control*> kids = layout_children();
  struct Row {
    int first = 0, count = 0;
    qreal width = 0, height = 0;
  };
  QList<Row> rows;
  Row row;
  for (int i = 0; i < kids.size(); ++i) {
    const QSizeF m = kids[i]->combined_minimum_size();
    const qreal need = row.count == 0 ? m.width() : row.width + _h_sep + m.width();
    // An empty row takes its child whatever the width, so a child wider than the box still gets a
    // row. At width 100 and separation 4, two children 48 wide need exactly 100 and stay together.
    if (_wrap && row.count > 0 && need > width) {
      rows << row;
      row = Row{i, 0, 0, 0};
    }
    row.width = row.count == 0 ? m.width() : row.width + _h_sep + m.width();
    row.height = std::max(row.height, m.height());
    ++row.count;
  }
  if (row.count > 0) rows << row;
  qreal y = 0;
  for (const Row& r : rows) {
    // Children that expand share the row's spare width, and then there is
    // nothing left to align.
    int expanding = 0;
    for (int i = r.first; i < r.first + r.count; ++i)
      if (kids[i]->h_size_flags() & SIZE_EXPAND) ++expanding;
    const qreal spare = std::max<qreal>(0, width - r.width);
    qreal x = 0;
    if (expanding == 0 && _alignment == ALIGNMENT_CENTER) x = std::floor((width - r.width) / 2);
    if (expanding == 0 && _alignment == ALIGNMENT_END) x = width - r.width;
    if (place) {
      for (int i = r.first; i < r.first + r.count; ++i) {
        qreal w = kids[i]->combined_minimum_size().width();
        if (kids[i]->h_size_flags() & SIZE_EXPAND) w += spare / expanding;
        fit_child_in_rect(kids[i], QRectF(x, y, w, r.height));
        x += w + _h_sep;
      }
    }
    y += r.height + _v_sep;
  }
  _rows = int(rows.size());
  // Every row added a separation below itself, so the last one is taken back: rows of 20 and 30
  // with 4 between them give 54.
  return rows.isEmpty() ? 0 : y - _v_sep;
}

void FlowContainer::sort_children() {
  const qreal h = flow(size().width(), true);
  // Without wrapping the minimum width contains the separations, and set_h_separation only queues
  // a sort, so each unwrapped pass reports the minimum.
  if (!_wrap || h != _height) {
    _height = h;
    update_minimum_size();
  }
}
