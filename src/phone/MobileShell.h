#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <cmath>

#include "engine/Control.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

class FramedAvatar;
class HBoxContainer;
class MobileDrawer;
class MobilePlate;
class MobileReachToggle;
class MobileStatus;
class MobileStatusTab;
class MobileTargetPill;
class MobileTopBar;
class PlayerBanner;
class Tween;

// The phone frame of the match screen ("MobileShell"): one scaled frame that
// holds all the phone chrome (top bar, both plates and avatars, the action
// row with the banner's buttons, the move pill's slot, the drawer, the status
// tab and sheet, the enemy-reach toggle), the host of the full battle log
// beside it, and the board layout node moved into the room the chrome leaves.
//
// The phone design is drawn on a mock-up 430 pixels high, and the frame is
// always 585 units high whatever the screen, so every phone length is given
// in mock px and turned into frame units here, by the one rule every phone
// view uses (`mpx`, `mvec`, `font_base`).
//
//   auto* shell = new MobileShell();          // names itself, fills its parent
//   screen->add_child(shell);                 // directly above "Layout"
//   shell->setup(layout, banner);             // builds the frame, moves the buttons
//   shell->bind_state(state, viewer);         // every refresh
//   connect(shell, &MobileShell::menu_pressed, ...);
//
// The node names are a contract: the coach and the match screen find them by
// path ("MobileShell/Frame/Actions/Primary", "MobileShell/Frame/TopBar/Menu").
// Children of the frame, back to front: Drawer (holding MobileDrawer),
// StatusTab, TopBar, Opponent, OpponentAvatar, Plate, Avatar, TargetSlot
// (holding the move pill), Actions (Pass, then Primary), ReachToggle, Status;
// then LogHost above the frame.
//
// Geometry: every rectangle the shell reports is worked out from the
// constants below for the shell's present size; before `setup`, or while the
// shell has no height, they are empty and the scales 0.
class MobileShell : public Control {
  Q_OBJECT
public:
  // ---- The unit of measure --------------------------------------------------
  // Frame units per mock px.
  static constexpr double MOCK = 585.0 / 430.0;
  // The frame's height in its own units.
  static constexpr double FRAME_HEIGHT = 585.0;
  // The mock-up's height.
  static constexpr double MOCK_HEIGHT = 430.0;

  // A length in frame units (not rounded).
  static constexpr double mpx(double mock) { return mock * MOCK; }
  static QPointF mvec(const QPointF& mock) { return {mpx(mock.x()), mpx(mock.y())}; }
  // The base font size of a text drawn at that mock size, before the
  // player's text size is applied on top.
  static int font_base(double mock) { return static_cast<int>(std::lround(mpx(mock))); }

  // ---- Geometry (mock px unless noted) ----------------------------------------
  static constexpr double BAR_H = 44;
  static constexpr double AVATAR = 78;
  static constexpr QPointF OPP_AVATAR_AT{8, 6};   // from the top-right corner (right, top)
  static constexpr QPointF YOU_AVATAR_AT{12, 8};  // from the bottom-left corner (left, bottom)
  static constexpr double PLATE_LEFT = 84;
  static constexpr double PLATE_H = 40;
  static constexpr double PLATE_BOTTOM = 10;
  static constexpr double ACTIONS_H = 42;
  static constexpr double ACTIONS_GAP = 8;
  static constexpr double EDGE = 8;
  static constexpr double DRAWER_W = 100;
  static constexpr double DRAWER_TOP = 52;
  static constexpr double DRAWER_H = 274;
  static constexpr double TAB_TOP = 100;
  static constexpr double TAB_H = 250;
  static constexpr double BOARD_GAP = 6;
  static constexpr double BOARD_RATIO = 1660.0 / 670.0;
  static constexpr double LOG_W = 340;
  static constexpr double TOUCH = 44;
  static constexpr double OVERLAY_GAP = 6;
  static constexpr double POPOVER_TILE = 58;
  static constexpr double REACH_GAP = 6;
  static inline const QString COACH_LEFT = QStringLiteral("left");
  static inline const QString COACH_RIGHT = QStringLiteral("right");
  static constexpr double COACH_LEFT_TOP = 50;
  static constexpr double COACH_LEFT_BOTTOM = 8;
  static constexpr double COACH_RIGHT_TOP = 92;
  static constexpr double COACH_RIGHT_BOTTOM = 60;
  static constexpr double DRAWER_TUCK = 140;
  static constexpr double ROOM_S = 0.35;  // seconds
  static constexpr double RIBBON_LEFT = 66;
  static constexpr double RIBBON_GAP = 8;
  static constexpr double RIBBON_H = 46;
  static constexpr double RIBBON_DROP = 46;
  static constexpr double PANEL_MOCK = 44.0 / 52.0;
  static constexpr double PANEL_MARGIN = 16;
  // The status tab's touch strip and its drawn face (the tab's own figures).
  static constexpr double TAB_HIT_W = 44;
  static constexpr double TAB_FACE_W = 34;
  // The reach toggle's height.
  static constexpr double REACH_H = 44;
  // The look of the banner's buttons once they sit in the action row.
  struct ActionLook {
    double height;
    double primary_font;
    double primary_pad;
    double small_font;
    double small_pad;
    double radius;
  };
  static constexpr ActionLook ACTION_LOOK{42, 18, 18, 14, 14, 8};

  // ---- Node names -------------------------------------------------------------
  static inline const QString NAME = QStringLiteral("MobileShell");
  static inline const QString FRAME = QStringLiteral("Frame");
  static inline const QString DRAWER = QStringLiteral("Drawer");
  static inline const QString DRAWER_VIEW = QStringLiteral("MobileDrawer");
  static inline const QString STATUS_TAB = QStringLiteral("StatusTab");
  static inline const QString TOP_BAR = QStringLiteral("TopBar");
  static inline const QString OPPONENT = QStringLiteral("Opponent");
  static inline const QString OPPONENT_AVATAR = QStringLiteral("OpponentAvatar");
  static inline const QString PLATE = QStringLiteral("Plate");
  static inline const QString AVATAR_NODE = QStringLiteral("Avatar");
  static inline const QString TARGET_SLOT = QStringLiteral("TargetSlot");
  static inline const QString ACTIONS = QStringLiteral("Actions");
  static inline const QString REACH_TOGGLE = QStringLiteral("ReachToggle");
  static inline const QString STATUS = QStringLiteral("Status");
  static inline const QString LOG_HOST = QStringLiteral("LogHost");

  // The room a coach column takes, in mock px (tuck from 0 to 1).
  struct Room {
    double left = 0;
    double right = 0;
    double tuck = 0;
    double top = 0;
  };

  explicit MobileShell(QGraphicsItem* parent = nullptr);
  ~MobileShell() override;

  // ---- Building and binding (the match screen) --------------------------------
  // Builds everything once. `layout` is the board layout node the shell moves
  // into the board room; `banner` the player banner whose Pass and Primary
  // move into the action row (none leaves the row empty).
  void setup(Control* layout, PlayerBanner* banner);
  bool is_set_up() const { return _set_up; }
  void bind_state(const MatchStateView& state, const QString& viewer);
  // In battle the drawer's unit form; in any other phase the hand form.
  void bind_drawer(const MatchStateView& state, const QString& viewer, const QString& picked_id, bool big,
                   bool move_armed = false, bool attack_armed = false, bool targets = false);
  void bind_hand_drawer(const MatchStateView& state, const QString& viewer, const QString& shown_type,
                        const QString& armed_type, bool big);
  void bind_target_pill(bool on, const QString& title = {});
  void shrink_drawer();
  // The drawer is shown and big.
  bool drawer_big() const;
  // Hit tests on a point in screen (scene) coordinates.
  bool press_outside_drawer(const QPointF& at);
  bool board_point(const QPointF& at) const;
  // The reach toggle shows when the state lists enemy reach, in its on or off look.
  void bind_reach(bool listed, bool on);
  void open_status();
  void close_status();
  bool status_open() const;
  // The control the battle log's full view moves into.
  Control* log_host() const { return _log_host; }

  // ---- Scales and rectangles (screen units) -----------------------------------
  double panel_scale() const;
  double overlay_scale() const { return panel_scale(); }
  double popover_min_scale() const;
  double panel_margin() const;
  double frame_scale() const { return _frame_scale; }
  QRectF overlay_rect() const;
  QRectF bottom_global_rect() const;
  QRectF top_bar_global_rect() const;
  QList<QRectF> reveal_dim_rects() const;

  // ---- The coach ----------------------------------------------------------------
  void set_coach_room(const QString& side, double width, bool tuck = false, double top = 0);
  QString coach_side() const { return _coach_side; }
  double coach_top() const { return _coach_top; }
  QRectF coach_rect(const QString& side = {}, double width = -1) const;
  QRectF ribbon_rect(bool drop = false, bool wide = false) const;
  // The board rectangle (frame units) a coach room would leave; changes nothing.
  QRectF board_rect_for(const QString& side, double width, bool tuck = false, double top = 0) const;
  bool room_settled() const;
  // The current room and board, in frame units.
  QRectF board_room() const;
  QRectF board_rect() const;
  // How wide the drawer's big form may be, in mock px (0: no limit).
  double drawer_big_room() const { return _drawer_room; }
  // The room as it stands now (mock px).
  Room room() const { return _room_now; }

  // ---- The parts ----------------------------------------------------------------
  Control* frame() const { return _frame; }
  MobileTopBar* top_bar() const { return _top_bar; }
  MobilePlate* plate() const { return _plate; }
  MobilePlate* opponent_plate() const { return _opponent_plate; }
  MobileDrawer* drawer_view() const { return _drawer_view; }
  MobileStatus* status_drawer() const { return _status; }
  FramedAvatar* avatar() const { return _avatar; }
  FramedAvatar* opponent_avatar() const { return _opponent_avatar; }
  HBoxContainer* actions() const { return _actions; }
  Control* drawer() const { return _drawer; }
  MobileTargetPill* target_pill() const { return _target_pill; }
  Control* target_slot() const { return _target_slot; }
  MobileStatusTab* status_tab() const { return _status_tab; }
  MobileReachToggle* reach_toggle() const { return _reach_toggle; }
  Control* board_layout() const { return _layout; }
  PlayerBanner* banner() const { return _banner; }

  // The last state and viewer bound.
  const MatchStateView& state() const { return _state; }
  QString viewer() const { return _viewer; }

  // Runs the deferred placing of the target slot and the top bar's row
  // limit now (normally at the end of the frame).
  void place_deferred();
  // One layout pass now.
  void layout_pass();

signals:
  void menu_pressed();
  void pill_cancelled();
  void status_tab_pressed();
  void status_discard();
  void status_full_log();
  void reach_pressed();

protected:
  void resized_event() override;

private:
  // Board room (frame units) of a room, and the largest board of the board's
  // ratio centred in it.
  QRectF room_rect(const Room& room) const;
  static QRectF board_in(const QRectF& room);
  double drawer_x(const Room& room) const;
  double big_room_for(const QString& side, double width) const;
  QSizeF frame_size() const;
  QRectF to_screen(const QRectF& frame_rect) const;
  void place_room_effects();
  void place_reach();
  void place_log_host();
  void queue_deferred();
  void size_drawer_holder();
  void step_room(double p);
  QRectF drawer_hit_rect() const;

  Control* _layout = nullptr;
  PlayerBanner* _banner = nullptr;
  Control* _frame = nullptr;
  Control* _drawer = nullptr;
  MobileDrawer* _drawer_view = nullptr;
  MobileStatusTab* _status_tab = nullptr;
  MobileTopBar* _top_bar = nullptr;
  MobilePlate* _opponent_plate = nullptr;
  FramedAvatar* _opponent_avatar = nullptr;
  MobilePlate* _plate = nullptr;
  FramedAvatar* _avatar = nullptr;
  Control* _target_slot = nullptr;
  MobileTargetPill* _target_pill = nullptr;
  HBoxContainer* _actions = nullptr;
  MobileReachToggle* _reach_toggle = nullptr;
  MobileStatus* _status = nullptr;
  Control* _log_host = nullptr;
  // The nodes of the parts, as the geometry places and hit-tests them.
  Control* _status_tab_node = nullptr;
  Control* _top_bar_node = nullptr;
  Control* _opponent_node = nullptr;
  Control* _plate_node = nullptr;
  Control* _reach_node = nullptr;
  Control* _status_node = nullptr;
  double _drawer_room = 0;

  MatchStateView _state;
  QString _viewer = Team::BLUE;
  double _frame_scale = 1.0;
  bool _set_up = false;
  bool _deferred_queued = false;

  QString _coach_side;
  double _coach_width = 0;
  bool _coach_tuck = false;
  double _coach_top = 0;
  Room _room_now;
  Room _room_from;
  Room _room_to;
  QPointer<Tween> _room_tween;
};
