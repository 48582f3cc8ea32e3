#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "foundation/uikit/Durations.h"
#include "panels/CardsTable.h"
#include "panels/DiscardPanel.h"
#include "panels/MenuPanel.h"

class Control;
class PhaseHost;
class Timer;

// The parchment overlays of a match, one at a time on the screen's
// notification layer: the resign confirm, the discard pile, the cards table,
// the in-match menu and the quit and skip-tutorial confirms; plus the resign
// and quit flows two of them start. The settings modal and the suggestion
// form are layers of other screens, opened through the host.
//
//   overlays->open_menu();           // the crest
//   overlays->close_for_phase();     // entering round end or game over
class MatchOverlays : public QObject {
  Q_OBJECT
public:
  static constexpr double SKIP_CONFIRM_WIDTH = 720.0;
  static inline const QString RESIGN_NEEDS_LIVE = QStringLiteral("Resign needs a live game");

  MatchOverlays(PhaseHost* host, QObject* parent = nullptr);

  void set_reveal_playing(std::function<bool()> playing) { _reveal_playing = std::move(playing); }
  // Run instead of ending the program when a quit finishes.
  std::function<void()> quit_hook;

  bool open_menu();
  bool open_crest_menu() { return open_menu(); }
  void close_menu();
  bool menu_open() const { return alive(_menu_id); }
  // Open and the item the layer shows now (not waiting behind another).
  bool menu_shown() const { return shown(_menu_id); }
  MenuPanel* menu_panel() const { return _menu_panel; }
  bool menu_blocked() const;

  void open_discard();
  void close_discard();
  bool discard_open() const { return alive(_discard_id); }
  DiscardPanel* discard_panel() const { return discard_open() ? _discard_panel.data() : nullptr; }
  void open_cards_table();
  void close_cards_table();
  bool cards_table_open() const { return alive(_cards_id); }
  bool cards_table_shown() const { return shown(_cards_id); }

  void open_resign_confirm();
  void close_resign_confirm();
  bool resign_confirm_open() const { return alive(_resign_confirm_id); }
  void open_quit_confirm();
  void close_quit_confirm();
  bool quit_confirm_open() const { return alive(_quit_confirm_id); }
  void open_skip_confirm();
  void close_skip_confirm();
  bool skip_confirm_open() const { return alive(_skip_confirm_id); }
  bool confirm_open() const { return resign_confirm_open() || quit_confirm_open() || skip_confirm_open(); }

  // Settings and suggestions opened from the menu come back to it when closed.
  void on_settings_closed();
  void on_suggestions_closed(bool sent);

  bool quitting() const { return _quitting; }

  // Entering round end or game over closes every overlay but the layers.
  void close_for_phase();
  // Going offline closes the three confirms.
  void close_confirms();
  // Every refresh: the open discard pile and the menu's resign button follow the state.
  void refresh_open();

  // The top bar's resign (raised once the resign confirm is confirmed).
  void resign();
  void on_action_acked(const QString& action_type, bool ok);

  int resign_count = 0;
  int quit_count = 0;

private:
  // The item is still on the layer (another part may have dismissed it).
  bool alive(int id) const;
  bool shown(int id) const;
  bool panel_showing() const;
  bool prepare_open();
  int push_confirm(Control* content, double width);
  void dismiss(int& id);
  QString other_name() const;
  void confirm_quit();
  void finish_quit();
  bool reveal_playing() const { return _reveal_playing && _reveal_playing(); }

  PhaseHost* _host;
  std::function<bool()> _reveal_playing;
  int _resign_confirm_id = -1;
  int _discard_id = -1;
  int _cards_id = -1;
  int _menu_id = -1;
  int _quit_confirm_id = -1;
  int _skip_confirm_id = -1;
  QPointer<DiscardPanel> _discard_panel;
  QPointer<CardsTable> _cards_panel;
  QPointer<MenuPanel> _menu_panel;
  bool _settings_from_menu = false;
  bool _suggestion_from_menu = false;
  bool _quit_resigns = false;
  bool _quitting = false;
  bool _quit_done = false;
  bool _awaiting_resign_ack = false;
  QPointer<Timer> _quit_timer;
};
