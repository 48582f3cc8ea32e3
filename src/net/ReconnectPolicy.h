#pragma once

#include <QList>
#include <QObject>

class Timer;

// When to try getting back into a game after the live connection dropped, and
// when to give up: attempts on a back-off schedule, a give-up deadline tied to
// how long the server holds the seat, a pause switch for inspection, and a
// generation number so a timer of an older reconnect never acts.
//
// It makes no connection itself. Its owner opens one on `attempt_due`, tells it
// how each attempt ended, and gives up on `expired`. All time is the shared Clock.
class ReconnectPolicy : public QObject {
  Q_OBJECT
public:
  // Waits before the first, second and third attempt, then before every later one.
  static inline const QList<double> RECONNECT_DELAYS = {1.0, 2.0, 4.0};
  static constexpr double RECONNECT_EVERY_SECONDS = 5.0;
  // Time added to the seat's grace before giving up.
  static constexpr double RECONNECT_MARGIN_SECONDS = 15.0;
  // While paused, due attempts are checked again this often.
  static constexpr double PAUSED_CHECK_SECONDS = 0.25;

  explicit ReconnectPolicy(QObject* parent = nullptr);

  bool reconnecting() const { return _reconnecting; }
  int attempts() const { return _attempts; }
  bool lost_in_lobby() const { return _lobby; }
  // While set, due attempts wait (and the give-up deadline is not tested).
  bool paused = false;

  // A loss: in the lobby (no team), or in a match where the server holds this
  // seat until `own_grace_deadline` (monotonic ms). `grace_msec` is the grace
  // assumed for a lobby loss. Schedules the first attempt.
  void start(bool lobby, qint64 own_grace_deadline, qint64 grace_msec);
  // The attempt under way failed (before or after its namespace opened): the
  // next one is scheduled. Nothing happens while an attempt is already waiting.
  void attempt_failed();
  // The attempt's join went out: its answer is awaited no later than the
  // give-up deadline.
  void join_sent();
  // Ends the reconnect successfully.
  void succeed();
  // Ends it without success; true when a reconnect was running.
  bool stop();
  // Drops the pending wait and runs an attempt now (with its pause and
  // deadline tests).
  void attempt_now();

  // Seconds until the server frees this seat while reconnecting from a match,
  // never below 0; -1 when not reconnecting or the loss was in the lobby.
  double own_grace_left() const;

signals:
  // An attempt is due: open a new connection now.
  void attempt_due();
  // The give-up deadline passed before an attempt, or while a join was awaited.
  void expired();

private:
  void schedule();
  void run(int generation);
  void on_join_deadline();

  bool _reconnecting = false;
  int _attempts = 0;
  bool _lobby = false;
  int _generation = 0;
  int _timer_generation = 0;
  qint64 _deadline = 0;
  qint64 _own_grace_deadline = 0;
  Timer* _timer = nullptr;
  Timer* _join_timer = nullptr;
};
