#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "engine/StyleBox.h"

class Button;
class Label;
class QPainter;

// The controls the parchment dialogs share: a plain button outlined in ink
// (Revert, Cancel), a gold button with a darker band along its bottom edge
// (Keep, Send), and a label that never wraps (those dialogs break their own
// lines, and the sheet leaves labels that do not wrap alone).
//
//   Button* keep = ParchmentKit::button("Keep", UiTokens::GOLD_INK);
//   keep->set_style(Button::STATE_NORMAL, ParchmentKit::gold_style(UiTokens::GOLD));
//   keep->set_draw_hook([keep](QPainter* p) { ParchmentKit::draw_gold_band(keep, p); });
class ParchmentKit {
public:
  ParchmentKit() = delete;

  static constexpr double BUTTON_HEIGHT = 54.0;
  static constexpr int BUTTON_FONT = 22;
  static constexpr int BUTTON_BORDER = 3;
  static constexpr int PLAIN_PAD_X = 22;
  static constexpr int GOLD_PAD_X = 26;
  static constexpr int GOLD_BAND_PX = 4;

  // A button in the display face with `ink` in every state; the caller sets its styles.
  static Button* button(const QString& text, const QColor& ink);
  // The ink-outlined face over `fill`.
  static StyleBox plain_style(const QColor& fill);
  // The gold-edged face over `fill`.
  static StyleBox gold_style(const QColor& fill);
  // The darker strip along the inside of a gold button's bottom edge, left
  // out while the button is held down so that it looks pressed in.
  static void draw_gold_band(const Button* button, QPainter* painter);
  // A label that ignores the pointer and never wraps.
  static Label* label(const QString& text, const QFont& font, int size, const QColor& color);
};
