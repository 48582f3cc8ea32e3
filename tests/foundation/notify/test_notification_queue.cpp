/*
 * Checks in which order a queue of notices hands out its items, using only the queue's own calls,
 * so no window is needed. Each test builds a fresh NotificationQueue, pushes ribbons, toasts or
 * panels, and then reads the waiting lists or moves one item to the shown place with take_next. An
 * item taken that way stays current until it is dismissed, so tests about the shown item call
 * take_next first and tests about waiting items leave it out.
 */
#include <QtTest>

#include "foundation/notify/NotificationQueue.h"

// The ordering rules of the notification queue, apart from anything drawn.
class TestNotificationQueue : public QObject {
  Q_OBJECT

  static NotificationItem ribbon(const QString& text, const QString& tag = QStringLiteral("ribbon")) {
    NotificationItem i;
    i.text = text;
    i.tag = tag;
    i.dwell = 1.5;
    return i;
  }
  static NotificationItem panel(const QString& header) {
    NotificationItem i;
    i.header_text = header;
    return i;
  }

private slots:
  void ids_count_from_one_and_are_never_reused() {
    NotificationQueue q;
    QCOMPARE(q.push_ribbon(ribbon("a")), 1);
    QCOMPARE(q.push_toast("t", 3.0), 2);
    QCOMPARE(q.push_panel(panel("p")), 3);
    // Toast 2 was still waiting, so the answer is Waiting, and the next push gets 4 and not the
    // freed 2.
    QCOMPARE(q.dismiss(2), NotificationQueue::Dismissed::Waiting);
    QCOMPARE(q.push_ribbon(ribbon("b")), 4);
    // Pushing alone shows nothing: without a take_next the current id is -1 and the kind is empty.
    QCOMPARE(q.current_id(), -1);
    QCOMPARE(q.current_kind(), QString());
  }

  void panels_go_ahead_of_ribbons_in_push_order() {
    NotificationQueue q;
    q.push_ribbon(ribbon("r1"));
    q.push_panel(panel("p1"));
    q.push_ribbon(ribbon("r2"));
    q.push_panel(panel("p2"));
    // p2 is pushed last and still passes both ribbons, but stays behind p1: the kind decides
    // first, then the push order.
    QCOMPARE(q.waiting_texts(), QStringList({"p1", "p2", "r1", "r2"}));
    QCOMPARE(q.waiting_kinds(), QStringList({"panel", "panel", "ribbon", "ribbon"}));
    const auto first = q.take_next();
    QVERIFY(first);
    QCOMPARE(first->display_text(), QStringLiteral("p1"));
    QVERIFY(!q.take_next());  // one at a time
  }

  void toast_overtakes_turn_ribbons_only_data() {
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("turn waits") << QStringList{"turn"} << QStringList{"toast", "turn"};
    QTest::newRow("plain ribbon waits") << QStringList{"ribbon"} << QStringList{"ribbon", "toast"};
    // The toast stops behind the last ribbon that is not a turn ribbon, so here it lands at index
    // 1.
    QTest::newRow("phase then turn") << QStringList{"phase", "turn", "turn"}
                                     << QStringList{"phase", "toast", "turn", "turn"};
    QTest::newRow("nothing waits") << QStringList{} << QStringList{"toast"};
  }
  void toast_overtakes_turn_ribbons_only() {
    QFETCH(QStringList, tags);
    QFETCH(QStringList, expected);
    NotificationQueue q;
    for (const QString& t : tags) q.push_ribbon(ribbon(t, t));
    q.push_toast("hello", 3.0);
    QCOMPARE(q.waiting_tags(), expected);
  }

  void a_newer_toast_replaces_the_waiting_one() {
    NotificationQueue q;
    q.push_ribbon(ribbon("shown"));
    // Moves the ribbon out of the waiting list, so the lists below hold toasts only.
    q.take_next();
    NotificationQueue::ToastOutcome how;
    const int first = q.push_toast("one", 3.0, &how);
    QCOMPARE(how, NotificationQueue::ToastOutcome::Queued);
    const int second = q.push_toast("two", 3.0, &how);
    QCOMPARE(how, NotificationQueue::ToastOutcome::ReplacedWaiting);
    QVERIFY(second != first);
    QCOMPARE(q.waiting_texts(), QStringList{"two"});
    QCOMPARE(q.waiting_ids(), QList<int>{second});
    // The replaced toast is unknown now: dismissing it does nothing.
    QCOMPARE(q.dismiss(first), NotificationQueue::Dismissed::Nothing);
    QCOMPARE(q.waiting_texts(), QStringList{"two"});
    // The same text again keeps the waiting one.
    QCOMPARE(q.push_toast("two", 3.0, &how), second);
    QCOMPARE(how, NotificationQueue::ToastOutcome::SameWaiting);
  }

  void same_text_as_the_shown_toast_returns_its_id() {
    NotificationQueue q;
    const int id = q.push_toast("same", 3.0);
    q.take_next();
    NotificationQueue::ToastOutcome how;
    // The toast is no longer waiting but shown, so the outcome is RestartedShown and not
    // SameWaiting, and no second item is added.
    QCOMPARE(q.push_toast("same", 3.0, &how), id);
    QCOMPARE(how, NotificationQueue::ToastOutcome::RestartedShown);
    QVERIFY(q.empty());
  }

  void clear_drops_waiting_items_of_a_tag_but_keeps_the_shown_one() {
    NotificationQueue q;
    q.push_ribbon(ribbon("t1", "turn"));
    q.take_next();
    q.push_ribbon(ribbon("t2", "turn"));
    q.push_ribbon(ribbon("p", "phase"));
    q.push_ribbon(ribbon("t3", "turn"));
    // Three items carry the tag, but t1 is on show, so only t2 and t3 are taken out and returned.
    QCOMPARE(q.clear("turn").size(), 2);
    QCOMPARE(q.waiting_texts(), QStringList{"p"});
    QCOMPARE(q.current_tag(), QStringLiteral("turn"));
    // The shown place must be free before the next line, as take_next gives nothing while an item
    // is current and its result is dereferenced there.
    QCOMPARE(q.dismiss(q.current_id()), NotificationQueue::Dismissed::Shown);
    QCOMPARE(q.take_next()->text, QStringLiteral("p"));
    QVERIFY(q.clear("nothing").isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestNotificationQueue)
#include "test_notification_queue.moc"
