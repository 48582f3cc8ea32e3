/*
 * Draws a match countdown as a ring with the seconds in it, plus a warning pill that slides out
 * from behind it. bind_state stores the span up to the server's deadline and the local time it was
 * noted; the seconds left are worked out from these on each request, so no counter has to be kept.
 * On each frame step moves _opening towards _target, lays the pill out and lets the ring compare
 * its look with the last one painted. Opening and closing the pill set just the target, and the
 * slide follows from step. The ring and the pill are child items that read the timer's fields
 * while painting.
 */
#include "panels/TurnTimer.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "engine/Button.h"
#include "foundation/uikit/UiTokens.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// The log is created on the first call, not during static initialisation, when the things it needs
// may not exist yet.
const Log::Named& game_log() {
  static const Log::Named log = Log::named(QStringLiteral("game"));
  return log;
}

// A circle (or part of one) as a polyline of `segments` straight pieces,
// clockwise from `from` (radians, 0 at 3 o'clock).
QPainterPath arc_path(const QPointF& c, double r, double from, double span, int segments) {
  QPainterPath path;
  // One more point than pieces: 48 segments take 49 points, and on a full circle the last meets
  // the first. `segments` must be above 0, as it divides the span.
  for (int i = 0; i <= segments; ++i) {
    const double a = from + span * i / segments;
    const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  return path;
}

}  // namespace

// The ring, drawn over the pill's left end.
class TimerFace : public Control {
public:
  explicit TimerFace(TurnTimer* timer) : Control(timer), _timer(timer) {}

  // What the face shows, to the precision a player can see: the ring's end
  // to a quarter of a pixel, the halo's pulse in 64 steps.
  struct Look {
    // The defaults describe a face with no timer. _drawn starts out equal to them, so an idle face
    // asks for no repaint.
    bool empty = true;
    QSizeF size;
    double scale = 0;
    QRgb tint = 0, ink = 0;
    bool warning = false;
    // A halo of -1 means no pulse, because 0 is a real step: the faintest point of the wave.
    int halo = -1, arc = 0, segments = 0;
    QString number;
    bool operator==(const Look&) const = default;
  };

  Look look() const {
    Look l;
    l.empty = _timer->timers.is_empty();
    // The other fields stay at their defaults, so two looks without a timer are equal even if the
    // size or tint differs.
    if (l.empty) return l;
    l.size = size();
    l.scale = _timer->scale();
    l.tint = draw_tint().rgba();
    l.ink = _timer->ink().rgba();
    l.warning = _timer->warning();
    // The wave from 0 to 1 is rounded to 64 steps: its middle gives 32 and its peak 64. A pinned
    // time holds the peak, so the picture stays still.
    if (_timer->pulsing())
      l.halo = _timer->pinned_left >= 0
                   ? 64
                   : int(std::lround(
                         64 * (0.5 + 0.5 * std::sin(2.0 * M_PI * TurnTimer::PULSE_RATE * (Clock::now() / 1000.0)))));
    const double share = _timer->share();
    const double radius = std::min(l.size.width(), l.size.height()) / 2.0;
    // The arc's length in quarter pixels. With a radius of 20 and a share of 0.5 the arc is 62.8
    // pixels long, which is stored as 251.
    l.arc = int(std::lround(share * 2 * M_PI * radius * 4));
    // The same formula as in draw, so that a change in the number of pieces also counts as a new
    // look. A share of 0.5 gives 24 pieces and 0.05 gives the least, 4.
    l.segments = share > 0 ? std::max(4, int(48 * share)) : 0;
    l.number = _timer->label_text();
    return l;
  }

  // Called on every frame: the ring is stroked again only when what it shows
  // moved on, not 60 times a second for a count that changes once.
  void follow_clock() {
    if (look() != _drawn) update();
  }

  void draw(QPainter* painter) override {
    // Noted before the early returns. Otherwise a face that paints nothing would never match its
    // look and would ask for a repaint on each frame.
    _drawn = look();
    if (_timer->timers.is_empty()) return;
    const double rw = TurnTimer::RING_WIDTH * _timer->scale();
    // The stroke is centred on its path, so half its width comes off, and one pixel more for the
    // soft edge. A side of 40 with a ring of 4 gives 17, and the stroke ends at 19.
    const double radius = std::min(size().width(), size().height()) / 2.0 - rw / 2.0 - 1.0;
    if (radius <= 0) return;
    const QPointF c(size().width() / 2.0, size().height() / 2.0);
    const QColor ink = _timer->ink();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    if (_timer->pulsing()) {
      // The clock is in milliseconds, so dividing by 1000 makes PULSE_RATE cycles per second. The
      // wave must stay the same as in look(), which decides when this is painted again.
      const double p = _timer->pinned_left >= 0
                           ? 1.0
                           : 0.5 + 0.5 * std::sin(2.0 * M_PI * TurnTimer::PULSE_RATE * (Clock::now() / 1000.0));
      QColor halo = ink;
      // The opacity swings between 0.15 and 0.5, and below the radius grows by 1 to 3 pixels in
      // step with it.
      halo.setAlphaF(0.15 + 0.35 * p);
      painter->setBrush(tinted(halo));
      const double hr = radius + 1.0 + 2.0 * p;
      painter->drawEllipse(c, hr, hr);
    }
    painter->setBrush(tinted(UiTokens::BG_WELL));
    // The well reaches the ring's inner edge. It is painted after the halo and covers the halo's
    // middle.
    painter->drawEllipse(c, radius - rw / 2.0, radius - rw / 2.0);
    painter->setBrush(Qt::NoBrush);
    painter->strokePath(arc_path(c, radius, 0, 2 * M_PI, 48), QPen(tinted(UiTokens::LINE_PANEL), rw));
    const double share = _timer->share();
    if (share > 0) {
      const int segments = std::max(4, int(48 * share));
      // Starts at 12 o'clock, a quarter turn before angle 0. The flat cap ends the stroke exactly
      // at the share, where a round one would show more time than is left.
      painter->strokePath(arc_path(c, radius, -M_PI / 2.0, 2 * M_PI * share, segments),
                          QPen(tinted(ink), rw, Qt::SolidLine, Qt::FlatCap));
    }
    const QString number = _timer->label_text();
    if (!number.isEmpty()) {
      QFont font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
      font.setPixelSize(UiTokens::font_px(_timer->number_font));
      painter->setFont(font);
      painter->setPen(tinted(_timer->warning() ? UiTokens::RED_TEXT : UiTokens::TEXT));
      painter->drawText(QRectF(QPointF(0, 0), size()), Qt::AlignCenter, number);
    }
    painter->restore();
  }

private:
  // The timer is also the parent item, which deletes its children, so the pointer stays valid for
  // as long as the face can be painted.
  TurnTimer* _timer;
  Look _drawn;
};

// The warning pill: a capsule drawn from the ring's left edge over the full
// width, of which only the part slid out so far shows.
class TimerPill : public Control {
public:
  explicit TimerPill(TurnTimer* timer) : Control(timer), _timer(timer) {}

  // What the pill shows besides its size (a new size repaints it anyway).
  struct Look {
    QString text;
    double font_px = 0, full_width = 0, height = 0, side = 0;
    bool compact = false, hovered = false;
    QRgb tint = 0;
    bool operator==(const Look&) const = default;
  };

  Look look() const {
    // The shown width is left out of the look. It is the item's own size, so a slide alone does
    // not count as a change here.
    const TurnTimer::PillLayout l = _timer->pill_layout();
    return {_timer->_pill_text,
            l.font_px,
            l.full_width,
            l.height,
            _timer->side,
            _timer->compact,
            _timer->_close && _timer->_close->is_hovered(),
            draw_tint().rgba()};
  }

  // Called whenever the pill is laid out (every frame while it slides):
  // drawn again only when what it shows changed.
  void follow_layout() {
    if (look() != _drawn) update();
  }

  void draw(QPainter* painter) override {
    _drawn = look();
    const TurnTimer::PillLayout l = _timer->pill_layout();
    const double ox = -_timer->side / 2.0;  // the timer's x = 0 in the pill's own coordinates
    painter->save();
    // The item is as wide as the part slid out, while everything below is placed for the full
    // width. Clipping uncovers the capsule without moving its text.
    painter->setClipRect(rect());
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Drawn in by half the border, since the pen is centred on the outline and its outer half
    // would otherwise be clipped.
    const QRectF capsule(ox + UiTokens::BORDER / 2.0, UiTokens::BORDER / 2.0, l.full_width - UiTokens::BORDER,
                         l.height - UiTokens::BORDER);
    const double r = capsule.height() / 2.0;
    painter->setPen(QPen(tinted(UiTokens::RED), UiTokens::BORDER));
    painter->setBrush(tinted(UiTokens::BG_POPOVER));
    painter->drawRoundedRect(capsule, r, r);

    QFont font = UiTokens::body_font(UiTokens::FONT_BODY);
    font.setPixelSize(int(l.font_px));
    const QFontMetricsF fm(font);
    // The space after the text must be the same sum as in pill_layout; if the two differ, the text
    // loses its end or leaves a gap.
    const double tail =
        _timer->compact ? TurnTimer::PILL_PAD : TurnTimer::PILL_GAP + TurnTimer::CLOSE_SIDE + TurnTimer::PILL_PAD / 2.0;
    const double text_x = ox + _timer->side + TurnTimer::PILL_PAD;
    // Suppose a side of 40, a pad of 12, a text of 100 and a tail of 30: the full width is 182 and
    // the room is 100. Capped at 160, the room is 78 and the text's end is clipped.
    const double room = ox + l.full_width - tail - text_x;
    if (room > 0) {
      painter->save();
      painter->setClipRect(QRectF(text_x, 0, room, l.height), Qt::IntersectClip);
      painter->setFont(font);
      painter->setPen(tinted(UiTokens::TEXT));
      // Centres the span from ascent to descent. At height 30 with ascent 15 and descent 5 the
      // baseline is at 20, and the text runs from 5 to 25.
      const double baseline = l.height / 2.0 + (fm.ascent() - fm.descent()) / 2.0;
      painter->drawText(QPointF(text_x, baseline), _timer->_pill_text);
      painter->restore();
    }
    if (!_timer->compact && _timer->_close) {
      // The button is a child of the pill, so its rectangle is already in the pill's coordinates.
      // The button is flat and the pill paints the cross at its centre.
      const QPointF cc = _timer->_close->rect_in_parent().center();
      painter->setPen(QPen(tinted(_timer->_close->is_hovered() ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_DIM), 2,
                           Qt::SolidLine, Qt::RoundCap));
      painter->drawLine(cc + QPointF(-5.5, -5.5), cc + QPointF(5.5, 5.5));
      painter->drawLine(cc + QPointF(-5.5, 5.5), cc + QPointF(5.5, -5.5));
    }
    painter->restore();
  }

private:
  TurnTimer* _timer;
  Look _drawn;
};

TurnTimer::TurnTimer(QGraphicsItem* parent) : Control(parent), _color(UiTokens::GOLD) {
  setObjectName(QStringLiteral("TurnTimer"));
  set_mouse_filter(MOUSE_FILTER_PASS);
  set_tooltip_text(QStringLiteral("Turn timer"));
  set_custom_minimum_size(QSizeF(side, side));
  set_v_size_flags(SIZE_SHRINK_CENTER);

  _pill = new TimerPill(this);
  _pill->setObjectName(QStringLiteral("Pill"));
  _pill->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The close button sits at the full width's end, so it has to be clipped until the pill has slid
  // out that far.
  _pill->set_clip_contents(true);
  _pill->set_visible(false);

  _close = new Button(_pill);
  _close->setObjectName(QStringLiteral("Close"));
  _close->set_flat(true);
  _close->set_focus_mode(FOCUS_NONE);
  _close->set_tooltip_text(QStringLiteral("Hide"));
  _close->set_cursor_shape(Qt::PointingHandCursor);
  _close->set_custom_minimum_size(QSizeF(CLOSE_SIDE, CLOSE_SIDE));
  _close->set_size(QSizeF(CLOSE_SIDE, CLOSE_SIDE));
  connect(_close, &Button::pressed, this, &TurnTimer::dismiss_warning);
  // The cross's colour depends on the hover but is painted by the pill, so entering or leaving the
  // button has to repaint the pill.
  connect(_close, &Control::mouse_entered, _pill, [this] { _pill->update(); });
  connect(_close, &Control::mouse_exited, _pill, [this] { _pill->update(); });

  // Made after the pill: siblings stack in the order they are added, so the ring covers the place
  // the pill slides out from.
  _face = new TimerFace(this);
  _face->setObjectName(QStringLiteral("Face"));
  _face->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _face->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  // Hidden until bind_state finds a running timer. The frame signal stays connected meanwhile, and
  // step returns at once.
  set_visible(false);
  connect(&FrameClock::instance(), &FrameClock::frame, this, &TurnTimer::step);
}

void TurnTimer::forget() {
  timers = TimerView();
  // Clearing the key makes the next bind take a new anchor, even if it brings the same deadline
  // and server time.
  _anchor_key.clear();
  _anchor_ms = 0;
  _span_ms = 0;
  _warn_span_ms = 0;
  _target = 0;
  // The opening is reset together with the target because step does nothing on a hidden timer and
  // could not finish the slide.
  _opening = 0;
  _pill->set_visible(false);
  set_visible(false);
}

void TurnTimer::bind_state(const MatchStateView& view, const QString& viewer_team) {
  Q_UNUSED(viewer_team);
  const TimerView timer = view.timers();
  if (!timer.is_running()) {
    forget();
    return;
  }
  timers = timer;
  const QString server_time = view.server_time();
  // The key tells a new reading from a repeated bind of the same one. Setting the anchor again on
  // a repeat would restart the count: 10 seconds into a span of 30 it would jump from 20 back to
  // 30.
  const QString key = timer.deadline() + QLatin1Char('|') + server_time;
  if (key != _anchor_key) {
    _anchor_key = key;
    _anchor_ms = Clock::now();
    // Both ends of the span are server times, so a wrong clock on the player's machine does not
    // shift it. The local clock measures just the time passed since the anchor.
    _span_ms = span_msec(timer.deadline(), server_time);
    _warn_span_ms = span_msec(timer.deadline(), timer.warn_at());
    if (server_time.isEmpty() && !_warned_no_server_time) {
      // Without the server's own time the deadline cannot be measured
      // against anything we trust; the count shows 0 rather than a guess.
      _warned_no_server_time = true;
      game_log().debug(QStringLiteral("Timer without server time: its span counts as 0"),
                       {{QStringLiteral("event"), QStringLiteral("timer_without_server_time")},
                        {QStringLiteral("deadline"), timer.deadline()}});
    }
  }
  if (timer.kind() == TimerView::KIND_TURN)
    _color = timer.team() == Team::RED ? UiTokens::RED : UiTokens::BLUE;
  else
    _color = UiTokens::GOLD;
  set_tooltip_text(timer.kind() == TimerView::KIND_PREP ? QStringLiteral("Preparation timer")
                                                        : QStringLiteral("Turn timer"));
  set_visible(true);
  _face->update();
}

QString TurnTimer::kind() const { return timers.kind(); }

QString TurnTimer::deadline() const { return timers.deadline(); }

double TurnTimer::seconds_left() const {
  // -1 stands for no timer and 0 for a timer that has run out; label_text and warning rely on the
  // difference.
  if (timers.is_empty()) return -1;
  if (pinned_left >= 0) return pinned_left;
  // With a span of 30000, an anchor at 1000 and a clock at 13500, 17500 ms or 17.5 seconds are
  // left. Past the deadline the result stays at 0.
  const qint64 left = _span_ms - (Clock::now() - _anchor_ms);
  return std::max<qint64>(0, left) / 1000.0;
}

double TurnTimer::total_seconds() const {
  const std::optional<double> s = timers.seconds();
  // A missing or non-positive length falls back to the measured span, with a floor of 1 second so
  // that share() never divides by zero.
  if (s && *s > 0) return *s;
  return std::max(1.0, _span_ms / 1000.0);
}

bool TurnTimer::warning() const {
  const double left = seconds_left();
  // The lower bound is strict, so neither a timer that has run out (0) nor a missing one (-1)
  // counts as a warning.
  return left > 0 && left <= warn_seconds();
}

bool TurnTimer::pulsing() const {
  const double left = seconds_left();
  return left > 0 && left <= PULSE_SECONDS;
}

QString TurnTimer::label_text() const {
  const double left = seconds_left();
  if (left < 0) return {};
  // Rounds up, so 17.2 reads 18 and 0 appears only at the very end. The tiny subtraction keeps a
  // floating-point hair above 17 from reading 18.
  return QString::number(qint64(std::ceil(left - 1e-9)));
}

QColor TurnTimer::ink() const { return warning() ? UiTokens::RED : _color; }

double TurnTimer::share() const {
  if (timers.is_empty()) return 0;
  // 17.5 of 30 seconds gives 0.583. The clamp covers a span longer than the stated length, which
  // would draw more than a full ring.
  return std::clamp(seconds_left() / total_seconds(), 0.0, 1.0);
}

void TurnTimer::open_warning(const QString& text, const QString& key) {
  _pill_text = text;
  _pill_key = key;
  _target = 1;
  // Laid out at once so the new text is measured now. _opening keeps its value, so a pill that was
  // closing slides out again from where it is.
  layout_pill();
}

// Sends no signal, unlike dismiss_warning, so a holder can tell its own closing from a press on
// the button.
void TurnTimer::close_warning() { _target = 0; }

void TurnTimer::dismiss_warning() {
  // A pill that is closed or already closing ignores the press, so one warning is not reported as
  // dismissed twice.
  if (_target <= 0) return;
  _target = 0;
  emit warning_dismissed();
}

bool TurnTimer::is_viewers(const MatchStateView& state, const QString& viewer_team) {
  const TimerView timer = state.timers();
  if (timer.kind() == TimerView::KIND_TURN) return timer.team() == viewer_team;
  // Preparation runs for both teams at once, and it stops being the viewer's once that team is
  // listed as ready.
  if (timer.kind() == TimerView::KIND_PREP) return !state.ready_teams().contains(viewer_team);
  return false;
}

QString TurnTimer::warning_text(const QString& timer_kind, double seconds) {
  // Rounds to the nearest second, so 9.6 reads 10 and 9.4 reads 9, while the number in the ring
  // rounds up.
  const qint64 n = std::lround(seconds);
  if (timer_kind == TimerView::KIND_PREP)
    return QStringLiteral("%1 seconds left. You'll be readied with what you've placed.").arg(n);
  return QStringLiteral("%1 seconds left. Your turn will be skipped.").arg(n);
}

QString TurnTimer::short_warning_text(double seconds) { return QStringLiteral("%1 s left").arg(std::lround(seconds)); }

qint64 TurnTimer::span_msec(const QString& until, const QString& since) {
  if (until.isEmpty() || since.isEmpty()) return 0;
  const QDateTime a = QDateTime::fromString(until, Qt::ISODateWithMs);
  const QDateTime b = QDateTime::fromString(since, Qt::ISODateWithMs);
  // An unreadable time counts as a span of 0, as an empty one does. If `until` comes before
  // `since` the result is negative, and seconds_left raises it to 0.
  if (!a.isValid() || !b.isValid()) return 0;
  return a.toMSecsSinceEpoch() - b.toMSecsSinceEpoch();
}

int TurnTimer::pill_font_px() const { return int(pill_layout().font_px); }

TurnTimer::PillLayout TurnTimer::pill_layout() const {
  PillLayout l;
  const QFont& font = UiTokens::body_font(UiTokens::FONT_BODY);
  const double tail = compact ? PILL_PAD : PILL_GAP + CLOSE_SIDE + PILL_PAD / 2.0;
  int px = UiTokens::font_px(PILL_FONT);
  const int least = UiTokens::font_px(PILL_FONT_MIN);
  auto full_at = [&](int at) { return side + PILL_PAD + UiTokens::text_width(_pill_text, font, at) + tail; };
  // The font shrinks a pixel at a time until the text fits or the least size is reached. If it is
  // still too wide, the cap below cuts the width and the pill clips the text. A limit of 0 or less
  // means none.
  if (max_pill_width > 0)
    while (px > least && full_at(px) > max_pill_width) --px;
  l.font_px = px;
  l.text_width = UiTokens::text_width(_pill_text, font, px);
  l.full_width = full_at(px);
  if (max_pill_width > 0) l.full_width = std::min(l.full_width, max_pill_width);
  l.height = side - 2.0 * PILL_INSET * scale();
  const double opening = pill_reveal();
  // Measured from the timer's left edge, with the ring's middle as the closed position. A side of
  // 40, a full width of 182 and an opening of 0.5 give 20 + 162 * 0.5 = 101.
  l.shown_width = side / 2.0 + (l.full_width - side / 2.0) * opening;
  return l;
}

void TurnTimer::layout_pill() {
  set_custom_minimum_size(QSizeF(side, side));
  const PillLayout l = pill_layout();
  const double half = side / 2.0;
  const double y = (size().height() - l.height) / 2.0;
  // The item begins at the ring's middle, so half the side comes off the shown width: 101 becomes
  // 81, and a closed pill has no width.
  _pill->set_rect(QRectF(half, y, std::max(0.0, l.shown_width - half), l.height));
  _pill->set_visible(pill_reveal() > 0 && !_pill_text.isEmpty());
  _close->set_visible(!compact);
  // Placed by the full width and not the shown one, so the button stays put while the pill
  // uncovers it. Taking off `half` turns the timer's x into the pill's.
  _close->set_position(QPointF(l.full_width - PILL_PAD / 2.0 - CLOSE_SIDE - half, (l.height - CLOSE_SIDE) / 2.0));
  static_cast<TimerPill*>(_pill)->follow_layout();
}

void TurnTimer::step(double seconds) {
  if (!isVisible()) return;
  const double length = UiTokens::anim_duration(PILL_SECONDS);
  // The part of the slide made in this frame: 0.016 seconds of a 0.2 second slide is 0.08. A
  // duration of 0 gives 1, which finishes the slide in one step.
  const double move = length > 0 ? seconds / length : 1.0;
  if (_opening < _target)
    _opening = std::min(_target, _opening + move);
  else if (_opening > _target)
    _opening = std::max(_target, _opening - move);
  // Runs even when nothing slides, so a changed side, text or width limit shows by the next frame.
  // The pill is repainted only if its look differs.
  layout_pill();
  static_cast<TimerFace*>(_face)->follow_clock();
}

// An item counts as invisible while its parent is hidden, so a hidden timer gives an empty
// rectangle too.
QRectF TurnTimer::pill_rect() const { return _pill->isVisible() ? _pill->global_rect() : QRectF(); }
