#pragma once

#include "engine/Button.h"

class Label;

namespace SettingsUi {

// A drop-down look showing one value and an arrow; the owner wires its press
// (the monitor row cycles through the screens).
class Select : public Button {
  Q_OBJECT
public:
  explicit Select(QGraphicsItem* parent = nullptr);

  void set_text_value(const QString& text);
  QString value_text() const;
  Label* value_label() const { return _value; }

private:
  Label* _value = nullptr;
  Label* _arrow = nullptr;
};

}  // namespace SettingsUi
