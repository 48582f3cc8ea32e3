#pragma once

#include <QString>

#include "engine/layout/PanelContainer.h"

class HBoxContainer;
class Label;
class VBoxContainer;

namespace SettingsUi {

// One setting of the settings panel: its label and hint on the left, its
// control on the right, and room under the line for extras (the text-size
// preview, the restart note). The row is what the keyboard lands on; its
// control never takes the focus, so arrows and Enter reach the row and the
// panel turns them into picks.
class Row : public PanelContainer {
  Q_OBJECT
public:
  static constexpr int RADIUS = 8;

  Row(const QString& key, const QString& label, const QString& hint, const QString& kind, Control* control,
      QGraphicsItem* parent = nullptr);

  QString key;
  QString kind;  // "toggle", "segments", "select" or "slider"
  Control* control = nullptr;
  bool disabled = false;
  QString disabled_hint;
  QString hint_text;

  QString label_text() const;
  Label* hint_label() const { return _hint; }
  // Adds a node under the row's line.
  void add_below(Control* node);
  // A disabled row takes no focus and gives it up; enabling does not take it.
  void set_disabled(bool value);
  // Restyles after hover, disabling or a change of the hint texts.
  void restyle();

  void draw(QPainter* painter) override;

private:
  VBoxContainer* _stack = nullptr;
  Label* _label = nullptr;
  Label* _hint = nullptr;
  HBoxContainer* _holder = nullptr;
};

}  // namespace SettingsUi
