#pragma once

#include <QString>

#include "state/MatchStateView.h"

// What the match screen asks of the tutorial coach. The coach is made by
// `Main::coach_factory` and lies below the match screen, which knows it only
// as a control: a coach implements this, and a control that does not is
// placed but never called.
class MatchCoach {
public:
  virtual ~MatchCoach() = default;

  // Every refresh, after the board: the tutorial's step for this state.
  virtual void bind_tutorial(const MatchStateView& state, const QString& viewer_team) = 0;
  // A tutorial runs, and its current step takes clicks only (no drags).
  virtual bool active() const = 0;
  virtual bool click_only() const = 0;
  // The player acted on the board: the coach holds its step locally until
  // the server's next state.
  virtual void hold_local() = 0;

  // The coach's keys. `shown`: its card is open (the arrow keys are its
  // own); `collapse` folds it, true when it did; `press_next` and
  // `press_back` step on and back, true when they did.
  virtual bool shown() const = 0;
  virtual bool collapse() = 0;
  virtual bool can_press_next() const = 0;
  virtual bool press_next() = 0;
  virtual bool press_back() = 0;
};
