#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class Control;

// The match screen's work on every frame, in one fixed order whoever
// registers a step: the round-end countdown, closing the phone sheets that
// something blocks, placing the coach, the connection banner, the turn-timer
// warning, the reveal dims and the board grey. It runs on the shared frame
// clock while its screen is in a scene.
//
//   tick->set_step(FrameTick::ROUND_END, [this] { _round_end->tick(); });
//   tick->attach(screen);
class FrameTick : public QObject {
  Q_OBJECT
public:
  enum Step { ROUND_END, PHONE_SHEETS, COACH, CONNECTION_BANNER, TIMER_WARNING, REVEAL_DIMS, BOARD_GREY, STEP_COUNT };

  explicit FrameTick(QObject* parent = nullptr);

  void set_step(Step step, std::function<void()> fn);
  bool has_step(Step step) const { return bool(_steps[step]); }
  // Ticks every frame while `screen` is in a scene (and stops once it is gone).
  void attach(Control* screen);
  // One frame's work now.
  void run();
  qint64 runs() const { return _runs; }

private:
  std::array<std::function<void()>, STEP_COUNT> _steps{};
  QPointer<Control> _screen;
  qint64 _runs = 0;
  bool _attached = false;
};
