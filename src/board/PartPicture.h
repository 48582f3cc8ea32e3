#pragma once

#include <QRectF>

#include "engine/TextureRect.h"

// A picture stretched over its rectangle of which only one part can ever be
// seen, the rest lying under opaque art drawn above it (the cliff's shadow
// under the plateau). It draws that part alone, so no pixel is blended in
// vain on every frame; it looks the same as the whole picture would.
class PartPicture : public TextureRect {
  Q_OBJECT
public:
  using TextureRect::TextureRect;

  // The part to draw, in the control's own pixels; a null rectangle draws
  // the whole picture, an empty one nothing.
  void set_shown_part(const QRectF& part);
  QRectF shown_part() const { return _part; }

  void draw(QPainter* painter) override;

private:
  QRectF _part;
  bool _limited = false;
};
