// What there is to animate between two match states: each state reduced to a
// small picture, two pictures compared and turned into changes, and the new
// battle-log entries read as story beats. All pure functions of the records.
#include <algorithm>

#include "board/BoardView.h"
#include "state/CardView.h"
#include "state/LogEntryView.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"

namespace {

// A health shown as a change only when the record gives a whole number.
std::optional<int> health_of(const std::optional<qint64>& health) {
  return health ? std::optional<int>(int(*health)) : std::nullopt;
}

bool same_cell(const MotionPicture::Card& card, const MotionBeat::Cell& cell) {
  return card.lane == cell.lane && card.column == cell.column;
}

}  // namespace

// Negative for a loss: 20 before and 15 after gives -5. An unknown health on either side gives 0,
// which the callers take as no change.
int BoardView::_health_delta(const std::optional<int>& before, const std::optional<int>& after) {
  if (!before || !after) return 0;
  return *after - *before;
}

MotionBeat::Cell BoardView::_log_cell(const CellView& cell) { return {int(cell.lane()), cell.column()}; }

MotionPicture BoardView::motion_picture(const MatchStateView& state) {
  MotionPicture picture;
  for (const CardView& card : state.cards()) {
    // Pictures are compared by id, so a card without one could not be found again in the next
    // picture.
    if (card.id().isEmpty()) continue;
    // A repeated id takes the later record in the earlier one's place.
    if (!picture.cards.contains(card.id())) picture.card_order.append(card.id());
    picture.cards.insert(card.id(), {int(card.lane()), card.column(), health_of(card.current_health())});
  }
  const QMap<QString, StructureView> structures = state.structures();
  for (auto it = structures.cbegin(); it != structures.cend(); ++it)
    picture.structures.insert(it.key(), health_of(it->current_health()));
  for (const CardView& card : state.trash()) picture.trash.insert(card.id(), health_of(card.current_health()));
  picture.log_size = state.log_size();
  return picture;
}

bool BoardView::motion_same(const MotionPicture& a, const MotionPicture& b) { return a.same_board(b); }

// Walks the cards of the earlier picture, so a card that has just arrived gives no change. Card
// hits come first, then structures in key order. A card that is neither in play nor newly in the
// trash gives nothing here; flight_cards looks for those.
MotionChanges BoardView::motion_changes(const MotionPicture& before, const MotionPicture& after) {
  MotionChanges changes;
  for (const QString& id : before.order()) {
    const MotionPicture::Card was = before.cards.value(id);
    if (after.cards.contains(id)) {
      const MotionPicture::Card now = after.cards.value(id);
      // Not exclusive with the hit below: a card that moved and lost health is listed in both.
      if (was.lane != now.lane || was.column != now.column) changes.moved.append(id);
      const int delta = _health_delta(was.health, now.health);
      if (delta != 0) changes.hits.append({MotionChanges::KIND_CARD, id, delta});
    } else if (after.trash.contains(id) && !before.trash.contains(id)) {
      changes.gone.append(id);
      std::optional<int> left = after.trash.value(id);
      // Health below 0 in the trash is overkill; the dial never shows it.
      if (left) left = std::max(0, *left);
      // A card with 12 health that lies in the trash with -3 counts as left with 0, so the loss is
      // 12 and not 15. With an unknown health the card is still gone, but without a hit.
      const int loss = _health_delta(was.health, left);
      // Only a loss counts here; a trash record with more health than the card had in play must
      // not show as healing on a dying card.
      if (loss < 0) changes.hits.append({MotionChanges::KIND_CARD, id, loss});
    }
  }
  for (auto it = after.structures.cbegin(); it != after.structures.cend(); ++it) {
    // A structure found in only one of the pictures has nothing to be compared with.
    if (!before.structures.contains(it.key())) continue;
    const int delta = _health_delta(before.structures.value(it.key()), it.value());
    if (delta != 0) changes.hits.append({MotionChanges::KIND_STRUCTURE, it.key(), delta});
  }
  return changes;
}

bool BoardView::motion_is_empty(const MotionChanges& changes) { return changes.is_empty(); }

// Turns attack and counter entries into beats and lets a later "destroyed" entry mark the blow
// before it. With an attack on cell B, a destroyed entry for B marks that beat, while one for
// another cell is passed over. Entries of other kinds leave the current blow as it is.
QList<MotionBeat> BoardView::story_beats(const MatchStateView& state, int since) {
  QList<MotionBeat> beats;
  // Index of the latest blow, -1 for none. An index stays good when the list grows, where a
  // pointer to the beat might not.
  int current = -1;
  for (const LogEntryView& entry : state.battle_logs_from(since)) {
    const QList<CellView> cells = entry.cell_slots();
    const QString kind = entry.kind();
    if (kind == LogEntryView::KIND_ATTACK || kind == LogEntryView::KIND_COUNTER) {
      const QList<std::optional<QString>> ids = entry.card_id_slots();
      if (ids.size() < 2 || cells.size() < 2) {
        // An entry too short to read also forgets the blow before it, so that a destroyed entry
        // that follows is not credited to the wrong strike.
        current = -1;
        continue;
      }
      MotionBeat beat;
      beat.actor_cell = _log_cell(cells[0]);
      beat.target_cell = _log_cell(cells[1]);
      beat.actor = ids[0].value_or(QString());
      // An empty id slot means a structure struck; its key is looked up by cell in the state
      // given, as for a structure target below.
      if (!ids[0]) beat.actor_key = state.structure_key_at(beat.actor_cell.lane, beat.actor_cell.column);
      beat.actor_team = entry.team();
      const bool structure_target = !ids[1];
      beat.target = structure_target ? state.structure_key_at(beat.target_cell.lane, beat.target_cell.column) : *ids[1];
      beat.target_kind = structure_target ? MotionBeat::KIND_STRUCTURE : MotionBeat::KIND_CARD;
      beat.amount = int(entry.amount());
      beats.append(beat);
      current = int(beats.size()) - 1;
    } else if (kind == LogEntryView::KIND_DESTROYED) {
      if (current < 0 || cells.isEmpty()) continue;
      // The match is by cell alone, as the beat's target may be a card id or a structure key.
      if (_log_cell(cells[0]) != beats[current].target_cell) continue;
      beats[current].destroyed = true;
    }
  }
  return beats;
}

// Finds the cards that left play at a round's end without going to the trash: each stood on a cell
// the round-end entry names and is in neither part of the later picture. They come in the order of
// the entry's cells, and within a cell in the state's order.
QStringList BoardView::flight_cards(const MotionPicture& before, const MotionPicture& after,
                                    const MatchStateView& state, int since) {
  QStringList out;
  for (const LogEntryView& entry : state.battle_logs_from(since)) {
    if (entry.kind() != LogEntryView::KIND_ROUND_END) continue;
    for (const CellView& raw_cell : entry.cell_slots()) {
      const MotionBeat::Cell cell = _log_cell(raw_cell);
      for (const QString& id : before.order()) {
        // The first test keeps a card from flying twice when its cell is named more than once.
        if (out.contains(id) || after.cards.contains(id) || after.trash.contains(id)) continue;
        if (same_cell(before.cards.value(id), cell)) out.append(id);
      }
    }
  }
  return out;
}
