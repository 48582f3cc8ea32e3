// The settings panel's chrome: the framed card with its header, the column of
// section buttons, the content area and the footer, built once; and the
// static looks and builders the rows and widgets share.

#include <QFocusEvent>

#include "account/SettingsPanel.h"
#include "account/settings/CloseButton.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Slider.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

// ---- Static looks and builders ------------------------------------------------------

StyleBox SettingsPanel::_nav_style(const QColor& fill, const QColor& edge) {
  StyleBox box;
  box.bg_color = fill;
  // The border is drawn at full width even when its edge colour is transparent, so picking a
  // section changes colours only and its label does not shift.
  box.set_border(UiTokens::BORDER, edge);
  box.set_radius(UiTokens::RADIUS_CARD);
  box.set_content_margins(16, 11, 16, 11);
  return box;
}

// Unlike the section buttons this look has no border; the fill and the focus ring alone show the
// button's shape.
StyleBox SettingsPanel::_reset_style(const QColor& fill) {
  StyleBox box;
  box.bg_color = fill;
  box.set_radius(UiTokens::RADIUS_CHIP);
  box.set_content_margins(8, 6, 8, 6);
  return box;
}

// Both looks ask for the same size, so a press does not relayout the footer: the top and bottom
// margins add up to 16 either way (8 + 8 at rest, 12 + 4 pressed). In the side arrays used here,
// index 1 is the top and index 3 the bottom.
StyleBox SettingsPanel::done_style(const QColor& fill, bool pressed) {
  StyleBox box;
  box.bg_color = fill;
  box.set_border(UiTokens::BORDER, UiTokens::GOLD_EDGE);
  box.set_radius(UiTokens::RADIUS_PANEL);
  if (pressed) {
    // The face travels down onto the ledge's place.
    box.expand[1] = -DONE_BAND;
    // With the top pulled in by 4 and the bottom pushed out by 4, the face keeps its height and
    // sits 4 lower. The margins of 12 and 4 move the text down by the same 4.
    box.expand[3] = DONE_BAND;
    box.set_content_margins(32, 12, 32, 4);
  } else {
    // At rest the ledge is the thickened bottom border. It is drawn in the extra 4 below the
    // control's own rectangle, so it takes no room from the text and the layout does not count it.
    box.border[3] = UiTokens::BORDER + DONE_BAND;
    box.expand[3] = DONE_BAND;
    box.set_content_margins(32, 8, 32, 8);
  }
  return box;
}

// The extra is added to whatever reach the kit's ring already has, so the usual gap around the
// control is kept. "Done" passes DONE_BAND here to have its ring go round the ledge as well.
StyleBox SettingsPanel::_ring(int radius, double extra_bottom) {
  StyleBox ring = UiTokens::focus_ring_style(radius);
  ring.expand[3] += extra_bottom;
  return ring;
}

// Takes up the spare width of a row and so pushes what follows to the right edge. It comes back
// without a parent; the caller must add it to a box.
Control* SettingsPanel::_spacer() {
  auto* spacer = new Control();
  spacer->setObjectName(QStringLiteral("Spacer"));
  spacer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  spacer->set_h_size_flags(SIZE_EXPAND_FILL);
  return spacer;
}

Label* SettingsPanel::_text_label(const QString& text, const QString& font, int base, const QColor& color) {
  return TextStyle{.face = UiTokens::body_font(font), .base = base, .ink = color}.label(text);
}

// Set display text through this face or _display_label, not through UiTokens::display_font
// directly, or the ligatures come back.
QFont SettingsPanel::display_face() {
  QFont face = UiTokens::display_font(400);
  face.setStyleStrategy(QFont::PreferNoShaping);
  return face;
}

Label* SettingsPanel::_display_label(const QString& text, int base, const QColor& color) {
  return TextStyle{.face = SettingsPanel::display_face(), .base = base, .ink = color}.label(text);
}

// Walks the whole subtree, so one call on a row switches every button and slider inside it. Other
// controls keep their mouse filter but are still searched for children. Enabling does not bring
// back an earlier state: each button and slider found ends up enabled with the STOP filter, even
// one that was disabled before the matching call with false.
void SettingsPanel::_set_mouse(Control* control, bool enabled) {
  if (!control) return;
  if (auto* button = qobject_cast<Button*>(control)) {
    button->set_disabled(!enabled);
    button->set_mouse_filter(enabled ? MOUSE_FILTER_STOP : MOUSE_FILTER_IGNORE);
  } else if (auto* slider = qobject_cast<Slider*>(control)) {
    slider->set_editable(enabled);
    slider->set_mouse_filter(enabled ? MOUSE_FILTER_STOP : MOUSE_FILTER_IGNORE);
  }
  for (Control* child : control->child_controls()) _set_mouse(child, enabled);
}

namespace {

// Reads a protected flag of any control through a member pointer named in a
// subclass, which the language allows.
struct RingProbe : Control {
  static bool shown(const Control* c) {
    // Calling c->focus_visible() here would not compile, since a subclass may use a protected
    // member only on objects of its own type. Naming it through RingProbe passes that check, and
    // the pointer still has Control's type, so it works on a control that is no RingProbe.
    bool (Control::*flag)() const = &RingProbe::focus_visible;
    return (c->*flag)();
  }
};

}  // namespace

// The ring is chosen by the focus reason alone. When the display confirmation closes, for
// instance, it passes false, and the control gets its focus back without a ring.
void SettingsPanel::give_focus(Control* control, bool show_ring) {
  if (!control) return;
  // A focus that came from the pointer draws no ring; the keyboard's does.
  control->setFocus(show_ring ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

// Null and unfocused controls answer false before the probe runs, so the flag counts only together
// with real focus.
bool SettingsPanel::ring_shown(const Control* control) {
  return control && control->has_focus() && RingProbe::shown(control);
}

// ---- The chrome -----------------------------------------------------------------------

void SettingsPanel::_build() {
  // Must run once per panel: a second call would lay another frame over the first, append the
  // section buttons to _nav again and point the members at the new widgets.
  auto* frame = new PanelContainer(this);
  frame->setObjectName(QStringLiteral("Frame"));
  StyleBox look;
  look.bg_color = UiTokens::BG_PANEL;
  look.set_border(UiTokens::BORDER, UiTokens::DIVIDER);
  look.set_radius(UiTokens::RADIUS_MODAL);
  look.shadow_color = UiTokens::MODAL_SHADOW;
  look.shadow_offset = UiTokens::MODAL_SHADOW_OFFSET;
  look.shadow_size = UiTokens::MODAL_SHADOW_SIZE;
  // Keeps the header and card one border width inside the frame, so their fills do not paint over
  // its outline.
  look.set_content_margins_all(UiTokens::BORDER);
  frame->set_style(look);
  frame->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  auto* column = new VBoxContainer(frame);
  column->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(0);
  column->add_child(_build_modal_header());
  column->add_child(_build_card());
}

Control* SettingsPanel::_build_modal_header() {
  auto* header = new PanelContainer();
  header->setObjectName(QStringLiteral("Header"));
  header->set_custom_minimum_size(QSizeF(0, HEADER_HEIGHT));
  StyleBox look;
  look.bg_color = UiTokens::BG_BAR;
  look.border_color = UiTokens::LINE_PANEL;
  look.border[3] = UiTokens::BORDER;
  // The header lies inside the frame's border, so its corners need the smaller inner curve: the
  // outer radius less the border width. The card and footer do the same at the bottom.
  look.radius[0] = look.radius[1] = UiTokens::RADIUS_MODAL - UiTokens::BORDER;
  look.set_content_margins(28, 0, 18, UiTokens::BORDER);
  header->set_style(look);

  auto* row = new HBoxContainer(header);
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(14);
  Label* title = _display_label(QStringLiteral("Settings"), MODAL_TITLE_FONT, UiTokens::TEXT);
  title->setObjectName(QStringLiteral("Title"));
  // The title takes the spare width, which puts the Esc hint and the close button at the right
  // end.
  title->set_h_size_flags(SIZE_EXPAND_FILL);
  title->set_v_size_flags(SIZE_SHRINK_CENTER);
  row->add_child(title);

  auto* hint = new HBoxContainer();
  hint->setObjectName(QStringLiteral("EscHint"));
  hint->set_separation(8);
  hint->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* chip = new PanelContainer();
  chip->setObjectName(QStringLiteral("EscChip"));
  chip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  chip->set_custom_minimum_size(QSizeF(0, 28));
  StyleBox chip_look;
  chip_look.bg_color = UiTokens::NAV_PICK_BG;
  chip_look.set_border(UiTokens::BORDER, UiTokens::OUTLINE_BUTTON);
  chip_look.set_radius(5);
  chip_look.set_content_margins(10, UiTokens::BORDER, 10, UiTokens::BORDER);
  chip_look.shadow_color = UiTokens::SEAT_LINE;
  chip_look.shadow_offset = QPointF(0, 2);
  chip_look.shadow_size = 1;
  chip->set_style(chip_look);
  Label* esc = _text_label(QStringLiteral("Esc"), UiTokens::FONT_BODY_BOLD, CAPTION_FONT, UiTokens::TEXT_SOFT);
  esc->setObjectName(QStringLiteral("Esc"));
  esc->set_vertical_alignment(Label::ALIGN_MIDDLE);
  chip->add_child(esc);
  hint->add_child(chip);
  Label* to_close = _text_label(QStringLiteral("to close"), UiTokens::FONT_BODY, CAPTION_FONT, UiTokens::TEXT_MUTE);
  to_close->setObjectName(QStringLiteral("Caption"));
  to_close->set_v_size_flags(SIZE_SHRINK_CENTER);
  hint->add_child(to_close);
  row->add_child(hint);

  _close = new CloseButton();
  _close->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Signal to signal: the panel only passes the wish on, and the owner decides what closing means.
  // "Done" is wired the same way.
  connect(_close, &Button::pressed, this, &SettingsPanel::close_requested);
  row->add_child(_close);
  return header;
}

// Sets _section_title, _scroll and _rows, so code that fills in a section can run only after this.
// The card is returned without a parent, for _build to add.
Control* SettingsPanel::_build_card() {
  auto* card = new PanelContainer();
  card->setObjectName(QStringLiteral("Card"));
  card->set_v_size_flags(SIZE_EXPAND_FILL);
  StyleBox look;
  look.bg_color = UiTokens::BG_PANEL;
  // The footer closes the frame at the bottom; its corners follow the frame's.
  look.radius[2] = look.radius[3] = UiTokens::RADIUS_MODAL - UiTokens::BORDER;
  card->set_style(look);

  auto* stack = new VBoxContainer(card);
  stack->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  stack->setObjectName(QStringLiteral("Stack"));
  stack->set_separation(0);

  auto* split = new HBoxContainer(stack);
  split->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  split->setObjectName(QStringLiteral("Split"));
  split->set_separation(0);
  // The upper part takes all spare height, which keeps the footer at its own height along the
  // bottom.
  split->set_v_size_flags(SIZE_EXPAND_FILL);
  split->add_child(_build_nav());

  auto* content = new VBoxContainer(split);
  content->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  content->setObjectName(QStringLiteral("Content"));
  content->set_separation(0);
  content->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* title_margin = new MarginContainer(content);
  title_margin->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  title_margin->setObjectName(QStringLiteral("TitleMargin"));
  title_margin->set_margins(28, 22, 28, 10);
  // Starts empty, because no section has been shown while the chrome is being built.
  _section_title = _display_label(QString(), SECTION_FONT, UiTokens::TEXT);
  _section_title->setObjectName(QStringLiteral("SectionTitle"));
  title_margin->add_child(_section_title);

  _scroll = new ScrollContainer(content);
  _scroll->setObjectName(QStringLiteral("Scroll"));
  _scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  // Without sideways scrolling the rows have to fit the width they are given; the expand flag on
  // the margin below stretches them across it.
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _scroll->set_bar_colors(UiTokens::BG_WELL, UiTokens::SEAT_LINE);
  auto* rows_margin = new MarginContainer(_scroll);
  rows_margin->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  rows_margin->setObjectName(QStringLiteral("RowsMargin"));
  rows_margin->set_margins(16, 0, 16, 16);
  rows_margin->set_h_size_flags(SIZE_EXPAND_FILL);
  // This box outlasts the sections: switching replaces the rows in it, while the box and the
  // scroll area stay.
  _rows = new VBoxContainer(rows_margin);
  _rows->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  _rows->setObjectName(QStringLiteral("Rows"));
  _rows->set_separation(2);

  stack->add_child(_build_footer());
  return card;
}

Control* SettingsPanel::_build_nav() {
  auto* nav = new PanelContainer();
  nav->setObjectName(QStringLiteral("Nav"));
  nav->set_custom_minimum_size(QSizeF(NAV_WIDTH, 0));
  StyleBox look;
  look.bg_color = UiTokens::BG_BAR;
  look.border_color = UiTokens::LINE_PANEL;
  look.border[2] = UiTokens::BORDER;
  // The right margin adds the divider's width, leaving 14 clear on both sides of the buttons.
  look.set_content_margins(14, 18, 14 + UiTokens::BORDER, 18);
  nav->set_style(look);

  auto* list = new VBoxContainer(nav);
  list->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  list->setObjectName(QStringLiteral("List"));
  list->set_separation(4);
  // Buttons and _nav entries follow the order of SECTIONS(), so reordering that list reorders the
  // column.
  for (const auto& [key, title] : SECTIONS()) {
    auto* item = new Button(title);
    item->setObjectName(QStringLiteral("Nav-") + key);
    item->set_text_alignment(Button::ALIGN_LEFT);
    item->set_cursor_shape(Qt::PointingHandCursor);
    item->set_text_font(SettingsPanel::display_face());
    UiTokens::set_font(item, NAV_FONT);
    item->set_focus_style(_ring(UiTokens::RADIUS_CARD));
    // Each handler keeps its own copy of the key, since it runs long after the loop's reference is
    // gone.
    const QString section_key = key;
    connect(item, &Button::pressed, this, [this, section_key] { show_section(section_key); });
    // Moving the focus along the column shows each section at once, with no press needed. The
    // check matters when focus comes back to the shown section's own button: showing it again
    // would rebuild its rows for nothing.
    connect(item, &Control::focus_entered, this, [this, section_key] {
      if (section_key != section) show_section(section_key);
    });
    list->add_child(item);
    _nav.append({key, item});
    // Every button starts unpicked; marking the shown one takes a later _style_nav call with true.
    _style_nav(item, false);
  }
  return nav;
}

Control* SettingsPanel::_build_footer() {
  auto* footer = new PanelContainer();
  footer->setObjectName(QStringLiteral("Footer"));
  StyleBox look;
  look.bg_color = UiTokens::BG_BAR;
  look.border_color = UiTokens::LINE_PANEL;
  look.border[1] = UiTokens::BORDER;
  look.radius[2] = look.radius[3] = UiTokens::RADIUS_MODAL - UiTokens::BORDER;
  // The top margin makes room for the divider line, as the right margin does in the section
  // column.
  look.set_content_margins(22, 14 + UiTokens::BORDER, 20, 14);
  footer->set_style(look);

  auto* row = new HBoxContainer(footer);
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(18);

  _reset = new Button(QStringLiteral("Reset to defaults"));
  _reset->setObjectName(QStringLiteral("Reset"));
  _reset->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD));
  UiTokens::set_font(_reset, RESET_FONT);
  _reset->set_cursor_shape(Qt::PointingHandCursor);
  _reset->set_v_size_flags(SIZE_SHRINK_CENTER);
  _reset->set_style(Button::STATE_NORMAL, _reset_style(Qt::transparent));
  // Disabled looks just like normal, here and on "Done" and the section buttons, so switching them
  // off for a while does not make them flicker or fade.
  _reset->set_style(Button::STATE_DISABLED, _reset_style(Qt::transparent));
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _reset->set_style(s, _reset_style(UiTokens::ROW_HOVER));
  _reset->set_font_color(Button::STATE_NORMAL, UiTokens::TEXT_DIM);
  _reset->set_font_color(Button::STATE_DISABLED, UiTokens::TEXT_DIM);
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _reset->set_font_color(s, UiTokens::TEXT_BRIGHT);
  _reset->set_focus_style(_ring(UiTokens::RADIUS_CHIP));
  // Resets the section being shown, not all settings.
  connect(_reset, &Button::pressed, this, &SettingsPanel::reset_section);
  row->add_child(_reset);

  row->add_child(_spacer());
  Label* caption =
      _text_label(QStringLiteral("Changes apply right away"), UiTokens::FONT_BODY, CAPTION_FONT, UiTokens::TEXT_MUTE);
  caption->setObjectName(QStringLiteral("Caption"));
  caption->set_v_size_flags(SIZE_SHRINK_CENTER);
  row->add_child(caption);

  _done = new Button(QStringLiteral("Done"));
  _done->setObjectName(QStringLiteral("Done"));
  _done->set_text_font(SettingsPanel::display_face());
  UiTokens::set_font(_done, DONE_FONT);
  _done->set_cursor_shape(Qt::PointingHandCursor);
  _done->set_v_size_flags(SIZE_SHRINK_CENTER);
  _done->set_style(Button::STATE_NORMAL, done_style(UiTokens::GOLD, false));
  _done->set_style(Button::STATE_DISABLED, done_style(UiTokens::GOLD, false));
  _done->set_style(Button::STATE_HOVER, done_style(UiTokens::GOLD_HOVER, false));
  _done->set_style(Button::STATE_PRESSED, done_style(UiTokens::GOLD_PRESSED, true));
  _done->set_style(Button::STATE_HOVER_PRESSED, done_style(UiTokens::GOLD_PRESSED, true));
  // Walks the states by number, which relies on them running from 0 without gaps up to
  // STATE_COUNT.
  for (int s = 0; s < Button::STATE_COUNT; ++s) _done->set_font_color(Button::State(s), UiTokens::GOLD_INK);
  _done->set_focus_style(_ring(UiTokens::RADIUS_PANEL, DONE_BAND));
  // Only asks to close; there is nothing to save here, as each pick has already gone to the store.
  connect(_done, &Button::pressed, this, &SettingsPanel::close_requested);
  row->add_child(_done);
  return footer;
}

// Replaces the whole look, so it can be called again on the same button whenever the picked
// section changes. The hover and pressed fill is the same for all buttons, but the edge is kept in
// every state, so the picked one still shows its blue edge under the pointer.
void SettingsPanel::_style_nav(Button* item, bool picked) {
  if (!item) return;
  const QColor rest_fill = picked ? UiTokens::NAV_PICK_BG : QColor(Qt::transparent);
  const QColor edge = picked ? UiTokens::BLUE : QColor(Qt::transparent);
  item->set_style(Button::STATE_NORMAL, _nav_style(rest_fill, edge));
  item->set_style(Button::STATE_DISABLED, _nav_style(rest_fill, edge));
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    item->set_style(s, _nav_style(UiTokens::ROW_HOVER, edge));
  const QColor rest_ink = picked ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_DIM;
  item->set_font_color(Button::STATE_NORMAL, rest_ink);
  item->set_font_color(Button::STATE_DISABLED, rest_ink);
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    item->set_font_color(s, UiTokens::TEXT_BRIGHT);
}
