#pragma once

#include <QString>
#include <QVariantMap>

#include "state/MatchStateView.h"

struct DragPayload;
class Main;

// The selection, the three armed modes (move, attack, placement) and the unit
// commands of the match screen. A pick selects a card or, with a mode armed,
// commits it; the commands send actions through the client when it is joined
// and otherwise only move and place against the offline store. Refusals go to
// the developer bar's status line; the server's own rejections come back as
// toasts.
//
// Invariants: attack and move mode are never armed together; outside battle
// neither is armed; outside preparation no placement is armed. While the state
// names an active card, the selection is that card.
class Selection {
public:
  // Status-line texts.
  static inline const QString MOVE_SELECT = QStringLiteral("Select one of your units to move");
  static inline const QString MOVE_NONE = QStringLiteral("That unit has no move");
  static inline const QString ATTACK_CANCELLED = QStringLiteral("Attack cancelled");
  static inline const QString ATTACK_OFFLINE = QStringLiteral("Attack needs a live game");
  static inline const QString ATTACK_PHASE = QStringLiteral("Attack is for the battle phase");
  static inline const QString ATTACK_SELECT = QStringLiteral("Select one of your cards to attack");
  static inline const QString ATTACK_NONE = QStringLiteral("That unit has no attack");
  static inline const QString ATTACK_ARMED = QStringLiteral("Click an enemy. A stack of more than 3 opens first.");
  static inline const QString SELECT_ENEMY = QStringLiteral("Select an enemy");
  static inline const QString CHOOSE_IN_STACK = QStringLiteral("Choose the target in the stack");
  static inline const QString OUT_OF_RANGE = QStringLiteral("That target is no longer in range");
  static inline const QString DEFEND_OFFLINE = QStringLiteral("Defend needs a live game");
  static inline const QString DEFEND_SELECT = QStringLiteral("Select one of your cards to defend");
  static inline const QString DEFEND_NONE = QStringLiteral("Defend is not available");
  static inline const QString WATCH_OFFLINE = QStringLiteral("Watch needs a live game");
  static inline const QString WATCH_SELECT = QStringLiteral("Select one of your cards to watch");
  static inline const QString WATCH_NONE = QStringLiteral("Watch is not available");
  static inline const QString READY_OFFLINE = QStringLiteral("Ready needs a live game");
  static inline const QString END_TURN_OFFLINE = QStringLiteral("End turn needs a live game");
  static inline const QString PASS_OFFLINE = QStringLiteral("Pass needs a live game");
  // The board's stack threshold: this many occupants are chosen in the popover.
  static constexpr int STACK_THRESHOLD = 3;
  // How long the coach keeps its local attack and stack flags after an attack.
  static constexpr int COACH_HOLD_MS = 1500;

  explicit Selection(Main* screen);

  // Picks and presses.
  void on_card_selected(const QString& card_id, const QString& team);
  void on_cell_pressed(int lane, const QString& column, int button);
  void on_move_requested();
  void on_attack_requested();
  void on_defend_requested();
  void on_watch_requested();
  void on_target_picked(const QString& target_id, const QString& team);
  void on_hand_card_clicked(const QString& card_type);
  void on_drag_started(const DragPayload& payload);
  void on_drag_ended();

  // Commands.
  void request_ready();
  void request_end_turn();
  void request_pass();
  void commit_attack(const QString& target_id, const QString& team);
  void commit_move(int lane, const QString& column);
  void place_at(int lane, const QString& column);
  void clear_place();
  void clear_selection();
  // Leaves attack mode (with "Attack cancelled" when `report`), rebinding.
  void cancel_attack(bool report);
  void cancel_move();

  // Refresh steps.
  void upkeep_modes(const MatchStateView& state);
  void follow_active_card(const MatchStateView& state);
  void clear_place_outside_preparation(const MatchStateView& state);
  void sync_placement_highlight();
  void sync_selection(const MatchStateView& state);
  void paint_selection();
  void sync_context(const MatchStateView& state);
  void sync_battle_chrome(const MatchStateView& state);

  // Derived values.
  bool attack_shown(const MatchStateView& state) const;
  bool attack_list_open(const MatchStateView& state) const;
  bool move_allowed(const MatchStateView& state, const QString& card_id) const;
  bool attack_allowed(const MatchStateView& state, const QString& card_id) const;
  bool is_move_cell(const MatchStateView& state, int lane, const QString& column) const;
  bool locked_to_other(const MatchStateView& state, const QString& card_id) const;
  static QString active_card(const MatchStateView& state);
  static int crowd_of(const MatchStateView& state, int lane, const QString& column);

  // Inspection.
  QString selected_card_id() const { return _selected_card_id; }
  bool attacking() const { return _attacking; }
  QString move_card_id() const { return _move_card_id; }
  QString place_type() const { return _place_type; }
  bool hand_dragging() const { return _hand_dragging; }
  bool suppress_stack() const { return _suppress_stack; }
  // Takes the one-press swallow of the board's stack request: true when it was set.
  bool take_suppress_stack();

private:
  // Sets the one-press swallow, dropped again once the press is handled.
  void swallow_stack_of_this_press();
  void select(const QString& card_id, const QString& team);
  void pick_attack_card(const QString& card_id, const QString& team);
  void rebind();
  QString own_team() const;

  Main* _screen;
  QString _selected_card_id;
  QString _selected_card_team;
  bool _attacking = false;
  QString _move_card_id;
  QString _place_type;
  QString _place_team;
  bool _hand_dragging = false;
  bool _suppress_stack = false;
};
