/*
 * Shows a player's units or hand as a column of tiles, with a wider area beside it while the
 * drawer is big. `bind` (units) and `bind_hand` (hand) each rebuild the tiles, choose which view
 * the big area holds, then call `resize_to_mode` and `repaint`, which work from stored fields.
 * Tiles hand raw presses, releases and drag questions to the drawer, which judges them against
 * `_press_at` and `_tile_dragged` and answers with signals. The match itself is not changed here:
 * what is picked, shown or armed arrives through the next bind. Drops are passed on to the drop
 * host.
 */
#include "phone/MobileDrawer.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "board/TinySwordsPack.h"
#include "core/BidiText.h"
#include "core/FrameClock.h"
#include "engine/DragDrop.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/TextStyle.h"
#include "panels/HandPanel.h"
#include "panels/PlayerBanner.h"
#include "panels/UnitsPanel.h"
#include "phone/MobileCardView.h"
#include "phone/MobileShell.h"
#include "phone/MobileTargetList.h"
#include "phone/MobileUnitView.h"
#include "state/CardCatalog.h"
#include "state/CardStatsView.h"
#include "state/CardView.h"
#include "state/Team.h"

namespace {

// Frame units of a mock length; borders, radii and gaps are whole units.
double m(double mock) { return MobileShell::mpx(mock); }
double whole(double mock) { return double(std::lround(MobileShell::mpx(mock))); }
QSizeF msize(const QSizeF& mock) { return {m(mock.width()), m(mock.height())}; }

constexpr double TILE_RADIUS = 7;
constexpr double BADGE_RADIUS = 3;
constexpr double BADGE_SIDE = 3;
constexpr double COST_AT = 3;
constexpr double TAB_RADIUS = 8;
constexpr double SHADOW_SIZE = 16;
constexpr double SHADOW_DX = 12;
constexpr int TITLE_PX = 11;
constexpr int EMPTY_PX = 11;
constexpr int COUNT_PX = 10;
constexpr int CELL_PX = 10;
constexpr int HEALTH_PX = 11;
constexpr int COST_PX = 11;

// Works on a copy, so the shared face keeps its own spacing. The 1 is absolute and does not go
// through `m()`.
QFont spaced(const QFont& face) {
  QFont f = face;
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  return f;
}

// A small badge: a dark rounded box holding one bold label.
PanelContainer* badge(const QString& name, int px, const QColor& ink, Control* parent, Label** label_out) {
  auto* box = new PanelContainer(parent);
  box->setObjectName(name);
  StyleBox look = StyleBox::flat(MobileDrawer::BADGE_BG, whole(BADGE_RADIUS));
  look.set_content_margins(m(BADGE_SIDE), 0, m(BADGE_SIDE), 0);
  box->set_style(look);
  // The badge must not catch the pointer, or a press on it would miss the tile underneath.
  box->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  const TextStyle style{
      .face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD), .base = MobileShell::font_base(px), .ink = ink};
  // The label starts empty; the caller fills it through `label_out`, which must not be null.
  Label* label = style.label(QString(), QStringLiteral("Label"), box);
  *label_out = label;
  return box;
}

}  // namespace

// ---- The drawer's own parts -------------------------------------------------------------

// One tile of the column: a unit of the viewer's, or a card type of the hand
// (or the face-down card). It takes its own presses and reports them to the
// drawer; the drawer judges taps, drags and long presses.
class MobileDrawerTile : public Panel {
public:
  // `hand` is fixed for the tile's life and decides which rules its presses and drags follow.
  MobileDrawerTile(MobileDrawer* drawer, bool hand) : _drawer(drawer), _hand(hand) {
    set_clip_contents(true);
    set_mouse_filter(MOUSE_FILTER_STOP);
  }
  bool is_hand() const { return _hand; }
  QString key;   // the card id, or the hand key
  QString team;  // the card's (or the hand's) team
  bool tappable = false;
  bool dimmed = false;
  bool draggable = false;
  bool going = false;  // waiting to be freed
  Label* count_label = nullptr;
  // Scene position of the latest press or move. It shares its coordinates with the drawer's
  // `_press_at`, so the two can be subtracted.
  QPointF last_move;

  // The local point is ignored because the drawer measures the drag in scene coordinates, from
  // `_press_at` to `last_move`. An empty variant means no drag, which is the answer for a unit
  // tile.
  QVariant drag_payload(const QPointF& local) override {
    Q_UNUSED(local);
    if (!_hand || !_drawer) return {};
    return _drawer->tile_drag_payload(this, last_move);
  }
  Control* make_drag_preview() override { return _drawer ? _drawer->make_ghost(this) : nullptr; }
  bool accepts_payload(const QVariant& payload) override { return _drawer && _drawer->accepts_payload(payload); }
  void receive_payload(const QVariant& payload) override {
    if (_drawer) _drawer->receive_payload(payload);
  }

protected:
  void gui_input(QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::GraphicsSceneMouseMove) {
      last_move = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
      return;
    }
    // Qt sends a double click in place of the second press of a quick pair. Without counting it,
    // the second tap would be measured from the first one's position.
    const bool press = type == QEvent::GraphicsSceneMousePress || type == QEvent::GraphicsSceneMouseDoubleClick;
    const bool release = type == QEvent::GraphicsSceneMouseRelease;
    if (!_drawer || (!press && !release)) return;
    auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
    // A hand tile goes on even when dimmed or not draggable, since its details and its pick stay
    // available. A unit tile that is not tappable does nothing with the press.
    if (!_hand && !tappable) return;
    if (mouse->button() == Qt::RightButton) {
      // A right click (the long press on a phone) shows a hand card's details.
      if (_hand && press) {
        event->accept();
        _drawer->tile_released(this, mouse->scenePos(), true);
      }
      return;
    }
    if (mouse->button() != Qt::LeftButton) return;
    if (press) {
      // Start both positions at the press, so a drag question asked before the first move sees a
      // distance of zero and not the end of an earlier gesture.
      last_move = mouse->scenePos();
      _drawer->tile_pressed(this, mouse->scenePos());
      event->accept();
      return;
    }
    // The signal this leads to can make the owner rebind, which takes this very tile out of the
    // column while its handler is still running; `clear_tiles` allows for that.
    _drawer->tile_released(this, mouse->scenePos(), false);
    if (event->isAccepted()) return;
  }

private:
  // Turns null if the drawer is destroyed first, hence the checks before each use.
  QPointer<MobileDrawer> _drawer;
  bool _hand = false;
};

namespace {

// The panel behind the column and the big area: it takes the pointer, and
// drops over it go to the drawer.
class DrawerPanel : public Panel {
public:
  explicit DrawerPanel(MobileDrawer* drawer) : _drawer(drawer) { set_mouse_filter(MOUSE_FILTER_STOP); }
  bool accepts_payload(const QVariant& payload) override { return _drawer && _drawer->accepts_payload(payload); }
  void receive_payload(const QVariant& payload) override {
    if (_drawer) _drawer->receive_payload(payload);
  }

private:
  QPointer<MobileDrawer> _drawer;
};

// The tab on the panel's right edge: drawn 24 wide, touched 44 wide.
class DrawerTab : public Control {
public:
  explicit DrawerTab(MobileDrawer* drawer) : _drawer(drawer) {
    setObjectName(QStringLiteral("Tab"));
    set_mouse_filter(MOUSE_FILTER_STOP);
    set_cursor_shape(Qt::PointingHandCursor);
  }
  // Called on the left button's release, not on its press. It may be left empty.
  std::function<void()> pressed;
  QColor fill, edge, arrow;
  bool open = false;

  void draw(QPainter* painter) override {
    // Paints the drawn width only; the control itself is `TAB_HIT_W` wide, so the rest of it is
    // touchable but blank.
    const double w = m(MobileDrawer::TAB.width());
    const double h = m(MobileDrawer::TAB.height());
    StyleBox box = StyleBox::flat(fill, 0);
    box.border_color = edge;
    const double b = whole(MobileDrawer::EDGE);
    box.border[Control::SIDE_TOP] = b;
    box.border[Control::SIDE_RIGHT] = b;
    box.border[Control::SIDE_BOTTOM] = b;
    box.radius[1] = whole(TAB_RADIUS);
    box.radius[2] = whole(TAB_RADIUS);
    box.paint(painter, QRectF(0, 0, w, h), draw_tint());
    // The strip over the panel's right border, so panel and tab read as one shape.
    painter->fillRect(QRectF(-b, b, b, h - 2 * b), tinted(fill));
    // The arrow: right (open) while small, left (close) while big.
    const QPointF c(w / 2 - 1, h / 2);
    // `dir` mirrors the triangle about `c`. Small: `dir` is 1, the tip lies 4 to the right and the
    // base 3 to the left, so it points right. Big: `dir` is -1 and both signs swap.
    const double tip = m(4), base = m(3), half = m(4);
    QPainterPath tri;
    const double dir = open ? -1 : 1;
    tri.moveTo(c.x() + dir * tip, c.y());
    tri.lineTo(c.x() - dir * base, c.y() - half);
    tri.lineTo(c.x() - dir * base, c.y() + half);
    tri.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(tri, tinted(arrow));
  }

protected:
  void gui_input(QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::GraphicsSceneMousePress || type == QEvent::GraphicsSceneMouseDoubleClick;
    const bool release = type == QEvent::GraphicsSceneMouseRelease;
    if (!press && !release) return;
    auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return;
    // The press is accepted as well as the release, because Qt sends the release to the item that
    // took the press.
    event->accept();
    // A release that ends a claimed long press must not also toggle the drawer.
    if (release && !LongPress::claimed() && pressed) pressed();
  }

private:
  QPointer<MobileDrawer> _drawer;
};

}  // namespace

// ---- Building ---------------------------------------------------------------------------

MobileDrawer::MobileDrawer(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("MobileDrawer"));
  // The drawer item itself lets the pointer through; its panel and its tab are what take it.
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // Must come before the connections: their handlers end in `repaint`, which uses the parts made
  // here.
  build();
  // The edge lights up as soon as a drag starts that the drawer would take, before the finger is
  // over it.
  connect(&DragDrop::instance(), &DragDrop::drag_started, this,
          [this](const QVariant& payload) { set_drop_lit(accepts_payload(payload)); });
  // The release that ends a drag of a tile still finds the drag noted, so
  // it is no tap even when the finger came back near where it went down.
  connect(&DragDrop::instance(), &DragDrop::drag_ended, this, [this] { set_drop_lit(false); });
}

// The child items are destroyed by the base item, after the drawer's own members are gone, so
// their connections are cut here while the drawer is still whole.
MobileDrawer::~MobileDrawer() { disconnect_descendants(); }

// Makes the fixed parts once. Later binds replace the children of `_tiles` and otherwise change
// texts, colours and visibility, so these pointers stay valid for the drawer's life.
void MobileDrawer::build() {
  auto* panel = new DrawerPanel(this);
  panel->setObjectName(QStringLiteral("Panel"));
  panel->setParentItem(this);
  _panel = panel;

  auto* pad = new MarginContainer(_panel);
  pad->setObjectName(QStringLiteral("Pad"));
  // The right margin is zero; the title takes `PAD_RIGHT` off its own width instead.
  pad->set_margins(whole(PAD_LEFT), whole(PAD_TOP), 0, whole(PAD_BOTTOM));
  pad->set_position({0, 0});
  // The column keeps this width in both forms, so growing the drawer does not move the tiles.
  pad->set_size({m(COLUMN_W), m(H)});
  // PASS here and on the parts inside lets what they do not use travel on to the panel, which
  // stops the pointer and takes drops.
  pad->set_mouse_filter(MOUSE_FILTER_PASS);
  _pad = pad;

  _column = new VBoxContainer(pad);
  _column->setObjectName(QStringLiteral("Column"));
  _column->set_separation(whole(GAP));
  _column->set_mouse_filter(MOUSE_FILTER_PASS);

  const TextStyle title_style{.face = spaced(UiTokens::body_font(UiTokens::FONT_BODY_BOLD)),
                              .base = MobileShell::font_base(TITLE_PX),
                              .wrap = Label::AUTOWRAP_WORD,
                              .overrun = Label::OVERRUN_ELLIPSIS};
  _title = title_style.label(QString(), QStringLiteral("Title"), _column);
  _title->set_max_lines_visible(2);
  _title->set_custom_minimum_size({m(COLUMN_W - PAD_LEFT - PAD_RIGHT), 0});
  _title->set_mouse_filter(MOUSE_FILTER_PASS);

  _scroll = new ScrollContainer(_column);
  _scroll->setObjectName(QStringLiteral("Scroll"));
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  _scroll->set_custom_minimum_size({m(TILE.width() + 6), 0});
  _scroll->set_mouse_filter(MOUSE_FILTER_PASS);
  // A finger that travels no farther than a tap allows is still tapping
  // (the window's pixels are the scene's).
  _scroll->set_steal_distance(TAP_SLOP);
  style_scrollbar(_scroll);

  _tiles = new VBoxContainer(_scroll);
  _tiles->setObjectName(QStringLiteral("Tiles"));
  _tiles->set_separation(whole(GAP));
  _tiles->set_mouse_filter(MOUSE_FILTER_PASS);

  const TextStyle empty_style{.face = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD),
                              .base = MobileShell::font_base(EMPTY_PX),
                              .ink = UiTokens::TEXT_MUTE,
                              .wrap = Label::AUTOWRAP_WORD};
  _empty = empty_style.label(QString(), QStringLiteral("Empty"), _column);
  // Expands just as the scroll area does. A bind shows one of the two and hides the other, so the
  // count line below keeps its place.
  _empty->set_v_size_flags(SIZE_EXPAND_FILL);
  _empty->set_visible(false);

  const TextStyle count_style{.face = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD),
                              .base = MobileShell::font_base(COUNT_PX)};
  _count = count_style.label(QString(), QStringLiteral("Count"), _column);

  // Holds three views in the same space. The binds keep at most one of them visible: the unit
  // view, the target list or the card view.
  auto* big = new PanelContainer(_panel);
  big->setObjectName(QStringLiteral("BigView"));
  big->set_mouse_filter(MOUSE_FILTER_PASS);
  big->set_visible(false);
  _big_view = big;
  _unit_view = new MobileUnitView(big);
  _unit_view->setObjectName(QStringLiteral("UnitView"));
  _unit_view->set_visible(false);
  connect(_unit_view, &MobileUnitView::action_pressed, this, &MobileDrawer::action_pressed);
  _target_list = new MobileTargetList(big);
  _target_list->setObjectName(QStringLiteral("TargetList"));
  _target_list->set_visible(false);
  connect(_target_list, &MobileTargetList::target_picked, this, &MobileDrawer::target_picked);
  connect(_target_list, &MobileTargetList::cancel_pressed, this, &MobileDrawer::targets_cancelled);
  _card_view = new MobileCardView(big);
  _card_view->setObjectName(QStringLiteral("CardView"));
  _card_view->set_visible(false);
  connect(_card_view, &MobileCardView::place_pressed, this, &MobileDrawer::place_pressed);
  // Drops on the Place tile reach the drawer, as drops on the panel do.
  QPointer<MobileDrawer> self(this);
  // The card view keeps these callbacks, so they hold a weak pointer: once the drawer is gone, a
  // question is answered with false and a drop does nothing.
  _card_view->set_drop_forward([self](const QVariant& payload) { return self && self->accepts_payload(payload); },
                               [self](const QVariant& payload) {
                                 if (self) self->receive_payload(payload);
                               });

  // Made after the panel so that it paints above it: the tab draws a strip at negative x to cover
  // the panel's right border.
  auto* tab = new DrawerTab(this);
  tab->setParentItem(this);
  tab->pressed = [this] { emit tab_pressed(); };
  _tab = tab;
  _tab->set_tooltip_text(UNIT_TAB_TIP);

  // Gives the parts a size and colours before the first bind; both calls need the panel, big view
  // and tab to exist.
  resize_to_mode();
  repaint();
}

// ---- Binding ----------------------------------------------------------------------------

void MobileDrawer::bind(const MatchStateView& state, const QString& viewer, const QString& picked_id, bool move_armed,
                        bool attack_armed, bool targets) {
  // The unit form of the drawer. What belongs to the hand form is dropped here, so a stale card
  // type cannot mark or reveal a tile later.
  _team = viewer;
  _mode = MODE_UNITS;
  _card_view->set_visible(false);
  _tab->set_tooltip_text(UNIT_TAB_TIP);
  _picked_id = picked_id;
  _move_armed = move_armed;
  _shown_type.clear();
  _armed_type.clear();

  const QString turn = state.current_turn();
  // Any turn but the viewer's own makes the column read-only. The title then names the acting side
  // and takes its colour.
  _read_only = turn != viewer;
  const QString title = title_text(state, viewer);
  _title->set_text(title);
  _title->set_tooltip_text(title);
  _title->set_font_color(UiTokens::team_color(_read_only ? turn : viewer, QStringLiteral("light")));

  _count->set_text(count_text(PlayerBanner::can_act_count(state, viewer)));
  _count->set_visible(!_read_only);

  clear_tiles();
  const QList<CardView> units = UnitsPanel::ordered_units(state, viewer);
  for (const CardView& card : units) {
    auto* tile = new MobileDrawerTile(this, false);
    tile->setObjectName(UnitsPanel::row_name(card.id()));
    tile->key = card.id();
    tile->team = card.team();
    const bool spent = card.is_spent();
    // Both conditions count: a fresh unit is still not tappable on the other side's turn, and a
    // spent one is not tappable on the viewer's own.
    tile->tappable = !spent && !_read_only;
    // The properties mirror the fields for lookups from outside; the drawer itself reads the
    // fields, so both must be set together.
    tile->setProperty("card_id", tile->key);
    tile->setProperty("tappable", tile->tappable);
    tile->set_custom_minimum_size(msize(TILE));
    tile->set_h_size_flags(SIZE_SHRINK_BEGIN);
    tile->set_cursor_shape(tile->tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Gives up the STOP set in the constructor, so a press on a dead tile carries on to what lies
    // behind it.
    if (!tile->tappable) tile->set_mouse_filter(MOUSE_FILTER_PASS);
    if (spent) {
      QColor fade = tile->modulate();
      fade.setAlphaF(SPENT_ALPHA);
      tile->set_modulate(fade);
      tile->set_tooltip_text(UnitsPanel::done_text(card));
    }
    auto* art = new TextureRect(UnitsPanel::portrait_texture(card.team(), card.card_type()), tile);
    art->setObjectName(QStringLiteral("Art"));
    art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
    art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    art->set_nearest(true);
    art->set_flip_h(UnitsPanel::portrait_flipped(card.team(), card.card_type()));
    // The art is inset by the border's width, so the frame does not cover its rim.
    art->set_anchors_and_offsets_preset(PRESET_FULL_RECT, m(EDGE));
    Label* cell_text = nullptr;
    PanelContainer* cell = badge(QStringLiteral("Cell"), CELL_PX, UiTokens::TEXT, tile, &cell_text);
    cell_text->set_text(QStringLiteral("%1%2").arg(card.lane()).arg(card.column()));
    cell->set_anchors_and_offsets_preset(PRESET_TOP_LEFT, m(BADGE_AT));
    Label* health_text = nullptr;
    PanelContainer* health = badge(QStringLiteral("Health"), HEALTH_PX, UiTokens::TEXT, tile, &health_text);
    const std::optional<qint64> now = card.current_health();
    const std::optional<qint64> full = card.max_health();
    // Health 3 of 5 reads "3/5". With no known maximum the current value stands in for it and
    // gives "3/3". With no current health the badge is hidden.
    health_text->set_text(now ? QStringLiteral("%1/%2").arg(*now).arg(full ? *full : *now) : QString());
    health->set_visible(now.has_value());
    // Pinned by its bottom right corner, the badge grows left and up, so a longer text such as
    // "10/12" stays inside the tile.
    health->set_grow_direction(GROW_BEGIN, GROW_BEGIN);
    health->set_anchors_and_offsets_preset(PRESET_BOTTOM_RIGHT, m(BADGE_AT));
    // Added last so the frame paints over the art and the badges. It gets its style in `repaint`,
    // which finds it by the name "Edge".
    auto* edge = new Panel(tile);
    edge->setObjectName(QStringLiteral("Edge"));
    edge->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    edge->set_mouse_filter(MOUSE_FILTER_IGNORE);
    // The constructor was given the drawer only as the one to report to; the tile gets its parent
    // here.
    _tiles->add_child(tile);
  }
  _empty->set_text(NO_UNITS);
  _empty->set_visible(units.isEmpty());
  _scroll->set_visible(!units.isEmpty());

  const CardView picked = state.card(picked_id);
  // A non-empty id whose card comes back empty from this state counts as no pick, so neither view
  // is bound to an empty card.
  const bool has_pick = !picked_id.isEmpty() && !picked.is_empty();
  // The target list takes the unit view's place, and needs a picked unit to list targets for.
  const bool listing = targets && has_pick;
  _unit_view->set_visible(has_pick && !listing);
  _target_list->set_visible(listing);
  // Units mode takes no drops, so a highlight left from the hand form must go.
  set_drop_lit(false);
  if (listing) {
    // The unit view is not bound on this path, so a stance armed earlier has to be cleared by
    // hand.
    _unit_view->disarm();
    _target_list->bind(state, picked);
  } else if (has_pick) {
    _unit_view->bind(state, viewer, picked, move_armed, attack_armed);
  } else {
    _unit_view->disarm();
  }
  resize_to_mode();
  repaint();
}

void MobileDrawer::bind_hand(const MatchStateView& state, const QString& viewer, const QString& shown_type,
                             const QString& armed_type) {
  // The hand form of the drawer. `shown_type` is the card for the big area and `armed_type` the
  // one being placed; either may be empty. The unit pick is cleared and both unit views are hidden
  // first.
  _team = viewer;
  _mode = MODE_HAND;
  _picked_id.clear();
  _move_armed = false;
  _unit_view->disarm();
  _unit_view->set_visible(false);
  _target_list->set_visible(false);
  _tab->set_tooltip_text(CARD_TAB_TIP);

  // Unlike the unit column, the hand does not depend on whose turn it is: only the end of the game
  // makes it read-only.
  _read_only = state.phase() == MatchStateView::GAME_OVER;
  _drag_ok = !_read_only;
  _armed_type = armed_type;

  _title->set_text(HAND_TITLE);
  _title->set_tooltip_text(QString());
  _title->set_font_color(UiTokens::team_color(viewer, QStringLiteral("light")));

  const int held = int(state.hand_size(viewer));
  _count->set_text(cards_text(held));
  _count->set_visible(true);

  clear_tiles();
  const int coins = int(state.points(viewer));
  // A hidden hand gives away only its size: one face-down tile stands for all the cards, and no
  // type is asked for.
  const bool hidden = !state.hand_is_face_up(viewer);
  // Captures by reference, so it may only be called within this bind.
  auto add_tile = [&](const QString& key, int count) {
    const bool face_down = key == HIDDEN_TYPE;
    auto* tile = new MobileDrawerTile(this, true);
    tile->setObjectName(HandPanel::CARD_PREFIX + key);
    tile->key = key;
    tile->team = viewer;
    const int cost = face_down ? 0 : int(CardStatsView(CardCatalog::card_stats(key)).points());
    // Dimmed when the cost is above the coins: a cost of 5 with 3 coins dims, with 5 coins it does
    // not.
    tile->dimmed = !face_down && cost > coins;
    // The cost is left out on purpose of the rule: a dimmed card can still be dragged, and the
    // drop host has the last word.
    tile->draggable = !face_down && _drag_ok;
    tile->setProperty("card_type", key);
    tile->setProperty("dimmed", tile->dimmed);
    tile->setProperty("draggable", tile->draggable);
    tile->setProperty("team", viewer);
    tile->set_custom_minimum_size(msize(HAND_TILE));
    tile->set_h_size_flags(SIZE_SHRINK_BEGIN);
    tile->set_cursor_shape(Qt::PointingHandCursor);
    tile->set_tooltip_text(face_down ? HIDDEN_TILE_TIP : CARD_TILE_TIP.arg(CardCatalog::display_name(key)).arg(cost));
    if (tile->dimmed) {
      QColor fade = tile->modulate();
      fade.setAlphaF(DIM_ALPHA);
      tile->set_modulate(fade);
    }
    const QString art_type = face_down ? QStringLiteral("bluff") : key;
    const bool pack = !TinySwordsPack::card_texture(viewer, art_type).is_null();
    auto* art = new TextureRect(TinySwordsPack::card_art(viewer, art_type), tile);
    art->setObjectName(QStringLiteral("Art"));
    art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
    art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    art->set_nearest(true);
    // Only art found in the pack is mirrored for red; a picture from elsewhere and the face-down
    // card keep their direction.
    art->set_flip_h(!face_down && pack && viewer == Team::RED);
    art->set_anchors_and_offsets_preset(PRESET_FULL_RECT, m(EDGE));
    if (!face_down) {
      auto* cost_box = new PanelContainer(tile);
      cost_box->setObjectName(QStringLiteral("Cost"));
      StyleBox circle = UiTokens::circle_style(UiTokens::GOLD, UiTokens::GOLD_EDGE);
      circle.set_content_margins(0, 0, 0, 0);
      cost_box->set_style(circle);
      cost_box->set_mouse_filter(MOUSE_FILTER_IGNORE);
      cost_box->set_custom_minimum_size({m(COST_BADGE), m(COST_BADGE)});
      const TextStyle value_style{.face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD),
                                  .base = MobileShell::font_base(COST_PX),
                                  .ink = UiTokens::GOLD_INK,
                                  .h_align = Label::ALIGN_CENTER,
                                  .v_align = Label::ALIGN_MIDDLE};
      value_style.label(QString::number(cost), QStringLiteral("Value"), cost_box);
      // Pinned by its top right corner, the badge grows left and down.
      cost_box->set_grow_direction(GROW_BEGIN, GROW_END);
      cost_box->set_anchors_and_offsets_preset(PRESET_TOP_RIGHT, m(COST_AT));
    }
    Label* count_text = nullptr;
    const QColor ink = face_down ? UiTokens::TEXT_DIM : UiTokens::team_color(viewer, QStringLiteral("light"));
    PanelContainer* count_box = badge(QStringLiteral("Count"), HEALTH_PX, ink, tile, &count_text);
    count_text->set_text(COUNT_TEXT.arg(count));
    count_box->set_grow_direction(GROW_BEGIN, GROW_BEGIN);
    count_box->set_anchors_and_offsets_preset(PRESET_BOTTOM_RIGHT, m(BADGE_AT));
    tile->count_label = count_text;
    auto* edge = new Panel(tile);
    edge->setObjectName(QStringLiteral("Edge"));
    edge->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    edge->set_mouse_filter(MOUSE_FILTER_IGNORE);
    _tiles->add_child(tile);
  };
  int shown_count = 0;
  if (hidden) {
    // Added even when `held` is 0, so a hidden hand always has its tile and never shows the empty
    // note.
    add_tile(HIDDEN_TYPE, held);
    shown_count = shown_type == HIDDEN_TYPE ? held : 0;
  } else {
    // `HAND_ORDER` sets the order of the tiles. A type with no cards is skipped, and a type
    // missing from the list would get no tile.
    for (const QString& type : HandPanel::HAND_ORDER) {
      const int n = int(state.hand_count(viewer, type));
      if (n > 0) add_tile(type, n);
    }
    shown_count = shown_type.isEmpty() ? 0 : int(state.hand_count(viewer, shown_type));
  }
  const bool none = tiles().isEmpty();
  _empty->set_text(NO_CARDS);
  _empty->set_visible(none);
  _scroll->set_visible(!none);

  _shown_type = shown_type;
  // Needs the new tiles and both `_armed_type` and `_shown_type` in place, as it picks its target
  // from them.
  scroll_to_focus();
  // The card view: the face-down card of a hidden hand, or a held type.
  const bool show = hidden ? shown_type == HIDDEN_TYPE : (!shown_type.isEmpty() && shown_count > 0);
  // When the last card of the shown type leaves the hand, `shown_count` is 0 and the view hides,
  // though `shown_type` still names the card.
  _card_view->set_visible(show);
  if (show) {
    // An empty type tells the card view to show the face-down card. It also rules out `armed`, so
    // two empty strings cannot match and light the Place tile.
    const QString bound = hidden ? QString() : shown_type;
    _card_view->bind(viewer, bound, shown_count, coins, state.phase(), !bound.isEmpty() && bound == armed_type);
  }
  resize_to_mode();
  repaint();
}

void MobileDrawer::clear_tiles() {
  for (Control* c : _tiles->child_controls()) {
    // The tile may live a little longer. The mark makes `tiles` skip it and makes `tile_released`
    // ignore a release that still reaches it.
    if (auto* tile = dynamic_cast<MobileDrawerTile*>(c)) tile->going = true;
    c->set_visible(false);
    _tiles->remove_child(c);
    // Not a plain delete: a tap can lead through a signal and a rebind back to here while the tile
    // is still handling the event.
    c->deleteLater();
  }
}

// ---- Size -------------------------------------------------------------------------------

void MobileDrawer::set_big(bool big) {
  if (big == _big) return;
  _big = big;
  // A stance armed in the big area would be out of sight in the small form, so closing cancels it.
  if (!big) disarm_stance();
  resize_to_mode();
  repaint();
}

// `room` is in mock px, like the width constants. Changes below 1e-6 count as none; in the small
// form the value is only stored for the next opening.
void MobileDrawer::set_big_room(double room) {
  if (std::abs(room - _big_room) < 1e-6) return;
  _big_room = room;
  if (_big) {
    resize_to_mode();
    repaint();
  }
}

// No room told yet (0 or less) means the full `BIG_W`. Otherwise the tab's drawn width is set
// aside first: a room of 300 leaves 276 beside the 24 wide tab, then held between `SMALL_W` and
// `BIG_W`.
double MobileDrawer::big_width() const {
  if (_big_room <= 0) return BIG_W;
  return std::clamp(_big_room - TAB.width(), SMALL_W, BIG_W);
}

void MobileDrawer::resize_to_mode() {
  const double width = m(_big ? big_width() : SMALL_W);
  const double height = m(H);
  set_custom_minimum_size({width, height});
  set_size({width, height});
  _panel->set_position({0, 0});
  _panel->set_size({width, height});
  // The tab starts where the panel ends, so it lies outside the drawer's own size. Code that needs
  // the whole touch area must use `hit_global_rect`.
  _tab->set_position({width, m(TAB_TOP)});
  _tab->set_size({m(TAB_HIT_W), m(TAB.height())});
  // Hides the views inside along with it, which is why the lookups below can rely on a view's own
  // `isVisible`.
  _big_view->set_visible(_big);
  _big_view->set_position({m(COLUMN_W + BIG_GAP), 0});
  // The maximum keeps the width from going negative when the drawer is narrower than where the big
  // area starts.
  _big_view->set_size({std::max(0.0, width - m(COLUMN_W + BIG_GAP + 2)), height});
}

// ---- Looks ------------------------------------------------------------------------------

void MobileDrawer::repaint() {
  // Works out all looks afresh from `_team`, `_mode`, `_big`, `_drop_lit` and the picked, shown
  // and armed keys. A change to one of these shows only after a call to this method.
  const QColor panel_fill = UiTokens::team_color(_team, QStringLiteral("panel"));
  // The tab gets this same colour further down, so panel and tab light up as one outline.
  const QColor edge = _drop_lit ? UiTokens::BLUE : UiTokens::team_color(_team, QStringLiteral("edge"));
  const double b = whole(EDGE);
  StyleBox look = StyleBox::flat(panel_fill, 0);
  look.border_color = edge;
  look.border[SIDE_TOP] = b;
  look.border[SIDE_RIGHT] = b;
  look.border[SIDE_BOTTOM] = b;
  look.radius[1] = whole(RADIUS);
  look.radius[2] = whole(RADIUS);
  if (_big) {
    look.shadow_color = QColor(0, 0, 0, 128);
    look.shadow_size = m(SHADOW_SIZE);
    look.shadow_offset = {m(SHADOW_DX), 0};
  }
  static_cast<Panel*>(_panel)->set_style(look);

  StyleBox big_look;
  big_look.border_color = UiTokens::team_color(_team, QStringLiteral("card_line"));
  big_look.border[SIDE_LEFT] = b;
  // With no fill of its own the big area shows the panel behind it; its left border is the line
  // that divides it from the column.
  big_look.draw_center = false;
  big_look.set_content_margins(m(BIG_PAD_LEFT), m(BIG_PAD_TOP), m(BIG_PAD_RIGHT), m(BIG_PAD_BOTTOM));
  static_cast<PanelContainer*>(_big_view)->set_style(big_look);

  _count->set_font_color(UiTokens::team_color(_team, QStringLiteral("mute")));

  for (Control* c : tiles()) {
    // Sound because `tiles` lists nothing but `MobileDrawerTile` objects.
    auto* tile = static_cast<MobileDrawerTile*>(c);
    QColor fill = TILE_BG;
    QColor line = TILE_EDGE;
    if (tile->is_hand()) {
      if (tile->key != HIDDEN_TYPE && _team == Team::RED) fill = UiTokens::BG_ART_RED;
      line = tile_picked(tile->key) ? TILE_PICKED : UiTokens::team_color(_team, QStringLiteral("card_line"));
    } else if (tile_picked(tile->key)) {
      line = TILE_PICKED;
    }
    tile->set_style(StyleBox::flat(fill, whole(TILE_RADIUS)));
    if (auto* edge_panel = tile->find_as<Panel>(QStringLiteral("Edge"))) {
      StyleBox frame;
      frame.draw_center = false;
      frame.set_border(b, line);
      frame.set_radius(whole(TILE_RADIUS));
      edge_panel->set_style(frame);
    }
  }

  auto* tab = static_cast<DrawerTab*>(_tab);
  tab->fill = panel_fill;
  tab->edge = edge;
  tab->arrow = UiTokens::team_color(_team, QStringLiteral("light"));
  tab->open = _big;
  tab->queue_redraw();
  _panel->queue_redraw();
  _big_view->queue_redraw();
}

bool MobileDrawer::tile_picked(const QString& key) const {
  // `_armed_type`, `_shown_type` and `_picked_id` are often empty, so an empty key would otherwise
  // match them.
  if (key.isEmpty()) return false;
  // An armed card is marked in both forms, a merely shown one only while the big area is there to
  // show it.
  if (_mode == MODE_HAND) return key == _armed_type || (_big && key == _shown_type);
  // In the small form a picked unit is marked only while its move is armed.
  return key == _picked_id && (_big || _move_armed);
}

void MobileDrawer::set_drop_lit(bool on) {
  if (on == _drop_lit) return;
  _drop_lit = on;
  repaint();
}

void MobileDrawer::scroll_to_focus() {
  // The armed card wins over the shown one, and the shown one counts only in the big form.
  const QString focus = !_armed_type.isEmpty() ? _armed_type : (_big ? _shown_type : QString());
  // Each bind comes through here. Scrolling only when the focus changes leaves the player's own
  // scrolling alone; an empty focus is remembered too, so picking the same card again reveals it
  // again.
  if (focus == _revealed_key) return;
  _revealed_key = focus;
  if (focus.isEmpty()) return;
  const QList<Control*> all = tiles();
  int index = -1;
  for (int i = 0; i < all.size(); ++i)
    if (static_cast<MobileDrawerTile*>(all[i])->key == focus) index = i;
  if (index < 0) return;
  QPointer<MobileDrawer> self(this);
  // Deferred because the bind has not yet sized the drawer at this point, so the scroll area's
  // height may be out of date. The index is kept, not the tile, since another bind may replace the
  // tiles meanwhile.
  FrameClock::instance().defer(this, [self, index] {
    if (!self) return;
    const double view = self->_scroll->size().height();
    if (view <= 0) return;
    const double top = index * m(HAND_TILE.height() + GAP);
    const double bottom = top + m(HAND_TILE.height());
    QPointF at = self->_scroll->scroll();
    // Scrolls by the least amount. With a view 200 high at 0, a tile from 150 to 230 moves the
    // scroll to 30; a tile above the view is brought to its top; one fully in view changes
    // nothing.
    if (top < at.y())
      at.setY(top);
    else if (bottom > at.y() + view)
      at.setY(bottom - view);
    self->_scroll->set_scroll(at);
  });
}

// ---- Drops ------------------------------------------------------------------------------

void MobileDrawer::set_drop_host(Control* host) { _drop_host = host; }

// The drawer only filters: hand mode, visible, a host set and a payload that holds a card. Whether
// the drop is allowed is the host's answer. The same test lights the edge when a drag starts.
bool MobileDrawer::accepts_payload(const QVariant& payload) {
  if (_mode != MODE_HAND || !isVisible() || !_drop_host) return false;
  if (DragPayload::of(payload).is_empty()) return false;
  return _drop_host->accepts_payload(payload);
}

// Does not repeat the checks of `accepts_payload`; it only guards against a missing host.
void MobileDrawer::receive_payload(const QVariant& payload) {
  if (_drop_host) _drop_host->receive_payload(payload);
}

DragPayload MobileDrawer::hand_payload(const QString& team, const QString& card_type) {
  return DragPayload::hand(team, card_type);
}

// ---- Stance pass-through ----------------------------------------------------------------

void MobileDrawer::disarm_stance() { _unit_view->disarm(); }

// Reports nothing in the small form, where the unit view is hidden.
QString MobileDrawer::stance_armed() const { return _big ? _unit_view->armed() : QString(); }

bool MobileDrawer::press_disarms(const QPointF& at) { return _unit_view->press_disarms(at); }

// ---- Rectangles -------------------------------------------------------------------------

QRectF MobileDrawer::panel_global_rect() const { return _panel->global_rect(); }

// Takes in the tab's full touch width, unlike `tab_global_rect`, which gives the drawn part.
QRectF MobileDrawer::hit_global_rect() const { return _panel->global_rect().united(_tab->global_rect()); }

QRectF MobileDrawer::tab_global_rect() const {
  QRectF r = _tab->global_rect();
  // Scales by the ratio of drawn to touched width, so it holds at any screen scale: 44 becomes 24,
  // and 88 becomes 48.
  r.setWidth(r.width() * TAB.width() / TAB_HIT_W);
  return r;
}

// ---- Lookups ----------------------------------------------------------------------------

bool MobileDrawer::showing_card() const { return _big && _mode == MODE_HAND && _card_view->isVisible(); }

bool MobileDrawer::showing_targets() const { return _big && _target_list->isVisible(); }

Control* MobileDrawer::card_tile(const QString& card_type) const {
  if (_mode != MODE_HAND) return nullptr;
  return tile_named(HandPanel::CARD_PREFIX + card_type);
}

// In column order from the top, which `scroll_to_focus` relies on when it turns an index into a
// height.
QList<Control*> MobileDrawer::tiles() const {
  QList<Control*> out;
  for (Control* c : _tiles->child_controls()) {
    auto* tile = dynamic_cast<MobileDrawerTile*>(c);
    if (tile && !tile->going) out << tile;
  }
  return out;
}

MobileDrawerTile* MobileDrawer::tile_named(const QString& name) const {
  for (Control* c : tiles())
    if (c->objectName() == name) return static_cast<MobileDrawerTile*>(c);
  return nullptr;
}

// ---- Texts ------------------------------------------------------------------------------

QString MobileDrawer::title_text(const MatchStateView& state, const QString& viewer) {
  const QString turn = state.current_turn();
  if (turn == viewer) return UNITS_TITLE;
  // The name is isolated so that one written right to left does not reorder the words around it.
  return ACTING_TITLE.arg(BidiText::isolate(PlayerBanner::name_of(state, turn)));
}

QString MobileDrawer::count_text(int can_act) { return can_act <= 0 ? NONE_CAN_ACT : SOME_CAN_ACT.arg(can_act); }

QString MobileDrawer::cards_text(int count) { return (count == 1 ? ONE_CARD : SOME_CARDS).arg(count); }

void MobileDrawer::style_scrollbar(ScrollContainer* bar) {
  if (!bar) return;
  bar->set_bar_colors(Qt::transparent, SCROLL_GRABBER);
  bar->set_bar_width(m(2));
}

// ---- Inspection -------------------------------------------------------------------------

QString MobileDrawer::title() const { return _title->text(); }

// Empty while the line is hidden, as it is in the unit column on the other side's turn.
QString MobileDrawer::count() const { return _count->isVisible() ? _count->text() : QString(); }

QString MobileDrawer::empty_text() const { return _empty->isVisible() ? _empty->text() : QString(); }

Control* MobileDrawer::panel() const { return _panel; }

QString MobileDrawer::placeholder_text() const {
  return _unit_view->isVisible() ? _unit_view->strip_text() : QString();
}

Control* MobileDrawer::tile_of(const QString& card_id) const {
  if (_mode != MODE_UNITS) return nullptr;
  return tile_named(UnitsPanel::row_name(card_id));
}

bool MobileDrawer::tile_tappable(const QString& card_id) const {
  auto* tile = static_cast<MobileDrawerTile*>(tile_of(card_id));
  return tile && tile->tappable;
}

// Emits the same signal as a finger's tap, but without the distance and long press checks, as
// there is no gesture to judge.
bool MobileDrawer::tap_tile(const QString& card_id) {
  auto* tile = static_cast<MobileDrawerTile*>(tile_of(card_id));
  if (!tile || !tile->tappable) return false;
  emit unit_picked(tile->key, tile->team);
  return true;
}

bool MobileDrawer::card_dimmed(const QString& card_type) const {
  auto* tile = static_cast<MobileDrawerTile*>(card_tile(card_type));
  return tile && tile->dimmed;
}

bool MobileDrawer::card_draggable(const QString& card_type) const {
  auto* tile = static_cast<MobileDrawerTile*>(card_tile(card_type));
  return tile && tile->draggable;
}

// Also answers for the face-down tile, whose key is `HIDDEN_TYPE`; being dimmed or not draggable
// does not matter.
bool MobileDrawer::tap_card(const QString& card_type) {
  if (!card_tile(card_type)) return false;
  emit card_picked(card_type);
  return true;
}

bool MobileDrawer::long_press_card(const QString& card_type) {
  if (!card_tile(card_type)) return false;
  emit card_details(card_type);
  return true;
}

// Empty for a card not in the column, for the face-down card and once the game is over. No
// direction is judged here, unlike in `tile_drag_payload`.
DragPayload MobileDrawer::drag_payload_of(const QString& card_type) const {
  auto* tile = static_cast<MobileDrawerTile*>(card_tile(card_type));
  if (!tile || !tile->draggable) return {};
  return hand_payload(tile->team, tile->key);
}

bool MobileDrawer::start_drag(const QString& card_type) {
  auto* tile = static_cast<MobileDrawerTile*>(card_tile(card_type));
  if (!tile || !tile->draggable) return false;
  // Noted before the drag begins, so the release that ends it is not taken for a tap.
  _tile_dragged = true;
  const QPointF at = tile->global_rect().center();
  return DragDrop::instance().begin(tile, hand_payload(tile->team, tile->key).to_variant(), make_ghost(tile), at);
}

// ---- Gestures ---------------------------------------------------------------------------

void MobileDrawer::tile_pressed(MobileDrawerTile* tile, const QPointF& screen_at) {
  Q_UNUSED(tile);
  _press_at = screen_at;
  // A new press starts clean, even if the release of an earlier drag never reached a tile.
  _tile_dragged = false;
}

bool MobileDrawer::is_tap(const QPointF& screen_at) const {
  // Straight-line distance in scene units, not mock px: 3 across and 4 down counts as 5. A
  // distance of exactly `TAP_SLOP` is still a tap.
  return !LongPress::claimed() && QLineF(screen_at, _press_at).length() <= TAP_SLOP;
}

void MobileDrawer::tile_released(MobileDrawerTile* tile, const QPointF& screen_at, bool right) {
  if (tile->going) return;
  // Comes from a right press, not a release, so `_press_at` says nothing about it and no tap check
  // is made.
  if (right) {
    emit card_details(tile->key);
    return;
  }
  if (tile->is_hand()) {
    // Checked before the distance, because a drag may end close to where it began.
    if (_tile_dragged) {
      _tile_dragged = false;
      return;
    }
    if (!is_tap(screen_at)) return;
    emit card_picked(tile->key);
    return;
  }
  // `tappable` is checked again here, so this rule does not rest on the tile's own filter alone.
  if (!tile->tappable || !is_tap(screen_at)) return;
  emit unit_picked(tile->key, tile->team);
}

QVariant MobileDrawer::tile_drag_payload(MobileDrawerTile* tile, const QPointF& screen_at) {
  if (!tile->draggable) return {};
  // Sideways by 10 and down by 4 is a drag; sideways by 4 and down by 10 is a scroll. Equal
  // amounts count as a drag.
  const QPointF d = screen_at - _press_at;
  // More up-and-down than sideways: the finger is scrolling the column.
  if (std::abs(d.y()) > std::abs(d.x())) return {};
  // Set only once a payload is really given, so a refused drag can still end as a tap.
  _tile_dragged = true;
  return hand_payload(tile->team, tile->key).to_variant();
}

Control* MobileDrawer::make_ghost(MobileDrawerTile* tile) {
  // A faded copy of the tile at its on-screen size, held just above the finger.
  const double s = tile->sceneTransform().m11();
  // The ghost is not a child of the tile and does not inherit its scale, so sizes are turned into
  // scene units here.
  const QSizeF size = tile->size() * s;
  // Worked example: a tile 60 high with a lift of 10 gives a holder 140 high. Centred on the
  // finger, its middle is at 70, so the tile fills 0 to 60 and ends 10 above the finger.
  const double lift = m(GHOST_LIFT) * s;
  auto* holder = new Control();
  holder->setObjectName(QStringLiteral("DrawerTileGhost"));
  holder->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The drag centres the holder on the finger: the tile fills its top part.
  holder->set_size({size.width(), 2 * (size.height() + lift)});
  auto* copy = new Panel(holder);
  copy->set_style(tile->style());
  copy->set_size(tile->size());
  // The copy keeps the tile's unscaled size and is scaled as a whole, so the art's inset shrinks
  // or grows with it.
  copy->set_uniform_scale(s);
  copy->set_clip_contents(true);
  // Only the art is copied. The cost and count badges and the frame are left out.
  for (Control* part : tile->child_controls()) {
    if (auto* art = dynamic_cast<TextureRect*>(part)) {
      auto* art_copy = new TextureRect(art->texture(), copy);
      art_copy->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
      art_copy->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
      art_copy->set_nearest(true);
      art_copy->set_flip_h(art->flip_h());
      art_copy->set_anchors_and_offsets_preset(PRESET_FULL_RECT, m(EDGE));
    }
  }
  QColor fade = copy->modulate();
  // A dimmed card's ghost is fainter still: the two alphas multiply.
  fade.setAlphaF(GHOST_ALPHA * (tile->dimmed ? DIM_ALPHA : 1.0));
  copy->set_modulate(fade);
  // Repeated for the whole tree now that the children exist, so that no part of the ghost gets
  // between the pointer and the drop target.
  holder->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);
  return holder;
}
