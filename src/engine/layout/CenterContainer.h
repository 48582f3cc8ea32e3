#pragma once

#include "engine/layout/Container.h"

// Holds each child at its minimum size in its middle (or, with
// `use_top_left`, with the child's centre on its top-left corner).
class CenterContainer : public Container {
  Q_OBJECT
public:
  explicit CenterContainer(QGraphicsItem* parent = nullptr);

  QSizeF minimum_size() const override;

protected:
  void sort_children() override;

private:
  bool _top_left = false;
};
