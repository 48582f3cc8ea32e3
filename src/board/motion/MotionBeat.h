#pragma once

#include <QString>

// One blow the new log entries tell of, in the order they tell it: who
// struck (a card, or a structure by its key), whom, from and on which cell,
// for how much, and whether the target was destroyed by it.
struct MotionBeat {
  static inline const QString KIND_CARD = QStringLiteral("card");
  static inline const QString KIND_STRUCTURE = QStringLiteral("structure");

  // A cell as the log names it; tile -1 for an entry that names no cell.
  struct Cell {
    int lane = -1;
    QString column{};
    bool operator==(const Cell& other) const = default;
  };

  // The striking card's id; "" when a structure strikes.
  QString actor{};
  // The striking structure's key; "" when a card strikes or no structure stands there.
  QString actor_key{};
  Cell actor_cell{};
  // "blue" or "red" as the entry tells it; "" for none.
  QString actor_team{};
  // The card id, or the key of the structure on the target cell ("" when none stands there).
  QString target{};
  QString target_kind = KIND_CARD;
  Cell target_cell{};
  int amount = 0;
  bool destroyed = false;

  bool targets_card() const { return target_kind == KIND_CARD; }
  // A card that dies falls, which takes longer than a plain hit.
  bool kills_card() const { return destroyed && targets_card(); }
  bool operator==(const MotionBeat& other) const = default;
};
