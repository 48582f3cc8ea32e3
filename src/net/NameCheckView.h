#pragma once

#include "net/NetKeys.h"
#include "net/NetRecordView.h"

// The answer of a player-name check: the name it is about, whether it is
// free, and the server's reason when it is not.
class NameCheckView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;
  static inline const QString NAME = QStringLiteral("name");
  static inline const QString AVAILABLE = QStringLiteral("available");

  // Whether the answer names the text it checked; an answer that does not
  // is taken to be about the text shown.
  bool has_name() const { return has(NAME); }
  QString name() const { return text(NAME); }
  // Only a JSON true counts as free.
  bool available() const { return truth(AVAILABLE); }
  QString reason() const { return text(NetKeys::REASON); }
};
