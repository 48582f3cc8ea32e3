#pragma once

#include "engine/Button.h"

namespace SettingsUi {

// The master volume's mute button, with a speaker mark drawn in code.
class Speaker : public Button {
  Q_OBJECT
public:
  explicit Speaker(QGraphicsItem* parent = nullptr);

  bool muted = false;
  void set_muted(bool value);

  void draw(QPainter* painter) override;

private:
  void restyle();
};

}  // namespace SettingsUi
