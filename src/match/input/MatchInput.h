#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "match/input/ConnectionHost.h"
#include "match/input/InputHost.h"

class Control;
class ConnectionBanner;
class Coach;
class ConnectionWatch;
class InputRouter;
class Main;
class MatchOverlays;
class PhaseFlow;
class TimerWarnings;

// The match screen's input routing, connection banner and timer warnings,
// wired into one screen: it answers the routing's and the connection watch's
// questions from the screen's parts, plugs the handlers into the screen's
// hooks, and syncs the banner and the warning every frame.
//
//   auto* input = new MatchInput(screen);   // once the screen is built
//   input->install();
//
// Which overlay is open (menu, confirms, discard pile, cards table, game-over
// and round-end sheets) and closing it is asked of the phase flow's
// MatchOverlays, GameOverFlow and RoundEndFlow, so there is one record of it;
// the reveal is the phase flow's RevealFlow. The banner and the warning run as
// steps of the screen's frame tick.
class MatchInput : public QObject, public InputHost, public ConnectionHost {
  Q_OBJECT
public:
  explicit MatchInput(Main* screen);
  ~MatchInput() override;

  // Builds on the built screen: its banner, its client, its viewport.
  void install();

  InputRouter* router() const { return _router; }
  ConnectionWatch* watch() const { return _watch; }
  TimerWarnings* timer_warnings() const { return _warnings.get(); }
  ConnectionBanner* banner() const;

  // The per-frame work: the banner's live rule and the timer warning.
  void sync_frame();
  void sync_banner();
  void sync_warning();
  void preview_timer(double seconds, double reveal = 1.0);
  void preview_timer_dismissed();

  // InputHost.
  MatchStateView shown_state() const override;
  QString viewer_team() const override;
  bool connection_blocks() const override;
  bool fall_holding() const override;
  bool form_open() const override;
  bool game_over_open() const override;
  bool discard_open() const override;
  QRectF discard_rect() const override;
  void close_discard() override;
  bool cards_open() const override;
  QRectF cards_rect() const override;
  void close_cards() override;
  bool menu_open() const override;
  QRectF menu_rect() const override;
  void close_menu() override;
  bool open_menu() override;
  bool confirm_open() const override;
  void close_confirms() override;
  bool panel_shown() const override;
  bool round_end_shown() const override;
  void acknowledge_round_end() override;
  bool reveal_playing() const override;
  void skip_reveal() override;
  bool popover_open() const override;
  void close_popover() override;
  bool coach_shown() const override;
  bool coach_collapse() override;
  bool coach_can_press_next() const override;
  void coach_press_next() override;
  bool coach_press_back() override;
  void toggle_developer_drawer() override;
  void press_primary() override;
  bool unit_panel_shown() const override;
  bool target_list_shown() const override;
  void request_move() override;
  void request_attack() override;
  void request_defend() override;
  void request_watch() override;
  bool disarm_primary() override;
  bool placement_armed() const override;
  void clear_placement() override;
  bool move_armed() const override;
  void clear_move() override;
  bool attacking() const override;
  void end_attack(bool announce) override;
  QString selected_card_id() const override;
  void clear_selection() override;
  void select_card(const QString& card_id, const QString& team) override;
  bool board_reach_on() const override;
  void set_board_reach(bool on) override;
  void hide_hover() override;
  void set_hand_dragging(bool on) override;
  void refresh_placement_highlight() override;
  // The phone layout's sheets and long press (MatchPhone).
  bool phone_event(QEvent* event) override;
  bool phone_status_open() const override;
  void close_phone_status() override;
  bool phone_info_open() const override;
  bool phone_long_press(const QPointF& at) override;
  void bind_phone_reach(bool listed, bool on) override;
  // The phone drawer (PhoneDrawerRules).
  bool phone_drawer_press(QEvent* event) override;
  bool disarm_phone_stance() override;
  bool phone_drawer_big() const override;
  void shrink_phone_drawer() override;

  // ConnectionHost.
  QString opponent_name() const override;
  void close_stack_inspector() override;
  void forget_acknowledgements() override;
  void apply_hand_return_gate() override;
  void set_developer_status(const QString& text) override;
  void refresh() override;

private:
  friend class MainTestAccess;

  PhaseFlow* flow() const;
  MatchOverlays* overlays() const;
  // The coach the keys go to; null without one.
  Coach* coach() const;
  // The shown parchment's sheet, empty while none shows.
  QRectF parchment_rect() const;

  QPointer<Main> _screen;
  InputRouter* _router = nullptr;
  ConnectionWatch* _watch = nullptr;
  std::unique_ptr<TimerWarnings> _warnings;
  bool _installed = false;
  // How often the banner step ran (once a frame).
  qint64 _banner_syncs = 0;
};
