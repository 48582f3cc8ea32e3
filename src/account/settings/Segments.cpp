/*
 * Shows a list of values as a row of buttons with at most one marked. A press only emits picked;
 * the mark moves when the owner calls set_value, which restyles all the options. The lists values,
 * buttons and _off run in parallel, so one index serves all three and none of them may be changed
 * alone. Keyboard moves go through step, which returns a value and changes nothing.
 */
#include "account/settings/Segments.h"

#include "account/SettingsPanel.h"
#include "engine/Button.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

Segments::Segments(const QVariantList& option_values, const QStringList& labels, QGraphicsItem* parent)
    : PanelContainer(parent), values(option_values) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox well;
  well.bg_color = UiTokens::BG_WELL;
  well.set_border(UiTokens::BORDER, UiTokens::LINE_PANEL);
  well.set_radius(9);
  well.set_content_margins_all(5);
  set_style(well);

  auto* box = new HBoxContainer(this);
  box->setObjectName(QStringLiteral("Options"));
  box->set_separation(2);
  for (int i = 0; i < values.size(); ++i) {
    // value(i) yields an empty label if there are fewer labels than values.
    auto* option = new Button(labels.value(i));
    option->setObjectName(QStringLiteral("Option%1").arg(i));
    option->set_focus_mode(FOCUS_NONE);
    UiTokens::set_font(option, SettingsPanel::SEGMENT_FONT);
    box->add_child(option);
    buttons.append(option);
    _off.append(false);
    // An off option is not disabled as a button, so its press still arrives and is dropped here.
    // The flag is read at press time, so later changes count.
    connect(option, &Button::pressed, this, [this, i] {
      if (!_off.value(i, false)) emit picked(values.value(i));
    });
  }
  // Nothing is marked yet, but this gives each button its first style.
  set_value(QVariant());
}

int Segments::index_of(const QVariant& v) const {
  if (!v.isValid()) return -1;
  for (int i = 0; i < values.size(); ++i) {
    // With equal values in the list the first one wins, both for marking and for stepping.
    if (values[i] == v) return i;
  }
  return -1;
}

void Segments::set_value(const QVariant& v) {
  value = v;
  for (int i = 0; i < buttons.size(); ++i) style_option(i);
}

void Segments::set_option_disabled(const QVariant& v, bool off) {
  const int i = index_of(v);
  // A value that is not among the options is ignored.
  if (i < 0) return;
  _off[i] = off;
  style_option(i);
}

QVariant Segments::step(int direction) const {
  // With options 0, 1 and 2, 0 marked and 1 off, step(1) tries 1, skips it and returns the value
  // at 2. With nothing marked the index is -1, so step(1) starts at the first option and step(-1)
  // finds none. The direction must not be 0, or an off option would keep the loop from ending.
  int i = index_of(value) + direction;
  while (i >= 0 && i < values.size()) {
    if (!_off.value(i, false)) return values[i];
    i += direction;
  }
  return {};
}

void Segments::style_option(int index) {
  Button* option = buttons.value(index);
  if (!option) return;
  const bool marked = index == index_of(value);
  const bool off = _off.value(index, false);
  StyleBox box;
  box.bg_color = marked ? UiTokens::SEG_PICK_BG : QColor(Qt::transparent);
  box.set_border(UiTokens::BORDER, marked ? UiTokens::BLUE : QColor(Qt::transparent));
  box.set_radius(UiTokens::RADIUS_CHIP);
  box.set_content_margins(16, 8, 16, 8);
  for (auto state : {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED,
                     Button::STATE_DISABLED})
    option->set_style(state, box);
  option->set_focus_style(StyleBox());
  // The size is read before the font is replaced and put back after, so switching between bold and
  // semibold does not lose it.
  const int size = UiTokens::font_size_of(option);
  option->set_text_font(UiTokens::body_font(marked ? UiTokens::FONT_BODY_BOLD : UiTokens::FONT_BODY_SEMIBOLD));
  if (size > 0) option->set_font_size(size);
  const QColor rest = marked ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_DIM;
  option->set_font_color(Button::STATE_NORMAL, rest);
  option->set_font_color(Button::STATE_DISABLED, rest);
  option->set_font_color(Button::STATE_HOVER, UiTokens::TEXT_BRIGHT);
  option->set_font_color(Button::STATE_PRESSED, UiTokens::TEXT_BRIGHT);
  option->set_font_color(Button::STATE_HOVER_PRESSED, UiTokens::TEXT_BRIGHT);
  option->set_modulate(QColor(255, 255, 255, off ? 102 : 255));
  option->set_cursor_shape(off ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

}  // namespace SettingsUi
