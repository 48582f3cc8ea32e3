/*
 * Compares the match log with what was seen before and pushes ribbons for the new entries.
 * consider() first takes down ribbons the new state has made stale, then either reads the whole
 * log as a starting point after a join or reads just the lines past _log_seen. A battle ribbon
 * that meets a playing reveal is stored until it is released or dropped. _turn_ribbons ties each
 * pushed turn ribbon to its side, so a later step can take it down.
 */
#include "match/phase/PhaseRibbons.h"

#include "core/BidiText.h"
#include "core/Rec.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Durations.h"
#include "foundation/uikit/UiTokens.h"
#include "match/phase/PhaseHost.h"
#include "match/phase/PhaseStepsRow.h"
#include "panels/PlayerBanner.h"
#include "state/LogEntryView.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

QString capitalised(const QString& team) { return team.isEmpty() ? team : team.left(1).toUpper() + team.mid(1); }

bool is_phase_entry(const LogEntryView& entry, const QString& text) {
  return entry.kind() == LogEntryView::KIND_PHASE && entry.text() == text;
}
}  // namespace

PhaseRibbons::PhaseRibbons(PhaseHost* host, QObject* parent) : QObject(parent), _host(host) {}

QList<LogEntryView> PhaseRibbons::log_entries(const MatchStateView& state) { return state.battle_logs(); }

// True when the viewer is the acting side in battle and the entries hold either the battle's start
// or a turn entry of that side. Callers pass only fresh entries, otherwise an old turn would count
// as a new one.
bool PhaseRibbons::my_turn_started(const QList<LogEntryView>& entries, const QString& phase, const QString& turn,
                                   const QString& viewer) {
  if (phase != MatchStateView::BATTLE || turn.isEmpty() || turn != viewer) return false;
  for (const LogEntryView& entry : entries) {
    if (is_phase_entry(entry, BATTLE_BEGINS)) return true;
    if (entry.kind() == LogEntryView::KIND_TURN && entry.team() == turn) return true;
  }
  return false;
}

// Returns empty when no battle has begun, BATTLE_BEGINS when the acting side has no turn entry
// since the latest beginning, else the text of its last one. With red acting, the entries battle
// begins, red A, blue B, red C give C; a further battle beginning resets the result to
// BATTLE_BEGINS.
QString PhaseRibbons::joined_turn_line(const QList<LogEntryView>& entries, const QString& turn) {
  QString line;
  bool open = false;
  for (const LogEntryView& entry : entries) {
    if (is_phase_entry(entry, BATTLE_BEGINS)) {
      line = BATTLE_BEGINS;
      open = true;
    } else if (open && entry.kind() == LogEntryView::KIND_TURN && !turn.isEmpty() && entry.team() == turn) {
      line = entry.text();
    }
  }
  return line;
}

// Finds the last phase entry that names a team after the latest battle beginning. Clearing the
// line at each beginning keeps an earlier battle's starter out of the result.
QString PhaseRibbons::battle_starter_line(const QList<LogEntryView>& entries) {
  QString line;
  bool open = false;
  for (const LogEntryView& entry : entries) {
    if (is_phase_entry(entry, BATTLE_BEGINS)) {
      line.clear();
      open = true;
    } else if (open && entry.kind() == LogEntryView::KIND_PHASE && Team::is_team(entry.team())) {
      line = entry.text();
    }
  }
  return line;
}

void PhaseRibbons::consider(const MatchStateView& state) {
  Notifications* layer = _host->layer();
  const MatchStateView& view = state;
  const QString phase = view.phase();
  const bool battle = phase == MatchStateView::BATTLE;
  // Runs once, on the first step after battle. A turn ribbon on screen is dismissed as well, but a
  // phase ribbon on screen may finish its dwell.
  if (_battle_ribbon && !battle && layer) {
    layer->clear(TAG_TURN);
    layer->clear(TAG_PHASE);
    if (layer->current_tag() == TAG_TURN) layer->dismiss(layer->current_id());
  }
  _battle_ribbon = battle;
  // Outside battle the acting side is empty, which matches no recorded side, so each tracked turn
  // ribbon counts as stale.
  drop_stale_turns(battle ? view.current_turn() : QString());

  const bool joined = _host->is_joined();
  const int watch = joined ? 1 : 0;
  const int serial = _host->join_serial();
  // _turn_watch starts at -1, so the first call takes this path; so does joining, going offline or
  // a new join serial. The -1 in _log_seen then forces the whole-log branch below.
  if (watch != _turn_watch || serial != _seen_join) {
    _turn_watch = watch;
    _seen_join = serial;
    _log_seen = -1;
  }

  // A long match's log has hundreds of lines and every refresh passes it:
  // the lines are counted, and only the ones not seen yet are read.
  const QVariantList raw = Rec::list(state.record(), MatchKeys::BATTLE_LOGS);
  int count = 0;
  for (const QVariant& line : raw)
    if (Rec::is_map(line)) ++count;
  const QString turn = view.current_turn();
  // A shrunken log, say 3 lines after 8 were seen, is another log, so it is treated like a fresh
  // join. The size stored here is later compared with the count of map lines, so battle_logs() and
  // that count must cover the same lines.
  if (_log_seen < 0 || count < _log_seen) {
    const QList<LogEntryView> entries = log_entries(state);
    _log_seen = int(entries.size());
    _phase_seen = phase;
    if (joined && battle) {
      const QString line = joined_turn_line(entries, turn);
      if (line == BATTLE_BEGINS)
        push_phase_ribbon(state, MatchStateView::BATTLE, battle_starter_line(entries));
      else if (!line.isEmpty())
        push_turn_ribbon(state, line);
    } else if (joined && phase == MatchStateView::PREPARATION) {
      push_phase_ribbon(state, MatchStateView::PREPARATION);
    }
    // Returning here keeps entries that predate the join from raising attention_wanted.
    return;
  }

  QList<LogEntryView> fresh;
  int seen = 0;
  for (const QVariant& line : raw) {
    if (!Rec::is_map(line)) continue;
    // With 5 lines seen and 8 counted, indexes 5, 6 and 7 are read. Lines that are not maps do not
    // advance the index, just as they were left out of the count.
    if (seen++ >= _log_seen) fresh.append(LogEntryView(line.toMap()));
  }
  _log_seen = count;
  // Preparation is noticed by the phase change even when no log entry reports it. _phase_seen must
  // still hold the previous phase here, so it is updated only after the loop.
  bool prep_entered = phase == MatchStateView::PREPARATION && _phase_seen != MatchStateView::PREPARATION;
  bool battle_entered = false;
  QStringList handovers;
  for (const LogEntryView& entry : fresh) {
    if (is_phase_entry(entry, PREPARATION_BEGINS))
      prep_entered = true;
    else if (is_phase_entry(entry, BATTLE_BEGINS))
      battle_entered = true;
    else if (battle && entry.kind() == LogEntryView::KIND_TURN && !turn.isEmpty() && entry.team() == turn)
      handovers.append(entry.text());
  }
  _phase_seen = phase;

  if (joined && my_turn_started(fresh, phase, turn, _host->viewer_team())) emit attention_wanted();
  // A handover to the acting side takes the place of the battle ribbon, even when the battle began
  // in the same batch.
  if (!handovers.isEmpty()) {
    for (const QString& line : handovers) push_turn_ribbon(state, line);
  } else if (battle_entered && battle) {
    const QString starter = battle_starter_line(fresh);
    if (reveal_playing()) {
      // Stores the starter too, because these entries will count as seen by the time the scene
      // ends.
      _battle_after_reveal = true;
      _battle_starter = starter;
    } else {
      push_phase_ribbon(state, MatchStateView::BATTLE, starter);
    }
  }
  if (prep_entered) push_phase_ribbon(state, MatchStateView::PREPARATION);
}

void PhaseRibbons::push_turn_ribbon(const MatchStateView& state, const QString& line) {
  Notifications* layer = _host->layer();
  const QString acting = state.current_turn();
  if (!layer || !Team::is_team(acting)) return;
  const QString title = acting == _host->viewer_team()
                            ? YOUR_TURN
                            : THEIR_TURN.arg(BidiText::isolate(PlayerBanner::name_of(state, acting)));
  layer->clear(TAG_TURN);
  const int id = layer->push_ribbon(title, {.color = acting == Team::RED ? Ribbon::RED : Ribbon::TEAL,
                                            .height = Ribbon::HEIGHT_RIBBON,
                                            .dwell = Durations::RIBBON_DWELL,
                                            .subline = line,
                                            .tag = TAG_TURN});
  _turn_ribbons.insert(id, acting);
}

void PhaseRibbons::drop_stale_turns(const QString& acting) {
  Notifications* layer = _host->layer();
  if (!layer) {
    _turn_ribbons.clear();
    return;
  }
  // This copy is taken before any dismissal, so a queued ribbon that moves on screen during the
  // loop still counts as alive.
  const QList<int> waiting = layer->waiting_ids();
  for (auto it = _turn_ribbons.begin(); it != _turn_ribbons.end();) {
    const int id = it.key();
    const bool alive = layer->current_id() == id || waiting.contains(id);
    // "Rook's turn" while the bar already says "Your turn" tells the player
    // the wrong thing: a ribbon of a turn that is over goes at once.
    if (alive && it.value() != acting) layer->dismiss(id);
    // Ids the layer no longer shows or queues are erased as well, which keeps the hash from
    // growing through the match.
    if (!alive || it.value() != acting)
      it = _turn_ribbons.erase(it);
    else
      ++it;
  }
}

void PhaseRibbons::push_phase_ribbon(const MatchStateView& state, const QString& phase, const QString& starter) {
  Notifications* layer = _host->layer();
  if (!layer) return;
  const MatchStateView& view = state;
  const bool battle = phase == MatchStateView::BATTLE;
  // A battle ribbon released after the battle has ended is discarded here.
  if (battle && view.phase() != MatchStateView::BATTLE) return;
  const qint64 round = Rec::is_whole(view.round_number_value()) ? view.round_number() : 1;
  QString chip_line = battle ? starter : QString();
  QColor chip_color(0, 0, 0, 0);
  if (!battle) {
    // side_line() uses up its one answer per join, so it is called only once the layer is known to
    // exist.
    const QString side = side_line(state);
    if (!side.isEmpty()) {
      chip_line = side;
      chip_color = _host->client_team() == Team::RED ? UiTokens::RED_TEXT : UiTokens::BLUE_TEXT;
    }
  }
  layer->clear(TAG_PHASE);
  layer->push_ribbon(battle ? QStringLiteral("Battle") : QStringLiteral("Preparation"),
                     {.color = Ribbon::TEAL,
                      .height = Ribbon::HEIGHT_RIBBON,
                      .dwell = Durations::RIBBON_DWELL,
                      .chip = new PhaseStepsRow(round, battle ? PhaseStepsRow::BATTLE : PhaseStepsRow::PREPARATION),
                      .tag = TAG_PHASE,
                      .chip_line = chip_line,
                      .chip_line_color = chip_color});
}

// The serial is recorded only when a line is returned. After a line for join 3, further calls give
// nothing until the serial changes, so a rejoin as 4 during round 1's preparation announces the
// side again.
QString PhaseRibbons::side_line(const MatchStateView& view) {
  const QString team = _host->client_team();
  const int serial = _host->join_serial();
  if (!_host->is_joined() || view.phase() != MatchStateView::PREPARATION || view.round_number() != 1 ||
      !Team::is_team(team) || serial == _side_line_serial)
    return {};
  _side_line_serial = serial;
  return SIDE_LINE.arg(capitalised(team));
}

void PhaseRibbons::clear_cover(Notifications* layer) {
  if (!layer) return;
  static const QStringList covers = {TAG_TURN, TAG_PHASE, QStringLiteral("reveal")};
  // Queues are emptied first, so no ribbon with these tags is left waiting to follow the one
  // dismissed below.
  for (const QString& tag : covers) layer->clear(tag);
  const QString shown = layer->current_tag();
  if (covers.contains(shown) || shown == QLatin1String("toast") || shown == QLatin1String("ribbon"))
    layer->dismiss(layer->current_id());
}

void PhaseRibbons::drop_waiting_battle() {
  _battle_after_reveal = false;
  _battle_starter.clear();
}

void PhaseRibbons::release_waiting_battle(const MatchStateView& state) {
  if (!_battle_after_reveal) return;
  // Copied first, because drop_waiting_battle() clears the stored text.
  const QString starter = _battle_starter;
  drop_waiting_battle();
  push_phase_ribbon(state, MatchStateView::BATTLE, starter);
}
