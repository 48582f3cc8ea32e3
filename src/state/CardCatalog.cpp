/*
 * Holds the fixed card and structure tables as function-local statics, each built on its first
 * call and then handed out by const reference. The look-ups near the end copy one entry out by its
 * lower-case key, and QHash::value answers an unknown key with an empty record or text without
 * adding it to the table. Card rows go through one helper, so they share the same five keys;
 * structure rows are written out by hand with two.
 */
#include "state/CardCatalog.h"

namespace {

// The five arguments are plain ints told apart by position alone, so a swapped pair still
// compiles. The knight's stats(5, 5, 2, 1, 3) reads as attack 5, defense 5, movement 2, range 1,
// points 3.
QVariantMap stats(int attack, int defense, int movement, int range, int points) {
  return {{QStringLiteral("attack"), attack},
          {QStringLiteral("defense"), defense},
          {QStringLiteral("movement"), movement},
          {QStringLiteral("range"), range},
          {QStringLiteral("points"), points}};
}

}  // namespace

const QHash<QString, QVariantMap>& CardCatalog::CARD_STATS() {
  static const QHash<QString, QVariantMap> table = {
      {QStringLiteral("knight"), stats(5, 5, 2, 1, 3)},  {QStringLiteral("archer"), stats(4, 4, 1, 2, 3)},
      {QStringLiteral("mage"), stats(6, 2, 1, 2, 4)},    {QStringLiteral("dragon"), stats(7, 6, 3, 2, 6)},
      {QStringLiteral("militia"), stats(2, 2, 1, 1, 1)}, {QStringLiteral("bluff"), stats(0, 0, 0, 0, 0)},
  };
  return table;
}

const QHash<QString, QVariantMap>& CardCatalog::STRUCTURE_STATS() {
  static const QHash<QString, QVariantMap> table = {
      {QStringLiteral("castle"), {{QStringLiteral("attack"), 5}, {QStringLiteral("range"), 2}}},
      {QStringLiteral("tower"), {{QStringLiteral("attack"), 3}, {QStringLiteral("range"), 2}}},
  };
  return table;
}

const QHash<QString, QString>& CardCatalog::RULES() {
  // Some sentences repeat numbers of CARD_STATS as prose, such as the knight's 2 tiles and the
  // dragon's 3. Nothing ties the two together, so a changed number has to be changed here as well.
  static const QHash<QString, QString> table = {
      {QStringLiteral("bluff"),
       QStringLiteral("Free, and face-down it looks like any card. It returns to your hand at the reveal and never "
                      "fights.")},
      {QStringLiteral("militia"),
       QStringLiteral("Cheap and plentiful. Placed on an enemy unit's tile it engages it: a screen for your better "
                      "cards.")},
      {QStringLiteral("knight"),
       QStringLiteral("Sturdy front-line unit: moves up to 2 tiles and strikes one lane away in its column.")},
      {QStringLiteral("archer"),
       QStringLiteral("Strikes up to two lanes away in its column, so it can hit from behind your front line.")},
      {QStringLiteral("mage"), QStringLiteral("Hits hard from two lanes away, but falls to almost any blow.")},
      {QStringLiteral("dragon"),
       QStringLiteral("Your strongest card: moves up to 3 tiles and strikes two lanes away. Only two in a deck.")},
  };
  return table;
}

const QHash<QString, QString>& CardCatalog::CARD_ART() {
  static const QHash<QString, QString> table = {
      {QStringLiteral("archer"), QStringLiteral(":/assets/cards/archer.png")},
      {QStringLiteral("knight"), QStringLiteral(":/assets/cards/knight.png")},
      {QStringLiteral("mage"), QStringLiteral(":/assets/cards/mage.png")},
      {QStringLiteral("militia"), QStringLiteral(":/assets/cards/militia.png")},
      {QStringLiteral("bluff"), QStringLiteral(":/assets/cards/bluff.png")},
  };
  return table;
}

const QHash<QString, QString>& CardCatalog::STRUCTURE_ART() {
  static const QHash<QString, QString> table = {
      {QStringLiteral("castle"), QStringLiteral(":/assets/structures/castle.jpg")},
      {QStringLiteral("tower"), QStringLiteral(":/assets/structures/tower.jpg")},
  };
  return table;
}

QVariantMap CardCatalog::card_stats(const QString& card_type) { return CARD_STATS().value(card_type); }

QString CardCatalog::rules_line(const QString& card_type) { return RULES().value(card_type); }

QVariantMap CardCatalog::structure_stats(const QString& kind) { return STRUCTURE_STATS().value(kind); }

// Works on the text alone and never consults the tables, so a type missing from them still gets a
// name: "wizard" becomes "Wizard". Only the first character changes.
QString CardCatalog::display_name(const QString& card_type) {
  if (card_type.isEmpty()) return card_type;
  return card_type.left(1).toUpper() + card_type.mid(1);
}
