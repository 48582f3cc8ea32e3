#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// A card type's numbers (a card's `stats`, or a row of the catalogue): each is
// the whole-number part of any number, 0 when missing or not a number.
class CardStatsView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  qint64 attack() const { return whole_part(MatchKeys::ATTACK); }
  qint64 defense() const { return whole_part(MatchKeys::DEFENSE); }
  qint64 movement() const { return whole_part(MatchKeys::MOVEMENT); }
  qint64 range() const { return whole_part(MatchKeys::RANGE); }
  // The cost in coins.
  qint64 points() const { return whole_part(MatchKeys::POINTS); }
};
