#include "match/Main.h"

#include <QMetaMethod>

#include "board/BoardView.h"
#include "coach/Coach.h"
#include "core/FrameClock.h"
#include "core/log/Log.h"
#include "engine/ColorRect.h"
#include "engine/DragDrop.h"
#include "engine/Viewport.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/AvatarFrame.h"
#include "foundation/uikit/Cursors.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "match/CoachHookup.h"
#include "match/CommandWords.h"
#include "match/DevBar.h"
#include "match/DropActions.h"
#include "match/LaunchFlags.h"
#include "match/MatchPhone.h"
#include "match/MatchScene.h"
#include "match/PhoneDrawerRules.h"
#include "match/Selection.h"
#include "match/StateSource.h"
#include "match/chrome/BattleLog.h"
#include "match/chrome/Crest.h"
#include "match/chrome/DebugBar.h"
#include "match/chrome/Hud.h"
#include "match/chrome/StackInspector.h"
#include "match/input/MatchInput.h"
#include "match/phase/MatchPhases.h"
#include "net/GameClient.h"
#include "net/LiveMatch.h"
#include "panels/ContextPanel.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "state/MatchStateView.h"

Main::Main(QGraphicsItem* parent)
    : Control(parent),
      _scene(std::make_unique<MatchScene>(this)),
      _source(std::make_unique<StateSource>(this)),
      _drops(std::make_unique<DropActions>(this)),
      _selection(std::make_unique<Selection>(this)),
      _dev(std::make_unique<DevBar>(this)),
      _flags(std::make_unique<LaunchFlags>(this)),
      _phone(std::make_unique<MatchPhone>(this, _scene.get())) {
  setObjectName(QStringLiteral("Main"));
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  _scene->make_scene_children();
}

Main::~Main() {
  // The collaborators go before the nodes (members before the base), while a
  // node being freed may still signal (a closing popover, an ending drag):
  // every signal into the screen is cut first. A client handed in outlives
  // the screen.
  QObject::disconnect(&DragDrop::instance(), nullptr, this, nullptr);
  if (client) QObject::disconnect(client, nullptr, this, nullptr);
  for (QObject* child : children()) QObject::disconnect(child, nullptr, this, nullptr);
  QList<QGraphicsItem*> items = childItems();
  while (!items.isEmpty()) {
    QGraphicsItem* item = items.takeLast();
    if (QGraphicsObject* node = item->toGraphicsObject()) QObject::disconnect(node, nullptr, this, nullptr);
    items.append(item->childItems());
  }
}

void Main::entered_scene() {
  if (_built) return;
  build();
}

void Main::build() {
  _built = true;
  // Logging (once per process; later calls change nothing) and the
  // pointer shapes.
  Log::setup();
  if (!Cursors::registered()) Cursors::register_cursors();

  // The page colour and the board's frame.
  _scene->background->set_color(UiTokens::BG_PAGE);
  _scene->water->set_style(UiTokens::frame_style());

  // The offline store.
  _offline = new LocalGameState(this);
  connect(_offline, &LocalGameState::changed, this, [this] { refresh(); });

  // The server client: the shell's, or one of our own.
  if (!client) {
    client = new GameClient(this);
    _dev->own_client = true;
  }

  // The signals of the client, the panels, the chrome and the developer bar.
  connect_parts();
  _scene->debug_bar->set_host_url(GameClient::default_host());
  _scene->debug_bar->set_status(OFFLINE_STATUS);

  // The layers over the board and chrome.
  _scene->make_overlays();
  _scene->hover->state_source = [this] { return bound_state(); };
  _scene->hover->board_source = [this] { return board(); };

  // The board.
  if (BoardView* made = _scene->make_board()) {
    connect(made, &BoardView::card_dropped, this, [this](int lane, const QString& column, const DragPayload& payload) {
      _drops->on_board_card_dropped(lane, column, payload);
    });
    connect(made, &BoardView::stack_activated, this,
            [this](int lane, const QString& column) { _drops->on_stack_activated(lane, column); });
    connect(made, &BoardView::card_selected, this,
            [this](const QString& id, const QString& team) { _selection->on_card_selected(id, team); });
    connect(made, &BoardView::cell_pressed, this,
            [this](int lane, const QString& column, int button) { _selection->on_cell_pressed(lane, column, button); });
    connect(made, &BoardView::reveal_finished, this, [this] {
      if (hooks.reveal_finished) hooks.reveal_finished();
    });
    connect(made, &BoardView::reveal_intro_finished, this, [this] {
      if (hooks.reveal_intro_finished) hooks.reveal_intro_finished();
    });
    connect(made, &BoardView::motion_finished, this, [this] {
      if (hooks.motion_finished) hooks.motion_finished();
    });
  }

  // The phone frame, when the phone layout is in use.
  _phone->build();

  // The layer for cards flying home, handed to the board.
  _scene->make_flight_host();
  if (BoardView* b = board()) b->set_flight_host(_scene->flight_host);

  // The phase flow, its holds and sheets, and the frame tick.
  _phases = new MatchPhases(this);
  _phases->install();

  // Input routing, the connection banner and the timer warnings.
  _input = new MatchInput(this);
  _input->install();  // after the phase flow: it joins the flow's overlays and frame tick
  _phone->install();

  // The phone drawer's rules, once the frame, the phase flow and the input exist.
  _drawer_rules = new PhoneDrawerRules(this);
  _drawer_rules->install();

  // The coach's presentation and buttons, on the flow and the input.
  _coach_hookup = new CoachHookup(this);
  _coach_hookup->install();

  // The fixture; its `changed` runs the first refresh with every node in place.
  _offline->load_fixture(fixture_path);

  // The launch flags.
  _flags->apply();

  // A client the shell hands over already seated: joined, after this call chain.
  if (client && client->is_joined()) {
    FrameClock::instance().defer(this, [this] {
      if (hooks.joined) {
        hooks.joined();
        return;
      }
      debug_bar()->set_game_id(client->game_id());
      refresh();
    });
  }
}

void Main::connect_parts() {
  LiveMatch* c = client;
  // However fast states come, the screen binds the newest once a frame.
  connect(c, &LiveMatch::snapshot_changed, this, [this] { _source->refresh_soon(); });
  connect(c, &LiveMatch::status_changed, this, [this](const QString& text) { set_status(text); });
  connect(c, &LiveMatch::action_failed, this, &Main::report_failure);
  // Commands whose connection died unanswered, told once the seat is back.
  connect(c, &LiveMatch::actions_unconfirmed, this, [this](const QStringList& action_types) {
    const QString message = CommandWords::unconfirmed_text(action_types);
    if (!message.isEmpty()) report_failure(message);
  });
  connect(c, &LiveMatch::joined, this, [this] {
    if (hooks.joined) {
      hooks.joined();
      return;
    }
    debug_bar()->set_game_id(client->game_id());
    refresh();
  });
  connect(c, &LiveMatch::lobby_changed, this, [this] {
    if (hooks.lobby_changed) {
      hooks.lobby_changed();
      return;
    }
    // A lobby record can come before the client knows its game, or go with
    // it: the bar keeps the id it shows (or the one typed into it) then.
    if (!client->game_id().isEmpty()) debug_bar()->set_game_id(client->game_id());
  });
  connect(c, &LiveMatch::rematch_changed, this, [this] {
    if (hooks.rematch_changed) hooks.rematch_changed();
  });
  connect(c, &LiveMatch::reconnect_changed, this, [this] {
    if (hooks.reconnect_changed) hooks.reconnect_changed();
  });
  connect(c, &LiveMatch::reconnect_failed, this, [this](const QString& message) {
    if (hooks.reconnect_failed)
      hooks.reconnect_failed(message);
    else
      go_offline();
  });
  connect(c, &LiveMatch::presence_changed, this, [this] {
    if (hooks.presence_changed) hooks.presence_changed();
  });

  // The hand and the context panel.
  HandPanel* h = hand();
  connect(h, &HandPanel::card_returned, this,
          [this](const QString& team, const QString& id) { _drops->on_card_returned(team, id); });
  connect(h, &HandPanel::card_clicked, this, [this](const QString& type) { _selection->on_hand_card_clicked(type); });
  ContextPanel* ctx = context_panel();
  connect(ctx, &ContextPanel::unit_picked, this,
          [this](const QString& id, const QString& team) { _selection->on_card_selected(id, team); });
  connect(ctx, &ContextPanel::move_pressed, this, [this] { _selection->on_move_requested(); });
  connect(ctx, &ContextPanel::attack_pressed, this, [this] { _selection->on_attack_requested(); });
  connect(ctx, &ContextPanel::defend_pressed, this, [this] { _selection->on_defend_requested(); });
  connect(ctx, &ContextPanel::watch_pressed, this, [this] { _selection->on_watch_requested(); });
  connect(ctx, &ContextPanel::target_picked, this,
          [this](const QString& id, const QString& team) { _selection->on_target_picked(id, team); });

  // The developer bar.
  DebugBar* bar = debug_bar();
  connect(bar, &DebugBar::fill_requested, this,
          [this](int lane, const QString& column, int count) { _dev->on_fill(lane, column, count); });
  connect(bar, &DebugBar::reset_requested, this, [this] { _dev->on_reset(); });
  connect(bar, &DebugBar::live_host_requested, this,
          [this](const QString& host, bool wait) { _dev->on_host(host, wait); });
  connect(bar, &DebugBar::live_join_requested, this,
          [this](const QString& host, const QString& id) { _dev->on_join(host, id); });
  connect(bar, &DebugBar::live_disconnect_requested, this, [this] { _dev->on_disconnect(); });
  connect(bar, &DebugBar::ready_requested, this, [this] { request_ready(); });

  // The top bar, with the player banner and the opponent's avatar; the crest.
  Hud* bar_top = hud();
  bar_top->attach_banner(ctx->banner());
  bar_top->attach_opponent(opponent_avatar());
  connect(bar_top, &Hud::primary_pressed, this, [this] { primary_action(); });
  connect(bar_top, &Hud::pass_pressed, this, [this] { request_pass(); });
  connect(bar_top, &Hud::resign_confirm_requested, this, [this] {
    if (hooks.resign_confirm_requested) hooks.resign_confirm_requested();
  });
  connect(bar_top, &Hud::resign_pressed, this, [this] {
    if (hooks.resign_pressed) hooks.resign_pressed();
  });
  connect(crest(), &Crest::menu_requested, this, [this] {
    if (hooks.menu_requested) hooks.menu_requested();
  });

  // The stack popover.
  StackInspector* pop = stack_inspector();
  connect(pop, &StackInspector::card_selected, this,
          [this](const QString& id, const QString& team) { _selection->on_card_selected(id, team); });
  connect(pop, &StackInspector::dismissed, this, [this] { _drops->on_inspector_dismissed(); });
  pop->set_anchor_source([this] { return _drops->crowd_anchor(); });

  // The long press and the battle log.
  auto* press = new LongPress(this);
  press->setObjectName(LONG_PRESS);
  _scene->long_press = press;
  connect(press, &LongPress::began, this, [this](const QPointF& at) {
    if (hooks.long_press_began) hooks.long_press_began(at);
  });
  connect(press, &LongPress::fired, this, [this](const QPointF& at) {
    if (hooks.long_press_fired) hooks.long_press_fired(at);
  });
  BattleLog* log = battle_log();
  connect(log, &BattleLog::cells_lit, this, [this](const QList<CellView>& cells) {
    if (hooks.cells_lit)
      hooks.cells_lit(cells);
    else if (BoardView* b = board())
      b->set_log_cells(cells);
  });
  connect(log, &BattleLog::discard_pressed, this, [this] {
    if (hooks.discard_pressed) hooks.discard_pressed();
  });

  // Drags of units and hand cards, wherever they start.
  connect(&DragDrop::instance(), &DragDrop::drag_started, this,
          [this](const QVariant& payload) { _selection->on_drag_started(DragPayload::of(payload)); });
  connect(&DragDrop::instance(), &DragDrop::drag_ended, this, [this](bool) { _selection->on_drag_ended(); });
}

// --- The scene ---------------------------------------------------------------

bool Main::built() const { return _built; }
Control* Main::layout() const { return _scene->layout; }
Control* Main::background() const { return _scene->background; }
PanelContainer* Main::water() const { return _scene->water; }
Control* Main::board_slot() const { return _scene->board_slot; }
BoardView* Main::board() const { return _scene->board.data(); }
Hud* Main::hud() const { return _scene->hud; }
ContextPanel* Main::context_panel() const { return _scene->context; }
HandPanel* Main::hand() const { return _scene->context->hand(); }
BattleLog* Main::battle_log() const { return _scene->battle_log; }
Control* Main::debug_drawer() const { return _scene->debug_drawer; }
DebugBar* Main::debug_bar() const { return _scene->debug_bar; }
StackInspector* Main::stack_inspector() const { return _scene->inspector; }
Notifications* Main::notifications() const { return _scene->notifications; }
Crest* Main::crest() const { return _scene->crest; }
AvatarFrame* Main::opponent_avatar() const { return _scene->opponent_avatar; }
LongPress* Main::long_press() const { return _scene->long_press; }
Control* Main::reveal_catcher() const { return _scene->reveal_catcher; }
Control* Main::board_grey() const { return _scene->board_grey; }
HoverCard* Main::hover() const { return _scene->hover; }
Coach* Main::coach() const { return _scene->coach.data(); }
Control* Main::connection_banner() const { return _scene->connection_banner; }
Control* Main::flight_host() const { return _scene->flight_host; }
MobileShell* Main::mobile_shell() const { return _phone->shell(); }
MobileInfoSheet* Main::info_sheet() const { return _phone->info_sheet(); }
bool Main::is_mobile() const { return UiTokens::is_mobile_game(); }

// The screen's own height stands for the phone frame's, which fills it.
static double phone_height(const Main* screen) {
  const double height = screen->size().height();
  if (height <= 0) return 0.0;
  if (screen->is_mobile()) return height;
  const Viewport* window = Viewport::of(screen);
  return UiTokens::is_phone(screen->size(), window ? window->height() : height) ? height : 0.0;
}

double Main::panel_margin() const { return PANEL_MARGIN_MOCK * phone_height(this) / PHONE_MOCK_HEIGHT; }

double Main::panel_scale() const {
  return phone_height(this) / PHONE_MOCK_HEIGHT * PANEL_TOUCH_MOCK / PANEL_DESKTOP_HEIGHT;
}

// --- State -------------------------------------------------------------------

LocalGameState* Main::offline_store() const { return _offline; }
bool Main::match_left_heard() const { return isSignalConnected(QMetaMethod::fromSignal(&Main::match_left)); }
bool Main::title_requested_heard() const { return isSignalConnected(QMetaMethod::fromSignal(&Main::title_requested)); }

bool Main::live_seat() const { return _source->live_seat(); }
bool Main::joined() const { return _source->joined(); }
MatchStateView Main::bound_state() const { return _source->bound_state(); }
QString Main::viewer_team() const { return _source->viewer_team(); }
void Main::refresh() { _source->refresh(); }
QString Main::motion_key() const { return _source->motion_key(); }

// --- Commands ----------------------------------------------------------------

void Main::primary_action() {
  if (bound_state().phase() == MatchStateView::BATTLE)
    request_end_turn();
  else
    request_ready();
}

void Main::request_ready() { _selection->request_ready(); }
void Main::request_end_turn() { _selection->request_end_turn(); }
void Main::request_pass() { _selection->request_pass(); }

void Main::send_action(const QString& action_type, const QVariantMap& action_data) {
  if (client) client->send_action(action_type, action_data);
}

void Main::set_status(const QString& text) {
  if (debug_bar()) debug_bar()->set_status(text);
}

void Main::toast(const QString& message) {
  if (notifications()) notifications()->push_toast(message);
}

void Main::report_failure(const QString& message) {
  if (hooks.action_failed)
    hooks.action_failed(message);
  else
    toast(message);
}

void Main::go_offline() {
  if (hooks.go_offline) {
    hooks.go_offline();
    return;
  }
  if (client) client->disconnect_live();
  set_status(OFFLINE_STATUS);
  refresh();
}

QString Main::go_back() { return hooks.go_back ? hooks.go_back() : QString(); }

bool Main::connection_blocks() const { return _input && _input->connection_blocks(); }

void Main::preview_connection(const QString& mode, double seconds, const QString& player_name) {
  connection_preview = ConnectionPreview{mode, seconds, player_name};
  if (_input) _input->sync_frame();
}

void Main::preview_timer(double seconds, double reveal) {
  if (_input) _input->preview_timer(seconds, reveal);
}

void Main::preview_timer_dismissed() {
  if (_input) _input->preview_timer_dismissed();
}

bool Main::coach_active() const {
  const Coach* c = coach();
  return c && c->active();
}

bool Main::coach_click_only() const {
  const Coach* c = coach();
  return c && c->click_only();
}
