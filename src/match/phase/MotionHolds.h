#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "foundation/uikit/Durations.h"
#include "match/phase/MotionBoard.h"

class PhaseHost;
class QEvent;
class Timer;

// Decides, for every new state, what the board animates and how long the
// screen holds back the next state and the next phase step: moved units,
// hits and falls play as motion; structures that fall hold the screen until
// the blasts end (at most FALL_HOLD_MAX), and cards flying home at the end of a
// round hold it for their flight, a hold that a newer state may cut short.
//
//   holds->set_board(&board_link);
//   if (!holds->gate_refresh(state)) return;      // first step of the refresh
//   ... board->bind_state(state); holds->consider_motion(state);
//   connect(holds, &MotionHolds::released, screen, [](bool pending) { pending ? refresh() : phase_step(); });
class MotionHolds : public QObject {
  Q_OBJECT
public:
  MotionHolds(PhaseHost* host, QObject* parent = nullptr);
  ~MotionHolds() override;

  void set_board(MotionBoard* board) { _board = board; }
  // Where cards flying home land (the screen's hand, plates or drawer).
  void set_flight_target(MotionBoard::FlightTargets targets) { _targets = std::move(targets); }
  // Whether the reveal scene is playing (no motion animates meanwhile).
  void set_reveal_playing(std::function<bool()> playing) { _reveal_playing = std::move(playing); }

  // The refresh's hold gate: false while a hold keeps this state back (the
  // refresh is then marked pending); true when the refresh may go on, after
  // cutting a flight hold that this state has made stale.
  bool gate_refresh(const MatchStateView& state);
  // Run right after the board was bound to `state`.
  void consider_motion(const MatchStateView& state);

  bool fall_holding() const { return _fall_hold; }
  bool flight_holding() const { return _flight_hold; }
  bool refresh_pending() const { return _fall_refresh_pending; }
  int motion_started() const { return _motion_started; }
  // The timer length of the hold now on (0 when none).
  double hold_seconds() const;

  // Ends a running fall at once: ruins shown, flights cut, hold released.
  void finish_fall();
  // Key, mouse-button and touch input is swallowed during a hold, except F1
  // (the developer drawer); mouse motion is not.
  static bool fall_swallows(const QEvent* event);

  bool flight_snapshot_newer(const MatchStateView& state) const;
  void cut_flight_hold();

signals:
  // A hold ended by itself; `refresh_pending` says whether a state arrived
  // meanwhile (refresh) or not (run the held phase step).
  void released(bool refresh_pending);
  // A motion or flight started on the board (the phone drawer closes for it).
  void motion_began();

private:
  // What a flight hold was taken on: a state that differs in any of these is newer.
  struct Held {
    QString key;
    MotionPicture picture;
    QString phase;
  };
  void start_hold(double seconds, bool flight, const Held& held);
  void end_hold(int serial);
  bool reveal_playing() const { return _reveal_playing && _reveal_playing(); }

  PhaseHost* _host;
  MotionBoard* _board = nullptr;
  MotionBoard::FlightTargets _targets;
  std::function<bool()> _reveal_playing;

  QString _motion_key;
  // None until the first state of the screen.
  std::optional<MotionPicture> _motion_picture;
  int _motion_started = 0;
  bool _fall_hold = false;
  bool _fall_refresh_pending = false;
  int _fall_serial = 0;
  bool _flight_hold = false;
  std::optional<Held> _flight_held;
  QPointer<Timer> _hold_timer;
};
