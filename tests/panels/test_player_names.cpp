/*
 * Runs each hand-made state through three static calls of PlayerBanner: whether the state names
 * its players, what a team is called, and what the viewer "blue" reads for that team. names_data()
 * fills the rows and QtTest runs names() once for each.
 */
#include <QtTest>

#include "panels/PlayerBanner.h"

// How the sheets name a team's player: the seat's user name, else the team
// word, and "You" for the viewer once the state names its players.
class TestPlayerNames : public QObject {
  Q_OBJECT

private slots:
  void names_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("team");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("person");  // for the viewer "blue"
    // A QVariant holding nullptr is itself valid, so the username key is present with a null
    // value, which is a different case from a missing key.
    const QVariant null = QVariant::fromValue(nullptr);
    QTest::newRow("no players") << QVariantMap{} << "blue" << false << "Blue"
                                << "Blue";
    // A players record without blue still counts as named, so the name falls back to "Blue" while
    // the viewer reads "You".
    QTest::newRow("players without the team")
        << QVariantMap{{"players", QVariantMap{{"red", QVariantMap{}}}}} << "blue" << true << "Blue"
        << "You";
    QTest::newRow("a user name") << QVariantMap{{"players", QVariantMap{{"red", QVariantMap{{"username", "Rodazo"}}}}}}
                                 << "red" << true << "Rodazo"
                                 << "Rodazo";
    QTest::newRow("an empty user name") << QVariantMap{{"players", QVariantMap{{"red", QVariantMap{{"username", ""}}}}}}
                                        << "red" << true << "Red"
                                        << "Red";
    QTest::newRow("a null user name") << QVariantMap{{"players", QVariantMap{{"red", QVariantMap{{"username", null}}}}}}
                                      << "red" << true << "Red"
                                      << "Red";
    // A list is not a record, so nothing is named and the viewer stays "Blue".
    QTest::newRow("players not a record") << QVariantMap{{"players", QVariantList{}}} << "blue" << false << "Blue"
                                          << "Blue";
  }
  void names() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, team);
    QTEST(PlayerBanner::named(MatchStateView(state)), "named");
    QTEST(PlayerBanner::name_of(MatchStateView(state), team), "name");
    QTEST(PlayerBanner::person(MatchStateView(state), team, "blue"), "person");
  }
};

QTEST_MAIN(TestPlayerNames)
#include "test_player_names.moc"
