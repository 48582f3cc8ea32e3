/*
 * Forwards the motion, flight and reveal calls to the board if it still exists, and the settle
 * calls if that board is a terraced island. Otherwise each call does nothing or returns a neutral
 * value, so callers need not track the board's lifetime.
 */
#include "match/phase/BoardMotionLink.h"

#include "board/BoardTerracesView.h"
#include "state/CardView.h"

namespace {
// The cast gives null for a missing board as well as for another kind of board, so one test covers
// both.
BoardTerracesView* island(BoardView* board) { return qobject_cast<BoardTerracesView*>(board); }
}  // namespace

bool BoardMotionLink::play_motion(const MotionChanges& changes, const QString& viewer, const QList<MotionBeat>& beats) {
  return _board && _board->play_motion(changes, viewer, beats);
}

void BoardMotionLink::cut_motion() {
  if (_board) _board->cut_motion();
}

QStringList BoardMotionLink::motion_kinds() const { return _board ? _board->motion_kinds() : QStringList(); }

double BoardMotionLink::motion_span_seconds() const { return _board ? _board->motion_span_seconds() : 0.0; }

// The fallback is -1 here, not 0 as for the spans, so a missing board differs from beats that end
// at time 0.
double BoardMotionLink::motion_beats_end() const { return _board ? _board->motion_beats_end() : -1.0; }

bool BoardMotionLink::play_flight(const QStringList& card_ids, const FlightTargets& targets, double start) {
  return _board && _board->play_flight(card_ids, targets, start);
}

bool BoardMotionLink::offers_settle() const { return island(_board); }

double BoardMotionLink::settle_structures(bool animate, double after) {
  BoardTerracesView* view = island(_board);
  return view ? view->settle_structures(animate, after) : 0.0;
}

void BoardMotionLink::settle_village(bool animate, double after) {
  if (BoardTerracesView* view = island(_board)) view->settle_village(animate, after);
}

void BoardMotionLink::forget_falls() {
  if (BoardTerracesView* view = island(_board)) view->forget_falls();
}

// A negative seed becomes a large positive one instead of being sign-extended: -1 is passed on as
// 4294967295.
void BoardMotionLink::begin_reveal(const QList<CardView>& cards, const QSet<QString>& bluff_ids, int seed) {
  if (!_board) return;
  // The seed is the hash's 32 bits, taken as unsigned so both clients agree.
  _board->begin_reveal(cards, bluff_ids, qint64(quint32(seed)));
}

double BoardMotionLink::reveal_span() const { return _board ? _board->reveal_span() : 0.0; }

void BoardMotionLink::skip_reveal() {
  if (_board) _board->skip_reveal();
}

void BoardMotionLink::cancel_reveal() {
  if (_board) _board->cancel_reveal();
}
