/*
 * Renders the match screen offscreen and writes PNG pictures of it to the gallery directory under
 * the build output. Each test sets the fixture path before adding Main to the viewport, steps a
 * hand-driven clock so that timed changes can play out, then grabs the image. The clock belongs to
 * the test class, so its time carries on from one test to the next.
 */
#include <QtTest>

#include "board/BoardView.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/Viewport.h"
#include "match/Main.h"
#include "match/chrome/DebugBar.h"
#include "state/LocalGameState.h"
#include "support/TestSupport.h"

// The whole match screen as a player sees it at 1920 × 1080, once for each
// packaged fixture: build/gallery/match-<fixture>.png.
class TestMatchGallery : public QObject {
  Q_OBJECT

  ManualClockScope _clock;

private slots:
  void render_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("phase");
    QTest::newRow("preparation") << "preparation" << LocalGameState::PREPARATION_FIXTURE << "preparation";
    QTest::newRow("reveal") << "reveal" << LocalGameState::REVEAL_FIXTURE << "reveal";
    QTest::newRow("battle") << "battle" << LocalGameState::BATTLE_FIXTURE << "battle";
    QTest::newRow("round_end") << "round_end" << LocalGameState::ROUND_END_FIXTURE << "round_end";
    // The phase differs from the row's name here: the ruins fixture is a finished game, so
    // game_over is expected.
    QTest::newRow("ruins") << "ruins" << LocalGameState::RUINS_FIXTURE << "game_over";
  }
  void render() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, phase);
    Viewport view;
    view.set_canvas_size({1920, 1080});
    auto* main = new Main();
    main->fixture_path = path;
    view.root()->add_child(main);
    // 30 steps of 33 ms move the clock on by 990 ms, and events queued by each step are handled
    // before the next.
    for (int i = 0; i < 30; ++i) {
      _clock.advance(33);
      QCoreApplication::processEvents();
    }
    // Makes sure the intended fixture reached the board, so a picture of another phase cannot pass
    // under this name.
    QCOMPARE(main->board()->snapshot().record().value("phase").toString(), phase);
    const QString out = test_support::binary_dir() + "/gallery/match-" + name + ".png";
    QVERIFY(view.grab_png(out));
    // The file is read back from disk; one that cannot be decoded gives a null image of size 0 × 0
    // and fails here.
    QCOMPARE(QImage(out).size(), QSize(1920, 1080));
  }

  // The window's first size, 1280 × 720.
  void render_small_window() {
    Viewport view;
    view.set_canvas_size({1280, 720});
    auto* main = new Main();
    main->fixture_path = LocalGameState::BATTLE_FIXTURE;
    view.root()->add_child(main);
    for (int i = 0; i < 30; ++i) _clock.advance(33);
    QVERIFY(view.grab_png(test_support::binary_dir() + "/gallery/match-battle-1280x720.png"));
  }

  // The developer drawer open over the battle, its lines written.
  void render_debug_bar() {
    Viewport view;
    view.set_canvas_size({1920, 1080});
    auto* main = new Main();
    main->fixture_path = LocalGameState::BATTLE_FIXTURE;
    view.root()->add_child(main);
    // No --debug argument is given in this test, so the drawer is opened by hand.
    main->debug_drawer()->set_visible(true);
    main->debug_bar()->set_status("Attack needs a live game");
    main->debug_bar()->set_game_id("g_4f9a1c");
    main->debug_bar()->set_selected_card("blue  c12");
    for (int i = 0; i < 10; ++i) _clock.advance(33);
    QVERIFY(view.grab_png(test_support::binary_dir() + "/gallery/match-debugbar.png"));
  }
};

QTEST_MAIN(TestMatchGallery)
#include "test_match_gallery.moc"
