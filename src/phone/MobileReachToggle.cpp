/*
 * Draws the phone's reach pill and turns a tap on it into a signal. The look changes through bind
 * alone: a tap does not flip it, so the pill shows what its owner binds back. The width is
 * measured with the same font helper that paints the label, so the two agree at each text size.
 */
#include "phone/MobileReachToggle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"
#include "phone/PhoneTap.h"

namespace {

double mpx(double mock) { return MobileShell::mpx(mock); }

QFont label_font() {
  QFont f = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  f.setPixelSize(UiTokens::font_px(MobileShell::font_base(MobileReachToggle::FONT_PX)));
  return f;
}

// Mixes channel by channel: t = 0 gives a, t = 1 gives b. Alpha is not mixed and the result is
// opaque, so callers set it afterwards.
QColor blend(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

}  // namespace

MobileReachToggle::MobileReachToggle(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("ReachToggle"));
  set_mouse_filter(MOUSE_FILTER_STOP);
  set_cursor_shape(Qt::PointingHandCursor);
  set_tooltip_text(TIP);
  set_size(QSizeF(toggle_width(), mpx(HEIGHT)));
  set_visible(false);
}

void MobileReachToggle::bind(bool listed, bool on) {
  set_visible(listed);
  if (on != _on) {
    _on = on;
    queue_redraw();
  }
  set_size(QSizeF(toggle_width(), mpx(HEIGHT)));
}

double MobileReachToggle::toggle_width() const {
  // The fixed part is 12 * 2 + 20 + 7 = 51 mock px. Rounding up keeps the last fraction of the
  // label inside the pill.
  return std::ceil(UiTokens::text_width(LABEL, label_font(), label_font().pixelSize()) + mpx(PAD * 2 + EYE_W + GAP));
}

void MobileReachToggle::_on_text_size_changed() {
  set_size(QSizeF(toggle_width(), mpx(HEIGHT)));
  queue_redraw();
}

void MobileReachToggle::gui_input(QEvent* event) {
  if (PhoneTap::taken(event)) emit pressed();
}

void MobileReachToggle::draw(QPainter* painter) {
  const QRectF r = rect();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const double edge = std::round(mpx(EDGE));
  const double radius = std::round(mpx(RADIUS));
  QColor fill, border, ink;
  if (_on) {
    fill = blend(BG, UiTokens::RED_DEEP, 0.85);
    fill.setAlphaF(0.96);
    border = UiTokens::RED;
    ink = UiTokens::TEXT_BRIGHT;
    // A soft red glow round the pill.
    QColor glow = UiTokens::RED;
    glow.setAlphaF(0.35);
    const double size = std::round(mpx(4));
    painter->setPen(Qt::NoPen);
    painter->setBrush(tinted(glow));
    painter->drawRoundedRect(r.adjusted(-size / 2, -size / 2, size / 2, size / 2), radius + size / 2,
                             radius + size / 2);
  } else {
    fill = BG;
    fill.setAlphaF(0.94);
    border = UiTokens::DIVIDER;
    ink = UiTokens::TEXT_SOFT;
  }
  painter->setPen(QPen(tinted(border), edge));
  painter->setBrush(tinted(fill));
  // Inset by half the edge because a pen straddles its path; the border then stays inside the
  // rect.
  painter->drawRoundedRect(r.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), radius, radius);

  // The eye: two sine-shaped lids through its corners and a pupil.
  const double ew = mpx(EYE_W), eh = mpx(EYE_H);
  const QPointF c(mpx(PAD) + ew / 2, r.height() / 2);
  QPainterPath eye;
  constexpr int STEPS = 24;
  // The upper lid, left to right: the sine is 0 at both corners and 1 at t = 0.5, where the lid
  // stands eh / 2 above the centre, as y grows downwards.
  for (int i = 0; i <= STEPS; ++i) {
    const double t = double(i) / STEPS;
    const QPointF p(c.x() - ew / 2 + ew * t, c.y() - std::sin(t * M_PI) * eh / 2);
    i == 0 ? eye.moveTo(p) : eye.lineTo(p);
  }
  for (int i = STEPS; i >= 0; --i) {
    const double t = double(i) / STEPS;
    eye.lineTo(QPointF(c.x() - ew / 2 + ew * t, c.y() + std::sin(t * M_PI) * eh / 2));
  }
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(tinted(ink), 1.6));
  painter->drawPath(eye);
  painter->setPen(Qt::NoPen);
  painter->setBrush(tinted(ink));
  painter->drawEllipse(c, 3.2, 3.2);

  const QFont font = label_font();
  const QFontMetricsF m(font);
  painter->setFont(font);
  painter->setPen(tinted(ink));
  // drawText takes the baseline. With height 44, ascent 12 and descent 4 it lies at 26, so the
  // text spans 14 to 30 around the centre 22.
  painter->drawText(QPointF(mpx(PAD + EYE_W + GAP), (r.height() + m.ascent() - m.descent()) / 2.0), LABEL);
}
