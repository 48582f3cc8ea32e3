// What a lesson step points at, before any node is looked up: the target
// spec language (paths, "//" searches, unions, the tokens standing alone),
// the wildcard names, and which specs a step gets, from the server's
// expectation per action type or from the lesson's own table.
#include <QtTest>

#include "coach/CoachTargets.h"
#include "coach/LessonView.h"
#include "coach/TargetSpec.h"
#include "coach/TutorialCopy.h"

using T = TutorialCopy;
using Form = TargetSpec::Form;

// Puts Form into Qt's meta-type system so that addColumn<Form> and QFETCH(Form, form) can carry it
// through a QVariant. The macro specializes a Qt template, so it has to stay at global scope,
// outside the anonymous namespace below, and ahead of the first use.
Q_DECLARE_METATYPE(TargetSpec::Form)

namespace {

// The expected values are built from the same TutorialCopy constants as the specs, so moving the
// board in the scene needs no edit here. The name is lane then column letter, "4B" giving T::CELLS
// + "Cell_4B"; a tile without a letter is the number alone, as in "10".
QString cell(const char* name) { return T::CELLS + QStringLiteral("Cell_") + QLatin1String(name); }
// Hand cards are named by card type and not by id, which is why the place rows below carry a
// card_type and no card_id.
const QString HAND_KNIGHT = T::HAND + QStringLiteral("/VBox/Cards/Card_knight");

QVariantMap card(const QString& id, const QString& type, const QString& team, const QVariant& lane,
                 const QVariant& column) {
  return {{"id", id}, {"card_type", type}, {"team", team}, {"lane", lane}, {"column", column}};
}

// Blue Knight k1 on 5B, blue Archer a1 on 4A, red Militia m1 on 6B; a red
// tower on 7A and the red castle on tile 10.
MatchStateView board() {
  // Rows below write these places out as cells, so moving a piece here means editing them too. The
  // text among the cards checks that an entry that is no record does not upset the lookup of the
  // real ones. The castle's column is an explicit null, not a missing key, and must still yield a
  // cell: "Cell_10", without a letter.
  return MatchStateView(QVariantMap{
      {"phase", "battle"},
      {"current_turn", "blue"},
      {"cards", QVariantList{card("k1", "knight", "blue", 5, "B"), card("a1", "archer", "blue", 4, "A"),
                             card("m1", "militia", "red", 6, "B"), QVariant("not a card")}},
      {"structures",
       QVariantMap{
           {"tower_red_A", QVariantMap{{"lane", 7}, {"column", "A"}, {"structure_type", "tower"}}},
           {"castle_red",
            QVariantMap{{"lane", 10}, {"column", QVariant::fromValue(nullptr)}, {"structure_type", "castle"}}}}}});
}

// The data is a plain QVariant, not a map, so that a row can also pass nothing or a list.
ExpectView expect(const QString& type, const QVariant& data) {
  return ExpectView(QVariantMap{{"action_type", type}, {"action_data", data}});
}

// The player stands at the server's step `id`, which expects `e`.
CoachTargets::Step at_server(int id, const std::optional<ExpectView>& e, bool mobile = false) {
  // One id goes into all three step fields, so the player is neither browsing nor ahead of the
  // server. The drawer and mode fields keep the defaults of Step; a test that needs others sets
  // them afterwards.
  CoachTargets::Step step;
  step.viewed = step.live = step.server = id;
  step.expect = e;
  step.mobile = mobile;
  return step;
}

}  // namespace

// Works on strings and match-state records alone; no screen is built and no node is searched for.
// Each slot ending in _data fills a table, and the slot of the same name then runs once per row,
// so a failure is reported under its row's title.
class TestCoachTargetSpecs : public QObject {
  Q_OBJECT

private slots:
  // A spec is either a token, which fills the type and leaves the parts empty, or a list of paths,
  // which does the reverse.
  void a_spec_reads_as_its_form_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("a node path") << T::PHASE_CHIP << Form::PATHS << "" << QStringList{T::PHASE_CHIP};
    QTest::newRow("a search") << T::ROUND_END << Form::PATHS << "" << QStringList{T::ROUND_END};
    // Cutting "1A||9A|" at each bar gives 1A, empty, 9A, empty; the two empties must vanish, or
    // they would count as paths to look up.
    QTest::newRow("a union, empty parts dropped")
        << cell("1A") + "||" + cell("9A") + "|" << Form::PATHS << "" << QStringList{cell("1A"), cell("9A")};
    // The two paths are written out here instead of taken from constants, so renaming either
    // footer button in T::CHOICE fails this row.
    QTest::newRow("a union of searches") << T::CHOICE << Form::PATHS << ""
                                         << QStringList{"Coach/Panel/Inner/Column/Footer/Leave",
                                                        "Coach/Panel/Inner/Column/Footer/PlayOn"};
    QTest::newRow("own cards") << "@own_cards" << Form::OWN_CARDS << "" << QStringList{};
    // This token takes no type and is compared with the entire spec. With anything after it, the
    // text falls through to the union and becomes an ordinary part.
    QTest::newRow("own cards only as the whole spec")
        << "@own_cards|" + T::COINS << Form::PATHS << "" << QStringList{"@own_cards", T::COINS};
    // The form is settled by how the spec begins, so a token behind a bar has no special meaning.
    QTest::newRow("a token later in a union is a path")
        << T::COINS + "|@cell_of:archer" << Form::PATHS << "" << QStringList{T::COINS, "@cell_of:archer"};
    QTest::newRow("cell of") << "@cell_of:archer" << Form::CELL_OF << "archer" << QStringList{};
    QTest::newRow("row of") << "@row_of:knight" << Form::ROW_OF << "knight" << QStringList{};
    QTest::newRow("unit of") << "@unit_of:knight" << Form::UNIT_OF << "knight" << QStringList{};
    QTest::newRow("target of") << "@target_of:militia" << Form::TARGET_OF << "militia" << QStringList{};
    // Cut at the colons, the spec is "@cell_of", "archer", "2": the second piece is the type and
    // the rest is ignored.
    QTest::newRow("the type ends at the second colon")
        << "@cell_of:archer:2" << Form::CELL_OF << "archer" << QStringList{};
    // The token is recognized before any cutting at bars, so the bar and the path after it land in
    // the type. The row relies on T::COINS holding no colon, which would end the type early.
    QTest::newRow("a token swallows a union")
        << "@cell_of:archer|" + T::COINS << Form::CELL_OF << "archer|" + T::COINS << QStringList{};
    QTest::newRow("no type") << "@cell_of:" << Form::CELL_OF << "" << QStringList{};
    // An empty spec has no parts at all, not one empty part.
    QTest::newRow("empty") << "" << Form::PATHS << "" << QStringList{};
  }

  void a_spec_reads_as_its_form() {
    QFETCH(QString, spec);
    QFETCH(Form, form);
    QFETCH(QString, type);
    QFETCH(QStringList, parts);
    const TargetSpec read = TargetSpec::parse(spec);
    QCOMPARE(read.form(), form);
    QCOMPARE(read.card_type(), type);
    QCOMPARE(read.parts(), parts);
    // The text is kept exactly as given, including the empty union parts that parts() drops.
    QCOMPARE(read.text(), spec);
  }

  void board_cell_and_coach_specs_are_told_apart() {
    // The start of the spec decides: a union counts as a board cell when its first part is one,
    // and a cell further back does not help. "@own_cards" counts only when it stands alone,
    // because with a bar behind it it is no longer a token.
    QVERIFY(TargetSpec::is_board_cell(cell("4B")));
    QVERIFY(TargetSpec::is_board_cell(cell("4B") + "|" + T::COINS));
    QVERIFY(TargetSpec::is_board_cell("@cell_of:archer"));
    QVERIFY(TargetSpec::is_board_cell("@own_cards"));
    QVERIFY(!TargetSpec::is_board_cell("@own_cards|" + cell("4B")));
    QVERIFY(!TargetSpec::is_board_cell(T::COINS + "|" + cell("4B")));
    QVERIFY(!TargetSpec::is_board_cell("@unit_of:archer"));
    // T::CHOICE counts although it is a union; both of its parts begin with "Coach/".
    QVERIFY(TargetSpec::is_coach_own(T::CARDS_BUTTON));
    QVERIFY(TargetSpec::is_coach_own(T::CHOICE));
    QVERIFY(!TargetSpec::is_coach_own(T::STACK));
  }

  // The pattern has to cover the whole name, not just a piece of it, and upper and lower case
  // differ.
  void names_match_wildcards_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("match");
    QTest::newRow("plain") << "RoundEnd"
                           << "RoundEnd" << true;
    QTest::newRow("case counts") << "RoundEnd"
                                 << "roundend" << false;
    QTest::newRow("a longer name") << "RoundEnd"
                                   << "RoundEnds" << false;
    QTest::newRow("star at the end") << "Target_*"
                                     << "Target_m1" << true;
    QTest::newRow("star matches nothing") << "Target_*"
                                          << "Target_" << true;
    QTest::newRow("star needs the prefix") << "Target_*"
                                           << "Tile_m1" << false;
    QTest::newRow("star in the middle") << "Cell_*B"
                                        << "Cell_10B" << true;
    // The star may take "10", but the B after it must still meet the last character, which is A.
    QTest::newRow("star in the middle, wrong end") << "Cell_*B"
                                                   << "Cell_10A" << false;
    // If the star first takes nothing, "a" fits but "b" meets the second "a". The matcher must
    // then return to the star, let it take one "a", and try "ab" again; one that never goes back
    // would fail here.
    QTest::newRow("star must back up") << "*ab"
                                       << "aab" << true;
    // Each star may take any run, but the two underscores are literal: "a_b_c" has both, while
    // "a_bc" in the next row has one and cannot match.
    QTest::newRow("two stars") << "*_*_*"
                               << "a_b_c" << true;
    QTest::newRow("two stars, one short") << "*_*_*"
                                          << "a_bc" << false;
    // Each question mark takes exactly one character, so this pattern covers cells such as 4B but
    // not the three characters of 10B.
    QTest::newRow("question marks") << "Cell_??"
                                    << "Cell_4B" << true;
    QTest::newRow("a question mark needs a character") << "Cell_??"
                                                       << "Cell_0" << false;
    QTest::newRow("only a star") << "*"
                                 << "" << true;
    QTest::newRow("empty pattern, empty name") << ""
                                               << "" << true;
    QTest::newRow("empty pattern") << ""
                                   << "A" << false;
  }

  void names_match_wildcards() {
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, match);
    QCOMPARE(TargetSpec::matches(pattern, name), match);
  }

  // The expectation's specs, per action type, in each layout.
  void an_expectation_points_at_what_the_action_needs_data() {
    // Values are wrapped in QVariant in the rows because QtTest demands the exact type of the
    // column; a bare QVariantMap would be refused. The live id is also used as the viewed and the
    // server's step. The order of the specs is compared too.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<int>("live");
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<QStringList>("specs");
    const QVariantMap place{{"lane", 4}, {"column", "B"}, {"card_type", "knight"}};
    const QVariantMap move{{"card_id", "k1"}, {"target_lane", 6}, {"target_column", "B"}};
    const QVariantMap attack{{"attacker_id", "k1"}, {"target_id", "m1"}};
    const QVariantMap on_tower{{"attacker_id", "a1"}, {"target_id", "tower_red_A"}};
    const QVariantMap on_castle{{"attacker_id", "k1"}, {"target_id", "castle_red"}};
    const QVariantMap stance{{"card_id", "a1"}};
    // The row is searched for at any depth below the drawer, so the path names only the drawer and
    // the unit's id.
    const QString drawer_row = T::M_DRAWER + "//Unit_k1";
    QTest::newRow("place") << "place_card" << QVariant(place) << 9 << false << QStringList{cell("4B"), HAND_KNIGHT};
    QTest::newRow("place, phone") << "place_card" << QVariant(place) << 9 << true
                                  << QStringList{cell("4B"), T::M_HAND_TILE + "knight"};
    // Numbers read from JSON can arrive as reals, so 4.0 has to give "Cell_4B" just as 4 does.
    QTest::newRow("place, a whole real for the lane")
        << "place_card" << QVariant(QVariantMap{{"lane", 4.0}, {"column", "B"}, {"card_type", "knight"}}) << 9 << false
        << QStringList{cell("4B"), HAND_KNIGHT};
    // A missing piece of data costs only the spec built from it; the hand card is still pointed
    // at.
    QTest::newRow("place, no lane: no cell")
        << "place_card" << QVariant(QVariantMap{{"column", "B"}, {"card_type", "knight"}}) << 9 << false
        << QStringList{HAND_KNIGHT};
    // QVariant would readily convert "4" to a number, so the lane's type has to be checked before
    // it is read.
    QTest::newRow("place, a lane as text: no cell")
        << "place_card" << QVariant(QVariantMap{{"lane", "4"}, {"column", "B"}, {"card_type", "knight"}}) << 9 << false
        << QStringList{HAND_KNIGHT};
    // The start comes from the board, where k1 stands on 5B, and the destination from the
    // expectation's data, 6B.
    QTest::newRow("move") << "move_card" << QVariant(move) << 14 << false
                          << QStringList{cell("5B"), cell("6B"), T::CONTEXT};
    // On a phone the destination is held back until the unit is in move mode; until then the way
    // there is its row in the drawer.
    QTest::newRow("move, phone, not yet moving")
        << "move_card" << QVariant(move) << 14 << true << QStringList{cell("5B"), drawer_row};
    // An unknown card has no start cell, but the destination needs no board lookup and stays.
    QTest::newRow("move of a card not on the board")
        << "move_card" << QVariant(QVariantMap{{"card_id", "zz"}, {"target_lane", 6}, {"target_column", "B"}}) << 14
        << false << QStringList{cell("6B"), T::CONTEXT};
    QTest::newRow("attack") << "attack" << QVariant(attack) << 16 << false
                            << QStringList{cell("5B"), cell("6B"), T::CONTEXT};
    QTest::newRow("attack on a tower: the tower's cell")
        << "attack" << QVariant(on_tower) << 30 << false << QStringList{cell("4A"), cell("7A"), T::CONTEXT};
    // Lane 10 with a null column becomes "10", with no stray letter or placeholder behind it.
    QTest::newRow("attack on the castle: its cell has no letter")
        << "attack" << QVariant(on_castle) << 30 << false << QStringList{cell("5B"), cell("10"), T::CONTEXT};
    QTest::newRow("attack on a target that is nowhere")
        << "attack" << QVariant(QVariantMap{{"attacker_id", "k1"}, {"target_id", "zz"}}) << 16 << false
        << QStringList{cell("5B"), T::CONTEXT};
    // Step 40 swaps the cells for the target's tile in the stack, followed by the stack itself.
    // The same attack at step 30 above gives 4A and 7A.
    QTest::newRow("attack at the stack pick")
        << "attack" << QVariant(on_tower) << 40 << false << QStringList{T::STACK_TILE + "Tile_tower_red_A", T::STACK};
    QTest::newRow("attack at the stack pick, phone")
        << "attack" << QVariant(on_tower) << 40 << true << QStringList{T::STACK_TILE + "Tile_tower_red_A", T::STACK};
    // A slash inside a node name would split the path, so the id "m.1/x" becomes "m_1_x". No such
    // unit is on the board: the tile is named from the id alone, without a lookup.
    QTest::newRow("attack at the stack pick, an id made safe")
        << "attack" << QVariant(QVariantMap{{"attacker_id", "a1"}, {"target_id", "m.1/x"}}) << 40 << false
        << QStringList{T::STACK_TILE + "Tile_m_1_x", T::STACK};
    QTest::newRow("attack, phone, attack mode off")
        << "attack" << QVariant(attack) << 16 << true << QStringList{cell("5B"), drawer_row};
    QTest::newRow("defend") << "defend" << QVariant(stance) << 30 << false << QStringList{cell("4A"), T::CONTEXT};
    QTest::newRow("defend, phone") << "defend" << QVariant(stance) << 30 << true
                                   << QStringList{cell("4A"), T::M_DRAWER + "//Unit_a1"};
    QTest::newRow("watch") << "watch" << QVariant(stance) << 52 << false << QStringList{cell("4A"), T::WATCH_CARD};
    QTest::newRow("ready") << "team_ready" << QVariant() << 10 << false << QStringList{T::PRIMARY, T::PLATE};
    QTest::newRow("ready, phone") << "team_ready" << QVariant() << 10 << true
                                  << QStringList{T::M_PRIMARY, T::M_OPPONENT};
    QTest::newRow("end turn") << "end_turn" << QVariant() << 35 << false << QStringList{T::PRIMARY};
    QTest::newRow("end turn, phone") << "end_turn" << QVariant() << 35 << true << QStringList{T::M_PRIMARY};
    QTest::newRow("the reveal") << "reveal_phase_complete" << QVariant() << 11 << false << QStringList{T::PHASE_CHIP};
    QTest::newRow("the reveal, phone") << "reveal_phase_complete" << QVariant() << 11 << true
                                       << QStringList{T::M_PHASE_CHIP};
    // The discard pile is added on the desktop only; the phone row below expects the sheet alone.
    QTest::newRow("the round's end") << "end_round_complete" << QVariant() << 19 << false
                                     << QStringList{T::ROUND_END, T::DISCARD};
    QTest::newRow("the round's end, phone")
        << "end_round_complete" << QVariant() << 19 << true << QStringList{T::ROUND_END};
    // An empty list is a real answer here: specs() then falls back to the lesson's own targets, as
    // the "pass" row further down shows.
    QTest::newRow("a pass: nothing") << "pass" << QVariant() << 33 << false << QStringList{};
    // A list in place of a record reads as no data, so both cells drop out and only the spec that
    // needs none remains.
    QTest::newRow("data that is not a record")
        << "move_card" << QVariant(QVariantList{"k1"}) << 14 << false << QStringList{T::CONTEXT};
  }

  void an_expectation_points_at_what_the_action_needs() {
    QFETCH(QString, type);
    QFETCH(QVariant, data);
    QFETCH(int, live);
    QFETCH(bool, mobile);
    QFETCH(QStringList, specs);
    CoachTargets::Step step = at_server(live, expect(type, data), mobile);
    QCOMPARE(CoachTargets::expect_specs(step, board()), specs);
  }

  // On a phone what the player taps next depends on the drawer and the modes.
  void a_phone_expectation_follows_the_drawer_data() {
    // `selected` is the id of the unit the drawer shows big and `moving` the id of the unit in
    // move mode; empty text means there is none.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<int>("live");
    QTest::addColumn<bool>("drawer_big");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("attack_on");
    QTest::addColumn<QString>("moving");
    QTest::addColumn<QStringList>("specs");
    const QVariantMap move{{"card_id", "k1"}, {"target_lane", 6}, {"target_column", "B"}};
    const QVariantMap attack{{"attacker_id", "k1"}, {"target_id", "m1"}};
    const QVariantMap watch{{"card_id", "a1"}};
    // The move tile is right only when the drawer is big and shows the very unit to be moved. With
    // a1 shown instead, as in the next row, the player must first find k1 in the list.
    QTest::newRow("move, the unit shown big") << "move_card" << QVariant(move) << 14 << true << "k1" << false << ""
                                              << QStringList{cell("5B"), T::M_MOVE_TILE};
    QTest::newRow("move, another unit shown big") << "move_card" << QVariant(move) << 14 << true << "a1" << false << ""
                                                  << QStringList{cell("5B"), T::M_DRAWER + "//Unit_k1"};
    // Move mode wins over the big drawer: k1 is still shown big, yet the destination replaces the
    // move tile.
    QTest::newRow("move, in move mode") << "move_card" << QVariant(move) << 14 << true << "k1" << false << "k1"
                                        << QStringList{cell("5B"), cell("6B")};
    QTest::newRow("attack, the unit shown big") << "attack" << QVariant(attack) << 16 << true << "k1" << false << ""
                                                << QStringList{cell("5B"), T::M_ATTACK_TILE};
    // The target can be picked from the list or on the board, so both are given, the list first.
    QTest::newRow("attack mode, the target list")
        << "attack" << QVariant(attack) << 16 << true << "k1" << true << ""
        << QStringList{cell("5B"), T::M_TARGET_LIST + "//Target_m1", cell("6B")};
    // Step 39 leaves out the list row, although attack mode and the drawer are the same as in the
    // row above.
    QTest::newRow("attack mode at the stack step: the target's cell")
        << "attack" << QVariant(attack) << 39 << true << "k1" << true << "" << QStringList{cell("5B"), cell("6B")};
    QTest::newRow("watch, the unit shown big")
        << "watch" << QVariant(watch) << 52 << true << "a1" << false << "" << QStringList{cell("4A"), T::M_WATCH_TILE};
    // The watch record serves here too, since a stance needs only the card's id.
    QTest::newRow("defend, the unit shown big") << "defend" << QVariant(watch) << 30 << true << "a1" << false << ""
                                                << QStringList{cell("4A"), T::M_UNIT_VIEW + "Stances/DefendTile"};
  }

  void a_phone_expectation_follows_the_drawer() {
    QFETCH(QString, type);
    QFETCH(QVariant, data);
    QFETCH(int, live);
    QFETCH(bool, drawer_big);
    QFETCH(QString, selected);
    QFETCH(bool, attack_on);
    QFETCH(QString, moving);
    QFETCH(QStringList, specs);
    CoachTargets::Step step = at_server(live, expect(type, data), true);
    step.drawer_big = drawer_big;
    step.selected = selected;
    step.attack_on = attack_on;
    step.moving = moving;
    QCOMPARE(CoachTargets::expect_specs(step, board()), specs);
  }

  // Which list a step gets: the expectation's, the lesson's own, or none.
  void a_step_chooses_its_specs_data() {
    // `viewed` is the lesson on show, `live` the one the player has reached and `server` the one
    // the match state stands at. An empty type means that there is no expectation.
    QTest::addColumn<int>("viewed");
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("server");
    QTest::addColumn<bool>("browsing");
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QStringList>("specs");
    const QVariantMap place{{"lane", 4}, {"column", "B"}, {"card_type", "knight"}};
    const QVariantMap move{{"card_id", "k1"}, {"target_lane", 6}, {"target_column", "B"}};
    const QVariantMap attack{{"attacker_id", "k1"}, {"target_id", "m1"}};
    // Rows using this check which list is chosen, not what it holds, so editing a lesson's targets
    // does not break them.
    const auto own = [](int id) { return LessonView(T::step(id)).targets(); };
    QTest::newRow("at the server's step: the expectation")
        << 9 << 9 << 9 << false << false << "place_card" << QVariant(place) << QStringList{cell("4B"), HAND_KNIGHT};
    // The lesson's table names only the cell; the hand card in the row above comes from the
    // expectation.
    QTest::newRow("no expectation: the lesson's own")
        << 9 << 9 << 9 << false << false << "" << QVariant() << QStringList{cell("4B")};
    QTest::newRow("browsing back to an action step: its own targets")
        << 9 << 10 << 10 << true << false << "team_ready" << QVariant() << own(9);
    QTest::newRow("browsing back from the server's step")
        << 13 << 14 << 14 << true << false << "move_card" << QVariant(move) << own(13);
    // Nothing is being browsed, but the expectation belongs to step 14 while the player reads 12,
    // so it must not be pointed at yet.
    QTest::newRow("an info step before the server's: its own")
        << 12 << 12 << 14 << false << false << "move_card" << QVariant(move) << own(12);
    // Step 15 is live while the server already expects the attack of 16. The desktop points at the
    // attack card first; the phone, in the next row, uses the expectation, which follows the
    // drawer by itself.
    QTest::newRow("the attack-mode step stands in: its own on the desktop")
        << 15 << 15 << 16 << false << false << "attack" << QVariant(attack) << QStringList{T::ATTACK_CARD};
    QTest::newRow("the attack-mode step on a phone: the expectation")
        << 15 << 15 << 16 << false << true << "attack" << QVariant(attack)
        << QStringList{cell("5B"), T::M_DRAWER + "//Unit_k1"};
    QTest::newRow("the stack step on the desktop: its own")
        << 39 << 39 << 40 << false << false << "attack" << QVariant(attack) << own(39);
    QTest::newRow("a type the table lacks: its own")
        << 33 << 33 << 33 << false << false << "pass" << QVariant() << QStringList{T::PASS, T::TURN};
    QTest::newRow("step 56 points at nothing") << 56 << 56 << 57 << false << false << "" << QVariant() << QStringList{};
    // With no lesson on show nothing is pointed at, even though the server has an expectation.
    QTest::newRow("no step") << -1 << -1 << 9 << false << false << "place_card" << QVariant(place) << QStringList{};
    // The union stays one spec in this list; it is cut into its two buttons only when TargetSpec
    // parses it.
    QTest::newRow("the end choice") << 57 << 57 << 57 << false << false << "" << QVariant() << QStringList{T::CHOICE};
  }

  void a_step_chooses_its_specs() {
    QFETCH(int, viewed);
    QFETCH(int, live);
    QFETCH(int, server);
    QFETCH(bool, browsing);
    QFETCH(bool, mobile);
    QFETCH(QString, type);
    QFETCH(QVariant, data);
    QFETCH(QStringList, specs);
    // Filled in by hand, because at_server would give all three ids the same value.
    CoachTargets::Step step;
    step.viewed = viewed;
    step.live = live;
    step.server = server;
    step.browsing = browsing;
    step.mobile = mobile;
    // Left unset, not filled with an empty type, so that the step truly has no expectation.
    if (!type.isEmpty()) step.expect = expect(type, data);
    QCOMPARE(CoachTargets::specs(step, board()), specs);
  }

  void the_occupant_of_an_id_is_a_card_then_a_structure() {
    const MatchStateView state = board();
    // Cards are found by the id inside their record, structures by their key in the map; either
    // way the result is a cell path, and an unknown or empty id gives an empty one.
    QCOMPARE(CoachTargets::card_cell(state, "a1"), cell("4A"));
    QCOMPARE(CoachTargets::card_cell(state, "tower_red_A"), cell("7A"));
    QCOMPARE(CoachTargets::card_cell(state, "castle_red"), cell("10"));
    QCOMPARE(CoachTargets::card_cell(state, "zz"), QString());
    QCOMPARE(CoachTargets::card_cell(state, ""), QString());
    QVERIFY(!CoachTargets::occupant(state, "").has_value());
    // A negative lane means no cell, but zero is a valid lane: with an empty column it gives
    // "Cell_0".
    QCOMPARE(CoachTargets::cell_path(-1, "A"), QString());
    QCOMPARE(CoachTargets::cell_path(0, ""), cell("0"));
  }
};

// Supplies main() and the Qt application. The .moc include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCoachTargetSpecs)
#include "test_coach_target_specs.moc"
