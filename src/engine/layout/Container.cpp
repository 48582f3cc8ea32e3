/*
 * Turns changes of size and children into layout passes. queue_sort runs sort_children at once,
 * but during a hold or a running pass it only sets a flag, which release_layout or the end of the
 * round picks up. Subclasses choose a rectangle for each child, and fit_child_in_rect applies the
 * size flags inside it.
 */
#include "engine/layout/Container.h"

#include <algorithm>
#include <utility>

#include "engine/LayoutStats.h"

Container::Container(QGraphicsItem* parent) : Control(parent) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

QList<Control*> Container::layout_children() const {
  QList<Control*> out;
  for (Control* c : child_controls()) {
    if (c->isVisibleTo(this)) out.append(c);
  }
  return out;
}

void Container::fit_child_in_rect(Control* child, const QRectF& rect) {
  if (!child) return;
  const QSizeF min = child->combined_minimum_size();
  auto axis = [](int flags, qreal begin, qreal room, qreal need, qreal& out_pos, qreal& out_len) {
    if (flags & Control::SIZE_FILL) {
      out_pos = begin;
      out_len = std::max(room, need);
      return;
    }
    out_len = need;
    if (flags & Control::SIZE_SHRINK_CENTER) {
      // With 101 of room and 50 needed the child starts 25 in. When it needs more than the room,
      // the offset is negative and it overhangs both ends.
      out_pos = begin + std::floor((room - need) / 2);
    } else if (flags & Control::SIZE_SHRINK_END) {
      out_pos = begin + room - need;
    } else {
      out_pos = begin;
    }
  };
  qreal x, w, y, h;
  axis(child->h_size_flags(), rect.x(), rect.width(), min.width(), x, w);
  axis(child->v_size_flags(), rect.y(), rect.height(), min.height(), y, h);
  child->_applying = true;
  child->setGeometry(QRectF(x, y, w, h));
  child->_applying = false;
}

void Container::queue_sort() {
  if (_held > 0) {
    _sort_pending = true;
    return;
  }
  if (_sorting) {
    _again = true;
    return;
  }
  _sorting = true;
  // Placing a child can ask for another sort, which repeats the pass. Four rounds are the limit,
  // so sizes that keep changing each other cannot loop forever.
  for (int round = 0; round < 4; ++round) {
    _again = false;
    LayoutStats::count_sort();
    sort_children();
    if (!_again) break;
  }
  _sorting = false;
  // Children whose minimum changed while they were being placed (text that
  // wraps at its new width) are told upward once, not once per child.
  if (_min_pending) {
    _min_pending = false;
    update_minimum_size();
  }
  emit sort_children_done();
}

void Container::hold_layout() { ++_held; }

void Container::release_layout() {
  if (_held == 0 || --_held > 0) return;
  // Both flags are cleared before acting on them: with _min_pending still set, queue_sort would
  // report the minimum size a second time.
  const bool min = std::exchange(_min_pending, false);
  const bool sort = std::exchange(_sort_pending, false);
  if (min) update_minimum_size();
  if (min || sort) queue_sort();
}

void Container::sort_children() {
  for (Control* c : layout_children()) fit_child_in_rect(c, rect());
}

void Container::child_layout_changed(Control* child) {
  Q_UNUSED(child);
  if (_held > 0 || _sorting) {
    drop_minimum_cache();
    _min_pending = true;
    queue_sort();
    return;
  }
  update_minimum_size();
  queue_sort();
}
