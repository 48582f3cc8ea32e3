#pragma once

#include "engine/Control.h"

// A value picked along a track by dragging its grabber, clicking the track,
// the wheel, or the arrow keys (Home and End jump to the ends). Values snap
// to `step` from `min_value`.
//
//   auto* volume = new Slider(parent);
//   volume->set_range(0, 100, 5);
//   volume->set_value(80);
//   connect(volume, &Slider::value_changed, this, &Settings::on_volume);
class Slider : public Control {
  Q_OBJECT
  Q_PROPERTY(double value READ value WRITE set_value)
public:
  explicit Slider(QGraphicsItem* parent = nullptr);

  void set_range(double min, double max, double step = 1.0);
  double step() const { return _step; }
  double value() const { return _value; }
  // Clamps and snaps; emits `value_changed` when it changed (unless silent).
  void set_value(double v, bool silent = false);
  double ratio() const;  // 0..1 along the track

  void set_fill_style(const StyleBox& style);
  void set_grabber(const QColor& color, qreal diameter, const QColor& edge = Qt::transparent);
  void set_editable(bool on) { _editable = on; }

  QRectF track_rect() const;
  QPointF grabber_center() const;

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;

signals:
  void value_changed(double value);
  void drag_started();
  void drag_ended(bool value_changed);

protected:
  void gui_input(QEvent* event) override;
  void pointer_cancelled() override;

private:
  void set_from_x(qreal x);

  double _min = 0, _max = 100, _step = 1, _value = 0;
  StyleBox _track;
  StyleBox _fill;
  QColor _grabber = QColor(0xf0, 0xc2, 0x4b);
  QColor _grabber_edge = Qt::transparent;
  qreal _grabber_d = 18;
  bool _dragging = false;
  bool _editable = true;
  double _drag_start_value = 0;
};
