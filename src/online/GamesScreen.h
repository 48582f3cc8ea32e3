#pragma once

#include "engine/Control.h"

class Button;
class MarginContainer;
class PanelContainer;

// The open-games browser. (The screen itself follows; these are the rail
// builders the online screens share.)
class GamesScreen : public Control {
  Q_OBJECT
public:
  static constexpr int RAIL_WIDTH = 255;
  static constexpr int RAIL_PAD_TOP = 18;
  static constexpr int RAIL_PAD_BOTTOM = 18;
  static constexpr int RAIL_PAD_LEFT = 21;
  static constexpr int RAIL_PAD_RIGHT = 15;
  static constexpr int RAIL_GAP = 9;
  static constexpr int RAIL_EDGE = 2;
  static constexpr int RAIL_ITEM_PAD = 18;
  static constexpr int BACK_HEIGHT = 66;
  static constexpr int RULE_MARGIN = 6;

  static PanelContainer* rail_panel();
  static Button* rail_back_button();
  static MarginContainer* rail_rule();
  static StyleBox _box(const QColor& fill, const QColor& edge, double radius);
};
