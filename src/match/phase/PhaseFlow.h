#pragma once

#include <QObject>
#include <QString>

#include "state/MatchStateView.h"

class FrameTick;
class GameOverFlow;
class MatchOverlays;
class MotionBoard;
class MotionHolds;
class PhaseHost;
class PhaseRibbons;
class RevealFlow;
class RoundEndFlow;

// The match screen's phase step, run after every refresh: which overlays
// close, which sheet opens (round end, game over), whether the reveal plays,
// which acknowledgement is due and which ribbons announce the change. It owns
// the collaborators of each concern and keeps the memory they share (the
// phase acknowledgement sent, the replay flags).
//
//   PhaseFlow* flow = new PhaseFlow(&host, screen);
//   flow->set_board(&board_link);
//   // refresh:  if (!flow->holds()->gate_refresh(state)) return; ... flow->advance(state);
//   flow->install_ticks(tick);
class PhaseFlow : public QObject {
  Q_OBJECT
public:
  PhaseFlow(PhaseHost* host, QObject* parent = nullptr);
  ~PhaseFlow() override;

  void set_board(MotionBoard* board);

  MotionHolds* holds() const { return _holds; }
  PhaseRibbons* ribbons() const { return _ribbons; }
  RevealFlow* reveal() const { return _reveal; }
  RoundEndFlow* round_end() const { return _round_end; }
  GameOverFlow* game_over() const { return _game_over; }
  MatchOverlays* overlays() const { return _overlays; }

  // The phase step (`_advance_live_phase`).
  void advance(const MatchStateView& state);
  // The hand takes cards back only without a live seat or in preparation.
  bool hand_accepts_returns(const MatchStateView& state) const;
  // Going offline: the acknowledgement memory is forgotten.
  void forget_ack() { _phase_ack_sent.clear(); }
  QString phase_ack_sent() const { return _phase_ack_sent; }

  // Previews: play an offline reveal or round end as a live one (nothing is sent).
  void arm_reveal_replay();
  void arm_round_end_replay() { _round_end_replay = true; }

  // The steps of the frame tick this flow owns: the round-end countdown, the
  // reveal dims and the board grey.
  void install_ticks(FrameTick* tick);

signals:
  void attention_wanted();

private:
  void on_hold_released(bool refresh_pending);

  PhaseHost* _host;
  QString _phase_ack_sent;
  bool _reveal_replay = false;
  bool _round_end_replay = false;
  MotionHolds* _holds;
  PhaseRibbons* _ribbons;
  RevealFlow* _reveal;
  RoundEndFlow* _round_end;
  GameOverFlow* _game_over;
  MatchOverlays* _overlays;
};
