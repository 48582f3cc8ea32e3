#include <QSignalSpy>
#include <QtTest>

#include "core/Timer.h"
#include "engine/Button.h"
#include "engine/LineEdit.h"
#include "support/TestViewport.h"

// The widget-test fixture itself: every widget test trusts it to click where
// the player would, to reach the focused control, and to move the right clock.
class TestViewportFixture : public QObject {
  Q_OBJECT
private slots:
  void a_click_by_path_lands_on_the_control_inside_a_scaled_subtree() {
    TestViewport ui({400, 300});
    QVERIFY(ui.exposed());
    auto* frame = new Control(ui.root());
    frame->setObjectName("Frame");
    frame->set_rect({100, 50, 200, 200});
    frame->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    frame->set_uniform_scale(0.5);
    auto* decoy = new Button("Decoy", ui.root());
    decoy->set_rect({260, 170, 40, 20});  // where the target would sit without the scale
    auto* ok = new Button("OK", frame);
    ok->setObjectName("Ok");
    ok->set_rect({160, 120, 40, 20});
    QSignalSpy ok_pressed(ok, &Button::pressed), decoy_pressed(decoy, &Button::pressed);

    QVERIFY(ui.click("Frame/Ok"));
    QCOMPARE(ok_pressed.count(), 1);
    QCOMPARE(decoy_pressed.count(), 0);
    QCOMPARE(ui.control("Frame/Ok"), ok);
  }

  void a_missing_or_hidden_control_is_not_clicked() {
    TestViewport ui;
    QVERIFY(ui.exposed());
    auto* b = new Button("B", ui.root());
    b->setObjectName("B");
    b->set_rect({0, 0, 400, 300});
    QSignalSpy pressed(b, &Button::pressed);
    QTest::ignoreMessage(QtWarningMsg, "TestViewport: no control at \"Nope\" below the root");
    QVERIFY(!ui.click("Nope"));
    b->set_visible(false);
    QTest::ignoreMessage(QtWarningMsg, "TestViewport: \"B\" is hidden");
    QVERIFY(!ui.click("B"));
    QCOMPARE(pressed.count(), 0);
  }

  void typed_text_and_keys_reach_the_focused_field() {
    TestViewport ui;
    QVERIFY(ui.exposed());
    auto* field = new LineEdit(ui.root());
    field->setObjectName("Name");
    field->set_rect({20, 20, 200, 30});
    QVERIFY(ui.click("Name"));
    ui.type("Ada 7");
    ui.press(Qt::Key_Backspace);
    ui.press(Qt::Key_Home);
    ui.press(Qt::Key_Delete);
    QCOMPARE(field->text(), QStringLiteral("da "));
  }

  void frames_move_the_manual_clock_and_fire_due_timers() {
    TestViewport ui;
    QVERIFY(ui.clock().is_manual());
    QVERIFY(Clock::instance().is_manual());
    const qint64 start = Clock::now();
    int fired = 0;
    Timer::after(ui.root(), 0.1, [&] { ++fired; });
    ui.frames(6, 16);
    QCOMPARE(Clock::now(), start + 96);
    QCOMPARE(fired, 0);
    ui.frame(4);
    QCOMPARE(fired, 1);
  }

  // The live tests wait on it: it steps the clock a frame at a time and stops
  // on the frame where the condition first holds.
  void frames_until_steps_the_clock_until_the_condition_holds() {
    TestViewport ui;
    const qint64 start = Clock::now();
    int fired = 0;
    Timer::after(ui.root(), 0.1, [&] { ++fired; });
    QVERIFY(ui.frames_until([&] { return fired == 1; }, 5000, 16));
    QCOMPARE(Clock::now(), start + 112);
    QVERIFY(ui.frames_until([&] { return true; }));
    QCOMPARE(Clock::now(), start + 128);
    // A condition that never holds answers false once the real time is up.
    QVERIFY(!ui.frames_until([] { return false; }, 50));
  }
};

QTEST_MAIN(TestViewportFixture)
#include "test_viewport_fixture.moc"
