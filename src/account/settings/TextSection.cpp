/*
 * Adds a text-size choice and, under its row, a small well with a sample log line. The choice is
 * an ordinary segments row, so the base class handles its picks, keys and redrawing; this code
 * only supplies the options and builds the preview. The sample comes from preview_row_for, which
 * turns a log entry into a round tag, a team bar and the text.
 */
#include "account/settings/TextSection.h"

#include "account/SettingsPanel.h"
#include "account/settings/Row.h"
#include "core/Rec.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

void TextSection::build() {
  Row* r =
      segments_row(QStringLiteral("text_size"), QStringLiteral("Text size"), QStringLiteral("Cards, HUD and menus."),
                   SettingsPanel::TEXT_SIZE_VALUES(), SettingsPanel::TEXT_SIZE_LABELS());
  auto* well = new PanelContainer();
  well->setObjectName(QStringLiteral("Preview"));
  well->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  StyleBox look;
  look.bg_color = UiTokens::BG_WELL;
  look.set_border(UiTokens::BORDER, UiTokens::LINE_PANEL);
  look.set_radius(8);
  look.set_content_margins(18, 14, 18, 14);
  well->set_style(look);
  auto* box = new VBoxContainer(well);
  box->setObjectName(QStringLiteral("Box"));
  box->set_separation(4);
  Label* caption =
      SettingsPanel::_text_label(QStringLiteral("PREVIEW"), UiTokens::FONT_BODY_BOLD, 15, UiTokens::TEXT_MUTE);
  // The font is copied, changed and set again, because the letter spacing belongs to the QFont and
  // not to the label.
  QFont spaced = caption->text_font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  caption->set_text_font(spaced);
  caption->setObjectName(QStringLiteral("Caption"));
  box->add_child(caption);
  _preview_row = preview_row_for(LogEntryView(SettingsPanel::TEXT_PREVIEW_ENTRY()));
  box->add_child(_preview_row);
  // The well goes under the row's line, inside the row itself, so it is no separate stop for the
  // keyboard.
  r->add_below(well);
}

Control* TextSection::preview_row_for(const LogEntryView& entry) {
  auto* row = new HBoxContainer();
  row->setObjectName(QStringLiteral("Sample"));
  row->set_separation(12);
  const std::optional<qint64> round = entry.round();
  // The round is optional, and legacy entries show none even if they carry one. Only when this is
  // true is the optional read below; round 3 then gives "R3".
  const bool has_round = round && entry.kind() != LogEntryView::KIND_LEGACY;
  Label* tag = SettingsPanel::_text_label(has_round ? QStringLiteral("R%1").arg(*round) : QString(),
                                          UiTokens::FONT_BODY_BOLD, UiTokens::FONT_SIZE, UiTokens::TEXT_ROUND);
  tag->setObjectName(QStringLiteral("Round"));
  // The tag keeps this width even when empty, so the text starts at the same place with or without
  // a round: 30 + 12 + 4 + 12 = 58 from the left, as long as the tag fits in 30.
  tag->set_custom_minimum_size(QSizeF(30, 0));
  tag->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  row->add_child(tag);
  const QString team = entry.team();
  // A team other than blue or red, including an empty one, gets the muted colour.
  auto* bar = new ColorRect(team == QLatin1String("blue")  ? UiTokens::BLUE
                            : team == QLatin1String("red") ? UiTokens::RED
                                                           : UiTokens::TEXT_MUTE);
  bar->setObjectName(QStringLiteral("Bar"));
  bar->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  bar->set_custom_minimum_size(QSizeF(4, 0));
  row->add_child(bar);
  Label* text = SettingsPanel::_text_label(entry.text(), UiTokens::FONT_BODY, UiTokens::FONT_SIZE, UiTokens::TEXT_LOG);
  text->setObjectName(QStringLiteral("Text"));
  text->set_autowrap(Label::AUTOWRAP_WORD);
  // The text takes the width left over by the tag and bar, and wraps at words within it.
  text->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  row->add_child(text);
  return row;
}

}  // namespace SettingsUi
