/*
 * Checks how a match moves through its phases: states are fed in by hand and the tests read back
 * the ribbons, sheets, holds and requests that follow. Most tests use Rig, where a PhaseFlow runs
 * between a fake host, a fake board and a real notification layer; those that need real layout,
 * clicks or keys load a fixture into a whole Main through Screen. States are built by state_in()
 * and handed to advance(), or straight to the holds and ribbons. The order of states matters,
 * because the flow compares a state with the one before it in the same join. Time moves through
 * the viewport's frames.
 */
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorosignal.h>

#include "FakePhaseHost.h"
#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/StableHash.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/UiTokens.h"
#include "match/HoverPreviews.h"
#include "match/Main.h"
#include "match/chrome/BattleLog.h"
#include "match/chrome/Crest.h"
#include "match/phase/BoardGrey.h"
#include "match/phase/FrameTick.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/MotionHolds.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/PhaseRibbons.h"
#include "match/phase/RevealFlow.h"
#include "match/phase/RoundEndFlow.h"
#include "panels/GameOverPanel.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "panels/ResignPanel.h"
#include "panels/RoundEndPanel.h"
#include "state/LocalGameState.h"
#include "support/FakeLiveMatch.h"
#include "support/MainTestAccess.h"
#include "support/TestViewport.h"

// Holds the server's answer to a rematch request or a leave until opened.
class Gate : public QObject {
  Q_OBJECT
signals:
  // One emit resumes whatever request is suspended at that moment. The signal is not remembered,
  // so a request made later needs an emit of its own.
  void open();
};

// A screen whose requests wait at a gate, and whose leave succeeds.
class GatedHost : public FakePhaseHost {
public:
  Gate gate;
  // The counters go up before the coroutine suspends, so a test can count a request while its
  // answer is still held back.
  int rematches = 0;
  int leaves = 0;
  int offline = 0;
  QVariantMap rematch;
  // Compared with the ids in the rematch lists: once this text stands under "requested", the
  // player counts as having asked.
  QString me = QStringLiteral("p-me");
  QString player_id() const override { return me; }
  RematchView rematch_record() const override { return RematchView(rematch); }
  // The answer is an empty view. What the sheet knows about who asked comes from rematch_record(),
  // so a test sets `rematch` itself and then calls sync_rematch().
  QCoro::Task<RematchView> request_rematch() override {
    ++rematches;
    co_await qCoro(&gate, &Gate::open);
    co_return RematchView();
  }
  // Suspends on the same gate as request_rematch(), which is why a test has to open the gate again
  // after pressing the back button.
  QCoro::Task<bool> leave() override {
    ++leaves;
    co_await qCoro(&gate, &Gate::open);
    co_return true;
  }
  void go_offline() override { ++offline; }
};

namespace {
// The "team" key is left out when no team is given instead of being stored empty, so the log line
// of a draw names no side at all.
QVariantMap entry(const QString& kind, const QString& text, const QString& team = QString()) {
  QVariantMap out{{"kind", kind}, {"text", text}};
  if (!team.isEmpty()) out.insert("team", team);
  return out;
}

QVariantMap card(const QString& id, const QString& team, int lane, const QString& column) {
  return {{"id", id}, {"team", team}, {"card_type", "knight"}, {"lane", lane}, {"column", column}};
}

// The first control of that class drawn under `root`.
template <class T>
T* shown(QGraphicsItem* root) {
  // Depth first: a child is tested, then its whole subtree, before the next sibling. The root
  // itself is not tested, so a search from a button finds what lies inside it.
  for (QGraphicsItem* child : root->childItems()) {
    // toGraphicsObject() gives null for a plain item and the cast passes the null on, so such an
    // item is skipped but still searched below.
    if (auto* hit = qobject_cast<T*>(child->toGraphicsObject())) return hit;
    if (T* deeper = shown<T>(child)) return deeper;
  }
  return nullptr;
}

// A small state in round 2 with blue to act, one blue knight and one blue castle. A test makes the
// castle fall by passing health 0 after a state with health 20; the length of the fall comes from
// the fake board.
QVariantMap state_in(const QString& phase, int castle_health = 20, QVariantList log = {}) {
  return {{"phase", phase},
          {"round_number", 2},
          {"current_turn", "blue"},
          {"cards", QVariantList{card("b1", "blue", 3, "A")}},
          {"structures", QVariantMap{{"castle_blue", QVariantMap{{"current_health", castle_health}}}}},
          {"battle_logs", log}};
}
}  // namespace

// The phase flow of a match: the holds that keep a state back while
// structures fall or cards fly home, the ribbons, the reveal and round-end
// acknowledgements, once per join, and the game-over sheet with its grey.
class TestPhaseFlow : public QObject {
  Q_OBJECT

  // A fake screen with a real notification layer on a shown viewport.
  struct Rig {
    // The viewport is declared first and therefore destroyed last, after the host and the board.
    TestViewport ui{{1000, 800}};
    FakePhaseHost host;
    FakeMotionBoard board;
    PhaseFlow* flow = nullptr;
    Notifications* layer = nullptr;
    BoardGrey* grey = nullptr;
    // The grey is added before the layer, so the sheets are drawn above it. The flow gets its
    // board and grey last, once everything it points at exists.
    Rig() {
      grey = new BoardGrey();
      ui.root()->add_child(grey);
      layer = new Notifications();
      ui.root()->add_child(layer);
      layer->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      host.notifications = layer;
      flow = new PhaseFlow(&host);
      flow->set_board(&board);
      flow->game_over()->set_grey(grey);
      // The fake board plays no scene of its own. Its skip hook reports the scene as finished, so
      // skip_scene() runs through to the acknowledgement within the same call.
      board.on_skip = [this] { flow->reveal()->on_reveal_finished(); };
    }
    // The flow goes first, while the host, board and viewport it refers to are still alive;
    // members are destroyed only after this body has run.
    ~Rig() { delete flow; }
    // The first flush brings up what is queued, the frame lets it take effect, and the second
    // flush takes up what that frame queued in turn.
    void settle() {
      layer->flush();
      ui.frame();
      layer->flush();
    }
  };

  // The screen itself, offline on a fixture, beside a live match that holds no seat.
  struct Screen {
    // Declared before the viewport so that it outlives it: Main sits in the viewport's tree and
    // keeps a pointer to this client.
    FakeLiveMatch live;
    TestViewport ui{{1600, 900}};
    Main* main = nullptr;
    // The fields are set before add_child(), so they are in place when the screen enters the tree.
    // The deferred calls and the notification queue are then flushed, and a test starts on a
    // screen that already shows its fixture.
    explicit Screen(const QString& fixture, const QString& viewer = "blue") {
      main = new Main();
      main->client = &live;
      main->fixture_path = fixture;
      main->offline_viewer_team = viewer;
      main->live_flags = false;
      ui.root()->add_child(main);
      FrameClock::instance().flush_deferred();
      main->notifications()->flush();
      ui.frame();
    }
  };

private slots:
  // ---- Holds -----------------------------------------------------------------------------

  void first_state_of_a_join_never_holds() {
    // The castle is at 0 and the board reports a two-second fall, yet nothing may hold: a first
    // state has no earlier one to compare with, so the castle did not fall in view of this player.
    Rig r;
    r.host.joined = true;
    r.board.fall_seconds = 2.0;
    r.flow->holds()->consider_motion(MatchStateView(state_in("battle", 0)));
    QVERIFY(!r.flow->holds()->fall_holding());
    QCOMPARE(r.flow->holds()->motion_started(), 0);
  }

  void a_long_fall_releases_at_three_seconds_and_runs_the_pending_refresh() {
    // The state with health 20 is the baseline, the one with health 0 the fall. The board asks for
    // 4.5 seconds and the hold is cut to 3.
    Rig r;
    r.host.joined = true;
    r.flow->holds()->consider_motion(MatchStateView(state_in("battle", 20)));
    r.board.fall_seconds = 4.5;
    r.flow->holds()->consider_motion(MatchStateView(state_in("battle", 0)));
    QVERIFY(r.flow->holds()->fall_holding());
    QVERIFY(!r.flow->holds()->flight_holding());
    // False means the state may not be shown yet. The refusal is remembered, and the end of the
    // hold asks the host for the one refresh counted below.
    QVERIFY(!r.flow->holds()->gate_refresh(MatchStateView(state_in("round_end", 0))));
    QCOMPARE(r.host.refreshes, 0);
    // 2999 ms is the last moment inside the hold; the next millisecond makes 3000 and releases it.
    r.ui.frame(2999);
    QVERIFY(r.flow->holds()->fall_holding());
    r.ui.frame(1);
    QVERIFY(!r.flow->holds()->fall_holding());
    QCOMPARE(r.host.refreshes, 1);
    // The phase step the hold kept back runs only through that refresh.
    QVERIFY(!r.flow->round_end()->open());
  }

  void a_new_phase_cuts_a_flight_hold_but_waits_for_a_fall_data() {
    QTest::addColumn<bool>("structure_fell");
    QTest::newRow("cards flying home") << false;
    QTest::newRow("a tower falling") << true;
  }
  void a_new_phase_cuts_a_flight_hold_but_waits_for_a_fall() {
    // In both rows fall_holding() starts out true, since it covers either kind of hold;
    // flight_holding() tells whether the hold is for flying cards alone.
    QFETCH(bool, structure_fell);
    Rig r;
    r.host.joined = true;
    r.flow->holds()->consider_motion(MatchStateView(state_in("battle", 20)));
    r.board.flights = {"b1"};
    r.board.flight_span = 1.2;
    if (structure_fell) r.board.fall_seconds = 1.5;
    QVariantMap ended = state_in("round_end", structure_fell ? 0 : 20);
    // Card b1 leaves the state, matching the flight the board reports for it.
    ended["cards"] = QVariantList();
    r.flow->holds()->consider_motion(MatchStateView(ended));
    QVERIFY(r.flow->holds()->fall_holding());
    QCOMPARE(r.flow->holds()->flight_holding(), !structure_fell);

    QVariantMap next = ended;
    next["phase"] = "preparation";
    // With cards in flight the new phase passes the gate and ends the hold. With a falling tower
    // it is refused, the hold stays on and a refresh is left pending.
    QCOMPARE(r.flow->holds()->gate_refresh(MatchStateView(next)), !structure_fell);
    QCOMPARE(r.flow->holds()->fall_holding(), structure_fell);
    QCOMPARE(r.flow->holds()->refresh_pending(), structure_fell);
  }

  void only_f1_passes_a_hold_data() {
    // The type travels as an int and is cast back in the test. For the mouse rows the key is a
    // filler that is never read.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("swallowed");
    QTest::newRow("F1") << int(QEvent::KeyPress) << int(Qt::Key_F1) << false;
    QTest::newRow("Escape") << int(QEvent::KeyPress) << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter released") << int(QEvent::KeyRelease) << int(Qt::Key_Return) << true;
    QTest::newRow("click") << int(QEvent::MouseButtonPress) << 0 << true;
    QTest::newRow("pointer moves") << int(QEvent::MouseMove) << 0 << false;
  }
  void only_f1_passes_a_hold() {
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(bool, swallowed);
    const auto t = QEvent::Type(type);
    // The event object has to be of the class that belongs to its type, because a handler given a
    // QEvent casts it down by that type.
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
      QKeyEvent event(t, key, Qt::NoModifier);
      QCOMPARE(MotionHolds::fall_swallows(&event), swallowed);
    } else {
      QMouseEvent event(t, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCOMPARE(MotionHolds::fall_swallows(&event), swallowed);
    }
  }

  void cards_fly_home_to_the_hand_or_the_opponents_plate() {
    // The viewer is blue, so blue cards go back to the hand and red ones to the opponent's plate.
    Screen s(LocalGameState::ROUND_END_FIXTURE);
    MatchPhases* phases = s.main->phases();
    HandCard* card = nullptr;
    QString type;
    // Takes the first type in hand order whose card is actually visible, so the test does not
    // depend on which cards the fixture leaves in the hand.
    for (const QString& t : HandPanel::HAND_ORDER)
      if ((card = s.main->hand()->card_for(t)) && card->isVisible()) {
        type = t;
        break;
      }
    QVERIFY(card);
    QCOMPARE(MainTestAccess::flight_target(*phases, "blue", type), card->global_rect());
    // Without a card type there is no single card to aim at, so the target is the whole hand.
    QCOMPARE(MainTestAccess::flight_target(*phases, "blue", ""), s.main->hand()->global_rect());
    auto* plate = s.main->find_as<Control>("Layout/Hud/Margin/Row/Plate");
    QVERIFY(plate);
    const QRectF other = MainTestAccess::flight_target(*phases, "red", "knight");
    QVERIFY(!other.isEmpty());
    // Just the centre has to lie on the plate; the target's size is left open.
    QVERIFY(plate->global_rect().contains(other.center()));
  }

  void with_no_hand_shown_the_cards_land_on_their_castle() {
    // In battle the context panel shows the units, not the hand.
    Screen s(LocalGameState::BATTLE_FIXTURE);
    // The hand counts as not shown either when it is hidden or when the layout has squeezed it to
    // a height of 1 or less.
    QVERIFY(!s.main->hand()->isVisible() || s.main->hand()->global_rect().height() <= 1);
    // An empty rectangle is the answer for "no place in the hand".
    QVERIFY(MainTestAccess::flight_target(*s.main->phases(), "blue", "knight").isEmpty());
  }

  void f1_opens_the_developer_drawer_during_a_hold() {
    // The whole screen is real here, but its flow is given a fake board, so that a fall of known
    // length can be started without a real animation.
    Screen s(LocalGameState::BATTLE_FIXTURE);
    FakeMotionBoard board;
    PhaseFlow* flow = s.main->phases()->flow();
    flow->set_board(&board);
    const QVariantMap state = s.main->bound_state().record();
    // The state already on screen becomes the baseline; without it the fallen castle would be a
    // first state and start no hold.
    flow->holds()->consider_motion(MatchStateView(state));
    board.fall_seconds = 2.0;
    QVariantMap fallen = state;
    // Replaces the fixture's whole structure map with a single castle at 0.
    fallen["structures"] = QVariantMap{{"castle_red", QVariantMap{{"current_health", 0}}}};
    flow->holds()->consider_motion(MatchStateView(fallen));
    QVERIFY(MainTestAccess::fall_holding(*s.main));

    Control* drawer = s.main->debug_drawer();
    QVERIFY(!drawer->isVisible());
    s.ui.press(Qt::Key_F1);
    QVERIFY(drawer->isVisible());
    // A click on the crest opens no menu while the hold is on.
    QVERIFY(s.ui.click(s.main->crest()));
    s.main->notifications()->flush();
    QVERIFY(!flow->overlays()->menu_open());
    // The fake board is a local declared after the screen and so destroyed before it. The hold is
    // ended and the board detached first, or the flow would keep a dangling pointer.
    flow->holds()->finish_fall();
    flow->set_board(nullptr);
  }

  void the_frame_tick_runs_its_steps_in_one_order() {
    Screen s(LocalGameState::BATTLE_FIXTURE);
    FrameTick* tick = s.main->phases()->tick();
    QVERIFY(tick->has_step(FrameTick::ROUND_END));
    QVERIFY(tick->has_step(FrameTick::CONNECTION_BANNER));
    QVERIFY(tick->has_step(FrameTick::REVEAL_DIMS));
    QVERIFY(tick->has_step(FrameTick::BOARD_GREY));
    QStringList order;
    FrameTick own;
    // The steps are registered in the order grey, banner, round end, dims and must run as round
    // end, banner, dims, grey: the step decides the order, not the time of registration.
    own.set_step(FrameTick::BOARD_GREY, [&] { order << "grey"; });
    own.set_step(FrameTick::CONNECTION_BANNER, [&] { order << "banner"; });
    own.set_step(FrameTick::ROUND_END, [&] { order << "round end"; });
    own.set_step(FrameTick::REVEAL_DIMS, [&] { order << "dims"; });
    // A second tick on the same screen, so the frame below drives both this one and the screen's
    // own.
    own.attach(s.main);
    const qint64 runs = tick->runs();
    s.ui.frame();
    QCOMPARE(order, (QStringList{"round end", "banner", "dims", "grey"}));
    QCOMPARE(tick->runs(), runs + 1);  // the screen's tick ran once in that frame
  }

  void hover_previews_pin_the_card_and_light_a_log_row() {
    Screen s(LocalGameState::BATTLE_FIXTURE);
    // The pinned control has to be one of the views of the cell's occupants, not merely some card.
    // A cell that is not on the board gives false.
    QVERIFY(HoverPreviews::hover_cell(s.main, 8, "B"));
    Control* pinned = s.main->hover()->pinned_to();
    QVERIFY(pinned);
    QVERIFY(s.main->board()->cell_at(8, "B")->occupant_views().contains(pinned));
    QVERIFY(!HoverPreviews::hover_cell(s.main, 99, "Z"));
    // The move of row 39 lights its two cells; the log's lit cells follow.
    QVERIFY(HoverPreviews::hover_log(s.main, 39, true));
    QCOMPARE(s.main->battle_log()->lit_cells().size(), 2);
    QVERIFY(!HoverPreviews::hover_hand(s.main, "no such card"));
  }

  // ---- Ribbons ---------------------------------------------------------------------------

  void turn_handovers_in_one_snapshot_give_one_ribbon_data() {
    QTest::addColumn<QString>("second_team");
    QTest::addColumn<QString>("subline");
    QTest::newRow("two for the side to act") << "red"
                                             << "Red again";
    QTest::newRow("the second for the other side") << "blue"
                                                   << "Red moves";
  }
  void turn_handovers_in_one_snapshot_give_one_ribbon() {
    // The headline follows current_turn, and the subline is the newest turn line of that side. In
    // the first row both new lines are red, so "Red again" wins; in the second the later line is
    // blue's, so "Red moves" is shown although it is older.
    QFETCH(QString, second_team);
    QFETCH(QString, subline);
    Rig r;
    r.host.joined = true;
    QVariantList log{entry("phase", "Battle phase begins"), entry("turn", "Blue moves", "blue")};
    QVariantMap state = state_in("battle", 20, log);
    r.flow->ribbons()->consider(MatchStateView(state));  // the baseline ribbon of the join
    r.settle();
    // The join's own ribbon is put away, so what shows later can come only from the new log lines.
    r.layer->dismiss(r.layer->current_id());
    r.settle();

    // The log grows from two entries to four within one snapshot. Two handovers are new, and no
    // second turn ribbon may be left waiting.
    log << entry("turn", "Red moves", "red") << entry("turn", "Red again", second_team);
    state["battle_logs"] = log;
    state["current_turn"] = "red";
    r.flow->ribbons()->consider(MatchStateView(state));
    r.settle();
    QCOMPARE(r.layer->current_tag(), QString("turn"));
    QCOMPARE(r.layer->current_text(), QString("Red's turn"));
    QCOMPARE(r.layer->current_subline(), subline);
    QVERIFY(!r.layer->waiting_tags().contains("turn"));
  }

  void a_join_announces_once_and_offline_only_new_turns_data() {
    QTest::addColumn<bool>("joined");
    QTest::newRow("joined") << true;
    QTest::newRow("offline") << false;
  }
  void a_join_announces_once_and_offline_only_new_turns() {
    // The first state sets the mark up to which the log counts as known. A joined player still
    // gets a ribbon for it, an offline one does not.
    QFETCH(bool, joined);
    Rig r;
    r.host.joined = joined;
    QSignalSpy attention(r.flow, &PhaseFlow::attention_wanted);
    QVariantList log{entry("phase", "Battle phase begins"), entry("turn", "Wren's turn", "blue")};
    QVariantMap state = state_in("battle", 20, log);
    r.flow->ribbons()->consider(MatchStateView(state));
    r.settle();
    // The baseline: a joined player who arrives in battle sees the turn once.
    QCOMPARE(r.layer->current_text(), joined ? QString("Your turn") : QString());
    r.flow->ribbons()->consider(MatchStateView(state));  // a refresh repeats nothing
    r.settle();
    QVERIFY(!r.layer->waiting_tags().contains("turn"));
    // A negative id means nothing is showing, as in the offline row, where there is nothing to
    // dismiss.
    if (r.layer->current_id() >= 0) r.layer->dismiss(r.layer->current_id());
    r.settle();
    // The join's own ribbon asks for no attention, not even when it says "Your turn".
    QCOMPARE(attention.size(), 0);
    // A new handover to the viewer: a ribbon either way, attention only joined.
    log << entry("turn", "Red's turn", "red") << entry("turn", "Wren again", "blue");
    state["battle_logs"] = log;
    // The snapshot brings a handover to red and one back to blue. That makes one ribbon, with the
    // later line as its subline, and at most one call for attention.
    r.flow->ribbons()->consider(MatchStateView(state));
    r.settle();
    QCOMPARE(r.layer->current_text(), QString("Your turn"));
    QCOMPARE(r.layer->current_subline(), QString("Wren again"));
    QCOMPARE(attention.size(), joined ? 1 : 0);
  }

  void the_first_preparation_of_a_join_says_which_side_the_player_plays() {
    Rig r;
    r.host.joined = true;
    r.host.viewer = "red";
    QVariantMap prep = state_in("preparation");
    // Round 1 instead of the 2 that state_in() gives.
    prep["round_number"] = 1;
    r.flow->ribbons()->consider(MatchStateView(prep));
    r.settle();
    QCOMPARE(r.layer->current_text(), QString("Preparation"));
    QCOMPARE(r.layer->current_chip_line(), QString("You play Red"));
    QCOMPARE(r.layer->current_chip_line_color(), UiTokens::RED_TEXT);
    r.layer->dismiss(r.layer->current_id());
    // The same join entering the preparation again: no side line.
    QVariantMap battle = state_in("battle");
    // The battle in between makes the second preparation a new phase entry; the same phase twice
    // in a row would be a mere refresh. Both states go in before the layer is flushed, and the
    // preparation is what shows.
    r.flow->ribbons()->consider(MatchStateView(battle));
    r.flow->ribbons()->consider(MatchStateView(prep));
    r.settle();
    QCOMPARE(r.layer->current_text(), QString("Preparation"));
    QCOMPARE(r.layer->current_chip_line(), QString());
  }

  void the_battle_ribbon_waits_for_the_reveal_scene() {
    Rig r;
    r.host.joined = true;
    // The scene plays only if this join has seen the preparation, so that state has to come first.
    r.flow->advance(MatchStateView(state_in("preparation")));
    r.settle();
    r.layer->dismiss(r.layer->current_id());
    QVariantMap reveal = state_in("reveal", 20, {entry("phase", "Reveal phase begins")});
    r.host.state = reveal;
    r.flow->advance(MatchStateView(reveal));
    QVERIFY(r.flow->reveal()->playing());
    QVariantMap battle = state_in("battle", 20,
                                  {entry("phase", "Reveal phase begins"), entry("phase", "Battle phase begins"),
                                   entry("phase", "Blue starts", "blue")});
    r.host.state = battle;
    r.flow->advance(MatchStateView(battle));
    r.settle();
    // The battle state has arrived, but its ribbon is held back as long as the scene plays.
    QVERIFY(r.flow->ribbons()->battle_waits());
    QVERIFY(r.layer->current_text() != QString("Battle"));
    // The end of the scene releases the ribbon. Its chip line comes from the last phase entry, the
    // one that names the starting side.
    r.flow->reveal()->on_reveal_finished();
    r.settle();
    QCOMPARE(r.layer->current_text(), QString("Battle"));
    QCOMPARE(r.layer->current_chip_line(), QString("Blue starts"));
    // The scene ended in battle: the reveal was never acknowledged after it.
    QCOMPARE(r.host.sent_count(RevealFlow::ACK_ACTION), 0);
  }

  // ---- Reveal ----------------------------------------------------------------------------

  void skip_reveal_gives_the_ribbon_and_acknowledges_at_once() {
    // With the setting on, advance() itself acknowledges and the board is never asked to begin a
    // scene. The preparation is still fed in first, so the missing scene is due to the setting and
    // not to a late join.
    Rig r;
    r.host.joined = true;
    r.host.settings["skip_reveal"] = true;
    r.flow->advance(MatchStateView(state_in("preparation")));
    QVariantMap reveal = state_in(
        "reveal", 20, {entry("phase", "Reveal phase begins"), entry("return", "Blue's bluff goes back to the hand")});
    r.host.state = reveal;
    r.flow->advance(MatchStateView(reveal));
    r.settle();
    QCOMPARE(r.board.reveal_begun, 0);
    QCOMPARE(r.host.sent_count(RevealFlow::ACK_ACTION), 1);
    QCOMPARE(r.layer->current_text(), QString("Reveal"));
    QCOMPARE(r.layer->current_subline(), QString("Blue's bluff goes back to the hand"));
    r.flow->advance(MatchStateView(reveal));  // a refresh repeats nothing
    QCOMPARE(r.host.sent_count(RevealFlow::ACK_ACTION), 1);
    // Nobody dismisses the ribbon here: after 1.6 seconds it must have gone by itself.
    r.ui.frame(1600);
    r.settle();
    QVERIFY(r.layer->current_text() != QString("Reveal"));
  }

  void the_scene_flips_in_the_games_order_and_acknowledges_once() {
    Rig r;
    r.host.joined = true;
    QVariantMap prep = state_in("preparation");
    // Red's r1 stands in the preparation and is missing from the reveal state. That difference
    // marks it as a bluff, and it still gets a row: two rows, one bluff.
    prep["cards"] = QVariantList{card("b1", "blue", 3, "A"), card("r1", "red", 7, "B")};
    r.flow->advance(MatchStateView(prep));
    QVariantMap reveal = state_in("reveal");  // r1 was a bluff: gone at the reveal
    r.host.state = reveal;
    r.flow->advance(MatchStateView(reveal));
    QCOMPARE(r.board.reveal_begun, 1);
    // The number after the colon is the state's round number. The seed depends on nothing but this
    // text, so the same round gives the same order again.
    QCOMPARE(r.board.reveal_seed, qint64(StableHash::of("g-1:2")));
    QCOMPARE(r.board.reveal_rows.size(), 2);
    QCOMPARE(r.board.reveal_bluffs, QSet<QString>{"r1"});
    QCOMPARE(r.host.sent_count(RevealFlow::ACK_ACTION), 0);
    r.flow->advance(MatchStateView(reveal));  // the same reveal key does not restart it
    QCOMPARE(r.board.reveal_begun, 1);
    // Skipping goes through the board's hook to on_reveal_finished(), which sends the single
    // acknowledgement.
    r.flow->reveal()->skip_scene();
    QCOMPARE(r.host.sent_count(RevealFlow::ACK_ACTION), 1);
    QVERIFY(!r.flow->reveal()->playing());
  }

  void a_click_during_the_scene_skips_it_and_never_reaches_the_board() {
    Screen s(LocalGameState::REVEAL_FIXTURE);
    PhaseFlow* flow = s.main->phases()->flow();
    // Offline a reveal state starts no scene by itself, so the replay has to be armed before the
    // refresh.
    flow->arm_reveal_replay();
    s.main->refresh();
    QVERIFY(flow->reveal()->playing());
    // The clock is held in the middle of the scene, so the scene cannot run out before the click.
    s.main->board()->pin_reveal_clock(0.5);
    s.ui.frame();
    QCOMPARE(flow->reveal()->dim_rects().size(), 2);
    QSignalSpy pressed(s.main->board(), &BoardView::cell_pressed);
    const QRectF cell = s.main->board()->cell_global_rect(3, "A");
    QVERIFY(!cell.isEmpty());
    // The click lands on the centre of a real cell, where it would press that cell if the scene
    // let it through.
    s.ui.click_at(cell.center());
    QVERIFY(!flow->reveal()->playing());
    QVERIFY(pressed.isEmpty());
    QVERIFY(flow->reveal()->dim_rects().isEmpty());
    // Offline the replay acknowledges nothing.
    QCOMPARE(flow->reveal()->ack_count(), 0);
  }

  void who_joins_during_the_reveal_acknowledges_unless_the_coach_holds_it_data() {
    QTest::addColumn<bool>("coach_holds");
    QTest::newRow("no coach") << false;
    QTest::newRow("the coach's reveal lesson") << true;
  }
  void who_joins_during_the_reveal_acknowledges_unless_the_coach_holds_it() {
    QFETCH(bool, coach_holds);
    Rig r;
    r.host.joined = true;
    // Both flags are needed for the second row: the coach is on, and it is holding the reveal.
    r.host.coach_on = r.host.coach_hold = coach_holds;
    r.host.state = state_in("reveal");
    r.flow->advance(MatchStateView(r.host.state));  // no preparation seen in this join
    r.settle();
    QCOMPARE(r.board.reveal_begun, 0);
    QCOMPARE(r.layer->current_text(), QString("Reveal"));
    QCOMPARE(r.host.sent_count(RevealFlow::ACK_ACTION), coach_holds ? 0 : 1);
    if (coach_holds) {
      // The acknowledgement was put off, not dropped; releasing the hold sends it.
      r.flow->reveal()->release_hold();  // the coach's Next
      QCOMPARE(r.host.sent_count(RevealFlow::ACK_ACTION), 1);
    }
  }

  // ---- Round end -------------------------------------------------------------------------

  void continue_twice_sends_one_acknowledgement() {
    Rig r;
    r.host.joined = true;
    r.host.state = state_in("round_end");
    r.flow->advance(MatchStateView(r.host.state));
    r.settle();
    QVERIFY(r.flow->round_end()->open());
    RoundEndPanel* panel = r.flow->round_end()->panel();
    // The signal is emitted directly, past any state of the button, so the flow itself has to
    // ignore the second press.
    emit panel->continue_pressed();
    emit panel->continue_pressed();
    QCOMPARE(r.host.sent_count(RoundEndFlow::ACK_ACTION), 1);
    r.flow->advance(MatchStateView(r.host.state));  // a refresh rebinds, it does not replace
    QCOMPARE(r.flow->round_end()->panel(), panel);
    // Once acknowledged, the countdown must not send again when its time runs out.
    r.ui.frame(RoundEndFlow::ROUND_END_MS + 10);
    QCOMPARE(r.host.sent_count(RoundEndFlow::ACK_ACTION), 1);
  }

  void the_countdown_acknowledges_at_zero_unless_manual_data() {
    QTest::addColumn<bool>("auto_continue");
    QTest::newRow("auto") << true;
    QTest::newRow("manual") << false;
  }
  void the_countdown_acknowledges_at_zero_unless_manual() {
    // Time is counted from the opening of the sheet: after 1.2 seconds the button shows 4, and
    // after 1.2 + 4 = 5.2 seconds the count is past zero. In manual mode the button carries no
    // number and nothing is sent.
    QFETCH(bool, auto_continue);
    Rig r;
    r.host.joined = true;
    r.host.settings["auto_continue"] = auto_continue;
    r.host.state = state_in("round_end");
    r.flow->advance(MatchStateView(r.host.state));
    r.settle();
    RoundEndPanel* panel = r.flow->round_end()->panel();
    r.ui.frame(1200);
    // tick() is called by hand, as the frame alone is not relied on to update the count.
    r.flow->round_end()->tick();
    QCOMPARE(panel->continue_text(), auto_continue ? QString("Continue · 4") : QString("Continue"));
    r.ui.frame(4000);
    r.flow->round_end()->tick();
    QCOMPARE(r.host.sent_count(RoundEndFlow::ACK_ACTION), auto_continue ? 1 : 0);
  }

  void a_rejoin_replaces_the_round_end_sheet_and_acknowledges_again() {
    Rig r;
    r.host.joined = true;
    r.host.state = state_in("round_end");
    r.flow->advance(MatchStateView(r.host.state));
    r.settle();
    const int first = r.flow->round_end()->panel_id();
    emit r.flow->round_end()->panel()->continue_pressed();
    QCOMPARE(r.host.sent_count(RoundEndFlow::ACK_ACTION), 1);

    // A new serial stands for a new join. The state is the same, but acknowledgements count per
    // join, so the old sheet gives way to one with another id that can send again.
    r.host.serial = 2;
    r.flow->advance(MatchStateView(r.host.state));
    r.settle();
    QVERIFY(r.flow->round_end()->open());
    QVERIFY(r.flow->round_end()->panel_id() != first);
    QCOMPARE(r.layer->current_id(), r.flow->round_end()->panel_id());
    emit r.flow->round_end()->panel()->continue_pressed();
    QCOMPARE(r.host.sent_count(RoundEndFlow::ACK_ACTION), 2);
  }

  void the_sheets_highlight_rows_light_the_board_until_it_closes() {
    Rig r;
    r.host.joined = true;
    // The cells lit by the log are what the board has to return to when the sheet closes.
    r.host.log_lit = QVariantList{QVariantMap{{"lane", 2}, {"column", "C"}}};
    r.host.state = state_in("round_end");
    r.flow->advance(MatchStateView(r.host.state));
    const QVariantList row{QVariantMap{{"lane", 5}, {"column", "A"}}, QVariantMap{{"lane", 6}, {"column", "A"}}};
    // The row's cells replace the log's instead of adding to them.
    emit r.flow->round_end()->panel()->cells_lit(row);
    QCOMPARE(r.host.lit, row);
    r.host.state = state_in("preparation");
    r.flow->advance(MatchStateView(r.host.state));
    QVERIFY(!r.flow->round_end()->open());
    QCOMPARE(r.host.lit, r.host.log_lit);
  }

  void offline_no_sheet_opens_and_nothing_is_sent() {
    // The rig starts without a seat and `joined` is left untouched, so both phases run through the
    // flow with nothing opened or sent.
    Rig r;
    r.host.state = state_in("round_end");
    r.flow->advance(MatchStateView(r.host.state));
    QVERIFY(!r.flow->round_end()->open());
    r.host.state = state_in("reveal");
    r.flow->advance(MatchStateView(r.host.state));
    QCOMPARE(r.board.reveal_begun, 0);
    QVERIFY(r.host.sent.isEmpty());
  }

  // ---- Game over -------------------------------------------------------------------------

  void only_a_defeat_greys_the_board_data() {
    QTest::addColumn<QString>("winner");
    QTest::addColumn<bool>("grey");
    QTest::newRow("defeat") << "red" << true;
    QTest::newRow("victory") << "blue" << false;
    // An empty winner is a draw. It must not be taken for a defeat just because it differs from
    // the viewer's team.
    QTest::newRow("draw") << "" << false;
  }
  void only_a_defeat_greys_the_board() {
    QFETCH(QString, winner);
    QFETCH(bool, grey);
    Rig r;
    QVariantMap over = state_in("game_over", 0, {entry("win", winner.isEmpty() ? "Nobody wins" : "A win", winner)});
    over["winner"] = winner;
    r.host.state = over;
    r.flow->advance(MatchStateView(over));
    r.settle();
    QVERIFY(r.flow->game_over()->open());
    QCOMPARE(r.grey->isVisible(), grey);
    // The host gives two areas, and the grey spans both from the highest top to the lowest bottom.
    if (grey) {
      // From the higher top edge of the board frame and the bottom row to the lower bottom edge.
      QCOMPARE(r.grey->global_rect(), QRectF(0, 80, 1000, 720));
      QVERIFY(!r.grey->picture().isNull());
      const int grabs = r.grey->grab_count();
      r.flow->game_over()->place_grey();
      QCOMPARE(r.grey->grab_count(), grabs);      // unchanged area, no new grab
      // The bottom row now ends at 500 + 150 = 650. With the top still at 80 the grey is 650 - 80
      // = 570 high, and the changed area needs one new grab.
      r.host.bottom = QRectF(0, 500, 1000, 150);  // the window was resized
      r.flow->game_over()->place_grey();
      QCOMPARE(r.grey->global_rect(), QRectF(0, 80, 1000, 570));
      QCOMPARE(r.grey->grab_count(), grabs + 1);
    }
    r.host.state = state_in("preparation");
    r.flow->advance(MatchStateView(r.host.state));
    QVERIFY(!r.grey->isVisible());
    QVERIFY(!r.flow->game_over()->open());
  }

  void the_grey_shows_what_lies_behind_it_in_grey() {
    Rig r;
    auto* red = new ColorRect(QColor(220, 30, 30));
    r.ui.root()->add_child(red);
    // The rig has already added the grey and the layer, so the red is moved to the front of the
    // child list to lie behind them.
    r.ui.root()->move_child(red, 0);
    red->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    QVariantMap over = state_in("game_over", 0, {entry("win", "Red wins", "red")});
    over["winner"] = "red";
    r.flow->advance(MatchStateView(over));
    r.settle();
    const QImage picture = r.grey->picture().toImage();
    QVERIFY(!picture.isNull());
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // The game-over sheet above the grey is not in the grab; the red below is, turned mostly grey.
    QVERIFY2(std::abs(middle.red() - middle.green()) < 120, qPrintable(middle.name()));
    // The source has red 220 and green 30, a gap of 190. A gap below 120 shows that most of the
    // colour is gone; a gap above zero shows that the picture still comes from the red and is not
    // blank.
    QVERIFY(middle.red() > middle.green());
  }

  void the_ruins_fixture_shows_game_over_with_both_buttons_off() {
    Screen s(LocalGameState::RUINS_FIXTURE);
    GameOverFlow* over = s.main->phases()->flow()->game_over();
    QVERIFY(over->open());
    QCOMPARE(s.main->notifications()->current_id(), over->panel_id());
    QCOMPARE(over->panel()->outcome_shown(), QString("defeat"));
    // The condition reads as a double negative: it holds exactly when the button is disabled.
    QVERIFY(!over->panel()->rematch_button()->is_disabled() == false);
    QVERIFY(!over->panel()->back_button()->is_disabled() == false);
    QVERIFY(s.main->board_grey()->isVisible());
    // Presses while offline send nothing.
    over->press_rematch();
    over->press_back();
    // The two counts are added, so one check covers both presses.
    QCOMPARE(over->rematch_sent_count + over->leave_sent_count, 0);
    // A refresh rebinds the open sheet; it does not push another.
    const int id = over->panel_id();
    s.main->refresh();
    QCOMPARE(over->panel_id(), id);
  }

  // ---- Overlays --------------------------------------------------------------------------

  void the_discard_pile_takes_a_ribbons_place_but_not_a_sheets() {
    Rig r;
    r.host.state = state_in("battle");
    // The ribbon is pushed straight into the layer, as no phase change is needed to have one
    // showing.
    r.layer->push_ribbon("Your turn", {.tag = "turn"});
    r.settle();
    r.flow->overlays()->open_discard();
    r.settle();
    QVERIFY(r.flow->overlays()->discard_open());
    QCOMPARE(r.layer->current_kind(), QString("panel"));
    r.flow->overlays()->close_discard();
    r.settle();

    // The round-end sheet opens only for a joined player, so the seat is taken before the second
    // half.
    r.host.joined = true;
    r.host.state = state_in("round_end");
    r.flow->advance(MatchStateView(r.host.state));
    r.settle();
    r.flow->overlays()->open_discard();
    // With a sheet in front the request is refused outright: the pile is not queued behind it.
    QVERIFY(!r.flow->overlays()->discard_open());
    QCOMPARE(r.layer->current_id(), r.flow->round_end()->panel_id());
  }

  // The match's skip-tutorial confirm has its own node and copy; and the menu
  // counts as shown (a click beside its sheet closes it) while it is the
  // layer's item in front.
  void the_skip_confirm_is_the_matchs_copy_and_shows_once_in_front() {
    Rig r;
    r.host.state = state_in("battle");
    MatchOverlays* o = r.flow->overlays();
    o->open_skip_confirm();
    r.settle();
    QVERIFY(o->skip_confirm_open());
    // The confirms share one panel class, so the object name and the texts have to tell which of
    // them is open.
    auto* ask = qobject_cast<ResignPanel*>(r.layer->parchment()->content());
    QVERIFY(ask);
    QCOMPARE(ask->objectName(), QString("SkipConfirm"));
    QCOMPARE(ask->title_text(), QString("Skip the tutorial?"));
    // simplified() folds line breaks and runs of spaces, so the check does not depend on how the
    // text is laid out.
    QCOMPARE(ask->body_shown().simplified(),
             QString("Keep playing this match against Rodazo Zav without the coach, or leave the game."));
    QCOMPARE(ask->resign_button()->objectName(), QString("Leave"));
    o->close_skip_confirm();
    r.settle();
    QVERIFY(!o->confirm_open());

    QVERIFY(o->open_menu());
    r.settle();
    QVERIFY(o->menu_open());
    QVERIFY(o->menu_shown());
    QVERIFY(!o->cards_table_shown());
    o->close_menu();
    r.settle();
    QVERIFY(!o->menu_shown());
  }

  void the_menu_stays_shut_while_something_blocks_it_data() {
    QTest::addColumn<QString>("blocker");
    QTest::newRow("the reveal plays") << "reveal";
    QTest::newRow("a confirm is open") << "confirm";
    QTest::newRow("the discard pile is open") << "discard";
  }
  void the_menu_stays_shut_while_something_blocks_it() {
    QFETCH(QString, blocker);
    Rig r;
    r.host.joined = true;
    r.host.resign_ok = true;
    if (blocker == "reveal") {
      // The reveal blocks the menu only while its scene plays, and that takes a preparation seen
      // earlier in the same join.
      r.flow->advance(MatchStateView(state_in("preparation")));
      r.host.state = state_in("reveal");
      r.flow->advance(MatchStateView(r.host.state));
      QVERIFY(r.flow->reveal()->playing());
    } else {
      r.host.state = state_in("battle");
      if (blocker == "confirm") r.flow->overlays()->open_resign_confirm();
      if (blocker == "discard") r.flow->overlays()->open_discard();
    }
    r.settle();
    // A refused menu is reported by the return value and is not opened later.
    QVERIFY(!r.flow->overlays()->open_menu());
    QVERIFY(!r.flow->overlays()->menu_open());
  }

  void quitting_resigns_only_when_resigning_is_allowed_data() {
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("acked");
    QTest::newRow("no match to resign") << false << false;
    QTest::newRow("live, acknowledged") << true << true;
    QTest::newRow("live, never acknowledged") << true << false;
  }
  void quitting_resigns_only_when_resigning_is_allowed() {
    QFETCH(bool, live);
    QFETCH(bool, acked);
    Rig r;
    r.host.joined = live;
    r.host.resign_ok = live;
    // Without a match the phase is "waiting" and resigning is not allowed, which leaves the
    // confirm with nothing to explain: its body is empty and its keep button says "Cancel".
    r.host.state = state_in(live ? "battle" : "waiting");
    int quits = 0;
    // The hook takes the place of ending the program, so the test process survives and can count
    // the quits.
    r.flow->overlays()->quit_hook = [&] { ++quits; };
    r.flow->overlays()->open_quit_confirm();
    r.settle();
    auto* ask = shown<ResignPanel>(r.layer);
    QVERIFY(ask);
    QCOMPARE(ask->objectName(), QString("QuitConfirm"));
    QCOMPARE(ask->body_shown().isEmpty(), !live);
    QVERIFY(shown<Label>(ask->keep_button()));
    QCOMPARE(shown<Label>(ask->keep_button())->text(), live ? QString("Keep playing") : QString("Cancel"));
    // Without a match this quits at once. In a live one it sends the resignation first and quits
    // only when that is acknowledged or two seconds have passed.
    emit ask->resign_pressed();
    QCOMPARE(r.host.sent_count("resign"), live ? 1 : 0);
    QCOMPARE(quits, live ? 0 : 1);
    if (live) {
      if (acked) {
        r.flow->overlays()->on_action_acked("resign", false);
      } else {
        // Up to 1999 ms the quit still waits for the server; the next millisecond completes the
        // two seconds and goes ahead without an answer.
        r.ui.frame(1999);
        QCOMPARE(quits, 0);
        r.ui.frame(1);
      }
      QCOMPARE(quits, 1);
    }
    // Longer than the two-second wait, so in the acknowledged row a timeout left running would
    // show up here as a second quit.
    r.ui.frame(2500);
    QCOMPARE(quits, 1);                         // a quit finishes once
    QVERIFY(!r.flow->overlays()->open_menu());  // and nothing opens after it
  }

  void resigning_without_a_seat_only_says_so() {
    Rig r;
    r.flow->overlays()->resign();
    QCOMPARE(r.host.status, MatchOverlays::RESIGN_NEEDS_LIVE);
    QVERIFY(r.host.sent.isEmpty());
  }

  void one_rematch_request_at_a_time_and_none_once_asked() {
    TestViewport ui({1000, 800});
    GatedHost host;
    auto* layer = new Notifications();
    ui.root()->add_child(layer);
    layer->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    host.notifications = layer;
    host.joined = true;
    // The game-over flow is driven directly, without a PhaseFlow around it, so the requests
    // counted are those of this sheet alone.
    GameOverFlow over(&host);
    QVariantMap state = state_in("game_over", 0, {entry("win", "Red wins", "red")});
    state["winner"] = "red";
    over.show(MatchStateView(state));
    layer->flush();
    ui.frame();
    QVERIFY(over.open());
    // The request stays suspended at the gate, which keeps the flow busy and makes the second
    // press do nothing.
    over.press_rematch();
    over.press_rematch();  // in flight: nothing more
    QCOMPARE(host.rematches, 1);
    QVERIFY(over.busy());
    QVERIFY(over.panel()->rematch_button()->is_disabled());
    emit host.gate.open();
    // Lets the resumed request run to its end before the busy flag is read.
    QCoreApplication::processEvents();
    QVERIFY(!over.busy());
    // The flow is no longer busy, so what stops the next press is the player's own id in the
    // "requested" list, read by sync_rematch().
    host.rematch = {{"requested", QVariantList{host.me}}};
    over.sync_rematch();
    over.press_rematch();  // already asked
    QCOMPARE(host.rematches, 1);
    QCOMPARE(over.rematch_sent_count, 1);

    // Main menu without the shell listening: the sheet closes, the grey goes, the screen goes offline.
    BoardGrey grey;
    over.set_grey(&grey);
    over.set_grey_shown(true);
    // Leaving waits at the gate as well; the sheet, the grey and the switch to offline are checked
    // once it has been opened again.
    over.press_back();
    emit host.gate.open();
    QCoreApplication::processEvents();
    QCOMPARE(host.leaves, 1);
    QCOMPARE(host.offline, 1);
    QCOMPARE(host.refreshes, 1);
    QVERIFY(!over.open());
    QVERIFY(!grey.isVisible());
  }

  void the_rematch_preview_shows_the_other_players_answer() {
    Screen s(LocalGameState::RUINS_FIXTURE);
    GameOverFlow* over = s.main->phases()->flow()->game_over();
    QVERIFY(over->panel()->rematch_button()->is_disabled());
    const PlayerProfileView rook(QVariantMap{{"username", "Rook"}});
    // The first argument is the viewer's own id. The list names "p-rook", which differs from it,
    // so the request counts as the other player's and the button becomes usable.
    s.main->phases()->preview_rematch("p-me", rook, RematchView(QVariantMap{{"requested", QVariantList{"p-rook"}}}));
    QVERIFY(!over->panel()->rematch_button()->is_disabled());
    QCOMPARE(over->panel()->note_text(), QString("Rook wants a rematch"));
    // The record replaces the one before it instead of adding to it. With the other player gone
    // there is nobody to play again, so the button is off.
    s.main->phases()->preview_rematch("p-me", rook, RematchView(QVariantMap{{"left", QVariantList{"p-rook"}}}));
    QCOMPARE(over->panel()->note_text(), QString("Rook left"));
    QVERIFY(over->panel()->rematch_button()->is_disabled());
  }

  // The sheet reads the rematch lists by the server client's rule: player ids
  // are texts, anything else in a list is no player.
  void the_rematch_sheet_counts_only_text_ids_data() {
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("rematch");
    QTest::newRow("a numbered id asking") << QVariantMap{{"requested", QVariantList{7}}} << "" << true;
    // Had this id counted, the sheet would say that the other player left and turn the button off,
    // as it does for a text id.
    QTest::newRow("a numbered id leaving") << QVariantMap{{"left", QVariantList{7.0}}} << "" << true;
    QTest::newRow("a null id") << QVariantMap{{"requested", QVariantList{QVariant()}}} << "" << true;
    QTest::newRow("lists of the wrong kind") << QVariantMap{{"requested", "p-rook"}, {"left", 3}} << "" << true;
    QTest::newRow("a text id beside a number")
        << QVariantMap{{"requested", QVariantList{7, "p-rook"}}} << "Rook wants a rematch" << true;
    // The viewer's id in this test is the text "12". A comparison that turned the number 12 into
    // text would match it and leave the viewer waiting for an answer to a request never made.
    QTest::newRow("my own numbered id does not make me wait")
        << QVariantMap{{"requested", QVariantList{12}}} << "" << true;
  }
  void the_rematch_sheet_counts_only_text_ids() {
    QFETCH(QVariantMap, record);
    QFETCH(QString, note);
    QFETCH(bool, rematch);
    Screen s(LocalGameState::RUINS_FIXTURE);
    GameOverFlow* over = s.main->phases()->flow()->game_over();
    s.main->phases()->preview_rematch("12", PlayerProfileView(QVariantMap{{"username", "Rook"}}), RematchView(record));
    QCOMPARE(over->panel()->note_text(), note);
    // Checks the label that is drawn as well as the panel's own report of its text, so the two
    // cannot drift apart.
    QCOMPARE(over->panel()->find_as<Label>("Answer/Note")->text(), note);
    QCOMPARE(over->panel()->rematch_text(), QString("Rematch"));
    QCOMPARE(!over->panel()->rematch_button()->is_disabled(), rematch);
  }

  void entering_game_over_closes_the_open_overlays() {
    Rig r;
    r.host.state = state_in("battle");
    QVERIFY(r.flow->overlays()->open_menu());
    QVERIFY(r.flow->overlays()->menu_open());
    QVariantMap over = state_in("game_over", 0, {entry("win", "Red wins", "red")});
    over["winner"] = "red";
    r.host.state = over;
    // The menu is closed within this call, before the layer is flushed; the sheet itself comes to
    // the front only after settle().
    r.flow->advance(MatchStateView(over));
    QVERIFY(!r.flow->overlays()->menu_open());
    r.settle();
    QCOMPARE(r.layer->current_id(), r.flow->game_over()->panel_id());
  }
};

// Gate and TestPhaseFlow declare Q_OBJECT in a source file, so their generated moc code has to be
// included after both classes.
QTEST_MAIN(TestPhaseFlow)
#include "test_phase_flow.moc"
