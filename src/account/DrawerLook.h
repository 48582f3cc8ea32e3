#pragma once

#include <QColor>
#include <QString>

class Button;
class Control;
class HBoxContainer;
class Label;
class LineEdit;
class VBoxContainer;

// The looks the sign-in drawer and its profile editor share: text fields and
// their groups with caption and error line, the gold, outline and danger
// buttons, links and link rows, the header's icon buttons, and labels whose
// base font size follows the text-size setting.
class DrawerLook {
public:
  DrawerLook() = delete;

  enum Icon { ICON_BACK, ICON_CROSS };

  static constexpr int FIELD_HEIGHT = 50;
  static constexpr int FIELD_PAD_X = 14;
  static constexpr int FIELD_PAD_Y = 11;
  static constexpr int GROUP_SPACING = 6;
  static constexpr int ERROR_FONT = 15;
  static constexpr int LINK_FONT = 16;
  static constexpr int ICON_SIDE = 40;

  // A label that ignores the pointer, in a body font file token (or the
  // display font when `display` is set) at a base size.
  static Label* label(const QString& text, const QString& font_token, int base, const QColor& color, bool wrap = false);
  static Label* display_label(const QString& text, int base, const QColor& color);
  // A text field with the drawer's normal and focused looks; `pad_right`
  // leaves room inside it for a word laid over its right end.
  static LineEdit* field(const QString& name, int pad_right = FIELD_PAD_X);
  // A vertical list of caption, field and what goes below it.
  static VBoxContainer* field_group(const QString& name, const QString& caption, Control* field);
  // An error line, hidden while empty (see set_error).
  static Label* error_line(const QString& name);
  // Writes `text` into an error line and shows it only while it holds text.
  static void set_error(Label* line, const QString& text);
  static Button* gold_button(const QString& name, const QString& text);
  static Button* outline_button(const QString& name, const QString& text);
  static Button* danger_button(const QString& name, const QString& text);
  static Button* link(const QString& name, const QString& text, const QColor& color);
  // A centred row of words and a link.
  static HBoxContainer* link_row(const QString& name, Label** words, const QString& text, Button* link);
  static Button* icon_button(const QString& name, Icon icon, const QString& tip);
  // `a` moved `share` (0..1) of the way toward `b`.
  static QColor mix(const QColor& a, const QColor& b, double share);
};
