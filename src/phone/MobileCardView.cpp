#include "phone/MobileCardView.h"

#include <QGraphicsSceneMouseEvent>
#include <cmath>

#include "board/TinySwordsPack.h"
#include "engine/Control.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/UnitsPanel.h"
#include "phone/MobileShell.h"
#include "state/CardCatalog.h"
#include "state/CardStatsView.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// A length in frame units rounded to whole units: borders, radii and gaps.
int whole(double mock) { return int(std::lround(MobileShell::mpx(mock))); }

const QString BLUFF = QStringLiteral("bluff");

QFont spaced_bold() {
  QFont font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  return font;
}

Label* make_label(const QString& name, const QFont& face, double mock_px, const QColor& ink, QGraphicsItem* parent) {
  Label* label =
      TextStyle{.face = face, .base = MobileShell::font_base(mock_px), .ink = ink}.label(QString(), name, parent);
  label->set_line_spacing(0);
  return label;
}

// The Place tile: a panel that acts on the press of the left button and
// hands drops over it to the drawer that holds the view.
class PlaceTile : public PanelContainer {
public:
  using PanelContainer::PanelContainer;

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
    if (event->type() != QEvent::GraphicsSceneMousePress) return;
    if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() != Qt::LeftButton) return;
    event->accept();
    if (pressed) pressed();
  }
};

struct StatChip {
  const char* name;
  const char* caption;
  const char* tip;
};
const StatChip STAT_CHIPS[] = {
    {"StatAttack", "ATK", "Attack"},
    {"StatHealth", "HP", "Health"},
    {"StatMove", "MOVE", "Move"},
    {"StatRange", "RANGE", "Range"},
};

}  // namespace

const MobileCardView::Paint& MobileCardView::PAINT() {
  static const Paint paint{QColor(0x1f, 0x2a, 0x4d), QColor(0x5a, 0xa6, 0xec), QColor(0x8c, 0xc4, 0xf5),
                           QColor::fromRgbF(0x5a / 255.0f, 0xa6 / 255.0f, 0xec / 255.0f, 0.35f)};
  return paint;
}

MobileCardView::MobileCardView(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("CardView"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  build();
  repaint();
}

void MobileCardView::build() {
  set_separation(whole(GAP));

  _head = new HBoxContainer(this);
  _head->setObjectName(QStringLiteral("Head"));
  _head->set_separation(whole(HEAD_GAP));
  _head->set_custom_minimum_size({0, MobileShell::mpx(HEAD_H)});
  _head->set_mouse_filter(MOUSE_FILTER_IGNORE);

  _portrait = new PanelContainer(_head);
  _portrait->setObjectName(QStringLiteral("Portrait"));
  _portrait->set_custom_minimum_size({MobileShell::mpx(PORTRAIT), MobileShell::mpx(PORTRAIT)});
  _portrait->set_v_size_flags(SIZE_SHRINK_CENTER);
  _portrait->set_clip_contents(true);
  _portrait->set_mouse_filter(MOUSE_FILTER_IGNORE);
  auto* art_pad = new Control(_portrait);
  art_pad->setObjectName(QStringLiteral("ArtPad"));
  art_pad->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _art = new TextureRect(art_pad);
  _art->setObjectName(QStringLiteral("Art"));
  _art->set_anchors_and_offsets_preset(PRESET_FULL_RECT, MobileShell::mpx(EDGE));
  _art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  _art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _art->set_nearest(true);
  StyleBox ring;
  ring.draw_center = false;
  ring.set_border(whole(EDGE), UiTokens::GOLD);
  ring.set_radius(whole(RADIUS));
  auto* ring_panel = new Panel(ring, _portrait);
  ring_panel->setObjectName(QStringLiteral("Ring"));
  ring_panel->set_mouse_filter(MOUSE_FILTER_IGNORE);

  auto* info = new VBoxContainer(_head);
  info->setObjectName(QStringLiteral("Info"));
  info->set_separation(whole(6));
  info->set_h_size_flags(SIZE_EXPAND_FILL);
  info->set_v_size_flags(SIZE_SHRINK_CENTER);
  info->set_mouse_filter(MOUSE_FILTER_IGNORE);

  auto* name_row = new HBoxContainer(info);
  name_row->setObjectName(QStringLiteral("NameRow"));
  name_row->set_separation(whole(8));
  name_row->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _name = make_label(QStringLiteral("Name"), UiTokens::display_font(400), 20, UiTokens::TEXT, name_row);
  _name->set_v_size_flags(SIZE_SHRINK_CENTER);
  _cost_pill = new PanelContainer(name_row);
  _cost_pill->setObjectName(QStringLiteral("Cost"));
  StyleBox pill = UiTokens::circle_style(UiTokens::GOLD, UiTokens::GOLD_EDGE);
  pill.set_content_margins(MobileShell::mpx(7), 0, MobileShell::mpx(7), 0);
  _cost_pill->set_style(pill);
  _cost_pill->set_v_size_flags(SIZE_SHRINK_CENTER);
  _cost_pill->set_mouse_filter(MOUSE_FILTER_PASS);
  _cost_label = make_label(QStringLiteral("Label"), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 13,
                           UiTokens::GOLD_INK, _cost_pill);
  _cost_label->set_horizontal_alignment(Label::ALIGN_CENTER);
  _cost_label->set_vertical_alignment(Label::ALIGN_MIDDLE);
  auto* spacer = new Control(name_row);
  spacer->setObjectName(QStringLiteral("Spacer"));
  spacer->set_h_size_flags(SIZE_EXPAND_FILL);
  spacer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _count_label =
      make_label(QStringLiteral("Count"), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 16, UiTokens::TEXT, name_row);
  _count_label->set_v_size_flags(SIZE_SHRINK_CENTER);

  _stats = new HBoxContainer(info);
  _stats->setObjectName(QStringLiteral("Stats"));
  _stats->set_separation(whole(5));
  _stats->set_mouse_filter(MOUSE_FILTER_IGNORE);
  for (const StatChip& chip : STAT_CHIPS) {
    auto* box = new PanelContainer(_stats);
    box->setObjectName(QString::fromLatin1(chip.name));
    StyleBox look = StyleBox::flat(UiTokens::BG_WELL, whole(CHIP_RADIUS));
    look.set_border(whole(EDGE), UiTokens::DIVIDER);
    look.set_content_margins(MobileShell::mpx(6), 0, MobileShell::mpx(6), 0);
    box->set_style(look);
    box->set_mouse_filter(MOUSE_FILTER_PASS);
    box->set_tooltip_text(QString::fromLatin1(chip.tip));
    auto* row = new HBoxContainer(box);
    row->setObjectName(QStringLiteral("Row"));
    row->set_separation(whole(4));
    row->set_mouse_filter(MOUSE_FILTER_IGNORE);
    Label* caption = make_label(QStringLiteral("Caption"), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 10,
                                UiTokens::TEXT_MUTE, row);
    caption->set_text(QString::fromLatin1(chip.caption));
    caption->set_v_size_flags(SIZE_SHRINK_CENTER);
    Label* value =
        make_label(QStringLiteral("Value"), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 13, UiTokens::TEXT, row);
    value->set_v_size_flags(SIZE_SHRINK_CENTER);
    _chip_values << value;
  }

  _rules = make_label(QStringLiteral("Rules"), UiTokens::body_font(UiTokens::FONT_BODY), 14, UiTokens::TEXT_SOFT, this);
  _rules->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  _rules->set_max_lines_visible(3);
  _rules->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _rules->set_custom_minimum_size({MobileShell::mpx(40), 0});
  _rules->set_v_size_flags(SIZE_EXPAND_FILL);

  Label* section = make_label(QStringLiteral("PlaceLabel"), spaced_bold(), 11, UiTokens::TEXT_MUTE, this);
  section->set_text(SECTION_PLACE);

  auto* tile = new PlaceTile(this);
  tile->setObjectName(QStringLiteral("PlaceTile"));
  tile->set_custom_minimum_size({0, MobileShell::mpx(TILE_H)});
  tile->set_mouse_filter(MOUSE_FILTER_STOP);
  tile->pressed = [this] { tap_place(); };
  _place_tile = tile;
  _place_name = make_label(QStringLiteral("Name"), UiTokens::display_font(400), 20, UiTokens::TEXT, tile);
  _place_name->set_text(PLACE_NAME);
  _place_name->set_vertical_alignment(Label::ALIGN_MIDDLE);
  _place_sub = make_label(QStringLiteral("Sub"), UiTokens::body_font(UiTokens::FONT_BODY), 12, PAINT().sub, tile);
  _place_sub->set_text(PLACE_SUB);
  _place_sub->set_horizontal_alignment(Label::ALIGN_RIGHT);
  _place_sub->set_vertical_alignment(Label::ALIGN_MIDDLE);

  _strip = new PanelContainer(this);
  _strip->setObjectName(QStringLiteral("Strip"));
  StyleBox strip = StyleBox::flat(UiTokens::BG_WELL, whole(RADIUS));
  strip.set_border(whole(EDGE), UiTokens::DIVIDER);
  strip.set_content_margins(MobileShell::mpx(12), MobileShell::mpx(4), MobileShell::mpx(12), MobileShell::mpx(4));
  _strip->set_style(strip);
  _strip->set_mouse_filter(MOUSE_FILTER_PASS);
  _strip_text =
      make_label(QStringLiteral("Text"), UiTokens::body_font(UiTokens::FONT_BODY), 13, UiTokens::TEXT_SOFT, _strip);
  _strip_text->set_vertical_alignment(Label::ALIGN_MIDDLE);
  _strip_text->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  _strip_text->set_max_lines_visible(2);
  _strip_text->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _strip_text->set_custom_minimum_size({MobileShell::mpx(40), 0});
}

void MobileCardView::bind(const QString& team, const QString& card_type, qint64 count, qint64 points,
                          const QString& phase, bool armed) {
  _team = team;
  _card_type = card_type;
  _count = count;
  _points = points;
  _phase = phase;
  _armed = armed && place_enabled();

  const QVariantMap stats = CardCatalog::card_stats(card_type);
  const CardStatsView values(stats);
  _cost = values.points();

  StyleBox well = StyleBox::flat(UiTokens::BG_ART, whole(RADIUS));
  if (card_type.isEmpty()) {
    _name->set_text(HIDDEN_NAME);
    _cost_pill->set_visible(false);
    _art->set_texture(TinySwordsPack::card_texture(team, BLUFF).pixmap());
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
    const QList<qint64> numbers{values.attack(), values.defense(), values.movement(), values.range()};
    for (int i = 0; i < _chip_values.size(); ++i) _chip_values[i]->set_text(QString::number(numbers[i]));
    _rules->set_text(CardCatalog::rules_line(card_type));
    _count_label->set_font_color(UiTokens::team_color(team, QStringLiteral("light")));
  }
  _portrait->set_style(well);
  _count_label->set_text(QStringLiteral("\u00d7%1").arg(count));
  repaint();
}

bool MobileCardView::place_enabled() const { return !_card_type.isEmpty() && _phase == MatchStateView::PREPARATION; }

bool MobileCardView::tap_place() {
  if (!place_enabled()) return false;
  emit place_pressed();
  return true;
}

void MobileCardView::set_drop_forward(std::function<bool(const QVariant&)> accepts,
                                      std::function<void(const QVariant&)> receive) {
  auto* tile = static_cast<PlaceTile*>(_place_tile);
  tile->accepts = std::move(accepts);
  tile->receive = std::move(receive);
}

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

void MobileCardView::repaint() {
  const bool enabled = place_enabled();
  StyleBox box;
  box.set_border(whole(EDGE), UiTokens::LINE_PANEL);
  box.set_radius(whole(RADIUS));
  box.set_content_margins(MobileShell::mpx(TILE_PAD_LEFT), 0, MobileShell::mpx(TILE_PAD_RIGHT), 0);
  if (!enabled) {
    box.bg_color = UiTokens::BG_WELL;
    _place_tile->set_cursor_shape(Qt::ForbiddenCursor);
    _place_tile->set_modulate(QColor::fromRgbF(1, 1, 1, 0.75));
    _place_name->set_font_color(UiTokens::TEXT_MUTE);
    _place_sub->set_font_color(UiTokens::TEXT_MUTE);
  } else {
    box.bg_color = PAINT().fill;
    box.border_color = _armed ? QColor(Qt::white) : PAINT().border;
    if (_armed) {
      box.shadow_color = PAINT().glow;
      box.shadow_size = whole(GLOW);
    }
    _place_tile->set_cursor_shape(Qt::PointingHandCursor);
    _place_tile->set_modulate(Qt::white);
    _place_name->set_font_color(UiTokens::TEXT);
    _place_sub->set_font_color(PAINT().sub);
  }
  _place_tile->set_style(box);

  _strip_text->set_text(strip_line(_card_type, _phase, _armed, _cost, _points));
  _strip_text->set_font_color(strip_ink());
}

QColor MobileCardView::strip_ink() const {
  const bool short_of_coins =
      !_card_type.isEmpty() && _phase == MatchStateView::PREPARATION && !_armed && _cost > _points;
  if (short_of_coins) return UiTokens::RED_TEXT;
  return place_enabled() ? UiTokens::TEXT_SOFT : UiTokens::TEXT_MUTE;
}

QString MobileCardView::name_text() const { return _name->text(); }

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

void MobileCardView::_on_text_size_changed() { update_minimum_size(); }
