#pragma once

#include "engine/layout/Container.h"

// Keeps margins free around its children; each child fills the inner
// rectangle (by its own size flags).
//
//   auto* pad = new MarginContainer(parent);
//   pad->set_margins(12, 8, 12, 8);
class MarginContainer : public Container {
  Q_OBJECT
public:
  explicit MarginContainer(QGraphicsItem* parent = nullptr);

  void set_margins(qreal left, qreal top, qreal right, qreal bottom);
  void set_margins_all(qreal m) { set_margins(m, m, m, m); }
  QMarginsF margins() const { return _margins; }

  QSizeF minimum_size() const override;

protected:
  void sort_children() override;

private:
  QMarginsF _margins;
};
