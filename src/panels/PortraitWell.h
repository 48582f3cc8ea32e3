#pragma once

#include <QPixmap>

#include "engine/Control.h"
#include "engine/StyleBox.h"

// A framed square that shows a unit's or a structure's picture: the frame's
// fill, the art covering the square (keeping its aspect, with crisp pixels),
// clipped to the frame's rounded corners, then the frame's border over it.
// The art may be mirrored and greyed (a unit that has acted).
class PortraitWell : public Control {
  Q_OBJECT
public:
  explicit PortraitWell(QGraphicsItem* parent = nullptr);

  void set_frame(const StyleBox& frame);
  const StyleBox& frame() const { return _frame; }
  // A null picture shows the empty frame.
  void set_art(const QPixmap& art, bool flipped = false, bool greyed = false);
  const QPixmap& art() const { return _art; }
  bool flipped() const { return _flipped; }
  bool greyed() const { return _greyed; }
  bool has_art() const { return !_art.isNull(); }

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override { return _frame.draw_margins(); }

private:
  StyleBox _frame;
  QPixmap _art;
  QPixmap _shown;
  bool _flipped = false;
  bool _greyed = false;
};
