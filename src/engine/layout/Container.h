#pragma once

#include "engine/Control.h"

// The base of controls that place their children themselves. A container
// lays its children out whenever its size, a child's minimum size, size flags
// or visibility change, and reports a minimum size that fits them.
//
// Subclasses implement `sort_children()` (placing each visible child with
// `fit_child_in_rect`) and `minimum_size()`. Size flags decide how a child
// uses the room it is given: FILL takes all of it, otherwise the child keeps
// its minimum size at the begin, centre or end; EXPAND asks for a share of
// the spare room (boxes and grids), in proportion to `stretch_ratio`.
//
// A container is layout only: it ignores the pointer by default (its children
// still take it). Panel and scroll containers, which players click and drag,
// stop it.
class Container : public Control {
  Q_OBJECT
public:
  explicit Container(QGraphicsItem* parent = nullptr);

  // Lays the children out now (at the end of a hold, when one is on).
  void queue_sort();
  // Holds the layout while many children are added, removed or changed: each
  // change is only noted, and the minimum size and the layout are worked out
  // once when the last hold is released. Holds nest.
  //
  //   list->hold_layout();
  //   for (const QVariant& row : rows) list->add_child(make_row(row));
  //   list->release_layout();
  void hold_layout();
  void release_layout();
  // Places `child` inside `rect` by its size flags and minimum size.
  static void fit_child_in_rect(Control* child, const QRectF& rect);
  // The visible child controls that take part in layout.
  QList<Control*> layout_children() const;

signals:
  void sort_children_done();

protected:
  bool lays_out_children() const override { return true; }
  virtual void sort_children();
  void resized_event() override { queue_sort(); }
  void child_layout_changed(Control* child) override;

private:
  bool _sorting = false;
  bool _again = false;
  int _held = 0;
  // A change came during a hold or a layout pass: the minimum size is told
  // once it is over.
  bool _min_pending = false;
  bool _sort_pending = false;
};
