#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The client's one table of card types: their numbers, their rules lines and
// their fallback art, and the attack numbers of the two structure kinds. The
// server judges every rule; this is what the client shows where the match state
// gives no numbers of its own (cards in the hand, costs, the cards table, cards
// that arrive without a `stats` record), and what the offline store gives a
// card it places.
//
// It lives with the match state rather than the panels because the offline
// store and the board read it as well, and both sit below the panels. The art
// tables hold resource paths; the views load them through the resource cache.
class CardCatalog {
public:
  CardCatalog() = delete;

  // Catalogue order: the lost-card lists of the discard pile and status panel follow it.
  static inline const QStringList ORDER = {QStringLiteral("knight"),  QStringLiteral("archer"),
                                           QStringLiteral("mage"),    QStringLiteral("dragon"),
                                           QStringLiteral("militia"), QStringLiteral("bluff")};

  // type → {attack, defense, movement, range, points}; `defense` is the card's full health.
  static const QHash<QString, QVariantMap>& CARD_STATS();
  // kind → {attack, range}; a structure's health always comes from the match state.
  static const QHash<QString, QVariantMap>& STRUCTURE_STATS();
  // type → the one sentence the player reads about it.
  static const QHash<QString, QString>& RULES();
  // type → packaged picture; there is no dragon entry.
  static const QHash<QString, QString>& CARD_ART();
  // kind → packaged picture.
  static const QHash<QString, QString>& STRUCTURE_ART();

  // The stats record of a type; an empty record for any other text. The record is
  // a value: changing the copy a caller holds never changes the catalogue.
  static QVariantMap card_stats(const QString& card_type);
  // The rules line of a type; the empty text for any other type.
  static QString rules_line(const QString& card_type);
  // {attack, range} of "castle" or "tower"; an empty record for any other kind.
  static QVariantMap structure_stats(const QString& kind);
  // "knight" → "Knight": how a type is shown to the player.
  static QString display_name(const QString& card_type);
};
