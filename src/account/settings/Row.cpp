/*
 * Lays out one setting as a vertical stack whose first line holds the words and the control, with
 * extras appended beneath. The constructor builds the tree once; after that restyle derives the
 * whole look from the hover state, the disabled flag and the hint texts. Hover changes and
 * set_disabled run restyle themselves, but the public fields do not, so code that writes them has
 * to call it. The focus ring is separate, painted in draw over the finished panel.
 */
#include "account/settings/Row.h"

#include <QPainter>

#include "account/SettingsPanel.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

Row::Row(const QString& row_key, const QString& label, const QString& hint, const QString& row_kind,
         Control* row_control, QGraphicsItem* parent)
    : PanelContainer(parent), key(row_key), kind(row_kind), control(row_control), hint_text(hint) {
  setObjectName(QStringLiteral("Row-") + row_key);
  set_mouse_filter(MOUSE_FILTER_PASS);
  set_focus_mode(FOCUS_ALL);
  // The row draws its own focus mark over itself; no grown ring.
  set_focus_style(StyleBox());

  _stack = new VBoxContainer(this);
  _stack->setObjectName(QStringLiteral("Stack"));
  _stack->set_separation(10);

  auto* line = new HBoxContainer(_stack);
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(24);

  auto* words = new VBoxContainer(line);
  words->setObjectName(QStringLiteral("Words"));
  words->set_separation(3);
  // The words take all spare width, which pushes the control to the right edge.
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  words->set_v_size_flags(SIZE_SHRINK_CENTER);
  _label = SettingsPanel::_text_label(label, UiTokens::FONT_BODY_SEMIBOLD, SettingsPanel::LABEL_FONT, UiTokens::TEXT);
  _label->setObjectName(QStringLiteral("Label"));
  _label->set_autowrap(Label::AUTOWRAP_WORD);
  words->add_child(_label);
  _hint = SettingsPanel::_text_label(hint, UiTokens::FONT_BODY, SettingsPanel::HINT_FONT, UiTokens::TEXT_MUTE);
  _hint->setObjectName(QStringLiteral("Hint"));
  _hint->set_autowrap(Label::AUTOWRAP_WORD);
  words->add_child(_hint);

  _holder = new HBoxContainer(line);
  _holder->setObjectName(QStringLiteral("Holder"));
  _holder->set_alignment(BoxContainer::ALIGNMENT_END);
  _holder->set_v_size_flags(SIZE_SHRINK_CENTER);
  if (control) {
    control->set_v_size_flags(SIZE_SHRINK_CENTER);
    _holder->add_child(control);
  }

  connect(this, &Control::mouse_entered, this, &Row::restyle);
  connect(this, &Control::mouse_exited, this, &Row::restyle);
  // Focus changes only what draw paints, so a repaint is enough; hover changes the style box and
  // needs restyle.
  connect(this, &Control::focus_entered, this, [this] { update(); });
  connect(this, &Control::focus_exited, this, [this] { update(); });
  // Has to come last, since restyle uses the label, hint and holder without null checks.
  restyle();
}

QString Row::label_text() const { return _label->text(); }

void Row::add_below(Control* node) {
  if (node) _stack->add_child(node);
}

void Row::set_disabled(bool value) {
  disabled = value;
  if (value) {
    // Focus is given up before the mode forbids it, so a disabled row does not keep the keyboard.
    release_focus();
    set_focus_mode(FOCUS_NONE);
  } else {
    set_focus_mode(FOCUS_ALL);
  }
  restyle();
}

void Row::restyle() {
  StyleBox box;
  box.bg_color = is_hovered() ? UiTokens::ROW_HOVER : QColor(Qt::transparent);
  box.set_radius(RADIUS);
  box.set_content_margins(12, 14, 12, 14);
  set_style(box);

  // The disabled hint replaces the normal one only if it was filled in; otherwise a disabled row
  // keeps its usual hint.
  const QString shown = disabled && !disabled_hint.isEmpty() ? disabled_hint : hint_text;
  _hint->set_text(shown);
  // An empty hint is hidden, not just blank.
  _hint->set_visible(!shown.isEmpty());
  _label->set_font_color(disabled ? UiTokens::TEXT_MUTE : UiTokens::TEXT);
  _hint->set_font_color(disabled ? UiTokens::TEXT_DIM : UiTokens::TEXT_MUTE);
  // 102 of 255 is 40 percent opacity. It fades the holder, and so the control in it, while the
  // words are dimmed by colour instead.
  _holder->set_modulate(QColor(255, 255, 255, disabled ? 102 : 255));
  if (control) SettingsPanel::_set_mouse(control, !disabled);
  update();
}

void Row::draw(QPainter* painter) {
  PanelContainer::draw(painter);
  if (!has_focus() || !focus_visible()) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setBrush(Qt::NoBrush);
  const qreal w = UiTokens::FOCUS_RING_WIDTH;
  painter->setPen(QPen(tinted(UiTokens::GOLD), w));
  // A pen straddles its path, so the rectangle is pulled in by half the width to keep the stroke
  // inside the row. With a width of 2, it moves in by 1 and the radius drops from 8 to 7.
  painter->drawRoundedRect(rect().adjusted(w / 2, w / 2, -w / 2, -w / 2), RADIUS - w / 2, RADIUS - w / 2);
  painter->restore();
}

}  // namespace SettingsUi
