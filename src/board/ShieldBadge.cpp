/*
 * Paints a shield in three layers, outline, team fill and chevron, from shares of the control's
 * present size, so a resize or a new team needs just a redraw.
 */
#include "board/ShieldBadge.h"
#include "state/Team.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

ShieldBadge* ShieldBadge::make(const QString& for_team, qreal edge, QGraphicsItem* parent) {
  auto* badge = new ShieldBadge(parent);
  badge->_team = for_team;
  // Minimum and actual size are set alike: an edge of 20 gives 20 × 23.
  badge->set_custom_minimum_size({edge, edge * 1.15});
  badge->set_size({edge, edge * 1.15});
  return badge;
}

ShieldBadge::ShieldBadge(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("ShieldBadge"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  connect(this, &Control::resized, this, [this] { update(); });
}

void ShieldBadge::set_team(const QString& team) {
  _team = team;
  update();
}

QColor ShieldBadge::fill_color() const { return _team == Team::RED ? RED : BLUE; }

void ShieldBadge::draw(QPainter* painter) {
  const qreal w = size().width(), h = size().height();
  if (w <= 0 || h <= 0) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(tinted(OUTLINE));
  painter->drawPolygon(QPolygonF({{0, 0}, {w, 0}, {w, 0.45 * h}, {0.5 * w, h}, {0, 0.45 * h}}));
  // The 1.5 floor keeps the outline visible on small badges: 14% of a width of 10 would be just
  // 1.4. The inner tip rises by 1.4 insets because the sloping sides meet there; at 20 × 23 it
  // lies at 19.08.
  const qreal inset = std::max(0.14 * w, 1.5);
  painter->setBrush(tinted(fill_color()));
  painter->drawPolygon(QPolygonF(
      {{inset, inset}, {w - inset, inset}, {w - inset, 0.45 * h}, {0.5 * w, h - 1.4 * inset}, {inset, 0.45 * h}}));
  QPen pen(tinted(CHEVRON), std::max(0.09 * w, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawPolyline(QPolygonF({{0.3 * w, 0.3 * h}, {0.5 * w, 0.62 * h}, {0.7 * w, 0.3 * h}}));
  painter->restore();
}
