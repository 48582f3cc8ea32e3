// Castles and towers on the island: which art and ground point a structure
// takes, its dial and shield, its fires by health, how a fall is remembered
// and settled (the schedule and the time the match screen waits), the chain
// of blasts read at manual-clock times, and a missing sheet that is logged
// once while the fall still ends in the ruin.

#include <QtTest>

#include "IslandStage.h"
#include "board/AnimatedSprite.h"
#include "board/DuneholmeArt.h"
#include "board/LifeDial.h"
#include "board/fx/BlastChain.h"
#include "board/fx/BoardFire.h"
#include "board/fx/FireFx.h"
#include "foundation/settings/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/MemorySettings.h"

namespace {

// Builds one structure record the way the state carries it. `is_destroyed` is derived from `hp`,
// so the two cannot disagree: 0 or less means destroyed. Castles pass a null `column`, towers a
// letter. The shield list starts empty, so a test that wants a shield must add one.
QVariantMap structure(const QString& team, const QString& type, int lane, const QVariant& column, int hp,
                      int max = 10) {
  return {{"lane", lane},
          {"column", column},
          {"team", team},
          {"structure_type", type},
          {"current_health", hp},
          {"max_health", max},
          {"is_destroyed", hp <= 0},
          {"shielded_by", QVariantList()}};
}

// The round matters only to tests about smouldering, which count rounds from the fall. The others
// can leave it at 2.
QVariantMap state(const QVariantMap& structures, int round = 2) {
  return {{"round_number", round}, {"structures", structures}};
}

const QVariantMap BLUE_CASTLE = structure("blue", "castle", 0, QVariant(), 30, 30);
const QVariantMap RED_CASTLE = structure("red", "castle", 10, QVariant(), 30, 30);
const QVariantMap RED_TOWER = structure("red", "tower", 7, "B", 10);
const QVariantMap BLUE_TOWER = structure("blue", "tower", 3, "A", 10);

// Takes the record by value, so the shared constants above stay unchanged. Changing
// `current_health` also renews `is_destroyed`; without that, a tower set to 0 would still claim to
// stand.
QVariantMap with(QVariantMap s, const QString& key, const QVariant& value) {
  s[key] = value;
  if (key == "current_health") s["is_destroyed"] = value.toInt() <= 0;
  return s;
}

// Steps the manual clock in 10 ms frames up to `ms` after `from`.
void run_to(IslandStage& stage, qint64 from, qint64 ms) {
  // The target is `from + ms`, not `ms` from now, so calls with the same `from` walk one timeline:
  // 300 and then 470 advances 170 ms the second time. The last frame is cut short to land exactly
  // on the target, and a target already passed runs no frame.
  while (stage.ui.clock().now_ms() < from + ms)
    stage.ui.frame(std::min<qint64>(10, from + ms - stage.ui.clock().now_ms()));
}

// Keeps the order that `structure_fires()` reports, and the tests compare whole lists, so "t/low"
// is expected ahead of "t/top".
QStringList fire_ids(IslandStructures* s) {
  QStringList out;
  for (const QVariant& f : s->structure_fires()) out.append(f.toMap().value("id").toString());
  return out;
}

}  // namespace

// Tests here make their own `IslandStage` and drive it by hand. A fall takes two binds, first
// standing and then with health 0; after that `settle_structures()` starts the chains and the
// manual clock plays them. Binding alone does not start a chain. The settings store and the static
// values of `BlastChain` and `FireFx` are shared between tests, so `init()` and `cleanup()` put
// them back.
class TestIslandStructures : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase() { delete _store; }

  void explosion_sheets_have_eight_frames();
  // Qt Test pairs a slot with the one of the same name ending in `_data` and runs it once for
  // every row, so the two names must be changed together.
  void structure_kind_resolution_data();
  void structure_kind_resolution();
  void holders_stand_on_their_ground_with_dial_and_shield();
  void fires_follow_health_and_are_kept_across_repaints();
  void a_new_fire_starts_alike_for_the_same_id();
  void chain_tables_by_type();
  void chain_timing_with_eight_frame_sheets();
  void a_ruin_seen_first_is_shown_at_once();
  void settle_schedule_and_result_data();
  void settle_schedule_and_result();
  void tower_chain_read_at_clock_times();
  void castle_chain_puts_out_its_fires();
  void a_quiet_settle_leaves_falls_running_and_a_snap_ends_them();
  void a_structure_standing_again_forgets_its_fall();
  void smouldering_lasts_three_rounds_and_can_be_forgotten();
  void a_single_blast_when_chains_are_off();
  void hold_pauses_every_explosion_once();
  void queries_by_key_and_point();
  void a_missing_sheet_logs_once_and_the_chain_still_ends();
};

void TestIslandStructures::initTestCase() { _store = test_support::open_memory_settings(); }

// Runs before every test and every data row. Some tests set the speed to 0.5, which would double
// the times expected by whichever test ran next.
void TestIslandStructures::init() { _store->set_value("anim_speed", 1.0); }

// The restoring is done here and not at the end of the tests, because a failed QCOMPARE or QVERIFY
// returns from the test function at once and would skip it.
void TestIslandStructures::cleanup() {
  BlastChain::reset_tunables();
  // Only a test that swapped the sheet list pays for a reload. The list is put back before
  // `release()`, so that the next request for frames reads the usual sheets.
  if (FireFx::blast_sheets != FireFx::BLAST_SHEETS()) {
    FireFx::blast_sheets = FireFx::BLAST_SHEETS();
    FireFx::release();
  }
}

void TestIslandStructures::explosion_sheets_have_eight_frames() {
  // The schedules below are worked out for these sheets.
  QCOMPARE(FireFx::blast_frame_count(0), 8);
  QCOMPARE(FireFx::blast_frame_count(1), 8);
  // An index past the end still yields frames: 5 gives the same ones as 1, the last sheet. The
  // next line asks the same leniency of a negative index for the flames.
  QCOMPARE(FireFx::blast_frames(5), FireFx::blast_frames(1));
  QCOMPARE(FireFx::fire_frames(-1)->frame_count(FireFx::BURN), 8);
  // Flames loop for as long as the fire stands, while a blast plays through once. A looping blast
  // would never finish, and `blasts_playing()` would not come back to 0.
  QVERIFY(FireFx::fire_frames(1)->loops(FireFx::BURN));
  QVERIFY(!FireFx::blast_frames(0)->loops(FireFx::BLAST));
}

// `ground` is the point where the structure stands and `corner` the top left of its picture.
// `corner` is checked only when `drawn` is true, so rows without art leave it at the default
// point.
void TestIslandStructures::structure_kind_resolution_data() {
  QTest::addColumn<QVariantMap>("record");
  QTest::addColumn<bool>("drawn");
  QTest::addColumn<QPointF>("ground");
  QTest::addColumn<QPointF>("corner");
  QTest::addColumn<int>("chain");
  // The blue castle is wider than its 192 px cell and leans right, into the island.
  QTest::newRow("blue castle") << BLUE_CASTLE << true << QPointF(112.5, 368) << QPointF(0, 229) << 1;
  // The picture is 225 px wide and centred on its ground point: 1423.5 − 112.5 = 1311. In the blue
  // row 112.5 − 112.5 gives 0, so that castle touches the left edge.
  QTest::newRow("red castle leans left") << RED_CASTLE << true << QPointF(1423.5, 368) << QPointF(1311, 229) << 1;
  QTest::newRow("tower: centre of its cell, 4 px up")
      << RED_TOWER << true << QPointF(1024, 316) << QPointF(980, 187) << 0;
  // This record is bound with health 0 from the start, so the holder shows the ruin straight away.
  // The ruin is another picture with a higher corner (221, not 229), but the ground point is the
  // same as for the standing castle.
  QTest::newRow("a ruined castle at 1.25")
      << with(BLUE_CASTLE, "current_health", 0) << true << QPointF(112.5, 368) << QPointF(0, 221) << 1;
  // The ground point comes from lane and column alone, so it is known even where nothing can be
  // drawn. In these tower-like rows x is (lane + 1) × 128: lane 6 gives 896.
  QTest::newRow("any other type stands like a tower, but has no art")
      << structure("red", "keep", 6, "C", 5) << false << QPointF(896, 572) << QPointF() << 0;
  QTest::newRow("an unknown team has no art")
      << structure("green", "tower", 4, "A", 5) << false << QPointF(640, 124) << QPointF() << 0;
}

void TestIslandStructures::structure_kind_resolution() {
  QFETCH(QVariantMap, record);
  QFETCH(bool, drawn);
  QFETCH(QPointF, ground);
  QFETCH(QPointF, corner);
  QFETCH(int, chain);
  IslandStage stage;
  // The ground is asked straight from the record, before any bind, which is why it can be checked
  // for rows that get no holder.
  QCOMPARE(IslandStructures::_structure_ground(StructureView(record)), ground);
  stage.bind(state({{"s", record}}));
  // `holder()` gives null for a structure without art, so code that takes a holder must be ready
  // for that.
  Control* h = stage.structures->holder("s");
  QCOMPARE(h != nullptr, drawn);
  if (drawn) {
    QCOMPARE(h->position(), corner);
    QCOMPARE(h->property("ground_y").toDouble(), ground.y());
  }
  // Every type but the castle takes the tower's chain.
  const QString type = record.value("structure_type").toString();
  QCOMPARE(BlastChain::chain(type, "blue").size(), type == "castle" || type == "tower" ? 4 : 0);
  QCOMPARE(type == "castle" ? 1 : 0, chain);
}

void TestIslandStructures::holders_stand_on_their_ground_with_dial_and_shield() {
  IslandStage stage;
  // A non-empty `shielded_by` list is what makes the structure count as shielded; "u1" is just an
  // entry to fill it.
  QVariantMap shielded = with(RED_TOWER, "shielded_by", QVariantList{"u1"});
  stage.bind(state({{"red_tower_B", shielded}, {"blue_castle", with(BLUE_CASTLE, "current_health", 12)}}));
  Control* tower = stage.structures->holder("red_tower_B");
  QVERIFY(tower);
  QCOMPARE(tower->size_value(), QSizeF(88, 132));
  QCOMPARE(tower->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
  QVERIFY(stage.structures->structure_shielded("red_tower_B"));
  auto* shield = tower->find_as<Control>("Shield");
  QVERIFY(shield);
  QCOMPARE(shield->size_value().width(), 22.0);
  // The shield hangs at 18 % of the picture's height, rounded down to whole pixels: 132 × 0.18 =
  // 23.76 gives 23. Sideways it is centred, 88 / 2 = 44.
  QCOMPARE(shield->position().y(), std::floor(132 * 0.18));
  QCOMPARE(shield->rect_in_parent().center().x(), 44.0);
  LifeDial* dial = stage.structures->structure_dial("red_tower_B");
  QVERIFY(dial);
  // The dial stands at the ground point plus (17, -4), in the holder.
  QCOMPARE(dial->position(), QPointF(1024 - 980 + 17, 316 - 187 - 4));
  QCOMPARE(stage.structures->structure_life_dial("blue_castle").value("value").toInt(), 12);
  QCOMPARE(stage.structures->structure_life_dial("blue_castle").value("max").toInt(), 30);
  QVERIFY(!stage.structures->structure_shielded("blue_castle"));
  // Drawing order is the order of the state's structures.
  const QVariantList rects = stage.structures->structure_draw_rects();
  QCOMPARE(rects.size(), 2);
  // The state was written with the tower first, but a QVariantMap is sorted by key, so
  // "blue_castle" precedes "red_tower_B" and is drawn first.
  QCOMPARE(rects[0].toMap().value("key").toString(), QString("blue_castle"));
  QCOMPARE(rects[1].toMap().value("rect").toRectF(), QRectF(980, 187, 88, 132));
  QCOMPARE(rects[1].toMap().value("ground_y").toDouble(), 316.0);
  // A shielded structure whose ruin shows has no badge.
  stage.bind(state({{"red_tower_B", with(shielded, "current_health", 0)}}));
  // Settling without animation brings up the ruin at once. After the bind alone the tower would
  // still be drawn standing, and the checks below look for what disappears with the ruin: badge,
  // dial and dial values.
  stage.structures->settle_structures(false);
  QVERIFY(!stage.structures->structure_shielded("red_tower_B"));
  QVERIFY(!stage.structures->holder("red_tower_B")->find("Shield"));
  QVERIFY(!stage.structures->structure_dial("red_tower_B"));
  QCOMPARE(stage.structures->structure_life_dial("red_tower_B"), QVariantMap());
}

void TestIslandStructures::fires_follow_health_and_are_kept_across_repaints() {
  IslandStage stage;
  // Max 9: exactly two thirds burns nothing, just below burns at the top.
  stage.bind(state({{"t", with(RED_TOWER, "max_health", 9)}}));
  // 6 of 9 is exactly two thirds, and the limit itself does not burn. The next bind, 5 of 9, is
  // the first whole number below it.
  stage.bind(state({{"t", structure("red", "tower", 7, "B", 6, 9)}}));
  QCOMPARE(stage.structures->structure_fx_states().value("t").toString(), QString("none"));
  QVERIFY(stage.structures->structure_fires().isEmpty());
  stage.bind(state({{"t", structure("red", "tower", 7, "B", 5, 9)}}));
  QCOMPARE(stage.structures->structure_fx_states().value("t").toString(), QString("top"));
  auto* top = stage.fx->find_as<BoardFire>("Fire_t_top");
  QVERIFY(top);
  QCOMPARE(top->burst_count(), 3);
  // The flames are found by name as well as by index, so the names Burst0 to Burst2 have to follow
  // the index order.
  for (int i = 0; i < 3; ++i) QVERIFY(top->burst(i) && top->burst(i)->objectName() == QString("Burst%1").arg(i));
  // Red's points are mirrored: x = 88 − 40 on the standing picture.
  QCOMPARE(top->position(), QPointF(980 + 48, 187 + 48));
  // A repaint that changes nothing keeps the very same fire and flames.
  AnimatedSprite* flame = top->burst(0);
  // Seven frames of 16 ms make 112 ms, more than one flame frame at 10 fps. The flame has
  // therefore moved on from its first frame, and a repaint that restarted it would show below.
  stage.ui.frames(7, 16);
  const int frame = flame->frame();
  // Health drops from 5 to 4, yet both values lie in the range where only the top burns, so the
  // list of wanted fires is unchanged and the old objects must survive.
  stage.bind(state({{"t", structure("red", "tower", 7, "B", 4, 9)}}));
  QCOMPARE(stage.fx->find_as<BoardFire>("Fire_t_top"), top);
  QCOMPARE(top->burst(0), flame);
  QCOMPARE(flame->frame(), frame);
  // 2 of 9 is low enough for the second fire. The top fire burns on and the low one joins it.
  stage.bind(state({{"t", structure("red", "tower", 7, "B", 2, 9)}}));
  QCOMPARE(stage.structures->structure_fx_states().value("t").toString(), QString("both"));
  QCOMPARE(fire_ids(stage.structures), QStringList({"t/low", "t/top"}));
  // A castle's top fire is big and its flames are scaled 1.25.
  stage.bind(state({{"c", with(BLUE_CASTLE, "current_health", 19)}}));
  // 19 of 30 is just under two thirds (20), so the castle burns at the top only.
  const QVariantList fires = stage.structures->structure_fires();
  QCOMPARE(fires.size(), 1);
  QCOMPARE(fires[0].toMap().value("size").toInt(), int(DuneholmeArt::FIRE_BIG));
  QCOMPARE(stage.fx->find_as<BoardFire>("Fire_c_top")->scale_xy(), QPointF(1.25, 1.25));
  QVERIFY(!stage.fx->find("Fire_t_top"));  // the tower left the state, its fires with it
  // A fire whose size changes is made anew.
  StructureFires::Table table;
  Control layer;
  // The last argument is the full set of wanted fires by id, each with size, point and scale.
  // `sync_fires` brings `table` and the layer's children in line with it.
  StructureFires::sync_fires(&layer, table, {{"k/top", {1, {10, 10}, 1.0}}});
  // A QPointer turns null when its object is deleted. With a plain pointer the comparison below
  // could fail by chance if the new fire were given the old one's address.
  QPointer<BoardFire> first = table.value("k/top");
  StructureFires::sync_fires(&layer, table, {{"k/top", {2, {10, 10}, 1.0}}});
  QVERIFY(table.value("k/top") != first);
  QCOMPARE(table.value("k/top")->fire_size(), 2);
  // The replaced fire must have left the layer by the time `sync_fires` returns; otherwise two
  // fires would be drawn at the same point.
  QCOMPARE(layer.child_controls().size(), 1);
}

void TestIslandStructures::a_new_fire_starts_alike_for_the_same_id() {
  _store->set_value("anim_speed", 0.5);  // flames keep their own rate
  Control layer;
  // `a` and `b` share an id, `c` has another. Start frame and sideways shift have to follow from
  // the id, so that a fire made anew looks the same as before.
  BoardFire* a = StructureFires::new_fire(&layer, "red_tower_B/top", 1);
  BoardFire* b = StructureFires::new_fire(&layer, "red_tower_B/top", 1);
  BoardFire* c = StructureFires::new_fire(&layer, "blue_castle/low", 1);
  // The slash of the id becomes an underscore in the object name, which is the form the other
  // tests search for.
  QCOMPARE(a->objectName(), QString("Fire_red_tower_B_top"));
  QCOMPARE(a->property("fire_size").toInt(), 1);
  QSet<int> frames;
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(a->burst(i)->frame(), b->burst(i)->frame());
    QCOMPARE(a->burst(i)->offset(), b->burst(i)->offset());
    // The sideways shift varies by flame but stays within 3 px, while the height is fixed.
    QVERIFY(std::abs(a->burst(i)->offset().x()) <= 3.0);
    QCOMPARE(a->burst(i)->offset().y(), -32.0);
    // The speed setting is 0.5 here, so a flame that followed it would run at 5 fps.
    QCOMPARE(a->burst(i)->playing_fps(), 10.0);
    QVERIFY(a->burst(i)->nearest());
    frames.insert(a->burst(i)->frame());
  }
  QCOMPARE(frames.size(), 3);  // out of step
  // The flames are spread over the eight frames. 8 / 3 is an integer division giving 2, so with a
  // start frame of 7 the second flame begins at (7 + 2) % 8 = 1.
  QCOMPARE(a->burst(1)->frame(), (a->start_frame() + 8 / 3) % 8);
  // One difference in shift or start frame is enough. Two ids may agree in some values by chance,
  // so the test does not ask for all of them to differ.
  bool differs = false;
  for (int i = 0; i < 3; ++i)
    differs |= a->burst(i)->offset() != c->burst(i)->offset() || a->start_frame() != c->start_frame();
  QVERIFY(differs);
}

void TestIslandStructures::chain_tables_by_type() {
  const QList<BlastChain::Link> tower = BlastChain::chain("tower", "blue");
  QCOMPARE(tower.size(), 4);
  // Chain points are measured from the top left of the standing picture. Blue uses them as they
  // are; for red they are mirrored across the picture's width, 88 − 40 = 48 for this one.
  QCOMPARE(tower[0].point, QPointF(40, 48));
  QCOMPARE(tower[1].fires, QStringList({"top"}));
  // At its peak the second link both puts out the top fire and swaps in the broken picture. The
  // last link names neither fire nor stage, and the ruin follows at its peak.
  QCOMPARE(tower[1].stage, QString("broken"));
  QCOMPARE(tower[2].fires, QStringList({"low"}));
  QCOMPARE(tower[3].sheet, 1);
  QCOMPARE(tower[3].scale, 1.5);
  QVERIFY(tower[0].fires.isEmpty() && tower[3].fires.isEmpty() && tower[3].stage.isEmpty());
  // A castle has no fire table: each fire goes out at its nearest blast.
  const QList<BlastChain::Link> castle = BlastChain::chain("castle", "red");
  QCOMPARE(castle.size(), 4);
  QCOMPARE(castle[0].fires, QStringList({"top"}));
  QCOMPARE(castle[2].fires, QStringList({"low"}));
  QVERIFY(castle[1].fires.isEmpty() && castle[3].fires.isEmpty());
  // The castle is 225 px wide and blue's point lies at 112, so red's lies at 113. The odd width
  // makes the two differ by one pixel.
  QCOMPARE(castle[0].point, QPointF(225 - 112, 44));  // mirrored for red
  QCOMPARE(castle[3].scale, 2.5);
  QCOMPARE(castle[2].sheet, 1);
  // The override list may be shorter than the chain. It replaces the scale of the first link only,
  // and the links beyond its end fall back to `BLAST_SCALE`.
  BlastChain::chain_scales["tower"] = {3.0};
  QCOMPARE(BlastChain::chain("tower", "blue")[0].scale, 3.0);
  QCOMPARE(BlastChain::chain("tower", "blue")[1].scale, BlastChain::BLAST_SCALE);
}

void TestIslandStructures::chain_timing_with_eight_frame_sheets() {
  // A blast changes the picture on frame 2, its peak, which at 10 fps is 0.2 s after it begins.
  // The next link starts on that same frame, and a hold would freeze the frame after it.
  QCOMPARE(BlastChain::blast_swap_frame(0), 2);
  QCOMPARE(BlastChain::chain_step_frame(1), 2);
  QCOMPARE(BlastChain::_hold_frame(0), 3);
  QCOMPARE(BlastChain::chain_step_seconds(0), 0.2);
  QCOMPARE(BlastChain::blast_seconds_of(1), 0.8);
  // Four links: three steps of 0.2 s and then the whole last blast of 0.8 s make 1.4. The peak
  // time counts the three steps plus the last link's own 0.2 s, which is 0.8 and the moment the
  // ruin appears.
  QCOMPARE(BlastChain::blast_seconds(0), 1.4);
  QCOMPARE(BlastChain::chain_peak_seconds(0), 0.8);
  QCOMPARE(BlastChain::blast_seconds(1), 1.4);
  QCOMPARE(BlastChain::chain_peak_seconds(1), 0.8);
  // The step is a share of the sheet: 0.5 × 8 frames = frame 4, or 0.4 s at 10 fps. Three such
  // steps take 1.2 s before the last blast.
  BlastChain::chain_step = 0.5;  // each link steps at frame 4
  QCOMPARE(BlastChain::chain_step_seconds(0), 0.4);
  QVERIFY(std::abs(BlastChain::blast_seconds(0) - (1.2 + 0.8)) < 1e-9);
  BlastChain::chain_step = 1.0;  // clamped to the last frame
  // 1.0 × 8 would be frame 8, but frames run from 0 to 7.
  QCOMPARE(BlastChain::chain_step_frame(0), 7);
  // The step is put back before the frame rate is tried, so the 0.7 below is simply 1.4 s played
  // at twice the rate.
  BlastChain::reset_tunables();
  BlastChain::blast_fps = 20;
  QCOMPARE(BlastChain::blast_seconds(0), 0.7);
  // A hold after the peak lengthens the last blast and any step that comes after it.
  BlastChain::reset_tunables();
  BlastChain::blast_hold = 0.5;
  // The eight frames take 0.8 s and the hold adds 0.5.
  QCOMPARE(BlastChain::blast_seconds_of(0), 1.3);
  QCOMPARE(BlastChain::chain_step_seconds(0), 0.2);  // the step (frame 2) comes before the hold (frame 3)
  BlastChain::chain_step = 0.5;
  // The step is now frame 4, beyond the hold frame, so the wait counts too: 0.4 + 0.5 = 0.9.
  QCOMPARE(BlastChain::chain_step_seconds(0), 0.9);
}

// With no earlier bind in which the tower stood, there is no turn to play: no chain, no wait for
// the match screen and no remembered fall.
void TestIslandStructures::a_ruin_seen_first_is_shown_at_once() {
  IslandStage stage;
  stage.bind(state({{"t", with(RED_TOWER, "current_health", 0)}}));
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("ruin"));
  QCOMPARE(stage.structures->settle_structures(true), 0.0);
  QVERIFY(stage.structures->structure_falling_ids().isEmpty());
  // Two seconds cover the default delay and a whole chain (1.77 s), so a blast started by mistake
  // would have had time to run.
  stage.ui.frames(200, 10);
  QCOMPARE(stage.structures->blasts_playing(), 0);
  // "ruin" and not "smoulder": smouldering needs a remembered round of the fall, which this tower
  // does not have.
  QCOMPARE(stage.structures->structure_fx_states().value("t").toString(), QString("ruin"));
  QCOMPARE(stage.structures->holder("t")->size_value(), QSizeF(112, 140));
}

void TestIslandStructures::settle_schedule_and_result_data() {
  QTest::addColumn<QStringList>("falling");  // keys that turn ruined
  // The wait in seconds before the first chain; −1 asks for the default, which is 0.37 s at normal
  // speed.
  QTest::addColumn<double>("after");
  QTest::addColumn<double>("speed");  // the animation-speed setting
  QTest::addColumn<QStringList>("order");
  QTest::addColumn<QList<int>>("starts");  // ms after the settle at which each chain begins
  QTest::addColumn<double>("result");
  // 0.37 s of delay and a chain of 1.4 s give 1.77.
  QTest::newRow("one tower, default delay")
      << QStringList{"red_tower_B"} << -1.0 << 1.0 << QStringList{"red_tower_B"} << QList<int>{370} << 1.77;
  QTest::newRow("one tower after the story beats")
      << QStringList{"red_tower_B"} << 0.5 << 1.0 << QStringList{"red_tower_B"} << QList<int>{500} << 1.9;
  // The second chain waits for the first one's ruin, not for its last blast to end: 370 + 800 =
  // 1170 ms. The result runs to the end of the second chain, 1.17 + 1.4 = 2.57 s.
  QTest::newRow("tower before castle, the castle when the tower's ruin shows")
      << QStringList{"red_castle", "red_tower_B"} << -1.0 << 1.0 << QStringList{"red_tower_B", "red_castle"}
      << QList<int>{370, 1170} << 2.57;
  QTest::newRow("two towers by key") << QStringList{"red_tower_B", "blue_tower_A"} << -1.0 << 1.0
                                     << QStringList{"blue_tower_A", "red_tower_B"} << QList<int>{370, 1170} << 2.57;
  QTest::newRow("half speed doubles every time")
      << QStringList{"red_castle", "red_tower_B"} << -1.0 << 0.5 << QStringList{"red_tower_B", "red_castle"}
      << QList<int>{740, 2340} << 5.14;
  // With nothing to show the delay is dropped as well, so the match screen does not wait for it.
  QTest::newRow("nothing turned") << QStringList{} << -1.0 << 1.0 << QStringList{} << QList<int>{} << 0.0;
}

void TestIslandStructures::settle_schedule_and_result() {
  QFETCH(QStringList, falling);
  QFETCH(double, after);
  QFETCH(double, speed);
  QFETCH(QStringList, order);
  QFETCH(QList<int>, starts);
  QFETCH(double, result);
  // Set before the stage is made and settled, so that the delay and the chains are both worked out
  // at this speed.
  _store->set_value("anim_speed", speed);
  IslandStage stage;
  QVariantMap all{{"red_castle", RED_CASTLE}, {"red_tower_B", RED_TOWER}, {"blue_tower_A", BLUE_TOWER}};
  stage.bind(state(all));
  // Only the listed structures are turned; the others stay in the state at full health and must
  // not appear in the schedule.
  for (const QString& key : falling) all[key] = with(all[key].toMap(), "current_health", 0);
  stage.bind(state(all, 4));
  // Turned, not yet shown: drawn standing, burning at both slots.
  for (const QString& key : falling) {
    QCOMPARE(stage.structures->structure_shown().value(key).toString(), QString("standing"));
    QVERIFY(fire_ids(stage.structures).contains(key + "/top"));
  }
  const qint64 t0 = stage.ui.clock().now_ms();
  // The sums of decimal seconds are not exact in a double, hence the small tolerance.
  QVERIFY(std::abs(stage.structures->settle_structures(true, after) - result) < 1e-9);
  QCOMPARE(stage.structures->structure_falling_ids(), order);
  for (int i = 0; i < order.size(); ++i) {
    // Looks 10 ms before and 10 ms after each start. The first blast of a chain has the plain name
    // "Blast_" plus the key, so finding it marks the start of the chain; later links carry a
    // number.
    run_to(stage, t0, starts[i] - 10);
    QVERIFY2(!stage.fx->find("Blast_" + order[i]), qPrintable(order[i]));
    run_to(stage, t0, starts[i] + 10);
    QVERIFY2(stage.fx->find("Blast_" + order[i]), qPrintable(order[i]));
  }
  // Everything is over when the result says so.
  run_to(stage, t0, qint64(result * 1000) + 20);
  QCOMPARE(stage.structures->blasts_playing(), 0);
  for (const QString& key : falling)
    QCOMPARE(stage.structures->structure_fx_states().value(key).toString(), QString("smoulder"));
}

void TestIslandStructures::tower_chain_read_at_clock_times() {
  IslandStage stage;
  stage.bind(state({{"t", RED_TOWER}}));
  stage.bind(state({{"t", with(RED_TOWER, "current_health", 0)}}, 3));
  auto shown = [&] { return stage.structures->structure_shown().value("t").toString(); };
  auto fx = [&] { return stage.structures->structure_fx_states().value("t").toString(); };
  // Until its chain begins it stands, with its dial (reading 0) and both fires.
  QCOMPARE(shown(), QString("standing"));
  QCOMPARE(fx(), QString("both"));
  // The tower has already lost its last health, but the dial stays until the picture changes, so
  // it reads 0 on a tower that still stands.
  QCOMPARE(stage.structures->structure_life_dial("t").value("value").toInt(), 0);
  const qint64 t0 = stage.ui.clock().now_ms();
  QCOMPARE(stage.structures->settle_structures(true), 1.77);
  // One look at the tower at a given time after the settle. The rows must be in rising order,
  // because the clock only moves forward.
  struct Moment {
    int ms;
    const char* shown;
    const char* fx;
    QStringList fires;
    int blasts;
    QStringList blast_names;
  };
  // The chain begins at 370 ms, so its links start at 370, 570, 770 and 970 and peak 200 ms later.
  // A blast lasts 800 ms: the first is gone at 1170, which leaves three at 1270, and the last ends
  // at 1770. The times looked at lie between these events, so a frame's difference does not
  // matter.
  const QList<Moment> film = {
      {300, "standing", "both", {"t/low", "t/top"}, 0, {}},
      {470, "standing", "both", {"t/low", "t/top"}, 1, {"Blast_t"}},
      {670, "standing", "both", {"t/low", "t/top"}, 2, {"Blast_t", "Blast_t_2"}},
      // The second link's peak: the broken picture, the top fire out.
      {870, "broken", "none", {"t/low"}, 3, {"Blast_t", "Blast_t_2", "Blast_t_3"}},
      // The third's: the low fire out.
      {1070, "broken", "none", {}, 4, {"Blast_t", "Blast_t_2", "Blast_t_3", "Blast_t_4"}},
      // The fourth's: the ruin, with its ember.
      {1270, "ruin", "smoulder", {"t/ember"}, 3, {"Blast_t_2", "Blast_t_3", "Blast_t_4"}},
      {1800, "ruin", "smoulder", {"t/ember"}, 0, {}},
  };
  for (const Moment& m : film) {
    run_to(stage, t0, m.ms);
    const QString at = QString("at %1 ms").arg(m.ms);
    QCOMPARE(shown(), QString(m.shown));
    QCOMPARE(fx(), QString(m.fx));
    QCOMPARE(fire_ids(stage.structures), m.fires);
    QVERIFY2(stage.structures->blasts_playing() == m.blasts, qPrintable(at));
    QStringList names;
    // The layer holds the fires as well as the blasts, so the names are filtered by their prefix.
    for (Control* c : stage.fx->child_controls())
      if (c->objectName().startsWith("Blast_")) names.append(c->objectName());
    QCOMPARE(names, m.blast_names);
    // No dial once the tower is broken or ruined.
    QCOMPARE(stage.structures->structure_dial("t") != nullptr, QString(m.shown) == "standing");
  }
  // Blasts are centred on the chain points of the standing picture, scaled by link.
  stage.bind(state({{"u", RED_TOWER}}));
  stage.bind(state({{"u", with(RED_TOWER, "current_health", 0)}}));
  const qint64 t1 = stage.ui.clock().now_ms();
  // A delay of 0 starts the chain at once, and 30 ms are enough for its first blast to exist.
  stage.structures->settle_structures(true, 0.0);
  run_to(stage, t1, 30);
  auto* first = stage.fx->find_as<AnimatedSprite>("Blast_u");
  QVERIFY(first);
  QCOMPARE(first->position(), QPointF(980 + 48, 187 + 48));
  QCOMPARE(first->scale_xy(), QPointF(1.75, 1.75));
  // The broken tower's fires keep their places: its holder moved, the fire did not.
  QCOMPARE(stage.structures->holder("u")->position(), QPointF(980, 187));
}

// Unlike the tower, the castle has no broken picture: it stands until the last peak. With no delay
// its links peak at 200, 400, 600 and 800 ms, and the checks fall halfway between them.
void TestIslandStructures::castle_chain_puts_out_its_fires() {
  IslandStage stage;
  stage.bind(state({{"c", BLUE_CASTLE}}));
  stage.bind(state({{"c", with(BLUE_CASTLE, "current_health", 0)}}));
  const qint64 t0 = stage.ui.clock().now_ms();
  QCOMPARE(stage.structures->settle_structures(true, 0.0), 1.4);
  run_to(stage, t0, 100);
  QCOMPARE(fire_ids(stage.structures), QStringList({"c/low", "c/top"}));
  run_to(stage, t0, 300);  // the first link's peak puts out the top
  QCOMPARE(fire_ids(stage.structures), QStringList({"c/low"}));
  QCOMPARE(stage.structures->structure_shown().value("c").toString(), QString("standing"));
  // The second link has peaked at 400 ms, but it names no fire, so the low one burns on.
  run_to(stage, t0, 500);
  QCOMPARE(fire_ids(stage.structures), QStringList({"c/low"}));
  run_to(stage, t0, 700);  // the third's puts out the low fire
  QCOMPARE(fire_ids(stage.structures), QStringList());
  run_to(stage, t0, 900);
  QCOMPARE(stage.structures->structure_shown().value("c").toString(), QString("ruin"));
  QCOMPARE(stage.structures->holder("c")->size_value(), QSizeF(225, 150));
  QCOMPARE(fire_ids(stage.structures), QStringList({"c/ember"}));
}

void TestIslandStructures::a_quiet_settle_leaves_falls_running_and_a_snap_ends_them() {
  IslandStage stage;
  stage.bind(state({{"t", RED_TOWER}, {"c", RED_CASTLE}}));
  stage.bind(state({{"t", with(RED_TOWER, "current_health", 0)}, {"c", RED_CASTLE}}));
  const qint64 t0 = stage.ui.clock().now_ms();
  stage.structures->settle_structures(true);
  run_to(stage, t0, 600);
  // The fall begun by the first settle is still under way. It is not counted a second time, and
  // its remaining time is not part of the result.
  QCOMPARE(stage.structures->settle_structures(true), 0.0);  // nothing new
  // The list tells which falls the latest settle started, not which are still playing, so it is
  // empty while the tower's chain goes on.
  QCOMPARE(stage.structures->structure_falling_ids(), QStringList());
  // The chain began at 370 ms and its second link peaked at 770. Reaching "broken" shows that the
  // second settle did not stop it.
  run_to(stage, t0, 900);
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("broken"));
  // A state where the castle falls, settled without animation, ends everything.
  stage.bind(state({{"t", with(RED_TOWER, "current_health", 0)}, {"c", with(RED_CASTLE, "current_health", 0)}}));
  QCOMPARE(stage.structures->settle_structures(false), 0.0);
  QCOMPARE(stage.structures->blasts_playing(), 0);
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("ruin"));
  QCOMPARE(stage.structures->structure_shown().value("c").toString(), QString("ruin"));
  QVERIFY(stage.fx->child_controls().size() <= 2);  // the ember at most; no blast
  for (Control* c : stage.fx->child_controls()) QVERIFY(!c->objectName().startsWith("Blast_"));
  // The tower's chain would have run until 1770 ms. Passing that time shows that steps planned
  // before the snap no longer start a blast or change the picture.
  run_to(stage, t0, 3000);  // late callbacks change nothing
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("ruin"));
  QCOMPARE(stage.structures->blasts_playing(), 0);
}

void TestIslandStructures::a_structure_standing_again_forgets_its_fall() {
  IslandStage stage;
  stage.bind(state({{"t", RED_TOWER}}));
  stage.bind(state({{"t", with(RED_TOWER, "current_health", 0)}}));
  const qint64 t0 = stage.ui.clock().now_ms();
  stage.structures->settle_structures(true);
  // The broken picture came at 770 ms, so at 800 the tower recovers in the middle of its chain.
  run_to(stage, t0, 800);
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("broken"));
  stage.bind(state({{"t", with(RED_TOWER, "current_health", 8)}}));
  // The standing picture is back after the bind alone, without a settle.
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("standing"));
  // The chain would have shown the ruin at 1170 ms and ended at 1770. Both times pass here, and a
  // step that was still alive would bring the tower down again.
  run_to(stage, t0, 2500);  // the rest of the chain does nothing
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("standing"));
  QVERIFY(stage.structures->structure_dial("t"));
}

void TestIslandStructures::smouldering_lasts_three_rounds_and_can_be_forgotten() {
  IslandStage stage;
  stage.bind(state({{"t", RED_TOWER}}, 4));
  stage.bind(state({{"t", with(RED_TOWER, "current_health", 0)}}, 4));
  // The fall is remembered with the round of the bound state, 4. The 1.5 s that follow let the 1.4
  // s chain finish before the rounds are counted.
  stage.structures->settle_structures(true, 0.0);
  stage.ui.frames(150, 10);
  const QVariantMap ruined{{"t", with(RED_TOWER, "current_health", 0)}};
  // Three rounds counting the one of the fall: 4, 5 and 6 smoulder, 7 does not.
  for (int round : {4, 5, 6}) {
    stage.bind(state(ruined, round));
    QCOMPARE(stage.structures->structure_fx_states().value("t").toString(), QString("smoulder"));
  }
  stage.bind(state(ruined, 7));
  QCOMPARE(stage.structures->structure_fx_states().value("t").toString(), QString("ruin"));
  // Going back to round 5 brings the smoke back. The state is worked out from the remembered round
  // on each bind, and passing round 7 did not erase it.
  stage.bind(state(ruined, 5));
  QCOMPARE(stage.structures->structure_fx_states().value("t").toString(), QString("smoulder"));
  // Takes effect without another bind: the state reads "ruin" at once and the ember is gone.
  stage.structures->forget_falls();
  QCOMPARE(stage.structures->structure_fx_states().value("t").toString(), QString("ruin"));
  QVERIFY(stage.structures->structure_fires().isEmpty());
}

void TestIslandStructures::a_single_blast_when_chains_are_off() {
  BlastChain::chain_on = false;
  const QList<BlastChain::Link> one = BlastChain::chain("castle", "blue");
  QCOMPARE(one.size(), 1);
  QCOMPARE(one[0].sheet, 1);
  QCOMPARE(one[0].scale, 2.0);
  QCOMPARE(one[0].point, QPointF(112.5, 72));
  // With a single link there is no later blast to put out the second fire, so it has to name both.
  QCOMPARE(one[0].fires, QStringList({"top", "low"}));
  IslandStage stage;
  stage.bind(state({{"c", with(BLUE_CASTLE, "current_health", 5)}}));
  stage.bind(state({{"c", with(BLUE_CASTLE, "current_health", 0)}}));
  const qint64 t0 = stage.ui.clock().now_ms();
  // One blast of eight frames at 10 fps, with no steps before it.
  QCOMPARE(stage.structures->settle_structures(true, 0.0), 0.8);
  run_to(stage, t0, 100);
  auto* blast = stage.fx->find_as<AnimatedSprite>("Blast_c");
  QVERIFY(blast);
  // The link's point is at 112.5, but the blast stands at a whole pixel, 112.
  QCOMPARE(blast->position(), QPointF(0 + 112, 229 + 72));
  QCOMPARE(stage.structures->structure_shown().value("c").toString(), QString("standing"));
  // The single blast peaks at 200 ms, and the ruin comes then, not when the blast ends at 800.
  run_to(stage, t0, 250);
  QCOMPARE(stage.structures->structure_shown().value("c").toString(), QString("ruin"));
}

void TestIslandStructures::hold_pauses_every_explosion_once() {
  BlastChain::blast_hold = 0.3;
  IslandStage stage;
  stage.bind(state({{"t", RED_TOWER}}));
  stage.bind(state({{"t", with(RED_TOWER, "current_health", 0)}}));
  const qint64 t0 = stage.ui.clock().now_ms();
  // Steps come before the hold frame, so only the last blast grows.
  QVERIFY(std::abs(stage.structures->settle_structures(true, 0.0) - 1.7) < 1e-9);
  // Frame 3 comes up at 300 ms and is held for 0.3 s, so 450 lies inside the pause and 650 after
  // it.
  run_to(stage, t0, 450);
  auto* first = stage.fx->find_as<AnimatedSprite>("Blast_t");
  QVERIFY(first);
  QCOMPARE(first->frame(), 3);  // held on the frame after its peak
  QVERIFY(!first->is_playing());
  run_to(stage, t0, 650);
  QVERIFY(first->is_playing());
  // The other links keep their pace while the first is held: the second still peaks at 400 ms and
  // brings the broken picture.
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("broken"));
  // The last blast starts at 600 ms and takes 0.8 + 0.3 s, so it ends at 1700.
  run_to(stage, t0, 1720);
  QCOMPARE(stage.structures->blasts_playing(), 0);
  QCOMPARE(stage.structures->structure_shown().value("t").toString(), QString("ruin"));
}

void TestIslandStructures::queries_by_key_and_point() {
  IslandStage stage;
  // Two structures whose pictures overlap: a tower in front of the red castle.
  stage.bind(state({{"c", RED_CASTLE}, {"t", structure("red", "tower", 9, "B", 10)}}));
  const QRectF castle = stage.structures->structure_global_rect("c");
  const QRectF tower = stage.structures->structure_global_rect("t");
  QVERIFY(castle.intersects(tower));
  const QPointF both = castle.intersected(tower).center();
  QCOMPARE(stage.structures->structure_key_at_point(both), QString("c"));  // first in drawing order
  // Lane and column settle which of the overlapping structures is meant. For a castle, which has
  // no column, an empty string is passed.
  QCOMPARE(stage.structures->structure_key_at_point(both, 9, "B"), QString("t"));
  QCOMPARE(stage.structures->structure_key_at_point(both, 10, ""), QString("c"));
  QCOMPARE(stage.structures->structure_key_at_point({5, 5}), QString());
  // An unknown key is an ordinary answer, not an error: an empty rectangle, no flash source and,
  // below, no dial.
  QCOMPARE(stage.structures->structure_global_rect("none"), QRectF());
  QVERIFY(!stage.structures->structure_flash_source("none"));
  // `value_or` keeps a missing source from throwing; the comparisons below would then fail against
  // the empty default.
  const FlashSource flash = stage.structures->structure_flash_source("t").value_or(FlashSource());
  QCOMPARE(flash.flip_h, false);
  QCOMPARE(flash.rect, tower);
  QCOMPARE(flash.texture.size(), QSize(88, 132));
  QCOMPARE(stage.structures->structure_dial("none"), nullptr);
}

void TestIslandStructures::a_missing_sheet_logs_once_and_the_chain_still_ends() {
  // Has to exist before the first request for frames, because the message is written only then and
  // not repeated.
  LogCapture log;
  // Only the second sheet is replaced. The first stays good, so the test can tell a missing sheet
  // from a broken loader.
  FireFx::blast_sheets = {FireFx::BLAST_SHEETS()[0], ":/assets/tiny-swords/fx/Missing.png"};
  // Frames already loaded by earlier tests would otherwise still be handed out, and the wrong path
  // would never be tried.
  FireFx::release();
  QCOMPARE(FireFx::blast_frame_count(1), 0);
  QCOMPARE(FireFx::blast_frame_count(0), 8);
  // Reads the captured log anew on each call, so the last check also covers what the stage logged
  // while the chains played.
  auto missing = [&] {
    QList<LogRecord> out;
    for (const LogRecord& r : log.records)
      if (r.value("message").toString().startsWith("Fire sheet missing: ")) out.append(r);
    return out;
  };
  QCOMPARE(missing().size(), 1);
  const LogRecord logged = missing().first();
  QCOMPARE(logged.value("level").toString(), QString("error"));
  QCOMPARE(logged.value("logger").toString(), QString("board"));
  QCOMPARE(logged.value("message").toString(), QString("Fire sheet missing: :/assets/tiny-swords/fx/Missing.png"));
  QCOMPARE(logged.value("path").toString(), QString(":/assets/tiny-swords/fx/Missing.png"));
  // Two towers fall, so the missing sheet is met by two chains; the message must still come only
  // once.
  IslandStage stage;
  QVariantMap towers{{"a", BLUE_TOWER}, {"b", RED_TOWER}};
  stage.bind(state(towers));
  towers["a"] = with(BLUE_TOWER, "current_health", 0);
  towers["b"] = with(RED_TOWER, "current_health", 0);
  stage.bind(state(towers));
  const qint64 t0 = stage.ui.clock().now_ms();
  // The last link takes no time: each chain shows its ruin when the third link steps.
  QVERIFY(std::abs(stage.structures->settle_structures(true, 0.0) - (0.6 + 0.6)) < 1e-9);
  // The second link peaked at 400 ms, hence "broken". The third steps at 600, and since the fourth
  // has no frames the ruin comes at that same moment.
  run_to(stage, t0, 590);
  QCOMPARE(stage.structures->structure_shown().value("a").toString(), QString("broken"));
  run_to(stage, t0, 610);
  QCOMPARE(stage.structures->structure_shown().value("a").toString(), QString("ruin"));
  // The second chain starts when the first ruin shows, at 600 ms, and needs another 600, so its
  // ruin is there from 1200.
  run_to(stage, t0, 1300);
  QCOMPARE(stage.structures->structure_shown().value("b").toString(), QString("ruin"));
  // Here blasts outlast the reported 1.2 s: the second tower's third link starts at 600 + 400 =
  // 1000 ms and plays for 800, until 1800.
  run_to(stage, t0, 1900);  // the earlier links' explosions play out
  QCOMPARE(stage.structures->blasts_playing(), 0);
  QCOMPARE(missing().size(), 1);
}

// The class with Q_OBJECT is declared in a .cpp file, so the .moc made from it has to be included
// at the end; without it the test does not link.
QTEST_MAIN(TestIslandStructures)
#include "test_island_structures.moc"
