/*
 * Builds one key-binding row: a line with the label and two key caps, and below it a conflict
 * banner that starts hidden. The text given to set_conflict decides whether the banner shows, and
 * restyle derives the line's background from that conflict state and the hover state. Cancel and
 * Swap are kept in members and get no click handler here.
 */
#include "account/settings/BindRow.h"

#include "account/SettingsPanel.h"
#include "account/settings/KeyCap.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

namespace {

// A banner button: a framed face, optionally on a ledge of its edge colour.
StyleBox banner_box(const QColor& fill, const QColor& edge, int band) {
  StyleBox box;
  box.bg_color = fill;
  box.set_border(UiTokens::BORDER, edge);
  box.set_radius(7);
  box.set_content_margins(18, 7, 18, 7);
  // This must follow set_border, which sets the edge that is thickened here. With a band of 3,
  // side 3 gets a border of BORDER + 3 and the box grows by 3 on that side, so the ledge takes no
  // room from the face.
  if (band > 0) {
    box.border[3] = UiTokens::BORDER + band;
    box.expand[3] = band;
  }
  return box;
}

Button* banner_button(const QString& text, const QColor& fill, const QColor& hover, const QColor& edge,
                      const QColor& ink, int band) {
  auto* b = new Button(text);
  b->setObjectName(text);
  b->set_text_font(SettingsPanel::display_face());
  UiTokens::set_font(b, 18);
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  b->set_style(Button::STATE_NORMAL, banner_box(fill, edge, band));
  // Hover and both pressed states share one box, so a press looks the same as a hover.
  const StyleBox over = banner_box(hover, edge, band);
  b->set_style(Button::STATE_HOVER, over);
  b->set_style(Button::STATE_PRESSED, over);
  b->set_style(Button::STATE_HOVER_PRESSED, over);
  for (auto s : {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    b->set_font_color(s, ink);
  // The ring gets the radius used in banner_box and the same band, so it follows the outline
  // including the ledge. Change the 7 in both places.
  b->set_focus_style(SettingsPanel::_ring(7, band));
  return b;
}

// The minimum width keeps a column from collapsing around a narrow cap, while the cap itself stays
// at the start of the column at its own width.
VBoxContainer* cap_column(const QString& name, KeyCap* cap, Label* sub) {
  auto* column = new VBoxContainer();
  column->setObjectName(name);
  column->set_separation(4);
  column->set_custom_minimum_size(QSizeF(BindRow::CAP_COLUMN, 0));
  column->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  cap->set_h_size_flags(Control::SIZE_SHRINK_BEGIN);
  column->add_child(cap);
  column->add_child(sub);
  return column;
}

}  // namespace

BindRow::BindRow(const QString& row_action, const QString& label, QGraphicsItem* parent)
    : VBoxContainer(parent), action(row_action) {
  // Object names are built from the action: for "jump" the row is "Bind-jump" and its caps are
  // "Cap-jump-0" and "Cap-jump-1".
  setObjectName(QStringLiteral("Bind-") + row_action);
  set_separation(0);

  _line = new PanelContainer(this);
  _line->setObjectName(QStringLiteral("Line"));
  _line->set_mouse_filter(MOUSE_FILTER_PASS);
  auto* box = new HBoxContainer(_line);
  box->setObjectName(QStringLiteral("Box"));
  box->set_separation(GAP);
  Label* name =
      SettingsPanel::_text_label(label, UiTokens::FONT_BODY_SEMIBOLD, SettingsPanel::LABEL_FONT, UiTokens::TEXT);
  name->setObjectName(QStringLiteral("Label"));
  name->set_h_size_flags(SIZE_EXPAND_FILL);
  name->set_v_size_flags(SIZE_SHRINK_CENTER);
  box->add_child(name);
  // Index 0 is the main key and index 1 the alternate, in both caps and subs. Each sub holds its
  // text from the start but stays hidden.
  for (int i = 0; i < 2; ++i) {
    caps[i] = new KeyCap();
    caps[i]->setObjectName(QStringLiteral("Cap-%1-%2").arg(row_action).arg(i));
    subs[i] = SettingsPanel::_text_label(SettingsPanel::LISTEN_SUB, UiTokens::FONT_BODY, SettingsPanel::CAPTION_FONT,
                                         UiTokens::TEXT_MUTE);
    subs[i]->setObjectName(QStringLiteral("Sub"));
    subs[i]->set_visible(false);
    box->add_child(cap_column(i == 0 ? QStringLiteral("Key") : QStringLiteral("Alternate"), caps[i], subs[i]));
  }

  banner = new MarginContainer(this);
  banner->setObjectName(QStringLiteral("Banner"));
  banner->set_margins(12, 4, 12, 8);
  auto* panel = new PanelContainer(banner);
  panel->setObjectName(QStringLiteral("Panel"));
  StyleBox look;
  look.bg_color = UiTokens::DANGER_WASH;
  look.set_border(UiTokens::BORDER, UiTokens::RED);
  look.set_radius(8);
  look.set_content_margins(18, 12, 14, 12);
  panel->set_style(look);
  auto* bar = new HBoxContainer(panel);
  bar->setObjectName(QStringLiteral("Box"));
  bar->set_separation(12);
  _message = SettingsPanel::_text_label(QString(), UiTokens::FONT_BODY_SEMIBOLD, 17, UiTokens::RED_TEXT);
  _message->setObjectName(QStringLiteral("Message"));
  _message->set_h_size_flags(SIZE_EXPAND_FILL);
  _message->set_v_size_flags(SIZE_SHRINK_CENTER);
  // The message takes the spare width and is cut with an ellipsis, so a long text does not push
  // the buttons out of the banner.
  UiTokens::clip_ellipsis(_message, true);
  bar->add_child(_message);
  cancel_button = banner_button(QStringLiteral("Cancel"), Qt::transparent, UiTokens::NAV_PICK_BG,
                                UiTokens::OUTLINE_BUTTON, UiTokens::TEXT, 0);
  bar->add_child(cancel_button);
  swap_button = banner_button(QStringLiteral("Swap"), UiTokens::RED, UiTokens::SWAP_HOVER, UiTokens::RED_DEEP,
                              UiTokens::SWAP_INK, 3);
  bar->add_child(swap_button);
  banner->set_visible(false);

  // Entering and leaving share one slot, because restyle reads the current hover state instead of
  // relying on which signal came.
  connect(_line, &Control::mouse_entered, this, &BindRow::restyle);
  connect(_line, &Control::mouse_exited, this, &BindRow::restyle);
  // Gives the line its first style; without this call it would have none until a hover or a
  // conflict.
  restyle();
}

// An empty text clears the conflict and hides the banner. The flag has to be set before restyle,
// which reads it.
void BindRow::set_conflict(const QString& text) {
  _conflict = !text.isEmpty();
  _message->set_text(text);
  banner->set_visible(_conflict);
  restyle();
}

// Visibility is tested relative to this row, so the message is still returned while the row itself
// sits in a hidden parent.
QString BindRow::banner_text() const { return banner->isVisibleTo(this) ? _message->text() : QString(); }

// A conflict wins over hover, so the warning colour stays under the pointer. The margins are the
// same in each case, so the contents do not shift when the colour changes.
void BindRow::restyle() {
  StyleBox box;
  box.bg_color =
      _conflict ? UiTokens::DANGER_ROW : (_line->is_hovered() ? UiTokens::ROW_HOVER : QColor(Qt::transparent));
  box.set_radius(RADIUS);
  box.set_content_margins(12, 8, 12, 8);
  _line->set_style(box);
}

}  // namespace SettingsUi
