/*
 * Holds pointers to the chip's parts and, on each resize, fits the mask inside the border.
 */
#pragma once

#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/title/TitleParts.h"

class Button;
class Label;
class Panel;
class TextureRect;

// The profile chip's parts, reached by the refresh.
class ProfileChip : public PanelContainer {
public:
  using PanelContainer::PanelContainer;
  ChipBanner* mask = nullptr;
  Panel* avatar_well = nullptr;
  TextureRect* avatar = nullptr;
  Label* name = nullptr;
  Label* caption = nullptr;
  Button* button = nullptr;
  double radius = 12;
  double avatar_end = 0;

protected:
  void resized_event() override {
    PanelContainer::resized_event();
    if (mask) {
      // Both fields go in before set_rect, because the mask's own resize handler hands radius to
      // its banner and its scrim paints from both.
      mask->avatar_end = avatar_end;
      mask->radius = qMax(0.0, radius - UiTokens::BORDER);
      mask->set_rect(rect().adjusted(UiTokens::BORDER, UiTokens::BORDER, -UiTokens::BORDER, -UiTokens::BORDER));
    }
  }
};
