#pragma once

#include "engine/Button.h"

namespace SettingsUi {

// The header's square close button with a cross drawn in code.
class CloseButton : public Button {
  Q_OBJECT
public:
  explicit CloseButton(QGraphicsItem* parent = nullptr);

  void draw(QPainter* painter) override;
};

}  // namespace SettingsUi
