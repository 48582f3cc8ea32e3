#pragma once

#include "engine/layout/BoxContainer.h"

// The row under a phase ribbon that tells where the round stands:
// "ROUND 2" and the four steps Preparation, Reveal, Battle and Round end, each
// behind a small diamond; the current step is gold, earlier ones muted and
// later ones outlined.
//
//   layer->push_ribbon("Battle", {.chip = new PhaseStepsRow(round, PhaseStepsRow::BATTLE), .tag = "phase"});
class PhaseStepsRow : public HBoxContainer {
  Q_OBJECT
public:
  enum Step { PREPARATION = 0, REVEAL = 1, BATTLE = 2, ROUND_END = 3 };
  static inline const QStringList STEP_NAMES = {QStringLiteral("Preparation"), QStringLiteral("Reveal"),
                                                QStringLiteral("Battle"), QStringLiteral("Round end")};

  PhaseStepsRow(qint64 round, int current, QGraphicsItem* parent = nullptr);

  int current() const { return _current; }

private:
  Control* step(int index);
  int _current;
};
