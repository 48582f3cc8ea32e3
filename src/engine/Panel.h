#pragma once

#include "engine/Control.h"

// A plain control that draws a style box (its children are placed by their
// own anchors). It ignores the pointer by default, like every picture.
class Panel : public Control {
  Q_OBJECT
public:
  explicit Panel(QGraphicsItem* parent = nullptr);
  explicit Panel(const StyleBox& style, QGraphicsItem* parent = nullptr);

  void set_style(const StyleBox& style);
  const StyleBox& style() const { return _style; }

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override { return _style.draw_margins(); }

private:
  StyleBox _style;
};
