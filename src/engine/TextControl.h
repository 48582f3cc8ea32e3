#pragma once

#include <QFont>

#include "engine/Control.h"

// The base of the controls that draw text in one font (Label, Button,
// RichText, the text fields, ProgressBar): one font slot and one way to set it.
//
// The font starts as the theme's (Theme) and its size follows the theme's
// until the control is given a size of its own: by set_font_size, or by a
// font that carries a pixel size. A font given without a size keeps the size
// shown now, so a face can be swapped without losing a size set earlier.
//
//   label->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
//   label->set_font_size(22);    // now the label's own size
//
// A subclass re-measures and redraws in text_font_changed().
class TextControl : public Control {
  Q_OBJECT
public:
  QFont text_font() const { return _font; }
  void set_text_font(const QFont& font);
  int font_size() const { return _font.pixelSize(); }
  void set_font_size(int px);  // ignored below 1
  bool has_own_font_size() const override { return _own_font_size; }
  void follow_theme_font_size() override;

protected:
  explicit TextControl(QGraphicsItem* parent = nullptr);
  // The font (or its size) changed: measure and draw again.
  virtual void text_font_changed() = 0;
  const QFont& font_ref() const { return _font; }

private:
  QFont _font;
  bool _own_font_size = false;
};
