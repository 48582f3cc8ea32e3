#include "state/LocalGameState.h"

#include <algorithm>

#include "core/Rec.h"
#include "state/GameStateFixture.h"

LocalGameState::LocalGameState(QObject* parent) : QObject(parent) {}

void LocalGameState::load_fixture(const QString& path) {
  _path = path;
  _state = GameStateFixture::load_file(path);
  _next_card = 1;
  ++_load_serial;
  emit changed();
}

void LocalGameState::reset() { load_fixture(_path); }

void LocalGameState::move_card(const QString& card_id, qint64 lane, const QString& column) {
  if (column.isEmpty()) return;
  const int index = index_of_card(card_id);
  if (index < 0) return;
  QVariantList cards = _state.value("cards").toList();
  QVariantMap card = cards[index].toMap();
  card["lane"] = lane;
  card["column"] = column;
  cards[index] = card;
  _state["cards"] = cards;
  emit changed();
}

void LocalGameState::place_from_hand(const QString& team, const QString& card_type, qint64 lane,
                                     const QString& column) {
  if (column.isEmpty()) return;
  if (Rec::is_map(_state.value("hands"))) {
    QVariantMap hands = _state.value("hands").toMap();
    // Only a face-up hand has counts to consult; a face-down one is just a size.
    if (Rec::is_map(hands.value(team))) {
      QVariantMap hand = hands.value(team).toMap();
      const qint64 count = GameStateFixture::whole_part(hand.value(card_type), 0);
      if (count <= 0) return;
      hand[card_type] = count - 1;
      hands[team] = hand;
      _state["hands"] = hands;
    }
  }
  shift_hand_size(team, -1);
  QVariantList cards = Rec::list(_state, "cards");
  cards.append(make_card(team, card_type, lane, column));
  _state["cards"] = cards;
  emit changed();
}

void LocalGameState::return_to_hand(const QString& team, const QString& card_id) {
  const int index = index_of_card(card_id);
  if (index < 0) return;
  QVariantList cards = _state.value("cards").toList();
  const QVariantMap card = cards[index].toMap();
  if (Rec::text(card, "team") != team) return;
  cards.removeAt(index);
  _state["cards"] = cards;
  const QString card_type = GameStateFixture::column_text(card.value("card_type"));
  if (!card_type.isEmpty() && Rec::is_map(_state.value("hands"))) {
    QVariantMap hands = _state.value("hands").toMap();
    if (Rec::is_map(hands.value(team))) {
      QVariantMap hand = hands.value(team).toMap();
      hand[card_type] = GameStateFixture::whole_part(hand.value(card_type), 0) + 1;
      hands[team] = hand;
      _state["hands"] = hands;
    }
  }
  shift_hand_size(team, 1);
  emit changed();
}

void LocalGameState::fill_cell(qint64 lane, const QString& column, qint64 count, const QString& team,
                               const QString& card_type) {
  if (column.isEmpty()) return;
  QVariantList cards = Rec::list(_state, "cards");
  for (qint64 i = 0; i < count; ++i) cards.append(make_card(team, card_type, lane, column));
  _state["cards"] = cards;
  emit changed();
}

QVariantMap LocalGameState::make_card(const QString& team, const QString& card_type, qint64 lane,
                                      const QString& column) {
  const QVariantMap stats = _stats_source ? _stats_source(card_type) : QVariantMap{};
  const qint64 defense = GameStateFixture::whole_part(stats.value("defense"), 0);
  QVariantMap card;
  card["id"] = QString("sandbox-%1").arg(_next_card++);
  card["card_type"] = card_type;
  card["stats"] = stats;
  card["team"] = team;
  card["lane"] = lane;
  card["column"] = column;
  card["current_health"] = defense;
  card["max_health"] = std::max<qint64>(defense, 1);
  card["has_attacked"] = false;
  card["has_moved"] = false;
  card["has_defended"] = false;
  card["is_revealed"] = true;
  card["defensive_stance"] = false;
  return card;
}

int LocalGameState::index_of_card(const QString& card_id) const {
  const QVariantList cards = Rec::list(_state, "cards");
  for (int i = 0; i < cards.size(); ++i) {
    if (!Rec::is_map(cards[i])) continue;
    if (GameStateFixture::column_text(cards[i].toMap().value("id")) == card_id) return i;
  }
  return -1;
}

void LocalGameState::shift_hand_size(const QString& team, qint64 delta) {
  if (!Rec::is_map(_state.value("hand_sizes"))) return;
  QVariantMap sizes = _state.value("hand_sizes").toMap();
  sizes[team] = std::max<qint64>(GameStateFixture::whole_part(sizes.value(team), 0) + delta, 0);
  _state["hand_sizes"] = sizes;
}
