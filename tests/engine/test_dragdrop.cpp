/*
 * Drives the drag-and-drop engine end to end, once with pointer events sent to a shown Viewport
 * and once by calling DragDrop directly. Source supplies a small record, and Target takes or
 * refuses it and keeps what arrives. Both tests share the single DragDrop instance, so each must
 * end with no drag running or the next begin would be refused.
 */
#include <QSignalSpy>
#include <QtTest>

#include "engine/Control.h"
#include "engine/DragDrop.h"
#include "engine/Viewport.h"

namespace {

class Source : public Control {
public:
  using Control::Control;
  QVariant drag_payload(const QPointF&) override { return QVariantMap{{"kind", "card"}, {"card_id", "c1"}}; }
  // Has no parent; the pointer test expects its centre on the pointer, so at (250, 150) the 20×20
  // preview spans 240 to 260 and 140 to 160.
  Control* make_drag_preview() override {
    auto* p = new Control();
    p->set_size({20, 20});
    return p;
  }
};

class Target : public Control {
public:
  using Control::Control;
  bool accepts = true;
  // A list rather than a flag, so a payload delivered twice shows up as a size of 2.
  QList<QVariantMap> received;
  // The engine hands on whatever the source gave; this pair of controls agrees on a record.
  bool accepts_payload(const QVariant& payload) override { return accepts && payload.toMap().contains("kind"); }
  void receive_payload(const QVariant& payload) override { received << payload.toMap(); }
};

}  // namespace

class TestDragDrop : public QObject {
  Q_OBJECT
private slots:
  void drop_reaches_accepting_target_once_data() {
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<int>("cover_filter");  // a control over the target; -1 none
    QTest::addColumn<int>("received");
    QTest::newRow("accepting target") << true << -1 << 1;
    QTest::newRow("refusing target") << false << -1 << 0;
    QTest::newRow("under an ignoring cover") << true << int(Control::MOUSE_FILTER_IGNORE) << 1;
    // A pass cover that refuses the payload lets the search go on to the target below; a stop
    // cover ends it there.
    QTest::newRow("under a refusing pass cover") << true << int(Control::MOUSE_FILTER_PASS) << 1;
    QTest::newRow("under a refusing stop cover") << true << int(Control::MOUSE_FILTER_STOP) << 0;
  }

  void drop_reaches_accepting_target_once() {
    QFETCH(bool, accepts);
    QFETCH(int, cover_filter);
    QFETCH(int, received);
    Viewport view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* source = new Source(view.root());
    source->set_rect({10, 10, 40, 40});
    auto* target = new Target(view.root());
    target->set_rect({200, 100, 100, 100});
    target->accepts = accepts;
    if (cover_filter >= 0) {
      auto* cover = new Control(view.root());
      // Covers the whole target and the release point but not the source, so the press still
      // starts the drag.
      cover->set_rect({150, 50, 200, 200});
      cover->set_mouse_filter(Control::MouseFilter(cover_filter));
    }
    QSignalSpy started(&DragDrop::instance(), &DragDrop::drag_started);
    QSignalSpy ended(&DragDrop::instance(), &DragDrop::drag_ended);

    // A real pointer drag: press on the source, travel, release over the target.
    QWidget* vp = view.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(vp, QPoint(40, 40));
    QTest::mouseMove(vp, QPoint(250, 150));
    QCOMPARE(started.count(), 1);
    QVERIFY(DragDrop::instance().preview());
    QCOMPARE(DragDrop::instance().preview()->global_rect().center(), QPointF(250, 150));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(250, 150));

    QCOMPARE(target->received.size(), received);
    // The guard keeps first() off an empty list in the rows that expect no delivery.
    if (received) QCOMPARE(target->received.first().value("card_id").toString(), QString("c1"));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), received == 1);
    QVERIFY(!DragDrop::instance().is_dragging());
  }

  void escape_cancels_a_drag() {
    Viewport view;
    auto* source = new Source(view.root());
    source->set_rect({0, 0, 40, 40});
    auto* target = new Target(view.root());
    target->set_rect({100, 0, 40, 40});
    DragDrop& dd = DragDrop::instance();
    QVERIFY(dd.begin(source, source->drag_payload({}), nullptr, {10, 10}));
    QVERIFY(!dd.begin(source, source->drag_payload({}), nullptr, {10, 10}));  // one at a time
    // Escape must be used up by the running drag, so the viewport does not report it as unhandled.
    QSignalSpy late(&view, &Viewport::unhandled_key);
    QTest::keyClick(&view, Qt::Key_Escape);  // nothing has focus
    QCOMPARE(late.count(), 0);
    QVERIFY(!dd.is_dragging());
    // The point lies inside the target (100 to 140 across), so only the cancelled drag can explain
    // the refusal.
    QVERIFY(!dd.drop_at({120, 20}));
    QVERIFY(target->received.isEmpty());
  }
};

QTEST_MAIN(TestDragDrop)
#include "test_dragdrop.moc"
