#include "engine/Theme.h"

namespace {
struct ThemeState {
  QFont font;
  QColor color = QColor(0xe8, 0xec, 0xf7);
  ThemeState() {
    font.setPixelSize(17);
    font.setHintingPreference(QFont::PreferNoHinting);
  }
};
ThemeState& state() {
  static ThemeState s;
  return s;
}
}  // namespace

QFont Theme::default_font() { return state().font; }

void Theme::set_default_font(const QFont& font) {
  const int px = state().font.pixelSize();
  state().font = font;
  if (font.pixelSize() <= 0) state().font.setPixelSize(px);
}

int Theme::default_font_size() { return state().font.pixelSize(); }

void Theme::set_default_font_size(int px) { state().font.setPixelSize(std::max(1, px)); }

QColor Theme::default_font_color() { return state().color; }

void Theme::set_default_font_color(const QColor& color) { state().color = color; }
