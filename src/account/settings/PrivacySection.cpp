/*
 * Builds either an error-report toggle with a note and a link below it, or the link alone,
 * depending on who owns the program. Which widgets exist is recorded in two pointers: the note
 * stays null in the browser layout, and the later methods test the pointers instead of asking
 * about the browser again. A refresh first redraws the rows, then picks the note's wording from
 * the store. The link is no row, so it joins the focus chain and gets its neighbours separately.
 */
#include "account/settings/PrivacySection.h"

#include "account/SettingsPanel.h"
#include "account/settings/Row.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

void PrivacySection::build() {
  if (LaunchArgs::browser_owns()) {
    auto* inset = new MarginContainer();
    inset->setObjectName(QStringLiteral("PrivacyInset"));
    inset->set_margins(SettingsPanel::WEB_LINK_INSET, 0, 0, 0);
    inset->add_child(make_privacy_link());
    rows()->add_child(inset);
    // Returning here leaves _restart_note null, which is how refresh_restart_note knows there is
    // nothing to update.
    return;
  }
  Row* r = toggle_row(QStringLiteral("send_error_reports"), QStringLiteral("Send error reports"),
                      SettingsPanel::ERROR_REPORTS_HINT);
  auto* below = new VBoxContainer();
  below->setObjectName(QStringLiteral("Below"));
  below->set_separation(6);
  _restart_note =
      SettingsPanel::_text_label(SettingsPanel::RESTART_NOTE, UiTokens::FONT_BODY_SEMIBOLD, 15, UiTokens::TEXT_DIM);
  _restart_note->setObjectName(QStringLiteral("RestartNote"));
  below->add_child(_restart_note);
  below->add_child(make_privacy_link());
  r->add_below(below);
}

Button* PrivacySection::make_privacy_link() {
  auto* link = new Button(SettingsPanel::PRIVACY_LINK_TEXT);
  link->setObjectName(QStringLiteral("PrivacyLink"));
  link->set_text_alignment(Button::ALIGN_LEFT);
  link->set_cursor_shape(Qt::PointingHandCursor);
  link->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(link, 16);
  link->set_h_size_flags(Control::SIZE_SHRINK_BEGIN);
  StyleBox bare;
  bare.set_content_margins_all(2);
  // Each state gets the same bare box, so only the text colour set below changes under the
  // pointer.
  for (int s = 0; s < Button::STATE_COUNT; ++s) link->set_style(Button::State(s), bare);
  // Lightened a quarter of the way to white under the pointer.
  const QColor light = QColor::fromRgbF(UiTokens::LINK.redF() + (1 - UiTokens::LINK.redF()) * 0.25,
                                        UiTokens::LINK.greenF() + (1 - UiTokens::LINK.greenF()) * 0.25,
                                        UiTokens::LINK.blueF() + (1 - UiTokens::LINK.blueF()) * 0.25);
  link->set_font_color(Button::STATE_NORMAL, UiTokens::LINK);
  link->set_font_color(Button::STATE_DISABLED, UiTokens::LINK);
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    link->set_font_color(s, light);
  link->set_focus_style(SettingsPanel::_ring(4));
  link->set_tooltip_text(SettingsPanel::PRIVACY_URL());
  connect(link, &Button::pressed, panel(), &SettingsPanel::open_privacy_page);
  _privacy_link = link;
  return link;
}

void PrivacySection::refresh() {
  Section::refresh();
  refresh_restart_note();
}

void PrivacySection::refresh_restart_note() {
  if (!_restart_note) return;
  // Compares the present choice with the one in force at start, not with the previous pick:
  // switching off and on again in one run brings the plain note back.
  const bool pending = store()->values().send_error_reports() != store()->error_reports_at_start();
  _restart_note->set_text(pending ? SettingsPanel::RESTART_PENDING : SettingsPanel::RESTART_NOTE);
  _restart_note->set_font_color(pending ? UiTokens::GOLD : UiTokens::TEXT_DIM);
}

QList<Control*> PrivacySection::focus_controls() const {
  // The rows come first and the link last, matching their order on screen.
  QList<Control*> chain = Section::focus_controls();
  if (_privacy_link) chain << _privacy_link;
  return chain;
}

void PrivacySection::link_focus(const QList<Control*>& chain) {
  if (!_privacy_link) return;
  const int i = int(chain.indexOf(_privacy_link));
  // wrap joins the ends: with the link last in a chain of five, index 4, up goes to 3 and down
  // asks for 5, which becomes 0. Left and right are cleared.
  set_sides(_privacy_link, wrap(chain, i - 1), wrap(chain, i + 1), QString(), QString());
}

}  // namespace SettingsUi
