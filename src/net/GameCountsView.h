#pragma once

#include "net/NetRecordView.h"

// The open-game counts the server gives beside a game list (or on their
// own): one whole number per mode, keyed by the mode's name.
class GameCountsView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;

  // The number of open games of `mode`; -1 when the record gives none
  // (missing, null or not a whole number), so the screen hides the figure.
  int open_count(const QString& mode) const {
    const std::optional<qint64> n = count(mode);
    return n ? int(*n) : -1;
  }
  // No value when the record gives none for `mode`.
  std::optional<qint64> count(const QString& mode) const { return maybe_whole(mode); }
};
