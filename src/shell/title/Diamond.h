#pragma once

#include <QColor>

#include "engine/Control.h"

// A square turned 45° about its centre: filled in `color` when lit, else an
// outline `border` wide in `edge` whose outer side meets the full diamond,
// over a `well` fill (none by default) that keeps it apart from busy art
// behind it. Its points reach beyond the control's box (by a factor of √2).
// Whoever changes a field asks for a redraw.
class Diamond : public Control {
  Q_OBJECT
public:
  explicit Diamond(QGraphicsItem* parent = nullptr);

  bool lit = false;
  QColor color = Qt::white;
  double border = 2.0;
  QColor edge;
  QColor well = Qt::transparent;

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;
};
