#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "net/LobbyView.h"
#include "net/PlayerProfileView.h"
#include "net/RematchView.h"

// What the match screen needs of a live match: the seat it holds (game,
// team, join count), the server's latest match state, the opponent's
// presence and the time the server holds a lost seat, the match commands,
// and the few calls that start a live game from the developer bar or the
// command line. `GameClient` is the program's one implementation; the match
// screen holds and calls only this face, so it can be driven in-process
// without a server.
//
// Records come back as the net layer's views; the match state stays the
// record the server sent (the match layer reads it through its own views).
// Every change is announced by a signal, after which the screen reads again.
class LiveMatch : public QObject {
  Q_OBJECT
public:
  // How long the server holds a seat whose player is gone, when it says nothing.
  static constexpr double DEFAULT_GRACE_SECONDS = 90.0;

  using QObject::QObject;
  ~LiveMatch() override;

  // ---- The seat --------------------------------------------------------------
  virtual const QString& game_id() const = 0;
  // "blue" or "red" once seated; "" otherwise.
  virtual const QString& team() const = 0;
  virtual const QString& player_id() const = 0;
  // Joined to the match: actions may be sent.
  virtual bool is_joined() const = 0;
  // A lost connection is being restored.
  virtual bool reconnecting() const = 0;
  // The count of successful joins; a rejoin is a new join.
  virtual int join_serial() const = 0;
  // The last applied match state (empty before the first).
  virtual const QVariantMap& snapshot() const = 0;
  virtual LobbyView lobby_view() const = 0;
  virtual RematchView rematch_view() const = 0;
  // The opponent the join named (their name and cosmetics).
  virtual PlayerProfileView opponent_view() const = 0;

  // ---- Presence and the held seats ---------------------------------------------
  virtual QString opponent_team() const = 0;
  virtual bool opponent_away() const = 0;
  // Seconds until a gone seat's grace ends (never below 0); -1 when the seat
  // is connected, unknown or has no deadline.
  virtual double grace_left(const QString& seat_team) const = 0;
  // While reconnecting from a match: seconds until the server frees this
  // player's seat; -1 otherwise.
  virtual double own_grace_left() const = 0;

  // ---- Commands --------------------------------------------------------------
  // One match command, answered by action_acked. Dropped silently while
  // reconnecting; reported through action_failed when there is no match. A
  // command whose connection ended before its answer came is named by
  // actions_unconfirmed once the seat is taken again; it is never sent again
  // by itself.
  virtual void send_action(const QString& action_type, const QVariantMap& action_data = {}) = 0;
  // Leaves the live connection and forgets the game, quietly (no snapshot_changed).
  virtual void disconnect_live() = 0;
  virtual QCoro::Task<QVariantMap> request_rematch() = 0;
  virtual QCoro::Task<bool> leave() = 0;

  // ---- Starting a live game (developer bar, launch flags) ------------------------
  virtual void set_host(const QString& address) = 0;
  virtual void set_profile(const QString& name) = 0;
  // Ready by itself once seated in a lobby.
  virtual void set_auto_ready(bool on) = 0;
  virtual void use_token(const QString& value) = 0;
  virtual QCoro::Task<QVariantMap> create_lobby(QString mode = QStringLiteral("casual"), QString password = {},
                                                bool password_step = false, QString turn_timer = {}) = 0;
  virtual QCoro::Task<QVariantMap> join_lobby(QString code_or_id, QString password = {},
                                              bool password_step = false) = 0;
  virtual QCoro::Task<void> join_game(QString game_id) = 0;
  virtual QCoro::Task<void> host_game(bool wait_for_opponent = false) = 0;
  // Seats this player in an existing game and joins its room.
  virtual QCoro::Task<void> seat(QString game_id) = 0;

signals:
  void status_changed(const QString& text);
  void action_failed(const QString& message);
  void snapshot_changed();
  void joined();
  void lobby_changed();
  void rematch_changed();
  void action_acked(const QString& action_type, bool ok);
  void presence_changed();
  void reconnect_changed();
  void reconnect_failed(const QString& message);
  // After a rejoin: the commands (their action types, in the order they were
  // sent) whose connection ended before the server confirmed them. The server
  // may or may not have had them.
  void actions_unconfirmed(const QStringList& action_types);
};
