// What dresses the island: foam on every shore square, the cliff's shadow,
// the two fences with their posts, the 54 scenery spots with the art their
// ground gives them, and the bobbing ducks, all placed the same on every run.

#include <QtTest>

#include "IslandStage.h"
#include "board/AnimatedSprite.h"
#include "board/PartPicture.h"
#include "board/island/IslandScenery.h"
#include "board/island/IslandTerrain.h"
#include "engine/ResourceCache.h"
#include "engine/TextureRect.h"
#include "foundation/settings/SettingsStore.h"

namespace {

// Collects the layer's direct children whose names start with the prefix, in child order, which
// the tests below rely on when they index the result. The controls still belong to the layer.
QList<Control*> named(Control* layer, const QString& prefix) {
  QList<Control*> out;
  for (Control* c : layer->child_controls())
    if (c->objectName().startsWith(prefix)) out.append(c);
  return out;
}

// The bottom centre of a placed picture: the point it stands on.
QPointF foot_of(const Control* c) {
  // QRectF's bottom is exactly y plus height, without the one-pixel shortfall of QRect, so feet
  // compare directly with the table's numbers.
  const QRectF r = c->rect_in_parent();
  return {r.center().x(), r.bottom()};
}

}  // namespace

// Each test that needs a dressed island builds its own IslandStage and reads the controls placed
// in its layers, so no test depends on another's clock or order. Names, positions and sizes are
// compared with literal world pixels. Where the layout follows a rule, such as fence spacing or
// the kind of scenery for a ground, the IslandScenery function is also called directly with small
// inputs.
class TestIslandScenery : public QObject {
  Q_OBJECT
private slots:
  void foam_lines_every_shore_square();
  void cliff_shadows();
  void fence_panels_and_posts();
  void fence_run_spacing_data();
  void fence_run_spacing();
  void scenery_kind_by_ground_data();
  void scenery_kind_by_ground();
  void spots_stand_where_the_table_puts_them_data();
  void spots_stand_where_the_table_puts_them();
  void scenery_is_placed_south_over_north();
  void nothing_dressed_takes_the_pointer();
  void ducks_bob_on_their_own_clock();
  void the_same_seed_dresses_the_same_island();
};

void TestIslandScenery::foam_lines_every_shore_square() {
  IslandStage stage;
  const QList<Control*> foam = stage.foam->child_controls();
  QCOMPARE(foam.size(), 101);
  // Remembers the frame each square's foam starts on, to compare with after the clock has moved.
  QHash<QPoint, int> start;
  for (Control* c : foam) {
    auto* s = qobject_cast<AnimatedSprite*>(c);
    QVERIFY(s);
    QVERIFY(s->is_playing());
    QCOMPARE(s->frame_count(), 16);
    QCOMPARE(s->playing_fps(), 8.0);
    // The sprite's position is the middle of its square, so dividing by 64 and dropping the
    // fraction gives the square: 32 / 64 = 0.5 becomes 0. The next check then holds the position
    // to that exact middle.
    const QPoint sq(int(s->position().x() / 64), int(s->position().y() / 64));
    QCOMPARE(s->position(), QPointF((sq.x() + 0.5) * 64, (sq.y() + 0.5) * 64));
    QVERIFY(TerrainGrid::island().touches_water(sq.x(), sq.y()));
    start.insert(sq, s->frame());
  }
  // The start frame is (3x + 5y) mod 16, so neighbouring squares are out of step: (23, 8) gives 69
  // + 40 = 109, which leaves 13. The default of -1 makes a missing square fail instead of passing
  // as frame 0.
  QCOMPARE(start.value({0, 0}, -1), 0);
  QCOMPARE(start.value({23, 8}, -1), 13);
  QCOMPARE(start.value({10, 4}, -1), (30 + 20) % 16);
  QVERIFY(!start.contains({1, 1}));  // inland squares have none
  // Under opaque ground only the square itself and the water around it can
  // show: the north-west corner's foam draws its own square and the water to
  // its north and west; (10, 4) between two inlets draws its own row, water
  // on both sides, and the river below it.
  QCOMPARE(IslandScenery::foam_parts(TerrainGrid::island(), 0, 0),
           QList<QRectF>({{0, 0, 192, 64}, {0, 64, 128, 64}, {0, 128, 64, 64}}));
  // Parts are in the pixels of the 192 × 192 foam picture, whose middle square, from 64 to 128, is
  // the shore square itself. The row above is left out here because there is ground over it.
  QCOMPARE(IslandScenery::foam_parts(TerrainGrid::island(), 10, 4),
           QList<QRectF>({{0, 64, 192, 64}, {0, 128, 192, 64}}));
  // Foam plays by itself, at 8 frames a second: 128 ms later every sprite is one frame on.
  stage.ui.frames(8, 16);
  // One frame lasts 125 ms, so 128 ms passes exactly one frame change. The modulo covers a sprite
  // that started on frame 15 and wraps to 0.
  for (Control* c : foam) {
    auto* s = static_cast<AnimatedSprite*>(c);
    const QPoint sq(int(s->position().x() / 64), int(s->position().y() / 64));
    QCOMPARE(s->frame(), (start.value(sq) + 1) % 16);
  }
}

void TestIslandScenery::cliff_shadows() {
  IslandStage stage;
  const QList<Control*> shadows = stage.shadows->child_controls();
  // Eighteen columns, 3 to 20, in two rows. Since the loop below finds 36 different centres, no
  // square has two shadows.
  QCOMPARE(shadows.size(), 36);
  QSet<QPoint> centres;
  for (Control* c : shadows) {
    auto* t = qobject_cast<TextureRect*>(c);
    QVERIFY(t);
    QCOMPARE(t->size_value(), QSizeF(64, 192));
    const QPointF mid = t->rect_in_parent().center();
    centres.insert({int(mid.x() / 64), int(mid.y() / 64)});
  }
  for (int tx = 3; tx <= 20; ++tx) QVERIFY(centres.contains({tx, 1}) && centres.contains({tx, 2}));
  // The plateau and cliff above them are opaque: what shows of a shadow is
  // only its reach below the cliff row, the top of lane B.
  for (Control* c : shadows) {
    auto* part = qobject_cast<PartPicture*>(c);
    QVERIFY(part);
    // The shown part is relative to the picture, so it is moved by the picture's position to
    // compare in the layer's pixels.
    const QRectF shown = part->shown_part().translated(part->position());
    // Strips are 192 px tall. One centred at y 96 ends at 192, where the cliff ends, so nothing of
    // it shows. One centred at y 160 reaches from 64 to 256, and only its last 64 px, from 192
    // down, come out below the cliff.
    if (part->rect_in_parent().center().y() < 128)
      QVERIFY(shown.isEmpty());
    else
      QCOMPARE(shown, QRectF(part->position().x(), 192, 64, 64));
  }
  // The picture really darkens: the middle of its strip is not see-through.
  const QImage strip = ResourceCache::region(TinySwordsPack::SHADOW, IslandScenery::SHADOW_REGION).toImage();
  // This reads the art itself, not the drawn island, at the centre of the 64 × 192 strip. Alpha
  // runs from 0 to 255.
  QVERIFY(qAlpha(strip.pixel(32, 96)) > 40);
}

void TestIslandScenery::fence_panels_and_posts() {
  IslandStage stage;
  // The prefix also matches the posts, so panels are picked out below by their exact name.
  const QList<Control*> panels = named(stage.decor, "Fence");
  QList<Control*> posts = named(stage.decor, "FencePost"), only_panels;
  for (Control* p : panels)
    if (p->objectName() == "Fence") only_panels.append(p);
  QCOMPARE(only_panels.size(), 10);
  QCOMPARE(posts.size(), 10);
  // Two runs of five, 50.5 px apart, mirrored about the island's middle at x 768: 219 + 1317 =
  // 1536. Panels must be added from west to east for the indexes to match.
  const QList<double> xs = {219, 269.5, 320, 370.5, 421, 1115, 1165.5, 1216, 1266.5, 1317};
  for (int i = 0; i < 10; ++i) {
    const QPointF foot = foot_of(only_panels[i]);
    QVERIFY2(std::abs(foot.x() - xs[i]) <= 0.5, qPrintable(QString::number(foot.x())));
    QCOMPARE(foot.y(), 304.0);
    QCOMPARE(only_panels[i]->size_value(), QSizeF(54, 40));
  }
  // The five posts on each side stand 14 px apart going south. At 8 px wide, those at x 444 end on
  // tile 3's west edge, 448, and those at x 1092 start on tile 8's west edge, 1088.
  const QList<double> bottoms = {242, 256, 270, 284, 298};
  for (int i = 0; i < 10; ++i) {
    QCOMPARE(posts[i]->size_value(), QSizeF(8, 40));
    QCOMPARE(foot_of(posts[i]), QPointF(i < 5 ? 444 : 1092, bottoms[i % 5]));
  }
  // Fences stand before the scenery in drawing order.
  const QList<Control*> all = stage.decor->child_controls();
  // Ten panels and ten posts take the indexes 0 to 19, ahead of the scenery.
  QCOMPARE(all.indexOf(posts.last()), 19);
}

void TestIslandScenery::fence_run_spacing_data() {
  QTest::addColumn<double>("from");
  QTest::addColumn<double>("to");
  QTest::addColumn<QList<double>>("centres");
  // Panels are 54 px wide, so the first and last centres lie 27 px inside the ends, at 219 and
  // 421. The 202 px between them is split into four steps of 50.5, less than a panel's width, so
  // panels overlap slightly and leave no gap.
  QTest::newRow("two board tiles: five panels 50.5 apart")
      << 192.0 << 448.0 << QList<double>{219, 269.5, 320, 370.5, 421};
  // The first and last centre coincide here, so there is no distance to split and just one panel
  // is placed.
  QTest::newRow("one panel width: one panel") << 100.0 << 154.0 << QList<double>{127};
  QTest::newRow("a pitch and a panel: three panels 26.5 apart") << 0.0 << 107.0 << QList<double>{27, 53.5, 80};
}

void TestIslandScenery::fence_run_spacing() {
  QFETCH(double, from);
  QFETCH(double, to);
  QFETCH(QList<double>, centres);
  Control decor;
  StableRandom rng(1);
  IslandScenery::_add_fence_run(&decor, rng, from, to, 300);
  const QList<Control*> panels = decor.child_controls();
  // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of the
  // expected centres.
  QCOMPARE(panels.size(), centres.size());
  for (int i = 0; i < panels.size(); ++i) QVERIFY(std::abs(foot_of(panels[i]).x() - centres[i]) <= 0.5);
}

void TestIslandScenery::scenery_kind_by_ground_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("lane");
  QTest::addColumn<QString>("resolved");
  // Only plant and stone depend on the ground. The same result can come from either: a rock is a
  // stone on grass or sand, but a plant on dirt.
  QTest::newRow("plant on grass") << "plant" << 2 << "bush";
  QTest::newRow("stone on grass") << "stone" << 4 << "rock";
  QTest::newRow("plant on cobble") << "plant" << 5 << "rock_pile";
  QTest::newRow("stone on cobble") << "stone" << 5 << "rock_pile";
  QTest::newRow("plant on dirt") << "plant" << 6 << "rock";
  QTest::newRow("stone on dirt") << "stone" << 6 << "rock_pile";
  QTest::newRow("plant on tile 7 counts as sand") << "plant" << 7 << "cactus";
  QTest::newRow("stone on tile 8 counts as sand") << "stone" << 8 << "rock";
  QTest::newRow("plant on the red castle's sand") << "plant" << 10 << "cactus";
  QTest::newRow("other kinds stand for themselves") << "tree" << 6 << "tree";
}

void TestIslandScenery::scenery_kind_by_ground() {
  QFETCH(QString, kind);
  QFETCH(int, lane);
  QFETCH(QString, resolved);
  QCOMPARE(IslandScenery::_scenery_kind(kind, lane), resolved);
}

void TestIslandScenery::spots_stand_where_the_table_puts_them_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QPointF>("foot");
  // Feet are a tile's west edge and a row's top plus the spot's offset: tile 4 starts at x 576 and
  // row A at y 0, so this offset is (74, 36).
  QTest::newRow("tile 4's stone becomes a rock") << "Scenery_rock" << QPointF(650, 36);
  QTest::newRow("tile 7's plant, row B, becomes a cactus") << "Scenery_cactus" << QPointF(1074, 230);
  // The river row starts at y 320 and tile 10 at x 1344, which makes the offset (176, 120).
  QTest::newRow("the plant of tile 10's river row is a cactus") << "Scenery_cactus" << QPointF(1520, 440);
  QTest::newRow("tile 5's stone on row B becomes a rock pile") << "Scenery_rock_pile" << QPointF(816, 228);
  QTest::newRow("the skull on tile 10's cliff") << "Scenery_skull" << QPointF(1470, 180);
  QTest::newRow("the tree of tile 10, row B") << "Scenery_tree" << QPointF(1520, 212);
  QTest::newRow("the sunken boat, 26 px under its foot") << "Scenery_wreck_small" << QPointF(288, 422);
  QTest::newRow("the duck with the hat") << "Scenery_duck_hat" << QPointF(416, 428);
  QTest::newRow("the crystals") << "Scenery_crystals" << QPointF(608, 364);
  QTest::newRow("the rowing boat") << "Scenery_rowing_boat" << QPointF(800, 364);
  QTest::newRow("the duck") << "Scenery_duck" << QPointF(928, 428);
  QTest::newRow("the duck boat") << "Scenery_boat_duck" << QPointF(1120, 428);
  QTest::newRow("the big wreck") << "Scenery_wreck_big" << QPointF(1248, 438);
}

void TestIslandScenery::spots_stand_where_the_table_puts_them() {
  QFETCH(QString, name);
  QFETCH(QPointF, foot);
  IslandStage stage;
  bool found = false;
  // Several spots can share a name, so a spot counts only when name and foot agree on the same
  // control. Half a pixel of slack allows for rounding.
  for (Control* c : named(stage.decor, "Scenery_")) {
    const QPointF f = foot_of(c);
    if (c->objectName() == name && std::abs(f.x() - foot.x()) <= 0.5 && std::abs(f.y() - foot.y()) <= 0.5) found = true;
  }
  QVERIFY2(found, qPrintable(name));
}

void TestIslandScenery::scenery_is_placed_south_over_north() {
  IslandStage stage;
  const QList<Control*> spots = named(stage.decor, "Scenery_");
  QCOMPARE(spots.size(), 54);
  // Later children are drawn over earlier ones, so feet must not move north along the list.
  // Otherwise a tree further back would cover something standing in front of it.
  for (int i = 1; i < spots.size(); ++i) QVERIFY(foot_of(spots[i - 1]).y() <= foot_of(spots[i]).y() + 0.5);
  QSet<QString> kinds;
  for (Control* c : spots) kinds.insert(c->objectName());
  // `plant` and `stone` never stand for themselves.
  QVERIFY(!kinds.contains("Scenery_plant") && !kinds.contains("Scenery_stone"));
  // Pictures drawn below their size are the art's size times the kind's scale.
  for (Control* c : spots)
    if (c->objectName() == "Scenery_pond") QCOMPARE(c->size_value(), QSizeF(80, 48));
}

void TestIslandScenery::nothing_dressed_takes_the_pointer() {
  IslandStage stage;
  for (Control* layer : {stage.foam, stage.shadows, stage.decor})
    for (Control* c : layer->child_controls()) QCOMPARE(c->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
  // These two are checked themselves, while for the three layers above it is the children that are
  // checked.
  QCOMPARE(stage.ground->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
  QCOMPARE(stage.elevated->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
}

void TestIslandScenery::ducks_bob_on_their_own_clock() {
  // Half animation speed elsewhere doubles animation lengths; ducks keep theirs.
  SettingsStore store;
  store.open(QString(), true);
  // Set before the stage is built, so the half speed is already in force when the ducks start
  // bobbing.
  store.set_value("anim_speed", 0.5);
  IslandStage stage;
  QList<Control*> floating;
  for (Control* c : named(stage.decor, "Scenery_"))
    if (c->property("bob_rest").isValid()) floating.append(c);
  QCOMPARE(floating.size(), 3);
  QHash<Control*, double> low, high;
  // Both extremes start from the current height, so the first frames can only widen the range.
  for (Control* c : floating) low[c] = high[c] = c->position().y();
  // 1.6 s of start delay at most, then two whole periods of 1.6 s.
  for (int step = 0; step < 300; ++step) {
    // 300 steps of 16 ms make 4.8 s: the longest delay of 1.6 s plus 3.2 s of bobbing.
    stage.ui.frame(16);
    for (Control* c : floating) {
      low[c] = std::min(low[c], c->position().y());
      high[c] = std::max(high[c], c->position().y());
    }
  }
  for (Control* c : floating) {
    // y grows downwards, so the lowest value is the duck's highest point. It rises 2 px above its
    // rest and never sinks below it. The tolerance is for the 16 ms steps, which may miss the
    // exact peak.
    const double rest = c->property("bob_rest").toPointF().y();
    QCOMPARE(high[c], rest);
    QVERIFY2(std::abs(low[c] - (rest - 2.0)) < 0.05, qPrintable(QString::number(rest - low[c])));
    QCOMPARE(c->position().x(), c->property("bob_rest").toPointF().x());
  }
  // One period is 1.6 s: a duck is where it was 1.6 s before.
  Control* duck = floating.first();
  const double now = duck->position().y();
  // 100 frames of 16 ms are exactly one period of 1.6 s.
  stage.ui.frames(100, 16);
  QVERIFY(std::abs(duck->position().y() - now) < 0.05);
}

void TestIslandScenery::the_same_seed_dresses_the_same_island() {
  IslandStage a, b;
  const QList<Control*> da = a.decor->child_controls(), db = b.decor->child_controls();
  // Equal sizes are checked first because the loop uses one index for both lists.
  QCOMPARE(da.size(), db.size());
  for (int i = 0; i < da.size(); ++i) {
    QCOMPARE(da[i]->objectName(), db[i]->objectName());
    QCOMPARE(da[i]->rect_in_parent(), db[i]->rect_in_parent());
    // Equal cache keys mean that both islands show the same picture, which matters where one kind
    // of scenery has several.
    QCOMPARE(static_cast<TextureRect*>(da[i])->texture().cacheKey(),
             static_cast<TextureRect*>(db[i])->texture().cacheKey());
    // A mirrored picture has the same name, rectangle and texture, so the flip needs a check of
    // its own.
    QCOMPARE(static_cast<TextureRect*>(da[i])->flip_h(), static_cast<TextureRect*>(db[i])->flip_h());
  }
}

QTEST_MAIN(TestIslandScenery)
#include "test_island_scenery.moc"
