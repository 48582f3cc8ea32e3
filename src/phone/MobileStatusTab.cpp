/*
 * Paints the newest log sentence up a narrow strip and reports a tap on it. `bind_logs` keeps the
 * sentence, puts the uncut text in the tooltip and asks for a repaint; `draw` then fetches the cut
 * text through `shown_text`. Both take their font from `text_font`, so the text is measured in the
 * font it is painted with.
 */
#include "phone/MobileStatusTab.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "foundation/uikit/UiTokens.h"
#include "panels/MatchWords.h"
#include "phone/MobileShell.h"
#include "phone/PhoneTap.h"

namespace {

double mpx(double mock) { return MobileShell::mpx(mock); }

QFont text_font() {
  QFont f = UiTokens::body_font();
  f.setPixelSize(UiTokens::font_px(MobileShell::font_base(MobileStatusTab::FONT_PX)));
  return f;
}

}  // namespace

MobileStatusTab::MobileStatusTab(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("StatusTab"));
  set_mouse_filter(MOUSE_FILTER_STOP);
  set_cursor_shape(Qt::PointingHandCursor);
  set_tooltip_text(MatchWords::LOG_EMPTY_TEXT);
  set_size(QSizeF(mpx(HIT_W), mpx(HEIGHT)));
}

void MobileStatusTab::bind_logs(const QList<LogEntryView>& logs) {
  _sentence = MatchWords::latest_sentence(logs);
  set_tooltip_text(_sentence.isEmpty() ? MatchWords::LOG_EMPTY_TEXT : _sentence);
  queue_redraw();
}

QString MobileStatusTab::shown_text() const {
  const QString text = _sentence.isEmpty() ? MatchWords::LOG_EMPTY_TEXT : _sentence;
  const QFont font = text_font();
  // The sentence runs along the height, so its room is the height less both paddings and the arrow
  // with its gap: 250 - (20 + 12 + 8) leaves 210 mock px. A shorter tab can push this below zero,
  // hence the clamp in the next line.
  const double room = size().height() - mpx(PAD * 2 + ARROW_H + ARROW_GAP);
  return UiTokens::cut_to_width(text, &font, font.pixelSize(), std::max(0.0, room));
}

void MobileStatusTab::gui_input(QEvent* event) {
  if (PhoneTap::taken(event)) emit pressed();
}

void MobileStatusTab::draw(QPainter* painter) {
  const QRectF r = rect();
  const double face_w = std::min(r.width(), mpx(FACE_W));
  const QRectF face(r.right() - face_w, 0, face_w, r.height());
  const double edge = std::round(mpx(EDGE));
  const double radius = std::round(mpx(RADIUS));
  painter->setRenderHint(QPainter::Antialiasing, true);

  // The face: rounded on the left, open on the right where it meets the screen edge.
  QPainterPath shape;
  // Inset by half the pen width, because a stroke is centred on its path and would otherwise spill
  // over the face's outline.
  const QRectF in = face.adjusted(edge / 2, edge / 2, 0, -edge / 2);
  shape.moveTo(in.right() + edge, in.top());
  shape.lineTo(in.left() + radius, in.top());
  shape.arcTo(QRectF(in.left(), in.top(), radius * 2, radius * 2), 90, 90);
  shape.lineTo(in.left(), in.bottom() - radius);
  shape.arcTo(QRectF(in.left(), in.bottom() - radius * 2, radius * 2, radius * 2), 180, 90);
  shape.lineTo(in.right() + edge, in.bottom());
  // The path stays open: the fill closes it by itself, while the stroke leaves the right side
  // without a line.
  painter->setPen(Qt::NoPen);
  painter->setBrush(tinted(BG));
  painter->drawPath(shape);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(tinted(UiTokens::DIVIDER), edge));
  painter->drawPath(shape);

  // The arrow toward the board, where the sheet slides in.
  const QPointF a(face.center().x(), mpx(PAD + ARROW_H / 2));
  const double aw = mpx(ARROW_DRAW_W), ah = mpx(ARROW_DRAW_H);
  QPainterPath arrow;
  arrow.moveTo(a.x() - aw / 2, a.y());
  arrow.lineTo(a.x() + aw / 2, a.y() - ah / 2);
  arrow.lineTo(a.x() + aw / 2, a.y() + ah / 2);
  arrow.closeSubpath();
  painter->setPen(Qt::NoPen);
  painter->setBrush(tinted(UiTokens::BLUE_TEXT));
  painter->drawPath(arrow);

  // The sentence, turned to read from the bottom up.
  const QFont font = text_font();
  const QFontMetricsF m(font);
  painter->save();
  painter->translate(face.center().x(), r.bottom() - mpx(PAD));
  // After this turn x runs up the screen and y runs to the right, so the baseline offset below
  // moves the text sideways. With ascent 12 and descent 4 the offset is 4, and the glyphs span -8
  // to 8 around the face's centre.
  painter->rotate(-90);
  painter->setFont(font);
  painter->setPen(tinted(_sentence.isEmpty() ? UiTokens::TEXT_MUTE : UiTokens::TEXT_SOFT));
  painter->drawText(QPointF(0, (m.ascent() - m.descent()) / 2.0), shown_text());
  painter->restore();
}
