// The tutorial's progress in the settings store, as the shell, the title and
// the coach read and write it: "skipped" never replaces "done", finished
// chapters are kept sorted without repeats, and without a store nothing is
// written and everything reads as new.
#include <QFile>
#include <QtTest>

#include "coach/Coach.h"
#include "foundation/settings/SettingsStore.h"
#include "support/TestSupport.h"

// Checks what Coach's static progress calls leave behind in a scratch settings file. They take no
// store as an argument and work on the one SettingsStore::node() gives, so init opens a fresh
// store before each row and cleanup deletes it. Most results are read twice, through the open
// store and from the file by a second reader.
class TestCoachProgress : public QObject {
  Q_OBJECT

  QString _path;
  // Owned by the test and freed by hand, because the last test has to delete it halfway through.
  // Null means no store is open.
  SettingsStore* _store = nullptr;

  // Reads the key through a separate reader opened on the same path, so a value that had reached
  // the open store but not the file would show up as a difference.
  QString saved(const QString& key) const {
    SettingsStore reader(nullptr);
    reader.open(_path, true);
    return reader.get_value(key).toString();
  }

private slots:
  void init() {
    test_support::reset_home();
    // The file is removed before the store opens it, so no value saved by the row before is
    // loaded.
    _path = test_support::test_home() + QStringLiteral("/progress.cfg");
    QFile::remove(_path);
    _store = new SettingsStore();
    _store->open(_path, false);
  }
  // Deleting a null pointer does nothing, so this also holds after the test that has already
  // deleted the store.
  void cleanup() {
    delete _store;
    _store = nullptr;
  }

  void marking_the_tutorial_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("settled");
    QTest::newRow("done stays done") << "done"
                                     << "skipped"
                                     << "done" << true;
    QTest::newRow("done replaces skipped") << "skipped"
                                           << "done"
                                           << "done" << true;
    QTest::newRow("skipping a new one") << "new"
                                        << "skipped"
                                        << "skipped" << true;
    QTest::newRow("finishing a new one") << "new"
                                         << "done"
                                         << "done" << true;
    // "finished" is not among the values the setting takes, so the mark is dropped: the state
    // stays "new" and the tutorial stays unsettled.
    QTest::newRow("a value the store refuses") << "new"
                                               << "finished"
                                               << "new" << false;
  }

  void marking_the_tutorial() {
    QFETCH(QString, stored);
    QFETCH(QString, mark);
    QFETCH(QString, after);
    QFETCH(bool, settled);
    _store->set_value(Coach::TUTORIAL_KEY, stored);
    Coach::mark_tutorial(mark);
    QCOMPARE(Coach::tutorial_state(), after);
    QCOMPARE(Coach::tutorial_settled(), settled);
    QCOMPARE(saved(Coach::TUTORIAL_KEY), after);
  }

  // Chapters are stored as a string of digits: "13" means that 1 and 3 are finished, and marking 2
  // has to give "123", not "132".
  void marking_chapters_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("after");
    QTest::newRow("the first") << "" << 1 << "1";
    QTest::newRow("kept sorted") << "13" << 2 << "123";
    QTest::newRow("before the others") << "23" << 1 << "123";
    QTest::newRow("after one") << "3" << 1 << "13";
    QTest::newRow("once only") << "12" << 2 << "12";
    // Chapters run from 1 to 3, so marking 4 or 0 leaves the stored digits as they were.
    QTest::newRow("past the last chapter") << "" << 4 << "";
    QTest::newRow("no chapter") << "2" << 0 << "2";
  }

  void marking_chapters() {
    QFETCH(QString, stored);
    QFETCH(int, chapter);
    QFETCH(QString, after);
    _store->set_value(Coach::CHAPTERS_KEY, stored);
    Coach::mark_chapter(chapter);
    QCOMPARE(_store->get_value(Coach::CHAPTERS_KEY).toString(), after);
    QCOMPARE(saved(Coach::CHAPTERS_KEY), after);
    QCOMPARE(Coach::chapters_done(), Coach::parse_chapters(after));
    // The expectation looks for the chapter's digit in the stored string, which works as long as
    // chapter numbers have one digit. For chapter 4 the string stays empty, so chapter_done has to
    // be false.
    QCOMPARE(Coach::chapter_done(chapter), after.contains(QString::number(chapter)) && chapter > 0);
  }

  // The parser has to cope with strings that marking would not write: "31" comes back sorted, "22"
  // gives a single 2 and the unknown "4" is dropped.
  void reading_chapters_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QList<int>>("chapters");
    QTest::newRow("none") << "" << QList<int>{};
    QTest::newRow("all") << "123" << QList<int>{1, 2, 3};
    QTest::newRow("out of order") << "31" << QList<int>{1, 3};
    QTest::newRow("repeated") << "22" << QList<int>{2};
    QTest::newRow("past the last") << "4" << QList<int>{};
  }

  void reading_chapters() {
    QFETCH(QString, digits);
    QFETCH(QList<int>, chapters);
    QCOMPARE(Coach::parse_chapters(digits), chapters);
  }

  void without_a_store_nothing_is_written() {
    delete _store;
    _store = nullptr;
    // Deleting the store must also clear node(), or the calls below would not be testing the case
    // without a store.
    QVERIFY(!SettingsStore::node());
    QCOMPARE(Coach::tutorial_state(), QStringLiteral("new"));
    QVERIFY(!Coach::tutorial_settled());
    QVERIFY(Coach::chapters_done().isEmpty());
    Coach::mark_tutorial(QStringLiteral("done"));
    Coach::mark_chapter(1);
    // init removed the file and neither mark had a store to write through, so it must not exist.
    QVERIFY(!QFile::exists(_path));
  }
};

QTEST_MAIN(TestCoachProgress)
#include "test_coach_progress.moc"
