// What the coach costs the window while it shows: its outlines pulse every
// frame, and the window repaints their rings, not the whole screen under
// them. Measured on the real match screen's shown window, by the region each
// frame's paint covers (no clock time is measured).
#include <QPaintEvent>
#include <QRegion>
#include <QtTest>

#include "coach/Coach.h"
#include "coach/CoachPointer.h"
#include "core/FrameClock.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "support/LiveHarness.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

using H = LiveHarness;

QVariantMap unit(const QString& id, const QString& type, const QString& team, int lane, const QString& column) {
  return {{"id", id},         {"card_type", type},   {"team", team},    {"lane", lane},
          {"column", column}, {"current_health", 5}, {"max_health", 5}, {"can_act", true}};
}

// The viewer's Knight on 5B is to move to 6B: the coach rings two cells and
// the context panel.
QVariantMap moving_knight() {
  const QVariantMap expect{{"action_type", "move_card"},
                           {"action_data", QVariantMap{{"card_id", "k1"}, {"target_lane", 6}, {"target_column", "B"}}}};
  return {{"state_version", 1},
          {"phase", "battle"},
          {"round_number", 1},
          {"current_turn", "blue"},
          {"cards", QVariantList{unit("k1", "knight", "blue", 5, "B"), unit("m1", "militia", "red", 7, "B")}},
          {"hands", QVariantMap{{"blue", QVariantMap{{"knight", 1}}}}},
          {"hand_sizes", QVariantMap{{"blue", 1}, {"red", 3}}},
          {"points", QVariantMap{{"blue", 4}, {"red", 4}}},
          {"tutorial", QVariantMap{{"step", "move_knight"}, {"chapter", 2}, {"expect", expect}}}};
}

// The part of the window each paint covers.
class PaintWatch : public QObject {
public:
  QRegion painted;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return QObject::eventFilter(watched, event);
  }
};

qint64 area(const QRegion& region) {
  qint64 out = 0;
  for (const QRect& r : region) out += qint64(r.width()) * r.height();
  return out;
}

}  // namespace

class TestCoachFramePaint : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void a_pulsing_frame_repaints_the_rings_not_the_screen() {
    TestViewport ui({1920, 1080});
    QVERIFY(ui.exposed());
    GameClient client;
    H::join(client, "g1", "blue", moving_knight());
    auto* main = new Main();
    main->client = &client;
    main->live_flags = false;
    ui.root()->add_child(main);
    ui.frame();
    FrameClock::instance().flush_deferred();
    Coach* coach = main->coach();
    QVERIFY(coach);
    coach->present(true);
    ui.frames(30);
    QVERIFY(coach->shown());
    QCOMPARE(coach->target_rects().size(), 3);
    auto* pointer = coach->find_as<CoachPointer>(CoachPointer::NAME);
    QVERIFY(pointer && !pointer->rings().isEmpty());

    QWidget* surface = ui->viewport();
    PaintWatch watch;
    surface->installEventFilter(&watch);
    qint64 painted = 0;
    const int FRAMES = 5;
    QRegion last;
    for (int i = 0; i < FRAMES; ++i) {
      watch.painted = QRegion();
      ui.frame();
      for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
      }
      painted += area(watch.painted);
      last = watch.painted;
    }
    surface->removeEventFilter(&watch);
    // The rings are repainted: the pulse shows.
    const QRectF ring = pointer->rings().last().rect;
    QVERIFY(last.contains(QPoint(int(ring.center().x()), int(ring.top()))));
    // The inside of a ring (the context panel) is not.
    QVERIFY(!last.contains(ring.center().toPoint()));
    const double share = double(painted) / (double(FRAMES) * surface->width() * surface->height());
    QVERIFY2(share < 0.3, qPrintable(QStringLiteral("%1 of the window repainted a frame").arg(share)));
  }
};

int main(int argc, char** argv) {
  // A window asks for its paint a few milliseconds after an update; the test
  // takes each frame's paint at once.
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  QApplication app(argc, argv);
  TestCoachFramePaint test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_coach_frame_paint.moc"
