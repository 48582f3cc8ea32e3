/*
 * Keeps one state string and paints it as a disc with a symbol on top. set_state stores the value
 * and asks for a redraw, while draw alone decides what a state looks like. Sizes are worked out
 * from the control's box on each draw, so no geometry is stored.
 */
#include "coach/CoachSubIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "coach/CoachPhoneLook.h"
#include "coach/CoachSubSteps.h"
#include "foundation/uikit/UiTokens.h"

CoachSubIcon::CoachSubIcon(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Icon"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void CoachSubIcon::set_state(const QString& state) {
  if (state == _state) return;
  _state = state;
  queue_redraw();
}

void CoachSubIcon::draw(QPainter* painter) {
  if (_state != CoachSubSteps::SUB_DONE && _state != CoachSubSteps::SUB_NEXT) return;
  const QSizeF box = size_value();
  const qreal radius = std::min(box.width(), box.height()) / 2;
  if (radius <= 0) return;
  const QPointF c(box.width() / 2, box.height() / 2);
  // The marks are laid out on a grid of ninths of the radius.
  const qreal u = radius / 9;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const bool done = _state == CoachSubSteps::SUB_DONE;
  painter->setPen(Qt::NoPen);
  painter->setBrush(done ? CoachPhoneLook::M_DONE_BG : UiTokens::GOLD);
  painter->drawEllipse(c, radius, radius);
  if (done) {
    QPen tick(Qt::white, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(tick);
    painter->setBrush(Qt::NoBrush);
    // In an 18 by 18 box u is 1 and the centre is (9, 9), so the tick runs from (5, 9.2) through
    // (7.8, 12) to (13.2, 6.2).
    const QPolygonF line{c + QPointF(-4, 0.2) * u, c + QPointF(-1.2, 3) * u, c + QPointF(4.2, -2.8) * u};
    painter->drawPolyline(line);
  } else {
    // The pen is still Qt::NoPen here, so the triangle is filled without an outline.
    painter->setBrush(CoachPhoneLook::M_INK);
    const QPolygonF tri{c + QPointF(-2.2, -3.6) * u, c + QPointF(3.4, 0) * u, c + QPointF(-2.2, 3.6) * u};
    painter->drawPolygon(tri);
  }
  painter->restore();
}
