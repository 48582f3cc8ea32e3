#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include "coach/CoachEndDialog.h"
#include "coach/CoachRibbon.h"

class Coach;
class CoachPhone;

// The phone coach's ribbon and end dialog, plugged into the phone
// presentation: built once on the coach's layer, filled for the viewed step
// at every apply and placed at every pass while they show. It also tells the
// match screen how far down the ribbon reaches, so the round-end sheet can
// be fitted below it.
class CoachPhoneViews : public QObject {
  Q_OBJECT
public:
  CoachPhoneViews(Coach* coach, CoachPhone* phone);

  CoachRibbon* ribbon() const { return _ribbon; }
  CoachEndDialog* dialog() const { return _dialog; }

  // Every apply: the texts of the viewed step.
  void fill();
  // The top bar's tutorial chip: why the coach is out of sight.
  void sync_chip();
  // Every pass: the visible form's placement.
  void place();
  // The global y below which the round-end sheet may sit; 0: no limit.
  double ribbon_reserve();
  // The viewed step's checklist rows as the screen stands (CoachSubSteps).
  QStringList sub_step_states() const;
  bool press_more();
  bool more_open() const;

private:
  bool _place_ribbon();
  QRectF _to_coach(const QRectF& global) const;

  Coach* _coach = nullptr;
  CoachPhone* _phone = nullptr;
  QPointer<CoachRibbon> _ribbon;
  QPointer<CoachEndDialog> _dialog;
};
