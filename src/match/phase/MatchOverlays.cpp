/*
 * Opens and closes the match screen's menu, confirms, discard pile and cards table as panels on
 * the host's notification layer, and carries out resigning and quitting. Each overlay is known by
 * the id the layer returned, with a negative id meaning none. The confirms and the two tables go
 * through prepare_open before they are pushed, while the menu makes its own checks. Choices in the
 * menu close it first and then open the next overlay or call the host. Quitting may first send a
 * resignation and wait a limited time for its answer.
 */
#include "match/phase/MatchOverlays.h"

#include <QCoreApplication>

#include "core/Timer.h"
#include "core/log/Log.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Durations.h"
#include "foundation/uikit/UiTokens.h"
#include "match/phase/PhaseHost.h"
#include "panels/CardsTable.h"
#include "panels/DiscardPanel.h"
#include "panels/MenuPanel.h"
#include "panels/PlayerBanner.h"
#include "panels/ResignPanel.h"
#include "state/Team.h"

namespace {
const Log::Named& game_log() {
  static const Log::Named log = Log::named(QStringLiteral("game"));
  return log;
}
}  // namespace

MatchOverlays::MatchOverlays(PhaseHost* host, QObject* parent) : QObject(parent), _host(host) {}

QString MatchOverlays::other_name() const {
  const QString other = Team::other(_host->viewer_team());
  return PlayerBanner::name_of(_host->shown_state(), other);
}

// True for a panel on show or still queued in the layer, whereas shown() accepts just the one on
// show. A panel the layer has dropped fails both, even if its id is still stored here.
bool MatchOverlays::alive(int id) const {
  Notifications* layer = _host->layer();
  return id >= 0 && layer && (layer->current_id() == id || layer->waiting_ids().contains(id));
}

bool MatchOverlays::shown(int id) const {
  Notifications* layer = _host->layer();
  return id >= 0 && layer && layer->current_id() == id;
}

bool MatchOverlays::panel_showing() const {
  Notifications* layer = _host->layer();
  return layer && layer->current_kind() == QLatin1String("panel");
}

// Clears the way for a new panel: refuses if one is already showing, and dismisses a ribbon or
// toast that would otherwise hold the current place. A true result also tells the caller that the
// layer exists.
bool MatchOverlays::prepare_open() {
  Notifications* layer = _host->layer();
  if (!layer || panel_showing()) return false;
  _host->close_stack_inspector();
  const QString kind = layer->current_kind();
  if (kind == QLatin1String("ribbon") || kind == QLatin1String("toast")) layer->dismiss(layer->current_id());
  return true;
}

// Uses the layer without a null check, so it may be called only after prepare_open has returned
// true.
int MatchOverlays::push_confirm(Control* content, double width) {
  return _host->layer()->push_panel(content, width,
                                    {.header_color = Ribbon::TEAL,
                                     .header_height = Ribbon::HEIGHT_HEADER,
                                     .scrim_alpha = UiTokens::SCRIM_ROUND,
                                     .top = ResignPanel::TOP,
                                     .padding = ResignPanel::PADDING});
}

// Takes the stored id by reference and resets it before calling the layer, so a nested or repeated
// close finds -1 and does nothing.
void MatchOverlays::dismiss(int& id) {
  if (id < 0) return;
  const int was = id;
  id = -1;
  if (Notifications* layer = _host->layer()) layer->dismiss(was);
}

// ---- Confirms ------------------------------------------------------------------------

void MatchOverlays::open_resign_confirm() {
  if (confirm_open() || menu_open() || _quitting || _host->settings_layer_open() || _host->suggestion_layer_open())
    return;
  if (!prepare_open()) return;
  auto* ask = new ResignPanel();
  ask->bind_viewer(_host->viewer_team(), other_name());
  connect(ask, &ResignPanel::keep_pressed, this, &MatchOverlays::close_resign_confirm);
  connect(ask, &ResignPanel::resign_pressed, this, [this] {
    // Ignores a press that arrives once the confirm is closed, so one confirm cannot resign twice.
    if (!resign_confirm_open()) return;
    close_resign_confirm();
    _host->confirm_resign();
  });
  _resign_confirm_id = push_confirm(ask, ResignPanel::WIDTH);
}

void MatchOverlays::close_resign_confirm() { dismiss(_resign_confirm_id); }

void MatchOverlays::open_quit_confirm() {
  if (confirm_open() || menu_open() || _quitting || _host->settings_layer_open() || _host->suggestion_layer_open())
    return;
  if (!prepare_open()) return;
  // Remembered at opening so that the choice made in confirm_quit matches the text the player
  // read, even if resigning becomes enabled or disabled meanwhile.
  _quit_resigns = _host->resign_enabled();
  auto* ask = new ResignPanel();
  ask->set_copy(_quit_resigns ? ResignPanel::quit_resigning_copy(other_name()) : ResignPanel::quit_copy());
  connect(ask, &ResignPanel::keep_pressed, this, &MatchOverlays::close_quit_confirm);
  connect(ask, &ResignPanel::resign_pressed, this, &MatchOverlays::confirm_quit);
  _quit_confirm_id = push_confirm(ask, ResignPanel::WIDTH);
}

void MatchOverlays::close_quit_confirm() { dismiss(_quit_confirm_id); }

void MatchOverlays::open_skip_confirm() {
  if (confirm_open() || menu_open() || _quitting || _host->settings_layer_open() || _host->suggestion_layer_open())
    return;
  if (!prepare_open()) return;
  auto* ask = new ResignPanel();
  ask->set_copy(ResignPanel::skip_match_copy());
  // Unlike the other confirms, keeping on playing is reported to the host as well, after the
  // confirm has closed.
  connect(ask, &ResignPanel::keep_pressed, this, [this] {
    close_skip_confirm();
    _host->skip_keep_playing();
  });
  connect(ask, &ResignPanel::resign_pressed, this, [this] {
    if (!skip_confirm_open()) return;
    close_skip_confirm();
    _host->skip_leave();
  });
  _skip_confirm_id = push_confirm(ask, SKIP_CONFIRM_WIDTH);
}

void MatchOverlays::close_skip_confirm() { dismiss(_skip_confirm_id); }

void MatchOverlays::close_confirms() {
  close_resign_confirm();
  close_quit_confirm();
  close_skip_confirm();
}

// ---- Discard pile and cards table -----------------------------------------------------

void MatchOverlays::open_discard() {
  if (discard_open() || confirm_open() || menu_open() || _host->settings_layer_open() || _host->suggestion_layer_open())
    return;
  if (!prepare_open()) return;
  auto* pile = new DiscardPanel();
  pile->bind_state(_host->shown_state(), _host->viewer_team());
  connect(pile, &DiscardPanel::close_pressed, this, &MatchOverlays::close_discard);
  // Kept beside the id so that refresh_open can bind newer state to the open pile.
  _discard_panel = pile;
  _discard_id = _host->layer()->push_panel(pile, DiscardPanel::WIDTH,
                                           {.header_text = QStringLiteral("Discard pile"),
                                            .header_color = Ribbon::TEAL,
                                            .header_height = Ribbon::HEIGHT_HEADER,
                                            .scrim_alpha = UiTokens::SCRIM_ROUND,
                                            .top = DiscardPanel::TOP});
}

void MatchOverlays::close_discard() {
  // Cleared before the dismissal, so a refresh cannot bind state to a panel that is on its way
  // out.
  _discard_panel = nullptr;
  dismiss(_discard_id);
}

void MatchOverlays::open_cards_table() {
  if (cards_table_open() || confirm_open() || menu_open() || _host->settings_layer_open() ||
      _host->suggestion_layer_open())
    return;
  if (!prepare_open()) return;
  auto* table = new CardsTable();
  // The table is given just the team, not the match state, and refresh_open leaves it alone.
  table->set_team(_host->viewer_team());
  connect(table, &CardsTable::close_pressed, this, &MatchOverlays::close_cards_table);
  _cards_panel = table;
  _cards_id = _host->layer()->push_panel(table, CardsTable::WIDTH,
                                         {.header_text = QStringLiteral("Cards"),
                                          .header_color = Ribbon::TEAL,
                                          .header_height = Ribbon::HEIGHT_HEADER,
                                          .scrim_alpha = UiTokens::SCRIM_ROUND,
                                          .top = CardsTable::TOP});
}

void MatchOverlays::close_cards_table() {
  _cards_panel = nullptr;
  dismiss(_cards_id);
}

// ---- Menu ------------------------------------------------------------------------------

bool MatchOverlays::menu_blocked() const {
  // panel_showing() also catches panels that were pushed by other code, such as a game-over sheet
  // on the same layer.
  return menu_open() || _host->settings_layer_open() || _host->suggestion_layer_open() || confirm_open() ||
         discard_open() || panel_showing() || reveal_playing() || _quitting;
}

bool MatchOverlays::open_menu() {
  if (menu_blocked()) return false;
  Notifications* layer = _host->layer();
  // Still needed after menu_blocked: without a layer panel_showing() is false, so that check alone
  // would let the call through.
  if (!layer) return false;
  _host->disarm_primary();
  _host->close_stack_inspector();
  _host->hide_hover();
  const QString kind = layer->current_kind();
  if (kind == QLatin1String("ribbon") || kind == QLatin1String("toast")) layer->dismiss(layer->current_id());

  auto* menu = new MenuPanel();
  const bool mobile = _host->is_mobile();
  menu->set_tutorial(mobile && _host->coach_active());
  menu->set_compact(mobile);
  connect(menu, &MenuPanel::resume_pressed, this, [this] {
    if (menu_open()) close_menu();
  });
  connect(menu, &MenuPanel::skip_pressed, this, [this] {
    if (!menu_open()) return;
    // The menu has to close first, because open_skip_confirm refuses while menu_open() holds. The
    // quit button follows the same order.
    close_menu();
    open_skip_confirm();
  });
  connect(menu, &MenuPanel::settings_pressed, this, [this] {
    if (!menu_open()) return;
    close_menu();
    // Stores whether the host really opened the settings, so that on_settings_closed returns to
    // the menu only if they were reached from it.
    if (!confirm_open() && !_host->suggestion_layer_open()) _settings_from_menu = _host->open_settings_layer(QString());
  });
  connect(menu, &MenuPanel::suggest_pressed, this, [this] {
    if (!menu_open()) return;
    close_menu();
    if (!confirm_open() && !_host->settings_layer_open() && !_quitting)
      _suggestion_from_menu = _host->open_suggestion_layer();
  });
  connect(menu, &MenuPanel::resign_pressed, this, [this] {
    // Asked again at the press, since resigning may have been disabled after the button was last
    // updated.
    if (!menu_open() || !_host->resign_enabled()) return;
    close_menu();
    _host->request_resign();
  });
  connect(menu, &MenuPanel::quit_pressed, this, [this] {
    if (!menu_open()) return;
    close_menu();
    open_quit_confirm();
  });
  // Sets the button's first state; refresh_open repeats this call while the menu is open.
  menu->set_resign_enabled(_host->resign_enabled(), _host->resign_disabled_reason());
  game_log().info(QStringLiteral("Showing the menu"), {{QStringLiteral("event"), QStringLiteral("panel_shown")},
                                                       {QStringLiteral("panel"), QStringLiteral("menu")}});
  _menu_panel = menu;
  const auto padding = mobile ? MenuPanel::PADDING_COMPACT : MenuPanel::PADDING;
  _menu_id = layer->push_panel(menu, MenuPanel::WIDTH,
                               {.header_text = MenuPanel::TITLE,
                                .header_color = Ribbon::TEAL,
                                .header_height = Ribbon::HEIGHT_HEADER,
                                .scrim_alpha = UiTokens::SCRIM_ROUND,
                                .padding = {padding[0], padding[1], padding[2], padding[3]}});
  return true;
}

void MatchOverlays::close_menu() {
  _menu_panel = nullptr;
  dismiss(_menu_id);
}

void MatchOverlays::on_settings_closed() {
  if (!_settings_from_menu) return;
  // Cleared before the menu opens again, so closing settings that were later opened from elsewhere
  // does not bring the menu back.
  _settings_from_menu = false;
  open_menu();
}

void MatchOverlays::on_suggestions_closed(bool sent) {
  // Returns to the menu only if the player backed out; after a sent suggestion the match is shown
  // again. The flag is cleared in both cases.
  const bool back = _suggestion_from_menu && !sent;
  _suggestion_from_menu = false;
  if (back) open_menu();
}

// ---- Phase and refresh upkeep ------------------------------------------------------

void MatchOverlays::close_for_phase() {
  // Can be called on any phase change, as closing an overlay that is not open has no effect.
  close_resign_confirm();
  close_discard();
  close_menu();
  close_quit_confirm();
  close_cards_table();
  close_skip_confirm();
}

void MatchOverlays::refresh_open() {
  if (discard_open() && _discard_panel) _discard_panel->bind_state(_host->shown_state(), _host->viewer_team());
  if (menu_open() && _menu_panel)
    _menu_panel->set_resign_enabled(_host->resign_enabled(), _host->resign_disabled_reason());
}

// ---- Resign and quit -------------------------------------------------------------------

void MatchOverlays::resign() {
  // Without a live seat nothing is sent or counted, and the player gets a status text instead.
  if (!_host->live_seat()) {
    _host->set_status(RESIGN_NEEDS_LIVE);
    return;
  }
  ++resign_count;
  // The server ends the match and the game-over sheet says so ("Defeat"); it
  // stays until the player leaves it with its own buttons. Leaving the game
  // here instead would drop the seat under the sheet and hurry the player
  // off to the title before they could read it.
  _host->send_action(QStringLiteral("resign"));
}

void MatchOverlays::confirm_quit() {
  if (!quit_confirm_open()) return;
  // Both conditions must hold: if the confirm offered to resign but the seat is no longer live at
  // the press, the game quits at once and sends nothing.
  const bool resigning = _quit_resigns && _host->live_seat();
  close_quit_confirm();
  // Set before either path goes on, so the menu and the confirms refuse to open while the answer
  // is awaited.
  _quitting = true;
  if (!resigning) {
    finish_quit();
    return;
  }
  ++resign_count;
  _awaiting_resign_ack = true;
  if (!_quit_timer) _quit_timer = new Timer(this);
  // The timer is reused, so an earlier connection is dropped first; otherwise one timeout would
  // call finish_quit more than once.
  _quit_timer->disconnect(this);
  connect(_quit_timer, &Timer::timeout, this, &MatchOverlays::finish_quit);
  // The flag and the timer are both set before the action is sent. An answer that comes at once is
  // then recognised, and if none comes the timeout still ends the wait.
  _quit_timer->start(Durations::QUIT_ACK);
  _host->send_action(QStringLiteral("resign"));
}

void MatchOverlays::on_action_acked(const QString& action_type, bool ok) {
  // A refused resignation ends the wait too: the player has chosen to quit, and the answer only
  // decides when.
  Q_UNUSED(ok);
  if (_awaiting_resign_ack && action_type == QLatin1String("resign")) finish_quit();
}

void MatchOverlays::finish_quit() {
  // The answer and the timeout can both lead here; the first to arrive quits and the other
  // returns.
  if (_quit_done) return;
  _quit_done = true;
  _awaiting_resign_ack = false;
  if (_quit_timer) _quit_timer->stop();
  ++quit_count;
  game_log().info(QStringLiteral("Quitting"), {{QStringLiteral("event"), QStringLiteral("quit")}});
  // A hook, if set, replaces the application's exit, so the counters and flags above are updated
  // in both cases.
  if (quit_hook)
    quit_hook();
  else
    QCoreApplication::quit();
}
