#pragma once

#include <QString>

#include "state/MatchStateView.h"

// What the match screen asks of the phone frame ("MobileShell") and its
// drawer. The frame is made by `Main::mobile_shell_factory` and lies below
// the match screen, which knows it only as a control: a frame implements
// this, and a control that does not is placed but never bound.

// The drawer of unit commands inside the phone frame.
class MatchPhoneDrawer {
public:
  virtual ~MatchPhoneDrawer() = default;
  // Lets go of an armed stance before a new state is shown.
  virtual void disarm_stance() = 0;
};

class MatchPhoneFrame {
public:
  virtual ~MatchPhoneFrame() = default;
  // The frame's drawer; null when it has none.
  virtual MatchPhoneDrawer* drawer_view() const = 0;
  // Every refresh, after the top bar.
  virtual void bind_state(const MatchStateView& state, const QString& viewer_team) = 0;
};
