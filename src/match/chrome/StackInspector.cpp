/*
 * Shows what stands on one board tile as a floating panel with a blue and a red column of tiles
 * and an arrow towards the board cell. show_cell turns the tile's structure and cards into items
 * and rebuilds the columns. The setters for lock, selection, attack and placing then update the
 * existing tiles without a rebuild. While the panel is visible, each frame asks the anchor source
 * for the cell's rectangle and places the panel again when the cell or panel size has changed.
 * Every left or right press gets a serial number, and one outside the panel closes it at the end
 * of the frame unless somebody claimed it.
 */
#include "match/chrome/StackInspector.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "board/DuneholmeArt.h"
#include "board/TinySwordsPack.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/uikit/PointerPrefilter.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/HoverCard.h"
#include "state/CardCatalog.h"
#include "state/CardView.h"
#include "state/GameStateFixture.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"
#include "state/Team.h"

namespace {

// Ignoring the mouse is the default for everything built here. Containers that must take part in
// mouse handling set their own filter after this call, since this call would overwrite one set
// earlier.
template <class T>
T* named(T* control, const QString& name, Control* parent) {
  control->setObjectName(name);
  parent->add_child(control);
  control->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  return control;
}

QString capitalised(const QString& text) {
  QString out = text;
  if (!out.isEmpty()) out[0] = out[0].toUpper();
  return out;
}

// Gives "7/10" for 7 of 10, and an empty string as soon as one of the two numbers is missing.
QString health_text(const std::optional<qint64>& current, const std::optional<qint64>& maximum) {
  if (!current || !maximum) return {};
  return QStringLiteral("%1/%2").arg(*current).arg(*maximum);
}

// A dial needs both healths and a full health above 0.
std::optional<CrowdTile::Dial> dial_entry(const std::optional<qint64>& current, const std::optional<qint64>& maximum,
                                          bool structure) {
  if (!current || !maximum || *maximum <= 0) return std::nullopt;
  return CrowdTile::Dial{int(*current), int(*maximum), structure};
}

}  // namespace

// ---- The arrow --------------------------------------------------------------------

CrowdArrow::CrowdArrow(QGraphicsItem* parent) : Control(parent) { setObjectName(QStringLiteral("Arrow")); }

void CrowdArrow::gui_input(QEvent* event) {
  // Every press on the arrow stays here, so none reaches the board below.
  if (event->type() == QEvent::GraphicsSceneMousePress) event->accept();
}

// Draws in the control's own unscaled size, so the placing code must set size, side and
// pointing_down before it asks for an update. The side names where the panel lies relative to the
// cell: on "right" the base is at the right edge and the tip points left, back to the cell. Any
// other value, "above" and "below" included, leaves the choice to pointing_down.
void CrowdArrow::draw(QPainter* painter) {
  const double w = size().width(), h = size().height();
  QPointF base_a, base_b, tip;
  if (side == QLatin1String("right") || side == QLatin1String("left")) {
    const bool right = side == QLatin1String("right");
    const double base_x = right ? w : 0;
    base_a = {base_x, 0};
    base_b = {base_x, h};
    tip = {right ? 0 : w, h / 2};
  } else if (pointing_down) {
    base_a = {0, 0};
    base_b = {w, 0};
    tip = {w / 2, h};
  } else {
    tip = {w / 2, 0};
    base_a = {w, h};
    base_b = {0, h};
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QPainterPath triangle;
  triangle.moveTo(base_a);
  triangle.lineTo(tip);
  triangle.lineTo(base_b);
  triangle.closeSubpath();
  painter->fillPath(triangle, tinted(UiTokens::BG_POPOVER));
  // The two sides towards the tip only: the base merges with the panel.
  QPainterPath sides;
  sides.moveTo(base_a);
  sides.lineTo(tip);
  sides.lineTo(base_b);
  painter->strokePath(sides, QPen(tinted(UiTokens::PHASE_PREP_BORDER), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter->restore();
}

// ---- The inspector ----------------------------------------------------------------

StackInspector::StackInspector(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("StackInspector"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);

  _panel = new PanelContainer(this);
  _panel->setObjectName(QStringLiteral("Panel"));
  auto* margin = named(new MarginContainer(), QStringLiteral("Margin"), _panel);
  margin->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  margin->set_margins(16, 12, 16, 14);
  auto* vbox = named(new VBoxContainer(), QStringLiteral("VBox"), margin);
  vbox->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  vbox->set_separation(10);
  auto* header = named(new VBoxContainer(), QStringLiteral("Header"), vbox);
  header->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  header->set_separation(2);
  _title = named(new Label(), QStringLiteral("Title"), header);
  _hint = named(new Label(), QStringLiteral("Hint"), header);
  auto* columns = named(new HBoxContainer(), QStringLiteral("Columns"), vbox);
  columns->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  columns->set_separation(14);
  // Builds one team's column and hands its label and grid back through the two pointers. Both
  // teams share it, so their columns keep the same structure, and the order of the calls around
  // the divider sets the order on screen.
  auto side_column = [columns](const QString& name, Label** label, GridContainer** row) {
    auto* box = named(new VBoxContainer(), name, columns);
    box->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    box->set_separation(6);
    *label = named(new Label(), QStringLiteral("Label"), box);
    *row = named(new GridContainer(), QStringLiteral("Row"), box);
    (*row)->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    (*row)->set_h_separation(8);
    (*row)->set_v_separation(8);
  };
  side_column(QStringLiteral("Blue"), &_blue_label, &_blue_row);
  _divider = named(new ColorRect(UiTokens::DIVIDER), QStringLiteral("Divider"), columns);
  _divider->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  _divider->set_custom_minimum_size(QSizeF(2, 0));
  side_column(QStringLiteral("Red"), &_red_label, &_red_row);
  // Drawn above the panel.
  _arrow = new CrowdArrow(this);
  _arrow->set_size(ARROW_SIZE);

  // The watcher sees presses from any scene, so those of other scenes are dropped before they can
  // raise the click serial.
  PointerPrefilter::instance().watch(PointerPrefilter::STACK_INSPECTOR, this, [this](const PointerPrefilter::Event& e) {
    if (e.is_press() && e.scene && e.scene == scene()) on_press(e.scene_pos, e.button);
  });
  // The cell can move under an open panel, so its place is checked every frame. A hidden inspector
  // skips the work.
  connect(&FrameClock::instance(), &FrameClock::frame, this, [this](double) {
    if (isVisible()) follow_anchor();
  });
  set_visible(false);
  // With a parent that is already in a scene, this item can be in the scene before its own
  // entered_scene override can be reached. The _entered flag keeps a later call from doing the
  // setup and the key connection twice.
  if (scene()) enter_tree();
}

void StackInspector::entered_scene() { enter_tree(); }

void StackInspector::enter_tree() {
  if (_entered) return;
  _entered = true;
  StyleBox box = StyleBox::flat(UiTokens::BG_POPOVER, UiTokens::RADIUS_PANEL);
  box.set_border(UiTokens::BORDER, UiTokens::PHASE_PREP_BORDER);
  QColor shadow = UiTokens::CREST_SHADOW;
  shadow.setAlphaF(0.55);
  box.shadow_color = shadow;
  box.shadow_size = 16;
  box.shadow_offset = QPointF(0, 6);
  _panel->set_style(box);
  _title->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(_title, 18);
  _title->set_font_color(UiTokens::TEXT);
  _hint->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY));
  UiTokens::set_font(_hint, 15);
  _hint->set_font_color(UiTokens::TEXT_MUTE);
  for (Label* l : {_blue_label, _red_label}) {
    l->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
    UiTokens::set_font(l, NAME_SIZE);
  }
  _blue_label->set_font_color(UiTokens::BLUE_TEXT);
  _red_label->set_font_color(UiTokens::RED_TEXT);
  _divider->set_color(UiTokens::DIVIDER);
  if (Viewport* view = Viewport::of(this))
    connect(view, &Viewport::unhandled_key, this, &StackInspector::on_unhandled_key);
  // Entering the scene leaves the inspector hidden, so a show_cell made before that does not stay
  // on screen.
  set_visible(false);
}

// ---- Items --------------------------------------------------------------------------

QString StackInspector::tile_name(const QString& occupant_id) {
  return QStringLiteral("Tile_") + NodePath::safe_name(occupant_id);
}

// A card still watching counts as "watching" even if it has also watched before. "fired" is left
// for one that has watched and no longer does.
QString StackInspector::watch_state(const CardView& card) {
  if (card.watching()) return QStringLiteral("watching");
  if (card.has_watched()) return QStringLiteral("fired");
  return {};
}

// In preparation a known viewer may drag only cards of the own team: with Blue viewing, a red card
// gives false. Without a viewer, or in any other phase but game over, every card is draggable
// here, so the limits of a turn are not enforced by this function.
bool StackInspector::card_draggable(const CardView& card, const QString& phase, const QString& viewer_team) {
  if (phase == MatchStateView::GAME_OVER) return false;
  if (phase == MatchStateView::PREPARATION && !viewer_team.isEmpty()) return card.team() == viewer_team;
  return true;
}

// An empty card type is what marks a card as hidden from the viewer. Such a card still gets an
// item with its id and team, so it can be found and picked like the others.
CrowdTile::Item StackInspector::card_item(const CardView& view, const QString& phase, const QString& viewer_team,
                                          bool stat_rows) {
  const QString type = view.card_type();
  const QString team = view.team();
  const bool hidden = type.isEmpty();
  const bool bluff = type == QLatin1String("bluff");
  CrowdTile::Item item;
  item.payload = DragPayload::card(view.id(), team);
  item.name = hidden ? QStringLiteral("Hidden") : capitalised(type);
  item.hp = health_text(view.current_health(), view.max_health());
  item.team = team;
  // Hidden cards and bluffs share one picture and neither gets a dial. They still differ in name,
  // "Hidden" against "Bluff".
  if (hidden || bluff) {
    item.art = TinySwordsPack::card_texture(team, QStringLiteral("bluff")).pixmap();
  } else {
    item.art = TinySwordsPack::card_texture(team, type).pixmap();
    // The catalogue's picture is the fallback for a type that has no texture in the pack.
    if (item.art.isNull()) item.art = UiTokens::texture(CardCatalog::CARD_ART().value(type));
  }
  item.flip = team == Team::RED;
  item.base = TinySwordsPack::base_texture(team).pixmap();
  item.draggable = card_draggable(view, phase, viewer_team);
  if (!hidden && !bluff) item.dial = dial_entry(view.current_health(), view.max_health(), false);
  item.spent = view.is_spent();
  item.engaged = view.is_engaged();
  item.watch = watch_state(view);
  if (stat_rows) item.stats = HoverCard::card_stat_slots(view);
  return item;
}

CrowdTile::Item StackInspector::structure_item(const StructureView& view, const QString& structure_id, bool stat_rows) {
  CrowdTile::Item item;
  item.payload = DragPayload::structure(structure_id, view.team());
  item.name = capitalised(view.structure_type());
  item.hp = health_text(view.current_health(), view.max_health());
  item.team = view.team();
  item.art = DuneholmeArt::structure_art(view).pixmap();
  item.destroyed = view.is_destroyed();
  // A ruined structure loses its dial but keeps its health text, which is set above whatever its
  // condition.
  if (!view.is_ruined()) item.dial = dial_entry(view.current_health(), view.max_health(), true);
  if (stat_rows) item.stats = HoverCard::structure_stat_slots(view);
  return item;
}

QString StackInspector::hint_text(const QString& phase, const QString& viewer_team) {
  if (phase == MatchStateView::PREPARATION) return QStringLiteral("Drag your unit to a tile or the hand");
  if (viewer_team.isEmpty()) return QStringLiteral("Pick a unit to act");
  return QStringLiteral("Pick a %1 unit to act").arg(capitalised(viewer_team));
}

// Lane 3 with column "B" gives "3B". Without a column there is no letter to show, and the same
// lane gives "Tile 3".
QString StackInspector::cell_text(int lane, const QString& column) {
  return column.isEmpty() ? QStringLiteral("Tile %1").arg(lane) : QStringLiteral("%1%2").arg(lane).arg(column);
}

// ---- Opening and closing -------------------------------------------------------------

void StackInspector::clear_tiles() {
  // Out of the tree at once; freed once the present event is done, since
  // the pick of one of them may be what asked for the rebuild.
  for (CrowdTile* t : _tiles) {
    if (auto* grid = t->parent_control()) grid->remove_child(t);
    t->deleteLater();
  }
  _tiles.clear();
}

// Rebuilds the whole content for one cell. The cell, the viewer and the plain texts are stored
// before the tiles are made, because apply_states at the end reads them to decide between the
// plain title and the attack title. Selection, targets and attack mode are not arguments: they
// carry over from earlier setter calls.
void StackInspector::show_cell(int lane, const QString& column, const StructureView& structure,
                               const QList<CardView>& cards, const QString& structure_id, const QString& phase,
                               const QString& viewer_team) {
  _lane = lane;
  _column = column;
  _phase = phase;
  _viewer = viewer_team;

  // The structure counts as one unit, so a structure with two cards reads "3 units" and a lone
  // card "1 unit".
  const int total = int(cards.size()) + (structure.is_empty() ? 0 : 1);
  _plain_title = QStringLiteral("%1 · %2 %3")
                     .arg(cell_text(lane, column))
                     .arg(total)
                     .arg(total == 1 ? QStringLiteral("unit") : QStringLiteral("units"));
  _plain_hint = hint_text(phase, viewer_team);
  _title->set_text(_plain_title);
  _hint->set_text(_plain_hint);

  clear_tiles();
  QList<CrowdTile::Item> blue, red;
  // Whatever is not red lands in the blue column, including an item with an empty team.
  auto sort_in = [&](const CrowdTile::Item& item) { (item.team == Team::RED ? red : blue).append(item); };
  // The structure is sorted in before the cards, so it comes first in its team's column.
  if (!structure.is_empty()) sort_in(structure_item(structure, structure_id, _stat_rows));
  for (const CardView& card : cards) sort_in(card_item(card, phase, viewer_team, _stat_rows));
  _blue_label->set_text(QStringLiteral("BLUE · %1").arg(blue.size()));
  _red_label->set_text(QStringLiteral("RED · %1").arg(red.size()));
  auto fill = [this](GridContainer* grid, const QList<CrowdTile::Item>& items) {
    // The lower bound keeps one column for an empty team, and above MAX_COLUMNS the items wrap
    // into further rows.
    grid->set_columns(std::clamp(int(items.size()), 1, MAX_COLUMNS));
    for (const CrowdTile::Item& item : items) {
      auto* tile = new CrowdTile(item);
      tile->setObjectName(tile_name(tile->occupant_id()));
      grid->add_child(tile);
      _tiles.append(tile);
    }
  };
  fill(_blue_row, blue);
  fill(_red_row, red);

  // The new tiles know nothing yet of the selection, the targets or the click context, so these
  // are given to them before the panel is shown.
  apply_states();
  // A null anchor forces follow_anchor to place the panel even if the cell has not moved since the
  // last opening.
  _last_anchor = QRectF();
  _last_panel = QSizeF();
  set_visible(true);
  follow_anchor();
}

void StackInspector::apply_states() {
  for (CrowdTile* t : _tiles) {
    t->set_selected(!_selected.isEmpty() && t->card_id() == _selected);
    t->set_attack_target(_targets.contains(t->occupant_id()));
  }
  push_click_context();
  refresh_attack_face();
}

// May be called at any time: dismissed is emitted only if the inspector was visible, so closing
// twice reports once. The cell is reset before the signal, so a receiver already finds is_open_on
// false. The tiles stay in the hidden panel until the next show_cell clears them.
void StackInspector::close() {
  const bool was = isVisible();
  set_visible(false);
  // Lane -1 means no cell, which also keeps refresh_attack_face from writing an attack title while
  // closed.
  _lane = -1;
  _column.clear();
  _last_anchor = QRectF();
  if (was) emit dismissed();
}

bool StackInspector::is_open_on(int lane, const QString& column) const {
  return isVisible() && _lane == lane && _column == column;
}

// ---- States the match screen keeps current ------------------------------------------

void StackInspector::apply_lock(const QString& active_id, const QString& viewer_team) {
  _selection_locked = !active_id.isEmpty();
  // An empty viewer_team keeps the viewer known so far instead of erasing it.
  if (!viewer_team.isEmpty()) _viewer = viewer_team;
  push_click_context();
  for (CrowdTile* t : _tiles) {
    // Structures have no card id and are never locked out.
    if (t->card_id().isEmpty()) continue;
    // With c1 active, the viewer's c2 is locked out while c1 itself and the opponent's cards stay
    // open. An empty active_id unlocks every card.
    t->set_locked_out(!active_id.isEmpty() && t->card_id() != active_id && t->team() == viewer_team);
  }
}

void StackInspector::apply_selection(const QString& card_id) {
  _selected = card_id;
  for (CrowdTile* t : _tiles) t->set_selected(!card_id.isEmpty() && t->card_id() == card_id);
  // Only the dimming in attack mode depends on the selected card, so outside that mode there is
  // nothing more to refresh.
  if (_attack_mode) refresh_attack_face();
}

void StackInspector::set_attack_targets(const QStringList& ids) {
  // The new list replaces the old one entirely, so an empty list clears all marks. These ids mark
  // tiles; the targets given to set_attack_mode only feed the hint text.
  _targets.clear();
  for (const QString& id : ids)
    if (!id.isEmpty()) _targets.insert(id);
  for (CrowdTile* t : _tiles) t->set_attack_target(_targets.contains(t->occupant_id()));
}

void StackInspector::set_attack_mode(bool on, const QList<TargetView>& targets) {
  _attack_mode = on;
  _attack_targets = targets;
  refresh_attack_face();
  push_click_context();
}

void StackInspector::set_place_armed(bool on) {
  if (on == _place_armed) return;
  _place_armed = on;
  push_click_context();
}

// Each tile holds its own copy of the facts that decide what a click on it means. Whoever changes
// one of these four members must call this afterwards, or the tiles go on acting on the old value.
void StackInspector::push_click_context() {
  for (CrowdTile* t : _tiles) t->set_click_context(_attack_mode, _place_armed, _selection_locked, _viewer);
}

// Switches title and hint between the attack wording and the plain wording stored by show_cell, so
// leaving attack mode needs no rebuild.
void StackInspector::refresh_attack_face() {
  if (!_title) return;
  if (_attack_mode && _lane >= 0) {
    _title->set_text(QStringLiteral("%1 · pick a target").arg(cell_text(_lane, _column)));
    QStringList labels;
    for (const TargetView& target : _attack_targets) {
      const int lane = int(target.lane());
      const QString letter = target.column();
      // The open cell's own targets can be picked from the tiles, so the hint names only other
      // places. Opened on 3B with targets in 3B, 3C, 3C and one without a column, it reads "or
      // attack into 3C, the castle".
      if (lane == _lane && letter == _column) continue;
      const QString label =
          letter.isEmpty() ? QStringLiteral("the castle") : QStringLiteral("%1%2").arg(lane).arg(letter);
      // Several targets may stand on one cell, which should be named once.
      if (!labels.contains(label)) labels << label;
    }
    _hint->set_text(labels.isEmpty() ? QString() : QStringLiteral("or attack into %1").arg(labels.join(", ")));
  } else if (!_plain_title.isEmpty()) {
    _title->set_text(_plain_title);
    _hint->set_text(_plain_hint);
  }
  // Runs in both modes, because with attack mode off the condition is false and removes the
  // dimming. In attack mode the viewer's own tiles fade except the selected attacker; without a
  // known viewer none do.
  for (CrowdTile* t : _tiles)
    t->set_own_dim(_attack_mode && !_viewer.isEmpty() && t->team() == _viewer && t->card_id() != _selected);
}

void StackInspector::set_anchor_source(std::function<QRectF()> source) { _anchor_source = std::move(source); }

// ---- Picks and presses ----------------------------------------------------------------

void StackInspector::request_select(const DragPayload& payload) {
  // Only cards and structures can be picked, and both go out through card_selected with their
  // occupant id. Other kinds and empty ids are dropped silently.
  if (payload.kind != DragPayload::CARD && payload.kind != DragPayload::STRUCTURE) return;
  const QString id = payload.occupant_id();
  if (id.isEmpty()) return;
  emit card_selected(id, payload.team);
}

// To be called while the press is being handled, before the deferred check at the end of the
// frame. A handler that shows another cell in answer to a press needs it, since check_press would
// otherwise close the inspector just reopened.
void StackInspector::claim_click() { _claimed_serial = _click_serial; }

bool StackInspector::click_claimed() const { return _click_serial > 0 && _click_serial == _claimed_serial; }

void StackInspector::on_press(const QPointF& scene_pos, Qt::MouseButton button) {
  // Other buttons neither close the panel nor raise the serial, so they leave a pending claim
  // untouched.
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  ++_click_serial;
  // Visibility is noted at the time of the press. If that same press opens a hidden inspector, the
  // later check still sees false and leaves it open.
  const bool visible = isVisible();
  if (visible) {
    const QRectF panel = _panel->global_rect().adjusted(-2, -2, 2, 2);
    // The arrow sticks out of the panel's rectangle, so it is tested separately. Presses on either
    // keep the inspector open and need no check.
    const bool on_arrow = _arrow && _arrow->isVisible() && _arrow->global_rect().contains(scene_pos);
    if (panel.contains(scene_pos) || on_arrow) return;
  }
  const int serial = _click_serial;
  // Settled at the end of the frame, once the board and the match screen
  // have handled the same press (and may have claimed it).
  FrameClock::instance().defer(this, [this, serial, visible] { check_press(serial, visible); });
}

void StackInspector::check_press(int serial, bool was_visible) {
  // Only the newest press decides. If presses 4 and 5 come within one frame, the check for 4
  // returns here and the one for 5 settles whether to close.
  if (serial != _click_serial) return;
  const bool claimed = _claimed_serial == serial;
  // The claim is used up by this check, so click_claimed reads false again until the next claim.
  _claimed_serial = -1;
  if (was_visible && !claimed) close();
}

void StackInspector::on_unhandled_key(QKeyEvent* event) {
  // A key that someone else has accepted is left alone. Accepting it below tells later handlers in
  // turn that the cancel was used here, so one key press does not also cancel something else.
  if (!isVisible() || event->isAccepted()) return;
  if (!Keybinds::pressed(event, CANCEL_ACTION)) return;
  close();
  event->accept();
}

// ---- Placement ----------------------------------------------------------------------------

void StackInspector::set_fit(double max_scale, double min_scale, const QRectF& area) {
  // A max_scale above 0 selects the phone placement, which scales the panel into the area; 0 or
  // less selects the desktop one. The minimum is capped so that it never exceeds the maximum.
  _fit_max = max_scale;
  _fit_min = std::min(min_scale, max_scale);
  _fit_area = area;
  _last_anchor = QRectF();
  if (isVisible()) follow_anchor();
}

void StackInspector::follow_anchor() {
  if (!_anchor_source) return;
  const QRectF cell = _anchor_source();
  // A cell this small has no usable rectangle, so the panel keeps its last place.
  if (cell.width() <= 1 || cell.height() <= 1) return;
  const QSizeF panel_size = _panel->combined_minimum_size();
  // Differences under half a pixel do not count. They are measured from the last placement, not
  // the last frame, so slow drift still adds up: at 0.2 per frame the third frame reaches 0.6 and
  // places the panel again.
  auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
  const bool same_cell = near(cell.x(), _last_anchor.x()) && near(cell.y(), _last_anchor.y()) &&
                         near(cell.width(), _last_anchor.width()) && near(cell.height(), _last_anchor.height());
  const bool same_panel =
      near(panel_size.width(), _last_panel.width()) && near(panel_size.height(), _last_panel.height());
  // The null test matters after a reset, when a small cell near the origin might otherwise pass
  // for unchanged.
  if (same_cell && same_panel && !_last_anchor.isNull()) return;
  _last_anchor = cell;
  _last_panel = panel_size;
  place(cell, panel_size);
}

QPointF StackInspector::to_local(const QPointF& scene_point) const { return mapFromScene(scene_point); }

void StackInspector::place(const QRectF& cell, const QSizeF& panel_size) {
  // A panel without a real minimum size has not been laid out yet. Stopping here also keeps the
  // phone placement from dividing by zero.
  if (panel_size.width() < 8 || panel_size.height() < 8) return;
  _panel->set_size(panel_size);
  if (_fit_max > 0)
    place_phone(cell, panel_size);
  else
    place_desktop(cell, panel_size);
}

// Works in scene coordinates and converts only when setting positions. The panel goes above the
// cell if it fits there with its arrow, otherwise below.
void StackInspector::place_desktop(const QRectF& cell, const QSizeF& panel_size) {
  const QRectF bounds = global_rect();
  const double pw = panel_size.width(), ph = panel_size.height();
  const double aw = ARROW_SIZE.width(), ah = ARROW_SIZE.height();
  const double cx = cell.center().x();
  const double x_lo = bounds.left() + SCREEN_MARGIN;
  // The upper bound is never allowed under the lower one, as std::clamp requires. A panel wider
  // than the screen thus keeps its left edge visible. With bounds from 0 to 1000, a width of 300
  // and a cell centre at 80, the wanted left edge of -70 becomes x_lo.
  const double x = std::clamp(cx - pw / 2.0, x_lo, std::max(x_lo, bounds.right() - pw - SCREEN_MARGIN));
  const double top_above = cell.top() - CELL_GAP - ah - ph;
  const bool above = top_above >= bounds.top() + SCREEN_MARGIN;
  double y = above ? top_above : cell.bottom() + CELL_GAP + ah;
  const double y_lo = bounds.top() + SCREEN_MARGIN;
  y = std::clamp(y, y_lo, std::max(y_lo, bounds.bottom() - ph - SCREEN_MARGIN));

  _panel->set_uniform_scale(1.0);
  _panel->set_position(to_local({x, y}));
  // A side left over from a phone placement would override pointing_down when the arrow is drawn.
  _arrow->side.clear();
  _arrow->pointing_down = above;
  _arrow->set_uniform_scale(1.0);
  _arrow->set_size(ARROW_SIZE);
  const double ax_lo = x + ARROW_INSET;
  // The arrow follows the cell's centre even when the panel was pushed sideways, but stays
  // ARROW_INSET away from the panel's corners.
  const double ax = std::clamp(cx - aw / 2.0, ax_lo, std::max(ax_lo, x + pw - aw - ARROW_INSET));
  // The arrow overlaps the panel by the border's width, so its fill hides the border line under
  // its base.
  const double ay = above ? y + ph - UiTokens::BORDER : y - ah + UiTokens::BORDER;
  _arrow->set_position(to_local({ax, ay}));
  _arrow->update();
}

void StackInspector::place_phone(const QRectF& cell, const QSizeF& panel_size) {
  const QRectF area = _fit_area;
  // The final scale is not known yet, so the gap is reckoned at the largest one.
  const double gap = (CELL_GAP + ARROW_SIZE.height()) * _fit_max;
  struct Room {
    QString name;
    QSizeF room;
  };
  // The order is the order of preference, since the loop takes the first side that reaches the
  // minimum scale.
  const QList<Room> sides = {
      {QStringLiteral("above"), {area.width(), cell.top() - area.top() - gap}},
      {QStringLiteral("below"), {area.width(), area.bottom() - cell.bottom() - gap}},
      {QStringLiteral("right"), {area.right() - cell.right() - gap, area.height()}},
      {QStringLiteral("left"), {cell.left() - area.left() - gap, area.height()}},
  };
  QString chosen;
  double scale = 0;
  int best = 0;
  double best_fit = -1e9;
  for (int i = 0; i < sides.size(); ++i) {
    // The largest scale at which the panel fits this side, capped at _fit_max. For a 400 by 300
    // panel, 600 by 150 above gives 0.5 and 600 by 240 below gives 0.8. With a minimum of 0.6
    // below is chosen at 0.8, even if the right side would allow more.
    const double fit =
        std::min({_fit_max, sides[i].room.width() / panel_size.width(), sides[i].room.height() / panel_size.height()});
    if (fit > best_fit) {
      best_fit = fit;
      best = i;
    }
    if (chosen.isEmpty() && fit >= _fit_min) {
      chosen = sides[i].name;
      scale = fit;
    }
  }
  // No side has enough room, so the best one is used at the minimum scale. The panel is then
  // larger than that room, and the clamping below may push it over the cell.
  if (chosen.isEmpty()) {
    chosen = sides[best].name;
    scale = _fit_min;
  }
  const QSizeF shown = panel_size * scale;
  const double arrow_gap = 16.0 * scale;
  const QPointF c = cell.center();
  QPointF corner;
  if (chosen == QLatin1String("above"))
    corner = {c.x() - shown.width() / 2.0, cell.top() - arrow_gap - shown.height()};
  else if (chosen == QLatin1String("below"))
    corner = {c.x() - shown.width() / 2.0, cell.bottom() + arrow_gap};
  else if (chosen == QLatin1String("right"))
    corner = {cell.right() + arrow_gap, c.y() - shown.height() / 2.0};
  else
    corner = {cell.left() - arrow_gap - shown.width(), c.y() - shown.height() / 2.0};
  corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - shown.width())));
  corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - shown.height())));

  // With the pivot in the top left corner, scaling leaves that corner in place, so the position
  // can be set to the computed corner directly.
  _panel->set_pivot(QPointF(0, 0));
  _panel->set_uniform_scale(scale);
  _panel->set_position(to_local(corner));
  _shown_scale = scale;

  const double inset = ARROW_INSET * scale;
  const double border = UiTokens::BORDER * scale;
  _arrow->side = chosen;
  _arrow->set_pivot(QPointF(0, 0));
  _arrow->set_uniform_scale(scale);
  if (chosen == QLatin1String("above") || chosen == QLatin1String("below")) {
    const bool above = chosen == QLatin1String("above");
    _arrow->pointing_down = above;
    _arrow->set_size(ARROW_SIZE);
    const double aw = ARROW_SIZE.width() * scale, ah = ARROW_SIZE.height() * scale;
    const double lo = corner.x() + inset;
    const double ax = std::clamp(c.x() - aw / 2.0, lo, std::max(lo, corner.x() + shown.width() - aw - inset));
    const double ay = above ? corner.y() + shown.height() - border : corner.y() - ah + border;
    _arrow->set_position(to_local({ax, ay}));
  } else {
    // Beside the cell the arrow lies on its side, so width and height change places, both in its
    // size and in the two scaled lengths below.
    _arrow->set_size(ARROW_SIZE.transposed());
    const double aw = ARROW_SIZE.height() * scale, ah = ARROW_SIZE.width() * scale;
    const double lo = corner.y() + inset;
    const double ay = std::clamp(c.y() - ah / 2.0, lo, std::max(lo, corner.y() + shown.height() - ah - inset));
    // A panel to the right of the cell carries the arrow on its left edge, and a panel to the left
    // carries it on its right edge.
    const double ax = chosen == QLatin1String("right") ? corner.x() - aw + border : corner.x() + shown.width() - border;
    _arrow->set_position(to_local({ax, ay}));
  }
  _arrow->update();
}

// ---- Inspection ---------------------------------------------------------------------------

CrowdTile* StackInspector::tile(const QString& occupant_id) const {
  // Looks among the tiles of the last show_cell, which remain after a close, and gives null if
  // none has this id.
  for (CrowdTile* t : _tiles)
    if (t->occupant_id() == occupant_id) return t;
  return nullptr;
}

QRectF StackInspector::panel_rect() const { return _panel->global_rect(); }

QString StackInspector::title_text() const { return _title->text(); }

QString StackInspector::hint() const { return _hint->text(); }

// Any team but red gets the blue grid, matching how show_cell sorts the items.
GridContainer* StackInspector::grid(const QString& team) const { return team == Team::RED ? _red_row : _blue_row; }
