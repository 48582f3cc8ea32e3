#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include "engine/layout/PanelContainer.h"

class Button;

namespace SettingsUi {

// A segmented choice: one option button per value in a sunken well. It shows
// the marked value and reports presses; the owner stores the pick and marks
// it back, so a value the store refuses never looks picked. An option can be
// "off": drawn faded and inert, and skipped by `step`.
class Segments : public PanelContainer {
  Q_OBJECT
public:
  Segments(const QVariantList& values, const QStringList& labels, QGraphicsItem* parent = nullptr);

  QVariantList values;
  QVariant value;  // the marked value; none at first
  QList<Button*> buttons;

  void set_value(const QVariant& v);
  void set_option_disabled(const QVariant& v, bool off);
  bool option_off(int index) const { return _off.value(index, false); }
  // The nearest option that is not off before (-1) or after (+1) the marked
  // one, or none past either end; it never wraps.
  QVariant step(int direction) const;

signals:
  void picked(const QVariant& value);

private:
  int index_of(const QVariant& v) const;
  void style_option(int index);

  QList<bool> _off;
};

}  // namespace SettingsUi
