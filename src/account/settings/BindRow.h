#pragma once

#include <QString>

#include "engine/layout/BoxContainer.h"

class Button;
class Label;
class MarginContainer;
class PanelContainer;

namespace SettingsUi {

class KeyCap;

// One bindable action of the key table: its label, its key and alternate
// caps with the "Esc to cancel" captions under them, and the conflict banner
// with Cancel and Swap under the line.
class BindRow : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr double CAP_COLUMN = 180.0;
  static constexpr int GAP = 16;
  static constexpr int RADIUS = 8;

  BindRow(const QString& action, const QString& label, QGraphicsItem* parent = nullptr);

  QString action;
  KeyCap* caps[2] = {nullptr, nullptr};
  Label* subs[2] = {nullptr, nullptr};
  MarginContainer* banner = nullptr;
  Button* cancel_button = nullptr;
  Button* swap_button = nullptr;

  void set_conflict(const QString& text);
  QString banner_text() const;
  bool in_conflict() const { return _conflict; }
  PanelContainer* line() const { return _line; }

private:
  void restyle();

  PanelContainer* _line = nullptr;
  Label* _message = nullptr;
  bool _conflict = false;
};

}  // namespace SettingsUi
