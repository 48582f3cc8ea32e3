#pragma once

#include <optional>

#include "net/NetKeys.h"
#include "net/NetRecordView.h"

// One entry of the player's own matches (`/api/games/mine`): a match under
// way ("active") or a lobby still waiting, with the opponent once one sits.
class OwnMatchView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;
  static inline const QString ACTIVE = QStringLiteral("active");
  static inline const QString ROUND = QStringLiteral("round");
  static inline const QString IS_BOT = QStringLiteral("is_bot");

  QString game_id() const { return text(NetKeys::GAME_ID); }
  QString status() const { return text(NetKeys::STATUS); }
  bool is_active() const { return status() == ACTIVE; }
  QString code() const { return text(NetKeys::CODE); }
  // No value when the round is missing, null or not a whole number.
  std::optional<qint64> round() const { return maybe_whole(ROUND); }
  // The round as the title's resume caption names it: the whole part of any
  // number; no value when it is missing, null or not a number.
  std::optional<qint64> round_part() const {
    const QVariant v = raw(ROUND);
    if (!Rec::is_number(v)) return std::nullopt;
    return Rec::whole_part(v);
  }
  QString phase() const { return text(NetKeys::PHASE); }
  QString team() const { return text(NetKeys::TEAM); }
  // Nobody has joined while `opponent` is missing or not a record.
  bool has_opponent() const { return Rec::is_map(raw(NetKeys::OPPONENT)); }
  QVariantMap opponent() const { return map(NetKeys::OPPONENT); }
  QString opponent_name() const { return Rec::text(opponent(), NetKeys::USERNAME); }
  QString opponent_avatar() const { return Rec::text(opponent(), NetKeys::AVATAR); }
  bool opponent_is_bot() const { return Rec::truth(opponent(), IS_BOT); }
};
