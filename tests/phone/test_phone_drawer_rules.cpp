// The match screen's rules for the phone drawer, on the match screen built
// in its phone form: what the drawer shows after each refresh, tap, action
// and animation, and what it shows for states that are not as they should be.
#include <QSignalSpy>
#include <QtTest>

#include "DrawerScreen.h"
#include "DrawerStates.h"

using namespace drawer_states;

namespace {

// The unit view's tile for an action ("MoveTile", "AttackTile").
QString tile_of(const QString& which) { return which.left(1).toUpper() + which.mid(1) + QStringLiteral("Tile"); }

}  // namespace

// Every row builds its own DrawerScreen from a state map, drives it with taps, and plays the
// server by pushing a changed state. Sent actions are recorded in s.live, so a test can count what
// the player's taps asked for before it pushes the answer. The closing checks compare three
// parties that must agree: the drawer (d), the rules (s.rules()) and the board's pick (s.pick()).
class TestPhoneDrawerRules : public QObject {
  Q_OBJECT

private slots:
  // QtTest runs init before each data row. DragDrop is one shared instance, so a drag left over
  // from a failed row would otherwise reach into the next one.
  void init() { DragDrop::instance().cancel(); }

  // What the drawer shows after the player's taps and the server's answers.
  void drawer_follows_the_player_data() {
    // The scenario text picks both the starting state and the steps; the other four columns are
    // the end state. "type" is the rules' drawer_type, "selected" the unit picked on the board,
    // "armed" the card type that a tap on a cell would place.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("big");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("armed");
    QTest::newRow("a phase change leaves it small with no type") << "phase_change" << false << ""
                                                                 << ""
                                                                 << "";
    // Disarming clears only the place type: the drawer type stays "knight" after the second tap,
    // which is why the two columns differ here.
    QTest::newRow("a hand tile arms, a second tap disarms") << "arm_twice" << false << "knight"
                                                            << ""
                                                            << "";
    QTest::newRow("a hand tile tapped once is armed") << "arm_once" << false << "knight"
                                                      << ""
                                                      << "knight";
    QTest::newRow("the tab picks the first unit able to act") << "tab_picks" << true << ""
                                                              << "b2"
                                                              << "";
    QTest::newRow("the tab with no unit able to act") << "tab_none" << false << ""
                                                      << ""
                                                      << "";
    QTest::newRow("the tab on the opponent's turn") << "tab_their_turn" << false << ""
                                                    << ""
                                                    << "";
    QTest::newRow("a move that leaves the unit able reopens it") << "move_reopens" << true << ""
                                                                 << "b2"
                                                                 << "";
    // Small does not mean unpicked: b2 stays selected after its attack, just as it does after
    // Back.
    QTest::newRow("an attack that spends the unit keeps it small") << "attack_spends" << false << ""
                                                                   << "b2"
                                                                   << "";
    QTest::newRow("a face-down hand shows, never arms") << "hidden_hand" << true << "hidden"
                                                        << ""
                                                        << "";
    QTest::newRow("the move pill's Cancel reopens on the unit") << "pill_cancel" << true << ""
                                                                << "b2"
                                                                << "";
    QTest::newRow("Back closes the big drawer") << "back" << false << ""
                                                << "b2"
                                                << "";
    QTest::newRow("a press on the board closes the card, and only that") << "press_off" << false << "archer"
                                                                         << ""
                                                                         << "";
  }
  void drawer_follows_the_player() {
    QFETCH(QString, scenario);
    QFETCH(bool, big);
    QFETCH(QString, type);
    QFETCH(QString, selected);
    QFETCH(QString, armed);

    // True for the scenarios that start in the preparation. The prefix "arm" covers arm_once and
    // arm_twice, so a new scenario name starting with "arm" or "tab" falls into those branches
    // too.
    const bool prep = scenario == "phase_change" || scenario.startsWith("arm") || scenario == "hidden_hand" ||
                      scenario == "press_off";
    QVariantMap start = prep ? preparation() : battle();
    // Only b2 and b3 are replaced, with the last flag of unit() false; b1 stays as battle() gives
    // it. The tab then finds nobody to pick and the drawer stays small.
    if (scenario == "tab_none") {
      start = with_card(start, "b2", unit("b2", "blue", 3, "B", false));
      start = with_card(start, "b3", unit("b3", "blue", 3, "C", false));
    }
    if (scenario == "tab_their_turn") start = battle(1, "red");
    // The record holds red's hand alone. With no entry for blue, the viewer, the drawer falls back
    // to a single face-down tile.
    if (scenario == "hidden_hand") start.insert("hands", QVariantMap{{"red", QVariantMap{{"knight", 1}}}});
    DrawerScreen s(start);
    MobileDrawer* d = s.drawer();
    QVERIFY(d);
    QVERIFY(d->isVisible());

    if (scenario == "phase_change") {
      // The card shown big, then the round moves on.
      QVERIFY(s.ui.click(d->card_tile("archer"), Qt::RightButton));
      // The big card has to be settled and confirmed before the push, or the row would pass
      // without the phase change having closed anything.
      s.settle();
      QVERIFY(d->is_big() && d->showing_card());
      s.push(battle(2));
    } else if (scenario.startsWith("arm")) {
      QVERIFY(s.tap(d->card_tile("knight")));
      if (scenario == "arm_twice") QVERIFY(s.tap(d->card_tile("knight")));
    } else if (scenario.startsWith("tab")) {
      // The tap must land in all three tab scenarios, even where it picks nothing; the difference
      // shows only in the closing checks.
      QVERIFY(s.tap_tab());
    } else if (scenario == "move_reopens" || scenario == "pill_cancel") {
      QVERIFY(s.tap(d->tile_of("b2")));
      QVERIFY(d->is_big());
      // Plain tile_of is the helper at the top, which turns "move" into "MoveTile"; d->tile_of
      // finds a unit's tile by its id.
      QVERIFY(s.tap(tile_of("move")));
      // The player aims on the board: the drawer is small, the pill names the unit.
      QVERIFY(!d->is_big());
      auto* pill = s.shell()->target_pill();
      QVERIFY(pill && pill->isVisible());
      if (scenario == "pill_cancel") {
        // Cancel ends the aim, so move_card_id is empty, but the closing checks still expect b2
        // selected and the drawer big.
        QVERIFY(s.tap(DrawerScreen::named(pill, "Hit")));
        QVERIFY(s.pick()->move_card_id().isEmpty());
      } else {
        // A tap on the blue tile the unit may move to.
        QVERIFY(s.tap(DrawerScreen::named(s.main->board(), "Cell_4B")));
        // Exactly one move has gone out, and the unit moves only with the answer pushed next. That
        // answer puts b2 on 4B with has_moved set and no targets left, yet still able to act
        // (true), and this is enough to reopen the drawer.
        QCOMPARE(s.live.sent_count("move_card"), 1);
        s.push(with_card(battle(2), "b2",
                         unit("b2", "blue", 4, "B", true,
                              {{"card_type", "archer"}, {"has_moved", true}, {"legal_targets", QVariantList{}}})));
      }
    } else if (scenario == "attack_spends") {
      QVERIFY(s.tap(d->tile_of("b2")));
      QVERIFY(s.tap(tile_of("attack")));
      // The attack tile keeps the drawer big and swaps in the target list, unlike the move tile,
      // which shrinks it so that the player can aim on the board.
      QVERIFY(d->is_big() && d->showing_targets());
      QVERIFY(s.tap(d->target_list()->row_of("r1")));
      QCOMPARE(s.live.sent_count("attack"), 1);
      QCOMPARE(s.live.sent.last().action_data.value("target_id").toString(), QStringLiteral("r1"));
      // The answer leaves b2 on its cell with the flag false: the unit is spent, so the drawer has
      // no reason to open on it again.
      s.push(with_card(battle(2), "b2", unit("b2", "blue", 3, "B", false, {{"card_type", "archer"}})));
    } else if (scenario == "back") {
      QVERIFY(s.tap(d->tile_of("b2")));
      QVERIFY(d->is_big());
      // go_back returns the name of what it closed, so this also proves that Back was used up by
      // the drawer and by nothing behind it.
      QCOMPARE(s.main->go_back(), QStringLiteral("drawer"));
    } else if (scenario == "press_off") {
      QVERIFY(s.ui.click(d->card_tile("archer"), Qt::RightButton));
      s.settle();
      QVERIFY(d->showing_card());
      // A press on the board beside the big drawer only closes it.
      Control* cell = DrawerScreen::named(s.main->board(), "Cell_9B");
      // The cell has to lie outside the drawer's hit area. Under the drawer, the tap would land on
      // the panel and the row would say nothing about presses on the board.
      QVERIFY(cell && !d->hit_global_rect().contains(cell->global_rect().center()));
      QVERIFY(s.tap(cell));
      QCOMPARE(s.live.sent_count("place_card"), 0);
    } else if (scenario == "hidden_hand") {
      QCOMPARE(d->tiles().size(), 1);
      QCOMPARE(d->tiles().first()->objectName(), QStringLiteral("Card_hidden"));
      QVERIFY(s.tap(d->card_tile(MobileDrawer::HIDDEN_TYPE)));
      QVERIFY(d->showing_card());
    }

    // These checks run for every scenario. The mode expected below is the hand for preparation
    // states, except for phase_change, which starts in the preparation but ends in a battle state.
    QCOMPARE(d->is_big(), big);
    QCOMPARE(s.rules()->drawer_type(), type);
    QCOMPARE(s.pick()->selected_card_id(), selected);
    QCOMPARE(s.pick()->place_type(), armed);
    // The drawer shows what the rules decided.
    QCOMPARE(d->mode(), prep && scenario != "phase_change" ? MobileDrawer::MODE_HAND : MobileDrawer::MODE_UNITS);
    // The picked id is compared only for a big drawer in units mode: hidden_hand also ends big,
    // but in hand mode with no unit selected.
    if (big && d->mode() == MobileDrawer::MODE_UNITS) QCOMPARE(d->picked_id(), selected);
  }

  // A motion closes a big drawer and opens it again once it ends, unless
  // the player pressed on the screen meanwhile.
  void motion_closes_and_reopens_data() {
    QTest::addColumn<bool>("press_meanwhile");
    QTest::newRow("left alone") << false;
    QTest::newRow("pressed during the motion") << true;
  }
  void motion_closes_and_reopens() {
    QFETCH(bool, press_meanwhile);
    DrawerScreen s(battle());
    MobileDrawer* d = s.drawer();
    QVERIFY(s.tap(d->tile_of("b2")));
    QVERIFY(d->is_big());
    // The opponent's unit walks up: the board plays it.
    s.push(with_card(battle(2), "r1", unit("r1", "red", 5, "B", true)));
    // The push returns while the motion is still running, so the drawer can be caught closed, with
    // waits_for_motion holding the promise to reopen it.
    QVERIFY(s.main->board()->motion_active());
    QVERIFY(!d->is_big());
    QVERIFY(s.rules()->waits_for_motion());
    // A press above the board, on nothing that acts.
    if (press_meanwhile) s.ui.click_at({650, 20});
    // The loop is bounded at 400 frames of 20 ms, 8 seconds in all, so a motion that does not end
    // fails the check below instead of hanging the run.
    for (int i = 0; i < 400 && s.main->board()->motion_active(); ++i) s.ui.frame(20);
    s.settle();
    QVERIFY(!s.main->board()->motion_active());
    QCOMPARE(d->is_big(), !press_meanwhile);
    // The wait is over in both rows. If the press left it set, a later motion could open a drawer
    // that the player had dismissed.
    QVERIFY(!s.rules()->waits_for_motion());
    if (!press_meanwhile) QCOMPARE(d->picked_id(), QStringLiteral("b2"));
  }

  // States that are not as they should be: the drawer shows what makes
  // sense, never a unit that has gone, and nothing breaks.
  void odd_states_data() {
    // "tiles" lists object names in the order the drawer shows them, and order counts: Unit_b3 is
    // expected before Unit_b1. "empty" is the text shown in place of tiles, blank when there are
    // some.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("tiles");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<bool>("big");
    QTest::newRow("a hand that is not a record") << "hand_text" << QStringList{"Card_hidden"} << "" << true;
    QTest::newRow("the viewer's hand that is a list") << "hand_list" << QStringList{"Card_hidden"} << "" << true;
    QTest::newRow("an empty hand") << "hand_empty" << QStringList{} << MobileDrawer::NO_CARDS << false;
    QTest::newRow("hand sizes that are not a record") << "sizes_text" << QStringList{"Card_knight"} << "" << false;
    QTest::newRow("the card shown has gone") << "card_gone" << QStringList{"Card_bluff", "Card_knight"} << "" << false;
    QTest::newRow("the picked unit has gone") << "unit_gone" << QStringList{"Unit_b3", "Unit_b1"} << "" << false;
    QTest::newRow("a unit without targets")
        << "no_targets" << QStringList{"Unit_b2", "Unit_b3", "Unit_b1"} << "" << true;
    QTest::newRow("no units at all") << "no_units" << QStringList{} << MobileDrawer::NO_UNITS << false;
  }
  void odd_states() {
    QFETCH(QString, scenario);
    QFETCH(QStringList, tiles);
    QFETCH(QString, empty);
    QFETCH(bool, big);
    const bool hand = scenario.startsWith("hand") || scenario == "sizes_text" || scenario == "card_gone";
    QVariantMap start = hand ? preparation() : battle();
    if (scenario == "hand_text") start.insert("hands", QStringLiteral("five"));
    if (scenario == "hand_list") start.insert("hands", QVariantMap{{"blue", QVariantList{1, 2}}});
    // A count of zero gives no tile, so this hand shows the NO_CARDS text just like one without
    // entries.
    if (scenario == "hand_empty") start.insert("hands", QVariantMap{{"blue", QVariantMap{{"knight", 0}}}});
    if (scenario == "sizes_text") {
      start.insert("hand_sizes", QStringLiteral("lots"));
      start.insert("hands", QVariantMap{{"blue", QVariantMap{{"knight", 1}}}});
    }
    // The one unit left is red. The drawer lists the viewer's own units, so it has nothing to show
    // although the board is not empty.
    if (scenario == "no_units") start.insert("cards", QVariantList{unit("r1", "red", 4, "B", true)});
    DrawerScreen s(start);
    MobileDrawer* d = s.drawer();
    QVERIFY(d);

    if (scenario == "card_gone") {
      QVERIFY(s.ui.click(d->card_tile("archer"), Qt::RightButton));
      s.settle();
      QVERIFY(d->showing_card());
      QVariantMap next = preparation(2);
      next.insert("hands", QVariantMap{{"blue", QVariantMap{{"knight", 2}, {"archer", 0}, {"bluff", 1}}}});
      s.push(next);
      QVERIFY(!d->showing_card());
    } else if (scenario == "unit_gone") {
      QVERIFY(s.tap(d->tile_of("b2")));
      QVERIFY(d->is_big());
      // An empty record in place of b2 takes the unit out of the state, as the expected tiles b3
      // and b1 show.
      s.push(with_card(battle(2), "b2", {}));
      QVERIFY(d->unit_view() && !d->unit_view()->isVisible());
      QVERIFY(d->picked_id().isEmpty() || d->picked_id() != QStringLiteral("b2"));
    } else if (scenario == "no_targets") {
      // b3 takes the tap on its attack tile but has nothing to aim at, so no attack starts and the
      // unit view stays instead of an empty target list.
      QVERIFY(s.tap(d->tile_of("b3")));
      QVERIFY(s.tap(tile_of("attack")));
      QVERIFY(!s.pick()->attacking());
      QVERIFY(!d->showing_targets());
      QVERIFY(d->unit_view()->isVisible());
    } else if (scenario.startsWith("hand") || scenario == "sizes_text") {
      // The column still answers a tap on what it shows.
      if (!d->tiles().isEmpty()) QVERIFY(s.tap(d->tiles().first()));
      // The same odd state arrives a second time, after the tap. What the tap opened must survive
      // such a refresh: the face-down card is still expected big at the end.
      s.push(start);
    } else if (scenario == "no_units") {
      QVERIFY(s.tap_tab());
    }

    QStringList names;
    for (Control* tile : d->tiles()) names << tile->objectName();
    QCOMPARE(names, tiles);
    QCOMPARE(d->empty_text(), empty);
    QCOMPARE(d->is_big(), big);
    // The count does not come from the tiles: an unreadable hand still says "4 cards" over one
    // face-down tile, while unreadable hand_sizes give "0 cards" beside a knight that is held.
    if (scenario == "hand_text" || scenario == "hand_list") QCOMPARE(d->count(), QStringLiteral("4 cards"));
    if (scenario == "sizes_text") QCOMPARE(d->count(), QStringLiteral("0 cards"));
    if (scenario == "hand_text" || scenario == "hand_list") {
      // The face-down card, shown but never armed.
      QVERIFY(d->showing_card());
      QCOMPARE(d->card_view()->name_text(), MobileCardView::HIDDEN_NAME);
      QVERIFY(s.pick()->place_type().isEmpty());
    }
  }
};

// The .moc include that follows is required because the Q_OBJECT class is declared in a .cpp file;
// without it the class has no meta-object code to link.
QTEST_MAIN(TestPhoneDrawerRules)
#include "test_phone_drawer_rules.moc"
