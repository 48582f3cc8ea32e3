#pragma once

#include <QColor>
#include <QString>

#include "engine/StyleBox.h"

class Button;

// The colours and measures the coach's phone views share (its panel, ribbon,
// checklist and end dialog), in mock px. They are lighter and warmer than
// the desktop panel's, to read on a small bright screen.
struct CoachPhoneLook {
  // A phone coach button: `height` and `pad` (each side, its edge included)
  // in mock px, `font` a mock font size; a primary button is gold, the others
  // clear with an ink edge.
  static Button* button(const QString& node_name, const QString& text, bool primary, double height = M_BUTTON_HEIGHT,
                        int font = M_BUTTON_FONT, double pad = -1);
  static StyleBox button_style(const QColor& fill, double pad);

  static constexpr QColor M_PARCHMENT{0xf6, 0xe9, 0xb0};
  static constexpr QColor M_PARCHMENT_EDGE{0xc9, 0xa6, 0x40};
  static constexpr QColor M_INK{0x2a, 0x24, 0x10};
  static constexpr QColor M_CAPTION{0x6a, 0x5a, 0x2a};
  static constexpr QColor M_DONE_BG{0x2f, 0x7a, 0x3a};
  static constexpr QColor M_DONE_INK{0xea, 0xff, 0xea};
  static constexpr QColor M_SCROLL_BAR{0xa8, 0x88, 0x3a};
  static constexpr QColor M_SUB_TODO{0x8a, 0x7a, 0x4a};

  static constexpr double M_EDGE = 3;
  static constexpr double M_RADIUS = 10;
  static constexpr int M_CAPTION_FONT = 11;
  static constexpr int M_DONE_FONT = 10;
  static constexpr int M_BODY_FONT = 14;
  static constexpr int M_BUTTON_FONT = 15;
  static constexpr double M_BUTTON_HEIGHT = 36;
  static constexpr double M_BUTTON_BORDER = 2;
  static constexpr double M_BUTTON_RADIUS = 8;
  static constexpr double M_PRIMARY_PAD = 14;
  static constexpr double M_BUTTON_PAD = 12;
  static constexpr double M_DONE_RADIUS = 4;
  static constexpr double M_DONE_PAD = 5;

  static constexpr double M_SUB_ICON = 18;
  static constexpr double M_SUB_GAP = 8;
  static constexpr double M_SUB_ROW_GAP = 5;
};
