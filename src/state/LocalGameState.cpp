/*
 * Edits a match state held as nested Qt values. Each edit takes a list or map out of `_state`,
 * changes that copy, stores it back and emits `changed` once at the end, so a listener sees the
 * finished edit. Refusals return before the first write and leave the state as it was. Cards are
 * found through index_of_card and made through make_card, while the two hand edits adjust both the
 * counts by type and the hand sizes, where the state has them. A load replaces the whole state,
 * edits included.
 */
#include "state/LocalGameState.h"

#include <algorithm>

#include "core/Rec.h"
#include "state/CardCatalog.h"
#include "state/GameStateFixture.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"

LocalGameState::LocalGameState(QObject* parent) : QObject(parent) {}

void LocalGameState::load_fixture(const QString& path) {
  _path = path;
  _state = GameStateFixture::load_file(path, _decoded);
  // Numbering can restart because the cards made earlier went with the old state, so the next one
  // is sandbox-1 again. The serial goes up before the signal, so a listener that reads it sees the
  // new load.
  _next_card = 1;
  ++_load_serial;
  emit changed();
}

void LocalGameState::reset() { load_fixture(_path); }

void LocalGameState::move_card(const QString& card_id, qint64 lane, const QString& column) {
  if (column.isEmpty()) return;
  const int index = index_of_card(card_id);
  if (index < 0) return;
  QVariantList cards = Rec::list(_state, MatchKeys::CARDS);
  // toMap gives a copy: the card must go back into the list and the list into the state, or the
  // move is lost.
  QVariantMap card = cards[index].toMap();
  card[MatchKeys::LANE] = lane;
  card[MatchKeys::COLUMN] = column;
  cards[index] = card;
  _state[MatchKeys::CARDS] = cards;
  emit changed();
}

void LocalGameState::place_from_hand(const QString& team, const QString& card_type, qint64 lane,
                                     const QString& column) {
  if (column.isEmpty()) return;
  if (Rec::is_map(_state.value(MatchKeys::HANDS))) {
    QVariantMap hands = Rec::map(_state, MatchKeys::HANDS);
    // Only a face-up hand has counts to consult; a face-down one is just a size.
    if (Rec::is_map(hands.value(team))) {
      QVariantMap hand = hands.value(team).toMap();
      const qint64 count = Rec::whole_part(hand.value(card_type), 0);
      // Nothing has been written yet, so a type the hand lacks changes nothing. A count of 2
      // becomes 1; a count of 1 leaves the type in the hand with 0.
      if (count <= 0) return;
      hand[card_type] = count - 1;
      hands[team] = hand;
      _state[MatchKeys::HANDS] = hands;
    }
  }
  shift_hand_size(team, -1);
  QVariantList cards = Rec::list(_state, MatchKeys::CARDS);
  cards.append(make_card(team, card_type, lane, column));
  _state[MatchKeys::CARDS] = cards;
  emit changed();
}

void LocalGameState::return_to_hand(const QString& team, const QString& card_id) {
  const int index = index_of_card(card_id);
  if (index < 0) return;
  QVariantList cards = Rec::list(_state, MatchKeys::CARDS);
  const CardView card(cards[index]);
  if (card.team() != team) return;
  cards.removeAt(index);
  _state[MatchKeys::CARDS] = cards;
  const QString card_type = card.card_type();
  // A card without a type has no count to raise, but it still leaves the board and adds one to the
  // hand size.
  if (!card_type.isEmpty() && Rec::is_map(_state.value(MatchKeys::HANDS))) {
    QVariantMap hands = Rec::map(_state, MatchKeys::HANDS);
    if (Rec::is_map(hands.value(team))) {
      QVariantMap hand = hands.value(team).toMap();
      hand[card_type] = Rec::whole_part(hand.value(card_type), 0) + 1;
      hands[team] = hand;
      _state[MatchKeys::HANDS] = hands;
    }
  }
  shift_hand_size(team, 1);
  emit changed();
}

void LocalGameState::fill_cell(qint64 lane, const QString& column, qint64 count, const QString& team,
                               const QString& card_type) {
  if (column.isEmpty()) return;
  QVariantList cards = Rec::list(_state, MatchKeys::CARDS);
  // Hands are neither consulted nor reduced here. A count of 0 or less adds no card, yet `changed`
  // is still emitted.
  for (qint64 i = 0; i < count; ++i) cards.append(make_card(team, card_type, lane, column));
  _state[MatchKeys::CARDS] = cards;
  emit changed();
}

QVariantMap LocalGameState::make_card(const QString& team, const QString& card_type, qint64 lane,
                                      const QString& column) {
  // The catalogue's row is a value, so the card holds its own copy.
  const QVariantMap stats = CardCatalog::card_stats(card_type);
  const qint64 defense = Rec::whole_part(stats.value(MatchKeys::DEFENSE), 0);
  QVariantMap card;
  card[MatchKeys::ID] = QString("sandbox-%1").arg(_next_card++);
  card[MatchKeys::CARD_TYPE] = card_type;
  card[MatchKeys::STATS] = stats;
  card[MatchKeys::TEAM] = team;
  card[MatchKeys::LANE] = lane;
  card[MatchKeys::COLUMN] = column;
  card[MatchKeys::CURRENT_HEALTH] = defense;
  // The maximum stays at least 1: defense 3 gives health 3 of 3, defense 0 or missing gives 0 of
  // 1.
  card[MatchKeys::MAX_HEALTH] = std::max<qint64>(defense, 1);
  card[MatchKeys::HAS_ATTACKED] = false;
  card[MatchKeys::HAS_MOVED] = false;
  card[MatchKeys::HAS_DEFENDED] = false;
  card[MatchKeys::IS_REVEALED] = true;
  card[MatchKeys::DEFENSIVE_STANCE] = false;
  return card;
}

// The position counts entries that are not records too, so it fits the raw list the callers read
// again. With duplicate ids the first card wins.
int LocalGameState::index_of_card(const QString& card_id) const {
  const QVariantList cards = Rec::list(_state, MatchKeys::CARDS);
  for (int i = 0; i < cards.size(); ++i) {
    if (!Rec::is_map(cards[i])) continue;
    if (CardView(cards[i].toMap()).id() == card_id) return i;
  }
  return -1;
}

void LocalGameState::shift_hand_size(const QString& team, qint64 delta) {
  if (!Rec::is_map(_state.value(MatchKeys::HAND_SIZES))) return;
  QVariantMap sizes = Rec::map(_state, MatchKeys::HAND_SIZES);
  // A team without a size counts from 0, so +1 gives 1 and -1 stays at 0.
  sizes[team] = std::max<qint64>(Rec::whole_part(sizes.value(team), 0) + delta, 0);
  _state[MatchKeys::HAND_SIZES] = sizes;
}
