#pragma once

#include <QGraphicsScene>

#include "engine/Control.h"

// Takes a control out of the tree and the scene at once, so it is neither
// drawn nor found again, and frees it when the event loop comes round (safe
// from inside one of its own signals).
inline void free_control(Control* control) {
  if (!control) return;
  if (Control* parent = control->parent_control())
    parent->remove_child(control);
  else if (control->scene())
    control->scene()->removeItem(control);
  control->deleteLater();
}
