/*
 * Makes the styled controls of a drawer: labels, text fields, buttons, links and rows. Each
 * factory creates a control, names it, sets its fonts, colours and boxes from UiTokens and hands
 * it back without a parent, so the caller must place it. The buttons share common() for name,
 * cursor and focus, then set their look state by state. Two local subclasses cover what setters do
 * not: the field's editor colours and the icon button's drawn mark.
 */
#include "account/DrawerLook.h"

#include <QLineEdit>
#include <QPainter>
#include <QPen>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// The field with the hosted editor's own colours (placeholder and selection).
class DrawerField : public LineEdit {
public:
  DrawerField() {
    set_placeholder_color(UiTokens::TEXT_MUTE);
    set_selection_color(UiTokens::LINE_CARD);
  }

protected:
  QString editor_style_sheet() const override {
    const QColor ink = UiTokens::TEXT;
    const QColor pick = UiTokens::LINE_CARD;
    // The extra rule follows the base sheet because Qt lets the later of two equally specific
    // rules win. The first arg() fills both places marked %1, so selected text keeps the normal
    // ink. name() writes the colour without its alpha.
    return LineEdit::editor_style_sheet() +
           QStringLiteral("QLineEdit { color: %1; selection-background-color: %2; selection-color: %1; }")
               .arg(ink.name(), pick.name());
  }
};

// The header's square button with its mark drawn in code.
class IconButton : public Button {
public:
  explicit IconButton(DrawerLook::Icon icon) : _icon(icon) {}

  void draw(QPainter* painter) override {
    // The base class paints the button's face first; the mark drawn afterwards lies on top of it.
    Button::draw(painter);
    // Saved and restored so that the pen and the antialiasing do not leak into whatever is painted
    // next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(tinted(UiTokens::TEXT_DIM), 2.0);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    const QPointF c = rect().center();
    // The arrow is a shaft 14 long with two strokes meeting at its left end; any other icon gives
    // a cross 12 wide. Both are fixed offsets from the centre, so the mark does not grow with the
    // button.
    if (_icon == DrawerLook::ICON_BACK) {
      painter->drawLine(c + QPointF(-7, 0), c + QPointF(7, 0));
      painter->drawLine(c + QPointF(-7, 0), c + QPointF(-1, -6));
      painter->drawLine(c + QPointF(-7, 0), c + QPointF(-1, 6));
    } else {
      painter->drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
      painter->drawLine(c + QPointF(6, -6), c + QPointF(-6, 6));
    }
    painter->restore();
  }

private:
  DrawerLook::Icon _icon;
};

StyleBox field_style(bool focused, int pad_right) {
  StyleBox box;
  // With focus the box has no fill and a gold border. Radius and margins are the same in both
  // states, so gaining focus changes only colours.
  box.bg_color = focused ? QColor(Qt::transparent) : UiTokens::BG_WELL;
  box.set_border(UiTokens::BORDER, focused ? UiTokens::GOLD : UiTokens::DIVIDER);
  box.set_radius(8);
  box.set_content_margins(DrawerLook::FIELD_PAD_X, DrawerLook::FIELD_PAD_Y, pad_right, DrawerLook::FIELD_PAD_Y);
  return box;
}

// The gold button's ring reaches down past its band.
StyleBox banded_ring() {
  StyleBox ring = UiTokens::focus_ring_style(UiTokens::RADIUS_PANEL);
  ring.expand[3] += UiTokens::GOLD_BAND;
  return ring;
}

void common(Button* b, const QString& name) {
  b->setObjectName(name);
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_focus_mode(Control::FOCUS_ALL);
}

}  // namespace

QColor DrawerLook::mix(const QColor& a, const QColor& b, double share) {
  // Moves each channel, alpha included, the given share of the way from a to b: from 0.2 to 0.8 at
  // 0.30 gives 0.38. A share of 0 is a and 1 is b; nothing clamps it, so callers must stay in that
  // range.
  auto m = [share](double x, double y) { return x + (y - x) * share; };
  return QColor::fromRgbF(float(m(a.redF(), b.redF())), float(m(a.greenF(), b.greenF())),
                          float(m(a.blueF(), b.blueF())), float(m(a.alphaF(), b.alphaF())));
}

Label* DrawerLook::label(const QString& text, const QString& font_token, int base, const QColor& color, bool wrap) {
  return TextStyle{.face = UiTokens::body_font(font_token),
                   .base = base,
                   .ink = color,
                   .wrap = wrap ? Label::AUTOWRAP_WORD_SMART : Label::AUTOWRAP_OFF}
      .label(text);
}

Label* DrawerLook::display_label(const QString& text, int base, const QColor& color) {
  return TextStyle{.face = UiTokens::display_font(400), .base = base, .ink = color}.label(text);
}

LineEdit* DrawerLook::field(const QString& name, int pad_right) {
  auto* f = new DrawerField();
  f->setObjectName(name);
  f->set_custom_minimum_size(QSizeF(0, FIELD_HEIGHT));
  f->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY));
  UiTokens::set_font(f, 18);
  f->set_font_color(UiTokens::TEXT);
  // Both boxes must get the same pad_right, or their content margins would differ between the two
  // states.
  f->set_style(field_style(false, pad_right));
  f->set_focus_box(field_style(true, pad_right));
  f->set_focus_mode(Control::FOCUS_ALL);
  // Applies the style to the editor now; Qt would otherwise put it off until the editor is first
  // shown.
  f->editor()->ensurePolished();
  return f;
}

VBoxContainer* DrawerLook::field_group(const QString& name, const QString& caption, Control* field) {
  auto* group = new VBoxContainer();
  group->setObjectName(name);
  group->set_separation(GROUP_SPACING);
  Label* cap = label(caption, UiTokens::FONT_BODY_BOLD, 15, UiTokens::TEXT_MUTE);
  cap->setObjectName(QStringLiteral("Caption"));
  group->add_child(cap);
  group->add_child(field);
  return group;
}

Label* DrawerLook::error_line(const QString& name) {
  Label* l = label(QString(), UiTokens::FONT_BODY_SEMIBOLD, ERROR_FONT, UiTokens::RED_TEXT, true);
  l->setObjectName(name);
  // Starts hidden because it has no text; set_error shows it once there is some.
  l->set_visible(false);
  return l;
}

void DrawerLook::set_error(Label* line, const QString& text) {
  // A null line is accepted and ignored. An empty text hides the line, so clearing an error and
  // setting one are the same call.
  if (!line) return;
  line->set_text(text);
  line->set_visible(!text.isEmpty());
}

Button* DrawerLook::gold_button(const QString& name, const QString& text) {
  auto* b = new Button(text);
  common(b, name);
  b->set_custom_minimum_size(QSizeF(0, 54));
  b->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(b, 26);
  const QColor disabled_ink = mix(UiTokens::GOLD_INK, UiTokens::BG_PAGE, 0.30);
  // The loop gives every state the normal ink, so the disabled colour has to be set after it or it
  // would be overwritten.
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_font_color(Button::State(s), UiTokens::GOLD_INK);
  b->set_font_color(Button::STATE_DISABLED, disabled_ink);
  b->set_style(Button::STATE_NORMAL, UiTokens::gold_style(UiTokens::GOLD, UiTokens::RADIUS_PANEL));
  const StyleBox hover = UiTokens::gold_style(UiTokens::GOLD_HOVER, UiTokens::RADIUS_PANEL);
  b->set_style(Button::STATE_HOVER, hover);
  b->set_style(Button::STATE_PRESSED, hover);
  b->set_style(Button::STATE_HOVER_PRESSED, hover);
  StyleBox off = UiTokens::gold_style(mix(UiTokens::GOLD, UiTokens::BG_PAGE, 0.35), UiTokens::RADIUS_PANEL);
  // The disabled edge fades by the same share as the fill, so the whole button sinks evenly
  // towards the page colour.
  off.border_color = mix(UiTokens::GOLD_EDGE, UiTokens::BG_PAGE, 0.35);
  b->set_style(Button::STATE_DISABLED, off);
  b->set_focus_style(banded_ring());
  return b;
}

Button* DrawerLook::outline_button(const QString& name, const QString& text) {
  auto* b = new Button(text);
  common(b, name);
  b->set_custom_minimum_size(QSizeF(0, 46));
  b->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(b, 21);
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_font_color(Button::State(s), UiTokens::TEXT);
  // Between the states only the fill changes; border and text colour stay the same.
  b->set_style(Button::STATE_NORMAL, UiTokens::bordered_style(Qt::transparent, UiTokens::OUTLINE_BUTTON, 8));
  const StyleBox hover = UiTokens::bordered_style(UiTokens::PHASE_PREP_BG, UiTokens::OUTLINE_BUTTON, 8);
  b->set_style(Button::STATE_HOVER, hover);
  b->set_style(Button::STATE_PRESSED, hover);
  b->set_style(Button::STATE_HOVER_PRESSED, hover);
  b->set_style(Button::STATE_DISABLED, UiTokens::bordered_style(Qt::transparent, UiTokens::OUTLINE_BUTTON, 8));
  b->set_focus_style(UiTokens::focus_ring_style(8));
  return b;
}

Button* DrawerLook::danger_button(const QString& name, const QString& text) {
  auto* b = new Button(text);
  common(b, name);
  b->set_custom_minimum_size(QSizeF(0, 54));
  b->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(b, 26);
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_font_color(Button::State(s), UiTokens::SWAP_INK);
  b->set_font_color(Button::STATE_DISABLED, mix(UiTokens::SWAP_INK, UiTokens::TEXT_DIM, 0.5));
  // Thickens the bottom border into a band and pushes the box down by the same amount, so the band
  // lies outside the button's own area. With a border of 2 and a band of 4, the bottom border is
  // 6, of which 4 hang below. banded_ring reaches down equally far to enclose it.
  auto banded = [](const QColor& fill, const QColor& edge) {
    StyleBox s = UiTokens::bordered_style(fill, edge, UiTokens::RADIUS_PANEL);
    s.border[3] = UiTokens::BORDER + UiTokens::GOLD_BAND;
    s.expand[3] = UiTokens::GOLD_BAND;
    return s;
  };
  b->set_style(Button::STATE_NORMAL, banded(UiTokens::RED, UiTokens::RED_DEEP));
  const StyleBox hover = banded(UiTokens::SWAP_HOVER, UiTokens::RED_DEEP);
  b->set_style(Button::STATE_HOVER, hover);
  b->set_style(Button::STATE_PRESSED, hover);
  b->set_style(Button::STATE_HOVER_PRESSED, hover);
  b->set_style(Button::STATE_DISABLED,
               banded(mix(UiTokens::RED, UiTokens::BG_PAGE, 0.5), mix(UiTokens::RED_DEEP, UiTokens::BG_PAGE, 0.5)));
  b->set_focus_style(banded_ring());
  return b;
}

Button* DrawerLook::link(const QString& name, const QString& text, const QColor& color) {
  auto* b = new Button(text);
  common(b, name);
  b->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(b, LINK_FONT);
  b->set_flat(true);
  b->set_font_color(Button::STATE_NORMAL, color);
  b->set_font_color(Button::STATE_PRESSED, color);
  // lighter(125) multiplies the colour's HSV value by 1.25 and darker(154) divides it by 1.54, so
  // a value of 200 becomes 250 under the pointer and about 129 when disabled.
  b->set_font_color(Button::STATE_HOVER, color.lighter(125));
  b->set_font_color(Button::STATE_HOVER_PRESSED, color);
  b->set_font_color(Button::STATE_DISABLED, color.darker(154));
  StyleBox none;
  // The box paints no fill and serves for its margins: 2 on the left and right, so the focus ring
  // does not touch the letters.
  none.draw_center = false;
  none.set_content_margins(2, 0, 2, 0);
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_style(Button::State(s), none);
  b->set_focus_style(UiTokens::focus_ring_style(4));
  // Keeps the link as wide as its text, so in a wide column the empty space beside it does not
  // react to clicks.
  b->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
  return b;
}

HBoxContainer* DrawerLook::link_row(const QString& name, Label** words, const QString& text, Button* link_button) {
  auto* row = new HBoxContainer();
  row->setObjectName(name);
  row->set_separation(6);
  row->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  Label* w = label(text, UiTokens::FONT_BODY, LINK_FONT, UiTokens::TEXT_DIM);
  w->setObjectName(QStringLiteral("Words"));
  w->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  row->add_child(w);
  row->add_child(link_button);
  // The out parameter is optional; pass it to change the words later. The label itself stays a
  // child of the row.
  if (words) *words = w;
  return row;
}

Button* DrawerLook::icon_button(const QString& name, Icon icon, const QString& tip) {
  auto* b = new IconButton(icon);
  common(b, name);
  b->set_custom_minimum_size(QSizeF(ICON_SIDE, ICON_SIDE));
  // The button carries no text, so the tip is its only wording.
  b->set_tooltip_text(tip);
  b->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  b->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
  b->set_style(Button::STATE_NORMAL, UiTokens::bordered_style(Qt::transparent, UiTokens::DIVIDER, 8));
  // The face stays transparent under the pointer; the border colour alone marks hover and press.
  const StyleBox hover = UiTokens::bordered_style(Qt::transparent, UiTokens::OUTLINE_BUTTON, 8);
  b->set_style(Button::STATE_HOVER, hover);
  b->set_style(Button::STATE_PRESSED, hover);
  b->set_style(Button::STATE_HOVER_PRESSED, hover);
  b->set_focus_style(UiTokens::focus_ring_style(8));
  return b;
}
