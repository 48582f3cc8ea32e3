#pragma once

#include "account/settings/Section.h"

namespace SettingsUi {

// Audio: the master, music and effects volumes (the master with its mute
// speaker) and muting while the window is in the background.
class AudioSection : public Section {
  Q_OBJECT
public:
  using Section::Section;

  void build() override;

protected:
  void refresh_row(Row* row) override;
  void row_input(Row* row, bool arrow, int direction) override;

private:
  Row* volume_row(const QString& key, const QString& label, const QString& hint, bool master);
  void step_volume(const QString& key, int delta);
  void on_slider(const QString& key, double value);
  void flip_mute();
  void refresh_volume(Row* row);
};

}  // namespace SettingsUi
