/*
 * Drives a real, exposed window with clicks, moves and keys, and checks which control receives
 * them. The pointer tests cover mouse filters, scaled subtrees and hover; the focus tests cover
 * the Tab order, explicit links between controls, hosted text editors and keys that no control
 * takes. Controls are made straight under the root or in a holder there, and results are read from
 * signal spies, PressLog, or the controls' own focus and draw state. The window is shared through
 * _ui and made anew for each test row, so no focus or hover survives from one case to the next.
 */
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/NinePatch.h"
#include "engine/Panel.h"
#include "engine/ProgressBar.h"
#include "engine/RichText.h"
#include "engine/TextEdit.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/AspectRatioContainer.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/CenterContainer.h"
#include "engine/layout/FlowContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "support/TestViewport.h"

namespace {

// Counts the presses a control saw (whether or not it consumed them).
struct PressLog : QObject {
  int presses = 0;
  QPointF last_local;
  // The log is the connection's context object, so the connection ends with the log and a control
  // that outlives it cannot call into it.
  explicit PressLog(Control* c) {
    connect(c, &Control::gui_event, this, [this](QEvent* e) {
      if (e->type() == QEvent::GraphicsSceneMousePress) {
        ++presses;
        // The cast is valid only because the event type was checked just above. The position is in
        // the control's own coordinates, which the scaling test relies on.
        last_local = static_cast<QGraphicsSceneMouseEvent*>(e)->pos();
      }
    });
  }
};

// A new control of the named class, as a screen makes one: no filter given.
Control* make_kind(const QString& kind, Control* parent) {
  QPixmap picture(8, 8);
  picture.fill(Qt::gray);
  if (kind == "Label") return new Label("Text", parent);
  if (kind == "TextureRect") return new TextureRect(picture, parent);
  if (kind == "NinePatch") return new NinePatch(picture, parent);
  if (kind == "ColorRect") return new ColorRect(QColor(0, 0, 0, 80), parent);
  if (kind == "Panel") return new Panel(parent);
  if (kind == "ProgressBar") return new ProgressBar(parent);
  if (kind == "RichText") return new RichText(parent);
  if (kind == "HBoxContainer") return new HBoxContainer(parent);
  if (kind == "VBoxContainer") return new VBoxContainer(parent);
  if (kind == "MarginContainer") return new MarginContainer(parent);
  if (kind == "GridContainer") return new GridContainer(parent);
  if (kind == "CenterContainer") return new CenterContainer(parent);
  if (kind == "FlowContainer") return new FlowContainer(parent);
  if (kind == "AspectRatioContainer") return new AspectRatioContainer(parent);
  if (kind == "PanelContainer") return new PanelContainer(parent);
  if (kind == "ScrollContainer") return new ScrollContainer(parent);
  if (kind == "Button") return new Button("Over", parent);
  return new Control(parent);
}

Control* full_rect(Control* parent) {
  auto* c = new Control(parent);
  c->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  return c;
}

}  // namespace

class TestPointerFocus : public QObject {
  Q_OBJECT
private slots:
  // Qt Test runs this before each data row as well as each plain test, and skips the test when the
  // check here fails.
  void init() {
    _ui = std::make_unique<TestViewport>(QSize(400, 300));
    QVERIFY(_ui->exposed());
  }
  void cleanup() { _ui.reset(); }

  void overlay_filter_decides_who_sees_a_press_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("overlay_presses");
    QTest::addColumn<int>("below_presses");
    QTest::newRow("stop takes it") << int(Control::MOUSE_FILTER_STOP) << 1 << 0;
    QTest::newRow("pass sees it and lets it through") << int(Control::MOUSE_FILTER_PASS) << 1 << 1;
    QTest::newRow("ignore is invisible") << int(Control::MOUSE_FILTER_IGNORE) << 0 << 1;
  }

  void overlay_filter_decides_who_sees_a_press() {
    QFETCH(int, filter);
    QFETCH(int, overlay_presses);
    QFETCH(int, below_presses);
    Control* below = full_rect(_ui->root());
    // Made after its sibling, so it lies on top of it and meets the press first.
    Control* overlay = full_rect(_ui->root());
    overlay->set_mouse_filter(Control::MouseFilter(filter));
    // Both logs only watch and accept nothing, so the filter alone decides how far the press
    // travels.
    PressLog below_log(below), overlay_log(overlay);
    _ui->click_at({200, 150});
    QCOMPARE(overlay_log.presses, overlay_presses);
    QCOMPARE(below_log.presses, below_presses);
  }

  // Screens leave out the filter of what only shows or lays out; were one of
  // these to start taking the pointer, every such control on every screen
  // would swallow the clicks and the hover meant for what lies below.
  void a_control_made_without_a_filter_takes_the_pointer_by_what_it_is_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("press_goes_below");
    QTest::addColumn<bool>("hover_goes_below");
    for (const char* k :
         {"Label", "TextureRect", "NinePatch", "ColorRect", "Panel", "ProgressBar", "HBoxContainer", "VBoxContainer",
          "MarginContainer", "GridContainer", "CenterContainer", "FlowContainer", "AspectRatioContainer"})
      QTest::newRow(k) << k << true << true;
    // Rich text passes the pointer on, but is there for its links.
    QTest::newRow("RichText") << "RichText" << true << false;
    // These keep both press and hover to themselves: they are there to be used, or to hold and
    // scroll what is.
    for (const char* k : {"Control", "Button", "PanelContainer", "ScrollContainer"})
      QTest::newRow(k) << k << false << false;
  }

  void a_control_made_without_a_filter_takes_the_pointer_by_what_it_is() {
    QFETCH(QString, kind);
    QFETCH(bool, press_goes_below);
    QFETCH(bool, hover_goes_below);
    auto* under = new Button("Under", _ui->root());
    under->set_rect({20, 20, 200, 100});
    Control* over = make_kind(kind, _ui->root());
    // Covers the whole window, so the button at (20, 20) can be reached only through it.
    over->set_rect({0, 0, 400, 300});
    QSignalSpy pressed(under, &Button::pressed);
    // A move with no button held, sent before the click so that the hover is judged on its own.
    _ui->view().push_pointer(QEvent::MouseMove, QPointF(100, 60), Qt::NoButton, Qt::NoButton);
    QCOMPARE(under->is_hovered(), hover_goes_below);
    _ui->click_at({100, 60});
    QCOMPARE(pressed.count(), press_goes_below ? 1 : 0);
  }

  void ignoring_overlay_lets_click_reach_button_but_its_own_child_takes_clicks() {
    auto* under = new Button("Under", _ui->root());
    under->set_rect({20, 20, 100, 40});
    Control* overlay = full_rect(_ui->root());
    overlay->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    auto* own = new Button("Own", overlay);
    own->set_rect({200, 200, 100, 40});
    QSignalSpy under_spy(under, &Button::pressed), own_spy(own, &Button::pressed);

    _ui->click_at({60, 40});
    QCOMPARE(under_spy.count(), 1);
    QCOMPARE(own_spy.count(), 0);
    // This point is outside the lower button, so its count must stay at 1 while the overlay's own
    // child takes the click.
    _ui->click_at({250, 220});
    QCOMPARE(own_spy.count(), 1);
    QCOMPARE(under_spy.count(), 1);
  }

  void scaled_subtree_maps_the_click_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPointF>("pivot");
    QTest::addColumn<QPointF>("scene_point");
    QTest::addColumn<QPointF>("local");
    // The child sits at (40, 20) inside the scaled parent.
    QTest::newRow("half size, pivot at origin") << 0.5 << QPointF(0, 0) << QPointF(30, 20) << QPointF(20, 20);
    QTest::newRow("double size") << 2.0 << QPointF(0, 0) << QPointF(100, 60) << QPointF(10, 10);
    // Scaling around (200, 150) puts the parent's corner at (100, 75). The point (10, 10) in the
    // child is (50, 30) in the parent, which halves to (25, 15) from that corner.
    QTest::newRow("half size around the centre")
        << 0.5 << QPointF(200, 150) << QPointF(100 + 25, 75 + 15) << QPointF(10, 10);
  }

  void scaled_subtree_maps_the_click() {
    QFETCH(qreal, scale);
    QFETCH(QPointF, pivot);
    QFETCH(QPointF, scene_point);
    QFETCH(QPointF, local);
    Control* frame = full_rect(_ui->root());
    frame->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    frame->set_pivot(pivot);
    frame->set_uniform_scale(scale);
    auto* target = new Control(frame);
    target->set_rect({40, 20, 60, 40});
    PressLog log(target);
    _ui->click_at(scene_point);
    QCOMPARE(log.presses, 1);
    QCOMPARE(log.last_local, local);
    // The same mapping the other way: a point's distance from the pivot is scaled, then the pivot
    // is added back.
    QCOMPARE(target->global_rect().topLeft(), (QPointF(40, 20) - pivot) * scale + pivot);
  }

  void line_edit_in_scaled_subtree_takes_click_and_text() {
    Control* frame = full_rect(_ui->root());
    frame->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    frame->set_uniform_scale(0.5);
    auto* field = new LineEdit(frame);
    field->set_rect({40, 20, 200, 40});
    auto* after = new Button("After", frame);
    after->set_rect({40, 100, 100, 40});
    QVERIFY(!field->has_focus());
    // The middle of the field in the parent's coordinates, (140, 40), halved to scene coordinates
    // (70, 20).
    _ui->click_at({(40 + 100) * 0.5, (20 + 20) * 0.5});
    QVERIFY(field->has_focus());
    _ui->type("Ada 7");
    QCOMPARE(field->text(), QString("Ada 7"));
    _ui->press(Qt::Key_Backspace);
    QCOMPARE(field->text(), QString("Ada "));
    // Connected only after the typing, so the count covers Escape alone.
    QSignalSpy late(&_ui->view(), &Viewport::unhandled_key);
    _ui->press(Qt::Key_Escape);
    QCOMPARE(late.count(), 1);  // the editor has no use for Escape: the screen's
    QVERIFY(field->has_focus());
    _ui->press(Qt::Key_Tab);
    QVERIFY2(after->has_focus(), "Tab leaves the field along the focus order");
  }

  // A bare field among buttons, straight under the root: no form, no scene
  // filter. Tab and Shift+Tab must leave it for the neighbours in tree order,
  // whichever way it got the focus and whichever editor it hosts.
  void tab_leaves_a_bare_text_field_data() {
    QTest::addColumn<bool>("multi_line");
    QTest::addColumn<bool>("by_click");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("lands_on");
    // Twelve rows: two editors, two ways of getting the focus and three keys. Going back is tried
    // both as Backtab and as Tab with Shift held, since either form can arrive.
    for (bool multi : {false, true}) {
      for (bool click : {false, true}) {
        const QString kind = QString(multi ? "text edit" : "line edit") + (click ? ", clicked" : ", grabbed");
        QTest::newRow(qPrintable(kind + ": Tab")) << multi << click << int(Qt::Key_Tab) << 0 << "After";
        QTest::newRow(qPrintable(kind + ": Backtab"))
            << multi << click << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "Before";
        QTest::newRow(qPrintable(kind + ": Shift+Tab"))
            << multi << click << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << "Before";
      }
    }
  }

  void tab_leaves_a_bare_text_field() {
    QFETCH(bool, multi_line);
    QFETCH(bool, by_click);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, lands_on);
    auto* before = new Button("Before", _ui->root());
    before->setObjectName("Before");
    before->set_rect({20, 20, 120, 40});
    EditorControl* field = nullptr;
    if (multi_line)
      field = new TextEdit(_ui->root());
    else
      field = new LineEdit(_ui->root());
    field->setObjectName("Field");
    field->set_rect({20, 80, 200, 60});
    auto* after = new Button("After", _ui->root());
    after->setObjectName("After");
    after->set_rect({20, 160, 120, 40});
    if (by_click)
      _ui->click_at(field->global_rect().center());
    else
      field->grab_focus();
    QVERIFY(field->has_focus());
    // The base pointer does not tell which editor it hosts; multi_line chose the class above, so
    // it has to choose the cast here too.
    QWidget* editor = multi_line ? static_cast<QWidget*>(static_cast<TextEdit*>(field)->editor())
                                 : static_cast<LineEdit*>(field)->editor();
    // The control and the widget inside it hold focus separately. Without this check, a field
    // whose editor had no caret would still pass the line above.
    QVERIFY2(editor->hasFocus(), "the hosted editor holds the caret");
    // Text typed first shows on the last line that the key neither added a tab character nor
    // replaced anything.
    _ui->type("ab");
    _ui->press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY2(_ui->control(lands_on)->has_focus(), "the focus moves on to the neighbour");
    QVERIFY(!field->has_focus());
    const QString typed = multi_line ? static_cast<TextEdit*>(field)->text() : static_cast<LineEdit*>(field)->text();
    QCOMPARE(typed, QString("ab"));  // the key typed nothing into the field
  }

  void tab_walks_focus_order_and_a_neighbour_overrides_it() {
    auto* box = new VBoxContainer(_ui->root());
    box->set_rect({0, 0, 200, 200});
    Button* a = new Button("A");
    Button* b = new Button("B");
    Button* c = new Button("C");
    a->setObjectName("A");
    b->setObjectName("B");
    c->setObjectName("C");
    for (Button* x : {a, b, c}) box->add_child(x);
    a->grab_focus();
    QVERIFY(a->has_focus());
    _ui->press(Qt::Key_Tab);
    QVERIFY(b->has_focus());
    _ui->press(Qt::Key_Tab);
    QVERIFY(c->has_focus());
    _ui->press(Qt::Key_Tab);
    QVERIFY2(a->has_focus(), "the order wraps round");
    _ui->press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(c->has_focus());
    b->set_disabled(true);
    // The focus was on the last button, so it goes back to the first to make Tab meet the disabled
    // one.
    a->grab_focus();
    _ui->press(Qt::Key_Tab);
    QVERIFY2(c->has_focus(), "a disabled button is no stop");
    // Enabled again so that the skip below can come only from the link, not from a button that
    // refuses the focus.
    b->set_disabled(false);

    // The path is resolved from the button itself: up to the box, then down to the child with that
    // object name. It depends on the names set above and on the buttons sharing a parent.
    a->set_focus_next("../C");
    c->set_focus_previous("../A");
    a->grab_focus();
    _ui->press(Qt::Key_Tab);
    QVERIFY2(c->has_focus(), "explicit neighbour wins over tree order");
    _ui->press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(a->has_focus());
  }

  void tab_follows_links_past_stops_that_cannot_take_the_focus_data() {
    QTest::addColumn<QString>("blocked");
    QTest::newRow("disabled") << "disabled";
    QTest::newRow("hidden") << "hidden";
    QTest::newRow("no focus") << "no focus";
  }

  // A linked chain A -> B -> C -> D: with B out of play, Tab from A goes on
  // along B's own link to C, and Shift+Tab from C comes back to A past B.
  void tab_follows_links_past_stops_that_cannot_take_the_focus() {
    QFETCH(QString, blocked);
    auto* box = new VBoxContainer(_ui->root());
    box->set_rect({0, 0, 200, 200});
    QList<Button*> b;
    for (const char* name : {"A", "B", "C", "D"}) {
      b << new Button(name);
      b.last()->setObjectName(name);
      box->add_child(b.last());
    }
    // Links against the scene order, so the order alone cannot pass the test.
    b[0]->set_focus_next("../B");
    b[1]->set_focus_next("../D");
    b[3]->set_focus_next("../C");
    b[2]->set_focus_previous("../D");
    b[3]->set_focus_previous("../B");
    b[1]->set_focus_previous("../A");
    // Each row takes B out of play in one way; its links stay set and must still be followed.
    if (blocked == "disabled") b[1]->set_disabled(true);
    if (blocked == "hidden") b[1]->set_visible(false);
    if (blocked == "no focus") b[1]->set_focus_mode(Control::FOCUS_NONE);
    b[0]->grab_focus();
    _ui->press(Qt::Key_Tab);
    QVERIFY2(b[3]->has_focus(), "Tab goes on along the blocked stop's link");
    _ui->press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY2(b[0]->has_focus(), "Shift+Tab comes back past it");

    // A ring of links that leads back to where it started, past a stop that
    // cannot take the focus, stops going round and falls back to the scene
    // order: after D comes A again (B cannot take it).
    b[3]->set_focus_next("../B");
    b[1]->set_focus_next("../D");
    b[3]->grab_focus();
    _ui->press(Qt::Key_Tab);
    // D is last in the scene order, so the search wraps round to A.
    QVERIFY2(b[0]->has_focus(), "the scene order's next stop that can take the focus");
  }

  // A button whose holder hides under the pointer hears no leave from the
  // scene: it is unlit all the same, shown again after the pointer moved
  // away, and lights again when the pointer comes back to it.
  void a_button_hidden_under_the_pointer_comes_back_unlit() {
    auto* holder = new Control(_ui->root());
    holder->set_rect({0, 0, 200, 100});
    auto* b = new Button("B", holder);
    b->set_rect({20, 20, 120, 40});
    QWidget* surface = _ui->view().viewport();
    // Sent to the viewport widget as a real mouse move, so the position is first mapped from scene
    // to widget coordinates.
    QTest::mouseMove(surface, _ui->view().mapFromScene(QPointF(60, 40)));
    QCOMPARE(b->draw_state(), Button::STATE_HOVER);
    holder->set_visible(false);
    // Checked before any further mouse event, so hiding alone must have cleared the hover.
    QVERIFY(!b->is_hovered());
    // Moved while the button is hidden, so the button itself gets no event that could tell it the
    // pointer has left.
    QTest::mouseMove(surface, _ui->view().mapFromScene(QPointF(300, 250)));
    holder->set_visible(true);
    QCOMPARE(b->draw_state(), Button::STATE_NORMAL);
    QTest::mouseMove(surface, _ui->view().mapFromScene(QPointF(70, 40)));
    QCOMPARE(b->draw_state(), Button::STATE_HOVER);
  }

  void hiding_the_focused_control_passes_focus_to_no_one() {
    auto* box = new VBoxContainer(_ui->root());
    box->set_rect({0, 0, 200, 200});
    Button* a = new Button("A");
    Button* b = new Button("B");
    Button* c = new Button("C");
    for (Button* x : {a, b, c}) box->add_child(x);
    QSignalSpy a_pressed(a, &Button::pressed);
    QSignalSpy c_pressed(c, &Button::pressed);
    // A dialog's button that hides itself when pressed from the keyboard.
    connect(b, &Button::pressed, b, [b] { b->set_visible(false); });
    b->grab_focus();
    _ui->press(Qt::Key_Space);
    QVERIFY(!b->isVisible());
    QVERIFY2(!a->has_focus() && !c->has_focus(), "focus must not land on some other control of the screen");
    // With the focus on no control, a second Space must press neither neighbour. This catches a
    // focus that has moved without has_focus showing it.
    _ui->press(Qt::Key_Space);
    QCOMPARE(a_pressed.count() + c_pressed.count(), 0);
  }

  void keys_nobody_takes_reach_the_late_handler() {
    auto* b = new Button("B", _ui->root());
    b->set_rect({0, 0, 80, 30});
    QSignalSpy pressed(b, &Button::pressed);
    QSignalSpy late(&_ui->view(), &Viewport::unhandled_key);
    _ui->press(Qt::Key_Tab);  // nothing focused: Tab is the game's
    QCOMPARE(late.count(), 1);
    b->grab_focus();
    _ui->press(Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
    // Space was used up by the focused button, so the late handler's count stays at 1.
    QCOMPARE(late.count(), 1);
    // The button has the focus but no use for this key, so it goes on to the late handler.
    _ui->press(Qt::Key_M);
    QCOMPARE(late.count(), 2);
    // A pushed key is handled when a control or a late handler takes it.
    QVERIFY(!_ui->view().push_key(Qt::Key_Escape));
    // Accepts Escape only; accepting the event is what turns push_key's answer to true.
    connect(&_ui->view(), &Viewport::unhandled_key, this, [](QKeyEvent* e) {
      if (e->key() == Qt::Key_Escape) e->accept();
    });
    QVERIFY(_ui->view().push_key(Qt::Key_Escape));
    QVERIFY(_ui->view().push_key(Qt::Key_Space));  // the focused button
  }

  void disabled_button_takes_no_click() {
    auto* b = new Button("B", _ui->root());
    b->set_rect({0, 0, 80, 30});
    b->set_disabled(true);
    QSignalSpy pressed(b, &Button::pressed);
    _ui->click_at({40, 15});
    QCOMPARE(pressed.count(), 0);
    // The same click at the same point must now work, which proves that the first one missed
    // because of the disabled state and not the position.
    b->set_disabled(false);
    _ui->click_at({40, 15});
    QCOMPARE(pressed.count(), 1);
  }

private:
  std::unique_ptr<TestViewport> _ui;
};

QTEST_MAIN(TestPointerFocus)
#include "test_pointer_focus.moc"
