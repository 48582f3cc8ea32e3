#include "coach/CoachPointer.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <numbers>

#include "foundation/uikit/UiTokens.h"

CoachPointer::CoachPointer(QGraphicsItem* parent) : Control(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

void CoachPointer::set_targets(const QList<QRectF>& targets, bool painting) {
  if (targets == _targets && painting == _painting) return;
  _targets = targets;
  _painting = painting;
  queue_redraw();
}

void CoachPointer::advance(double seconds) {
  _clock += std::max(0.0, seconds);
  if (_painting && !_targets.isEmpty()) queue_redraw();
}

double CoachPointer::pulse() const { return 0.5 + 0.5 * std::sin(2 * std::numbers::pi * _clock / PULSE_S); }

QList<CoachPointer::Ring> CoachPointer::rings() const {
  QList<Ring> out;
  if (!_painting) return out;
  const double p = pulse();
  for (const QRectF& r : _targets) {
    const QRectF r5 = r.adjusted(-OUTLINE_GROW, -OUTLINE_GROW, OUTLINE_GROW, OUTLINE_GROW);
    out << Ring{r5.adjusted(-GLOW_GROW, -GLOW_GROW, GLOW_GROW, GLOW_GROW), GLOW_WIDTH, 0.25 + 0.25 * p};
    out << Ring{r5, OUTLINE, 0.65 + 0.35 * p};
  }
  return out;
}

void CoachPointer::draw(QPainter* painter) {
  const QList<Ring> all = rings();
  if (all.isEmpty()) return;
  painter->save();
  painter->setBrush(Qt::NoBrush);
  for (const Ring& ring : all) {
    QColor gold = tinted(UiTokens::GOLD);
    gold.setAlphaF(gold.alphaF() * ring.opacity);
    QPen pen(gold, ring.width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->drawRect(ring.rect);
  }
  painter->restore();
}
