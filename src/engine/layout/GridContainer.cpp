/*
 * Sizes a table from its children in two steps: measure finds the largest minimum and the expand
 * flag of each column and row, and distribute turns those into sizes for the room left after the
 * separations. minimum_size needs only the first step; sort_children uses both and hands each
 * child its cell. Cells follow the order of the visible children, so hiding one moves the later
 * ones up a cell.
 */
#include "engine/layout/GridContainer.h"

#include <algorithm>
#include <cmath>
#include <vector>

GridContainer::GridContainer(QGraphicsItem* parent) : Container(parent) {}

void GridContainer::set_columns(int columns) {
  // The count is a divisor in measure and sort_children, so it must be at least 1.
  columns = std::max(1, columns);
  if (columns == _columns) return;
  _columns = columns;
  update_minimum_size();
  queue_sort();
}

void GridContainer::set_h_separation(qreal px) {
  _h_sep = px;
  update_minimum_size();
  queue_sort();
}

void GridContainer::set_v_separation(qreal px) {
  _v_sep = px;
  update_minimum_size();
  queue_sort();
}

namespace {

struct Tracks {
  std::vector<qreal> col_min, row_min;
  std::vector<bool> col_expand, row_expand;
};

Tracks measure(const QList<Control*>& kids, int columns) {
  Tracks t;
  const int n = int(kids.size());
  // Columns that no child reaches get no track: 3 children in a grid of 5 columns make 3 tracks
  // and 2 separations. The row count below rounds up, so 7 children in 3 columns give (7 + 2) / 3
  // = 3 rows.
  const int cols = std::min(columns, std::max(1, n));
  const int rows = (n + columns - 1) / columns;
  t.col_min.assign(cols, 0);
  t.col_expand.assign(cols, false);
  t.row_min.assign(rows, 0);
  t.row_expand.assign(rows, false);
  for (int i = 0; i < n; ++i) {
    const int c = i % columns, r = i / columns;
    const QSizeF m = kids[i]->combined_minimum_size();
    t.col_min[c] = std::max(t.col_min[c], m.width());
    t.row_min[r] = std::max(t.row_min[r], m.height());
    if (kids[i]->h_size_flags() & Control::SIZE_EXPAND) t.col_expand[c] = true;
    if (kids[i]->v_size_flags() & Control::SIZE_EXPAND) t.row_expand[r] = true;
  }
  return t;
}

// Sizes of tracks: minimums, plus equal shares of the spare room for the
// expanding ones (a track whose minimum exceeds its share keeps the minimum).
std::vector<qreal> distribute(const std::vector<qreal>& mins, const std::vector<bool>& expand, qreal room) {
  std::vector<qreal> out = mins;
  std::vector<bool> ex = expand;
  qreal fixed = 0;
  int count = 0;
  for (size_t i = 0; i < mins.size(); ++i) {
    if (ex[i])
      ++count;
    else
      fixed += mins[i];
  }
  bool changed = true;
  // Fixing a track at its minimum lowers the share of the others, so the shares are worked out
  // again until every remaining minimum fits. With room 300 and expanding minimums 200, 60 and 10,
  // the share goes from 100 to 50 to 40, and the sizes end at 200, 60 and 40. Shares only fall as
  // tracks are fixed, so a fixed track never has to be reopened.
  while (changed && count > 0) {
    changed = false;
    const qreal share = (room - fixed) / count;
    for (size_t i = 0; i < mins.size(); ++i) {
      if (ex[i] && mins[i] > share) {
        ex[i] = false;
        fixed += mins[i];
        --count;
        changed = true;
      }
    }
  }
  if (count > 0) {
    const qreal share = std::max<qreal>(0, (room - fixed) / count);
    for (size_t i = 0; i < mins.size(); ++i) {
      if (ex[i]) out[i] = share;
    }
  }
  return out;
}

}  // namespace

QSizeF GridContainer::minimum_size() const {
  const QList<Control*> kids = layout_children();
  if (kids.isEmpty()) return {0, 0};
  const Tracks t = measure(kids, _columns);
  qreal w = _h_sep * (qreal(t.col_min.size()) - 1), h = _v_sep * (qreal(t.row_min.size()) - 1);
  for (qreal c : t.col_min) w += c;
  for (qreal r : t.row_min) h += r;
  return {w, h};
}

void GridContainer::sort_children() {
  const QList<Control*> kids = layout_children();
  if (kids.isEmpty()) return;
  const Tracks t = measure(kids, _columns);
  const std::vector<qreal> widths =
      distribute(t.col_min, t.col_expand, size().width() - _h_sep * (qreal(t.col_min.size()) - 1));
  const std::vector<qreal> heights =
      distribute(t.row_min, t.row_expand, size().height() - _v_sep * (qreal(t.row_min.size()) - 1));
  // Each cell runs between its rounded edges, so the last one ends where the
  // grid does rather than a pixel past it.
  std::vector<qreal> xs(widths.size()), ws(widths.size()), ys(heights.size()), hs(heights.size());
  qreal at = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    // Three columns sharing 100 without separation get edges at 0, 33, 67 and 100, so their widths
    // are 33, 34 and 33.
    xs[c] = std::round(at);
    ws[c] = std::round(at + widths[c]) - xs[c];
    at += widths[c] + _h_sep;
  }
  at = 0;
  for (size_t r = 0; r < heights.size(); ++r) {
    ys[r] = std::round(at);
    hs[r] = std::round(at + heights[r]) - ys[r];
    at += heights[r] + _v_sep;
  }
  for (int i = 0; i < int(kids.size()); ++i) {
    const int c = i % _columns, r = i / _columns;
    fit_child_in_rect(kids[i], QRectF(xs[c], ys[r], ws[c], hs[r]));
  }
}
