// The coach in the program's own match screen, as the shell builds it: a
// tutorial match that goes past the end of chapter 1 counts the chapter, and
// back on the title what the tutorial held back is open.
#include <QtTest>

#include "coach/Coach.h"
#include "engine/Button.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "shell/ShellFixture.h"
#include "shell/title/TitleScreen.h"
#include "support/LiveHarness.h"

namespace {

QVariantMap tutorial_state(qint64 version, const QString& phase, const QString& key, const QString& action) {
  return {{"state_version", version},
          {"phase", phase},
          {"round_number", 1},
          {"current_turn", "blue"},
          {"tutorial", QVariantMap{{"step", key},
                                   {"chapter", 1},
                                   {"expect", QVariantMap{{"action_type", action}, {"action_data", QVariantMap{}}}}}}};
}

}  // namespace

class TestCoachShell : public QObject {
  Q_OBJECT

private slots:
  void a_tutorial_match_past_chapter_one_counts_it() {
    ShellFixture s({}, {1600, 900}, false, QStringLiteral("new"));
    s.app->show_screen(App::SCREEN_GAME);
    Main* match = s.app->match_screen();
    QVERIFY(match);
    GameClient& client = *s.app->client();
    LiveHarness::join(client, "t1", "blue", tutorial_state(1, "battle", "attack_militia", "attack"));
    s.ui->frame();
    auto* coach = qobject_cast<Coach*>(match->coach());
    QVERIFY2(coach, "the shell's match screen has the coach");
    QVERIFY(coach->active());
    QCOMPARE(coach->current_step(), 15);
    // The round ends; the player continues while the coach still reads 17.
    LiveHarness::server_event(
        client, "game_state",
        QVariantMap{{"game_state", tutorial_state(2, "round_end", "continue_1", "end_round_complete")}});
    s.ui->frame();
    QCOMPARE(Coach::tutorial_state(), QStringLiteral("new"));
    LiveHarness::server_event(
        client, "game_state",
        QVariantMap{{"game_state", tutorial_state(3, "preparation", "round2_place_archer", "place_card")}});
    s.ui->frame();
    QCOMPARE(coach->current_step(), 21);
    QCOMPARE(s.store->get_value(Coach::TUTORIAL_KEY).toString(), QStringLiteral("done"));
    QCOMPARE(s.store->get_value(Coach::CHAPTERS_KEY).toString(), QStringLiteral("1"));

    s.app->show_screen(App::SCREEN_TITLE);
    s.ui->frames(2);
    TitleScreen* title = s.app->title();
    QVERIFY(title);
    title->set_health(true, QStringLiteral("1.4.0"));
    QVERIFY(title->settled());
    QVERIFY(!title->vs_button()->is_disabled());
  }
};

QTEST_MAIN(TestCoachShell)
#include "test_coach_shell.moc"
