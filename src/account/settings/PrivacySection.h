#pragma once

#include "account/settings/Section.h"

class Button;
class Label;

namespace SettingsUi {

// Privacy: the error-report switch with its restart note, and the link to
// the maker's privacy page (the link alone where a browser owns the program).
class PrivacySection : public Section {
  Q_OBJECT
public:
  using Section::Section;

  void build() override;
  void refresh() override;
  QList<Control*> focus_controls() const override;
  void link_focus(const QList<Control*>& chain) override;

  Button* privacy_link() const { return _privacy_link; }
  Label* restart_note() const { return _restart_note; }

private:
  Button* make_privacy_link();
  void refresh_restart_note();

  Button* _privacy_link = nullptr;
  Label* _restart_note = nullptr;
};

}  // namespace SettingsUi
