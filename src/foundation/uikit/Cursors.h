#pragma once

#include <QHash>
#include <QPointF>
#include <QString>

// The game's own pointer pictures, each with its working point. Installed
// once, when the match screen first enters the tree; from then on they hold on
// every screen. Other parts only choose shapes: the pointing hand on buttons,
// the forbidden shape on disabled action buttons, the cross over attack
// targets; the can-drop shape (Qt::DragMoveCursor) shows the pointing hand.
class Cursors {
public:
  Cursors() = delete;

  static inline const QString ARROW = QStringLiteral(":/assets/ui/cursors/arrow.png");
  static inline const QString POINTER = QStringLiteral(":/assets/ui/cursors/pointer.png");
  static inline const QString FORBIDDEN = QStringLiteral(":/assets/ui/cursors/forbidden.png");
  static inline const QString TARGET = QStringLiteral(":/assets/ui/cursors/target.png");
  static constexpr QPointF ARROW_HOTSPOT{22, 17};
  static constexpr QPointF POINTER_HOTSPOT{23, 17};
  static constexpr QPointF FORBIDDEN_HOTSPOT{31.5, 30.5};
  static constexpr QPointF TARGET_HOTSPOT{31, 31};

  // Installs the table as the pointer pictures, the first time only.
  // (`register` itself is a word the language keeps for itself.)
  static void register_cursors();
  static bool registered();
  // The hotspot installed for a shape; an infinite point for a shape never installed.
  static QPointF hotspot(int shape);
};
