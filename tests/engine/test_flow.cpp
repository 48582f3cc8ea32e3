// The flow container: wrapping rows at the given width, and one row with
// wrapping off (its minimum width then holds the whole row).
#include <QtTest>

#include "engine/layout/FlowContainer.h"

namespace {

Control* cell(FlowContainer* flow, qreal w, qreal h) {
  auto* c = new Control();
  c->set_custom_minimum_size({w, h});
  flow->add_child(c);
  return c;
}

}  // namespace

class TestFlow : public QObject {
  Q_OBJECT
private slots:
  void wraps_rows_at_the_width() {
    FlowContainer flow;
    flow.set_h_separation(18);
    flow.set_v_separation(18);
    QList<Control*> cells;
    for (int i = 0; i < 7; ++i) cells << cell(&flow, 240, 390);
    flow.set_size({1050, 10});  // four cells of 240 with three gaps of 18 fit
    flow.queue_sort();
    QCOMPARE(flow.row_count(), 2);
    QCOMPARE(cells[3]->position(), QPointF(3 * 258, 0));
    QCOMPARE(cells[4]->position(), QPointF(0, 408));
    QCOMPARE(flow.minimum_size(), QSizeF(240, 798));
  }

  // A filler that expands takes each row's spare width, pushing what follows
  // it to the row's end; a row without one keeps the alignment.
  void expanding_children_share_the_spare_width() {
    FlowContainer flow;
    flow.set_h_separation(10);
    flow.set_alignment(FlowContainer::ALIGNMENT_END);
    Control* first = cell(&flow, 100, 30);
    Control* filler = cell(&flow, 0, 0);
    filler->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    Control* last = cell(&flow, 100, 30);
    Control* wrapped = cell(&flow, 300, 30);
    flow.set_size({400, 10});
    flow.queue_sort();
    QCOMPARE(flow.row_count(), 2);
    QCOMPARE(first->position(), QPointF(0, 0));
    QCOMPARE(filler->size().width(), 400.0 - 220);
    QCOMPARE(last->position(), QPointF(300, 0));
    QCOMPARE(wrapped->position(), QPointF(100, 34));
  }

  void one_row_without_wrapping() {
    FlowContainer flow;
    flow.set_h_separation(18);
    QList<Control*> cells;
    for (int i = 0; i < 5; ++i) cells << cell(&flow, 240, 356);
    flow.set_wrap(false);
    flow.set_size({600, 10});
    flow.queue_sort();
    QCOMPARE(flow.row_count(), 1);
    QCOMPARE(cells[4]->position(), QPointF(4 * 258, 0));
    QCOMPARE(flow.minimum_size(), QSizeF(5 * 240 + 4 * 18, 356));
    // Back to wrapping: the same children flow into rows again.
    flow.set_wrap(true);
    flow.set_size({600, 10});
    flow.queue_sort();
    QCOMPARE(flow.row_count(), 3);
    QCOMPARE(flow.minimum_size().width(), 240.0);
  }
};

QTEST_MAIN(TestFlow)
#include "test_flow.moc"
