/*
 * Shows one type of card on the phone as a column: head with portrait, cost and count, then stat
 * chips, rules text, a Place tile and a status strip. The constructor builds the widgets once;
 * bind stores what it is given, fills them in and ends in repaint, which derives the tile's look
 * and the strip's line from the stored fields. A tap on the tile goes through tap_place and leaves
 * as the place_pressed signal, while drops go to the callbacks given to set_drop_forward. An empty
 * card type stands for a hidden card throughout.
 */
#include "phone/MobileCardView.h"

#include "board/TinySwordsPack.h"
#include "engine/Control.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/UnitsPanel.h"
#include "phone/MobileShell.h"
#include "phone/PhoneKit.h"
#include "state/CardCatalog.h"
#include "state/CardStatsView.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// The pack picture bind shows for a card whose type is empty.
const QString BLUFF = QStringLiteral("bluff");

// The Place tile: a panel that acts on the press of the left button and
// hands drops over it to the drawer that holds the view.
class PlaceTile : public PanelContainer {
public:
  using PanelContainer::PanelContainer;

  // Each of these may be unset and is tested before it is called; with no `accepts` the tile
  // refuses every drop.
  std::function<void()> pressed;
  std::function<bool(const QVariant&)> accepts;
  std::function<void(const QVariant&)> receive;

  bool accepts_payload(const QVariant& payload) override { return accepts && accepts(payload); }
  void receive_payload(const QVariant& payload) override {
    if (receive) receive(payload);
  }

protected:
  void gui_input(QEvent* event) override {
    PanelContainer::gui_input(event);
    if (PhoneKit::left_press(event) && pressed) pressed();
  }
};

}  // namespace

const MobileCardView::Paint& MobileCardView::PAINT() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const Paint paint{QColor(0x1f, 0x2a, 0x4d), QColor(0x5a, 0xa6, 0xec), QColor(0x8c, 0xc4, 0xf5),
                           QColor::fromRgbF(0x5a / 255.0f, 0xa6 / 255.0f, 0xec / 255.0f, 0.35f)};
  return paint;
}

MobileCardView::MobileCardView(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("CardView"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  build();
  // Must follow build, as it writes to the tile and strip labels made there.
  repaint();
}

void MobileCardView::build() {
  set_separation(PhoneKit::whole(GAP));

  const PhoneKit::Head head = PhoneKit::card_head(this);
  _head = head.head;
  _portrait = head.portrait;
  _art = head.art;
  _name = head.name;
  HBoxContainer* name_row = head.name_row;
  _cost_pill = new PanelContainer(name_row);
  _cost_pill->setObjectName(QStringLiteral("Cost"));
  StyleBox pill = UiTokens::circle_style(UiTokens::GOLD, UiTokens::GOLD_EDGE);
  pill.set_content_margins(MobileShell::mpx(7), 0, MobileShell::mpx(7), 0);
  _cost_pill->set_style(pill);
  _cost_pill->set_v_size_flags(SIZE_SHRINK_CENTER);
  _cost_pill->set_mouse_filter(MOUSE_FILTER_PASS);
  _cost_label = PhoneKit::label(QStringLiteral("Label"), PhoneKit::bold(), 13, UiTokens::GOLD_INK, _cost_pill);
  _cost_label->set_horizontal_alignment(Label::ALIGN_CENTER);
  _cost_label->set_vertical_alignment(Label::ALIGN_MIDDLE);
  // Takes the spare width between the cost and the count, so the count sits at the row's far end.
  auto* spacer = new Control(name_row);
  spacer->setObjectName(QStringLiteral("Spacer"));
  spacer->set_h_size_flags(SIZE_EXPAND_FILL);
  spacer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _count_label = PhoneKit::label(QStringLiteral("Count"), PhoneKit::bold(), 16, UiTokens::TEXT, name_row);
  _count_label->set_v_size_flags(SIZE_SHRINK_CENTER);

  _stats = PhoneKit::stat_chips(head.info, &_chip_values);

  _rules =
      PhoneKit::label(QStringLiteral("Rules"), UiTokens::body_font(UiTokens::FONT_BODY), 14, UiTokens::TEXT_SOFT, this);
  PhoneKit::wrap(_rules, 3);
  // The rules take the spare height, which pushes the Place section and the strip down.
  _rules->set_v_size_flags(SIZE_EXPAND_FILL);

  Label* section =
      PhoneKit::label(QStringLiteral("PlaceLabel"), PhoneKit::spaced_bold(), 11, UiTokens::TEXT_MUTE, this);
  section->set_text(SECTION_PLACE);

  auto* tile = new PlaceTile(this);
  tile->setObjectName(QStringLiteral("PlaceTile"));
  tile->set_custom_minimum_size({0, MobileShell::mpx(TILE_H)});
  tile->set_mouse_filter(MOUSE_FILTER_STOP);
  tile->pressed = [this] { tap_place(); };
  _place_tile = tile;
  PhoneKit::tile_labels(tile, PLACE_NAME, &_place_name, &_place_sub);
  _place_sub->set_text(PLACE_SUB);

  _strip = PhoneKit::strip(this, UiTokens::TEXT_SOFT, &_strip_text);
  _strip->set_style(PhoneKit::strip_box(4));
}

void MobileCardView::bind(const QString& team, const QString& card_type, qint64 count, qint64 points,
                          const QString& phase, bool armed) {
  _team = team;
  _card_type = card_type;
  _count = count;
  _points = points;
  _phase = phase;
  // place_enabled reads the card type and phase stored just above, so this has to come after them.
  // Outside preparation, or for a hidden card, `armed` is dropped.
  _armed = armed && place_enabled();

  const QVariantMap stats = CardCatalog::card_stats(card_type);
  const CardStatsView values(stats);
  // Read before the branch, since repaint compares it with the points whichever way the card is
  // shown.
  _cost = values.points();

  // Only a red card with a known type name changes this background, so a hidden card does not give
  // its team away by it.
  StyleBox well = StyleBox::flat(UiTokens::BG_ART, PhoneKit::whole(PhoneKit::RADIUS));
  if (card_type.isEmpty()) {
    _name->set_text(HIDDEN_NAME);
    _cost_pill->set_visible(false);
    _art->set_texture(TinySwordsPack::card_texture(team, BLUFF).pixmap());
    // An earlier bind may have left the art flipped for a red card.
    _art->set_flip_h(false);
    _stats->set_visible(false);
    _rules->set_text(HIDDEN_RULES);
    _count_label->set_font_color(UiTokens::TEXT_DIM);
  } else {
    // A type the catalogue does not list (a newer server's card) still shows
    // its name, but no cost or stats it cannot know: made-up zeros would read
    // as a free card. Whether it may be placed stays the server's to say.
    const bool known = !stats.isEmpty();
    _name->set_text(CardCatalog::display_name(card_type));
    _cost_pill->set_visible(known);
    _cost_label->set_text(QString::number(_cost));
    _cost_pill->set_tooltip_text(QStringLiteral("Cost %1").arg(_cost));
    if (team == Team::RED) well.bg_color = UiTokens::BG_ART_RED;
    _art->set_texture(UnitsPanel::portrait_texture(team, card_type));
    _art->set_flip_h(UnitsPanel::portrait_flipped(team, card_type));
    _stats->set_visible(known);
    // Matched to the chips by index, so the order here must be that of PhoneKit::stat_chips, and
    // there may be no more chips than these four numbers.
    const QList<qint64> numbers{values.attack(), values.defense(), values.movement(), values.range()};
    for (int i = 0; i < _chip_values.size(); ++i) _chip_values[i]->set_text(QString::number(numbers[i]));
    _rules->set_text(CardCatalog::rules_line(card_type));
    _count_label->set_font_color(UiTokens::team_color(team, QStringLiteral("light")));
  }
  _portrait->set_style(well);
  _count_label->set_text(QStringLiteral("\u00d7%1").arg(count));
  repaint();
}

// Cost plays no part: with cost 5 and 3 points the tile stays enabled, and just the strip tells of
// the shortfall.
bool MobileCardView::place_enabled() const { return !_card_type.isEmpty() && _phase == MatchStateView::PREPARATION; }

// The tile reports presses even while it is painted as disabled; they are stopped here. Returns
// whether the signal was sent.
bool MobileCardView::tap_place() {
  if (!place_enabled()) return false;
  emit place_pressed();
  return true;
}

// Drops do not pass through tap_place, so `accepts` alone decides on them. A second call replaces
// both callbacks.
void MobileCardView::set_drop_forward(std::function<bool(const QVariant&)> accepts,
                                      std::function<void(const QVariant&)> receive) {
  // The cast holds because build, run by the constructor, stores a PlaceTile here.
  auto* tile = static_cast<PlaceTile*>(_place_tile);
  tile->accepts = std::move(accepts);
  tile->receive = std::move(receive);
}

// The first match wins, so the order matters: a finished game is also "not preparation" and must
// be tested before it, and an armed card keeps its own line even when it costs too much. Cost
// equal to points is enough. The noun follows the points held: cost 5 with 1 point takes "coin",
// with 0 or 2 "coins".
QString MobileCardView::strip_line(const QString& card_type, const QString& phase, bool armed, qint64 cost,
                                   qint64 points) {
  if (card_type.isEmpty()) return STRIP_HIDDEN;
  if (phase == MatchStateView::GAME_OVER) return STRIP_GAME_OVER;
  if (phase != MatchStateView::PREPARATION) return STRIP_NOT_PREP;
  if (armed) return STRIP_ARMED;
  if (cost > points)
    return STRIP_COST.arg(cost).arg(points).arg(points == 1 ? QStringLiteral("coin") : QStringLiteral("coins"));
  return STRIP_IDLE;
}

// Takes no input of its own, so code that changes the type, phase, armed state, cost or points
// must call it afterwards.
void MobileCardView::repaint() {
  const PhoneKit::TilePaint colours{PAINT().fill, PAINT().border, PAINT().sub, PAINT().glow};
  PhoneKit::paint_tile(_place_tile, _place_name, _place_sub, place_enabled(), _armed, colours);

  _strip_text->set_text(strip_line(_card_type, _phase, _armed, _cost, _points));
  _strip_text->set_font_color(strip_ink());
}

QColor MobileCardView::strip_ink() const {
  // The same condition under which strip_line returns STRIP_COST; change the two together, or the
  // red ink parts from its text.
  const bool short_of_coins =
      !_card_type.isEmpty() && _phase == MatchStateView::PREPARATION && !_armed && _cost > _points;
  if (short_of_coins) return UiTokens::RED_TEXT;
  return place_enabled() ? UiTokens::TEXT_SOFT : UiTokens::TEXT_MUTE;
}

QString MobileCardView::name_text() const { return _name->text(); }

// The label keeps its last number while the pill is hidden, so visibility is checked first. It is
// asked relative to this view, so hiding the whole view does not blank the answer.
QString MobileCardView::cost_text() const { return _cost_pill->isVisibleTo(this) ? _cost_label->text() : QString(); }

QString MobileCardView::count_text() const { return _count_label->text(); }

QStringList MobileCardView::chip_values() const {
  if (!_stats->isVisibleTo(this)) return {};
  QStringList out;
  for (const Label* value : _chip_values) out << value->text();
  return out;
}

QString MobileCardView::rules_text() const { return _rules->text(); }

QString MobileCardView::strip_text() const { return _strip_text->text(); }

// The labels need a different amount of room at a new text size; their texts stay as bound.
void MobileCardView::_on_text_size_changed() { update_minimum_size(); }
