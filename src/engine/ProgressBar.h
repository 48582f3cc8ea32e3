/*
 * Keeps a number inside a range and derives both the filled rectangle and the percentage text from
 * it.
 */
#pragma once

#include "engine/TextControl.h"

// A bar filled in proportion to `value` between `min_value` and `max_value`,
// from any side, optionally with the percentage written over it.
class ProgressBar : public TextControl {
  Q_OBJECT
  Q_PROPERTY(double value READ value WRITE set_value)
  Q_PROPERTY(int font_size READ font_size WRITE set_font_size)
public:
  enum FillMode { FILL_BEGIN_TO_END, FILL_END_TO_BEGIN, FILL_TOP_TO_BOTTOM, FILL_BOTTOM_TO_TOP };

  explicit ProgressBar(QGraphicsItem* parent = nullptr);

  void set_range(double min, double max);
  void set_value(double v);
  double value() const { return _value; }
  double ratio() const;
  void set_fill_mode(FillMode mode);
  void set_show_percentage(bool on);
  void set_fill_style(const StyleBox& style);
  void set_font_color(const QColor& color);
  QRectF fill_rect() const;
  QString percentage_text() const;

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;

signals:
  // Emitted on real changes, including when set_range has to move the value; setting the same
  // value again is silent.
  void value_changed(double value);

protected:
  void text_font_changed() override;

private:
  // After each setter _min <= _value <= _max holds; _min may equal _max, which shows as empty.
  double _min = 0, _max = 100, _value = 0;
  FillMode _mode = FILL_BEGIN_TO_END;
  bool _show_pct = false;
  StyleBox _bg;
  StyleBox _fill;
  QColor _color;
};
