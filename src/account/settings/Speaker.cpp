/*
 * Paints a mute button whose colours and mark both follow the muted flag. The box styles are
 * stored ahead by restyle, while the mark is drawn afresh on each paint, so set_muted both
 * restyles and asks for a repaint. Writing the public flag directly would leave the old box in
 * place.
 */
#include "account/settings/Speaker.h"

#include <QPainter>
#include <QPolygonF>

#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

Speaker::Speaker(QGraphicsItem* parent) : Button(parent) {
  setObjectName(QStringLiteral("Speaker"));
  set_focus_mode(FOCUS_NONE);
  set_cursor_shape(Qt::PointingHandCursor);
  set_focus_style(StyleBox());
  set_custom_minimum_size(QSizeF(40, 40));
  restyle();
}

void Speaker::set_muted(bool value) {
  muted = value;
  restyle();
  update();
}

void Speaker::restyle() {
  StyleBox box;
  box.bg_color = muted ? UiTokens::DANGER_WASH : UiTokens::BG_WELL;
  box.set_border(UiTokens::BORDER, muted ? UiTokens::RED : UiTokens::DIVIDER);
  box.set_radius(UiTokens::RADIUS_CARD);
  set_style(STATE_NORMAL, box);
  set_style(STATE_DISABLED, box);
  box.border_color = UiTokens::BLUE;
  set_style(STATE_HOVER, box);
  set_style(STATE_PRESSED, box);
  set_style(STATE_HOVER_PRESSED, box);
}

void Speaker::draw(QPainter* painter) {
  Button::draw(painter);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  // Centres a 22 by 22 drawing area in the button; at 40 by 40 the origin moves to 9, 9. The
  // coordinates below are relative to it.
  painter->translate((size().width() - 22) / 2, (size().height() - 22) / 2);
  const QColor ink = tinted(muted ? UiTokens::RED_TEXT : UiTokens::TEXT_SOFT);
  painter->setPen(Qt::NoPen);
  painter->setBrush(ink);
  painter->drawPolygon(QPolygonF({{3, 8}, {7, 8}, {12, 4}, {12, 18}, {7, 14}, {3, 14}}));
  painter->setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
  // Muted shows a cross beside the speaker, otherwise two upright bars, the outer one taller.
  if (muted) {
    painter->drawLine(QPointF(15, 8), QPointF(20, 14));
    painter->drawLine(QPointF(20, 8), QPointF(15, 14));
  } else {
    painter->drawLine(QPointF(15, 8), QPointF(15, 14));
    painter->drawLine(QPointF(18, 6), QPointF(18, 16));
  }
  painter->restore();
}

}  // namespace SettingsUi
