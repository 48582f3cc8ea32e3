#pragma once

#include <QString>

#include "state/MatchStateView.h"

// What the connection watch needs of the match screen: the shown state, the
// opponent's name, and the screen's parts of going offline. The match screen
// answers it; tests answer it with a small fake.
class ConnectionHost {
public:
  virtual ~ConnectionHost() = default;

  virtual MatchStateView shown_state() const = 0;
  virtual QString opponent_name() const = 0;

  // The connection started to be restored: nothing may stay open over the board.
  virtual void close_stack_inspector() = 0;
  virtual void hide_hover() = 0;

  // Going offline, in this order around the client's disconnect.
  virtual void forget_acknowledgements() = 0;
  virtual void close_confirms() = 0;
  virtual void clear_selection() = 0;
  virtual void apply_hand_return_gate() = 0;
  virtual void set_developer_status(const QString& text) = 0;
  virtual void refresh() = 0;
};
