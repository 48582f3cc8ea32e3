#pragma once

#include <QString>
#include <QVariantMap>

#include "engine/layout/PanelContainer.h"

class Control;
class Label;
class PanelContainer;
class VBoxContainer;

// One of the unit panel's four action tiles: a framed panel with the action's
// title over its tag and, in the top right corner, the key cap of its key
// action. The unit panel fills in the fields and paints it; the tile itself
// only reports presses and keeps its title to its width.
class ActionTile : public PanelContainer {
  Q_OBJECT
public:
  explicit ActionTile(const QString& which, const QString& title, const QString& kind, QGraphicsItem* parent = nullptr);

  QString which;
  QString title;
  QString kind;
  QString key;
  QString line;
  QString rule;
  QString why;
  QString tag;
  bool enabled = false;
  bool armed = false;

  // {title, key, line, rule, why, enabled, tag}.
  QVariantMap detail() const;

  // Only the frame's margins: the panel sets the tile's height, and what the
  // title and tag need beyond it is clipped, never pushed onto the row.
  QSizeF minimum_size() const override;
  // The title (with " (key)" when bound), the line, the refusal when there is
  // one and the rules text, one per line.
  QString plain() const;

  Label* name_label() const { return _name; }
  Label* tag_label() const { return _tag; }
  Control* cap() const { return _cap; }
  PanelContainer* key_badge() const { return _key; }
  Label* key_label() const { return _key_label; }

signals:
  // A left-button press on the tile, open or not (the panel decides).
  void left_pressed();

protected:
  void gui_input(QEvent* event) override;

private:
  VBoxContainer* _column = nullptr;
  Label* _name = nullptr;
  Label* _tag = nullptr;
  Control* _cap = nullptr;
  PanelContainer* _key = nullptr;
  Label* _key_label = nullptr;
};
