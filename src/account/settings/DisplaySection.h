#pragma once

#include "account/settings/Section.h"

namespace SettingsUi {

// Display: window mode, size and monitor where the program owns its window,
// the fullscreen switch where a browser does, and VSync and the frame-rate
// cap. A change of window mode, size or monitor goes to the panel's
// keep-or-revert confirmation.
class DisplaySection : public Section {
  Q_OBJECT
public:
  using Section::Section;

  void build() override;
  void refresh() override;
  QVariant value(const QString& key) const override;

  // The monitor the window is on (or would open on), as a screen index.
  int monitor_index() const;
  // Moves the monitor pick one screen along, wrapping around.
  void cycle_monitor(int direction);

protected:
  void write(const QString& key, const QVariant& value) override;
  void refresh_row(Row* row) override;
  void row_input(Row* row, bool arrow, int direction) override;

private:
  void refresh_window_size(Row* row);
};

}  // namespace SettingsUi
