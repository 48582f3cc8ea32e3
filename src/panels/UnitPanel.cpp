/*
 * Shows one unit of a match as a name and portrait beside its stat chips, a row of action tiles
 * and a strip of explaining text. The controls are made once, when the panel enters the scene;
 * bind() then fills them from a card and the match state, and does nothing before that. Static
 * rule functions decide what is open and why not, bind() copies their answers into the tiles, and
 * the painting code reads the tiles rather than the match. The strip describes the pinned, hovered
 * or armed action, in that order. Fitting comes last, because it measures the bound texts to share
 * out a fixed height.
 */
#include "panels/UnitPanel.h"

#include <QMap>
#include <algorithm>
#include <cmath>

#include "board/TinySwordsPack.h"
#include "engine/ColorRect.h"
#include "engine/Control.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/ActionTile.h"
#include "panels/PanelText.h"
#include "panels/PortraitWell.h"
#include "panels/StatGlyph.h"
#include "state/CardCatalog.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// The theme name of a label's own text size, as its stored font bases key it.
const QString FONT_SIZE = QStringLiteral("font_size");

// U+2212, the true minus sign, which is wider than the ASCII hyphen and lines up with digits.
const QChar MINUS(0x2212);

// Lane 2 with column "B" gives "2_B". An empty column gives "2_", so targets without a column
// still share one key per lane.
QString cell_key(qint64 lane, const QString& column) { return QStringLiteral("%1_%2").arg(lane).arg(column); }

// The sign is put in front whatever the amount, so callers pass a loss as a positive number: 3
// becomes "−3", and 0 becomes "−0".
QString minus(qint64 amount) { return MINUS + QString::number(amount); }

// Leaves the content margins unset; callers that need padding add it to the returned box.
StyleBox well(const QColor& fill, const QColor& edge, int border, int radius) {
  StyleBox box;
  box.bg_color = fill;
  box.set_border(border, edge);
  box.set_radius(radius);
  return box;
}

// Only 1 is singular, so 0 reads "0 tiles".
QString tiles_word(qint64 n) { return n == 1 ? QStringLiteral("tile") : QStringLiteral("tiles"); }

}  // namespace

// ---- Tables --------------------------------------------------------------------------------

const QList<UnitPanel::Action>& UnitPanel::ACTIONS() {
  // The order matters beyond looks: build_tiles() creates the tiles in this order and
  // sync_key_caps() pairs the two lists by index. The divider goes in front of Defend, so the
  // stances have to stay after the acts.
  static const QList<Action> actions{
      {MOVE, QStringLiteral("Move"), QStringLiteral("ui_move"), KIND_ACT},
      {ATTACK, QStringLiteral("Attack"), QStringLiteral("ui_attack"), KIND_ACT},
      {DEFEND, QStringLiteral("Defend"), QStringLiteral("ui_defend"), KIND_STANCE},
      {WATCH, QStringLiteral("Watch"), QStringLiteral("ui_watch"), KIND_STANCE},
  };
  return actions;
}

// Move and Attack are looked up by their own action names, while both stances share the
// PALETTE_STANCE entry.
const QHash<QString, UnitPanel::Paint>& UnitPanel::PAINT() {
  static const QHash<QString, Paint> table{
      {MOVE,
       {QColor(0x1f, 0x2a, 0x4d), QColor(0x5a, 0xa6, 0xec), QColor(0x8c, 0xc4, 0xf5), QColor(0x3a, 0x5a, 0x92),
        QColor::fromRgbF(0.353f, 0.651f, 0.925f, 0.35f)}},
      {ATTACK,
       {QColor(0x3a, 0x1d, 0x26), QColor(0xe0, 0x62, 0x5a), QColor(0xff, 0x9c, 0x94), QColor(0x8a, 0x2f, 0x28),
        QColor::fromRgbF(0.878f, 0.384f, 0.353f, 0.35f)}},
      {PALETTE_STANCE,
       {QColor(0x0b, 0x10, 0x20), QColor(0x3a, 0x4a, 0x7a), QColor(0xa9, 0xb2, 0xcf), QColor(0x3a, 0x4a, 0x7a),
        QColor::fromRgbF(0.91f, 0.925f, 0.969f, 0.22f)}},
  };
  return table;
}

// An unknown name falls back to the stance palette. That entry is read without a check, so it must
// stay in the table. The reference points into a static table and remains valid after the call.
const UnitPanel::Paint& UnitPanel::paint_of(const QString& palette) {
  const auto it = PAINT().constFind(palette);
  return it != PAINT().constEnd() ? it.value() : PAINT().find(PALETTE_STANCE).value();
}

// Keyed by the object names rebuild_chips() gives the stat chips. A chip renamed there but not
// here would get a default, invalid colour for its glyph.
const QHash<QString, QColor>& UnitPanel::CHIP_TINT() {
  static const QHash<QString, QColor> table{{QStringLiteral("StatAttack"), QColor(0xff, 0x9c, 0x94)},
                                            {QStringLiteral("StatHealth"), QColor(0x7e, 0xe0, 0xa8)},
                                            {QStringLiteral("StatMove"), QColor(0x8c, 0xc4, 0xf5)},
                                            {QStringLiteral("StatRange"), QColor(0xc4, 0xb8, 0xff)}};
  return table;
}

// ---- The shared rules ------------------------------------------------------------------------

bool UnitPanel::move_enabled(const CardView& card) { return card.offers_move(); }

// Like Move, this takes the card's own offer as the answer and looks at neither the turn nor the
// active card. The stances have no such offer to read and are worked out from the state below.
bool UnitPanel::attack_enabled(const CardView& card) { return card.offers_attack(); }

// A stance takes the unit's whole turn, so one move or one attack already rules it out.
bool UnitPanel::defend_enabled(const MatchStateView& match, const CardView& unit, const QString& viewer_team) {
  if (unit.is_spent()) return false;
  if (match.current_turn() != viewer_team) return false;
  // An empty id means no unit is in the middle of acting, which blocks nobody; otherwise only the
  // active unit itself may go on.
  const QString active = match.active_card_id();
  if (!active.isEmpty() && active != unit.id()) return false;
  return !unit.has_moved() && !unit.has_attacked();
}

bool UnitPanel::watch_offered(const MatchStateView& state) { return state.has_variant(MatchStateView::OVERWATCH); }

// Watch needs everything Defend needs, plus the match variant and a watch not yet used, so a
// change to defend_enabled() changes both stances.
bool UnitPanel::watch_enabled(const MatchStateView& state, const CardView& card, const QString& viewer_team) {
  return watch_offered(state) && !card.has_watched() && defend_enabled(state, card, viewer_team);
}

// Checks run from the widest reason to the narrowest and the first hit wins: a spent unit looked
// at during the other side's turn reports the turn, not that it is done. An empty result means
// there is no reason to give. bind() asks only for tiles that are closed.
QString UnitPanel::why_off(const MatchStateView& state, const CardView& unit, const QString& viewer_team,
                           const QString& which) {
  const MatchStateView& match = state;
  const CardView& card = unit;
  if (match.current_turn() != viewer_team) return NOT_YOUR_TURN;
  if (unit.is_spent()) return DONE_ROUND;
  const QString active = match.active_card_id();
  if (!active.isEmpty() && active != unit.id()) return OTHER_ACTING;
  if (which == MOVE) {
    if (move_enabled(card)) return {};
    // Being held by an enemy is the more useful answer, so the general reason is given only when
    // there is no holder to name.
    const CardView holder = engaged_holder(state, card);
    return holder.is_empty() ? NO_MOVE : ENGAGED_MOVE.arg(unit_name(holder));
  }
  if (which == ATTACK) {
    if (attack_enabled(card)) return {};
    const CardView holder = engaged_holder(state, card);
    return holder.is_empty() ? NO_TARGET : ENGAGED_ATTACK.arg(unit_name(holder));
  }
  // A match without Watch has no Watch reasons of its own.
  if (which == WATCH && !watch_offered(state)) return {};
  if (which == DEFEND || which == WATCH) {
    // Tested before the moved and attacked flags, so a unit with both behind it is told about the
    // watch.
    if (which == WATCH && unit.has_watched()) return ALREADY_WATCHED;
    if (unit.has_moved() || unit.has_attacked())
      return WHOLE_TURN.arg(which == WATCH ? QStringLiteral("Watch") : QStringLiteral("Defend"));
  }
  return {};
}

// Returns an empty card when nothing holds the unit, so callers test is_empty() instead of the id.
CardView UnitPanel::engaged_holder(const MatchStateView& state, const CardView& card) {
  const QString holder = card.engaged_by();
  if (holder.isEmpty()) return {};
  return state.card(holder);
}

// A card with an empty type gets the general enemy wording, and its team is then left out even if
// known.
QString UnitPanel::unit_name(const CardView& unit) {
  const QString type = unit.card_type();
  if (type.isEmpty()) return ENEMY_UNIT;
  // A card without a team (a malformed record) is named by its type alone.
  const QString team = CardCatalog::display_name(unit.team());
  return team.isEmpty() ? CardCatalog::display_name(type) : team + QLatin1Char(' ') + CardCatalog::display_name(type);
}

// Returns either nothing or exactly three strings: label, tooltip and kind; rebuild_chips() relies
// on that size. The first match wins, so an engaged unit that is also watching shows as engaged.
// The fired label needs has_watched() without watching(), which is why watching() is tested first.
QStringList UnitPanel::state_chip(const MatchStateView& state, const CardView& unit) {
  const CardView holder = engaged_holder(state, unit);
  if (!holder.is_empty()) return {ENGAGED_LABEL.arg(unit_name(holder)), ENGAGED_TIP, CHIP_ENGAGED};
  if (unit.watching()) return {WATCHING_LABEL, WATCHING_TIP, CHIP_WATCHING};
  if (unit.has_watched()) return {FIRED_LABEL, WATCHING_TIP, CHIP_FIRED};
  if (unit.defensive_stance()) return {DEFENDING_LABEL, DEFEND_TIP, CHIP_DEFENDING};
  return {};
}

// Kinds without a branch of their own, CHIP_FIRED among them, get the muted look of the last line.
UnitPanel::ChipLook UnitPanel::chip_look(const QString& kind) {
  if (kind == CHIP_ENGAGED) return {UiTokens::TARGET_ROW_LINE, UiTokens::RED_TEXT, UiTokens::RED_DEEP};
  if (kind == CHIP_WATCHING) return {QColor(0x16, 0x30, 0x1f), UiTokens::OK_TEXT, QColor(0x2f, 0x8a, 0x5a)};
  if (kind == CHIP_DEFENDING) return {QColor(0x2a, 0x24, 0x10), UiTokens::GOLD, UiTokens::GOLD_EDGE};
  return {UiTokens::ROW_HOVER, UiTokens::TEXT_MUTE, UiTokens::LINE_PANEL};
}

// Sorts the legal targets into one group per board cell: the unit's own cell first, the rest by
// lane and then column. Within a group the targets keep the order the card lists them in. The
// match is read only to name a castle's team in its label, so attack_line(), which uses no labels,
// can leave it out.
QList<UnitPanel::TargetGroup> UnitPanel::grouped_targets(const CardView& unit, const MatchStateView& match) {
  const QList<TargetView> targets = unit.legal_targets();
  if (targets.isEmpty()) return {};
  const qint64 own_lane = unit.lane();
  const QString own_key = cell_key(own_lane, unit.column());

  struct Bucket {
    qint64 lane = -1;
    QString column;
    QList<TargetView> rows;
    QString first_structure;
  };
  QMap<QString, Bucket> buckets;
  // Remembers the keys as first seen; the map itself would hand them back in text order.
  QStringList order;
  for (const TargetView& target : targets) {
    const QString key = cell_key(target.lane(), target.column());
    if (!buckets.contains(key)) {
      order << key;
      buckets[key].lane = target.lane();
      buckets[key].column = target.column();
    }
    Bucket& bucket = buckets[key];
    bucket.rows << target;
    // One structure is enough to find whose castle the cell is, so later ones are ignored.
    if (bucket.first_structure.isEmpty() && target.is_structure()) bucket.first_structure = target.target_id();
  }

  QStringList others;
  for (const QString& key : order)
    if (key != own_key) others << key;
  // Compares the lanes as numbers. Sorting the keys themselves would put "10_A" before "2_A".
  std::stable_sort(others.begin(), others.end(), [&](const QString& a, const QString& b) {
    const Bucket& x = buckets[a];
    const Bucket& y = buckets[b];
    if (x.lane != y.lane) return x.lane < y.lane;
    return x.column < y.column;
  });

  const QString range = QStringLiteral("range %1").arg(unit.stat_values().range());
  auto group = [&](const QString& key, bool same) {
    const Bucket& bucket = buckets[key];
    // A target cell without a column is a castle, unless the unit stands in that same cell, in
    // which case the same-tile wording wins.
    const bool castle = bucket.column.isEmpty() && !same;
    const QString cell = QString::number(bucket.lane) + bucket.column;
    QString label;
    if (castle) {
      const QString team =
          bucket.first_structure.isEmpty() ? QString() : match.structure(bucket.first_structure).team();
      label = team.isEmpty() ? QStringLiteral("CASTLE") : QStringLiteral("%1 CASTLE").arg(team.toUpper());
    } else if (same) {
      label = QStringLiteral("SAME TILE \u00b7 %1").arg(cell);
    } else if (std::abs(bucket.lane - own_lane) == 1) {
      // Exactly one lane away, whatever the column: from lane 3 this covers lanes 2 and 4. Lane 5,
      // or another column of lane 3, falls through to the in-range wording.
      label = QStringLiteral("NEXT TILE \u00b7 %1").arg(cell);
    } else {
      label = QStringLiteral("IN RANGE \u00b7 %1").arg(cell);
    }
    return TargetGroup{.same = same,
                       .castle = castle,
                       .lane = bucket.lane,
                       .column = bucket.column,
                       .label = label,
                       .note = same ? QStringLiteral("no move needed") : range,
                       .rows = bucket.rows};
  };

  QList<TargetGroup> out;
  if (buckets.contains(own_key)) out << group(own_key, true);
  for (const QString& key : others) out << group(key, false);
  return out;
}

// One target on the unit's own tile and two in lane 3, column B, give "3 targets in range: 1 here,
// 2 in 3B." The pieces follow the group order, and paint_strip() takes the final full stop off
// again.
QString UnitPanel::attack_line(const CardView& card) {
  const QList<TargetGroup> groups = grouped_targets(card);
  if (groups.isEmpty()) return NO_TARGET_LINE;
  QStringList pieces;
  qint64 total = 0;
  for (const TargetGroup& group : groups) {
    const qint64 n = group.rows.size();
    total += n;
    if (group.same)
      pieces << QStringLiteral("%1 here").arg(n);
    else if (group.castle)
      pieces << QStringLiteral("%1 at the castle").arg(n);
    else
      pieces << QStringLiteral("%1 in %2%3").arg(n).arg(group.lane).arg(group.column);
  }
  return QStringLiteral("%1 %2 in range: %3.")
      .arg(total)
      .arg(total == 1 ? QStringLiteral("target") : QStringLiteral("targets"))
      .arg(pieces.join(QStringLiteral(", ")));
}

// Builds the text in the order things happen: the watcher's shot, the hit, the defeat, the blow
// back. With a shot of 2, damage of 3 and a defeated target it reads "a watcher fires first −2 ·
// −3 · defeated".
QString UnitPanel::preview_text(const TargetView& t) {
  const qint64 shot = t.overwatch_damage();
  const qint64 counter = t.counter_damage();
  const qint64 guard = t.guard_counter_damage();
  const QString dot = QStringLiteral(" \u00b7 ");
  // The attack never lands when the shot kills the attacker first, so the damage and the counter
  // are left out. A shot the unit survives goes on to the full text below.
  if (shot > 0 && t.damage() == 0 && t.attacker_defeated())
    return QStringLiteral("a watcher fires first ") + minus(shot) + dot + QStringLiteral("your unit dies");
  QString text = minus(t.damage());
  if (shot > 0) text = QStringLiteral("a watcher fires first ") + minus(shot) + dot + text;
  if (t.defeats()) text += dot + QStringLiteral("defeated");
  if (guard > 0) {
    // The counter is the total and the guard's blow a part of it. Guard 1 and counter 3 read "it
    // hits back −1 · −3 in all"; with both at 1 the total would say nothing new and is dropped.
    text += dot + QStringLiteral("it hits back ") + minus(guard);
    if (counter > guard) text += dot + minus(counter) + QStringLiteral(" in all");
  } else if (counter > 0) {
    text += dot + QStringLiteral("you take ") + minus(counter);
  }
  return text;
}

// The cell comes back without a parent, so the caller has to add it to a container or delete it.
PanelContainer* UnitPanel::stat_cell(const QString& caption, const QString& value) {
  auto* cell = new PanelContainer();
  cell->setObjectName(QStringLiteral("StatCell"));
  StyleBox look = StyleBox::flat(UiTokens::BG_WELL, UiTokens::RADIUS_CHIP);
  look.set_content_margins(8, 6, 8, 6);
  cell->set_style(look);
  cell->set_mouse_filter(MOUSE_FILTER_IGNORE);
  auto* column = new VBoxContainer(cell);
  column->setObjectName(QStringLiteral("VBox"));
  column->set_separation(0);
  PanelText::label(QStringLiteral("Caption"), PanelText::bold(), 13, UiTokens::TEXT_MUTE, column)->set_text(caption);
  PanelText::label(QStringLiteral("Value"), PanelText::bold(), 20, UiTokens::TEXT, column)->set_text(value);
  return cell;
}

// ---- The panel -----------------------------------------------------------------------------

UnitPanel::UnitPanel(QGraphicsItem* parent) : MarginContainer(parent) {
  // Only the panel itself is set up here. The child pointers stay unset until build(), which is
  // why methods that touch them test _built or the pointer first.
  setObjectName(QStringLiteral("Unit"));
  set_mouse_filter(MOUSE_FILTER_STOP);
}

void UnitPanel::entered_scene() {
  // The guard keeps a second entry into the scene from building another set of children and
  // connections.
  if (!_built) build();
}

void UnitPanel::build() {
  // Set before the work is done because paint_strip(), sync_key_caps() and fit(), called at the
  // end, return at once while it is false.
  _built = true;
  set_margins(SIDE_MARGIN, NORMAL.margin, SIDE_MARGIN, NORMAL.margin);

  _columns = new HBoxContainer(this);
  _columns->setObjectName(QStringLiteral("Columns"));
  _columns->set_separation(COLUMN_GAP);

  _left = new VBoxContainer(_columns);
  _left->setObjectName(QStringLiteral("Left"));
  _left->set_v_size_flags(SIZE_SHRINK_CENTER);

  _name_box = new PanelContainer(_left);
  _name_box->setObjectName(QStringLiteral("NameBox"));
  _name_box->set_mouse_filter(MOUSE_FILTER_PASS);
  _name =
      PanelText::label(QStringLiteral("Name"), UiTokens::display_font(400), NAME_PX, UiTokens::BLUE_TEXT, _name_box);
  _name->set_horizontal_alignment(Label::ALIGN_CENTER);
  // fit() holds the name box to the portrait's width, so a long name is cut short here and kept
  // whole in the box's tooltip.
  _name->set_text_overrun(Label::OVERRUN_ELLIPSIS);

  _portrait = new PortraitWell(_left);
  _portrait->set_frame(well(UiTokens::BG_ART, UiTokens::GOLD, 2, UiTokens::RADIUS_CARD));
  _portrait->set_h_size_flags(SIZE_SHRINK_CENTER);

  _side = new VBoxContainer(_columns);
  _side->setObjectName(QStringLiteral("Side"));
  _side->set_h_size_flags(SIZE_EXPAND_FILL);
  _side->set_v_size_flags(SIZE_SHRINK_CENTER);

  _chips = new HBoxContainer(_side);
  _chips->setObjectName(QStringLiteral("Chips"));
  _chips->set_separation(CHIP_GAP);

  _actions = new HBoxContainer(_side);
  _actions->setObjectName(QStringLiteral("Actions"));
  _actions->set_separation(TILE_GAP);
  // Needs _actions as the parent, and has to run before sync_key_caps(), which walks the finished
  // tiles.
  build_tiles();

  _strip = new PanelContainer(_side);
  _strip->setObjectName(QStringLiteral("Strip"));
  _strip->set_mouse_filter(MOUSE_FILTER_PASS);
  auto* strip_row = new HBoxContainer(_strip);
  strip_row->setObjectName(QStringLiteral("Row"));
  strip_row->set_separation(10);
  _strip_name =
      PanelText::label(QStringLiteral("Name"), UiTokens::display_font(400), STRIP_NAME_PX, UiTokens::TEXT, strip_row);
  _strip_name->set_v_size_flags(SIZE_SHRINK_CENTER);
  _strip_text =
      PanelText::label(QStringLiteral("Text"), PanelText::body(), STRIP_TEXT_PX, UiTokens::TEXT_MUTE, strip_row);
  _strip_text->set_h_size_flags(SIZE_EXPAND_FILL);
  _strip_text->set_v_size_flags(SIZE_SHRINK_CENTER);
  _strip_text->set_text_overrun(Label::OVERRUN_ELLIPSIS);

  // Waits until the name box, the strip and both columns exist, since it restyles them all. It
  // also sets _spacing, from which paint_strip() takes its padding.
  apply_spacing(NORMAL);
  paint_strip();
  sync_key_caps();
  // Without a settings store the panel still works; the key caps then keep the text read just
  // above.
  if (SettingsStore* store = SettingsStore::node())
    connect(store, &SettingsStore::changed, this, &UnitPanel::on_setting_changed);
  fit();
}

void UnitPanel::build_tiles() {
  for (const Action& action : ACTIONS()) {
    // Placed while the loop runs, so the divider lands between the acts and the stances in the
    // row.
    if (action.which == DEFEND) {
      _divider = new ColorRect(UiTokens::DIVIDER, _actions);
      _divider->setObjectName(QStringLiteral("Divider"));
      _divider->set_custom_minimum_size({2, 0});
      _divider->set_h_size_flags(SIZE_FILL);
    }
    auto* tile = new ActionTile(action.which, action.title, action.kind, _actions);
    tile->name_label()->set_text_font(UiTokens::display_font(400));
    UiTokens::set_font(tile->name_label(), TILE_NAME_PX);
    tile->tag_label()->set_text_font(PanelText::bold());
    UiTokens::set_font(tile->tag_label(), TILE_TAG_PX);
    tile->key_label()->set_text_font(PanelText::bold());
    UiTokens::set_font(tile->key_label(), KEY_PX);
    // The lambdas hold their own copy of the name and find the tile through it when the signal
    // comes.
    const QString which = action.which;
    connect(tile, &ActionTile::left_pressed, this, [this, which] { on_tile_pressed(which); });
    connect(tile, &Control::mouse_entered, this, [this, which] { on_tile_hover(which, true); });
    connect(tile, &Control::mouse_exited, this, [this, which] { on_tile_hover(which, false); });
    // Refitted once the resize is over: a title's new size changes minimum
    // sizes, which must not feed back into the layout pass that resized the tile.
    connect(
        tile, &Control::resized, this, [this, tile] { fit_title(tile); }, Qt::QueuedConnection);
    _tiles << tile;
  }
}

void UnitPanel::bind(const CardView& card, const MatchStateView& state, const QString& viewer_team, bool move_armed,
                     bool attack_armed) {
  // A bind that comes before the controls exist is dropped, not stored, so the caller has to bind
  // again once the panel is in the scene.
  if (!_built) return;
  const CardView& unit = card;
  const QString type = unit.card_type();
  const QString team = unit.team();
  const qint64 tile = unit.lane();
  const QString column = unit.column();

  // Lane 2 and column "B" start the name with "2B · ". An empty type shows the HIDDEN text in
  // place of the unit's name.
  const QString name = QStringLiteral("%1%2 \u00b7 %3")
                           .arg(tile)
                           .arg(column)
                           .arg(type.isEmpty() ? HIDDEN : CardCatalog::display_name(type));
  _name->set_text(name);
  _name->set_font_color(team == Team::RED ? UiTokens::RED_TEXT : UiTokens::BLUE_TEXT);
  _name_box->set_tooltip_text(name);
  // Art for this team and type is preferred; when there is none, the well falls back to a picture
  // chosen by type alone.
  const QPixmap pack = TinySwordsPack::card_texture(team, type).pixmap();
  if (!pack.isNull())
    _portrait->set_art(pack, team == Team::RED);
  else
    _portrait->set_art(TinySwordsPack::catalog_art(type));

  // Has to come before fit(), which measures the height of the new chips.
  rebuild_chips(card, state);

  const qint64 movement = unit.stat_values().movement();
  for (ActionTile* t : _tiles) {
    // Both start afresh for each tile, and the stance branches leave armed alone, so a stance is
    // never drawn as armed.
    bool open = false;
    bool armed = false;
    if (t->which == MOVE) {
      t->line = QStringLiteral("Up to %1 %2 along its lane").arg(movement).arg(tiles_word(movement));
      t->rule = MOVE_TIP;
      open = move_enabled(card);
      armed = move_armed;
      t->tag = unit.has_moved() ? TAG_DONE : TAG_OPTIONAL;
    } else if (t->which == ATTACK) {
      t->line = attack_line(card);
      t->rule = ATTACK_TIP;
      open = attack_enabled(card);
      armed = attack_armed;
      t->tag = unit.has_attacked() ? TAG_DONE : TAG_OPTIONAL;
    } else if (t->which == DEFEND) {
      t->line = DEFEND_LINE;
      t->rule = DEFEND_TIP;
      open = defend_enabled(state, card, viewer_team);
      t->tag = TAG_ENDS_TURN;
    } else {
      t->line = WATCH_LINE;
      t->rule = WATCH_TIP;
      open = watch_enabled(state, card, viewer_team);
      t->tag = TAG_ENDS_TURN;
    }
    t->enabled = open;
    // The caller may still hold an action armed that the card no longer offers; the tile is then
    // not lit.
    t->armed = open && armed;
    t->why = open ? QString() : why_off(state, card, viewer_team, t->which);
    t->tag_label()->set_text(t->tag);
    t->set_cursor_shape(open ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
  }
  // Done before painting, because a hidden tile must not be picked for the strip. The tile is used
  // without a check, so ACTIONS() has to keep its Watch entry.
  action_card(WATCH)->set_visible(watch_offered(state));
  // Keeps the caller's choice even if that tile is closed, so the strip can say why. Move wins
  // when both flags are set.
  _armed = move_armed ? MOVE : attack_armed ? ATTACK : QString();
  // Reads the enabled, armed and why fields filled in by the loop above, so it cannot move ahead
  // of it.
  paint_tiles();
  fit();
}

PanelContainer* UnitPanel::stat_chip(const QString& name, const QString& glyph, const QString& value,
                                     const QString& tip) {
  // The chip has no parent until the caller adds it. Its name does double duty as the key for the
  // glyph's tint, and chip_values() finds the number by the path name/Row/Value, so none of these
  // names can change alone.
  auto* chip = new PanelContainer();
  chip->setObjectName(name);
  chip->set_mouse_filter(MOUSE_FILTER_PASS);
  chip->set_tooltip_text(tip);
  StyleBox look = well(UiTokens::BG_WELL, UiTokens::DIVIDER, 2, UiTokens::RADIUS_CHIP);
  look.set_content_margins(8, _spacing.chip_pad, 8, _spacing.chip_pad);
  chip->set_style(look);
  auto* row = new HBoxContainer(chip);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(5);
  auto* mark = new StatGlyph(glyph, CHIP_TINT().value(name), row);
  mark->set_custom_minimum_size({GLYPH, GLYPH});
  mark->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* label = PanelText::label(QStringLiteral("Value"), PanelText::bold(), CHIP_PX, UiTokens::TEXT, row);
  label->set_v_size_flags(SIZE_SHRINK_CENTER);
  label->set_text(value);
  return chip;
}

void UnitPanel::rebuild_chips(const CardView& unit, const MatchStateView& state) {
  // The old chips are detached at once, so they no longer count in the row's measured size.
  // Deleting them waits for the event loop, so a chip that is still handling an event is not
  // destroyed under it.
  for (Control* old : _chips->child_controls()) {
    _chips->remove_child(old);
    old->deleteLater();
  }
  // These refer to the chips just removed. state_text(), turn_note() and apply_spacing() read
  // them, so they are cleared before the new ones are made.
  _chip_list.clear();
  _state_chip = nullptr;
  _note = nullptr;

  const CardStatsView stats = unit.stat_values();
  const qint64 attack = stats.attack();
  const qint64 movement = stats.movement();
  const qint64 range = stats.range();
  // Health is optional: 3 of 5 shows "3/5", while an unknown value leaves the chip empty with a
  // plain tooltip. A missing maximum reads as 0.
  const auto now = unit.current_health();
  const QString health = now ? QStringLiteral("%1/%2").arg(*now).arg(unit.max_health().value_or(0)) : QString();
  const QString health_tip =
      now ? QStringLiteral("Health %1 of %2").arg(*now).arg(unit.max_health().value_or(0)) : QStringLiteral("Health");

  const QList<PanelContainer*> stats_row{
      stat_chip(QStringLiteral("StatAttack"), StatGlyph::ATTACK, QString::number(attack),
                QStringLiteral("Attack %1").arg(attack)),
      stat_chip(QStringLiteral("StatHealth"), StatGlyph::HEALTH, health, health_tip),
      stat_chip(QStringLiteral("StatMove"), StatGlyph::MOVE, QString::number(movement),
                QStringLiteral("Move %1 %2").arg(movement).arg(tiles_word(movement))),
      stat_chip(QStringLiteral("StatRange"), StatGlyph::RANGE, QString::number(range),
                QStringLiteral("Range %1").arg(range)),
  };
  for (PanelContainer* chip : stats_row) {
    _chips->add_child(chip);
    _chip_list << chip;
  }

  // A spent unit shows the turn note and never its state chip.
  const QStringList chip = unit.is_spent() ? QStringList() : state_chip(state, unit);
  if (chip.size() == 3) {
    // Takes up the free width of the row and so pushes the state pill to its right end.
    auto* spacer = new Control();
    spacer->setObjectName(QStringLiteral("Spacer"));
    spacer->set_h_size_flags(SIZE_EXPAND_FILL);
    spacer->set_mouse_filter(MOUSE_FILTER_IGNORE);
    _chips->add_child(spacer);
    const ChipLook look = chip_look(chip[2]);
    auto* pill = new PanelContainer();
    pill->setObjectName(QStringLiteral("State"));
    pill->set_mouse_filter(MOUSE_FILTER_PASS);
    pill->set_tooltip_text(chip[1]);
    pill->setProperty("kind", chip[2]);
    StyleBox style = well(look.fill, look.border, 1, 14);
    style.set_content_margins(10, _spacing.chip_pad, 10, _spacing.chip_pad);
    pill->set_style(style);
    Label* label = PanelText::label(QStringLiteral("Label"), PanelText::bold(), CHIP_PX, look.ink, pill);
    label->set_v_size_flags(SIZE_SHRINK_CENTER);
    label->set_text(chip[0]);
    _chips->add_child(pill);
    _chip_list << pill;
    _state_chip = pill;
  } else {
    // Reached when the unit is spent or has no state to show. The row thus ends in either a pill
    // or a note, never both.
    const bool spent = unit.is_spent();
    auto* note = PanelText::label(QStringLiteral("Note"), PanelText::body(), NOTE_PX,
                                  spent ? UiTokens::TEXT_MUTE : UiTokens::TEXT_DIM, nullptr);
    note->set_text(spent ? DONE_NOTE : HINT);
    // The note is cut short when the row is narrow, so the tooltip carries the whole text.
    note->set_tooltip_text(note->text());
    note->set_mouse_filter(MOUSE_FILTER_PASS);
    note->set_h_size_flags(SIZE_EXPAND_FILL);
    note->set_v_size_flags(SIZE_SHRINK_CENTER);
    note->set_horizontal_alignment(Label::ALIGN_RIGHT);
    note->set_text_overrun(Label::OVERRUN_ELLIPSIS);
    _chips->add_child(note);
    _note = note;
  }
}

// ---- Painting ------------------------------------------------------------------------------

int UnitPanel::index_of(const QString& which) const {
  for (int i = 0; i < _tiles.size(); ++i)
    if (_tiles[i]->which == which) return i;
  return -1;
}

// Asks about visibility up to the action row only, so a tile still counts as shown while the panel
// around it is hidden.
bool UnitPanel::tile_shown(const QString& which) const {
  const ActionTile* tile = action_card(which);
  return tile && tile->isVisibleTo(_actions);
}

// The first of pinned, hovered and armed whose tile is shown wins. If Watch is hovered but hidden
// by a rebind while Move is armed, the strip goes back to Move.
QString UnitPanel::strip_action() const {
  for (const QString& which : {_pinned, _hovered, _armed})
    if (!which.isEmpty() && tile_shown(which)) return which;
  return {};
}

void UnitPanel::paint_tiles() {
  if (!_built) return;
  const QString shown = strip_action();
  for (ActionTile* tile : _tiles) {
    const bool stance = tile->kind == KIND_STANCE;
    const Paint& paint = paint_of(stance ? PALETTE_STANCE : tile->which);
    // The tile the strip talks about is lit as well as the armed one, so two can be lit at once:
    // Move armed and Attack hovered. A closed tile is never lit.
    const bool lit = tile->enabled && (tile->armed || tile->which == shown);
    StyleBox look;
    look.set_border(2, UiTokens::LINE_PANEL);
    look.set_radius(8);
    look.set_content_margins(12, 5, 6, 5);
    QColor title_ink = UiTokens::TEXT_MUTE, tag_ink = UiTokens::TEXT_MUTE;
    QColor cap_edge = UiTokens::LINE_PANEL, cap_ink = UiTokens::TEXT_MUTE;
    // A closed tile keeps the muted inks and edges set above and changes only its fill.
    if (!tile->enabled) {
      look.bg_color = UiTokens::BG_WELL;
    } else if (!stance) {
      look.bg_color = paint.fill;
      look.border_color = lit ? QColor(Qt::white) : paint.border;
      title_ink = UiTokens::TEXT;
      tag_ink = paint.accent;
      cap_edge = paint.cap_border;
      cap_ink = paint.accent;
    } else {
      look.bg_color = lit ? STANCE_ON_BG : paint.fill;
      look.border_color = lit ? ON_BORDER : paint.border;
      title_ink = UiTokens::TEXT;
      tag_ink = UiTokens::TEXT_MUTE;
      cap_edge = paint.cap_border;
      cap_ink = paint.accent;
    }
    if (lit) {
      look.shadow_color = paint.glow;
      look.shadow_size = 4;
    }
    tile->set_style(look);
    tile->name_label()->set_font_color(title_ink);
    tile->tag_label()->set_font_color(tag_ink);
    StyleBox badge;
    badge.set_border(1, cap_edge);
    badge.set_radius(4);
    badge.set_content_margins(4, 0, 4, 0);
    tile->key_badge()->set_style(badge);
    tile->key_label()->set_font_color(cap_ink);
    QColor alpha(Qt::white);
    // Closed tiles fade as a whole, key cap and title included, on top of their muted colours.
    alpha.setAlphaF(tile->enabled ? 1.0f : 0.75f);
    tile->set_modulate(alpha);
  }
  paint_strip();
}

void UnitPanel::paint_strip() {
  if (!_built) return;
  // The box is made anew on each call, so its padding has to come from _spacing, or a tight panel
  // would lose its tight strip on the next hover.
  StyleBox look = well(UiTokens::BG_WELL, UiTokens::DIVIDER, 2, 8);
  look.set_content_margins(12, _spacing.strip_pad, 12, _spacing.strip_pad);
  _strip->set_style(look);
  // With nothing to describe the action name is empty, no tile matches it, and the idle text is
  // shown.
  const ActionTile* tile = action_card(strip_action());
  if (!tile) {
    _strip_name->set_visible(false);
    _strip_text->set_text(STRIP_IDLE);
    _strip_text->set_font_color(UiTokens::TEXT_MUTE);
    _strip->set_tooltip_text(QString());
    return;
  }
  const bool stance = tile->kind == KIND_STANCE;
  _strip_name->set_visible(true);
  _strip_name->set_text(tile->title);
  _strip_name->set_font_color(stance ? UiTokens::TEXT : paint_of(tile->which).accent);
  // For a closed action the reason takes the place of the description, in red.
  if (!tile->enabled) {
    _strip_text->set_text(tile->why);
    _strip_text->set_font_color(UiTokens::RED_TEXT);
  } else {
    QString line = tile->line;
    // The full stop goes so that the stance tail can follow the line, and so that lines of both
    // kinds end alike.
    if (line.endsWith(QLatin1Char('.'))) line.chop(1);
    if (stance) line += ENDS_TURN_TAIL;
    _strip_text->set_text(line);
    _strip_text->set_font_color(UiTokens::TEXT_SOFT);
  }
  _strip->set_tooltip_text(tile->plain());
}

// An unknown or empty name removes the pin. bind() leaves the pin alone, so it outlasts a refresh
// and goes on hiding hover texts until it is changed. The returned strip still belongs to the
// panel.
PanelContainer* UnitPanel::pin_detail(const QString& which) {
  _pinned = index_of(which) >= 0 ? which : QString();
  paint_tiles();
  return _strip;
}

void UnitPanel::on_tile_hover(const QString& which, bool inside) {
  // Leaving clears the hover only if this tile still holds it. When the pointer enters Attack
  // before Move reports its exit, the late exit must not wipe out Attack.
  if (inside)
    _hovered = which;
  else if (_hovered == which)
    _hovered.clear();
  paint_tiles();
}

void UnitPanel::on_tile_pressed(const QString& which) {
  const ActionTile* tile = action_card(which);
  // Closed tiles stay connected and can be pressed, so the press is stopped here and no signal
  // goes out.
  if (!tile || !tile->enabled) return;
  if (which == MOVE) emit move_pressed();
  if (which == ATTACK) emit attack_pressed();
  if (which == DEFEND) emit defend_pressed();
  if (which == WATCH) emit watch_pressed();
}

// ---- Key caps ------------------------------------------------------------------------------

void UnitPanel::sync_key_caps() {
  if (!_built) return;
  for (int i = 0; i < _tiles.size(); ++i) {
    ActionTile* tile = _tiles[i];
    // Relies on _tiles and ACTIONS() having the same order and length.
    const QString cap = Keybinds::cap_text(ACTIONS()[i].key_action);
    tile->key = cap;
    tile->key_label()->set_text(cap);
    // An empty cap hides the badge. This has to precede fit_title(), which gives the title the
    // badge's room when it is hidden.
    tile->cap()->set_visible(!cap.isEmpty());
    fit_title(tile);
  }
}

void UnitPanel::on_setting_changed(const QString& key) {
  for (const Action& action : ACTIONS()) {
    // Settings that are not one of the action keys are ignored. One match is enough, as the sync
    // below refreshes every tile.
    if (action.key_action != key) continue;
    sync_key_caps();
    paint_tiles();
    return;
  }
}

// ---- Fitting -------------------------------------------------------------------------------

void UnitPanel::apply_spacing(const Spacing& spacing) {
  // Stored first for later use: chips made by the next rebuild and repaints of the strip take
  // their padding from here.
  _spacing = spacing;
  set_margins(SIDE_MARGIN, spacing.margin, SIDE_MARGIN, spacing.margin);
  _side->set_separation(spacing.gap);
  _left->set_separation(spacing.name_gap);
  StyleBox name_look = well(UiTokens::BG_WELL, UiTokens::LINE_PANEL, 1, UiTokens::RADIUS_CHIP);
  name_look.set_content_margins(4, spacing.name_pad, 4, spacing.name_pad);
  _name_box->set_style(name_look);
  // Starts from the strip's present style, so only the padding changes and the colours stay as
  // painted.
  StyleBox strip_look = _strip->style();
  strip_look.set_content_margins(12, spacing.strip_pad, 12, spacing.strip_pad);
  _strip->set_style(strip_look);
  for (const QPointer<PanelContainer>& chip : _chip_list) {
    // The list holds guarded pointers, which turn null when a chip is deleted.
    if (!chip) continue;
    StyleBox look = chip->style();
    // The side margins differ, 8 for a stat chip and 10 for the state pill, so they are read back
    // and only the top and bottom are replaced.
    const QMarginsF m = look.content_margins();
    look.set_content_margins(m.left(), spacing.chip_pad, m.right(), spacing.chip_pad);
    chip->set_style(look);
  }
}

// Measuring has a side effect: the spacing is applied first, since the minimum sizes depend on it,
// and it stays applied afterwards. The result is the taller of the two columns plus both margins,
// with the portrait and tiles at their smallest. It is rounded up so that a fraction of a pixel
// counts as not fitting.
int UnitPanel::spacing_need(const Spacing& spacing) {
  apply_spacing(spacing);
  const qreal name_h = _name_box->combined_minimum_size().height();
  const qreal left = name_h + spacing.name_gap + PORTRAIT_MIN;
  const qreal right =
      _chips->combined_minimum_size().height() + _strip->combined_minimum_size().height() + 2 * spacing.gap + TILE_MIN;
  return int(std::ceil(2 * spacing.margin + std::max(left, right)));
}

qreal UnitPanel::strip_height() const {
  // Measured with its title, shown or not: the title comes and goes with the
  // hovered action, and the tiles must not be pushed out of the room when it shows.
  const QMarginsF pad = _strip->style().content_margins();
  // Title and text stand side by side, so the taller one sets the height, not their sum.
  const qreal line =
      std::max(_strip_name->combined_minimum_size().height(), _strip_text->combined_minimum_size().height());
  return pad.top() + pad.bottom() + line;
}

void UnitPanel::fit() {
  if (!_built) return;
  // Each fit tries the normal spacing first, so a panel that went tight for one unit opens up
  // again for the next. When the normal spacing is enough, the measuring call has already applied
  // it.
  _tight = spacing_need(NORMAL) > ROOM;
  if (_tight) apply_spacing(TIGHT);
  const qreal body_room = ROOM - 2 * _spacing.margin;
  const qreal above_below = _chips->combined_minimum_size().height() + strip_height() + 2 * _spacing.gap;
  // The tiles get what the chips, the strip and the two gaps leave over, within fixed limits. The
  // lower limit holds even if the room is short.
  _tile_height = std::clamp(int(std::floor(body_room - above_below)), TILE_MIN, TILE_MAX);
  _actions->set_custom_minimum_size({0, qreal(_tile_height)});
  for (ActionTile* tile : _tiles) tile->set_custom_minimum_size({0, qreal(_tile_height)});
  // The titles are fitted to the width the tiles have now; if the layout changes that width later,
  // the queued resize connection fits them again.
  for (ActionTile* tile : _tiles) fit_title(tile);
  const qreal name_h = _name_box->combined_minimum_size().height();
  // The portrait fills the left column under the name in the same way, and the name box is then
  // made as wide as the portrait.
  _portrait_side = std::clamp(int(std::floor(body_room - name_h - _spacing.name_gap)), PORTRAIT_MIN, PORTRAIT_MAX);
  _portrait->set_custom_minimum_size({qreal(_portrait_side), qreal(_portrait_side)});
  _name_box->set_custom_minimum_size({qreal(_portrait_side), 0});
}

void UnitPanel::fit_title(ActionTile* tile) {
  // A tile that has not been laid out has no width to fit to; its first resize brings it back
  // here.
  if (!tile || tile->size().width() < 1) return;
  qreal room = tile->size().width() - 20;
  // A tile 120 wide leaves 100, and a visible cap that needs 22 brings the room for the title down
  // to 78.
  if (tile->cap()->isVisibleTo(tile)) room -= tile->cap()->combined_minimum_size().width();
  Label* name = tile->name_label();
  // Starts from the full size every time, so a title that was shrunk grows back when there is
  // room. It goes down one step at a time and stops at the minimum, even if the title is still too
  // wide.
  int base = TILE_NAME_PX;
  while (base > TILE_NAME_MIN_PX &&
         UiTokens::text_width(tile->title, name->text_font(), UiTokens::font_px(base)) > room)
    --base;
  // The font is set only when its size really changes. Setting it alters the tile's minimum size,
  // which can resize the tile and call this again, so the test is what lets that cycle end.
  if (UiTokens::font_bases(name).value(FONT_SIZE).toInt() != base) UiTokens::set_font(name, base);
}

// Text size changes the measured heights of the name, chips and strip, so the spacing and tile
// sizes are worked out again, not just the titles.
void UnitPanel::_on_text_size_changed() { fit(); }

// ---- Accessors -----------------------------------------------------------------------------

QString UnitPanel::name_text() const { return _name ? _name->text() : QString(); }

// Null for an unknown name and before the tiles are built, so callers check the result. The tile
// belongs to the panel.
ActionTile* UnitPanel::action_card(const QString& which) const {
  const int i = index_of(which);
  return i >= 0 ? _tiles[i] : nullptr;
}

// Includes the Watch tile even while a match without that variant hides it.
QList<ActionTile*> UnitPanel::buttons() const { return _tiles; }

QVariantMap UnitPanel::detail(const QString& which) const {
  const ActionTile* tile = action_card(which);
  return tile ? tile->detail() : QVariantMap();
}

QStringList UnitPanel::strip_texts() const {
  if (!_built) return {};
  // The title comes first and is empty while hidden, so a built panel gives two entries even when
  // the strip is idle.
  return {!_strip_name->isVisibleTo(_strip) ? QString() : _strip_name->text(), _strip_text->text()};
}

QString UnitPanel::state_text() const {
  if (!_state_chip) return {};
  const auto* label = _state_chip->find_as<Label>(QStringLiteral("Label"));
  return label ? label->text() : QString();
}

QStringList UnitPanel::chip_values() const {
  QStringList out;
  // The result has four entries in this fixed order, with an empty string for a chip that is
  // missing, so callers can rely on the index.
  for (const QString& name : {QStringLiteral("StatAttack"), QStringLiteral("StatHealth"), QStringLiteral("StatMove"),
                              QStringLiteral("StatRange")}) {
    const auto* value = _chips ? _chips->find_as<Label>(name + QStringLiteral("/Row/Value")) : nullptr;
    out << (value ? value->text() : QString());
  }
  return out;
}

// Empty while the row ends in a state pill, since no note is made then.
QString UnitPanel::turn_note() const { return _note ? _note->text() : QString(); }

bool UnitPanel::action_enabled(const QString& which) const {
  const ActionTile* tile = action_card(which);
  return tile && tile->enabled;
}

QString UnitPanel::key_cap(const QString& which) const {
  const ActionTile* tile = action_card(which);
  // A hidden cap gives an empty string, so an action without a key and an unknown action look the
  // same to the caller.
  return tile && tile->cap()->isVisibleTo(tile) ? tile->key_label()->text() : QString();
}
