/*
 * Builds the phone's lesson column once, in the constructor, and refills the same nodes for each
 * lesson. `fill()` writes the texts and buttons, `fill_checklist()` the rows that can stand in for
 * the prompt, and both let `_sync_prompt()` decide whether the prompt shows. `sync_fade()` then
 * measures the visible rows and gives the body box the height they leave, so it has to run after
 * the fills and after a change of text or side. `CoachPanel` supplies the header, footer and point
 * rows, reached later through `_rows`.
 */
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
const QString CHAPTER_TITLE = QStringLiteral("ChapterTitle");
const QString TITLE = QStringLiteral("Title");
const QString BODY_BOX = QStringLiteral("BodyBox");
const QString SCROLL = QStringLiteral("Scroll");
const QString BODY = QStringLiteral("Body");
const QString LESSON = QStringLiteral("Lesson");
const QString PROMPT = QStringLiteral("Prompt");
const QString PUSH = QStringLiteral("Push");
const QString FOOTER = QStringLiteral("Footer");

constexpr double SHADOW_ALPHA = 0.45;
constexpr double CHAPTER_GAP = 1;

// Gaps are whole frame units.
double gap(double mock) { return std::round(S::mpx(mock)); }

QColor with_alpha(QColor c, double alpha) {
  c.setAlphaF(alpha);
  return c;
}

// A filler that takes the spare height.
Control* filler(const QString& name) {
  auto* f = new Control();
  f->setObjectName(name);
  f->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  f->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  return f;
}

Label* wrapped(const QString& name, const QFont& font, double mock_px, const QColor& ink) {
  Label* label = CoachPanel::label(name, font, S::font_base(mock_px), ink);
  label->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  // The minimum width gives the word wrap a line length to break at; the height of 0 lets the text
  // decide how tall the label is.
  label->set_custom_minimum_size(QSizeF(S::mpx(CoachPhonePanel::M_TEXT_WIDTH), 0));
  return label;
}

}  // namespace

CoachPhonePanel::CoachPhonePanel(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_STOP);
  // The first style is set here and not through `set_side()`, which returns early when the side is
  // unchanged. The `true` has to agree with the initial value of `_left`.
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

  // The header builder receives `_rows` and the footer builder receives it again, so one record
  // ends up holding the widgets that `fill()` updates. The order of the `add_child` calls is the
  // order of the rows on screen.
  _column->add_child(CoachPanel::build_header(_rows_look(), _rows));
  _column->add_child(_build_body());

  _prompt =
      wrapped(PROMPT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), M_PROMPT_FONT, UiTokens::PARCHMENT_BLUE_DEEP);
  // Hidden until a fill brings text, so that an empty prompt takes no row and no gap.
  _prompt->set_visible(false);
  _column->add_child(_prompt);

  // The checklist stands where the prompt would: it replaces it on the
  // steps that break their action into taps.
  _sub_steps = new CoachChecklist();
  _column->add_child(_sub_steps);

  // Takes the spare height above the footer, which keeps the buttons at the bottom of the column.
  // `sync_fade()` hides it when the lesson needs that room.
  _push = filler(PUSH);
  _column->add_child(_push);

  _column->add_child(_build_footer());
}

// The header and the footer are built from the same look, so their sizes and colours are changed
// here once for both.
CoachPanel::RowLook CoachPhonePanel::_rows_look() {
  CoachPanel::RowLook look;
  look.caption_px = S::font_base(M_CAPTION_FONT);
  look.caption_ink = M_CAPTION;
  // At large text sizes the caption gives way before the Hide link does.
  look.caption_gives_way = true;
  look.tag_px = S::font_base(M_DONE_FONT);
  look.tag_ink = M_DONE_INK;
  look.tag_fill = M_DONE_BG;
  look.tag_radius = S::mpx(M_TAG_RADIUS);
  look.tag_pad = S::mpx(M_TAG_PAD);
  look.header_gap = gap(M_ROW_GAP);
  look.link_face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  look.link_px = S::font_base(M_LINK_FONT);
  look.hide_tip = HIDE_TIP;
  // No keys on a phone.
  look.key_tips = false;
  // Passed as a function, so that the shared row builders make their buttons with the phone's
  // measures.
  look.button = &CoachPhonePanel::mobile_button;
  return look;
}

Control* CoachPhonePanel::_build_body() {
  // The box is a plain Control, not a layout container, so the scroll and the fade can overlap:
  // both are anchored to it instead of being stacked. Its height does not come from its children
  // either; `sync_fade()` sets it.
  auto* box = new Control();
  box->setObjectName(BODY_BOX);
  box->set_mouse_filter(MOUSE_FILTER_IGNORE);
  box->set_clip_contents(true);
  _body_box = box;

  _scroll = new ScrollContainer(box);
  _scroll->setObjectName(SCROLL);
  _scroll->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // No sideways scrolling: the texts wrap to the body width, so only the height can overflow.
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _scroll->set_vertical_mode(ScrollContainer::SCROLL_AUTO);
  style_scroll_bar(_scroll);

  // The chapter box and the title scroll with the points: on a short column
  // the words get all the room the prompt, checklist and buttons leave.
  _lesson = new VBoxContainer(_scroll);
  _lesson->setObjectName(LESSON);
  _lesson->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _lesson->set_separation(gap(M_GAP));
  // Keeps the lesson at its own width on the left instead of stretching it, which leaves the strip
  // on the right free for the scroll bar.
  _lesson->set_h_size_flags(SIZE_SHRINK_BEGIN);
  // In mock px the text width is 268 - 3 - 14 - 12 - 2 = 237, and the body width is 8 less, 229.
  const double body_w = S::mpx(M_BODY_WIDTH);
  _chapter = CoachPanel::build_chapter_box(S::font_base(M_EYEBROW_FONT), S::font_base(M_CHAPTER_FONT), body_w, M_INK,
                                           CHAPTER_GAP);
  _chapter_title = _chapter->find_as<Label>(CHAPTER_TITLE);
  _lesson->add_child(_chapter);
  _title = wrapped(TITLE, UiTokens::display_font(400), M_TITLE_FONT, M_INK);
  // Overrides the text width that `wrapped()` has just set, because the title sits inside the
  // scroll and must stay clear of the bar.
  _title->set_custom_minimum_size(QSizeF(body_w, 0));
  _lesson->add_child(_title);

  _body = new VBoxContainer();
  _lesson->add_child(_body);
  _body->setObjectName(BODY);
  _body->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _body->set_separation(gap(M_POINT_GAP));
  _body->set_custom_minimum_size(QSizeF(body_w, 0));

  // Created after the scroll so that it is drawn over the words.
  _fade = new CoachFade(box);
  _fade->set_anchors_preset(PRESET_BOTTOM_WIDE);
  // With both vertical anchors on the bottom edge, a negative top offset is the fade's height. The
  // value set here is only a start; `sync_fade()` may shorten it.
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
  CoachPanel::build_footer(footer, _rows_look(), _rows);
  // The header's widgets were made earlier in `_build()` and the footer's on the line above, so
  // `_rows` is complete by now. Wiring it sooner would miss the footer buttons.
  CoachPanel::wire(_rows, this);
  return footer;
}

// ---- Styles ---------------------------------------------------------------------------------

StyleBox CoachPhonePanel::mobile_style(bool left) {
  // Sides run left, top, right, bottom. Corners 0 and 3 are the left ones, 1 and 2 the right ones.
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
  // The margins include the edge, so the side that has one gets 3 more. Against the left screen
  // edge they are 14, 12, 15 and 13 mock px, against the right one 17, 12, 12 and 13. The two
  // sides add up to 29 either way, so the text width holds for both.
  box.set_content_margins(S::mpx(M_PAD_LEFT + (left ? 0 : M_EDGE)), S::mpx(M_PAD_TOP + M_EDGE),
                          S::mpx(M_PAD_RIGHT + (left ? M_EDGE : 0)), S::mpx(M_PAD_BOTTOM + M_EDGE));
  box.shadow_color = with_alpha(Qt::black, SHADOW_ALPHA);
  box.shadow_size = S::mpx(M_SHADOW);
  // The shadow falls away from the screen edge: to the right of a left panel, to the left of a
  // right one.
  box.shadow_offset = QPointF(S::mpx(left ? M_SHADOW_SIDE : -M_SHADOW_SIDE), S::mpx(M_SHADOW_DOWN));
  return box;
}

void CoachPhonePanel::set_side(bool left) {
  // Callers can repeat the same side at no cost: the style is built and counted only on a real
  // change.
  if (left == _left) return;
  _left = left;
  set_style(mobile_style(left));
  ++_style_builds;
}

Button* CoachPhonePanel::mobile_button(const QString& node_name, const QString& text, bool primary) {
  return L::button(node_name, text, primary, M_BUTTON_HEIGHT, L::M_BUTTON_FONT, primary ? M_PRIMARY_PAD : M_BUTTON_PAD);
}

void CoachPhonePanel::style_scroll_bar(ScrollContainer* scroll) {
  if (!scroll) return;
  scroll->set_bar_colors(Qt::transparent, M_SCROLL_BAR);
  // 2 * 2 + 2 * 2 = 8 mock px, the same as `M_SCROLL_ROOM`. If the bar is made wider, that room
  // has to grow with it or the bar will cover the words.
  scroll->set_bar_width(S::mpx(M_BAR_PAD * 2 + M_BAR_RADIUS * 2));
}

// ---- Filling --------------------------------------------------------------------------------

void CoachPhonePanel::fill(const CoachPanel::Look& look) {
  _rows.step->set_text(look.caption);
  _rows.done_tag->set_visible(look.done_tag);
  // The caption takes its own width while the header has room for it.
  const double sep = gap(M_ROW_GAP);
  // What the Hide link and two gaps leave for the caption. At one frame unit per mock px, a 30
  // wide link leaves 237 - 30 - 12 = 195, and a 40 wide Done tag with its gap brings that down to
  // 149.
  double room = S::mpx(M_TEXT_WIDTH) - _rows.hide->combined_minimum_size().width() - 2 * sep;
  if (look.done_tag) room -= _rows.done_tag->combined_minimum_size().width() + sep;
  const double own = UiTokens::text_width(look.caption, UiTokens::body_font(UiTokens::FONT_BODY_BOLD),
                                          UiTokens::font_px(S::font_base(M_CAPTION_FONT)));
  // The inner `max` keeps the upper bound from going below 0 when the link and tag use up the row;
  // `std::clamp` is undefined if its bounds cross.
  _rows.step->set_custom_minimum_size(QSizeF(std::clamp(own, 0.0, std::max(0.0, room)), 0));
  // The eyebrow text is kept because `chapter_eyebrow_text()` answers from this copy, not from the
  // label.
  _eyebrow_text = CoachPanel::fill_chapter_box(_chapter, look.step);
  _title->set_text(look.title);
  _title->set_visible(!look.title.isEmpty());
  _set_body(look.points);
  // Another lesson is read from its top.
  if (look.step != _shown_step) {
    // `_set_body()` rewinds only when the points change, so this covers a new step whose points
    // read the same as the last one's. Refilling the same step leaves the reader's place alone.
    _shown_step = look.step;
    _scroll->set_scroll(QPointF(0, 0));
  }
  _prompt->set_text(look.prompt);
  _sync_prompt();
  _rows.show_buttons(look);
}

void CoachPhonePanel::fill_checklist(int step, const QVariantList& rows, const QStringList& states) {
  QStringList texts;
  for (const QVariant& row : rows) texts << Rec::text(row.toMap(), T::F_SUB_TEXT);
  // The rows go in before their states, and the prompt is settled last because it asks the
  // checklist whether it has states.
  _sub_steps->set_rows(step, texts, S::mpx(M_TEXT_WIDTH));
  _sub_steps->set_states(states);
  _sync_prompt();
}

// Either fill can change the answer, so both call this. The prompt needs text of its own and a
// checklist without states.
void CoachPhonePanel::_sync_prompt() { _prompt->set_visible(!_prompt->text().isEmpty() && !_sub_steps->has_states()); }

QStringList CoachPhonePanel::sub_steps_shown() const { return _sub_steps ? _sub_steps->shown_states() : QStringList(); }

void CoachPhonePanel::_set_body(const QStringList& points) {
  // An unchanged list keeps its rows and the scroll position, so repeated fills do not throw the
  // reader back to the top. The count check forces a rebuild if the box and the remembered list
  // disagree.
  if (points == _shown_points && _body->child_controls().size() == points.size()) return;
  for (Control* row : _body->child_controls()) {
    // Taken out at once because `deleteLater()` frees the row only when control returns to the
    // event loop. Until then the old row would still be laid out and counted beside the new ones.
    _body->remove_child(row);
    row->deleteLater();
  }
  _shown_points = points;
  _scroll->set_scroll(QPointF(0, 0));
  // A single point reads as a plain paragraph; bullets start at two.
  const bool bulleted = points.size() > 1;
  CoachPanel::BodyMetrics metrics;
  metrics.font = S::font_base(M_BODY_FONT);
  metrics.bullet_w = S::mpx(M_BULLET_W);
  metrics.line_gap = std::round(S::mpx(M_LINE_GAP));
  metrics.width = S::mpx(M_BODY_WIDTH);
  metrics.ink = M_INK;
  for (qsizetype i = 0; i < points.size(); ++i)
    _body->add_child(CoachPanel::build_point(i, points[i], bulleted, metrics));
}

// ---- The body's room and fade ---------------------------------------------------------------

void CoachPhonePanel::sync_fade(double height) {
  const StyleBox& style = this->style();
  // `height` is the whole panel's, so the top and bottom margins, which include the edge, come off
  // first.
  double room = height - style.content_margin[1] - style.content_margin[3];
  const double sep = gap(M_GAP);
  for (Control* row : _column->child_controls()) {
    // The body box is what is being sized and the filler is decided below, so neither is charged
    // here. Each other visible row costs its height and one gap, which is right because the body
    // box is the one row more than there are gaps.
    if (row == _body_box.data() || row == _push.data() || !row->isVisible()) continue;
    room -= row->combined_minimum_size().height() + sep;
  }
  // The filler only pushes the buttons down under a short lesson; a lesson
  // that fills the column takes the filler's gap for its words too.
  const double own = _lesson->combined_minimum_size().height();
  // Showing the filler costs one more gap. With 200 of room and a gap of 6, a lesson of 194 shows
  // the filler and gets a box of 194. One of 195 hides it and still fits whole, and one of 260
  // gets 200 and scrolls.
  const bool short_lesson = own <= room - sep;
  _push->set_visible(short_lesson);
  const double box = std::clamp(own, 0.0, std::max(0.0, short_lesson ? room - sep : room));
  _body_box->set_custom_minimum_size(QSizeF(0, box));
  // On a short box the fade keeps to its bottom fifth, so a title or a
  // point scrolled to the top stays clear of it.
  _fade->set_offset(SIDE_TOP, -std::min(S::mpx(M_FADE), box / 5));
  // How far the lesson can still be scrolled down. A remainder of one unit or less counts as the
  // end, so rounding does not leave the fade on.
  const double below = _scroll->max_scroll().y() - _scroll->scroll().y();
  _fade->set_visible(_body_box->isVisible() && below > 1);
}

bool CoachPhonePanel::fade_shown() const { return _fade && _fade->isVisible(); }

QString CoachPhonePanel::chapter_eyebrow_text() const {
  // The stored text outlives a hidden chapter box, so visibility decides whether there is an
  // eyebrow to report.
  return _chapter && _chapter->isVisible() ? _eyebrow_text : QString();
}

QString CoachPhonePanel::chapter_title_text() const {
  return _chapter && _chapter->isVisible() ? _chapter_title->text() : QString();
}
