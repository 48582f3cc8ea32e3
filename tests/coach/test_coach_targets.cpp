// What the coach outlines on the real match screen: every spec form resolved
// against the screen's own node names, clamping at the screen's edge and the
// opponent's avatar, the targets an expectation gives per action type with
// the keep-clear areas, and targets followed frame by frame while the stack
// inspector opens under a step that points into it. Bad input (a path that
// names nothing, a hidden or zero-sized node, a card that is not on the
// board) outlines what it can and leaves the screen working.
#include <QtTest>

#include "board/BoardView.h"
#include "coach/Coach.h"
#include "coach/CoachTargets.h"
#include "coach/LessonView.h"
#include "coach/PointerLift.h"
#include "coach/TargetResolver.h"
#include "coach/TutorialCopy.h"
#include "core/FrameClock.h"
#include "engine/NodePath.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/chrome/StackInspector.h"
#include "net/GameClient.h"
#include "panels/UnitsPanel.h"
#include "support/LiveHarness.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

using H = LiveHarness;
using T = TutorialCopy;

QString cell(const char* name) { return T::CELLS + QStringLiteral("Cell_") + QLatin1String(name); }

QVariantMap unit(const QString& id, const QString& type, const QString& team, int lane, const QString& column) {
  return {{"id", id},         {"card_type", type},   {"team", team},    {"lane", lane},
          {"column", column}, {"current_health", 5}, {"max_health", 5}, {"can_act", true}};
}

QVariantMap tower(const QString& team, int lane, const QString& column) {
  return {{"lane", lane},         {"column", column}, {"team", team},         {"structure_type", "tower"},
          {"current_health", 10}, {"max_health", 10}, {"is_destroyed", false}};
}

// The viewer (blue) in battle on its turn: Knight k1 on 5B, Archers a1 on 4A
// and a2 on 3C, a Militia b9 beside the Knight on 5B; red Militia m1 on 6B
// and m2 with r2 and r3 under the red tower of 7A.
QVariantMap battle(qint64 version, const QVariant& tutorial, const QString& phase = "battle") {
  QVariantMap state{
      {"state_version", version},
      {"phase", phase},
      {"round_number", 1},
      {"current_turn", "blue"},
      {"cards", QVariantList{unit("k1", "knight", "blue", 5, "B"), unit("a1", "archer", "blue", 4, "A"),
                             unit("m1", "militia", "red", 6, "B"), unit("a2", "archer", "blue", 3, "C"),
                             unit("b9", "militia", "blue", 5, "B"), unit("m2", "militia", "red", 7, "A"),
                             unit("r2", "knight", "red", 7, "A"), unit("r3", "knight", "red", 7, "A")}},
      {"structures", QVariantMap{{"tower_red_A", tower("red", 7, "A")}, {"tower_blue_A", tower("blue", 3, "A")}}},
      {"hands", QVariantMap{{"blue", QVariantMap{{"knight", 1}, {"bluff", 2}}}}},
      {"hand_sizes", QVariantMap{{"blue", 3}, {"red", 3}}},
      {"points", QVariantMap{{"blue", 6}, {"red", 6}}}};
  if (tutorial.isValid()) state.insert("tutorial", tutorial);
  return state;
}

QVariantMap step_key(const QString& key, const QVariant& expect = QVariant()) {
  QVariantMap tutorial{{"step", key}, {"chapter", 1}};
  if (expect.isValid()) tutorial.insert("expect", expect);
  return tutorial;
}

QVariantMap expect(const QString& type, const QVariantMap& data = {}) {
  return {{"action_type", type}, {"action_data", data}};
}

// The stack step: the Archer a1 on 4A may hit the Militia m2 on the crowded 7A.
QVariantMap stack_pick() {
  const QVariantMap attack = expect("attack", {{"attacker_id", "a1"}, {"target_id", "m2"}});
  QVariantMap state = battle(1, QVariantMap{{"step", "attack_shield"}, {"chapter", 3}, {"expect", attack}});
  QVariantList cards = state.value("cards").toList();
  QVariantMap archer = cards[1].toMap();
  archer["legal_targets"] =
      QVariantList{QVariantMap{{"target_id", "m2"}, {"kind", "card"}, {"lane", 7}, {"column", "A"}, {"damage", 2}}};
  cards[1] = archer;
  state["cards"] = cards;
  return state;
}

// The match screen at 1920 × 1080 with its real board and panels and the
// coach it builds with itself, shown by hand.
struct Screen {
  TestViewport ui{{1920, 1080}};
  GameClient client;
  Main* main = nullptr;
  Coach* coach = nullptr;
  explicit Screen(const QVariantMap& first) {
    H::join(client, "g1", "blue", first);
    main = new Main();
    main->client = &client;
    main->live_flags = false;
    // These cases present the coach by hand.
    main->hooks.coach_sync = [](const MatchStateView&) {};
    ui.root()->add_child(main);
    coach = main->coach();
    ui.frame();
    FrameClock::instance().flush_deferred();
    if (coach) coach->present(true);
    ui.frame();
  }
  void push(const QVariantMap& state) {
    H::server_event(client, "game_state", QVariantMap{{"game_state", state}});
    ui.frame();
  }
  // A node by path; "base//name" is the first node of that name below base.
  Control* node(const QString& path) const {
    const qsizetype cut = path.indexOf("//");
    if (cut < 0) return main->find_as<Control>(path);
    return qobject_cast<Control*>(NodePath::find_descendant(main->find(path.left(cut)), path.mid(cut + 2)));
  }
  // A node's on-screen rectangle in the coach's coordinates.
  QRectF rect_of(const QString& path) const {
    const Control* found = node(path);
    return found ? coach->mapRectFromScene(found->global_rect()) : QRectF();
  }
  // A board cell where the board itself says it is.
  QRectF cell_rect(int lane, const QString& column) const {
    return coach->mapRectFromScene(main->board()->cell_global_rect(lane, column));
  }
  // A point of a cell's ground that no token covers: the first one, in rows
  // from its top-left, where the cell itself takes the press.
  QPointF ground_of(int lane, const QString& column) const {
    const QRectF cell = main->board()->cell_global_rect(lane, column);
    const Control* target = node(TutorialCopy::cell(lane, column));
    for (qreal y = cell.top() + 4; y < cell.bottom(); y += 6) {
      for (qreal x = cell.left() + 4; x < cell.right(); x += 6) {
        for (QGraphicsItem* item : main->scene()->items(QPointF(x, y))) {
          if (item->acceptedMouseButtons() == Qt::NoButton) continue;
          if (item == target) return {x, y};
          break;
        }
      }
    }
    return {};
  }
  TargetResolver resolver() const { return TargetResolver(main, coach, main->bound_state(), "blue"); }
};

// How a row names the rectangle it expects: node paths and board cells,
// united; none is nothing.
struct Part {
  QString path;
  int lane = -1;
  QString column;
};
using Parts = QList<Part>;
Part node_part(const QString& path) { return Part{path, -1, QString()}; }
Part cell_part(int lane, const QString& column) { return Part{QString(), lane, column}; }

QRectF united(const Screen& s, const Parts& parts) {
  QRectF out;
  for (const Part& part : parts) {
    const QRectF r = part.path.isEmpty() ? s.cell_rect(part.lane, part.column) : s.rect_of(part.path);
    if (r.isEmpty()) return QRectF(-1, -1, -1, -1);  // the row itself is wrong
    out = out.isNull() ? r : out.united(r);
  }
  return out;
}

// At the stack step the player selects the Archer, takes aim and opens the
// crowded cell; the match screen reports it (attack mode for the named card,
// the stack open), and the coach stands at the pick.
void open_the_stack(Screen& s) {
  QCOMPARE(s.coach->current_step(), T::STACK_STEP);
  s.ui.click_at(s.main->board()->cell_global_rect(4, "A").center());
  QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("a1"));
  QVERIFY(s.ui.click(s.node(T::ATTACK_CARD)));
  QVERIFY(s.main->selection()->attacking());
  const QPointF ground = s.ground_of(7, "A");
  QVERIFY(!ground.isNull());
  s.ui.click_at(ground);
  s.ui.frame();
  QVERIFY(s.main->stack_inspector()->is_open_on(7, "A"));
  s.coach->set_client_state(true, false, true, "a1");
  s.ui.frame();
  QCOMPARE(s.coach->current_step(), T::STACK_PICK_STEP);
}

}  // namespace

Q_DECLARE_METATYPE(Parts)

class TestCoachTargets : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  // ---- The target-spec forms on the screen's own node names ---------------------------------------------

  void a_spec_names_the_nodes_on_the_screen_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<Parts>("parts");
    const QString hand_knight = T::HAND + "/VBox/Cards/Card_knight";
    QTest::newRow("a node path") << T::PHASE_CHIP << Parts{node_part(T::PHASE_CHIP)};
    QTest::newRow("a cell") << cell("4B") << Parts{cell_part(4, "B")};
    QTest::newRow("a castle cell") << cell("10") << Parts{cell_part(10, "")};
    QTest::newRow("a tile label") << T::tile_label(9) << Parts{node_part(T::tile_label(9))};
    QTest::newRow("base//name") << T::BOARD + "//Cell_4B" << Parts{cell_part(4, "B")};
    QTest::newRow("base//pattern") << "Layout//T?le_*9" << Parts{node_part(T::tile_label(9))};
    QTest::newRow("a node before its children") << "Layout//Board*" << Parts{node_part("Layout/BoardFrame")};
    QTest::newRow("a union") << cell("1A") + "|" + cell("9A") << Parts{cell_part(1, "A"), cell_part(9, "A")};
    QTest::newRow("a union with a search")
        << T::COINS + "|" + T::BOARD + "//Cell_0" << Parts{node_part(T::COINS), cell_part(0, "")};
    QTest::newRow("a union whose first part is hidden")
        << hand_knight + "|" + T::PHASE_CHIP << Parts{node_part(T::PHASE_CHIP)};
    QTest::newRow("a union none of whose parts shows") << hand_knight + "|Layout/Nowhere" << Parts{};
    QTest::newRow("a path that names nothing") << "Layout/Nowhere" << Parts{};
    QTest::newRow("a search below nothing") << "Nowhere//Cell_4B" << Parts{};
    QTest::newRow("a search that finds nothing") << T::BOARD + "//Cell_99*" << Parts{};
    QTest::newRow("a hidden node") << hand_knight << Parts{};
    QTest::newRow("an object that is not a control") << Main::LONG_PRESS << Parts{};
    QTest::newRow("own cards, a shared cell once")
        << "@own_cards" << Parts{cell_part(5, "B"), cell_part(4, "A"), cell_part(3, "C")};
    QTest::newRow("the first archer in the state's order") << "@cell_of:archer" << Parts{cell_part(4, "A")};
    QTest::newRow("a type the viewer does not hold") << "@cell_of:dragon" << Parts{};
    QTest::newRow("the type ends at the second colon") << "@cell_of:archer:x" << Parts{cell_part(4, "A")};
    QTest::newRow("a token swallows what follows it") << "@cell_of:archer|" + T::COINS << Parts{};
    QTest::newRow("the knight's row in the units list")
        << "@row_of:knight" << Parts{node_part(T::CONTEXT + "/Column/Units//" + UnitsPanel::row_name("k1"))};
    QTest::newRow("no phone drawer on the desktop") << "@unit_of:knight" << Parts{};
    QTest::newRow("no phone attack list on the desktop") << "@target_of:militia" << Parts{};
    QTest::newRow("a token later in a union is a path")
        << T::PHASE_CHIP + "|@cell_of:archer" << Parts{node_part(T::PHASE_CHIP)};
  }

  void a_spec_names_the_nodes_on_the_screen() {
    QFETCH(QString, spec);
    QFETCH(Parts, parts);
    Screen s(battle(1, step_key("move_knight")));
    // The hand is not shown in battle: its cards are there, hidden.
    const Control* hand_knight = s.node(T::HAND + "/VBox/Cards/Card_knight");
    QVERIFY(hand_knight && !hand_knight->is_visible_in_tree());
    const QRectF want = parts.isEmpty() ? QRectF() : united(s, parts);
    QVERIFY2(want.isNull() || !want.isEmpty(), "the row names a node the screen does not show");
    QCOMPARE(s.resolver().resolve(spec), want);
  }

  // The life dial of a unit token is a zero-sized anchor of what it draws.
  void a_node_without_area_is_no_target() {
    Screen s(battle(1, step_key("move_knight")));
    const QString dial = cell("5B") + "//LifeDial";
    const Control* node = s.node(dial);
    QVERIFY(node && node->is_visible_in_tree() && node->size().isEmpty());
    QCOMPARE(s.resolver().resolve(dial), QRectF());
    QCOMPARE(s.resolver().resolve(dial + "|" + cell("4B")), s.cell_rect(4, "B"));
    QCOMPARE(s.resolver().clamp_target(s.resolver().resolve(dial)), QRectF());
  }

  // ---- Clamping ---------------------------------------------------------------------------------

  void a_target_is_cut_at_the_edge_and_short_of_the_avatar_data() {
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRectF>("clamped");
    // Coordinates relative to the screen's size (W, H) and the avatar (A) are
    // filled in by the test: x < -1000 counts from W, x > 5000 from A's left.
    QTest::newRow("inside") << QRectF(200, 200, 100, 50) << QRectF(200, 200, 100, 50);
    QTest::newRow("past the left edge") << QRectF(-20, 200, 100, 50) << QRectF(10, 200, 70, 50);
    QTest::newRow("past the top edge") << QRectF(200, 4, 100, 50) << QRectF(200, 10, 100, 44);
    QTest::newRow("within 10 of the edge") << QRectF(2, 200, 8, 50) << QRectF();
    QTest::newRow("wholly outside") << QRectF(-300, 200, 100, 50) << QRectF();
    QTest::newRow("no area") << QRectF(200, 200, 0, 50) << QRectF();
  }

  void a_target_is_cut_at_the_edge_and_short_of_the_avatar() {
    QFETCH(QRectF, target);
    QFETCH(QRectF, clamped);
    Screen s(battle(1, step_key("move_knight")));
    QCOMPARE(s.resolver().clamp_target(target), clamped);
  }

  void the_far_edges_and_the_avatar_cut_a_target() {
    Screen s(battle(1, step_key("move_knight")));
    const TargetResolver at = s.resolver();
    const QSizeF size = s.coach->size();
    QCOMPARE(size, QSizeF(1920, 1080));
    QCOMPARE(at.clamp_target(QRectF(1800, 1000, 200, 200)), QRectF(1800, 1000, 110, 70));
    const QRectF avatar = s.rect_of(T::OPPONENT_AVATAR);
    QVERIFY(!avatar.isEmpty());
    const qreal y = avatar.center().y();
    // Beginning left of the avatar and running into it: ends 10 short of it.
    QCOMPARE(at.clamp_target(QRectF(avatar.left() - 300, y, 400, 20)), QRectF(avatar.left() - 300, y, 290, 20));
    // Beginning at or right of its left edge: not cut (only the screen's edge).
    QCOMPARE(at.clamp_target(QRectF(avatar.left(), y, 20, 20)), QRectF(avatar.left(), y, 20, 20));
    QCOMPARE(at.clamp_target(QRectF(avatar.left() + 5, y, 20, 20)), QRectF(avatar.left() + 5, y, 20, 20));
    // Left of it but clear of it: not cut.
    QCOMPARE(at.clamp_target(QRectF(avatar.left() - 300, avatar.bottom() + 20, 400, 20)),
             QRectF(avatar.left() - 300, avatar.bottom() + 20, 400, 20));
    // Starting less than 10 before it: nothing is left.
    QVERIFY(at.clamp_target(QRectF(avatar.left() - 5, y, 100, 20)).isNull());
  }

  // ---- What a step outlines -----------------------------------------------------------------------

  void a_step_outlines_what_the_server_expects_data() {
    QTest::addColumn<QVariantMap>("tutorial");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("viewed");
    QTest::addColumn<Parts>("targets");
    QTest::addColumn<Parts>("keep_clear");
    const Part context = node_part(T::CONTEXT);
    QTest::newRow("a placement: the cell and the hand card")
        << step_key("place_knight", expect("place_card", {{"lane", 4}, {"column", "B"}, {"card_type", "knight"}}))
        << "preparation" << 9 << Parts{cell_part(4, "B"), node_part(T::HAND + "/VBox/Cards/Card_knight")} << Parts{};
    QTest::newRow("a move: the mover, where it goes, the panel")
        << step_key("move_knight", expect("move_card", {{"card_id", "k1"}, {"target_lane", 6}, {"target_column", "B"}}))
        << "battle" << 14 << Parts{cell_part(5, "B"), cell_part(6, "B"), context} << Parts{cell_part(6, "B")};
    QTest::newRow("a move of a card not on the board: the rest")
        << step_key("move_knight", expect("move_card", {{"card_id", "zz"}, {"target_lane", 6}, {"target_column", "B"}}))
        << "battle" << 14 << Parts{cell_part(6, "B"), context} << Parts{cell_part(6, "B")};
    QTest::newRow("an attack on a tower: the tower's cell")
        << step_key("attack_tower_1", expect("attack", {{"attacker_id", "a1"}, {"target_id", "tower_red_A"}}))
        << "battle" << 30 << Parts{cell_part(4, "A"), cell_part(7, "A"), context} << Parts{cell_part(7, "A")};
    QTest::newRow("an attack on nothing at all")
        << step_key("attack_tower_1", expect("attack", {{"attacker_id", "zz"}, {"target_id", "yy"}})) << "battle" << 30
        << Parts{context} << Parts{cell_part(7, "A")};
    QTest::newRow("a defence: the defender and the panel")
        << step_key("attack_tower_1", expect("defend", {{"card_id", "a2"}})) << "battle" << 30
        << Parts{cell_part(3, "C"), context} << Parts{cell_part(7, "A")};
    QTest::newRow("the watch stance with no unit shown: the watcher")
        << step_key("watch", expect("watch", {{"card_id", "a1"}})) << "battle" << 52 << Parts{cell_part(4, "A")}
        << Parts{};
    QTest::newRow("ready: the button and the plate") << step_key("ready", expect("team_ready")) << "preparation" << 10
                                                     << Parts{node_part(T::PRIMARY), node_part(T::PLATE)} << Parts{};
    QTest::newRow("end turn") << step_key("end_turn_1", expect("end_turn")) << "battle" << 35
                              << Parts{node_part(T::PRIMARY)} << Parts{};
    QTest::newRow("the reveal: the phase chip") << step_key("reveal", expect("reveal_phase_complete")) << "reveal" << 11
                                                << Parts{node_part(T::PHASE_CHIP)} << Parts{};
    QTest::newRow("the round's end with no sheet up: the discard link")
        << step_key("continue_1", expect("end_round_complete")) << "battle" << 19 << Parts{node_part(T::DISCARD)}
        << Parts{};
    QTest::newRow("a pass: the step's own targets")
        << step_key("end_turn_1", expect("pass")) << "battle" << 35 << Parts{node_part(T::PRIMARY)} << Parts{};
    QTest::newRow("no expectation: the step's own targets")
        << step_key("place_knight") << "preparation" << 9 << Parts{cell_part(4, "B")} << Parts{};
    QTest::newRow("an expectation that is not a record")
        << QVariantMap{{"step", "move_knight"}, {"chapter", 1}, {"expect", "move_card"}} << "battle" << 14
        << Parts{node_part(T::CONTEXT), cell_part(5, "B")} << Parts{cell_part(6, "B")};
  }

  void a_step_outlines_what_the_server_expects() {
    QFETCH(QVariantMap, tutorial);
    QFETCH(QString, phase);
    QFETCH(int, viewed);
    QFETCH(Parts, targets);
    QFETCH(Parts, keep_clear);
    // A chapter-2 start, so the step is live at once with no lessons before it.
    tutorial["chapter"] = 2;
    Screen s(battle(1, tutorial, phase));
    QVERIFY(s.coach->shown());
    QCOMPARE(s.coach->viewed_step(), viewed);
    // Targets are clamped (the plate runs under the opponent's avatar).
    QList<QRectF> want;
    for (const Part& part : targets) want << s.resolver().clamp_target(united(s, {part}));
    QCOMPARE(s.coach->target_rects(), want);
    QCOMPARE(s.coach->avoid_rects(), want);
    QCOMPARE(s.coach->outlined_specs().size(), want.size());
    QList<QRectF> clear;
    for (const Part& part : keep_clear) clear << united(s, {part});
    QCOMPARE(s.coach->keep_clear_rects(), clear);
    QCOMPARE(s.coach->pointer_order(), CoachTargets::POINTER_LOW);
  }

  // The coach's own buttons are outlined, but the panel need not keep off them.
  void the_end_choice_is_outlined_but_not_avoided() {
    Screen s(battle(1, QVariantMap{{"step", "done"}, {"chapter", 3}}));
    s.ui.frame();
    QCOMPARE(s.coach->viewed_step(), T::LAST_STEP);
    QCOMPARE(s.coach->outlined_specs(), QStringList{T::CHOICE});
    const QRectF choice = s.coach->target_rects().value(0);
    QVERIFY(!choice.isEmpty());
    QCOMPARE(
        choice,
        s.rect_of("Coach/Panel/Inner/Column/Footer/Leave").united(s.rect_of("Coach/Panel/Inner/Column/Footer/PlayOn")));
    QVERIFY(s.coach->avoid_rects().isEmpty());
  }

  // What covers part of the screen (the phone's open drawer or status
  // sheet) hides the board cells under it from the outlines, not the rest.
  void a_cover_hides_the_board_cells_under_it() {
    Screen s(battle(1, step_key("move_knight")));
    const QRectF cell_4a = s.cell_rect(4, "A");
    const QRectF chip = s.rect_of(T::PHASE_CHIP);
    CoachTargets targets;
    const QStringList specs{cell("4A"), "@cell_of:archer", T::PHASE_CHIP, cell("5B")};
    targets.resolve_targets(s.resolver(), specs, {cell_4a.united(chip)});
    QCOMPARE(targets.outlined(), (QStringList{T::PHASE_CHIP, cell("5B")}));
    QCOMPARE(targets.targets(), (QList<QRectF>{chip, s.cell_rect(5, "B")}));
    // The viewer's cards count by the centre of their union.
    const QRectF own = s.resolver().resolve("@own_cards");
    const QRectF middle(own.center() - QPointF(2, 2), QSizeF(4, 4));
    targets.resolve_targets(s.resolver(), {"@own_cards", cell("5B")}, {middle});
    QCOMPARE(targets.outlined(), QStringList{cell("5B")});
    targets.resolve_targets(s.resolver(), {"@own_cards", cell("5B")});
    QCOMPARE(targets.outlined(), (QStringList{"@own_cards", cell("5B")}));
  }

  void browsing_back_outlines_the_steps_own_targets_and_keeps_nothing_clear() {
    Screen s(battle(1, step_key("move_knight",
                                expect("move_card", {{"card_id", "k1"}, {"target_lane", 6}, {"target_column", "B"}}))));
    QVERIFY(s.coach->shown());
    QCOMPARE(s.coach->viewed_step(), 14);
    QCOMPARE(s.coach->keep_clear_rects(), QList<QRectF>{s.cell_rect(6, "B")});
    QVERIFY(s.coach->press_back());
    QCOMPARE(s.coach->viewed_step(), 13);
    QCOMPARE(s.coach->target_specs(), LessonView(T::step(13)).targets());
    QVERIFY(s.coach->keep_clear_rects().isEmpty());
    QCOMPARE(s.coach->outlined_specs().size(), s.coach->target_rects().size());
    QVERIFY(s.coach->press_next());
    QCOMPARE(s.coach->viewed_step(), 14);
    QCOMPARE(s.coach->keep_clear_rects(), QList<QRectF>{s.cell_rect(6, "B")});
  }

  void a_coach_not_shown_outlines_nothing() {
    Screen s(battle(1, step_key("move_knight",
                                expect("move_card", {{"card_id", "k1"}, {"target_lane", 6}, {"target_column", "B"}}))));
    QVERIFY(!s.coach->target_rects().isEmpty());
    QVERIFY(s.coach->collapse());
    QVERIFY(s.coach->target_rects().isEmpty());
    QVERIFY(s.coach->outlined_specs().isEmpty());
    QVERIFY(s.coach->avoid_rects().isEmpty());
    QVERIFY(s.coach->keep_clear_rects().isEmpty());
    s.coach->expand();
    QCOMPARE(s.coach->target_rects().size(), 3);
    // A state without a tutorial: nothing, and the board still takes clicks.
    s.push(battle(2, QVariant()));
    QVERIFY(s.coach->target_rects().isEmpty());
    s.ui.click_at(s.main->board()->cell_global_rect(4, "A").center());
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("a1"));
  }

  // ---- Followed every frame -------------------------------------------------------------------------

  void a_target_that_leaves_or_comes_into_view_is_followed_frame_by_frame() {
    Screen s(battle(1, QVariantMap{{"step", "reveal"}, {"chapter", 2}, {"expect", expect("reveal_phase_complete")}},
                    "reveal"));
    QCOMPARE(s.coach->viewed_step(), 11);
    QCOMPARE(s.coach->target_rects(), QList<QRectF>{s.rect_of(T::PHASE_CHIP)});
    s.node(T::PHASE_CHIP)->set_visible(false);
    s.ui.frame();
    QVERIFY(s.coach->target_rects().isEmpty());
    s.node(T::PHASE_CHIP)->set_visible(true);
    s.ui.frame();
    QCOMPARE(s.coach->target_rects(), QList<QRectF>{s.rect_of(T::PHASE_CHIP)});
  }

  // A press on the lesson panel over the open stack view is the coach's, not
  // a press outside the popover: Back and Hide leave the stack open.
  void the_lesson_panel_leaves_the_stack_open_data() {
    QTest::addColumn<QString>("press");
    QTest::newRow("Back") << "Back";
    QTest::newRow("Hide") << "Hide";
  }
  void the_lesson_panel_leaves_the_stack_open() {
    QFETCH(QString, press);
    Screen s(stack_pick());
    open_the_stack(s);
    if (QTest::currentTestFailed()) return;
    StackInspector* inspector = s.main->stack_inspector();
    QVERIFY(s.ui.click(s.node(QStringLiteral("Coach/Panel/Inner/Column/") +
                              (press == QLatin1String("Back") ? "Footer/Back" : "Header/Hide"))));
    s.ui.frames(2);
    QVERIFY2(inspector->is_open_on(7, "A"), "the press on the panel closed the stack");
  }

  // At the stack pick the coach points into the stack inspector: the
  // defender's tile and the panel, outlined above the popover, followed
  // while it is open and dropped when the player closes it.
  void the_stack_pick_points_into_the_inspector_the_player_opens() {
    Screen s(stack_pick());
    QCOMPARE(s.coach->pointer_order(), CoachTargets::POINTER_LOW);
    open_the_stack(s);
    if (QTest::currentTestFailed()) return;
    StackInspector* inspector = s.main->stack_inspector();
    QCOMPARE(s.coach->target_specs(), (QStringList{T::STACK_TILE + "Tile_m2", T::STACK}));
    const QRectF tile = s.rect_of(Main::STACK_INSPECTOR + "//" + StackInspector::tile_name("m2"));
    const QRectF panel = s.rect_of(T::STACK);
    QVERIFY(!tile.isEmpty() && !panel.isEmpty());
    QCOMPARE(s.coach->target_rects(), (QList<QRectF>{tile, panel}));
    QCOMPARE(s.coach->outlined_specs(), s.coach->target_specs());
    QCOMPARE(s.coach->pointer_order(), CoachTargets::POINTER_LIFTED);
    // The outlines are drawn right above the popover, and the coach still
    // names its layer.
    Control* pointer = s.node(Main::COACH + "/" + PointerLift::LAYER);
    QVERIFY(pointer && pointer->is_visible_in_tree());
    const QList<Control*> layers = s.main->child_controls();
    QCOMPARE(layers.indexOf(pointer), layers.indexOf(inspector) + 1);
    // What the player sees: the tile's gold ring on top of the popover, which
    // goes when the outlines are hidden.
    const QPoint ring(int(tile.center().x()), int(tile.top() - TargetResolver::OUTLINE_GROW));
    QVERIFY(panel.contains(ring));
    QVERIFY(s.ui->grab_png(test_support::binary_dir() + QStringLiteral("/gallery/coach-targets-stack-pick.png")));
    const QColor ringed = s.ui->grab_image().pixelColor(ring);
    pointer->set_visible(false);
    const QColor bare = s.ui->grab_image().pixelColor(ring);
    pointer->set_visible(true);
    QVERIFY2(ringed != bare, "the ring is hidden under the popover");
    QVERIFY2(ringed.red() > bare.red() && ringed.blue() < ringed.red(), "the ring is not gold");
    // Closed again (a click outside it), the popover takes its targets along
    // at the next frame, though nothing told the coach.
    s.ui.click_at(s.main->board()->cell_global_rect(1, "B").center());
    s.ui.frame();
    QVERIFY(!inspector->isVisible());
    s.ui.frame();
    QVERIFY(s.coach->target_rects().isEmpty());
    QCOMPARE(s.coach->pointer_order(), CoachTargets::POINTER_LIFTED);
    // With the stack view no longer reported, step 39 is back and the
    // outlines go back to their place in the coach.
    s.coach->set_client_state(true, false, false, "a1");
    s.ui.frame();
    QCOMPARE(s.coach->current_step(), T::STACK_STEP);
    QCOMPARE(s.coach->pointer_order(), CoachTargets::POINTER_LOW);
    QCOMPARE(pointer->parentItem(), static_cast<QGraphicsItem*>(s.coach));
    const QList<Control*> own = s.coach->child_controls();
    QCOMPARE(own.indexOf(pointer), own.indexOf(s.node("Coach/TabBox")) - 1);
    QCOMPARE(pointer->global_rect(), s.coach->global_rect());
  }
};

QTEST_MAIN(TestCoachTargets)
#include "test_coach_targets.moc"
