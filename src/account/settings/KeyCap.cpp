/*
 * Paints a key cap from three fields, state, text_value and other_conflict, which show_state()
 * sets together along with the minimum width. The base class's state boxes are blanked, and draw()
 * paints face, ledge and words itself. The ledge hangs below the face, so draw_margins() reserves
 * room for it.
 */
#include "account/settings/KeyCap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "account/SettingsPanel.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

namespace {

// Shared by width_for() and draw(), so the measured width matches the painted words.
QFont words_font() {
  QFont font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  font.setPixelSize(UiTokens::font_px(KeyCap::FONT_SIZE));
  return font;
}

}  // namespace

KeyCap::KeyCap(QGraphicsItem* parent) : Button(parent) {
  set_cursor_shape(Qt::PointingHandCursor);
  for (int s = 0; s < STATE_COUNT; ++s) set_style(State(s), StyleBox());
  // The ring goes round the face and the ledge under it.
  set_focus_style(SettingsPanel::_ring(RADIUS, BAND));
  connect(this, &Control::focus_entered, this, [this] { update(); });
  connect(this, &Control::focus_exited, this, [this] { update(); });
  show_state(KEY, QString(), false);
}

double KeyCap::width_for(const QString& words) {
  const QFontMetricsF fm(words_font());
  // Rounding up keeps a fractional width from being cut short, and MIN_WIDTH holds for short or
  // empty words.
  return std::max(MIN_WIDTH, std::ceil(fm.horizontalAdvance(words) + 2 * PAD));
}

void KeyCap::show_state(const QString& new_state, const QString& words, bool other) {
  state = new_state;
  text_value = words;
  other_conflict = other;
  set_custom_minimum_size(QSizeF(width_for(words), HEIGHT));
  update();
}

// Runs the present values through show_state() again, because the width depends on the font size.
void KeyCap::_on_text_size_changed() { show_state(state, text_value, other_conflict); }

QMarginsF KeyCap::draw_margins() const {
  const QMarginsF base = Button::draw_margins();
  // Takes the larger of the two, so the base class's own margin never shrinks.
  return QMarginsF(base.left(), base.top(), base.right(), std::max(base.bottom(), BAND));
}

void KeyCap::draw(QPainter* painter) {
  QColor face = UiTokens::NAV_PICK_BG;
  QColor edge = other_conflict ? UiTokens::RED : UiTokens::OUTLINE_BUTTON;
  QColor band = UiTokens::SEAT_LINE;
  QColor ink = UiTokens::TEXT;
  bool has_band = true;
  if (state == EMPTY) {
    face = Qt::transparent;
    edge = UiTokens::SEAT_LINE;
    has_band = false;
    ink = UiTokens::TEXT_MUTE;
  } else if (state == LISTENING) {
    face = UiTokens::BG_WELL;
    edge = UiTokens::BLUE;
    band = UiTokens::SEG_PICK_BG;
    ink = UiTokens::BLUE_TEXT;
  } else if (state == CONFLICT) {
    face = UiTokens::DANGER_CAP;
    edge = UiTokens::RED;
    band = UiTokens::RED_DEEP;
    ink = UiTokens::RED_TEXT;
  }
  // Hover must not hide a conflict, so red edges stay red on both caps involved.
  if (is_hovered() && state != CONFLICT && !other_conflict) edge = UiTokens::BLUE;

  const QRectF face_rect(0, 0, size().width(), HEIGHT);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  // The ledge is the face's shape moved down by BAND and painted first; the face then covers all
  // but its lowest strip.
  if (has_band) {
    painter->setBrush(tinted(band));
    painter->drawRoundedRect(face_rect.translated(0, BAND), RADIUS, RADIUS);
  }
  const qreal w = UiTokens::BORDER;
  if (state == EMPTY) {
    QPen dash(tinted(edge), w, Qt::CustomDashLine, Qt::FlatCap);
    // Qt counts dash lengths in pen widths, hence the division: at a width of 2, 2.5 gives dashes
    // of 5.
    dash.setDashPattern({5.0 / w, 5.0 / w});
    painter->setPen(dash);
    painter->setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so half a width of inset keeps it inside the face.
    const QRectF r = face_rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    painter->drawPolyline(QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()}));
  } else {
    StyleBox box;
    box.bg_color = face;
    box.set_border(w, edge);
    box.set_radius(RADIUS);
    box.paint(painter, face_rect, draw_tint());
  }

  const QFont font = words_font();
  const QFontMetricsF fm(font);
  painter->setFont(font);
  painter->setPen(tinted(ink));
  const qreal text_h = fm.ascent() + fm.descent();
  const qreal x = (size().width() - fm.horizontalAdvance(text_value)) / 2;
  // drawText() takes the baseline, not the top. If HEIGHT were 36 with ascent 14 and descent 4,
  // the baseline would be 9 + 14 = 23.
  painter->drawText(QPointF(x, std::round((HEIGHT - text_h) / 2 + fm.ascent())), text_value);
  painter->restore();
}

}  // namespace SettingsUi
