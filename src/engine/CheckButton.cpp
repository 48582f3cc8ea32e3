/*
 * Builds on Button to show a toggle's state as a switch or tick box at the right edge. Button
 * handles input and text, while the reserved room on the right keeps the text clear of the
 * indicator. The look chosen by _box must give the same indicator width in the reserved room,
 * indicator_rect() and minimum_size().
 */
#include "engine/CheckButton.h"

#include <QPainter>

namespace {
constexpr qreal SWITCH_W = 40, SWITCH_H = 22, BOX = 20, GAP = 10;
}

CheckButton::CheckButton(const QString& text, QGraphicsItem* parent) : Button(text, parent) {
  set_toggle_mode(true);
  set_text_alignment(ALIGN_LEFT);
  StyleBox plain;
  plain.set_content_margins(4, 4, 4, 4);
  for (State s : {STATE_NORMAL, STATE_HOVER, STATE_PRESSED, STATE_DISABLED, STATE_HOVER_PRESSED}) set_style(s, plain);
  set_reserved_right(SWITCH_W + GAP);
  update_minimum_size();
}

void CheckButton::set_box_look(bool on) {
  _box = on;
  // Reserves 20 + 10 = 30 units for the box, or 40 + 10 = 50 for the switch.
  set_reserved_right((on ? BOX : SWITCH_W) + GAP);
  update_minimum_size();
  update();
}

QRectF CheckButton::indicator_rect() const {
  const QSizeF s = _box ? QSizeF(BOX, BOX) : QSizeF(SWITCH_W, SWITCH_H);
  const QRectF inner = style(STATE_NORMAL).content_rect(rect());
  return QRectF(inner.right() - s.width(), inner.top() + (inner.height() - s.height()) / 2, s.width(), s.height());
}

QSizeF CheckButton::minimum_size() const {
  const QSizeF base = Button::minimum_size();
  const QSizeF s = _box ? QSizeF(BOX, BOX) : QSizeF(SWITCH_W, SWITCH_H);
  const qreal margins_h = style(STATE_NORMAL).minimum_size().height();
  // The base size leaves out the reserved room, so the indicator and gap are added here. Its
  // height already includes margins; the indicator's needs them added before the two are compared.
  return {base.width() + GAP + s.width(), std::max(base.height(), s.height() + margins_h)};
}

void CheckButton::draw(QPainter* painter) {
  Button::draw(painter);
  const QRectF r = indicator_rect();
  const QColor tint = draw_tint();
  const bool on = is_pressed();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  if (is_disabled()) painter->setOpacity(painter->opacity() * 0.5);
  if (_box) {
    painter->setBrush(StyleBox::multiply(on ? _on : _off, tint));
    painter->drawRoundedRect(r, 4, 4);
    if (on) {
      QPen pen(StyleBox::multiply(_knob, tint), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      // The tick's points are fractions of the box, so they follow its size.
      const QPointF a(r.left() + r.width() * 0.25, r.top() + r.height() * 0.52);
      const QPointF b(r.left() + r.width() * 0.43, r.top() + r.height() * 0.7);
      const QPointF c(r.left() + r.width() * 0.76, r.top() + r.height() * 0.32);
      painter->drawPolyline(QList<QPointF>{a, b, c});
    }
  } else {
    painter->setBrush(StyleBox::multiply(on ? _on : _off, tint));
    painter->drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const qreal d = r.height() - 6;
    // The knob keeps 3 units from the edge. In the 40 by 22 switch it is 16 wide and starts 3
    // units from the left when off, 21 when on.
    const qreal x = on ? r.right() - 3 - d : r.left() + 3;
    painter->setBrush(StyleBox::multiply(_knob, tint));
    painter->drawEllipse(QRectF(x, r.top() + 3, d, d));
  }
  painter->restore();
}
