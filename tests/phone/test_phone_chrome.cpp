/*
 * Feeds match states, taken from fixtures or built by hand, to a ChromeHost and checks what the
 * bar, plates, tab and toggle then show. Tables cover the many phase, viewer and bad-data cases;
 * single tests cover layout, taps and long presses. Most states are a fixture with one key
 * replaced or removed through with(). The long-press helper relies on a claim shared through
 * LongPress's static state, so it has to end that claim before the next tap is tested.
 */
#include <QtTest>

#include "ChromeHost.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/PointerPrefilter.h"
#include "panels/StatusPanel.h"
#include "panels/TurnTimer.h"
#include "phone/TowerVad.h"

// The phone frame's top bar, both plates, the status tab and the reach toggle
// as a player sees them, bound from the match fixtures.
class TestPhoneChrome : public QObject {
  Q_OBJECT

  static QVariantMap with(QVariantMap state, const QString& key, const QVariant& value) {
    // An invalid QVariant means "take the key out", which is how the tests below drop players,
    // timers or the reach list. The map is taken by value, so the caller's copy stays as it was
    // and calls can be nested.
    if (value.isValid())
      state.insert(key, value);
    else
      state.remove(key);
    return state;
  }

  // The maximum health is fixed at 10, so a health of 3 gives a damaged tower and 10 a standing
  // one. The destroyed flag is separate from the health: a tower can be passed as 10 and
  // destroyed.
  static QVariantMap tower(const QString& team, const QString& column, int health, bool destroyed = false) {
    return {{"team", team},     {"structure_type", "tower"}, {"column", column}, {"current_health", health},
            {"max_health", 10}, {"is_destroyed", destroyed}};
  }

  // Holds a touch on `at` until the long press fires, then lifts.
  static void long_press(ChromeHost& host, const QPointF& at) {
    // This detector is local to the helper, while the claim it makes is read through a static
    // call. The press therefore goes to both: to the viewport, so that the control sees it, and to
    // the detector, so that the hold can be timed.
    LongPress detector;
    detector.enabled = true;
    host.ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    detector.handle({QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true, nullptr});
    // The clock is handed in as a time one full hold ahead, so the long press fires without the
    // test waiting for it.
    detector.tick(Clock::now() + LongPress::HOLD_MS);
    QVERIFY(LongPress::claimed());
    // The lift is sent while the claim still stands. That is the case under test: a control that
    // sees this release must not take it for a tap.
    host.ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    host.settle();
    // The next left press of any device ends the claim.
    detector.handle({QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, false, nullptr});
  }

private slots:
  // ---- The top bar ----------------------------------------------------------------

  void top_bar_reads_the_phase_and_the_turn_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("round");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("battle_look");
    QTest::addColumn<QString>("turn");
    QTest::addColumn<QString>("turn_team");

    // The base for several rows below. Since with() works on a copy, changes made for one row do
    // not leak into the next.
    const QVariantMap battle = ChromeHost::fixture("battle");
    QTest::newRow("battle, own turn") << battle << "blue"
                                      << "2"
                                      << "Battle" << true << "Your turn"
                                      << "blue";
    // The turn line names the opponent by user name, while the expected colour follows the team
    // whose turn it is.
    QTest::newRow("battle, the opponent's turn") << with(battle, "current_turn", "red") << "blue"
                                                 << "2"
                                                 << "Battle" << true << "Oskar's turn"
                                                 << "red";
    // With current_turn removed, the viewer's own team is assumed. The viewer is red here, so a
    // fallback fixed to blue would fail this row.
    QTest::newRow("battle, no turn named: the viewer's") << with(battle, "current_turn", QVariant()) << "red"
                                                         << "2"
                                                         << "Battle" << true << "Your turn"
                                                         << "red";
    QTest::newRow("preparation") << ChromeHost::fixture("preparation") << "blue"
                                 << "1"
                                 << "Preparation" << false << "Place your cards"
                                 << "blue";
    // Without the players section there is no "you": the line names the team instead, "Blue to
    // act".
    QTest::newRow("reveal, offline") << with(ChromeHost::fixture("reveal"), "players", QVariant()) << "blue"
                                     << "1"
                                     << "Reveal" << false << "Blue to act"
                                     << "blue";
    // The preparation line is the same with and without players, unlike the one for reveal above.
    QTest::newRow("preparation, offline") << with(ChromeHost::fixture("preparation"), "players", QVariant()) << "blue"
                                          << "1"
                                          << "Preparation" << false << "Place your cards"
                                          << "blue";
    QTest::newRow("round end") << ChromeHost::fixture("round_end") << "red"
                               << "2"
                               << "Round end" << false << "Your move"
                               << "red";
    // One fixture seen from both seats. The words change with the viewer, but the colour stays the
    // winner's, red, in both rows.
    QTest::newRow("game over, lost") << ChromeHost::fixture("ruins") << "blue"
                                     << "6"
                                     << "Game over" << false << "Oskar wins"
                                     << "red";
    QTest::newRow("game over, won") << ChromeHost::fixture("ruins") << "red"
                                    << "6"
                                    << "Game over" << false << "You win"
                                    << "red";
    // An unknown phase is shown by its own word with a capital, takes the non-battle look and
    // falls back to the neutral "Your move".
    QTest::newRow("a phase the client does not know") << with(battle, "phase", "waiting") << "blue"
                                                      << "2"
                                                      << "Waiting" << false << "Your move"
                                                      << "blue";
    // The round may arrive as a floating-point number. A whole value loses its fraction, 3.0 to
    // "3", while 2.5 in the next row keeps it.
    QTest::newRow("round 3.0") << with(battle, "round_number", 3.0) << "blue"
                               << "3"
                               << "Battle" << true << "Your turn"
                               << "blue";
    QTest::newRow("round 2.5") << with(battle, "round_number", 2.5) << "blue"
                               << "2.5"
                               << "Battle" << true << "Your turn"
                               << "blue";
    // A missing round leaves the text empty rather than showing a zero.
    QTest::newRow("no round") << with(battle, "round_number", QVariant()) << "blue"
                              << ""
                              << "Battle" << true << "Your turn"
                              << "blue";
  }

  void top_bar_reads_the_phase_and_the_turn() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, viewer);
    QFETCH(QString, round);
    QFETCH(QString, phase);
    QFETCH(bool, battle_look);
    QFETCH(QString, turn);
    QFETCH(QString, turn_team);
    ChromeHost host;
    host.bind(state, viewer);
    MobileTopBar* bar = host.bar;
    QCOMPARE(bar->text_of("round"), round);
    QCOMPARE(bar->find_as<Label>("Row/RoundBox/Caption")->text(), QString("Round"));
    QCOMPARE(bar->text_of("phase"), phase);
    QCOMPARE(bar->text_of("turn"), turn);
    // A part name the bar does not know gives an empty string.
    QCOMPARE(bar->text_of("other"), QString());

    // The chip's look hangs on the battle phase alone: fill, edge and label colour switch
    // together, and the other phases in the table share the preparation colours.
    const StyleBox chip = bar->find_as<PanelContainer>("Row/PhaseChip")->style();
    QCOMPARE(chip.bg_color, battle_look ? MobileTopBar::BATTLE_CHIP_BG : UiTokens::PHASE_PREP_BG);
    QCOMPARE(chip.border_color, battle_look ? MobileTopBar::BATTLE_CHIP_EDGE : UiTokens::PHASE_PREP_BORDER);
    QCOMPARE(bar->find_as<Label>("Row/PhaseChip/Label")->font_color(), battle_look ? UiTokens::GOLD : UiTokens::TEXT);

    // The label and the dot use two different shades of the same team, so both are checked against
    // turn_team.
    QCOMPARE(bar->find_as<Label>("Row/Turn/Label")->font_color(), UiTokens::team_color(turn_team, "light"));
    QCOMPARE(bar->find_as<Panel>("Row/Turn/Dot")->style().bg_color, UiTokens::team_color(turn_team, "c"));

    // Without the tutorial chip the three parts show from x = 72 whatever the limit.
    for (Control* part : bar->row_parts()) QVERIFY(part->isVisible());
    QCOMPARE(bar->find_as<Control>("Row")->position().x(), ChromeHost::mpx(72));
    // The row must end before the opponent's plate begins, or the turn text would run beneath it.
    QVERIFY(bar->find_as<Control>("Row")->global_rect().right() <= host.opponent->global_rect().left());
  }

  void the_turn_timer_shows_only_with_a_running_deadline() {
    ChromeHost host;
    // Removing the timers from a battle state leaves the phase and turn untouched, so the missing
    // deadline is the one reason for the timer to be hidden.
    host.bind(with(ChromeHost::fixture("battle"), "timers", QVariant()));
    TurnTimer* timer = host.bar->turn_timer();
    QVERIFY(timer);
    QCOMPARE(timer, host.bar->find_as<TurnTimer>("Row/Turn/TurnTimer"));
    QVERIFY(timer->compact);
    // The side is rounded to a whole pixel, so the expected value has to be rounded the same way.
    QCOMPARE(timer->side, std::round(ChromeHost::mpx(24)));
    QVERIFY(!timer->isVisible());
    // The second bind goes to the same host, and the timer pointer fetched before it is used
    // again: binding has to update the existing timer, not replace it.
    host.bind(ChromeHost::fixture("battle"));
    QVERIFY(timer->isVisible());
  }

  void the_tutorial_chip_pushes_the_row_and_the_turn_gives_way_first() {
    ChromeHost host({900, 585});
    host.bind(ChromeHost::fixture("battle"));
    MobileTopBar* bar = host.bar;
    QVERIFY(!bar->tutorial_chip()->isVisible());
    QCOMPARE(bar->tutorial_chip_text(), QString());

    // The chip's size depends on its text, so the layout is settled before its width is read.
    bar->set_tutorial_chip("3/12", UiTokens::GOLD);
    host.settle();
    Button* chip = bar->tutorial_chip();
    QVERIFY(chip->isVisible());
    QCOMPARE(bar->tutorial_chip_text(), QString("3/12"));
    QCOMPARE(bar->find_as<Label>("TutorialChip/Parts/Word")->text(), QString("Tutorial"));
    QCOMPARE(bar->find_as<Label>("TutorialChip/Parts/Text")->text(), QString("3/12"));
    QCOMPARE(chip->position(), QPointF(ChromeHost::mpx(62), ChromeHost::mpx(6)));
    QCOMPARE(chip->size().height(), ChromeHost::mpx(32));
    // The row starts 12 units after the chip's right edge. This start is the base for the limits
    // worked out below.
    const double start = chip->position().x() + chip->size().width() + ChromeHost::mpx(12);
    QCOMPARE(bar->find_as<Control>("Row")->position().x(), start);

    // A limit that leaves room for the round and the phase only.
    const QList<Control*> parts = bar->row_parts();
    // Rebuilds the width of two parts as the row lays them out, with the gap rounded to a whole
    // pixel.
    const double gap = std::round(ChromeHost::mpx(10));
    const double two = parts[0]->combined_minimum_size().width() + gap + parts[1]->combined_minimum_size().width();
    // The limit is the row's start plus the two parts, a margin of 8 units and one spare pixel.
    // Say the start is 200, the parts 60 and 90 wide, the gap 10 and the margin 8: the limit is
    // 200 + 160 + 8 + 1 = 369, which leaves nothing for the turn. No settle() follows, so the
    // limit must take effect at once.
    bar->set_row_limit(start + two + ChromeHost::mpx(8) + 1);
    QVERIFY(parts[0]->isVisible());
    QVERIFY(parts[1]->isVisible());
    QVERIFY(!parts[2]->isVisible());
    // Room for the round alone.
    bar->set_row_limit(start + parts[0]->combined_minimum_size().width() + ChromeHost::mpx(8) + 1);
    // Parts give way from the right: the turn first, then the phase, and the round last.
    QVERIFY(parts[0]->isVisible());
    QVERIFY(!parts[1]->isVisible());
    QVERIFY(!parts[2]->isVisible());
    // No room at all.
    bar->set_row_limit(start + 4);
    for (Control* part : parts) QVERIFY(!part->isVisible());

    // Hiding the chip shows all three again from x = 72.
    bar->set_tutorial_chip("");
    // The limit of start + 4 is still set at this point. The parts show all the same, because a
    // limit counts only while the chip is there.
    QVERIFY(!chip->isVisible());
    for (Control* part : parts) QVERIFY(part->isVisible());
    QCOMPARE(bar->find_as<Control>("Row")->position().x(), ChromeHost::mpx(72));
  }

  void menu_and_tutorial_chip_raise_their_signals() {
    ChromeHost host;
    host.bind(ChromeHost::fixture("battle"));
    QSignalSpy menu(host.bar, &MobileTopBar::menu_pressed);
    QSignalSpy tutorial(host.bar, &MobileTopBar::tutorial_pressed);
    // The chip needs a text and a settled layout before it can be pressed, as it is hidden without
    // one.
    host.bar->set_tutorial_chip("after reveal", UiTokens::GOLD);
    host.settle();
    host.press(host.bar->tutorial_chip());
    QCOMPARE(tutorial.count(), 1);
    // Both spies watch both presses, so a signal wired to the wrong button shows up as an extra
    // count.
    QCOMPARE(menu.count(), 0);
    Button* button = host.bar->menu_button();
    QCOMPARE(button->tooltip_text(), QString("Menu"));
    QCOMPARE(button->global_rect().size(), QSizeF(ChromeHost::mpx(44), ChromeHost::mpx(42)));
    host.press(button);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(tutorial.count(), 1);
  }

  // ---- The plates -------------------------------------------------------------------

  void plates_show_each_side_from_the_fixtures_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QStringList>("own");       // name, team, cards, coins, castle
    QTest::addColumn<QStringList>("opponent");  // name, team, cards, coins, castle, status
    QTest::addColumn<QList<int>>("own_vads");
    QTest::addColumn<QList<int>>("opponent_vads");
    // The states are turned into plain ints to fit the QList<int> columns and the int that
    // vad_state returns.
    const int S = StatusPanel::Vad::STANDING, D = StatusPanel::Vad::DAMAGED, X = StatusPanel::Vad::DESTROYED;
    // The own list has five entries and the opponent's six. The sixth is the status, which the own
    // plate leaves empty and which is checked apart from the list.
    QTest::newRow("battle, blue") << "battle"
                                  << "blue" << QStringList{"Wren", "BLUE", " · 5 cards", "0/15", "30/30"}
                                  << QStringList{"Oskar", "RED", " · 5 cards", "0/15", "30/30", ""}
                                  << QList<int>{S, D, S} << QList<int>{S, D, S};
    QTest::newRow("preparation, blue: the opponent is ready")
        << "preparation"
        << "blue" << QStringList{"Wren", "BLUE", " · 6 cards", "6/15", "30/30"}
        << QStringList{"Oskar", "RED", " · 5 cards", "4/15", "30/30", "READY"} << QList<int>{S, S, S}
        << QList<int>{S, S, S};
    // The same fixture from the other seat: the two name, card and coin sets change places, and
    // blue, now the opponent, is still placing.
    QTest::newRow("preparation, red: the opponent is placing")
        << "preparation"
        << "red" << QStringList{"Oskar", "RED", " · 5 cards", "4/15", "30/30"}
        << QStringList{"Wren", "BLUE", " · 6 cards", "6/15", "30/30", "PLACING…"} << QList<int>{S, S, S}
        << QList<int>{S, S, S};
    // A castle at 0/30 is still shown with its maximum, unlike the 0/0 of a state that has no
    // castle.
    QTest::newRow("ruins, blue") << "ruins"
                                 << "blue" << QStringList{"Wren", "BLUE", " · 6 cards", "2/15", "0/30"}
                                 << QStringList{"Oskar", "RED", " · 4 cards", "6/15", "15/30", ""}
                                 << QList<int>{D, X, X} << QList<int>{X, X, S};
  }

  void plates_show_each_side_from_the_fixtures() {
    QFETCH(QString, fixture);
    QFETCH(QString, viewer);
    QFETCH(QStringList, own);
    QFETCH(QStringList, opponent);
    QFETCH(QList<int>, own_vads);
    QFETCH(QList<int>, opponent_vads);
    ChromeHost host;
    host.bind(ChromeHost::fixture(fixture), viewer);
    // The order must match the string lists in the table, since entries are paired by index. Each
    // loop stops at its own list's size, so the five-entry list does not reach "status".
    const QStringList parts{"name", "team", "cards", "coins", "castle", "status"};
    for (int i = 0; i < own.size(); ++i) QCOMPARE(host.plate->text_of(parts[i]), own[i]);
    QCOMPARE(host.plate->text_of("status"), QString());
    for (int i = 0; i < opponent.size(); ++i) QCOMPARE(host.opponent->text_of(parts[i]), opponent[i]);
    const QStringList letters{"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(host.plate->vad_state(letters[i]), own_vads[i]);
      QCOMPARE(host.opponent->vad_state(letters[i]), opponent_vads[i]);
    }
    // A column without a tower answers -1, which keeps it apart from the states listed in the
    // table.
    QCOMPARE(host.plate->vad_state("D"), -1);
    QCOMPARE(host.plate->team(), viewer);
    QCOMPARE(host.plate->player_name(), own[0]);
    // The paths the coach points at.
    QVERIFY(host.plate->find_as<Control>("Row/Coins"));
    QVERIFY(host.plate->find_as<Control>("Row/Names/Sub/Count"));
    QVERIFY(host.opponent->find_as<Control>("Row/Towers/Pips/A"));
    QVERIFY(host.opponent->find_as<Control>("Row/Names"));
    // The opponent's names meet the avatar's side; the own plate starts with them.
    QCOMPARE(host.plate->find_as<Control>("Row")->child_controls().first()->objectName(), QString("Names"));
    // The child order is the visual order, so the two plates mirror each other: names first on
    // one, last on the other.
    QCOMPARE(host.opponent->find_as<Control>("Row")->child_controls().last()->objectName(), QString("Names"));
    // The plates take the width their content needs and stay on the screen.
    QVERIFY(host.opponent->global_rect().left() > 0);
    QVERIFY(host.plate->find_as<Control>("Row/Names/Name")->global_rect().width() > 0);
  }

  void towers_show_only_where_the_team_has_one() {
    ChromeHost host;
    // The map keys do not have to match the columns: red's tower sits under "r" but has to appear
    // at B. Blue has no B tower, and neither team has a castle.
    const QVariantMap state{
        {"phase", "battle"},
        {"structures",
         QVariantMap{{"a", tower("blue", "A", 10)}, {"c", tower("blue", "C", 10, true)}, {"r", tower("red", "B", 3)}}}};
    host.bind(state);
    QCOMPARE(host.plate->vad_state("A"), int(StatusPanel::Vad::STANDING));
    QCOMPARE(host.plate->vad_state("B"), -1);
    // This tower has its full health of 10, so the destroyed flag has to win over the number.
    QCOMPARE(host.plate->vad_state("C"), int(StatusPanel::Vad::DESTROYED));
    // The pip for a missing tower still exists in the tree and is hidden, so the lookup by path
    // works for it too.
    QVERIFY(!host.plate->find_as<Control>("Row/Towers/Pips/B")->isVisible());
    // The records carry a column but no row number. The plate adds it: 3 for blue's tower, 7 for
    // red's.
    QCOMPARE(host.plate->find_as<Control>("Row/Towers/Pips/A")->tooltip_text(), QString("Blue Tower 3A: 10/10"));
    QCOMPARE(host.opponent->find_as<Control>("Row/Towers/Pips/B")->tooltip_text(), QString("Red Tower 7B: 3/10"));
    QCOMPARE(host.opponent->vad_state("B"), int(StatusPanel::Vad::DAMAGED));
    // With no castle among the structures, both numbers fall back to zero.
    QCOMPARE(host.plate->text_of("castle"), QString("0/0"));
  }

  void a_long_name_is_drawn_smaller_and_cut() {
    ChromeHost host;
    QVariantMap state = ChromeHost::fixture("battle");
    // A run of wide letters overflows the name slot even at the smaller size, so the shrinking and
    // the cutting are both exercised. Red's record is present but empty, for the check at the end.
    state["players"] = QVariantMap{{"blue", QVariantMap{{"username", "Wwwwwwwwwwwww"}}}, {"red", QVariantMap{}}};
    host.bind(state);
    auto* name = host.plate->find_as<Label>("Row/Names/Name");
    QCOMPARE(UiTokens::font_size_of(name), UiTokens::font_px(UiTokens::NAME_PX_LONG));
    QVERIFY(UiTokens::name_cut(name));
    QVERIFY(name->size().width() <= ChromeHost::mpx(MobilePlate::NAME_SLOT) + 0.5);
    // The cut touches the drawn text alone: the tooltip and player_name() still give the whole
    // name.
    QCOMPARE(name->tooltip_text(), QString("Wwwwwwwwwwwww"));
    QCOMPARE(host.plate->player_name(), QString("Wwwwwwwwwwwww"));
    // A seat without a user name shows its team.
    QCOMPARE(host.opponent->text_of("name"), QString("Red"));
  }

  // ---- The reach toggle and the status tab -----------------------------------------

  void the_reach_toggle_shows_with_the_reach_list_and_flips_on_a_tap() {
    ChromeHost host;
    MobileReachToggle* reach = host.reach;
    // The toggle hangs on the presence of enemy_reach; the rest of the battle state is the same in
    // both binds.
    host.bind(with(ChromeHost::fixture("battle"), "enemy_reach", QVariant()));
    QVERIFY(!reach->isVisible());
    host.bind(ChromeHost::fixture("battle"));
    QVERIFY(reach->isVisible());
    QVERIFY(!reach->is_on());
    QCOMPARE(reach->label_text(), QString("Enemy reach"));
    QCOMPARE(reach->size().height(), ChromeHost::mpx(44));
    QVERIFY(reach->size().width() >= ChromeHost::mpx(44));

    // The match screen flips the display on each tap and binds the toggle back.
    QSignalSpy pressed(reach, &MobileReachToggle::pressed);
    // The picture is copied in whole pixels, so the rectangle is widened outwards to integer edges
    // and no part of the pill is lost.
    const QRect where = reach->global_rect().toAlignedRect();
    // Has to be taken before the press, as the picture of the off look. The comparison after the
    // tap wants more than a quarter of the pixels to differ: for an area of 120 by 44, that is
    // more than 1320 of 5280.
    const QImage off = host.ui->grab_image().copy(where);
    host.press(reach);
    QCOMPARE(pressed.count(), 1);
    QVERIFY(reach->is_on());
    // The player sees the on look: the pill is drawn anew.
    QVERIFY(TestViewport::differing(off, host.ui->grab_image().copy(where), 8) > where.width() * where.height() / 4);
    host.press(reach);
    QVERIFY(!reach->is_on());
    // Neither a right click nor the lift after a long press may count, so the total stays at the
    // two taps made above.
    host.press(reach, Qt::RightButton);
    QCOMPARE(pressed.count(), 2);
    long_press(host, reach->global_rect().center());
    QCOMPARE(pressed.count(), 2);
  }

  void the_status_tab_shows_the_newest_sentence_data() {
    // The column holds a bare QVariant so that rows can pass things that are not lists. Each value
    // is wrapped in QVariant() because Qt Test wants the exact column type.
    QTest::addColumn<QVariant>("logs");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("muted");
    const QVariantMap a{{"text", "Blue's knight moves to 2B"}, {"team", "blue"}};
    const QVariantMap b{{"text", "Red's archer shoots"}, {"team", "red"}};
    const QVariantMap blank{{"text", ""}, {"team", "red"}};
    QTest::newRow("newest") << QVariant(QVariantList{a, b}) << "Red's archer shoots" << false;
    // The search runs from the end of the list: 7 is not a record, the blank one has no text, so
    // the first entry is shown.
    QTest::newRow("newest with text") << QVariant(QVariantList{a, blank, 7}) << "Blue's knight moves to 2B" << false;
    QTest::newRow("no text at all") << QVariant(QVariantList{blank, "junk"}) << "" << true;
    QTest::newRow("not a list") << QVariant("a log") << "" << true;
  }

  void the_status_tab_shows_the_newest_sentence() {
    QFETCH(QVariant, logs);
    QFETCH(QString, sentence);
    QFETCH(bool, muted);
    ChromeHost host;
    host.bind(with(ChromeHost::fixture("battle"), "battle_logs", logs));
    QCOMPARE(host.tab->sentence(), sentence);
    // sentence() stays empty when there is nothing to tell, while the tab and its tooltip show the
    // stand-by words.
    QCOMPARE(host.tab->shown_text(), muted ? QString("No actions yet") : sentence);
    QCOMPARE(host.tab->tooltip_text(), muted ? QString("No actions yet") : sentence);
  }

  void a_long_sentence_is_cut_to_the_tab() {
    ChromeHost host;
    // Four copies make the sentence far longer than the tab, so the cut has to happen.
    const QString words = QString("Blue's knight attacks the red tower in lane B and ").repeated(4);
    host.bind(with(ChromeHost::fixture("battle"), "battle_logs", QVariantList{QVariantMap{{"text", words}}}));
    const QString shown = host.tab->shown_text();
    QVERIFY(shown.endsWith(QString("…")));
    QVERIFY(shown.size() < words.size());
    QFont font = UiTokens::body_font();
    const int px = UiTokens::font_px(MobileShell::font_base(MobileStatusTab::FONT_PX));
    // The text width is held against the tab's height because the sentence runs along its long
    // side. Of that length, 40 units are kept free, and one pixel is allowed for rounding.
    QVERIFY(UiTokens::text_width(shown, font, px) <= host.tab->size().height() - ChromeHost::mpx(40) + 1);
  }

  void the_status_tab_takes_a_tap_but_not_the_lift_of_a_long_press() {
    ChromeHost host;
    host.bind(ChromeHost::fixture("battle"));
    QSignalSpy pressed(host.tab, &MobileStatusTab::pressed);
    // On the undrawn strip left of the face: still the tab's.
    const QRectF tab = host.tab->global_rect();
    QCOMPARE(tab.width(), ChromeHost::mpx(44));
    QCOMPARE(tab.right(), 1300.0);
    // Three pixels in from the left edge lies outside the drawn face but inside the 44-unit touch
    // area.
    host.press(QPointF(tab.left() + 3, tab.center().y()));
    QCOMPARE(pressed.count(), 1);
    // The match screen opens the status sheet over the tab.
    QVERIFY(host.status->is_open());
    QVERIFY(host.shell->status_open());
    // The sheet lies over the tab once opened, so it must be closed and the layout settled before
    // the tab can be pressed again.
    host.shell->close_status();
    host.settle();
    host.press(host.tab, Qt::RightButton);
    QCOMPARE(pressed.count(), 1);
    long_press(host, tab.center());
    QCOMPARE(pressed.count(), 1);
    // A plain tap after the long press has to count again, which shows that the claim has ended.
    host.press(host.tab);
    QCOMPARE(pressed.count(), 2);
  }

  // ---- Bad input ------------------------------------------------------------------

  void bad_input_binds_sensible_defaults_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("turn");
    QTest::addColumn<QString>("opponent_cards");
    QTest::addColumn<QString>("coins");
    QTest::addColumn<QString>("castle");
    QTest::addColumn<QString>("opponent_name");
    const QVariantMap battle = ChromeHost::fixture("battle");
    // An empty state sets the baseline: no phase, zero counts, and team names in place of user
    // names.
    QTest::newRow("nothing") << QVariantMap{} << ""
                             << "Blue to act"
                             << " · 0 cards"
                             << "0/15"
                             << "0/0"
                             << "Red";
    // Sections of the wrong type must read exactly as if they were missing, so the expected values
    // repeat those of the empty state.
    QTest::newRow("sections of the wrong types")
        << QVariantMap{{"phase", 5},       {"round_number", QVariantList{}}, {"hand_sizes", QVariantList{1, 2}},
                       {"points", "many"}, {"structures", "none"},           {"players", 3},
                       {"battle_logs", 4}, {"ready_teams", "red"},           {"enemy_reach", "all"},
                       {"current_turn", 9}}
        << ""
        << "Blue to act"
        << " · 0 cards"
        << "0/15"
        << "0/0"
        << "Red";
    // Here the sections are maps but their entries are broken. "five" cards become 0, while 7.0
    // coins are a usable number and show as 7. The castle has unreadable health and no maximum,
    // giving 0/0. The players are untouched, so the names and "Your turn" remain.
    QTest::newRow("entries of the wrong types")
        << with(with(with(battle, "hand_sizes", QVariantMap{{"red", "five"}}), "points", QVariantMap{{"blue", 7.0}}),
                "structures",
                QVariantMap{
                    {"x", 3},
                    {"y", QVariantMap{{"team", "blue"}, {"structure_type", "castle"}, {"current_health", "lots"}}}})
        << "Battle"
        << "Your turn"
        << " · 0 cards"
        << "7/15"
        << "0/0"
        << "Oskar";
    // Losing the players changes the names and the turn line but not the counts: the hand of 5 and
    // the castle's 30/30 come from sections that are still there.
    QTest::newRow("an unknown phase, no players")
        << with(with(battle, "phase", "intermission"), "players", QVariant()) << "Intermission"
        << "Blue to act"
        << " · 5 cards"
        << "0/15"
        << "30/30"
        << "Red";
  }

  void bad_input_binds_sensible_defaults() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, phase);
    QFETCH(QString, turn);
    QFETCH(QString, opponent_cards);
    QFETCH(QString, coins);
    QFETCH(QString, castle);
    QFETCH(QString, opponent_name);
    ChromeHost host;
    host.bind(state);
    QCOMPARE(host.bar->text_of("phase"), phase);
    QCOMPARE(host.bar->text_of("turn"), turn);
    QCOMPARE(host.opponent->text_of("cards"), opponent_cards);
    QCOMPARE(host.plate->text_of("coins"), coins);
    QCOMPARE(host.plate->text_of("castle"), castle);
    QCOMPARE(host.opponent->text_of("name"), opponent_name);
    // Covers the row where ready_teams is the plain string "red": it must not be taken as a list
    // that names red as ready.
    QCOMPARE(host.opponent->text_of("status"), QString());
    QVERIFY(host.tab->isVisible());
    QVERIFY(!host.tab->shown_text().isEmpty());
    // Reads as "a visible timer needs a timers section", so rows built on the battle fixture may
    // show one and the hand-written states may not.
    QVERIFY(!host.bar->turn_timer()->isVisible() || state.contains("timers"));
    // The casts give the braced list one common element type; without them the three different
    // classes would leave the loop nothing to deduce.
    for (Control* c :
         {static_cast<Control*>(host.bar), static_cast<Control*>(host.opponent), static_cast<Control*>(host.plate)}) {
      QVERIFY(c->size().width() > 0);
      QVERIFY(c->size().height() > 0);
    }
  }
};

// The moc file is included after the class because Q_OBJECT is used in a source file, so its
// generated code has to be compiled together with it.
QTEST_MAIN(TestPhoneChrome)
#include "test_phone_chrome.moc"
