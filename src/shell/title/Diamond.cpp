/*
 * Paints the turned square from the control's width and reports margins wide enough for the points
 * that leave the box.
 */
#include "shell/title/Diamond.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "foundation/uikit/UiTokens.h"

Diamond::Diamond(QGraphicsItem* parent) : Control(parent), edge(UiTokens::TV_PLAY_EDGE) {
  setObjectName(QStringLiteral("Diamond"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

// For a side of 16 the points reach 3.3 beyond the box; the extra 1 leaves room for the smoothed
// edge.
QMarginsF Diamond::draw_margins() const {
  // The points reach (√2 − 1) × half the side beyond the box.
  const double reach = size().width() / 2.0 * (std::sqrt(2.0) - 1.0) + 1.0;
  return {reach, reach, reach, reach};
}

void Diamond::draw(QPainter* painter) {
  const QPointF c = rect().center();
  const double full = size().width() / 2.0 * std::sqrt(2.0);
  auto shape = [&c](double r) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    path.lineTo(c.x() + r, c.y());
    path.lineTo(c.x(), c.y() + r);
    path.lineTo(c.x() - r, c.y());
    path.closeSubpath();
    return path;
  };
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  if (lit) {
    painter->fillPath(shape(full), tinted(color));
  } else {
    if (well.alpha() > 0) painter->fillPath(shape(full), tinted(well));
    QPen pen(tinted(edge), border);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The stroke straddles its path, and at a mitred point half its width reaches √2 times as far:
    // a border of 2 moves the path in by 1.41.
    painter->drawPath(shape(full - border * std::sqrt(2.0) / 2.0));
  }
  painter->restore();
}
