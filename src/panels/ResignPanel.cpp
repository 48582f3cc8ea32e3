/*
 * Builds a two-button question and supplies wordings, button styles and button faces that other
 * panels can use too. Copy, viewer and focus wishes are stored as they arrive, and entering the
 * scene builds the controls once from them. After that the copy is frozen, while viewer, text size
 * and focus can still change. apply_body is the one place that wraps and measures the body, and it
 * runs at the build and again when the viewer or the text size changes.
 */
#include "panels/ResignPanel.h"

#include <QFontMetricsF>
#include <cmath>

#include "core/BidiText.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/NinePatch.h"
#include "engine/Tween.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/SheetButtons.h"
#include "state/Team.h"

namespace {

// A size below 1 is raised to 1, since QFont rejects pixel sizes of zero or less.
QFont sized(const QFont& font, int px) {
  QFont f(font);
  f.setPixelSize(std::max(1, px));
  return f;
}

Label* face_label(const QString& text, int base_font, const QColor& ink) {
  return TextStyle{.face = UiTokens::display_font(400),
                   .base = base_font,
                   .ink = ink,
                   .h_align = Label::ALIGN_CENTER,
                   .v_align = Label::ALIGN_MIDDLE}
      .label(text, QStringLiteral("Label"));
}

}  // namespace

// ---- The callers' questions ----------------------------------------------------------

ConfirmCopy ResignPanel::quit_resigning_copy(const QString& other_name) {
  return {QStringLiteral("QuitConfirm"),
          QStringLiteral("Quit Duneholme?"),
          QStringLiteral("Quitting counts as resigning: %1 wins.").arg(BidiText::isolate(other_name)),
          QStringLiteral("Keep playing"),
          QStringLiteral("Quit"),
          QStringLiteral("Quit")};
}

// The null body still counts as a fixed one: set_copy stores it, value_or then returns it instead
// of the resign sentence, and apply_body hides the label because the text is empty.
ConfirmCopy ResignPanel::quit_copy() {
  return {QStringLiteral("QuitConfirm"),
          QStringLiteral("Quit Duneholme?"),
          QString(),
          QStringLiteral("Cancel"),
          QStringLiteral("Quit"),
          QStringLiteral("Quit")};
}

ConfirmCopy ResignPanel::skip_match_copy() {
  return {QStringLiteral("SkipConfirm"),
          QStringLiteral("Skip the tutorial?"),
          QStringLiteral("Keep playing this match against %1 without the coach, or leave the game.").arg(TUTORIAL_BOT),
          QStringLiteral("Keep playing against %1").arg(TUTORIAL_BOT),
          QStringLiteral("Leave"),
          QStringLiteral("Leave")};
}

ConfirmCopy ResignPanel::abandon_copy(const QString& other_name) {
  // The name is tested before it is isolated, so an empty one reads "The other player wins right
  // away."
  const QString who = other_name.isEmpty() ? QStringLiteral("The other player") : BidiText::isolate(other_name);
  return {QStringLiteral("ResignConfirm"),
          QStringLiteral("Abandon the match?"),
          QStringLiteral("%1 wins right away. This counts as a loss.").arg(who),
          QStringLiteral("Keep the match"),
          QStringLiteral("Abandon"),
          QStringLiteral("Resign")};
}

ConfirmCopy ResignPanel::skip_tutorial_copy() {
  return {QStringLiteral("SkipTutorialConfirm"),
          QStringLiteral("Skip the tutorial?"),
          QStringLiteral("We strongly recommend you play the tutorial first. It takes a few minutes and covers "
                         "every rule."),
          QStringLiteral("Play the tutorial"),
          QStringLiteral("Skip anyway"),
          QStringLiteral("SkipAnyway")};
}

// ---- Styles ----------------------------------------------------------------------------

StyleBox ResignPanel::keep_style(bool hover) {
  StyleBox s;
  s.bg_color = hover ? KEEP_HOVER_FILL : QColor(Qt::transparent);
  s.set_border(BUTTON_BORDER, UiTokens::PARCHMENT_INK);
  s.set_radius(UiTokens::RADIUS_CARD);
  // Side padding counts from the inner edge of the border: 22 + 3 = 25 left and right, and just
  // the border's 3 above and below.
  s.set_content_margins(BUTTON_PAD_X + BUTTON_BORDER, BUTTON_BORDER, BUTTON_PAD_X + BUTTON_BORDER, BUTTON_BORDER);
  return s;
}

// The outer half of the red look. Its bottom margin is 3 + 4 = 7 against 3 on the other sides, so
// a 4 px strip of the shadow colour stays visible under the face. At the minimum height of 56 the
// face gets 56 - 3 - 7 = 46.
StyleBox ResignPanel::resign_edge_style() {
  StyleBox s;
  s.bg_color = UiTokens::RESIGN_SHADOW;
  s.set_border(BUTTON_BORDER, UiTokens::RESIGN_EDGE);
  s.set_radius(UiTokens::RADIUS_CARD);
  s.set_content_margins(BUTTON_BORDER, BUTTON_BORDER, BUTTON_BORDER, BUTTON_BORDER + BUTTON_INSET);
  return s;
}

StyleBox ResignPanel::resign_face_style() {
  StyleBox s;
  s.bg_color = UiTokens::RED_DEEP;
  // The inner corner is smaller by the border width, so both curves share a centre.
  s.set_radius(UiTokens::RADIUS_CARD - BUTTON_BORDER);
  // Four above and none below sets the words 2 px under the middle of the face.
  s.set_content_margins(BUTTON_PAD_X, 4, BUTTON_PAD_X, 0);
  return s;
}

// The sheet comes back without a parent, so the caller has to place it, as build does through
// SheetButtons::dress. It starts in the resting look, and the caller swaps in keep_style(true) on
// hover.
PanelContainer* ResignPanel::keep_face(const QString& text, int base_font) {
  auto* sheet = new PanelContainer();
  sheet->setObjectName(QStringLiteral("Sheet"));
  sheet->set_style(keep_style(false));
  sheet->set_custom_minimum_size({0, BUTTON_HEIGHT});
  sheet->add_child(face_label(text, base_font, UiTokens::PARCHMENT_INK));
  return sheet;
}

PanelContainer* ResignPanel::red_face(const QString& text, int base_font) {
  auto* sheet = new PanelContainer();
  sheet->setObjectName(QStringLiteral("Sheet"));
  sheet->set_style(resign_edge_style());
  sheet->set_custom_minimum_size({0, BUTTON_HEIGHT});
  auto* face = new PanelContainer(sheet);
  face->setObjectName(QStringLiteral("Face"));
  face->set_style(resign_face_style());
  face->add_child(face_label(text, base_font, UiTokens::RIBBON_INK_RED));
  return sheet;
}

// ---- The panel -------------------------------------------------------------------------

ResignPanel::ResignPanel(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(_node_name);
  set_separation(GAP);
}

QString ResignPanel::body_text(const QString& viewer, const QString& other_name) {
  QString who = BidiText::isolate(other_name);
  // Every viewer value other than BLUE, an empty one included, names Blue as the winner.
  if (who.isEmpty()) who = viewer == Team::BLUE ? QStringLiteral("Red") : QStringLiteral("Blue");
  return QStringLiteral("%1 wins right away. This counts as a loss.").arg(who);
}

void ResignPanel::set_copy(const QString& node_name, const QString& title, const QString& body,
                           const QString& keep_text, const QString& confirm_text, const QString& confirm_node) {
  // build reads the labels and node names once, so a copy stored later would put these fields at
  // odds with the controls.
  if (_built) return;
  _node_name = node_name;
  _title = title;
  _fixed_body = body;
  _keep_text = keep_text;
  _confirm_text = confirm_text;
  _confirm_node = confirm_node;
  setObjectName(_node_name);
}

void ResignPanel::set_copy(const ConfirmCopy& copy) {
  set_copy(copy.node_name, copy.title, copy.body, copy.keep_text, copy.confirm_text, copy.confirm_node);
}

void ResignPanel::bind_viewer(const QString& viewer, const QString& other_name) {
  _viewer = viewer;
  _other_name = other_name;
  // Before the build the names just wait in the fields. A fixed body takes precedence over them in
  // apply_body.
  if (_built) apply_body();
}

void ResignPanel::make_focusable() {
  _focusable = true;
  if (_built) apply_focus();
}

// Does nothing until the panel is built, in a scene and focusable, so make_focusable has to come
// first.
void ResignPanel::focus_first(bool show_ring) {
  if (!_keep || !_keep->scene() || _keep->focus_mode() == FOCUS_NONE) return;
  // A focus taken as by the pointer leaves the ring off until the keyboard moves it.
  _keep->setFocus(show_ring ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

QString ResignPanel::title_text() const { return _title_label ? _title_label->text() : _title; }

// Before the build this returns the unwrapped sentence, afterwards the label's own text with the
// breaks from word_wrap. Visibility is asked relative to this panel, so hiding the whole sheet
// does not blank the answer.
QString ResignPanel::body_shown() const {
  if (!_body) return _fixed_body.value_or(body_text(_viewer, _other_name));
  return _body->isVisibleTo(this) ? _body->text() : QString();
}

void ResignPanel::entered_scene() {
  if (!_built) build();
}

void ResignPanel::build() {
  _built = true;
  setObjectName(_node_name);

  _title_label =
      TextStyle{.face = UiTokens::display_font(700), .base = TITLE_FONT, .ink = UiTokens::PARCHMENT_INK}.label(
          _title, QStringLiteral("Title"));
  add_child(_title_label);

  _body = TextStyle{.face = UiTokens::body_font(UiTokens::FONT_BODY),
                    .base = BODY_FONT,
                    .ink = UiTokens::PARCHMENT_INK,
                    .v_align = Label::ALIGN_MIDDLE}
              .label(QString(), QStringLiteral("Body"));
  add_child(_body);

  auto* gap = new Control();
  gap->setObjectName(QStringLiteral("Gap"));
  gap->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // With both constants at 14 the spacer is 0 high, yet it still adds a second separation: 14 + 0
  // + 14 = 28 between a shown body and the buttons. The max keeps the height from going negative
  // if GAP outgrows ACTIONS_MARGIN.
  gap->set_custom_minimum_size({0, double(std::max(0, ACTIONS_MARGIN - GAP))});
  add_child(gap);

  auto* actions = new HBoxContainer();
  actions->setObjectName(QStringLiteral("Actions"));
  actions->set_alignment(BoxContainer::ALIGNMENT_END);
  actions->set_separation(ACTIONS_GAP);
  add_child(actions);

  _keep = new Button();
  // apply_focus reaches this button by the literal path ../Keep, so name and path must change
  // together.
  _keep->setObjectName(QStringLiteral("Keep"));
  _keep_face = keep_face(_keep_text);
  SheetButtons::dress(_keep, _keep_face);
  SheetButtons::shift_on_hold(_keep, _keep_face, PRESS_DY);
  connect(_keep, &Control::mouse_entered, this, [this] { _keep_face->set_style(keep_style(true)); });
  connect(_keep, &Control::mouse_exited, this, [this] { _keep_face->set_style(keep_style(false)); });
  connect(_keep, &Button::pressed, this, &ResignPanel::keep_pressed);
  actions->add_child(_keep);

  _confirm = new Button();
  _confirm->setObjectName(_confirm_node);
  _confirm_face = red_face(_confirm_text);
  SheetButtons::dress(_confirm, _confirm_face);
  SheetButtons::shift_on_hold(_confirm, _confirm_face, PRESS_DY);
  connect(_confirm, &Control::mouse_entered, this, [this] { SheetButtons::set_tint(_confirm_face, RESIGN_HOVER); });
  connect(_confirm, &Control::mouse_exited, this, [this] { SheetButtons::set_tint(_confirm_face, 1.0); });
  connect(_confirm, &Button::pressed, this, &ResignPanel::resign_pressed);
  actions->add_child(_confirm);

  // These two run last because they return early while the body label or the buttons are null.
  apply_body();
  if (_focusable) apply_focus();
}

// Settles what the body says and how much height it reserves, then has the sheet refitted. An
// empty text hides the label and counts as 0 lines.
void ResignPanel::apply_body() {
  if (!_body) return;
  const QString text = _fixed_body.value_or(body_text(_viewer, _other_name));
  _body->set_visible(!text.isEmpty());
  const int px = UiTokens::font_px(BODY_FONT);
  const QFont font = UiTokens::body_font(UiTokens::FONT_BODY);
  const QString wrapped = text.isEmpty() ? QString() : Parchment::word_wrap(text, font, px, INNER_WIDTH);
  _body->set_text(wrapped);
  const int lines = wrapped.isEmpty() ? 0 : int(wrapped.count(QLatin1Char('\n'))) + 1;
  // Lines stand BODY_LINE apart at 100 % and in proportion at other sizes.
  const double line_h = std::ceil(QFontMetricsF(sized(font, px)).height());
  // The extra spacing is what the font's own height leaves of the wanted distance. At 20 px that
  // distance is 28, so a font 24 high gets 4; at 30 px it is 42. A font taller than the distance
  // gets 0 rather than a negative gap.
  _body->set_line_spacing(std::max(0.0, std::round(BODY_LINE * px / BODY_FONT - line_h)));
  _body->set_custom_minimum_size({0, BODY_LINE * lines});
  SheetButtons::refit_sheet(this);
}

// Links the two buttons in a ring: next and previous lead from either one to the other. Arrows do
// not wrap: left and right cross between them, while the outer sides, up and down point back at
// the button itself. The ../ paths work because both buttons sit in the same Actions row.
void ResignPanel::apply_focus() {
  if (!_keep || !_confirm) return;
  const QString confirm_path = QStringLiteral("../") + _confirm_node;
  for (Button* b : {_keep, _confirm}) {
    b->set_focus_mode(FOCUS_ALL);
    b->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_CARD));
    b->set_focus_neighbor(SIDE_TOP, QStringLiteral("."));
    b->set_focus_neighbor(SIDE_BOTTOM, QStringLiteral("."));
  }
  _keep->set_focus_next(confirm_path);
  _keep->set_focus_previous(confirm_path);
  _keep->set_focus_neighbor(SIDE_RIGHT, confirm_path);
  _keep->set_focus_neighbor(SIDE_LEFT, QStringLiteral("."));
  _confirm->set_focus_next(QStringLiteral("../Keep"));
  _confirm->set_focus_previous(QStringLiteral("../Keep"));
  _confirm->set_focus_neighbor(SIDE_LEFT, QStringLiteral("../Keep"));
  _confirm->set_focus_neighbor(SIDE_RIGHT, QStringLiteral("."));
}

void ResignPanel::_on_text_size_changed() {
  // Wrap points and line spacing depend on the pixel size, so both are worked out again.
  if (_built) apply_body();
}
