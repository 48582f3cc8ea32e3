#pragma once

#include <QColor>
#include <QString>

#include "engine/Control.h"

// One tower pip of a phone plate ("A", "B" or "C"): a small rounded box with
// the tower's letter. Below full health its lower half is tinted; destroyed,
// its outline is dashed and its letter struck through. It takes the pointer
// only for its tooltip.
class TowerVad : public Control {
  Q_OBJECT
public:
  explicit TowerVad(QGraphicsItem* parent = nullptr);

  // One of the status panel's tower states (standing, damaged, destroyed).
  int state = 0;
  QString letter;
  QColor edge;
  QColor ink;

  void draw(QPainter* painter) override;
};
