#pragma once

#include <QEvent>
#include <QGraphicsSceneMouseEvent>

#include "foundation/uikit/LongPress.h"

// The phone frame's tap rule for its small hand-drawn widgets: a left press or
// release is always taken, so it never reaches the board below, and the
// release is a tap unless a long press has claimed that touch. Other buttons
// pass by. There is no distance test between press and release.
class PhoneTap {
public:
  // True when `event` is a tap's release; marks every left press and release handled.
  static bool taken(QEvent* event) {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::GraphicsSceneMousePress || type == QEvent::GraphicsSceneMouseDoubleClick;
    const bool release = type == QEvent::GraphicsSceneMouseRelease;
    if (!press && !release) return false;
    if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    event->accept();
    return release && !LongPress::claimed();
  }
};
