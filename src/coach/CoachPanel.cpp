/*
 * Builds the lesson panel's tree once and then refills it for each step. The header, footer,
 * chapter box, body rows and buttons come from builders that take their measures as arguments, so
 * another layout can use them with its own `RowLook`, `Rows` or `BodyMetrics`. `fill` writes the
 * texts and shows or hides the optional parts; the optional parts start hidden. The body's rows
 * are the one part made anew, and `set_body` does that just when the points or their metrics
 * change.
 */
#include "coach/CoachPanel.h"

#include "coach/TutorialCopy.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

namespace {

using T = TutorialCopy;

// These names end up as object names. The chapter's eyebrow and title are also looked up by
// theirs, so builder and lookup must go on sharing one constant.
const QString INNER = QStringLiteral("Inner");
const QString COLUMN = QStringLiteral("Column");
const QString HEADER = QStringLiteral("Header");
const QString STEP = QStringLiteral("Step");
const QString DONE_TAG = QStringLiteral("DoneTag");
const QString GAP = QStringLiteral("Gap");
const QString HIDE = QStringLiteral("Hide");
const QString CHAPTER = QStringLiteral("Chapter");
const QString EYEBROW = QStringLiteral("Eyebrow");
const QString CHAPTER_TITLE = QStringLiteral("ChapterTitle");
const QString RULE = QStringLiteral("Rule");
const QString TITLE = QStringLiteral("Title");
const QString BODY = QStringLiteral("Body");
const QString POINT = QStringLiteral("Point_%1");
const QString DOT = QStringLiteral("Dot");
const QString TEXT = QStringLiteral("Text");
const QString PROMPT = QStringLiteral("Prompt");
const QString FOOTER = QStringLiteral("Footer");
const QString CARDS_BUTTON = QStringLiteral("CardsButton");
const QString SPACER = QStringLiteral("Spacer");
const QString BACK = QStringLiteral("Back");
const QString LEAVE = QStringLiteral("Leave");
const QString PLAY_ON = QStringLiteral("PlayOn");
const QString NEXT = QStringLiteral("Next");

constexpr qreal OUTER_RADIUS = 10;
constexpr qreal OUTER_BORDER = 2;
constexpr qreal INNER_RADIUS = 6;
constexpr qreal SHADOW_ALPHA = 0.45;
constexpr qreal SHADOW_SIZE = 6;
constexpr QPointF SHADOW_OFFSET{0, 4};
constexpr qreal TAG_RADIUS = 4;
constexpr qreal TAG_PAD_X = 6;
constexpr qreal HOVER_ALPHA = 0.1;

QColor with_alpha(QColor c, qreal alpha) {
  c.setAlphaF(alpha);
  return c;
}

// An invisible item that takes the spare width of its row and so pushes what follows it to the far
// end.
Control* empty_filler(const QString& name) {
  auto* gap = new Control();
  gap->setObjectName(name);
  gap->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  gap->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  return gap;
}

}  // namespace

CoachPanel::CoachPanel(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(NAME);
  // The panel stops the pointer itself, while its containers ignore it, so a click between the
  // buttons does not reach what lies below.
  set_mouse_filter(MOUSE_FILTER_STOP);
  set_style(outer_style());
  _metrics.ink = UiTokens::PARCHMENT_INK;
  _build();
}

// ---- Building -------------------------------------------------------------------------------

void CoachPanel::_build() {
  // Two nested panels make the frame: the outer one is filled with the edge colour, and its
  // padding shows as a rim around the parchment of the inner one.
  auto* inner = new PanelContainer(this);
  inner->setObjectName(INNER);
  inner->set_mouse_filter(MOUSE_FILTER_IGNORE);
  inner->set_style(inner_style());

  auto* column = new VBoxContainer(inner);
  column->setObjectName(COLUMN);
  column->set_mouse_filter(MOUSE_FILTER_IGNORE);
  column->set_separation(COLUMN_GAP);

  column->add_child(build_header(desktop_rows(), _rows));

  _chapter = build_chapter_box(EYEBROW_FONT, CHAPTER_TITLE_FONT, TEXT_WIDTH, UiTokens::PARCHMENT_INK, CHAPTER_GAP);
  // The builder returns just the box, so the title inside it is found by name.
  _chapter_title = _chapter->find_as<Label>(CHAPTER_TITLE);
  column->add_child(_chapter);

  _title = label(TITLE, UiTokens::display_font(600), TITLE_FONT, UiTokens::PARCHMENT_INK);
  column->add_child(_title);

  _body = new VBoxContainer();
  _body->setObjectName(BODY);
  _body->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _body->set_separation(POINT_GAP);
  _body->set_custom_minimum_size(QSizeF(TEXT_WIDTH, 0));
  column->add_child(_body);

  _prompt = label(PROMPT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), PROMPT_FONT, UiTokens::PARCHMENT_BLUE_DEEP);
  _prompt->set_autowrap(Label::AUTOWRAP_WORD);
  // The minimum width sets where the prompt wraps; its height follows from the text.
  _prompt->set_custom_minimum_size(QSizeF(TEXT_WIDTH, 0));
  _prompt->set_visible(false);
  column->add_child(_prompt);

  auto* footer = new HBoxContainer();
  footer->setObjectName(FOOTER);
  footer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  footer->set_separation(FOOTER_GAP);
  footer->set_alignment(BoxContainer::ALIGNMENT_END);
  build_footer(footer, desktop_rows(), _rows);
  column->add_child(footer);
  // Comes last, when both builders have put their buttons into `_rows`.
  wire(_rows, this);
}

// ---- The header and footer, for either layout -------------------------------------------------

CoachPanel::RowLook CoachPanel::desktop_rows() {
  RowLook look;
  look.caption_ink = UiTokens::PARCHMENT_CAPTION;
  look.tag_ink = PARCHMENT;
  look.tag_fill = UiTokens::PARCHMENT_BLUE_DEEP;
  look.tag_radius = TAG_RADIUS;
  look.tag_pad = TAG_PAD_X;
  look.link_face = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
  return look;
}

// Returns a header without a parent, which the caller must add to a container, and leaves the
// parts that change later in `rows`.
HBoxContainer* CoachPanel::build_header(const RowLook& look, Rows& rows) {
  auto* header = new HBoxContainer();
  header->setObjectName(HEADER);
  header->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // A negative gap means that the container keeps its own separation.
  if (look.header_gap >= 0) header->set_separation(look.header_gap);

  rows.step = label(STEP, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), look.caption_px, look.caption_ink);
  rows.step->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Lets a long caption be cut with an ellipsis where the header is narrow.
  if (look.caption_gives_way) UiTokens::clip_ellipsis(rows.step, true);
  header->add_child(rows.step);

  auto* tag = new PanelContainer();
  tag->setObjectName(DONE_TAG);
  tag->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox tag_box = StyleBox::flat(look.tag_fill, look.tag_radius);
  tag_box.set_content_margins(look.tag_pad, 0, look.tag_pad, 0);
  tag->set_style(tag_box);
  tag->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* done = label(TEXT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), look.tag_px, look.tag_ink);
  done->set_text(DONE_TEXT);
  tag->add_child(done);
  tag->set_visible(false);
  // Just the tag's box is kept, as its words never change after this.
  rows.done_tag = tag;
  header->add_child(tag);

  header->add_child(empty_filler(GAP));

  rows.hide = link(HIDE, HIDE_TEXT);
  // `link` has already set a face and a size; these calls replace them with the layout's own, so
  // they must come after it.
  rows.hide->set_text_font(look.link_face);
  UiTokens::set_font(rows.hide, look.link_px);
  rows.hide->set_tooltip_text(look.hide_tip);
  rows.hide->set_v_size_flags(SIZE_SHRINK_CENTER);
  header->add_child(rows.hide);
  return header;
}

// The buttons are made through `look.button`, so each layout supplies its own kind. They are added
// from left to right, with a spacer that keeps Cards at the left and the others at the right.
void CoachPanel::build_footer(Control* footer, const RowLook& look, Rows& rows) {
  rows.cards = look.button(CARDS_BUTTON, CARDS_TEXT, false);
  rows.cards->set_tooltip_text(CARDS_TIP);
  footer->add_child(rows.cards);
  footer->add_child(empty_filler(SPACER));
  rows.back = look.button(BACK, BACK_TEXT, false);
  // Back and Next get their tips just in layouts that ask for them, while the Cards tip is set for
  // all.
  if (look.key_tips) rows.back->set_tooltip_text(BACK_TIP);
  footer->add_child(rows.back);
  rows.leave = look.button(LEAVE, LEAVE_TEXT, false);
  footer->add_child(rows.leave);
  rows.play_on = look.button(PLAY_ON, PLAY_ON_TEXT, true);
  footer->add_child(rows.play_on);
  rows.next = look.button(NEXT, NEXT_TEXT, true);
  if (look.key_tips) rows.next->set_tooltip_text(NEXT_TIP);
  footer->add_child(rows.next);
  // All start hidden, so no button shows before the first `show_buttons`.
  for (Button* b : {rows.cards.data(), rows.back.data(), rows.leave.data(), rows.play_on.data(), rows.next.data()})
    b->set_visible(false);
}

// Needs a `Rows` that `build_footer` has filled, since the pointers are used without a test. Leave
// and Play on answer one question, so a single flag shows both.
void CoachPanel::Rows::show_buttons(const Look& look) const {
  cards->set_visible(look.cards);
  back->set_visible(look.back);
  leave->set_visible(look.choice);
  play_on->set_visible(look.choice);
  next->set_visible(look.next);
}

StyleBox CoachPanel::outer_style() {
  StyleBox box;
  box.bg_color = PARCHMENT_EDGE;
  box.set_border(OUTER_BORDER, PARCHMENT_LINE);
  box.set_radius(OUTER_RADIUS);
  box.set_content_margins_all(OUTER_PAD);
  box.shadow_color = with_alpha(Qt::black, SHADOW_ALPHA);
  box.shadow_size = SHADOW_SIZE;
  box.shadow_offset = SHADOW_OFFSET;
  return box;
}

StyleBox CoachPanel::inner_style() {
  StyleBox box = StyleBox::flat(PARCHMENT, INNER_RADIUS);
  box.set_content_margins(PAD_X, PAD_Y, PAD_X, PAD_Y);
  return box;
}

// The box can stand in any layout that gives its font sizes, width, ink and gap. It starts hidden,
// and `fill_chapter_box` shows it when a step opens a chapter.
VBoxContainer* CoachPanel::build_chapter_box(int eyebrow_px, int title_px, qreal width, const QColor& ink, qreal gap) {
  auto* box = new VBoxContainer();
  box->setObjectName(CHAPTER);
  box->set_mouse_filter(MOUSE_FILTER_IGNORE);
  box->set_separation(gap);
  box->add_child(
      label(EYEBROW, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), eyebrow_px, UiTokens::PARCHMENT_BLUE_DEEP));
  Label* title = label(CHAPTER_TITLE, UiTokens::display_font(700), title_px, ink);
  title->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  title->set_custom_minimum_size(QSizeF(width, 0));
  box->add_child(title);
  auto* rule = new ColorRect(UiTokens::PARCHMENT_RULE);
  rule->setObjectName(RULE);
  rule->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // No minimum width: the rule is stretched to the width of the box, which the title's minimum
  // sets.
  rule->set_custom_minimum_size(QSizeF(0, RULE_HEIGHT));
  rule->set_h_size_flags(SIZE_FILL);
  box->add_child(rule);
  box->set_visible(false);
  return box;
}

Button* CoachPanel::button(const QString& node_name, const QString& text, bool primary) {
  auto* b = new Button(text);
  b->setObjectName(node_name);
  b->set_focus_mode(FOCUS_NONE);
  b->set_custom_minimum_size(QSizeF(0, BUTTON_HEIGHT));
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(b, BUTTON_FONT);
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  const QColor ink = primary ? UiTokens::GOLD_INK : UiTokens::PARCHMENT_INK;
  // The ink is the same in all states, so a press or hover shows through the fill and edge alone.
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_font_color(Button::State(s), ink);
  if (primary) {
    b->set_style(Button::STATE_NORMAL, button_style(UiTokens::GOLD, UiTokens::GOLD_EDGE));
    b->set_style(Button::STATE_HOVER, button_style(UiTokens::GOLD_HOVER, UiTokens::GOLD_EDGE));
    b->set_style(Button::STATE_PRESSED, button_style(UiTokens::GOLD_PRESSED, UiTokens::GOLD_EDGE));
    b->set_style(Button::STATE_HOVER_PRESSED, button_style(UiTokens::GOLD_PRESSED, UiTokens::GOLD_EDGE));
  } else {
    // Hover and press share this one style on a plain button; a primary button has a separate fill
    // for each.
    const StyleBox lit = button_style(with_alpha(UiTokens::PARCHMENT_INK, HOVER_ALPHA), UiTokens::PARCHMENT_INK);
    b->set_style(Button::STATE_NORMAL, button_style(Qt::transparent, UiTokens::PARCHMENT_INK));
    for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
      b->set_style(s, lit);
  }
  b->set_focus_style(StyleBox());
  return b;
}

StyleBox CoachPanel::button_style(const QColor& fill, const QColor& edge) {
  StyleBox box;
  box.bg_color = fill;
  box.set_border(BUTTON_BORDER, edge);
  box.set_radius(UiTokens::RADIUS_CARD);
  // The side margins include the border, so the words keep BUTTON_PAD_X clear of its inner side.
  // Above and below there is none, as the height comes from the button's minimum size.
  box.set_content_margins(BUTTON_BORDER + BUTTON_PAD_X, 0, BUTTON_BORDER + BUTTON_PAD_X, 0);
  return box;
}

// The label starts without text; callers set it along with any wrapping or width.
Label* CoachPanel::label(const QString& node_name, const QFont& font, int font_size, const QColor& color) {
  return TextStyle{.face = font, .base = font_size, .ink = color}.label(QString(), node_name);
}

Button* CoachPanel::link(const QString& node_name, const QString& text) {
  auto* b = new Button(text);
  b->setObjectName(node_name);
  b->set_flat(true);
  b->set_focus_mode(FOCUS_NONE);
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD));
  UiTokens::set_font(b, LINK_FONT);
  b->set_font_color(Button::STATE_NORMAL, UiTokens::PARCHMENT_BLUE_DEEP);
  // A disabled link keeps the normal colour and so looks the same as an enabled one.
  b->set_font_color(Button::STATE_DISABLED, UiTokens::PARCHMENT_BLUE_DEEP);
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    b->set_font_color(s, UiTokens::PARCHMENT_BLUE);
  // Empty styles take away the box a button would otherwise draw, leaving just the words.
  for (Button::State s :
       {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    b->set_style(s, StyleBox());
  b->set_focus_style(StyleBox());
  return b;
}

// ---- Filling --------------------------------------------------------------------------------

void CoachPanel::fill(const Look& look) {
  _rows.step->set_text(look.caption);
  _rows.done_tag->set_visible(look.done_tag);
  fill_chapter(look.step);
  _title->set_text(look.title);
  set_body(look.points);
  _prompt->set_text(look.prompt);
  _prompt->set_visible(!look.prompt.isEmpty());
  _rows.show_buttons(look);
}

// Gives the chapter's number on the step that opens it and 0 on the steps inside it, so the
// chapter heading shows once per chapter.
int CoachPanel::chapter_starting(int step) {
  return T::chapter_starting_at(step).isEmpty() ? 0 : T::chapter_number_of(step);
}

void CoachPanel::fill_chapter(int step) { _eyebrow_text = fill_chapter_box(_chapter, step); }

// Works on any box made by `build_chapter_box`. It returns the eyebrow as written, or an empty
// string when the box is hidden because the step opens no chapter or a label is not found.
QString CoachPanel::fill_chapter_box(VBoxContainer* box, int step) {
  const int number = chapter_starting(step);
  auto* eyebrow = box->find_as<Label>(EYEBROW);
  auto* title = box->find_as<Label>(CHAPTER_TITLE);
  if (number <= 0 || !eyebrow || !title) {
    box->set_visible(false);
    return {};
  }
  const QString text = T::chapter_eyebrow(number);
  // The eyebrow reads in capitals; the text it was made from is kept as written.
  eyebrow->set_text(text.toUpper());
  title->set_text(T::chapter_title(number));
  box->set_visible(true);
  return text;
}

// An item in a hidden parent is not visible either, so this is empty while the panel is hidden,
// whatever was filled in.
QString CoachPanel::chapter_eyebrow_text() const {
  return _chapter && _chapter->isVisible() ? _eyebrow_text : QString();
}

QString CoachPanel::chapter_title_text() const {
  return _chapter && _chapter->isVisible() ? _chapter_title->text() : QString();
}

void CoachPanel::set_body_metrics(const BodyMetrics& metrics) {
  _metrics = metrics;
  // The rows made with the old metrics are made again.
  const QStringList again = _shown_points;
  // `set_body` returns early for points it already shows, so the list is cleared to force a
  // rebuild. The copy above is needed to still have the points. With no points there is nothing to
  // rebuild, and `set_body` returns at once.
  _shown_points.clear();
  set_body(again);
}

void CoachPanel::set_body(const QStringList& points) {
  // The row count is compared too, so the rows are made again if the body no longer holds one per
  // point.
  if (points == _shown_points && _body->child_controls().size() == points.size()) return;
  for (Control* row : _body->child_controls()) {
    // `deleteLater` frees the row later, from the event loop. Taking it out first keeps it from
    // being laid out or counted beside the new rows until then.
    _body->remove_child(row);
    row->deleteLater();
  }
  _shown_points = points;
  ++_body_builds;
  // A single point reads as a plain paragraph, without a bullet.
  const bool bulleted = points.size() > 1;
  for (qsizetype i = 0; i < points.size(); ++i) _body->add_child(build_point(i, points[i], bulleted, _metrics));
}

HBoxContainer* CoachPanel::build_point(qsizetype index, const QString& point, bool bulleted,
                                       const BodyMetrics& metrics) {
  auto* row = new HBoxContainer();
  row->setObjectName(POINT.arg(index));
  row->set_mouse_filter(MOUSE_FILTER_IGNORE);
  row->set_separation(0);
  if (bulleted) {
    Label* dot = label(DOT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), metrics.font, metrics.ink);
    dot->set_text(BULLET);
    dot->set_custom_minimum_size(QSizeF(metrics.bullet_w, 0));
    // Keeps the bullet at the first line when the text beside it wraps.
    dot->set_v_size_flags(SIZE_SHRINK_BEGIN);
    row->add_child(dot);
  }
  Label* text = label(TEXT, UiTokens::body_font(UiTokens::FONT_BODY), metrics.font, metrics.ink);
  text->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  // A gap of zero or less leaves the label's own line spacing.
  if (metrics.line_gap > 0) text->set_line_spacing(metrics.line_gap);
  // Bullet and text together fill the width, as the row has no separation: with a width of 300 and
  // a bullet of 14 the text gets 286, and without a bullet all 300.
  text->set_custom_minimum_size(QSizeF(metrics.width - (bulleted ? metrics.bullet_w : 0), 0));
  text->set_h_size_flags(SIZE_EXPAND_FILL);
  text->set_text(point);
  row->add_child(text);
  return row;
}
