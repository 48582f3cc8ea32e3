/*
 * Shows both teams' castle health, towers and lost cards, the viewer's team on top. `bind_state`
 * compares the values the panel depends on with those of the last build and, when one differs,
 * throws the children away and builds a block per team. Widths are settled later, in a deferred
 * step that first fits the name slots and then decides how many chips each Lost row can show; a
 * resize runs the same step. The builders and the fitting code find each other's controls by node
 * name, so a renamed node must be changed in both places.
 */
#include "panels/StatusPanel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "board/TinySwordsPack.h"
#include "core/FrameClock.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/PlayerBanner.h"
#include "state/CardCatalog.h"
#include "state/CardCountView.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"
#include "state/Team.h"

namespace {

const QChar MINUS(0x2212);
const QStringList COLUMNS = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

QString team_word(const QString& team) { return CardCatalog::display_name(team); }

Control* spacer(const QString& name, qreal width = 0) {
  auto* gap = new Control();
  gap->setObjectName(name);
  gap->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  gap->set_custom_minimum_size({width, 0});
  return gap;
}

}  // namespace

// ---- Vad ---------------------------------------------------------------------------------------

StatusPanel::Vad::Vad(QGraphicsItem* parent) : Control(parent) { set_mouse_filter(MOUSE_FILTER_STOP); }

// The outline is inset 2 pixels from the control's edge in all, so its 2 pixel pen stays inside:
// at 20 wide the path runs from 2 to 18 and the ink from 1 to 19.
void StatusPanel::Vad::draw(QPainter* painter) {
  const QRectF box = rect().adjusted(1, 1, -1, -1);
  if (box.isEmpty()) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  if (state == DESTROYED) {
    QColor ink = UiTokens::TEXT_MUTE;
    ink.setAlphaF(0.7f);
    QPen pen(ink, 1.5);
    // Qt counts dashes in pen widths, so 3 / 1.5 gives dashes and gaps of 3 pixels.
    pen.setDashPattern({3.0 / 1.5, 3.0 / 1.5});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
  } else {
    QPainterPath outline;
    outline.addRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
    painter->fillPath(outline, state == DAMAGED ? QColor(UiTokens::BG_WELL) : deep_color);
    // A damaged tower keeps the dark well in its upper half and gets the team's deep colour in the
    // lower half only. The split is the same for any amount of damage.
    if (state == DAMAGED) {
      const QRectF inner = box.adjusted(2, 2, -2, -2);
      painter->fillRect(QRectF(inner.left(), inner.center().y(), inner.width(), inner.height() / 2), deep_color);
    }
    painter->setPen(QPen(team_color, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outline);
  }
  QFont font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  font.setPixelSize(std::max(1, UiTokens::font_px(font_base)));
  painter->setFont(font);
  painter->setPen(state == DESTROYED ? QColor(UiTokens::TEXT_MUTE) : QColor(UiTokens::TEXT));
  const QString shown = state == DESTROYED ? QStringLiteral("\u2715") : letter;
  const QFontMetricsF metrics(font);
  const qreal x = (rect().width() - metrics.horizontalAdvance(shown)) / 2;
  // `drawText` takes the baseline, not the top. With height 20, ascent 12 and descent 4 the
  // baseline is at 14, so the letter's line spans 2 to 18 and stands centred.
  const qreal y = (rect().height() + metrics.ascent() - metrics.descent()) / 2;
  painter->drawText(QPointF(x, y), shown);
  painter->restore();
}

// ---- Shared rules ------------------------------------------------------------------------------

StatusPanel::TeamStructures StatusPanel::structures_of(const MatchStateView& state, const QString& team) {
  TeamStructures out;
  const QMap<QString, StructureView> all = state.structures();
  for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
    const StructureView& view = it.value();
    if (view.team() != team) continue;
    if (view.structure_type() == StructureView::CASTLE) {
      out.castle = KeyedStructure{it.key(), view};  // the last castle met wins
      continue;
    }
    const QString column = view.column();
    if (!column.isEmpty()) out.towers.insert(column, KeyedStructure{it.key(), view});
  }
  return out;
}

// Destroyed is tested first, so it wins over any health figures. A missing health reads as 0: with
// both figures missing 0 < 0 is false and the tower counts as standing, while 3 of 5 counts as
// damaged.
int StatusPanel::tower_state(const StructureView& view) {
  if (view.is_destroyed()) return Vad::DESTROYED;
  if (view.current_health().value_or(0) < view.max_health().value_or(0)) return Vad::DAMAGED;
  return Vad::STANDING;
}

// For a blue tower in column B with 2 of 5 health the tip ends in "Tower 3B: 2/5"; the red one
// would be 7B.
QString StatusPanel::tower_tip(const QString& team, const QString& column, const StructureView& view) {
  const int tile = team == Team::RED ? 7 : 3;
  if (view.is_destroyed()) return QStringLiteral("%1 Tower %2%3: destroyed").arg(team_word(team)).arg(tile).arg(column);
  return QStringLiteral("%1 Tower %2%3: %4/%5")
      .arg(team_word(team))
      .arg(tile)
      .arg(column)
      .arg(view.current_health().value_or(0))
      .arg(view.max_health().value_or(0));
}

// ---- The panel ---------------------------------------------------------------------------------

StatusPanel::StatusPanel(QGraphicsItem* parent) : VBoxContainer(parent) { setObjectName(QStringLiteral("Status")); }

// Rounds to the nearest whole pixel, halves away from zero: 14 at a scale of 1.25 is 17.5 and
// becomes 18. `label_width` is used as it is and does not pass through here.
int StatusPanel::px(int n) const { return int(std::lround(n * size_scale)); }

Label* StatusPanel::text(const QString& name, const QString& value, bool bold, int base, const QColor& ink) {
  return TextStyle{.face = UiTokens::body_font(bold ? UiTokens::FONT_BODY_BOLD : UiTokens::FONT_BODY),
                   .base = px(base),
                   .ink = ink,
                   .v_align = Label::ALIGN_MIDDLE}
      .label(value, name);
}

// Lists what a build depends on. Whatever the block builders read from the state or from the
// panel's settings has to be in this list, or a change in it would leave the old controls
// standing. It reads `_viewer`, so that must be set first.
QVariantList StatusPanel::inputs_of(const MatchStateView& state) const {
  const QString other = _viewer == Team::BLUE ? Team::RED : Team::BLUE;
  return {_viewer,
          PlayerBanner::person(state, _viewer, _viewer),
          PlayerBanner::person(state, other, _viewer),
          state.record().value(MatchKeys::STRUCTURES),
          state.record().value(MatchKeys::ROUND_DAMAGE),
          state.record().value(MatchKeys::CARD_COUNTS),
          label_width,
          size_scale,
          compact,
          UiTokens::text_size_pct()};
}

void StatusPanel::bind_state(const MatchStateView& state, const QString& viewer) {
  // Any viewer other than red, an empty one included, sees the blue side on top.
  _viewer = viewer == Team::RED ? Team::RED : Team::BLUE;
  QVariantList inputs = inputs_of(state);
  // The list of inputs is never empty once built, so an empty `_built_from` means the first call,
  // which always builds. A changed setting such as `compact` takes effect at the next call, not
  // when it is set.
  if (!_built_from.isEmpty() && inputs == _built_from) return;
  _built_from = std::move(inputs);
  // The old controls are deleted at once, so pointers taken from an earlier build end here, and
  // the chip rows that refer to them are dropped with them.
  for (Control* child : child_controls()) delete child;
  _chip_rows.clear();
  set_separation(px(TEAM_GAP));
  const QString other = _viewer == Team::BLUE ? Team::RED : Team::BLUE;
  add_child(team_block(state, _viewer));
  auto* rule = new ColorRect(UiTokens::DIVIDER);
  rule->setObjectName(QStringLiteral("Rule"));
  rule->set_custom_minimum_size({0, 1});
  add_child(rule);
  add_child(team_block(state, other));
  // `resized_event` defers the same work under the same key, so the two must be kept alike.
  FrameClock::instance().defer_once(this, "fit_chips", [this] {
    fit_names();
    fit_chips();
  });
}

Control* StatusPanel::team_block(const MatchStateView& state, const QString& team) {
  auto* block = new VBoxContainer();
  block->setObjectName(team_word(team));
  block->set_separation(px(6));
  HBoxContainer* health = health_row(state, team);
  block->add_child(health);
  if (compact) {
    auto* towers = health->find_as<Control>(QStringLiteral("Towers"));
    auto* gap = health->find_as<Control>(QStringLiteral("Spacer"));
    // The health row is built as Who, Castle, Spacer, Towers. Putting the spacer at index 1 pushes
    // the castle figures to the right end once the towers have gone to a row of their own.
    health->move_child(gap, 1);
    auto* row = new HBoxContainer(block);
    row->setObjectName(QStringLiteral("TowerRow"));
    row->set_separation(px(ROW_GAP));
    Label* caption = text(QStringLiteral("Caption"), QStringLiteral("TOWERS"), true, 12, UiTokens::TEXT_MUTE);
    // The 14 stands for the dot's 8 and the gap of 6 in front of the name, so the caption covers
    // the same width as a dot with a name slot of `NAME_WIDTH`. The Lost caption uses the same
    // sum.
    caption->set_custom_minimum_size({qreal(px(NAME_WIDTH + 14)), 0});
    row->add_child(caption);
    row->add_child(towers);
  }
  if (state.has_card_counts()) block->add_child(lost_row(state, team));
  return block;
}

HBoxContainer* StatusPanel::health_row(const MatchStateView& state, const QString& team) {
  auto* row = new HBoxContainer();
  row->setObjectName(QStringLiteral("Health"));
  row->set_separation(px(ROW_GAP));

  auto* who = new HBoxContainer(row);
  who->setObjectName(QStringLiteral("Who"));
  who->set_separation(px(6));
  const QColor main = team == Team::RED ? UiTokens::RED : UiTokens::BLUE;
  auto* dot = new PanelContainer(who);
  dot->setObjectName(QStringLiteral("Dot"));
  dot->set_style(UiTokens::circle_style(main, main));
  dot->set_custom_minimum_size({qreal(px(8)), qreal(px(8))});
  dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  dot->set_mouse_filter(MOUSE_FILTER_IGNORE);
  const QString person = PlayerBanner::person(state, team, _viewer);
  Label* name = text(QStringLiteral("Name"), person, true, 16, UiTokens::team_color(team, QStringLiteral("light")));
  name->set_custom_minimum_size({qreal(label_width), 0});
  // The slot may cut the name with an ellipsis, so the tooltip carries it whole; the label must
  // take part in mouse handling for that to show.
  name->set_tooltip_text(person);
  name->set_mouse_filter(MOUSE_FILTER_PASS);
  UiTokens::clip_ellipsis(name, true);
  who->add_child(name);

  const TeamStructures mine = structures_of(state, team);
  // A team without a castle gets a default view here, and a health that is missing is shown as 0.
  const StructureView castle = mine.castle ? mine.castle->structure : StructureView();

  auto* figures = new HBoxContainer(row);
  figures->setObjectName(QStringLiteral("Castle"));
  figures->set_separation(0);
  auto* hp = new Label(QString::number(castle.current_health().value_or(0)), figures);
  hp->setObjectName(QStringLiteral("Hp"));
  hp->set_font_color(UiTokens::TEXT);
  UiTokens::set_number_font(hp, px(HP_PX));
  // The figure is set at `HP_PX`, but its least height comes from the display font at `HP_ROW_PX`,
  // rounded up to whole pixels.
  const QFontMetricsF line([&] {
    QFont f = UiTokens::display_font(600);
    f.setPixelSize(std::max(1, UiTokens::font_px(px(HP_ROW_PX))));
    return f;
  }());
  hp->set_custom_minimum_size({0, std::ceil(line.height())});
  hp->set_vertical_alignment(Label::ALIGN_BOTTOM);
  Label* of = text(QStringLiteral("Of"), QStringLiteral("/%1 castle").arg(castle.max_health().value_or(0)), false, 14,
                   UiTokens::TEXT_DIM);
  of->set_vertical_alignment(Label::ALIGN_BOTTOM);
  // The label fills the row's height, because bottom alignment only works within the label's own
  // box. The damage figure is handled the same way.
  of->set_v_size_flags(SIZE_FILL);
  figures->add_child(of);
  const qint64 castle_damage = mine.castle ? state.round_damage(mine.castle->key) : 0;
  if (castle_damage > 0) {
    figures->add_child(spacer(QStringLiteral("Gap"), px(8)));
    Label* delta = text(QStringLiteral("Delta"), MINUS + QString::number(castle_damage), true, 15, UiTokens::RED);
    delta->set_vertical_alignment(Label::ALIGN_BOTTOM);
    delta->set_v_size_flags(SIZE_FILL);
    figures->add_child(delta);
  }

  Control* gap = spacer(QStringLiteral("Spacer"));
  gap->set_h_size_flags(SIZE_EXPAND_FILL);
  row->add_child(gap);

  auto* pips = new HBoxContainer(row);
  pips->setObjectName(QStringLiteral("Towers"));
  pips->set_separation(px(VAD_GAP));
  // Going through the fixed columns keeps the order A, B, C whatever the structures' keys are. A
  // tower in another column is not drawn, and a damage figure follows directly after its own
  // tower.
  for (const QString& column : COLUMNS) {
    if (!mine.towers.contains(column)) continue;
    const KeyedStructure tower = mine.towers.value(column);
    auto* vad = new Vad(pips);
    vad->setObjectName(column);
    vad->letter = column;
    vad->team_color = main;
    vad->deep_color = team == Team::RED ? UiTokens::RED_DEEP : UiTokens::BLUE_DEEP;
    vad->state = tower_state(tower.structure);
    vad->font_base = px(12);
    vad->set_custom_minimum_size({qreal(px(VAD_SIZE)), qreal(px(VAD_SIZE))});
    vad->set_v_size_flags(SIZE_SHRINK_CENTER);
    vad->set_tooltip_text(tower_tip(team, column, tower.structure));
    const qint64 damage = state.round_damage(tower.key);
    if (damage > 0)
      pips->add_child(text(QStringLiteral("Delta") + column, MINUS + QString::number(damage), true, 14, UiTokens::RED));
  }
  return row;
}

HBoxContainer* StatusPanel::lost_row(const MatchStateView& state, const QString& team) {
  auto* row = new HBoxContainer();
  row->setObjectName(QStringLiteral("Lost"));
  row->set_separation(px(ROW_GAP));
  Label* caption = text(QStringLiteral("Caption"), QStringLiteral("LOST"), true, 12, UiTokens::TEXT_MUTE);
  caption->set_custom_minimum_size({qreal(px(NAME_WIDTH + 14)), 0});
  row->add_child(caption);

  // A plain control, not a container, holds the chips, so their full width does not become the
  // least width of the panel. The price is that size and position of the chips must be set by hand
  // in `fit_chips`.
  auto* clip = new Control(row);
  clip->setObjectName(QStringLiteral("Clip"));
  clip->set_clip_contents(true);
  clip->set_h_size_flags(SIZE_EXPAND_FILL);
  clip->set_mouse_filter(MOUSE_FILTER_PASS);
  auto* chips = new HBoxContainer(clip);
  chips->setObjectName(QStringLiteral("Chips"));
  chips->set_separation(px(CHIP_GAP));
  chips->set_mouse_filter(MOUSE_FILTER_PASS);

  const QMap<QString, CardCountView> counts = state.card_counts(team);
  struct Lost {
    QString type;
    bool this_round;
    int order;
  };
  QList<Lost> lost;
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
    const CardCountView& entry = it.value();
    if (entry.lost() <= 0) continue;
    lost << Lost{it.key(), entry.lost_round() > 0, int(CardCatalog::ORDER.indexOf(it.key()))};
  }
  // Types lost this round come first, then catalog order. A type that is not in the catalog has
  // order -1 and so leads its group; the stable sort leaves ties in key order.
  std::stable_sort(lost.begin(), lost.end(), [](const Lost& a, const Lost& b) {
    if (a.this_round != b.this_round) return a.this_round;
    return a.order < b.order;
  });
  // This is a label and not a `PanelContainer`, which is how `fit_chips` and `chips_for` tell it
  // from a chip.
  if (lost.isEmpty())
    chips->add_child(text(QStringLiteral("None"), QStringLiteral("None"), false, 14, UiTokens::TEXT_MUTE));
  for (const Lost& entry : lost) chips->add_child(chip(team, entry.type, counts.value(entry.type)));

  // Created after the chips so that it stands last in the row. It stays hidden until `fit_chips`
  // finds chips that do not fit.
  auto* more = new PanelContainer(chips);
  more->setObjectName(QStringLiteral("More"));
  StyleBox look = UiTokens::chip_style(UiTokens::BG_WELL, UiTokens::LINE_PANEL);
  look.set_border(1, UiTokens::LINE_PANEL);
  look.set_content_margins(4, 1, 8, 1);
  more->set_style(look);
  more->set_mouse_filter(MOUSE_FILTER_IGNORE);
  more->add_child(text(QStringLiteral("Text"), QStringLiteral("+0"), true, 14, UiTokens::TEXT_SOFT));
  more->set_visible(false);

  // The clip does not take over its child's least size by itself, so the height is passed on here
  // and the width is left at 0.
  auto follow = [clip, chips] {
    const QSizeF need = chips->combined_minimum_size();
    clip->set_custom_minimum_size({0, need.height()});
  };
  follow();
  connect(chips, &Control::minimum_size_changed, clip, follow);
  connect(clip, &Control::resized, this, [this] { fit_chips(); });
  _chip_rows << ChipRow{team, clip, chips, more};
  return row;
}

PanelContainer* StatusPanel::chip(const QString& team, const QString& type, const CardCountView& count) {
  const qint64 lost = count.lost(), round = count.lost_round(), left = count.remaining();
  auto* chip = new PanelContainer();
  chip->setObjectName(CardCatalog::display_name(type));
  // The node name is the display name, so the raw type is kept as a property for `chips_for` to
  // read back.
  chip->setProperty("card_type", type);
  StyleBox look = UiTokens::chip_style(UiTokens::BG_WELL, UiTokens::LINE_PANEL);
  look.set_border(1, UiTokens::LINE_PANEL);
  look.set_content_margins(4, 1, 8, 1);
  chip->set_style(look);
  chip->set_tooltip_text(QStringLiteral("%1: %2 lost, %3 this round, %4 remaining")
                             .arg(CardCatalog::display_name(type))
                             .arg(lost)
                             .arg(round)
                             .arg(left));
  auto* inner = new HBoxContainer(chip);
  inner->setObjectName(QStringLiteral("Row"));
  inner->set_separation(px(5));
  QPixmap art = TinySwordsPack::card_texture(team, type).pixmap();
  // The catalog's art is used only when the pack has no picture for this team and type.
  if (art.isNull()) art = UiTokens::texture(CardCatalog::CARD_ART().value(type));
  auto* picture = new TextureRect(art, inner);
  picture->setObjectName(QStringLiteral("Art"));
  picture->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  picture->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  picture->set_nearest(true);
  picture->set_custom_minimum_size({qreal(px(CHIP_ART)), qreal(px(CHIP_ART))});
  inner->add_child(text(QStringLiteral("Lost"), MINUS + QString::number(lost), true, 14, UiTokens::RED));
  inner->add_child(
      text(QStringLiteral("Remaining"), QStringLiteral("%1 left").arg(left), false, 13, UiTokens::TEXT_DIM));
  return chip;
}

void StatusPanel::resized_event() {
  VBoxContainer::resized_event();
  FrameClock::instance().defer_once(this, "fit_chips", [this] {
    fit_names();
    fit_chips();
  });
}

// Goes by node path, so children without a name label, such as the dividing rule, drop out.
QList<Label*> StatusPanel::names() const {
  QList<Label*> out;
  for (Control* block : child_controls())
    if (auto* name = block->find_as<Label>(QStringLiteral("Health/Who/Name"))) out << name;
  return out;
}

QSizeF StatusPanel::minimum_size() const {
  // The names give way first (they are cut with an ellipsis and keep their
  // tooltip), so a narrow holder is never pushed wider by a long name slot.
  const QSizeF base = VBoxContainer::minimum_size();
  const QList<Label*> all = names();
  const qreal slot = all.isEmpty() ? 0 : all.first()->custom_minimum_size().width();
  // Reports the width the panel would have with its names cut to `NAME_MIN`. If that were 60, a
  // slot of 100 in a base of 400 would give 360. The first label speaks for all, since `fit_names`
  // gives them one common width.
  return {base.width() - std::max(0.0, slot - NAME_MIN), base.height()};
}

void StatusPanel::fit_names() {
  const QList<Label*> all = names();
  if (all.isEmpty() || size().width() <= 0) return;
  const qreal slot = all.first()->custom_minimum_size().width();
  // Calls the base class on purpose: the panel's own `minimum_size` has already taken the spare
  // name width out. At 300 wide with 220 for the rest, the names get 80, if that lies within the
  // limits.
  const qreal others = VBoxContainer::minimum_size().width() - slot;
  // The upper limit is never below `NAME_MIN`, since `std::clamp` requires the low bound not to
  // exceed the high one.
  const qreal fit =
      std::clamp(std::floor(size().width() - others), qreal(NAME_MIN), qreal(std::max(label_width, NAME_MIN)));
  if (fit == slot) return;
  for (Label* name : all) name->set_custom_minimum_size({fit, 0});
}

// Shows as many chips as fit from the left and counts the rest in the "+N" chip. With 100
// available, a gap of 4, chips of 40 and a "+N" of 24, three chips show one: the second would need
// 84 + 28 = 112. Two chips both show, because the last one needs no room for "+N" and 84 fits.
void StatusPanel::fit_chips() {
  for (const ChipRow& row : _chip_rows) {
    if (!row.clip || !row.chips || !row.more) continue;
    const qreal available = row.clip->size().width();
    // Before the first layout the clip has no useful width, so the row waits; the clip's resize
    // signal calls this again.
    if (available <= 1) continue;
    const qreal gap = px(CHIP_GAP);
    QList<Control*> chips;
    for (Control* child : row.chips->child_controls())
      if (child != row.more && qobject_cast<PanelContainer*>(child)) chips << child;
    auto* more_text = row.more->find_as<Label>(QStringLiteral("Text"));
    qreal total = 0;
    int shown = 0;
    for (int i = 0; i < chips.size(); ++i) {
      const qreal width = chips[i]->combined_minimum_size().width();
      qreal need = total + (shown > 0 ? gap : 0) + width;
      const int after = int(chips.size()) - i - 1;
      if (after > 0) {
        // The text is set before measuring, as the width of the "+N" chip depends on its digits.
        more_text->set_text(QStringLiteral("+%1").arg(after));
        need += gap + row.more->combined_minimum_size().width();
      }
      // The first chip is shown even when it is too wide, and is then cut by the clip.
      if (need > available && shown > 0) break;
      total += (shown > 0 ? gap : 0) + width;
      ++shown;
    }
    for (int i = 0; i < chips.size(); ++i) chips[i]->set_visible(i < shown);
    const int hidden = int(chips.size()) - shown;
    more_text->set_text(QStringLiteral("+%1").arg(hidden));
    row.more->set_visible(hidden > 0);
    // Measured only after the visibility is settled, so that hidden chips do not count in the
    // row's size.
    const QSizeF need = row.chips->combined_minimum_size();
    row.chips->set_size(need);
    row.chips->set_position({0, std::floor((row.clip->size().height() - need.height()) / 2)});
  }
}

// Reads back what the row shows at the moment, not the state: chips hidden by `fit_chips` are left
// out and the overflow chip comes as type "+". A chip with 2 lost and 3 remaining gives the text
// "−2 3 left".
QVariantList StatusPanel::chips_for(const QString& team) const {
  QVariantList out;
  for (const ChipRow& row : _chip_rows) {
    if (row.team != team || !row.chips) continue;
    for (Control* child : row.chips->child_controls()) {
      if (!child->isVisible() || !qobject_cast<PanelContainer*>(child)) continue;
      if (child == row.more) {
        out << QVariantMap{{QStringLiteral("type"), QStringLiteral("+")},
                           {QStringLiteral("text"), child->find_as<Label>(QStringLiteral("Text"))->text()}};
        continue;
      }
      const QString lost = child->find_as<Label>(QStringLiteral("Row/Lost"))->text();
      const QString left = child->find_as<Label>(QStringLiteral("Row/Remaining"))->text();
      out << QVariantMap{{QStringLiteral("type"), child->property("card_type").toString()},
                         {QStringLiteral("text"), lost + QLatin1Char(' ') + left}};
    }
  }
  return out;
}
