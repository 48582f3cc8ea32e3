#pragma once

#include "engine/layout/Container.h"

// A style box behind its children, which fill the box's content rectangle
// (the style's content margins kept free). It stops the pointer by default,
// like a solid panel.
class PanelContainer : public Container {
  Q_OBJECT
public:
  explicit PanelContainer(QGraphicsItem* parent = nullptr);

  void set_style(const StyleBox& style);
  const StyleBox& style() const { return _style; }

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override { return _style.draw_margins(); }

protected:
  void sort_children() override;

private:
  StyleBox _style;
};
