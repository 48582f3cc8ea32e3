#pragma once

#include <QString>

#include "engine/Control.h"

// A checklist row's mark, drawn in code so it stays sharp at every scale:
// a green disc with a white tick for a done row, a gold disc with a dark
// play triangle for the next row, nothing for a row still to come.
class CoachSubIcon : public Control {
  Q_OBJECT
public:
  explicit CoachSubIcon(QGraphicsItem* parent = nullptr);

  // One of CoachSubSteps' states; redraws when it changes.
  void set_state(const QString& state);
  QString state() const { return _state; }

  void draw(QPainter* painter) override;

private:
  QString _state;
};
