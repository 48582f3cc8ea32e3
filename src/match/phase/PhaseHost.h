#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "net/LobbyView.h"
#include "net/PlayerProfileView.h"
#include "net/RematchView.h"
#include "state/MatchStateView.h"

class Notifications;

// What the phase chrome (holds, ribbons, reveal, round end, game over and the
// overlays) asks of the match screen. The screen answers from its server
// client, its offline store and its chrome; the tests answer with a small fake,
// so each collaborator can be driven without a whole screen.
//
//   class ScreenPhaseHost final : public PhaseHost { ... };   // forwards to Main
//   PhaseFlow flow(&host);
class PhaseHost {
public:
  virtual ~PhaseHost();

  // ---- The shown state and the seat ------------------------------------------
  virtual MatchStateView shown_state() const = 0;
  virtual QString viewer_team() const = 0;
  // The server client is joined: only then is anything sent.
  virtual bool is_joined() const = 0;
  // Joined, or reconnecting with a known team: the live state stays on screen.
  virtual bool live_seat() const = 0;
  // The client's count of successful joins; a rejoin is a new join.
  virtual int join_serial() const = 0;
  virtual QString game_id() const = 0;
  // The client's own team ("" offline).
  virtual QString client_team() const = 0;
  // "live:%d" with the join serial while seated, else "sandbox:%d" with the
  // offline store's load serial.
  virtual QString motion_key() const = 0;
  virtual void send_action(const QString& action_type, const QVariantMap& data = {}) = 0;

  // ---- Chrome ----------------------------------------------------------------
  // The screen's notification layer (never null once built).
  virtual Notifications* layer() const = 0;
  // The second layer, "PanelToasts", over the game-over sheet; made on first use.
  virtual Notifications* panel_toasts() { return layer(); }
  // A setting as the screen reads it (its overrides first, then the store).
  virtual QVariant setting(const QString& key, const QVariant& fallback) const = 0;
  virtual bool is_mobile() const { return false; }
  virtual void close_stack_inspector() {}
  virtual void hide_hover() {}
  virtual void disarm_primary() {}
  // The board's log lights, and the cells the battle log has lit.
  virtual void light_log_cells(const QList<CellView>& cells) { Q_UNUSED(cells); }
  virtual QList<CellView> battle_log_cells() const { return {}; }
  // The global areas the reveal dims: desktop the top bar and the bottom row,
  // phones whatever the phone frame lists.
  virtual QList<QRectF> reveal_dim_areas() const { return {}; }
  // The global areas between which the board grey lies: the board frame and
  // the bottom row (phones: the phone frame's bottom).
  virtual QRectF board_frame_rect() const { return {}; }
  virtual QRectF bottom_rect() const { return {}; }
  // The offline store's state (what the replays record).
  virtual MatchStateView offline_state() const { return {}; }

  // ---- The top bar's resign rule and the layers of other screens -------------
  virtual bool resign_enabled() const { return false; }
  virtual QString resign_disabled_reason() const { return {}; }
  // Asks the top bar for the resign confirm / confirms it (raising resign).
  virtual void request_resign() {}
  virtual void confirm_resign() {}
  // Releases the enemy reach unless it is in toggle mode.
  virtual void release_enemy_reach() {}
  // The settings modal and the suggestion form (their own layers); false
  // when they could not open. `closed` runs when the player closes them.
  virtual bool open_settings_layer(const QString& section) {
    Q_UNUSED(section);
    return false;
  }
  virtual bool settings_layer_open() const { return false; }
  virtual bool open_suggestion_layer() { return false; }
  virtual bool suggestion_layer_open() const { return false; }
  // The skip-tutorial confirm's two answers (the coach hookup).
  virtual void skip_keep_playing() {}
  virtual void skip_leave() {}
  // The developer bar's status line.
  virtual void set_status(const QString& text) { Q_UNUSED(text); }

  // ---- The tutorial coach (absent: never active) -----------------------------
  virtual bool coach_active() const { return false; }
  virtual bool coach_dismissed() const { return false; }
  // Re-arms the coach's hold on the reveal acknowledgement.
  virtual void rearm_coach_reveal_hold() {}
  // The coach keeps the reveal acknowledgement back on its reveal lesson.
  virtual bool coach_holds_reveal(const MatchStateView& state) const {
    Q_UNUSED(state);
    return false;
  }
  // The chapter-end sheet's Let Me Play: the match goes on without the coach.
  virtual void chapter_play_on() {}

  // ---- The server client's records and requests ------------------------------
  virtual QString player_id() const { return {}; }
  virtual RematchView rematch_record() const { return {}; }
  virtual PlayerProfileView opponent_record() const { return {}; }
  virtual LobbyView lobby_record() const { return {}; }
  virtual QCoro::Task<RematchView> request_rematch();
  virtual QCoro::Task<bool> leave();
  // Something listens to the screen's `match_left` (the shell is there).
  virtual bool match_left_heard() const { return false; }
  virtual void emit_match_left() {}
  // Going offline and the screen's refresh.
  virtual void go_offline() {}
  virtual void refresh() {}
};
