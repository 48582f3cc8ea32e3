#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "match/phase/BoardMotionLink.h"
#include "match/phase/PhaseHost.h"

class FrameTick;
class Main;
class PhaseFlow;

// The phase chrome wired into one match screen: it answers the phase
// collaborators' questions from the screen's client, store and chrome, plugs
// the phase step, the holds, the sheets and the overlays into the screen's
// hooks, and runs the screen's frame tick.
//
//   auto* phases = new MatchPhases(screen);   // once the board is built
//   phases->install();
class MatchPhases : public QObject, public PhaseHost {
  Q_OBJECT
public:
  explicit MatchPhases(Main* screen);
  ~MatchPhases() override;

  void install();

  PhaseFlow* flow() const { return _flow; }
  FrameTick* tick() const { return _tick; }
  // Preview: the game-over sheet counts as online and shows this player id,
  // opponent and rematch record in place of the client's (which stays as it is).
  void preview_rematch(const QString& me, const PlayerProfileView& other, const RematchView& view);

  // PhaseHost.
  MatchStateView shown_state() const override;
  QString viewer_team() const override;
  bool is_joined() const override;
  bool live_seat() const override;
  int join_serial() const override;
  QString game_id() const override;
  QString client_team() const override;
  QString motion_key() const override;
  void send_action(const QString& action_type, const QVariantMap& data = {}) override;
  Notifications* layer() const override;
  Notifications* panel_toasts() override;
  QVariant setting(const QString& key, const QVariant& fallback) const override;
  bool is_mobile() const override;
  void close_stack_inspector() override;
  void hide_hover() override;
  void release_enemy_reach() override;
  void disarm_primary() override;
  void light_log_cells(const QList<CellView>& cells) override;
  QList<CellView> battle_log_cells() const override;
  QList<QRectF> reveal_dim_areas() const override;
  QRectF board_frame_rect() const override;
  QRectF bottom_rect() const override;
  MatchStateView offline_state() const override;
  bool resign_enabled() const override;
  QString resign_disabled_reason() const override;
  void request_resign() override;
  void confirm_resign() override;
  void set_status(const QString& text) override;
  bool coach_active() const override;
  bool coach_dismissed() const override;
  bool coach_holds_reveal(const MatchStateView& state) const override;
  void chapter_play_on() override;
  void skip_keep_playing() override;
  void skip_leave() override;
  bool open_settings_layer(const QString& section) override;
  bool settings_layer_open() const override;
  bool open_suggestion_layer() override;
  bool suggestion_layer_open() const override;
  QString player_id() const override;
  RematchView rematch_record() const override;
  PlayerProfileView opponent_record() const override;
  LobbyView lobby_record() const override;
  QCoro::Task<RematchView> request_rematch() override;
  QCoro::Task<bool> leave() override;
  bool match_left_heard() const override;
  void emit_match_left() override;
  void go_offline() override;
  void refresh() override;

private:
  friend class MainTestAccess;

  // Where a card flying home lands (desktop: the hand card of its type, the
  // hand, or the opponent plate's names; empty: its castle cell).
  QRectF flight_target(const QString& team, const QString& card_type) const;

  QPointer<Main> _screen;
  BoardMotionLink _board;
  PhaseFlow* _flow = nullptr;
  FrameTick* _tick = nullptr;
  QPointer<Notifications> _panel_toasts;
  bool _previewing = false;
  QString _preview_me;
  PlayerProfileView _preview_other;
  RematchView _preview_view;
  bool _installed = false;
  // The section the settings modal showed last; it reopens there.
  QString _settings_section = QStringLiteral("display");
  void _add_layer(Control* layer, const QString& name);
  void _free_layer(const QString& name);
  void _focus_game_over();
  void _keep_focus_in(Control* layer);
  QMetaObject::Connection _layer_focus;
  QPointer<Control> _layer_last_focus;
};
