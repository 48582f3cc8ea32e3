#pragma once

#include <QPointF>
#include <cmath>

// The phone frame of the match screen ("MobileShell").
//
// The phone design is drawn on a mock-up 430 pixels high, and the frame is
// always 585 units high whatever the screen, so every phone length is given
// in mock px and turned into frame units here, by the one rule every phone
// view uses.
class MobileShell {
public:
  // Frame units per mock px.
  static constexpr double MOCK = 585.0 / 430.0;

  // A length in frame units (not rounded).
  static constexpr double mpx(double mock) { return mock * MOCK; }
  static QPointF mvec(const QPointF& mock) { return {mpx(mock.x()), mpx(mock.y())}; }
  // The base font size of a text drawn at that mock size, before the
  // player's text size is applied on top.
  static int font_base(double mock) { return static_cast<int>(std::lround(mpx(mock))); }
};
