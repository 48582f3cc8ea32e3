#pragma once

#include <QRectF>
#include <QString>
#include <QVariantMap>

#include "match/Main.h"
#include "match/MatchScene.h"
#include "match/StateSource.h"
#include "match/chrome/DebugBar.h"
#include "match/input/MatchInput.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/MotionHolds.h"
#include "match/phase/PhaseFlow.h"

// The one way tests reach what the match screen keeps for itself: the
// stacking order its build gave the layers, the music it asked for, the
// developer bar's status line, whether a fall hold keeps the picture, how
// often the connection banner's frame step ran, and where a card flying home
// lands. Everything else goes through the screen's own surface and nodes.
class MainTestAccess {
public:
  // For every drawn child: its name → {"index": position, "z": draw order}.
  static QVariantMap overlay_order(const Main& screen) { return screen._scene->overlay_order(); }
  static QString music_level(const Main& screen) { return screen.state_source()->music_level(); }
  static QString music_key(const Main& screen) { return screen.state_source()->music_key(); }
  static QString status_text(const Main& screen) {
    return screen.debug_bar() ? screen.debug_bar()->status() : QString();
  }
  // A fall hold is on: the refresh waits until the structures have fallen.
  static bool fall_holding(const Main& screen) {
    const MatchPhases* phases = screen.phases();
    return phases && phases->flow() && phases->flow()->holds()->fall_holding();
  }
  // How often the banner's step of the frame tick ran.
  static qint64 banner_syncs(const MatchInput& input) { return input._banner_syncs; }
  static QRectF flight_target(const MatchPhases& phases, const QString& team, const QString& card_type) {
    return phases.flight_target(team, card_type);
  }
};
