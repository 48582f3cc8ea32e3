#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// What a drag on the match screen carries, and what a press on a piece asks
// its host to select: a unit on the board (its card id and team), a card type
// from a hand (its team and type), or a structure of a crowded cell (its key,
// for selection only; structures are never dragged). The engine carries it as
// an opaque value: `to_variant` hands it over and `of` reads it back, so a
// drag of anything else reads as the empty payload.
struct DragPayload {
  static inline const QString CARD = QStringLiteral("card");
  static inline const QString HAND = QStringLiteral("hand");
  static inline const QString STRUCTURE = QStringLiteral("structure");

  // One of the kinds above; "" is no payload.
  QString kind{};
  QString card_id{};
  QString team{};
  QString card_type{};
  // A structure's key in the match state.
  QString target_id{};

  bool is_empty() const { return kind.isEmpty(); }
  // The card's id, else the structure's key: what a selection names.
  QString occupant_id() const { return card_id.isEmpty() ? target_id : card_id; }
  bool operator==(const DragPayload& other) const = default;

  static DragPayload card(const QString& card_id, const QString& team) { return {CARD, card_id, team, {}, {}}; }
  static DragPayload hand(const QString& team, const QString& card_type) { return {HAND, {}, team, card_type, {}}; }
  static DragPayload structure(const QString& key, const QString& team) { return {STRUCTURE, {}, team, {}, key}; }

  // The value the engine carries; none for the empty payload, so no drag starts.
  QVariant to_variant() const;
  // The payload a carried value holds; the empty payload for any other value.
  static DragPayload of(const QVariant& carried);
};

Q_DECLARE_METATYPE(DragPayload)

inline QVariant DragPayload::to_variant() const { return is_empty() ? QVariant() : QVariant::fromValue(*this); }

inline DragPayload DragPayload::of(const QVariant& carried) {
  return carried.metaType() == QMetaType::fromType<DragPayload>() ? carried.value<DragPayload>() : DragPayload();
}
