// The villages round the castles: the ruin rule by castle health, contested
// cells and pieces ruined from the start; the collapse order and timing of a
// settle, each piece under a dust puff; pieces that stand again at once; the
// drained monastery; and a missing dust sheet that is logged once.

#include <QtTest>

#include "IslandStage.h"
#include "board/AnimatedSprite.h"
#include "board/BoardVillage.h"
#include "board/fx/DustFx.h"
#include "engine/ResourceCache.h"
#include "foundation/settings/SettingsStore.h"
#include "state/MatchStateView.h"
#include "support/LogCapture.h"
#include "support/MemorySettings.h"

namespace {

// Health is a QVariant so that a test can pass a whole number, a real, a text or nothing. The
// castle's full health is 30, the scale on which the thresholds below are to be read.
QVariantMap castle(const QString& team, const QVariant& hp, bool destroyed = false) {
  QVariantMap c{{"lane", team == "blue" ? 0 : 10}, {"column", QVariant()}, {"team", team},
                {"structure_type", "castle"},      {"max_health", 30},     {"is_destroyed", destroyed}};
  // An invalid QVariant leaves the key out altogether, which is how a castle without a health
  // reading is made.
  if (hp.isValid()) c["current_health"] = hp;
  return c;
}

// Red stays at full health unless told otherwise, so that a test which lowers blue's health sees
// changes on one side alone. The territory key is absent, not empty, when no cells are given.
QVariantMap state(const QVariant& blue_hp, const QVariant& red_hp = 30, const QVariantMap& territory = {}) {
  QVariantMap s{
      {"structures", QVariantMap{{"blue_castle", castle("blue", blue_hp)}, {"red_castle", castle("red", red_hp)}}}};
  if (!territory.isEmpty()) s["territory"] = territory;
  return s;
}

// Asks the ruin rule about each piece directly, without a stage or any drawing. The ids come out
// in table order, so callers sort both sides before comparing; an empty side takes in both
// villages.
QStringList ruins_of(const QVariantMap& s, const QString& side = QString()) {
  QStringList out;
  for (const BoardVillage::Piece& p : BoardVillage::PIECES())
    if ((side.isEmpty() || p.side == side) && BoardVillage::is_ruined(p, MatchStateView(s))) out.append(p.id);
  return out;
}

const QStringList STARTS_RUINED_BLUE = {"blue_court_cottage", "blue_ruin_1a"};
const QStringList WAVE_ONE_BLUE = {"blue_court_house", "blue_village_1"};
const QStringList WAVE_TWO_BLUE = {"blue_court_house3", "blue_village_2", "blue_village_3",
                                   "blue_village_4",    "blue_house_2a",  "blue_house_2c"};

QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

}  // namespace

class TestIslandVillage : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase();
  void init() { _store->set_value("anim_speed", 1.0); }
  void cleanupTestCase() { delete _store; }

  void the_table();
  void ruin_rule_by_castle_health_data();
  void ruin_rule_by_castle_health();
  void contested_cells_data();
  void contested_cells();
  void castle_health_readings_data();
  void castle_health_readings();
  void collapse_order_from_the_gate();
  void pieces_stand_on_their_base();
  void settle_collapses_nearest_first_under_dust();
  void half_speed_stretches_the_collapse();
  void a_piece_no_longer_ruined_stands_again_at_once();
  void settle_without_animation_shows_at_once();
  void the_monastery_ruin_is_drained();
  void a_missing_dust_sheet_logs_once_and_ruins_at_once();
};

// Opened before any stage is built and deleted in cleanupTestCase(), after the last test.
void TestIslandVillage::initTestCase() { _store = test_support::open_memory_settings(); }

void TestIslandVillage::the_table() {
  QCOMPARE(BoardVillage::PIECES().size(), 28);
  QSet<QString> ids;
  for (const BoardVillage::Piece& p : BoardVillage::PIECES()) {
    ids.insert(p.id);
    QVERIFY2(!ResourceCache::texture(p.intact).isNull(), qPrintable(p.intact));
    QVERIFY2(!ResourceCache::texture(p.ruin).isNull(), qPrintable(p.ruin));
  }
  // The set drops duplicates, so 28 here means that no two pieces share an id. Sprites and puffs
  // are looked up by these ids.
  QCOMPARE(ids.size(), 28);
  // Before any state only the pieces ruined from the start are ruins.
  QCOMPARE(sorted(ruins_of({})), sorted({"blue_court_cottage", "blue_ruin_1a", "red_court_cottage", "red_ruin_9a"}));
}

void TestIslandVillage::ruin_rule_by_castle_health_data() {
  QTest::addColumn<QVariantMap>("state");
  QTest::addColumn<QStringList>("blue_ruins");
  // The limits are strict, so each is tried on both sides: 15 leaves the first wave standing and
  // 14 fells it, 10 spares the second and 9 does not, 6 spares the last two pieces and 5 does not.
  QTest::newRow("15: no wave falls") << state(15) << STARTS_RUINED_BLUE;
  QTest::newRow("14: wave 1") << state(14) << STARTS_RUINED_BLUE + WAVE_ONE_BLUE;
  QTest::newRow("10: still wave 1 only") << state(10) << STARTS_RUINED_BLUE + WAVE_ONE_BLUE;
  QTest::newRow("9: waves 1 and 2") << state(9) << STARTS_RUINED_BLUE + WAVE_ONE_BLUE + WAVE_TWO_BLUE;
  QTest::newRow("6: the lighthouse and monastery stand")
      << state(6) << STARTS_RUINED_BLUE + WAVE_ONE_BLUE + WAVE_TWO_BLUE;
  QTest::newRow("5: they fall too") << state(5)
                                    << STARTS_RUINED_BLUE + WAVE_ONE_BLUE + WAVE_TWO_BLUE +
                                           QStringList{"blue_court_lighthouse", "blue_court_monastery"};
  // The flag outweighs the health beside it: 12 alone would fell just the first wave. The
  // structure is filed under "c", so the castle is found by what its record says and not by its
  // key.
  QTest::newRow("a destroyed castle counts as 0")
      << QVariantMap{{"structures", QVariantMap{{"c", castle("blue", 12, true)}}}}
      << STARTS_RUINED_BLUE + WAVE_ONE_BLUE + WAVE_TWO_BLUE +
             QStringList{"blue_court_lighthouse", "blue_court_monastery"};
  // No reading is not the same as 0: the village keeps standing, where a health of 0 would fell
  // everything that depends on it.
  QTest::newRow("a castle without health: only the start ruins") << state(QVariant()) << STARTS_RUINED_BLUE;
  QTest::newRow("no castle at all") << QVariantMap{{"structures", QVariantMap()}} << STARTS_RUINED_BLUE;
}

void TestIslandVillage::ruin_rule_by_castle_health() {
  QFETCH(QVariantMap, state);
  QFETCH(QStringList, blue_ruins);
  QCOMPARE(sorted(ruins_of(state, "blue")), sorted(blue_ruins));
  // Red's castle at full health: only its own start ruins.
  if (state.value("structures").toMap().contains("red_castle"))
    QCOMPARE(sorted(ruins_of(state, "red")), sorted({"red_court_cottage", "red_ruin_9a"}));
}

void TestIslandVillage::contested_cells_data() {
  QTest::addColumn<QVariantMap>("territory");
  QTest::addColumn<QStringList>("extra");
  // Both castles are at full health in this table, so any ruin beyond the four that start that way
  // comes from the contested cell.
  QTest::newRow("2_B contested") << QVariantMap{{"2_B", "contested"}}
                                 << QStringList{"blue_village_3", "blue_village_4"};
  QTest::newRow("1_B is no tower tile") << QVariantMap{{"1_B", "contested"}} << QStringList{};
  QTest::newRow("4_A and 8_C") << QVariantMap{{"4_A", "contested"}, {"8_C", "contested"}}
                               << QStringList{"blue_house_4a", "red_house_8c"};
  QTest::newRow("held by a side is no contest") << QVariantMap{{"2_B", "red"}} << QStringList{};
}

void TestIslandVillage::contested_cells() {
  QFETCH(QVariantMap, territory);
  QFETCH(QStringList, extra);
  const QStringList base = {"blue_court_cottage", "blue_ruin_1a", "red_court_cottage", "red_ruin_9a"};
  QCOMPARE(sorted(ruins_of(state(30, 30, territory))), sorted(base + extra));
}

void TestIslandVillage::castle_health_readings_data() {
  QTest::addColumn<QVariantMap>("state");
  QTest::addColumn<int>("health");
  QTest::newRow("whole health") << state(17) << 17;
  // Cut, not rounded: 8.9 gives 8 where rounding would give 9. -1 stands for no reading, which
  // keeps it apart from 0, a real reading of a fallen castle.
  QTest::newRow("a real is cut") << state(8.9) << 8;
  QTest::newRow("none given") << state(QVariant()) << -1;
  QTest::newRow("health as text is none") << state("12") << -1;
  QTest::newRow("ruined at 0") << state(0) << 0;
  // A list where a map is expected reads as no castle.
  QTest::newRow("structures not a record") << QVariantMap{{"structures", QVariantList()}} << -1;
}

void TestIslandVillage::castle_health_readings() {
  QFETCH(QVariantMap, state);
  QFETCH(int, health);
  // The cast gives both sides the same type, which QCOMPARE requires.
  QCOMPARE(MatchStateView(state).castle_health("blue"), qint64(health));
}

void TestIslandVillage::collapse_order_from_the_gate() {
  // Blue's castle from 20 down to 8 in one state.
  IslandStage stage;
  stage.village->_paint_village(MatchStateView(state(20)));
  // Going from 20 to 8 passes the limits of both waves at once, so eight pieces are due to fall in
  // a single settle.
  stage.village->_paint_village(MatchStateView(state(8)));
  stage.village->settle_village(true);
  // Distance from the gate decides the order and the wave does not. From (96, 368) the second-wave
  // blue_court_house3 at (40, 520) is about 162 px away and the first-wave blue_village_1 at (250,
  // 238) about 202, so the former goes first.
  QCOMPARE(stage.village->village_puffed_ids(),
           QStringList({"blue_court_house3", "blue_village_1", "blue_village_2", "blue_village_3", "blue_court_house",
                        "blue_village_4", "blue_house_2a", "blue_house_2c"}));
  QCOMPARE(BoardVillage::gate("blue"), QPointF(96, 368));
  // The gates mirror each other across a board 1536 px wide: 1536 - 96 = 1440.
  QCOMPARE(BoardVillage::gate("red"), QPointF(1440, 368));
}

void TestIslandVillage::pieces_stand_on_their_base() {
  IslandStage stage;
  const QList<Control*> sprites = stage.village_layer->child_controls();
  QCOMPARE(sprites.size(), 28);
  // Lower pieces draw over the ones above them.
  double last = -1;
  for (Control* c : sprites) {
    const double y = BoardVillage::base(*BoardVillage::piece(c->objectName())).y();
    // Equal heights are allowed; a child that comes later must just not stand higher up. The order
    // of the children is what decides which piece overlaps which.
    QVERIFY(y >= last);
    last = y;
    QCOMPARE(c->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
  }
  // A house stands centred on its base; the large house at 0.4 with 20 px (×0.4) below it.
  auto* house = stage.village_layer->find_as<TextureRect>("blue_village_1");
  QCOMPARE(BoardVillage::base(*BoardVillage::piece("blue_village_1")), QPointF(250, 238));
  QCOMPARE(house->rect_in_parent(), QRectF(250 - 32, 238 - 80, 64, 80));
  auto* big = stage.village_layer->find_as<TextureRect>("blue_court_house3");
  QCOMPARE(big->size_value(), QSizeF(96, 104));
  // Of the 104 px of height, 8 hang below the base, so 96 stand above it and the top is at 520 -
  // 96 = 424. The picture is centred on x = 40, which puts its left side at -8.
  QCOMPARE(big->position(), QPointF(40 - 48, 520 - (104 - 8)));
  // Drawn below its size, it is reduced once, smoothly, to exactly that size.
  QCOMPARE(big->texture().size(), QSize(96, 104));
  // Its ruin is the ordinary ruin picture at full size, on the base.
  stage.village->_paint_village(MatchStateView(state(5)));
  stage.village->settle_village(false);
  const QSize ruin = ResourceCache::texture(BoardVillage::piece("blue_court_house3")->ruin).size();
  QCOMPARE(big->size_value(), QSizeF(ruin));
  // The ruin picture has no margin below it, so its bottom edge lies on the base itself, unlike
  // the standing house's.
  QCOMPARE(big->rect_in_parent().bottom(), 520.0);
}

void TestIslandVillage::settle_collapses_nearest_first_under_dust() {
  IslandStage stage;
  stage.village->_paint_village(MatchStateView(state(20)));
  stage.village->_paint_village(MatchStateView(state(12)));  // wave 1: blue_village_1 then blue_court_house
  // village_states() is what the state asks for and village_shown() what is on screen. Painting
  // changes the first at once, but a new ruin waits for settle_village() before it is shown.
  QCOMPARE(stage.village->village_states().value("blue_village_1").toString(), QString("ruin"));
  QCOMPARE(stage.village->village_shown().value("blue_village_1").toString(), QString("intact"));
  const qint64 t0 = stage.ui.clock().now_ms();
  stage.village->settle_village(true);
  QCOMPARE(stage.village->village_fall_start(), 0.37);
  // Moves the clock to ms after t0 in steps of at most 5 ms, the last one shortened so that it
  // stops exactly there. It can't go back, so the calls below must come in rising order.
  auto at = [&](qint64 ms) {
    while (stage.ui.clock().now_ms() < t0 + ms)
      stage.ui.frame(std::min<qint64>(5, t0 + ms - stage.ui.clock().now_ms()));
  };
  // 365 and 375 lie on either side of the 370 ms at which the first puff is due.
  at(365);
  QVERIFY(!stage.village_layer->find("Puff_blue_village_1"));
  at(375);
  auto* puff = stage.village_layer->find_as<AnimatedSprite>("Puff_blue_village_1");
  QVERIFY(puff);
  QCOMPARE(puff->scale_xy(), QPointF(1.25, 1.25));
  QCOMPARE(puff->playing_fps(), 30.0);
  // The house is 80 px high on a base at 238, so its top is at 158, and the puff sits 0.6 of the
  // way down, at 206.
  QCOMPARE(puff->position(), QPointF(250, 158 + 0.6 * 80));
  // The ruin shows at frame floor(8 × 0.35) = 2 of the first sheet, 2/30 s in.
  QCOMPARE(stage.village->village_shown().value("blue_village_1").toString(), QString("intact"));
  // Two frames at 30 per second take about 67 ms, so 70 ms after the puff began the picture has
  // been swapped, hidden behind the dust.
  at(370 + 70);
  QCOMPARE(stage.village->village_shown().value("blue_village_1").toString(), QString("ruin"));
  // The second piece puffs 0.12 s after the first, from the other sheet.
  at(485);
  QVERIFY(!stage.village_layer->find("Puff_blue_court_house"));
  at(495);
  auto* second = stage.village_layer->find_as<AnimatedSprite>("Puff_blue_court_house");
  QVERIFY(second);
  QCOMPARE(second->frame_count(), DustFx::frame_count(1));
  // The line above identifies the sheet by its number of frames, which proves something only if
  // the two sheets differ in it.
  QVERIFY(DustFx::frame_count(1) != DustFx::frame_count(0));
  // Puffs free themselves when they end.
  at(1000);
  QVERIFY(!stage.village_layer->find("Puff_blue_village_1"));
  QVERIFY(!stage.village_layer->find("Puff_blue_court_house"));
  QCOMPARE(stage.village->village_shown().value("blue_court_house").toString(), QString("ruin"));
  // Back to the 28 pieces: no puff is left behind as a child of the layer.
  QCOMPARE(stage.village_layer->child_controls().size(), 28);
}

void TestIslandVillage::half_speed_stretches_the_collapse() {
  // Set before the stage is built. At 0.5 the times double and the frame rate halves: the first
  // puff comes at 370 / 0.5 = 740 ms, the second 240 ms later at 980, and both play at 15 frames
  // per second.
  _store->set_value("anim_speed", 0.5);
  IslandStage stage;
  stage.village->_paint_village(MatchStateView(state(20)));
  stage.village->_paint_village(MatchStateView(state(12)));
  const qint64 t0 = stage.ui.clock().now_ms();
  stage.village->settle_village(true);
  while (stage.ui.clock().now_ms() < t0 + 735) stage.ui.frame(5);
  QVERIFY(!stage.village_layer->find("Puff_blue_village_1"));
  while (stage.ui.clock().now_ms() < t0 + 745) stage.ui.frame(5);
  auto* puff = stage.village_layer->find_as<AnimatedSprite>("Puff_blue_village_1");
  QVERIFY(puff);
  QCOMPARE(puff->playing_fps(), 15.0);
  while (stage.ui.clock().now_ms() < t0 + 975) stage.ui.frame(5);
  QVERIFY(!stage.village_layer->find("Puff_blue_court_house"));
  while (stage.ui.clock().now_ms() < t0 + 985) stage.ui.frame(5);
  QVERIFY(stage.village_layer->find("Puff_blue_court_house"));
}

void TestIslandVillage::a_piece_no_longer_ruined_stands_again_at_once() {
  IslandStage stage;
  const QVariantMap contested{{"2_B", "contested"}};
  stage.village->_paint_village(MatchStateView(state(30, 30, contested)));
  stage.village->settle_village(false);
  QCOMPARE(stage.village->village_shown().value("blue_village_3").toString(), QString("ruin"));
  // The health of 10 is chosen with care: it fells the first wave but spares the second, to which
  // blue_village_3 and blue_village_4 belong, so once the cell is held again nothing keeps them
  // ruined. They stand again on painting, before any settle.
  stage.village->_paint_village(MatchStateView(state(10, 30, {{"2_B", "blue"}})));
  QCOMPARE(stage.village->village_shown().value("blue_village_3").toString(), QString("intact"));
  QCOMPARE(stage.village->village_shown().value("blue_village_4").toString(), QString("intact"));
  stage.village->settle_village(true);
  // At 10 the first wave falls, but the two pieces of 2_B stand without a puff.
  QCOMPARE(stage.village->village_puffed_ids(), QStringList({"blue_village_1", "blue_court_house"}));
  // Shows the first wave's ruins at once, so nothing is waiting to fall when the next case begins.
  stage.village->settle_village(false);
  // A piece that turned and turned back before the settle never puffs.
  stage.village->_paint_village(MatchStateView(state(10, 30, contested)));
  stage.village->_paint_village(MatchStateView(state(10, 30)));
  stage.village->settle_village(true);
  // The list describes the latest settle alone, and this one found no piece whose shown picture
  // differed from its state.
  QVERIFY(stage.village->village_puffed_ids().isEmpty());
  // And a puff due after the piece stood again does nothing.
  stage.village->_paint_village(MatchStateView(state(10, 30, contested)));
  stage.village->settle_village(true);
  stage.village->_paint_village(MatchStateView(state(10, 30)));
  // 60 × 10 = 600 ms, well past the 370 ms at which the first puff was due. A due puff must
  // therefore look at the piece's present state and not rely on what held when it was scheduled.
  stage.ui.frames(60, 10);
  QVERIFY(!stage.village_layer->find("Puff_blue_village_3"));
  QCOMPARE(stage.village->village_shown().value("blue_village_3").toString(), QString("intact"));
}

void TestIslandVillage::settle_without_animation_shows_at_once() {
  IslandStage stage;
  stage.village->_paint_village(MatchStateView(state(20)));
  stage.village->_paint_village(MatchStateView(state(3)));
  stage.village->settle_village(true);
  // The animated settle has just scheduled the falls. This one overtakes them, showing every ruin
  // and emptying the list of puffs.
  stage.village->settle_village(false);
  for (const QString& id : WAVE_ONE_BLUE + WAVE_TWO_BLUE + QStringList{"blue_court_monastery"})
    QCOMPARE(stage.village->village_shown().value(id).toString(), QString("ruin"));
  QVERIFY(stage.village->village_puffed_ids().isEmpty());
  // The puffs that were still due find their pieces fallen and do nothing.
  stage.ui.frames(200, 10);
  for (Control* c : stage.village_layer->child_controls()) QVERIFY(!c->objectName().startsWith("Puff_"));
}

void TestIslandVillage::the_monastery_ruin_is_drained() {
  IslandStage stage;
  auto* monastery = stage.village_layer->find_as<TextureRect>("blue_court_monastery");
  const QSizeF standing = monastery->size_value();
  QCOMPARE(standing, QSizeF(108, 120));
  QCOMPARE(monastery->self_modulate(), QColor(Qt::white));
  // Taken while the piece stands, because the texture is replaced when it is ruined and the two
  // pictures are compared below.
  const QImage intact = monastery->texture().toImage();
  stage.village->_paint_village(MatchStateView(state(4)));
  stage.village->settle_village(false);
  QCOMPARE(monastery->size_value(), standing);  // the same picture at the same 0.3
  // The tint is kept on the control, apart from the texture, so the colour measured below shows
  // the draining alone.
  QCOMPARE(monastery->self_modulate(), IslandVillage::MONASTERY_RUIN_TINT);
  QVERIFY(monastery->property("drained").toBool());
  // Drawn through the desaturating material: far less colour than before.
  const QImage drained = monastery->texture().toImage();
  // Adds up the spread between the strongest and weakest channel on every third pixel each way.
  // Grey adds 0, while (200, 150, 100) adds 100. Pixels with an alpha of 200 or less are left out,
  // so the empty surround and soft edges don't count.
  auto colourfulness = [](const QImage& img) {
    double sum = 0;
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3) {
        const QColor c = img.pixelColor(x, y);
        if (c.alpha() > 200) sum += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
      }
    return sum;
  };
  QVERIFY(colourfulness(drained) < colourfulness(intact) * 0.3);
  // A health read back up makes it whole and untinted.
  stage.village->_paint_village(MatchStateView(state(30)));
  // Standing again needs no settle: painting alone removes the tint.
  QCOMPARE(monastery->self_modulate(), QColor(Qt::white));
}

void TestIslandVillage::a_missing_dust_sheet_logs_once_and_ruins_at_once() {
  LogCapture log;
  // The path is a static that can be replaced, and release() drops what was loaded so that the
  // next request reads the new path. The log capture must already exist, because the first failed
  // load is what writes the message.
  DustFx::dust_02 = ":/assets/tiny-swords/fx/Missing_Dust.png";
  DustFx::release();
  QCOMPARE(DustFx::frame_count(1), 0);
  QCOMPARE(DustFx::frame_count(0), 8);
  QVERIFY(DustFx::frame_texture(1, 3).isNull());
  // An index past the last of the 8 frames still gives a full frame, whereas the missing sheet
  // gives a null picture for any index asked of it here.
  QCOMPARE(DustFx::frame_texture(0, 99).size(), QSize(64, 64));
  IslandStage stage;
  stage.village->_paint_village(MatchStateView(state(20)));
  stage.village->_paint_village(MatchStateView(state(12)));
  const qint64 t0 = stage.ui.clock().now_ms();
  stage.village->settle_village(true);
  while (stage.ui.clock().now_ms() < t0 + 495) stage.ui.frame(5);
  // The second piece's sheet is empty: its ruin shows as its puff starts.
  QCOMPARE(stage.village->village_shown().value("blue_court_house").toString(), QString("ruin"));
  stage.ui.frames(50, 10);
  QVERIFY(!stage.village_layer->find("Puff_blue_court_house"));
  int logged = 0;
  for (const LogRecord& r : log.records)
    if (r.value("message").toString() == "Dust sheet missing: :/assets/tiny-swords/fx/Missing_Dust.png") {
      ++logged;
      QCOMPARE(r.value("logger").toString(), QString("board"));
      QCOMPARE(r.value("level").toString(), QString("error"));
      QCOMPARE(r.value("path").toString(), QString(":/assets/tiny-swords/fx/Missing_Dust.png"));
    }
  // The missing sheet was asked for several times, by the direct calls above and by the settle,
  // yet it may be reported just once.
  QCOMPARE(logged, 1);
  // Puts the real path back and drops the failed load, since both are static and would outlive
  // this test.
  DustFx::dust_02 = DustFx::DUST_02;
  DustFx::release();
}

QTEST_MAIN(TestIslandVillage)
#include "test_island_village.moc"
