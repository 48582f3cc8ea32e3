#pragma once

#include "net/NetKeys.h"
#include "net/NetRecordView.h"

// A rematch record: which players asked for another match and which left.
class RematchView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;

  QString game_id() const { return text(NetKeys::GAME_ID); }
  // 0 when absent: records are compared by version, and one without a
  // version counts as the first.
  qint64 state_version() const { return whole(NetKeys::STATE_VERSION); }
  // Player ids; entries that are not texts are skipped.
  QStringList requested() const { return text_list(NetKeys::REQUESTED); }
  QStringList left() const { return text_list(NetKeys::LEFT); }
};
