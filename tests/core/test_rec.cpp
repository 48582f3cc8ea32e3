#include <QtTest>

#include "core/Rec.h"

class TestRec : public QObject {
  Q_OBJECT
private slots:
  void whole_reads_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("integer") << QByteArray(R"({"v": 7})") << qint64(7);
    QTest::newRow("whole real") << QByteArray(R"({"v": 7.0})") << qint64(7);
    QTest::newRow("fraction") << QByteArray(R"({"v": 7.5})") << qint64(-1);
    QTest::newRow("text") << QByteArray(R"({"v": "7"})") << qint64(-1);
    QTest::newRow("truth") << QByteArray(R"({"v": true})") << qint64(-1);
    QTest::newRow("null") << QByteArray(R"({"v": null})") << qint64(-1);
    QTest::newRow("missing") << QByteArray(R"({})") << qint64(-1);
    QTest::newRow("too large for a real") << QByteArray(R"({"v": 1e300})") << qint64(-1);
  }
  void whole_reads() {
    QFETCH(QByteArray, json);
    QFETCH(qint64, expected);
    QCOMPARE(Rec::whole(Rec::parse_object(json), "v", -1), expected);
  }

  void wrong_types_read_as_fallback() {
    const QVariantMap m = Rec::parse_object(R"({"t": 3, "b": "yes", "m": [1], "l": {"a": 1}, "r": "1.5"})");
    QCOMPARE(Rec::text(m, "t", "none"), QString("none"));
    QCOMPARE(Rec::truth(m, "b", true), true);
    QVERIFY(Rec::map(m, "m").isEmpty());
    QVERIFY(Rec::list(m, "l").isEmpty());
    QCOMPARE(Rec::real(m, "r", -2.0), -2.0);
    QCOMPARE(Rec::real(m, "t", -2.0), 3.0);
  }

  void parse_object_refuses_non_objects() {
    bool ok = true;
    QVERIFY(Rec::parse_object("[1,2]", &ok).isEmpty());
    QVERIFY(!ok);
    QVERIFY(Rec::parse_object("{\"a\":", &ok).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(Rec::parse_object(R"({"a": {"b": "c"}})", &ok).value("a").toMap().value("b").toString(), QString("c"));
    QVERIFY(ok);
  }
};

QTEST_GUILESS_MAIN(TestRec)
#include "test_rec.moc"
