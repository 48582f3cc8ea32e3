#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "match/chrome/TurnTimer.h"

// Turns the server's running timer into one warning per deadline: when the
// viewer's own turn or preparation timer enters its warning window, every
// turn-timer ring of the screen slides out its pill with what will happen.
// A warning the player closed stays closed until the next deadline; the
// warning closes by itself when the timer stops being the viewer's.
//
// The first ring is the reference (the desktop top bar's, which exists in
// the phone layout too, hidden): its deadline and time left decide. The others
// (the phone top bar's compact ring) only show.
class TimerWarnings {
public:
  void set_rings(TurnTimer* reference, const QList<TurnTimer*>& others = {});
  QList<TurnTimer*> rings() const;

  // Every frame. `live`: a server runs the timer and will act when it runs
  // out. Without one (the offline sandbox) nothing readies the player or
  // skips their turn, so no warning says it will; previews still show one.
  void sync(const MatchStateView& state, const QString& viewer_team, bool live);

  // Previews: every ring's time left pinned to `seconds`, then each open
  // pill pinned to `reveal`; and a preview of the warning closed by its button.
  void preview(double seconds, double reveal, const MatchStateView& state, const QString& viewer_team);
  void preview_dismissed();

  QStringList texts() const { return _texts; }

private:
  QPointer<TurnTimer> _reference;
  QList<QPointer<TurnTimer>> _others;
  QString _warned;
  QStringList _texts;
  bool _previewing = false;
};
