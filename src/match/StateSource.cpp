#include "match/StateSource.h"

#include "board/BoardView.h"
#include "coach/Coach.h"
#include "core/FrameClock.h"
#include "foundation/audio/MusicPlayer.h"
#include "match/Main.h"
#include "match/MatchPhone.h"
#include "match/Selection.h"
#include "match/chrome/BattleLog.h"
#include "match/chrome/Hud.h"
#include "net/LiveMatch.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "state/MatchStateView.h"

StateSource::StateSource(Main* screen) : _screen(screen) {}

bool StateSource::live_seat() const {
  const LiveMatch* c = _screen->client;
  if (!c) return false;
  return c->is_joined() || (c->reconnecting() && !c->team().isEmpty());
}

bool StateSource::joined() const {
  const LiveMatch* c = _screen->client;
  return c && c->is_joined();
}

MatchStateView StateSource::bound_state() const {
  if (live_seat() && !_screen->client->snapshot().isEmpty()) return MatchStateView(_screen->client->snapshot());
  if (LocalGameState* store = _screen->offline_store()) return MatchStateView(store->state());
  return {};
}

QString StateSource::viewer_team() const {
  if (live_seat() && !_screen->client->team().isEmpty()) return _screen->client->team();
  return _screen->offline_viewer_team;
}

QString StateSource::music_key() const {
  if (live_seat() && !_screen->client->game_id().isEmpty())
    return QStringLiteral("game:%1").arg(_screen->client->game_id());
  const LocalGameState* store = _screen->offline_store();
  return QStringLiteral("sandbox:%1").arg(store ? store->load_serial() : 0);
}

QString StateSource::motion_key() const {
  if (live_seat()) return QStringLiteral("live:%1").arg(_screen->client->join_serial());
  const LocalGameState* store = _screen->offline_store();
  return QStringLiteral("sandbox:%1").arg(store ? store->load_serial() : 0);
}

void StateSource::refresh_soon() {
  if (_pending) return;
  _pending = true;
  // The clock beats for this one frame only.
  FrameClock::listen(_next_frame, true, _screen, [this](double) {
    if (_pending) refresh();
  });
}

void StateSource::stop_waiting() {
  _pending = false;
  FrameClock::listen(_next_frame, false, _screen, [](double) {});
}

void StateSource::refresh() {
  // This pass binds the newest state; one waiting for the frame is taken along.
  stop_waiting();
  if (!_screen->built()) return;
  const Main::Hooks& hooks = _screen->hooks;
  Selection* pick = _screen->selection();

  // A fall hold keeps the picture; the refresh waits until it ends.
  if (hooks.hold_refresh && hooks.hold_refresh(bound_state())) {
    ++_held;
    return;
  }
  // The shown state, and the side the viewer takes in it.
  const MatchStateView state = bound_state();
  const QString viewer = viewer_team();

  // Modes that no longer fit the phase end; the active card is followed.
  pick->upkeep_modes(state);
  pick->follow_active_card(state);
  // The phone drawer's after-action choice.
  if (hooks.drawer_after_action) hooks.drawer_after_action(state);

  // The top bar.
  if (Hud* bar = _screen->hud()) {
    bar->live = live_seat();
    bar->bind_state(state, viewer);
  }
  // The phone frame.
  if (MatchPhone* phone = _screen->phone()) phone->bind_state(state, viewer);
  // Placement is for preparation only.
  pick->clear_place_outside_preparation(state);

  // The board, then motion.
  if (BoardView* board = _screen->board()) {
    board->set_selected_card_id(pick->selected_card_id());
    board->bind_state(state);
    if (hooks.consider_motion) hooks.consider_motion(state);
  }
  // Placement highlight, selection upkeep and paint, the context
  // panel, the battle chrome.
  pick->sync_placement_highlight();
  pick->sync_selection(state);
  pick->paint_selection();
  pick->sync_context(state);
  pick->sync_battle_chrome(state);
  // Phone drawer, enemy reach, phone info sheet.
  if (hooks.drawer_sync) hooks.drawer_sync(state);
  if (hooks.enemy_reach) hooks.enemy_reach(state);
  if (hooks.info_sheet) hooks.info_sheet(state);
  // Whether a unit may go back onto the hand.
  sync_hand_gate(state);
  // The battle log.
  if (BattleLog* log = _screen->battle_log()) log->bind_state(state, viewer);
  // The open discard pile and menu.
  if (hooks.overlays) hooks.overlays(state);
  // The phase step.
  if (hooks.phase_step) hooks.phase_step(state);
  // Music.
  sync_music(state);
  // The coach.
  sync_coach(state);
  // The hover card.
  if (HoverCard* hover = _screen->hover()) hover->refresh();
  ++_refreshes;
  emit _screen->refreshed();
}

void StateSource::sync_hand_gate(const MatchStateView& state) {
  if (_screen->hooks.hand_gate) {
    _screen->hooks.hand_gate(state);
    return;
  }
  HandPanel* hand = _screen->hand();
  if (!hand) return;
  hand->accept_returns = !joined() || state.phase() == MatchStateView::PREPARATION;
}

void StateSource::sync_music(const MatchStateView& state) {
  const QMap<QString, StructureView> all = state.structures();
  if (all.isEmpty()) return;
  QList<MusicStructureView> structures;
  for (const StructureView& s : all) structures.append(MusicStructureView(s.record()));
  const QString key = music_key();
  if (key != _music_game) {
    _music_game = key;
    _music_level.clear();
  }
  _music_level = MusicPlayer::level_for(structures, _music_level);
  MusicPlayer::ask(_music_level);
}

void StateSource::sync_coach(const MatchStateView& state) {
  Coach* coach = _screen->coach();
  if (!coach) return;
  coach->bind_tutorial(state, viewer_team());
  if (_screen->hooks.coach_sync) _screen->hooks.coach_sync(state);
}
