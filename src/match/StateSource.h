#pragma once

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
class StateSource {
public:
  explicit StateSource(Main* screen);

  bool live_seat() const;
  bool joined() const;
  MatchStateView bound_state() const;
  QString viewer_team() const;

  void refresh();

  QString music_key() const;
  QString motion_key() const;
  QString music_level() const { return _music_level; }

private:
  void sync_music(const MatchStateView& state);
  void sync_hand_gate(const MatchStateView& state);
  void sync_coach(const MatchStateView& state);

  Main* _screen;
  QString _music_game;
  QString _music_level;
  int _refreshes = 0;
  int _held = 0;
};
