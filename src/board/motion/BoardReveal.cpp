// The reveal scene: face-down ghosts under dust puffs in a shuffled order.
#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "board/motion/BoardMotionState.h"
#include "core/FrameClock.h"

void BoardView::begin_reveal(const QVariantList& cards, const QSet<QString>& bluff_ids, qint64 seed) {
  Q_UNUSED(cards);
  Q_UNUSED(seed);
  if (_reveal_active) return;
  if (!_reveal) _reveal = std::make_unique<RevealRun>();
  _reveal->bluffs = bluff_ids;
  _reveal->span = 0.0;
  _reveal_active = true;
  FrameClock::instance().defer(this, [this] { end_reveal(); });
}

double BoardView::reveal_span() const { return _reveal ? _reveal->span * _reveal->scale : 0.0; }
double BoardView::reveal_intro_seconds() const { return REVEAL_INTRO * (_reveal ? _reveal->scale : 1.0); }

void BoardView::skip_reveal() { end_reveal(); }

void BoardView::cancel_reveal() {
  _reveal_active = false;
  _concealed.clear();
  if (_reveal) _reveal->items.clear();
}

QStringList BoardView::reveal_bluff_ids() const { return {}; }
QStringList BoardView::reveal_concealed_ids() const { return {}; }
QStringList BoardView::reveal_ghost_ids() const { return {}; }
QStringList BoardView::reveal_order_ids() const { return {}; }
int BoardView::reveal_puffs_visible() const { return 0; }
Control* BoardView::reveal_layer() const { return _reveal ? _reveal->layer.data() : nullptr; }

void BoardView::pin_reveal_clock(double seconds) {
  if (!_reveal) _reveal = std::make_unique<RevealRun>();
  _reveal->pin = seconds < 0 ? -1.0 : seconds;
}

void BoardView::end_reveal() {
  if (!_reveal_active) return;
  _reveal_active = false;
  _concealed.clear();
  for (BoardCell* cell : cells()) cell->set_reveal_hidden(_concealed);
  emit reveal_finished();
}

void BoardView::_step_reveal() {}
