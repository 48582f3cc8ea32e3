/*
 * Binds units of one battle record to a unit panel and checks the texts, tile states, strip,
 * signals and sizes that follow. The record is loaded once and kept unchanged; a test that needs
 * another situation edits a copy and binds from that. The bind() helper also settles the host, so
 * names, colours and geometry can be read straight after it. Settings are shared by the whole run,
 * so init() restores the text size and key layout before it builds a new host and panel. The last
 * test leaves the host out to see what a panel does before it is built.
 */
#include <QSignalSpy>
#include <QtTest>

#include "PanelHost.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/ActionTile.h"
#include "panels/PortraitWell.h"
#include "panels/StatGlyph.h"
#include "panels/UnitPanel.h"
#include "support/MemorySettings.h"

// The unit panel as a player meets it: the battle fixture's units bound in
// the viewer's turn, tiles hovered, pressed and rebound, and the panel fitted
// into the context panel's room at every text size.
class TestUnitPanel : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;
  std::unique_ptr<PanelHost> _host;
  UnitPanel* _panel = nullptr;
  // Tests that change the battle copy this map first; writing to the copy leaves the map itself as
  // it was for the tests that follow.
  QVariantMap _battle;

  // The card is looked up in the same state that is bound, so an edit to a card in the state
  // reaches the panel both ways. The viewer is always blue here, and no action is armed unless a
  // test asks for it.
  void bind(const QString& id, const QVariantMap& state, bool move_armed = false, bool attack_armed = false) {
    _panel->bind(CardView(PanelHost::card(state, id)), MatchStateView(state), "blue", move_armed, attack_armed);
    _host->settle();
  }
  ActionTile* tile(const QString& which) { return _panel->action_card(which); }
  QColor border_of(const QString& which) { return tile(which)->style().border_color; }
  Label* strip_text() { return _panel->find_as<Label>("Columns/Side/Strip/Row/Text"); }

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _battle = PanelHost::battle();
    // When a check fails in initTestCase, Qt Test skips the test functions, so an empty fixture
    // shows up once here and not as a failure in each test.
    QVERIFY(!_battle.isEmpty());
  }
  void cleanupTestCase() { delete _store; }

  void init() {
    // fits_its_room and refits_after_a_text_size_change leave another size in the store, so it
    // goes back to 100 before the panel is built.
    _store->set_value("text_size", 100);
    _store->apply_layout("natural");
    _host = std::make_unique<PanelHost>();
    _panel = _host->place(new UnitPanel(), {20, 20}, 1200);
  }
  void cleanup() {
    // The panel pointer is cleared after the host goes, so that it doesn't keep pointing at a
    // panel of an earlier test.
    _host.reset();
    _panel = nullptr;
  }

  void unit_with_every_action_open() {
    bind("blue-11", _battle);
    QCOMPARE(_panel->name_text(), QString("4A \u00b7 Dragon"));
    QCOMPARE(_panel->name_box()->tooltip_text(), _panel->name_text());
    // The chips run attack, health, move, range: 7 damage, 6 of 6 health, 3 tiles, range 2.
    QCOMPARE(_panel->chip_values(), (QStringList{"7", "6/6", "3", "2"}));
    QCOMPARE(_panel->turn_note(), UnitPanel::HINT);
    QCOMPARE(_panel->state_text(), QString());
    for (const QString which : {"move", "attack", "defend", "watch"}) {
      QVERIFY2(_panel->action_enabled(which), qPrintable(which));
      // An empty reason goes with an open action; a closed one carries the text that the strip
      // shows.
      QCOMPARE(_panel->detail(which).value("why").toString(), QString());
    }
    QCOMPARE(_panel->detail("move").value("line").toString(), QString("Up to 3 tiles along its lane"));
    QCOMPARE(_panel->detail("attack").value("line").toString(), QString("1 target in range: 1 in 5A."));
    QCOMPARE(_panel->detail("move").value("tag").toString(), QString("OPTIONAL"));
    QCOMPARE(_panel->detail("defend").value("tag").toString(), QString("ENDS TURN"));
    QCOMPARE(tile("move")->tag_label()->text(), QString("OPTIONAL"));
    QVERIFY(_panel->portrait()->has_art());
    QVERIFY(!_panel->portrait()->flipped());
    // The strip's two texts are title and message. With nothing pinned, hovered or armed the title
    // is empty.
    QCOMPARE(_panel->strip_texts(), (QStringList{"", UnitPanel::STRIP_IDLE}));
    // Node names the coach and the match screen rely on.
    for (const QString name : {"MoveCard", "AttackCard", "DefendCard", "WatchCard"})
      QVERIFY2(NodePath::find_descendant(_panel, name), qPrintable(name));
    QVERIFY(_panel->find("Columns/Side/Chips/StatHealth"));
    QCOMPARE(_panel->buttons().size(), 4);
    // The panel keeps the width it was given, and the four tiles share the row equally.
    QCOMPARE(_panel->size().width(), 1200.0);
    auto* side = _panel->find_as<Control>("Columns/Side");
    QCOMPARE(side->global_rect().right(), _panel->global_rect().right() - UnitPanel::SIDE_MARGIN);
    const qreal w = tile("move")->size().width();
    for (ActionTile* t : _panel->buttons()) QVERIFY(qAbs(t->size().width() - w) <= 1);
    // Equal widths alone would also hold for four collapsed tiles, so the width needs a lower
    // bound too.
    QVERIFY(w > 200);
    // The order of buttons() counts as well as its size: index 1 is Attack.
    QCOMPARE(_panel->buttons()[1]->objectName(), QString("AttackCard"));
  }

  void stat_chip_tooltips() {
    bind("blue-11", _battle);
    QCOMPARE(_panel->find_as<Control>("Columns/Side/Chips/StatHealth")->tooltip_text(), QString("Health 6 of 6"));
    QCOMPARE(_panel->find_as<Control>("Columns/Side/Chips/StatMove")->tooltip_text(), QString("Move 3 tiles"));
    QCOMPARE(_panel->find_as<Control>("Columns/Side/Chips/StatRange")->tooltip_text(), QString("Range 2"));
    QCOMPARE(_panel->find_as<Control>("Columns/Side/Chips/StatAttack")->tooltip_text(), QString("Attack 7"));
    auto* heart = _panel->find_as<StatGlyph>("Columns/Side/Chips/StatHealth/Row/Glyph");
    QVERIFY(heart);
    QCOMPARE(heart->kind(), StatGlyph::HEALTH);
    QCOMPARE(heart->tint(), QColor(0x7e, 0xe0, 0xa8));
    // blue-13 moves a single tile, which covers the singular that blue-11's 3 tiles can't.
    bind("blue-13", _battle);
    QCOMPARE(_panel->find_as<Control>("Columns/Side/Chips/StatMove")->tooltip_text(), QString("Move 1 tile"));
  }

  void spent_unit() {
    // blue-7 defended this round: spent, so the note shows and no state chip.
    bind("blue-7", _battle);
    QCOMPARE(_panel->turn_note(), QString("Done this round"));
    QCOMPARE(_panel->state_text(), QString());
    QVERIFY(!_panel->find("Columns/Side/Chips/State"));
    // One reason covers the whole unit: each of the four tiles gives the same text, and each is
    // dimmed with a forbidden cursor.
    for (const QString which : {"move", "attack", "defend", "watch"}) {
      QVERIFY2(!_panel->action_enabled(which), qPrintable(which));
      QCOMPARE(_panel->detail(which).value("why").toString(), UnitPanel::DONE_ROUND);
      QCOMPARE(tile(which)->modulate().alphaF(), 0.75f);
      QCOMPARE(tile(which)->cursor_shape(), Qt::ForbiddenCursor);
    }
    // A disabled tile still reacts to the pointer, because the strip is where the player reads why
    // it is closed. The reason is shown in red.
    _host->hover(tile("defend"));
    QCOMPARE(_panel->strip_action(), QString("defend"));
    QCOMPARE(_panel->strip_texts(), (QStringList{"Defend", UnitPanel::DONE_ROUND}));
    QCOMPARE(strip_text()->font_color(), UiTokens::RED_TEXT);
    // A hovered disabled tile is not lit.
    QCOMPARE(border_of("defend"), UiTokens::LINE_PANEL);
  }

  void moved_unit_shows_done() {
    QVariantMap state = _battle;
    QVariantList cards = state.value("cards").toList();
    for (QVariant& c : cards) {
      QVariantMap m = c.toMap();
      if (m.value("id") == "blue-13") {
        // The flag and the empty list go together: the unit has moved, and there is no tile left
        // for it. The tag then changes from OPTIONAL to DONE.
        m.insert("has_moved", true);
        m.insert("legal_moves", QVariantList{});
      }
      c = m;
    }
    state.insert("cards", cards);
    bind("blue-13", state);
    QCOMPARE(tile("move")->tag, QString("DONE"));
    QVERIFY(!_panel->action_enabled("move"));
    // Moving closes Move and the stances but not Attack, since Defend needs the whole turn.
    QVERIFY(_panel->action_enabled("attack"));
    _host->hover(tile("move"));
    QCOMPARE(_panel->strip_texts()[1], QString("No tile to move to."));
    QCOMPARE(strip_text()->font_color(), UiTokens::RED_TEXT);
    QCOMPARE(_panel->detail("defend").value("why").toString(),
             QString("Already moved or attacked: Defend takes the unit's whole turn."));
  }

  void engaged_unit() {
    QVariantMap state = PanelHost::battle();
    QVariantList cards = state.value("cards").toList();
    for (QVariant& c : cards) {
      QVariantMap m = c.toMap();
      if (m.value("id") == "blue-9") {
        // The unit has to be able to act again and be out of its stance, or it would count as
        // spent and show the round note in place of the state chip, as in spent_unit.
        m.insert("can_act", true);
        m.insert("has_defended", false);
        m.insert("defensive_stance", false);
      }
      c = m;
    }
    state.insert("cards", cards);
    bind("blue-9", state);
    QCOMPARE(_panel->state_text(), QString("Engaged \u00b7 Red Dragon"));
    auto* chip = _panel->find_as<PanelContainer>("Columns/Side/Chips/State");
    QVERIFY(chip);
    QCOMPARE(chip->tooltip_text(), UnitPanel::ENGAGED_TIP);
    QCOMPARE(chip->style().bg_color, UiTokens::TARGET_ROW_LINE);
    // Neither the usual hint nor "Done this round" is shown beside the engaged chip.
    QCOMPARE(_panel->turn_note(), QString());
    QCOMPARE(_panel->detail("move").value("why").toString(),
             QString("Engaged by Red Dragon: it can only step back, and nothing behind it is free."));
  }

  void strip_follows_pin_hover_and_armed() {
    // Only Move is armed. The strip picks its action in the order pin, hover, armed, and the steps
    // below add the stronger ones one at a time.
    bind("blue-11", _battle, true, false);
    QCOMPARE(_panel->strip_action(), QString("move"));
    QCOMPARE(border_of("move"), QColor(Qt::white));
    QCOMPARE(_panel->strip_texts(), (QStringList{"Move", "Up to 3 tiles along its lane"}));
    // Hover comes before armed: both tiles lit, the strip shows Attack.
    _host->hover(tile("attack"));
    QCOMPARE(_panel->strip_action(), QString("attack"));
    QCOMPARE(border_of("move"), QColor(Qt::white));
    QCOMPARE(border_of("attack"), QColor(Qt::white));
    // detail("attack") ends this same line with a full stop, as "1 in 5A."; the strip shows it
    // without one.
    QCOMPARE(_panel->strip_texts()[1], QString("1 target in range: 1 in 5A"));
    // Leaving Attack brings Move back.
    _host->move_to({5, 390});
    // The pointer went to x 5, left of the panel that init() places at x 20, so no tile is hovered
    // and the armed one shows again.
    QCOMPARE(_panel->strip_action(), QString("move"));
    // An open tile that is not lit goes back to its own action's border, unlike a disabled tile,
    // which has the plain panel line.
    QCOMPARE(border_of("attack"), UnitPanel::paint_of("attack").border);
    // A pin comes before everything; a stance reads "ends your turn".
    QCOMPARE(_panel->pin_detail("defend"), _panel->find_as<PanelContainer>("Columns/Side/Strip"));
    QCOMPARE(_panel->strip_texts(),
             (QStringList{"Defend", "+2 HP \u00b7 hits back \u00b7 shields \u00b7 ends your turn"}));
    // A stance lights up in its own border and background, not in the white used for Move and
    // Attack.
    QCOMPARE(border_of("defend"), UnitPanel::ON_BORDER);
    QCOMPARE(tile("defend")->style().bg_color, UnitPanel::STANCE_ON_BG);
    // The tooltip starts with the title and its key, then gives the message on a new line.
    QVERIFY(_panel->find_as<Control>("Columns/Side/Strip")->tooltip_text().startsWith("Defend (D)\n+2 HP"));
    // A name that is no action clears the pin. The pointer is off the tiles, so the armed Move is
    // what remains.
    _panel->pin_detail("nothing");
    QCOMPARE(_panel->strip_action(), QString("move"));
  }

  void watch_hidden_without_the_variant() {
    QVariantMap state = _battle;
    // Without its variant in the state the Watch tile is hidden, while Defend stays.
    state.insert("variants", QVariantList{});
    bind("blue-11", state);
    QVERIFY(!tile("watch")->isVisibleTo(_panel));
    QVERIFY(tile("defend")->isVisibleTo(_panel));
    // Pinning a hidden action has no effect. Nothing is hovered or armed either, so the strip
    // falls back to its idle text.
    _panel->pin_detail("watch");
    QCOMPARE(_panel->strip_action(), QString());
    QCOMPARE(_panel->strip_texts()[1], UnitPanel::STRIP_IDLE);
  }

  void presses_emit_requests() {
    bind("blue-11", _battle);
    QSignalSpy move(_panel, &UnitPanel::move_pressed);
    QSignalSpy attack(_panel, &UnitPanel::attack_pressed);
    QSignalSpy defend(_panel, &UnitPanel::defend_pressed);
    QSignalSpy watch(_panel, &UnitPanel::watch_pressed);
    _host->press(tile("attack"));
    _host->press(tile("watch"));
    // Only the left button counts: the right press on an open Move tile leaves its spy at zero.
    _host->press(tile("move"), Qt::RightButton);
    QCOMPARE(attack.count(), 1);
    QCOMPARE(watch.count(), 1);
    QCOMPARE(move.count(), 0);
    QCOMPARE(defend.count(), 0);
    // A spent unit's tiles emit nothing.
    bind("blue-4", _battle);
    // The spies keep counting across the new bind, so zero here covers the right press above and
    // these presses on closed tiles.
    _host->press(tile("move"));
    _host->press(tile("defend"));
    QCOMPARE(move.count(), 0);
    QCOMPARE(defend.count(), 0);
  }

  void key_caps_follow_the_bindings() {
    bind("blue-11", _battle);
    QCOMPARE(_panel->key_cap("move"), QString("M"));
    QCOMPARE(tile("move")->key, QString("M"));
    QVERIFY(_store->set_slot("ui_move", 0, Keybinds::key_slot("G")));
    // The panel is not bound again after the slot changes; key_cap() and detail() both follow the
    // store.
    QCOMPARE(_panel->key_cap("move"), QString("G"));
    QCOMPARE(_panel->detail("move").value("key").toString(), QString("G"));
    // An unbound action hides its badge and gives the title the tile's width less 20.
    QVERIFY(_store->set_slot("ui_watch", 0, QVariantMap()));
    QVERIFY(_store->set_slot("ui_watch", 1, QVariantMap()));
    QCOMPARE(_panel->key_cap("watch"), QString());
    QVERIFY(!tile("watch")->cap()->isVisibleTo(tile("watch")));
    // With no key bound, the first line of the tile's plain text is the title alone.
    QCOMPARE(tile("watch")->plain().section('\n', 0, 0), QString("Watch"));
  }

  void titles_shrink_to_their_room() {
    // A narrow panel: every title fits beside its key cap, down to the smallest size.
    _panel->set_size({620, UnitPanel::ROOM});
    _host->settle();
    bind("blue-11", _battle);
    for (ActionTile* t : _panel->buttons()) {
      // A hidden tile has no room of its own to measure, so it is left out.
      if (!t->isVisibleTo(_panel)) continue;
      // This is the size before the text size setting is applied; font_px() turns it into the
      // pixels used for measuring.
      const int base = UiTokens::font_bases(t->name_label()).value("font_size").toInt();
      QVERIFY(base >= UnitPanel::TILE_NAME_MIN_PX && base <= UnitPanel::TILE_NAME_PX);
      // The title shares the tile with 20 pixels of padding and the key cap. A tile 140 wide with
      // a cap of 30 leaves it 90.
      const qreal room = t->size().width() - 20 - t->cap()->combined_minimum_size().width();
      // At the smallest size there is no further step down, so the width is checked only for
      // titles above it.
      if (base > UnitPanel::TILE_NAME_MIN_PX)
        QVERIFY2(UiTokens::text_width(t->title, t->name_label()->text_font(), UiTokens::font_px(base)) <= room,
                 qPrintable(t->title));
    }
  }

  void fits_its_room_data() {
    QTest::addColumn<int>("pct");
    QTest::addColumn<int>("width");
    // Four text sizes by two widths give eight rows, named like "90 % at 900".
    for (int pct : {90, 100, 115, 130})
      for (int width : {900, 1200})
        QTest::newRow(qPrintable(QString("%1 % at %2").arg(pct).arg(width))) << pct << width;
  }
  void fits_its_room() {
    QFETCH(int, pct);
    QFETCH(int, width);
    _store->set_value("text_size", pct);
    _panel->set_size({qreal(width), UnitPanel::ROOM});
    _host->settle();
    // These cover a unit with every action open, a spent one whose tiles all give a reason, and
    // one with short move text, since each fills the panel differently.
    for (const QString id : {"blue-11", "blue-4", "blue-13"}) {
      bind(id, _battle);
      // The tile height may vary to make everything fit, but only between these two bounds.
      QVERIFY(_panel->tile_height() >= UnitPanel::TILE_MIN && _panel->tile_height() <= UnitPanel::TILE_MAX);
      QVERIFY(_panel->portrait()->size().width() >= UnitPanel::PORTRAIT_MIN);
      // The portrait stays square and the name box takes its width, so shrinking the portrait
      // narrows the whole left column.
      QCOMPARE(_panel->portrait()->size().width(), _panel->portrait()->size().height());
      QCOMPARE(_panel->name_box()->size().width(), _panel->portrait()->size().width());
      // Everything stands inside the room, and nothing is pushed out sideways.
      QVERIFY2(_panel->combined_minimum_size().height() <= UnitPanel::ROOM,
               qPrintable(QString::number(_panel->combined_minimum_size().height())));
      // The minimum size shows what the content demands; a larger one would push the panel past
      // the width it was set to.
      QVERIFY(_panel->combined_minimum_size().width() <= width);
      const QRectF panel = _panel->global_rect();
      for (const QString path : {"Columns/Side/Chips", "Columns/Side/Actions", "Columns/Side/Strip",
                                 "Columns/Left/NameBox", "Columns/Left/Portrait"}) {
        auto* part = _panel->find_as<Control>(path);
        QVERIFY2(part, qPrintable(path));
        QVERIFY2(panel.contains(part->global_rect()), qPrintable(QString("%1 of %2 leaves the panel").arg(path, id)));
      }
      // Showing the strip's title for a pinned action keeps everything inside as well.
      _panel->pin_detail("defend");
      _host->settle();
      QVERIFY(_panel->combined_minimum_size().height() <= UnitPanel::ROOM);
      QVERIFY(panel.contains(_panel->find_as<Control>("Columns/Side/Strip")->global_rect()));
      // The empty name takes the pin off again, so that the next unit is measured with the idle
      // strip first.
      _panel->pin_detail("");
      auto* chips = _panel->find_as<Control>("Columns/Side/Chips");
      QVERIFY(chips->combined_minimum_size().width() <= chips->size().width());
      QCOMPARE(_panel->wraps(), false);
    }
    if (pct == 130) QVERIFY2(_panel->tight() || _panel->tile_height() >= UnitPanel::TILE_MIN, "fits when tight");
  }

  void refits_after_a_text_size_change() {
    bind("blue-11", _battle);
    const int normal_chip = UiTokens::font_size_of(_panel->find_as<Control>("Columns/Side/Chips/StatAttack/Row/Value"));
    _store->set_value("text_size", 130);
    // There is no new bind here: the panel has to refit itself when the setting changes.
    _host->settle();
    const int large_chip = UiTokens::font_size_of(_panel->find_as<Control>("Columns/Side/Chips/StatAttack/Row/Value"));
    // Fitting must not come from leaving the text small, so the chip's font has to have grown as
    // well.
    QVERIFY(large_chip > normal_chip);
    QVERIFY(_panel->combined_minimum_size().height() <= UnitPanel::ROOM);
    QVERIFY(_panel->tile_height() >= UnitPanel::TILE_MIN);
    QVERIFY(_panel->portrait()->size().width() >= UnitPanel::PORTRAIT_MIN);
  }

  void bad_records_give_defaults_data() {
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("chips");
    // A missing lane reads as -1 and a missing type as Hidden. The attack, move and range chips
    // fall back to 0, but health is left blank.
    QTest::newRow("empty record") << QVariantMap() << "-1 \u00b7 Hidden" << QStringList{"0", "", "0", "0"};
    QTest::newRow("wrong types") << QVariantMap{{"card_type", 7},
                                                {"lane", "far"},
                                                {"column", QVariantList{}},
                                                {"stats", "strong"},
                                                {"current_health", "full"},
                                                {"can_act", "no"},
                                                {"legal_moves", 3},
                                                {"legal_targets", QVariantMap{}},
                                                {"engaged_by", QVariantMap{}}}
                                 << "-1 \u00b7 Hidden" << QStringList{"0", "", "0", "0"};
    // The string "4" gives attack 0, movement 1.5 is cut to 1 and a null range gives 0. Health 2.5
    // is cut to 2 and the null maximum becomes 0, hence "2/0".
    QTest::newRow("stats of the wrong type inside")
        << QVariantMap{{"card_type", "archer"},
                       {"team", "red"},
                       {"lane", 3.0},
                       {"column", "C"},
                       {"stats", QVariantMap{{"attack", "4"}, {"movement", 1.5}, {"range", QVariant()}}},
                       {"current_health", 2.5},
                       {"max_health", QVariant()}}
        << "3C \u00b7 Archer" << QStringList{"0", "2/0", "1", "0"};
  }
  void bad_records_give_defaults() {
    QFETCH(QVariantMap, card);
    QFETCH(QString, name);
    QFETCH(QStringList, chips);
    // These cards are not in the battle, so the helper that looks them up by id can't be used.
    // Both actions are passed as armed to show that closed tiles ignore it.
    _panel->bind(CardView(card), MatchStateView(_battle), "blue", true, true);
    _host->settle();
    QCOMPARE(_panel->name_text(), name);
    QCOMPARE(_panel->chip_values(), chips);
    // With no health to report, the tooltip is the bare word, not "Health 0 of 0".
    if (chips[1].isEmpty())
      QCOMPARE(_panel->find_as<Control>("Columns/Side/Chips/StatHealth")->tooltip_text(), QString("Health"));
    QVERIFY(!_panel->action_enabled("move"));
    QVERIFY(!_panel->action_enabled("attack"));
    QCOMPARE(_panel->detail("attack").value("line").toString(), QString("NO TARGET IN RANGE"));
    // The third chip is the movement. The row cut from 1.5 to 1 needs "1 tile", and the others
    // need "0 tiles".
    QCOMPARE(_panel->detail("move").value("line").toString(),
             QString("Up to %1 along its lane").arg(chips[2] == "1" ? "1 tile" : "0 tiles"));
    // Armed flags hold only on open tiles.
    QCOMPARE(tile("move")->armed, false);
    // The strip still takes its action from the flags although neither tile lights up, and Move
    // comes before Attack when both are set.
    QCOMPARE(_panel->strip_action(), QString("move"));
  }

  void nothing_before_it_is_built() {
    // This panel is never placed in a host, so it is not built. bind() has to accept that, and the
    // readers return empty values because there are no tiles or labels yet.
    UnitPanel loose;
    loose.bind(CardView(PanelHost::card(_battle, "blue-11")), MatchStateView(_battle), "blue", false, false);
    QVERIFY(!loose.is_built());
    QCOMPARE(loose.name_text(), QString());
    QVERIFY(loose.buttons().isEmpty());
    QCOMPARE(loose.detail("move"), QVariantMap());
  }
};

// This defines main() for a test program separate from the target panel's; the include below
// brings in the moc code for the class above.
QTEST_MAIN(TestUnitPanel)
#include "test_unit_panel.moc"
