#pragma once

#include <QMetaObject>
#include <QString>

#include "state/MatchStateView.h"

class Main;

// Which state the match screen shows and the one pass that binds it to every
// part of the screen. The live snapshot is shown while the viewer holds a
// seat (joined, or reconnecting with a known side) and has a snapshot;
// otherwise the offline store's state. The choice is made anew at every call
// from the client's state; nothing here remembers a mode.
//
// The refresh runs its steps in a fixed order (hold gate, mode upkeep, the
// active card, top bar, board, placement highlight, selection, context panel,
// battle chrome, hand gate, battle log, overlays, phase step, music, coach,
// hover card); steps that belong to other parts of the screen run through
// Main::hooks.
//
// A new live state is not bound as it arrives: it waits for the next frame,
// and whatever came after it by then is shown instead, so a server that sends
// faster than the screen draws costs one refresh a frame, the socket is read
// (and its pings answered) between them, and the motion is worked out between
// the state last shown and the newest. Any other refresh binds the newest
// state at once and takes a waiting one along.
class StateSource {
public:
  explicit StateSource(Main* screen);

  bool live_seat() const;
  bool joined() const;
  MatchStateView bound_state() const;
  QString viewer_team() const;

  void refresh();
  // A newer live state came: refreshed at the next frame.
  void refresh_soon();

  QString music_key() const;
  QString motion_key() const;
  QString music_level() const { return _music_level; }

private:
  void sync_music(const MatchStateView& state);
  void sync_hand_gate(const MatchStateView& state);
  void sync_coach(const MatchStateView& state);

  void stop_waiting();

  Main* _screen;
  bool _pending = false;
  QMetaObject::Connection _next_frame;
  QString _music_game;
  QString _music_level;
  int _refreshes = 0;
  int _held = 0;
};
