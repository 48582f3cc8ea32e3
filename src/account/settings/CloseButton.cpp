/*
 * Sets up a 40 by 40 button whose box comes from the styles given to the base class, and paints
 * the cross over that box in draw().
 */
#include "account/settings/CloseButton.h"

#include <QPainter>

#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

CloseButton::CloseButton(QGraphicsItem* parent) : Button(parent) {
  setObjectName(QStringLiteral("Close"));
  set_focus_mode(FOCUS_NONE);
  set_cursor_shape(Qt::PointingHandCursor);
  set_focus_style(StyleBox());
  set_custom_minimum_size(QSizeF(40, 40));
  StyleBox box;
  box.set_border(UiTokens::BORDER, UiTokens::DIVIDER);
  box.set_radius(UiTokens::RADIUS_CARD);
  set_style(STATE_NORMAL, box);
  set_style(STATE_DISABLED, box);
  // The box changes only after the normal and disabled states have been set, so hover and pressed
  // differ from them in border colour alone.
  box.border_color = UiTokens::OUTLINE_BUTTON;
  set_style(STATE_HOVER, box);
  set_style(STATE_PRESSED, box);
  set_style(STATE_HOVER_PRESSED, box);
}

void CloseButton::draw(QPainter* painter) {
  Button::draw(painter);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(
      QPen(tinted(is_hovered() ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_DIM), 2, Qt::SolidLine, Qt::RoundCap));
  const QPointF c = rect().center();
  // In a 40 by 40 rect at the origin the centre is (20, 20), so this stroke runs from (14, 14) to
  // (26, 26).
  painter->drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
  painter->drawLine(c + QPointF(6, -6), c + QPointF(-6, 6));
  painter->restore();
}

}  // namespace SettingsUi
