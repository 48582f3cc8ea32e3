/*
 * Each sync compares the reference ring's deadline with the pills that are open, closes those that
 * no longer match, and then opens a pill on the live rings if this deadline has not been warned
 * about yet. set_rings has to supply the reference first, since sync returns at once without one.
 * The previews pin values on the rings and reuse the same sync.
 */
#include "match/input/TimerWarnings.h"

void TimerWarnings::set_rings(TurnTimer* reference, const QList<TurnTimer*>& others) {
  _reference = reference;
  _others.clear();
  for (TurnTimer* ring : others)
    if (ring && ring != reference) _others << ring;
}

QList<TurnTimer*> TimerWarnings::rings() const {
  QList<TurnTimer*> out;
  if (!_reference) return out;
  out << _reference.data();
  // A QPointer turns null when its ring is destroyed, so dead rings drop out here and callers need
  // no null check.
  for (const QPointer<TurnTimer>& ring : _others)
    if (ring) out << ring.data();
  return out;
}

void TimerWarnings::sync(const MatchStateView& state, const QString& viewer_team, bool live) {
  if (!_reference) return;
  const QList<TurnTimer*> all = rings();
  const QString key = _reference->timers.is_empty() ? QString() : _reference->deadline();
  // With no timer running the key is empty, which makes this false and closes any open pill below.
  const bool viewers = (live || _previewing) && !key.isEmpty() && TurnTimer::is_viewers(state, viewer_team);
  for (TurnTimer* ring : all)
    if (ring->warning_open() && (!viewers || ring->warning_key() != key)) ring->close_warning();
  // Once per deadline: a warning closed with its button does not come back.
  if (!viewers || key == _warned || !_reference->warning()) return;
  _warned = key;
  const double span = _reference->warn_seconds();
  const QString words = TurnTimer::warning_text(_reference->kind(), span);
  _texts << words;
  for (TurnTimer* ring : all) ring->open_warning(ring->compact ? TurnTimer::short_warning_text(span) : words, key);
}

void TimerWarnings::preview(double seconds, double reveal, const MatchStateView& state, const QString& viewer_team) {
  _previewing = true;
  // The time is pinned before sync, which decides by it; the reveal has to wait until sync has
  // settled which pills are open.
  for (TurnTimer* ring : rings()) ring->pinned_left = seconds;
  sync(state, viewer_team, false);
  for (TurnTimer* ring : rings()) ring->pinned_reveal = ring->warning_open() ? reveal : -1;
}

void TimerWarnings::preview_dismissed() {
  for (TurnTimer* ring : rings()) {
    ring->dismiss_warning();
    ring->pinned_reveal = 0;
  }
}
