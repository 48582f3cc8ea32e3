/*
 * Feeds synthetic pointer events into a viewport and checks what LongPress, PointerPrefilter and
 * the cursor table make of them. Each pointer test builds its own Screen, whose manual clock moves
 * only when the test advances it, so press lengths are exact to the millisecond. The long-press
 * claim, the prefilter and the cursor table are shared by the whole process and outlive a Screen.
 * Qt Test runs the slots in the order they are declared, and the first cursor test needs that,
 * because the second registers the cursors.
 */
#include <QtTest>

#include <QGraphicsSceneMouseEvent>
#include <cmath>

#include "core/Clock.h"
#include "engine/ColorRect.h"
#include "engine/CursorShapes.h"
#include "engine/Viewport.h"
#include "foundation/uikit/Cursors.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/PointerPrefilter.h"

namespace {

// A control that records the presses and releases it is handed, and whether a
// long press was claimed when its release came, the way a tap consumer asks.
class TapTarget : public Control {
public:
  explicit TapTarget(QGraphicsItem* parent) : Control(parent) {}
  QStringList log;
  // One entry per release, in the order the releases arrive.
  QList<bool> claimed_at_release;

protected:
  // Events other than a press or a release are neither logged nor accepted here.
  void gui_input(QEvent* event) override {
    if (event->type() == QEvent::GraphicsSceneMousePress) {
      log << "control";
      event->accept();
    } else if (event->type() == QEvent::GraphicsSceneMouseRelease) {
      // The claim is read during the release itself, because a later press clears it and a check
      // after the fact could miss what the control saw.
      claimed_at_release << LongPress::claimed();
      event->accept();
    }
  }
};

}  // namespace

// The long press, the pointer prefilter every early watcher goes through, and
// the cursor table.
class TestLongPress : public QObject {
  Q_OBJECT

  struct Screen {
    // Declared first, so the manual clock is in place before the viewport and the LongPress exist
    // and goes away after the viewport.
    ManualClockScope clock;
    Viewport view;
    TapTarget* target = nullptr;
    LongPress* press = nullptr;
    Screen() {
      // Canvas and target have the same 400 by 300 size, so every point used in these tests lands
      // on the target.
      view.set_canvas_size({400, 300});
      target = new TapTarget(view.root());
      target->set_rect({0, 0, 400, 300});
      press = new LongPress(&view);
      press->enabled = true;
    }
    // Sends a left-button event. A press reports the left button as changed and held, a move as
    // held only, a release as changed but no longer held. With as_touch false the same event
    // counts as coming from a real mouse.
    void touch(QEvent::Type type, const QPointF& at, bool as_touch = true) {
      const bool down = type == QEvent::MouseButtonPress;
      const bool move = type == QEvent::MouseMove;
      view.push_pointer(type, at, move ? Qt::NoButton : Qt::LeftButton,
                        down || move ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton), as_touch);
    }
  };

private slots:
  void cursors_are_the_systems_until_registered() {
    QVERIFY(!Cursors::registered());
    QVERIFY(!CursorShapes::has_custom(Qt::ArrowCursor));
    // Infinity stands for "no hotspot known", since any finite point could be a real one.
    QVERIFY(std::isinf(Cursors::hotspot(Qt::ArrowCursor).x()));
  }

  void cursors_register_once_with_their_hotspots() {
    Cursors::register_cursors();
    QVERIFY(Cursors::registered());
    QVERIFY(CursorShapes::has_custom(Qt::PointingHandCursor));
    QCOMPARE(Cursors::hotspot(Qt::ArrowCursor), QPointF(22, 17));
    QCOMPARE(Cursors::hotspot(Qt::ForbiddenCursor), QPointF(31.5, 30.5));
    QCOMPARE(Cursors::hotspot(Qt::CrossCursor), QPointF(31, 31));
    // Can-drop wears the pointing hand.
    QCOMPARE(Cursors::hotspot(Qt::DragMoveCursor), QPointF(23, 17));
    const QPointF never = Cursors::hotspot(Qt::WaitCursor);
    QVERIFY(std::isinf(never.x()) && std::isinf(never.y()));
    // A second call installs nothing: what was taken away stays away.
    CursorShapes::clear();
    // Registration is remembered apart from the installed shapes, so clearing the shapes does not
    // make this call install them again.
    Cursors::register_cursors();
    QVERIFY(!CursorShapes::has_custom(Qt::ArrowCursor));
  }

  void watchers_see_a_press_in_stage_order_before_the_control() {
    Screen s;
    QStringList order;
    // Declared after the list, so the owners are destroyed first and no watcher is left holding a
    // reference to a dead list.
    QObject log_owner, inspector_owner, late_owner;
    PointerPrefilter& filter = PointerPrefilter::instance();
    // Added in the wrong order on purpose: the stage decides, not the order of adding.
    filter.watch(PointerPrefilter::BATTLE_LOG, &log_owner, [&](const PointerPrefilter::Event& e) {
      if (e.is_press()) order << "log";
    });
    filter.watch(PointerPrefilter::STACK_INSPECTOR, &inspector_owner, [&](const PointerPrefilter::Event& e) {
      if (e.is_press()) order << "inspector";
    });
    // Added last but expected first in the recorded order.
    filter.watch(PointerPrefilter::LONG_PRESS, &late_owner, [&](const PointerPrefilter::Event& e) {
      if (e.is_press()) order << "long_press";
    });
    s.view.push_pointer(QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
    s.view.push_pointer(QEvent::MouseButtonRelease, {50, 50}, Qt::RightButton, Qt::NoButton);
    // The watchers only look: the control still gets the press.
    QCOMPARE(order, (QStringList{"long_press", "inspector", "log"}));
    // A single entry, because the target logs presses only; its release goes to the other list.
    QCOMPARE(s.target->log, QStringList{"control"});
  }

  void a_watcher_goes_with_its_owner() {
    Screen s;
    int seen = 0;
    // Counted after the Screen is built, so a watcher the Screen itself brings is already included
    // and the test compares differences only.
    const int before = PointerPrefilter::instance().watcher_count();
    {
      QObject owner;
      PointerPrefilter::instance().watch(PointerPrefilter::BATTLE_LOG, &owner,
                                         [&](const PointerPrefilter::Event&) { ++seen; });
      QCOMPARE(PointerPrefilter::instance().watcher_count(), before + 1);
    }
    // Pushed after the owner is gone; a watcher left behind would raise the counter here.
    s.touch(QEvent::MouseButtonPress, {10, 10}, false);
    QCOMPARE(seen, 0);
    QCOMPARE(PointerPrefilter::instance().watcher_count(), before);
  }

  void fires_once_at_500_ms_not_499() {
    Screen s;
    QSignalSpy began(s.press, &LongPress::began);
    QSignalSpy fired(s.press, &LongPress::fired);
    s.touch(QEvent::MouseButtonPress, {120, 80});
    QCOMPARE(began.count(), 1);
    QCOMPARE(began.at(0).at(0).toPointF(), QPointF(120, 80));
    // 499 ms is one short of the limit and the next single millisecond reaches 500, so the limit
    // itself already fires.
    s.clock.advance(499);
    QCOMPARE(fired.count(), 0);
    QVERIFY(s.press->pressing());
    s.clock.advance(1);
    QCOMPARE(fired.count(), 1);
    QCOMPARE(fired.at(0).at(0).toPointF(), QPointF(120, 80));
    QVERIFY(LongPress::claimed());
    QVERIFY(!s.press->pressing());
    // The finger is still down, yet another full second brings no second signal.
    s.clock.advance(1000);
    QCOMPARE(fired.count(), 1);
  }

  void slop_data() {
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("fires");
    QTest::newRow("exactly 12 px keeps the press") << 12.0 << true;
    QTest::newRow("12.1 px drops it") << 12.1 << false;
  }
  // A distance of 12.1 px is about 8.56 px on each axis. A check of each axis by itself would let
  // that pass, so the dropped row shows that the straight-line distance is what counts.
  void slop() {
    QFETCH(double, distance);
    QFETCH(bool, fires);
    Screen s;
    QSignalSpy fired(s.press, &LongPress::fired);
    s.touch(QEvent::MouseButtonPress, {100, 100});
    // Diagonally, so both axes count.
    const double d = distance / std::sqrt(2.0);
    s.touch(QEvent::MouseMove, {100 + d, 100 + d});
    // Well past the 500 ms limit, so a missing signal can only come from the move.
    s.clock.advance(600);
    QCOMPARE(fired.count(), fires ? 1 : 0);
  }

  void the_lift_after_a_long_press_is_claimed_until_the_next_touch() {
    Screen s;
    s.touch(QEvent::MouseButtonPress, {40, 40});
    s.clock.advance(500);
    s.touch(QEvent::MouseButtonRelease, {40, 40});
    // The next touch clears the claim before any control sees its release.
    s.touch(QEvent::MouseButtonPress, {60, 60});
    s.clock.advance(100);
    s.touch(QEvent::MouseButtonRelease, {60, 60});
    // The first release follows a full 500 ms hold and is claimed; the second follows a 100 ms tap
    // and is not.
    QCOMPARE(s.target->claimed_at_release, (QList<bool>{true, false}));
  }

  void a_real_mouse_never_fires_but_clears_the_claim() {
    Screen s;
    QSignalSpy fired(s.press, &LongPress::fired);
    s.touch(QEvent::MouseButtonPress, {40, 40});
    s.clock.advance(500);
    QVERIFY(LongPress::claimed());
    s.touch(QEvent::MouseButtonRelease, {40, 40});
    s.touch(QEvent::MouseButtonPress, {40, 40}, false);
    QVERIFY(!LongPress::claimed());
    s.clock.advance(2000);
    // The one signal is from the touch at the start; two seconds of holding the mouse add none.
    QCOMPARE(fired.count(), 1);
    QVERIFY(!s.press->pressing());
  }

  void disabled_watches_nothing_but_still_clears_the_claim() {
    Screen s;
    s.touch(QEvent::MouseButtonPress, {40, 40});
    s.clock.advance(500);
    s.touch(QEvent::MouseButtonRelease, {40, 40});
    // The claim outlasts the lift and stays until another press arrives.
    QVERIFY(LongPress::claimed());
    s.press->enabled = false;
    // Created after the first long press fired, so it counts only what happens while disabled.
    QSignalSpy fired(s.press, &LongPress::fired);
    s.touch(QEvent::MouseButtonPress, {40, 40});
    QVERIFY(!LongPress::claimed());
    s.clock.advance(1000);
    QCOMPARE(fired.count(), 0);
  }

  void release_and_cancel_end_the_watch() {
    Screen s;
    QSignalSpy fired(s.press, &LongPress::fired);
    s.touch(QEvent::MouseButtonPress, {40, 40});
    s.clock.advance(300);
    s.touch(QEvent::MouseButtonRelease, {40, 40});
    // 300 ms before the lift and 300 ms after it make 600 ms, enough to fire if the release had
    // not ended the watch.
    s.clock.advance(300);
    s.touch(QEvent::MouseButtonPress, {40, 40});
    s.press->cancel();
    s.clock.advance(800);
    QCOMPARE(fired.count(), 0);
  }
};

// The test class with its Q_OBJECT macro lives in this .cpp, so its moc file has to be included
// below the class.
QTEST_MAIN(TestLongPress)
#include "test_long_press.moc"
