/*
 * Checks the lookups that answer questions about a raw game state record: who stands on a cell,
 * which structure is there, and what an attacker would hit. Most slots read one board parsed from
 * JSON before the first test, while the smaller ones build their own odd-shaped state. The last
 * slot covers loading from disk, where a failure has to give an empty record and a log entry.
 */
#include <QtTest>

#include "core/Rec.h"
#include "core/log/Log.h"
#include "state/GameStateFixture.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

// One small board: a crowded cell, towers in every condition, a castle whose
// column is null, and entries of the wrong type that readers must skip.
const QByteArray BOARD = R"({
  "cards": [
    {"id": "b1", "team": "blue", "card_type": "knight", "lane": 5, "column": "B"},
    {"id": "r1", "team": "red", "card_type": "militia", "lane": 5, "column": "B"},
    42,
    {"id": "r2", "team": "red", "card_type": "archer", "lane": 5.0, "column": "B"},
    {"id": "r9", "team": "red", "card_type": "mage", "lane": 6, "column": "B"},
    {"id": "r4", "team": "red", "card_type": "militia", "lane": 6.75, "column": "B"},
    {"id": "r5", "team": "red", "card_type": "militia", "lane": "6", "column": "B"},
    {"id": "b2", "team": "blue", "card_type": "militia", "lane": 7, "column": "A"},
    {"id": "b3", "team": "blue", "card_type": "archer", "lane": 7, "column": "B"},
    {"id": "b4", "team": "blue", "card_type": "mage", "lane": 3, "column": "C"},
    {"id": "r3", "team": "red", "card_type": "knight", "lane": 7, "column": "C"},
    {"id": "x1", "team": "", "lane": 8, "column": "A"},
    {"id": 77, "team": "red", "lane": 9, "column": "A"}
  ],
  "structures": {
    "a_broken": "not a record",
    "blue_castle": {"lane": 0, "column": null, "team": "blue", "structure_type": "castle"},
    "blue_tower_C": {"lane": 3, "column": "C", "team": "blue", "structure_type": "tower"},
    "red_castle": {"lane": 10, "column": "", "team": "red", "structure_type": "castle"},
    "red_tower_A": {"lane": 7, "column": "A", "team": "red", "structure_type": "tower"},
    "red_tower_B": {"lane": 7, "column": "B", "team": "red", "structure_type": "tower",
                    "current_health": 0, "is_destroyed": true},
    "red_tower_C": {"lane": 7, "column": "C", "team": "red", "structure_type": "tower"}
  }
})";

// Turns a card list into its ids, in list order, so one comparison checks both membership and
// order. Ids go through column_text, which is why the numeric id 77 on the board can be compared
// as "77".
QStringList ids_of(const QVariantList& cards) {
  QStringList ids;
  for (const QVariant& c : cards) ids << GameStateFixture::column_text(c.toMap().value("id"));
  return ids;
}

}  // namespace

// The parsed board is shared by the table-driven slots, which just read it; a slot that changed it
// would alter the input of those that run later.
class TestGameStateFixture : public QObject {
  Q_OBJECT
  QVariantMap _board;

private slots:
  void initTestCase() {
    _board = Rec::parse_object(BOARD);
    // Rows that expect an empty answer would also pass on an empty board, so a failed parse has to
    // stop the run here. Qt Test skips the test functions when initTestCase fails.
    QVERIFY(!_board.isEmpty());
  }

  void cards_at_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("ids");
    // The real 5.0 of r2 counts as tile 5, and the bare 42 listed between r1 and r2 is passed over
    // without disturbing the order.
    QTest::newRow("three occupants, list order, real tile") << 5 << "B" << QStringList{"b1", "r1", "r2"};
    QTest::newRow("numeric id") << 9 << "A" << QStringList{"77"};
    // r4 stands at 6.75, whose whole part is 6, so it joins r9. r5 has the text "6" as its lane
    // and is left out.
    QTest::newRow("whole part of a fractional tile, not a text tile") << 6 << "B" << QStringList{"r9", "r4"};
    QTest::newRow("other lane of the same tile") << 5 << "A" << QStringList{};
    // The blue castle stands on this cell, but it is a structure and so does not appear among the
    // cards.
    QTest::newRow("castle cell") << 0 << "" << QStringList{};
  }
  void cards_at() {
    QFETCH(int, lane);
    QFETCH(QString, column);
    QFETCH(QStringList, ids);
    QCOMPARE(ids_of(GameStateFixture::cards_at(_board, lane, column)), ids);
  }

  // Together the rows fix the order of choice: the last listed enemy card on the cell, then an
  // enemy structure that is not destroyed, then the empty text for no target.
  void attack_target_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("attacker");
    QTest::addColumn<QString>("target");
    // b1 is blue and shares the cell with r1 and r2. Both are enemies, and r2 comes later in the
    // list, so it is the one hit.
    QTest::newRow("last listed enemy of three") << 5 << "B"
                                                << "b1"
                                                << "r2";
    QTest::newRow("enemy unit beats enemy tower") << 7 << "C"
                                                  << "b4"
                                                  << "r3";
    QTest::newRow("own unit only, enemy tower") << 7 << "A"
                                                << "b2"
                                                << "red_tower_A";
    // b3 is the one card on the cell and belongs to the attacker's side, and red_tower_B is marked
    // destroyed, so nothing is left to hit.
    QTest::newRow("destroyed enemy tower") << 7 << "B"
                                           << "b3"
                                           << "";
    QTest::newRow("own tower") << 3 << "C"
                               << "b4"
                               << "";
    // r9 is red, so red_tower_A on this cell is its own and is no target; the blue b2 standing
    // there is.
    QTest::newRow("tower owner hits the unit beside its tower") << 7 << "A"
                                                                << "r9"
                                                                << "b2";
    QTest::newRow("castle with an empty column") << 10 << ""
                                                 << "b1"
                                                 << "red_castle";
    QTest::newRow("castle with a null column") << 0 << ""
                                               << "r1"
                                               << "blue_castle";
    // x1 has an empty team. That differs from "blue", yet must not make it an enemy.
    QTest::newRow("card without a team is no target") << 8 << "A"
                                                      << "b1"
                                                      << "";
    // No card is called "ghost", so there is no team to rule out and the last listed card on the
    // cell is taken.
    QTest::newRow("unknown attacker hits any side") << 5 << "B"
                                                    << "ghost"
                                                    << "r2";
    QTest::newRow("empty cell") << 4 << "A"
                                << "b1"
                                << "";
  }
  void attack_target() {
    QFETCH(int, lane);
    QFETCH(QString, column);
    QFETCH(QString, attacker);
    QFETCH(QString, target);
    QCOMPARE(GameStateFixture::attack_target_id(_board, lane, column, attacker), target);
  }

  void structure_lookup_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("key");
    QTest::newRow("null column is the castle row") << 0 << ""
                                                   << "blue_castle";
    QTest::newRow("empty column") << 10 << ""
                                  << "red_castle";
    // This tower is destroyed and is still found: the lookup reports what stands on the cell,
    // whereas attack_target_id passes a ruin over.
    QTest::newRow("tower by its letter") << 7 << "B"
                                         << "red_tower_B";
    // Three red towers share lane 7, but each has a letter. The empty column asks for a castle
    // cell, so none of them matches.
    QTest::newRow("tower is not on the castle row") << 7 << ""
                                                    << "";
    QTest::newRow("nothing there") << 5 << "B"
                                   << "";
  }
  void structure_lookup() {
    QFETCH(int, lane);
    QFETCH(QString, column);
    QFETCH(QString, key);
    QCOMPARE(GameStateFixture::structure_key_at(_board, lane, column), key);
    const QVariantMap record = GameStateFixture::structure_at(_board, lane, column);
    // The expected type is worked out from the key: an empty key wants an empty text, "red_castle"
    // contains "castle", and the remaining keys in the table are towers.
    QCOMPARE(Rec::text(record, "structure_type"), key.isEmpty()            ? QString()
                                                  : key.contains("castle") ? QString("castle")
                                                                           : QString("tower"));
  }

  // Here "structures" is a list where a record belongs, which has to read as no structures. Both
  // cards on the cell are blue, so b1 finds no target either.
  void state_without_structures() {
    const QVariantMap state = Rec::parse_object(R"({"cards": [
      {"id": "b1", "team": "blue", "lane": 3, "column": "A"},
      {"id": "b2", "team": "blue", "lane": 3, "column": "A"}], "structures": [1, 2]})");
    QCOMPARE(GameStateFixture::structure_key_at(state, 3, "A"), QString());
    QVERIFY(GameStateFixture::structure_at(state, 3, "A").isEmpty());
    QCOMPARE(GameStateFixture::attack_target_id(state, 3, "A", "b1"), QString());
    // The empty record is a valid state for every reader.
    QVERIFY(GameStateFixture::cards_at({}, 3, "A").isEmpty());
    QCOMPARE(GameStateFixture::attack_target_id({}, 3, "A", "b1"), QString());
  }

  void card_by_id() {
    const QVariantMap state = Rec::parse_object(
        R"({"cards": [{"id": "", "team": "red"}, "junk", {"id": 12, "team": "blue"}, {"id": "b1", "team": "red"},
            {"id": "b1", "team": "blue"}]})");
    // The first card's id really is empty, yet asking for the empty id must not return it.
    QVERIFY(GameStateFixture::card_by_id(state, "").isEmpty());
    QCOMPARE(Rec::text(GameStateFixture::card_by_id(state, "12"), "team"), QString("blue"));
    // Two cards share the id b1; the first in the list wins, so the team is red and not blue.
    QCOMPARE(Rec::text(GameStateFixture::card_by_id(state, "b1"), "team"), QString("red"));
    QVERIFY(GameStateFixture::card_by_id(state, "zz").isEmpty());
    QVERIFY(GameStateFixture::card_by_id(Rec::parse_object(R"({"cards": {"id": "b1"}})"), "b1").isEmpty());
  }

  // Whatever the JSON holds becomes text: null, a missing key and a list give the empty text, and
  // the whole real 3.0 gives "3" without a decimal part.
  void column_text_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QByteArray(R"({"v": null})") << "";
    QTest::newRow("missing") << QByteArray(R"({})") << "";
    QTest::newRow("letter") << QByteArray(R"({"v": "B"})") << "B";
    QTest::newRow("whole real") << QByteArray(R"({"v": 3.0})") << "3";
    QTest::newRow("list") << QByteArray(R"({"v": ["A"]})") << "";
  }
  void column_text() {
    QFETCH(QByteArray, json);
    QFETCH(QString, text);
    QCOMPARE(GameStateFixture::column_text(Rec::parse_object(json).value("v")), text);
  }

  void load_file_failures_are_empty_and_logged() {
    test_support::reset_home();
    QDir().mkpath(test_support::test_home());
    Log::reset_for_tests();
    LogCapture out{LogCapture::DETACHED};
    Log::add_output(&out);

    const QString missing = test_support::test_home() + "/no-such.json";
    QVERIFY(GameStateFixture::load_file(missing).isEmpty());
    const QString array = test_support::test_home() + "/array.json";
    QFile f(array);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Well-formed JSON whose top level is a list, so the load fails on the shape and not on the
    // syntax.
    f.write("[{\"phase\": \"battle\"}]");
    // Closing flushes the buffered bytes, so load_file reads the complete text.
    f.close();
    QVERIFY(GameStateFixture::load_file(array).isEmpty());
    Log::remove_output(&out);

    // One record per failed load, in the order of the loads: first the absent file, then the list.
    QCOMPARE(out.records.size(), 2);
    const LogRecord& open = out.records[0];
    QCOMPARE(open.value("logger").toString(), QString("game"));
    QCOMPARE(open.value("level").toString(), QString("error"));
    // The reason comes from the system and may differ between machines, so the expected message is
    // built from the record's own open_error. The check on open_error further down keeps that
    // field from being empty.
    QCOMPARE(open.value("message").toString(),
             QString("Could not open fixture: %1 (%2)").arg(missing, open.value("open_error").toString()));
    QCOMPARE(open.value("path").toString(), missing);
    QVERIFY(!open.value("open_error").toString().isEmpty());
    const LogRecord& shape = out.records[1];
    QCOMPARE(shape.value("message").toString(), "Fixture is not a JSON object: " + array);
    QCOMPARE(shape.value("path").toString(), array);
    Log::reset_for_tests();
  }
};

// Runs the slots under a QCoreApplication, without a GUI. The class is declared in a .cpp file, so
// its moc output has to be included here as well.
QTEST_GUILESS_MAIN(TestGameStateFixture)
#include "test_game_state_fixture.moc"
