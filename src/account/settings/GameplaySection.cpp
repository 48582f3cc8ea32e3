/*
 * Ties five setting keys to rows with a label, a control and in most cases a hint, and leaves
 * reading, writing and redrawing to Section, since build() is the only method it overrides.
 */
#include "account/settings/GameplaySection.h"

#include "account/SettingsPanel.h"

namespace SettingsUi {

void GameplaySection::build() {
  toggle_row(QStringLiteral("confirm_end_turn"), QStringLiteral("Confirm End turn"),
             QStringLiteral("Asks for a second press while a unit can still act."));
  toggle_row(QStringLiteral("auto_continue"), QStringLiteral("Auto-continue at round end"),
             QStringLiteral("The next round starts after a 5 s countdown."));
  toggle_row(QStringLiteral("skip_reveal"), QStringLiteral("Skip the reveal animation"),
             QStringLiteral("Show both sides’ cards at once."));
  // Values and labels are separate lists, so an option added to one needs its partner at the same
  // place in the other.
  segments_row(QStringLiteral("anim_speed"), QStringLiteral("Animation speed"), QString(), SettingsPanel::ANIM_VALUES(),
               SettingsPanel::ANIM_LABELS());
  segments_row(QStringLiteral("hover_delay_ms"), QStringLiteral("Card hover delay"),
               QStringLiteral("How long before a card’s details appear."), SettingsPanel::HOVER_VALUES(),
               SettingsPanel::HOVER_LABELS());
}

}  // namespace SettingsUi
