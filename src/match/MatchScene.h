#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

class AvatarFrame;
class BattleLog;
class BoardView;
class Coach;
class ColorRect;
class Control;
class ContextPanel;
class Crest;
class DebugBar;
class HandPanel;
class HoverCard;
class Hud;
class LongPress;
class Main;
class Notifications;
class PanelContainer;
class StackInspector;

// The match screen's nodes: the children its scene gives it (background,
// desktop layout with the board frame, top bar and bottom row, developer
// drawer, stack popover, notification layer, crest, opponent avatar), then
// the layers the build adds, each placed against its reference node so the
// stacking order holds (see Main.h). It only makes and finds nodes; the
// wiring is Main's.
class MatchScene {
public:
  explicit MatchScene(Main* screen);

  // The children a scene file would hold, in drawing order. Made when the
  // screen is constructed, so properties can be set on them before the build.
  void make_scene_children();
  // The layers of the build's step 10: reveal catcher, board grey, hover
  // card, coach, connection banner.
  void make_overlays();
  // Makes the board in its slot (step 11).
  BoardView* make_board();
  // The flight host directly above the crest (step 13).
  void make_flight_host();

  // Puts `layer` directly below (at the position of) or directly above
  // `reference`, among the screen's children.
  void place_below(Control* layer, Control* reference);
  void place_above(Control* layer, Control* reference);

  QVariantMap overlay_order() const;

  Main* screen = nullptr;
  ColorRect* background = nullptr;
  Control* layout = nullptr;
  Control* board_frame = nullptr;
  Control* aspect = nullptr;
  PanelContainer* water = nullptr;
  Control* board_slot = nullptr;
  Hud* hud = nullptr;
  Control* bottom = nullptr;
  ContextPanel* context = nullptr;
  BattleLog* battle_log = nullptr;
  Control* debug_drawer = nullptr;
  DebugBar* debug_bar = nullptr;
  StackInspector* inspector = nullptr;
  Notifications* notifications = nullptr;
  Crest* crest = nullptr;
  AvatarFrame* opponent_avatar = nullptr;
  LongPress* long_press = nullptr;
  QPointer<BoardView> board;
  Control* reveal_catcher = nullptr;
  Control* board_grey = nullptr;
  HoverCard* hover = nullptr;
  QPointer<Coach> coach;
  Control* connection_banner = nullptr;
  Control* flight_host = nullptr;

  // Layout figures of the desktop screen.
  static constexpr double HUD_HEIGHT = 88.0;
  static constexpr double SIDE_MARGIN = 16.0;
  static constexpr double CREST_LEFT = 28.0;
  static constexpr double CREST_TOP = 10.0;
  // Where the top bar's row may start, from the screen's left edge: clear of
  // the crest (CREST_LEFT plus its width) with a little air.
  static constexpr double HUD_LEFT_ROOM = 148.0;
  static constexpr double AVATAR_SIDE = 96.0;
  static constexpr double AVATAR_RIGHT = 40.0;
  static constexpr double BATTLE_LOG_MIN_WIDTH = 380.0;
  static constexpr double BATTLE_LOG_SHARE = 0.42;
  static constexpr double PORTRAIT_RISE = 72.0;
  static constexpr double DEBUG_DRAWER_WIDTH = 760.0;
};
