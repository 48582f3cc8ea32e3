/*
 * Checks where the layout containers, and the anchors of a plain control, put their children. The
 * box, grid, margin and centre tests are driven by tables: a row describes the children and gives
 * the expected rectangles and the container's minimum size, add_kids builds the children, and the
 * results are compared by index. Rectangles are read back right after the setters with no event
 * loop in between, so the tests also demand that a container lays out at once. Each row gets a
 * container of its own, so nothing carries over between cases.
 */
#include <QtTest>

#include "engine/layout/BoxContainer.h"
#include "engine/layout/CenterContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/MarginContainer.h"

// A child in a layout case: its minimum size, size flags along and across, stretch.
struct Kid {
  QSizeF min;
  // These go to the horizontal and vertical flags whatever way the box runs, so in the vertical
  // row it is v that works along the box. Rows fill the fields by position, as in {{70, 0}, F, F,
  // 1, true}, so a new field belongs at the end.
  int h = Control::SIZE_FILL;
  int v = Control::SIZE_FILL;
  qreal ratio = 1;
  bool hidden = false;
};
// Needed for a Kid to travel through a test table's columns and QFETCH; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Kid)
Q_DECLARE_METATYPE(QList<Kid>)

namespace {

// Sets up each child before adding it, so the parent first sees it with its final flags. Hidden
// children stay in the returned list, which keeps its indices in step with the kids and the
// expected rectangles.
QList<Control*> add_kids(Control* parent, const QList<Kid>& kids) {
  QList<Control*> out;
  for (const Kid& k : kids) {
    auto* c = new Control();
    c->set_custom_minimum_size(k.min);
    c->set_h_size_flags(k.h);
    c->set_v_size_flags(k.v);
    c->set_stretch_ratio(k.ratio);
    if (k.hidden) c->hide();
    parent->add_child(c);
    out << c;
  }
  return out;
}

constexpr int EF = Control::SIZE_EXPAND_FILL;
constexpr int F = Control::SIZE_FILL;
constexpr int SC = Control::SIZE_SHRINK_CENTER;
constexpr int SE = Control::SIZE_SHRINK_END;
// Claims a share of the spare room without stretching to fill it.
constexpr int E = Control::SIZE_EXPAND;

}  // namespace

class TestLayout : public QObject {
  Q_OBJECT
private slots:
  void box_places_children_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QList<Kid>>("kids");
    QTest::addColumn<QList<QRectF>>("rects");
    QTest::addColumn<QSizeF>("min");
    const int B = BoxContainer::ALIGNMENT_BEGIN;
    // The 180 spare pixels stay empty at the end. Across the box both children fill the height of
    // 50, though their minimums are 10 and 20.
    QTest::newRow("minimum sizes, no expand") << false << B << QList<Kid>{{{50, 10}}, {{60, 20}}}
                                              << QList<QRectF>{{0, 0, 50, 50}, {60, 0, 60, 50}} << QSizeF(120, 20);
    QTest::newRow("one expands into the rest") << false << B << QList<Kid>{{{50, 10}}, {{60, 10}, EF}}
                                               << QList<QRectF>{{0, 0, 50, 50}, {60, 0, 240, 50}} << QSizeF(120, 10);
    // 300 less the separation of 10 leaves 290. One third is 96.67, rounded to 97; the second
    // child starts at 107 and takes the remaining 193, so rounding leaves no gap at the end.
    QTest::newRow("stretch ratios 1:2, whole pixels")
        << false << B << QList<Kid>{{{0, 0}, EF, F, 1}, {{0, 0}, EF, F, 2}}
        << QList<QRectF>{{0, 0, 97, 50}, {107, 0, 193, 50}} << QSizeF(10, 0);
    // An even split of 290 would give 145 each, less than the first child's 200. It keeps its 200
    // and the other gets what is left, 90.
    QTest::newRow("share below minimum keeps minimum")
        << false << B << QList<Kid>{{{200, 0}, EF}, {{0, 0}, EF}} << QList<QRectF>{{0, 0, 200, 50}, {210, 0, 90, 50}}
        << QSizeF(210, 0);
    // The group is 50 + 10 + 60 = 120 wide, so it starts at (300 - 120) / 2 = 90.
    QTest::newRow("centred group without expand")
        << false << int(BoxContainer::ALIGNMENT_CENTER) << QList<Kid>{{{50, 0}}, {{60, 0}}}
        << QList<QRectF>{{90, 0, 50, 50}, {150, 0, 60, 50}} << QSizeF(120, 0);
    QTest::newRow("end alignment") << false << int(BoxContainer::ALIGNMENT_END) << QList<Kid>{{{50, 0}}}
                                   << QList<QRectF>{{250, 0, 50, 50}} << QSizeF(50, 0);
    QTest::newRow("cross axis shrink centre and end")
        << false << B << QList<Kid>{{{50, 20}, F, SC}, {{50, 20}, F, SE}}
        << QList<QRectF>{{0, 15, 50, 20}, {60, 30, 50, 20}} << QSizeF(110, 20);
    // Both slots are 145 wide, the second starting at 155. The first child sits at the start of
    // its slot; the second is centred at 155 + 52.5, which comes down to 207.
    QTest::newRow("expand without fill keeps minimum in its slot")
        << false << B << QList<Kid>{{{40, 0}, E}, {{40, 0}, E | SC}} << QList<QRectF>{{0, 0, 40, 50}, {207, 0, 40, 50}}
        << QSizeF(90, 0);
    // The hidden child costs no separation either: the minimum is 50 + 10 + 60 = 120. Its empty
    // rectangle only keeps the list aligned.
    QTest::newRow("hidden child takes no room")
        << false << B << QList<Kid>{{{50, 0}}, {{70, 0}, F, F, 1, true}, {{60, 0}}}
        << QList<QRectF>{{0, 0, 50, 50}, {}, {60, 0, 60, 50}} << QSizeF(120, 0);
    QTest::newRow("vertical") << true << B << QList<Kid>{{{10, 20}}, {{10, 5}, F, EF}}
                              << QList<QRectF>{{0, 0, 300, 20}, {0, 30, 300, 20}} << QSizeF(10, 35);
  }

  void box_places_children() {
    QFETCH(bool, vertical);
    QFETCH(int, alignment);
    QFETCH(QList<Kid>, kids);
    QFETCH(QList<QRectF>, rects);
    QFETCH(QSizeF, min);
    BoxContainer box(vertical);
    box.set_separation(10);
    box.set_alignment(BoxContainer::Alignment(alignment));
    const QList<Control*> made = add_kids(&box, kids);
    box.set_rect(vertical ? QRectF(0, 0, 300, 50) : QRectF(0, 0, 300, 50));
    QCOMPARE(box.combined_minimum_size(), min);
    for (int i = 0; i < made.size(); ++i) {
      // A hidden child's rectangle is not part of what the box promises, so it is not compared.
      if (kids[i].hidden) continue;
      QCOMPARE(made[i]->rect_in_parent(), rects[i]);
    }
  }

  void box_follows_a_child_growing() {
    HBoxContainer box;
    box.set_separation(0);
    const QList<Control*> made = add_kids(&box, {{{50, 10}}, {{0, 10}, EF}});
    box.set_rect(QRectF(0, 0, 200, 10));
    // No new set_rect follows: the change of minimum alone must move the second child to 80 and
    // shrink it from 150 to 120.
    made[0]->set_custom_minimum_size({80, 10});
    QCOMPARE(made[1]->rect_in_parent(), QRectF(80, 0, 120, 10));
  }

  void child_made_inside_a_box_is_laid_out_at_once() {
    VBoxContainer box;
    box.set_rect(QRectF(0, 0, 100, 100));
    auto* first = new Control(&box);
    first->set_custom_minimum_size({10, 30});
    auto* plain = new Control(&box);  // nothing set after construction
    // With no separation set, the second child starts at 30 + 4 = 34. It has no minimum height, so
    // it is 0 high but still as wide as the box.
    QCOMPARE(plain->rect_in_parent(), QRectF(0, 34, 100, 0));
    QCOMPARE(first->rect_in_parent(), QRectF(0, 0, 100, 30));
  }

  void grid_places_children_data() {
    QTest::addColumn<QList<Kid>>("kids");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QList<QRectF>>("rects");
    QTest::addColumn<QSizeF>("min");
    const QList<Kid> four{{{30, 10}}, {{50, 20}}, {{40, 15}}, {{20, 5}}};
    // Columns are max(30, 40) = 40 and max(50, 20) = 50 wide, rows 20 and 15 high. With the
    // default gap of 4 this gives 94 by 39.
    QTest::newRow("tracks by widest and highest")
        << four << QSizeF(94, 39) << QList<QRectF>{{0, 0, 40, 20}, {44, 0, 50, 20}, {0, 24, 40, 15}, {44, 24, 50, 15}}
        << QSizeF(94, 39);
    QList<Kid> expanding = four;
    // One expanding child is enough to expand its whole column or row: column two gets 200 - 40 -
    // 4 = 156 and row two 100 - 20 - 4 = 76.
    expanding[1].h = EF;
    expanding[2].v = EF;
    QTest::newRow("expanding column and row take the rest")
        << expanding << QSizeF(200, 100)
        << QList<QRectF>{{0, 0, 40, 20}, {44, 0, 156, 20}, {0, 24, 40, 76}, {44, 24, 156, 76}} << QSizeF(94, 39);
    // 97 pixels for two columns is 48.5 each. The first takes 49 and the second 48, ending at 53 +
    // 48 = 101.
    QTest::newRow("expanding columns of half pixels end at the grid's edge")
        << QList<Kid>{{{10, 10}, EF}, {{10, 10}, EF}} << QSizeF(101, 10)
        << QList<QRectF>{{0, 0, 49, 10}, {53, 0, 48, 10}} << QSizeF(24, 10);
    QTest::newRow("odd count leaves a short last row")
        << QList<Kid>{{{10, 10}}, {{10, 10}}, {{10, 10}}} << QSizeF(24, 24)
        << QList<QRectF>{{0, 0, 10, 10}, {14, 0, 10, 10}, {0, 14, 10, 10}} << QSizeF(24, 24);
  }

  void grid_places_children() {
    QFETCH(QList<Kid>, kids);
    QFETCH(QSizeF, size);
    QFETCH(QList<QRectF>, rects);
    QFETCH(QSizeF, min);
    GridContainer grid;
    grid.set_columns(2);
    const QList<Control*> made = add_kids(&grid, kids);
    grid.set_rect(QRectF(QPointF(0, 0), size));
    QCOMPARE(grid.combined_minimum_size(), min);
    for (int i = 0; i < made.size(); ++i) QCOMPARE(made[i]->rect_in_parent(), rects[i]);
  }

  void margin_and_centre_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Kid>("kid");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QSizeF>("min");
    QTest::newRow("margin fills inner rect") << "margin" << Kid{{10, 10}} << QRectF(5, 6, 88, 86) << QSizeF(22, 24);
    // The inner rectangle is 88 by 86 at (5, 6), so the child lands at 5 + 39 = 44 and 6 + 38 =
    // 44.
    QTest::newRow("margin with shrink centre")
        << "margin" << Kid{{10, 10}, SC, SC} << QRectF(44, 44, 10, 10) << QSizeF(22, 24);
    QTest::newRow("centre holds minimum size") << "center" << Kid{{40, 20}} << QRectF(30, 40, 40, 20) << QSizeF(40, 20);
  }

  void margin_and_centre() {
    QFETCH(QString, kind);
    QFETCH(Kid, kid);
    QFETCH(QRectF, rect);
    QFETCH(QSizeF, min);
    std::unique_ptr<Container> c;
    if (kind == "margin") {
      auto* m = new MarginContainer();
      m->set_margins(5, 6, 7, 8);
      c.reset(m);
    } else {
      c.reset(new CenterContainer());
    }
    const QList<Control*> made = add_kids(c.get(), {kid});
    c->set_rect(QRectF(0, 0, 100, 100));
    QCOMPARE(c->combined_minimum_size(), min);
    QCOMPARE(made[0]->rect_in_parent(), rect);
  }

  void anchors_follow_parent_and_respect_minimum() {
    Control parent;
    parent.set_rect(QRectF(0, 0, 400, 300));
    auto* child = new Control(&parent);
    child->set_anchors(0.5, 1, 1, 1);
    // An edge is its anchor times the parent's size plus its offset: left 200 + 10 = 210, right
    // 400 - 10 = 390, top 300 - 40 = 260, bottom 300 - 10 = 290.
    child->set_offsets(10, -40, -10, -10);
    QCOMPARE(child->rect_in_parent(), QRectF(210, 260, 180, 30));
    parent.set_rect(QRectF(0, 0, 200, 100));
    QCOMPARE(child->rect_in_parent(), QRectF(110, 60, 80, 30));
    // Too small for its minimum: grows from its begin edge by default.
    child->set_custom_minimum_size({120, 30});
    QCOMPARE(child->rect_in_parent(), QRectF(110, 60, 120, 30));
    // The anchored span runs from 110 to 190. Growing both ways keeps its centre at 150, so a
    // width of 120 starts at 90.
    child->set_grow_direction(Control::GROW_BOTH, Control::GROW_END);
    QCOMPARE(child->rect_in_parent(), QRectF(90, 60, 120, 30));
  }

  void preset_places_at_corner_with_margin() {
    Control parent;
    parent.set_rect(QRectF(0, 0, 400, 300));
    auto* child = new Control(&parent);
    child->set_custom_minimum_size({50, 20});
    // The margin is kept from both edges: 400 - 8 - 50 = 342 and 300 - 8 - 20 = 272.
    child->set_anchors_and_offsets_preset(Control::PRESET_BOTTOM_RIGHT, 8);
    QCOMPARE(child->rect_in_parent(), QRectF(342, 272, 50, 20));
    child->set_anchors_and_offsets_preset(Control::PRESET_CENTER);
    QCOMPARE(child->rect_in_parent(), QRectF(175, 140, 50, 20));
    child->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT, 4);
    QCOMPARE(child->rect_in_parent(), QRectF(4, 4, 392, 292));
  }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
