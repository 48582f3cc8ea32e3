/*
 * Builds the coach's phone buttons. `button()` sets the size, font and ink, then gives each state
 * a box from `button_style()`; both turn mock px into frame units through MobileShell, so callers
 * pass unscaled measures.
 */
#include "coach/CoachPhoneLook.h"

#include "engine/Button.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"

namespace {
constexpr double HOVER_ALPHA = 0.1;
}

StyleBox CoachPhoneLook::button_style(const QColor& fill, double pad) {
  StyleBox box;
  box.bg_color = fill;
  const double edge = MobileShell::mpx(M_BUTTON_BORDER);
  box.set_border(edge, M_INK);
  box.set_radius(MobileShell::mpx(M_BUTTON_RADIUS));
  // The edge is drawn inside the side padding, not added to it.
  box.set_content_margins(MobileShell::mpx(pad), 0, MobileShell::mpx(pad), 0);
  return box;
}

Button* CoachPhoneLook::button(const QString& node_name, const QString& text, bool primary, double height, int font,
                               double pad) {
  // A negative pad, the default, asks for the usual one: 14 for a primary button, 12 for the
  // others. A pad of 0 is kept.
  if (pad < 0) pad = primary ? M_PRIMARY_PAD : M_BUTTON_PAD;
  auto* b = new Button(text);
  b->setObjectName(node_name);
  b->set_focus_mode(Control::FOCUS_NONE);
  b->set_cursor_shape(Qt::PointingHandCursor);
  // The style has no top or bottom padding, so the height is set here; the width gets no floor of
  // its own.
  b->set_custom_minimum_size(QSizeF(0, MobileShell::mpx(height)));
  b->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  b->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(b, MobileShell::font_base(font));
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_font_color(Button::State(s), M_INK);
  if (primary) {
    b->set_style(Button::STATE_NORMAL, button_style(UiTokens::GOLD, pad));
    b->set_style(Button::STATE_HOVER, button_style(UiTokens::GOLD_HOVER, pad));
    b->set_style(Button::STATE_PRESSED, button_style(UiTokens::GOLD_PRESSED, pad));
    b->set_style(Button::STATE_HOVER_PRESSED, button_style(UiTokens::GOLD_PRESSED, pad));
  } else {
    QColor lit = M_INK;
    lit.setAlphaF(HOVER_ALPHA);
    // Clear at rest; the other three states share one faint ink wash.
    b->set_style(Button::STATE_NORMAL, button_style(Qt::transparent, pad));
    for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
      b->set_style(s, button_style(lit, pad));
  }
  // A blank box, as the button takes no focus.
  b->set_focus_style(StyleBox());
  return b;
}
