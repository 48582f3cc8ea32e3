#pragma once

#include "engine/layout/Container.h"

// Places its children in rows of `columns` cells, left to right and top to
// bottom. A column is as wide as its widest child's minimum, a row as high as
// its highest; columns holding a child that expands horizontally (rows: one
// that expands vertically) share the spare room equally.
class GridContainer : public Container {
  Q_OBJECT
public:
  explicit GridContainer(QGraphicsItem* parent = nullptr);

  void set_columns(int columns);
  int columns() const { return _columns; }
  void set_h_separation(qreal px);
  void set_v_separation(qreal px);

  QSizeF minimum_size() const override;

protected:
  void sort_children() override;

private:
  int _columns = 1;
  qreal _h_sep = 4;
  qreal _v_sep = 4;
};
