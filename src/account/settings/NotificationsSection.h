#pragma once

#include "account/settings/Section.h"

namespace SettingsUi {

// Notifications: whether the taskbar flashes for the player's turn or a
// lobby guest.
class NotificationsSection : public Section {
  Q_OBJECT
public:
  using Section::Section;

  void build() override;
};

}  // namespace SettingsUi
