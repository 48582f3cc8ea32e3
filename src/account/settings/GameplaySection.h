#pragma once

#include "account/settings/Section.h"

namespace SettingsUi {

// Gameplay: the end-turn confirmation, round-end auto-continue, the reveal
// animation, animation speed and the card hover delay.
class GameplaySection : public Section {
  Q_OBJECT
public:
  using Section::Section;

  void build() override;
};

}  // namespace SettingsUi
