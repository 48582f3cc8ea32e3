/*
 * Feeds texts and byte arrays to JsonReader and checks the QVariant that comes back, where an
 * invalid QVariant stands for a refusal. Table-driven tests pair a _data slot, which fills the
 * rows, with the slot of the same stem, which QtTest runs once per row. Number and refusal rows go
 * through both parse and parse_utf8, so the two entry points have to agree. The slots share no
 * state and can run alone or in any order.
 */
#include <QtTest>

#include "core/JsonReader.h"
#include "core/Rec.h"

// The one JSON reader behind the live frames and the packaged fixtures: how it
// types numbers, and the texts it refuses. Whichever way a record arrives, a
// number reads the same.
class TestJsonReader : public QObject {
  Q_OBJECT
private slots:
  // The C++ type of each expected value is part of the check: a text without point or exponent
  // that fits 64 bits is a qlonglong, anything else a double. So 7 and 7.0 are two different
  // results, and 1e2 is the real 100.0 although its value is whole.
  void numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("whole") << "7" << QVariant(qlonglong(7));
    QTest::newRow("negative whole") << "-7" << QVariant(qlonglong(-7));
    QTest::newRow("zero") << "0" << QVariant(qlonglong(0));
    // A qlonglong has no signed zero, so the minus sign is lost here.
    QTest::newRow("negative zero") << "-0" << QVariant(qlonglong(0));
    QTest::newRow("whole-valued fraction is a real") << "7.0" << QVariant(7.0);
    QTest::newRow("fraction") << "7.25" << QVariant(7.25);
    QTest::newRow("exponent is a real") << "1e2" << QVariant(100.0);
    QTest::newRow("signed capital exponent") << "1E+2" << QVariant(100.0);
    QTest::newRow("negative exponent") << "25e-2" << QVariant(0.25);
    QTest::newRow("largest 64-bit") << "9223372036854775807" << QVariant(qlonglong(9223372036854775807LL));
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal,
    // even with a minus in front.
    QTest::newRow("smallest 64-bit") << "-9223372036854775808" << QVariant(qlonglong(-9223372036854775807LL - 1));
    // One above the largest qlonglong. It is 2 to the power 63, which a double holds exactly, so
    // comparing with == is sound.
    QTest::newRow("beyond 64 bits is a real") << "9223372036854775808" << QVariant(9223372036854775808.0);
    QTest::newRow("large real") << "1e308" << QVariant(1e308);
  }
  void numbers() {
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const QVariant got = JsonReader::parse(text);
    // Compared apart from the value, because QVariant equality converts between number types:
    // qlonglong 7 and double 7.0 would pass the next check.
    QCOMPARE(got.metaType(), expected.metaType());
    QCOMPARE(got, expected);
    // From bytes, and inside a record read for a fixture, it is the same value of the same type.
    const QVariant from_bytes = JsonReader::parse_utf8(text.toUtf8());
    QCOMPARE(from_bytes.metaType(), expected.metaType());
    QCOMPARE(from_bytes, expected);
    bool ok = false;
    // Here the number is ended by a closing brace instead of the end of the text, as in {"v": 7}.
    const QVariant in_record = Rec::parse_object("{\"v\": " + text.toUtf8() + "}", &ok).value("v");
    QVERIFY(ok);
    QCOMPARE(in_record.metaType(), expected.metaType());
    QCOMPARE(in_record, expected);
  }

  void malformed_texts_are_refused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("bare fraction point") << "7.";
    QTest::newRow("no digit before the point") << ".5";
    QTest::newRow("leading zero") << "07";
    QTest::newRow("negative leading zero") << "-07";
    QTest::newRow("plus sign") << "+1";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("signed exponent without digits") << "1e+";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("not a number") << "NaN";
    QTest::newRow("infinity word") << "-Infinity";
    // Well formed, but larger than the largest double (about 1.8e308), so it is refused and not
    // read as infinity.
    QTest::newRow("beyond a real") << "1e999";
    QTest::newRow("two points") << "1.5.2";
    // Joined from pieces because a \x escape takes every hex digit after it: \x01 followed by b in
    // one literal would be the single character 0x1b.
    QTest::newRow("raw control character in a string") << QString("\"a") + QChar(0x01) + "b\"";
    QTest::newRow("raw line break in a string") << "\"a\nb\"";
    QTest::newRow("unknown escape") << R"("a\x41")";
    QTest::newRow("short unicode escape") << R"("\u12")";
    QTest::newRow("unterminated string") << "{\"a\": \"b";
    QTest::newRow("single quotes") << "{'a': 1}";
    QTest::newRow("unquoted key") << "{a: 1}";
    QTest::newRow("missing colon") << R"({"a" 1})";
    QTest::newRow("trailing comma in a record") << R"({"a": 1,})";
    QTest::newRow("trailing comma in a list") << "[1,]";
    QTest::newRow("comment") << "// note\n1";
    QTest::newRow("text after the value") << "[1] x";
    QTest::newRow("two values") << "1 2";
    QTest::newRow("cut literal") << "tru";
    QTest::newRow("longer literal") << "nulls";
    QTest::newRow("nothing") << "";
    QTest::newRow("only spaces") << " \n\t";
    // The brackets are balanced, so depth is the only ground for refusing; deepest_nesting_is_read
    // holds the other side of the limit.
    QTest::newRow("one level too deep") << QString(JsonReader::MAX_DEPTH + 1, QLatin1Char('[')) +
                                               QString(JsonReader::MAX_DEPTH + 1, QLatin1Char(']'));
  }
  void malformed_texts_are_refused() {
    QFETCH(QString, text);
    QVERIFY(!JsonReader::parse(text).isValid());
    QVERIFY(!JsonReader::parse_utf8(text.toUtf8()).isValid());
  }

  void deepest_nesting_is_read() {
    const QString text =
        QString(JsonReader::MAX_DEPTH, QLatin1Char('[')) + QString(JsonReader::MAX_DEPTH, QLatin1Char(']'));
    QVERIFY(Rec::is_list(JsonReader::parse(text)));
  }

  void bytes_must_be_utf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("expected");  // invalid: refused
    QTest::newRow("accented text") << QByteArray("\"caf\xc3\xa9\"") << QVariant(QString::fromUtf8("caf\xc3\xa9"));
    QTest::newRow("byte-order mark is skipped")
        << QByteArray("\xef\xbb\xbf[1]") << QVariant(QVariantList{qlonglong(1)});
    QTest::newRow("stray byte") << QByteArray("\"a\xff\"") << QVariant();
    // The bytes C0 AF spell a slash (U+002F) in two bytes, and UTF-8 allows only the shortest
    // form.
    QTest::newRow("overlong slash") << QByteArray("\"\xc0\xaf\"") << QVariant();
    // E2 opens a three-byte sequence, but the closing quote stands where its third byte belongs.
    QTest::newRow("cut sequence") << QByteArray("\"\xe2\x82\"") << QVariant();
  }
  void bytes_must_be_utf8() {
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, expected);
    const QVariant got = JsonReader::parse_utf8(bytes);
    QCOMPARE(got.isValid(), expected.isValid());
    if (expected.isValid()) QCOMPARE(got, expected);
  }

  void values_keep_their_json_kinds() {
    const QVariant got = JsonReader::parse(QStringLiteral(R"({"a": [true, null, "x"], "b": {}, "a2": 1, "a2": 2})"));
    const QVariantMap m = got.toMap();
    QVERIFY(Rec::is_map(got));
    const QVariantList a = Rec::list(m, "a");
    // A failed QCOMPARE leaves the slot, so the indexing below never runs on a shorter list.
    QCOMPARE(a.size(), 3);
    QVERIFY(Rec::is_truth(a[0]));
    QVERIFY(Rec::is_null(a[1]) && a[1].isValid());  // null is a value, not a missing one
    QVERIFY(Rec::is_text(a[2]));
    QVERIFY(Rec::is_map(m.value("b")));
    QCOMPARE(m.value("a2"), QVariant(qlonglong(2)));  // a repeated key keeps its last value
  }
};

QTEST_GUILESS_MAIN(TestJsonReader)
#include "test_json_reader.moc"
