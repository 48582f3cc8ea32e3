/*
 * Draws a background, a clipped fill and an optional percentage, all from one clamped value.
 * Setters change the state and ask for a repaint; draw then takes the fill area and the text from
 * ratio, so the two agree. Changes that affect the text's size also refresh the minimum size.
 */
#include "engine/ProgressBar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/Theme.h"

ProgressBar::ProgressBar(QGraphicsItem* parent) : TextControl(parent), _color(Theme::default_font_color()) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  _bg = StyleBox::flat(QColor(0x0b, 0x10, 0x20), 4);
  _fill = StyleBox::flat(QColor(0x5a, 0xa6, 0xec), 4);
  update_minimum_size();
}

void ProgressBar::set_range(double min, double max) {
  _min = min;
  // A maximum below the minimum collapses the range to a single point, for which ratio answers 0
  // instead of dividing by zero.
  _max = std::max(min, max);
  // Pulls the value into the new range: 80 becomes 50 under 0 to 50, and value_changed is emitted.
  set_value(_value);
  // Needed even when the value stays, since set_value then returns early while the ratio may have
  // changed.
  update();
}

void ProgressBar::set_value(double v) {
  v = std::clamp(v, _min, _max);
  if (v == _value) return;
  _value = v;
  update();
  emit value_changed(v);
}

double ProgressBar::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

void ProgressBar::set_fill_mode(FillMode mode) {
  _mode = mode;
  update();
}

void ProgressBar::set_show_percentage(bool on) {
  _show_pct = on;
  update_minimum_size();
  update();
}

void ProgressBar::set_fill_style(const StyleBox& style) {
  _fill = style;
  update();
}

void ProgressBar::text_font_changed() {
  update_minimum_size();
  update();
}

void ProgressBar::set_font_color(const QColor& color) {
  _color = color;
  update();
}

QString ProgressBar::percentage_text() const {
  // Rounds down, so 99.9 shows 99% and not a full bar. The small addition absorbs binary rounding:
  // 0.29 * 100 comes out just under 29 and would show 28%.
  return QStringLiteral("%1%").arg(int(std::floor(ratio() * 100 + 1e-9)));
}

QRectF ProgressBar::fill_rect() const {
  const QRectF r = rect();
  const double f = ratio();
  switch (_mode) {
    case FILL_BEGIN_TO_END: return QRectF(r.left(), r.top(), r.width() * f, r.height());
    case FILL_END_TO_BEGIN: return QRectF(r.right() - r.width() * f, r.top(), r.width() * f, r.height());
    case FILL_TOP_TO_BOTTOM: return QRectF(r.left(), r.top(), r.width(), r.height() * f);
    case FILL_BOTTOM_TO_TOP: return QRectF(r.left(), r.bottom() - r.height() * f, r.width(), r.height() * f);
  }
  return r;
}

QSizeF ProgressBar::minimum_size() const {
  QSizeF m = _bg.minimum_size();
  if (_show_pct) {
    const QFontMetricsF fm(font_ref());
    // Measured on the longest text, not the current one, so the size does not shift as the value
    // moves.
    m += QSizeF(std::ceil(fm.horizontalAdvance("100%")), std::ceil(fm.height()));
  }
  return m;
}

void ProgressBar::draw(QPainter* painter) {
  const QColor tint = draw_tint();
  _bg.paint(painter, rect(), tint);
  const QRectF f = fill_rect();
  if (f.width() > 0.5 && f.height() > 0.5) {
    painter->save();
    painter->setClipRect(f, Qt::IntersectClip);
    // Paint the fill at full size and clip it, so rounded ends stay round.
    _fill.paint(painter, rect(), tint);
    painter->restore();
  }
  if (_show_pct) {
    painter->save();
    painter->setFont(font_ref());
    painter->setPen(StyleBox::multiply(_color, tint));
    painter->drawText(rect(), Qt::AlignCenter, percentage_text());
    painter->restore();
  }
}
