#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "net/LiveMatch.h"

// An in-process live match for the match screen's tests: it serves the
// snapshot, seat and presence the test gives it, records the actions and
// requests the screen sends, and emits the live match's signals only on the
// test's word. The held seats count down on the shared Clock, as the real
// client's do, so a test on the manual clock sees the banner's seconds go.
//
//   FakeLiveMatch live;
//   main->client = &live;              // before the screen enters the tree
//   live.join_as("g1", "blue", state); // joined: snapshot_changed, joined
//   live.push(next);                   // a newer state: snapshot_changed
//   QCOMPARE(live.sent_count("end_turn"), 1);
//
// Like the real client it only sends while joined: while reconnecting an
// action is dropped, with no match it is reported as "Not joined".
class FakeLiveMatch : public LiveMatch {
  Q_OBJECT
public:
  struct Sent {
    QString action_type;
    QVariantMap action_data;
  };

  static inline const QString NOT_JOINED = QStringLiteral("Not joined");

  explicit FakeLiveMatch(QObject* parent = nullptr);

  // ---- On the test's word ------------------------------------------------------
  // Seated in `game` as `team` holding `state`, as a join's acknowledgement
  // would leave the client: a new join, snapshot_changed, then joined.
  void join_as(const QString& game, const QString& team, const QVariantMap& state);
  // A newer match state: snapshot_changed.
  void push(const QVariantMap& state);
  // The connection is lost; the server holds the seat for `grace_seconds`
  // (reconnect_changed). Back in it: a new join, reconnect_changed, joined.
  void lose_seat(double grace_seconds = DEFAULT_GRACE_SECONDS);
  void restore_seat();
  // The opponent's seat gone, held for `grace_seconds`, or back (presence_changed).
  void opponent_leaves(double grace_seconds = DEFAULT_GRACE_SECONDS);
  void opponent_returns();
  // The server's answer to an action (action_acked).
  void acknowledge(const QString& action_type, bool ok = true);
  // The records the screen reads after the matching signals; set them and emit.
  QVariantMap opponent;
  QVariantMap lobby;
  QVariantMap rematch;
  QString player = QStringLiteral("p-me");
  // What request_rematch and leave answer.
  QVariantMap rematch_answer;
  bool leave_answer = true;
  // While true a leave stays under way until `finish_leave`.
  bool leave_waits = false;
  void finish_leave() { emit leave_finished(); }

  // ---- What the screen did -------------------------------------------------------
  QList<Sent> sent;
  int sent_count(const QString& action_type) const;
  QStringList sent_types() const;
  int disconnects = 0;
  int rematch_requests = 0;
  int leaves = 0;
  // The developer bar's and the launch flags' settings and starts, in order
  // ("create_lobby casual", "join_lobby ABCD", "join_game g1", "host_game",
  // "seat g1").
  QString host;
  QString profile;
  QString token;
  bool auto_ready = false;
  QStringList starts;

  // ---- LiveMatch ---------------------------------------------------------------
  const QString& game_id() const override { return _game_id; }
  const QString& team() const override { return _team; }
  const QString& player_id() const override { return player; }
  bool is_joined() const override { return _joined; }
  bool reconnecting() const override { return _reconnecting; }
  int join_serial() const override { return _join_serial; }
  const QVariantMap& snapshot() const override { return _snapshot; }
  LobbyView lobby_view() const override { return LobbyView(lobby); }
  RematchView rematch_view() const override { return RematchView(rematch); }
  PlayerProfileView opponent_view() const override { return PlayerProfileView(opponent); }
  QString opponent_team() const override;
  bool opponent_away() const override { return _opponent_deadline >= 0; }
  double grace_left(const QString& seat_team) const override;
  double own_grace_left() const override;
  void send_action(const QString& action_type, const QVariantMap& action_data = {}) override;
  void disconnect_live() override;
  QCoro::Task<QVariantMap> request_rematch() override;
  QCoro::Task<bool> leave() override;
  void set_host(const QString& address) override { host = address; }
  void set_profile(const QString& name) override { profile = name; }
  void set_auto_ready(bool on) override { auto_ready = on; }
  void use_token(const QString& value) override { token = value; }
  QCoro::Task<QVariantMap> create_lobby(QString mode = QStringLiteral("casual"), QString password = {},
                                        bool password_step = false, QString turn_timer = {}) override;
  QCoro::Task<QVariantMap> join_lobby(QString code_or_id, QString password = {}, bool password_step = false) override;
  QCoro::Task<void> join_game(QString game_id) override;
  QCoro::Task<void> host_game(bool wait_for_opponent = false) override;
  QCoro::Task<void> seat(QString game_id) override;

signals:
  void leave_finished();

private:
  static double seconds_until(qint64 deadline_msec);

  QString _game_id;
  QString _team;
  QVariantMap _snapshot;
  bool _joined = false;
  bool _reconnecting = false;
  int _join_serial = 0;
  // Clock times at which the held seats are freed; -1 while connected.
  qint64 _own_deadline = -1;
  qint64 _opponent_deadline = -1;
};
