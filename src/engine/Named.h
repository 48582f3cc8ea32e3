#pragma once

#include <QString>

#include "engine/Control.h"

// Names a new control and adds it under `parent` (none leaves it loose), and
// hands it back, so a build reads as a list of named nodes.
template <class T>
T* named(T* control, const QString& name, Control* parent = nullptr) {
  control->setObjectName(name);
  if (parent) parent->add_child(control);
  return control;
}
