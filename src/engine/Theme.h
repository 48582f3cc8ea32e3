#pragma once

#include <QColor>
#include <QFont>

// The program-wide defaults that text controls start from: one font and one
// text colour. Screens override per control; the UI kit sets these once.
class Theme {
public:
  static QFont default_font();
  static int default_font_size();
  static void set_default_font_size(int px);
  static QColor default_font_color();
};
