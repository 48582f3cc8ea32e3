/*
 * Animates and paints a ring with an arc running over it. The frame clock calls step(), which
 * advances the angle and asks for a repaint, and draw() strokes both curves from the current
 * angle.
 */
#include "foundation/uikit/Spinner.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "core/FrameClock.h"

Spinner::Spinner(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Spinner"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // Visibility changes and entering or leaving a scene all lead to listen(), so the subscription
  // follows both conditions.
  connect(this, &Control::visibility_changed, this, &Spinner::listen);
  listen();
}

void Spinner::listen() { FrameClock::listen(_tick, isVisible() && scene(), this, &Spinner::step); }

// Half the stroke and one spare pixel stay inside the edge: side 40 with thickness 5 gives 20 -
// 2.5 - 1 = 16.5.
double Spinner::radius() const { return std::min(size().width(), size().height()) / 2.0 - thickness / 2.0 - 1.0; }

void Spinner::step(double seconds) {
  if (!isVisible() || !scene()) return;
  _angle = std::fmod(_angle + seconds * 2.0 * M_PI, 2.0 * M_PI);
  // fmod keeps the sign of its input, so a negative step is brought back into the range from 0 to
  // a full turn.
  if (_angle < 0) _angle += 2.0 * M_PI;
  update();
}

void Spinner::draw(QPainter* painter) {
  const double r = radius();
  if (r <= 0) return;
  const QPointF c(size().width() / 2.0, size().height() / 2.0);
  painter->setRenderHint(QPainter::Antialiasing, true);
  auto stroke = [&](double from, double span, int segments, const QColor& color) {
    QPainterPath path;
    for (int i = 0; i <= segments; ++i) {
      const double a = from + span * i / segments;
      const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
      if (i == 0)
        path.moveTo(p);
      else
        path.lineTo(p);
    }
    QPen pen(tinted(color), thickness, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    painter->strokePath(path, pen);
  };
  // The track goes first so that the arc covers it.
  stroke(0.0, 2.0 * M_PI, 48, track_color);
  stroke(_angle, 2.0 * M_PI / 3.0, 24, arc_color);
}
