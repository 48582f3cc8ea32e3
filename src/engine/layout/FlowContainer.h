#pragma once

#include "engine/layout/Container.h"

// Lays its children out in rows at their minimum sizes, left to right,
// starting a new row when the next child would not fit the width. Each row
// is as high as its highest child and aligned to the begin, centre or end;
// in a row with children that expand, they share its spare width instead.
// The minimum height follows the width it is given. With wrapping off every
// child stands in one row, and the minimum width is that row's width (for a
// row that scrolls sideways).
class FlowContainer : public Container {
  Q_OBJECT
public:
  enum Alignment { ALIGNMENT_BEGIN, ALIGNMENT_CENTER, ALIGNMENT_END };

  explicit FlowContainer(QGraphicsItem* parent = nullptr);

  void set_h_separation(qreal px);
  void set_v_separation(qreal px);
  void set_alignment(Alignment a);
  void set_wrap(bool on);
  bool wraps() const { return _wrap; }
  int row_count() const { return _rows; }

  QSizeF minimum_size() const override;

protected:
  void sort_children() override;

private:
  // Lays out for `width`; with `place` the children are moved. Returns the height.
  qreal flow(qreal width, bool place);

  qreal _h_sep = 4;
  qreal _v_sep = 4;
  Alignment _alignment = ALIGNMENT_BEGIN;
  bool _wrap = true;
  int _rows = 0;
  qreal _height = 0;
};
