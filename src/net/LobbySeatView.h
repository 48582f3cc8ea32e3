#pragma once

#include "net/NetKeys.h"
#include "net/NetRecordView.h"

// One seat of a lobby record (`host` or `guest`): who sits there, whether
// that player pressed Ready, and what the lobby screen shows of them.
class LobbySeatView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;

  QString player_id() const { return id_text(NetKeys::PLAYER_ID); }
  // Only a JSON true counts as ready.
  bool ready() const { return truth(NetKeys::READY); }
  QString username() const { return text(NetKeys::USERNAME); }
  bool is_host() const { return truth(NetKeys::IS_HOST); }
  // Only a JSON false counts as away, so a server that leaves the key out
  // never shows a seat as gone.
  bool connected() const { return truth(NetKeys::CONNECTED, true); }
  QString avatar() const { return text(NetKeys::AVATAR); }
  QString frame() const { return text(NetKeys::FRAME); }
  QString banner() const { return text(NetKeys::BANNER); }
  qint64 wins() const { return whole(NetKeys::WINS); }
  qint64 losses() const { return whole(NetKeys::LOSSES); }
};
