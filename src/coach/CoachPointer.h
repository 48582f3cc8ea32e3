#pragma once

#include <QList>
#include <QRectF>

#include "engine/Control.h"

class QGraphicsItem;
class QPainter;

// The coach's outlines: a layer over the whole screen that rings each target
// of the step with a pulsing gold line and a softer glow around it. The pulse
// runs on the time the coach hands it (`advance`), so it stands still while
// the coach is not shown and a test sees any moment it steps to. It never
// takes the pointer.
//
// The rings change every frame, the rest of the screen under the layer does
// not: each target's rings are drawn inside four thin strips (one per side)
// and only those are repainted as the rings pulse, not the whole screen.
class CoachPointer : public Control {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Pointer");
  static constexpr qreal OUTLINE = 3;
  static constexpr qreal OUTLINE_GROW = 5;
  static constexpr qreal GLOW_GROW = 3;
  static constexpr qreal GLOW_WIDTH = 4;
  static constexpr qreal PULSE_S = 1.2;

  // One ring as drawn: its rectangle, line width and opacity.
  struct Ring {
    QRectF rect;
    qreal width = 0;
    qreal opacity = 0;
  };

  explicit CoachPointer(QGraphicsItem* parent = nullptr);

  void set_targets(const QList<QRectF>& targets, bool painting);
  QList<QRectF> targets() const { return _targets; }
  bool painting() const { return _painting; }
  // Moves the pulse clock on by `seconds` and redraws the rings.
  void advance(double seconds);
  double clock() const { return _clock; }
  // 0 to 1 and back every PULSE_S seconds.
  double pulse() const;
  // The glow and line of every target at the current pulse, in drawing order.
  QList<Ring> rings() const;
  // The glow and line of one target.
  QList<Ring> rings_of(qsizetype target) const;
  // Strokes the rings of one target (once per paint, clipped to its strips).
  void draw_rings(QPainter* painter, qsizetype target) const;
  // The strips of one target's rings: everything its rings touch.
  static QList<QRectF> strips(const QRectF& target);

private:
  // Lays each target's strips over it.
  void _place_strips();
  // Asks the window to repaint the strips.
  void _redraw_strips();

  QList<QRectF> _targets;
  bool _painting = false;
  double _clock = 0;
  // One item per target drawing its rings inside its strips, and one per
  // strip that only has the window repaint it.
  QList<QGraphicsItem*> _strips, _sides;
};
