/*
 * Checks the hover layer in two ways: directly, by asking its static functions to describe
 * subjects of one fixed sample match, and live, by driving it with a faked pointer and a manual
 * clock. The live tests put fake cells and pieces under the layer, set the pointer, refresh once
 * to start the delays, then advance the clock and refresh again. A small chip names the cell and a
 * larger card describes the unit or structure, each after its own wait. The delay comes from a
 * settings store shared by the tests, which is set back before every one of them.
 */
#include <QtTest>

#include "HoverFakes.h"
#include "PanelHost.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/HoverCard.h"
#include "support/MemorySettings.h"

namespace {

// The separator between the parts of a line, such as team, cell and notes.
const QString DOT = QStringLiteral(" \u00b7 ");

// A healthy default that the sample state then bends case by case. Type and column are variants
// because both may be null: a null type is a face-down unit.
QVariantMap unit(const QString& id, const QString& team, const QVariant& type, int lane, const QVariant& column) {
  return {{"id", id},
          {"team", team},
          {"card_type", type},
          {"lane", lane},
          {"column", column},
          {"current_health", 3},
          {"max_health", 5},
          {"can_act", true},
          {"stats", QVariantMap{{"attack", 5}, {"defense", 5}, {"movement", 2}, {"range", 1}}}};
}

// A castle has 30 health at most and other structures 10, so the default of 10 is a full tower but
// a damaged castle.
QVariantMap structure(const QString& team, const QString& type, int lane, const QVariant& column, int hp = 10) {
  return {{"team", team},          {"structure_type", type},       {"lane", lane},
          {"column", column},      {"current_health", hp},         {"max_health", type == "castle" ? 30 : 10},
          {"is_destroyed", false}, {"shielded_by", QVariantList()}};
}

// One match holding every special case at once. The ids are what the rows below look up, and b1,
// r2 and b3 share the cell 7B, so a change to one entry can affect several tests.
QVariantMap sample_state() {
  QVariantMap knight = unit("b1", "blue", "knight", 7, "B");
  // No action left: this is the unit that counts as spent.
  knight["can_act"] = false;
  QVariantMap defender = unit("r2", "red", "archer", 7, "B");
  defender["defensive_stance"] = true;
  // Names the militia b3 of this state, which the text must turn into "engaged by Blue Militia".
  defender["engaged_by"] = "b3";
  QVariantMap militia = unit("b3", "blue", "militia", 7, "B");
  QVariantMap watcher = unit("r4", "red", "mage", 6, "A");
  watcher["watching"] = true;
  QVariantMap fired = unit("r5", "red", "mage", 6, "C");
  fired["has_watched"] = true;
  // Team, health and stats are still filled in here, so the test shows that a missing type alone
  // is enough to keep them all off the card.
  QVariantMap hidden = unit("r6", "red", QVariant(), 5, "A");
  QVariantMap bare = unit("b7", "blue", "dragon", 3, "A");
  // Without its own stats the dragon falls back on the catalogue, but missing health stays blank
  // and is not filled from there.
  bare.remove("current_health");
  bare.remove("stats");
  QVariantMap real = unit("b8", "blue", "archer", 3, "C");
  // Reals are cut and not rounded: 2.75 health reads 2 and an attack of 4.5 reads 4. The null
  // movement becomes an empty value, while the range left out altogether becomes 0.
  real["current_health"] = 2.75;
  real["stats"] = QVariantMap{{"attack", 4.5}, {"defense", 4}, {"movement", QVariant::fromValue(nullptr)}};
  QVariantMap shielded = structure("blue", "tower", 3, "A");
  // The first id matches no card and has to be skipped, so the note names b7, the dragon at 3A.
  // The tower below has only such an id and gets the bare word "shielded".
  shielded["shielded_by"] = QVariantList{"gone", "b7"};
  QVariantMap lonely = structure("blue", "tower", 3, "B");
  lonely["shielded_by"] = QVariantList{"gone"};
  QVariantMap destroyed = structure("red", "tower", 7, "C", 0);
  destroyed["is_destroyed"] = true;
  // The mage r5 is in play, so only the destruction can be what suppresses the shield note.
  destroyed["shielded_by"] = QVariantList{"r5"};
  // The two castles write their missing column differently, one as null and one as an empty
  // string; both forms have to be understood.
  return {{"phase", "battle"},
          {"cards", QVariantList{knight, defender, militia, watcher, fired, hidden, bare, real}},
          {"structures", QVariantMap{{"red_castle", structure("red", "castle", 10, QVariant(), 22)},
                                     {"blue_castle", structure("blue", "castle", 0, "")},
                                     {"blue_tower_A", shielded},
                                     {"blue_tower_B", lonely},
                                     {"red_tower_C", destroyed}}}};
}

// Turns each slot into label=value. A blank slot of two empty strings becomes a lone "=", which
// differs from a labelled slot without a value, such as "MOVE=".
QStringList slot_texts(const HoverCard::StatSlots& stats) {
  QStringList out;
  for (const QStringList& slot : stats) out << slot.join('=');
  return out;
}

}  // namespace

// The hover card: what it says about each subject, when it shows and where.
class TestHoverCard : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  // The window, the layer and the fakes behind its probes. The probes read the fields at each
  // call, so a test changes the state, pointer or drag flag and refreshes. They hold the address
  // of this object, which therefore must not be copied.
  struct Screen {
    PanelHost host{QSize(1280, 720)};
    QVariantMap state = sample_state();
    HoverCard* hover = nullptr;
    FakeBoard board;
    HoverCard::Pointer pointer;
    bool drag = false;
    Screen() {
      hover = new HoverCard();
      host.view.root()->add_child(hover);
      // Spans the whole window, since the chip and the card may be placed anywhere in it.
      hover->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      hover->state_source = [this] { return MatchStateView(state); };
      hover->board_source = [this] { return &board; };
      hover->pointer_probe = [this] { return pointer; };
      hover->drag_probe = [this] { return drag; };
      hover->cell_probe = FakeCell::probe;
      host.settle();
    }
    FakeCell* cell(int lane, const QString& column, const QRectF& at) {
      auto* c = new FakeCell(lane, column);
      host.view.root()->add_child(c);
      c->set_rect(at);
      host.view.root()->move_child(c, 1);  // under the layer
      return c;
    }
    // The parent may be a cell or another piece. In a cell at (400, 300) the piece covers (410,
    // 310) to (450, 350), which puts the point (430, 330) used below at its centre.
    FakePiece* piece(Control* on, const HoverTarget& subject) {
      auto* p = new FakePiece(subject);
      on->add_child(p);
      p->set_rect({10, 10, 40, 40});
      return p;
    }
    // Changes only what the probe will answer; nothing is shown or hidden before the next refresh.
    void point_at(Control* control, const QPointF& at) {
      pointer.control = control;
      pointer.point = at;
    }
    // Moves the manual clock to `ms` after the first refresh and refreshes.
    void at(qint64 ms, qint64* since) {
      // Times are counted from the first refresh, so the clock moves by the difference only: 416
      // after 400 adds 16 ms. Calls must go forward in time, and the variable behind since starts
      // at 0.
      host.clock.advance(ms - *since);
      *since = ms;
      hover->refresh();
    }
    QRectF card_rect() const { return hover->card()->global_rect(); }
  };

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // Runs before each test and each data row. The delay test stores 0 and 800 in the shared
  // settings, which would otherwise upset the timings of the tests after it.
  void init() { _store->set_value("hover_delay_ms", 400); }

  // An empty key means there is nothing to show. A cost of -1 means the subject has no cost, which
  // is different from the 0 of a hand card missing from the catalogue.
  void describe_data() {
    QTest::addColumn<HoverTarget>("raw");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<int>("cost");
    QTest::addColumn<QStringList>("stats");
    // Shared by a knight, an archer and two mages: a unit that carries its own stats shows those
    // and not the values of its type.
    const QStringList knight_slots{"ATK=5", "HP=3/5", "MOVE=2", "RANGE=1"};
    QTest::newRow("spent knight") << HoverTarget{.kind = "card", .card_id = "b1"} << "card:b1"
                                  << "Knight"
                                  << "Blue" + DOT + "7B" << -1 << knight_slots;
    // Fixes the order of the notes too: team, cell, stance, then the engagement.
    QTest::newRow("defending, engaged") << HoverTarget{.kind = "card", .card_id = "r2"} << "card:r2"
                                        << "Archer"
                                        << "Red" + DOT + "7B" + DOT + "defending, hits back" + DOT +
                                               "engaged by Blue Militia"
                                        << -1 << knight_slots;
    QTest::newRow("watching") << HoverTarget{.kind = "card", .card_id = "r4"} << "card:r4"
                              << "Mage"
                              << "Red" + DOT + "6A" + DOT + "watching, fires once" << -1 << knight_slots;
    QTest::newRow("fired") << HoverTarget{.kind = "card", .card_id = "r5"} << "card:r5"
                           << "Mage"
                           << "Red" + DOT + "6C" + DOT + "watched, fired" << -1 << knight_slots;
    QTest::newRow("face-down on the board") << HoverTarget{.kind = "card", .card_id = "r6"} << "card:r6"
                                            << "Face-down card"
                                            << "" << -1 << QStringList();
    QTest::newRow("no health, catalogue stats")
        << HoverTarget{.kind = "card", .card_id = "b7"} << "card:b7"
        << "Dragon"
        << "Blue" + DOT + "3A" << -1 << QStringList{"ATK=7", "HP=", "MOVE=3", "RANGE=2"};
    QTest::newRow("reals cut, null empty, missing 0")
        << HoverTarget{.kind = "card", .card_id = "b8"} << "card:b8"
        << "Archer"
        << "Blue" + DOT + "3C" << -1 << QStringList{"ATK=4", "HP=2/5", "MOVE=", "RANGE=0"};
    // An id that no card in the state has gives the same empty content as no subject at all.
    QTest::newRow("unknown card") << HoverTarget{.kind = "card", .card_id = "nobody"} << ""
                                  << ""
                                  << "" << -1 << QStringList();
    // With no column the place reads "tile 10" instead of a cell name. Structures do not move, so
    // the third slot is blank but still takes its place among the four.
    QTest::newRow("castle") << HoverTarget{.kind = "structure", .target_id = "red_castle"} << "structure:red_castle"
                            << "Castle"
                            << "Red" + DOT + "tile 10" << -1 << QStringList{"ATK=5", "HP=22/30", "=", "RANGE=2"};
    QTest::newRow("shield of a card still in play")
        << HoverTarget{.kind = "structure", .target_id = "blue_tower_A"} << "structure:blue_tower_A"
        << "Tower"
        << "Blue" + DOT + "3A" + DOT + "shielded by Dragon 3A" << -1
        << QStringList{"ATK=3", "HP=10/10", "=", "RANGE=2"};
    QTest::newRow("shield of cards gone")
        << HoverTarget{.kind = "structure", .target_id = "blue_tower_B"} << "structure:blue_tower_B"
        << "Tower"
        << "Blue" + DOT + "3B" + DOT + "shielded" << -1 << QStringList{"ATK=3", "HP=10/10", "=", "RANGE=2"};
    QTest::newRow("destroyed, no shield note")
        << HoverTarget{.kind = "structure", .target_id = "red_tower_C"} << "structure:red_tower_C"
        << "Tower"
        << "Red" + DOT + "7C" + DOT + "destroyed" << -1 << QStringList{"ATK=3", "HP=0/10", "=", "RANGE=2"};
    QTest::newRow("structure without key") << HoverTarget{.kind = "structure"} << ""
                                           << ""
                                           << "" << -1 << QStringList();
    // A card in the hand has no current health, so HP is the single catalogue value 5 and not a
    // pair like 3/5. It is also the one kind of subject here with a real cost.
    QTest::newRow("hand card") << HoverTarget{.kind = "hand", .team = "red", .card_type = "knight"} << "hand:red:knight"
                               << "Knight"
                               << "In hand" << 3 << QStringList{"ATK=5", "HP=5", "MOVE=2", "RANGE=1"};
    // An unknown type still gets a card: its name is made from the type, and the cost and all
    // values read 0.
    QTest::newRow("hand card outside the catalogue")
        << HoverTarget{.kind = "hand", .team = "blue", .card_type = "golem"} << "hand:blue:golem"
        << "Golem"
        << "In hand" << 0 << QStringList{"ATK=0", "HP=0", "MOVE=0", "RANGE=0"};
    QTest::newRow("hand without type") << HoverTarget{.kind = "hand", .team = "blue"} << ""
                                       << ""
                                       << "" << -1 << QStringList();
    // The key names neither a type nor a team, so it tells nothing about the card.
    QTest::newRow("face-down hand card") << HoverTarget{.kind = "hidden"} << "hand-hidden"
                                         << "Face-down card"
                                         << "" << -1 << QStringList();
    QTest::newRow("other kind") << HoverTarget{.kind = "scenery"} << ""
                                << ""
                                << "" << -1 << QStringList();
  }
  void describe() {
    QFETCH(HoverTarget, raw);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, sub);
    QFETCH(int, cost);
    QFETCH(QStringList, stats);
    // Works on a state alone, with no window, clock or pointer, which is why the rows need no
    // Screen.
    const HoverCard::Content subject = HoverCard::describe(raw, MatchStateView(sample_state()));
    QCOMPARE(subject.key, key);
    QCOMPARE(subject.name, name);
    QCOMPARE(subject.sub, sub);
    QCOMPARE(subject.cost, cost);
    QCOMPARE(slot_texts(subject.stats), stats);
  }

  void unit_art_and_spent() {
    const MatchStateView state(sample_state());
    const HoverCard::Content spent = HoverCard::describe(HoverTarget{.kind = "card", .card_id = "b1"}, state);
    QCOMPARE(spent.spent, true);
    QCOMPARE(spent.flip, false);
    QVERIFY(!spent.art.isNull());
    const HoverCard::Content red = HoverCard::describe(HoverTarget{.kind = "card", .card_id = "r2"}, state);
    QCOMPARE(red.spent, false);
    // Red units are mirrored and blue ones are not; the red castle below shows that the mirroring
    // does not extend to structures.
    QCOMPARE(red.flip, true);
    const HoverCard::Content castle =
        HoverCard::describe(HoverTarget{.kind = "structure", .target_id = "red_castle"}, state);
    QVERIFY(!castle.spent);
    QCOMPARE(castle.flip, false);
    QVERIFY(!castle.art.isNull());
  }

  void cell_title_data() {
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("title");
    QTest::newRow("lane cell") << 7 << "B"
                               << "7B";
    QTest::newRow("blue castle") << 0 << ""
                                 << "Tile 0" + DOT + "Blue castle";
    // The state holds a null column for this castle, yet it has to match the empty one asked for
    // here.
    QTest::newRow("red castle, null column") << 10 << ""
                                             << "Tile 10" + DOT + "Red castle";
    // No castle stands on tile 5, so the title stops after the number.
    QTest::newRow("castle cell without castle") << 5 << ""
                                                << "Tile 5";
  }
  void cell_title() {
    QFETCH(int, lane);
    QFETCH(QString, column);
    QFETCH(QString, title);
    QCOMPARE(HoverCard::cell_title(MatchStateView(sample_state()), lane, column), title);
  }

  // The card waits for the full setting, but the chip for no more than 250 ms: a setting of 400 or
  // 800 gives 250, and 0 shows both at the first refresh.
  void delays_follow_the_setting_data() {
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("chip_ms");
    QTest::addColumn<int>("card_ms");
    QTest::newRow("0 ms") << 0 << 0 << 0;
    QTest::newRow("400 ms") << 400 << 250 << 400;
    QTest::newRow("800 ms") << 800 << 250 << 800;
  }
  void delays_follow_the_setting() {
    QFETCH(int, setting);
    QFETCH(int, chip_ms);
    QFETCH(int, card_ms);
    QVERIFY(_store->set_value("hover_delay_ms", setting));
    Screen s;
    FakeCell* cell = s.cell(7, "B", {400, 300, 120, 90});
    FakePiece* knight = s.piece(cell, HoverTarget{.kind = "card", .card_id = "b1", .team = "blue"});
    s.point_at(knight, {430, 330});
    qint64 t = 0;
    s.hover->refresh();
    if (chip_ms > 0) {
      QVERIFY(!s.hover->chip_visible());
      // Tested one millisecond short of the delay and then exactly on it, so a comparison that is
      // off by one fails.
      s.at(chip_ms - 1, &t);
      QVERIFY(!s.hover->chip_visible());
      s.at(chip_ms, &t);
    }
    QVERIFY(s.hover->chip_visible());
    QCOMPARE(s.hover->chip_text(), "7B" + HoverCard::SPENT_SUFFIX);
    if (card_ms > 0) {
      QVERIFY(!s.hover->card_visible());
      s.at(card_ms - 1, &t);
      QVERIFY(!s.hover->card_visible());
      // The content stays empty while the card is still waiting, so it can be used to tell what is
      // really on show.
      QVERIFY(s.hover->card_content().key.isEmpty());
      s.at(card_ms, &t);
    }
    QVERIFY(s.hover->card_visible());
    const HoverCard::Content shown = s.hover->card_content();
    QCOMPARE(shown.name, QString("Knight"));
    // The content reported for a shown card holds no art, although describe returns some for this
    // same unit.
    QVERIFY(shown.art.isNull());
    // What the player reads on the card, found the way the coach finds it.
    auto* card = qobject_cast<Control*>(s.host.view.root()->find("Hover/StatCard"));
    QVERIFY(card && card->isVisible());
    QCOMPARE(card->find_as<Label>("VBox/Header/Title/Spent")->text(), HoverCard::SPENT_LINE);
    QCOMPARE(card->find_as<Label>("VBox/Header/Title/Sub")->text(), "Blue" + DOT + "7B");
    QVERIFY(card->size_value().width() >= HoverCard::CARD_WIDTH);
  }

  // The chip belongs to the cell and the card to the unit, so a move between two units on one cell
  // restarts only the card's wait.
  void another_unit_on_the_cell_keeps_the_chip_and_waits_for_the_card() {
    Screen s;
    FakeCell* cell = s.cell(7, "B", {400, 300, 120, 90});
    FakePiece* archer = s.piece(cell, HoverTarget{.kind = "card", .card_id = "r2"});
    FakePiece* militia = s.piece(cell, HoverTarget{.kind = "card", .card_id = "b3"});
    s.point_at(archer, {430, 330});
    qint64 t = 0;
    s.hover->refresh();
    s.at(400, &t);
    QVERIFY(s.hover->chip_visible() && s.hover->card_visible());
    QCOMPARE(s.hover->chip_text(), QString("7B"));
    s.point_at(militia, {431, 331});
    s.at(416, &t);
    QVERIFY(s.hover->chip_visible());
    QVERIFY(!s.hover->card_visible());
    // The militia was first seen at 416, so its card is due at 416 + 400 = 816 and not a
    // millisecond before.
    s.at(815, &t);
    QVERIFY(!s.hover->card_visible());
    s.at(816, &t);
    QCOMPARE(s.hover->card_content().name, QString("Militia"));
  }

  void a_drag_hides_both_and_restarts_the_delays() {
    Screen s;
    FakeCell* cell = s.cell(7, "B", {400, 300, 120, 90});
    s.point_at(s.piece(cell, HoverTarget{.kind = "card", .card_id = "b1"}), {430, 330});
    qint64 t = 0;
    s.hover->refresh();
    s.at(400, &t);
    QVERIFY(s.hover->card_visible());
    s.drag = true;
    // The pointer has not moved; the drag alone hides both.
    s.at(416, &t);
    QVERIFY(!s.hover->chip_visible() && !s.hover->card_visible());
    s.drag = false;
    // The waits begin again at the first refresh after the drag, 432, so the card returns at 832.
    s.at(432, &t);
    QVERIFY(!s.hover->chip_visible() && !s.hover->card_visible());
    s.at(832, &t);
    QVERIFY(s.hover->card_visible());
  }

  // No piece lies on this cell. The subject comes from the board, which is asked for the structure
  // at the pointer and answers with the key set here.
  void the_structure_under_the_pointer_on_a_castle_cell() {
    Screen s;
    FakeCell* cell = s.cell(10, "", {1100, 200, 150, 300});
    s.board.key = "red_castle";
    s.point_at(cell, {1150, 300});
    qint64 t = 0;
    s.hover->refresh();
    s.at(400, &t);
    QCOMPARE(s.hover->chip_text(), "Tile 10" + DOT + "Red castle");
    QCOMPARE(s.hover->card_content().name, QString("Castle"));
    QCOMPARE(s.hover->card_content().sub, "Red" + DOT + "tile 10");
    // The blank slot has a node of its own, which keeps the last value in its place in the grid.
    QVERIFY(s.hover->card()->find("VBox/Grid/Blank"));
  }

  void a_face_down_card_shows_only_its_line() {
    Screen s;
    FakeCell* cell = s.cell(5, "A", {400, 300, 120, 90});
    s.point_at(s.piece(cell, HoverTarget{.kind = "card", .card_id = "r6"}), {430, 330});
    // Pinning shows the card at once: no refresh comes before it and the clock stands still.
    s.hover->pin(s.pointer.control, s.pointer.point);
    QVERIFY(s.hover->card_visible());
    QCOMPARE(s.hover->card_content().key, QString("card:r6"));
    QCOMPARE(s.hover->card()->find_as<Label>("VBox/Name")->text(), QString("Face-down card"));
    // This card is built without the usual header, and is narrower than CARD_WIDTH because it has
    // a single line to hold.
    QVERIFY(!s.hover->card()->find("VBox/Header"));
    QVERIFY(s.hover->card()->size_value().width() < HoverCard::CARD_WIDTH);
  }

  void placement_is_clamped_to_the_window_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("expect");
    QTest::newRow("open space: below right") << QPointF(300, 200) << QSize(1280, 720) << "gap";
    QTest::newRow("bottom right corner: above left") << QPointF(1275, 715) << QSize(1280, 720) << "above-left";
    // With the pointer at 100 in a window 240 wide the card fits on neither side, so its left edge
    // stops at the margin of 8.
    QTest::newRow("narrow window: kept at the margin") << QPointF(100, 100) << QSize(240, 720) << "left-margin";
  }
  void placement_is_clamped_to_the_window() {
    QFETCH(QPointF, point);
    QFETCH(QSize, window);
    QFETCH(QString, expect);
    Screen s;
    s.host.view.set_canvas_size(window);
    // The cell need not lie under the point, since the probe says what the pointer is on and only
    // the point decides the placement.
    FakeCell* cell = s.cell(7, "B", {0, 0, 10, 10});
    s.point_at(s.piece(cell, HoverTarget{.kind = "card", .card_id = "b1"}), point);
    qint64 t = 0;
    s.hover->refresh();
    s.at(400, &t);
    QVERIFY(s.hover->card_visible());
    const QRectF card = s.card_rect();
    QVERIFY2(card.left() >= 8 && card.top() >= 8, qPrintable(QString("at %1,%2").arg(card.left()).arg(card.top())));
    // Whole pixels only, at every position.
    QCOMPARE(card.left(), std::floor(card.left()));
    QCOMPARE(card.top(), std::floor(card.top()));
    if (expect == "gap") {
      QCOMPARE(card.topLeft(), point + HoverCard::CURSOR_GAP);
    } else if (expect == "above-left") {
      // Flipped to the other side of the pointer: for (1275, 715) the right edge is at 1257 and
      // the bottom at 705, both inside the window.
      QCOMPARE(card.right(), point.x() - 18);
      QCOMPARE(card.bottom(), point.y() - 10);
    } else {
      QCOMPARE(card.left(), 8.0);
    }
    // A card may run past the bottom margin only when it already sits at the top one; the top
    // margin wins.
    QVERIFY(card.bottom() <= window.height() - 8 || card.top() == 8);
  }

  void the_chip_centres_over_its_cell_and_stays_inside() {
    Screen s;
    FakeCell* middle = s.cell(7, "B", {400, 300, 120, 90});
    s.point_at(middle, {430, 330});
    qint64 t = 0;
    s.hover->refresh();
    s.at(250, &t);
    const QRectF chip = s.hover->chip()->global_rect();
    // The cell's top is 300 and the chip sits 2 below it. Its centre should be 400 + 120 / 2 =
    // 460, give or take a pixel.
    QCOMPARE(chip.top(), 302.0);
    QVERIFY(qAbs(chip.center().x() - 460) <= 1);
    FakeCell* edge = s.cell(1, "A", {-60, -30, 80, 60});
    s.point_at(edge, {5, 5});
    // This refresh is the first to see the new cell, so the chip is due 250 ms later, at 516.
    s.at(266, &t);
    s.at(516, &t);
    // Centred over this cell the chip would be partly outside the window, so both coordinates are
    // held at the margin.
    QCOMPARE(s.hover->chip()->global_rect().topLeft(), QPointF(8, 8));
  }

  void without_a_probe_it_reads_the_real_pointer() {
    Screen s;
    // Without the probe the layer has to find the control under the pointer itself, so here the
    // pieces' real rectangles count.
    s.hover->pointer_probe = nullptr;
    FakeCell* cell = s.cell(7, "B", {400, 300, 120, 90});
    FakePiece* archer = s.piece(cell, HoverTarget{.kind = "card", .card_id = "r2"});
    s.host.move_to(archer->global_rect().center());
    qint64 t = 0;
    s.hover->refresh();
    s.at(400, &t);
    QCOMPARE(s.hover->chip_text(), QString("7B"));
    QCOMPARE(s.hover->card_content().key, QString("card:r2"));
    // Off every piece and cell, nothing shows.
    s.host.move_to({50, 50});
    // Leaving hides both at the next refresh, with no delay.
    s.at(416, &t);
    QVERIFY(!s.hover->chip_visible() && !s.hover->card_visible());
  }

  // Goes from the control outwards through its parents. The badge offers nothing, so the piece
  // around it gives the subject and the outer piece is never used, while the cell further out
  // still supplies the name and the rectangle.
  void the_innermost_offering_control_wins() {
    Screen s;
    FakeCell* cell = s.cell(7, "B", {400, 300, 120, 90});
    FakePiece* outer = s.piece(cell, HoverTarget{.kind = "card", .card_id = "b3"});
    FakePiece* inner = s.piece(outer, HoverTarget{.kind = "card", .card_id = "r2"});
    auto* badge = new Control();
    inner->add_child(badge);
    const HoverCard::Resolved resolved = s.hover->resolve(badge, {420, 320});
    QCOMPARE(resolved.cell_name, QString("7B"));
    QCOMPARE(resolved.cell_rect, QRectF(400, 300, 120, 90));
    QCOMPARE(resolved.subject.key, QString("card:r2"));
    // Off the board: no cell, and a bare control has nothing to show.
    auto* loose = new Control();
    s.host.view.root()->add_child(loose);
    const HoverCard::Resolved nothing = s.hover->resolve(loose, {5, 5});
    QVERIFY(nothing.cell_name.isEmpty());
    QVERIFY(nothing.subject.key.isEmpty());
    QVERIFY(nothing.subject.name.isEmpty());
  }
};

// Brings its own main, so it cannot be linked into one program with another test that does the
// same.
QTEST_MAIN(TestHoverCard)
#include "test_hover_card.moc"
