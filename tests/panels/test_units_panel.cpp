/*
 * Drives a real UnitsPanel inside a PanelHost and checks what a player would read and press in it.
 * Each test binds a match state for a viewer, lets the host settle when rows or layout matter,
 * then finds rows and labels by node path. The static helpers for order, names, hints and done
 * text are checked straight, without binding a state. The settings store and the battle state are
 * shared by all tests, while host and panel are made anew for each, so a test that changes a
 * shared one has to leave it fit for the next.
 */
#include <QSignalSpy>
#include <QtTest>

#include "PanelHost.h"
#include "board/TinySwordsPack.h"
#include "engine/Label.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/PortraitWell.h"
#include "panels/UnitsPanel.h"
#include "support/MemorySettings.h"

// The list of the viewer's units: its order, its header on either side's
// turn, its rows and what a press on one asks for.
namespace {

QVariantMap unit(const QString& id, const QVariant& lane, const QVariant& column, const QVariant& can_act,
                 const QString& team = "blue") {
  QVariantMap card{{"id", id}, {"team", team}, {"card_type", "knight"}, {"lane", lane}, {"column", column}};
  // A default QVariant() leaves the key out altogether, which is how a record without can_act is
  // made. Lane and column are inserted even when invalid.
  if (can_act.isValid()) card.insert("can_act", can_act);
  return card;
}

QStringList ids(const QList<CardView>& cards) {
  QStringList out;
  for (const CardView& c : cards) out << c.id();
  return out;
}

}  // namespace

class TestUnitsPanel : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;
  std::unique_ptr<PanelHost> _host;
  UnitsPanel* _panel = nullptr;
  // Loaded once and shared. Tests that need another state change a copy, or load the fixture again
  // when done.
  QVariantMap _battle;

  // Does not settle: header texts can be read straight after it, but tests that press rows or
  // measure them settle first.
  void bind(const QVariantMap& state, const QString& viewer) { _panel->bind(MatchStateView(state), viewer); }

  // Looks the row up anew on each call, since a changed unit gets a new row and an old pointer
  // would no longer stand for it. Gives null when no such row exists.
  Control* row(const QString& id) {
    return qobject_cast<Control*>(NodePath::find_descendant(_panel, UnitsPanel::row_name(id)));
  }

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _battle = PanelHost::battle();
  }
  void cleanupTestCase() { delete _store; }
  // Qt Test runs this before every test and every data row. The store outlives them, and one test
  // rewrites the reach key, so the layout is applied again before the panel is built.
  void init() {
    _store->apply_layout("natural");
    _host = std::make_unique<PanelHost>();
    _panel = _host->place(new UnitsPanel(), {20, 20}, 1200);
  }
  // Drops the host after each test, so it is gone before cleanupTestCase deletes the store.
  void cleanup() { _host.reset(); }

  void order_data() {
    QTest::addColumn<QVariantList>("cards");
    QTest::addColumn<QStringList>("order");
    // Unit d has the lowest lane, 2, yet comes last because it is spent. Among the able, 3A goes
    // before 3C, and 5A follows.
    QTest::newRow("able first, then tile and lane") << QVariantList{unit("a", 5, "A", true), unit("b", 3, "C", true),
                                                                    unit("c", 3, "A", true), unit("d", 2, "B", false)}
                                                    << QStringList{"c", "b", "a", "d"};
    // Unit b lacks the key and counts as able, so its lane 6 still goes before the spent unit on
    // lane 4.
    QTest::newRow("no can_act is not spent")
        << QVariantList{unit("a", 4, "A", false), unit("b", 6, "A", QVariant())} << QStringList{"b", "a"};
    // Compared as text, "b10" precedes "b2" because "1" sorts before "2", though 10 is the larger
    // number.
    QTest::newRow("ties by id text") << QVariantList{unit("b2", 1, "A", true), unit("b10", 1, "A", true)}
                                     << QStringList{"b10", "b2"};
    // The order is lane -1, then lane 0 with an empty column, then 0A. The lane given as 0.0 reads
    // as 0.
    QTest::newRow("missing lane reads -1 and comes first, castle letter first")
        << QVariantList{unit("a", 0, "A", true), unit("b", QVariant(), QVariant(), true), unit("c", 0.0, "", true)}
        << QStringList{"b", "c", "a"};
    QTest::newRow("other team and junk left out")
        << QVariantList{unit("a", 1, "A", true, "red"), 5, "x", unit("b", 2, "A", true)} << QStringList{"b"};
  }
  void order() {
    QFETCH(QVariantList, cards);
    QFETCH(QStringList, order);
    QCOMPARE(ids(UnitsPanel::ordered_units(MatchStateView(QVariantMap{{"cards", cards}}), "blue")), order);
  }

  // A refresh with the same units keeps the rows and the player's scroll; a
  // changed unit makes them anew.
  void a_refresh_with_the_same_units_keeps_the_rows() {
    // Three rows of units: more than the list's window holds.
    QVariantList more = _battle.value("cards").toList();
    // The fixture's five blue units fill two rows of three; these two make seven and open a third
    // row.
    more << unit("blue-50", 1, "A", true) << unit("blue-51", 1, "B", true);
    _battle["cards"] = more;
    bind(_battle, "blue");
    _host->settle();
    Control* dragon = row("blue-11");
    auto* scroll = _panel->find_as<ScrollContainer>("VBox/Scroll");
    QVERIFY(scroll);
    scroll->set_scroll({0, 40});
    // Read back rather than taken as 40, so the later check holds whatever offset the container
    // accepted.
    const QPointF kept = scroll->scroll();
    // At offset zero the comparison after the second bind would prove nothing, as a fresh list
    // starts there too.
    QVERIFY(kept.y() > 0);
    bind(_battle, "blue");
    _host->settle();
    // Compares pointers: the very same row object must still be there, not an equal new one.
    QCOMPARE(row("blue-11"), dragon);
    QCOMPARE(scroll->scroll(), kept);
    QVariantMap hurt = _battle;
    QVariantList cards = hurt.value("cards").toList();
    // toMap() gives a copy, so the changed card is written back through the reference. The list is
    // a copy as well, which leaves _battle at full health.
    for (QVariant& c : cards) {
      QVariantMap card = c.toMap();
      if (card.value("id") == "blue-11") card["current_health"] = 2;
      c = card;
    }
    hurt["cards"] = cards;
    bind(hurt, "blue");
    _host->settle();
    QCOMPARE(row("blue-11")->find_as<Label>("Line/Health")->text(), QString("2/6"));
    // Later tests expect the fixture's five units, without the two added above.
    _battle = PanelHost::battle();
  }

  void the_battle_list() {
    bind(_battle, "blue");
    _host->settle();
    QCOMPARE(_panel->title(), QString("Your units"));
    QCOMPARE(_panel->find_as<Label>("VBox/Header/Title")->font_color(), UiTokens::BLUE_TEXT);
    QCOMPARE(_panel->hint(), QString("2 can act \u00b7 pick one, or End turn"));
    // The two able units lead, then the three spent ones, each group by tile.
    QCOMPARE(_panel->row_names(),
             (QStringList{"Unit_blue-11", "Unit_blue-13", "Unit_blue-7", "Unit_blue-9", "Unit_blue-4"}));
    QVERIFY(_panel->reach_hint_visible());
    QCOMPARE(_panel->find_as<Label>("VBox/Header/ReachHint")->text(), QString("Alt \u00b7 enemy reach"));
    QCOMPARE(_panel->empty_text(), QString());

    Control* dragon = row("blue-11");
    QCOMPARE(dragon->find_as<Label>("Line/Names/Name")->text(), QString("Dragon"));
    QCOMPARE(dragon->find_as<Label>("Line/Names/Cell")->text(), QString("4A"));
    QCOMPARE(dragon->find_as<Label>("Line/Health")->text(), QString("6/6"));
    // An able unit has no Done label at all, rather than an empty one.
    QVERIFY(!dragon->find("Line/Done"));
    QCOMPARE(dragon->cursor_shape(), Qt::PointingHandCursor);
    QVERIFY(!dragon->find_as<PortraitWell>("Line/Portrait")->greyed());

    Control* knight = row("blue-4");
    QCOMPARE(knight->find_as<Label>("Line/Done")->text(), QString("Done \u00b7 moved, attacked"));
    QCOMPARE(knight->find_as<Label>("Line/Done")->tooltip_text(),
             QString("Done \u00b7 moved, attacked\n") + UnitsPanel::DONE_TIP);
    QVERIFY(knight->find_as<PortraitWell>("Line/Portrait")->greyed());
    QCOMPARE(row("blue-7")->find_as<Label>("Line/Done")->text(), QString("Defending \u00b7 hits back"));
    // Health above its maximum (a defender's bonus) is not a wound.
    QCOMPARE(row("blue-7")->find_as<Label>("Line/Health")->font_color(), UiTokens::TEXT);
  }

  void a_press_picks_a_unit() {
    bind(_battle, "blue");
    _host->settle();
    QSignalSpy picked(_panel, &UnitsPanel::unit_picked);
    _host->press(row("blue-13"));
    // A right press on another able unit must ask for nothing, so the count below stays at one.
    _host->press(row("blue-11"), Qt::RightButton);
    // A failed QCOMPARE leaves the test, so picked[0] is not reached when the spy holds no signal.
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked[0][0].toString(), QString("blue-13"));
    QCOMPARE(picked[0][1].toString(), QString("blue"));
  }

  void the_opponents_turn_is_read_only() {
    QVariantMap state = _battle;
    state.insert("current_turn", "red");
    bind(state, "blue");
    _host->settle();
    QCOMPARE(_panel->title(), QString("Oskar is acting"));
    QCOMPARE(_panel->find_as<Label>("VBox/Header/Title")->font_color(), UiTokens::RED_TEXT);
    QCOMPARE(_panel->hint(), QString());
    QVERIFY(_panel->read_only());
    QSignalSpy picked(_panel, &UnitsPanel::unit_picked);
    _host->press(row("blue-13"));
    QCOMPARE(picked.count(), 0);
    QCOMPARE(row("blue-13")->cursor_shape(), Qt::ArrowCursor);
    // Without player records there is no name to show, and the title falls back to the team's
    // colour.
    state.remove("players");
    bind(state, "blue");
    _host->settle();
    QCOMPARE(_panel->title(), QString("Red is acting"));
  }

  void done_text_data() {
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QString>("text");
    // Defending wins over the other flags, so neither the watch nor the move is mentioned.
    QTest::newRow("defended, whatever else")
        << QVariantMap{{"has_defended", true}, {"has_watched", true}, {"has_moved", true}}
        << "Defending \u00b7 hits back";
    // The has_watched flag alone means the shot is gone; watching beside it means the shot is
    // still to come.
    QTest::newRow("watching") << QVariantMap{{"has_watched", true}, {"watching", true}} << "Watching \u00b7 fires once";
    QTest::newRow("watched, fired") << QVariantMap{{"has_watched", true}} << "Watched \u00b7 fired";
    QTest::newRow("moved and attacked") << QVariantMap{{"has_moved", true}, {"has_attacked", true}}
                                        << "Done \u00b7 moved, attacked";
    QTest::newRow("attacked") << QVariantMap{{"has_attacked", true}} << "Done \u00b7 attacked";
    QTest::newRow("moved") << QVariantMap{{"has_moved", true}} << "Done \u00b7 moved";
    QTest::newRow("nothing") << QVariantMap() << "Done";
    // Only real booleans count: the text "true" and the number 1 are both read as unset, leaving
    // the bare "Done".
    QTest::newRow("flags as text") << QVariantMap{{"has_defended", "true"}, {"has_moved", 1}} << "Done";
  }
  void done_text() {
    QFETCH(QVariantMap, card);
    QFETCH(QString, text);
    QCOMPARE(UnitsPanel::done_text(CardView(card)), text);
  }

  void names_and_hints() {
    QCOMPARE(UnitsPanel::row_name("blue-4"), QString("Unit_blue-4"));
    // Each of / : . @ " and % becomes an underscore. Rows are looked up by node path, where a
    // slash would split the name.
    QCOMPARE(UnitsPanel::row_name("a/b:c.d@e\"f%g"), QString("Unit_a_b_c_d_e_f_g"));
    QCOMPARE(UnitsPanel::hint_text(2), QString("2 can act \u00b7 pick one, or End turn"));
    QCOMPARE(UnitsPanel::hint_text(0), QString("None can act \u00b7 End turn"));
    // A negative count reads like zero.
    QCOMPARE(UnitsPanel::hint_text(-1), QString("None can act \u00b7 End turn"));
    // Only a red unit with a known card type is flipped; blue, green and an empty type are not.
    QVERIFY(UnitsPanel::portrait_flipped("red", "knight"));
    QVERIFY(!UnitsPanel::portrait_flipped("blue", "knight"));
    QVERIFY(!UnitsPanel::portrait_flipped("green", "knight"));
    QVERIFY(!UnitsPanel::portrait_flipped("red", ""));
    QCOMPARE(UnitsPanel::portrait_texture("red", "knight").toImage(),
             TinySwordsPack::card_texture("red", "knight").pixmap().toImage());
    QVERIFY(UnitsPanel::portrait_texture("blue", "").isNull());
    // A pack type of another team falls back to the catalogue's art.
    QVERIFY(!UnitsPanel::portrait_texture("green", "knight").isNull());
  }

  void reach_hint_follows_state_and_binding() {
    QVariantMap state = _battle;
    state.remove("enemy_reach");
    bind(state, "blue");
    QVERIFY(!_panel->reach_hint_visible());
    bind(_battle, "blue");
    QVERIFY(_panel->reach_hint_visible());
    // No bind follows: the label has to take up the new key from the store's change alone.
    QVERIFY(_store->set_slot("ui_enemy_reach", 0, Keybinds::key_slot("R")));
    QCOMPARE(_panel->find_as<Label>("VBox/Header/ReachHint")->text(), QString("R \u00b7 enemy reach"));
    QVERIFY(_panel->reach_hint_visible());
    // An empty record clears a slot. Both slots are cleared before the hint is expected to go.
    QVERIFY(_store->set_slot("ui_enemy_reach", 0, QVariantMap()));
    QVERIFY(_store->set_slot("ui_enemy_reach", 1, QVariantMap()));
    QVERIFY(!_panel->reach_hint_visible());
    // Bound again, it waits for the next binding.
    QVERIFY(_store->set_slot("ui_enemy_reach", 0, Keybinds::key_slot("R")));
    QVERIFY(!_panel->reach_hint_visible());
    bind(_battle, "blue");
    QVERIFY(_panel->reach_hint_visible());
  }

  void no_units_and_bad_records() {
    // The state does hold a card, but it is red's, so blue's list is empty.
    bind({{"current_turn", "blue"}, {"cards", QVariantList{unit("r", 1, "A", true, "red")}}}, "blue");
    _host->settle();
    QCOMPARE(_panel->empty_text(), QString("No units on the board"));
    // Asked relative to the panel, so the answer does not depend on whether the panel itself is on
    // screen.
    QVERIFY(!_panel->find_as<ScrollContainer>("VBox/Scroll")->isVisibleTo(_panel));
    QCOMPARE(_panel->hint(), QString("None can act \u00b7 End turn"));
    // Wrong types read as defaults: a row still shows, named and placed.
    bind({{"current_turn", "blue"},
          {"cards", QVariantList{QVariantMap{{"id", 12},
                                             {"team", "blue"},
                                             {"card_type", 4},
                                             {"lane", "x"},
                                             {"current_health", "3"},
                                             {"can_act", "no"}}}}},
         "blue");
    _host->settle();
    // The numeric id 12 is read as the text "12", so the row can still be named and found.
    QCOMPARE(_panel->row_names(), QStringList{"Unit_12"});
    QCOMPARE(row("12")->find_as<Label>("Line/Names/Name")->text(), QString("Hidden"));
    // No lane is on no cell: the tile reads -1, as the board and the hover card read it.
    QCOMPARE(row("12")->find_as<Label>("Line/Names/Cell")->text(), QString("-1"));
    QCOMPARE(row("12")->find_as<Label>("Line/Health")->text(), QString());
    // The text "no" is not a boolean false, so the unit counts as not spent, just as with a
    // missing can_act.
    QVERIFY(!row("12")->find("Line/Done"));
    // A cards value that is no list reads as no units.
    bind({{"cards", "broken"}}, "blue");
    QCOMPARE(_panel->empty_text(), QString("No units on the board"));
  }

  void done_lines_wrap_beside_names_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("columns");
    QTest::newRow("room for the whole line") << 1200.0 << 1 << 3;
    QTest::newRow("three columns, wrapped") << 1000.0 << 2 << 3;
    QTest::newRow("two columns, wrapped") << 600.0 << 2 << 2;
  }
  void done_lines_wrap_beside_names() {
    // With room the done line is whole on one line; in a narrow column it
    // wraps between its words (and with too little room for a word, the
    // list takes fewer columns): neither it nor the name is ever cut.
    QFETCH(double, width);
    QFETCH(int, lines);
    QFETCH(int, columns);
    // Narrowed or widened before the bind, so the rows are laid out for this width and not for the
    // 1200 set in init.
    _panel->set_size({width, PanelHost::ROOM});
    bind(_battle, "blue");
    _host->settle();
    // These are the fixture's three spent units, the ones that carry a done line.
    for (const QString& id : {QString("blue-4"), QString("blue-7"), QString("blue-9")}) {
      auto* done = row(id)->find_as<Label>("Line/Done");
      auto* name = row(id)->find_as<Label>("Line/Names/Name");
      // Joining the lines with spaces must give back the full text, which shows that breaks fall
      // only at spaces and nothing is dropped.
      QCOMPARE(done->visible_lines().join(' '), done->text());
      for (const QString& line : done->visible_lines())
        QVERIFY(UiTokens::text_width(line, done->text_font(), done->font_size()) <= done->size().width() + 0.5);
      QVERIFY(name->size().width() >= UiTokens::text_width(name->text(), name->text_font(), name->font_size()));
    }
    QCOMPARE(int(row("blue-4")->find_as<Label>("Line/Done")->visible_lines().size()), lines);
    auto* grid = _panel->find_as<GridContainer>("VBox/Scroll/Grid");
    QCOMPARE(grid->columns(), columns);
    // The rows' least width must fit the width the grid got, or they would run out sideways. Half
    // a pixel is allowed for rounding.
    QVERIFY(grid->combined_minimum_size().width() <= grid->size().width() + 0.5);
  }

  void rows_fit_at_large_text() {
    _store->set_value("text_size", 130);
    bind(_battle, "blue");
    _host->settle();
    auto* grid = _panel->find_as<Control>("VBox/Scroll/Grid");
    QVERIFY(grid->combined_minimum_size().width() <= grid->size().width() + 0.5);
    // The store is shared and init resets only the layout, so the text size is put back here for
    // later tests.
    _store->set_value("text_size", 100);
  }
};

// Supplies main() and runs the private slots in the order they are declared. As the Q_OBJECT class
// stands in a .cpp, its moc file is included after it.
QTEST_MAIN(TestUnitsPanel)
#include "test_units_panel.moc"
