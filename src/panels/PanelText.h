#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class Label;
class QGraphicsItem;

// The text labels of the unit panels: a named label in one of the UI kit's
// faces at a base size that follows the text-size setting, in one ink.
class PanelText {
public:
  PanelText() = delete;

  static Label* label(const QString& name, const QFont& font, int base, const QColor& ink,
                      QGraphicsItem* parent = nullptr);
  // A label of a parchment sheet's row: the text set, centred on its line, and
  // letting the pointer through to the row.
  static Label* sheet_label(const QString& name, const QString& text, const QFont& font, int base, const QColor& ink);
  static const QFont& body();
  static const QFont& bold();
};
