// The record views the online screens read: a games-list entry and an own
// match, each key with its default, its type rule and null.
#include <QtTest>

#include "net/GameSummaryView.h"
#include "net/OwnMatchView.h"

// The rows hand small maps straight to the two views, and the tests look expected values up by
// column name, so a renamed column has to change in both the _data function and its test.
class TestOnlineRecords : public QObject {
  Q_OBJECT
private slots:
  // A row streams its values in the order the columns were added, and QtTest checks their types: a
  // bare 0 would not fit the qint64 column, hence qint64(0).
  void game_summary_data() {
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("is_private");
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("wins");
    QTest::newRow("full") << QVariantMap{{"game_id", "g"},
                                         {"mode", "casual"},
                                         {"has_password", false},
                                         {"host", QVariantMap{{"username", "Hana"}, {"wins", 3}}}}
                          << "g" << false << "Hana" << qint64(3);
    QTest::newRow("missing keys") << QVariantMap{} << "" << false << "" << qint64(0);
    // Either key is enough to make a game private: this row has no has_password, the next has no
    // mode.
    QTest::newRow("private mode") << QVariantMap{{"mode", "private"}} << "" << true << "" << qint64(0);
    QTest::newRow("password, casual mode") << QVariantMap{{"has_password", true}} << "" << true << "" << qint64(0);
    // QVariant would turn the text "yes" into true, so the view has to look at the stored type
    // before it reads the flag.
    QTest::newRow("password as text is not a flag")
        << QVariantMap{{"has_password", "yes"}} << "" << false << "" << qint64(0);
    QTest::newRow("host not a record") << QVariantMap{{"host", "Hana"}} << "" << false << "" << qint64(0);
    QTest::newRow("wins as a whole real")
        << QVariantMap{{"host", QVariantMap{{"wins", 7.0}}}} << "" << false << "" << qint64(7);
    // Here the key exists but holds null, which must read like the missing key above: an empty id.
    QTest::newRow("null id") << QVariantMap{{"game_id", QVariant::fromValue(nullptr)}} << "" << false << ""
                             << qint64(0);
  }
  void game_summary() {
    QFETCH(QVariantMap, record);
    const GameSummaryView view(record);
    QTEST(view.game_id(), "id");
    QTEST(view.is_private(), "is_private");
    QTEST(view.host().username(), "host");
    QTEST(view.host().wins(), "wins");
  }

  void own_match_data() {
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("has_round");
    QTest::addColumn<bool>("has_opponent");
    QTest::addColumn<bool>("bot");
    QTest::newRow("active bot match") << QVariantMap{{"status", "active"},
                                                     {"round", 2},
                                                     {"opponent", QVariantMap{{"is_bot", true}}}}
                                      << true << true << true << true;
    QTest::newRow("waiting lobby") << QVariantMap{{"status", "waiting"}} << false << false << false << false;
    QTest::newRow("round null") << QVariantMap{{"round", QVariant::fromValue(nullptr)}} << false << false << false
                                << false;
    // 3.0 counts as a round because it is a whole number, while the text "3" in the next row does
    // not, though QVariant could convert it.
    QTest::newRow("round as whole real") << QVariantMap{{"round", 3.0}} << false << true << false << false;
    QTest::newRow("round as text") << QVariantMap{{"round", "3"}} << false << false << false << false;
    QTest::newRow("opponent not a record") << QVariantMap{{"opponent", "Ola"}} << false << false << false << false;
  }
  void own_match() {
    QFETCH(QVariantMap, record);
    const OwnMatchView view(record);
    QTEST(view.is_active(), "active");
    // Compares presence alone: round 2 and round 3.0 both give true, and the number itself is not
    // checked.
    QTEST(bool(view.round()), "has_round");
    QTEST(view.has_opponent(), "has_opponent");
    QTEST(view.opponent_is_bot(), "bot");
  }
};

QTEST_MAIN(TestOnlineRecords)
#include "test_online_records.moc"
