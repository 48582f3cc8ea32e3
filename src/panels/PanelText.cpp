/*
 * Builds panel labels by filling in a TextStyle and letting it make the label; label() starts with
 * an empty text, which the caller sets later.
 */
#include "panels/PanelText.h"

#include "engine/Label.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

Label* PanelText::label(const QString& name, const QFont& font, int base, const QColor& ink, QGraphicsItem* parent) {
  return TextStyle{.face = font, .base = base, .ink = ink}.label(QString(), name, parent);
}

Label* PanelText::sheet_label(const QString& name, const QString& text, const QFont& font, int base,
                              const QColor& ink) {
  // No parent is passed on, so the caller has to put the label into its row.
  return TextStyle{.face = font, .base = base, .ink = ink, .v_align = Label::ALIGN_MIDDLE}.label(text, name);
}

const QFont& PanelText::body() { return UiTokens::body_font(UiTokens::FONT_BODY); }

const QFont& PanelText::bold() { return UiTokens::body_font(UiTokens::FONT_BODY_BOLD); }
