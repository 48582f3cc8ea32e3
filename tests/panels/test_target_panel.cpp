/*
 * Builds a target panel in a test host, binds an attacker's card and a match state to it, and
 * reads back the title, chips, groups and rows that result. Each test gets a new host and panel,
 * while one in-memory settings store serves the whole run, so changes to the store outlast the
 * test that makes them. Tests of layout or rows bind first, then settle the host, and only then
 * look up rows and measure. The table tests skip the host and call the panel's static readers
 * directly on hand-written records.
 */
#include <QSignalSpy>
#include <QtTest>

#include "PanelHost.h"
#include "board/DuneholmeArt.h"
#include "board/TinySwordsPack.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/PortraitWell.h"
#include "panels/TargetPanel.h"
#include "panels/UnitPanel.h"
#include "support/MemorySettings.h"

// The target panel of attack mode: the attacker's legal targets grouped by
// cell, each row named, pictured and previewed from the state, and a press on
// a row asking for that target.
namespace {

// The previews write losses with U+2212, not the ASCII hyphen, so expected strings are built from
// this constant; a typed "-7" would not compare equal.
const QChar MINUS(0x2212);

QVariantMap target(const QString& id, int lane, const QVariant& column, const QVariantMap& more = {}) {
  QVariantMap t{{"target_id", id}, {"kind", "card"}, {"lane", lane}, {"column", column}};
  // Extras go in last and insert() replaces an existing key, so a test can also override one of
  // the four default fields.
  for (auto it = more.cbegin(); it != more.cend(); ++it) t.insert(it.key(), it.value());
  return t;
}

QVariantMap tower_target(const QString& id, int lane, const QString& column) {
  return {{"target_id", id}, {"kind", "structure"}, {"lane", lane}, {"column", column}, {"damage", 2}};
}

// The battle fixture with blue-11 (a dragon on 4A) given three targets in two cells.
QVariantMap three_targets(QVariantMap* attacker) {
  // The maps and lists inside a QVariant come out as copies. The changed card therefore has to be
  // written back into the list, and the list into the state, or the state would keep the old
  // targets. The attacker handed out is the same changed card, so both arguments of bind() agree.
  QVariantMap state = PanelHost::battle();
  QVariantList cards = state.value("cards").toList();
  for (QVariant& c : cards) {
    QVariantMap m = c.toMap();
    if (m.value("id") == "blue-11") {
      m.insert("legal_targets",
               QVariantList{target("red-10", 5, "A", {{"damage", 7}, {"defeats", true}, {"overwatch_damage", 4}}),
                            target("red-12", 4, "B", {{"damage", 7}, {"defeats", true}}),
                            target("red-14", 5, "A", {{"damage", 7}, {"counter_damage", 2}})});
      *attacker = m;
    }
    c = m;
  }
  state.insert("cards", cards);
  return state;
}

Label* row_label(Control* row, const QString& name) { return row->find_as<Label>("Line/" + name); }

// Binds the panel to a card and a state written as records.
void bind(TargetPanel* panel, const QVariantMap& card, const QVariantMap& state) {
  panel->bind(CardView(card), MatchStateView(state));
}

// A card subject, for the readers that only look at the subject.
TargetPanel::Subject card_subject(const QVariantMap& card) {
  return {.is_structure = false, .structure = {}, .card = CardView(card)};
}

}  // namespace

// Qt Test runs the private slots in order of declaration. init and cleanup surround each test,
// initTestCase and cleanupTestCase surround the whole run, and a slot ending in _data fills the
// table for the slot of the same name.
class TestTargetPanel : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;
  // Only the host is owned here. The panel pointer is not deleted by the test and must not be used
  // once cleanup() has reset the host.
  std::unique_ptr<PanelHost> _host;
  TargetPanel* _panel = nullptr;

  // Rows are found by object name, "Target_" plus the target id, so renaming them in the panel
  // makes this return null.
  Control* row(const QString& id) { return qobject_cast<Control*>(NodePath::find_descendant(_panel, "Target_" + id)); }

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void init() {
    // The store outlives each test, and cancel_hint_follows_the_binding leaves the cancel slots
    // changed, so the layout is applied again every time.
    _store->apply_layout("natural");
    _host = std::make_unique<PanelHost>();
    _panel = _host->place(new TargetPanel(), {20, 20}, 1200);
  }
  void cleanup() { _host.reset(); }

  void groups_and_rows() {
    QVariantMap attacker;
    const QVariantMap state = three_targets(&attacker);
    bind(_panel, attacker, state);
    _host->settle();
    QCOMPARE(_panel->title(), QString("Dragon \u00b7 4A attacks"));
    QCOMPARE(_panel->chip_texts(), (QStringList{"Move still open", "Attack \u00b7 pick target"}));
    QCOMPARE(_panel->hint_text(), QString("Esc to cancel"));
    const QList<VBoxContainer*> groups = _panel->groups();
    // Three targets give two groups because red-10 and red-14 share 5A. The record lists 5A first,
    // yet the group on 4B, the attacker's own lane, comes first.
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[0]->find_as<Label>("Header/Label")->text(), QString("IN RANGE \u00b7 4B"));
    QCOMPARE(groups[0]->find_as<Label>("Header/Note")->text(), QString("range 2"));
    QCOMPARE(groups[1]->find_as<Label>("Header/Label")->text(), QString("NEXT TILE \u00b7 5A"));
    // Two targets on one cell: one column, the server's order.
    QStringList second;
    // The group's header is a child as well, so the rows are picked out by their name prefix.
    for (Control* c : groups[1]->child_controls())
      if (c->objectName().startsWith("Target_")) second << c->objectName();
    QCOMPARE(second, (QStringList{"Target_red-10", "Target_red-14"}));
    // Side by side, equal shares.
    QVERIFY(groups[0]->global_rect().right() < groups[1]->global_rect().left());
    // An uneven width can't be split exactly, so one pixel of difference is allowed.
    QVERIFY(qAbs(groups[0]->size().width() - groups[1]->size().width()) <= 1);

    Control* archer = row("red-10");
    QCOMPARE(row_label(archer, "Name")->text(), QString("Archer"));
    // The parts follow the order of events: the watcher's 4 damage to the attacker, then the 7
    // dealt, then the defeat.
    QCOMPARE(
        row_label(archer, "Preview")->text(),
        QString("a watcher fires first %1 \u00b7 %2 \u00b7 defeated").arg(MINUS + QString("4"), MINUS + QString("7")));
    // The target record carries no health; 4/4 comes from the card with the same id in the state.
    QCOMPARE(row_label(archer, "Health")->text(), QString("4/4"));
    QCOMPARE(row_label(row("red-14"), "Preview")->text(),
             QString("%1 \u00b7 you take %2").arg(MINUS + QString("7"), MINUS + QString("2")));
    auto* portrait = archer->find_as<PortraitWell>("Line/Portrait");
    QVERIFY(portrait && portrait->has_art());
    QVERIFY(portrait->flipped());
    QCOMPARE(portrait->frame().bg_color, UiTokens::BG_ART_RED);
    QCOMPARE(archer->cursor_shape(), Qt::CrossCursor);
  }

  void a_press_asks_for_the_target() {
    QVariantMap attacker;
    const QVariantMap state = three_targets(&attacker);
    bind(_panel, attacker, state);
    _host->settle();
    QSignalSpy picked(_panel, &TargetPanel::target_picked);
    _host->press(row("red-12"));
    // A right press on another row must add nothing, so the count stays at one and the only
    // request is for red-12.
    _host->press(row("red-10"), Qt::RightButton);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked[0][0].toString(), QString("red-12"));
    // The second argument is the target's team. The target record has none, so it is looked up in
    // the state.
    QCOMPARE(picked[0][1].toString(), QString("red"));
  }

  void moved_attacker_and_a_tower() {
    QVariantMap state = PanelHost::battle();
    QVariantMap militia = PanelHost::card(state, "blue-13");
    // Only the bound card is changed, not its copy in the state, so the chip's "Move" in place of
    // "Move still open" shows that the panel reads the card it was given.
    militia.insert("has_moved", true);
    bind(_panel, militia, state);
    _host->settle();
    QCOMPARE(_panel->chip_texts(), (QStringList{"Move", "Attack \u00b7 pick target"}));
    auto* dot = _panel->find_as<Panel>("VBox/Header/Chips/Chip/Row/Dot");
    QVERIFY(dot);
    QCOMPARE(dot->style().bg_color, UiTokens::BLUE_TEXT);
    // This row comes from the fixture's own targets for blue-13; the test adds none.
    Control* tower = row("red_tower_B");
    QVERIFY(tower);
    QCOMPARE(row_label(tower, "Name")->text(), QString("Tower"));
    QCOMPARE(row_label(tower, "Health")->text(), QString("5/10"));
    auto* portrait = tower->find_as<PortraitWell>("Line/Portrait");
    QVERIFY(portrait->has_art());
    QVERIFY(!portrait->flipped());
    QSignalSpy picked(_panel, &TargetPanel::target_picked);
    _host->press(tower);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked[0][1].toString(), QString("red"));
  }

  // The art column names a card texture, except that "tower" and "castle" select the structure art
  // and "none" expects no picture at all.
  void subjects_data() {
    QTest::addColumn<QVariantMap>("target");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hp");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<QString>("art");
    QTest::newRow("red archer") << target("red-10", 5, "A") << "Archer"
                                << "4/4" << true << "archer";
    QTest::newRow("tower") << tower_target("red_tower_B", 7, "B") << "Tower"
                           << "5/10" << false << "tower";
    QTest::newRow("castle") << tower_target("blue_castle", 0, "") << "Castle"
                            << "30/30" << false << "castle";
    // subjects() adds hidden-1 to the state with a null card type. The name falls back to Hidden,
    // but the health is still known and reads 3/4.
    QTest::newRow("face-down enemy") << target("hidden-1", 6, "C") << "Hidden"
                                     << "3/4" << true << "bluff";
    // No card has this id, so the health is blank and the picture is not flipped, while the
    // face-down art still shows.
    QTest::newRow("card gone") << target("gone", 6, "C") << "Hidden"
                               << "" << false << "bluff";
    QTest::newRow("structure gone") << tower_target("gone", 7, "A") << "Structure"
                                    << "" << false << "none";
    // Without a kind the target counts as a card, and the id alone is enough to find the mage in
    // the state.
    QTest::newRow("no kind is a card") << QVariantMap{{"target_id", "red-12"}} << "Mage"
                                       << "2/2" << true << "mage";
  }
  void subjects() {
    QFETCH(QVariantMap, target);
    QFETCH(QString, name);
    QFETCH(QString, hp);
    QFETCH(bool, flipped);
    QFETCH(QString, art);
    QVariantMap state = PanelHost::battle();
    QVariantList cards = state.value("cards").toList();
    cards << QVariantMap{
        {"id", "hidden-1"}, {"team", "red"}, {"card_type", QVariant()}, {"current_health", 3}, {"max_health", 4}};
    state.insert("cards", cards);
    const TargetPanel::Subject subject = TargetPanel::subject_of(MatchStateView(state), TargetView(target));
    // The kind in the target record decides this, so a structure missing from the state still
    // counts as one.
    QCOMPARE(subject.is_structure, TargetView(target).is_structure());
    QCOMPARE(TargetPanel::target_name(subject), name);
    QCOMPARE(TargetPanel::target_hp(subject), hp);
    QCOMPARE(TargetPanel::art_flipped(subject), flipped);
    const QImage shown = TargetPanel::target_art(subject).toImage();
    if (art == "none") {
      QVERIFY(shown.isNull());
    } else if (art == "tower" || art == "castle") {
      QCOMPARE(shown, DuneholmeArt::structure_art(subject.structure).pixmap().toImage());
      // Two null images compare equal, so without this check art missing on both sides would pass.
      QVERIFY(!shown.isNull());
    } else {
      // A card that was not found has no team, and its face-down art is then the blue one.
      const QString team = subject.card.is_empty() ? QString("blue") : QString("red");
      QCOMPARE(shown, TinySwordsPack::card_texture(team, art).pixmap().toImage());
      QVERIFY(!shown.isNull());
    }
  }

  void title_text_data() {
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QString>("title");
    QTest::newRow("archer") << QVariantMap{{"card_type", "archer"}, {"lane", 3}, {"column", "B"}}
                            << "Archer \u00b7 3B attacks";
    // A null column adds no letter, so the cell reads "10".
    QTest::newRow("castle cell") << QVariantMap{{"card_type", "knight"}, {"lane", 10}, {"column", QVariant()}}
                                 << "Knight \u00b7 10 attacks";
    // A lane stored as the double 2.0 prints as "2", and a missing card type reads as Hidden.
    QTest::newRow("face-down") << QVariantMap{{"lane", 2.0}, {"column", "C"}} << "Hidden \u00b7 2C attacks";
    QTest::newRow("wrong types, no lane: on no cell")
        << QVariantMap{{"card_type", 1}, {"lane", "x"}, {"column", QVariantMap{}}} << "Hidden \u00b7 -1 attacks";
  }
  void title_text() {
    QFETCH(QVariantMap, card);
    QFETCH(QString, title);
    QCOMPARE(TargetPanel::title_text(CardView(card)), title);
  }

  void hp_needs_both_numbers() {
    QCOMPARE(TargetPanel::target_hp(card_subject({{"current_health", 4.0}, {"max_health", 6}})), QString("4/6"));
    // Negative health is shown as it is, not clamped to zero.
    QCOMPARE(TargetPanel::target_hp(card_subject({{"current_health", -2}, {"max_health", 6}})), QString("-2/6"));
    QCOMPARE(TargetPanel::target_hp(card_subject({{"current_health", 4}})), QString());
    QCOMPARE(TargetPanel::target_hp(card_subject({{"current_health", QVariant()}, {"max_health", 6}})), QString());
    // A number held as a string is not converted; it counts as missing and blanks the whole text.
    QCOMPARE(TargetPanel::target_hp(card_subject({{"current_health", "4"}, {"max_health", 6}})), QString());
    // A structure's health reads by the same rule.
    QCOMPARE(
        TargetPanel::target_hp({.is_structure = true,
                                .structure = StructureView(QVariantMap{{"current_health", 3.0}, {"max_health", 8}}),
                                .card = {}}),
        QString("3/8"));
  }

  void no_targets_and_bad_records() {
    // A string where the target list belongs gives no groups, but the title and both chips still
    // appear.
    bind(_panel, {{"card_type", "archer"}, {"lane", 3}, {"column", "B"}, {"legal_targets", "none"}}, {});
    _host->settle();
    QCOMPARE(_panel->title(), QString("Archer \u00b7 3B attacks"));
    QCOMPARE(_panel->chip_texts().size(), 2);
    QVERIFY(_panel->groups().isEmpty());
    // A target whose subject is gone still shows, with an empty team in the request.
    bind(_panel, {{"lane", 3}, {"legal_targets", QVariantList{7, target("gone", 4, "B")}}}, {{"cards", "broken"}});
    _host->settle();
    // The stray 7 in the list is not a record and is dropped, leaving one group for the missing
    // card.
    QCOMPARE(_panel->groups().size(), 1);
    QSignalSpy picked(_panel, &TargetPanel::target_picked);
    _host->press(row("gone"));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked[0][1].toString(), QString());
    QCOMPARE(row_label(row("gone"), "Name")->text(), QString("Hidden"));
  }

  void cancel_hint_follows_the_binding() {
    QCOMPARE(_panel->hint_text(), QString("Esc to cancel"));
    // No bind or settle follows: the hint has to follow the store by itself.
    QVERIFY(_store->set_slot("ui_board_cancel", 0, Keybinds::key_slot("Q")));
    QCOMPARE(_panel->hint_text(), QString("Q to cancel"));
    QVERIFY(_store->set_slot("ui_board_cancel", 0, QVariantMap()));
    QVERIFY(_store->set_slot("ui_board_cancel", 1, QVariantMap()));
    // With both slots emptied no key is left to name, so the whole hint goes, not just the key in
    // front of "to cancel".
    QCOMPARE(_panel->hint_text(), QString());
  }

  void rows_fit_their_group_at_large_text() {
    _store->set_value("text_size", 130);
    QVariantMap attacker;
    const QVariantMap state = three_targets(&attacker);
    bind(_panel, attacker, state);
    _host->settle();
    // A row's text can force a minimum width larger than the group's share. The half pixel allows
    // for fractional sizes.
    for (VBoxContainer* group : _panel->groups())
      QVERIFY2(group->combined_minimum_size().width() <= group->size().width() + 0.5, "a row is wider than its group");
    const QRectF panel = _panel->global_rect();
    QVERIFY(panel.contains(_panel->find_as<Control>("VBox/Header")->global_rect()));
    // init() sets only the key layout, so the text size is put back here.
    _store->set_value("text_size", 100);
  }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included below it. The
// macro defines main(), which makes each test file a program of its own.
QTEST_MAIN(TestTargetPanel)
#include "test_target_panel.moc"
