/*
 * Builds and styles the pieces that the phone views share, turning mock lengths into frame units
 * as it goes. The builders create nodes under the parent they are given and hand back pointers, so
 * a view can fill in texts, art and styles later. A card calls card_head first and then passes the
 * returned info column to stat_chips. An action tile gets its two labels once from tile_labels,
 * and paint_tile then restyles the same tile and labels at each change of state. Nothing is
 * remembered here between calls.
 */
#include "phone/PhoneKit.h"

#include <QGraphicsSceneMouseEvent>
#include <cmath>

#include "engine/Control.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"

namespace {

struct StatChip {
  const char* name;
  const char* caption;
  const char* tip;
};
// The row order is also the order in which stat_chips appends its value labels, so callers that
// index that list depend on it.
const StatChip STAT_CHIPS[] = {
    {"StatAttack", "ATK", "Attack"},
    {"StatHealth", "HP", "Health"},
    {"StatMove", "MOVE", "Move"},
    {"StatRange", "RANGE", "Range"},
};

}  // namespace

// The length is scaled first and rounded after, halves away from zero: if mpx turns 2 into 2.6,
// the result is 3. Rounding the mock length first would lose the fraction that the scale brings
// in.
int PhoneKit::whole(double mock) { return int(std::lround(MobileShell::mpx(mock))); }

const QFont& PhoneKit::bold() { return UiTokens::body_font(UiTokens::FONT_BODY_BOLD); }

QFont PhoneKit::spaced_bold() {
  // Works on a copy, so the letter spacing stays out of the font that bold() refers to.
  QFont font = bold();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  return font;
}

Label* PhoneKit::label(const QString& name, const QFont& face, double mock_px, const QColor& ink,
                       QGraphicsItem* parent) {
  // The text starts empty; callers set it on the returned label.
  Label* label =
      TextStyle{.face = face, .base = MobileShell::font_base(mock_px), .ink = ink}.label(QString(), name, parent);
  label->set_line_spacing(0);
  return label;
}

void PhoneKit::wrap(Label* label, int lines) {
  label->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  label->set_max_lines_visible(lines);
  label->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  // The minimum width is a fixed 40 mock px, whatever the text; the height is left at 0 here.
  label->set_custom_minimum_size({MobileShell::mpx(40), 0});
}

bool PhoneKit::left_press(QEvent* event) {
  // A quick second tap comes as a double click, and is a press all the same.
  const QEvent::Type type = event->type();
  // This test must come before the cast: only for these event types is the object known to be a
  // graphics scene mouse event.
  if (type != QEvent::GraphicsSceneMousePress && type != QEvent::GraphicsSceneMouseDoubleClick) return false;
  // Another button leaves the event's accepted flag as it came, so the caller can still pass it
  // on.
  if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() != Qt::LeftButton) return false;
  event->accept();
  return true;
}

// Creates the whole tree under `parent` and returns the nodes a view needs to reach. The name
// text, the art's texture and the portrait's style are left unset. All nodes ignore the pointer,
// so the head itself takes no presses.
PhoneKit::Head PhoneKit::card_head(QGraphicsItem* parent) {
  Head out;
  out.head = new HBoxContainer(parent);
  out.head->setObjectName(QStringLiteral("Head"));
  out.head->set_separation(whole(HEAD_GAP));
  out.head->set_custom_minimum_size({0, MobileShell::mpx(HEAD_H)});
  out.head->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);

  out.portrait = new PanelContainer(out.head);
  out.portrait->setObjectName(QStringLiteral("Portrait"));
  out.portrait->set_custom_minimum_size({MobileShell::mpx(PORTRAIT), MobileShell::mpx(PORTRAIT)});
  out.portrait->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  out.portrait->set_clip_contents(true);
  out.portrait->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  // A plain Control stands between the container and the art, so the art can be placed by its own
  // anchors and offsets.
  auto* art_pad = new Control(out.portrait);
  art_pad->setObjectName(QStringLiteral("ArtPad"));
  art_pad->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  out.art = new TextureRect(art_pad);
  out.art->setObjectName(QStringLiteral("Art"));
  // Insets the art by the ring's edge, 2 mock px. The inset is not rounded while the ring's border
  // is, so the two can differ by up to half a unit.
  out.art->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT, MobileShell::mpx(EDGE));
  out.art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  out.art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  out.art->set_nearest(true);
  StyleBox ring;
  // Without a filled centre the ring leaves the art visible, although it lies on top of it.
  ring.draw_center = false;
  ring.set_border(whole(EDGE), UiTokens::GOLD);
  ring.set_radius(whole(RADIUS));
  // Created after the art pad under the same parent, which puts it later in the stacking order and
  // so above the art.
  auto* ring_panel = new Panel(ring, out.portrait);
  ring_panel->setObjectName(QStringLiteral("Ring"));
  ring_panel->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);

  out.info = new VBoxContainer(out.head);
  out.info->setObjectName(QStringLiteral("Info"));
  out.info->set_separation(whole(6));
  // The column takes the width that the portrait leaves over in the head.
  out.info->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  out.info->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  out.info->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);

  out.name_row = new HBoxContainer(out.info);
  out.name_row->setObjectName(QStringLiteral("NameRow"));
  out.name_row->set_separation(whole(8));
  out.name_row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  out.name = label(QStringLiteral("Name"), UiTokens::display_font(400), 20, UiTokens::TEXT, out.name_row);
  out.name->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  return out;
}

StyleBox PhoneKit::chip_box() {
  StyleBox look = StyleBox::flat(UiTokens::BG_WELL, whole(CHIP_RADIUS));
  look.set_border(whole(EDGE), UiTokens::DIVIDER);
  look.set_content_margins(MobileShell::mpx(6), 0, MobileShell::mpx(6), 0);
  return look;
}

// Appends to `values` without clearing it, so a list that already holds labels keeps them in
// front. The pointer is used unchecked and must not be null.
HBoxContainer* PhoneKit::stat_chips(QGraphicsItem* parent, QList<Label*>* values) {
  auto* stats = new HBoxContainer(parent);
  stats->setObjectName(QStringLiteral("Stats"));
  stats->set_separation(whole(5));
  stats->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  for (const StatChip& chip : STAT_CHIPS) {
    auto* box = new PanelContainer(stats);
    box->setObjectName(QString::fromLatin1(chip.name));
    box->set_style(chip_box());
    // The box has to see the pointer for its tooltip, while the row inside ignores it.
    box->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    box->set_tooltip_text(QString::fromLatin1(chip.tip));
    auto* row = new HBoxContainer(box);
    row->setObjectName(QStringLiteral("Row"));
    row->set_separation(whole(4));
    row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    Label* caption = label(QStringLiteral("Caption"), bold(), 10, UiTokens::TEXT_MUTE, row);
    caption->set_text(QString::fromLatin1(chip.caption));
    caption->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    Label* value = label(QStringLiteral("Value"), bold(), 13, UiTokens::TEXT, row);
    value->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    *values << value;
  }
  return stats;
}

// Both labels are direct children of the tile, with no row between them; only the right alignment
// of the sub text keeps them apart. Both output pointers are always written.
void PhoneKit::tile_labels(PanelContainer* tile, const QString& title, Label** name, Label** sub) {
  *name = label(QStringLiteral("Name"), UiTokens::display_font(400), 20, UiTokens::TEXT, tile);
  (*name)->set_text(title);
  (*name)->set_vertical_alignment(Label::ALIGN_MIDDLE);
  *sub = label(QStringLiteral("Sub"), UiTokens::body_font(UiTokens::FONT_BODY), 12, UiTokens::TEXT_MUTE, tile);
  (*sub)->set_horizontal_alignment(Label::ALIGN_RIGHT);
  (*sub)->set_vertical_alignment(Label::ALIGN_MIDDLE);
}

// Builds a fresh box at each call, so no fill, border or glow from an earlier state can linger.
// `lit` counts only while `on` is true: off and lit paints the same as off.
void PhoneKit::paint_tile(PanelContainer* tile, Label* name, Label* sub, bool on, bool lit, const TilePaint& paint) {
  StyleBox box;
  box.set_border(whole(EDGE), UiTokens::LINE_PANEL);
  box.set_radius(whole(RADIUS));
  box.set_content_margins(MobileShell::mpx(TILE_PAD_LEFT), 0, MobileShell::mpx(TILE_PAD_RIGHT), 0);
  if (!on) {
    box.bg_color = UiTokens::BG_WELL;
  } else {
    box.bg_color = paint.fill;
    // Replaces the panel line set above; an off tile keeps that line as its border.
    box.border_color = lit ? LIT_BORDER : paint.border;
    if (lit) {
      box.shadow_color = paint.glow;
      box.shadow_size = whole(GLOW);
    }
  }
  tile->set_style(box);
  tile->set_cursor_shape(on ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
  tile->set_modulate(QColor::fromRgbF(1, 1, 1, on ? 1.0 : 0.75));
  name->set_font_color(on ? UiTokens::TEXT : UiTokens::TEXT_MUTE);
  sub->set_font_color(on ? paint.accent : UiTokens::TEXT_MUTE);
}

PanelContainer* PhoneKit::strip(QGraphicsItem* parent, const QColor& ink, Label** text) {
  auto* strip = new PanelContainer(parent);
  strip->setObjectName(QStringLiteral("Strip"));
  strip->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  *text = label(QStringLiteral("Text"), UiTokens::body_font(UiTokens::FONT_BODY), 13, ink, strip);
  (*text)->set_vertical_alignment(Label::ALIGN_MIDDLE);
  // Two lines at most, so a long hint ends in an ellipsis.
  wrap(*text, 2);
  return strip;
}

// Only the vertical padding varies; the sides stay at 12 mock px.
StyleBox PhoneKit::strip_box(double pad) {
  StyleBox box = StyleBox::flat(UiTokens::BG_WELL, whole(RADIUS));
  box.set_border(whole(EDGE), UiTokens::DIVIDER);
  box.set_content_margins(MobileShell::mpx(12), MobileShell::mpx(pad), MobileShell::mpx(12), MobileShell::mpx(pad));
  return box;
}
