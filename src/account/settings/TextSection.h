#pragma once

#include "account/settings/Section.h"
#include "state/LogEntryView.h"

namespace SettingsUi {

// Text: the text size, with a sample log line under it drawn as the match
// log draws one, so the player sees the size they pick.
class TextSection : public Section {
  Q_OBJECT
public:
  using Section::Section;

  void build() override;

  Control* preview_row() const { return _preview_row; }

private:
  static Control* preview_row_for(const LogEntryView& entry);

  Control* _preview_row = nullptr;
};

}  // namespace SettingsUi
