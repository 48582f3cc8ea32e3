/*
 * Shows one child at an offset inside a clipped window. Input comes by three routes: gui_input
 * takes the wheel and background drags, sceneEventFilter watches presses that began on a child,
 * and the bars pass their own drags to drag_bar. All of them end in set_scroll, which clamps the
 * offset, moves the content and emits scrolled. sort_children must set _content_size before the
 * offset is limited, because max_scroll is derived from it. The bars hold no scroll state of their
 * own and read the owner's.
 */
#include "engine/layout/ScrollContainer.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "engine/DragDrop.h"

// The bars live in a child drawn over the content; its shape is the bars
// alone, so it takes the pointer only there.
class ScrollBars : public Control {
public:
  explicit ScrollBars(ScrollContainer* owner) : Control(owner), _owner(owner) {
    setZValue(1000);
    setObjectName("_scroll_bars");
  }

  // The bars' shape follows the scroll state.
  void refresh() {
    prepareGeometryChange();
    update();
  }

  QPainterPath shape() const override {
    QPainterPath p;
    for (bool v : {true, false}) {
      if (_owner->bar_visible(v)) p.addRect(_owner->bar_rect(v));
    }
    return p;
  }

  // Inside a clipping parent Qt hit-tests against the clip, not the shape;
  // only the bars themselves may take the pointer.
  bool contains(const QPointF& point) const override { return shape().contains(point); }
  // The two contains modes need the bars to lie wholly inside the path; for the others touching it
  // is enough.
  bool collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const override {
    const QPainterPath own = shape();
    return (mode == Qt::ContainsItemShape || mode == Qt::ContainsItemBoundingRect) ? path.contains(own)
                                                                                   : own.intersects(path);
  }

  void draw(QPainter* painter) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (bool v : {true, false}) {
      if (!_owner->bar_visible(v)) continue;
      const QRectF bar = _owner->bar_rect(v);
      const qreal r = std::min(bar.width(), bar.height()) / 2;
      painter->setBrush(tinted(_owner->_track));
      painter->drawRoundedRect(bar, r, r);
      painter->setBrush(tinted(_owner->_grabber));
      painter->drawRoundedRect(_owner->grabber_rect(v), r, r);
    }
    painter->restore();
  }

protected:
  void gui_input(QEvent* event) override {
    if (event->type() == QEvent::GraphicsSceneMousePress) {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      // The press settles the axis for the whole drag. Whatever misses the vertical bar counts as
      // the horizontal one, since the shape covers nothing else.
      _vertical = _owner->bar_visible(true) && _owner->bar_rect(true).contains(e->pos());
      _last = e->pos();
      // A press beside the grabber jumps it there first.
      const QRectF g = _owner->grabber_rect(_vertical);
      if (!g.contains(e->pos())) {
        // Measured from the grabber's centre, so the centre lands under the pointer unless an end
        // stops it: a press at 80 with the centre at 30 moves it by 50.
        const qreal d = _vertical ? e->pos().y() - g.center().y() : e->pos().x() - g.center().x();
        _owner->drag_bar(_vertical, d);
      }
      e->accept();
    } else if (event->type() == QEvent::GraphicsSceneMouseMove) {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      const QPointF d = e->pos() - _last;
      // This follows the pointer even while the scroll is stopped at an end, so turning back moves
      // the grabber at once.
      _last = e->pos();
      _owner->drag_bar(_vertical, _vertical ? d.y() : d.x());
      e->accept();
    }
  }

private:
  ScrollContainer* _owner;
  bool _vertical = true;
  QPointF _last;
};

ScrollContainer::ScrollContainer(QGraphicsItem* parent) : Container(parent) {
  set_clip_contents(true);
  set_mouse_filter(MOUSE_FILTER_STOP);
  _bars = new ScrollBars(this);
  _bars->set_mouse_filter(MOUSE_FILTER_STOP);
  // Lets sceneEventFilter see the events of all descendants, such as a button inside a row of the
  // content.
  setFiltersChildEvents(true);
}

// Watches without consuming: returning false lets the child have the event as usual. Only the move
// that turns a press into a scroll returns true, and gui_input carries on the drag from there. The
// bars are left out because they handle their own drags.
bool ScrollContainer::sceneEventFilter(QGraphicsItem* watched, QEvent* event) {
  if (!_drag_scroll || watched == _bars) return false;
  switch (event->type()) {
    // A quick second flick starts with a double click.
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseDoubleClick: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      _child_pressed = e->button() == Qt::LeftButton;
      _child_press = e->scenePos();
      return false;
    }
    case QEvent::GraphicsSceneMouseMove: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      // A running drag and drop keeps the pointer, so carrying an item across the list does not
      // scroll it as well.
      if (!_child_pressed || !(e->buttons() & Qt::LeftButton) || DragDrop::instance().is_dragging()) return false;
      const QPointF d = e->scenePos() - _child_press;
      // An axis can take the press only if it is enabled and has somewhere to scroll, so a
      // sideways swipe over content that only overflows downward stays with the child. With a
      // distance of 10, travel of exactly 10 is not enough.
      const bool along_v = _v_mode != SCROLL_DISABLED && max_scroll().y() > 0 && std::abs(d.y()) > _steal_distance;
      const bool along_h = _h_mode != SCROLL_DISABLED && max_scroll().x() > 0 && std::abs(d.x()) > _steal_distance;
      if (!along_v && !along_h) return false;
      // Take the press over: the child forgets it, moves and release come here.
      _child_pressed = false;
      if (QGraphicsObject* obj = watched->toGraphicsObject()) {
        if (auto* c = qobject_cast<Control*>(obj)) c->pointer_cancelled();
      }
      grabMouse();
      _dragging = true;
      // Starting from the press point applies the travel already made, so the content does not lag
      // behind by the steal distance. A press at 200 that is now at 185 raises the offset by 15.
      _drag_last = _child_press;
      set_scroll(_scroll - (e->scenePos() - _drag_last));
      _drag_last = e->scenePos();
      return true;
    }
    case QEvent::GraphicsSceneMouseRelease: _child_pressed = false; return false;
    default: return false;
  }
}

Control* ScrollContainer::content() const {
  // The bars are a child control too and must be skipped. Hidden children are not in the list, so
  // hiding the content makes the next visible child the content.
  for (Control* c : layout_children()) {
    if (c != _bars) return c;
  }
  return nullptr;
}

void ScrollContainer::set_horizontal_mode(ScrollMode mode) {
  _h_mode = mode;
  update_minimum_size();
  queue_sort();
}

void ScrollContainer::set_vertical_mode(ScrollMode mode) {
  _v_mode = mode;
  update_minimum_size();
  queue_sort();
}

void ScrollContainer::set_bar_colors(const QColor& track, const QColor& grabber) {
  _track = track;
  _grabber = grabber;
  _bars->update();
}

void ScrollContainer::set_bar_width(qreal px) {
  _bar_width = px;
  _bars->refresh();
}

QSizeF ScrollContainer::minimum_size() const {
  Control* c = content();
  if (!c) return {0, 0};
  const QSizeF m = c->combined_minimum_size();
  // A scrolling axis asks for no room because the content may be cut off there; a disabled axis
  // must hold the content's whole minimum.
  return {_h_mode == SCROLL_DISABLED ? m.width() : 0, _v_mode == SCROLL_DISABLED ? m.height() : 0};
}

QPointF ScrollContainer::max_scroll() const {
  return {std::max<qreal>(0, _content_size.width() - size().width()),
          std::max<qreal>(0, _content_size.height() - size().height())};
}

void ScrollContainer::set_scroll(const QPointF& offset) {
  const QPointF m = max_scroll();
  const QPointF s(_h_mode == SCROLL_DISABLED ? 0 : std::clamp(offset.x(), 0.0, m.x()),
                  _v_mode == SCROLL_DISABLED ? 0 : std::clamp(offset.y(), 0.0, m.y()));
  // Comparing after the clamp means that pushing against an end neither moves the content nor
  // emits scrolled.
  if (s == _scroll) return;
  _scroll = s;
  place_content();
  emit scrolled(_scroll);
}

void ScrollContainer::sort_children() {
  if (!_bars) return;  // still being built
  // Covering the whole window lets the bars use rectangles in the owner's coordinates unchanged.
  _bars->set_rect(rect());
  Control* c = content();
  if (!c) {
    _content_size = QSizeF();
    return;
  }
  const QSizeF m = c->combined_minimum_size();
  // With both axes scrolling, a 200 by 300 window and a content minimum of 150 by 900 give a
  // content of 200 by 900, so max_scroll is 0 by 600.
  _content_size = QSizeF(_h_mode == SCROLL_DISABLED ? size().width() : std::max(m.width(), size().width()),
                         _v_mode == SCROLL_DISABLED ? size().height() : std::max(m.height(), size().height()));
  const QPointF mx = max_scroll();
  // Shorter content or a larger window can leave the offset past the new end. It is pulled back
  // here directly, without emitting scrolled.
  _scroll = QPointF(std::min(_scroll.x(), mx.x()), std::min(_scroll.y(), mx.y()));
  place_content();
}

void ScrollContainer::place_content() {
  Control* c = content();
  if (!c) return;
  fit_child_in_rect(c, QRectF(-_scroll, _content_size));
  if (_bars) _bars->refresh();
}

bool ScrollContainer::bar_visible(bool vertical) const {
  const ScrollMode mode = vertical ? _v_mode : _h_mode;
  // SCROLL_NEVER_SHOW only hides the bar; the wheel and dragging still scroll that axis.
  if (mode == SCROLL_DISABLED || mode == SCROLL_NEVER_SHOW) return false;
  if (mode == SCROLL_ALWAYS_SHOW) return true;
  return vertical ? max_scroll().y() > 0 : max_scroll().x() > 0;
}

QRectF ScrollContainer::bar_rect(bool vertical) const {
  const QSizeF s = size();
  const qreal w = _bar_width;
  if (vertical) return QRectF(s.width() - w - 2, 2, w, std::max<qreal>(0, s.height() - 4));
  // The horizontal bar stops short of a visible vertical one. In a window 200 wide with bars 6
  // wide its length is 200 - 4 - 8 = 188, ending at 190, while the vertical bar starts at 192.
  return QRectF(2, s.height() - w - 2, std::max<qreal>(0, s.width() - 4 - (bar_visible(true) ? w + 2 : 0)), w);
}

QRectF ScrollContainer::grabber_rect(bool vertical) const {
  const QRectF bar = bar_rect(vertical);
  const qreal view = vertical ? size().height() : size().width();
  const qreal total = vertical ? _content_size.height() : _content_size.width();
  const qreal track = vertical ? bar.height() : bar.width();
  if (total <= 0 || track <= 0) return bar;
  // The grabber takes the same part of the track as the window does of the content: a track of
  // 296, a view of 300 and a total of 900 give about 99. It is at least twice the bar width, and
  // the inner min keeps that lower bound from exceeding the track, as std::clamp requires.
  const qreal len = std::clamp(track * view / total, std::min(track, 2 * _bar_width), track);
  const qreal maxs = vertical ? max_scroll().y() : max_scroll().x();
  const qreal at = maxs > 0 ? (track - len) * (vertical ? _scroll.y() : _scroll.x()) / maxs : 0;
  return vertical ? QRectF(bar.x(), bar.y() + at, bar.width(), len) : QRectF(bar.x() + at, bar.y(), len, bar.height());
}

void ScrollContainer::drag_bar(bool vertical, qreal delta_px) {
  const QRectF bar = bar_rect(vertical);
  const QRectF g = grabber_rect(vertical);
  const qreal room = (vertical ? bar.height() - g.height() : bar.width() - g.width());
  // A grabber that fills its track has no room to move, and the division below would be by zero.
  if (room <= 0) return;
  const qreal maxs = vertical ? max_scroll().y() : max_scroll().x();
  // The inverse of the mapping in grabber_rect: with 200 pixels of room and 600 of scroll, each
  // pixel on the bar moves the content by 3.
  const qreal d = delta_px * maxs / room;
  set_scroll(vertical ? QPointF(_scroll.x(), _scroll.y() + d) : QPointF(_scroll.x() + d, _scroll.y()));
}

void ScrollContainer::ensure_control_visible(Control* control) {
  if (!control || !content()) return;
  // The mapped rectangle already includes the current scroll, so the corrections are added to
  // _scroll. A control from 280 to 340 in a window 300 high adds 40, which brings its lower edge
  // to the window's.
  const QRectF r = mapRectFromItem(control, control->rect());
  QPointF s = _scroll;
  if (r.bottom() > size().height()) s.ry() += r.bottom() - size().height();
  if (r.top() < 0) s.ry() += r.top();
  if (r.right() > size().width()) s.rx() += r.right() - size().width();
  if (r.left() < 0) s.rx() += r.left();
  set_scroll(s);
}

void ScrollContainer::gui_input(QEvent* event) {
  switch (event->type()) {
    case QEvent::GraphicsSceneWheel: {
      auto* e = static_cast<QGraphicsSceneWheelEvent*>(event);
      const QPoint a =
          e->delta() != 0 && e->orientation() == Qt::Horizontal ? QPoint(e->delta(), 0) : QPoint(0, e->delta());
      const QPointF before = _scroll;
      // Qt reports a usual wheel notch as 120, so one notch moves the content by _wheel_step. The
      // sign is turned because a positive delta, wheel up, must lower the offset.
      QPointF step(-a.x() / 120.0 * _wheel_step, -a.y() / 120.0 * _wheel_step);
      // A vertical wheel scrolls sideways when only that way can move.
      if (_v_mode == SCROLL_DISABLED || max_scroll().y() <= 0) step = QPointF(step.y() + step.x(), 0);
      set_scroll(_scroll + step);
      if (_scroll != before) e->accept();
      break;
    }
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseDoubleClick: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (_drag_scroll && e->button() == Qt::LeftButton) {
        _dragging = true;
        _drag_last = e->scenePos();
        e->accept();
      }
      break;
    }
    case QEvent::GraphicsSceneMouseMove: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (_dragging) {
        // Scene positions match what sceneEventFilter stored in _drag_last, so a drag taken over
        // from a child goes on without a jump.
        set_scroll(_scroll - (e->scenePos() - _drag_last));
        _drag_last = e->scenePos();
        e->accept();
      }
      break;
    }
    case QEvent::GraphicsSceneMouseRelease:
      if (_dragging) {
        _dragging = false;
        // A drag taken from a child grabbed the mouse explicitly, and Qt keeps such a grab until
        // it is given back; otherwise later presses would still come here.
        if (scene() && scene()->mouseGrabberItem() == this) ungrabMouse();
        event->accept();
      }
      break;
    default: break;
  }
}
