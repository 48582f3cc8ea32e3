#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "coach/CoachSubIcon.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"

// The phone panel's checklist: one row per tap of an action step, each
// with its drawn mark and its text, bold for the row to do next and faded
// for the rows still to come. It takes the prompt's place while it shows.
// It is laid out in frame units ("Sub_<n>" rows with "Icon" and "Text").
class CoachChecklist : public VBoxContainer {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("SubSteps");

  explicit CoachChecklist(QGraphicsItem* parent = nullptr);

  // The rows of `step` at `text_width` (frame units): built anew only when
  // the step or the number of rows changed, so a tap does not rebuild them.
  void set_rows(int step, const QStringList& texts, double text_width);
  // The rows' states (CoachSubSteps), first to last; shows the list while
  // there are states and hides it otherwise.
  void set_states(const QStringList& states);
  // The states on screen; empty while the list (or what holds it) is hidden.
  QStringList shown_states() const;
  // It was given states to show, whether or not what holds it shows now.
  bool has_states() const { return !_states.isEmpty(); }
  int builds() const { return _builds; }

private:
  int _step = -1;
  double _text_width = 0;
  QStringList _texts;
  QStringList _states;
  QList<QPointer<Label>> _labels;
  QList<QPointer<CoachSubIcon>> _icons;
  int _builds = 0;
};
