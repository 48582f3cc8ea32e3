#pragma once

#include "state/CellView.h"
#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// An entry of the round summary's `highlights`.
class HighlightView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  // "tower", "castle", "units" or another kind.
  QString kind() const { return text(MatchKeys::KIND); }
  QString title() const { return text(MatchKeys::TITLE); }
  QString detail() const { return text(MatchKeys::DETAIL); }
  QList<CellView> cells() const { return views<CellView>(MatchKeys::CELLS); }
  // The castle damage; no value when null or missing.
  std::optional<qint64> amount() const { return maybe_whole_part(MatchKeys::AMOUNT); }
};
