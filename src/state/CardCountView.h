#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// One card type's count for a team (an entry of `card_counts`): how many were
// lost in the match, how many of those this round, and how many are left.
// Each reads 0 when missing or not a number.
class CardCountView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  qint64 lost() const { return whole_part(MatchKeys::LOST); }
  qint64 lost_round() const { return whole_part(MatchKeys::LOST_ROUND); }
  qint64 remaining() const { return whole_part(MatchKeys::REMAINING); }
};
