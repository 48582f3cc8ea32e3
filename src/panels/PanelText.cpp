#include "panels/PanelText.h"

#include "engine/Label.h"
#include "foundation/uikit/UiTokens.h"

Label* PanelText::label(const QString& name, const QFont& font, int base, const QColor& ink, QGraphicsItem* parent) {
  auto* label = new Label(QString(), parent);
  label->setObjectName(name);
  label->set_text_font(font);
  UiTokens::set_font(label, base);
  label->set_font_color(ink);
  return label;
}

Label* PanelText::sheet_label(const QString& name, const QString& text, const QFont& font, int base,
                              const QColor& ink) {
  Label* out = label(name, font, base, ink);
  out->set_text(text);
  out->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  out->set_vertical_alignment(Label::ALIGN_MIDDLE);
  return out;
}

const QFont& PanelText::body() { return UiTokens::body_font(UiTokens::FONT_BODY); }

const QFont& PanelText::bold() { return UiTokens::body_font(UiTokens::FONT_BODY_BOLD); }
