/*
 * Fills its own box with a vertical gradient and does nothing when the box is empty.
 */
#include "coach/CoachFade.h"

#include <QLinearGradient>
#include <QPainter>

#include "coach/CoachPhonePanel.h"

CoachFade::CoachFade(QGraphicsItem* parent) : Control(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void CoachFade::draw(QPainter* painter) {
  const QRectF box(QPointF(0, 0), size());
  if (box.isEmpty()) return;
  // Both ends are the same parchment, so down the strip just the opacity changes.
  QColor clear = CoachPhonePanel::M_PARCHMENT;
  clear.setAlphaF(0);
  QLinearGradient fade(box.topLeft(), box.bottomLeft());
  fade.setColorAt(0, clear);
  fade.setColorAt(1, CoachPhonePanel::M_PARCHMENT);
  painter->fillRect(box, fade);
}
