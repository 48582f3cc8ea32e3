/*
 * Gives LaunchArgs a made-up command line and checks how it is split between user and engine, then
 * how fake_web changes who owns the page. The command line and the flag outlast a test, so cleanup
 * resets both. The reload counter is not reset, which is why it is compared with its earlier
 * value.
 */
#include <QtTest>

#include "core/LaunchArgs.h"

// Which arguments are the user's.
class TestLaunchArgs : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    LaunchArgs::clear_command_line_for_tests();
    LaunchArgs::fake_web = false;
  }

  // Without a separator everything after the program name is the user's; with one, whatever stands
  // before it goes to the engine.
  void user_arguments_data() {
    QTest::addColumn<QStringList>("command_line");
    QTest::addColumn<QStringList>("user");
    QTest::addColumn<QStringList>("engine");
    QTest::newRow("plain") << QStringList{"duneholme", "--sandbox"} << QStringList{"--sandbox"} << QStringList{};
    QTest::newRow("after --") << QStringList{"duneholme", "--", "--sandbox"} << QStringList{"--sandbox"}
                              << QStringList{};
    QTest::newRow("engine flags before --") << QStringList{"duneholme", "--fullscreen", "--", "--profile=a"}
                                            << QStringList{"--profile=a"} << QStringList{"--fullscreen"};
    QTest::newRow("++ separates too") << QStringList{"duneholme", "-s", "++", "x"} << QStringList{"x"}
                                      << QStringList{"-s"};
    // The search stops at the first separator, so the second one reaches the user list as an
    // ordinary argument.
    QTest::newRow("only the first --") << QStringList{"duneholme", "--", "a", "--", "b"} << QStringList{"a", "--", "b"}
                                       << QStringList{};
    QTest::newRow("nothing") << QStringList{"duneholme"} << QStringList{} << QStringList{};
  }
  void user_arguments() {
    QFETCH(QStringList, command_line);
    QFETCH(QStringList, user);
    QFETCH(QStringList, engine);
    LaunchArgs::set_command_line_for_tests(command_line);
    QCOMPARE(LaunchArgs::user(), user);
    QCOMPARE(LaunchArgs::engine_args(), engine);
  }

  void fake_web_takes_the_page_owned_paths() {
    QVERIFY(!LaunchArgs::browser_owns());
    LaunchArgs::fake_web = true;
    QVERIFY(LaunchArgs::browser_owns());
    QVERIFY(!LaunchArgs::is_web());
    const int before = LaunchArgs::reloads;
    LaunchArgs::reload_page();
    QCOMPARE(LaunchArgs::reloads, before + 1);
  }
};

QTEST_GUILESS_MAIN(TestLaunchArgs)
#include "test_launch_args.moc"
