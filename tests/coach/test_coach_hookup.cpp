// The match screen's side of the coach, on the real screen: when the coach
// may show itself and beside what, the keys it takes while shown, the reveal
// it holds, the card a lesson names, the click-only lesson, the cards
// lesson's hover card, the round end that waits, and the coach's buttons
// (Play on, Let Me Play, Skip tutorial, Leave).
#include <QSignalSpy>
#include <QtTest>

#include "CoachScreen.h"
#include "board/BoardView.h"
#include "coach/TutorialCopy.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/Parchment.h"
#include "match/MatchSettings.h"
#include "match/Selection.h"
#include "match/chrome/StackInspector.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/RevealFlow.h"
#include "match/phase/RoundEndFlow.h"
#include "panels/ContextPanel.h"
#include "panels/HoverCard.h"
#include "support/MainTestAccess.h"
#include "support/MemorySettings.h"

namespace {

using T = TutorialCopy;
using S = CoachScreen;

const QString BLUE = QStringLiteral("blue");
const QString RED = QStringLiteral("red");

// The result is the action_data half of an expected attack: attack_data("blue-11", "red-10") gives
// attacker_id blue-11 and target_id red-10. The ids must be cards of the fixture the lesson is
// laid over.
QVariantMap attack_data(const QString& attacker, const QString& target) {
  return {{QStringLiteral("attacker_id"), attacker}, {QStringLiteral("target_id"), target}};
}

// The lane goes in as a number and the column as a letter, so move_data("blue-11", 5, "A") asks
// for blue-11 on cell 5A.
QVariantMap move_data(const QString& card, int lane, const QString& column) {
  return {{QStringLiteral("card_id"), card},
          {QStringLiteral("target_lane"), lane},
          {QStringLiteral("target_column"), column}};
}

// The packaged battle (blue to act, blue-11 on 4A able to hit red-10 on 5A)
// at the chapter-1 move lesson: the coach shows step 14 on its own.
QVariantMap move_lesson(qint64 version = 50, const QString& mover = QStringLiteral("blue-11")) {
  // The tutorial block is laid over the fixture first and the version set last. The tests push
  // states in rising version order, 50 here, then 51 for the attack lesson or 90 for the end of
  // the game, so a new state pushed over this one needs a higher number.
  return S::later(S::tutorial(S::fixture(QStringLiteral("battle")), QStringLiteral("move_knight"), 1,
                              QStringLiteral("move_card"), move_data(mover, 5, QStringLiteral("A"))),
                  version);
}

// Escape until the coach folds: a pending board mode (the named unit's
// selection) is backed out first, one press each.
void fold_with_escape(CoachScreen& s) {
  // With the lesson's unit selected two presses are enough: the first clears the selection, the
  // second folds the coach. The cap of four ends the loop when the coach does not fold, and the
  // check after it then fails.
  for (int i = 0; i < 4 && !s.coach()->collapsed; ++i) {
    // Checked before each press: Escape on a folded coach opens the menu, so an open menu here
    // means an earlier press went to the wrong place.
    QVERIFY(!s.main->phases()->flow()->overlays()->menu_open());
    s.ui.press(Qt::Key_Escape);
    s.ui.frame();
  }
  QVERIFY(s.coach()->collapsed);
}

// The turn and the attacker are set apart from each other, so a test can hold the same lesson on
// red's turn or have it name a red card. The target stays red-10 in each case.
QVariantMap attack_lesson(qint64 version = 51, const QString& turn = QStringLiteral("blue"),
                          const QString& attacker = QStringLiteral("blue-11")) {
  QVariantMap state = S::tutorial(S::fixture(QStringLiteral("battle")), QStringLiteral("attack_militia"), 1,
                                  QStringLiteral("attack"), attack_data(attacker, QStringLiteral("red-10")));
  // The turn is a top-level key of the state, outside the tutorial block, and replaces the one the
  // fixture carries.
  state.insert(QStringLiteral("current_turn"), turn);
  return S::later(state, version);
}

// The coach opens this state on step 17, and two presses of Next lead through 18 to 19, the step
// where the round itself is continued. No action data goes with the expected action.
QVariantMap round_end_lesson(qint64 version = 60) {
  return S::later(S::tutorial(S::fixture(QStringLiteral("round_end")), QStringLiteral("continue_1"), 1,
                              QStringLiteral("end_round_complete")),
                  version);
}

// The move lesson's tutorial block stays in the state, so a coach that hides here does so because
// of the phase and not because it has no lesson to show.
QVariantMap game_over(qint64 version) {
  QVariantMap state = move_lesson(version);
  state.insert(QStringLiteral("phase"), QStringLiteral("game_over"));
  state.insert(QStringLiteral("winner"), BLUE);
  return state;
}

// No action is expected any more. The coach lands on its last step, whose footer carries the
// PlayOn and Leave buttons.
QVariantMap done_lesson(qint64 version = 70) {
  return S::later(S::tutorial(S::fixture(QStringLiteral("battle")), QStringLiteral("done"), 3), version);
}

// The path is relative to the match screen. A node that does not exist reads as not visible, the
// same as a hidden one.
bool visible_node(const Main* main, const QString& path) {
  auto* node = main->find_as<Control>(path);
  return node && node->isVisible();
}

// What a player sees of the coach: its panel.
bool panel_seen(const CoachScreen& s) { return visible_node(s.main, QStringLiteral("Coach/Panel")); }

// The result can be null when the footer has no such button, so callers test the pointer before
// they ask whether it is visible or click it.
Button* footer_button(const CoachScreen& s, const QString& name) {
  return s.main->find_as<Button>(QStringLiteral("Coach/Panel/Inner/Column/Footer/") + name);
}

// The texts of the labels drawn on a control.
QStringList label_texts(const QGraphicsItem* item) {
  // The walk is depth first and a label's own text comes before the texts below it. The control
  // passed in is not looked at itself, only what hangs under it.
  QStringList out;
  for (const QGraphicsItem* child : item->childItems()) {
    // A child that is no QGraphicsObject gives null here, and the cast passes null through. Such a
    // child adds no text, but its own children are still searched by the call below.
    if (auto* label = qobject_cast<const Label*>(child->toGraphicsObject()); label && label->isVisible())
      out << label->text();
    out << label_texts(child);
  }
  return out;
}

// A name the map lacks reads as 0: the empty value turns into an empty map, whose missing index
// converts to 0.
int index_of(const Main* main, const QString& name) {
  return MainTestAccess::overlay_order(*main).value(name).toMap().value(QStringLiteral("index")).toInt();
}

// Read the same way as the index, so 0 stands for the ordinary layer as well as for an unknown
// name.
int z_of(const Main* main, const QString& name) {
  return MainTestAccess::overlay_order(*main).value(name).toMap().value(QStringLiteral("z")).toInt();
}

// Lets the round-end sheet finish unrolling.
void unroll(CoachScreen& s) {
  // The queue is flushed before the loop so that a sheet just pushed has begun its entrance;
  // otherwise the loop could find nothing playing and end at once.
  Notifications* layer = s.main->notifications();
  layer->flush();
  // The 500 frames are a ceiling, not a wait: the loop stops with the entrance. The two frames
  // that follow let the coach react to the sheet having settled before a caller reads it.
  for (int i = 0; i < 500 && layer->entrance_playing(); ++i) s.ui.frame();
  s.ui.frames(2);
}

}  // namespace

// Each test builds a CoachScreen on one server state, then drives it with keys, clicks and newer
// states, and reads the result from the coach, from the node tree and from the count of messages
// sent through s.live. The settings store is the one thing the tests share.
class TestCoachHookup : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  // Runs once, ahead of all tests. The presses of M, A, Escape and the arrows go through the
  // bindings applied here.
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();  // the default bindings into the input map
  }
  void cleanupTestCase() { delete _store; }
  // Runs before each test and before each data row, so a row that leaves the tutorial marked as
  // skipped or done does not colour the next one. Key bindings are not reset here; a test that
  // changes one has to put it back itself.
  void init() {
    _store->set_value(Coach::TUTORIAL_KEY, Coach::TUTORIAL_NEW);
    _store->set_value(Coach::CHAPTERS_KEY, QString());
  }

  // ---- When the coach may show itself --------------------------------------------------------

  void the_coach_stands_aside_for_what_covers_the_screen_data() {
    // The expected value is shared by three checks at the end of the test. A toast is the one
    // notice among these rows that leaves the coach on screen.
    QTest::addColumn<QString>("cover");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nothing in the way") << "none" << true;
    QTest::newRow("a toast says something") << "toast" << true;
    QTest::newRow("a ribbon showing") << "ribbon" << false;
    QTest::newRow("a ribbon waiting behind a panel that went") << "ribbon waiting" << false;
    QTest::newRow("a panel other than the round end") << "discard" << false;
    QTest::newRow("the connection banner blocks") << "banner" << false;
    QTest::newRow("the game is over") << "game over" << false;
  }
  void the_coach_stands_aside_for_what_covers_the_screen() {
    QFETCH(QString, cover);
    CoachScreen s(move_lesson());
    QCOMPARE(s.coach()->current_step(), 14);
    // The coach has to be showing before the cover arrives; without this a row that expects it
    // hidden would prove nothing about the cover.
    QVERIFY(s.coach()->shown());
    Notifications* layer = s.main->notifications();
    if (cover == "toast") {
      layer->push_toast(QStringLiteral("Not now"));
    } else if (cover == "ribbon") {
      layer->push_ribbon(QStringLiteral("Your turn"));
    } else if (cover == "ribbon waiting") {
      // The menu shows; a ribbon waits behind it.
      QVERIFY(s.main->phases()->flow()->overlays()->open_menu());
      // The order matters: with the menu already open the ribbon has to queue behind it. Pushed
      // first, the ribbon would show at once and the row would repeat the plain ribbon case.
      layer->push_ribbon(QStringLiteral("Your turn"));
      layer->flush();
      QVERIFY(layer->waiting_kinds().contains(QStringLiteral("ribbon")));
      // With the menu gone the coach must not flash up before the waiting ribbon takes its turn.
      // The check of current_kind below confirms that the ribbon, not the menu, is what stands in
      // the way by then.
      s.main->phases()->flow()->overlays()->close_menu();
    } else if (cover == "discard") {
      s.main->phases()->flow()->overlays()->open_discard();
    } else if (cover == "banner") {
      s.live.lose_seat();
    } else if (cover == "game over") {
      // Version 90 is well above the 50 the screen was built on, so the state counts as the newer
      // one.
      s.push(game_over(90));
    }
    layer->flush();
    s.ui.frames(2);
    if (cover == "ribbon waiting") QCOMPARE(layer->current_kind(), QStringLiteral("ribbon"));
    // Three views have to agree: the coach's own state, the hookup's verdict, and what is really
    // visible in the node tree.
    QTEST(s.coach()->shown(), "shown");
    QTEST(s.hookup()->allowed(), "shown");
    QTEST(panel_seen(s), "shown");
  }

  // A ribbon hides the coach while it shows and while one waits behind it;
  // once both have gone the coach is back.
  void the_coach_comes_back_when_the_ribbons_have_gone() {
    CoachScreen s(move_lesson());
    Notifications* layer = s.main->notifications();
    // Both ribbons are pushed before the flush, so the first is showing and the second is waiting
    // when the coach is first checked. Ribbons come up in the order they were pushed, which the
    // ids confirm.
    const int first = layer->push_ribbon(QStringLiteral("Battle"));
    const int second = layer->push_ribbon(QStringLiteral("Your turn"));
    layer->flush();
    s.ui.frame();
    QCOMPARE(layer->current_id(), first);
    QVERIFY(!s.coach()->shown());
    layer->dismiss(first);
    layer->flush();
    s.ui.frame();
    QCOMPARE(layer->current_id(), second);
    // This is the gap between two ribbons: the first has gone, yet the coach must stay hidden
    // because the second has taken its place.
    QVERIFY(!s.coach()->shown());
    layer->dismiss(second);
    layer->flush();
    s.ui.frame();
    QVERIFY(s.coach()->shown());
    QVERIFY(panel_seen(s));
  }

  // The round-end sheet: hidden while it unrolls, then beside it and drawn
  // above the notification layer; when it closes, back below the popover.
  void the_coach_stands_beside_the_round_end_sheet() {
    CoachScreen s(attack_lesson());
    // The coach's ordinary place is directly under the stack inspector. It is recorded here,
    // before the sheet opens, and checked again after the sheet has closed.
    QCOMPARE(index_of(s.main, "Coach"), index_of(s.main, "StackInspector") - 1);
    s.push(round_end_lesson());
    QVERIFY(s.main->phases()->flow()->round_end()->open());
    // No frames have run since the push, so the sheet is still unrolling. Its final rectangle is
    // not settled yet, and the coach has to keep out of sight until unroll has finished.
    QVERIFY(s.main->notifications()->entrance_playing());
    QVERIFY(!s.coach()->shown());
    unroll(s);
    QVERIFY(!s.main->notifications()->entrance_playing());
    QVERIFY(s.coach()->shown());
    QCOMPARE(s.coach()->current_step(), 17);
    const QRectF sheet = s.main->notifications()->parchment()->stack_rect();
    QVERIFY(!sheet.isEmpty());
    // The sheet's rectangle is in scene coordinates while beside() is in the coach's own, hence
    // the mapping. mapFromScene returns a polygon, and its bounding rectangle is what can be
    // compared.
    QCOMPARE(s.hookup()->beside(), s.coach()->mapFromScene(sheet).boundingRect());
    QVERIFY(s.coach()->beside());
    // Drawn above the notification layer (the sheet's scrim), below the
    // layers of other screens.
    QCOMPARE(z_of(s.main, "Coach"), Main::BESIDE_Z);
    // Being above the sheet takes both values: the raised z and a place after the notification
    // layer in the order.
    QVERIFY(index_of(s.main, "Coach") > index_of(s.main, "Notifications"));
    QVERIFY(Main::BESIDE_Z < Main::SETTINGS_Z);
    // The panel stands left of the sheet, in full view.
    auto* panel = s.main->find_as<Control>(QStringLiteral("Coach/Panel"));
    QVERIFY(panel && panel->isVisible());
    QVERIFY(panel->global_rect().right() <= sheet.left());

    // The next round: the sheet goes and the coach returns below the popover.
    QVariantMap next =
        S::later(S::tutorial(S::fixture(QStringLiteral("preparation")), QStringLiteral("round2_place_archer"), 2,
                             QStringLiteral("place_card"), {{"card_type", "archer"}, {"lane", 4}, {"column", "A"}}),
                 61);
    s.push(next);
    QVERIFY(!s.main->phases()->flow()->round_end()->open());
    // The raised place must be undone in full. A coach that kept its z or its index after the
    // sheet closed would cover the popover in the next round.
    QCOMPARE(z_of(s.main, "Coach"), 0);
    QCOMPARE(index_of(s.main, "Coach"), index_of(s.main, "StackInspector") - 1);
    QVERIFY(!s.coach()->beside());
  }

  // ---- Keys while the coach is shown ----------------------------------------------------------

  void the_coach_takes_its_keys_data() {
    // The columns after the key say what one press must leave behind: the step viewed, whether the
    // coach is folded, whether the menu opened, and how many round acknowledgements were sent.
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("viewed");
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<int>("round_acks");
    // Step 17 stays the viewed one and the menu stays shut: the press is used up by the fold and
    // does not travel on to the menu.
    QTest::newRow("Escape folds the coach") << "round end" << int(Qt::Key_Escape) << 17 << true << false << 0;
    QTest::newRow("Enter presses Next") << "round end" << int(Qt::Key_Return) << 18 << false << false << 0;
    QTest::newRow("keypad Enter presses Next") << "round end" << int(Qt::Key_Enter) << 18 << false << false << 0;
    QTest::newRow("Right presses Next") << "round end" << int(Qt::Key_Right) << 18 << false << false << 0;
    // Step 19 has no Next for Enter to press, so the key goes on to the round: the viewed step
    // stays 19 and one acknowledgement is sent.
    QTest::newRow("Enter on the lesson with no Next continues the round")
        << "round end at 19" << int(Qt::Key_Return) << 19 << false << false << 1;
    QTest::newRow("Left presses Back") << "round end at 19" << int(Qt::Key_Left) << 18 << false << false << 0;
    QTest::newRow("Left on the first lesson does nothing")
        << "first lesson" << int(Qt::Key_Left) << 1 << false << false << 0;
  }
  void the_coach_takes_its_keys() {
    QFETCH(QString, lesson);
    QFETCH(int, key);
    // The screen is built in one of two ways, each from its own first state, so it is held by
    // pointer until the lesson is known.
    std::unique_ptr<CoachScreen> s;
    if (lesson == "first lesson") {
      s = std::make_unique<CoachScreen>(
          S::later(S::tutorial(S::fixture(QStringLiteral("preparation")), QStringLiteral("place_knight"), 1,
                               QStringLiteral("place_card"), {{"card_type", "knight"}, {"lane", 4}, {"column", "B"}}),
                   40));
    } else {
      // The round end arrives as a change from a running battle, not as the first state, and is
      // then unrolled: while the sheet plays its entrance the coach is hidden and would not take
      // the key under test.
      s = std::make_unique<CoachScreen>(attack_lesson());
      s->push(round_end_lesson());
      unroll(*s);
      if (lesson == "round end at 19") {
        // Two presses of Enter walk from 17 by way of 18 to 19.
        s->ui.press(Qt::Key_Return);
        s->ui.press(Qt::Key_Return);
        s->ui.frame();
        QCOMPARE(s->coach()->viewed_step(), 19);
      }
    }
    QVERIFY(s->coach()->shown());
    // Counted after the set-up, so the difference taken below belongs to the tested key alone.
    const int acks_before = s->live.sent_count(RoundEndFlow::ACK_ACTION);
    s->ui.press(Qt::Key(key));
    s->ui.frames(2);
    QTEST(s->coach()->viewed_step(), "viewed");
    QTEST(s->coach()->collapsed, "collapsed");
    QTEST(s->main->phases()->flow()->overlays()->menu_open(), "menu");
    QTEST(s->live.sent_count(RoundEndFlow::ACK_ACTION) - acks_before, "round_acks");
    QCOMPARE(panel_seen(*s), !s->coach()->collapsed);
  }

  // Escape folds the coach first; pressed again, it opens the in-match menu.
  void escape_folds_then_opens_the_menu() {
    CoachScreen s(move_lesson());
    QVERIFY(s.coach()->shown());
    // The lesson's unit is selected: the first press lets it go.
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("blue-11"));
    s.ui.press(Qt::Key_Escape);
    s.ui.frame();
    QVERIFY(s.main->selection()->selected_card_id().isEmpty());
    QVERIFY(s.coach()->shown());
    s.ui.press(Qt::Key_Escape);
    s.ui.frame();
    QVERIFY(!s.coach()->shown());
    // Folded, the coach leaves its tab on screen in place of the panel. That sets it apart from a
    // dismissed coach, which shows neither.
    QVERIFY(visible_node(s.main, QStringLiteral("Coach/TabBox/Tab")));
    QVERIFY(!s.main->phases()->flow()->overlays()->menu_open());
    s.ui.press(Qt::Key_Escape);
    s.ui.frame();
    QVERIFY(s.main->phases()->flow()->overlays()->menu_open());
  }

  // Left and Right belong to the coach while it is shown, even when Back or
  // Next cannot act: bound to unit stepping, they step nothing. Folded, the
  // same key steps to the next unit.
  void the_arrows_are_the_coachs_while_it_shows_data() {
    QTest::addColumn<bool>("folded");
    QTest::newRow("shown") << false;
    QTest::newRow("folded") << true;
  }
  void the_arrows_are_the_coachs_while_it_shows() {
    QFETCH(bool, folded);
    QVERIFY(_store->set_slot(QStringLiteral("ui_next_unit"), 1, QVariantMap{{QStringLiteral("key"), "Right"}}));
    CoachScreen s(move_lesson());
    // Step 14 waits for the move to be made, so Next cannot act here. The key still has to be
    // swallowed while the coach shows, and this is the case that tells swallowing from pressing
    // Next.
    QVERIFY(!s.coach()->can_press_next());
    if (folded) QVERIFY(s.coach()->collapse());
    const QString before = s.main->selection()->selected_card_id();
    s.ui.press(Qt::Key_Right);
    s.ui.frame();
    // One line covers both rows: the selection changes when the coach is folded and stays the same
    // when it is shown.
    QCOMPARE(s.main->selection()->selected_card_id() != before, folded);
    QCOMPARE(s.coach()->viewed_step(), 14);
    // An empty map clears the slot again. The store is shared and init() does not touch bindings,
    // so a slot left set would make Right step units in later tests too.
    _store->set_slot(QStringLiteral("ui_next_unit"), 1, QVariantMap());
  }

  // ---- The reveal --------------------------------------------------------------------------

  void the_reveal_lesson_holds_the_acknowledgement_data() {
    // The first two columns are the server's step before and after Ready. The last says whether
    // the acknowledgement has to wait for the player to press Next.
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<bool>("held");
    QTest::newRow("the first reveal lesson") << "ready"
                                             << "reveal" << 1 << false << true;
    QTest::newRow("the second reveal lesson") << "round2_ready"
                                              << "round2_reveal" << 2 << false << true;
    QTest::newRow("a later reveal the coach does not teach") << "round3_ready"
                                                             << "round3_reveal" << 3 << false << false;
    QTest::newRow("the coach dismissed") << "ready"
                                         << "reveal" << 1 << true << false;
  }
  void the_reveal_lesson_holds_the_acknowledgement() {
    QFETCH(QString, ready);
    QFETCH(QString, key);
    QFETCH(int, chapter);
    QFETCH(bool, dismissed);
    QFETCH(bool, held);
    // Ready pressed: the server's next step is the reveal.
    CoachScreen s(S::later(
        S::tutorial(S::fixture(QStringLiteral("preparation")), ready, chapter, QStringLiteral("team_ready")), 40));
    // With this override nothing but the lesson delays the acknowledgement: in a row that is not
    // held it has already gone out when the count is read straight after the push.
    s.main->setting_overrides = MatchSettings(QVariantMap{{MatchSettings::SKIP_REVEAL, true}});
    // Dismissed ahead of the push, so the reveal state arrives when no coach is running that could
    // hold it.
    if (dismissed) s.coach()->dismiss();
    s.push(S::later(
        S::tutorial(S::fixture(QStringLiteral("reveal")), key, chapter, QStringLiteral("reveal_phase_complete")), 80));
    QCOMPARE(s.live.sent_count(QStringLiteral("reveal_phase_complete")), held ? 0 : 1);
    if (!held) return;
    QVERIFY(s.coach()->shown());
    QVERIFY(T::REVEAL_STEPS.contains(s.coach()->current_step()));
    Button* next = footer_button(s, QStringLiteral("Next"));
    QVERIFY(next && next->isVisible());
    // Next is what releases the held acknowledgement. The count goes from 0 to 1, and the step
    // does not change because no newer state has come from the server.
    QVERIFY(s.ui.click(next));
    s.ui.frame();
    QCOMPARE(s.live.sent_count(QStringLiteral("reveal_phase_complete")), 1);
    // The lesson stays until the server moves on.
    QVERIFY(T::REVEAL_STEPS.contains(s.coach()->current_step()));
  }

  // While the reveal scene plays the coach keeps out of its way.
  void the_coach_hides_while_the_reveal_plays() {
    CoachScreen s(S::later(S::tutorial(S::fixture(QStringLiteral("preparation")), QStringLiteral("ready"), 1,
                                       QStringLiteral("team_ready")),
                           40));
    QVERIFY(s.coach()->shown());
    s.push(S::later(S::tutorial(S::fixture(QStringLiteral("reveal")), QStringLiteral("reveal"), 1,
                                QStringLiteral("reveal_phase_complete")),
                    41));
    RevealFlow* reveal = s.main->phases()->flow()->reveal();
    // Asked straight after the push, while a scene could just have begun. Without a scene there is
    // no playing time in which the coach could be seen to hide, so the test skips.
    if (!reveal->playing()) QSKIP("the fixture's reveal has no scene to play");
    QVERIFY(!s.coach()->shown());
    QVERIFY(!panel_seen(s));
    // The cap of 2000 frames keeps a scene that never ends from hanging the run; the check after
    // the loop turns it into a failure.
    for (int i = 0; i < 2000 && reveal->playing(); ++i) s.ui.frame();
    QVERIFY(!reveal->playing());
    s.ui.frame();
    QVERIFY(s.coach()->shown());
    // The end of the scene by itself acknowledges nothing: this lesson holds the reveal until its
    // Next is pressed.
    QCOMPARE(s.live.sent_count(QStringLiteral("reveal_phase_complete")), 0);
  }

  // ---- The card a lesson names ---------------------------------------------------------------

  void a_named_card_is_picked_on_the_viewers_turn_data() {
    // The named card is the one in the second lesson. It is picked when it is the viewer's turn
    // and the card is the viewer's own; rows three and four each break one of the two conditions.
    QTest::addColumn<QString>("turn");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("armed");
    QTest::addColumn<bool>("picked");
    QTest::newRow("the viewer's turn, a move armed") << "blue"
                                                     << "blue-11"
                                                     << "move" << true;
    QTest::newRow("the viewer's turn, an attack armed") << "blue"
                                                        << "blue-11"
                                                        << "attack" << true;
    QTest::newRow("the other side's turn") << "red"
                                           << "blue-11"
                                           << "move" << false;
    QTest::newRow("a card of the other side") << "blue"
                                              << "red-10"
                                              << "move" << false;
  }
  void a_named_card_is_picked_on_the_viewers_turn() {
    QFETCH(QString, turn);
    QFETCH(QString, named);
    QFETCH(QString, armed);
    QFETCH(bool, picked);
    // The lesson before names blue-13, which the player then arms.
    QVariantMap first = move_lesson(50, QStringLiteral("blue-13"));
    // Set on the finished state, so the version stays 50 and the attack lesson at 51 is still the
    // newer one.
    first.insert(QStringLiteral("current_turn"), turn);
    CoachScreen s(first);
    Selection* pick = s.main->selection();
    // The player picks blue-13 on 6B and arms a command for it.
    pick->on_card_selected(QStringLiteral("blue-13"), BLUE);
    // On red's turn no command is armed, so the armed column has no effect in that row and the
    // selection alone is carried into the push.
    if (turn == BLUE) {
      if (armed == "move")
        s.ui.press(Qt::Key_M);
      else
        s.ui.press(Qt::Key_A);
      s.ui.frame();
      QCOMPARE(armed == "move" ? !pick->move_card_id().isEmpty() : pick->attacking(), true);
    }
    // In the rows that expect no pick this same selection has to survive the push, so it is noted
    // before the new lesson arrives.
    const QString before = pick->selected_card_id();
    s.push(attack_lesson(51, turn, named));
    // Work that the push put off is run now, ahead of the frame, so the selection is read after
    // the coach has had its chance to pick.
    FrameClock::instance().flush_deferred();
    s.ui.frame();
    QCOMPARE(pick->selected_card_id(), picked ? named : before);
    if (picked) {
      // Picking the named card also drops the command armed for blue-13; left armed, the next
      // click on the board would still belong to the old card.
      QVERIFY(!pick->attacking());
      QVERIFY(pick->move_card_id().isEmpty());
    }
  }

  // Attack mode on the named card is what moves the coach from "arm the
  // attack" to "pick the target".
  void arming_the_named_attack_moves_the_lesson_on() {
    CoachScreen s(attack_lesson());
    // No state is pushed in this test: the step moves forward and back on the attack mode alone.
    // It works because the coach has already selected blue-11, so A acts on the attacker the
    // lesson names.
    QCOMPARE(s.coach()->current_step(), T::ATTACK_MODE_STEP);
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("blue-11"));
    s.ui.press(Qt::Key_A);
    s.ui.frame();
    QVERIFY(s.main->selection()->attacking());
    QCOMPARE(s.coach()->current_step(), T::PICK_TARGET_STEP);
    // Cancelled, it goes back.
    s.ui.press(Qt::Key_A);
    s.ui.frame();
    QCOMPARE(s.coach()->current_step(), T::ATTACK_MODE_STEP);
  }

  // ---- The click-only lesson ---------------------------------------------------------------

  void the_bluff_lesson_takes_clicks_only() {
    QVariantMap state =
        S::tutorial(S::fixture(QStringLiteral("preparation")), QStringLiteral("round2_place_bluff_1"), 2,
                    QStringLiteral("place_card"), {{"card_type", "bluff"}, {"lane", 5}, {"column", "A"}});
    CoachScreen s(S::later(state, 40));
    QCOMPARE(s.coach()->current_step(), T::CLICK_PLACE_STEP);
    QVERIFY(s.coach()->click_only());
    auto* card = s.main->find_as<Control>(Main::HAND + QStringLiteral("/VBox/Cards/Card_bluff"));
    QVERIFY(card && card->isVisible());
    // This is the very cell the lesson asks for, so the drag is turned down for being a drag and
    // not for ending in the wrong place.
    const QRectF cell = s.main->board()->cell_global_rect(5, QStringLiteral("A"));
    QVERIFY(!cell.isEmpty());
    // A refused drag leaves two traces: the toast that explains it, and a place_card count that
    // stays at 0. The same card and cell then go through with two clicks and bring the count to 1.
    s.ui.drag(card->global_rect().center(), cell.center());
    s.main->notifications()->flush();
    s.ui.frame();
    QCOMPARE(s.main->notifications()->current_text(), T::click_only_toast(false));
    QCOMPARE(s.live.sent_count(QStringLiteral("place_card")), 0);
    // The toast leaves the lesson on screen.
    QVERIFY(s.coach()->shown());
    QVERIFY(s.ui.click(card));
    s.ui.frame();
    s.ui.click_at(cell.center());
    s.ui.frame();
    QCOMPARE(s.live.sent_count(QStringLiteral("place_card")), 1);
  }

  // ---- The cards lesson's hover card -----------------------------------------------------------

  void the_cards_lesson_pins_the_knights_hover_card() {
    QVariantMap state =
        S::tutorial(S::fixture(QStringLiteral("preparation")), QStringLiteral("place_knight"), 1,
                    QStringLiteral("place_card"), {{"card_type", "knight"}, {"lane", 4}, {"column", "B"}});
    // The maps are values, so hands and blue are copies. Each has to be written back into the one
    // that holds it, inner map first, or the state would keep its old hand.
    QVariantMap hands = state.value(QStringLiteral("hands")).toMap();
    QVariantMap blue = hands.value(BLUE).toMap();
    // The lesson pins its hover card to the knight in the hand, so the hand must hold one whatever
    // the fixture deals.
    blue.insert(QStringLiteral("knight"), 1);
    hands.insert(BLUE, blue);
    state.insert(QStringLiteral("hands"), hands);
    CoachScreen s(S::later(state, 40));
    auto* stat = s.main->find_as<Control>(T::HOVER_CARD);
    QVERIFY(stat);
    // The walk stops one step short of the cards lesson, so the hover card can be seen hidden just
    // before the press that pins it. It relies on each earlier step having a Next for Enter to
    // press.
    while (s.coach()->viewed_step() < T::CARDS_STEP - 1) {
      s.ui.press(Qt::Key_Return);
      s.ui.frame();
    }
    QVERIFY(!stat->isVisible());
    s.ui.press(Qt::Key_Return);
    s.ui.frames(2);
    QCOMPARE(s.coach()->viewed_step(), T::CARDS_STEP);
    QVERIFY(s.hookup()->hover_pinned());
    QVERIFY(stat->isVisible());
    // Above the hand, over the knight.
    auto* knight = s.main->find_as<Control>(T::HAND + QStringLiteral("/VBox/Cards/Card_knight"));
    QVERIFY(knight);
    const QRectF card = stat->global_rect();
    // One pixel of slack allows for rounding between the two rectangles.
    QVERIFY(card.bottom() <= s.main->context_panel()->global_rect().top() + 1);
    // Pinned at the knight's centre, opening up and to the right of it.
    QVERIFY(qAbs(card.left() - (knight->global_rect().center().x() + HoverCard::CURSOR_GAP.x())) <= 1);
    QVERIFY(card.bottom() <= knight->global_rect().top());
    s.ui.press(Qt::Key_Return);
    s.ui.frames(2);
    // Leaving the lesson has to undo the pin as well as hide the card.
    QCOMPARE(s.coach()->viewed_step(), T::CARDS_STEP + 1);
    QVERIFY(!s.hookup()->hover_pinned());
    QVERIFY(!stat->isVisible());
  }

  // ---- The round end waits ------------------------------------------------------------------

  void the_round_end_waits_while_the_coach_runs_data() {
    QTest::addColumn<bool>("coached");
    QTest::newRow("the coach runs") << true;
    QTest::newRow("the coach was dismissed") << false;
  }
  void the_round_end_waits_while_the_coach_runs() {
    QFETCH(bool, coached);
    CoachScreen s(attack_lesson());
    // Dismissed before the round ends, so the countdown starts with no coach to hold it.
    if (!coached) s.coach()->dismiss();
    s.push(round_end_lesson());
    // The time is turned into frames of 16 ms, with 1.5 seconds to spare beyond the countdown. A
    // countdown of 5000 ms, for example, would give 6500 / 16, cut down to 406 frames.
    s.ui.frames(int((RoundEndFlow::ROUND_END_MS + 1500) / 16));
    // The same stretch of time sends one acknowledgement when the coach is gone and none while it
    // runs.
    QCOMPARE(s.live.sent_count(RoundEndFlow::ACK_ACTION), coached ? 0 : 1);
  }

  // ---- The coach's buttons ------------------------------------------------------------------

  void play_on_ends_the_coaching_data() {
    QTest::addColumn<bool>("seated");
    QTest::newRow("in a live game") << true;
    QTest::newRow("without a live game") << false;
  }
  void play_on_ends_the_coaching() {
    QFETCH(bool, seated);
    // Without a seat the button is still there and can be clicked. What differs is the outcome:
    // nothing is sent, the coach stays on screen, and the status line gives the reason.
    CoachScreen s(done_lesson(), seated);
    QCOMPARE(s.coach()->current_step(), T::LAST_STEP);
    Button* play_on = footer_button(s, QStringLiteral("PlayOn"));
    QVERIFY(play_on && play_on->isVisible());
    QVERIFY(s.ui.click(play_on));
    s.ui.frames(2);
    QCOMPARE(s.live.sent_count(CoachHookup::PLAY_ON_ACTION), seated ? 1 : 0);
    QCOMPARE(s.hookup()->play_on_sent_count, seated ? 1 : 0);
    QCOMPARE(s.coach()->dismissed(), seated);
    QCOMPARE(panel_seen(s), !seated);
    if (!seated) QCOMPARE(MainTestAccess::status_text(*s.main), CoachHookup::PLAY_ON_NEEDS_LIVE);
  }

  void let_me_play_at_a_chapter_end_plays_on_and_continues() {
    CoachScreen s(attack_lesson());
    s.push(round_end_lesson());
    unroll(s);
    // Searched for under the sheet's parchment, because the coach's own footer has a button of the
    // same name.
    auto* play = qobject_cast<Button*>(
        NodePath::find_descendant(s.main->notifications()->parchment(), QStringLiteral("PlayOn")));
    QVERIFY(play && play->isVisible());
    QVERIFY(label_texts(play).contains(T::LET_ME_PLAY));
    QVERIFY(s.ui.click(play));
    s.ui.frames(2);
    // The whole list is compared, so the order counts and nothing else may be sent: play on goes
    // first, then the acknowledgement that continues the round.
    QCOMPARE(s.live.sent_types(), (QStringList{CoachHookup::PLAY_ON_ACTION, RoundEndFlow::ACK_ACTION}));
    QVERIFY(s.coach()->dismissed());
    QVERIFY(!panel_seen(s));
  }

  // The mark depends on what was stored and not on the answer: new becomes skipped, while done
  // stays done, so skipping a replay does not take away a finished tutorial.
  void skip_marks_the_tutorial_and_plays_on_or_leaves_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after");
    QTest::newRow("keep playing, new") << "new"
                                       << "Keep"
                                       << "skipped";
    QTest::newRow("keep playing, already done") << "done"
                                                << "Keep"
                                                << "done";
    QTest::newRow("leave, new") << "new"
                                << "Leave"
                                << "skipped";
    QTest::newRow("leave, already done") << "done"
                                         << "Leave"
                                         << "done";
  }
  void skip_marks_the_tutorial_and_plays_on_or_leaves() {
    QFETCH(QString, stored);
    QFETCH(QString, answer);
    // Replaces the value init() has just written, and has to come before the screen is built.
    _store->set_value(Coach::TUTORIAL_KEY, stored);
    CoachScreen s(move_lesson());
    // The skip button sits beside the folded coach's tab, so the coach is folded before the click.
    fold_with_escape(s);
    QVERIFY(s.ui.click(QStringLiteral("Main/Coach/TabBox/TabSkip")));
    s.main->notifications()->flush();
    unroll(s);
    auto* confirm = qobject_cast<Control*>(
        NodePath::find_descendant(s.main->notifications()->parchment(), QStringLiteral("SkipConfirm")));
    QVERIFY(confirm && confirm->isVisible());
    // Keep and Leave are node names, looked up inside the confirm dialog and not in the whole
    // sheet.
    auto* choice = qobject_cast<Control*>(NodePath::find_descendant(confirm, answer));
    QVERIFY(choice);
    QVERIFY(s.ui.click(choice));
    s.ui.frames(2);
    QTEST(Coach::tutorial_state(), "after");
    QVERIFY(!s.main->phases()->flow()->overlays()->skip_confirm_open());
    if (answer == "Keep") {
      QCOMPARE(s.live.sent_count(CoachHookup::PLAY_ON_ACTION), 1);
      QVERIFY(s.coach()->dismissed());
      QVERIFY(!panel_seen(s));
      // Keep dismisses the coach outright: the tab that a mere fold leaves behind has to be gone
      // too.
      QVERIFY(!visible_node(s.main, QStringLiteral("Coach/TabBox/Tab")));
    } else {
      // Leave asks the server once and brings up the title once.
      QCOMPARE(s.live.leaves, 1);
      QCOMPARE(s.titles, 1);
    }
  }

  void leave_goes_to_the_title_once_data() {
    // The columns set whether there is a live seat, whether the server agrees to the leave, and
    // whether a shell listens for the title. The last two count the leave requests made and the
    // titles asked for.
    QTest::addColumn<bool>("seated");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("listened");
    QTest::addColumn<int>("leaves");
    QTest::addColumn<int>("titles");
    QTest::newRow("the shell takes the title") << true << true << true << 1 << 1;
    QTest::newRow("no shell: offline") << true << true << false << 1 << 0;
    // The request is made, so leaves is 1, but a refusal keeps the player in the match and titles
    // stays 0.
    QTest::newRow("the leave fails") << true << false << true << 1 << 0;
    QTest::newRow("without a live game") << false << true << true << 0 << 0;
  }
  void leave_goes_to_the_title_once() {
    QFETCH(bool, seated);
    QFETCH(bool, ok);
    QFETCH(bool, listened);
    CoachScreen s(done_lesson(), seated, listened);
    s.live.leave_answer = ok;
    // The answer is held back until finish_leave(), which keeps the first leave under way long
    // enough for a second press to land. Both presses together must still count as one request.
    s.live.leave_waits = true;
    Button* leave = footer_button(s, QStringLiteral("Leave"));
    QVERIFY(leave && leave->isVisible());
    QVERIFY(s.ui.click(leave));
    s.ui.frame();
    // A second press while the first is under way asks nothing more.
    if (s.hookup()->leaving()) QVERIFY(s.ui.click(leave));
    s.live.finish_leave();
    // The leave finishes through the event loop, so the loop is run until it is over, for at most
    // five seconds.
    QVERIFY(QTest::qWaitFor([&] { return !s.hookup()->leaving(); }, 5000));
    s.ui.frames(2);
    QTEST(s.live.leaves, "leaves");
    QTEST(s.titles, "titles");
    QVERIFY(!s.hookup()->leaving());
    if (!seated) QCOMPARE(MainTestAccess::status_text(*s.main), CoachHookup::LEAVE_NEEDS_LIVE);
    // The leave went through but no shell took the title, so the screen stays and says that it is
    // offline.
    if (seated && ok && !listened) QCOMPARE(MainTestAccess::status_text(*s.main), Main::OFFLINE_STATUS);
  }
};

// Supplies main() with an application object and runs the private slots above. The .moc include
// has to follow, because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCoachHookup)
#include "test_coach_hookup.moc"
