// The board's art tables: which packaged picture and region a team and card
// type get, where figures stand, the bases, the shade of a face-down card, the
// catalogue's fallback art, and the castle and tower table with its feet,
// fire and blast points mirrored for red.

#include <QtTest>

#include "board/AtlasTexture.h"
#include "board/DuneholmeArt.h"
#include "board/TinySwordsPack.h"
#include "engine/ResourceCache.h"
#include "state/CardCatalog.h"

namespace {

// The rows build their expected paths from these Qt resource roots, so the root a row uses also
// states which picture set must answer: the pack's or the game's own.
const QString UNITS = QStringLiteral(":/assets/tiny-swords/units/");
const QString OWN = QStringLiteral(":/assets/duneholme/units/");
const QString PACK_AVATARS = QStringLiteral(":/assets/tiny-swords/avatars/");
const QString OWN_AVATARS = QStringLiteral(":/assets/duneholme/avatars/");
const QString STRUCTURES = QStringLiteral(":/assets/duneholme/structures/");

// Builds a structure's fields in place, so a row shows just the fields that matter to it. A field
// left out stays absent from the map instead of getting a default, and a key given twice keeps its
// last value.
QVariantMap record(std::initializer_list<std::pair<QString, QVariant>> fields) {
  QVariantMap m;
  for (const auto& [k, v] : fields) m.insert(k, v);
  return m;
}

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data; shadow_and_foam
// has no such partner and runs once. A row must stream its values in the order of the addColumn
// calls, and QFETCH must name the column with its exact type. A failing QCOMPARE or QVERIFY
// returns from the slot, so later checks are skipped for that row but the next rows still run.
class TestArtTables : public QObject {
  Q_OBJECT

private slots:
  void unit_figures_data();
  void unit_figures();
  void portraits_data();
  void portraits();
  void card_art_resolves_portrait_then_catalogue_data();
  void card_art_resolves_portrait_then_catalogue();
  void catalogue_pictures_load_data();
  void catalogue_pictures_load();
  void feet_and_scales_data();
  void feet_and_scales();
  void bases_data();
  void bases();
  void shade_choice_is_stable_data();
  void shade_choice_is_stable();
  void shadow_and_foam();

  void fire_slots_by_health_data();
  void fire_slots_by_health();
  void stage_pictures_feet_and_scales_data();
  void stage_pictures_feet_and_scales();
  void points_mirror_for_red_data();
  void points_mirror_for_red();
  void smouldering_data();
  void smouldering();
  void structure_art_for_panels_data();
  void structure_art_for_panels();
};

// ---- Unit and avatar art ----------------------------------------------------------

void TestArtTables::unit_figures_data() {
  QTest::addColumn<QString>("team");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("path");
  // The region is x, y, width and height inside the sheet at path. An empty path with an empty
  // QRect stands for a null texture.
  QTest::addColumn<QRect>("region");
  QTest::newRow("blue militia: the lancer sheet's region")
      << "blue"
      << "militia" << UNITS + "blue_lancer_idle.png" << QRect(85, 42, 128, 160);
  QTest::newRow("red knight: the warrior sheet") << "red"
                                                 << "knight" << UNITS + "red_warrior_idle.png" << QRect(48, 45, 96, 96);
  QTest::newRow("blue archer") << "blue"
                               << "archer" << UNITS + "blue_archer_idle.png" << QRect(48, 44, 96, 96);
  // Pack types and own types treat a foreign team differently. A green knight gets nothing, while
  // the green mage below falls back to blue's picture.
  QTest::newRow("pack type of another team: none") << "green"
                                                   << "knight"
                                                   << "" << QRect();
  // An own picture is not a sheet, so its region starts at 0, 0 and spans the whole image.
  QTest::newRow("dragon: the whole own picture") << "blue"
                                                 << "dragon" << OWN + "dragon_blue.png" << QRect(0, 0, 104, 100);
  QTest::newRow("red mage") << "red"
                            << "mage" << OWN + "mage_red.png" << QRect(0, 0, 59, 76);
  QTest::newRow("own type of another team: blue's") << "green"
                                                    << "mage" << OWN + "mage_blue.png" << QRect(0, 0, 59, 76);
  // A bluff has no figure to stand on the board, yet it does have a portrait, as the portrait rows
  // check.
  QTest::newRow("bluff has no figure") << "blue"
                                       << "bluff"
                                       << "" << QRect();
  QTest::newRow("face-down") << "red"
                             << ""
                             << "" << QRect();
  QTest::newRow("unknown type") << "blue"
                                << "wizard"
                                << "" << QRect();
}

// Checks the lookup in two steps: first which path and region were chosen, then that the packaged
// picture really loads and yields a cut of that size.
void TestArtTables::unit_figures() {
  QFETCH(QString, team);
  QFETCH(QString, type);
  QFETCH(QString, path);
  QFETCH(QRect, region);
  const AtlasTexture art = TinySwordsPack::unit_texture(team, type);
  QCOMPARE(art.is_null(), path.isEmpty());
  QCOMPARE(art.path(), path);
  QCOMPARE(art.region(), region);
  // A region reaching past the edge of its sheet or a picture missing from the resources could
  // show here, since the checks above compare only table values. The guard skips rows that expect
  // no art.
  if (!art.is_null()) QCOMPARE(art.pixmap().size(), region.size());
}

void TestArtTables::portraits_data() {
  QTest::addColumn<QString>("team");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("path");
  QTest::newRow("red knight: the pack's warrior") << "red"
                                                  << "knight" << PACK_AVATARS + "red_warrior.png";
  QTest::newRow("blue militia: the lancer") << "blue"
                                            << "militia" << PACK_AVATARS + "blue_lancer.png";
  // Here the null result matters beyond this test: card_art moves on to the catalogue for exactly
  // this pair, green and knight.
  QTest::newRow("pack type of another team: none") << "green"
                                                   << "knight"
                                                   << "";
  // The same fallback as for the figures: an own type takes blue's portrait when the team has none
  // of its own.
  QTest::newRow("own type of another team: blue's") << "green"
                                                    << "mage" << OWN_AVATARS + "mage_blue.png";
  QTest::newRow("bluff has its own portrait") << "blue"
                                              << "bluff" << OWN_AVATARS + "bluff_blue.png";
  QTest::newRow("red dragon") << "red"
                              << "dragon" << OWN_AVATARS + "dragon_red.png";
  QTest::newRow("unknown type") << "blue"
                                << "shade"
                                << "";
}

// Portraits from the pack and from the own set must share one region and one size, so a panel can
// swap one for the other without a change of layout.
void TestArtTables::portraits() {
  QFETCH(QString, team);
  QFETCH(QString, type);
  QFETCH(QString, path);
  const AtlasTexture art = TinySwordsPack::card_texture(team, type);
  QCOMPARE(art.path(), path);
  if (path.isEmpty()) {
    QVERIFY(art.is_null());
    return;
  }
  // The region comes from the constant but the size below is written out, so a changed
  // AVATAR_REGION fails the second check even though the first still agrees.
  QCOMPARE(art.region(), TinySwordsPack::AVATAR_REGION);
  QCOMPARE(art.pixmap().size(), QSize(201, 188));
}

void TestArtTables::card_art_resolves_portrait_then_catalogue_data() {
  QTest::addColumn<QString>("team");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("source");  // "portrait", a catalogue path, or "" for none
  QTest::newRow("a team's portrait first") << "red"
                                           << "archer"
                                           << "portrait";
  // The pack has no green portrait for a knight, so the search goes on to the catalogue, which has
  // a knight for no particular team.
  QTest::newRow("another team: the catalogue's knight") << "green"
                                                        << "knight"
                                                        << ":/assets/cards/knight.png";
  // The catalogue has a mage too, but the fallback to blue's portrait comes first, so the
  // catalogue picture is not reached.
  QTest::newRow("another team's mage: blue's portrait") << ""
                                                        << "mage"
                                                        << "portrait";
  QTest::newRow("unknown type: nothing") << "blue"
                                         << "wizard"
                                         << "";
  QTest::newRow("shade: nothing") << "blue"
                                  << "shade"
                                  << "";
}

// Tells the two sources apart by what comes back, because card_art returns a bare pixmap without a
// path.
void TestArtTables::card_art_resolves_portrait_then_catalogue() {
  QFETCH(QString, team);
  QFETCH(QString, type);
  QFETCH(QString, source);
  const QPixmap art = TinySwordsPack::card_art(team, type);
  if (source.isEmpty()) {
    QVERIFY(art.isNull());
  } else if (source == "portrait") {
    // The size is enough to recognise a portrait: it is 201 by 188, while the catalogue's pictures
    // are 256 by 256.
    QCOMPARE(art.size(), TinySwordsPack::AVATAR_REGION.size());
  } else {
    // QImage equality also compares the pixel format, and a pixmap may hold another format than
    // the decoded file. Both sides are brought to ARGB32 so that only the picture itself decides.
    QCOMPARE(art.toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(source).convertToFormat(QImage::Format_ARGB32));
  }
}

void TestArtTables::catalogue_pictures_load_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("structure");
  QTest::addColumn<bool>("listed");
  // These types must have a catalogue picture. The type doubles as row name and key, so a failure
  // names the missing entry.
  for (const char* type : {"knight", "archer", "mage", "militia", "bluff"})
    QTest::newRow(type) << type << false << true;
  // The dragon has no catalogue picture: only its portrait ever shows.
  QTest::newRow("dragon") << "dragon" << false << false;
  QTest::newRow("castle") << "castle" << true << true;
  QTest::newRow("tower") << "tower" << true << true;
  // A wall is in neither the structure catalogue nor the structure art table, and other tests here
  // rely on it as the unlisted type.
  QTest::newRow("wall") << "wall" << true << false;
}

void TestArtTables::catalogue_pictures_load() {
  QFETCH(QString, key);
  QFETCH(bool, structure);
  QFETCH(bool, listed);
  // The structure flag picks the table. value() gives an empty string for an absent key, which is
  // how an unlisted type shows up in the next check.
  const QString path = (structure ? CardCatalog::STRUCTURE_ART() : CardCatalog::CARD_ART()).value(key);
  QCOMPARE(!path.isEmpty(), listed);
  // catalog_art serves cards only, so structures skip it. For cards it must agree with the table:
  // a listed key loads a picture and an unlisted one gives a null pixmap.
  if (!structure) QCOMPARE(!TinySwordsPack::catalog_art(key).isNull(), listed);
  // Loading the file proves that the path in the table leads to a packaged picture, not merely
  // that an entry exists.
  if (listed) QCOMPARE(ResourceCache::image(path).size(), QSize(256, 256));
}

void TestArtTables::feet_and_scales_data() {
  QTest::addColumn<QString>("team");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("card_id");
  QTest::addColumn<QPointF>("region");
  // The foot is the point, in pixels of the cut region before scaling, where the figure touches
  // the ground.
  QTest::addColumn<QPointF>("foot");
  QTest::addColumn<double>("scale");
  // "c2" and "card-17" take shade 0, "c1" takes shade 1 (FNV-1a of the id, mod 2).
  QTest::newRow("militia: its foot whatever the region") << "red"
                                                         << "militia"
                                                         << "c1" << QPointF(10, 10) << QPointF(72, 151) << 0.75;
  // Knight and archer get the same region size but different feet, so the foot is looked up by
  // type and not worked out from the region.
  QTest::newRow("knight") << "blue"
                          << "knight"
                          << "c1" << QPointF(96, 96) << QPointF(50, 83) << 0.75;
  QTest::newRow("archer") << "red"
                          << "archer"
                          << "c1" << QPointF(96, 96) << QPointF(48, 85) << 0.75;
  // A shade's foot is worked out from the region: half its width and one pixel above its bottom.
  // For 28 by 42 that gives 14, 41, and for the other shade's 26 by 42 it gives 13, 41.
  QTest::newRow("face-down, shade 0") << "red"
                                      << ""
                                      << "c2" << QPointF(28, 42) << QPointF(14, 41) << 0.75;
  QTest::newRow("face-down, shade 1") << "red"
                                      << ""
                                      << "c1" << QPointF(26, 42) << QPointF(13, 41) << 0.75;
  // The named shade type shares the foot of a face-down card but is drawn at twice its scale, 1.5
  // against 0.75.
  QTest::newRow("shade type") << "blue"
                              << "shade"
                              << "card-17" << QPointF(28, 42) << QPointF(14, 41) << 1.5;
  // Without a figure there is no foot in the table, so the bottom centre is used: 40 / 2 = 20
  // across and the full 60 down.
  QTest::newRow("bluff: bottom centre of the region") << "blue"
                                                      << "bluff"
                                                      << "c1" << QPointF(40, 60) << QPointF(20, 60) << 0.75;
  QTest::newRow("blue dragon") << "blue"
                               << "dragon"
                               << "c1" << QPointF(104, 100) << QPointF(54, 98) << 1.0;
  // Red's dragon is the mirror of blue's in a picture 104 wide: 104 - 54 = 50.
  QTest::newRow("red dragon stands on its own foot") << "red"
                                                     << "dragon"
                                                     << "c1" << QPointF(104, 100) << QPointF(50, 98) << 1.0;
  // The foot has to follow the same fallback as the picture. Red's foot under blue's dragon would
  // shift the figure by 4 pixels.
  QTest::newRow("another team's dragon: blue's foot") << "green"
                                                      << "dragon"
                                                      << "c1" << QPointF(104, 100) << QPointF(54, 98) << 1.0;
  // Half of 59 is 29.5, so feet are kept as QPointF; whole pixels would lose the half.
  QTest::newRow("mage") << "red"
                        << "mage"
                        << "c1" << QPointF(59, 76) << QPointF(29.5, 74) << 1.0;
}

void TestArtTables::feet_and_scales() {
  QFETCH(QString, team);
  QFETCH(QString, type);
  QFETCH(QString, card_id);
  QFETCH(QPointF, region);
  QFETCH(QPointF, foot);
  QFETCH(double, scale);
  // Card id and region are passed for every type, but the militia row shows that a listed foot
  // ignores the region: 72, 151 lies far outside the 10 by 10 it is given.
  QCOMPARE(TinySwordsPack::foot_point(team, type, card_id, region), foot);
  QCOMPARE(TinySwordsPack::sprite_scale(type), scale);
}

void TestArtTables::bases_data() {
  QTest::addColumn<QString>("team");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("path");
  // The top is where a figure stands on its base, and in these rows it is the centre of the
  // picture: 60 by 24 gives 30, 12 and 40 by 16 gives 20, 8.
  QTest::addColumn<QPointF>("top");
  QTest::addColumn<QSize>("size");
  QTest::newRow("dragon: the large base")
      << "blue"
      << "dragon" << OWN + "base_blue_large.png" << QPointF(30, 12) << QSize(60, 24);
  QTest::newRow("no type: the small base") << "blue"
                                           << "" << OWN + "base_blue.png" << QPointF(20, 8) << QSize(40, 16);
  QTest::newRow("red knight") << "red"
                              << "knight" << OWN + "base_red.png" << QPointF(20, 8) << QSize(40, 16);
  QTest::newRow("red dragon") << "red"
                              << "dragon" << OWN + "base_red_large.png" << QPointF(30, 12) << QSize(60, 24);
  // Unlike the own figures, a base does not fall back to blue, so a green mage would have a figure
  // but no base.
  QTest::newRow("another team: none") << "green"
                                      << "knight"
                                      << "" << QPointF(0, 0) << QSize();
  QTest::newRow("no team: none") << ""
                                 << "dragon"
                                 << "" << QPointF(0, 0) << QSize();
}

void TestArtTables::bases() {
  QFETCH(QString, team);
  QFETCH(QString, type);
  QFETCH(QString, path);
  QFETCH(QPointF, top);
  QFETCH(QSize, size);
  const AtlasTexture base = TinySwordsPack::base_texture(team, type);
  QCOMPARE(base.path(), path);
  // base_top is called on a null base as well and must then give 0, 0. The size is compared only
  // where a picture is expected.
  QCOMPARE(TinySwordsPack::base_top(base), top);
  if (!path.isEmpty()) QCOMPARE(base.size(), size);
}

void TestArtTables::shade_choice_is_stable_data() {
  QTest::addColumn<QString>("card_id");
  QTest::addColumn<int>("shade");
  // Fixed values: FNV-1a of the id's UTF-8 text, mod 2. A process-seeded hash
  // would change them from run to run and between the two players.
  QTest::newRow("c1") << "c1" << 1;
  QTest::newRow("c2") << "c2" << 0;
  QTest::newRow("c3") << "c3" << 1;
  // Five of the seven codes are odd (c, a, the hyphen, 1 and 7), so the parity flips five times
  // from odd and ends at 0.
  QTest::newRow("card-17") << "card-17" << 0;
  QTest::newRow("empty id") << "" << 1;
}

void TestArtTables::shade_choice_is_stable() {
  QFETCH(QString, card_id);
  QFETCH(int, shade);
  QCOMPARE(TinySwordsPack::shade_index(card_id), shade);
  const AtlasTexture art = TinySwordsPack::shade_texture(card_id);
  // The index also selects the picture, so the order of SHADES is part of the rule: swapping the
  // entries would change the look of existing cards though shade_index stayed the same.
  QCOMPARE(art.path(), TinySwordsPack::SHADES[shade]);
  QCOMPARE(art.size(), shade == 0 ? QSize(28, 42) : QSize(26, 42));
}

void TestArtTables::shadow_and_foam() {
  const AtlasTexture shadow = TinySwordsPack::shadow_texture();
  QCOMPARE(shadow.path(), TinySwordsPack::SHADOW);
  QCOMPARE(shadow.region(), QRect(52, 52, 88, 88));
  const SpriteFrames foam = TinySwordsPack::water_foam_frames();
  QCOMPARE(foam.animation_names(), QStringList{"loop"});
  // Sixteen frames at 8 per second make one turn of the foam last two seconds.
  QCOMPARE(foam.frame_count("loop"), 16);
  QCOMPARE(foam.fps("loop"), 8.0);
  QVERIFY(foam.loops("loop"));
  const QImage sheet = ResourceCache::image(TinySwordsPack::WATER_FOAM).convertToFormat(QImage::Format_ARGB32);
  for (int i = 0; i < 16; ++i) {
    // The frames lie side by side in one row, each 192 square, so frame 3 starts at x = 576.
    QCOMPARE(foam.frame_region("loop", i), QRect(i * 192, 0, 192, 192));
    // Both through a pixmap, which keeps its pixels premultiplied.
    QCOMPARE(foam.frame("loop", i).toImage(), QPixmap::fromImage(sheet.copy(i * 192, 0, 192, 192)).toImage());
  }
}

// ---- Structure art -----------------------------------------------------------------

void TestArtTables::fire_slots_by_health_data() {
  QTest::addColumn<QVariantMap>("structure");
  QTest::addColumn<QStringList>("fires");
  // Takes QVariants instead of ints so that a row can pass a null health.
  auto castle = [](const QVariant& current, const QVariant& maximum) {
    return record({{"structure_type", "castle"}, {"current_health", current}, {"max_health", maximum}});
  };
  // Fire starts strictly below two thirds of the maximum. 20 of 30 is exactly two thirds and stays
  // dark; 19 lights the top.
  QTest::newRow("castle 20/30: none") << castle(20, 30) << QStringList{};
  QTest::newRow("castle 19/30: top") << castle(19, 30) << QStringList{"top"};
  // The second fire needs less than one third. 10 of 30 is exactly one third and keeps a single
  // fire; 9 lights both, with "top" listed first.
  QTest::newRow("castle 10/30: top") << castle(10, 30) << QStringList{"top"};
  QTest::newRow("castle 9/30: both") << castle(9, 30) << QStringList{"top", "low"};
  // The limits are checked again with a maximum of 9, so that a rule tied to a maximum of 30 would
  // fail.
  QTest::newRow("6/9 exactly two thirds: none") << castle(6, 9) << QStringList{};
  QTest::newRow("3/9 exactly one third: top") << castle(3, 9) << QStringList{"top"};
  QTest::newRow("2/9: both") << castle(2, 9) << QStringList{"top", "low"};
  // No share of health can be formed with a maximum of 0, so no fire is expected even though the
  // current health is 0 too.
  QTest::newRow("maximum 0") << castle(0, 0) << QStringList{};
  // A null health means unknown and must not be read as 0, which would be under one third and
  // light both fires.
  QTest::newRow("current null") << castle(QVariant(), 30) << QStringList{};
  // 3 of 30 would light both fires, so this row shows that is_destroyed is decisive and not the
  // health.
  QTest::newRow("ruined, whatever the health")
      << record({{"structure_type", "castle"}, {"current_health", 3}, {"max_health", 30}, {"is_destroyed", true}})
      << QStringList{};
  QTest::newRow("unlisted type") << record({{"structure_type", "wall"}, {"current_health", 1}, {"max_health", 30}})
                                 << QStringList{};
}

void TestArtTables::fire_slots_by_health() {
  QFETCH(QVariantMap, structure);
  QFETCH(QStringList, fires);
  QCOMPARE(DuneholmeArt::fire_slots(StructureView(structure)), fires);
}

void TestArtTables::stage_pictures_feet_and_scales_data() {
  QTest::addColumn<QString>("team");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("stage");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QPointF>("foot");
  QTest::addColumn<double>("scale");
  QTest::newRow("blue castle") << "blue"
                               << "castle"
                               << "standing" << STRUCTURES + "castle_blue.png" << QSize(225, 144)
                               << QPointF(112.5, 138.5) << 1.0;
  // The ruin is drawn 180 wide and scaled by 1.25, which gives 225, the width of the standing
  // castle. Its foot stays in unscaled pixels: 90 is half of 180.
  QTest::newRow("red castle ruin") << "red"
                                   << "castle"
                                   << "ruin" << STRUCTURES + "castle_red_ruin.png" << QSize(180, 108)
                                   << QPointF(90, 105) << 1.25;
  // The two ruins differ in height, 120 against 108, so each team needs its own foot. Both lie 3
  // pixels above the bottom edge.
  QTest::newRow("blue castle ruin") << "blue"
                                    << "castle"
                                    << "ruin" << STRUCTURES + "castle_blue_ruin.png" << QSize(180, 120)
                                    << QPointF(90, 117) << 1.25;
  // A castle has no picture for this stage, but foot and scale still give usable standing values
  // instead of zeros.
  QTest::newRow("no broken castle: the standing foot") << "blue"
                                                       << "castle"
                                                       << "broken"
                                                       << "" << QSize() << QPointF(112.5, 138.5) << 1.0;
  QTest::newRow("blue broken tower") << "blue"
                                     << "tower"
                                     << "broken" << STRUCTURES + "tower_blue_broken.png" << QSize(112, 140)
                                     << QPointF(56, 136) << 1.0;
  // A tower's ruin keeps scale 1.0; of the rows here only the castle's ruins are enlarged.
  QTest::newRow("red tower ruin") << "red"
                                  << "tower"
                                  << "ruin" << STRUCTURES + "tower_red_ruin.png" << QSize(112, 140) << QPointF(56, 136)
                                  << 1.0;
  QTest::newRow("red tower") << "red"
                             << "tower"
                             << "standing" << STRUCTURES + "tower_red.png" << QSize(88, 132) << QPointF(44, 129) << 1.0;
  QTest::newRow("another team: none") << "green"
                                      << "tower"
                                      << "standing"
                                      << "" << QSize() << QPointF(0, 0) << 1.0;
}

void TestArtTables::stage_pictures_feet_and_scales() {
  QFETCH(QString, team);
  QFETCH(QString, type);
  QFETCH(QString, stage);
  QFETCH(QString, path);
  QFETCH(QSize, size);
  QFETCH(QPointF, foot);
  QFETCH(double, scale);
  const AtlasTexture art = DuneholmeArt::stage_texture(team, type, stage);
  QCOMPARE(art.path(), path);
  if (!path.isEmpty()) QCOMPARE(art.size(), size);
  // Foot and scale are compared for rows without a picture too, because their fallbacks are part
  // of what is being tested. The scale does not depend on the team.
  QCOMPARE(DuneholmeArt::stage_foot(team, type, stage), foot);
  QCOMPARE(DuneholmeArt::structure_scale(type, stage), scale);
}

void TestArtTables::points_mirror_for_red_data() {
  QTest::addColumn<QString>("team");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QPointF>("top");
  QTest::addColumn<QPointF>("low");
  // Only the first point of the blast chain is given; the length of the chain is checked
  // separately.
  QTest::addColumn<QPointF>("first_blast");
  QTest::addColumn<QPointF>("ember");
  // Red's points are blue's mirrored across red's standing picture (a tower 88
  // wide, a castle 225); the ember points are kept as given for each team.
  QTest::newRow("blue tower") << "blue"
                              << "tower" << QPointF(40, 48) << QPointF(20, 110) << QPointF(40, 48) << QPointF(74, 76);
  QTest::newRow("red tower") << "red"
                             << "tower" << QPointF(88 - 40, 48) << QPointF(88 - 20, 110) << QPointF(88 - 40, 48)
                             << QPointF(74, 76);
  QTest::newRow("blue castle") << "blue"
                               << "castle" << QPointF(78, 62) << QPointF(160, 128) << QPointF(112, 44)
                               << QPointF(66, 52);
  // Mirroring changes x alone: the top fire goes from 78 to 225 - 78 = 147 and keeps y = 62. The
  // ember is 70, not 225 - 66 = 159, so it must not be mirrored with the others.
  QTest::newRow("red castle") << "red"
                              << "castle" << QPointF(225 - 78, 62) << QPointF(225 - 160, 128) << QPointF(225 - 112, 44)
                              << QPointF(70, 48);
  QTest::newRow("unlisted type") << "blue"
                                 << "wall" << QPointF(0, 0) << QPointF(0, 0) << QPointF() << QPointF(0, 0);
}

void TestArtTables::points_mirror_for_red() {
  QFETCH(QString, team);
  QFETCH(QString, type);
  QFETCH(QPointF, top);
  QFETCH(QPointF, low);
  QFETCH(QPointF, first_blast);
  QFETCH(QPointF, ember);
  QCOMPARE(DuneholmeArt::fire_point(team, type, "top"), top);
  QCOMPARE(DuneholmeArt::fire_point(team, type, "low"), low);
  const QList<QPointF> chain = DuneholmeArt::chain_points(team, type);
  // value(0) gives a default point when the chain is empty, so the unlisted type can be compared
  // without indexing past the end.
  QCOMPARE(chain.value(0), first_blast);
  // A null first blast marks a type without a chain. A listed type must have exactly four points.
  QCOMPARE(chain.size(), first_blast.isNull() ? 0 : 4);
  QCOMPARE(DuneholmeArt::ruin_fire_point(team, type), ember);
}

void TestArtTables::smouldering_data() {
  QTest::addColumn<int>("fell");
  QTest::addColumn<int>("round");
  QTest::addColumn<bool>("smoulders");
  // A ruin smoulders for three rounds, counting the one it fell in: with a fall in round 4 those
  // are 4, 5 and 6, and round 7 is the first without smoke.
  QTest::newRow("the round it fell") << 4 << 4 << true;
  QTest::newRow("one round later") << 4 << 5 << true;
  QTest::newRow("two rounds later") << 4 << 6 << true;
  QTest::newRow("three rounds later") << 4 << 7 << false;
  // The -1 has to be treated as a special case. Plain subtraction would give 0 - (-1) = 1, which
  // lies inside the window and would make an untouched structure smoulder.
  QTest::newRow("no fall recorded") << -1 << 0 << false;
}

void TestArtTables::smouldering() {
  QFETCH(int, fell);
  QFETCH(int, round);
  QFETCH(bool, smoulders);
  QCOMPARE(DuneholmeArt::smoulders(fell, round), smoulders);
}

void TestArtTables::structure_art_for_panels_data() {
  QTest::addColumn<QVariantMap>("structure");
  QTest::addColumn<QString>("path");
  // With no team there is no castle or tower picture of the own set to choose, so the panel shows
  // the catalogue's neutral one.
  QTest::newRow("a tower without a team: the catalogue's tower")
      << record({{"structure_type", "tower"}}) << ":/assets/structures/tower.jpg";
  // The health is given without a maximum, and the standing picture is expected.
  QTest::newRow("red tower") << record({{"structure_type", "tower"}, {"team", "red"}, {"current_health", 4}})
                             << STRUCTURES + "tower_red.png";
  // The destroyed flag alone selects the ruin; the record carries no health at all.
  QTest::newRow("a destroyed blue castle: its ruin")
      << record({{"structure_type", "castle"}, {"team", "blue"}, {"is_destroyed", true}})
      << STRUCTURES + "castle_blue_ruin.png";
  QTest::newRow("unknown kind: none") << record({{"structure_type", "wall"}, {"team", "blue"}}) << "";
}

void TestArtTables::structure_art_for_panels() {
  QFETCH(QVariantMap, structure);
  QFETCH(QString, path);
  const AtlasTexture art = DuneholmeArt::structure_art(StructureView(structure));
  QCOMPARE(art.path(), path);
  QCOMPARE(art.is_null(), path.isEmpty());
  // Matching the path is not enough for a panel: the picture behind it must load, including the
  // catalogue's jpg.
  if (!path.isEmpty()) QVERIFY(!art.pixmap().isNull());
}

// Supplies main() with the application object that QPixmap needs. The moc file is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestArtTables)
#include "test_art_tables.moc"
