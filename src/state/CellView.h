#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// A cell named by a record {lane, column}: the entries of `legal_placements`,
// a log entry's `cells` and a highlight's `cells`.
class CellView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  // The tile, 0 to 10; -1 when missing or not a number.
  qint64 lane() const { return whole_part(MatchKeys::LANE, -1); }
  // The lane letter; "" for the castle row (null or empty).
  QString column() const { return text_form(MatchKeys::COLUMN); }

  // The entries of a list of cells that are records, in order.
  static QList<CellView> list_of(const QVariantList& cells) {
    QList<CellView> out;
    for (const QVariant& cell : cells)
      if (Rec::is_map(cell)) out.append(CellView(cell.toMap()));
    return out;
  }
};
