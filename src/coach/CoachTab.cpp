/*
 * Builds a column of two parchment buttons and passes their presses on as the tab's own signals.
 * Both buttons come from one helper and both faces derive from the coach panel's outer style,
 * differing in fill, padding and text. The constructor does all the setup and leaves the column
 * hidden.
 */
#include "coach/CoachTab.h"

#include "coach/CoachPanel.h"
#include "engine/Button.h"
#include "foundation/uikit/UiTokens.h"

namespace {

const QString TAB = QStringLiteral("Tab");
const QString TAB_SKIP = QStringLiteral("TabSkip");

constexpr qreal TAB_PAD_X = 16;
constexpr qreal TAB_PAD_Y = 6;
constexpr qreal SKIP_PAD_X = 12;
constexpr qreal SKIP_PAD_Y = 3;

// Moves each colour channel the share `by` of its way to white and keeps alpha: at 0.15 a channel
// of 0.6 becomes 0.66.
QColor lightened(const QColor& c, qreal by) {
  return QColor::fromRgbF(c.redF() + (1 - c.redF()) * by, c.greenF() + (1 - c.greenF()) * by,
                          c.blueF() + (1 - c.blueF()) * by, c.alphaF());
}

// The button is created without a parent, so the caller has to add it to the tree.
Button* tab_button(const QString& name, const QString& text, const QString& tip) {
  auto* b = new Button(text);
  b->setObjectName(name);
  b->set_tooltip_text(tip);
  b->set_focus_mode(Control::FOCUS_NONE);
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_h_size_flags(Control::SIZE_SHRINK_BEGIN);
  b->set_focus_style(StyleBox());
  return b;
}

}  // namespace

CoachTab::CoachTab(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(NAME);
  // The column itself ignores the mouse; only its buttons are meant to take presses.
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_separation(GAP);
  set_position(QPointF(0, TAB_TOP));

  _tab = tab_button(TAB, TAB_TEXT, TAB_TIP);
  _tab->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_tab, TAB_FONT);
  // All states share one ink, so hovering or pressing shows only through the lighter fill set
  // below.
  for (int s = 0; s < Button::STATE_COUNT; ++s) _tab->set_font_color(Button::State(s), UiTokens::PARCHMENT_INK);
  _tab->set_style(Button::STATE_NORMAL, tab_style(CoachPanel::PARCHMENT));
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _tab->set_style(s, tab_style(lightened(CoachPanel::PARCHMENT, LIGHTEN)));
  connect(_tab, &Button::pressed, this, &CoachTab::tab_pressed);
  add_child(_tab);

  _skip = tab_button(TAB_SKIP, SKIP_TEXT, SKIP_TIP);
  _skip->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD));
  UiTokens::set_font(_skip, TAB_SKIP_FONT);
  _skip->set_font_color(Button::STATE_NORMAL, UiTokens::PARCHMENT_BLUE_DEEP);
  _skip->set_font_color(Button::STATE_DISABLED, UiTokens::PARCHMENT_BLUE_DEEP);
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _skip->set_font_color(s, UiTokens::PARCHMENT_BLUE);
  _skip->set_style(Button::STATE_NORMAL, skip_style(CoachPanel::PARCHMENT_EDGE));
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _skip->set_style(s, skip_style(CoachPanel::PARCHMENT));
  connect(_skip, &Button::pressed, this, &CoachTab::skip_pressed);
  add_child(_skip);

  set_visible(false);
}

// Works on its own copy of the panel's style, so a change to the panel's rim carries over to the
// tab while the changes here stay local.
StyleBox CoachTab::tab_style(const QColor& fill) {
  StyleBox box = CoachPanel::outer_style();
  box.bg_color = fill;
  box.set_content_margins(TAB_PAD_X, TAB_PAD_Y, TAB_PAD_X, TAB_PAD_Y);
  box.radius[0] = 0;  // top-left
  box.radius[3] = 0;  // bottom-left
  return box;
}

StyleBox CoachTab::skip_style(const QColor& fill) {
  StyleBox box = tab_style(fill);
  // Has to follow tab_style, which has already set the larger tab padding on this box.
  box.set_content_margins(SKIP_PAD_X, SKIP_PAD_Y, SKIP_PAD_X, SKIP_PAD_Y);
  return box;
}
