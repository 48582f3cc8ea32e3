#include "coach/CoachPointer.h"

#include <QGraphicsScene>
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
  if (_painting && !_targets.isEmpty()) _redraw_rings();
}

// The pulse changes only the rings' opacity: redraw their strokes, not the
// whole layer, or the window would repaint everything under the coach every
// frame it shows. The strips go to the scene one by one: an item merges the
// parts it asks to redraw into one rectangle, which spans the rings' insides.
void CoachPointer::_redraw_rings() {
  QGraphicsScene* on = scene();
  if (!on) return;
  for (const Ring& ring : rings()) {
    // Half the pen and a pixel of antialiasing on each side of the edge.
    const qreal m = ring.width / 2 + 1;
    const QRectF r = ring.rect.adjusted(-m, -m, m, m);
    for (const QRectF& strip :
         {QRectF(r.left(), r.top(), r.width(), 2 * m), QRectF(r.left(), r.bottom() - 2 * m, r.width(), 2 * m),
          QRectF(r.left(), r.top(), 2 * m, r.height()), QRectF(r.right() - 2 * m, r.top(), 2 * m, r.height())})
      on->update(mapRectToScene(strip));
  }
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
