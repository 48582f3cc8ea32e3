#include "coach/CoachPointer.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <numbers>

#include "foundation/uikit/UiTokens.h"

namespace {

// The rings reach this far outside a target (the glow's outer edge, with a
// pixel for smoothing) and stay this far out from its edge on the inside
// (the line's inner edge, likewise).
constexpr qreal OUTER_REACH = CoachPointer::OUTLINE_GROW + CoachPointer::GLOW_GROW + CoachPointer::GLOW_WIDTH / 2 + 1;
constexpr qreal INNER_REACH = CoachPointer::OUTLINE_GROW - CoachPointer::OUTLINE / 2 - 1;

// One side of a target's rings, drawn clipped to itself. It takes no pointer
// input: a click on it reaches what lies below.
class RingStrip : public QGraphicsItem {
public:
  explicit RingStrip(CoachPointer* owner) : QGraphicsItem(owner), _owner(owner) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
  }

  void place(const QRectF& band, qsizetype target) {
    if (band != _band) {
      prepareGeometryChange();
      _band = band;
    }
    _target = target;
  }

  QRectF boundingRect() const override { return _band; }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    painter->save();
    painter->setClipRect(_band, Qt::IntersectClip);
    _owner->draw_rings(painter, _target);
    painter->restore();
  }

private:
  CoachPointer* _owner;
  QRectF _band;
  qsizetype _target = 0;
};

}  // namespace

CoachPointer::CoachPointer(QGraphicsItem* parent) : Control(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

void CoachPointer::set_targets(const QList<QRectF>& targets, bool painting) {
  if (targets == _targets && painting == _painting) return;
  _targets = targets;
  _painting = painting;
  _place_strips();
  _redraw_strips();
}

void CoachPointer::advance(double seconds) {
  _clock += std::max(0.0, seconds);
  _redraw_strips();
}

double CoachPointer::pulse() const { return 0.5 + 0.5 * std::sin(2 * std::numbers::pi * _clock / PULSE_S); }

QList<CoachPointer::Ring> CoachPointer::rings_of(qsizetype target) const {
  if (!_painting || target < 0 || target >= _targets.size()) return {};
  const double p = pulse();
  const QRectF& r = _targets[target];
  const QRectF r5 = r.adjusted(-OUTLINE_GROW, -OUTLINE_GROW, OUTLINE_GROW, OUTLINE_GROW);
  return {Ring{r5.adjusted(-GLOW_GROW, -GLOW_GROW, GLOW_GROW, GLOW_GROW), GLOW_WIDTH, 0.25 + 0.25 * p},
          Ring{r5, OUTLINE, 0.65 + 0.35 * p}};
}

QList<CoachPointer::Ring> CoachPointer::rings() const {
  QList<Ring> out;
  for (qsizetype i = 0; i < _targets.size(); ++i) out << rings_of(i);
  return out;
}

void CoachPointer::draw_rings(QPainter* painter, qsizetype target) const {
  const QList<Ring> all = rings_of(target);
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

QList<QRectF> CoachPointer::strips(const QRectF& target) {
  const QRectF outer = target.adjusted(-OUTER_REACH, -OUTER_REACH, OUTER_REACH, OUTER_REACH);
  const QRectF inner = target.adjusted(-INNER_REACH, -INNER_REACH, INNER_REACH, INNER_REACH);
  if (inner.width() <= 0 || inner.height() <= 0) return {outer};
  return {
      QRectF(outer.left(), outer.top(), outer.width(), inner.top() - outer.top()),
      QRectF(outer.left(), inner.bottom(), outer.width(), outer.bottom() - inner.bottom()),
      QRectF(outer.left(), inner.top(), inner.left() - outer.left(), inner.height()),
      QRectF(inner.right(), inner.top(), outer.right() - inner.right(), inner.height()),
  };
}

void CoachPointer::_place_strips() {
  qsizetype used = 0;
  if (_painting) {
    for (qsizetype t = 0; t < _targets.size(); ++t) {
      for (const QRectF& band : strips(_targets[t])) {
        if (used == _strips.size()) _strips << new RingStrip(this);
        auto* strip = static_cast<RingStrip*>(_strips[used++]);
        strip->place(band, t);
        strip->setVisible(true);
      }
    }
  }
  for (qsizetype i = used; i < _strips.size(); ++i) _strips[i]->setVisible(false);
}

void CoachPointer::_redraw_strips() {
  if (!_painting) return;
  for (QGraphicsItem* strip : std::as_const(_strips))
    if (strip->isVisible()) strip->update();
}
