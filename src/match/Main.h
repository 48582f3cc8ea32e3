#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "engine/Control.h"
#include "foundation/uikit/Durations.h"
#include "match/MatchSettings.h"
#include "match/input/ConnectionPreview.h"
#include "state/LocalGameState.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

class AvatarFrame;
class BattleLog;
class BoardView;
class Coach;
class CoachHookup;
class ColorRect;
class ContextPanel;
class Crest;
class DebugBar;
class DevBar;
class DropActions;
class HandPanel;
class HoverCard;
class Hud;
class LaunchFlags;
class LiveMatch;
class LongPress;
class MatchInput;
class MatchPhases;
class MatchPhone;
class MatchScene;
class MobileInfoSheet;
class MobileShell;
class Notifications;
class PanelContainer;
class PhoneDrawerRules;
class Selection;
class StackInspector;
class StateSource;

// The match screen: the controller of one match. It builds the board, the
// panels and the chrome into one scene when it enters the tree, chooses the
// state to show (the live snapshot while the player holds a seat, else the
// offline store), refreshes every part of the screen from it, turns drops and
// presses into actions for the server (or edits of the offline store), runs
// the selection and the unit commands, and carries the developer bar.
//
// The shell (or main.cpp, or a test) makes it, sets `client` and `live_flags`,
// connects the three signals and adds it to a viewport:
//
//   auto* screen = new Main;
//   screen->client = client;          // none: the screen makes its own
//   screen->live_flags = false;
//   connect(screen, &Main::match_left, shell, &App::show_title);
//   view.root()->add_child(screen);   // builds the scene
//
// Main itself is only the public surface; each concern lives in its own
// collaborator, which Main owns and wires:
//   MatchScene   the scene, its node names and stacking order (MatchScene.cpp)
//   StateSource  which state is shown, the viewer's side, the refresh, music
//   DropActions  drops, the request record, actions, the stack popover
//   Selection    the selection, the armed modes and the unit commands
//   DevBar       the developer bar's requests (the bar is DebugBar)
//   LaunchFlags  the command-line flags of a live start
// Parts of the screen built elsewhere (holds, overlays, phase flow, input
// routing, the connection banner, the phone frame, the coach) plug into the
// refresh and the handlers through `hooks`.
//
// Node names under the screen are a contract (the coach and the tests find
// nodes by path): "Background", "Layout" with "BoardFrame/Aspect/Water/
// BoardSlot/BoardTerraces", "Hud", "Bottom/Row/ContextPanel" (with
// "Column/Hand") and "Bottom/Row/BattleLog"; "DebugDrawer/DebugBar",
// "StackInspector", "Notifications", "Crest", "OpponentAvatar", and the
// layers the build adds: "LongPress" (an object, not drawn), "RevealCatcher",
// "BoardGrey", "Hover", "Coach", "ConnectionBanner", "FlightHost", and on
// phones "MobileShell" and "InfoSheet".
class Main : public Control {
  Q_OBJECT
public:
  // --- Constants ---------------------------------------------------------------
  static constexpr int REVEAL_SANDBOX_SEED = 1;
  static constexpr double QUIT_ACK_SECONDS = Durations::QUIT_ACK;
  static constexpr int ROUND_END_MS = Durations::ms(Durations::ROUND_END);
  static constexpr double FALL_HOLD_MAX = Durations::FALL_HOLD_MAX;
  static constexpr int BESIDE_Z = 4;
  static constexpr double SKIP_CONFIRM_WIDTH = 720.0;
  static constexpr int SETTINGS_Z = 100;
  // The phone mock-up the forms are measured in: 430 high, 16 of margin
  // around the settings box, and a 52-high desktop control shown 44 high.
  static constexpr double PHONE_MOCK_HEIGHT = 430.0;
  static constexpr double PANEL_MARGIN_MOCK = 16.0;
  static constexpr double PANEL_TOUCH_MOCK = 44.0;
  static constexpr double PANEL_DESKTOP_HEIGHT = 52.0;
  // The board's node name (the root of the board the build makes).
  static inline const QString BOARD_SCENE = QStringLiteral("BoardTerraces");
  // The grey layer's picture effect and its one parameter.
  static inline const QString BOARD_GREY_SHADER = QStringLiteral("shaders/board_grey");
  static inline const QString BOARD_GREY_PARAMETER = QStringLiteral("amount");
  static inline const QString OFFLINE_STATUS = QStringLiteral("Offline fixture");

  // Node names.
  static inline const QString BACKGROUND = QStringLiteral("Background");
  static inline const QString LAYOUT = QStringLiteral("Layout");
  static inline const QString BOARD_FRAME = QStringLiteral("Layout/BoardFrame");
  static inline const QString BOARD_ASPECT = QStringLiteral("Layout/BoardFrame/Aspect");
  static inline const QString WATER = QStringLiteral("Layout/BoardFrame/Aspect/Water");
  static inline const QString BOARD_SLOT = QStringLiteral("Layout/BoardFrame/Aspect/Water/BoardSlot");
  static inline const QString HUD = QStringLiteral("Layout/Hud");
  static inline const QString BOTTOM = QStringLiteral("Layout/Bottom");
  static inline const QString CONTEXT_PANEL = QStringLiteral("Layout/Bottom/Row/ContextPanel");
  static inline const QString HAND = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Hand");
  static inline const QString BATTLE_LOG = QStringLiteral("Layout/Bottom/Row/BattleLog");
  static inline const QString DEBUG_DRAWER = QStringLiteral("DebugDrawer");
  static inline const QString DEBUG_BAR = QStringLiteral("DebugDrawer/DebugBar");
  static inline const QString STACK_INSPECTOR = QStringLiteral("StackInspector");
  static inline const QString NOTIFICATIONS = QStringLiteral("Notifications");
  static inline const QString CREST = QStringLiteral("Crest");
  static inline const QString OPPONENT_AVATAR = QStringLiteral("OpponentAvatar");
  static inline const QString LONG_PRESS = QStringLiteral("LongPress");
  static inline const QString REVEAL_CATCHER = QStringLiteral("RevealCatcher");
  static inline const QString BOARD_GREY = QStringLiteral("BoardGrey");
  static inline const QString HOVER = QStringLiteral("Hover");
  static inline const QString COACH = QStringLiteral("Coach");
  static inline const QString CONNECTION_BANNER = QStringLiteral("ConnectionBanner");
  static inline const QString MOBILE_SHELL = QStringLiteral("MobileShell");
  static inline const QString INFO_SHEET = QStringLiteral("InfoSheet");
  static inline const QString FLIGHT_HOST = QStringLiteral("FlightHost");
  static inline const QString PANEL_TOASTS = QStringLiteral("PanelToasts");

  explicit Main(QGraphicsItem* parent = nullptr);
  ~Main() override;

  // --- Public properties (set before the screen enters the tree) ---------------
  // The live match (the shell's server client, or a stand-in in tests); none
  // makes the screen build a GameClient of its own as a child.
  QPointer<LiveMatch> client;
  // When false the live launch flags are ignored (--debug still works).
  bool live_flags = true;
  // The offline fixture loaded by the build.
  QString fixture_path = LocalGameState::PREPARATION_FIXTURE;
  // Whose side the viewer takes offline.
  QString offline_viewer_team = Team::BLUE;
  bool rematch_preview = false;
  // Values that win over the settings store for the screen's own setting reads.
  MatchSettings setting_overrides;
  // Run instead of ending the program when quitting.
  std::function<void()> quit_hook;
  ConnectionPreview connection_preview;
  QStringList timer_warnings;

  // Makes the board; the default makes the terraced island (BoardTerracesView).
  std::function<BoardView*(QGraphicsItem* parent)> board_factory;
  // The settings modal ("SettingsLayer") and the suggestion form
  // ("SuggestionLayer") belong to screens above this one, so the shell hands
  // in how to make them. A maker adds its layer under `host` (the screen,
  // which then places it over the notification layer), fits it to the room
  // the screen gives its forms (`panel_margin`, `panel_scale`) and returns it. The
  // settings maker gets the section to show and a callback to run, with the
  // section the panel then shows, when the player closes it; the suggestion
  // maker gets the game id and a callback told whether the form was sent,
  // and thanks the player on this screen's notification layer.
  // Without a maker the menu's buttons open nothing.
  std::function<Control*(Control* host, const QString& section, std::function<void(const QString& section)> closed)>
      settings_factory;
  std::function<Control*(Control* host, const QString& game_id, std::function<void(bool sent)> closed)>
      suggestion_factory;

  // --- Hooks for the parts of the screen that live elsewhere -------------------
  // Each is optional: an empty hook leaves that step to the default noted.
  struct Hooks {
    // Steps of the refresh; StateSource runs them in its fixed order, each
    // given the state being shown.
    // Whether the refresh waits: true stops it before anything is bound and
    // leaves it pending, while a fall hold keeps the picture of the
    // structures coming down.
    std::function<bool(const MatchStateView& state)> hold_refresh;
    // The phone drawer chooses what it shows after an action, once the
    // selection has followed the new state.
    std::function<void(const MatchStateView& state)> drawer_after_action;
    // Right after the board took the state: the motion, reveal or flight
    // the change from the last state calls for.
    std::function<void(const MatchStateView& state)> consider_motion;
    // The phone drawer follows the selection and the phase (also after the
    // selection's own rebinds, outside the refresh).
    std::function<void(const MatchStateView& state)> drawer_sync;
    // The phone drawer's share of the selection's steps: a unit was picked;
    // a move or an attack went out for a unit; the move aiming was armed or
    // dropped by the move command; attack aiming began; a hand type was armed.
    std::function<void(const QString& card_id)> drawer_picked;
    std::function<void(const QString& card_id)> drawer_acted;
    std::function<void(bool armed)> drawer_move_aim;
    std::function<void()> drawer_attack_aim;
    std::function<void(const QString& card_type)> drawer_placing;
    // The enemy-reach display follows the state.
    std::function<void(const MatchStateView& state)> enemy_reach;
    // The phone info sheet follows the state.
    std::function<void(const MatchStateView& state)> info_sheet;
    // Whether a unit may be dragged back onto the hand (default: always
    // offline, live only in preparation).
    std::function<void(const MatchStateView& state)> hand_gate;
    // The open discard pile and in-match menu show the new state.
    std::function<void(const MatchStateView& state)> overlays;
    // The phase step: ribbons, the reveal, the round end and the game over.
    std::function<void(const MatchStateView& state)> phase_step;
    // The coach's presentation, after it took the tutorial record.
    std::function<void(const MatchStateView& state)> coach_sync;

    // Live match handlers.
    // Default: a toast with the message.
    std::function<void(const QString& message)> action_failed;
    // Default: the game id to the developer bar, then a refresh.
    std::function<void()> joined;
    // Default: the game id to the developer bar.
    std::function<void()> lobby_changed;
    std::function<void()> rematch_changed;
    std::function<void()> reconnect_changed;
    // Default: go offline.
    std::function<void(const QString& message)> reconnect_failed;
    std::function<void()> presence_changed;
    // Going offline. Default: drop the live connection, "Offline fixture" on
    // the status line, refresh.
    std::function<void()> go_offline;

    // Chrome handlers.
    std::function<void()> resign_confirm_requested;
    std::function<void()> resign_pressed;
    std::function<void()> menu_requested;
    std::function<void()> discard_pressed;
    std::function<void(const QPointF& at)> long_press_began;
    std::function<void(const QPointF& at)> long_press_fired;
    // Default: the board lights the cells.
    std::function<void(const QList<CellView>& cells)> cells_lit;
    std::function<void()> reveal_finished;
    std::function<void()> reveal_intro_finished;
    std::function<void()> motion_finished;
    // The system Back action; default "".
    std::function<QString()> go_back;
  };
  Hooks hooks;

  // --- The scene -------------------------------------------------------------
  bool built() const;
  Control* layout() const;
  Control* background() const;
  PanelContainer* water() const;
  Control* board_slot() const;
  BoardView* board() const;
  Hud* hud() const;
  ContextPanel* context_panel() const;
  HandPanel* hand() const;
  BattleLog* battle_log() const;
  Control* debug_drawer() const;
  DebugBar* debug_bar() const;
  StackInspector* stack_inspector() const;
  Notifications* notifications() const;
  Crest* crest() const;
  AvatarFrame* opponent_avatar() const;
  LongPress* long_press() const;
  Control* reveal_catcher() const;
  Control* board_grey() const;
  HoverCard* hover() const;
  // The tutorial coach, built with the screen; it shows itself only in a
  // tutorial match. Its hookup to the screen is `coach_hookup()`.
  Coach* coach() const;
  Control* connection_banner() const;
  Control* flight_host() const;
  // The phone frame and info sheet; none on the desktop.
  MobileShell* mobile_shell() const;
  MobileInfoSheet* info_sheet() const;
  // The phone layout is in use (never on the desktop).
  bool is_mobile() const;
  // What the settings modal and the suggestion form take so they fit a
  // phone-shaped screen (the phone layout, or a window as wide and low as a
  // phone's, where neither fits at its own size): the margin kept around the
  // settings box and the most the suggestion sheet is scaled by, both from
  // the phone mock-up scaled to the screen's height. 0 on any other screen,
  // where both keep their own size.
  double panel_margin() const;
  double panel_scale() const;

  // --- State -----------------------------------------------------------------
  LocalGameState* offline_store() const;
  // The viewer holds a seat: joined, or reconnecting with a known side.
  bool live_seat() const;
  // Actions may be sent: the client is joined.
  bool joined() const;
  // The state every part of the screen acts on (a view of the shown record,
  // which is shared, never copied).
  MatchStateView bound_state() const;
  QString viewer_team() const;
  // The one pass that binds the shown state to every part of the screen.
  void refresh();
  // "live:%d" with the join serial while seated, else "sandbox:%d".
  QString motion_key() const;

  // --- Commands --------------------------------------------------------------
  // The top bar's primary button: End turn in battle, else Ready.
  void primary_action();
  void request_ready();
  void request_end_turn();
  void request_pass();
  // Sends one action through the client (nothing is checked here).
  void send_action(const QString& action_type, const QVariantMap& action_data = {});
  // Writes the developer bar's status line.
  void set_status(const QString& text);
  // A toast on the screen's notification layer.
  void toast(const QString& message);
  // A failed action or request, told the player (the phase flow's way when
  // it has one, else a toast).
  void report_failure(const QString& message);
  // Drops the live match and shows the offline store.
  void go_offline();
  // The system Back action; "" when nothing was done.
  QString go_back();
  // The connection banner blocks input (the seat is being restored).
  bool connection_blocks() const;
  // Previews of the connection banner and the timer warning (MatchInput).
  void preview_connection(const QString& mode, double seconds, const QString& player_name = {});
  void preview_timer(double seconds, double reveal = 1.0);
  void preview_timer_dismissed();
  // The coach (when built): whether it is active, and whether its step
  // demands click placing.
  bool coach_active() const;
  bool coach_click_only() const;

  // --- Collaborators ---------------------------------------------------------
  StateSource* state_source() const { return _source.get(); }
  DropActions* drops() const { return _drops.get(); }
  Selection* selection() const { return _selection.get(); }
  // Input routing, the connection banner and the timer warnings (once built).
  MatchInput* input() const { return _input; }
  // The phase flow: holds, ribbons, reveal, round end, game over, overlays, frame tick.
  MatchPhases* phases() const { return _phases; }
  // The phone layout: its build, the frame's signals, the overlays' fit, the sheets.
  MatchPhone* phone() const { return _phone.get(); }
  // The phone drawer's rules (once built; they do nothing on the desktop).
  PhoneDrawerRules* drawer_rules() const { return _drawer_rules; }
  // The coach's presentation, its buttons and the reveal hold (once built).
  CoachHookup* coach_hookup() const { return _coach_hookup; }
  // Something listens to `match_left` (the shell is there).
  bool match_left_heard() const;
  // Something listens to `title_requested` (the shell is there).
  bool title_requested_heard() const;

signals:
  // The player left the match; the shell shows the title.
  void match_left();
  // The tutorial was left; the shell shows the title.
  void title_requested();
  // The viewer's turn began in a live battle; the shell asks for attention.
  void attention_wanted();
  // After every refresh that ran through (for previews and tests).
  void refreshed();

protected:
  void entered_scene() override;

private:
  friend class MainTestAccess;

  void build();
  void connect_parts();

  std::unique_ptr<MatchScene> _scene;
  std::unique_ptr<StateSource> _source;
  std::unique_ptr<DropActions> _drops;
  std::unique_ptr<Selection> _selection;
  std::unique_ptr<DevBar> _dev;
  std::unique_ptr<LaunchFlags> _flags;
  std::unique_ptr<MatchPhone> _phone;
  LocalGameState* _offline = nullptr;
  MatchInput* _input = nullptr;
  MatchPhases* _phases = nullptr;
  PhoneDrawerRules* _drawer_rules = nullptr;
  CoachHookup* _coach_hookup = nullptr;
  bool _built = false;
};
