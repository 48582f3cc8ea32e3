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
class Container : public Control {
  Q_OBJECT
public:
  explicit Container(QGraphicsItem* parent = nullptr);

  // Lays the children out now.
  void queue_sort();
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
};
