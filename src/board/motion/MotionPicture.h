#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A match state reduced to what the motion animations compare: where each
// card stands and the health of every card, structure and card in the trash,
// with the log's length so the next state's new entries can be found. Two
// pictures of one join are compared to choose what to animate.
struct MotionPicture {
  struct Card {
    int lane = -1;
    QString column{};
    // No value when the state gives no whole health (such a card never shows a change).
    std::optional<int> health{};
    bool operator==(const Card& other) const = default;
  };

  // Card id → where it stands, for every card in play with an id.
  QMap<QString, Card> cards{};
  // The ids of `cards` in the order of the state's list (the map sorts its keys,
  // and the changes and the flights go card by card in the state's order).
  QStringList card_order{};
  // Structure key → health.
  QMap<QString, std::optional<int>> structures{};
  // Card id → health it left the board with.
  QMap<QString, std::optional<int>> trash{};
  // Entries in the log, of any kind: where the next state's new entries start.
  int log_size = 0;

  // The card ids in the state's order; a picture made by hand without an
  // order gives its map's.
  QStringList order() const { return card_order.isEmpty() ? cards.keys() : card_order; }
  // The same board: cards, structures and trash alike, whatever the log and the order.
  bool same_board(const MotionPicture& other) const {
    return cards == other.cards && structures == other.structures && trash == other.trash;
  }
  bool operator==(const MotionPicture& other) const = default;
};
