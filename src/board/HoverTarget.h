#pragma once

#include <QMetaType>
#include <QString>

// What a control under the pointer names for the hover card: a unit on the
// board, a structure, a card type in a hand or the discard pile, or a card
// whose face the viewer cannot see. The hover card looks the rest up in the
// match state, so this carries only the names it needs for that.
struct HoverTarget {
  static inline const QString CARD = QStringLiteral("card");
  static inline const QString STRUCTURE = QStringLiteral("structure");
  static inline const QString HAND = QStringLiteral("hand");
  static inline const QString HIDDEN = QStringLiteral("hidden");

  // One of the kinds above; "" names nothing (any other kind shows nothing).
  QString kind{};
  // A card in play.
  QString card_id{};
  // A structure's key in the match state.
  QString target_id{};
  QString team{};
  // A card type in a hand or a discard row.
  QString card_type{};

  bool is_empty() const { return kind.isEmpty(); }
  bool operator==(const HoverTarget& other) const = default;

  static HoverTarget card(const QString& card_id, const QString& team) { return {CARD, card_id, {}, team, {}}; }
  static HoverTarget structure(const QString& key, const QString& team = {}) { return {STRUCTURE, {}, key, team, {}}; }
  static HoverTarget hand(const QString& team, const QString& card_type) { return {HAND, {}, {}, team, card_type}; }
  static HoverTarget hidden() { return {HIDDEN, {}, {}, {}, {}}; }
};

Q_DECLARE_METATYPE(HoverTarget)
