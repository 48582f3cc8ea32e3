/*
 * Starts the built program as a child process in a data folder of its own and judges it from
 * outside, by its log files, its output and its error stream. Each test launches it with start,
 * waits until "app_started" shows up, and ends it with stop before reading the results. The wait
 * is needed because the child starts up in its own time.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "support/TestSupport.h"

// The program as a new user starts it: it logs to this run's file in the data
// folder, keeps ten files, and survives a data folder it cannot write.
class TestAppLaunch : public QObject {
  Q_OBJECT

private:
  QString _data;

  QString logs() const { return _data + "/Duneholme/logs"; }

  // The child inherits the environment with three changes: its data goes to the given folder, Qt
  // draws offscreen so no display is needed, and a reporting address set on the developer's
  // machine is not passed on.
  void start(QProcess& p, const QStringList& args, const QString& data_home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data_home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("DUNEHOLME_SENTRY_DSN");
    p.setProcessEnvironment(env);
    p.start(test_support::binary_dir() + "/bin/duneholme", args);
    QVERIFY(p.waitForStarted());
  }

  void stop(QProcess& p) {
    p.terminate();
    // A child that ignores the polite request for five seconds is killed. The second wait lets it
    // end before its QProcess is destroyed.
    if (!p.waitForFinished(5000)) {
      p.kill();
      p.waitForFinished();
    }
  }

private slots:
  void init() {
    test_support::reset_home();
    _data = qEnvironmentVariable("XDG_DATA_HOME");
  }

  void run_leaves_a_json_lines_file_and_keeps_ten() {
    QDir().mkpath(logs());
    // Creates names from 20000100 to 20000109, which sort before any real run. The program's own
    // file is the eleventh, so the first of these has to go.
    for (int i = 0; i < 10; ++i) {
      QFile f(logs() + QStringLiteral("/client-2000010%1-000000-alice-1.jsonl").arg(i));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QProcess p;
    start(p, {"--profile=alice", "--log-level=debug"}, _data);
    // Read while the child runs, since QProcess returns 0 once it has ended. The id picks this
    // run's file out of the folder.
    const QString pid = QString::number(p.processId());
    QString path;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          // Polled until it holds: at first the file may not exist, or may not contain the start
          // line yet.
          const QStringList mine = QDir(logs()).entryList({"client-*-alice-" + pid + ".jsonl"});
          if (mine.size() != 1) return false;
          path = logs() + "/" + mine.first();
          QFile f(path);
          return f.open(QIODevice::ReadOnly) && f.readAll().contains("\"app_started\"");
        }(),
        20000);
    stop(p);

    QCOMPARE(QDir(logs()).entryList({"client-*.jsonl"}).size(), 10);
    QVERIFY(!QFile::exists(logs() + "/client-20000100-000000-alice-1.jsonl"));
    QVERIFY(QRegularExpression("/client-\\d{8}-\\d{6}-alice-" + pid + "\\.jsonl$").match(path).hasMatch());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    QVERIFY(!lines.isEmpty());
    for (const QByteArray& line : lines) {
      QJsonParseError err;
      const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
      QVERIFY2(err.error == QJsonParseError::NoError && doc.isObject(), line.constData());
      // The order is taken from the raw line because QJsonObject sorts its keys.
      const QStringList keys = test_support::keys_in_order(line);
      QCOMPARE(keys.mid(0, 4), (QStringList{"ts", "level", "logger", "message"}));
      // The first and last four keys are fixed, and a line may carry fields of its own between
      // them.
      QCOMPARE(keys.mid(keys.size() - 4), (QStringList{"session_id", "app_version", "platform", "profile"}));
      QCOMPARE(doc.object().value("profile").toString(), QStringLiteral("alice"));
    }
    // The store wrote nothing: no setting changed.
    QVERIFY(!QFile::exists(_data + "/Duneholme/settings.cfg"));
  }

  void unwritable_data_folder_costs_only_the_log_file() {
    // With a plain file as the data folder, no folder can be created beneath it, whatever the
    // user's rights.
    const QString blocker = _data + "/not-a-folder";
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QProcess p;
    start(p, {"--log-level=info"}, blocker);
    QByteArray out;
    // Each read returns just the new bytes, so they are collected; the word may arrive in two
    // pieces.
    QTRY_VERIFY_WITH_TIMEOUT((out += p.readAllStandardOutput()).contains("app_started"), 20000);
    stop(p);
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(err.count("Log: could not open"), 1);
    // The start line names no log file (more lines may follow it by now).
    QByteArray started;
    for (const QByteArray& line : out.split('\n'))
      if (line.contains("app_started")) started = line.trimmed();
    // An empty value is followed by a space or by the end of the line.
    QVERIFY(started.contains("log_file= ") || started.endsWith("log_file="));
  }
};

QTEST_GUILESS_MAIN(TestAppLaunch)
#include "test_app_launch.moc"
