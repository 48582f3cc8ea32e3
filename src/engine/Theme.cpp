/*
 * Holds one font and one text colour in a static built on first use; getters hand out copies, so a
 * new size reaches only fonts fetched afterwards.
 */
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

int Theme::default_font_size() { return state().font.pixelSize(); }

void Theme::set_default_font_size(int px) { state().font.setPixelSize(std::max(1, px)); }

QColor Theme::default_font_color() { return state().color; }
