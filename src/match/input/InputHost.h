#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include "state/MatchStateView.h"

class QEvent;

// What the match screen's input routing needs of the screen: what is open,
// what is armed, and the few operations a key or a click may start. The match
// screen answers it; tests answer it with a small fake. The phone layout's
// questions answer "nothing open" unless a phone frame overrides them.
class InputHost {
public:
  virtual ~InputHost() = default;

  // The shown match state and the viewer's side.
  virtual MatchStateView shown_state() const = 0;
  virtual QString viewer_team() const = 0;

  // States that swallow input.
  virtual bool connection_blocks() const = 0;
  virtual bool fall_holding() const = 0;
  // The settings modal or the suggestion form is open.
  virtual bool form_open() const = 0;
  virtual bool game_over_open() const = 0;

  // Sheets of the notification layer, with the screen rectangle of each
  // sheet while it shows (empty when it does not).
  virtual bool discard_open() const = 0;
  virtual QRectF discard_rect() const = 0;
  virtual void close_discard() = 0;
  virtual bool cards_open() const = 0;
  virtual QRectF cards_rect() const = 0;
  virtual void close_cards() = 0;
  virtual bool menu_open() const = 0;
  virtual QRectF menu_rect() const = 0;
  virtual void close_menu() = 0;
  // True when the menu opened.
  virtual bool open_menu() = 0;
  // The resign, quit and skip-tutorial confirms.
  virtual bool confirm_open() const = 0;
  virtual void close_confirms() = 0;
  // The notification layer shows a panel; the round-end panel is the one shown.
  virtual bool panel_shown() const = 0;
  virtual bool round_end_shown() const = 0;
  virtual void acknowledge_round_end() = 0;

  virtual bool reveal_playing() const = 0;
  virtual void skip_reveal() = 0;
  virtual bool popover_open() const = 0;
  virtual void close_popover() = 0;

  // The coach.
  virtual bool coach_shown() const = 0;
  virtual bool coach_collapse() = 0;
  virtual bool coach_can_press_next() const = 0;
  virtual void coach_press_next() = 0;
  virtual bool coach_press_back() = 0;

  virtual void toggle_developer_drawer() = 0;
  virtual void press_primary() = 0;

  // What the context panel shows.
  virtual bool unit_panel_shown() const = 0;
  virtual bool target_list_shown() const = 0;
  virtual void request_move() = 0;
  virtual void request_attack() = 0;
  virtual void request_defend() = 0;
  virtual void request_watch() = 0;

  // Armed modes and the selection.
  virtual bool disarm_primary() = 0;  // true when the end-turn confirmation was armed
  virtual bool placement_armed() const = 0;
  virtual void clear_placement() = 0;
  virtual bool move_armed() const = 0;
  virtual void clear_move() = 0;
  virtual bool attacking() const = 0;
  // Ends attack mode; with `announce` the status line says so.
  virtual void end_attack(bool announce) = 0;
  virtual QString selected_card_id() const = 0;
  virtual void clear_selection() = 0;
  virtual void select_card(const QString& card_id, const QString& team) = 0;

  // The board's enemy-reach marks.
  virtual bool board_reach_on() const = 0;
  virtual void set_board_reach(bool on) = 0;

  // Drags.
  virtual void hide_hover() = 0;
  virtual void set_hand_dragging(bool on) = 0;
  virtual void refresh_placement_highlight() = 0;

  // The stack inspector shows (for Back).
  virtual bool inspector_shown() const { return popover_open(); }

  // Phone layout.
  virtual bool phone_event(QEvent* event) {
    Q_UNUSED(event);
    return false;
  }
  virtual bool phone_drawer_press(QEvent* event) {
    Q_UNUSED(event);
    return false;
  }
  virtual bool phone_status_open() const { return false; }
  virtual void close_phone_status() {}
  virtual bool disarm_phone_stance() { return false; }
  virtual bool phone_info_open() const { return false; }
  virtual bool phone_drawer_big() const { return false; }
  virtual void shrink_phone_drawer() {}
  virtual bool phone_long_press(const QPointF& at) {
    Q_UNUSED(at);
    return false;
  }
  virtual void bind_phone_reach(bool listed, bool on) {
    Q_UNUSED(listed);
    Q_UNUSED(on);
  }
};
