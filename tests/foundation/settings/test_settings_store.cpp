/*
 * Runs the settings store against real files in a test home folder and checks its values, its
 * warnings, its signals and what ends up on disk. Each test calls start_with, which sets the
 * command line, attaches a log capture and starts a new store; calling it again acts as a restart
 * of the program. Fixture files begin as a complete set of defaults with one key altered, so a
 * warning can be traced to that key. Log and LaunchArgs hold process-wide state, which cleanup
 * puts back.
 */
#include <QtTest>

#include "core/ConfigFile.h"
#include "core/LaunchArgs.h"
#include "core/log/Log.h"
#include "foundation/settings/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

// The settings store: choosing and reading the file, validation of every kind,
// saving, window confirmation, resets and the change signal.
class TestSettingsStore : public QObject {
  Q_OBJECT

private:
  // Starts detached because start_with resets the log first and attaches the capture afterwards.
  // The log holds a pointer to this member, so cleanup has to remove it.
  LogCapture _log{LogCapture::DETACHED};
  SettingsStore* _store = nullptr;

  QString home_file(const QString& name) const { return test_support::test_home() + QLatin1Char('/') + name; }

  // The order matters. The log is reset before the capture is attached, old records are cleared,
  // and the store is created last, so warnings raised while it reads its file are caught and
  // belong to this start alone.
  void start_with(const QStringList& user_args) {
    Log::reset_for_tests();
    LaunchArgs::set_command_line_for_tests(QStringList{"duneholme", "--log-file=off", "--log-level=error"} + user_args);
    _log.clear();
    Log::add_output(&_log);
    delete _store;
    _store = new SettingsStore();
    _store->start();
  }

  // A complete, valid settings file with one key changed (raw text) or removed ("").
  QString write_file(const QString& section, const QString& key, const QString& raw) {
    ConfigFile f;
    f.set_value("", "version", 1);
    // Writing every table entry keeps "missing" warnings out of tests that are about another key.
    for (const SettingsStore::Entry& e : SettingsStore::TABLE()) f.set_value(e.section, e.key, e.default_value);
    if (!key.isEmpty()) {
      if (raw.isEmpty()) {
        f.erase_key(section, key);
      } else {
        QVariant v;
        // The text goes through the file format's own parser, so its type is kept: 2.0 is a real,
        // 2 a whole number and "2" in quotes a text. A fixture that cannot be parsed aborts the
        // run, since the test would otherwise check something else.
        if (!ConfigFile::parse_value(raw, &v)) qFatal("bad fixture value");
        // The section and key need not be in the table. Writing gameplay/volume adds a stray key
        // and leaves audio/volume at its default.
        f.set_value(section, key, v);
      }
    }
    const QString path = home_file("fixture.cfg");
    f.save(path);
    return path;
  }

  // With no event name, warnings of all kinds are returned, which lets a test check that there
  // were none.
  QList<LogRecord> warnings(const QString& event = {}) const {
    QList<LogRecord> out;
    for (const LogRecord& r : _log.records) {
      if (r.value("level") == "warn" && (event.isEmpty() || r.value("event") == event)) out.append(r);
    }
    return out;
  }

private slots:
  void init() {
    test_support::reset_home();
    // Files written through home_file need this folder to exist.
    QDir().mkpath(test_support::test_home());
  }
  void cleanup() {
    delete _store;
    _store = nullptr;
    Log::remove_output(&_log);
    Log::reset_for_tests();
    LaunchArgs::clear_command_line_for_tests();
  }

  void store_is_found_by_name() {
    start_with({});
    QCOMPARE(SettingsStore::node(), _store);
    QCOMPARE(_store->objectName(), QStringLiteral("Settings"));
    // The lookup goes by object name through the application's children, so the store has to sit
    // in that object tree. The property is read by name, without needing the store's type.
    QCOMPARE(QCoreApplication::instance()->findChild<QObject*>("Settings")->property("os_window").toBool(), false);
    delete _store;
    // Cleared so that cleanup does not delete the store a second time.
    _store = nullptr;
    QCOMPARE(SettingsStore::node(), nullptr);
  }

  void first_run_has_defaults_and_first_change_writes_every_key() {
    start_with({});
    QVERIFY(warnings().isEmpty());
    QCOMPARE(_store->path(), SettingsStore::USER_PATH());
    // Starting writes nothing; the file appears with the first change.
    QVERIFY(!QFile::exists(SettingsStore::USER_PATH()));
    QCOMPARE(_store->get_value("volume").toInt(), 80);
    QVERIFY(_store->set_value("volume", 50));

    ConfigFile f;
    QCOMPARE(f.load(SettingsStore::USER_PATH()), ConfigFile::OK);
    // The version is kept in the unnamed section, which comes before the named ones.
    QCOMPARE(f.sections(), QStringList{""} + SettingsStore::SECTIONS);
    QCOMPARE(f.value("", "version").toInt(), 1);
    int keys = 0;
    for (const QString& s : SettingsStore::SECTIONS) {
      // Both sides are lists, so this checks the order of the keys as well as their presence.
      QCOMPARE(f.section_keys(s), _store->keys(s));
      keys += f.section_keys(s).size();
    }
    // The version is not counted, because the loop visits the named sections alone. This number
    // has to change whenever a setting is added to the table or removed from it.
    QCOMPARE(keys, 32);
    QCOMPARE(f.value("audio", "volume").toInt(), 50);

    // What was written reads back unchanged and without warnings.
    start_with({});
    // start_with cleared the capture, so this covers the second start, the one that read the file
    // back.
    QVERIFY(warnings().isEmpty());
    QCOMPARE(_store->get_value("volume").toInt(), 50);
    QCOMPARE(_store->get_value("ui_board_cancel"), _store->default_value("ui_board_cancel"));
  }

  void settings_flag_chooses_the_file_data() {
    QTest::addColumn<QString>("arg");
    QTest::addColumn<bool>("warns");
    QTest::newRow("missing path") << "--settings=%1/absent.cfg" << true;
    QTest::newRow("none") << "--settings=none" << false;
    // An empty or blank path counts as "none" and not as a file that could not be found, so it
    // gives no warning.
    QTest::newRow("nothing") << "--settings=" << false;
    QTest::newRow("blanks") << "--settings=  " << false;
  }
  void settings_flag_chooses_the_file() {
    QFETCH(QString, arg);
    QFETCH(bool, warns);
    // arg() is called only where there is a %1 to fill, because Qt prints a warning when the
    // marker is absent.
    start_with({arg.contains("%1") ? arg.arg(test_support::test_home()) : arg});
    QCOMPARE(warnings("settings_not_found").size(), warns ? 1 : 0);
    QVERIFY(_store->read_only());
    // Read-only refers to the file. The change is still accepted and visible in memory, and the
    // checks below make sure no file was created for it.
    QVERIFY(_store->set_value("muted", true));
    QCOMPARE(_store->get_value("muted").toBool(), true);
    QVERIFY(!QFile::exists(home_file("absent.cfg")));
    QVERIFY(!QFile::exists(SettingsStore::USER_PATH()));
  }

  void file_named_on_the_command_line_is_never_written() {
    const QString path = write_file("audio", "volume", "33");
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();
    start_with({"--settings=" + path});
    QCOMPARE(_store->get_value("volume").toInt(), 33);
    QVERIFY(_store->set_value("volume", 90));
    // Keeping the display and resetting can also lead to a save, so both run before the bytes are
    // compared.
    _store->keep_display();
    _store->reset_section("");
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), before);
  }

  void values_are_validated_per_kind_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("raw");  // "" removes the key from the file
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("range too high") << "audio"
                                    << "volume"
                                    << "150"
                                    << "invalid" << QVariant(80);
    QTest::newRow("range as text") << "audio"
                                   << "volume"
                                   << "\"50\""
                                   << "invalid" << QVariant(80);
    // A real with no fraction is accepted for a whole number setting and stored as an int. The
    // next row has a fraction and falls back to the default, -1.
    QTest::newRow("range whole real") << "display"
                                      << "monitor"
                                      << "2.0"
                                      << "" << QVariant(2);
    QTest::newRow("range fraction") << "display"
                                    << "monitor"
                                    << "2.5"
                                    << "invalid" << QVariant(-1);
    // Truth values are not converted: a number or a text is refused even where its meaning seems
    // plain.
    QTest::newRow("truth from number") << "display"
                                       << "vsync"
                                       << "1"
                                       << "invalid" << QVariant(true);
    QTest::newRow("truth from text") << "display"
                                     << "vsync"
                                     << "\"false\""
                                     << "invalid" << QVariant(true);
    QTest::newRow("choice whole real") << "display"
                                       << "fps_cap"
                                       << "120.0"
                                       << "" << QVariant(120);
    QTest::newRow("choice not listed") << "display"
                                       << "fps_cap"
                                       << "75"
                                       << "invalid" << QVariant(60);
    QTest::newRow("choice text case") << "display"
                                      << "window_mode"
                                      << "\"Windowed\""
                                      << "invalid" << QVariant("borderless");
    // The opposite conversion: a whole number is accepted for a real setting and stored as a
    // double, which the type check below confirms.
    QTest::newRow("real choice from whole") << "gameplay"
                                            << "anim_speed"
                                            << "2"
                                            << "" << QVariant(2.0);
    QTest::newRow("real choice from text") << "gameplay"
                                           << "anim_speed"
                                           << "\"2.0\""
                                           << "invalid" << QVariant(1.0);
    // One unknown key name discards the whole binding, including its valid empty slot, and the
    // default M comes back.
    QTest::newRow("binding bad key") << "controls"
                                     << "ui_move"
                                     << "[{\"key\": \"Nokey\"}, {}]"
                                     << "invalid" << QVariant(QVariantList{QVariantMap{{"key", "M"}}, QVariantMap{}});
    // M is what ui_move has by default, so this set differs from no preset. It is refused and the
    // custom set stays empty.
    QTest::newRow("custom set is a preset") << "controls"
                                            << "custom_bindings"
                                            << "{\"ui_move\": [{\"key\": \"M\"}, {}]}"
                                            << "invalid" << QVariant(QVariantMap{});
    // The fixture still holds volume = 80 under audio. Getting 80 back shows that the 10 in the
    // wrong section was not picked up.
    QTest::newRow("wrong section") << "gameplay"
                                   << "volume"
                                   << "10"
                                   << "unknown" << QVariant(80);
    QTest::newRow("not in table") << "audio"
                                  << "balance"
                                  << "10"
                                  << "unknown" << QVariant(80);
    QTest::newRow("missing") << "display"
                             << "vsync"
                             << ""
                             << "missing" << QVariant(true);
    // An optional key may be absent without a warning; compare the row above, where a required key
    // is missing. Both end at their defaults.
    QTest::newRow("optional missing") << "audio"
                                      << "music_volume"
                                      << ""
                                      << "" << QVariant(70);
  }
  void values_are_validated_per_kind() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, raw);
    QFETCH(QString, reason);
    QFETCH(QVariant, stored);
    const QString path = write_file(section, key, raw);
    start_with({"--settings=" + path});
    const QList<LogRecord> bad = warnings();
    QCOMPARE(bad.size(), reason.isEmpty() ? 0 : 1);
    // A key outside the table cannot be asked for, so volume is read in its place to show that the
    // stray entry changed nothing.
    const QString table_key = _store->has_key(key) ? key : QStringLiteral("volume");
    const QVariant got = _store->get_value(table_key);
    QCOMPARE(got, stored);
    // QVariant compares numbers across types, so 2 equals 2.0 in the check above. The stored type
    // has to be compared separately.
    QCOMPARE(got.typeId(), stored.typeId());
    if (!reason.isEmpty()) {
      const LogRecord r = bad.first();
      QCOMPARE(r.value("event").toString(), QStringLiteral("settings_bad_value"));
      QCOMPARE(r.value("reason").toString(), reason);
      QCOMPARE(r.value("section").toString(), section);
      QCOMPARE(r.value("key").toString(), key);
      QCOMPARE(r.value("path").toString(), path);
      // The warning carries the rejected value, except for a missing key, where there is none to
      // show.
      QCOMPARE(r.value("value").toString().isEmpty(), reason == "missing");
    }
  }

  void unknown_keys_are_dropped_on_the_next_save() {
    const QString path = write_file("audio", "balance", "10");
    // The first copy fails if the target folder does not exist yet; the folder is then created and
    // the copy tried again.
    QVERIFY(
        QFile::copy(path, SettingsStore::USER_PATH()) ||
        (QDir().mkpath(QFileInfo(SettingsStore::USER_PATH()).path()) && QFile::copy(path, SettingsStore::USER_PATH())));
    start_with({});
    QCOMPARE(warnings("settings_bad_value").size(), 1);
    // Any accepted change rewrites the file from the table, and a key the table does not know is
    // not carried over.
    QVERIFY(_store->set_value("muted", true));
    ConfigFile f;
    QCOMPARE(f.load(SettingsStore::USER_PATH()), ConfigFile::OK);
    QVERIFY(!f.has_key("audio", "balance"));
  }

  void unreadable_files_give_defaults_and_are_kept_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("warning_count");
    // An empty file is read as valid but without keys, so the warnings come one per key. The other
    // rows fail as a whole file and give a single warning.
    QTest::newRow("empty") << QByteArray() << 24;  // every key that is not optional is missing
    QTest::newRow("truncated") << QByteArray("version=1\n[display]\nwindow_mode=\"wind") << 1;
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape. The length of 7 keeps the NUL bytes.
    QTest::newRow("binary") << QByteArray(
                                   "\x7f"
                                   "ELF\0\0\x01",
                                   7)
                            << 1;
    QTest::newRow("garbage") << QByteArray("{{{{ not a settings file") << 1;
  }
  void unreadable_files_give_defaults_and_are_kept() {
    QFETCH(QByteArray, content);
    QFETCH(int, warning_count);
    QDir().mkpath(QFileInfo(SettingsStore::USER_PATH()).path());
    QFile out(SettingsStore::USER_PATH());
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    start_with({});
    QCOMPARE(warnings().size(), warning_count);
    QCOMPARE(_store->get_value("window_mode").toString(), QStringLiteral("borderless"));
    QVERIFY(_store->set_value("volume", 10));
    ConfigFile f;
    QCOMPARE(f.load(SettingsStore::USER_PATH()), ConfigFile::OK);
    // One warning marks the rows whose file could not be parsed. The save above put a new file in
    // its place, so the old bytes have to be found unchanged in the .bad copy.
    if (warning_count == 1) {
      QFile bad(SettingsStore::USER_PATH() + ".bad");
      QVERIFY(bad.open(QIODevice::ReadOnly));
      QCOMPARE(bad.readAll(), content);
    }
  }

  void changed_follows_the_save_even_for_equal_values() {
    start_with({});
    QList<int> seen_in_file;
    // The slot runs inside set_value and reads the file at that moment. It sees 40 only if the
    // save came before the signal; a missing key would show as -1.
    connect(_store, &SettingsStore::changed, this, [&](const QString& key) {
      ConfigFile f;
      f.load(SettingsStore::USER_PATH());
      seen_in_file.append(f.value("audio", key, -1).toInt());
    });
    QVERIFY(_store->set_value("volume", 40));
    QVERIFY(_store->set_value("volume", 40));
    QVERIFY(!_store->set_value("volume", 101));
    QVERIFY(!_store->set_value("nope", 1));
    // The repeated 40 is announced again, while the out of range 101 and the unknown key add
    // nothing to the list.
    QCOMPARE(seen_in_file, (QList<int>{40, 40}));
  }

  void window_changes_wait_for_confirmation() {
    start_with({});
    QSignalSpy spy(_store, &SettingsStore::changed);
    QVERIFY(_store->set_value("volume", 20));  // creates the file
    QVERIFY(_store->set_value("window_mode", "windowed"));
    QVERIFY(_store->display_pending());
    QVERIFY(_store->set_value("muted", true));  // another save meanwhile
    ConfigFile f;
    f.load(SettingsStore::USER_PATH());
    // Saving muted wrote the file again while the window mode was pending. The file must hold the
    // last confirmed mode, not the one being tried out.
    QCOMPARE(f.value("display", "window_mode").toString(), QStringLiteral("borderless"));

    // Restarting before keeping starts with the confirmed mode.
    start_with({});
    QCOMPARE(_store->get_value("window_mode").toString(), QStringLiteral("borderless"));
    QCOMPARE(_store->get_value("muted").toBool(), true);

    QVERIFY(_store->set_value("window_size", "1280x720"));
    spy.clear();
    // A new spy is needed because start_with deleted the store the first one was connected to.
    QSignalSpy spy2(_store, &SettingsStore::changed);
    _store->revert_display();
    // Reverting announces just the key that was pending, and the size returns to the default
    // 1440x900.
    QCOMPARE(spy2.size(), 1);
    QCOMPARE(spy2.first().first().toString(), QStringLiteral("window_size"));
    QVERIFY(!_store->display_pending());
    QCOMPARE(_store->window_size_px(), QSize(1440, 900));

    QVERIFY(_store->set_value("window_mode", "exclusive"));
    _store->keep_display();
    QVERIFY(!_store->display_pending());
    // Keeping is what writes the pending mode, so the file is loaded again here.
    f.load(SettingsStore::USER_PATH());
    QCOMPARE(f.value("display", "window_mode").toString(), QStringLiteral("exclusive"));
  }

  void reset_restores_defaults_but_keeps_marked_keys() {
    start_with({});
    // Any binding that differs from the presets makes a custom layout, which the resets below have
    // to leave available.
    QVERIFY(_store->set_value("ui_move", QVariantList{QVariantMap{{"key", "K"}}, QVariantMap{}}));
    QVERIFY(_store->has_custom_layout());
    QVERIFY(_store->set_value("reach_mode", "toggle"));
    QVERIFY(_store->set_value("tutorial", "done"));
    QVERIFY(_store->set_value("bot_level", "hard"));
    QVERIFY(_store->set_value("volume", 5));
    QSignalSpy spy(_store, &SettingsStore::changed);
    _store->reset_section("controls");
    // Signals come for the two controls keys whose value changed, in table order. The other
    // changes made above are not announced.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy[0].first().toString(), QStringLiteral("ui_move"));
    QCOMPARE(spy[1].first().toString(), QStringLiteral("reach_mode"));
    QCOMPARE(_store->key_layout(), QStringLiteral("natural"));
    // The layout in use is back to natural, yet the custom one is still remembered.
    QVERIFY(_store->has_custom_layout());

    spy.clear();
    _store->reset_section("");
    // Only volume is left to change: the controls are already at their defaults, and tutorial and
    // bot_level are keys that a reset keeps.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(_store->get_value("volume").toInt(), 80);
    QCOMPARE(_store->get_value("tutorial").toString(), QStringLiteral("done"));
    QCOMPARE(_store->get_value("bot_level").toString(), QStringLiteral("hard"));
    QVERIFY(_store->has_custom_layout());
  }

  void reset_at_defaults_emits_nothing_and_saves_nothing() {
    start_with({});
    QSignalSpy spy(_store, &SettingsStore::changed);
    // A reset that changes no value must not create the file on a first run.
    _store->reset_section("");
    _store->reset_section("audio");
    QCOMPARE(spy.size(), 0);
    QVERIFY(!QFile::exists(SettingsStore::USER_PATH()));
  }

  void derived_values_data() {
    QTest::addColumn<double>("anim_speed");
    QTest::addColumn<int>("hover_delay");
    QTest::addColumn<double>("anim_scale");
    QTest::addColumn<int>("chip_ms");
    // The scale is the inverse of the speed: 1 / 0.5 = 2.0, so slow animations last twice as long.
    // The chip time is 0 without a hover delay and 250 at both 400 and 800, so it does not grow
    // with the delay.
    QTest::newRow("slow, no delay") << 0.5 << 0 << 2.0 << 0;
    QTest::newRow("normal") << 1.0 << 400 << 1.0 << 250;
    QTest::newRow("fast, long delay") << 2.0 << 800 << 0.5 << 250;
  }
  void derived_values() {
    QFETCH(double, anim_speed);
    QFETCH(int, hover_delay);
    QFETCH(double, anim_scale);
    QFETCH(int, chip_ms);
    start_with({"--settings=none"});
    QVERIFY(_store->set_value("anim_speed", anim_speed));
    QVERIFY(_store->set_value("hover_delay_ms", hover_delay));
    QCOMPARE(_store->anim_scale(), anim_scale);
    QCOMPARE(_store->hover_card_ms(), hover_delay);
    QCOMPARE(_store->hover_chip_ms(), chip_ms);
  }

  void unknown_key_is_reported_as_an_error() {
    start_with({"--settings=none"});
    // Has to be registered before the call that logs it. The test also fails if the message never
    // arrives.
    QTest::ignoreMessage(QtCriticalMsg, "Settings: unknown key no_such_key");
    QVERIFY(!_store->get_value("no_such_key").isValid());
    QVERIFY(!_store->default_value("no_such_key").isValid());
    QCOMPARE(_store->section_of("no_such_key"), QString());
  }

  void failed_save_is_logged_and_memory_stands() {
    QFile blocker(home_file("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    start_with({"--settings=none"});
    // The path runs through a plain file where a folder is needed, so saving fails whatever the
    // user's rights are. Calling open directly replaces the "none" choice, under which no save
    // would be tried.
    _store->open(home_file("blocker/settings.cfg"), false);
    // The change is reported as accepted even though its save fails; the failure shows up in the
    // log alone.
    QVERIFY(_store->set_value("volume", 12));
    QCOMPARE(warnings("settings_save_failed").size(), 1);
    QCOMPARE(_store->get_value("volume").toInt(), 12);
  }

  void error_report_choice_is_read_once_at_start() {
    start_with({"--settings=" + write_file("privacy", "send_error_reports", "false")});
    QCOMPARE(_store->error_reports_at_start(), false);
    // The choice has to be settled by the time start returns, because the later change must not
    // affect this run.
    QVERIFY(Log::sentry_decided());
    QVERIFY(_store->set_value("send_error_reports", true));
    // The setting is now true, but the value taken at start stays false until the next start.
    QCOMPARE(_store->property("error_reports_at_start").toBool(), false);
  }
};

QTEST_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
