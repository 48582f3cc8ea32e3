#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// The running turn or preparation timer (`timers`).
class TimerView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  static inline const QString KIND_TURN = QStringLiteral("turn");
  static inline const QString KIND_PREP = QStringLiteral("prep");

  // "turn" (concerns `team`) or "prep" (every side not yet ready).
  QString kind() const { return text(MatchKeys::KIND); }
  // For a "turn" timer: whose turn.
  QString team() const { return text(MatchKeys::TEAM); }
  // Date-time text when it runs out; empty means no timer.
  QString deadline() const { return text(MatchKeys::DEADLINE); }
  // Date-time text from which the warning shows.
  QString warn_at() const { return text(MatchKeys::WARN_AT); }
  // The timer's full length in seconds; no value when missing or not a number.
  std::optional<double> seconds() const {
    if (!Rec::is_number(raw(MatchKeys::SECONDS))) return std::nullopt;
    return real(MatchKeys::SECONDS);
  }
  // A timer with an empty deadline is no timer, whatever its kind says.
  bool is_running() const { return !deadline().isEmpty(); }
};
