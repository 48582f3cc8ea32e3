/*
 * Builds the parts of parchment dialog buttons and labels without holding any state. A caller
 * makes a button, which comes with font, ink and focus ring but no face, then gives it a StyleBox
 * from one of the two style functions. The gold band is not part of that StyleBox: it is painted
 * separately, from a draw hook on the same button.
 */
#include "foundation/uikit/ParchmentKit.h"

#include <QPainter>

#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// A parchment button's face: its fill inside a thick edge, the words padded
// `pad_x` from either side.
StyleBox button_face(const QColor& fill, const QColor& edge, int pad_x) {
  constexpr int border = ParchmentKit::BUTTON_BORDER;
  StyleBox box;
  box.bg_color = fill;
  box.set_border(border, edge);
  box.set_radius(UiTokens::RADIUS_CARD);
  // Margins count from the outer edge, so the border is added to the padding: a plain face keeps
  // its words 3 + 22 = 25 from each side, a gold one 3 + 26 = 29.
  box.set_content_margins(border + pad_x, border, border + pad_x, border);
  return box;
}

}  // namespace

Button* ParchmentKit::button(const QString& text, const QColor& ink) {
  auto* button = new Button(text);
  button->set_custom_minimum_size(QSizeF(0, BUTTON_HEIGHT));
  button->set_cursor_shape(Qt::PointingHandCursor);
  button->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(button, BUTTON_FONT);
  for (int s = 0; s < Button::STATE_COUNT; ++s) button->set_font_color(Button::State(s), ink);
  button->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_CARD));
  button->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  return button;
}

StyleBox ParchmentKit::plain_style(const QColor& fill) {
  return button_face(fill, UiTokens::PARCHMENT_INK, PLAIN_PAD_X);
}

StyleBox ParchmentKit::gold_style(const QColor& fill) { return button_face(fill, UiTokens::GOLD_EDGE, GOLD_PAD_X); }

void ParchmentKit::draw_gold_band(const Button* button, QPainter* painter) {
  if (!button) return;
  const Button::State state = button->draw_state();
  if (state == Button::STATE_PRESSED || state == Button::STATE_HOVER_PRESSED) return;
  const QSizeF size = button->size();
  const double b = BUTTON_BORDER;
  // Sits just inside the bottom border: on a button 54 high the band starts at 54 - 3 - 4 = 47 and
  // ends at 51.
  const QRectF band(b, size.height() - b - GOLD_BAND_PX, size.width() - 2 * b, GOLD_BAND_PX);
  if (band.width() <= 0) return;
  StyleBox strip = StyleBox::flat(UiTokens::KEEP_BAND, 0);
  // The border's inner curve has the outer radius less the border width.
  strip.radius[2] = strip.radius[3] = UiTokens::RADIUS_CARD - BUTTON_BORDER;
  strip.paint(painter, band, button->draw_tint());
}

Label* ParchmentKit::label(const QString& text, const QFont& font, int size, const QColor& color) {
  return TextStyle{.face = font, .base = size, .ink = color}.label(text);
}
