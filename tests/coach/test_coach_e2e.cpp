// A new player's first match, from the title against the program's own
// stand-in server: Play on a fresh profile starts chapter 1 of the tutorial;
// the test plays the chapter to its end through the screen, as a player
// would (the coach's Next, drags and clicks on the board and the banner);
// at every lesson the coach outlines what the lesson names and its panel
// hides none of it; then the player skips the rest and leaves, and the title
// shows what the chapter opened.
#include <QtTest>

#include "CoachLook.h"
#include "CoachPlayer.h"
#include "CoachShell.h"
#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "engine/Button.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "shell/App.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleScreen.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

class TestCoachE2e : public QObject {
  Q_OBJECT
  StandInServer _server;

  using T = TutorialCopy;

  struct Shell : CoachShell {
    explicit Shell(const QStringList& args) : CoachShell(args, {1920, 1080}) {}
  };

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  void a_new_player_plays_chapter_one_from_the_title() {
    _server.control(QStringLiteral("bot_step"), {{"ms", 10}});
    Shell s({QStringLiteral("--host=") + _server.host()});
    s.store->set_value(Coach::CHAPTERS_KEY, QString());
    QVERIFY(s.wait([&] { return s.app->title() && s.app->title()->online(); }));
    TitleScreen* title = s.app->title();
    QVERIFY(!title->settled());
    QCOMPARE(title->play_caption(), TitleScreen::TUTORIAL_CAPTION);
    QVERIFY(title->vs_button() && title->vs_button()->is_disabled());

    // Play: a guest, then the tutorial's first chapter.
    QVERIFY(s.ui->click(title->play_button()));
    Main* match = s.wait_for_lessons();
    QVERIFY(match);
    Coach* coach = match->coach();
    QCOMPARE(coach->start_chapter(), 1);
    QCOMPARE(match->bound_state().tutorial().chapter(), 1);

    CoachPlayer player(*s.ui, match);
    QStringList problems;
    QList<int> looked;
    QList<int> bare;  // lessons that named nothing on screen
    player.look = [&](int step) {
      looked << step;
      int checked = 0;
      problems << CoachLook::problems(match, &checked);
      if (checked == 0) bare << step;
    };
    // To the chapter's last lesson, then its round-end sheet's Next.
    const bool reached = player.play_until([&] {
      return coach->viewed_step() == T::CHAPTER_END_STEPS.first() && looked.contains(T::CHAPTER_END_STEPS.first());
    });
    QVERIFY2(reached, qPrintable(QStringLiteral("stuck at step %1 after: %2\n%3")
                                     .arg(coach->viewed_step())
                                     .arg(player.did.mid(player.did.size() - 6).join(QStringLiteral(", ")),
                                          player.problems.join(QLatin1Char('\n')))));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QList<int> chapter;
    for (int step = T::FIRST_STEP; step <= T::CHAPTER_END_STEPS.first(); ++step) chapter << step;
    QCOMPARE(looked, chapter);
    // Every lesson of the chapter names something the player can see.
    QStringList bare_steps;
    for (int step : bare) bare_steps << QString::number(step);
    QVERIFY2(bare.isEmpty(), qPrintable(QStringLiteral("nothing named on screen at ") + bare_steps.join(',')));
    // The chapter counts the moment its last lesson shows.
    QCOMPARE(Coach::tutorial_state(), Coach::TUTORIAL_DONE);
    QCOMPARE(Coach::chapters_done(), QList<int>{1});
    // The sheet's Next goes on to chapter 2.
    QVERIFY2(player.play_until([&] { return coach->current_step() > T::CHAPTER_END_STEPS.first(); }, 30000),
             qPrintable(player.problems.join(QLatin1Char('\n')) + QLatin1Char('\n') + player.did.join(", ")));

    // The player has seen enough: fold, Skip tutorial, Leave.
    QVERIFY(player.wait([&] { return coach->shown() || coach->folded(); }));
    for (int i = 0; i < 4 && !coach->folded(); ++i) {
      s.ui->press(Qt::Key_Escape);
      player.frame();
    }
    QVERIFY(coach->folded());
    QVERIFY(s.ui->click(player.node(QStringLiteral("Coach/TabBox/TabSkip"))));
    QVERIFY(
        player.wait([&] { return player.node(QStringLiteral("Notifications/Parchment//SkipConfirm")) != nullptr; }));
    QVERIFY(player.wait([&] { return !match->notifications()->entrance_playing(); }));
    QVERIFY(s.ui->click(player.node(QStringLiteral("Notifications/Parchment//SkipConfirm//Leave"))));
    QVERIFY(s.wait([&] { return s.app->current_screen() == App::SCREEN_TITLE && s.app->title(); }));
    // Done stays done.
    QCOMPARE(Coach::tutorial_state(), Coach::TUTORIAL_DONE);

    title = s.app->title();
    QVERIFY(s.wait([&] { return title->online(); }));
    QVERIFY(title->settled());
    QVERIFY(!title->vs_button()->is_disabled());
    QVERIFY(title->play_caption() != TitleScreen::TUTORIAL_CAPTION);
    ModesDrawer* drawer = title->open_modes(ModesDrawer::TAB_TUTORIAL);
    s.ui->frames(4);
    QVERIFY(drawer);
    QCOMPARE(drawer->chapter_state(1), QStringLiteral("done"));
    QVERIFY(drawer->chapter_open(2));
    QCOMPARE(drawer->default_chapter(), 2);
  }
};

QTEST_MAIN(TestCoachE2e)
#include "test_coach_e2e.moc"
