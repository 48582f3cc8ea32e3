#pragma once

#include "state/HighlightView.h"
#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// What happened in the round that just ended (`round_summary`).
class RoundSummaryView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  // The round that ended as the summary gives it; no value when null or
  // missing (MatchStateView::summary_round falls back on the log).
  std::optional<qint64> round() const { return maybe_whole_part(MatchKeys::ROUND); }
  // The side that starts the next round: "blue" or "red"; anything else is none.
  QString starting_team() const { return team_text(MatchKeys::STARTING_TEAM); }
  QList<HighlightView> highlights() const { return views<HighlightView>(MatchKeys::HIGHLIGHTS); }
  // The viewer's coins after the round; no value (the line is hidden) when null or missing.
  std::optional<qint64> points() const { return maybe_whole_part(MatchKeys::POINTS); }
  // Coins lost to the cap; 0 when missing.
  qint64 lost_to_cap() const { return whole_part(MatchKeys::LOST_TO_CAP); }
};
