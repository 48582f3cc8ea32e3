/*
 * Paints a tower's pip from its public state, letter and colours, reading them afresh at each
 * draw. The state picks the box first, then the letter is centred over it. A state other than
 * damaged or destroyed gets the plain rounded outline.
 */
#include "phone/TowerVad.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "foundation/uikit/UiTokens.h"
#include "panels/StatusPanel.h"
#include "phone/MobilePlate.h"
#include "phone/MobileShell.h"

TowerVad::TowerVad(QGraphicsItem* parent) : Control(parent) {
  // Only for its tooltip.
  set_mouse_filter(MOUSE_FILTER_PASS);
}

void TowerVad::draw(QPainter* painter) {
  const QRectF r = rect();
  const double w = MobileShell::mpx(2);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const bool destroyed = state == StatusPanel::Vad::DESTROYED;
  QColor letter_ink = tinted(ink);
  if (destroyed) {
    QPen dashed(tinted(MobilePlate::VAD_GONE_EDGE), w);
    dashed.setDashPattern({2.0, 2.0});  // in pen widths: dashes 2w long
    painter->setPen(dashed);
    painter->setBrush(Qt::NoBrush);
    // A pen straddles its path, so insetting by half its width keeps the stroke inside the item.
    painter->drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    letter_ink = tinted(MobilePlate::VAD_GONE_INK);
  } else {
    if (state == StatusPanel::Vad::DAMAGED) {
      QColor tint = tinted(edge);
      // Scales the alpha instead of replacing it: 0.8 becomes 0.28.
      tint.setAlphaF(tint.alphaF() * 0.35);
      // At height 20 and w 2 the tint runs from 10 to 18, clear of the bottom border.
      painter->fillRect(QRectF(w, r.height() / 2, r.width() - 2 * w, r.height() / 2 - w), tint);
    }
    const double border = std::round(w);
    painter->setPen(QPen(tinted(edge), border));
    painter->setBrush(Qt::NoBrush);
    const double radius = std::round(MobileShell::mpx(4));
    painter->drawRoundedRect(r.adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
  }

  QFont font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  font.setPixelSize(UiTokens::font_px(MobileShell::font_base(10)));
  const QFontMetricsF m(font);
  const double x = (r.width() - m.horizontalAdvance(letter)) / 2.0;
  // Height 20, ascent 9 and descent 3 give 13, so the letter spans 4 to 16.
  const double baseline = (r.height() + m.ascent() - m.descent()) / 2.0;
  painter->setFont(font);
  painter->setPen(letter_ink);
  painter->drawText(QPointF(x, baseline), letter);
  if (destroyed) {
    // Never thinner than one unit.
    painter->setPen(QPen(letter_ink, std::max(1.0, 0.6 * w)));
    const double mid = r.height() / 2.0;
    painter->drawLine(QPointF(x - 1, mid), QPointF(x + m.horizontalAdvance(letter) + 1, mid));
  }
}
