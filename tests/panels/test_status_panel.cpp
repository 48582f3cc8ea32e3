/*
 * Checks the status panel by binding match records to it and reading back its labels, tooltips,
 * child order and chips. init() puts a new panel in a new host for each run, and the local bind()
 * sets the width, binds and settles before anything is read. Some tests use the battle fixture,
 * others small records with just the keys they need. Further tests call the panel's static
 * functions directly or compare a rebound panel with a newly built one.
 */
#include <QtTest>

#include <QPointer>

#include "PanelHost.h"
#include "engine/Label.h"
#include "panels/StatusPanel.h"
#include "state/CardCatalog.h"

namespace {

QVariantMap counts(int lost, int round, int left) {
  return {{"lost", lost}, {"lost_round", round}, {"remaining", left}};
}

// The maximum is fixed at 10, and destroyed does not lower the health, so a test can have a
// destroyed tower that still reports full health.
QVariantMap tower(const QString& team, const QString& column, int hp, bool destroyed = false) {
  return {{"team", team},         {"structure_type", "tower"}, {"column", column},
          {"current_health", hp}, {"max_health", 10},          {"is_destroyed", destroyed}};
}

// Every text the panel shows or tips, in tree order, to compare two panels.
QStringList shown_texts(const Control* root) {
  QStringList out;
  // Depth first: a control's entry comes before those of its children, and the root itself is left
  // out. A label named Hp with text 30 and no tooltip gives "Hp=|30". Since names are listed as
  // well, a missing, extra or moved control also shows up as a difference.
  for (Control* child : root->child_controls()) {
    out << child->objectName() + "=" + child->tooltip_text();
    if (auto* label = qobject_cast<Label*>(child)) out.last() += "|" + label->text();
    out << shown_texts(child);
  }
  return out;
}

// Sets `value` at `path` ("structures/blue_castle/current_health") in a copy of `record`.
QVariantMap with(QVariantMap record, const QStringList& path, const QVariant& value) {
  // The last key of the path takes the value. The path must hold at least one key, as first() is
  // not valid on an empty list.
  if (path.size() == 1) {
    record.insert(path.first(), value);
    return record;
  }
  // Changes the inner map first and then puts it back under its key, since toMap() hands out a
  // copy. The record came in by value, so the caller's stays as it was. A key that is not there
  // reads as an empty map and is thus created on the way.
  record.insert(path.first(), with(record.value(path.first()).toMap(), path.mid(1), value));
  return record;
}

QStringList texts(const QVariantList& chips) {
  QStringList out;
  for (const QVariant& chip : chips)
    out << chip.toMap().value("type").toString() + ":" + chip.toMap().value("text").toString();
  return out;
}

}  // namespace

// The status panel: team blocks, castle figures, tower pips and lost chips.
class TestStatusPanel : public QObject {
  Q_OBJECT

  std::unique_ptr<PanelHost> _host;
  // Set anew by init() and to be used just while that test's host lives; cleanup() destroys the
  // host but leaves this pointer as it is.
  StatusPanel* _panel = nullptr;

  void bind(const QVariantMap& state, const QString& viewer, qreal width) {
    // The width comes before the bind because it decides how many lost chips fit in the row.
    _panel->set_size({width, 0});
    _panel->bind_state(MatchStateView(state), viewer);
    // Two rounds of layout before a test reads sizes or texts. The rebuild test gives its
    // comparison panel the same two, so both are read at the same stage.
    _host->settle();
    _host->settle();
  }

private slots:
  void init() {
    _host = std::make_unique<PanelHost>(QSize(1200, 600));
    _panel = _host->place(new StatusPanel(), {20, 20}, 420, 0);
  }
  void cleanup() { _host.reset(); }

  void blocks_castle_and_pips_from_the_battle_fixture() {
    const QVariantMap state = PanelHost::battle();
    bind(state, "red", 420);
    const QList<Control*> children = _panel->child_controls();
    QCOMPARE(children.size(), 3);
    // The viewer is red here, so the red block comes first, then the rule, then the opponent's
    // block.
    QCOMPARE(children[0]->objectName(), QString("Red"));
    QCOMPARE(children[1]->objectName(), QString("Rule"));
    QCOMPARE(children[2]->objectName(), QString("Blue"));
    QCOMPARE(_panel->find_as<Label>("Red/Health/Who/Name")->text(), QString("You"));
    QCOMPARE(_panel->find_as<Label>("Blue/Health/Who/Name")->text(), QString("Wren"));
    QCOMPARE(_panel->find_as<Label>("Blue/Health/Castle/Hp")->text(), QString("30"));
    QCOMPARE(_panel->find_as<Label>("Blue/Health/Castle/Of")->text(), QString("/30 castle"));
    QVERIFY(!_panel->find("Blue/Health/Castle/Delta"));  // no damage this round
    auto* pip = _panel->find_as<Control>("Red/Health/Towers/B");
    QVERIFY(pip);
    QCOMPARE(pip->tooltip_text(), QString("Red Tower 7B: 5/10"));
    // The sign is U+2212, the real minus, and not the keyboard hyphen; an expected text with a
    // hyphen would not match.
    QCOMPARE(_panel->find_as<Label>("Red/Health/Towers/DeltaB")->text(), QString("\u22125"));
    QCOMPARE(_panel->find_as<Control>("Blue/Health/Towers/B")->tooltip_text(), QString("Blue Tower 3B: 4/10"));
    QVERIFY(_panel->find("Red/Health/Towers/A"));
    // A tower without damage this round has its pip but no delta label: the node is absent, not
    // empty.
    QVERIFY(!_panel->find("Red/Health/Towers/DeltaA"));
    QCOMPARE(texts(_panel->chips_for("blue")), QStringList{"militia:\u22121 4 left"});
    QCOMPARE(texts(_panel->chips_for("red")), (QStringList{"knight:\u22121 3 left", "archer:\u22121 2 left"}));
  }

  void tower_states_and_tips() {
    QCOMPARE(StatusPanel::tower_state(StructureView(tower("blue", "A", 10))), int(StatusPanel::Vad::STANDING));
    QCOMPARE(StatusPanel::tower_state(StructureView(tower("blue", "A", 6))), int(StatusPanel::Vad::DAMAGED));
    // The destroyed flag outranks the health: 10 of 10 would otherwise read as standing.
    QCOMPARE(StatusPanel::tower_state(StructureView(tower("blue", "A", 10, true))), int(StatusPanel::Vad::DESTROYED));
    // A destroyed tower's tip drops the figures although the record still says 7. The number
    // before the column letter goes with the team, 7 for red and 3 for blue.
    QCOMPARE(StatusPanel::tower_tip("red", "C", StructureView(tower("red", "C", 7, true))),
             QString("Red Tower 7C: destroyed"));
    QCOMPARE(StatusPanel::tower_tip("blue", "B", StructureView(tower("blue", "B", 7))), QString("Blue Tower 3B: 7/10"));
  }

  void the_last_castle_and_the_last_tower_per_letter_count() {
    QVariantMap first{{"team", "blue"}, {"structure_type", "castle"}, {"current_health", 11}, {"max_health", 30}};
    QVariantMap last = first;
    last["current_health"] = 22;
    // QVariantMap goes through its keys in sorted order, so "last" means last by key: b_castle
    // after a_castle, and t2 after t1 for blue's column A. The order in which they are written
    // here plays no part.
    const QVariantMap state{{"structures", QVariantMap{{"a_castle", first},
                                                       {"b_castle", last},
                                                       {"t1", tower("blue", "A", 3)},
                                                       {"t2", tower("blue", "A", 9)},
                                                       {"t3", tower("red", "B", 9)}}},
                            {"round_damage", QVariantMap{{"b_castle", 4}}}};
    const StatusPanel::TeamStructures mine = StatusPanel::structures_of(MatchStateView(state), "blue");
    // Guards the dereferences below, as a team may have no castle.
    QVERIFY(mine.castle);
    QCOMPARE(mine.castle->key, QString("b_castle"));
    QCOMPARE(mine.castle->structure.current_health(), std::optional<qint64>(22));
    // The red tower in column B must not turn up among blue's towers.
    QCOMPARE(mine.towers.keys(), QStringList{"A"});
    QCOMPARE(mine.towers.value("A").key, QString("t2"));
    QCOMPARE(mine.towers.value("A").structure.current_health(), std::optional<qint64>(9));
    bind(state, "green", 420);  // any other viewer binds as blue
    QCOMPARE(_panel->viewer(), QString("blue"));
    QCOMPARE(_panel->child_controls().first()->objectName(), QString("Blue"));
    QCOMPARE(_panel->find_as<Label>("Blue/Health/Castle/Hp")->text(), QString("22"));
    // The delta comes from round_damage under the chosen castle's key, not from the missing
    // health, which would be 30 - 22 = 8.
    QCOMPARE(_panel->find_as<Label>("Blue/Health/Castle/Delta")->text(), QString("\u22124"));
    // Red has no castle in this record; its block is built all the same and shows a maximum of 0.
    QCOMPARE(_panel->find_as<Label>("Red/Health/Castle/Of")->text(), QString("/0 castle"));
    QVERIFY(!_panel->find("Blue/Lost"));  // no card_counts: no lost rows
  }

  void lost_this_round_sorts_first_and_nothing_lost_reads_none() {
    // Militia is the one type lost this round and goes first, ahead of the types with 0 this
    // round. The archer has nothing lost and gets no chip. The golem still gets one with none
    // left.
    const QVariantMap state{{"card_counts", QVariantMap{{"blue", QVariantMap{{"knight", counts(1, 0, 2)},
                                                                             {"militia", counts(2, 1, 1)},
                                                                             {"golem", counts(1, 0, 0)},
                                                                             {"archer", counts(0, 0, 3)}}}}}};
    bind(state, "blue", 900);
    QCOMPARE(texts(_panel->chips_for("blue")),
             (QStringList{"militia:\u22122 1 left", "golem:\u22121 0 left", "knight:\u22121 2 left"}));
    // Red is missing from card_counts, but the record has that key, so the row is there and says
    // none. That notice is not a chip, hence the empty list below.
    QVERIFY(_panel->find("Red/Lost/Clip/Chips/None"));
    QCOMPARE(_panel->find_as<Label>("Red/Lost/Caption")->text(), QString("LOST"));
    QVERIFY(texts(_panel->chips_for("red")).isEmpty());
    QCOMPARE(_panel->find_as<Control>("Blue/Lost/Clip/Chips/Militia")->tooltip_text(),
             QString("Militia: 2 lost, 1 this round, 1 remaining"));
  }

  void chips_overflow_into_the_more_chip_data() {
    QTest::addColumn<qreal>("width");
    // The number of type chips expected: 6 means no \"more\" chip, 1 means a single type beside
    // it, and -1 leaves the number to the fit, between 2 and 5.
    QTest::addColumn<int>("shown");
    QTest::newRow("room for all") << 1100.0 << 6;
    QTest::newRow("room for some") << 420.0 << -1;
    QTest::newRow("room for none") << 150.0 << 1;
  }
  void chips_overflow_into_the_more_chip() {
    QFETCH(qreal, width);
    QFETCH(int, shown);
    QVariantMap blue;
    for (const QString& type : CardCatalog::ORDER) blue[type] = counts(1, 0, 1);
    bind({{"card_counts", QVariantMap{{"blue", blue}}}}, "blue", width);
    const QStringList chips = texts(_panel->chips_for("blue"));
    auto* clip = _panel->find_as<Control>("Blue/Lost/Clip");
    // The clip must have a real width first, or the comparisons with it further down would say
    // nothing about the fit.
    QVERIFY(clip->size_value().width() > 1);
    if (shown == 6) {
      QCOMPARE(chips.size(), 6);
      QVERIFY(!chips.last().startsWith("+"));
      return;
    }
    // The shown chips keep the type order and the last entry counts the rest.
    QVERIFY(chips.size() >= 2);
    // The last entry is the counter, so four entries stand for three types and the counter must
    // read "+3", as 6 - 3 = 3.
    const int units = int(chips.size()) - 1;
    if (shown > 0) QCOMPARE(units, shown);
    QCOMPARE(chips.last(), QString("+:+%1").arg(6 - units));
    for (int i = 0; i < units; ++i) QVERIFY(chips[i].startsWith(CardCatalog::ORDER[i] + ":"));
    // Whatever is shown fits, except a single chip that is shown clipped.
    auto* row = _panel->find_as<Control>("Blue/Lost/Clip/Chips");
    if (units > 1) QVERIFY(row->size_value().width() <= clip->size_value().width());
    // One chip fewer would have left room for another: the fit is not lazy.
    if (shown < 0) {
      QVERIFY(units > 1 && units < 6);
      // Chips that did not fit stay in the tree but hidden, so the first one left out can still be
      // found and measured.
      auto* next =
          _panel->find_as<Control>("Blue/Lost/Clip/Chips/" + CardCatalog::display_name(CardCatalog::ORDER[units]));
      QVERIFY(next && !next->isVisible());
      // The row with this next chip added must be wider than the clip; otherwise the panel would
      // have hidden a chip it had room for.
      QVERIFY(row->size_value().width() + 6 + next->combined_minimum_size().width() > clip->size_value().width());
    }
  }

  // A bind keeps the blocks when nothing they show changed (most snapshots
  // move only the timer and the board) and builds them anew when anything
  // did; either way the panel reads as one freshly bound to the new state.
  void a_bind_rebuilds_only_when_what_it_shows_changed_data() {
    QTest::addColumn<QVariantMap>("next");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("rebuilt");
    const QVariantMap state = PanelHost::battle();
    // A second call gives a separate record with the same content, so the blocks may stay just if
    // the panel compares what it shows and not which object it was given.
    QTest::newRow("the same state read anew") << PanelHost::battle() << "blue" << false;
    QTest::newRow("the timer and the board")
        << with(with(state, {"server_time"}, 99), {"cards"}, QVariantList()) << "blue" << false;
    QTest::newRow("the castle's health") << with(state, {"structures", "blue_castle", "current_health"}, 21) << "blue"
                                         << true;
    QTest::newRow("a tower destroyed") << with(state, {"structures", "red_tower_A", "is_destroyed"}, true) << "blue"
                                       << true;
    QTest::newRow("this round's damage") << with(state, {"round_damage", "blue_castle"}, 9) << "blue" << true;
    QTest::newRow("a card lost") << with(state, {"card_counts", "blue", "knight", "lost"}, 2) << "blue" << true;
    QTest::newRow("the opponent's name") << with(state, {"players", "red", "username"}, "Ida") << "blue" << true;
    // The record is unchanged here; the other viewer alone swaps the order of the blocks and who
    // is called "You".
    QTest::newRow("the other seat") << state << "red" << true;
  }
  void a_bind_rebuilds_only_when_what_it_shows_changed() {
    QFETCH(QVariantMap, next);
    QFETCH(QString, viewer);
    QFETCH(bool, rebuilt);
    bind(PanelHost::battle(), "blue", 420);
    // QPointer turns null when its object is deleted, so it tells a rebuilt block from a kept one
    // even if the new block has the same name and texts.
    const QPointer<Control> block = _panel->child_controls().first();
    bind(next, viewer, 420);
    QCOMPARE(block.isNull(), rebuilt);
    // Built straight from the new state at the same width, so the chips have the same room. Any
    // text or tooltip the kept blocks failed to update differs from this panel.
    auto* fresh = _host->place(new StatusPanel(), {20, 300}, 420, 0);
    fresh->bind_state(MatchStateView(next), viewer);
    _host->settle();
    _host->settle();
    QCOMPARE(shown_texts(_panel), shown_texts(fresh));
  }

  void a_new_size_scale_builds_the_blocks_anew() {
    const QVariantMap state = PanelHost::battle();
    bind(state, "blue", 420);
    const double plain = _panel->find_as<Label>("Blue/Health/Castle/Hp")->custom_minimum_size().height();
    // The state bound next is the same as before, so the blocks have to be rebuilt for the scale
    // alone.
    _panel->size_scale = 1.5;
    bind(state, "blue", 420);
    // Looked up again, because the label found before belongs to the blocks the second bind
    // replaces.
    const double larger = _panel->find_as<Label>("Blue/Health/Castle/Hp")->custom_minimum_size().height();
    QVERIFY2(larger > plain, qPrintable(QString("%1 -> %2").arg(plain).arg(larger)));
  }

  void compact_mode_puts_the_pips_on_their_own_row() {
    // Set before the first bind, so the blocks are built in compact form from the start.
    _panel->compact = true;
    bind(PanelHost::battle(), "blue", 420);
    QVERIFY(_panel->find("Blue/TowerRow/Towers/A"));
    QCOMPARE(_panel->find_as<Label>("Blue/TowerRow/Caption")->text(), QString("TOWERS"));
    QVERIFY(!_panel->find("Blue/Health/Towers"));
    // With the pips moved to TowerRow, the castle closes the health row; checking the ends of the
    // child list shows that nothing was left behind them.
    const QList<Control*> health = _panel->find_as<Control>("Blue/Health")->child_controls();
    QCOMPARE(health.last()->objectName(), QString("Castle"));
    QCOMPARE(health[1]->objectName(), QString("Spacer"));
  }
};

QTEST_MAIN(TestStatusPanel)
#include "test_status_panel.moc"
