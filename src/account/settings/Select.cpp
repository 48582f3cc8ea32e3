/*
 * Draws a button shaped like a drop-down, with a value label that fills the width and an arrow at
 * the right. It opens no list and keeps no value beyond the label's text; set_text_value changes
 * only what is shown, and value_text reads the same label back. Presses come from the base button.
 */
#include "account/settings/Select.h"

#include <QFontMetricsF>
#include <cmath>

#include "account/SettingsPanel.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

Select::Select(QGraphicsItem* parent) : Button(parent) {
  setObjectName(QStringLiteral("Select"));
  // The row around the control takes the focus, so the control itself must refuse it.
  set_focus_mode(FOCUS_NONE);
  set_cursor_shape(Qt::PointingHandCursor);
  StyleBox box;
  box.bg_color = UiTokens::BG_WELL;
  box.set_border(UiTokens::BORDER, UiTokens::DIVIDER);
  box.set_radius(UiTokens::RADIUS_CARD);
  set_style(STATE_NORMAL, box);
  set_style(STATE_DISABLED, box);
  // Only the border colour differs between resting and pointer states, so the two resting styles
  // are set before this line.
  box.border_color = UiTokens::OUTLINE_BUTTON;
  set_style(STATE_HOVER, box);
  set_style(STATE_PRESSED, box);
  set_style(STATE_HOVER_PRESSED, box);
  set_focus_style(StyleBox());

  // Measured once at the base size: the select keeps its height when the
  // text size changes later.
  QFont body = UiTokens::body_font(UiTokens::FONT_BODY);
  body.setPixelSize(SettingsPanel::SELECT_FONT);
  const QFontMetricsF fm(body);
  // Text height plus 20, rounded up to whole units: an ascent of 15.2 and a descent of 4.1 give
  // 39.3, so 40.
  set_custom_minimum_size(QSizeF(260, std::ceil(fm.ascent() + fm.descent() + 20)));

  auto* row = new HBoxContainer(this);
  row->setObjectName(QStringLiteral("Contents"));
  row->set_separation(10);
  row->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // Has to follow the preset, which sets offsets too; this insets the contents by 16 on the left
  // and right.
  row->set_offsets(16, 0, -16, 0);
  _value = SettingsPanel::_text_label(QString(), UiTokens::FONT_BODY, SettingsPanel::SELECT_FONT, UiTokens::TEXT);
  _value->setObjectName(QStringLiteral("Value"));
  _value->set_h_size_flags(SIZE_EXPAND_FILL);
  _value->set_vertical_alignment(Label::ALIGN_MIDDLE);
  // Long text is cut with an ellipsis instead of pushing the arrow out.
  UiTokens::clip_ellipsis(_value, true);
  row->add_child(_value);
  _arrow = SettingsPanel::_text_label(QStringLiteral("▾"), UiTokens::FONT_BODY, SettingsPanel::SELECT_FONT,
                                      UiTokens::TEXT_MUTE);
  _arrow->setObjectName(QStringLiteral("Arrow"));
  _arrow->set_vertical_alignment(Label::ALIGN_MIDDLE);
  row->add_child(_arrow);
}

void Select::set_text_value(const QString& text) { _value->set_text(text); }

QString Select::value_text() const { return _value->text(); }

}  // namespace SettingsUi
