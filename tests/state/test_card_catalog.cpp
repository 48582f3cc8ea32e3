/*
 * Pins the values the card catalogue hands out: card stats, structure stats, rules lines, art and
 * the type order. A data table feeds the stats check, and the other slots query the static
 * catalogue directly, so no slot depends on another.
 */
#include <QtTest>

#include "state/CardCatalog.h"

class TestCardCatalog : public QObject {
  Q_OBJECT
private slots:
  void card_stats_rows_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<int>>("expected");  // attack, defense, movement, range, points; empty: no record
    QTest::newRow("dragon") << "dragon" << QList<int>{7, 6, 3, 2, 6};
    QTest::newRow("knight") << "knight" << QList<int>{5, 5, 2, 1, 3};
    // A record of zeros differs from no record: this list holds five zeros, so the row takes the
    // key-by-key path below, not the empty one.
    QTest::newRow("bluff is all zeros") << "bluff" << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("unknown type") << "shade" << QList<int>{};
    QTest::newRow("empty text") << "" << QList<int>{};
    QTest::newRow("case matters") << "Knight" << QList<int>{};
  }
  void card_stats_rows() {
    QFETCH(QString, type);
    QFETCH(QList<int>, expected);
    const QVariantMap s = CardCatalog::card_stats(type);
    // Returns early because expected[i] would be out of range for an empty list.
    if (expected.isEmpty()) {
      QVERIFY(s.isEmpty());
      return;
    }
    const QStringList keys = {"attack", "defense", "movement", "range", "points"};
    // With the size pinned to five, an extra key fails too.
    QCOMPARE(s.size(), keys.size());
    for (int i = 0; i < keys.size(); ++i) QCOMPARE(s.value(keys[i]).toInt(), expected[i]);
  }

  void a_changed_copy_leaves_the_catalogue_alone() {
    QVariantMap s = CardCatalog::card_stats("mage");
    // The write changes the local map; a fresh lookup must still give 6.
    s["attack"] = 99;
    QCOMPARE(CardCatalog::card_stats("mage").value("attack").toInt(), 6);
  }

  void structures_rules_and_art() {
    const QVariantMap tower = CardCatalog::structure_stats("tower");
    QCOMPARE(tower.value("attack").toInt(), 3);
    QCOMPARE(tower.value("range").toInt(), 2);
    QVERIFY(!tower.contains("current_health"));
    QVERIFY(CardCatalog::structure_stats("wall").isEmpty());
    QVERIFY(CardCatalog::rules_line("shade").isEmpty());
    QVERIFY(CardCatalog::rules_line("bluff").startsWith("Free, and face-down"));
    QVERIFY(!CardCatalog::CARD_ART().contains("dragon"));
    QCOMPARE(CardCatalog::ORDER.size(), 6);
    for (const QString& type : CardCatalog::ORDER) QVERIFY2(CardCatalog::CARD_STATS().contains(type), qPrintable(type));
    QCOMPARE(CardCatalog::display_name("knight"), QString("Knight"));
  }
};

QTEST_GUILESS_MAIN(TestCardCatalog)
#include "test_card_catalog.moc"
