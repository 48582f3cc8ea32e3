/*
 * Drives the real match screen at the level of its signals, clicks and server events, and checks
 * what comes out: log records of requests, selection state, status texts and toasts. A test builds
 * a Screen from a snapshot, which seats a live client, or from an empty map, which leaves the
 * screen offline on a local fixture. It then emits a signal of the board, hand, HUD or context
 * panel, or pushes a newer snapshot, and reads the result. Live results are mostly read from a
 * LogCapture, offline ones from the local store. The capture is made after the screen, so the
 * traffic of the join stays out of the counts.
 */
#include <QSignalSpy>
#include <QtTest>

#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "board/UnitToken.h"
#include "core/FrameClock.h"
#include "foundation/notify/Notifications.h"
#include "match/DropActions.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/chrome/DebugBar.h"
#include "match/chrome/Hud.h"
#include "match/chrome/StackInspector.h"
#include "net/GameClient.h"
#include "panels/ContextPanel.h"
#include "panels/HandPanel.h"
#include "state/GameStateFixture.h"
#include "support/LiveHarness.h"
#include "support/LogCapture.h"
#include "support/TestViewport.h"

namespace {

using H = LiveHarness;

// Builds one card as the server would send it, always at health 5 of 5 unless `more` says
// otherwise. Extra keys such as legal_moves, can_act or engaged_by come in through `more`.
QVariantMap unit(const QString& id, const QString& team, int lane, const QString& column, QVariantMap more = {}) {
  QVariantMap card{{"id", id},         {"card_type", "knight"}, {"team", team},   {"lane", lane},
                   {"column", column}, {"current_health", 5},   {"max_health", 5}};
  // Insert replaces an existing key, so `more` wins over the defaults above: passing {"lane", 4}
  // would move the card rather than add a second lane.
  for (auto it = more.cbegin(); it != more.cend(); ++it) card.insert(it.key(), it.value());
  return card;
}

// Sets health and flag together: a destroyed tower has current_health 0 and is_destroyed true, so
// a reader of either one sees the same tower.
QVariantMap tower(const QString& team, int lane, const QString& column, bool destroyed = false) {
  return {{"lane", lane},
          {"column", column},
          {"team", team},
          {"structure_type", "tower"},
          {"current_health", destroyed ? 0 : 10},
          {"max_health", 10},
          {"is_destroyed", destroyed}};
}

// Turns lane and column pairs into the list-of-maps form the snapshot uses, so {4, "A"} becomes
// {"lane": 4, "column": "A"}.
QVariantList cells(std::initializer_list<std::pair<int, QString>> list) {
  QVariantList out;
  for (const auto& [lane, column] : list) out.append(QVariantMap{{"lane", lane}, {"column", column}});
  return out;
}

// A small board: blue units b1 (3A) and b2 (3B); a red unit and a red tower on
// 5B; a red tower alone on 6B; a destroyed red tower on 7B; a blue tower on 2B.
QVariantMap board_state(const QString& phase, qint64 version = 1) {
  // b1 is the unit with something to do: it may move to 4A or 4B and its one listed target is r1.
  // b2 can act but has neither list, which is what the "no attack" and "no move" refusals rely on.
  // Changing these cells changes which presses count as lit.
  QVariantMap b1_moves{
      {"legal_moves", cells({{4, "A"}, {4, "B"}})},
      {"legal_targets",
       QVariantList{QVariantMap{{"target_id", "r1"}, {"kind", "card"}, {"lane", 5}, {"column", "B"}, {"damage", 3}}}},
      {"can_act", true}};
  // The towers are keyed by the ids that the tests expect back as target_id, such as t_red_6.
  // There is no "variants" key, so watch is unavailable here. Tests that push a second snapshot
  // raise `version` to mark it as the newer one.
  return {{"state_version", version},
          {"phase", phase},
          {"round_number", 1},
          {"current_turn", "blue"},
          {"cards", QVariantList{unit("b1", "blue", 3, "A", b1_moves), unit("b2", "blue", 3, "B", {{"can_act", true}}),
                                 unit("r1", "red", 5, "B")}},
          {"structures", QVariantMap{{"t_red_5", tower("red", 5, "B")},
                                     {"t_red_6", tower("red", 6, "B")},
                                     {"t_red_7", tower("red", 7, "B", true)},
                                     {"t_blue_2", tower("blue", 2, "B")}}},
          {"hands", QVariantMap{{"blue", QVariantMap{{"knight", 2}, {"archer", 1}}}}},
          {"hand_sizes", QVariantMap{{"blue", 3}, {"red", 4}}},
          {"points", QVariantMap{{"blue", 10}, {"red", 10}}},
          {"legal_placements", cells({{1, "A"}, {1, "B"}, {2, "A"}})}};
}

// Fields left out of the braces keep the defaults of DragPayload; a board unit is identified by
// its id, a hand card by its type.
DragPayload card_payload(const QString& id, const QString& team = "blue") {
  return DragPayload{.kind = "card", .card_id = id, .team = team};
}
DragPayload hand_payload(const QString& type, const QString& team = "blue") {
  return DragPayload{.kind = "hand", .team = team, .card_type = type};
}

// The match screen at 1920 × 1080 with the real board and panels; live means
// a client seated as blue in game "g1" holding `state`.
struct Screen {
  // Made first and destroyed last. Main is handed to its root by add_child, and this struct never
  // deletes Main itself.
  TestViewport ui{{1920, 1080}};
  GameClient client;
  Main* main = nullptr;
  // An empty map means offline: the join is skipped and the screen plays from `fixture`. The order
  // matters: the client is seated before Main exists, and client, live_flags and fixture_path are
  // set before Main enters the tree, so its first frame already sees all of them.
  Screen(const QVariantMap& live_state, const QString& fixture = LocalGameState::BATTLE_FIXTURE) {
    if (!live_state.isEmpty()) H::join(client, "g1", "blue", live_state);
    main = new Main();
    main->client = &client;
    main->live_flags = false;
    main->fixture_path = fixture;
    ui.root()->add_child(main);
    ui.frame();
    // Runs the work the first frame put off, so a test starts on a settled screen and its counts
    // do not pick up start-up steps.
    FrameClock::instance().flush_deferred();
  }
  // A state from the server, and the frame that shows it.
  void push(const QVariantMap& state) {
    // Goes in through the client as a server event instead of setting the screen's state, so the
    // whole path from message to refresh is exercised.
    H::server_event(client, "game_state", QVariantMap{{"game_state", state}});
    ui.frame();
  }
  // Emits the board's drop signal directly, with no pointer drag. Whatever a cell would accept or
  // refuse during a real drag is therefore not part of these tests.
  void drop(int lane, const QString& column, const DragPayload& payload) {
    emit main->board()->card_dropped(lane, column, payload);
  }
  QString status() const { return main->debug_bar()->status(); }
  Selection* pick() const { return main->selection(); }
};

// Picks out the records written when a drop or press asks for an action. They are separate from
// the client's "action_sent" records, so one live action leaves one of each.
QList<LogRecord> requests(const LogCapture& log) { return log.events(DropActions::REQUEST_EVENT); }

}  // namespace

// Drops and the requests they make, the refusals of the commands, the
// selection and its lock, the refresh order and bad snapshots, on the real
// board and panels of the match screen.
class TestMatchActions : public QObject {
  Q_OBJECT

private slots:
  // --- Drops -------------------------------------------------------------------
  void drop_makes_the_action_data() {
    // QtTest feeds each row of a slot ending in _data to the slot of the same name without the
    // ending. Here b1 is dropped each time and only the phase and the cell vary; an empty action
    // means that nothing may be sent.
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target");
    // 5B holds both r1 and t_red_5, and for a drop the unit comes before the tower. A press in
    // attack mode on the same cell chooses the other way round, see attack_mode_cell_press.
    QTest::newRow("battle: enemy unit and enemy tower → the unit") << "battle" << 5 << "B"
                                                                   << "attack"
                                                                   << "r1";
    QTest::newRow("battle: enemy tower alone → the tower") << "battle" << 6 << "B"
                                                           << "attack"
                                                           << "t_red_6";
    // 7B is not among b1's legal moves, yet a move request is expected: a drop on a cell with
    // nothing to attack is sent as a move, whether or not the snapshot lists the cell. The same
    // goes for 2B below.
    QTest::newRow("battle: destroyed enemy tower → move") << "battle" << 7 << "B"
                                                          << "move_card"
                                                          << "";
    QTest::newRow("battle: own tower → move") << "battle" << 2 << "B"
                                              << "move_card"
                                              << "";
    QTest::newRow("battle: empty cell → move") << "battle" << 4 << "A"
                                               << "move_card"
                                               << "";
    // The same cell as in the first row, but outside battle an enemy on it does not turn the drop
    // into an attack.
    QTest::newRow("preparation: enemy unit → move") << "preparation" << 5 << "B"
                                                    << "move_card"
                                                    << "";
    QTest::newRow("game over: nothing") << "game_over" << 5 << "B"
                                        << ""
                                        << "";
  }
  void drop_makes_the_action() {
    QFETCH(QString, phase);
    QFETCH(int, lane);
    QFETCH(QString, column);
    QFETCH(QString, action);
    QFETCH(QString, target);
    // The snapshot is not empty, so this joins a live game; the check below makes sure the test
    // does not quietly run offline, where no request would be made.
    Screen s(board_state(phase));
    QVERIFY(s.main->joined());
    LogCapture log;
    QSignalSpy refreshed(s.main, &Main::refreshed);
    s.drop(lane, column, card_payload("b1"));
    const QList<LogRecord> sent = requests(log);
    // With no request there is no sent[0] to read, so the row ends here, after checking that the
    // screen was not refreshed either.
    if (action.isEmpty()) {
      QCOMPARE(sent.size(), 0);
      QCOMPARE(refreshed.size(), 0);
      return;
    }
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value("action_type").toString(), action);
    QCOMPARE(sent[0].value("card_id").toString(), QString("b1"));
    QCOMPARE(sent[0].value("from").toString(), QString("3A"));
    // Lane and column are joined without a space, so lane 5 and column "B" are logged as "5B".
    // "from" has the same form and is where the snapshot has b1, not where it was dropped.
    QCOMPARE(sent[0].value("cell").toString(), QString("%1%2").arg(lane).arg(column));
    QCOMPARE(sent[0].value("target_id").toString(), target);
    // The client sent it, and the dropped unit is the selection; the screen refreshed.
    QCOMPARE(log.with("action_type", action).size(), 2);
    QCOMPARE(s.pick()->selected_card_id(), QString("b1"));
    QCOMPARE(refreshed.size(), 1);
    // Asks for the action again without a screen, from the state, the cell and the payload alone,
    // to check the data that the request record does not carry in full.
    const DropActions::Action made =
        DropActions::live_action(MatchStateView(board_state(phase)), lane, column, card_payload("b1"));
    QCOMPARE(made.type, action);
    // The keys differ by action. A drop on 6B gives attacker_id b1 and target_id t_red_6, with no
    // cell; a drop on 4A gives card_id b1, target_lane 4 and target_column "A", with no target.
    if (action == "attack")
      QCOMPARE(made.data, (QVariantMap{{"attacker_id", "b1"}, {"target_id", target}}));
    else
      QCOMPARE(made.data, (QVariantMap{{"card_id", "b1"}, {"target_lane", lane}, {"target_column", column}}));
  }

  void hand_drop_request_record() {
    Screen s(board_state("preparation"));
    LogCapture log;
    // 5B is held by a red unit and a red tower and is not in legal_placements, but a hand card
    // still becomes a place_card request for that cell.
    s.drop(5, "B", hand_payload("knight"));
    const QList<LogRecord> sent = requests(log);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value("message").toString(), QString("Request place_card knight \u2192 5B"));
    QCOMPARE(sent[0].value("level").toString(), QString("debug"));
    QCOMPARE(sent[0].value("logger").toString(), QString("game"));
    // A card in the hand has no id of its own yet, so card_id carries its type, and "from" is
    // empty because it comes from no cell.
    QCOMPARE(sent[0].value("action_type").toString(), QString("place_card"));
    QCOMPARE(sent[0].value("card_id").toString(), QString("knight"));
    QCOMPARE(sent[0].value("from").toString(), QString());
    QCOMPARE(sent[0].value("cell").toString(), QString("5B"));
    // An empty state is enough here: the action for a hand card is made from the payload and the
    // cell alone. Its keys are "lane" and "column", not the "target_lane" and "target_column" of a
    // move.
    QCOMPARE(DropActions::live_action(MatchStateView(QVariantMap{}), 5, "B", hand_payload("knight")).data,
             (QVariantMap{{"card_type", "knight"}, {"lane", 5}, {"column", "B"}}));
    // Another kind of payload makes no action.
    QVERIFY(DropActions::live_action(MatchStateView(QVariantMap{}), 5, "B", DragPayload{.kind = "structure"})
                .type.isEmpty());
    // A unit back onto the hand: no cell, no refresh.
    log.clear();
    s.main->hand()->card_returned("blue", "b1");
    QCOMPARE(requests(log).size(), 1);
    // The cell part of the message is empty, so the text ends in the arrow and one space; "from"
    // still names 3A, looked up from the unit's id.
    QCOMPARE(requests(log)[0].value("message").toString(), QString("Request return_to_hand b1 \u2192 "));
    QCOMPARE(requests(log)[0].value("from").toString(), QString("3A"));
  }

  void offline_drops_edit_the_store() {
    Screen s({}, LocalGameState::PREPARATION_FIXTURE);
    QVERIFY(!s.main->joined());
    // The store that the offline screen edits in place. The test reads it again after each drop,
    // since no server answers.
    LocalGameState* store = s.main->offline_store();
    const int before = int(store->state().value("cards").toList().size());
    LogCapture log;
    s.drop(2, "A", hand_payload("archer"));
    QCOMPARE(store->state().value("cards").toList().size(), before + 1);
    // The first unit placed offline gets the id "sandbox-1"; the steps below move it and return it
    // under that id.
    QVERIFY(!GameStateFixture::card_by_id(store->state(), "sandbox-1").isEmpty());
    // Moved, then back onto the hand, which counts it again.
    s.drop(1, "B", card_payload("sandbox-1"));
    // The moved unit is looked for at the end of the cell's list, so units the fixture may already
    // have on 1B do not disturb the check.
    QCOMPARE(GameStateFixture::cards_at(store->state(), 1, "B").last().toMap().value("id").toString(),
             QString("sandbox-1"));
    // Read after the archer was placed, so the count already reflects that drop and the return
    // must raise it by exactly one, whatever number the fixture starts with.
    const qint64 archers = store->state().value("hands").toMap().value("blue").toMap().value("archer").toLongLong();
    s.main->hand()->card_returned("blue", "sandbox-1");
    QVERIFY(GameStateFixture::card_by_id(store->state(), "sandbox-1").isEmpty());
    QCOMPARE(store->state().value("hands").toMap().value("blue").toMap().value("archer").toLongLong(), archers + 1);
    // Offline drops go to the store alone and leave no request record.
    QCOMPARE(requests(log).size(), 0);
  }

  void offline_drop_at_game_over_does_nothing() {
    Screen s({}, LocalGameState::RUINS_FIXTURE);
    // A copy of the whole state taken before the drop, so the comparison below would catch a
    // change in any section, not just in the cards or the hand.
    const QVariantMap before = s.main->offline_store()->state();
    s.drop(2, "A", hand_payload("bluff"));
    QCOMPARE(s.main->offline_store()->state(), before);
  }

  void stack_opens_once_per_click_and_closes_on_the_next() {
    QVariantMap state = board_state("battle");
    QVariantList list = state.value("cards").toList();
    // With r1 already there, 5B now holds three red units besides its tower, which makes it a
    // stack worth opening.
    list << unit("r2", "red", 5, "B") << unit("r3", "red", 5, "B");
    state["cards"] = list;
    Screen s(state);
    StackInspector* pop = s.main->stack_inspector();
    QVERIFY(!pop->isVisible());
    const QRectF cell = s.main->board()->cell_global_rect(5, "B");
    // An empty rectangle would mean that the board has no layout yet, and the clicks below would
    // land somewhere else.
    QVERIFY(!cell.isEmpty());
    // A press on the cell's ground, clear of its unit tokens.
    const QPointF ground(cell.left() + 6, cell.top() + 6);
    QSignalSpy stacked(s.main->board(), &BoardView::stack_activated);
    s.ui.click_at(ground);
    // One click must announce the stack once. The call below then plays a repeat of the same
    // click, which must not toggle the popover shut again.
    QCOMPARE(stacked.size(), 1);
    // The same click reaching the handler again changes nothing.
    s.main->drops()->on_stack_activated(5, "B");
    s.ui.frame();
    QVERIFY(pop->isVisible());
    QVERIFY(pop->is_open_on(5, "B"));
    // A new click at the same spot is a real second click, and on the open stack's own cell it
    // closes the popover.
    s.ui.click_at(ground);
    s.ui.frame();
    QVERIFY(!pop->isVisible());
  }

  // A unit is engaged when `engaged_by` names one: the board's badge and the
  // stack inspector's tile say the same for every value the server may send.
  void engaged_reads_alike_on_the_board_and_in_the_stack_data() {
    // The values cover what may arrive under one key: a text id and a number both name a unit,
    // while null, an empty text and a map do not.
    QTest::addColumn<QVariant>("engaged_by");
    QTest::addColumn<bool>("engaged");
    QTest::newRow("a unit") << QVariant("b2") << true;
    QTest::newRow("a numbered unit") << QVariant(12) << true;
    QTest::newRow("null") << QVariant::fromValue(nullptr) << false;
    QTest::newRow("the empty id") << QVariant("") << false;
    QTest::newRow("a record") << QVariant(QVariantMap{{"id", "b2"}}) << false;
  }
  void engaged_reads_alike_on_the_board_and_in_the_stack() {
    QFETCH(QVariant, engaged_by);
    QFETCH(bool, engaged);
    QVariantMap state = board_state("battle");
    QVariantList list = state.value("cards").toList();
    // r2 carries the value under test. r3 is there to crowd the cell, so that a press on its
    // ground opens the stack where r2's tile can be read.
    list << unit("r2", "red", 5, "B", {{"engaged_by", engaged_by}}) << unit("r3", "red", 5, "B");
    state["cards"] = list;
    Screen s(state);
    UnitToken* token = nullptr;
    // A cell's occupant views are not all unit tokens, as 5B also has a tower, so the cast filters
    // them before the id is compared.
    for (BoardCell* cell : s.main->board()->cells())
      for (Control* view : cell->occupant_views())
        if (auto* t = dynamic_cast<UnitToken*>(view); t && t->card_id() == "r2") token = t;
    // Stops here if r2 was not drawn; the next line would otherwise follow a null pointer. The
    // tile is guarded in the same way below.
    QVERIFY(token);
    QCOMPARE(token->is_engaged(), engaged);
    // The crowded cell opened by a press on its ground.
    const QRectF cell = s.main->board()->cell_global_rect(5, "B");
    s.ui.click_at(QPointF(cell.left() + 6, cell.top() + 6));
    s.ui.frame();
    StackInspector* pop = s.main->stack_inspector();
    QVERIFY(pop->isVisible());
    CrowdTile* tile = pop->tile("r2");
    QVERIFY(tile);
    QCOMPARE(tile->is_engaged(), engaged);
    // The badge is checked by whether its node exists at all, not by whether it is visible: a unit
    // that is not engaged must have no such node in its tile.
    QCOMPARE(tile->find_as<Control>("Column/Portrait/Engaged") != nullptr, engaged);
  }

  void primary_button_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("action");
    QTest::newRow("battle ends the turn") << "battle"
                                          << "end_turn";
    QTest::newRow("preparation readies") << "preparation"
                                         << "team_ready";
    QTest::newRow("round end readies") << "round_end"
                                       << "team_ready";
  }
  void primary_button() {
    QFETCH(QString, phase);
    QFETCH(QString, action);
    Screen s(board_state(phase));
    LogCapture log;
    // The same signal in each row; the phase of the snapshot alone decides which action goes out.
    emit s.main->hud()->primary_pressed();
    // Counts what the client really sent, not the request records, which belong to drops and
    // presses.
    const QList<LogRecord> sent = log.events("action_sent");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value("action_type").toString(), action);
  }

  // --- Refusals ----------------------------------------------------------------
  void offline_commands_are_refused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("ready") << "ready"
                           << "Ready needs a live game";
    QTest::newRow("end turn") << "end_turn"
                              << "End turn needs a live game";
    QTest::newRow("pass") << "pass"
                          << "Pass needs a live game";
    QTest::newRow("attack") << "attack"
                            << "Attack needs a live game";
    QTest::newRow("defend") << "defend"
                            << "Defend needs a live game";
    QTest::newRow("watch") << "watch"
                           << "Watch needs a live game";
    // Refused for another reason than the rest: with nothing selected, move asks for a unit first
    // and does not get as far as saying that it needs a live game.
    QTest::newRow("move without a unit") << "move"
                                         << "Select one of your units to move";
  }
  void offline_commands_are_refused() {
    QFETCH(QString, command);
    QFETCH(QString, text);
    // An empty state leaves the client out of any game and loads the battle fixture, the default
    // of the Screen constructor.
    Screen s({});
    LogCapture log;
    if (command == "ready") s.main->request_ready();
    if (command == "end_turn") s.main->primary_action();  // battle fixture: the primary button ends the turn
    if (command == "pass") emit s.main->hud()->pass_pressed();
    if (command == "attack") emit s.main->context_panel()->attack_pressed();
    if (command == "defend") emit s.main->context_panel()->defend_pressed();
    if (command == "watch") emit s.main->context_panel()->watch_pressed();
    if (command == "move") emit s.main->context_panel()->move_pressed();
    // The refusal is read from the debug bar's status line. Each command must explain itself there
    // as well as send nothing.
    QCOMPARE(s.status(), text);
    QCOMPARE(log.events("action_sent").size(), 0);
  }

  void live_refusals_data() {
    // Not every row is a refusal: "attack armed" shows the prompt of attack mode and "attack
    // pressed twice" its cancellation. What they share is that a status text appears and no action
    // is sent.
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("attack outside battle") << "preparation"
                                           << "b1"
                                           << "attack"
                                           << "Attack is for the battle phase";
    QTest::newRow("attack with nothing selected") << "battle"
                                                  << ""
                                                  << "attack"
                                                  << "Select one of your cards to attack";
    QTest::newRow("attack with an enemy selected") << "battle"
                                                   << "r1"
                                                   << "attack"
                                                   << "Select one of your cards to attack";
    QTest::newRow("attack by a unit with no target") << "battle"
                                                     << "b2"
                                                     << "attack"
                                                     << "That unit has no attack";
    QTest::newRow("attack armed") << "battle"
                                  << "b1"
                                  << "attack"
                                  << "Click an enemy. A stack of more than 3 opens first.";
    QTest::newRow("attack pressed twice") << "battle"
                                          << "b1"
                                          << "attack twice"
                                          << "Attack cancelled";
    QTest::newRow("move by a unit with no move") << "battle"
                                                 << "b2"
                                                 << "move"
                                                 << "That unit has no move";
    QTest::newRow("defend with nothing selected") << "battle"
                                                  << ""
                                                  << "defend"
                                                  << "Select one of your cards to defend";
    // Fails on the missing variant, not on the unit: b2 is the viewer's own card and can act.
    QTest::newRow("watch without the variant") << "battle"
                                               << "b2"
                                               << "watch"
                                               << "Watch is not available";
    QTest::newRow("attack on an own unit") << "battle"
                                           << "b1"
                                           << "attack own"
                                           << "Select an enemy";
    QTest::newRow("target no longer listed") << "battle"
                                             << "b1"
                                             << "target stale"
                                             << "That target is no longer in range";
  }
  void live_refusals() {
    QFETCH(QString, phase);
    QFETCH(QString, selected);
    QFETCH(QString, command);
    QFETCH(QString, text);
    Screen s(board_state(phase));
    // The team is read off the first letter of the id: "b1" is blue, "r1" is red. Rows with an
    // empty id skip the pick and keep the selection empty.
    if (!selected.isEmpty()) s.pick()->on_card_selected(selected, selected.startsWith("b") ? "blue" : "red");
    LogCapture log;
    ContextPanel* ctx = s.main->context_panel();
    // The prefix covers "attack", "attack twice" and "attack own", which all begin with one press.
    // "attack twice" then gets its second press from the next line, and "attack own" picks b2
    // while the mode is on.
    if (command.startsWith("attack")) emit ctx->attack_pressed();
    if (command == "attack twice") emit ctx->attack_pressed();
    if (command == "attack own") s.pick()->on_card_selected("b2", "blue");
    if (command == "move") emit ctx->move_pressed();
    if (command == "defend") emit ctx->defend_pressed();
    if (command == "watch") emit ctx->watch_pressed();
    if (command == "target stale") {
      // Attack mode is armed first, then a target id is picked that b1's legal_targets does not
      // list, as when a list on screen is older than the state.
      emit ctx->attack_pressed();
      emit ctx->target_picked("gone", "red");
    }
    QCOMPARE(s.status(), text);
    QCOMPARE(log.events("action_sent").size(), 0);
    // Picking one's own unit is a slip and not a cancel, so the player stays in attack mode and
    // can pick again.
    if (command == "attack own") QVERIFY(s.pick()->attacking());
  }

  // --- Selection, modes and the lock ---------------------------------------------
  void a_pick_selects_and_names_the_card() {
    Screen s(board_state("battle"));
    s.pick()->on_card_selected("b2", "blue");
    // One pick has to reach four places: the selection itself, the board, the debug bar and the
    // context panel. They are checked one by one because each keeps its own copy or view of it.
    QCOMPARE(s.pick()->selected_card_id(), QString("b2"));
    QCOMPARE(s.main->board()->selected_card_id(), QString("b2"));
    QCOMPARE(s.main->debug_bar()->selected_text(), QString("Selected  blue  b2"));
    QCOMPARE(s.main->context_panel()->showing(), QString("unit"));
    // A structure id selects nothing; an empty id does nothing.
    s.pick()->on_card_selected("t_red_6", "red");
    // Neither this pick nor the one before it may clear the selection; b2 must still be held after
    // both.
    s.pick()->on_card_selected("", "red");
    QCOMPARE(s.pick()->selected_card_id(), QString("b2"));
  }

  void the_active_card_locks_the_selection() {
    QVariantMap state = board_state("battle");
    state["active_card_id"] = "b1";
    // The first refresh selects b1 by itself because active_card_id names it; no click is played
    // before the check below.
    Screen s(state);
    QCOMPARE(s.pick()->selected_card_id(), QString("b1"));
    s.pick()->on_card_selected("b2", "blue");
    QCOMPARE(s.pick()->selected_card_id(), QString("b1"));
    // True because the active card is b1 and the question is about b2. This is the check that a
    // pick of another unit runs into.
    QVERIFY(s.pick()->locked_to_other(MatchStateView(state), "b2"));
  }

  void a_selection_whose_card_left_clears() {
    Screen s(board_state("battle"));
    s.pick()->on_card_selected("b2", "blue");
    QVariantMap next = board_state("battle", 2);
    QVariantList list = next.value("cards").toList();
    // Index 1 is b2 in the order board_state lists the cards: b1, b2, r1. Reordering that list
    // would make this remove another unit.
    list.removeAt(1);
    next["cards"] = list;
    s.push(next);
    // Makes sure the second snapshot was taken in; otherwise the checks below would be judging the
    // old state.
    QCOMPARE(s.main->bound_state().record().value("state_version").toInt(), 2);
    QVERIFY(s.pick()->selected_card_id().isEmpty());
    QCOMPARE(s.main->debug_bar()->selected_text(), QString("No card selected"));
  }

  void an_armed_move_commits_on_a_lit_cell() {
    Screen s(board_state("battle"));
    s.pick()->on_card_selected("b1", "blue");
    // Arms the move for b1. Its lit cells are the legal moves 4A and 4B, so the press on 6C below
    // must leave it armed and the one on 4B must commit it.
    emit s.main->context_panel()->move_pressed();
    QCOMPARE(s.pick()->move_card_id(), QString("b1"));
    QCOMPARE(s.main->board()->move_card_id(), QString("b1"));
    LogCapture log;
    emit s.main->board()->cell_pressed(6, "C", int(Qt::LeftButton));  // not lit
    QCOMPARE(requests(log).size(), 0);
    QCOMPARE(s.pick()->move_card_id(), QString("b1"));
    emit s.main->board()->cell_pressed(4, "B", int(Qt::LeftButton));
    QCOMPARE(requests(log).size(), 1);
    QCOMPARE(requests(log)[0].value("action_type").toString(), QString("move_card"));
    QCOMPARE(requests(log)[0].value("cell").toString(), QString("4B"));
    // The move mode ends as soon as the request is made, without waiting for an answer from the
    // server.
    QVERIFY(s.pick()->move_card_id().isEmpty());
    // The same press's stack request is swallowed once.
    QVERIFY(s.pick()->suppress_stack());
    // Plays the stack request that follows the press. It uses up the flag without opening the
    // popover, so the next real request is not swallowed too.
    s.main->drops()->on_stack_activated(4, "B");
    QVERIFY(!s.main->stack_inspector()->isVisible());
    QVERIFY(!s.pick()->suppress_stack());
  }

  void attack_mode_and_move_mode_never_together() {
    Screen s(board_state("battle"));
    s.pick()->on_card_selected("b1", "blue");
    emit s.main->context_panel()->move_pressed();
    // Attack is pressed while a move is armed, and later move while attack is on. Each must end
    // the other, or a single press on a cell could mean both.
    emit s.main->context_panel()->attack_pressed();
    QVERIFY(s.pick()->attacking());
    QVERIFY(s.pick()->move_card_id().isEmpty());
    emit s.main->context_panel()->move_pressed();
    QVERIFY(!s.pick()->attacking());
    QCOMPARE(s.pick()->move_card_id(), QString("b1"));
    // Leaving battle ends both.
    s.push(board_state("round_end", 2));
    QVERIFY(!s.pick()->attacking());
    QVERIFY(s.pick()->move_card_id().isEmpty());
  }

  void an_attack_on_a_tower_cell_with_one_card() {
    Screen s(board_state("battle"));
    s.pick()->on_card_selected("b1", "blue");
    emit s.main->context_panel()->attack_pressed();
    LogCapture log;
    // 6B: a tower and no card: the tower is attacked.
    emit s.main->board()->cell_pressed(6, "B", int(Qt::LeftButton));
    QCOMPARE(requests(log).size(), 1);
    // The tower is found from the cell that was pressed; b1's legal_targets names only r1. Sending
    // the attack also ends attack mode.
    QCOMPARE(requests(log)[0].value("target_id").toString(), QString("t_red_6"));
    QVERIFY(!s.pick()->attacking());
  }

  void attack_mode_cell_press_data() {
    QTest::addColumn<int>("extra");  // red units added on 5B besides r1
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("popover");
    // `extra` counts units added to r1, so 0 means one card. With one card and a tower, pressing
    // the ground of the cell means the tower, while r1 has a token of its own to press.
    QTest::newRow("one card and a tower: the tower") << 0 << "t_red_5"
                                                     << "" << false;
    // From two cards on, the press is ambiguous, so the stack opens and no request is made until a
    // target is picked in it.
    QTest::newRow("two cards and a tower: the stack") << 1 << ""
                                                      << "Choose the target in the stack" << true;
    QTest::newRow("four cards and a tower: the stack") << 3 << ""
                                                       << "Choose the target in the stack" << true;
  }
  void attack_mode_cell_press() {
    QFETCH(int, extra);
    QFETCH(QString, target);
    QFETCH(QString, status);
    QFETCH(bool, popover);
    QVariantMap state = board_state("battle");
    QVariantList list = state.value("cards").toList();
    for (int i = 0; i < extra; ++i) list << unit(QString("rx%1").arg(i), "red", 5, "B");
    state["cards"] = list;
    Screen s(state);
    s.pick()->on_card_selected("b1", "blue");
    emit s.main->context_panel()->attack_pressed();
    LogCapture log;
    const QRectF cell = s.main->board()->cell_global_rect(5, "B");
    // A real click near the cell's corner, clear of the tokens, rather than an emitted signal:
    // both the press and the stack request that follows it must come through in the right order.
    s.ui.click_at({cell.left() + 6, cell.top() + 6});
    s.ui.frame();
    QCOMPARE(requests(log).size(), target.isEmpty() ? 0 : 1);
    if (!target.isEmpty()) QCOMPARE(requests(log)[0].value("target_id").toString(), target);
    if (!status.isEmpty()) QCOMPARE(s.status(), status);
    QCOMPARE(s.main->stack_inspector()->isVisible(), popover);
    // Rows that attacked the tower end here; the rest goes on to choose from the open stack.
    if (!popover) return;
    // A pick inside the open popover attacks.
    s.main->stack_inspector()->card_selected("r1", "red");
    QCOMPARE(requests(log).size(), 1);
    QCOMPARE(requests(log)[0].value("target_id").toString(), QString("r1"));
    // Attack mode outlived the opening of the stack and ends only now that a target has been sent.
    QVERIFY(!s.pick()->attacking());
  }

  void click_placement_stays_armed_until_the_type_is_gone() {
    Screen s({}, LocalGameState::PREPARATION_FIXTURE);
    LocalGameState* store = s.main->offline_store();
    const qint64 militia = store->state().value("hands").toMap().value("blue").toMap().value("militia").toLongLong();
    // The test needs at least one militia in the fixture's blue hand; without one the click could
    // not arm a placement.
    QVERIFY(militia >= 1);
    s.pick()->on_hand_card_clicked("militia");
    QCOMPARE(s.main->hand()->place_type(), QString("militia"));
    QVERIFY(s.main->board()->placement_highlight());
    // Offline, so the press places the unit in the store at once and the hand count drops before
    // the check below.
    emit s.main->board()->cell_pressed(1, "A", int(Qt::LeftButton));
    QCOMPARE(GameStateFixture::cards_at(store->state(), 1, "A").last().toMap().value("card_type").toString(),
             QString("militia"));
    // The outcome depends on the fixture. With 2 militia, one is left after the press and the
    // placement stays armed for it; with 1, the type is gone and the mode ends by itself.
    if (militia > 1)
      QCOMPARE(s.pick()->place_type(), QString("militia"));
    else
      QVERIFY(s.pick()->place_type().isEmpty());
    // The same card clicked again disarms.
    if (!s.pick()->place_type().isEmpty()) s.pick()->on_hand_card_clicked("militia");
    // Whether the mode ended by itself or by the second click, it must be off here. The click is
    // skipped when it is already off, since it would arm the placement again.
    QVERIFY(s.pick()->place_type().isEmpty());
    QVERIFY(!s.main->board()->placement_highlight());
  }

  // --- Refresh -------------------------------------------------------------------
  void refresh_runs_in_order() {
    // Declared before the screen so that it is destroyed after it: the hooks set below write to
    // this list by reference for as long as Main lives.
    QStringList steps;
    Screen s(board_state("battle"));
    Main* m = s.main;
    // Makes a hook that notes its name. The name is captured by value because the parameter is
    // gone once this call returns, while the list is shared by reference.
    const auto step = [&](const QString& name) { return [&steps, name](const MatchStateView&) { steps << name; }; };
    // The hooks are set after the screen was built, so its first refresh is not in the list and
    // the order checked below belongs to a single push.
    m->hooks.drawer_after_action = step("drawer_after_action");
    m->hooks.consider_motion = [&](const MatchStateView& state) {
      steps << "motion";
      // The top bar and the board already hold the new state.
      QCOMPARE(m->board()->snapshot().record(), state.record());
    };
    m->hooks.drawer_sync = [&](const MatchStateView&) {
      steps << "drawer_sync";
      // The context panel is already filled when the drawer is synced. With nothing selected it
      // shows the list of units.
      QCOMPARE(m->context_panel()->showing(), QString("units"));
    };
    m->hooks.enemy_reach = step("enemy_reach");
    m->hooks.info_sheet = step("info_sheet");
    m->hooks.hand_gate = step("hand_gate");
    m->hooks.overlays = step("overlays");
    m->hooks.phase_step = step("phase_step");
    // Asked before every other step. False lets the refresh go on; true, as set further down,
    // stops it before any other hook runs.
    m->hooks.hold_refresh = [&](const MatchStateView&) {
      steps << "hold";
      return false;
    };
    QVariantMap next = board_state("battle", 2);
    // Changes the turn as well as the version, so the push brings a real difference and not the
    // same picture again.
    next["current_turn"] = "red";
    s.push(next);
    QCOMPARE(steps, (QStringList{"hold", "drawer_after_action", "motion", "drawer_sync", "enemy_reach", "info_sheet",
                                 "hand_gate", "overlays", "phase_step"}));
    // A hold keeps the picture: nothing on screen changes.
    steps.clear();
    m->hooks.hold_refresh = [](const MatchStateView&) { return true; };
    s.push(board_state("battle", 3));
    QCOMPARE(steps, QStringList());
    // Version 3 has arrived, but the board still shows version 2: a hold keeps the old picture on
    // screen and does not show half of the new one.
    QCOMPARE(m->board()->snapshot().record().value("state_version").toInt(), 2);
  }

  void the_hand_takes_returns_offline_and_in_live_preparation() {
    Screen live(board_state("battle"));
    QVERIFY(!live.main->hand()->accept_returns);
    live.push(board_state("preparation", 2));
    QVERIFY(live.main->hand()->accept_returns);
    // Offline with the battle fixture, and returns are still accepted: the phase limits them only
    // in a live game, where the first check above saw them refused in battle.
    Screen offline({});
    QVERIFY(offline.main->hand()->accept_returns);
  }

  void bad_snapshots_refresh_to_defaults_data() {
    // The rows go from missing data, through wrong types for whole sections, to containers of the
    // right type with wrong entries. A refresh has to get through each of them with a usable
    // screen.
    QTest::addColumn<QVariantMap>("state");
    QTest::newRow("empty") << QVariantMap{};
    QTest::newRow("unknown phase") << QVariantMap{{"phase", "intermission"}, {"state_version", 1}};
    QTest::newRow("phase not text") << QVariantMap{{"phase", 7}, {"current_turn", QVariantList{1}}};
    QTest::newRow("sections of the wrong type") << QVariantMap{{"phase", "battle"},
                                                               {"cards", "many"},
                                                               {"structures", QVariantList{1, 2}},
                                                               {"hands", 5},
                                                               {"hand_sizes", "x"},
                                                               {"points", QVariantList{}},
                                                               {"players", "nobody"},
                                                               {"timers", "soon"},
                                                               {"battle_logs", QVariantMap{{"a", 1}}},
                                                               {"legal_placements", 3},
                                                               {"enemy_reach", "none"},
                                                               {"variants", "overwatch"},
                                                               {"active_card_id", QVariantMap{}}};
    // The sections can be read here, but their entries cannot: the card's id is the number 3 and
    // its lane is a text. The pick of "3" below is aimed at this card.
    QTest::newRow("entries of the wrong type") << QVariantMap{
        {"phase", "battle"},
        {"cards",
         QVariantList{1, "x",
                      QVariantMap{{"id", 3}, {"lane", "far"}, {"column", 9}, {"legal_moves", "all"}, {"stats", 4}}}},
        {"structures", QVariantMap{{"s1", 4}, {"s2", QVariantMap{{"lane", QVariantList{}}}}}},
        {"battle_logs", QVariantList{5, QVariantMap{{"text", 3}, {"cells", "x"}}}},
        {"active_card_id", "nobody"}};
  }
  void bad_snapshots_refresh_to_defaults() {
    QFETCH(QVariantMap, state);
    QVariantMap snapshot = state;
    // Keeps the "empty" row live. A truly empty map would make Screen skip the join and load the
    // offline fixture; with the version added it becomes {"state_version": 1}.
    if (!snapshot.contains("state_version")) snapshot["state_version"] = 1;
    Screen s(snapshot);
    // The bad record is kept exactly as it came, by the screen and by the board. Defaults are
    // applied when a value is read, not by rewriting the snapshot.
    QCOMPARE(s.main->bound_state().record(), snapshot);
    QCOMPARE(s.main->board()->snapshot().record(), snapshot);
    QVERIFY(s.pick()->selected_card_id().isEmpty());
    QVERIFY(!s.main->context_panel()->showing().isEmpty());
    // Commands on it refuse or send; none takes the screen down.
    s.pick()->on_card_selected("3", "blue");
    // From here on no result is compared, as a command may refuse or send depending on the row.
    // The point is that both modes, both kinds of drop and the primary button run to the end.
    emit s.main->context_panel()->attack_pressed();
    emit s.main->context_panel()->move_pressed();
    s.drop(4, "B", card_payload("3"));
    s.drop(4, "B", hand_payload("knight"));
    s.main->primary_action();
    s.ui.frame();
    QVERIFY(s.main->board());
  }

  void a_refused_action_shows_its_toast_and_keeps_what_the_player_holds() {
    Screen s(board_state("preparation"));
    // The join's preparation ribbon goes first, so the toast is the item shown.
    s.main->notifications()->flush();
    // Flushing can leave an item on show, so the current one is dismissed by its id as well.
    s.main->notifications()->dismiss(s.main->notifications()->current_id());
    s.pick()->on_hand_card_clicked("knight");
    s.pick()->on_card_selected("b1", "blue");  // with a placement armed this places on 3A
    // Started after the pick of b1, so the placement on 3A which that pick requested is not
    // counted. The press on 1A is then the one request, and also the last one for the answer
    // below.
    LogCapture log;
    emit s.main->board()->cell_pressed(1, "A", int(Qt::LeftButton));
    QCOMPARE(requests(log).size(), 1);
    // The server refuses the placement. The toast must carry its text word for word.
    H::answer_last(s.client, QVariantMap{{"error", "Not your turn"}});
    s.main->notifications()->flush();
    QCOMPARE(s.main->notifications()->current_kind(), QString("toast"));
    QCOMPARE(s.main->notifications()->current_text(), QString("Not your turn"));
    // A refusal costs the player nothing: the placement is still armed in the selection and in the
    // hand, and the card type is still held.
    QCOMPARE(s.pick()->place_type(), QString("knight"));
    QCOMPARE(s.main->hand()->place_type(), QString("knight"));
    QVERIFY(s.main->hand()->has_type("knight"));
    // A live placement is not drawn ahead of the server's word, so after the refusal there is
    // nothing to take back and the bound state is still the first snapshot.
    QCOMPARE(s.main->bound_state().record(), board_state("preparation"));
  }

  // After a rejoin the player reads, in one toast, which of their commands
  // the server never confirmed; the screen's own acknowledgements are not
  // named (the phase flow sends them again by itself).
  void unconfirmed_commands_are_named_in_one_toast_data() {
    QTest::addColumn<QStringList>("action_types");
    QTest::addColumn<QString>("toast");
    QTest::newRow("Ready") << QStringList{"team_ready"}
                           << "The server did not confirm your Ready. Do it again if you still want it.";
    // The repeated move is named once, in the order of first appearance, and two names turn "it"
    // into "them" in the second sentence.
    QTest::newRow("a move and an attack, the move twice")
        << QStringList{"move_card", "attack", "move_card"}
        << "The server did not confirm your move and attack. Do them again if you still want them.";
    QTest::newRow("the reveal's acknowledgement alone") << QStringList{"reveal_phase_complete"} << "";
    // Only the player's own command is left after the acknowledgement is dropped, so the wording
    // is that for a single command.
    QTest::newRow("the round end's acknowledgement and End turn")
        << QStringList{"end_round_complete", "end_turn"}
        << "The server did not confirm your End turn. Do it again if you still want it.";
  }
  void unconfirmed_commands_are_named_in_one_toast() {
    QFETCH(QStringList, action_types);
    QFETCH(QString, toast);
    Screen s(board_state("battle"));
    Notifications* layer = s.main->notifications();
    layer->flush();
    // The join has already put items of its own in the layer, so the texts present now are noted
    // and taken off the later list.
    const QStringList before = layer->waiting_texts() << layer->current_text();
    // Emits the client's signal directly; no lost connection or rejoin is played here.
    emit s.client.actions_unconfirmed(action_types);
    layer->flush();
    QStringList added = layer->waiting_texts() << layer->current_text();
    // Takes off one entry for each earlier text, not all equal ones, so a second toast with the
    // same words would still show up in the comparison.
    for (const QString& text : before) added.removeOne(text);
    // A row with an empty toast expects nothing at all to be added, not a toast with an empty
    // text.
    QCOMPARE(added, toast.isEmpty() ? QStringList() : QStringList{toast});
  }
};

QTEST_MAIN(TestMatchActions)
#include "test_match_actions.moc"
