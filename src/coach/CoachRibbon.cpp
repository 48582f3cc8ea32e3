/*
 * Runs the lesson ribbon, a strip that shows one step's caption, line and optional longer text
 * between its buttons. Static helpers turn a step number into a Fill, `fill` copies that into the
 * controls, and `place` then measures those controls to choose the caption, the row the text sits
 * in, the height of the longer text and the final scale. So `fill` has to come before `place`, and
 * a change of text, button or fold shows its proper size only after the next `place`. `_more_open`
 * and `_below` carry the ribbon's shape between calls. Measures are in the ribbon's own units,
 * while the rectangles and limits handed in are in the units around it, `scale` times larger.
 */
#include "coach/CoachRibbon.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "coach/CoachPhoneLook.h"
#include "coach/LessonView.h"
#include "coach/TutorialCopy.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"

namespace {

using T = TutorialCopy;
using L = CoachPhoneLook;

double m(double mock) { return MobileShell::mpx(mock); }
// Gaps are whole frame units, so rows do not blur at the frame's own scale.
double whole(double mock) { return std::round(m(mock)); }
// A base size, not pixels: code that measures has to put it through UiTokens::font_px first, as
// `text_w` does.
int base(double mock) { return MobileShell::font_base(mock); }

// The labels and the measuring code take their faces from these three functions, so a width or
// line count is worked out with the face that is drawn.
const QFont& caption_face() { return UiTokens::body_font(UiTokens::FONT_BODY_BOLD); }
const QFont& line_face() { return UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD); }
const QFont& more_face() { return UiTokens::body_font(UiTokens::FONT_BODY); }

double text_w(const QString& text, const QFont& face, double mock_size) {
  return UiTokens::text_width(text, face, UiTokens::font_px(base(mock_size)));
}

QString count_of(int step) { return QStringLiteral("%1 / %2").arg(step).arg(T::LAST_STEP); }

// Returns the concrete type, so a control can be named where it is created. A control that needs
// the pointer must set its filter again afterwards, as MoreBox does.
template <typename C>
C* named(C* control, const QString& name) {
  control->setObjectName(name);
  control->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  return control;
}

// A button that is only its character: each state gets the same ink and an empty box, so hovering,
// pressing or disabling does not change its look. Back's dimming therefore has to come from the
// modulate colour in `fill`.
Button* glyph(const QString& name, const QString& text, const QFont& face, double font, const QColor& ink,
              const QSizeF& box) {
  auto* b = new Button(text);
  b->setObjectName(name);
  b->set_flat(true);
  b->set_focus_mode(Control::FOCUS_NONE);
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_custom_minimum_size(box);
  b->set_text_font(face);
  UiTokens::set_font(b, base(font));
  b->set_text_alignment(Button::ALIGN_CENTER);
  for (int s = 0; s < Button::STATE_COUNT; ++s) {
    b->set_font_color(Button::State(s), ink);
    b->set_style(Button::State(s), StyleBox());
  }
  b->set_focus_style(StyleBox());
  return b;
}

// The More button: a clear box in every state but a faint ink wash under the finger.
Button* more_link(const QString& name) {
  auto* b = new Button(CoachRibbon::MORE_TEXT);
  b->setObjectName(name);
  b->set_focus_mode(Control::FOCUS_NONE);
  b->set_cursor_shape(Qt::PointingHandCursor);
  // No least width of its own: the text and the side padding set it, which is the sum
  // `buttons_fit` makes for this button.
  b->set_custom_minimum_size(QSizeF(0, m(CoachRibbon::R_BUTTON_HEIGHT)));
  b->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  b->set_text_font(caption_face());
  UiTokens::set_font(b, base(CoachRibbon::R_MORE_LINK_FONT));
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_font_color(Button::State(s), L::M_INK);
  StyleBox clear;
  clear.set_radius(m(L::M_BUTTON_RADIUS));
  clear.set_content_margins(m(CoachRibbon::R_MORE_PAD), 0, m(CoachRibbon::R_MORE_PAD), 0);
  // Copied from the clear box so radius and margins stay equal and the text does not shift when
  // the wash appears.
  StyleBox lit = clear;
  lit.bg_color = L::M_INK;
  lit.bg_color.setAlphaF(0.1);
  b->set_style(Button::STATE_NORMAL, clear);
  b->set_style(Button::STATE_DISABLED, clear);
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    b->set_style(s, lit);
  b->set_focus_style(StyleBox());
  return b;
}

}  // namespace

CoachRibbon::CoachRibbon(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_STOP);
  _build();
  _restyle(false);
  set_visible(false);
}

double CoachRibbon::mpx_of(double mock) { return m(mock); }

// ---- Building -------------------------------------------------------------------------------

void CoachRibbon::_build() {
  _rows = named(new VBoxContainer(this), QStringLiteral("Rows"));
  _rows->set_separation(0);

  _top = named(new HBoxContainer(), QStringLiteral("Top"));
  _top->set_separation(whole(R_GAP));
  _rows->add_child(_top);

  _back = glyph(QStringLiteral("Back"), BACK_GLYPH, UiTokens::display_font(400), R_BACK_FONT, L::M_INK,
                QSizeF(m(R_BACK_W), m(R_BACK_H)));
  // The press is checked against the current fill too, not just the button's disabled state, so
  // `back_pressed` is not emitted for a step that has no way back.
  connect(_back, &Button::pressed, this, [this] {
    if (_fill.back) emit back_pressed();
  });
  _top->add_child(_back);

  _column = named(new VBoxContainer(), QStringLiteral("Column"));
  // `text_height` adds this same 1 between caption and line; the two have to change together.
  _column->set_separation(1);
  _column->set_h_size_flags(SIZE_EXPAND_FILL);
  _column->set_v_size_flags(SIZE_SHRINK_CENTER);
  _top->add_child(_column);

  _head = named(new HBoxContainer(), QStringLiteral("Head"));
  _head->set_separation(whole(R_GAP));
  _column->add_child(_head);
  // Clipped because `place` falls back to the shortest caption even when that one is wider than
  // the room.
  _caption = TextStyle{.face = caption_face(), .base = base(R_CAPTION_FONT), .ink = L::M_CAPTION, .clip = true}.label(
      QString(), QStringLiteral("Caption"));
  _caption->set_v_size_flags(SIZE_SHRINK_CENTER);
  _head->add_child(_caption);
  auto* tag = named(new PanelContainer(), QStringLiteral("DoneTag"));
  StyleBox tag_box = StyleBox::flat(L::M_DONE_BG, m(L::M_DONE_RADIUS));
  tag_box.set_content_margins(m(L::M_DONE_PAD), 0, m(L::M_DONE_PAD), 0);
  tag->set_style(tag_box);
  tag->set_v_size_flags(SIZE_SHRINK_CENTER);
  tag->add_child(TextStyle{.face = caption_face(), .base = base(L::M_DONE_FONT), .ink = L::M_DONE_INK}.label(
      DONE_TEXT, QStringLiteral("Text")));
  tag->set_visible(false);
  _done_tag = tag;
  _head->add_child(tag);

  // The line and the longer text share one box, so `_set_below` can move both between the rows by
  // moving this alone.
  _text = named(new VBoxContainer(), QStringLiteral("Text"));
  _text->set_separation(R_TEXT_GAP);
  _line = TextStyle{.face = line_face(), .base = base(R_LINE_FONT), .ink = L::M_INK, .wrap = Label::AUTOWRAP_WORD_SMART}
              .label(QString(), QStringLiteral("Line"));
  _text->add_child(_line);
  _more_box = named(new ScrollContainer(), QStringLiteral("MoreBox"));
  // Undoes the ignore set by `named`, so the box can receive the scrolling when the text is taller
  // than the height `place` allows.
  _more_box->set_mouse_filter(MOUSE_FILTER_PASS);
  _more_box->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _more_box->set_bar_colors(Qt::transparent, L::M_SCROLL_BAR);
  _more_text =
      TextStyle{.face = more_face(), .base = base(R_MORE_FONT), .ink = R_MORE_INK, .wrap = Label::AUTOWRAP_WORD_SMART}
          .label(QString(), QStringLiteral("MoreText"));
  // `place` adds the same gap to each line when it works out the height of this text.
  _more_text->set_line_spacing(m(R_MORE_LINE_GAP));
  _more_box->add_child(_more_text);
  _more_box->set_visible(false);
  _text->add_child(_more_box);
  _column->add_child(_text);

  _more = more_link(QStringLiteral("More"));
  connect(_more, &Button::pressed, this, [this] { press_more(); });
  _top->add_child(_more);

  _next = L::button(QStringLiteral("Next"), NEXT_TEXT, true, R_BUTTON_HEIGHT, L::M_BUTTON_FONT, R_NEXT_PAD);
  connect(_next, &Button::pressed, this, &CoachRibbon::next_pressed);
  _top->add_child(_next);

  _hide = glyph(QStringLiteral("Hide"), HIDE_GLYPH, caption_face(), R_HIDE_FONT, L::M_CAPTION,
                QSizeF(m(R_HIDE_W), m(R_HIDE_H)));
  _hide->set_tooltip_text(HIDE_TIP);
  connect(_hide, &Button::pressed, this, &CoachRibbon::hide_pressed);
  _top->add_child(_hide);

  // Empty and hidden until `_set_below` moves the text here, which happens when the line needs
  // more than R_LINES lines beside the buttons.
  _below_row = named(new MarginContainer(), QStringLiteral("Below"));
  _below_row->set_margins(m(R_BELOW_LEFT), 0, m(R_BELOW_RIGHT), 0);
  _below_row->set_visible(false);
  _rows->add_child(_below_row);
}

// Hanging from the frame's top edge it has no top edge and square top
// corners; dropped below the top bar it is a whole card.
void CoachRibbon::_restyle(bool drop) {
  // Lets `place` call this every time without rebuilding an unchanged box.
  if (int(drop) == _styled_drop) return;
  _styled_drop = int(drop);
  StyleBox box;
  box.bg_color = L::M_PARCHMENT;
  box.set_border(m(L::M_EDGE), L::M_PARCHMENT_EDGE);
  box.set_radius(m(L::M_RADIUS));
  if (!drop) {
    // Border 1 is the top edge; radii 0 and 1 are the two top corners.
    box.border[1] = 0;
    box.radius[0] = 0;
    box.radius[1] = 0;
  }
  // The top margin includes the edge's width only when dropped, since the hanging form has no top
  // edge to clear.
  box.set_content_margins(m(L::M_EDGE), m(R_PAD_TOP) + (drop ? m(L::M_EDGE) : 0), m(R_PAD_RIGHT) + m(L::M_EDGE),
                          m(R_PAD_BOTTOM) + m(L::M_EDGE));
  box.shadow_color = QColor(0, 0, 0, int(std::round(0.45 * 255)));
  box.shadow_size = m(R_SHADOW);
  box.shadow_offset = QPointF(0, m(R_SHADOW_DOWN));
  set_style(box);
}

// ---- What a step says ------------------------------------------------------------------------

QStringList CoachRibbon::captions_for(int step, const QString& sub_part) {
  // Longest caption first, as `place` takes the first that fits and otherwise the last. A step
  // that starts a numbered chapter shows the chapter; the others show their own title. `sub_part`
  // is appended directly after the text before it, so it has to bring its own separator.
  const QString count = count_of(step);
  const QVariantMap chapter = T::chapter_starting_at(step);
  const int number = chapter.isEmpty() ? 0 : T::chapter_number_of(step);
  if (number > 0) {
    const QString eyebrow = T::chapter_eyebrow(number).toUpper();
    // One `arg` call with all the strings fills the places in a single pass, so a percent sign
    // inside a title is not taken for a place marker.
    return {QStringLiteral("%1 · %2 · %3%4").arg(eyebrow, T::chapter_title(number).toUpper(), count, sub_part),
            QStringLiteral("%1 · %2%3").arg(eyebrow, count, sub_part), count + sub_part};
  }
  const QString title = LessonView(T::step(step, true)).title().toUpper();
  return {QStringLiteral("HOW TO PLAY · %1 · %2%3").arg(count, title, sub_part),
          QStringLiteral("%1 · %2%3").arg(count, title, sub_part), count + sub_part};
}

// The armed prompt replaces the usual line only if the step has no ribbon text of its own and the
// prompt in force is exactly that armed prompt; a different prompt in force leaves the ribbon
// line.
QString CoachRibbon::line_for(int step, bool armed, const QString& prompt_in_force) {
  const LessonView copy(T::step(step, true));
  if (!copy.has(T::F_RIBBON) && armed && copy.has_prompt_armed() && !prompt_in_force.isEmpty() &&
      prompt_in_force == copy.prompt_armed())
    return copy.prompt_armed();
  return T::ribbon_line(step, true);
}

// Line breaks become spaces so the text wraps as one paragraph. Trimming makes a text of blanks
// empty, and an empty text hides the More button.
QString CoachRibbon::more_for(int step) {
  QString text = T::more_text(step, true);
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text.trimmed();
}

// Every line `line_for` can return for the step, whatever the state of play. Its conditions mirror
// those in `line_for`, so a change to one belongs in the other.
QStringList CoachRibbon::lines_of(int step) {
  QStringList out{T::ribbon_line(step, true)};
  const LessonView copy(T::step(step, true));
  if (!copy.has(T::F_RIBBON) && copy.has_prompt_armed() && !copy.prompt_armed().isEmpty()) out << copy.prompt_armed();
  return out;
}

CoachRibbon::Fill CoachRibbon::for_step(int step, bool past, bool next, bool back, const QString& sub_part, bool armed,
                                        const QString& prompt) {
  Fill out;
  out.step = step;
  out.captions = captions_for(step, sub_part);
  out.done_tag = past;
  out.line = line_for(step, armed, prompt);
  out.more = more_for(step);
  out.next = next;
  out.back = back;
  return out;
}

// ---- Measures --------------------------------------------------------------------------------

int CoachRibbon::line_count(const QFont& face, int px, const QString& text, double width) {
  // Empty text counts as no lines, yet an empty paragraph between others counts as one: "A", a
  // blank line and "B" give 3 when there is room for each.
  if (text.isEmpty()) return 0;
  QFont font(face);
  font.setPixelSize(std::max(1, px));
  const double room = std::max(1.0, width);
  int lines = 0;
  // QTextLayout lays out a single paragraph and does not break at a newline, so each paragraph
  // gets its own layout.
  for (const QString& para : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(para, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int here = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width decides how much text this line takes, so it must be set before the next line is
      // created.
      line.setLineWidth(room);
      ++here;
    }
    layout.endLayout();
    lines += std::max(1, here);
  }
  return lines;
}

// `width` is in the ribbon's own units, before scaling.
int CoachRibbon::line_lines(const QString& text, double width) {
  return line_count(line_face(), UiTokens::font_px(base(R_LINE_FONT)), text, width);
}

double CoachRibbon::text_height() {
  QFont caption = caption_face();
  caption.setPixelSize(std::max(1, UiTokens::font_px(base(R_CAPTION_FONT))));
  QFont line = line_face();
  line.setPixelSize(std::max(1, UiTokens::font_px(base(R_LINE_FONT))));
  return QFontMetricsF(caption).height() + 1 + R_LINES * QFontMetricsF(line).height();
}

bool CoachRibbon::buttons_fit(int step, double width, bool more_open) {
  // Back and Hide, with a gap after each.
  int gaps = 2;
  // Tests the row at its narrowest, with the bare step count as caption. Next is judged from the
  // kind of step because there is no Fill here to ask. With More and Next both present, four gaps
  // are counted.
  double used = m(R_FIXED);
  if (!more_for(step).isEmpty()) {
    used += text_w(more_open ? LESS_TEXT : MORE_TEXT, caption_face(), R_MORE_LINK_FONT) + 2 * m(R_MORE_PAD);
    ++gaps;
  }
  if (T::is_info(step) || T::is_watch(step) || T::REVEAL_STEPS.contains(step)) {
    used += text_w(NEXT_TEXT, UiTokens::display_font(400), L::M_BUTTON_FONT) + 2 * m(R_NEXT_PAD);
    ++gaps;
  }
  used += text_w(count_of(step), caption_face(), R_CAPTION_FONT) + gaps * m(R_GAP);
  return used <= width;
}

// ---- Filling ---------------------------------------------------------------------------------

void CoachRibbon::fill(const Fill& fill) {
  // A new step starts folded, while filling the same step again keeps the longer text open.
  if (fill.step != _more_step) {
    _more_step = fill.step;
    _more_open = false;
  }
  _fill = fill;
  _captions = fill.captions;
  // Provisional: `place` replaces it with the longest caption that fits.
  if (!_captions.isEmpty()) _caption->set_text(_captions.first());
  _done_tag->set_visible(fill.done_tag);
  _line->set_text(fill.line);
  _more_text->set_text(fill.more);
  if (fill.more.isEmpty()) _more_open = false;
  _next->set_visible(fill.next);
  // Back is dimmed rather than hidden, so its place in the row is kept from step to step.
  _back->set_visible(true);
  _back->set_modulate(fill.back ? QColor(255, 255, 255) : QColor(255, 255, 255, int(std::round(0.3 * 255))));
  _back->set_disabled(!fill.back);
  _apply_more();
}

// Sets only what shows; the height of the opened box is worked out in `place`.
void CoachRibbon::_apply_more() {
  _more->set_visible(!_fill.more.isEmpty());
  _more->set_text(_more_open ? LESS_TEXT : MORE_TEXT);
  _more_box->set_visible(_more_open);
}

bool CoachRibbon::press_more() {
  // Hidden ribbon or no longer text: nothing changes and no signal goes out.
  if (!isVisible() || !_more->isVisible()) return false;
  _more_open = !_more_open;
  _apply_more();
  emit more_toggled(_more_open);
  return true;
}

// ---- Placing ---------------------------------------------------------------------------------

double CoachRibbon::more_limit(const QRectF& rect, double band_top, const QList<QRectF>& blockers, bool beside,
                               double scale) {
  // The lowest the opened ribbon may reach, in the units of `rect`. Only blockers that share some
  // width with the ribbon and end below it count. For a ribbon from 100 to 500 with its bottom at
  // 60, a blocker from 400 with its top at 300 lowers a limit of 600 to 300 less the clearance;
  // one that starts at 500 only touches and is passed over.
  double limit = band_top;
  if (beside) limit = std::min(limit, rect.top() + m(R_BESIDE_MAX) * scale);
  for (const QRectF& b : blockers) {
    const bool under = b.right() > rect.left() && b.left() < rect.right();
    if (under && b.bottom() > rect.bottom()) limit = std::min(limit, b.top() - m(R_MORE_CLEAR) * scale);
  }
  return limit;
}

double CoachRibbon::_beside_width(double width) const {
  const double gap = whole(R_GAP);
  // The two gaps are those either side of the column; More and Next each take away their own width
  // and one more gap.
  double beside = width - m(R_FIXED) - 2 * gap;
  for (Button* b : {_more.data(), _next.data()}) {
    // Asked relative to the ribbon, so the answer is right while the ribbon itself is still
    // hidden.
    if (!b->isVisibleTo(this)) continue;
    beside -= b->combined_minimum_size().width() + gap;
  }
  return beside;
}

void CoachRibbon::_set_below(bool below) {
  // The parent is checked as well as the flag, so the text is moved whenever it is not really
  // where the flag says.
  if (below == _below && _text->parent_control() == (below ? static_cast<Control*>(_below_row) : _column)) return;
  _below = below;
  if (Control* holder = _text->parent_control()) holder->remove_child(_text);
  if (below) {
    _below_row->add_child(_text);
  } else {
    _column->add_child(_text);
  }
  _below_row->set_visible(below);
}

bool CoachRibbon::place(const QRectF& given, double scale, double limit, bool drop) {
  if (given.width() <= 0 || given.height() <= 0 || scale <= 0) return false;
  QRectF rect = given;
  // The right edge may move left from one placement to the next but not back while the cap stands:
  // with a cap of 900, a band ending at 950 is cut to 900, and one ending at 850 makes 850 the new
  // cap.
  if (_cap > 0 && rect.right() > _cap) rect.setRight(_cap);
  _cap = rect.right();
  _scale = scale;
  _drop = drop;
  _restyle(drop);
  const double width = rect.width() / scale;

  const double beside = _beside_width(width);
  // The row is chosen by the width beside the buttons, and only then is the line's real width
  // known. The least widths set below rest on it, so this order matters.
  _set_below(line_lines(_line->text(), beside) > R_LINES);
  _line_width = _below ? below_width(width) : beside;
  const double text_width = std::max(0.0, _line_width);
  _line->set_custom_minimum_size(QSizeF(text_width, 0));
  _more_text->set_custom_minimum_size(QSizeF(text_width, 0));

  // The caption stays in the top row even when the text moves below, so its room is the width
  // beside the buttons, less the Done tag.
  double room = beside;
  if (_done_tag->isVisibleTo(this)) room -= _done_tag->combined_minimum_size().width() + whole(R_GAP);
  QString caption = _captions.isEmpty() ? QString() : _captions.last();
  for (const QString& c : std::as_const(_captions))
    if (text_w(c, caption_face(), R_CAPTION_FONT) <= room) {
      caption = c;
      break;
    }
  _caption->set_text(caption);
  _caption->set_custom_minimum_size(QSizeF(std::max(0.0, room), 0));

  // Opened text beside the buttons makes the row tall, so the buttons stay at its top instead of
  // drifting to the middle.
  const int align = _more_open && !_below ? SIZE_SHRINK_BEGIN : SIZE_SHRINK_CENTER;
  for (Button* b : {_back.data(), _more.data(), _next.data(), _hide.data()}) b->set_v_size_flags(align);

  _more_height = 0;
  if (_more_open) {
    QFont font(more_face());
    font.setPixelSize(std::max(1, UiTokens::font_px(base(R_MORE_FONT))));
    const double line_h = std::ceil(QFontMetricsF(font).height()) + m(R_MORE_LINE_GAP);
    const int lines = line_count(more_face(), UiTokens::font_px(base(R_MORE_FONT)), _more_text->text(), text_width);
    const double want = lines * line_h + m(R_PAD_BOTTOM);
    // Hidden and without a least height while the folded height is measured; otherwise the height
    // from the last placement would be counted in.
    _more_box->set_visible(false);
    _more_box->set_custom_minimum_size(QSizeF(0, 0));
    const double folded = std::max(combined_minimum_size().height(), m(MobileShell::RIBBON_H));
    _more_box->set_visible(true);
    // `limit` is in outer units, hence the division; the text gap is the one the box adds once it
    // shows.
    const double space = (limit - rect.top()) / scale - folded - R_TEXT_GAP;
    // Wanting 128 with 90 free gives 90 and the rest scrolls; a limit above the folded ribbon
    // gives 0.
    _more_height = std::clamp(want, 0.0, std::max(0.0, space));
  }
  _more_box->set_custom_minimum_size(QSizeF(0, _more_height));

  // A band too narrow for what always shows (Back, the Done tag, More, Next
  // and Hide at their least widths) draws the ribbon smaller to fit it,
  // rather than over its neighbours or past the screen's edge.
  const double least = combined_minimum_size().width();
  // A least width of 500 in a band of 400 gives 0.8: the ribbon is laid out 500 wide and drawn at
  // 0.8 of the scale, so it covers the band exactly.
  const double fit = least > width ? width / least : 1.0;
  set_uniform_scale(scale * fit);
  set_position(rect.topLeft());
  set_size(QSizeF(width / fit, std::max(combined_minimum_size().height(), m(MobileShell::RIBBON_H))));
  return true;
}

// Uses the scale kept by the last `place`, so it has meaning only after one.
double CoachRibbon::reserve_bottom() const { return global_rect().bottom() + m(R_MORE_CLEAR) * _scale; }

// ---- What can be inspected -----------------------------------------------------------------

bool CoachRibbon::done_tag_visible() const { return _done_tag && _done_tag->isVisibleTo(this); }
QString CoachRibbon::caption() const { return _caption->text(); }
QString CoachRibbon::line_text() const { return _line->text(); }
// Counted again at the width the last `place` gave the line.
int CoachRibbon::line_lines_shown() const { return line_lines(_line->text(), _line_width); }
QString CoachRibbon::more_text() const { return _more_text->text(); }
Control* CoachRibbon::more_box() const { return _more_box; }
