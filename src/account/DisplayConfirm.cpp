/*
 * Builds the dialog once, in the constructor, as a column of title, sentence, countdown and
 * buttons; afterwards set_left is what changes the display. The title and the sentence go through
 * _wrap_runs, which cuts text of mixed weight into lines, and the builders turn those lines into
 * labels. set_left stores the two times, rewrites the count and asks for a redraw, and the bar's
 * draw hook then works out its fill afresh from the stored times. The buttons only pass their
 * presses on as the dialog's signals.
 */
#include "account/DisplayConfirm.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/ParchmentKit.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// Qt refuses a pixel size of zero or less, hence the floor of 1.
QFont at_px(const QFont& font, int px) {
  QFont out(font);
  out.setPixelSize(std::max(1, px));
  return out;
}

bool is_space(QChar c) { return c.isSpace(); }

QString without_trailing_space(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && is_space(text[end - 1])) --end;
  return text.left(end);
}

}  // namespace

DisplayConfirm::DisplayConfirm(const QString& summary, QGraphicsItem* parent)
    : VBoxContainer(parent), _summary(summary) {
  // _build must come before set_left, which writes to the count label and the bar without a null
  // check. The starting values show "Reverting in 15 s" over a full bar.
  setObjectName(QStringLiteral("DisplayConfirm"));
  set_separation(GAP);
  _build();
  set_left(15.0, 15.0);
}

QVariant DisplayConfirm::itemChange(GraphicsItemChange change, const QVariant& value) {
  const QVariant result = VBoxContainer::itemChange(change, value);
  // Qt sends this change on leaving a scene too, with a null scene as the value; the middle test
  // skips that case.
  if (change == ItemSceneHasChanged && value.value<QGraphicsScene*>() && focus_on_enter) {
    // The sheet is still being put together round the dialog here; focus it
    // once the sheet is up and visible.
    FrameClock::instance().defer(this, [this] {
      // The dialog may have left the scene or been hidden before the deferred call runs, so both
      // are checked again.
      if (scene() && isVisible()) focus_first(false);
    });
  }
  return result;
}

// ---- Building ---------------------------------------------------------------------------

void DisplayConfirm::_build() {
  add_child(_build_title());
  add_child(_build_body());
  add_child(_build_countdown());
  add_child(_build_actions());
  // Comes last because it needs both buttons, which _build_actions creates.
  _link_focus();
}

Control* DisplayConfirm::_build_title() {
  const QFont face = UiTokens::display_font(700);
  const int px = UiTokens::font_px(TITLE_FONT);
  QStringList texts;
  // The title has a single weight, so the same face serves as regular and bold.
  const QList<Line> lines = _wrap_runs({{TITLE, false}}, face, face, TITLE_FONT);
  for (const Line& line : lines) texts << _line_text(line);
  _title = ParchmentKit::label(texts.join(QLatin1Char('\n')), face, TITLE_FONT, UiTokens::PARCHMENT_INK);
  _title->setObjectName(QStringLiteral("Title"));
  _title->set_horizontal_alignment(Label::ALIGN_LEFT);
  _title->set_vertical_alignment(Label::ALIGN_MIDDLE);
  // Every line takes exactly one title line: the engine's line is the font's
  // height rounded up plus this spacing.
  const double line = _line_px(TITLE_LINE, TITLE_FONT);
  const double font_h = std::ceil(QFontMetricsF(at_px(face, px)).height());
  // The spacing is negative when the font is taller than the wanted line: for a line of 39.6 and a
  // font height of 45 it is round(-5.4) = -5.
  _title->set_line_spacing(std::round(line - font_h));
  // The height is reserved from the unrounded line height, so two lines at the base size take
  // 79.2. The floor of one line covers an empty wrap result.
  _title->set_custom_minimum_size(QSizeF(INNER_WIDTH, line * std::max<qsizetype>(1, lines.size())));
  return _title;
}

Control* DisplayConfirm::_build_body() {
  auto* body = new VBoxContainer();
  body->setObjectName(QStringLiteral("Body"));
  body->set_separation(0);
  const QFont& regular = UiTokens::body_font(UiTokens::FONT_BODY);
  const QFont& bold = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  const double line_h = _line_px(BODY_LINE, BODY_FONT);
  // Each wrapped line becomes a row with one label per run, since a label here has one font. The
  // rows have no separation: the gap between two runs is the space kept at the end of the first,
  // as in "Now showing ".
  for (const Line& line : _wrap_runs(body_runs(_summary), regular, bold, BODY_FONT)) {
    auto* row = new HBoxContainer();
    row->setObjectName(QStringLiteral("Line"));
    row->set_separation(0);
    row->set_custom_minimum_size(QSizeF(0, line_h));
    for (const Run& run : line) {
      Label* l = ParchmentKit::label(run.text, run.bold ? bold : regular, BODY_FONT, UiTokens::PARCHMENT_INK);
      l->setObjectName(run.bold ? QStringLiteral("Summary") : QStringLiteral("Text"));
      l->set_v_size_flags(SIZE_SHRINK_CENTER);
      row->add_child(l);
    }
    body->add_child(row);
  }
  return body;
}

Control* DisplayConfirm::_build_countdown() {
  auto* margin = new MarginContainer();
  margin->setObjectName(QStringLiteral("Countdown"));
  margin->set_margins(0, COUNT_TOP, 0, 0);
  auto* block = new VBoxContainer(margin);
  block->setObjectName(QStringLiteral("Block"));
  block->set_separation(COUNT_SPACING);
  // Starts empty; the constructor's set_left call fills it in.
  _count = ParchmentKit::label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), COUNT_FONT,
                               UiTokens::PARCHMENT_CAPTION);
  _count->setObjectName(QStringLiteral("Count"));
  block->add_child(_count);
  _bar = new Control();
  _bar->setObjectName(QStringLiteral("Bar"));
  _bar->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _bar->set_custom_minimum_size(QSizeF(0, BAR_HEIGHT));
  _bar->set_h_size_flags(SIZE_FILL);
  // The hook reads the dialog's current times at each paint, so a new time needs only a redraw of
  // the bar.
  _bar->set_draw_hook([this](QPainter* painter) { _draw_bar(painter); });
  block->add_child(_bar);
  return margin;
}

Control* DisplayConfirm::_build_actions() {
  auto* margin = new MarginContainer();
  margin->setObjectName(QStringLiteral("ActionsMargin"));
  margin->set_margins(0, ACTIONS_TOP, 0, 0);
  auto* row = new HBoxContainer(margin);
  row->setObjectName(QStringLiteral("Actions"));
  row->set_separation(ACTIONS_SPACING);
  row->set_alignment(BoxContainer::ALIGNMENT_END);

  _revert = ParchmentKit::button(REVERT_TEXT, UiTokens::PARCHMENT_INK);
  _revert->setObjectName(QStringLiteral("Revert"));
  _revert->set_style(Button::STATE_NORMAL, ParchmentKit::plain_style(Qt::transparent));
  _revert->set_style(Button::STATE_DISABLED, ParchmentKit::plain_style(Qt::transparent));
  // Hover and both pressed states share one faint face; at rest and disabled the button has a
  // transparent one.
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _revert->set_style(s, ParchmentKit::plain_style(REVERT_HOVER));
  connect(_revert, &Button::pressed, this, &DisplayConfirm::revert_pressed);
  row->add_child(_revert);

  _keep = ParchmentKit::button(KEEP_TEXT, UiTokens::GOLD_INK);
  _keep->setObjectName(QStringLiteral("Keep"));
  _keep->set_style(Button::STATE_NORMAL, ParchmentKit::gold_style(UiTokens::GOLD));
  _keep->set_style(Button::STATE_DISABLED, ParchmentKit::gold_style(UiTokens::GOLD));
  _keep->set_style(Button::STATE_HOVER, ParchmentKit::gold_style(UiTokens::GOLD_HOVER));
  _keep->set_style(Button::STATE_PRESSED, ParchmentKit::gold_style(UiTokens::GOLD_PRESSED));
  _keep->set_style(Button::STATE_HOVER_PRESSED, ParchmentKit::gold_style(UiTokens::GOLD_PRESSED));
  Button* keep = _keep;
  _keep->set_draw_hook([keep](QPainter* painter) { ParchmentKit::draw_gold_band(keep, painter); });
  connect(_keep, &Button::pressed, this, &DisplayConfirm::keep_pressed);
  row->add_child(_keep);
  return margin;
}

void DisplayConfirm::_link_focus() {
  // Tab alternates, Left and Right move without wrapping, Up and Down stay:
  // the keyboard never leaves the dialog.
  const QString stay = QStringLiteral(".");
  // The paths climb to the shared row and come down by object name, so they hold only while both
  // buttons sit in that row under the names _build_actions gives them.
  const QString to_keep = QStringLiteral("../Keep");
  const QString to_revert = QStringLiteral("../Revert");
  _revert->set_focus_next(to_keep);
  _revert->set_focus_previous(to_keep);
  _revert->set_focus_neighbor(SIDE_RIGHT, to_keep);
  _revert->set_focus_neighbor(SIDE_LEFT, stay);
  _keep->set_focus_next(to_revert);
  _keep->set_focus_previous(to_revert);
  _keep->set_focus_neighbor(SIDE_LEFT, to_revert);
  _keep->set_focus_neighbor(SIDE_RIGHT, stay);
  for (Button* b : {_revert, _keep}) {
    b->set_focus_neighbor(SIDE_TOP, stay);
    b->set_focus_neighbor(SIDE_BOTTOM, stay);
  }
}

// ---- State ------------------------------------------------------------------------------

void DisplayConfirm::set_left(double left, double total) {
  // A negative time counts as zero, and the total is kept above zero because bar_fill divides by
  // it. A left time above the total is stored as it is; bar_fill clamps the ratio.
  seconds_left = std::max(0.0, left);
  seconds_total = std::max(0.001, total);
  // Rounded up, so 9.5 shows 10 and 0.2 still shows 1; 0 appears only when no time is left.
  _count->set_text(COUNT_TEXT.arg(int(std::ceil(seconds_left))));
  _bar->queue_redraw();
}

QString DisplayConfirm::count_text() const { return _count->text(); }

void DisplayConfirm::focus_first(bool show_ring) {
  // The focus reason is the only thing that differs between a shown and a hidden ring.
  _revert->setFocus(show_ring ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

QList<DisplayConfirm::Run> DisplayConfirm::body_runs(const QString& summary) {
  return {{BODY_BEFORE, false}, {summary, true}, {BODY_AFTER, false}};
}

// ---- The bar ----------------------------------------------------------------------------

QRectF DisplayConfirm::bar_fill() const {
  // With 7.5 of 15 seconds left the ratio is 0.5, so a bar 452 wide is filled to 226. A bar that
  // has no width yet gives an empty rectangle, as does a time of zero.
  const QSizeF size = _bar->size();
  const double ratio = std::clamp(seconds_left / seconds_total, 0.0, 1.0);
  const double width = size.width() * ratio;
  if (width <= 0) return {};
  return QRectF(0, 0, width, size.height());
}

bool DisplayConfirm::bar_fill_round_right() const {
  const QRectF fill = bar_fill();
  // The right end is round only while the fill reaches into the track's own rounded corner. On a
  // bar 452 wide that means a fill of at least 448, or about 14.87 of 15 seconds; below that the
  // edge is cut straight.
  return !fill.isEmpty() && fill.width() >= _bar->size().width() - BAR_RADIUS;
}

void DisplayConfirm::_draw_bar(QPainter* painter) const {
  StyleBox track = StyleBox::flat(UiTokens::PARCHMENT_TRACK, BAR_RADIUS);
  track.paint(painter, QRectF(QPointF(0, 0), _bar->size()), _bar->draw_tint());
  const QRectF fill = bar_fill();
  if (fill.isEmpty()) return;
  StyleBox face = StyleBox::flat(UiTokens::PARCHMENT_FILL, 0);
  // Corners 0 and 3 are the left ones, 1 and 2 the right ones. The left end stays round at any
  // fill, to follow the track beneath.
  face.radius[0] = face.radius[3] = BAR_RADIUS;
  if (bar_fill_round_right()) face.radius[1] = face.radius[2] = BAR_RADIUS;
  face.paint(painter, fill, _bar->draw_tint());
}

// ---- Text -------------------------------------------------------------------------------

double DisplayConfirm::_line_px(double line, int base) {
  // Scales a line height by the same factor font_px applies to the base size, so text and line
  // spacing grow together: if 19 became 38, a line of 26.6 would become 53.2. The guard avoids
  // dividing by zero.
  if (base <= 0) return line;
  return line * UiTokens::font_px(base) / base;
}

QString DisplayConfirm::_line_text(const Line& line) {
  QString out;
  for (const Run& run : line) out += run.text;
  return out;
}

void DisplayConfirm::_trim_line(Line& line) {
  // Only the last run is trimmed; spaces at the end of earlier runs separate them from what
  // follows and must stay.
  if (line.isEmpty()) return;
  line.last().text = without_trailing_space(line.last().text);
}

QList<DisplayConfirm::Line> DisplayConfirm::_wrap_runs(const QList<Run>& runs, const QFont& regular, const QFont& bold,
                                                       int base_size) {
  // Measures at the scaled pixel size, because widths taken at the base size would break lines in
  // the wrong places once font_px scales the text.
  const int px = UiTokens::font_px(base_size);
  const QFontMetricsF regular_fm(at_px(regular, px));
  const QFontMetricsF bold_fm(at_px(bold, px));

  QList<Line> lines;
  Line open;
  double width = 0;
  // Ends the open line and starts an empty one; the width must go back to zero with it, or the
  // next line would break too early.
  auto close = [&] {
    _trim_line(open);
    lines.append(open);
    open.clear();
    width = 0;
  };
  for (const Run& run : runs) {
    const QFontMetricsF& fm = run.bold ? bold_fm : regular_fm;
    qsizetype at = 0;
    while (at < run.text.size()) {
      // A word runs up to and including the next space, or to the run's end.
      const qsizetype space = run.text.indexOf(QLatin1Char(' '), at);
      const qsizetype end = space < 0 ? run.text.size() : space + 1;
      const QString word = run.text.mid(at, end - at);
      at = end;
      // Two widths are needed: the word without its space decides whether it fits, the whole word
      // moves the line on. At width 440, a word of 12 plus a space of 4 still fits (452 is not
      // over 452), and the line then stands at 456, so the next visible word starts a new one.
      const double w = fm.horizontalAdvance(without_trailing_space(word));
      const double full = fm.horizontalAdvance(word);
      // The test for an empty line lets a word wider than INNER_WIDTH stand on a line of its own,
      // running over, instead of leaving a blank line before it.
      if (!open.isEmpty() && width + w > INNER_WIDTH) close();
      // Joins words of the same weight into one run, so the body needs one label per stretch of
      // weight and not one per word.
      if (!open.isEmpty() && open.last().bold == run.bold)
        open.last().text += word;
      else
        open.append({word, run.bold});
      width += full;
    }
  }
  // Closes the last line; with no text at all the result is an empty list.
  if (!open.isEmpty()) close();
  return lines;
}
