/*
 * Compares each new state's board picture with the last one, starts the matching motion, falls or
 * card flights, and holds screen refreshes back while falls or flights run. consider_motion starts
 * a hold, gate_refresh turns refreshes away during it and remembers that one was asked for, and
 * end_hold emits released with that memory. A serial number ties each timeout to the hold that
 * started it, so a late one cannot end a newer hold.
 */
#include "match/MotionHolds.h"

#include <QKeyEvent>

#include <algorithm>

#include "core/Rec.h"
#include "core/Timer.h"
#include "foundation/uikit/Durations.h"
#include "foundation/uikit/UiTokens.h"
#include "match/PhaseHost.h"
#include "state/MatchStateView.h"

namespace {
// KEY, PHASE and PICTURE label the record kept for a hold; LOG_SIZE is looked up in the board's
// own picture, where a missing value counts as 0.
const QString KEY = QStringLiteral("key");
const QString PICTURE = QStringLiteral("picture");
const QString PHASE = QStringLiteral("phase");
const QString LOG_SIZE = QStringLiteral("log_size");
}  // namespace

MotionHolds::MotionHolds(PhaseHost* host, QObject* parent) : QObject(parent), _host(host) {}

MotionHolds::~MotionHolds() = default;

double MotionHolds::hold_seconds() const {
  return (_fall_hold && _hold_timer && _hold_timer->is_active()) ? _hold_timer->wait_time() : 0.0;
}

bool MotionHolds::gate_refresh(const QVariantMap& state) {
  if (!_fall_hold) return true;
  // Only a hold without falling structures gives way to a newer snapshot; during a fall the
  // refresh waits for released.
  if (_flight_hold && flight_snapshot_newer(state)) {
    cut_flight_hold();
    return true;
  }
  _fall_refresh_pending = true;
  return false;
}

bool MotionHolds::flight_snapshot_newer(const QVariantMap& state) const {
  if (!_board) return false;
  if (_host->motion_key() != Rec::text(_flight_held, KEY)) return true;
  if (MatchStateView(state).phase() != Rec::text(_flight_held, PHASE)) return true;
  return _board->motion_picture(state) != Rec::map(_flight_held, PICTURE);
}

// Emits no released signal: gate_refresh lets the current refresh through right after, so a
// pending one has nothing left to deliver.
void MotionHolds::cut_flight_hold() {
  _fall_hold = false;
  ++_fall_serial;
  _flight_hold = false;
  _flight_held.clear();
  _fall_refresh_pending = false;
  if (_hold_timer) _hold_timer->stop();
  if (_board) _board->cut_motion();
}

void MotionHolds::consider_motion(const QVariantMap& state) {
  if (!_board || !_board->offers_motion()) return;
  const QString phase = MatchStateView(state).phase();
  const QString key = _host->motion_key();
  const QVariantMap picture = _board->motion_picture(state);
  const bool same_join = key == _motion_key;
  // The old picture is copied before the fields are overwritten, because every comparison below
  // needs both.
  const QVariantMap previous = _motion_picture;
  _motion_key = key;
  _motion_picture = picture;

  const bool revealing = reveal_playing();
  const bool had_picture = same_join && !previous.isEmpty();
  const bool animate =
      had_picture && phase != MatchStateView::REVEAL && phase != MatchStateView::ROUND_END && !revealing;
  double blast_delay = -1;
  QStringList flights;
  // A changed key or picture cuts the running motion; an unchanged picture leaves it playing and
  // blast_delay at -1.
  if (!same_join || !_board->motion_same(previous, picture)) {
    _board->cut_motion();
    const int since = Rec::whole(previous, LOG_SIZE, 0);
    if (animate) {
      const QVariantMap changes = _board->motion_changes(previous, picture);
      const QVariantList beats = _board->story_beats(state, since);
      if (_board->play_motion(changes, _host->viewer_team(), beats)) {
        ++_motion_started;
        emit motion_began();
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
    // Unlike animate, this stays true at round end, so structures can still fall there while the
    // village settles without animation.
    const bool fall_animate = had_picture && phase != MatchStateView::REVEAL && !revealing;
    hold = _board->settle_structures(fall_animate, blast_delay);
    fell = hold > 0;
  }
  if (!flights.isEmpty() && _board->offers_flight()) {
    // The hold is divided by the animation scale to get the flight's start: 1.2 seconds at scale
    // 0.5 gives 2.4. The floor of 0.0001 prevents division by zero.
    const double start = hold / std::max(UiTokens::anim_scale(), 0.0001);
    if (_board->play_flight(flights, _targets, start)) {
      ++_motion_started;
      emit motion_began();
      hold = std::max(hold, _board->motion_span_seconds());
    }
  }
  // With any fall in it the hold is not marked as a flight, so a newer snapshot cannot cut it
  // short.
  if (hold > 0) start_hold(hold, !fell, {{KEY, key}, {PICTURE, picture}, {PHASE, phase}});
}

void MotionHolds::start_hold(double seconds, bool flight, const QVariantMap& held) {
  _fall_hold = true;
  const int serial = ++_fall_serial;
  _flight_hold = flight;
  _flight_held = held;
  _host->close_stack_inspector();
  if (!_hold_timer) _hold_timer = new Timer(this);
  // The previous connection carries an old serial; dropping it keeps one timeout to one end_hold
  // call.
  _hold_timer->disconnect(this);
  connect(_hold_timer, &Timer::timeout, this, [this, serial] { end_hold(serial); });
  _hold_timer->start(std::min(seconds, Durations::FALL_HOLD_MAX));
}

void MotionHolds::end_hold(int serial) {
  if (serial != _fall_serial || !_fall_hold) return;
  // All hold state is cleared before the signal goes out, so a slot that refreshes at once passes
  // gate_refresh.
  _fall_hold = false;
  _flight_hold = false;
  _flight_held.clear();
  if (_hold_timer) _hold_timer->stop();
  const bool pending = _fall_refresh_pending;
  _fall_refresh_pending = false;
  emit released(pending);
}

void MotionHolds::finish_fall() {
  // Settles structures without animation and cuts a flight if one is playing, then ends the hold
  // with the current serial; without a hold, end_hold returns silently.
  if (_board && _board->offers_settle()) _board->settle_structures(false);
  if (_board && _board->motion_kinds().contains(QStringLiteral("flight"))) _board->cut_motion();
  end_hold(_fall_serial);
}

bool MotionHolds::fall_swallows(const QEvent* event) {
  if (!event) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // F1 still gets through during a fall; other keys, mouse buttons and touches are swallowed,
    // while moves and wheel events pass.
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
