#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Small edits of a match state record, for tests that start from a packaged
// fixture and change one card of it.
namespace state_edits {

// The state with the fields of the card `id` set from `changes` (other cards
// and fields as they were; nothing changes when no card has that id).
inline QVariantMap with_card(const QVariantMap& state, const QString& id, const QVariantMap& changes) {
  QVariantMap out = state;
  QVariantList cards = out.value("cards").toList();
  for (QVariant& c : cards) {
    QVariantMap m = c.toMap();
    if (m.value("id") == id)
      for (auto it = changes.cbegin(); it != changes.cend(); ++it) m.insert(it.key(), it.value());
    c = m;
  }
  out.insert("cards", cards);
  return out;
}

// An entry of a card's `legal_targets`: a card on the cell, with `more`
// (damage, defeats, counters...) added.
inline QVariantMap target(const QString& id, int lane, const QString& column, const QVariantMap& more = {}) {
  QVariantMap t{{"target_id", id}, {"kind", "card"}, {"lane", lane}, {"column", column}};
  for (auto it = more.cbegin(); it != more.cend(); ++it) t.insert(it.key(), it.value());
  return t;
}

}  // namespace state_edits
