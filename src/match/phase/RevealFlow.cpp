/*
 * Carries a reveal from the board snapshot to the acknowledgement. sync_prep() keeps the latest
 * rows seen in preparation, and open() compares them with the reveal state and starts the board's
 * scene. on_reveal_finished(), reached from the board or through skip_scene(), then acknowledges
 * or hands over to a waiting battle ribbon. sync_prep() has to run before open() in a phase step,
 * since it sets the join serial that open() puts in its key.
 */
#include "match/phase/RevealFlow.h"

#include "core/Rec.h"
#include "engine/StableHash.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Durations.h"
#include "match/MatchSettings.h"
#include "match/phase/MotionBoard.h"
#include "match/phase/PhaseHost.h"
#include "match/phase/PhaseRibbons.h"
#include "match/phase/RevealCatcher.h"
#include "state/CardView.h"
#include "state/LogEntryView.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"

namespace {
QString round_text(const MatchStateView& state) { return Rec::text_form(state.round_number_value()); }
}  // namespace

RevealFlow::RevealFlow(PhaseHost* host, PhaseRibbons* ribbons, QString* ack_sent, QObject* parent)
    : QObject(parent), _host(host), _ribbons(ribbons), _ack_sent(ack_sent) {}

void RevealFlow::set_catcher(RevealCatcher* catcher) {
  _catcher = catcher;
  // The unique connection lets the same catcher be set twice without one press skipping twice.
  if (catcher) connect(catcher, &RevealCatcher::skip, this, &RevealFlow::skip_scene, Qt::UniqueConnection);
}

QList<CardView> RevealFlow::board_rows(const MatchStateView& state) {
  QList<CardView> rows;
  for (const CardView& card : state.cards()) {
    if (card.id().isEmpty()) continue;
    rows.append(CardView(QVariantMap{{MatchKeys::ID, card.id()},
                                     {MatchKeys::TEAM, card.team()},
                                     {MatchKeys::LANE, card.lane()},
                                     {MatchKeys::COLUMN, card.column()}}));
  }
  return rows;
}

QSet<QString> RevealFlow::vanished_ids(const QList<CardView>& prep_rows, const MatchStateView& reveal_state) {
  QSet<QString> present;
  // Both sides are compared by id alone: rows a, b, c before and a, c after give b. A card that
  // only changed lane does not count as vanished.
  for (const CardView& row : board_rows(reveal_state)) present.insert(row.id());
  QSet<QString> out;
  for (const CardView& row : prep_rows)
    if (!row.id().isEmpty() && !present.contains(row.id())) out.insert(row.id());
  return out;
}

int RevealFlow::seed_for(const QString& game_id, const QString& round) {
  return static_cast<int>(StableHash::of(QStringLiteral("%1:%2").arg(game_id).arg(round)));
}

QString RevealFlow::subline(const MatchStateView& state) {
  const QList<LogEntryView> entries = state.battle_logs();
  qsizetype marker = -1;
  // The loop runs to the end on purpose, so the last marker wins. With markers at entries 3 and
  // 20, only returns from entry 20 on are listed, which leaves out those of earlier rounds.
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const LogEntryView& entry = entries.at(i);
    if (entry.kind() == LogEntryView::KIND_PHASE && entry.text().contains(REVEAL_MARKER)) marker = i;
  }
  if (marker < 0) return {};
  QStringList lines;
  for (qsizetype i = marker; i < entries.size(); ++i) {
    const LogEntryView& entry = entries.at(i);
    if (entry.kind() == LogEntryView::KIND_RETURN && !entry.text().isEmpty()) lines.append(entry.text());
  }
  return lines.join(QLatin1Char('\n'));
}

void RevealFlow::sync_prep(const MatchStateView& state) {
  const int serial = _host->join_serial();
  if (serial != _prep_serial) {
    // An acknowledgement sent just before the socket died may never have
    // reached the server: a new join that still finds the reveal waiting
    // sends it again instead of leaving the match to the server's fallback.
    if (*_ack_sent == ACK_MEMORY) _ack_sent->clear();
    _prep_serial = serial;
    _have_prep = false;
    _prep_cards.clear();
    _reveal_key.clear();
    if (_ribbons) _ribbons->drop_waiting_battle();
    if (_playing) {
      // Cleared before the board is cancelled, so a finish signal raised by the cancel meets the
      // guard in on_reveal_finished() and sends nothing.
      _playing = false;
      set_chrome(false);
      if (_board) _board->cancel_reveal();
    }
  }
  if (state.phase() == MatchStateView::PREPARATION && _host->is_joined()) {
    // Each preparation step overwrites the snapshot, so the reveal is compared with the last board
    // seen before it.
    _prep_cards = board_rows(state);
    _have_prep = true;
  }
}

void RevealFlow::arm_replay(const MatchStateView& offline_state) {
  _prep_cards = board_rows(offline_state);
  _have_prep = true;
  // Taking the current serial keeps the next sync_prep() from treating the snapshot as left over
  // from another join and dropping it. The empty key lets open() run again for the same round.
  _prep_serial = _host->join_serial();
  _reveal_key.clear();
}

void RevealFlow::open(const MatchStateView& state) {
  // open() may be called at every phase step; the key makes it act once per join and round. Join 3
  // in round 2 gives "3:2", and a rejoin changes the first part.
  const QString key = QStringLiteral("%1:%2").arg(_prep_serial).arg(round_text(state));
  if (key == _reveal_key) return;
  _reveal_key = key;
  const bool can_play =
      !_host->setting(MatchSettings::SKIP_REVEAL, false).toBool() && _have_prep && _board && _board->offers_reveal();
  if (!can_play) {
    push_ribbon(state, Durations::RIBBON_DWELL);
    send_ack();
    return;
  }
  const int seed = _host->is_joined() ? seed_for(_host->game_id(), round_text(state)) : REVEAL_SANDBOX_SEED;
  _board->begin_reveal(_prep_cards, vanished_ids(_prep_cards, state), seed);
  // Must be set before push_ribbon(), which reads it to decide whether to remember the ribbon's
  // id.
  _playing = true;
  push_ribbon(state, _board->reveal_span());
  set_chrome(true);
}

void RevealFlow::push_ribbon(const MatchStateView& state, double dwell) {
  Notifications* layer = _host->layer();
  if (!layer) return;
  // Phase and reveal ribbons are both cleared first, so the new one does not queue behind an older
  // one.
  if (layer->current_tag() == PhaseRibbons::TAG_PHASE) layer->dismiss(layer->current_id());
  layer->clear(PhaseRibbons::TAG_PHASE);
  if (layer->current_tag() == TAG_REVEAL) layer->dismiss(layer->current_id());
  layer->clear(TAG_REVEAL);
  const int id = layer->push_ribbon(QStringLiteral("Reveal"), {.color = Ribbon::TEAL,
                                                               .height = Ribbon::HEIGHT_RIBBON,
                                                               .dwell = dwell,
                                                               .subline = subline(state),
                                                               .tag = TAG_REVEAL});
  // Without a scene the id stays -1, so dismiss_ribbon() leaves the ribbon to run out its own
  // dwell time.
  _ribbon_id = _playing ? id : -1;
}

void RevealFlow::dismiss_ribbon() {
  Notifications* layer = _host->layer();
  if (_ribbon_id >= 0 && layer) layer->dismiss(_ribbon_id);
  _ribbon_id = -1;
}

void RevealFlow::on_intro_finished() { dismiss_ribbon(); }

void RevealFlow::on_reveal_finished() {
  if (!_playing) return;
  // Dropping the flag first makes the ending run once, even when a skip and the board both report
  // it.
  _playing = false;
  set_chrome(false);
  dismiss_ribbon();
  // The phase is read afresh because the server may have moved on during the scene. Only a match
  // still in the reveal is acknowledged; in battle a waiting ribbon is released instead.
  const MatchStateView state = _host->shown_state();
  const QString phase = state.phase();
  if (phase == MatchStateView::REVEAL) {
    if (_ribbons) _ribbons->drop_waiting_battle();
    send_ack();
  } else if (phase == MatchStateView::BATTLE && _ribbons && _ribbons->battle_waits()) {
    _ribbons->release_waiting_battle(state);
  } else if (_ribbons) {
    _ribbons->drop_waiting_battle();
  }
}

void RevealFlow::skip_scene() {
  if (!_playing) return;
  dismiss_ribbon();
  if (_board) _board->skip_reveal();
  // A board that reported nothing still ends the scene here.
  if (_playing) on_reveal_finished();
}

void RevealFlow::send_ack() {
  if (!_host->is_joined() || *_ack_sent == ACK_MEMORY) return;
  const MatchStateView state = _host->shown_state();
  if (state.phase() != MatchStateView::REVEAL) return;
  // A coach hold returns before the memory is written, so a later release_hold() can still send
  // the acknowledgement.
  if (!_hold_released && _host->coach_active() && _host->coach_holds_reveal(state)) return;
  *_ack_sent = ACK_MEMORY;
  ++_ack_count;
  _host->send_action(ACK_ACTION);
}

void RevealFlow::release_hold() {
  // Set before the call, as send_ack() would otherwise stop at the same hold again.
  _hold_released = true;
  send_ack();
}

void RevealFlow::set_chrome(bool on) {
  if (!_catcher) return;
  _catcher->set_enabled_chrome(on);
  // The catcher is already enabled here, which place_dims() requires before it places anything.
  if (on) {
    _host->close_stack_inspector();
    place_dims();
  }
}

void RevealFlow::place_dims() {
  if (_catcher && _catcher->enabled_chrome()) _catcher->place_dims(_host->reveal_dim_areas());
}

QList<QRectF> RevealFlow::dim_rects() const { return _catcher ? _catcher->dim_rects() : QList<QRectF>(); }
