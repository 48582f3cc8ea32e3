#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "board/DragPayload.h"
#include "engine/Control.h"
#include "foundation/uikit/UiTokens.h"
#include "state/MatchStateView.h"

class Label;
class MobileCardView;
class MobileDrawerTile;
class MobileTargetList;
class MobileUnitView;
class Panel;
class ScrollContainer;
class VBoxContainer;

// The phone layout's left-edge drawer ("MobileDrawer").
//
// Small, it is a narrow column of tiles with a tab on its right edge: in the
// battle phase the viewer's own units, in every other phase the viewer's
// hand. Big, it widens to the right and shows beside the column one view in
// its big area: the picked unit's actions (`MobileUnitView`), its attack
// targets (`MobileTargetList`) or a hand card (`MobileCardView`).
//
// The drawer never changes its own size or mode on a tap: it reports the
// gesture by a signal and the match screen decides, at its next bind, what
// the drawer shows. The phone frame makes one inside its "Drawer" holder,
// calls `set_big` and then `bind` or `bind_hand` at every refresh, and sizes
// the holder to the drawer afterwards.
//
// A hand tile is a drag source of the hand payload (so a card can be dragged
// onto a board cell), and the panel is a drop target that hands a unit
// dragged from the board back to the drop host (the hand panel).
//
// Lengths are mock px of the phone mock-up (MobileShell::mpx turns them into
// frame units).
//
// Node names (the coach addresses them by path): "Panel" with "Pad/Column"
// ("Title", "Scroll/Tiles", "Empty", "Count") and "BigView" ("UnitView",
// "TargetList", "CardView"), and "Tab". Unit tiles are "Unit_<id>" (with
// "Art", "Cell", "Health", "Edge"), hand tiles "Card_<type>" or
// "Card_hidden" (with "Art", "Cost/Value", "Count", "Edge").
class MobileDrawer : public Control {
  Q_OBJECT
public:
  // --- Geometry (mock px) ------------------------------------------------------
  static constexpr double SMALL_W = 100;
  static constexpr double BIG_W = 600;
  static constexpr double H = 274;
  static constexpr double COLUMN_W = 98;
  static constexpr double PAD_TOP = 8;
  static constexpr double PAD_BOTTOM = 6;
  static constexpr double PAD_LEFT = 8;
  static constexpr double PAD_RIGHT = 6;
  static constexpr double GAP = 5;
  static constexpr QSizeF TILE{76, 44};
  static constexpr QSizeF HAND_TILE{76, 60};
  static constexpr double BADGE_AT = 2;
  static constexpr double EDGE = 2;
  static constexpr double RADIUS = 10;
  static constexpr QSizeF TAB{24, 56};
  static constexpr double TAB_TOP = 130;
  static constexpr double TAB_HIT_W = 44;
  static constexpr double BIG_GAP = 4;
  // Inner margins of the big area: left, top, right, bottom.
  static constexpr double BIG_PAD_LEFT = 14;
  static constexpr double BIG_PAD_TOP = 8;
  static constexpr double BIG_PAD_RIGHT = 16;
  static constexpr double BIG_PAD_BOTTOM = 8;
  // Farthest a release may land from its press (screen pixels) and still be
  // a tap; past it the finger was scrolling.
  static constexpr double TAP_SLOP = 12;
  static constexpr double SPENT_ALPHA = 0.5;
  static constexpr double DIM_ALPHA = 0.38;
  static constexpr double COST_BADGE = 18;
  static constexpr double GHOST_ALPHA = 0.85;
  static constexpr double GHOST_LIFT = 10;

  static inline const QString HAND_TITLE = QStringLiteral("HAND");
  // The key of the single face-down tile of a hidden hand.
  static inline const QString HIDDEN_TYPE = QStringLiteral("hidden");
  static inline const QString MODE_UNITS = QStringLiteral("units");
  static inline const QString MODE_HAND = QStringLiteral("hand");
  static inline const QString UNITS_TITLE = QStringLiteral("UNITS");
  static inline const QString ACTING_TITLE = QStringLiteral("%1 is acting");
  static inline const QString NONE_CAN_ACT = QStringLiteral("None can act");
  static inline const QString SOME_CAN_ACT = QStringLiteral("%1 can act");
  static inline const QString ONE_CARD = QStringLiteral("%1 card");
  static inline const QString SOME_CARDS = QStringLiteral("%1 cards");
  static inline const QString NO_UNITS = QStringLiteral("No units");
  static inline const QString NO_CARDS = QStringLiteral("No cards");
  static inline const QString UNIT_TAB_TIP = QStringLiteral("Unit details");
  static inline const QString CARD_TAB_TIP = QStringLiteral("Card details");
  static inline const QString HIDDEN_TILE_TIP = QStringLiteral("Face-down card");
  static inline const QString CARD_TILE_TIP = QStringLiteral("%1 \u00b7 cost %2");
  static inline const QString COUNT_TEXT = QStringLiteral("\u00d7%1");

  static constexpr QColor TILE_BG = UiTokens::BG_ART;
  static constexpr QColor TILE_EDGE = UiTokens::DIVIDER;
  static constexpr QColor TILE_PICKED = UiTokens::GOLD;
  // BG_WELL at 85 % opacity.
  static constexpr QColor BADGE_BG{0x0b, 0x10, 0x20, 217};
  static constexpr QColor SCROLL_GRABBER{0x3a, 0x5a, 0x92};

  explicit MobileDrawer(QGraphicsItem* parent = nullptr);
  ~MobileDrawer() override;

  // --- Binding (through the phone frame, at every refresh) --------------------
  // Units mode, for the battle phase: the viewer's units, and for the picked
  // card its unit view, or its target list when `targets` is asked for.
  void bind(const MatchStateView& state, const QString& viewer, const QString& picked_id, bool move_armed = false,
            bool attack_armed = false, bool targets = false);
  // Hand mode, for every other phase: the viewer's hand, and the card view
  // for `shown_type` (a card type, "hidden" or "") when it is held.
  void bind_hand(const MatchStateView& state, const QString& viewer, const QString& shown_type,
                 const QString& armed_type);
  // Big or small; making it small drops an armed stance.
  void set_big(bool big);
  bool is_big() const { return _big; }
  // The room (mock px) the big drawer may take; 0 is no limit.
  void set_big_room(double room);
  // The big width in mock px: BIG_W without a limit, else the room less the
  // drawn tab, between SMALL_W and BIG_W.
  double big_width() const;

  // --- Drops -------------------------------------------------------------------
  // The control that judges and takes cards dragged back onto the hand.
  void set_drop_host(Control* host);
  bool accepts_payload(const QVariant& payload) override;
  void receive_payload(const QVariant& payload) override;
  // What a dragged hand tile carries.
  static DragPayload hand_payload(const QString& team, const QString& card_type);

  // --- The unit view's stance --------------------------------------------------
  void disarm_stance();
  // The armed stance while big ("defend" or "watch"), else "".
  QString stance_armed() const;
  // A left press at a screen point: drops an armed stance (and says so) when
  // the press is not on the armed tile.
  bool press_disarms(const QPointF& at);

  // --- Rectangles (scene pixels) ----------------------------------------------
  // The panel merged with the tab's touch area.
  QRectF hit_global_rect() const;
  QRectF panel_global_rect() const;
  // The drawn tab, without the extra touch width.
  QRectF tab_global_rect() const;

  // --- Lookups -----------------------------------------------------------------
  MobileCardView* card_view() const { return _card_view; }
  MobileUnitView* unit_view() const { return _unit_view; }
  MobileTargetList* target_list() const { return _target_list; }
  // Big, in hand mode, with the card view shown.
  bool showing_card() const;
  // Big with the target list shown.
  bool showing_targets() const;
  // The hand tile of that key ("Card_" + key), or null.
  Control* card_tile(const QString& card_type) const;
  // The column's tiles in order, leaving out any waiting to be freed.
  QList<Control*> tiles() const;

  // --- Texts -------------------------------------------------------------------
  static QString title_text(const MatchStateView& state, const QString& viewer);
  static QString count_text(int can_act);
  static QString cards_text(int count);
  static void style_scrollbar(ScrollContainer* bar);

  // --- Inspection and scripted gestures (tools and tests) -----------------------
  QString mode() const { return _mode; }
  bool read_only() const { return _read_only; }
  QString title() const;
  // The count line's text, "" while it is hidden.
  QString count() const;
  QString empty_text() const;
  bool drop_highlighted() const { return _drop_lit; }
  Control* tab() const { return _tab; }
  Control* panel() const;
  Control* big_view() const { return _big_view; }
  ScrollContainer* scroll() const { return _scroll; }
  QString picked_id() const { return _picked_id; }
  QString shown_type() const { return _shown_type; }
  QString armed_type() const { return _armed_type; }
  // The unit view's strip text while it is shown, else "".
  QString placeholder_text() const;
  Control* tile_of(const QString& card_id) const;
  bool tile_tappable(const QString& card_id) const;
  bool tile_picked(const QString& key) const;
  bool tap_tile(const QString& card_id);
  bool card_dimmed(const QString& card_type) const;
  bool card_draggable(const QString& card_type) const;
  bool tap_card(const QString& card_type);
  bool long_press_card(const QString& card_type);
  DragPayload drag_payload_of(const QString& card_type) const;
  bool start_drag(const QString& card_type);

signals:
  void unit_picked(const QString& card_id, const QString& team);
  void tab_pressed();
  void action_pressed(const QString& which);
  void target_picked(const QString& target_id, const QString& team);
  void targets_cancelled();
  void card_picked(const QString& card_type);
  void place_pressed();
  void card_details(const QString& card_type);

private:
  friend class MobileDrawerTile;

  void build();
  void clear_tiles();
  void resize_to_mode();
  void repaint();
  void scroll_to_focus();
  void set_drop_lit(bool on);
  // Tile gestures.
  void tile_pressed(MobileDrawerTile* tile, const QPointF& screen_at);
  void tile_released(MobileDrawerTile* tile, const QPointF& screen_at, bool right);
  QVariant tile_drag_payload(MobileDrawerTile* tile, const QPointF& screen_at);
  Control* make_ghost(MobileDrawerTile* tile);
  bool is_tap(const QPointF& screen_at) const;
  MobileDrawerTile* tile_named(const QString& name) const;

  QString _team = UiTokens::TEAM_BLUE;
  bool _big = false;
  double _big_room = 0;
  bool _read_only = false;
  QString _picked_id;
  bool _move_armed = false;
  QPointF _press_at;
  QString _mode = MODE_UNITS;
  QPointer<Control> _drop_host;
  bool _drop_lit = false;
  QString _shown_type;
  QString _armed_type;
  bool _drag_ok = true;
  bool _tile_dragged = false;
  QString _revealed_key;

  Control* _panel = nullptr;
  Control* _pad = nullptr;
  VBoxContainer* _column = nullptr;
  Label* _title = nullptr;
  ScrollContainer* _scroll = nullptr;
  VBoxContainer* _tiles = nullptr;
  Label* _empty = nullptr;
  Label* _count = nullptr;
  Control* _big_view = nullptr;
  MobileUnitView* _unit_view = nullptr;
  MobileTargetList* _target_list = nullptr;
  MobileCardView* _card_view = nullptr;
  Control* _tab = nullptr;
};
