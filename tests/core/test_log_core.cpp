/*
 * Writes records through Log and reads them back from a LogCapture registered as an output, so
 * most checks look at what an output really receives. Log keeps its bound context and its outputs
 * for the whole process; init therefore resets it, sets a command line with no log file and
 * registers the capture, and cleanup undoes this. A few tests call Log::cut, Log::clean or
 * Log::context directly.
 */
#include <QtTest>

#include <QThread>

#include <cmath>

#include "core/LaunchArgs.h"
#include "core/log/Log.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

// Record layout, cleaning, redaction, cutting and the write path of the core.
class TestLogCore : public QObject {
  Q_OBJECT

private:
  // One capture serves all the tests, so init has to empty it and register it anew each time.
  LogCapture _out{LogCapture::DETACHED};

  // Gives an empty record when nothing arrived, so a lost write shows up as a failed comparison
  // and not as an access past the end.
  LogRecord last() const { return _out.records.isEmpty() ? LogRecord{} : _out.records.last(); }

private slots:
  void init() {
    test_support::reset_home();
    Log::reset_for_tests();
    LaunchArgs::set_command_line_for_tests(
        {QStringLiteral("duneholme"), QStringLiteral("--log-file=off"), QStringLiteral("--log-level=error")});
    // Emptied before it is registered, because registering hands it a copy of the context at once,
    // and bind_and_unbind_reach_outputs_as_copies counts that copy.
    _out.clear();
    Log::add_output(&_out);
  }
  void cleanup() {
    Log::remove_output(&_out);
    Log::reset_for_tests();
    LaunchArgs::clear_command_line_for_tests();
  }

  void record_keys_follow_the_fixed_order() {
    Log::bind({{QStringLiteral("game_id"), QStringLiteral("g1")}});
    Log::named(QStringLiteral("net"))
        .info(QStringLiteral("retry"),
              {{QStringLiteral("attempt"), 2}, {QStringLiteral("event"), QStringLiteral("retry")}});
    // The event comes right after the four fixed keys although the call passes it second. Then
    // follow the other call-site fields, the bound context and last the launch fields.
    const QStringList expected = {"ts",      "level",      "logger",      "message",  "event",  "attempt",
                                  "game_id", "session_id", "app_version", "platform", "profile"};
    QCOMPARE(last().keys(), expected);
    QCOMPARE(last().value("level").toString(), QStringLiteral("info"));
    QCOMPARE(last().value("logger").toString(), QStringLiteral("net"));
    QCOMPARE(last().value("profile").toString(), QStringLiteral("default"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
                .match(last().value("ts").toString())
                .hasMatch());
    QVERIFY(
        QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(last().value("session_id").toString()).hasMatch());
  }

  // Each row binds one key with the value B and passes another with F, so the expected value tells
  // which side it came from. The keys x and y only fill the side a row does not test.
  void reserved_names_are_prefixed_data() {
    QTest::addColumn<QString>("bound_key");
    QTest::addColumn<QString>("field_key");
    QTest::addColumn<QString>("expect_key");
    QTest::addColumn<QString>("expect_value");
    QTest::newRow("call-site message") << "x"
                                       << "message"
                                       << "field_message"
                                       << "F";
    QTest::newRow("call-site level") << "x"
                                     << "level"
                                     << "field_level"
                                     << "F";
    QTest::newRow("bound ts") << "ts"
                              << "y"
                              << "field_ts"
                              << "B";
    QTest::newRow("bound profile") << "profile"
                                   << "y"
                                   << "field_profile"
                                   << "B";
    // With the same key on both sides, the call's own F replaces the bound B for this record.
    QTest::newRow("call-site wins over bound") << "game_id"
                                               << "game_id"
                                               << "game_id"
                                               << "F";
  }
  void reserved_names_are_prefixed() {
    QFETCH(QString, bound_key);
    QFETCH(QString, field_key);
    QFETCH(QString, expect_key);
    QFETCH(QString, expect_value);
    Log::bind({{bound_key, QStringLiteral("B")}});
    Log::write(QStringLiteral("info"), QStringLiteral("app"), QStringLiteral("M"), {{field_key, QStringLiteral("F")}});
    QCOMPARE(last().value(expect_key).toString(), expect_value);
    // The reserved keys keep their own values. In the first row the field message=F is stored as
    // field_message=F while message stays M.
    QCOMPARE(last().value("message").toString(), QStringLiteral("M"));
    QCOMPARE(last().value("profile").toString(), QStringLiteral("default"));
    // The keys are an ordered list that could hold a name twice, so this rules out a record
    // carrying both the bound and the call-site entry.
    QCOMPARE(last().keys().count(expect_key), 1);
  }

  // Redaction goes by the key, whatever its case, and replaces the whole value whatever its type:
  // the number 12 and a list both turn into the same marker. It reaches maps inside maps and maps
  // inside lists, and leaves neighbouring keys alone.
  void secret_keys_are_redacted_at_any_depth() {
    const QVariantMap nested{{"inner", QVariantMap{{"access_token", "t"}, {"keep", 1}}}};
    const QVariantList list{QVariantMap{{"Authorization", "Bearer x"}, {"n", 2}}, "plain"};
    Log::bind({{QStringLiteral("session_secret"), QStringLiteral("s")}});
    Log::write(
        "info", "net", "m",
        {{"token", "t"}, {"Password", 12}, {"client_secret", QVariantList{1}}, {"deep", nested}, {"items", list}});
    const LogRecord r = last();
    QCOMPARE(r.value("token").toString(), Log::REDACTED);
    QCOMPARE(r.value("Password").toString(), Log::REDACTED);
    QCOMPARE(r.value("client_secret").toString(), Log::REDACTED);
    QCOMPARE(r.value("session_secret").toString(), Log::REDACTED);
    const QVariantMap inner = r.value("deep").toMap().value("inner").toMap();
    QCOMPARE(inner.value("access_token").toString(), Log::REDACTED);
    QCOMPARE(inner.value("keep").toInt(), 1);
    const QVariantList items = r.value("items").toList();
    QCOMPARE(items[0].toMap().value("Authorization").toString(), Log::REDACTED);
    QCOMPARE(items[0].toMap().value("n").toInt(), 2);
    QCOMPARE(items[1].toString(), QStringLiteral("plain"));
  }

  // Only keys are looked at, so a value is masked when it travels in a field with such a key, not
  // when it is part of the message.
  void message_text_is_never_redacted() {
    Log::write("info", "net", "password=hunter2");
    QCOMPARE(last().value("message").toString(), QStringLiteral("password=hunter2"));
  }

  // The limit is 1000 characters with the ellipsis included: 1001 letters become 999 letters and
  // U+2026, again 1000 in all.
  void long_texts_are_cut_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("cut");
    QTest::newRow("999") << 999 << false;
    QTest::newRow("1000") << 1000 << false;
    QTest::newRow("1001") << 1001 << true;
    QTest::newRow("5000") << 5000 << true;
  }
  void long_texts_are_cut() {
    QFETCH(int, length);
    QFETCH(bool, cut);
    const QString text(length, QLatin1Char('a'));
    Log::write("info", "app", text, {{"field", text}, {"nested", QVariantList{text}}});
    // The message, a plain field and a text inside a list are all held to the same limit.
    for (const QString& got : {last().value("message").toString(), last().value("field").toString(),
                               last().value("nested").toList().value(0).toString()}) {
      QCOMPARE(got.size(), cut ? 1000 : length);
      QCOMPARE(got.endsWith(QChar(0x2026)), cut);
    }
  }

  void cutting_counts_characters_not_halves() {
    const QString die = QString::fromUtf8("\xF0\x9F\x8E\xB2");  // one character, two UTF-16 halves
    QString exactly;
    for (int i = 0; i < 1000; ++i) exactly += die;
    // These are 2000 UTF-16 units but just 1000 characters, so nothing is cut.
    QCOMPARE(Log::cut(exactly), exactly);
    const QString cut = Log::cut(exactly + "x");
    // Of 1001 characters 999 are kept, each two units long, and the ellipsis adds one: 1999.
    // Counting units instead could split a pair and leave half a character.
    QCOMPARE(cut.size(), 999 * 2 + 1);
    QVERIFY(cut.startsWith(die) && cut.endsWith(QChar(0x2026)));
  }

  // Values that JSON can hold pass through with their type. NaN and infinity have no JSON form and
  // become texts, as do points and URLs, and a string list becomes a plain QVariantList.
  void cleaning_makes_json_values_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("nan") << QVariant(std::nan("")) << QVariant(QStringLiteral("nan"));
    QTest::newRow("inf") << QVariant(INFINITY) << QVariant(QStringLiteral("inf"));
    QTest::newRow("real") << QVariant(2.5) << QVariant(2.5);
    QTest::newRow("whole") << QVariant(7) << QVariant(7);
    QTest::newRow("truth") << QVariant(true) << QVariant(true);
    QTest::newRow("nothing") << QVariant() << QVariant();
    QTest::newRow("point") << QVariant(QPoint(3, 7)) << QVariant(QStringLiteral("3,7"));
    QTest::newRow("real point") << QVariant(QPointF(1.5, -2)) << QVariant(QStringLiteral("1.5,-2"));
    QTest::newRow("url") << QVariant(QUrl(QStringLiteral("http://x/y"))) << QVariant(QStringLiteral("http://x/y"));
    QTest::newRow("string list") << QVariant(QStringList{"a", "b"}) << QVariant(QVariantList{"a", "b"});
  }
  void cleaning_makes_json_values() {
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    const QVariant got = Log::clean(value);
    // Equality alone would let an int pass for a double of the same value, so the type is checked
    // first.
    QCOMPARE(got.typeId(), expected.typeId());
    QCOMPARE(got, expected);
  }

  void unknown_level_is_written_as_info_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown") << "verbose"
                             << "info";
    QTest::newRow("empty") << ""
                           << "info";
    // Levels are recognised without regard to case but written as they were given, so WARN is
    // known and stays in capitals.
    QTest::newRow("capitals kept") << "WARN"
                                   << "WARN";
  }
  void unknown_level_is_written_as_info() {
    QFETCH(QString, level);
    QFETCH(QString, expected);
    Log::write(level, "app", "m");
    QCOMPARE(last().value("level").toString(), expected);
  }

  void write_from_inside_an_output_is_dropped() {
    LogCapture second{LogCapture::DETACHED};
    int inner_calls = 0;
    // Without the guard in Log, this inner write would call the same output again and never end.
    // The inner record is dropped, not queued: neither capture sees it, then or later.
    _out.on_write = [&](const LogRecord&) {
      ++inner_calls;
      Log::write("error", "app", "inner");
    };
    Log::add_output(&second);
    Log::write("info", "app", "outer");
    Log::remove_output(&second);
    QCOMPARE(inner_calls, 1);
    QCOMPARE(_out.records.size(), 1);
    QCOMPARE(second.records.size(), 1);
    QCOMPARE(second.records[0].value("message").toString(), QStringLiteral("outer"));
    // The core is usable again afterwards.
    _out.on_write = nullptr;
    // Shows that the guard is lifted once the outer write has returned.
    Log::write("info", "app", "next");
    QCOMPARE(_out.records.size(), 2);
  }

  // Four threads with 200 writes each must give exactly 800 records. The guard that drops nested
  // writes therefore has to tell them from a write running at the same time on another thread.
  void writes_from_other_threads_all_arrive() {
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
      threads.append(QThread::create([] {
        for (int i = 0; i < 200; ++i) Log::write("info", "app", "m", {{"i", i}});
      }));
    }
    for (QThread* t : threads) t->start();
    for (QThread* t : threads) {
      // A QThread must have finished before it is deleted.
      t->wait();
      delete t;
    }
    QCOMPARE(_out.records.size(), 800);
  }

  void bind_and_unbind_reach_outputs_as_copies() {
    Log::bind({{"game_id", "g"}, {"team", "blue"}, {"state_version", 7}});
    Log::bind({{"team", "red"}});
    QCOMPARE(Log::context(), (QVariantMap{{"game_id", "g"}, {"team", "red"}, {"state_version", 7}}));
    // A name that was never bound is ignored, and the call still counts as one change. That makes
    // four copies: the registration, two binds and this unbind.
    Log::unbind({"team", "not_bound"});
    QCOMPARE(Log::context(), (QVariantMap{{"game_id", "g"}, {"state_version", 7}}));
    // One copy on registration, then one per change.
    QCOMPARE(_out.contexts.size(), 4);
    QCOMPARE(_out.contexts.last(), Log::context());
    Log::write("info", "app", "m");
    // Without an event, the bound context starts right behind ts, level, logger and message, at
    // index 4.
    QCOMPARE(last().keys().mid(4, 2), (QStringList{"game_id", "state_version"}));
  }

  void caller_may_change_fields_after_the_call() {
    QVariantMap map{{"a", 1}};
    LogFields fields{{"m", map}};
    Log::bind(fields);
    // QVariantMap shares its data until it is written to. The insert detaches this map, and the
    // bound copy keeps its single entry.
    map.insert("b", 2);
    QCOMPARE(Log::context().value("m").toMap().size(), 1);
  }
};

QTEST_GUILESS_MAIN(TestLogCore)
#include "test_log_core.moc"
