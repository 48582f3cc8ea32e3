#include "coach/CoachPointer.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include <cmath>
#include <numbers>

#include "foundation/uikit/UiTokens.h"

namespace {

// The rings reach this far outside a target (the glow's outer edge, with a
// pixel for smoothing) and stay this far out from its edge on the inside
// (the line's inner edge, likewise).
constexpr qreal OUTER_REACH = CoachPointer::OUTLINE_GROW + CoachPointer::GLOW_GROW + CoachPointer::GLOW_WIDTH / 2 + 1;
constexpr qreal INNER_REACH = CoachPointer::OUTLINE_GROW - CoachPointer::OUTLINE / 2 - 1;

// One side of a target's rings: it draws nothing, but asking it to be
// repainted has the window repaint just that strip (one item asked to repaint
// several parts repaints the rectangle around them all). The target's rings
// are drawn by its TargetRings item below.
class RingSide : public QGraphicsItem {
public:
  explicit RingSide(CoachPointer* owner) : QGraphicsItem(owner) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
  }

  void place(const QRectF& band) {
    if (band == _band) return;
    prepareGeometryChange();
    _band = band;
  }

  QRectF boundingRect() const override { return _band; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
  QRectF _band;
};

// One target's rings, drawn once and only inside the target's strips (see
// strips()), whenever the window repaints any of them: a ring is stroked once
// per paint, not once per strip (each stroke rasterises the whole ring,
// however little of it a strip keeps). It takes no pointer input: a click on
// it reaches what lies below.
class TargetRings : public QGraphicsItem {
public:
  explicit TargetRings(CoachPointer* owner) : QGraphicsItem(owner), _owner(owner) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
  }

  void place(const QList<QRectF>& bands, qsizetype target) {
    QRectF bounds;
    for (const QRectF& band : bands) bounds |= band;
    if (bounds != _bounds) {
      prepareGeometryChange();
      _bounds = bounds;
    }
    _bands = bands;
    _target = target;
  }

  QRectF boundingRect() const override { return _bounds; }

  // Only the strips: the inside of the ring belongs to what lies below.
  QPainterPath shape() const override {
    QPainterPath path;
    for (const QRectF& band : _bands) path.addRect(band);
    return path;
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    const QTransform world = painter->worldTransform();
    painter->save();
    if (world.type() <= QTransform::TxScale) {
      // The strips on whole window pixels, each edge rounded as the painter
      // rounds a clip rectangle's: neighbouring strips share their edges, so
      // every pixel lies in exactly one strip, as when each strip clipped
      // its own stroke of the rings.
      QRegion strips;
      for (const QRectF& band : std::as_const(_bands)) {
        const QRectF r = world.mapRect(band);
        strips += QRect(QPoint(qRound(r.left()), qRound(r.top())), QPoint(qRound(r.right()), qRound(r.bottom())))
                      .adjusted(0, 0, -1, -1);
      }
      painter->setWorldTransform(QTransform());
      painter->setClipRegion(strips, Qt::IntersectClip);
      painter->setWorldTransform(world);
      _owner->draw_rings(painter, _target);
    } else {
      for (const QRectF& band : std::as_const(_bands)) {
        painter->save();
        painter->setClipRect(band, Qt::IntersectClip);
        _owner->draw_rings(painter, _target);
        painter->restore();
      }
    }
    painter->restore();
  }

private:
  CoachPointer* _owner;
  QList<QRectF> _bands;
  QRectF _bounds;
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
  qsizetype used = 0, sides = 0;
  if (_painting) {
    for (qsizetype t = 0; t < _targets.size(); ++t) {
      const QList<QRectF> bands = strips(_targets[t]);
      if (used == _strips.size()) _strips << new TargetRings(this);
      auto* rings = static_cast<TargetRings*>(_strips[used++]);
      rings->place(bands, t);
      rings->setVisible(true);
      for (const QRectF& band : bands) {
        if (sides == _sides.size()) _sides << new RingSide(this);
        auto* side = static_cast<RingSide*>(_sides[sides++]);
        side->place(band);
        side->setVisible(true);
      }
    }
  }
  for (qsizetype i = used; i < _strips.size(); ++i) _strips[i]->setVisible(false);
  for (qsizetype i = sides; i < _sides.size(); ++i) _sides[i]->setVisible(false);
}

void CoachPointer::_redraw_strips() {
  if (!_painting) return;
  for (QGraphicsItem* side : std::as_const(_sides))
    if (side->isVisible()) side->update();
}
