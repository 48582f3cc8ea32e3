#pragma once

#include "engine/Slider.h"

namespace SettingsUi {

// A volume slider drawn as a sunken well with a square thumb; the thumb's
// left edge sits at ratio × (width − thumb), which is where the engine's
// slider maps the pointer to values.
class VolumeSlider : public Slider {
  Q_OBJECT
public:
  static constexpr double THUMB = 22.0;
  // Drawn greyed, as the master slider of a muted game.
  bool muted_look = false;

  explicit VolumeSlider(QGraphicsItem* parent = nullptr);

  void draw(QPainter* painter) override;
};

}  // namespace SettingsUi
