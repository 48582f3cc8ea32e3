/*
 * Checks what the log outputs produce: the console line formatted from a record, the JSON-lines
 * file read back from disk, and the records made from Qt's own messages. Most tests go through
 * setup_with, which resets Log, sets the command line and only then runs Log::setup, since setup
 * takes its flags from there. The tests on file count, file size and an unwritable folder build a
 * JsonFileOutput themselves. init gives each run a fresh home folder, and cleanup resets the
 * process-wide state of Log and LaunchArgs.
 */
#include <QtTest>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/LaunchArgs.h"
#include "core/log/ConsoleOutput.h"
#include "core/log/EngineLogCapture.h"
#include "core/log/JsonFileOutput.h"
#include "core/log/JsonWriter.h"
#include "core/log/Log.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

// The console minimum without --log-level: debug in a debug build, info
// otherwise. The test is compiled with the library's flags, so it expects the
// level of the build it runs in.
#ifdef NDEBUG
const QString BUILD_DEFAULT_LEVEL = QStringLiteral("info");
#else
// The expected console level wherever a row gives no level or an unknown one.
const QString BUILD_DEFAULT_LEVEL = QStringLiteral("debug");
#endif

// Sorted by name, which is also the order of age, because the time stamp comes first in the name.
// Files that don't fit the pattern are left out.
QStringList log_files(const QString& folder) {
  return QDir(folder).entryList({"client-*.jsonl"}, QDir::Files, QDir::Name);
}

}  // namespace

// Console lines, the JSON-lines file and its rotation, the set-up flags and
// the capture of Qt's own warnings.
class TestLogOutputs : public QObject {
  Q_OBJECT

private:
  // Puts a program name in front, because the first entry of a command line is not taken as an
  // argument.
  void setup_with(const QStringList& user) {
    Log::reset_for_tests();
    LaunchArgs::set_command_line_for_tests(QStringList{"duneholme"} + user);
    Log::setup();
  }

private slots:
  void init() { test_support::reset_home(); }
  void cleanup() {
    Log::reset_for_tests();
    LaunchArgs::clear_command_line_for_tests();
    LaunchArgs::fake_web = false;
  }

  void console_line_shows_fields_but_not_launch_fields() {
    setup_with({"--log-file=off", "--log-level=error"});
    Log::bind({{"game_id", "g7"}});
    // build_record returns the record without sending it to an output, so the formatting can be
    // checked on its own.
    const LogRecord r = Log::build_record("warn", "app", "Setting audio/volume is invalid",
                                          {{"section", "audio"},
                                           {"event", "settings_bad_value"},
                                           {"key", "volume"},
                                           {"nested", QVariantMap{{"a", 1}, {"b", QVariantList{true, "x"}}}}});
    const QString line = ConsoleOutput::format(r);
    // The level is in capitals and padded to five characters, hence the extra space after WARN.
    // The event comes first, then the fields in call order, nested values as compact JSON, and the
    // bound context. The closing anchor proves that no launch field such as profile follows.
    QVERIFY2(
        QRegularExpression("^\\d\\d:\\d\\d:\\d\\d WARN  app  Setting audio/volume is invalid event=settings_bad_value "
                           "section=audio key=volume nested=\\{\"a\":1,\"b\":\\[true,\"x\"\\]\\} game_id=g7$")
            .match(line)
            .hasMatch(),
        qPrintable(line));
    // Dropping everything up to the first space removes the clock time, which differs from run to
    // run.
    QCOMPARE(ConsoleOutput::format(Log::build_record("error", "net", "down")).section(' ', 1),
             QStringLiteral("ERROR net  down game_id=g7"));
  }

  // The minimum is a rank: debug 0, info 1, warn 2. Case does not matter, and an unknown level is
  // refused even at rank 0.
  void levels_are_accepted_from_the_minimum_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("debug at info") << "debug" << 1 << false;
    QTest::newRow("info at info") << "info" << 1 << true;
    QTest::newRow("ERROR at warn") << "ERROR" << 2 << true;
    QTest::newRow("unknown at debug") << "trace" << 0 << false;
  }
  void levels_are_accepted_from_the_minimum() {
    QFETCH(QString, level);
    QFETCH(int, minimum);
    QFETCH(bool, accepted);
    QCOMPARE(LogOutput::accepts(level, minimum), accepted);
  }

  void file_holds_one_json_object_a_line_in_record_order() {
    setup_with({"--profile=alice", "--log-level=error"});
    const QString path = Log::file_path();
    // The process id ends the name, so two clients started in the same second with the same
    // profile still get different files.
    QVERIFY(QRegularExpression("/logs/client-\\d{8}-\\d{6}-alice-" +
                               QString::number(QCoreApplication::applicationPid()) + "\\.jsonl$")
                .match(path)
                .hasMatch());
    QVERIFY(path.startsWith(Log::log_dir()));
    Log::bind({{"team", "blue"}});
    Log::named("game").debug(
        "Request move",
        {{"event", "request_sent"}, {"cell", QPoint(3, 7)}, {"nested", QVariantMap{{"token", "t"}, {"n", 1}}}});
    Log::named("game").info(QString::fromUtf8("naïve \"quoted\"\nline"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Two records, each closed by a line break, split into three parts with an empty last one. The
    // line break inside the second message must be escaped, or it would add a fourth. No flush
    // comes before the read, so both records must already have reached the file.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.last().isEmpty());
    // Read from the raw bytes, because QJsonObject sorts its keys and would hide the order in the
    // file.
    QCOMPARE(test_support::keys_in_order(lines[0]),
             (QStringList{"ts", "level", "logger", "message", "event", "cell", "nested", "team", "session_id",
                          "app_version", "platform", "profile"}));
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    // The debug record is in the file although --log-level=error was given: that flag sets the
    // minimum of the console only.
    QCOMPARE(first.value("level").toString(), QStringLiteral("debug"));
    QCOMPARE(first.value("cell").toString(), QStringLiteral("3,7"));
    QCOMPARE(first.value("nested").toObject().value("token").toString(), Log::REDACTED);
    QCOMPARE(first.value("profile").toString(), QStringLiteral("alice"));
    QCOMPARE(QJsonDocument::fromJson(lines[1]).object().value("message").toString(),
             QString::fromUtf8("naïve \"quoted\"\nline"));
    QVERIFY(!lines[0].contains(' ') || lines[0].count(' ') == 1);  // compact: only the one in "Request move"
  }

  void json_text_reads_back_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "abc"
                           << "abc";
    QTest::newRow("escapes") << "q\"b\\n\n\r\t\b\f"
                             << "q\"b\\n\n\r\t\b\f";
    QTest::newRow("control") << QString(QChar(1)) + "x" << QString(QChar(1)) + "x";
    QTest::newRow("two and three bytes") << QString::fromUtf8("é→") << QString::fromUtf8("é→");
    QTest::newRow("outside the BMP") << QString::fromUtf8("\xF0\x9F\x8E\xB2 die")
                                     << QString::fromUtf8("\xF0\x9F\x8E\xB2 die");
    // Half a surrogate pair has no UTF-8 form, so it is replaced by U+FFFD and the text after it
    // is kept.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "a" << QString(QChar(0xFFFD)) + "a";
  }
  // Parses the output with Qt's own JSON parser, so a mistake in JsonWriter cannot be hidden by a
  // matching one in a reader of the project.
  void json_text_reads_back() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    LogFields rec{{"s", text}, {"list", QVariantList{text, 1.5, qlonglong(-3), QVariant()}}};
    const QByteArray json = JsonWriter::to_json(rec);
    QJsonParseError err;
    const QJsonObject obj = QJsonDocument::fromJson(json, &err).object();
    QCOMPARE(err.error, QJsonParseError::NoError);
    QCOMPARE(obj.value("s").toString(), expected);
    QCOMPARE(obj.value("list").toArray().at(1).toDouble(), 1.5);
    QVERIFY(obj.value("list").toArray().at(3).isNull());
  }

  void setup_follows_the_command_line_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("console");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("file");
    QTest::newRow("defaults") << QStringList{} << BUILD_DEFAULT_LEVEL << "default" << true;
    QTest::newRow("level in capitals") << QStringList{"--log-level=WARN"} << "warn"
                                       << "default" << true;
    QTest::newRow("unknown level") << QStringList{"--log-level=loud"} << BUILD_DEFAULT_LEVEL << "default" << true;
    // The last --profile counts, and the spaces around its value are trimmed.
    QTest::newRow("later profile wins") << QStringList{"--profile=a", "--profile= bob "} << BUILD_DEFAULT_LEVEL << "bob"
                                        << true;
    QTest::newRow("empty profile") << QStringList{"--profile="} << BUILD_DEFAULT_LEVEL << "default" << true;
    QTest::newRow("file off") << QStringList{"--log-file=off", "--log-level=debug"} << "debug"
                              << "default" << false;
    // Unlike the level, this value is compared with its case, so OFF does not switch the file off.
    QTest::newRow("file off must be exact")
        << QStringList{"--log-file=OFF"} << BUILD_DEFAULT_LEVEL << "default" << true;
  }
  void setup_follows_the_command_line() {
    QFETCH(QStringList, args);
    QFETCH(QString, console);
    QFETCH(QString, profile);
    QFETCH(bool, file);
    setup_with(args);
    QCOMPARE(Log::console_level(), console);
    QCOMPARE(Log::profile(), profile);
    QCOMPARE(Log::launch_fields().value("profile").toString(), profile);
    QCOMPARE(!Log::file_path().isEmpty(), file);
    // Holds for each row only because init starts every row with a fresh home folder; otherwise
    // the files of earlier rows would be counted too.
    QCOMPARE(log_files(Log::log_dir()).size(), file ? 1 : 0);
  }

  // Characters that could break a path become underscores in the file name only; Log::profile
  // still returns the text as it was given.
  void profile_is_made_safe_for_the_file_name() {
    setup_with({"--profile=a/b:c*d"});
    QVERIFY(Log::file_path().contains("-a_b_c_d-"));
    QCOMPARE(Log::profile(), QStringLiteral("a/b:c*d"));
  }

  // Neither a second setup nor asking for the path may open another file.
  void setup_twice_makes_one_file() {
    setup_with({});
    Log::setup();
    Log::file_path();
    QCOMPARE(log_files(Log::log_dir()).size(), 1);
  }

  void page_owned_runs_write_no_file() {
    // Has to be set before setup_with, because Log::setup decides whether a file is opened. The
    // log folder must not be created either.
    LaunchArgs::fake_web = true;
    setup_with({});
    QCOMPARE(Log::file_path(), QString());
    QVERIFY(!QDir(Log::log_dir()).exists());
  }

  void ten_newest_files_are_kept() {
    const QString folder = Log::log_dir();
    QDir().mkpath(folder);
    // Each of these names misses the client-*.jsonl pattern at its start or its end, so clearing
    // out old logs must leave them alone.
    const QStringList others = {"client-notes.txt", "client-20000101-000000-x-1.jsonl.bak", "other.jsonl"};
    for (int i = 0; i < 10; ++i) {
      // A single arg call fills both places marked %1, so i = 1 gives
      // client-20000101-000000-default-1.jsonl.
      QFile f(folder + QStringLiteral("/client-2000010%1-000000-default-%1.jsonl").arg(i));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    for (const QString& name : others) {
      QFile f(folder + "/" + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The new file is the eleventh, so creating the output must delete the oldest one, number 0,
    // and keep number 1.
    JsonFileOutput out(folder, "default", 0);
    QVERIFY(!out.path().isEmpty());
    const QStringList kept = log_files(folder);
    QCOMPARE(kept.size(), 10);
    QVERIFY(!kept.contains("client-20000100-000000-default-0.jsonl"));
    QVERIFY(kept.contains("client-20000101-000000-default-1.jsonl"));
    QVERIFY(kept.contains(QFileInfo(out.path()).fileName()));
    for (const QString& name : others) QVERIFY(QFile::exists(folder + "/" + name));
  }

  // However many records a run writes, its file stays within its limit:
  // past the quiet mark only warnings and errors go in, past the limit
  // nothing, and a line says so at each step (once each).
  void a_file_stays_within_its_size_limit() {
    const QString folder = Log::log_dir();
    JsonFileOutput out(folder, "default", 0);
    QVERIFY(!out.path().isEmpty());
    const QString words(200, QLatin1Char('x'));
    // Over 6 MB of message text below warn, enough to pass the quiet mark.
    for (int i = 0; i < 30000; ++i) out.write(Log::build_record("debug", "net", words));
    out.write(Log::build_record("info", "net", words));
    out.write(Log::build_record("warn", "net", "still written"));
    // Past the quiet mark only the 10,000 errors still add to the file, at least 2 MB of message
    // text, which takes it to the limit. The info records in between would show up in the count
    // below if they were let through.
    for (int i = 0; i < 20000; ++i) out.write(Log::build_record(i % 2 ? "error" : "info", "net", words));
    // Needed before the size is read, since records still in a buffer would be missing from the
    // file.
    out.flush();
    QFile file(out.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(QFileInfo(out.path()).size() <= JsonFileOutput::MAX_BYTES);
    // The output keeps its own count of bytes, and its limits can be exact only while that count
    // matches the file, notices included.
    QCOMPARE(QFileInfo(out.path()).size(), out.bytes_written());
    QStringList notices;
    int after_quiet_below_warn = 0;
    bool past_quiet = false;
    for (const QByteArray& line : lines) {
      if (line.isEmpty()) continue;
      const QJsonObject record = QJsonDocument::fromJson(line).object();
      // A line cut off halfway would not parse and would give an empty object, so this shows that
      // the limit falls between records.
      QVERIFY(!record.isEmpty());
      if (record.value("event").toString() == JsonFileOutput::FULL_EVENT) {
        notices << record.value("message").toString();
        past_quiet = true;
        // The notices are full records with the launch fields, not bare lines of text.
        QCOMPARE(record.value("session_id").toString().size(), 32);
        continue;
      }
      if (past_quiet && Log::rank(record.value("level").toString()) < Log::rank("warn")) ++after_quiet_below_warn;
    }
    QCOMPARE(notices.size(), 2);
    QVERIFY(notices[0].contains("only warnings and errors"));
    QVERIFY(notices[1].contains("nothing more"));
    QCOMPARE(after_quiet_below_warn, 0);
    QVERIFY(QString::fromUtf8(lines.join('\n')).contains("still written"));
  }

  void unwritable_folder_leaves_no_file() {
    // A plain file takes the place of a folder, so blocker/logs cannot be created whatever rights
    // the test runs with.
    const QString blocker = test_support::test_home() + "/data/blocker";
    QDir().mkpath(QFileInfo(blocker).path());
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    JsonFileOutput out(blocker + "/logs", "default", 0);
    QCOMPARE(out.path(), QString());
    out.write(Log::build_record("info", "app", "m"));  // harmless
  }

  void engine_reports_become_engine_records() {
    setup_with({"--log-file=off", "--log-level=error"});
    LogCapture rec{LogCapture::DETACHED};
    Log::add_output(&rec);
    // Installed after the capture is registered, so that Qt's messages have an output to arrive
    // at.
    Log::install_engine_capture();
    qWarning("disk %d is slow", 2);
    qCritical() << "texture missing";
    qDebug("plain line");  // not captured
    Log::remove_engine_capture();
    qWarning("after removal");  // not captured either
    Log::remove_output(&rec);
    QCOMPARE(rec.records.size(), 2);
    const LogRecord w = rec.records[0];
    QCOMPARE(w.value("logger").toString(), EngineLogCapture::LOGGER);
    QCOMPARE(w.value("level").toString(), QStringLiteral("warn"));
    QCOMPARE(w.value("message").toString(), QStringLiteral("disk 2 is slow"));
    // Skips ts, level, logger and message, the four keys that open a record.
    QCOMPARE(w.keys().mid(4, 5), (QStringList{"event", "function", "file", "line", "error_type"}));
    QCOMPARE(w.value("event").toString(), EngineLogCapture::EVENT);
    QCOMPARE(w.value("error_type").toString(), QStringLiteral("warning"));
    // Qt fills in file, line and function only in debug builds or where QT_MESSAGELOGCONTEXT is
    // defined, so these checks need one of the two.
    QVERIFY(w.value("file").toString().endsWith("test_log_outputs.cpp"));
    QVERIFY(w.value("line").toInt() > 0);
    QVERIFY(w.value("function").toString().contains("engine_reports_become_engine_records"));
    QCOMPARE(rec.records[1].value("level").toString(), QStringLiteral("error"));
    QCOMPARE(rec.records[1].value("error_type").toString(), QStringLiteral("error"));
  }

  void report_with_a_backtrace_points_at_its_innermost_frame_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error_type");
    QTest::addColumn<QString>("level");
    QTest::newRow("script") << 2 << "script"
                            << "error";
    QTest::newRow("shader") << 3 << "shader"
                            << "error";
    QTest::newRow("warning") << 1 << "warning"
                             << "warn";
    // A kind without a name is written as its number and treated as an error.
    QTest::newRow("unknown kind") << 7 << "7"
                                  << "error";
  }
  void report_with_a_backtrace_points_at_its_innermost_frame() {
    QFETCH(int, kind);
    QFETCH(QString, error_type);
    QFETCH(QString, level);
    setup_with({"--log-file=off", "--log-level=error"});
    LogCapture rec{LogCapture::DETACHED};
    Log::add_output(&rec);
    EngineLogCapture capture;
    // The innermost frame comes first in the list, its caller after it.
    const QVariantList trace{
        QVariantMap{{"function", "StateSource::refresh"}, {"file", "src/match/StateSource.cpp"}, {"line", 61}},
        QVariantMap{{"function", "Main::refresh"}, {"file", "src/match/Main.cpp"}, {"line", 323}}};
    // Called directly, without installing the capture. The first trace is empty and has to be
    // passed over in favour of the first one that has frames.
    capture.report("Control::find", "src/engine/Control.cpp", 721, "ERR_CODE", "", kind,
                   {QVariantList{}, trace, trace});
    Log::remove_output(&rec);
    QCOMPARE(rec.records.size(), 1);
    const LogRecord r = rec.records[0];
    QCOMPARE(r.value("message").toString(), QStringLiteral("ERR_CODE"));
    QCOMPARE(r.value("level").toString(), level);
    QCOMPARE(r.value("error_type").toString(), error_type);
    QCOMPARE(r.value("function").toString(), QStringLiteral("StateSource::refresh"));
    QCOMPARE(r.value("file").toString(), QStringLiteral("src/match/StateSource.cpp"));
    QCOMPARE(r.value("line").toInt(), 61);
    // The place given in the report is not lost: it moves to the engine_ keys, while function,
    // file and line name the frame.
    QCOMPARE(r.value("engine_function").toString(), QStringLiteral("Control::find"));
    QCOMPARE(r.value("engine_file").toString(), QStringLiteral("src/engine/Control.cpp"));
    QCOMPARE(r.value("engine_line").toInt(), 721);
    // Two frames on two lines make one line break. A second one would mean that the repeated trace
    // had been added as well.
    QCOMPARE(r.value("backtrace").toString().count('\n'), 1);
  }

  void warning_raised_inside_an_output_does_not_loop() {
    setup_with({"--log-file=off", "--log-level=error"});
    LogCapture noisy{LogCapture::DETACHED};
    LogCapture quiet{LogCapture::DETACHED};
    // With the capture installed, this warning comes back to Log while the outer write is still
    // running. It is dropped as a nested write; otherwise each record would raise a warning and
    // each warning a record.
    noisy.on_write = [](const LogRecord&) { qWarning("output failed"); };
    Log::add_output(&noisy);
    Log::add_output(&quiet);
    Log::install_engine_capture();
    Log::write("info", "app", "outer");
    Log::remove_engine_capture();
    Log::remove_output(&noisy);
    Log::remove_output(&quiet);
    QCOMPARE(noisy.records.size(), 1);
    QCOMPARE(quiet.records.size(), 1);
    QCOMPARE(quiet.records[0].value("message").toString(), QStringLiteral("outer"));
  }
};

QTEST_GUILESS_MAIN(TestLogOutputs)
#include "test_log_outputs.moc"
