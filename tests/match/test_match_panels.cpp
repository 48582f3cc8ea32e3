/*
 * Builds the real match screen in a test viewport, feeds it either a fixture or a hand-made live
 * state, and checks what the labels and panels draw. The helpers at the top make the state maps.
 * Screen owns the fake match and the viewport and lets frames run until the layout rests, and
 * drawn, fits and shows_whole turn a node into something to compare. Tests with a _data partner
 * run once for each of its rows, usually a window size with a text size. The settings store is
 * shared by the whole run, so text_size is put in it before a Screen is built.
 */
#include <QtTest>

#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/layout/ScrollContainer.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "panels/ContextPanel.h"
#include "panels/StatusPanel.h"
#include "panels/TargetPanel.h"
#include "panels/UnitPanel.h"
#include "panels/UnitsPanel.h"
#include "state/LocalGameState.h"
#include "state/TargetView.h"
#include "support/FakeLiveMatch.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

// Node paths as looked up from the Main node. STATUS is built from LOG, and globals in one source
// file are initialised in the order they are defined, so LOG has to stay above it.
const QString LOG = QStringLiteral("Layout/Bottom/Row/BattleLog");
const QString STATUS = LOG + QStringLiteral("/Margin/VBox/Status");
const QString UNITS = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Units");
const QString TARGETS = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Targets");

// One entry of the "structures" map. A castle belongs to no column, so callers pass an invalid
// QVariant() there. `destroyed` is not worked out from `now`: a fallen tower needs both 0 health
// and the flag.
QVariantMap structure(const QString& team, const QString& type, const QVariant& column, int now, int full,
                      bool destroyed = false) {
  return {{"team", team},          {"structure_type", type}, {"column", column},
          {"current_health", now}, {"max_health", full},     {"is_destroyed", destroyed}};
}

// One entry of the "cards" list, blue and at full health 5/5 unless told otherwise. For a red card
// the caller overwrites "team" afterwards or passes it in `more`.
QVariantMap unit(const QString& id, const QString& type, int lane, const QString& column, bool can_act,
                 QVariantMap more = {}) {
  QVariantMap card{{"id", id},         {"card_type", type},   {"team", "blue"},  {"lane", lane},
                   {"column", column}, {"current_health", 5}, {"max_health", 5}, {"can_act", can_act}};
  // Inserting into a QVariantMap replaces an existing key, so `more` can override the defaults
  // above as well as add keys such as "legal_targets" or "has_moved".
  for (auto it = more.cbegin(); it != more.cend(); ++it) card.insert(it.key(), it.value());
  return card;
}

// A battle on blue's turn: `cards` on the board, both castles and a few towers.
QVariantMap battle(const QVariantList& cards, qint64 version = 1) {
  // Towers stand only in blue's column A and red's A and B, and there is no "round_damage" or
  // "card_counts" key. A test that wants losses or damage this round adds those keys itself.
  return {{"state_version", version},
          {"phase", "battle"},
          {"round_number", 2},
          {"current_turn", "blue"},
          {"cards", cards},
          {"structures", QVariantMap{{"blue_castle", structure("blue", "castle", QVariant(), 30, 30)},
                                     {"blue_tower_A", structure("blue", "tower", "A", 10, 10)},
                                     {"red_castle", structure("red", "castle", QVariant(), 30, 30)},
                                     {"red_tower_A", structure("red", "tower", "A", 10, 10)},
                                     {"red_tower_B", structure("red", "tower", "B", 10, 10)}}},
          {"hand_sizes", QVariantMap{{"blue", 3}, {"red", 3}}},
          {"points", QVariantMap{{"blue", 4}, {"red", 4}}}};
}

// The match screen as the program builds it, in a window of `size`; with a
// state, a live match seated as blue holds it and the screen follows it.
struct Screen {
  // Declared before `ui` so that it is destroyed after it: members go in reverse order, and the
  // screen keeps a pointer to this match.
  FakeLiveMatch live;
  TestViewport ui;
  Main* main = nullptr;
  Screen(const QSize& size, const QVariantMap& live_state, const QString& fixture = LocalGameState::BATTLE_FIXTURE)
      : ui(size) {
    // An empty state means no match is joined and the screen is left with the fixture. Otherwise
    // the match already holds its state before Main is created.
    if (!live_state.isEmpty()) live.join_as("g1", "blue", live_state);
    main = new Main();
    // Client, flags and fixture path are set before add_child, so they are in place when the
    // screen enters the tree.
    main->client = &live;
    main->live_flags = false;
    main->fixture_path = fixture;
    ui.root()->add_child(main);
    settle();
  }
  // Runs the deferred calls, then four frames of 33 with Qt's event queue emptied after each,
  // since one layout pass can queue work for the next. Positions and drawn lines are to be read
  // only after this, following a change of state, a click or a scroll.
  void settle() {
    FrameClock::instance().flush_deferred();
    for (int i = 0; i < 4; ++i) {
      ui.frame(33);
      QCoreApplication::processEvents();
    }
  }
  // Settles before returning, so the caller can read the redrawn nodes at once.
  void push(const QVariantMap& state) {
    live.push(state);
    settle();
  }
  // Gives null both when the path leads nowhere and when the node is of another type. Tests use
  // that to assert that a node is absent as well as present.
  template <typename T = Control>
  T* at(const QString& path) const {
    return dynamic_cast<T*>(main->find(path));
  }
  // The player picks their unit `id` and presses its Attack tile: the target
  // panel, once it shows.
  TargetPanel* aim(const QString& id) {
    // Selecting goes straight to the selection object, while the attack is a real click. The
    // settle between them gives the Attack tile time to be built and placed before it is clicked.
    // A failed click or a hidden panel gives null, which the caller checks with QVERIFY.
    main->selection()->on_card_selected(id, "blue");
    settle();
    if (!ui.click(under(QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Unit"), "AttackCard"))) return nullptr;
    settle();
    auto* panel = at<TargetPanel>(TARGETS);
    return panel && panel->isVisible() ? panel : nullptr;
  }
  // The first node named `name` anywhere under `path`.
  template <typename T = Control>
  T* under(const QString& path, const QString& name) const {
    return qobject_cast<T*>(NodePath::find_descendant(main->find(path), name));
  }
};

// What the player sees of a label: its drawn lines, joined by spaces.
QString drawn(const Label* label) { return label ? label->visible_lines().join(' ') : QStringLiteral("<none>"); }

// Every drawn line of the label fits its width: no word runs past its edge.
bool fits(const Label* label) {
  // A missing label counts as not fitting, so a wrong path fails the test. A label without drawn
  // lines passes, which is why callers also compare drawn() with the expected text.
  if (!label) return false;
  QFont font = label->text_font();
  const QFontMetricsF metrics(font);
  // Half a pixel of slack absorbs rounding: in a label 100 wide, a line of 100.4 passes and one of
  // 100.6 does not.
  for (const QString& line : label->visible_lines())
    if (metrics.horizontalAdvance(line) > label->size().width() + 0.5) return false;
  return true;
}

// True only for a node that exists, is visible and lies wholly inside `area`, with half a pixel of
// tolerance on each side. Both rectangles must be in global coordinates.
bool shows_whole(const Control* node, const QRectF& area) {
  return node && node->isVisible() && area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(node->global_rect());
}

}  // namespace

// The panels of the real match screen as a player sees them: the status of
// both sides in the battle log, texts that must read whole at the window's
// first size and at the largest text size, and a units list that never hides
// a unit without saying so.
class TestMatchPanels : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

  // Rows shared by several _data functions. It stands outside the private slots because QtTest
  // would otherwise run it as a test of its own.
  void sizes() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("text_size");
    QTest::newRow("1280x720") << QSize(1280, 720) << 100;
    QTest::newRow("1280x720 at 130 %") << QSize(1280, 720) << 130;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 100;
    QTest::newRow("1920x1080 at 130 %") << QSize(1920, 1080) << 130;
  }

private slots:
  // One store serves the whole run: QtTest calls this before the first test and cleanupTestCase
  // after the last.
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // Runs before each test and each data row, so a row at 130 % does not pass its text size on to
  // the next one.
  void init() { _store->set_value("text_size", 100); }

  // --- The status panel in the battle log ----------------------------------------
  void the_log_shows_both_sides_status_data() { sizes(); }
  // With no live state the screen shows the battle fixture, so the names, health values and losses
  // expected here are tied to that fixture's content and change with it.
  void the_log_shows_both_sides_status() {
    QFETCH(QSize, window);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    Screen s(window, {});
    auto* status = s.at<StatusPanel>(STATUS);
    QVERIFY(status);
    // The viewer's side first, then the opponent's, as the fixture has them.
    QStringList blocks;
    // The order of the children is the order on screen, so this checks the sequence of the two
    // sides and the rule between them, not just that they exist.
    for (Control* c : status->child_controls()) blocks << c->objectName();
    QCOMPARE(blocks, (QStringList{"Blue", "Rule", "Red"}));
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Blue/Health/Who/Name")), QString("You"));
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Red/Health/Who/Name")), QString("Oskar"));
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Red/Health/Castle/Hp")), QString("30"));
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Red/Health/Castle/Of")), QString("/30 castle"));
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Blue/Health/Towers/DeltaB")), QString("\u22126"));
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Red/Health/Towers/DeltaB")), QString("\u22125"));
    auto* pip = s.at<StatusPanel::Vad>(STATUS + "/Red/Health/Towers/A");
    QVERIFY(pip);
    QCOMPARE(pip->tooltip_text(), QString("Red Tower 7A: 10/10"));
    QCOMPARE(s.at<StatusPanel::Vad>(STATUS + "/Blue/Health/Towers/B")->state, int(StatusPanel::Vad::DAMAGED));
    // Compares the data behind the chips, type and text together, so a changed key or an extra
    // chip fails as well as a changed number.
    QCOMPARE(status->chips_for("blue"), (QVariantList{QVariantMap{{"type", "militia"}, {"text", "\u22121 4 left"}}}));
    QCOMPARE(status->chips_for("red").size(), 2);

    // All of it inside the log, above the latest line, and the log inside the window.
    const QRectF log = s.at(LOG)->global_rect();
    QVERIFY(QRectF(QPointF(0, 0), QSizeF(window)).contains(log));
    for (const char* part :
         {"Blue/Health/Who/Name", "Blue/Health/Castle/Hp", "Blue/Health/Towers/C", "Blue/Lost", "Red/Health/Castle/Of",
          "Red/Health/Towers/A", "Red/Health/Towers/C", "Red/Lost/Clip", "Red/Lost/Clip/Chips/Knight"})
      QVERIFY2(shows_whole(s.at(STATUS + "/" + QString(part)), log), part);
    QVERIFY(status->global_rect().bottom() <= s.at(LOG + "/Margin/VBox/Latest")->global_rect().top());
    QVERIFY(shows_whole(s.at(LOG + "/Margin/VBox/Latest/Toggle"), log));
  }

  // Starts from a state without damage, pushes a second one, and checks that the same paths now
  // show the new values.
  void a_new_snapshot_redraws_the_status() {
    QVariantMap state = battle({unit("b1", "knight", 3, "A", true)});
    Screen s({1280, 720}, state);
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Red/Health/Castle/Hp")), QString("30"));
    // The delta label does not exist at all while the castle has taken no damage this round. It is
    // not merely empty.
    QVERIFY(!s.at(STATUS + "/Red/Health/Castle/Delta"));
    auto* standing = s.at<StatusPanel::Vad>(STATUS + "/Red/Health/Towers/A");
    QVERIFY(standing);
    QCOMPARE(standing->state, int(StatusPanel::Vad::STANDING));

    // toMap() returns a copy, so the edited structures have to be written back into `state` before
    // the push.
    QVariantMap structures = state.value("structures").toMap();
    structures["red_castle"] = structure("red", "castle", QVariant(), 26, 30);
    structures["red_tower_A"] = structure("red", "tower", "A", 0, 10, true);
    state["structures"] = structures;
    // Kept in step with the health values: the castle falls from 30 to 26, which is 4, and the
    // tower from 10 to 0, which is 10. The delta labels below expect these two numbers.
    state["round_damage"] = QVariantMap{{"red_castle", 4}, {"red_tower_A", 10}};
    state["card_counts"] =
        QVariantMap{{"red", QVariantMap{{"archer", QVariantMap{{"lost", 1}, {"lost_round", 1}, {"remaining", 2}}}}}};
    // One above the version battle() gives by default, so the pushed state counts as newer than
    // the one on screen.
    state["state_version"] = 2;
    s.push(state);
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Red/Health/Castle/Hp")), QString("26"));
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Red/Health/Castle/Delta")), QString("\u22124"));
    auto* pip = s.at<StatusPanel::Vad>(STATUS + "/Red/Health/Towers/A");
    QVERIFY(pip);
    QCOMPARE(pip->state, int(StatusPanel::Vad::DESTROYED));
    QCOMPARE(pip->tooltip_text(), QString("Red Tower 7A: destroyed"));
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Red/Health/Towers/DeltaA")), QString("\u221210"));
    QVERIFY(shows_whole(s.at(STATUS + "/Red/Lost/Clip/Chips/Archer"), s.at(LOG)->global_rect()));
    // Only red has card counts in this state, so blue's row must show its placeholder instead of
    // chips.
    QCOMPARE(drawn(s.at<Label>(STATUS + "/Blue/Lost/Clip/Chips/None")), QString("None"));
  }

  // --- Texts that must read whole --------------------------------------------------
  void the_target_name_and_preview_read_whole_data() { sizes(); }
  void the_target_name_and_preview_read_whole() {
    QFETCH(QSize, window);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    // An archer with a target on each of two cells: two groups share the width.
    const QVariantList targets{QVariantMap{{"target_id", "r1"},
                                           {"kind", "card"},
                                           {"lane", 5},
                                           {"column", "A"},
                                           {"damage", 3},
                                           {"overwatch_damage", 2},
                                           {"counter_damage", 1}},
                               QVariantMap{{"target_id", "red_tower_B"},
                                           {"kind", "structure"},
                                           {"lane", 7},
                                           {"column", "B"},
                                           {"damage", 2},
                                           {"counter_damage", 2}}};
    // unit() makes blue cards, so the team is overwritten. The same map later feeds CardView for
    // the expected name.
    QVariantMap red = unit("r1", "knight", 5, "A", true);
    red["team"] = "red";
    const QVariantList cards{unit("b1", "archer", 4, "A", true, {{"legal_targets", targets}}), red};
    Screen s(window, battle(cards));
    TargetPanel* panel = s.aim("b1");
    QVERIFY(panel);
    // The targets stand in 5A and 7B, and each cell gets a group of its own.
    QCOMPARE(panel->groups().size(), 2);
    const QRectF area = panel->global_rect();
    for (const QString& id : {QString("r1"), QString("red_tower_B")}) {
      auto* row = s.under(TARGETS, "Target_" + id);
      QVERIFY2(row, qPrintable(id));
      // The expected name and preview come from the panels' own text functions, so this test is
      // about whether the text is drawn whole, not about its wording. drawn() joins wrapped lines
      // with spaces, so a wrapped text still matches and a shortened one does not.
      const QString name =
          TargetPanel::target_name({.is_structure = id != "r1",
                                    .structure = StructureView(QVariantMap{{"structure_type", "tower"}}),
                                    .card = CardView(red)});
      QCOMPARE(drawn(row->find_as<Label>("Line/Name")), name);
      const QString preview = UnitPanel::preview_text(TargetView(targets[id == "r1" ? 0 : 1].toMap()));
      QCOMPARE(drawn(row->find_as<Label>("Line/Preview")), preview);
      QVERIFY2(fits(row->find_as<Label>("Line/Preview")), qPrintable(id));
      QVERIFY2(fits(row->find_as<Label>("Line/Name")), qPrintable(id));
      // fits() measures only line widths. This adds the height, by requiring the preview's
      // rectangle to lie inside its row, and the next check requires the row to lie inside the
      // panel.
      QVERIFY2(shows_whole(row->find_as<Label>("Line/Preview"), row->global_rect()), qPrintable(id));
      QVERIFY2(shows_whole(row, area), qPrintable(id));
    }
  }

  void every_target_row_fits_the_list_or_scrolls_into_view_whole_data() {
    // Two windows, two text sizes and one to three cells give twelve rows.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("text_size");
    QTest::addColumn<int>("cells");
    for (const QSize& window : {QSize(1280, 720), QSize(1920, 1080)})
      for (int text_size : {100, 130})
        for (int cells = 1; cells <= 3; ++cells)
          QTest::addRow("%dx%d at %d %%, %d cell%s", window.width(), window.height(), text_size, cells,
                        cells == 1 ? "" : "s")
              << window << text_size << cells;
  }
  void every_target_row_fits_the_list_or_scrolls_into_view_whole() {
    QFETCH(QSize, window);
    QFETCH(int, text_size);
    QFETCH(int, cells);
    _store->set_value("text_size", text_size);
    // An archer in 4A with a red Dragon to shoot on each of `cells` cells, a
    // watcher firing first at each, and a second Dragon on the first cell.
    QVariantList targets, cards;
    // Holds three cells, which is the largest `cells` value in the data. A higher count needs more
    // entries here.
    const QStringList where{"5A", "6A", "5B"};
    for (int i = 0; i < cells + 1; ++i) {
      // The first two targets share a cell: i = 0 and i = 1 both give index 0. With cells = 3 the
      // Dragons r0 and r1 stand in 5A, r2 in 6A and r3 in 5B, so there are four targets in three
      // groups.
      const QString cell = where[std::max(0, i - 1)];
      const QString id = QStringLiteral("r%1").arg(i);
      targets << QVariantMap{{"target_id", id},       {"kind", "card"}, {"lane", cell.left(1).toInt()},
                             {"column", cell.mid(1)}, {"damage", 4},    {"defeats", true},
                             {"overwatch_damage", 2}};
      QVariantMap red = unit(id, "dragon", cell.left(1).toInt(), cell.mid(1), true);
      red["team"] = "red";
      cards << red;
    }
    // Comes after the loop because the archer's card takes a copy of `targets`, which must be
    // complete by then.
    cards.prepend(unit("b1", "archer", 4, "A", true, {{"legal_targets", targets}}));
    Screen s(window, battle(cards));
    TargetPanel* panel = s.aim("b1");
    QVERIFY(panel);
    QCOMPARE(panel->groups().size(), cells);
    auto* list = panel->find_as<ScrollContainer>(QStringLiteral("VBox/Scroll"));
    QVERIFY(list);
    // The targets differ only in id and cell, so one expected preview serves for each row.
    const QString preview = UnitPanel::preview_text(TargetView(targets[0].toMap()));
    for (const QVariant& target : targets) {
      const QString id = target.toMap().value("target_id").toString();
      auto* row = s.under(TARGETS, "Target_" + id);
      QVERIFY2(row, qPrintable(id));
      const auto* name = row->find_as<Label>("Line/Name");
      const auto* shown = row->find_as<Label>("Line/Preview");
      QCOMPARE(drawn(name), QStringLiteral("Dragon"));
      QVERIFY2(fits(name), qPrintable(id));
      QCOMPARE(drawn(shown), preview);
      QVERIFY2(fits(shown), qPrintable(id));
      // Never a word a line: the preview takes two lines at most.
      QVERIFY2(shown->visible_lines().size() <= 2, qPrintable(shown->visible_lines().join('|')));
      // A row taller than the list could not be shown whole at any scroll position, so this is
      // checked before scrolling and reports both heights.
      QVERIFY2(row->size().height() <= list->size().height(),
               qPrintable(QStringLiteral("a row of %1 px in a list of %2 px")
                              .arg(row->size().height())
                              .arg(list->size().height())));
      // The row's rectangle is read only after settling, once the scroll has taken effect. Each
      // row is brought into view in turn, so they need not be visible together.
      list->ensure_control_visible(row);
      s.settle();
      QVERIFY2(shows_whole(row, list->global_rect()), qPrintable(id));
    }
  }

  void a_spent_units_done_line_reads_whole_data() { sizes(); }
  void a_spent_units_done_line_reads_whole() {
    QFETCH(QSize, window);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    // Two kinds of spent unit are covered: b1 has moved and attacked, b3 has defended. b2 can
    // still act and only fills the list, so the loop below leaves it out.
    const QVariantMap done{{"has_moved", true}, {"has_attacked", true}};
    Screen s(window, battle({unit("b1", "knight", 3, "A", false, done), unit("b2", "archer", 3, "B", true),
                             unit("b3", "dragon", 2, "C", false, {{"has_defended", true}})}));
    for (const QString& id : {QString("b1"), QString("b3")}) {
      auto* row = s.under(UNITS, UnitsPanel::row_name(id));
      QVERIFY2(row, qPrintable(id));
      auto* line = row->find_as<Label>("Line/Done");
      const QString text = id == "b1" ? QString("Done \u00b7 moved, attacked") : QString("Defending \u00b7 hits back");
      QCOMPARE(drawn(line), text);
      QVERIFY2(fits(line), qPrintable(id));
      QVERIFY(shows_whole(line, row->global_rect()));
      // The tooltip repeats the line's text and adds the general tip below it.
      QCOMPARE(line->tooltip_text(), text + "\n" + UnitsPanel::DONE_TIP);
      // The name stays whole beside it.
      QCOMPARE(drawn(row->find_as<Label>("Line/Names/Name")), id == "b1" ? QString("Knight") : QString("Dragon"));
    }
  }

  // --- Every unit within reach -------------------------------------------------------
  void every_unit_is_in_view_or_named_data() {
    // `at_a_glance` says whether the units must fit without scrolling. The same five units do at
    // 1280x720 with normal text but not at 130 %.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("text_size");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("at_a_glance");
    QTest::newRow("five at 1280x720") << QSize(1280, 720) << 100 << 5 << true;
    QTest::newRow("six at 1920x1080") << QSize(1920, 1080) << 100 << 6 << true;
    QTest::newRow("seven at 1280x720") << QSize(1280, 720) << 100 << 7 << false;
    QTest::newRow("five at 1280x720 at 130 %") << QSize(1280, 720) << 130 << 5 << false;
    QTest::newRow("seven at 1920x1080 at 130 %") << QSize(1920, 1080) << 130 << 7 << false;
  }
  void every_unit_is_in_view_or_named() {
    QFETCH(QSize, window);
    QFETCH(int, text_size);
    QFETCH(int, count);
    QFETCH(bool, at_a_glance);
    _store->set_value("text_size", text_size);
    // Seven entries, matching the largest `count` in the data.
    const QStringList types{"knight", "archer", "mage", "militia", "knight", "archer", "dragon"};
    QVariantList cards;
    // Fills lanes three at a time so that no two units share a cell. For i = 4 the lane is 1 + 4 /
    // 3 = 2 and the column is "B", giving a knight in 2B that can act, since 4 is even.
    for (int i = 0; i < count; ++i)
      cards << unit(QString("b%1").arg(i), types[i], 1 + i / 3, QString("ABC")[i % 3], i % 2 == 0);
    Screen s(window, battle(cards));
    auto* panel = s.at<UnitsPanel>(UNITS);
    QVERIFY(panel && panel->isVisible());
    auto* scroll = s.under<ScrollContainer>(UNITS, "Scroll");
    auto* more = s.under<Button>(UNITS, "More");
    QVERIFY(scroll);
    // A row may be wholly in view or wholly out of it, but not sliced by the edge. An overlap of
    // up to half a pixel in height still counts as out.
    const auto none_cut = [&] {
      const QRectF view = scroll->global_rect();
      for (Control* row : s.under(UNITS, "Grid")->child_controls())
        if (!shows_whole(row, view) && row->global_rect().intersected(view).height() > 0.5) return false;
      return true;
    };
    // Names of the rows that are completely inside the scroll area at this moment. It is asked
    // again after each click because the scroll position has changed.
    const auto in_view = [&] {
      QStringList seen;
      for (int i = 0; i < count; ++i) {
        const QString name = UnitsPanel::row_name(QString("b%1").arg(i));
        if (shows_whole(s.under(UNITS, name), scroll->global_rect())) seen << name;
      }
      return seen;
    };
    // When everything fits there must be no "more" link to see, whether it was not created or is
    // just hidden. The paging checks below do not apply and are skipped.
    if (at_a_glance) {
      QCOMPARE(in_view().size(), count);
      QVERIFY(!more || !more->isVisible());
      return;
    }
    QVERIFY(more);
    // Some rows lie outside the window: the header names how many, plainly,
    // and its link brings every one of them into view.
    QSet<QString> seen;
    // Each pass records what is in view and then clicks the link, so rows revealed by a click are
    // counted in the next pass. The limit of `count` passes ends the loop even if the link stops
    // revealing anything new.
    for (int step = 0; step < count && seen.size() < count; ++step) {
      QVERIFY(none_cut());
      const QStringList now = in_view();
      for (const QString& name : now) seen.insert(name);
      // With every row in view at once the link has nothing left to announce, so the loop ends
      // before asking for it.
      if (now.size() == count) break;
      QVERIFY(shows_whole(more, panel->global_rect()));
      // Counts the rows outside the view now, not those still unseen. With 7 units and 4 in view
      // the link must start with "3 more ", even if some of those three were shown earlier.
      const int out = count - int(now.size());
      QVERIFY2(more->text().startsWith(QString("%1 more ").arg(out)), qPrintable(more->text()));
      QVERIFY(s.ui.click(more));
      s.settle();
    }
    // Fails if the clicks went round without reaching some unit, which the checks inside the loop
    // would not notice.
    QCOMPARE(int(seen.size()), count);
  }
};

// Supplies main(), which creates the application and runs the private slots. The .moc include
// after it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMatchPanels)
#include "test_match_panels.moc"
