/*
 * Plays the live match by setting fields and emitting signals directly, with no network. State
 * changes come before the signals, so a slot that reads back sees the new values. Held seats are
 * stored as absolute Clock times in milliseconds, with -1 for none, and turned into seconds when
 * asked. Requests are recorded and answered at once, except a leave told to wait.
 */
#include "support/FakeLiveMatch.h"

#include <cmath>

#include <qcoro/qcorosignal.h>

#include "core/Clock.h"

FakeLiveMatch::FakeLiveMatch(QObject* parent) : LiveMatch(parent) {}

void FakeLiveMatch::join_as(const QString& game, const QString& team, const QVariantMap& state) {
  _game_id = game;
  _team = team;
  _snapshot = state;
  _joined = true;
  _reconnecting = false;
  _own_deadline = -1;
  // Grows on each join and each restored seat, so a reader can tell a new join from another state
  // of the same one.
  ++_join_serial;
  emit snapshot_changed();
  emit joined();
}

void FakeLiveMatch::push(const QVariantMap& state) {
  _snapshot = state;
  emit snapshot_changed();
}

void FakeLiveMatch::lose_seat(double grace_seconds) {
  _joined = false;
  _reconnecting = true;
  // Seconds become whole milliseconds, rounded to the nearest: 1.5 adds 1500 to the current time.
  _own_deadline = Clock::now() + qint64(std::llround(grace_seconds * 1000.0));
  emit reconnect_changed();
}

void FakeLiveMatch::restore_seat() {
  _reconnecting = false;
  _own_deadline = -1;
  _joined = true;
  ++_join_serial;
  emit reconnect_changed();
  emit snapshot_changed();
  emit joined();
}

void FakeLiveMatch::opponent_leaves(double grace_seconds) {
  _opponent_deadline = Clock::now() + qint64(std::llround(grace_seconds * 1000.0));
  emit presence_changed();
}

void FakeLiveMatch::opponent_returns() {
  _opponent_deadline = -1;
  emit presence_changed();
}

void FakeLiveMatch::acknowledge(const QString& action_type, bool ok) { emit action_acked(action_type, ok); }

int FakeLiveMatch::sent_count(const QString& action_type) const {
  int count = 0;
  for (const Sent& one : sent) count += one.action_type == action_type;
  return count;
}

QStringList FakeLiveMatch::sent_types() const {
  QStringList out;
  for (const Sent& one : sent) out << one.action_type;
  return out;
}

QString FakeLiveMatch::opponent_team() const {
  if (_team.isEmpty()) return {};
  return _team == QLatin1String("blue") ? QStringLiteral("red") : QStringLiteral("blue");
}

// Keeps "no deadline" apart from "run out". A deadline of 12000 gives 2.5 at clock 9500 and 0 at
// 13000, while -1 stays -1.
double FakeLiveMatch::seconds_until(qint64 deadline_msec) {
  if (deadline_msec < 0) return -1.0;
  return std::max(0.0, double(deadline_msec - Clock::now()) / 1000.0);
}

double FakeLiveMatch::grace_left(const QString& seat_team) const {
  // Before a join _team is empty too, so an empty argument would otherwise match it.
  if (seat_team.isEmpty()) return -1.0;
  if (seat_team == _team) return _reconnecting ? seconds_until(_own_deadline) : -1.0;
  return seat_team == opponent_team() ? seconds_until(_opponent_deadline) : -1.0;
}

double FakeLiveMatch::own_grace_left() const { return _reconnecting ? seconds_until(_own_deadline) : -1.0; }

void FakeLiveMatch::send_action(const QString& action_type, const QVariantMap& action_data) {
  // Tested before _joined, because lose_seat clears that flag as well; in the other order a
  // dropped action would be reported as a failure.
  if (_reconnecting) return;
  if (!_joined) {
    emit action_failed(NOT_JOINED);
    return;
  }
  sent.append({action_type, action_data});
}

// Emits no signal, and keeps the join serial and the recorded calls, so a test can still count
// them afterwards.
void FakeLiveMatch::disconnect_live() {
  ++disconnects;
  _joined = false;
  _reconnecting = false;
  _game_id.clear();
  _team.clear();
  _snapshot.clear();
  _own_deadline = -1;
  _opponent_deadline = -1;
  opponent.clear();
  lobby.clear();
  rematch.clear();
}

QCoro::Task<QVariantMap> FakeLiveMatch::request_rematch() {
  ++rematch_requests;
  co_return rematch_answer;
}

QCoro::Task<bool> FakeLiveMatch::leave() {
  ++leaves;
  // Only an emission during the wait resumes this; one sent earlier is not remembered. The answer
  // is read after the wait, so a test may still change it meanwhile.
  if (leave_waits) co_await qCoro(this, &FakeLiveMatch::leave_finished);
  co_return leave_answer;
}

QCoro::Task<QVariantMap> FakeLiveMatch::create_lobby(QString mode, QString, bool, QString) {
  starts << QStringLiteral("create_lobby %1").arg(mode);
  co_return QVariantMap();
}

QCoro::Task<QVariantMap> FakeLiveMatch::join_lobby(QString code_or_id, QString, bool) {
  starts << QStringLiteral("join_lobby %1").arg(code_or_id);
  co_return QVariantMap();
}

QCoro::Task<void> FakeLiveMatch::join_game(QString game_id) {
  starts << QStringLiteral("join_game %1").arg(game_id);
  co_return;
}

QCoro::Task<void> FakeLiveMatch::host_game(bool wait_for_opponent) {
  starts << (wait_for_opponent ? QStringLiteral("host_game waiting") : QStringLiteral("host_game"));
  co_return;
}

QCoro::Task<void> FakeLiveMatch::seat(QString game_id) {
  starts << QStringLiteral("seat %1").arg(game_id);
  co_return;
}
