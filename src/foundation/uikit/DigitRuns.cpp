/*
 * Draws a label's text over the label, switching between the word face and the pixel number face
 * run by run. attach() puts the overlay on the label and makes the label's own ink transparent. On
 * each draw, split() cuts the current text, pen_origin() turns the label's alignment into a
 * starting point, and the ink pass follows an optional shadow pass. Nothing is cached from the
 * text, so a redraw is enough after it changes.
 */
#include "foundation/uikit/DigitRuns.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

#include "engine/Label.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// A run of decimal digits with no letter, number or underscore right before or after.
const QRegularExpression& number_pattern() {
  // "x12" holds no match because a letter touches the digits, while "3.5" gives two numbers, 3 and
  // 5, with the point left as a word run.
  static const QRegularExpression re(QStringLiteral("(?<![\\p{L}\\p{N}_])[0-9]+(?![\\p{L}\\p{N}_])"));
  return re;
}

QFont sized(const QFont& f, int px) {
  QFont out(f);
  // QFont refuses a pixel size of zero or less, hence the floor of 1.
  out.setPixelSize(qMax(1, px));
  return out;
}

}  // namespace

DigitRuns::DigitRuns(QGraphicsItem* parent) : Control(parent) {
  setObjectName(NODE_NAME);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

Label* DigitRuns::label() const { return qobject_cast<Label*>(parent_control()); }

void DigitRuns::parent_resized() {
  Control::parent_resized();
  // The pen origin depends on the label's box, so a new size needs a new drawing.
  update();
}

DigitRuns* DigitRuns::attach(Label* label, const QColor& ink, const QColor& shadow, const QPointF& offset) {
  if (!label) return nullptr;
  DigitRuns* runs = nullptr;
  // A child with the right name but another type leaves runs null, and the search goes on.
  for (Control* c : label->child_controls())
    if (c->objectName() == NODE_NAME && (runs = qobject_cast<DigitRuns*>(c))) break;
  if (!runs) {
    runs = new DigitRuns();
    label->add_child(runs);
    runs->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  }
  runs->color = ink;
  runs->shadow_color = shadow;
  runs->shadow_offset = offset;
  QColor hidden = ink;
  hidden.setAlpha(0);
  label->set_font_color(hidden);
  label->set_shadow(Qt::transparent, {0, 0});
  label->set_outline(0, Qt::transparent);
  runs->update();
  return runs;
}

// Scales the word size by CAP_RATIO and rounds to whole steps of the number face. Words at 22 px
// give 22 * 0.8 / 8 = 2.2, so 2 steps and 16 px; words at 4 px round to 0 steps and are lifted to
// 8.
int DigitRuns::title_px(int words_px) {
  const double units = words_px * CAP_RATIO / UiTokens::NUMBER_PX;
  return qMax(UiTokens::NUMBER_PX, int(std::round(units)) * UiTokens::NUMBER_PX);
}

// "Round 12 of 20" becomes "Round ", "12", " of ", "20", flagged false, true, false, true. The
// pieces joined give the text back unchanged, and an empty text gives an empty list.
QList<QPair<QString, bool>> DigitRuns::split(const QString& text) {
  QList<QPair<QString, bool>> runs;
  qsizetype at = 0;
  auto it = number_pattern().globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.capturedStart() > at) runs.append({text.mid(at, m.capturedStart() - at), false});
    runs.append({m.captured(), true});
    at = m.capturedEnd();
  }
  if (at < text.size()) runs.append({text.mid(at), false});
  return runs;
}

// Must add up the same advances as draw(), or centred and right-aligned text would land off its
// place.
double DigitRuns::width(const QString& text, const QFont& font, int px) {
  const QFontMetricsF words(sized(font, px));
  const QFontMetricsF digits(sized(UiTokens::number_font_native(), title_px(px)));
  double w = 0;
  for (const auto& [piece, number] : split(text))
    w += number ? digits.horizontalAdvance(piece) : words.horizontalAdvance(piece);
  return w;
}

// Even a space counts as a word run, so "3 4" is false; an empty text has no runs and is true.
bool DigitRuns::metrics_from_numbers() const {
  const Label* l = label();
  if (!l) return false;
  for (const auto& run : split(l->text()))
    if (!run.second) return false;
  return true;
}

QPointF DigitRuns::pen_origin() const {
  const Label* l = label();
  if (!l) return {};
  const int px = l->font_size() > 0 ? l->font_size() : l->text_font().pixelSize();
  const QFontMetricsF fm = metrics_from_numbers() ? QFontMetricsF(sized(UiTokens::number_font_native(), title_px(px)))
                                                  : QFontMetricsF(sized(l->text_font(), px));
  const QSizeF box = l->size();
  double top = 0;
  if (l->vertical_alignment() == Label::ALIGN_MIDDLE)
    top = (box.height() - fm.height()) / 2.0;
  else if (l->vertical_alignment() == Label::ALIGN_BOTTOM)
    top = box.height() - fm.height();
  const double text_w = width(l->text(), l->text_font(), px);
  double x = 0;
  if (l->horizontal_alignment() == Label::ALIGN_CENTER)
    x = (box.width() - text_w) / 2.0;
  else if (l->horizontal_alignment() == Label::ALIGN_RIGHT)
    x = box.width() - text_w;
  // Whole pixels keep the number face on its grid: a text 61 wide centred in a box of 100 starts
  // at 19.5, rounded to 20. The y is the baseline, as drawText expects, so the ascent is added to
  // the top.
  return {std::round(x), std::round(top + fm.ascent())};
}

void DigitRuns::draw(QPainter* painter) {
  // Reset before the early return, so an empty label reports 0 passes.
  _passes = 0;
  const Label* l = label();
  if (!l || l->text().isEmpty()) return;
  const int px = l->font_size() > 0 ? l->font_size() : l->text_font().pixelSize();
  const QFont words = sized(l->text_font(), px);
  const QFont digits = sized(UiTokens::number_font_native(), title_px(px));
  const QFontMetricsF wm(words);
  const QFontMetricsF dm(digits);
  const auto runs = split(l->text());
  const QPointF origin = pen_origin();
  auto pass = [&](const QColor& ink, const QPointF& shift) {
    ++_passes;
    painter->setPen(tinted(ink));
    double x = origin.x() + shift.x();
    for (const auto& [piece, number] : runs) {
      painter->setFont(number ? digits : words);
      painter->drawText(QPointF(x, origin.y() + shift.y()), piece);
      x += number ? dm.horizontalAdvance(piece) : wm.horizontalAdvance(piece);
    }
  };
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  // The shadow goes first so that the ink covers it where they overlap.
  if (shadow_color.alpha() > 0) pass(shadow_color, shadow_offset);
  pass(color, {});
}
