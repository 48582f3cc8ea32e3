/*
 * Paints the slider back to front, well, filled bar, then thumb, from the base slider's ratio and
 * the current size. The muted look changes just the colour of the bar and the thumb's border.
 */
#include "account/settings/VolumeSlider.h"

#include <QPainter>

#include "account/SettingsPanel.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

VolumeSlider::VolumeSlider(QGraphicsItem* parent) : Slider(parent) {
  setObjectName(QStringLiteral("Slider"));
  set_range(0, 100, 1);
  set_focus_mode(FOCUS_NONE);
  set_cursor_shape(Qt::PointingHandCursor);
  // Transparent because draw() paints the thumb; the size must match the drawn one so that pointer
  // and picture agree.
  set_grabber(Qt::transparent, THUMB);
  set_custom_minimum_size(QSizeF(SettingsPanel::SLIDER_WIDTH, 30));
}

void VolumeSlider::draw(QPainter* painter) {
  const QColor fill = muted_look ? UiTokens::OUTLINE_BUTTON : UiTokens::BLUE;
  const qreal h = size().height();
  const qreal well_h = 2 * UiTokens::BORDER + 10;
  const QRectF well(0, (h - well_h) / 2, size().width(), well_h);
  StyleBox box;
  box.bg_color = UiTokens::BG_WELL;
  box.set_border(UiTokens::BORDER, UiTokens::LINE_PANEL);
  box.set_radius(5);
  box.paint(painter, well, draw_tint());
  const qreal left = ratio() * (size().width() - THUMB);
  // The bar ends under the thumb's middle: at ratio 0.5 and width 222, left is 100 and the bar
  // ends at x = 111. The test keeps its width above zero.
  if (left + THUMB / 2 > UiTokens::BORDER) {
    StyleBox bar = StyleBox::flat(fill, 3);
    bar.paint(painter,
              QRectF(well.left() + UiTokens::BORDER, well.top() + UiTokens::BORDER, left + THUMB / 2 - UiTokens::BORDER,
                     well_h - 2 * UiTokens::BORDER),
              draw_tint());
  }
  StyleBox thumb;
  thumb.bg_color = UiTokens::TEXT;
  thumb.set_border(3, fill);
  thumb.set_radius(5);
  thumb.paint(painter, QRectF(left, (h - THUMB) / 2, THUMB, THUMB), draw_tint());
}

}  // namespace SettingsUi
