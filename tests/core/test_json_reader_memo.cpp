#include <QtTest>

#include "core/JsonReader.h"
#include "core/JsonReaderMemo.h"
#include "support/SameJson.h"

// Reading through a memo: a text that repeats parts of the one read before
// shares those parts' records and lists, and whatever differs reads exactly
// as it would without the memo.
namespace {

QString entry(int round, const QString& text, int tile = 3) {
  return QStringLiteral(R"({"kind":"attack","round":%1,"text":"%2","cells":[{"tile":%3,"column":"B"}]})")
      .arg(round)
      .arg(text)
      .arg(tile);
}

QString state(int version, const QStringList& logs, const QString& game = QStringLiteral("g1")) {
  return QStringLiteral(R"({"game_id":"%1","state_version":%2,"phase":"battle",)"
                        R"("cards":[{"id":"c1","lane":2,"column":"A"},{"id":"c2","lane":7,"column":null}],)"
                        R"("battle_logs":[%3]})")
      .arg(game)
      .arg(version)
      .arg(logs.join(QLatin1Char(',')));
}

const QString A = entry(1, QStringLiteral("first")), B = entry(1, QStringLiteral("second")),
              C = entry(2, QStringLiteral("third")), D = entry(2, QStringLiteral("fourth"), 7),
              E = entry(3, QStringLiteral("fifth"));

QVariantList logs_of(const QVariant& state) { return state.toMap().value(QStringLiteral("battle_logs")).toList(); }

}  // namespace

class TestJsonReaderMemo : public QObject {
  Q_OBJECT
private slots:
  // Each row reads `first`, then `second`, through one memo. `shared` says,
  // for each log entry of the second text, which entry of the first it must
  // share (-1: one decoded anew).
  void repeated_parts_are_shared_and_the_rest_reads_as_without_the_memo_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QList<int>>("shared");
    const QStringList log{A, B, C, D};
    QTest::newRow("the same state again") << state(4, log) << state(4, log) << QList<int>{0, 1, 2, 3};
    QTest::newRow("a newer state with a line added")
        << state(4, log) << state(5, log + QStringList{E}) << QList<int>{0, 1, 2, 3, -1};
    QTest::newRow("an entry changed in the middle")
        << state(4, log) << state(5, {A, entry(1, QStringLiteral("changed")), C, D}) << QList<int>{0, -1, 2, 3};
    QTest::newRow("an entry's cell changed")
        << state(4, log) << state(5, {A, B, entry(2, QStringLiteral("third"), 4), D}) << QList<int>{0, 1, -1, 3};
    QTest::newRow("an entry removed") << state(4, log) << state(5, {A, C, D}) << QList<int>{0, 2, 3};
    QTest::newRow("the first entry dropped") << state(4, log) << state(5, {B, C, D, E}) << QList<int>{1, 2, 3, -1};
    QTest::newRow("an entry inserted") << state(4, log) << state(5, {A, E, B, C, D}) << QList<int>{0, -1, 1, 2, 3};
    QTest::newRow("reordered") << state(4, log) << state(5, {B, A, D, C}) << QList<int>{1, -1, 3, -1};
    QTest::newRow("the log shortened") << state(4, log) << state(5, {A, B}) << QList<int>{0, 1};
    QTest::newRow("the log emptied") << state(4, log) << state(5, {}) << QList<int>{};
    QTest::newRow("a different game") << state(4, log) << state(1, {E}, QStringLiteral("g2")) << QList<int>{-1};
    QTest::newRow("spaced differently") << state(4, log)
                                        << state(4,
                                                 {A, QString(B).replace(QLatin1Char(','), QStringLiteral(", ")), C, D})
                                        << QList<int>{0, -1, 2, 3};
    // The same characters read in another kind: 3 and 3.0 are not one value.
    QTest::newRow("a number written as a real")
        << state(4, log)
        << state(4, {A, QString(B).replace(QStringLiteral("\"tile\":3"), QStringLiteral("\"tile\":3.0")), C, D})
        << QList<int>{0, -1, 2, 3};
    QTest::newRow("after a text that is no record")
        << QStringLiteral("[1,2]") << state(4, log) << QList<int>{-1, -1, -1, -1};
  }
  void repeated_parts_are_shared_and_the_rest_reads_as_without_the_memo() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QList<int>, shared);
    JsonReaderMemo memo;
    const QVariant before = JsonReader::parse(first, memo);
    QVERIFY(before.isValid());
    const QVariant after = JsonReader::parse(second, memo);
    QVERIFY(test_support::same_json(after, JsonReader::parse(second)));
    const QVariantList old_logs = logs_of(before), new_logs = logs_of(after);
    QCOMPARE(new_logs.size(), shared.size());
    for (qsizetype i = 0; i < new_logs.size(); ++i) {
      const QVariantMap now = new_logs[i].toMap();
      for (qsizetype k = 0; k < old_logs.size(); ++k)
        QVERIFY2(now.isSharedWith(old_logs[k].toMap()) == (k == shared[i]),
                 qPrintable(QStringLiteral("entry %1 against earlier entry %2").arg(i).arg(k)));
    }
    // A whole text that repeats comes out as the very record read before.
    QCOMPARE(after.toMap().isSharedWith(before.toMap()), first == second);
  }

  // The memo follows the last text read: a third read shares with the second,
  // including what the second itself took from the first.
  void a_memo_follows_the_last_text_read() {
    JsonReaderMemo memo;
    JsonReader::parse(state(4, {A, B}), memo);
    const QVariant second = JsonReader::parse(state(5, {A, B, C}), memo);
    const QVariant third = JsonReader::parse(state(6, {A, B, C, D}), memo);
    QVERIFY(test_support::same_json(third, JsonReader::parse(state(6, {A, B, C, D}))));
    for (int i = 0; i < 3; ++i) QVERIFY(logs_of(third)[i].toMap().isSharedWith(logs_of(second)[i].toMap()));
    // A text that is not JSON reads as nothing and leaves the memo as it was.
    QVERIFY(!JsonReader::parse(state(7, {A, B, C, D}).chopped(1), memo).isValid());
    QVERIFY(!memo.is_empty());
    const QVariant fourth = JsonReader::parse(state(7, {A, B, C, D}), memo);
    QVERIFY(logs_of(fourth)[3].toMap().isSharedWith(logs_of(third)[3].toMap()));
    // From bytes it is the same.
    const QVariant fifth = JsonReader::parse_utf8(state(8, {A, B, C, D}).toUtf8(), memo);
    QVERIFY(logs_of(fifth)[0].toMap().isSharedWith(logs_of(fourth)[0].toMap()));
    memo.clear();
    const QVariant sixth = JsonReader::parse(state(8, {A, B, C, D}), memo);
    QVERIFY(!logs_of(sixth)[0].toMap().isSharedWith(logs_of(fifth)[0].toMap()));
  }

  // With a key, the memo follows the members of that name wherever they
  // stand, and a text without one leaves it as it was.
  void a_keyed_memo_follows_the_members_of_its_key() {
    JsonReaderMemo memo(QStringLiteral("game_state"));
    const auto frame = [](const QString& name, const QString& data) {
      return QStringLiteral(R"(["%1",%2])").arg(name, data);
    };
    const QVariant first =
        JsonReader::parse(frame(QStringLiteral("game_state"), "{\"game_state\":" + state(4, {A, B}) + "}"), memo);
    const QVariant other = JsonReader::parse(frame(QStringLiteral("presence"), R"({"team":"red","cells":[1]})"), memo);
    QVERIFY(other.isValid());
    const QString later =
        frame(QStringLiteral("attack"), "{\"action_data\":{\"game_state\":" + state(5, {A, B, C}) + "}}");
    const QVariant second = JsonReader::parse(later, memo);
    QVERIFY(test_support::same_json(second, JsonReader::parse(later)));
    const auto logs_in = [](const QVariant& v, bool nested) {
      QVariantMap data = v.toList().value(1).toMap();
      if (nested) data = data.value(QStringLiteral("action_data")).toMap();
      return logs_of(data.value(QStringLiteral("game_state")));
    };
    QVERIFY(logs_in(second, true)[0].toMap().isSharedWith(logs_in(first, false)[0].toMap()));
    QVERIFY(logs_in(second, true)[1].toMap().isSharedWith(logs_in(first, false)[1].toMap()));
    // Outside the key nothing is shared, even when it repeats.
    const QVariant again = JsonReader::parse(frame(QStringLiteral("presence"), R"({"team":"red","cells":[1]})"), memo);
    QVERIFY(!again.toList().value(1).toMap().isSharedWith(other.toList().value(1).toMap()));
  }

  // Reused values still count towards the nesting limit where they now stand.
  void a_shared_value_nested_deeper_than_allowed_is_refused() {
    const int levels = JsonReader::MAX_DEPTH - 2;
    const QString deep = QString(levels, QLatin1Char('[')) + QString(levels, QLatin1Char(']'));
    JsonReaderMemo memo(QStringLiteral("game_state"));
    const QVariant first = JsonReader::parse("{\"game_state\":" + deep + "}", memo);
    QVERIFY(first.isValid());
    const QString deeper = "[[{\"game_state\":" + deep + "}]]";
    QVERIFY(!JsonReader::parse(deeper).isValid());
    QVERIFY(!JsonReader::parse(deeper, memo).isValid());
    // At the depth it was read at, it is shared.
    const QVariant again = JsonReader::parse("{\"game_state\":" + deep + "}", memo);
    const auto list_of = [](const QVariant& v) { return v.toMap().value(QStringLiteral("game_state")).toList(); };
    QVERIFY(list_of(again).isSharedWith(list_of(first)));
  }
};

QTEST_GUILESS_MAIN(TestJsonReaderMemo)
#include "test_json_reader_memo.moc"
