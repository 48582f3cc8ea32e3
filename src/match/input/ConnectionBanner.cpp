/*
 * Builds a scrim and a row with a chip of two text lines, then switches them between hidden,
 * reconnecting and opponent away. Both show methods follow one path: set_mode for visibility and
 * edge colour, set_label for the text, place_row for the geometry. Position and scale are set in
 * place_row alone, which keeps two layouts: a full-width strip when no fit scale is set, and a
 * scaled row inside a given area otherwise. The show methods can be called every frame, since an
 * unchanged mode or text is not applied again.
 */
#include "match/input/ConnectionBanner.h"

#include <algorithm>
#include <cmath>

#include "core/BidiText.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

ConnectionBanner::ConnectionBanner(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("ConnectionBanner"));
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The banner covers the screen, so it must ignore the pointer itself; only the scrim below stops
  // clicks, and only while it is visible.
  set_mouse_filter(MOUSE_FILTER_IGNORE);

  QColor scrim = UiTokens::SCRIM;
  scrim.setAlphaF(BLOCK_ALPHA);
  _block = new ColorRect(scrim, this);
  _block->setObjectName(QStringLiteral("Block"));
  _block->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _block->set_mouse_filter(MOUSE_FILTER_STOP);
  _block->set_visible(false);

  _row = new HBoxContainer(this);
  _row->setObjectName(QStringLiteral("Row"));
  _row->set_alignment(BoxContainer::ALIGNMENT_CENTER);

  _chip = new PanelContainer(_row);
  _chip->setObjectName(QStringLiteral("Chip"));
  _chip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _chip->set_style(UiTokens::subline_style());

  _lines = new VBoxContainer(_chip);
  _lines->setObjectName(QStringLiteral("Lines"));
  _lines->set_separation(LINE_GAP);

  _title = TextStyle{.face = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD),
                     .base = TITLE_FONT,
                     .ink = UiTokens::TEXT,
                     .h_align = Label::ALIGN_CENTER}
               .label(QString(), QStringLiteral("Title"), _lines);
  _count = TextStyle{.face = UiTokens::body_font(UiTokens::FONT_BODY),
                     .base = LINE_FONT,
                     .ink = UiTokens::TEXT_SOFT,
                     .h_align = Label::ALIGN_CENTER}
               .label(QString(), QStringLiteral("Count"), _lines);

  place_row();
  set_visible(false);
}

// place_row runs once more at the end because showing or hiding the count line changes the row's
// minimum size after set_label has already measured it.
void ConnectionBanner::show_reconnecting(double seconds_left) {
  set_mode(MODE_RECONNECTING, UiTokens::GOLD);
  set_label(_title, RECONNECTING_TITLE);
  if (seconds_left < 0) {
    _count->set_visible(false);
  } else {
    set_label(_count, QStringLiteral("Your seat is held for %1.").arg(clock(seconds_left)));
    _count->set_visible(true);
  }
  _block->set_visible(true);
  place_row();
}

void ConnectionBanner::show_opponent_away(const QString& player_name, double seconds_left) {
  set_mode(MODE_OPPONENT, UiTokens::PHASE_PREP_BORDER);
  // Both values go into one arg call, which fills the places in a single pass: a player name that
  // contains "%2" stays as it is.
  set_label(_title, QStringLiteral("%1 disconnected. They have %2 to return.")
                        .arg(BidiText::isolate(player_name), clock(seconds_left)));
  _count->set_visible(false);
  _block->set_visible(false);
  place_row();
}

void ConnectionBanner::hide_banner() {
  if (_mode == MODE_NONE && !isVisible()) return;
  _mode = MODE_NONE;
  set_visible(false);
  _block->set_visible(false);
}

// The mode is checked as well as visibility, because the opponent-away chip is visible too but
// lets input through.
bool ConnectionBanner::blocks_input() const { return isVisible() && _mode == MODE_RECONNECTING; }

// A negative scale is clamped to 0, which selects the full-width strip in place_row.
void ConnectionBanner::set_fit(double scale, const QRectF& area, double top) {
  _fit_scale = std::max(0.0, scale);
  _fit_area = area;
  _fit_top = top;
  place_row();
}

// For example 59.2 becomes 60 and reads "1:00", and 65 reads "1:05". Negative, infinite and NaN
// input all read "0:00".
QString ConnectionBanner::clock(double seconds) {
  // Rounded up, so the count never shows 0:00 while time is still left.
  const qint64 whole = std::isfinite(seconds) ? qint64(std::ceil(std::max(0.0, seconds))) : 0;
  return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The scale in use, which can be smaller than the one given to set_fit when the row had to shrink
// to the area's width.
double ConnectionBanner::shown_scale() const { return _row->scale_xy().x(); }

QRectF ConnectionBanner::chip_rect() const {
  if (!isVisible()) return {};
  return _chip->global_rect();
}

QString ConnectionBanner::title_text() const { return isVisible() ? _title->text() : QString(); }

QString ConnectionBanner::count_text() const { return isVisible() && _count->isVisible() ? _count->text() : QString(); }

void ConnectionBanner::resized_event() { place_row(); }

// Comparing the mode alone is enough to skip the restyle, because each caller passes one fixed
// edge colour per mode. Visibility is set before that early return, so a hidden banner shows again
// even when its mode did not change.
void ConnectionBanner::set_mode(const QString& mode, const QColor& edge) {
  set_visible(true);
  if (mode == _mode) return;
  _mode = mode;
  // A fresh copy each time: the shared style must keep its own edge.
  StyleBox style = UiTokens::subline_style();
  style.border_color = edge;
  _chip->set_style(style);
}

void ConnectionBanner::set_label(Label* label, const QString& text) {
  if (label->text() == text) return;
  label->set_text(text);
  place_row();
}

void ConnectionBanner::place_row() {
  // A resize that arrives before the constructor has made the row has nothing to place.
  if (!_row) return;
  if (_fit_scale <= 0) {
    _row->set_uniform_scale(1.0);
    _row->set_anchors(0, 0, 1, 0);
    _row->set_offsets(0, TOP, 0, TOP + _row->combined_minimum_size().height());
    return;
  }
  const QSizeF natural = _row->combined_minimum_size();
  double scale = _fit_scale;
  // Shrinks a row that would be wider than the area: 500 wide at scale 1.5 is 750, so in an area
  // of 600 the scale drops to 600 / 500 = 1.2. The check for a positive width keeps the division
  // valid.
  if (natural.width() * scale > _fit_area.width() && natural.width() > 0)
    scale = std::min(scale, _fit_area.width() / natural.width());
  _row->set_uniform_scale(scale);
  _row->set_anchors(0, 0, 0, 0);
  // The size stays unscaled, since the item's own scale is applied on top of it.
  _row->set_size(natural);
  // The area is in screen coordinates; the banner covers the screen.
  const QPointF origin = mapFromScene(QPointF(0, 0));
  _row->set_position(QPointF(_fit_area.center().x() - natural.width() * scale / 2.0, _fit_area.top() + _fit_top) +
                     origin);
}
