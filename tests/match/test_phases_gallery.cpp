/*
 * Stages five match states one after another, each on a fresh viewport and screen, and paints the
 * grabbed images side by side into one captioned strip. A manual clock is stepped by hand, so the
 * scenes move only as far as the code advances it. Each stage callback runs between two runs of
 * frames: the first lets the fixture load, the second lets the staged change show before the grab.
 * Checks inside a callback leave only that callback when they fail, so the grab still follows.
 */
#include <QPainter>
#include <QtTest>

#include "board/BoardView.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "match/Main.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/PhaseRibbons.h"
#include "match/phase/RevealFlow.h"
#include "match/phase/RoundEndFlow.h"
#include "state/LocalGameState.h"
#include "support/TestSupport.h"

// One round of the match screen as a filmstrip: the preparation, the reveal
// mid-scene, the battle under its ribbon, the round-end sheet and the game
// over with the board greyed: build/gallery/phases.png.
class TestPhasesGallery : public QObject {
  Q_OBJECT

  ManualClockScope _clock;

  // Each step moves the manual clock 33 ms and then runs pending events, so 10 steps make 330 ms
  // of scene time.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      _clock.advance(33);
      QCoreApplication::processEvents();
    }
  }

  // The screen on a fixture, after `stage` ran on it and the layer settled.
  QImage shot(const QString& fixture, const std::function<void(Main*)>& stage) {
    Viewport view;
    view.set_canvas_size({1920, 1080});
    auto* main = new Main();
    main->fixture_path = fixture;
    main->live_flags = false;
    view.root()->add_child(main);
    frames(10);
    // An empty callback, as the preparation passes, is skipped; calling an empty std::function
    // would throw.
    if (stage) stage(main);
    main->notifications()->flush();
    frames(20);
    return view.grab_image();
  }

private slots:
  void filmstrip() {
    QDir().mkpath(test_support::binary_dir() + "/gallery");
    Notifications::hold_dwell = true;
    QList<QPair<QString, QImage>> shots;
    shots.append({"Preparation", shot(LocalGameState::PREPARATION_FIXTURE, {})});

    shots.append({"Reveal", shot(LocalGameState::REVEAL_FIXTURE, [](Main* main) {
                    PhaseFlow* flow = main->phases()->flow();
                    flow->arm_reveal_replay();
                    main->refresh();
                    QVERIFY(flow->reveal()->playing());
                    // Sets the scene's clock to 55% of its span: a span of 2000 would give 1100.
                    main->board()->pin_reveal_clock(main->board()->reveal_span() * 0.55);
                    // The chrome around the board is dimmed while the scene plays.
                    QCOMPARE(flow->reveal()->dim_rects().size(), 2);
                  })});

    shots.append({"Battle", shot(LocalGameState::BATTLE_FIXTURE, [](Main* main) {
                    main->phases()->flow()->ribbons()->push_phase_ribbon(main->bound_state(), "battle",
                                                                         "Blue moves first");
                  })});

    shots.append({"Round end", shot(LocalGameState::ROUND_END_FIXTURE, [](Main* main) {
                    PhaseFlow* flow = main->phases()->flow();
                    flow->arm_round_end_replay();
                    main->refresh();
                    QVERIFY(flow->round_end()->open());
                  })});

    shots.append({"Game over", shot(LocalGameState::RUINS_FIXTURE, [](Main* main) {
                    QVERIFY(main->phases()->flow()->game_over()->open());
                    QVERIFY(main->board_grey()->isVisible());
                  })});
    // Reset before the first check in this function's own body, since a failing QVERIFY there
    // returns at once and would leave the static flag set.
    Notifications::hold_dwell = false;

    const QSize cell(768, 432);
    const int gap = 12, caption = 40;
    // Five shots give 5 * 768 + 6 * 12 = 3912 wide and 432 + 40 + 24 = 496 high.
    QImage strip(cell.width() * shots.size() + gap * (shots.size() + 1), cell.height() + caption + 2 * gap,
                 QImage::Format_RGB32);
    // A QImage made from a size starts with uninitialised pixels, so the gaps need this fill.
    strip.fill(QColor("#0b0f1e"));
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPixelSize(22);
    painter.setFont(font);
    for (int i = 0; i < shots.size(); ++i) {
      const QRect at(gap + i * (cell.width() + gap), gap, cell.width(), cell.height());
      QVERIFY(!shots[i].second.isNull());
      // Each frame at full size too, to look at closely.
      shots[i].second.save(test_support::binary_dir() + QStringLiteral("/gallery/phases-%1.png").arg(i + 1));
      painter.drawImage(at, shots[i].second);
      painter.setPen(QColor("#d8dcef"));
      // QRect::bottom() is top + height - 1, here 443, so the caption covers rows 447 to 486 of
      // 496.
      painter.drawText(QRect(at.left(), at.bottom() + 4, at.width(), caption), Qt::AlignCenter,
                       QStringLiteral("%1. %2").arg(i + 1).arg(shots[i].first));
    }
    painter.end();
    const QString out = test_support::binary_dir() + "/gallery/phases.png";
    QVERIFY(strip.save(out));
  }
};

QTEST_MAIN(TestPhasesGallery)
#include "test_phases_gallery.moc"
