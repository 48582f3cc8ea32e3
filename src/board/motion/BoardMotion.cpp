// The board's motion playback and card flights.
#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "board/motion/BoardMotionState.h"
#include "board/motion/UnitFx.h"
#include "core/Clock.h"
#include "foundation/uikit/UiTokens.h"

bool BoardView::play_motion(const QVariantMap& changes, const QString& viewer_team, const QVariantList& beats) {
  Q_UNUSED(changes);
  Q_UNUSED(viewer_team);
  Q_UNUSED(beats);
  cut_motion();
  return false;
}

void BoardView::cut_motion() {
  if (!_motion) return;
  const bool had = !_motion->items.isEmpty();
  _motion->items.clear();
  _motion->span = 0.0;
  _motion->beats.clear();
  _motion->ticks.clear();
  _motion->targets = nullptr;
  if (had) emit motion_finished();
}

bool BoardView::motion_active() const { return _motion && !_motion->items.isEmpty(); }
QStringList BoardView::motion_kinds() const { return {}; }
double BoardView::motion_beats_end() const { return -1.0; }
double BoardView::motion_span_seconds() const { return _motion ? _motion->span * _motion->scale : 0.0; }
QStringList BoardView::motion_numbers() const { return {}; }
QVariantList BoardView::motion_beats() const { return _motion ? _motion->beats : QVariantList(); }
QVariantMap BoardView::motion_ticks() const { return {}; }

void BoardView::pin_motion_clock(double seconds) {
  ensure_motion_layer();
  _motion->pin = seconds < 0 ? -1.0 : seconds;
  _step_motion();
}

bool BoardView::play_flight(const QStringList& card_ids, FlightTargets targets, double start) {
  Q_UNUSED(card_ids);
  Q_UNUSED(targets);
  Q_UNUSED(start);
  cut_motion();
  return false;
}

Control* BoardView::flight_layer() const { return _motion ? _motion->flight_fx.data() : nullptr; }
QVariantList BoardView::motion_flights() const { return {}; }
Control* BoardView::flight_host() const { return _motion ? _motion->flight_host.data() : nullptr; }

void BoardView::set_flight_host(Control* host) {
  if (!_motion) _motion = std::make_unique<MotionRun>();
  _motion->flight_host = host;
}

Control* BoardView::motion_layer() const { return _motion ? _motion->layer.data() : nullptr; }

void BoardView::ensure_motion_layer() {
  if (!_motion) _motion = std::make_unique<MotionRun>();
}

double BoardView::motion_clock() const {
  if (!_motion) return 0.0;
  if (_motion->pin >= 0) return _motion->pin;
  return (Clock::now() - _motion->started_ms) / 1000.0 / std::max(_motion->scale, 0.0001);
}

void BoardView::push_hidden() {
  for (BoardCell* cell : cells()) cell->set_motion_hidden(_motion_hidden);
}

void BoardView::_step_motion() {}
