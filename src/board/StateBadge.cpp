/*
 * Paints a dark disc with a sign on it: crossed strokes for "engaged", an eye for every other
 * kind. The kind picks both the shape and, through sign_color, its colour, and all measures follow
 * the control's size, so changing either asks for a redraw.
 */
#include "board/StateBadge.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

StateBadge* StateBadge::make(const QString& for_kind, qreal edge, QGraphicsItem* parent) {
  auto* badge = new StateBadge(parent);
  badge->_kind = for_kind;
  badge->set_custom_minimum_size({edge, edge});
  badge->set_size({edge, edge});
  return badge;
}

StateBadge::StateBadge(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("StateBadge"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  connect(this, &Control::resized, this, [this] { update(); });
}

void StateBadge::set_kind(const QString& kind) {
  _kind = kind;
  update();
}

QColor StateBadge::sign_color() const {
  if (_kind == QLatin1String("engaged")) return ENGAGED;
  // A kind that is neither "engaged" nor "watching" falls to the grey of "fired".
  return _kind == QLatin1String("watching") ? WATCHING : FIRED;
}

// At width 14 this is 1.82; below about 11.5 the 1.5 floor takes over.
qreal StateBadge::line_width() const { return std::max(0.13 * size().width(), 1.5); }

void StateBadge::draw(QPainter* painter) {
  const qreal w = size().width(), h = size().height();
  if (w <= 0 || h <= 0) return;
  const QPointF c(w / 2, h / 2);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(tinted(OUTLINE));
  painter->drawEllipse(c, w / 2, w / 2);
  QPen pen(tinted(sign_color()), line_width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  if (_kind == QLatin1String("engaged")) {
    painter->drawLine(QPointF(0.25 * w, 0.25 * h), QPointF(0.75 * w, 0.75 * h));
    painter->drawLine(QPointF(0.75 * w, 0.25 * h), QPointF(0.25 * w, 0.75 * h));
    // The two short strokes cross the blades near their lower ends, as hilts: this one meets its
    // blade at (0.28, 0.72).
    painter->drawLine(QPointF(0.18 * w, 0.62 * h), QPointF(0.38 * w, 0.82 * h));
    painter->drawLine(QPointF(0.82 * w, 0.62 * h), QPointF(0.62 * w, 0.82 * h));
  } else {
    QPolygonF upper, lower;
    for (int i = 0; i <= 8; ++i) {
      const double t = i / 8.0;
      // The sine is 0 at both ends, so the lids meet at the corners, and largest at i = 4. At 20 ×
      // 20, x runs from 3.6 to 16.4 and the lids part by 4.4 each way.
      const double x = 0.18 * w + 0.64 * w * t, lift = 0.22 * h * std::sin(M_PI * t);
      upper << QPointF(x, c.y() - lift);
      lower << QPointF(x, c.y() + lift);
    }
    painter->drawPolyline(upper);
    painter->drawPolyline(lower);
    // Without the pen the pupil keeps its radius of 0.1 w; a stroke would widen it by half the
    // line.
    painter->setPen(Qt::NoPen);
    painter->setBrush(tinted(sign_color()));
    painter->drawEllipse(c, 0.1 * w, 0.1 * w);
  }
  painter->restore();
}
