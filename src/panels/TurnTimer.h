#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include "engine/Control.h"
#include "state/MatchStateView.h"

class Button;

// The circular countdown of the server's running timer (the side to act in
// battle, or the preparation timer): a ring that empties clockwise with the
// time left and the whole seconds in its middle. Near the end it pulses; when
// the match screen opens a warning, a pill slides out of the ring to the right
// with a sentence and a close button.
//
//   timer->bind_state(state, viewer);          // on every refresh
//   timer->open_warning(TurnTimer::warning_text("turn", 10), "turn:blue");
//
// It never trusts the local wall clock: the span is the server's own distance
// from its snapshot time (`server_time`) to the deadline, counted down on the
// shared monotonic clock from the tick at which that pair was first seen. A
// rebind of the same snapshot keeps counting; a new snapshot re-anchors.
//
// Children: "Pill" (clipped, draws the pill), "Close" inside it (the close
// button) and "Face" over the whole timer (draws the ring).
class TurnTimer : public Control {
  Q_OBJECT
public:
  static constexpr double SIDE = 40.0;
  static constexpr double RING_WIDTH = 4.0;
  static constexpr double PULSE_SECONDS = 10.0;
  static constexpr double PULSE_RATE = 2.0;
  static constexpr int NUMBER_FONT = 15;
  static constexpr double PILL_INSET = 3.0;
  static constexpr double PILL_SECONDS = 0.28;
  static constexpr int PILL_FONT = 17;
  static constexpr int PILL_FONT_MIN = 13;
  static constexpr double PILL_PAD = 10.0;
  static constexpr double PILL_GAP = 8.0;
  static constexpr double CLOSE_SIDE = 26.0;

  explicit TurnTimer(QGraphicsItem* parent = nullptr);

  // The diameter; the ring width and the pill scale with side / SIDE.
  double side = SIDE;
  int number_font = NUMBER_FONT;
  // No close button, and the short warning text (the phone's top bar).
  bool compact = false;
  // The widest the pill may grow; 0 for no limit.
  double max_pill_width = 0;
  // The timer last bound; empty when none.
  TimerView timers;
  // Previews: a fixed time left and a fixed pill opening (-1: not pinned).
  double pinned_left = -1;
  double pinned_reveal = -1;

  void bind_state(const MatchStateView& state, const QString& viewer_team);

  QString kind() const;
  QString deadline() const;
  double seconds_left() const;
  double warn_seconds() const { return _warn_span_ms / 1000.0; }
  double total_seconds() const;
  bool warning() const;
  bool pulsing() const;
  QString label_text() const;
  QColor ring_color() const { return _color; }
  // The ink the ring and the arc are drawn in now.
  QColor ink() const;
  // The share of the ring still filled, 0 to 1.
  double share() const;

  void open_warning(const QString& text, const QString& key);
  void close_warning();
  void dismiss_warning();
  bool warning_open() const { return _target > 0; }
  QString warning_key() const { return _pill_key; }
  double pill_reveal() const { return pinned_reveal >= 0 ? pinned_reveal : _opening; }

  static bool is_viewers(const MatchStateView& state, const QString& viewer_team);
  static QString warning_text(const QString& timer_kind, double seconds);
  static QString short_warning_text(double seconds);
  // Milliseconds from `since` to `until` (ISO 8601 date-times); 0 when either is empty.
  static qint64 span_msec(const QString& until, const QString& since);

  // Inspection.
  QString warning_words() const { return _pill_text; }
  Button* close_button() const { return _close; }
  // The pill's rectangle on screen while it shows, else empty.
  QRectF pill_rect() const;
  // The pill font size in pixels for the present text and width limit.
  int pill_font_px() const;
  // Moves the pill by a frame of `seconds` and lays it out (the frame clock calls it).
  void step(double seconds);

  // Pill geometry in the timer's coordinates, for the present opening.
  struct PillLayout {
    double font_px = 0;
    double text_width = 0;
    double full_width = 0;
    double height = 0;
    double shown_width = 0;
  };
  PillLayout pill_layout() const;

signals:
  // The player closed the warning with the close button.
  void warning_dismissed();

private:
  friend class TimerFace;
  friend class TimerPill;
  void forget();
  void layout_pill();
  double scale() const { return side / SIDE; }

  QString _anchor_key;
  qint64 _anchor_ms = 0;
  qint64 _span_ms = 0;
  qint64 _warn_span_ms = 0;
  QColor _color;
  QString _pill_text;
  QString _pill_key;
  double _opening = 0;
  double _target = 0;
  bool _warned_no_server_time = false;

  Control* _pill = nullptr;
  Control* _face = nullptr;
  Button* _close = nullptr;
};
