#pragma once

#include <QColor>
#include <QList>
#include <QRectF>

#include "engine/Control.h"

class QPainter;

// The coach's dim: a layer over the whole screen that darkens everything but
// its holes (the step's targets and the lesson panel). It is painted as a
// few rectangles cut along the holes' edges, never as a mask, so overlapping
// holes leave one bright region without a darker seam. It never takes the
// pointer: a click on a dimmed part of the screen reaches the control below.
class CoachDim : public Control {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Dim");
  static constexpr qreal ALPHA = 0.55;

  explicit CoachDim(QGraphicsItem* parent = nullptr);

  // What to leave bright; none (and `painting` false) paints nothing.
  void set_holes(const QList<QRectF>& holes, bool painting);
  QList<QRectF> holes() const { return _holes; }
  bool painting() const { return _painting; }
  // The rectangles the last draw painted, in this layer's coordinates.
  QList<QRectF> painted() const { return _painted; }
  static QColor color();

  // The rectangles that cover `area` except `holes`: one per run of
  // uncovered cells in each band between the holes' edges. A hole contains
  // its left and top edges, not its right and bottom ones; holes reaching
  // past the area are cut at its edge.
  static QList<QRectF> fill_except(const QRectF& area, const QList<QRectF>& holes);
  // Paints those rectangles in `color`.
  static void fill_except(QPainter* painter, const QRectF& area, const QList<QRectF>& holes, const QColor& color);

  void draw(QPainter* painter) override;

private:
  QList<QRectF> _holes;
  bool _painting = false;
  QList<QRectF> _painted;
};
