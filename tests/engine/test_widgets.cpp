/*
 * Drives the engine's controls the way a user would, with clicks, keys, a wheel turn, drags and
 * touches, and checks the values, signals and rectangles that come out. Tests of input build their
 * controls under the root of a viewport that is made anew each time, and attach their signal spies
 * after set-up so that its emissions do not count. Tests of pure geometry keep a control on the
 * stack and read its rectangles without that viewport. The tests compare state right after a call
 * or event, so layout and signals have to be finished by the time it returns.
 */
#include <QGraphicsSceneMouseEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include "engine/Button.h"
#include "engine/CheckButton.h"
#include "engine/CursorShapes.h"
#include "engine/OptionButton.h"
#include "engine/ProgressBar.h"
#include "engine/Slider.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/AspectRatioContainer.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/FlowContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "support/TestViewport.h"

namespace {

// A window 200 × 100 on a list of ten button rows 30 high, scrolling up and down.
ScrollContainer* button_list(Control* root, QList<Button*>* rows) {
  // Ten rows of 30 without separation make a list 300 high behind a window of 100, so the scroll
  // range is 0 to 200 and row i starts at 30 * i. The caller receives the rows in that order.
  auto* scroll = new ScrollContainer(root);
  scroll->set_rect({0, 0, 200, 100});
  scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  auto* list = new VBoxContainer();
  list->set_separation(0);
  for (int i = 0; i < 10; ++i) {
    auto* row = new Button(QStringLiteral("Row %1").arg(i));
    row->set_custom_minimum_size({10, 30});
    list->add_child(row);
    rows->append(row);
  }
  scroll->add_child(list);
  return scroll;
}

}  // namespace

class TestWidgets : public QObject {
  Q_OBJECT
private slots:
  // Qt Test runs this before each test function and again before each data row, so no control or
  // scroll position carries over. If the check fails, Qt Test skips the test function itself.
  void init() {
    _ui = std::make_unique<TestViewport>(QSize(400, 300));
    QVERIFY(_ui->exposed());
  }
  void cleanup() { _ui.reset(); }

  void option_button_picks_from_its_list() {
    auto* opt = new OptionButton(_ui->root());
    opt->set_rect({10, 10, 160, 30});
    for (const char* t : {"Small", "Medium", "Large"}) opt->add_item(t);
    QCOMPARE(opt->text(), QString("Small"));
    // Attached once the items are in, so the counts below cover only the picks made afterwards.
    QSignalSpy spy(opt, &OptionButton::item_selected);

    _ui->click_at({50, 25});
    QVERIFY(opt->popup_open());
    const QList<Button*> rows = opt->popup_rows();
    QCOMPARE(rows.size(), 3);
    QVERIFY(_ui->click(rows[2]));
    QVERIFY(!opt->popup_open());
    QCOMPARE(spy.count(), 1);
    // The signal carries the index counted from 0, so the third row reports 2.
    QCOMPARE(spy.first().first().toInt(), 2);
    QCOMPARE(opt->text(), QString("Large"));

    _ui->click_at({50, 25});
    QVERIFY(opt->popup_open());
    _ui->click_at({390, 290});  // outside the list: closes, picks nothing
    QVERIFY(!opt->popup_open());
    QCOMPARE(spy.count(), 1);

    // With the list closed, the key moves the selection directly, from index 2 to 1, and this
    // counts as a pick: the signal fires a second time.
    opt->grab_focus();
    _ui->press(Qt::Key_Up);
    QCOMPARE(opt->selected(), 1);
    QCOMPARE(spy.count(), 2);
  }

  void slider_follows_pointer_and_keys_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("value");
    QTest::newRow("click at the middle") << "click:0.5" << 50.0;
    // A third of the way gives 33, which lies between the steps 30 and 35 and is nearer to 35.
    QTest::newRow("click snaps to step") << "click:0.33" << 35.0;
    // The key rows start from the value 20 set in the test, so one step of 5 gives 25.
    QTest::newRow("right arrow steps") << "key:right" << 25.0;
    QTest::newRow("home goes to the start") << "key:home" << 0.0;
    QTest::newRow("end goes to the end") << "key:end" << 100.0;
  }

  void slider_follows_pointer_and_keys() {
    QFETCH(QString, input);
    QFETCH(double, value);
    auto* s = new Slider(_ui->root());
    s->set_rect({0, 100, 218, 20});
    s->set_grabber(Qt::white, 18);
    s->set_range(0, 100, 5);
    // None of the expected values is 20, so each data row has to cause a real change, and the
    // count of 1 below also rules out a change reported twice.
    s->set_value(20);
    QSignalSpy spy(s, &Slider::value_changed);
    const QStringList parts = input.split(':');
    if (parts[0] == "click") {
      // The fraction is taken of the track the slider reports, not of its full width of 218, so
      // 0.5 means 50 in the range 0 to 100 wherever the track begins.
      const QRectF t = s->track_rect();
      _ui->click_at(s->mapToScene(QPointF(t.left() + t.width() * parts[1].toDouble(), 10)));
    } else {
      s->grab_focus();
      const Qt::Key key = parts[1] == "right" ? Qt::Key_Right : parts[1] == "home" ? Qt::Key_Home : Qt::Key_End;
      _ui->press(key);
    }
    QCOMPARE(s->value(), value);
    QCOMPARE(spy.count(), 1);
  }

  void check_button_flips_on_click() {
    auto* c = new CheckButton("Sound", _ui->root());
    c->set_rect({0, 0, 200, 30});
    QSignalSpy spy(c, &CheckButton::toggled);
    _ui->click_at({100, 15});
    _ui->click_at({100, 15});
    QCOMPARE(spy.count(), 2);
    // The signal carries the new state: on after the first click, off after the second.
    QCOMPARE(spy.at(0).first().toBool(), true);
    QCOMPARE(spy.at(1).first().toBool(), false);
  }

  void scroll_container_scrolls_and_clamps() {
    auto* scroll = new ScrollContainer(_ui->root());
    scroll->set_rect({0, 0, 200, 100});
    scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
    auto* list = new VBoxContainer();
    list->set_separation(0);
    for (int i = 0; i < 10; ++i) {
      auto* row = new Control();
      row->set_custom_minimum_size({10, 30});
      list->add_child(row);
    }
    scroll->add_child(list);
    // The list is 300 high and the window 100, which leaves 200 to scroll. With the horizontal
    // direction disabled the list takes the window's width, so nothing is left to scroll sideways.
    QCOMPARE(scroll->max_scroll(), QPointF(0, 200));
    QCOMPARE(list->rect_in_parent().width(), 200.0);
    // The argument picks the bar: true for the vertical one, false for the horizontal one.
    QVERIFY(scroll->bar_visible(true));
    QVERIFY(!scroll->bar_visible(false));

    // An angle of -120 is one wheel notch towards the user, which scrolls down. The check only
    // asks for movement, so the distance per notch can change without breaking it.
    QWheelEvent wheel(QPointF(100, 50), _ui->view().viewport()->mapToGlobal(QPointF(100, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(_ui->view().viewport(), &wheel);
    QVERIFY(scroll->scroll().y() > 0);
    // Both axes are out of range: 50 is cut to 0 and 1000 to 200. The list itself is moved by the
    // negative offset, so its top lands at -200.
    scroll->set_scroll({50, 1000});
    QCOMPARE(scroll->scroll(), QPointF(0, 200));
    QCOMPARE(list->rect_in_parent().top(), -200.0);
    // The first row covers 0 to 30 while the window shows 200 to 300, so bringing it into view
    // takes the scroll all the way back to 0.
    scroll->ensure_control_visible(list->child_controls().first());
    QCOMPARE(scroll->scroll().y(), 0.0);
  }

  void flick_over_a_row_button_scrolls_without_clicking_it() {
    QList<Button*> rows;
    ScrollContainer* scroll = button_list(_ui->root(), &rows);
    QSignalSpy pressed(rows[2], &Button::pressed);
    QWidget* vp = _ui->view().viewport();
    // Row 2 covers 60 to 90, so the press at 75 lands on a button, which must give the gesture up
    // once it turns into a scroll.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 75));
    QTest::mouseMove(vp, QPoint(100, 60));
    QTest::mouseMove(vp, QPoint(100, 35));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 35));
    // The list follows the whole way from the press, 75 - 35 = 40. Dropping the distance travelled
    // before the drag is recognised would give a smaller number.
    QCOMPARE(scroll->scroll().y(), 40.0);
    QCOMPARE(pressed.count(), 0);
    QVERIFY(rows[2]->draw_state() != Button::STATE_PRESSED);
    // A plain click still clicks.
    QVERIFY(_ui->click(rows[2]));
    QCOMPARE(pressed.count(), 1);
  }

  // A flick right after a click on the same spot starts with a double
  // click; it scrolls the list all the same, from a row or from the list's
  // own background.
  void a_flick_that_starts_as_a_double_click_scrolls_data() {
    QTest::addColumn<bool>("on_row");
    QTest::newRow("on a row") << true;
    QTest::newRow("on the background") << false;
  }
  void a_flick_that_starts_as_a_double_click_scrolls() {
    QFETCH(bool, on_row);
    QList<Button*> rows;
    ScrollContainer* scroll = button_list(_ui->root(), &rows);
    // Rows that ignore the mouse let the press through to what lies behind them, which is how the
    // second data row reaches the background.
    if (!on_row)
      for (Button* row : rows) row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    QWidget* vp = _ui->view().viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(100, 75));
    // The opening click must not move the list, or the 40 expected at the end would include that
    // movement.
    QCOMPARE(scroll->scroll().y(), 0.0);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(100, 75));
    QTest::mouseMove(vp, QPoint(100, 60));
    QTest::mouseMove(vp, QPoint(100, 35));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 35));
    QCOMPARE(scroll->scroll().y(), 40.0);
  }

  void button_hidden_while_held_lets_go() {
    auto* b = new Button("Hold", _ui->root());
    b->set_rect({0, 0, 120, 40});
    QSignalSpy down(b, &Button::button_down);
    QSignalSpy up(b, &Button::button_up);
    QSignalSpy pressed(b, &Button::pressed);
    QWidget* vp = _ui->view().viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(down.count(), 1);
    // The screen changes under the held pointer: the button goes away.
    b->set_visible(false);
    // The release comes when the button is already hidden. The counts are read after it, so hiding
    // and releasing together may give one button_up only, and no click.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(up.count(), 1);
    QCOMPARE(pressed.count(), 0);
    b->set_visible(true);
    QVERIFY2(b->draw_state() != Button::STATE_PRESSED, "back on screen, it is not drawn held");
  }

  void slider_hidden_mid_drag_ends_the_drag() {
    auto* s = new Slider(_ui->root());
    s->set_rect({0, 100, 218, 20});
    s->set_range(0, 100, 1);
    s->set_value(20);
    QSignalSpy started(s, &Slider::drag_started);
    QSignalSpy ended(s, &Slider::drag_ended);
    QWidget* vp = _ui->view().viewport();
    const QRectF t = s->track_rect();
    // The press is at the middle of the range while the value is still 20, so the drag has changed
    // the value by the time it is cut short; the flag in drag_ended is expected to be true.
    QTest::mousePress(vp, Qt::LeftButton, {}, _ui->view().mapFromScene(s->mapToScene(QPointF(t.center().x(), 10))));
    QCOMPARE(started.count(), 1);
    s->set_visible(false);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), true);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, _ui->view().mapFromScene(s->mapToScene(QPointF(t.center().x(), 10))));
    // The late release finds no drag to end, so the count stays at 1.
    QCOMPARE(ended.count(), 1);
  }

  void texture_rect_places_picture_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRectF>("rect");
    // A 20×10 picture in a 100×100 control.
    QTest::newRow("scale") << int(TextureRect::STRETCH_SCALE) << QRectF(0, 0, 100, 100);
    QTest::newRow("keep") << int(TextureRect::STRETCH_KEEP) << QRectF(0, 0, 20, 10);
    // The space left over is halved on each axis: (100 - 20) / 2 = 40 and (100 - 10) / 2 = 45.
    QTest::newRow("keep centred") << int(TextureRect::STRETCH_KEEP_CENTERED) << QRectF(40, 45, 20, 10);
    // The smaller of the two scales, 100 / 20 = 5, makes the picture 100×50, with 25 free above
    // and below.
    QTest::newRow("keep aspect centred") << int(TextureRect::STRETCH_KEEP_ASPECT_CENTERED) << QRectF(0, 25, 100, 50);
    // The larger scale, 100 / 10 = 10, makes it 200×100, so 50 hang over on the left and on the
    // right.
    QTest::newRow("keep aspect covered") << int(TextureRect::STRETCH_KEEP_ASPECT_COVERED) << QRectF(-50, 0, 200, 100);
  }

  void texture_rect_places_picture() {
    QFETCH(int, mode);
    QFETCH(QRectF, rect);
    QPixmap pm(20, 10);
    pm.fill(Qt::red);
    TextureRect t(pm);
    t.set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    t.set_stretch_mode(TextureRect::StretchMode(mode));
    t.set_size({100, 100});
    QCOMPARE(t.draw_rect(), rect);
  }

  void progress_bar_fills_from_its_side_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRectF>("fill");
    // A value of 2 out of 8 is a quarter, here 25 of the width of 100.
    QTest::newRow("begin to end") << int(ProgressBar::FILL_BEGIN_TO_END) << QRectF(0, 0, 25, 20);
    QTest::newRow("end to begin") << int(ProgressBar::FILL_END_TO_BEGIN) << QRectF(75, 0, 25, 20);
    // The quarter is taken of the height instead: 5 of 20, so the fill starts at 15 and spans the
    // full width.
    QTest::newRow("bottom to top") << int(ProgressBar::FILL_BOTTOM_TO_TOP) << QRectF(0, 15, 100, 5);
  }

  void progress_bar_fills_from_its_side() {
    QFETCH(int, mode);
    QFETCH(QRectF, fill);
    ProgressBar bar;
    bar.set_size({100, 20});
    bar.set_range(0, 8);
    bar.set_value(2);
    bar.set_value(99);  // clamped to the maximum
    bar.set_value(2);
    bar.set_fill_mode(ProgressBar::FillMode(mode));
    QCOMPARE(bar.fill_rect(), fill);
    QCOMPARE(bar.percentage_text(), QString("25%"));
  }

  void flow_wraps_into_rows_and_aspect_keeps_ratio() {
    FlowContainer flow;
    flow.set_h_separation(10);
    flow.set_v_separation(5);
    QList<Control*> kids;
    for (int i = 0; i < 5; ++i) {
      auto* c = new Control();
      c->set_custom_minimum_size({40, 20});
      flow.add_child(c);
      kids << c;
    }
    // Three children fit exactly, 3 * 40 + 2 * 10 = 140, so an exact fit must not wrap. The fourth
    // opens a second row at 20 + 5 = 25, and the two rows need 45 although the height given is 0.
    flow.set_rect({0, 0, 140, 0});
    QCOMPARE(flow.row_count(), 2);
    QCOMPARE(kids[2]->rect_in_parent(), QRectF(100, 0, 40, 20));
    QCOMPARE(kids[3]->rect_in_parent(), QRectF(0, 25, 40, 20));
    QCOMPARE(flow.combined_minimum_size().height(), 45.0);

    AspectRatioContainer aspect;
    aspect.set_ratio(2.0);
    auto* inner = new Control();
    aspect.add_child(inner);
    aspect.set_rect({0, 0, 300, 100});
    // At a ratio of 2 a height of 100 allows a width of 200, which leaves 50 on each side.
    QCOMPARE(inner->rect_in_parent(), QRectF(50, 0, 200, 100));
    aspect.set_stretch_mode(AspectRatioContainer::STRETCH_COVER);
    // Covering takes the full width, so the height is 300 / 2 = 150 and 25 hang over at the top
    // and the bottom. Changing the mode alone has to lay the child out again.
    QCOMPARE(inner->rect_in_parent(), QRectF(0, -25, 300, 150));
  }

  void cursor_shapes_use_registered_pictures() {
    auto* c = new Control(_ui->root());
    c->set_cursor_shape(Qt::PointingHandCursor);
    QCOMPARE(c->cursor().shape(), Qt::PointingHandCursor);
    // An infinite hotspot is the answer for a shape that has no picture registered.
    QVERIFY(qIsInf(CursorShapes::hotspot(Qt::PointingHandCursor).x()));
    QPixmap hand(32, 32);
    hand.fill(Qt::yellow);
    CursorShapes::set_custom(Qt::PointingHandCursor, hand, {23, 17});
    CursorShapes::set_custom(Qt::ArrowCursor, hand, {2, 2});
    // The shape is set again so that the control looks up the picture registered since the first
    // call.
    c->set_cursor_shape(Qt::PointingHandCursor);
    QCOMPARE(c->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(c->cursor().hotSpot(), QPoint(23, 17));
    QCOMPARE(_ui->view().viewport()->cursor().hotSpot(), QPoint(2, 2));
    // The pictures are held statically, outside the viewport, so replacing the viewport between
    // tests would not drop them.
    CursorShapes::clear();
  }

  void touch_reaches_controls_as_pointer_input_marked_as_touch() {
    auto* target = new Control(_ui->root());
    target->set_rect({0, 0, 200, 200});
    QList<bool> from_touch;
    // Only presses are recorded, so the list holds one entry for each of the three presses below,
    // in order.
    connect(target, &Control::gui_event, this, [&](QEvent* e) {
      if (e->type() == QEvent::GraphicsSceneMousePress)
        from_touch << Control::is_from_touch(static_cast<QGraphicsSceneMouseEvent*>(e));
    });
    // The test owns the device it makes (Qt only registers it).
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    // Qt sends a touch sequence when the temporary object is destroyed at the end of the
    // statement, so press and release arrive as two separate events.
    QTest::touchEvent(_ui->view().viewport(), screen.get()).press(0, QPoint(50, 50));
    QTest::touchEvent(_ui->view().viewport(), screen.get()).release(0, QPoint(50, 50));
    _ui->click_at({60, 60});
    // A replayed long press: a right press marked as touch.
    _ui->view().push_pointer(QEvent::MouseButtonPress, {70, 70}, Qt::RightButton, Qt::LeftButton | Qt::RightButton,
                             true);
    // The left button stays in the set of held buttons while the right one goes down and up.
    _ui->view().push_pointer(QEvent::MouseButtonRelease, {70, 70}, Qt::RightButton, Qt::LeftButton, true);
    QCOMPARE(from_touch, QList<bool>({true, false, true}));
  }

private:
  std::unique_ptr<TestViewport> _ui;
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
