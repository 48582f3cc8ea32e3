// A tutorial match the player went on with without the lessons (Skip
// tutorial's keep playing at step 3, Let Me Play at the end of chapter 1,
// Play on at the last step), the program closed and the match resumed from
// the title against the program's own stand-in server: the resumed match
// shows no coach, and the tutorial's progress stays what the player earned.
#include <QtTest>

#include "CoachPlayer.h"
#include "CoachShell.h"
#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "shell/App.h"
#include "shell/title/TitleScreen.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

class TestCoachResume : public QObject {
  Q_OBJECT
  StandInServer _server;

  using T = TutorialCopy;

  // The program on the player's session, showing the title with the
  // tutorial match offered for resuming; the settings as the last run left them.
  struct Run : CoachShell {
    Run(const StandInServer& server, const QString& token, const QString& tutorial, const QString& chapters)
        : CoachShell({QStringLiteral("--host=") + server.host(), QStringLiteral("--token=") + token}, {1920, 1080},
                     tutorial) {
      store->set_value(Coach::CHAPTERS_KEY, chapters);
    }
    // Resume on the title's Play card, until the match is joined and drawn.
    bool resume() {
      if (!wait([&] { return app->title() && app->title()->online() && app->title()->is_bot_resume(); })) return false;
      TitleScreen* title = app->title();
      if (title->play_name() != TitleScreen::RESUME_NAME || !ui->click(title->play_button())) return false;
      return wait([&] {
        Main* m = app->match_screen();
        return app->current_screen() == App::SCREEN_GAME && m && m->joined() && m->bound_state().has_tutorial();
      });
    }
    Main* match() const { return app->match_screen(); }
  };

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  void a_match_played_on_in_is_resumed_without_the_coach_data() {
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("tutorial");
    QTest::addColumn<QString>("chapters");
    QTest::addColumn<QString>("earned_tutorial");
    QTest::addColumn<QString>("earned_chapters");
    QTest::newRow("Skip tutorial at step 3") << 1 << 3 << "skip"
                                             << "new"
                                             << ""
                                             << "skipped"
                                             << "";
    QTest::newRow("Let Me Play at step 19") << 1 << 19 << "let me play"
                                            << "new"
                                            << ""
                                            << "done"
                                            << "1";
    QTest::newRow("Play on at step 57") << 3 << 57 << "play on"
                                        << "done"
                                        << "12"
                                        << "done"
                                        << "123";
  }

  void a_match_played_on_in_is_resumed_without_the_coach() {
    QFETCH(int, chapter);
    QFETCH(int, stop);
    QFETCH(QString, how);
    QFETCH(QString, tutorial);
    QFETCH(QString, chapters);
    QFETCH(QString, earned_tutorial);
    QFETCH(QString, earned_chapters);
    _server.control(QStringLiteral("bot_step"), {{"ms", 10}});
    const QString token = Rec::text(_server.new_guest(), QStringLiteral("token"));
    const QString game =
        Rec::text(_server.call("POST", QStringLiteral("/api/games/tutorial"), {{"chapter", chapter}}, token),
                  QStringLiteral("game_id"));
    QVERIFY(!game.isEmpty());

    QString kept_tutorial, kept_chapters;
    {
      // The first run: the lessons to step `stop`, then on without them.
      Run run(_server, token, tutorial, chapters);
      QVERIFY(run.resume());
      Main* match = run.match();
      Coach* coach = match->coach();
      QVERIFY(run.wait([&] { return coach->active(); }));
      CoachPlayer player(*run.ui, match);
      QList<int> looked;
      player.look = [&](int step) { looked << step; };
      const bool reached = player.play_until([&] { return looked.contains(stop); }, 180000);
      QVERIFY2(reached, qPrintable(QStringLiteral("stuck at step %1 after: %2\n%3")
                                       .arg(coach->viewed_step())
                                       .arg(player.did.mid(player.did.size() - 6).join(QStringLiteral(", ")),
                                            player.problems.join(QLatin1Char('\n')))));
      const qint64 version = match->bound_state().state_version().value_or(-1);
      if (how == QLatin1String("skip")) {
        run.ui->press(Qt::Key_Escape);
        QVERIFY(player.wait([&] { return coach->folded(); }));
        QVERIFY(run.ui->click(player.node(QStringLiteral("Coach/TabBox/TabSkip"))));
        QVERIFY(player.wait([&] {
          return player.node(QStringLiteral("Notifications/Parchment//SkipConfirm//Keep")) &&
                 !match->notifications()->entrance_playing();
        }));
        QVERIFY(run.ui->click(player.node(QStringLiteral("Notifications/Parchment//SkipConfirm//Keep"))));
      } else if (how == QLatin1String("let me play")) {
        QVERIFY(player.wait([&] { return !match->notifications()->entrance_playing(); }));
        QVERIFY(run.ui->click(player.node(QStringLiteral("Notifications/Parchment//RoundEnd//PlayOn"))));
      } else {
        QVERIFY(run.ui->click(player.node(QStringLiteral("Coach/Panel/Inner/Column/Footer/PlayOn"))));
      }
      QVERIFY(coach->dismissed());
      // The server has heard it.
      QVERIFY(run.wait([&] { return match->bound_state().state_version().value_or(-1) > version; }));
      run.ui->frames(10);
      QCOMPARE(Coach::tutorial_state(), earned_tutorial);
      QCOMPARE(Coach::chapters_done(), Coach::parse_chapters(earned_chapters));
      // The settings file outlives the program.
      kept_tutorial = Coach::tutorial_state();
      kept_chapters = run.store->get_value(Coach::CHAPTERS_KEY).toString();
    }

    // The next start: the match is resumed from the title.
    Run run(_server, token, kept_tutorial, kept_chapters);
    QVERIFY(run.resume());
    QCOMPARE(run.app->client()->game_id(), game);
    Main* match = run.match();
    run.ui->frames(30);
    QVERIFY(match->bound_state().has_tutorial());
    QCOMPARE(Coach::tutorial_state(), earned_tutorial);
    QCOMPARE(run.store->get_value(Coach::CHAPTERS_KEY).toString(), earned_chapters);
    QVERIFY(!match->coach()->active());
    QVERIFY(!match->coach()->shown());
  }
};

QTEST_MAIN(TestCoachResume)
#include "test_coach_resume.moc"
