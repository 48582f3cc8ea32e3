/*
 * Lets input-routing tests run without a real screen: a test fills in the public fields, passes
 * the struct as an InputHost, then compares the logs and the flags left behind. The query methods
 * are const and read those fields, and many operations change the same fields, so a later query
 * within one key press already sees the change. Only shown_state and select_card look at the state
 * map, and they read it afresh on each call, so a test may replace it between inputs.
 */
#pragma once

#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "core/Rec.h"
#include "match/input/InputHost.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"

// The match screen as the input routing sees it, as plain flags. Every
// operation the routing starts is written to `calls`; the flags follow, so a
// second key sees what the first one left. A pick with a move armed follows
// the screen's own pick rule: a unit standing on one of the moving unit's
// cells becomes a move order (written to `sent`).
struct FakeInputHost : InputHost {
  QVariantMap state;
  QString viewer = QStringLiteral("blue");
  // Entries stand in call order and some carry a suffix, such as "select:" with the card id or
  // "reach:on", so a test has to match the exact text.
  QStringList calls;
  QStringList sent;

  bool blocks = false, falling = false, form = false, game_over = false;
  bool discard = false, cards = false, menu = false, confirm = false, panel = false, round_end = false;
  // Handed out only while the matching flag is set, so a test can fill these in once and open or
  // close the sheets by flag alone.
  QRectF discard_sheet, cards_sheet, menu_sheet;
  bool reveal = false, popover = false;
  bool coach = false, coach_next = false, coach_back = false;
  bool unit_panel = false, target_list = false;
  bool primary_armed = false, placing = false, attack = false;
  // An empty move_card means no move is armed; otherwise it holds the id of the moving unit.
  // Clearing the selection empties selected but leaves selected_team as it was.
  QString move_card, selected, selected_team;
  bool board_reach = false, hand_dragging = false;

  MatchStateView shown_state() const override { return MatchStateView(state); }
  QString viewer_team() const override { return viewer; }
  bool connection_blocks() const override { return blocks; }
  bool fall_holding() const override { return falling; }
  bool form_open() const override { return form; }
  bool game_over_open() const override { return game_over; }

  bool discard_open() const override { return discard; }
  // A closed sheet gives an empty rectangle, which contains no point, so a press cannot count as
  // inside it.
  QRectF discard_rect() const override { return discard ? discard_sheet : QRectF(); }
  void close_discard() override { discard = false, calls << "close_discard"; }
  bool cards_open() const override { return cards; }
  QRectF cards_rect() const override { return cards ? cards_sheet : QRectF(); }
  void close_cards() override { cards = false, calls << "close_cards"; }
  bool menu_open() const override { return menu; }
  QRectF menu_rect() const override { return menu ? menu_sheet : QRectF(); }
  void close_menu() override { menu = false, calls << "close_menu"; }
  bool open_menu() override {
    calls << "open_menu";
    menu = true;
    return true;
  }
  bool confirm_open() const override { return confirm; }
  void close_confirms() override { confirm = false, calls << "close_confirms"; }
  // Setting round_end alone makes both this and round_end_shown true, so a test need not set panel
  // as well.
  bool panel_shown() const override { return panel || round_end; }
  bool round_end_shown() const override { return round_end; }
  // The flag stays set, so the panel still counts as shown afterwards and a second acknowledgement
  // is logged too.
  void acknowledge_round_end() override { calls << "acknowledge_round_end"; }

  bool reveal_playing() const override { return reveal; }
  void skip_reveal() override { reveal = false, calls << "skip_reveal"; }
  bool popover_open() const override { return popover; }
  void close_popover() override { popover = false, calls << "close_popover"; }

  bool coach_shown() const override { return coach; }
  // The result says whether there was anything to collapse. A second call returns false and logs
  // nothing, which lets the same key fall through to the next thing it could close.
  bool coach_collapse() override {
    if (!coach) return false;
    coach = false;
    calls << "coach_collapse";
    return true;
  }
  bool coach_can_press_next() const override { return coach_next; }
  void coach_press_next() override { calls << "coach_press_next"; }
  // Unlike coach_collapse this leaves its flag alone, so repeated presses go on succeeding until
  // the test clears coach_back.
  bool coach_press_back() override {
    if (coach_back) calls << "coach_press_back";
    return coach_back;
  }

  void toggle_developer_drawer() override { calls << "toggle_developer_drawer"; }
  void press_primary() override { calls << "press_primary"; }

  bool unit_panel_shown() const override { return unit_panel; }
  bool target_list_shown() const override { return target_list; }
  void request_move() override { calls << "request_move"; }
  void request_attack() override { calls << "request_attack"; }
  void request_defend() override { calls << "request_defend"; }
  void request_watch() override { calls << "request_watch"; }

  bool disarm_primary() override {
    if (!primary_armed) return false;
    primary_armed = false;
    calls << "disarm_primary";
    return true;
  }
  bool placement_armed() const override { return placing; }
  void clear_placement() override { placing = false, calls << "clear_placement"; }
  bool move_armed() const override { return !move_card.isEmpty(); }
  void clear_move() override { move_card.clear(), calls << "clear_move"; }
  bool attacking() const override { return attack; }
  void end_attack(bool announce) override {
    attack = false;
    // The parentheses are needed because << binds tighter than ?:, and without them the bool would
    // be what is streamed.
    calls << (announce ? "end_attack:Attack cancelled" : "end_attack");
  }
  QString selected_card_id() const override { return selected; }
  void clear_selection() override { selected.clear(), calls << "clear_selection"; }
  void select_card(const QString& card_id, const QString& team) override {
    // Logged before the move rule is applied, so a pick that turns into a move order leaves a
    // "select:" entry as well.
    calls << "select:" + card_id;
    const MatchStateView view(state);
    if (!move_card.isEmpty()) {
      const CardView mover = view.card(move_card);
      const CardView picked = view.card(card_id);
      for (const QVariant& m : Rec::list(mover.record(), "legal_moves")) {
        const QVariantMap cell = Rec::map(m);
        if (Rec::whole(cell, "lane", -1) == picked.lane() && Rec::text(cell, "column") == picked.column()) {
          // Only the action name is kept, not the target cell. Returning here leaves selected and
          // selected_team untouched, so the picked unit does not become the selection.
          sent << "move_card";
          move_card.clear();
          return;
        }
      }
      // Picking the moving unit itself keeps the move armed. Any other pick off its cells disarms
      // it without a "clear_move" entry, and in both cases the card is then selected.
      if (card_id != move_card) move_card.clear();
    }
    selected = card_id;
    selected_team = team;
  }

  bool board_reach_on() const override { return board_reach; }
  void set_board_reach(bool on) override {
    board_reach = on;
    calls << (on ? "reach:on" : "reach:off");
  }
  void hide_hover() override { calls << "hide_hover"; }
  // Not written to calls; a test reads hand_dragging instead.
  void set_hand_dragging(bool on) override { hand_dragging = on; }
  void refresh_placement_highlight() override { calls << "placement_highlight"; }
};
