#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// An entry of a card's `legal_moves`: a cell the unit may move to now.
class MoveView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  qint64 lane() const { return whole_part(MatchKeys::LANE, -1); }
  QString column() const { return text_form(MatchKeys::COLUMN); }
  // What a watching enemy deals on entering the cell; 0 when none.
  qint64 overwatch_damage() const { return whole_part(MatchKeys::OVERWATCH_DAMAGE); }
  // The mover dies to that shot.
  bool defeated() const { return truth(MatchKeys::DEFEATED); }
};
