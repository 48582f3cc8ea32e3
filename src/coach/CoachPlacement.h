#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the desktop lesson panel goes. Beside the round-end sheet when the
// match screen asks for that; otherwise at one of twelve spots around the
// board, the first that hides no target and no keep-clear area, or, when
// every spot hides something, the one that hides least (the earliest of
// equals). A spot that stays clear keeps the panel, so the panel does not
// hop to an earlier spot that has just cleared; `forget` makes the next
// placement choose again.
//
// Everything is in the coach's own coordinates; the pure parts are statics
// so they can be checked against the numbers of a layout on their own.
class CoachPlacement {
public:
  static constexpr qreal WIDTH = 392;
  static constexpr qreal INSET = 16;
  static constexpr qreal CREST_ROOM = 128;
  static constexpr qreal AVATAR_ROOM = 150;
  static constexpr qreal OWN_AVATAR_ROOM = 150;
  static constexpr qreal BESIDE_GAP = 20;
  // How far a spot and an avoided rectangle are grown before they are
  // compared, so the panel keeps a little air around what it avoids.
  static constexpr qreal SPOT_GROW = 8;
  static constexpr qreal AVOID_GROW = 5;
  static constexpr int SPOT_COUNT = 12;
  // The board's stand-in when its node is missing or hidden.
  static inline const QRectF FALLBACK_BOARD{24, 76, 1392, 560};

  // The twelve candidate spots for a panel of `panel` size in a coach of
  // `coach` size around `board` (the fallback when it has no area).
  static QList<QRectF> corners(const QRectF& board, const QSizeF& panel, const QSizeF& coach);
  // How much of what must stay visible a spot would hide: the summed areas
  // of the grown spot's overlaps with each grown rectangle of both lists.
  static qreal covered(const QRectF& spot, const QList<QRectF>& avoid, const QList<QRectF>& keep_clear);
  // The panel's top-left corner beside a sheet: to its left, tops aligned,
  // never nearer the coach's left edge than INSET.
  static QPointF beside_position(const QRectF& beside, qreal width = WIDTH);

  // The panel's top-left corner for this frame, or none when there are no
  // spots (the panel then stays where it is). Remembers the spot taken.
  std::optional<QPointF> place(const QList<QRectF>& spots, const QList<QRectF>& avoid, const QList<QRectF>& keep_clear);
  // The index of the remembered spot, -1 for none.
  int remembered() const { return _remembered; }
  void forget() { _remembered = -1; }

private:
  int _remembered = -1;
};
