/*
 * Keeps the font and whether its size is the control's own, and calls text_font_changed once a
 * change is stored.
 */
#include "engine/TextControl.h"

#include "engine/Theme.h"

TextControl::TextControl(QGraphicsItem* parent) : Control(parent), _font(Theme::default_font()) {}

void TextControl::set_text_font(const QFont& font) {
  const int px = _font.pixelSize();
  _font = font;
  // A font sized in points reports -1 here, so it also takes the previous pixel size.
  if (_font.pixelSize() > 0)
    _own_font_size = true;
  else
    _font.setPixelSize(px > 0 ? px : Theme::default_font_size());
  text_font_changed();
}

void TextControl::set_font_size(int px) {
  if (px <= 0) return;
  // Set before the comparison, so asking for the size already shown still stops theme changes.
  _own_font_size = true;
  if (px == _font.pixelSize()) return;
  _font.setPixelSize(px);
  text_font_changed();
}

void TextControl::follow_theme_font_size() {
  const int px = Theme::default_font_size();
  if (_own_font_size || px == _font.pixelSize()) return;
  _font.setPixelSize(px);
  text_font_changed();
}
