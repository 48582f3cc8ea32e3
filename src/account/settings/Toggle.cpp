/*
 * Paints an on/off switch from one flag: the word sits right-aligned in a fixed slot on the left,
 * and the track and knob follow after a gap. The constructor blanks the button's own style boxes,
 * so the look comes from draw(), and set_on() just stores the flag and asks for a repaint.
 */
#include "account/settings/Toggle.h"

#include <QFontMetricsF>
#include <QPainter>

#include "account/SettingsPanel.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

Toggle::Toggle(QGraphicsItem* parent) : Button(parent) {
  setObjectName(QStringLiteral("Toggle"));
  set_focus_mode(FOCUS_NONE);
  set_cursor_shape(Qt::PointingHandCursor);
  for (int s = 0; s < STATE_COUNT; ++s) set_style(State(s), StyleBox());
  set_focus_style(StyleBox());
  set_custom_minimum_size(QSizeF(WORD_WIDTH + GAP + TRACK.width(), TRACK.height()));
}

// Emits nothing itself. Writing the public flag directly would change state_text() but request no
// repaint.
void Toggle::set_on(bool value) {
  on = value;
  update();
}

QString Toggle::state_text() const { return on ? QStringLiteral("On") : QStringLiteral("Off"); }

QMarginsF Toggle::draw_margins() const {
  // A word wider than its slot reaches past the left edge.
  return QMarginsF(WORD_WIDTH * 2, 2, 2, 2);
}

void Toggle::draw(QPainter* painter) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const qreal h = size().height();

  QFont font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  font.setPixelSize(UiTokens::font_px(SettingsPanel::CAPTION_FONT));
  const QFontMetricsF fm(font);
  const QString word = state_text();
  painter->setFont(font);
  painter->setPen(tinted(on ? UiTokens::BLUE_TEXT : UiTokens::TEXT_MUTE));
  const qreal text_h = fm.ascent() + fm.descent();
  // A 20 px word starts at x = 8; a 40 px one starts at -12, still within the 56 px left draw
  // margin.
  painter->drawText(QPointF(WORD_WIDTH - fm.horizontalAdvance(word), (h - text_h) / 2 + fm.ascent()), word);

  const QRectF track(WORD_WIDTH + GAP, (h - TRACK.height()) / 2, TRACK.width(), TRACK.height());
  const qreal edge = UiTokens::BORDER;
  painter->setPen(QPen(tinted(on ? UiTokens::BLUE : UiTokens::SEAT_LINE), edge));
  painter->setBrush(tinted(on ? UiTokens::BLUE : UiTokens::NAV_PICK_BG));
  // A pen straddles its path, so half the border comes off each side to keep the stroke inside the
  // track.
  const QRectF inset = track.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
  painter->drawRoundedRect(inset, 15 - edge / 2, 15 - edge / 2);

  painter->setPen(Qt::NoPen);
  painter->setBrush(tinted(on ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_MUTE));
  // The knob's centre stays 15 px from the nearer end of the track: 54 - 15 = 39 when on.
  painter->drawEllipse(QPointF(track.left() + (on ? 39 : 15), track.top() + 15), 10, 10);
  painter->restore();
}

}  // namespace SettingsUi
