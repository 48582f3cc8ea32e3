/*
 * Decides whether a new match state is animated on the board and holds screen refreshes back while
 * a fall or a flight plays. consider_motion() compares the state's picture with the last one,
 * starts the animations and opens a hold if one takes time; gate_refresh() then refuses refreshes
 * and notes that one is owed. A hold ends by its timer or finish_fall(), which emit released(), or
 * is cut by a newer state when it covers only a flight.
 */
#include "match/phase/MotionHolds.h"

#include <QKeyEvent>

#include <algorithm>

#include "core/Timer.h"
#include "foundation/uikit/Durations.h"
#include "foundation/uikit/UiTokens.h"
#include "match/phase/PhaseHost.h"
#include "state/MatchStateView.h"

MotionHolds::MotionHolds(PhaseHost* host, QObject* parent) : QObject(parent), _host(host) {}

MotionHolds::~MotionHolds() = default;

double MotionHolds::hold_seconds() const {
  return (_fall_hold && _hold_timer && _hold_timer->is_active()) ? _hold_timer->wait_time() : 0.0;
}

// True lets the refresh run. However many are refused during a hold, they leave a single pending
// flag, so one refresh is owed at the end.
bool MotionHolds::gate_refresh(const MatchStateView& state) {
  if (!_fall_hold) return true;
  if (_flight_hold && flight_snapshot_newer(state)) {
    cut_flight_hold();
    return true;
  }
  _fall_refresh_pending = true;
  return false;
}

// Newer means a different motion key, phase or picture; a state equal in all three is a repeat and
// must not cut the flight.
bool MotionHolds::flight_snapshot_newer(const MatchStateView& state) const {
  if (!_board) return false;
  if (!_flight_held) return true;
  if (_host->motion_key() != _flight_held->key) return true;
  if (state.phase() != _flight_held->phase) return true;
  return !(_board->motion_picture(state) == _flight_held->picture);
}

void MotionHolds::cut_flight_hold() {
  _fall_hold = false;
  // Raising the serial makes a timeout from the old hold harmless. released() is not emitted, as
  // the refresh that caused the cut goes ahead itself.
  ++_fall_serial;
  _flight_hold = false;
  _flight_held.reset();
  _fall_refresh_pending = false;
  if (_hold_timer) _hold_timer->stop();
  if (_board) _board->cut_motion();
}

void MotionHolds::consider_motion(const MatchStateView& state) {
  if (!_board || !_board->offers_motion()) return;
  const QString phase = state.phase();
  const QString key = _host->motion_key();
  const MotionPicture picture = _board->motion_picture(state);
  const bool same_join = key == _motion_key;
  const bool had_any = _motion_picture.has_value();
  const MotionPicture previous = _motion_picture.value_or(MotionPicture());
  // Stored even when nothing gets animated, so the next state is compared with this one and not
  // with an older picture.
  _motion_key = key;
  _motion_picture = picture;

  const bool revealing = reveal_playing();
  const bool had_picture = same_join && had_any;
  const bool animate =
      had_picture && phase != MatchStateView::REVEAL && phase != MatchStateView::ROUND_END && !revealing;
  double blast_delay = -1;
  QStringList flights;
  if (!same_join || !had_any || !_board->motion_same(previous, picture)) {
    _board->cut_motion();
    const int since = previous.log_size;
    if (animate) {
      const MotionChanges changes = _board->motion_changes(previous, picture);
      const QList<MotionBeat> beats = _board->story_beats(state, since);
      if (_board->play_motion(changes, _host->viewer_team(), beats)) {
        ++_motion_started;
        emit motion_began();
        // Falls wait for the end of the story beats; -1 stays when no motion was started.
        blast_delay = _board->motion_beats_end();
      }
    } else if (had_picture && phase == MatchStateView::ROUND_END && !revealing) {
      flights = _board->flight_cards(previous, picture, state, since);
    }
  }

  double hold = 0;
  bool fell = false;
  if (_board->offers_settle()) {
    _board->settle_village(animate, blast_delay);
    if (!same_join) _board->forget_falls();
    // Unlike animate, this allows round end, so structures can still fall there.
    const bool fall_animate = had_picture && phase != MatchStateView::REVEAL && !revealing;
    hold = _board->settle_structures(fall_animate, blast_delay);
    fell = hold > 0;
  }
  if (!flights.isEmpty() && _board->offers_flight()) {
    // A hold of 1.2 at scale 0.5 gives a start of 2.4; the floor keeps a scale of 0 from dividing
    // by zero.
    const double start = hold / std::max(UiTokens::anim_scale(), 0.0001);
    if (_board->play_flight(flights, _targets, start)) {
      ++_motion_started;
      emit motion_began();
      hold = std::max(hold, _board->motion_span_seconds());
    }
  }
  // Any fall makes the hold uncuttable, even with a flight in it.
  if (hold > 0) start_hold(hold, !fell, {key, picture, phase});
}

void MotionHolds::start_hold(double seconds, bool flight, const Held& held) {
  _fall_hold = true;
  const int serial = ++_fall_serial;
  _flight_hold = flight;
  _flight_held = held;
  _host->close_stack_inspector();
  if (!_hold_timer) _hold_timer = new Timer(this);
  _hold_timer->disconnect(this);
  connect(_hold_timer, &Timer::timeout, this, [this, serial] { end_hold(serial); });
  _hold_timer->start(std::min(seconds, Durations::FALL_HOLD_MAX));
}

void MotionHolds::end_hold(int serial) {
  if (serial != _fall_serial || !_fall_hold) return;
  _fall_hold = false;
  _flight_hold = false;
  _flight_held.reset();
  if (_hold_timer) _hold_timer->stop();
  // The hold is fully cleared before the signal, because a listener may refresh at once and open a
  // new one.
  const bool pending = _fall_refresh_pending;
  _fall_refresh_pending = false;
  emit released(pending);
}

// With no hold open the board is still settled, but end_hold() returns without a signal.
void MotionHolds::finish_fall() {
  if (_board && _board->offers_settle()) _board->settle_structures(false);
  if (_board && _board->motion_kinds().contains(QStringLiteral("flight"))) _board->cut_motion();
  end_hold(_fall_serial);
}

// Key, button and touch events are swallowed, except F1; moves and the wheel pass.
bool MotionHolds::fall_swallows(const QEvent* event) {
  if (!event) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: return static_cast<const QKeyEvent*>(event)->key() != Qt::Key_F1;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return true;
    default: return false;
  }
}
