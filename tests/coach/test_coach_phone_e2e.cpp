// A new player's first match on a phone (`--mobile`), from the title against
// the program's own stand-in server: the tutorial's first chapter played to
// its end with taps in the phone layout, every lesson shown in its phone form
// (column, ribbon) whole on screen, the cards lesson read with the Knight's
// card view opened by a long press. On a wide and a narrow phone, at the
// normal and the largest text size. The player follows each lesson's words
// with the gesture they name.
#include <QtTest>

#include "CoachShell.h"
#include "PhoneCoachPlayer.h"
#include "coach/Coach.h"
#include "coach/CoachPhone.h"
#include "coach/TutorialCopy.h"
#include "match/Main.h"
#include "phone/MobileShell.h"
#include "shell/App.h"
#include "shell/title/TitleScreen.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

class TestCoachPhoneE2e : public QObject {
  Q_OBJECT
  StandInServer _server;

  using T = TutorialCopy;

  struct Shell : CoachShell {
    Shell(const QStringList& args, const QSize& size) : CoachShell(args, size) {}
  };

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  void a_new_player_plays_chapter_one_on_a_phone_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("text_size");
    for (int width : {1300, 1170})
      for (int text : {100, 130}) QTest::addRow("%dx585 at %d%%", width, text) << QSize(width, 585) << text;
  }
  void a_new_player_plays_chapter_one_on_a_phone() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _server.control(QStringLiteral("bot_step"), {{"ms", 10}});
    Shell s({QStringLiteral("--host=") + _server.host(), QStringLiteral("--mobile")}, size);
    s.store->set_value(Coach::CHAPTERS_KEY, QString());
    s.store->set_value(QStringLiteral("text_size"), text_size);
    QVERIFY(s.wait([&] { return s.app->title() && s.app->title()->online(); }));
    QVERIFY(s.ui->click(s.app->title()->play_button()));
    Main* match = s.wait_for_lessons();
    QVERIFY(match);
    Coach* coach = match->coach();
    QVERIFY(match->is_mobile());
    QVERIFY(coach->is_mobile());
    QCOMPARE(coach->start_chapter(), 1);

    PhoneCoachPlayer player(*s.ui, match);
    QList<int> looked;
    QStringList problems;
    const QRectF screen(QPointF(0, 0), QSizeF(s.ui->root()->size()));
    player.look = [&](int step) {
      looked << step;
      const QString form = coach->mobile_form();
      if (form.isEmpty()) problems << QStringLiteral("%1: no form held").arg(step);
      const QRectF column = coach->panel_rect();
      if (form == T::FORM_PANEL && (column.isEmpty() || !screen.contains(column)))
        problems << QStringLiteral("%1: the column is not whole on screen").arg(step);
      if (!player.next_button() && coach->can_press_next()) problems << QStringLiteral("%1: no Next to tap").arg(step);
      // The cards lesson offers Next only once the Knight's view is open.
      if (coach->local_step(step) && coach->can_press_next())
        problems << QStringLiteral("%1: Next before the view was opened").arg(step);
    };
    const int end = T::CHAPTER_END_STEPS.first();
    const bool reached = player.play_until([&] { return coach->viewed_step() == end && looked.contains(end); });
    QVERIFY2(reached, qPrintable(QStringLiteral("stuck at step %1 after: %2\n%3")
                                     .arg(coach->viewed_step())
                                     .arg(player.did.mid(player.did.size() - 6).join(QStringLiteral(", ")),
                                          player.problems.join(QLatin1Char('\n')))));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QList<int> chapter;
    for (int step = T::FIRST_STEP; step <= end; ++step) chapter << step;
    QCOMPARE(looked, chapter);
    QVERIFY(coach->local_done(T::CARDS_STEP));
    QVERIFY2(player.did.contains(QStringLiteral("long press the knight card")), qPrintable(player.did.join(", ")));
    QCOMPARE(Coach::chapters_done(), QList<int>{1});
    // The round end's button goes on to chapter 2.
    QVERIFY(player.play_until([&] { return coach->current_step() > end; }, 30000));
  }
};

QTEST_MAIN(TestCoachPhoneE2e)
#include "test_coach_phone_e2e.moc"
