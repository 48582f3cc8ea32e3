/*
 * Drives ConfigFile through both of its ways in and out: text handed straight to parse(), and
 * files written by save() and read by load(). The round trip uses two separate objects, so a value
 * can reach the second only through the file. The remaining tests look at section and key order,
 * loose layout, error codes with their line, and how an existing file is replaced. QtTest calls
 * init() before every test and every data row, so each starts from a reset home folder.
 */
#include <QtTest>

#include <cmath>

#include "core/ConfigFile.h"
#include "support/TestSupport.h"

// Typed INI text: what is written reads back with its type intact, and bad
// input gives a clear error and an empty store.
class TestConfigFile : public QObject {
  Q_OBJECT

private slots:
  void init() { test_support::reset_home(); }

  void values_round_trip_with_their_types_data() {
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << QVariant(QStringLiteral("Shift+Tab \"q\" \\ \n\t é"));
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("text beyond the basic plane") << QVariant(QString::fromUtf8("Dune \xF0\x9F\x90\x89 holme"));
    // Half a surrogate pair has no valid UTF-8 form, so plain encoding would lose it; the text
    // must still come back unchanged.
    QTest::newRow("lone surrogate half") << QVariant(QString(QChar(0xD83D)) + QStringLiteral("x"));
    QTest::newRow("text in a map") << QVariant(
        QVariantMap{{QString::fromUtf8("\xF0\x9F\x8F\xB0"), QString::fromUtf8("\xF0\x9F\x90\x89")}});
    QTest::newRow("whole") << QVariant(qlonglong(-42));
    // This is 2^53 + 1, which a double can't hold. Reading it by way of a real would give a number
    // ending in 992.
    QTest::newRow("large whole") << QVariant(qlonglong(9007199254740993LL));
    // Must come back as a real, so its written form has to differ from that of the whole number 2.
    QTest::newRow("whole-valued real") << QVariant(2.0);
    QTest::newRow("real") << QVariant(0.1);
    QTest::newRow("tiny real") << QVariant(1e-300);
    QTest::newRow("truth") << QVariant(false);
    QTest::newRow("list") << QVariant(QVariantList{QVariantMap{{"key", "Space"}}, QVariantMap{}});
    QTest::newRow("map") << QVariant(
        QVariantMap{{"ui_move", QVariantList{QVariantMap{{"mouse", qlonglong(2)}}, QVariantMap{}}}, {"a b", 1.5}});
    QTest::newRow("nested empty") << QVariant(QVariantList{QVariantList{}, QVariantMap{}});
  }
  void values_round_trip_with_their_types() {
    QFETCH(QVariant, value);
    ConfigFile out;
    out.set_value("", "version", qlonglong(1));
    out.set_value("s", "k", value);
    const QString path = test_support::test_home() + "/data/t.cfg";
    // save() does not create missing folders, as the unwritable case further down shows, so the
    // folder is made first.
    QDir().mkpath(QFileInfo(path).path());
    QCOMPARE(out.save(path), ConfigFile::OK);

    ConfigFile in;
    QCOMPARE(in.load(path), ConfigFile::OK);
    const QVariant got = in.value("s", "k");
    // The written form covers nested values of every kind in one comparison. The lines after it
    // add what equal text alone would not show, such as the type of a number.
    QCOMPARE(ConfigFile::value_text(got), ConfigFile::value_text(value));
    if (value.typeId() == QMetaType::QString) QCOMPARE(got.toString(), value.toString());
    if (value.typeId() == QMetaType::QVariantMap) QCOMPARE(got.toMap(), value.toMap());
    if (value.typeId() == QMetaType::Double) QCOMPARE(got.typeId(), int(QMetaType::Double));
    if (value.typeId() == QMetaType::LongLong) QCOMPARE(got.typeId(), int(QMetaType::LongLong));
    QCOMPARE(in.value("", "version").toLongLong(), 1LL);
  }

  void file_order_is_kept() {
    ConfigFile f;
    // Section b appears twice. Its later key joins the first block, so b keeps its place before a
    // and its keys read z, a, m. Keys above the first header belong to the section with the empty
    // name, which comes first.
    QCOMPARE(f.parse("version=1\n[b]\nz=1\na=2\n[a]\nk=\"v\"\n[b]\nm=3\n"), ConfigFile::OK);
    QCOMPARE(f.sections(), (QStringList{"", "b", "a"}));
    QCOMPARE(f.section_keys("b"), (QStringList{"z", "a", "m"}));
    QVERIFY(f.to_text().startsWith("version=1\n\n[b]\n"));
  }

  void lenient_layout_is_read() {
    ConfigFile f;
    // One text gathers the tolerated forms: a byte order mark, both line endings, both comment
    // signs, a comment after a value, spaces around names, a list over several lines and a null
    // inside a map.
    const QByteArray text =
        "\xEF\xBB\xBF; comment\r\n# other comment\r\n[display]  \r\n  window_mode = \"windowed\" ; trailing\r\n"
        "list=[\n  1,\n  2.5e3,\n  -inf\n]\nmap={ \"a\" : { \"b\" : null } }\n";
    QCOMPARE(f.parse(text), ConfigFile::OK);
    QCOMPARE(f.value("display", "window_mode").toString(), QStringLiteral("windowed"));
    const QVariantList list = f.value("display", "list").toList();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[1].toDouble(), 2500.0);
    QVERIFY(std::isinf(list[2].toDouble()) && list[2].toDouble() < 0);
    // A null has no content to compare, so the check is that its key survived.
    QVERIFY(f.value("display", "map").toMap().value("a").toMap().contains("b"));
  }

  void bad_text_gives_an_error_and_an_empty_store_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("error");
    QTest::newRow("truncated text") << QByteArray("[a]\nk=\"abc") << int(ConfigFile::PARSE_ERROR);
    QTest::newRow("truncated list") << QByteArray("[a]\nk=[1, 2") << int(ConfigFile::PARSE_ERROR);
    QTest::newRow("no value") << QByteArray("[a]\nk=\n") << int(ConfigFile::PARSE_ERROR);
    QTest::newRow("bare word") << QByteArray("[a]\nk=borderless\n") << int(ConfigFile::PARSE_ERROR);
    QTest::newRow("two values") << QByteArray("[a]\nk=1 2\n") << int(ConfigFile::PARSE_ERROR);
    QTest::newRow("no equals") << QByteArray("[a]\njust a line\n") << int(ConfigFile::PARSE_ERROR);
    QTest::newRow("open header") << QByteArray("[a\nk=1\n") << int(ConfigFile::PARSE_ERROR);
    QTest::newRow("unquoted map key") << QByteArray("k={a: 1}\n") << int(ConfigFile::PARSE_ERROR);
    // Twenty digits exceed a 64-bit whole number, whose limit is about 9.2e18. This is an error
    // and does not turn into a rounded real.
    QTest::newRow("whole overflow") << QByteArray("k=99999999999999999999\n") << int(ConfigFile::PARSE_ERROR);
    // The brackets balance, so the depth of 200 is the only thing wrong with this text.
    QTest::newRow("too deep") << QByteArray("k=" + QByteArray(200, '[') + QByteArray(200, ']'))
                              << int(ConfigFile::PARSE_ERROR);
    // The length is given because the text contains a zero byte; without it the array would end
    // after the first line and parse without error.
    QTest::newRow("zero byte") << QByteArray("k=1\n\0\n", 6) << int(ConfigFile::FILE_NOT_TEXT);
    QTest::newRow("not utf-8") << QByteArray("k=\"\xff\xfe\"\n") << int(ConfigFile::FILE_NOT_TEXT);
  }
  void bad_text_gives_an_error_and_an_empty_store() {
    QFETCH(QByteArray, text);
    QFETCH(int, error);
    ConfigFile f;
    // An earlier value is put in first, so an empty store afterwards shows that a failed parse
    // also drops what was there before.
    f.set_value("old", "x", 1);
    QCOMPARE(int(f.parse(text)), error);
    QVERIFY(f.sections().isEmpty());
  }

  void error_line_points_at_the_fault() {
    ConfigFile f;
    QCOMPARE(f.parse("[a]\nk=1\n\nj=[1,\n2,,]\n"), ConfigFile::PARSE_ERROR);
    QCOMPARE(f.error_line(), 5);
    QVERIFY(!f.error_text().isEmpty());
  }

  void missing_and_unwritable_files() {
    ConfigFile f;
    QCOMPARE(f.load(test_support::test_home() + "/nothing.cfg"), ConfigFile::FILE_NOT_FOUND);
    // Only failure is required here; the exact code is left open.
    QVERIFY(f.save(test_support::test_home() + "/no/such/folder/x.cfg") != ConfigFile::OK);
  }

  void save_replaces_the_file_whole() {
    const QString path = test_support::test_home() + "/whole.cfg";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Much longer than the new content, so writing over the old bytes without cutting the file
    // would leave a tail of x behind.
    old.write(QByteArray(10000, 'x'));
    old.close();
    ConfigFile f;
    f.set_value("a", "k", 1);
    QCOMPARE(f.save(path), ConfigFile::OK);
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), QByteArray("[a]\n\nk=1\n"));
    // No temporary file is left behind.
    QCOMPARE(QDir(test_support::test_home()).entryList({"whole.cfg*"}, QDir::Files | QDir::Hidden).size(), 1);
  }
};

QTEST_GUILESS_MAIN(TestConfigFile)
#include "test_config_file.moc"
