#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What changed between two motion pictures: the cards that moved, the
// changes of health, and the cards that left the board for the trash, each
// in the state's order.
struct MotionChanges {
  static inline const QString KIND_CARD = QStringLiteral("card");
  static inline const QString KIND_STRUCTURE = QStringLiteral("structure");

  // One change of health: a card's or a structure's, by its id or key.
  struct Hit {
    QString kind{};
    QString id{};
    int delta = 0;
    bool operator==(const Hit& other) const = default;
  };

  QStringList moved{};
  QList<Hit> hits{};
  QStringList gone{};

  bool is_empty() const { return moved.isEmpty() && hits.isEmpty() && gone.isEmpty(); }
  bool operator==(const MotionChanges& other) const = default;
};
