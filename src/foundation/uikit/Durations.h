#pragma once

// The lengths of time the interface shares, in seconds (double), the unit of
// Timer, Tween and UiTokens::anim_duration. A length lives here once it is
// named in more than one place or belongs with the others; a length private
// to one animation stays beside it. Animations are stretched by the player's
// animation speed where they are played (UiTokens::anim_duration); dwell and
// hold times are not animations and are never stretched.
//
//   Timer::after(this, Durations::QUIT_ACK, [this] { ... });
//   static constexpr int HOLD_MS = Durations::ms(Durations::LONG_PRESS);
class Durations {
public:
  Durations() = delete;

  // A length in whole milliseconds, for the clock's readings (Clock::now()).
  static constexpr int ms(double seconds) { return int(seconds * 1000 + 0.5); }

  // ---- Entrances ----------------------------------------------------------------
  // A ribbon's or a parchment header's unfurl.
  static constexpr double UNFURL = 0.32;

  // ---- How long a message stays ---------------------------------------------------
  static constexpr double RIBBON_DWELL = 1.5;
  static constexpr double TOAST_DWELL = 3.0;

  // ---- Pointer --------------------------------------------------------------------
  // The hover delays: the settings' default, and what holds without a settings store.
  static constexpr double HOVER_CHIP_DELAY = 0.25;
  static constexpr double HOVER_CARD_DELAY = 0.4;
  // A touch held this long is a long press.
  static constexpr double LONG_PRESS = 0.5;

  // ---- Match ------------------------------------------------------------------------
  // How long a quit that resigns waits for the server's acknowledgement
  // before it leaves anyway.
  static constexpr double QUIT_ACK = 2.0;
  // How long the round-end sheet counts down.
  static constexpr double ROUND_END = 5.0;
  // The longest the board's motion (a fall, a flight) holds the next state back.
  static constexpr double FALL_HOLD_MAX = 3.0;
};
