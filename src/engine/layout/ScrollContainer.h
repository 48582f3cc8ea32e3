#pragma once

#include "engine/layout/Container.h"

class ScrollBars;

// Shows one child (its first child control) through a clipped window that
// scrolls: mouse wheel, dragging the background, dragging the scroll bars,
// or `set_scroll`. Along a scrolling axis the child is as large as its
// minimum size (at least the window); along the other it fits the window.
//
//   auto* scroll = new ScrollContainer(parent);
//   scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
//   auto* list = new VBoxContainer();
//   scroll->add_child(list);
//   scroll->set_bar_colors(QColor("#10152a"), QColor("#5a6a9a"));
//
// The bars are drawn over the content (thin, rounded), only while the
// content is larger than the window, unless the mode says always or never.
// A press on a child (a row button) that then travels along a scrolling axis
// farther than the steal distance becomes a scroll: the child is told its
// press was cancelled and never sees the release, so a flick through a list
// never clicks a row. A list whose rows count a tap up to some travel sets
// that travel as the steal distance, so that such a tap is never stolen.
class ScrollContainer : public Container {
  Q_OBJECT
public:
  enum ScrollMode { SCROLL_DISABLED, SCROLL_AUTO, SCROLL_ALWAYS_SHOW, SCROLL_NEVER_SHOW };

  explicit ScrollContainer(QGraphicsItem* parent = nullptr);

  void set_horizontal_mode(ScrollMode mode);
  void set_vertical_mode(ScrollMode mode);
  QPointF scroll() const { return _scroll; }
  void set_scroll(const QPointF& offset);  // clamped to the content
  QPointF max_scroll() const;
  // Scrolls the least needed to show `control` (a descendant) whole.
  void ensure_control_visible(Control* control);
  void set_bar_colors(const QColor& track, const QColor& grabber);
  void set_bar_width(qreal px);
  void set_wheel_step(qreal px) { _wheel_step = px; }
  // Travel (scene pixels) along a scrolling axis past which a press on a
  // child becomes a scroll.
  void set_steal_distance(qreal px) { _steal_distance = px; }
  qreal steal_distance() const { return _steal_distance; }

  Control* content() const;
  QRectF bar_rect(bool vertical) const;
  QRectF grabber_rect(bool vertical) const;
  bool bar_visible(bool vertical) const;

  QSizeF minimum_size() const override;

signals:
  void scrolled(const QPointF& offset);

protected:
  void sort_children() override;
  void gui_input(QEvent* event) override;
  bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;

private:
  friend class ScrollBars;
  void place_content();
  void drag_bar(bool vertical, qreal delta_px);

  ScrollBars* _bars = nullptr;
  ScrollMode _h_mode = SCROLL_AUTO;
  ScrollMode _v_mode = SCROLL_AUTO;
  QPointF _scroll;
  QSizeF _content_size;
  QColor _track = QColor(255, 255, 255, 20);
  QColor _grabber = QColor(255, 255, 255, 110);
  qreal _bar_width = 6;
  qreal _wheel_step = 48;
  qreal _steal_distance = 10;
  bool _drag_scroll = true;
  bool _dragging = false;
  QPointF _drag_last;
  QPointF _child_press;
  bool _child_pressed = false;
};
