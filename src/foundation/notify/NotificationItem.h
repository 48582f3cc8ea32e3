#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

#include <array>

#include "engine/Control.h"
#include "foundation/uikit/Ribbon.h"

// One entry of a notification layer's queue: a ribbon, a toast or a panel.
// Only the fields of its kind are used. Controls handed over with an item
// (a ribbon's chip, a panel's content and emblem) belong to the layer from
// then on; the pointers go null when something else frees them.
struct NotificationItem {
  int id = 0;
  QString kind;  // "ribbon", "toast" or "panel"
  QString tag;
  double dwell = -1.0;  // seconds; negative: stays until dismissed

  // Ribbon and toast.
  QString text;
  QString color = Ribbon::TEAL;
  int height = 96;
  QString subline;
  QPointer<Control> chip;
  QString chip_line;
  QColor chip_line_color = QColor(0, 0, 0, 0);

  // Panel.
  QPointer<Control> content;
  double width = 0.0;
  QString header_text;
  QString header_color = Ribbon::TEAL;
  int header_height = 128;
  bool tails = false;
  double scrim_alpha = -1.0;
  double top = -1.0;
  int header_font = 0;
  QPointer<Control> emblem;
  double emblem_overlap = 0.0;
  double emblem_rise = 0.0;
  double emblem_dx = 0.0;
  std::array<int, 4> padding{-1, -1, -1, -1};
  bool entrance = false;

  // What a caller sees as the item's text: a panel shows its header, or "panel".
  QString display_text() const {
    if (kind == QLatin1String("panel")) return header_text.isEmpty() ? QStringLiteral("panel") : header_text;
    return text;
  }
};
