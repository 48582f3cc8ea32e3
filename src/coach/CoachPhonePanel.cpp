#include "coach/CoachPhonePanel.h"

#include <algorithm>
#include <cmath>

#include "coach/CoachChecklist.h"
#include "coach/CoachFade.h"
#include "coach/TutorialCopy.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/FlowContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"

namespace {

using T = TutorialCopy;
using S = MobileShell;

const QString INNER = QStringLiteral("Inner");
const QString COLUMN = QStringLiteral("Column");
const QString HEADER = QStringLiteral("Header");
const QString STEP = QStringLiteral("Step");
const QString DONE_TAG = QStringLiteral("DoneTag");
const QString GAP = QStringLiteral("Gap");
const QString HIDE = QStringLiteral("Hide");
const QString EYEBROW = QStringLiteral("Eyebrow");
const QString CHAPTER_TITLE = QStringLiteral("ChapterTitle");
const QString TITLE = QStringLiteral("Title");
const QString BODY_BOX = QStringLiteral("BodyBox");
const QString SCROLL = QStringLiteral("Scroll");
const QString BODY = QStringLiteral("Body");
const QString TEXT = QStringLiteral("Text");
const QString PROMPT = QStringLiteral("Prompt");
const QString PUSH = QStringLiteral("Push");
const QString FOOTER = QStringLiteral("Footer");
const QString CARDS_BUTTON = QStringLiteral("CardsButton");
const QString SPACER = QStringLiteral("Spacer");
const QString BACK = QStringLiteral("Back");
const QString LEAVE = QStringLiteral("Leave");
const QString PLAY_ON = QStringLiteral("PlayOn");
const QString NEXT = QStringLiteral("Next");

constexpr double SHADOW_ALPHA = 0.45;
constexpr double HOVER_ALPHA = 0.1;
constexpr double CHAPTER_GAP = 1;

// Gaps are whole frame units.
double gap(double mock) { return std::round(S::mpx(mock)); }

QColor with_alpha(QColor c, double alpha) {
  c.setAlphaF(alpha);
  return c;
}

Control* filler(const QString& name, bool vertical) {
  auto* f = new Control();
  f->setObjectName(name);
  f->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  if (vertical)
    f->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  else
    f->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  return f;
}

Label* wrapped(const QString& name, const QFont& font, double mock_px, const QColor& ink) {
  Label* label = CoachPanel::label(name, font, S::font_base(mock_px), ink);
  label->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  label->set_custom_minimum_size(QSizeF(S::mpx(CoachPhonePanel::M_TEXT_WIDTH), 0));
  return label;
}

}  // namespace

CoachPhonePanel::CoachPhonePanel(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_STOP);
  set_style(mobile_style(true));
  ++_style_builds;
  _build();
}

// ---- Building -------------------------------------------------------------------------------

void CoachPhonePanel::_build() {
  // A plain box: the parchment and its padding are the panel's own style.
  auto* inner = new MarginContainer(this);
  inner->setObjectName(INNER);
  inner->set_mouse_filter(MOUSE_FILTER_IGNORE);

  _column = new VBoxContainer(inner);
  _column->setObjectName(COLUMN);
  _column->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _column->set_separation(gap(M_GAP));

  _column->add_child(_build_header());

  const double text_w = S::mpx(M_TEXT_WIDTH);
  _chapter = CoachPanel::build_chapter_box(S::font_base(M_EYEBROW_FONT), S::font_base(M_CHAPTER_FONT), text_w, M_INK,
                                           CHAPTER_GAP);
  _eyebrow = _chapter->find_as<Label>(EYEBROW);
  _chapter_title = _chapter->find_as<Label>(CHAPTER_TITLE);
  _column->add_child(_chapter);

  _title = wrapped(TITLE, UiTokens::display_font(400), M_TITLE_FONT, M_INK);
  _column->add_child(_title);

  _column->add_child(_build_body());

  _prompt =
      wrapped(PROMPT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), M_PROMPT_FONT, UiTokens::PARCHMENT_BLUE_DEEP);
  _prompt->set_visible(false);
  _column->add_child(_prompt);

  // The checklist stands where the prompt would: it replaces it on the
  // steps that break their action into taps.
  _sub_steps = new CoachChecklist();
  _column->add_child(_sub_steps);

  _push = filler(PUSH, true);
  _column->add_child(_push);

  _column->add_child(_build_footer());
}

Control* CoachPhonePanel::_build_header() {
  auto* header = new HBoxContainer();
  header->setObjectName(HEADER);
  header->set_mouse_filter(MOUSE_FILTER_IGNORE);
  header->set_separation(gap(M_ROW_GAP));

  _step =
      CoachPanel::label(STEP, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), S::font_base(M_CAPTION_FONT), M_CAPTION);
  _step->set_v_size_flags(SIZE_SHRINK_CENTER);
  // At large text sizes the caption gives way before the Hide link does.
  UiTokens::clip_ellipsis(_step, true);
  header->add_child(_step);

  auto* tag = new PanelContainer();
  tag->setObjectName(DONE_TAG);
  tag->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox tag_box = StyleBox::flat(M_DONE_BG, S::mpx(M_TAG_RADIUS));
  tag_box.set_content_margins(S::mpx(M_TAG_PAD), 0, S::mpx(M_TAG_PAD), 0);
  tag->set_style(tag_box);
  tag->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* done =
      CoachPanel::label(TEXT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), S::font_base(M_DONE_FONT), M_DONE_INK);
  done->set_text(CoachPanel::DONE_TEXT);
  tag->add_child(done);
  tag->set_visible(false);
  _done_tag = tag;
  header->add_child(tag);

  header->add_child(filler(GAP, false));

  Button* hide = CoachPanel::link(HIDE, CoachPanel::HIDE_TEXT);
  _hide = hide;
  hide->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(hide, S::font_base(M_LINK_FONT));
  hide->set_tooltip_text(HIDE_TIP);
  hide->set_v_size_flags(SIZE_SHRINK_CENTER);
  connect(hide, &Button::pressed, this, &CoachPhonePanel::hide_pressed);
  header->add_child(hide);
  return header;
}

Control* CoachPhonePanel::_build_body() {
  auto* box = new Control();
  box->setObjectName(BODY_BOX);
  box->set_mouse_filter(MOUSE_FILTER_IGNORE);
  box->set_clip_contents(true);
  _body_box = box;

  _scroll = new ScrollContainer(box);
  _scroll->setObjectName(SCROLL);
  _scroll->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _scroll->set_vertical_mode(ScrollContainer::SCROLL_AUTO);
  style_scroll_bar(_scroll);

  _body = new VBoxContainer(_scroll);
  _body->setObjectName(BODY);
  _body->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _body->set_separation(gap(M_POINT_GAP));
  _body->set_custom_minimum_size(QSizeF(S::mpx(M_BODY_WIDTH), 0));
  _body->set_h_size_flags(SIZE_EXPAND_FILL);

  _fade = new CoachFade(box);
  _fade->set_anchors_preset(PRESET_BOTTOM_WIDE);
  _fade->set_offset(SIDE_TOP, -S::mpx(M_FADE));
  _fade->set_offset(SIDE_BOTTOM, 0);
  _fade->set_offset(SIDE_LEFT, 0);
  _fade->set_offset(SIDE_RIGHT, 0);
  _fade->set_visible(false);
  return box;
}

Control* CoachPhonePanel::_build_footer() {
  // The buttons keep to the right; when they cannot share one row (large
  // text on a step with several), they wrap rather than widen the column.
  auto* footer = new FlowContainer();
  footer->setObjectName(FOOTER);
  footer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  footer->set_h_separation(gap(M_ROW_GAP));
  footer->set_v_separation(gap(M_ROW_GAP));
  footer->set_alignment(FlowContainer::ALIGNMENT_END);
  _footer = footer;

  _cards = mobile_button(CARDS_BUTTON, CoachPanel::CARDS_TEXT, false);
  _cards->set_tooltip_text(CoachPanel::CARDS_TIP);
  connect(_cards, &Button::pressed, this, &CoachPhonePanel::cards_pressed);
  footer->add_child(_cards);

  footer->add_child(filler(SPACER, false));

  _back = mobile_button(BACK, CoachPanel::BACK_TEXT, false);
  connect(_back, &Button::pressed, this, &CoachPhonePanel::back_pressed);
  footer->add_child(_back);

  _leave = mobile_button(LEAVE, CoachPanel::LEAVE_TEXT, false);
  connect(_leave, &Button::pressed, this, &CoachPhonePanel::leave_pressed);
  footer->add_child(_leave);

  _play_on = mobile_button(PLAY_ON, CoachPanel::PLAY_ON_TEXT, true);
  connect(_play_on, &Button::pressed, this, &CoachPhonePanel::play_on_pressed);
  footer->add_child(_play_on);

  _next = mobile_button(NEXT, CoachPanel::NEXT_TEXT, true);
  connect(_next, &Button::pressed, this, &CoachPhonePanel::next_pressed);
  footer->add_child(_next);

  for (Button* b : {_cards.data(), _back.data(), _leave.data(), _play_on.data(), _next.data()}) b->set_visible(false);
  return footer;
}

// ---- Styles ---------------------------------------------------------------------------------

StyleBox CoachPhonePanel::mobile_style(bool left) {
  StyleBox box;
  box.bg_color = M_PARCHMENT;
  box.border_color = M_PARCHMENT_EDGE;
  const double edge = S::mpx(M_EDGE);
  const double radius = S::mpx(M_RADIUS);
  // The screen-edge side has no edge and square corners.
  box.border[0] = left ? 0 : edge;
  box.border[1] = edge;
  box.border[2] = left ? edge : 0;
  box.border[3] = edge;
  box.radius[0] = left ? 0 : radius;
  box.radius[1] = left ? radius : 0;
  box.radius[2] = left ? radius : 0;
  box.radius[3] = left ? 0 : radius;
  box.set_content_margins(S::mpx(M_PAD_LEFT + (left ? 0 : M_EDGE)), S::mpx(M_PAD_TOP + M_EDGE),
                          S::mpx(M_PAD_RIGHT + (left ? M_EDGE : 0)), S::mpx(M_PAD_BOTTOM + M_EDGE));
  box.shadow_color = with_alpha(Qt::black, SHADOW_ALPHA);
  box.shadow_size = S::mpx(M_SHADOW);
  box.shadow_offset = QPointF(S::mpx(left ? M_SHADOW_SIDE : -M_SHADOW_SIDE), S::mpx(M_SHADOW_DOWN));
  return box;
}

void CoachPhonePanel::set_side(bool left) {
  if (left == _left) return;
  _left = left;
  set_style(mobile_style(left));
  ++_style_builds;
}

StyleBox CoachPhonePanel::mobile_button_style(const QColor& fill, bool primary) {
  StyleBox box;
  box.bg_color = fill;
  box.set_border(S::mpx(M_BUTTON_BORDER), M_INK);
  box.set_radius(S::mpx(M_BUTTON_RADIUS));
  const double pad = S::mpx(primary ? M_PRIMARY_PAD : M_BUTTON_PAD);
  box.set_content_margins(pad, 0, pad, 0);
  return box;
}

Button* CoachPhonePanel::mobile_button(const QString& node_name, const QString& text, bool primary) {
  auto* b = new Button(text);
  b->setObjectName(node_name);
  b->set_focus_mode(FOCUS_NONE);
  b->set_custom_minimum_size(QSizeF(0, S::mpx(M_BUTTON_HEIGHT)));
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(b, S::font_base(M_BUTTON_FONT));
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_font_color(Button::State(s), M_INK);
  if (primary) {
    b->set_style(Button::STATE_NORMAL, mobile_button_style(UiTokens::GOLD, true));
    b->set_style(Button::STATE_HOVER, mobile_button_style(UiTokens::GOLD_HOVER, true));
    b->set_style(Button::STATE_PRESSED, mobile_button_style(UiTokens::GOLD_PRESSED, true));
    b->set_style(Button::STATE_HOVER_PRESSED, mobile_button_style(UiTokens::GOLD_PRESSED, true));
  } else {
    const StyleBox lit = mobile_button_style(with_alpha(M_INK, HOVER_ALPHA), false);
    b->set_style(Button::STATE_NORMAL, mobile_button_style(Qt::transparent, false));
    for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
      b->set_style(s, lit);
  }
  b->set_focus_style(StyleBox());
  return b;
}

void CoachPhonePanel::style_scroll_bar(ScrollContainer* scroll) {
  if (!scroll) return;
  scroll->set_bar_colors(Qt::transparent, M_SCROLL_BAR);
  scroll->set_bar_width(S::mpx(M_BAR_PAD * 2 + M_BAR_RADIUS * 2));
}

// ---- Filling --------------------------------------------------------------------------------

void CoachPhonePanel::fill(const CoachPanel::Look& look) {
  _step->set_text(look.caption);
  _done_tag->set_visible(look.done_tag);
  // The caption takes its own width while the header has room for it.
  const double sep = gap(M_ROW_GAP);
  double room = S::mpx(M_TEXT_WIDTH) - _hide->combined_minimum_size().width() - 2 * sep;
  if (look.done_tag) room -= _done_tag->combined_minimum_size().width() + sep;
  const double own = UiTokens::text_width(look.caption, UiTokens::body_font(UiTokens::FONT_BODY_BOLD),
                                          UiTokens::font_px(S::font_base(M_CAPTION_FONT)));
  _step->set_custom_minimum_size(QSizeF(std::clamp(own, 0.0, std::max(0.0, room)), 0));
  const int number = CoachPanel::chapter_starting(look.step);
  if (number <= 0) {
    _eyebrow_text.clear();
    _chapter->set_visible(false);
  } else {
    _eyebrow_text = T::chapter_eyebrow(number);
    _eyebrow->set_text(_eyebrow_text.toUpper());
    _chapter_title->set_text(T::chapter_title(number));
    _chapter->set_visible(true);
  }
  _title->set_text(look.title);
  _title->set_visible(!look.title.isEmpty());
  _set_body(look.points);
  _prompt->set_text(look.prompt);
  _sync_prompt();
  _cards->set_visible(look.cards);
  _back->set_visible(look.back);
  _leave->set_visible(look.choice);
  _play_on->set_visible(look.choice);
  _next->set_visible(look.next);
}

void CoachPhonePanel::fill_checklist(int step, const QVariantList& rows, const QStringList& states) {
  QStringList texts;
  for (const QVariant& row : rows) texts << Rec::text(row.toMap(), T::F_SUB_TEXT);
  _sub_steps->set_rows(step, texts, S::mpx(M_TEXT_WIDTH));
  _sub_steps->set_states(states);
  _sync_prompt();
}

void CoachPhonePanel::_sync_prompt() { _prompt->set_visible(!_prompt->text().isEmpty() && !_sub_steps->has_states()); }

QStringList CoachPhonePanel::sub_steps_shown() const { return _sub_steps ? _sub_steps->shown_states() : QStringList(); }

void CoachPhonePanel::_set_body(const QStringList& points) {
  if (points == _shown_points && _body->child_controls().size() == points.size()) return;
  for (Control* row : _body->child_controls()) {
    _body->remove_child(row);
    row->deleteLater();
  }
  _shown_points = points;
  _scroll->set_scroll(QPointF(0, 0));
  const bool bulleted = points.size() > 1;
  CoachPanel::BodyMetrics metrics;
  metrics.font = S::font_base(M_BODY_FONT);
  metrics.bullet_w = S::mpx(M_BULLET_W);
  metrics.line_gap = std::round(S::mpx(M_LINE_GAP));
  metrics.width = S::mpx(M_BODY_WIDTH);
  metrics.ink = M_INK;
  for (qsizetype i = 0; i < points.size(); ++i)
    _body->add_child(CoachPanel::build_point(i, points[i], bulleted, metrics));
  _body_box->set_visible(!points.isEmpty());
}

// ---- The body's room and fade ---------------------------------------------------------------

void CoachPhonePanel::sync_fade(double height) {
  const StyleBox& style = this->style();
  double room = height - style.content_margin[1] - style.content_margin[3];
  const double sep = gap(M_GAP);
  for (Control* row : _column->child_controls()) {
    if (row == _body_box.data() || !row->isVisible()) continue;
    room -= row->combined_minimum_size().height() + sep;
  }
  const double own = _body->combined_minimum_size().height();
  _body_box->set_custom_minimum_size(QSizeF(0, std::clamp(own, 0.0, std::max(0.0, room))));
  const double below = _scroll->max_scroll().y() - _scroll->scroll().y();
  _fade->set_visible(_body_box->isVisible() && below > 1);
}

bool CoachPhonePanel::fade_shown() const { return _fade && _fade->isVisible(); }

QString CoachPhonePanel::chapter_eyebrow_text() const {
  return _chapter && _chapter->isVisible() ? _eyebrow_text : QString();
}

QString CoachPhonePanel::chapter_title_text() const {
  return _chapter && _chapter->isVisible() ? _chapter_title->text() : QString();
}
