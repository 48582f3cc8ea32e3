/*
 * Draws one symbol, picked by the kind string, in fractions of the control's size so that it
 * scales with its box. The constructor keeps the glyph out of mouse handling; `draw` does nothing
 * in an empty box and otherwise leaves the painter as it found it.
 */
#include "panels/StatGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

StatGlyph::StatGlyph(const QString& kind, const QColor& tint, QGraphicsItem* parent)
    : Control(parent), _kind(kind), _tint(tint) {
  setObjectName(QStringLiteral("Glyph"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void StatGlyph::draw(QPainter* painter) {
  const qreal w = size().width(), h = size().height();
  if (w <= 0 || h <= 0) return;
  const QColor ink = tinted(_tint);
  // At 20 wide the stroke is 2.8; at 10 it would be 1.4, so the floor of 1.5 takes over.
  const qreal stroke = std::max(0.14 * w, 1.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QPen pen(ink, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  if (_kind == ATTACK) {
    painter->drawLine(QPointF(0.36 * w, 0.64 * h), QPointF(0.9 * w, 0.1 * h));
    painter->drawLine(QPointF(0.18 * w, 0.5 * h), QPointF(0.5 * w, 0.82 * h));
    pen.setWidthF(stroke * 1.3);
    painter->setPen(pen);
    painter->drawLine(QPointF(0.34 * w, 0.66 * h), QPointF(0.1 * w, 0.9 * h));
  } else if (_kind == HEALTH) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    // Both circles together span 0.1 to 0.9 of the width, like the triangle's top edge, so the
    // three shapes join into one heart.
    const qreal r = 0.22 * w;
    painter->drawEllipse(QPointF(0.32 * w, 0.36 * h), r, r);
    painter->drawEllipse(QPointF(0.68 * w, 0.36 * h), r, r);
    painter->drawPolygon(
        QPolygonF({QPointF(0.1 * w, 0.44 * h), QPointF(0.9 * w, 0.44 * h), QPointF(0.5 * w, 0.9 * h)}));
  } else if (_kind == MOVE) {
    painter->drawLine(QPointF(0.1 * w, h / 2), QPointF(0.8 * w, h / 2));
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    painter->drawPolygon(QPolygonF({QPointF(0.55 * w, 0.2 * h), QPointF(0.95 * w, h / 2), QPointF(0.55 * w, 0.8 * h)}));
  } else {
    // A ring of 20 segments and a dot at the centre.
    const QPointF c(w / 2, h / 2);
    const qreal r = 0.4 * w;
    QPolygonF ring;
    // Step 20 repeats the first point, because a polyline does not close itself.
    for (int i = 0; i <= 20; ++i) {
      const qreal a = 2 * M_PI * i / 20;
      ring << c + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    painter->drawPolyline(ring);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    painter->drawEllipse(c, 0.14 * w, 0.14 * w);
  }
  painter->restore();
}
