#pragma once

#include <QString>

// What a screen asks of a layer that another screen made and laid over it.
// The match screen opens the settings modal and the suggestion form, which
// belong to screens above it (account, news): it gets them from a maker the
// shell hands in and knows them only as controls, so the layers implement
// these and the match screen casts to them.

// A layer that shows one of several sections, such as the settings modal.
class SectionedLayer {
public:
  virtual ~SectionedLayer() = default;
  // Shows that section (an empty key keeps the one shown) and returns the
  // section shown now.
  virtual QString switch_section(const QString& key) = 0;
};

// A layer that keeps the keyboard while open, such as the suggestion form.
class FocusableLayer {
public:
  virtual ~FocusableLayer() = default;
  // Gives the keyboard to the layer's first control.
  virtual void focus_first() = 0;
};
