#pragma once

#include "net/LobbySeatView.h"
#include "net/NetKeys.h"
#include "net/NetRecordView.h"

// One entry of the open-games list: the game, its mode and privacy, and the
// host's seat as the game card shows it.
class GameSummaryView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;
  static inline const QString PRIVATE = QStringLiteral("private");

  QString game_id() const { return text(NetKeys::GAME_ID); }
  QString code() const { return text(NetKeys::CODE); }
  QString mode() const { return text(NetKeys::MODE); }
  bool has_password() const { return truth(NetKeys::HAS_PASSWORD); }
  // Private when the mode says so or when it has a password, whatever its mode.
  bool is_private() const { return mode() == PRIVATE || has_password(); }
  // The game names its host only when `host` is a record.
  bool has_host() const { return Rec::is_map(raw(NetKeys::HOST)); }
  // An empty seat view when `host` is missing or not a record.
  LobbySeatView host() const { return LobbySeatView(raw(NetKeys::HOST)); }
};
