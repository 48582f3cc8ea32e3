#include "foundation/uikit/TextStyle.h"

#include "foundation/uikit/UiTokens.h"

Label* TextStyle::label(const QString& text, const QString& name, QGraphicsItem* parent) const {
  auto* label = new Label(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  // The face first: a face given after the size would keep the size it was
  // given with and lose the base.
  if (face) label->set_text_font(*face);
  if (base > 0) UiTokens::set_font(label, base);
  if (ink.isValid()) label->set_font_color(ink);
  if (h_align != Label::ALIGN_LEFT) label->set_horizontal_alignment(h_align);
  if (v_align != Label::ALIGN_TOP) label->set_vertical_alignment(v_align);
  if (wrap != Label::AUTOWRAP_OFF) label->set_autowrap(wrap);
  if (overrun != Label::OVERRUN_NONE) label->set_text_overrun(overrun);
  if (clip) label->set_clip_text(true);
  if (outline > 0) label->set_outline(outline, outline_color);
  if (shadow.alpha() > 0) label->set_shadow(shadow, shadow_offset);
  return label;
}
