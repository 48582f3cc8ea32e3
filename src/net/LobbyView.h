#pragma once

#include <optional>

#include "net/LobbySeatView.h"
#include "net/NetKeys.h"
#include "net/NetRecordView.h"

// A lobby record: the answer of hosting, joining, quick play and ready, and
// the `lobby_state` event.
class LobbyView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;

  static inline const QString WAITING = QStringLiteral("waiting");
  static inline const QString ACTIVE = QStringLiteral("active");
  static inline const QString TIMER_OFF = QStringLiteral("off");

  QString game_id() const { return text(NetKeys::GAME_ID); }
  // No value when the record carries none (or one that is not whole): such a
  // record is never compared by version.
  std::optional<qint64> state_version() const { return maybe_whole(NetKeys::STATE_VERSION); }
  QString status() const { return text(NetKeys::STATUS); }
  bool is_waiting() const { return status() == WAITING; }
  // The match has started.
  bool is_active() const { return status() == ACTIVE; }
  QString code() const { return text(NetKeys::CODE); }
  // The join code, or the game id when there is no code: how logs and the
  // status line name the lobby.
  QString name() const {
    const QString c = code();
    return c.isEmpty() ? game_id() : c;
  }
  QString mode() const { return text(NetKeys::MODE); }
  bool has_password() const { return truth(NetKeys::HAS_PASSWORD); }
  // The turn timer's setting: "off", "normal" or "relaxed"; "" when missing.
  QString turn_timer() const { return text(NetKeys::TURN_TIMER); }
  bool timer_off() const { return turn_timer() == TIMER_OFF; }
  // Whether the record says anything about the turn timer (older servers leave it out).
  bool has_turn_timer() const { return has(NetKeys::TURN_TIMER); }
  // The turn length in seconds; no value when missing, null or not a number.
  std::optional<double> turn_seconds() const {
    const QVariant v = raw(NetKeys::TURN_SECONDS);
    if (!Rec::is_number(v)) return std::nullopt;
    return Rec::real(v);
  }
  LobbySeatView host() const { return LobbySeatView(raw(NetKeys::HOST)); }
  LobbySeatView guest() const { return LobbySeatView(raw(NetKeys::GUEST)); }
  // A seat is taken only when its value is a record.
  bool has_host() const { return Rec::is_map(raw(NetKeys::HOST)); }
  bool has_guest() const { return Rec::is_map(raw(NetKeys::GUEST)); }
  // Quick play only: the server made a new game because none was open.
  bool hosted() const { return truth(NetKeys::HOSTED); }

  // The first seat, the host's tested first, that is a non-empty record held
  // by anyone but `player_id`; an empty view when there is none.
  LobbySeatView other_seat(const QString& player_id) const {
    for (const LobbySeatView& seat : {host(), guest()})
      if (!seat.is_empty() && seat.player_id() != player_id) return seat;
    return {};
  }

  // The seat held by `player_id`, the host's tested first; an empty view when
  // neither matches or the id is empty.
  LobbySeatView seat_of(const QString& player_id) const {
    if (player_id.isEmpty()) return {};
    for (const LobbySeatView& seat : {host(), guest()})
      if (!seat.is_empty() && seat.player_id() == player_id) return seat;
    return {};
  }
};
