/*
 * Fills the section with a single toggle row, bound to the store key flash_taskbar.
 */
#include "account/settings/NotificationsSection.h"

namespace SettingsUi {

void NotificationsSection::build() {
  toggle_row(QStringLiteral("flash_taskbar"), QStringLiteral("Flash the taskbar"),
             QStringLiteral("On your turn, or when someone joins your lobby."));
}

}  // namespace SettingsUi
