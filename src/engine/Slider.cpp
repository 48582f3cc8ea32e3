/*
 * Keeps a number within a range, draws it as a filled track with a round grabber, and changes it
 * by mouse, wheel or keys. Input of each kind ends in set_value(), which clamps, snaps, repaints
 * and emits value_changed. Drawing and pointer input share track_rect(), so the grabber sits where
 * the pointer maps to. A drag is bracketed by drag_started and drag_ended, the latter telling
 * whether the value differs from the one at the press.
 */
#include "engine/Slider.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

Slider::Slider(QGraphicsItem* parent) : Control(parent) {
  set_focus_mode(FOCUS_ALL);
  _track = StyleBox::flat(QColor(0x0b, 0x10, 0x20), 3);
  _track.set_border(1, QColor(0x23, 0x2d, 0x52));
  _fill = StyleBox::flat(QColor(0x5a, 0xa6, 0xec), 3);
  update_minimum_size();
}

void Slider::set_range(double min, double max, double step) {
  _min = min;
  // A maximum below the minimum collapses the range to the minimum, which keeps std::clamp valid.
  _max = std::max(min, max);
  _step = std::max(0.0, step);
  // Fits the old value to the new range and step without emitting value_changed.
  set_value(_value, true);
  update();
}

void Slider::set_value(double v, bool silent) {
  v = std::clamp(v, _min, _max);
  // Steps count from the minimum: with range 0 to 10 and step 4, 9 becomes 8. 10 rounds up to 12
  // and is clamped back to 10, so the maximum stays reachable.
  if (_step > 0) v = std::clamp(_min + std::round((v - _min) / _step) * _step, _min, _max);
  if (v == _value) return;
  _value = v;
  update();
  if (!silent) emit value_changed(_value);
}

// An empty range gives 0 instead of dividing by zero.
double Slider::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

void Slider::set_fill_style(const StyleBox& style) {
  _fill = style;
  update();
}

void Slider::set_grabber(const QColor& color, qreal diameter, const QColor& edge) {
  prepareGeometryChange();
  _grabber = color;
  _grabber_d = diameter;
  _grabber_edge = edge;
  update_minimum_size();
  update();
}

// Inset by the grabber's radius, so the grabber stays inside at both ends: width 100 and diameter
// 20 give a track from 10 to 90.
QRectF Slider::track_rect() const {
  const qreal h = 6;
  const qreal r = _grabber_d / 2;
  return QRectF(r, (size().height() - h) / 2, std::max<qreal>(0, size().width() - 2 * r), h);
}

QPointF Slider::grabber_center() const {
  const QRectF t = track_rect();
  return {t.left() + t.width() * ratio(), size().height() / 2};
}

QSizeF Slider::minimum_size() const { return {_grabber_d * 3, _grabber_d}; }

QMarginsF Slider::draw_margins() const { return QMarginsF(2, 2, 2, 2); }

void Slider::draw(QPainter* painter) {
  const QColor tint = draw_tint();
  const QRectF t = track_rect();
  _track.paint(painter, t, tint);
  QRectF f = t;
  f.setWidth(t.width() * ratio());
  if (f.width() > 0) _fill.paint(painter, f, tint);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setBrush(StyleBox::multiply(_grabber, tint));
  painter->setPen(_grabber_edge.alpha() > 0 ? QPen(StyleBox::multiply(_grabber_edge, tint), 2) : QPen(Qt::NoPen));
  // The outline is 2 wide and centred on the circle's edge, so a radius 1 smaller keeps the full
  // diameter as asked.
  const qreal r = _grabber_d / 2 - (_grabber_edge.alpha() > 0 ? 1 : 0);
  painter->drawEllipse(grabber_center(), r, r);
  painter->restore();
}

void Slider::set_from_x(qreal x) {
  const QRectF t = track_rect();
  if (t.width() <= 0) return;
  // On a track from 10 to 90, x 30 is a quarter of the way, which is 50 in a range of 0 to 200.
  // Points beyond the ends give the minimum or maximum.
  set_value(_min + (_max - _min) * std::clamp((x - t.left()) / t.width(), 0.0, 1.0));
}

// Hidden or otherwise robbed of the pointer mid-drag: the drag ends here, as
// no release will come.
void Slider::pointer_cancelled() {
  Control::pointer_cancelled();
  if (!_dragging) return;
  _dragging = false;
  emit drag_ended(_value != _drag_start_value);
}

void Slider::gui_input(QEvent* event) {
  if (!_editable) return;
  switch (event->type()) {
    case QEvent::GraphicsSceneMousePress: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) return;
      _dragging = true;
      // Noted before the press moves the value, so a plain click that changes it also reports a
      // change.
      _drag_start_value = _value;
      emit drag_started();
      set_from_x(e->pos().x());
      e->accept();
      break;
    }
    case QEvent::GraphicsSceneMouseMove: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (_dragging) set_from_x(e->pos().x());
      e->accept();
      break;
    }
    case QEvent::GraphicsSceneMouseRelease:
      if (_dragging) {
        _dragging = false;
        emit drag_ended(_value != _drag_start_value);
      }
      event->accept();
      break;
    case QEvent::GraphicsSceneWheel: {
      auto* e = static_cast<QGraphicsSceneWheelEvent*>(event);
      // Without a step, a notch moves a twentieth of the range: 5 for 0 to 100.
      const double s = _step > 0 ? _step : (_max - _min) / 20;
      set_value(_value + (e->delta() > 0 ? s : -s));
      e->accept();
      break;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      const double s = _step > 0 ? _step : (_max - _min) / 20;
      switch (k->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
          set_value(_value - s);
          k->accept();
          break;
        case Qt::Key_Right:
        case Qt::Key_Up:
          set_value(_value + s);
          k->accept();
          break;
        case Qt::Key_Home:
          set_value(_min);
          k->accept();
          break;
        case Qt::Key_End:
          set_value(_max);
          k->accept();
          break;
        default: break;
      }
      break;
    }
    default: break;
  }
}
