/*
 * Measures and paints a value and its cap as one line of text. New texts, a changed text size or a
 * changed look go through redraw_figures, which stores the natural size that minimum_size reports
 * to the layout. Painting derives the same fonts again, so the public font fields must be followed
 * by redraw_figures when changed.
 */
#include "phone/PlateFigures.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"

PlateFigures::PlateFigures(QGraphicsItem* parent)
    : Control(parent),
      big_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD)),
      big_color(UiTokens::TEXT),
      small_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD)),
      small_color(UiTokens::TEXT_DIM) {
  setObjectName(QStringLiteral("Figures"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

QFont PlateFigures::sized_big() const {
  QFont f = big_font;
  // A positive number size wins over big_mock; zero or less falls back to the mock size.
  f.setPixelSize(big_number_px > 0 ? UiTokens::number_px(big_number_px)
                                   : UiTokens::font_px(MobileShell::font_base(big_mock)));
  return f;
}

QFont PlateFigures::sized_small() const {
  QFont f = small_font;
  f.setPixelSize(UiTokens::font_px(MobileShell::font_base(small_mock)));
  return f;
}

void PlateFigures::show_figures(const QString& value, const QString& cap) {
  _value = value;
  _cap = cap;
  redraw_figures();
}

void PlateFigures::redraw_figures() {
  const QFontMetricsF big(sized_big());
  const QFontMetricsF small(sized_small());
  // Takes the larger ascent and descent separately: 14 and 4 beside 10 and 5 need 19, more than
  // either font alone.
  double height = std::max(big.ascent(), small.ascent()) + std::max(big.descent(), small.descent());
  if (keep_height_font) {
    QFont keep = *keep_height_font;
    keep.setPixelSize(UiTokens::font_px(MobileShell::font_base(big_mock)));
    height = std::max(height, std::ceil(QFontMetricsF(keep).height()));
  }
  const QSizeF natural(std::ceil(big.horizontalAdvance(_value) + small.horizontalAdvance(_cap)), std::ceil(height));
  // The layout is told only when the size really changes; the repaint below is still needed, as
  // "7" and "8" may be equally wide.
  if (natural != _natural) {
    _natural = natural;
    update_minimum_size();
  }
  queue_redraw();
}

void PlateFigures::draw(QPainter* painter) {
  const QFont bf = sized_big();
  const QFont sf = sized_small();
  const QFontMetricsF big(bf);
  const QFontMetricsF small(sf);
  // With height 24, ascent 14 and descent 4, the baseline lies at 3 + 14 = 17.
  const double ascent = std::max(big.ascent(), small.ascent());
  const double descent = std::max(big.descent(), small.descent());
  // One baseline for both runs, the pair centred in the height.
  const double baseline = (size().height() - (ascent + descent)) / 2.0 + ascent;
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setFont(bf);
  painter->setPen(tinted(big_color));
  painter->drawText(QPointF(0, baseline), _value);
  painter->setFont(sf);
  painter->setPen(tinted(small_color));
  painter->drawText(QPointF(big.horizontalAdvance(_value), baseline), _cap);
}
