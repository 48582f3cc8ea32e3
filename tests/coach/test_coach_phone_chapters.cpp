// Chapters 2 and 3 on a phone (`--mobile`), started the way the title's
// chapter pick starts them for a player who has finished chapter 1, against the program's own stand-in server,
// played to the last lesson with the gestures each lesson's words name: the
// bluffs tapped in, the status lesson's tab, the checklists row by row, the
// stack, the watch stance's two taps. On a wide phone (columns beside the
// board) and a narrow one (ribbons where the columns do not fit).
#include <QtTest>

#include "CoachShell.h"
#include "PhoneCoachPlayer.h"
#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "match/Main.h"
#include "shell/App.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

class TestCoachPhoneChapters : public QObject {
  Q_OBJECT
  StandInServer _server;

  using T = TutorialCopy;

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  void a_player_plays_the_later_chapters_on_a_phone_data() {
    QTest::addColumn<QSize>("size");
    for (int width : {1300, 1170}) QTest::addRow("%dx585", width) << QSize(width, 585);
  }
  void a_player_plays_the_later_chapters_on_a_phone() {
    QFETCH(QSize, size);
    _server.control(QStringLiteral("bot_step"), {{"ms", 10}});
    CoachShell s({QStringLiteral("--host=") + _server.host(), QStringLiteral("--mobile")}, size, Coach::TUTORIAL_DONE);
    s.store->set_value(Coach::CHAPTERS_KEY, QStringLiteral("1"));
    QVERIFY(s.wait([&] { return s.app->title() && s.app->title()->online(); }));
    s.app->start_tutorial(2);
    Main* match = s.wait_for_lessons();
    QVERIFY(match);
    Coach* coach = match->coach();
    QCOMPARE(coach->start_chapter(), 2);
    PhoneCoachPlayer player(*s.ui, match);
    QList<int> looked;
    player.look = [&](int step) { looked << step; };
    const bool reached = player.play_until([&] { return looked.contains(T::LAST_STEP); }, 150000);
    QVERIFY2(reached, qPrintable(QStringLiteral("stuck at step %1 after: %2\n%3")
                                     .arg(coach->viewed_step())
                                     .arg(player.did.mid(player.did.size() - 8).join(QStringLiteral(", ")),
                                          player.problems.join(QLatin1Char('\n')))));
    QList<int> later;
    for (int step = 20; step <= T::LAST_STEP; ++step) later << step;
    QCOMPARE(looked, later);
    QVERIFY(coach->local_done(T::STATUS_STEP));
    QCOMPARE(Coach::chapters_done(), (QList<int>{1, 2, 3}));
  }
};

QTEST_MAIN(TestCoachPhoneChapters)
#include "test_coach_phone_chapters.moc"
