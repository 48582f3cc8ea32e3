#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

#include "state/LogEntryView.h"
#include "state/MatchStateView.h"

class Notifications;
class PhaseHost;

// Announces the server's story with ribbons at the end of every phase step:
// whose turn it is ("Your turn", "%s's turn"), that the battle or the
// preparation began (with the phase steps row), and once per join which side
// the player plays. The log's new entries are the trigger, so nothing already
// in the log when the screen (re)joins is announced twice.
//
//   ribbons->consider(state);        // last act of each phase step
class PhaseRibbons : public QObject {
  Q_OBJECT
public:
  static inline const QString TAG_TURN = QStringLiteral("turn");
  static inline const QString TAG_PHASE = QStringLiteral("phase");
  static inline const QString PREPARATION_BEGINS = QStringLiteral("Preparation phase begins");
  static inline const QString BATTLE_BEGINS = QStringLiteral("Battle phase begins");
  static inline const QString YOUR_TURN = QStringLiteral("Your turn");
  static inline const QString THEIR_TURN = QStringLiteral("%1's turn");
  static inline const QString SIDE_LINE = QStringLiteral("You play %1");

  explicit PhaseRibbons(PhaseHost* host, QObject* parent = nullptr);

  // Whether the reveal scene is playing (a battle ribbon then waits for it).
  void set_reveal_playing(std::function<bool()> playing) { _reveal_playing = std::move(playing); }

  void consider(const MatchStateView& state);
  void push_phase_ribbon(const MatchStateView& state, const QString& phase, const QString& starter = QString());
  void push_turn_ribbon(const MatchStateView& state, const QString& line);

  // The battle ribbon held back for the reveal scene.
  bool battle_waits() const { return _battle_after_reveal; }
  void drop_waiting_battle();
  // Pushes the held battle ribbon (the scene ended in battle).
  void release_waiting_battle(const MatchStateView& state);

  // Clears what would cover a sheet: queued turn, phase and reveal ribbons go,
  // and a showing ribbon or toast is dismissed, so the sheet shows at once.
  static void clear_cover(Notifications* layer);

  // ---- Static rules ----------------------------------------------------------
  static QList<LogEntryView> log_entries(const MatchStateView& state);
  static bool my_turn_started(const QList<LogEntryView>& entries, const QString& phase, const QString& turn,
                              const QString& viewer);
  static QString joined_turn_line(const QList<LogEntryView>& entries, const QString& turn);
  static QString battle_starter_line(const QList<LogEntryView>& entries);

signals:
  void attention_wanted();

private:
  QString side_line(const MatchStateView& state);
  // Takes down the turn ribbons, showing or queued, of a side whose turn is over.
  void drop_stale_turns(const QString& acting);
  bool reveal_playing() const { return _reveal_playing && _reveal_playing(); }

  PhaseHost* _host;
  std::function<bool()> _reveal_playing;
  bool _battle_ribbon = false;
  int _turn_watch = -1;
  int _seen_join = 0;
  int _log_seen = -1;
  QString _phase_seen;
  int _side_line_serial = -1;
  bool _battle_after_reveal = false;
  QString _battle_starter;
  // The turn ribbons pushed and not yet known gone: id to the acting side.
  QHash<int, QString> _turn_ribbons;
};
