#pragma once

#include "engine/layout/Container.h"

// Gives its children a rectangle of a fixed width-to-height `ratio` inside
// its own: FIT the largest that fits, COVER the smallest that covers,
// WIDTH_CONTROLS_HEIGHT / HEIGHT_CONTROLS_WIDTH from one side. The rectangle
// is aligned at the begin, centre or end of each axis; a child never gets
// less than its minimum size.
class AspectRatioContainer : public Container {
  Q_OBJECT
public:
  enum StretchMode { STRETCH_WIDTH_CONTROLS_HEIGHT, STRETCH_HEIGHT_CONTROLS_WIDTH, STRETCH_FIT, STRETCH_COVER };
  enum Alignment { ALIGNMENT_BEGIN, ALIGNMENT_CENTER, ALIGNMENT_END };

  explicit AspectRatioContainer(QGraphicsItem* parent = nullptr);

  void set_ratio(qreal ratio);
  qreal ratio() const { return _ratio; }
  void set_stretch_mode(StretchMode mode);
  void set_alignment(Alignment horizontal, Alignment vertical);

  QSizeF minimum_size() const override;

protected:
  void sort_children() override;

private:
  qreal _ratio = 1.0;
  StretchMode _mode = STRETCH_FIT;
  Alignment _h = ALIGNMENT_CENTER;
  Alignment _v = ALIGNMENT_CENTER;
};
