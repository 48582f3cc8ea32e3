#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <optional>

#include "engine/Label.h"

class QGraphicsItem;

// How a label's text looks: face, base size, ink, alignment, wrapping, cut,
// outline and shadow. A screen writes its looks as styles and makes every
// label through label(), so a label is never put together by hand.
//
//   const TextStyle title{.face = UiTokens::display_font(700), .base = 22, .ink = UiTokens::TEXT,
//                         .h_align = Label::ALIGN_CENTER};
//   box->add_child(title.label(QStringLiteral("Victory"), QStringLiteral("Title")));
//
// The base size is the size at 100 % text size: the label keeps it as its
// base and follows the text-size setting (UiTokens::set_font). Unset fields
// keep what a new label has: the theme's face, size and colour, left and top
// alignment, no wrapping, no cut, no outline or shadow. A label ignores the
// pointer; a caller that wants it to take the pointer says so on the label.
struct TextStyle {
  // The face (family, weight); its size does not count. Unset: the theme's.
  std::optional<QFont> face = std::nullopt;
  // The size at 100 % text size; 0 leaves the theme's size, which follows the
  // text-size setting by itself.
  int base = 0;
  // Invalid: the theme's text colour.
  QColor ink = QColor();
  Label::HAlign h_align = Label::ALIGN_LEFT;
  Label::VAlign v_align = Label::ALIGN_TOP;
  Label::Autowrap wrap = Label::AUTOWRAP_OFF;
  Label::Overrun overrun = Label::OVERRUN_NONE;
  bool clip = false;
  int outline = 0;
  QColor outline_color = Qt::black;
  // A transparent shadow is none.
  QColor shadow = Qt::transparent;
  QPointF shadow_offset{1, 1};

  // A new label showing `text` in this style, named `name` when one is
  // given, made under `parent` when one is given.
  Label* label(const QString& text = QString(), const QString& name = QString(), QGraphicsItem* parent = nullptr) const;
};
