#pragma once

#include "engine/Button.h"

namespace SettingsUi {

// An on/off switch drawn in code: the word, a track and a knob. It never
// takes the focus; its row does.
class Toggle : public Button {
  Q_OBJECT
public:
  static constexpr double WORD_WIDTH = 28.0;
  static constexpr double GAP = 12.0;
  static constexpr QSizeF TRACK{54.0, 30.0};

  explicit Toggle(QGraphicsItem* parent = nullptr);

  bool on = false;
  void set_on(bool value);
  QString state_text() const;

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;
};

}  // namespace SettingsUi
