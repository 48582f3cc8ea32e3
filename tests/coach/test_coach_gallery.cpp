// The whole tutorial on the real match screen at 1920 × 1080 against the
// stand-in server, played through the screen from the first lesson to the
// last: every one of the 57 lessons outlines what it names and its panel
// hides none of it, and a spread of lessons is written to
// build/gallery/coach-step-<n>.png to be looked at as a new player would.
#include <QtTest>

#include "CoachLook.h"
#include "CoachPlayer.h"
#include "board/BoardView.h"
#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "core/Rec.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "support/MemorySettings.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {
const QList<int> PICTURES = {1, 4, 7, 9, 11, 14, 15, 16, 17, 19, 24, 27, 36, 39, 40, 44, 52, 53, 55, 57};
}

class TestCoachGallery : public QObject {
  Q_OBJECT
  StandInServer _server;
  SettingsStore* _store = nullptr;

  using T = TutorialCopy;

private slots:
  void initTestCase() {
    QVERIFY(_server.start());
    _store = test_support::open_memory_settings();
    _store->apply_all();
  }
  void cleanupTestCase() { delete _store; }

  void every_lesson_on_the_screen() {
    _server.control(QStringLiteral("bot_step"), {{"ms", 10}});
    TestViewport ui({1920, 1080});
    GameClient client;
    client.host = _server.host();
    client.use_token(_server.new_guest().value("token").toString());
    const QString id = QCoro::waitFor(client.start_tutorial_game(1));
    QVERIFY(!id.isEmpty());
    auto* main = new Main();
    main->client = &client;
    main->live_flags = false;
    ui.root()->add_child(main);
    QCoro::waitFor(client.resume(id));
    CoachPlayer player(ui, main);
    QVERIFY(player.wait([&] { return main->joined() && main->coach()->active(); }));

    QStringList problems;
    QList<int> looked;
    player.look = [&](int step) {
      looked << step;
      problems << CoachLook::problems(main);
      // The recap of the watch is about the Archer that watched; the other
      // Archer on the board is no part of it.
      if (step == 53) {
        for (const CardView& card : main->bound_state().cards()) {
          if (card.team() != main->viewer_team() || card.card_type() != QLatin1String("archer")) continue;
          const QRectF cell =
              main->coach()->mapRectFromScene(main->board()->cell_global_rect(int(card.lane()), card.column()));
          bool ringed = false;
          for (const QRectF& r : main->coach()->target_rects()) ringed = ringed || r.contains(cell.center());
          if (ringed != card.has_watched())
            problems << QStringLiteral("step 53: the Archer on %1%2 (watched: %3) is %4")
                            .arg(card.lane())
                            .arg(card.column(), card.has_watched() ? "yes" : "no",
                                 ringed ? "outlined" : "not outlined");
        }
      }
      if (PICTURES.contains(step))
        QVERIFY(ui->grab_png(test_support::binary_dir() + QStringLiteral("/gallery/coach-step-%1.png").arg(step)));
    };
    const bool reached = player.play_until([&] { return looked.contains(T::LAST_STEP); }, 240000);
    QVERIFY2(reached, qPrintable(QStringLiteral("stuck at step %1 after: %2\n%3")
                                     .arg(main->coach()->viewed_step())
                                     .arg(player.did.mid(player.did.size() - 6).join(QStringLiteral(", ")),
                                          player.problems.join(QLatin1Char('\n')))));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QList<int> every;
    for (int step = T::FIRST_STEP; step <= T::LAST_STEP; ++step) every << step;
    QStringList seen;
    for (int step : looked) seen << QString::number(step);
    QVERIFY2(looked == every,
             qPrintable(seen.join(QLatin1Char(' ')) + QStringLiteral("\n") + player.did.join(QStringLiteral("; "))));
    QCOMPARE(Coach::chapters_done(), (QList<int>{1, 2, 3}));
  }
};

QTEST_MAIN(TestCoachGallery)
#include "test_coach_gallery.moc"
