#pragma once

#include "board/BoardTerracesView.h"
#include "state/GameStateFixture.h"

// The still island the shell puts behind the browser and the lobby, so their
// gallery pictures show the screens as a player sees them.
inline Control* backdrop_board() {
  auto* board = new BoardTerracesView();
  board->bind_state(MatchStateView(GameStateFixture::load_file(QStringLiteral(":/data/fixtures/title.json"))));
  board->settle_village(false);
  board->settle_structures(false);
  board->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  return board;
}
