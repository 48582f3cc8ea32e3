/*
 * Turns each shown state into one phase step: advance() closes what the phase no longer allows,
 * opens the sheet or scene that belongs to it and finishes with the ribbons. A fall hold makes
 * advance() return at once; on_hold_released() later either refreshes the host or runs the held
 * step on the shown state. The reveal and round-end flows share _phase_ack_sent through a pointer,
 * and the phase branches here decide when it is forgotten.
 */
#include "match/phase/PhaseFlow.h"

#include "match/phase/FrameTick.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MotionHolds.h"
#include "match/phase/PhaseHost.h"
#include "match/phase/PhaseRibbons.h"
#include "match/phase/RevealFlow.h"
#include "match/phase/RoundEndFlow.h"
#include "state/MatchStateView.h"

// _ribbons is passed to the RevealFlow constructor, so it must stay declared before _reveal in the
// class.
PhaseFlow::PhaseFlow(PhaseHost* host, QObject* parent)
    : QObject(parent),
      _host(host),
      _holds(new MotionHolds(host, this)),
      _ribbons(new PhaseRibbons(host, this)),
      _reveal(new RevealFlow(host, _ribbons, &_phase_ack_sent, this)),
      _round_end(new RoundEndFlow(host, &_phase_ack_sent, this)),
      _game_over(new GameOverFlow(host, this)),
      _overlays(new MatchOverlays(host, this)) {
  auto playing = [this] { return _reveal->playing(); };
  _holds->set_reveal_playing(playing);
  _ribbons->set_reveal_playing(playing);
  _overlays->set_reveal_playing(playing);
  connect(_holds, &MotionHolds::released, this, &PhaseFlow::on_hold_released);
  connect(_ribbons, &PhaseRibbons::attention_wanted, this, &PhaseFlow::attention_wanted);
}

PhaseFlow::~PhaseFlow() = default;

void PhaseFlow::set_board(MotionBoard* board) {
  _holds->set_board(board);
  _reveal->set_board(board);
}

void PhaseFlow::on_hold_released(bool refresh_pending) {
  if (refresh_pending)
    _host->refresh();
  else
    advance(_host->shown_state());
}

void PhaseFlow::arm_reveal_replay() {
  _reveal->arm_replay(_host->offline_state());
  _reveal_replay = true;
}

void PhaseFlow::advance(const MatchStateView& state) {
  if (_holds->fall_holding()) return;
  const QString phase = state.phase();
  if (phase == MatchStateView::ROUND_END || phase == MatchStateView::GAME_OVER) _overlays->close_for_phase();
  if (phase != MatchStateView::REVEAL) {
    _reveal->rearm_hold();
    _host->rearm_coach_reveal_hold();
  }
  if (phase != MatchStateView::GAME_OVER) {
    _game_over->forget_serial();
    _game_over->close();
    _game_over->set_grey_shown(false);
  }
  _reveal->sync_prep(state);
  // The held battle ribbon is dropped before the scene is skipped, so a release_waiting_battle()
  // during the skip would find nothing to push.
  if (_reveal->playing() && phase != MatchStateView::REVEAL && phase != MatchStateView::BATTLE) {
    _ribbons->drop_waiting_battle();
    _reveal->skip_scene();
  }

  const bool offline = !_host->is_joined();
  // Branch order matters: game over is shown offline too, while the other phases offline need a
  // replay flag to get past the second branch. The acknowledgement survives reveal, battle and
  // round end, and is cleared in the remaining phases.
  if (phase == MatchStateView::GAME_OVER) {
    _round_end->close();
    _phase_ack_sent.clear();
    _game_over->show(state);
  } else if (offline && !_reveal_replay && !_round_end_replay) {
    _phase_ack_sent.clear();
    _round_end->close();
  } else if (phase == MatchStateView::BATTLE) {
    _round_end->close();
  } else if (phase == MatchStateView::REVEAL) {
    _round_end->close();
    _reveal->open(state);
  } else if (phase != MatchStateView::ROUND_END) {
    _phase_ack_sent.clear();
    _round_end->close();
  } else {
    _round_end->sync(state);
  }
  // Must follow the reveal's opening or skipping, because consider() asks whether the scene is
  // playing before it pushes a battle ribbon.
  _ribbons->consider(state);
}

bool PhaseFlow::hand_accepts_returns(const MatchStateView& state) const {
  return !_host->live_seat() || state.phase() == MatchStateView::PREPARATION;
}

void PhaseFlow::install_ticks(FrameTick* tick) {
  tick->set_step(FrameTick::ROUND_END, [this] { _round_end->tick(); });
  tick->set_step(FrameTick::REVEAL_DIMS, [this] {
    if (_reveal->playing()) _reveal->place_dims();
  });
  tick->set_step(FrameTick::BOARD_GREY, [this] { _game_over->place_grey(); });
}
