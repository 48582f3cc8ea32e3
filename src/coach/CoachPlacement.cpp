/*
 * Chooses where the coach's panel goes. `corners()` lists the candidate spots, `covered()` scores
 * one against the rects to avoid, and `place()` picks by that score. `_remembered` is an index
 * into the list, so the order of the spots has to stay the same between calls.
 */
#include "coach/CoachPlacement.h"

#include <algorithm>

namespace {

qreal overlap_area(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  if (both.width() <= 0 || both.height() <= 0) return 0;
  return both.width() * both.height();
}

QRectF grown(const QRectF& r, qreal by) { return r.adjusted(-by, -by, by, by); }

}  // namespace

QList<QRectF> CoachPlacement::corners(const QRectF& board_in, const QSizeF& panel, const QSizeF& coach) {
  // A board without area is replaced, so the spots never collapse.
  const QRectF board = board_in.width() > 0 && board_in.height() > 0 ? board_in : FALLBACK_BOARD;
  const qreal w = panel.width();
  const qreal h = panel.height();
  const qreal top = board.top() + INSET;
  const qreal bottom = board.bottom() - INSET - h;
  const qreal left = board.left() + CREST_ROOM;
  const qreal right = board.right() - AVATAR_ROOM - w;
  const qreal low_left = board.left() + OWN_AVATAR_ROOM;
  const qreal low_right = board.right() - INSET - w;
  const qreal centre = board.center().x() - w / 2;
  // The order is the preference: `place()` takes the first clear spot.
  const QList<QPointF> at{
      {left, top},
      {right, top},
      {low_right, bottom},
      {low_left, bottom},
      {centre, top},
      {centre, bottom},
      {(left + centre) / 2, top},
      {(right + centre) / 2, top},
      {(low_left + centre) / 2, bottom},
      {(low_right + centre) / 2, bottom},
      {coach.width() - INSET - w, coach.height() - INSET - h},
      {INSET, coach.height() - INSET - h},
  };
  QList<QRectF> spots;
  spots.reserve(at.size());
  for (const QPointF& p : at) spots << QRectF(p, panel);
  return spots;
}

qreal CoachPlacement::covered(const QRectF& spot, const QList<QRectF>& avoid, const QList<QRectF>& keep_clear) {
  // Both rects are grown, so a near miss also counts as cover. Overlapping rects are each counted
  // in full.
  const QRectF room = grown(spot, SPOT_GROW);
  qreal sum = 0;
  for (const QList<QRectF>* list : {&avoid, &keep_clear})
    for (const QRectF& r : *list) sum += overlap_area(room, grown(r, AVOID_GROW));
  return sum;
}

QPointF CoachPlacement::beside_position(const QRectF& beside, qreal width) {
  // Near the left edge the inset wins, even if the panel then overlaps `beside`.
  return {std::max(INSET, beside.left() - BESIDE_GAP - width), beside.top()};
}

std::optional<QPointF> CoachPlacement::place(const QList<QRectF>& spots, const QList<QRectF>& avoid,
                                             const QList<QRectF>& keep_clear) {
  if (spots.isEmpty()) return std::nullopt;
  // The last spot is kept while it is clear, so the panel does not jump to an earlier one.
  if (_remembered >= 0 && _remembered < spots.size() && covered(spots[_remembered], avoid, keep_clear) <= 0)
    return spots[_remembered].topLeft();
  int best = -1;
  qreal least = 0;
  for (int i = 0; i < spots.size(); ++i) {
    const qreal cover = covered(spots[i], avoid, keep_clear);
    if (cover <= 0) {
      best = i;
      break;
    }
    // Covers of 50, 20 and 20 pick the second spot, as a tie keeps the earlier one.
    if (best < 0 || cover < least) {
      best = i;
      least = cover;
    }
  }
  _remembered = best;
  return spots[best].topLeft();
}
