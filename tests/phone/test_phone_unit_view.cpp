/*
 * Checks the phone's unit view by binding it to edited copies of a fixture match, tapping its
 * tiles through a PhoneViewHost and reading back its texts, its armed stance and the actions it
 * signals. Time moves when a test advances the host's clock, so the two-second limit on a stance
 * is tested to the millisecond without waiting. Expected texts are written out in tables, and the
 * same unit is then bound to the desktop panel to compare which actions are open and why the
 * others are shut. The remaining tests cover drawing, rebinding, large text and damaged records.
 */
#include <QSignalSpy>
#include <QtTest>

#include "PhoneViewHost.h"
#include "engine/Label.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/PlayerBanner.h"
#include "panels/UnitPanel.h"
#include "panels/UnitsPanel.h"
#include "phone/MobileUnitView.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "support/MemorySettings.h"
#include "support/StateEdits.h"

// The phone unit view in the drawer's big area: the stance tiles' second
// tap on the clock, its texts for each kind of unit the fixtures hold
// (checked against the desktop unit panel bound to the same unit), taps on
// Move, Attack and off tiles, and records it must survive.
namespace {

using state_edits::with_card;

using Changes = QVariantMap;

// Returns a changed copy and leaves the argument alone, so one fixture can serve many table rows.
// Only top-level keys are replaced, each with its whole value; for a field inside a card use
// with_card.
QVariantMap with(const QVariantMap& state, const Changes& changes) {
  QVariantMap out = state;
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) out.insert(it.key(), it.value());
  return out;
}

// A step of a finger on the view: a tap on a tile, a press somewhere else,
// or time passing.
struct Step {
  // The test looks at the three fields in this order: tap, press outside, wait. A step like {"",
  // false, 1900} therefore does nothing but let 1900 ms pass.
  QString tap;           // tile to tap ("defend", ...), or ""
  bool outside = false;  // a press off the view
  qint64 wait_ms = 0;
};

}  // namespace

// Lets addColumn and QFETCH carry the step lists. It stands outside the unnamed namespace because
// the macro specialises a Qt template at global scope, and after Step because it needs the full
// type.
Q_DECLARE_METATYPE(QList<Step>)

class TestPhoneUnitView : public QObject {
  Q_OBJECT

  struct Shown {
    // Besides placing the view, the host owns the clock that tests advance by hand.
    PhoneViewHost host;
    MobileUnitView* view = nullptr;
    QVariantMap state;
    Shown(const QVariantMap& s, const QString& card_id, bool move_armed = false, bool attack_armed = false) : state(s) {
      view = host.place(new MobileUnitView());
      bind(card_id, move_armed, attack_armed);
    }
    // The viewer is blue in all these tests. The armed flags default to false, so a plain
    // bind("blue-11") also tells the view that neither Move nor Attack is armed any longer.
    void bind(const QString& card_id, bool move_armed = false, bool attack_armed = false) {
      const MatchStateView match(state);
      view->bind(match, QStringLiteral("blue"), match.card(card_id), move_armed, attack_armed);
      host.settle();
    }
    // What the view hears before any control sees a press, then the press.
    void press_at(const QPointF& at) {
      // The order matters. A press off the view reaches no tile, so this call is what tells the
      // view to drop an armed stance, and for a press on a tile it must come before the tile
      // reacts, or it would judge the stance that the same press had just armed.
      view->press_disarms(at);
      host.tap(at);
    }
    // Asks for the tile's rectangle at the moment of the tap, so it still hits after a rebind or a
    // new layout has moved the tiles.
    void tap(const QString& which) { press_at(view->tile_of(which)->global_rect().center()); }
  };

private slots:
  // ---- Two taps for a stance ------------------------------------------------
  void stance_needs_a_second_tap_in_time_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("armed_after");
    // 1900 ms is still inside the limit, so the second tap sends the stance and nothing stays
    // armed.
    QTest::newRow("second tap inside 2 s")
        << QList<Step>{{"defend"}, {"", false, 1900}, {"defend"}} << QStringList{"defend"} << "";
    // The limit itself is outside: at exactly 2000 ms the stance is gone without another tap.
    QTest::newRow("one tap, then 2 s") << QList<Step>{{"defend"}, {"", false, 2000}} << QStringList{} << "";
    QTest::newRow("late second tap arms again")
        << QList<Step>{{"defend"}, {"", false, 2000}, {"defend"}} << QStringList{} << "defend";
    QTest::newRow("watch after defend arms watch")
        << QList<Step>{{"defend"}, {"", false, 1500}, {"watch"}} << QStringList{} << "watch";
    // Watch is armed at 1500 ms and confirmed at 3400 ms. That is far beyond 2 s from the first
    // tap but 1900 ms after its own, so arming another stance has to restart the time.
    QTest::newRow("watch rearmed gets its own 2 s")
        << QList<Step>{{"defend"}, {"", false, 1500}, {"watch"}, {"", false, 1900}, {"watch"}} << QStringList{"watch"}
        << "";
    QTest::newRow("press off the view cancels")
        << QList<Step>{{"defend"}, {"", true, 0}, {"defend"}} << QStringList{} << "defend";
    // Move goes out at once. The last tap on Defend must merely arm it again; if Move had left the
    // stance armed, the list would read move, defend.
    QTest::newRow("move cancels the stance and moves")
        << QList<Step>{{"defend"}, {"move"}, {"defend"}} << QStringList{"move"} << "defend";
  }
  void stance_needs_a_second_tap_in_time() {
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, sent);
    QFETCH(QString, armed_after);
    Shown s(PhoneViewHost::battle(), "blue-11");
    QSignalSpy spy(s.view, &MobileUnitView::action_pressed);
    for (const Step& step : steps) {
      if (!step.tap.isEmpty()) s.tap(step.tap);
      if (step.outside) s.press_at({1200, 500});
      // Nothing is settled after the advance, so in the row that ends with a wait armed() has to
      // be right from the clock alone.
      if (step.wait_ms) s.host.clock.advance(step.wait_ms);
    }
    QStringList got;
    // The first argument of action_pressed is the action's name, and the order of the calls is
    // checked along with their number.
    for (const QList<QVariant>& call : spy) got << call.at(0).toString();
    QCOMPARE(got, sent);
    QCOMPARE(s.view->armed(), armed_after);
  }

  void armed_stance_is_lit_and_says_so() {
    Shown s(PhoneViewHost::battle(), "blue-11");
    s.tap("defend");
    QCOMPARE(s.view->armed(), QStringLiteral("defend"));
    QVERIFY(s.view->lit("defend"));
    QCOMPARE(
        s.view->strip_text(),
        QStringLiteral("Defend: +2 HP \u00b7 hits back \u00b7 shields \u00b7 ends your turn. Tap again to confirm."));
    // The strip's short text is the phone's own, while the tooltip must be the very text the
    // desktop panel uses.
    QCOMPARE(s.view->strip_tooltip(), UnitPanel::DEFEND_TIP);
    QCOMPARE(s.view->tile_of("defend")->style().border_color, MobileUnitView::ON_BORDER);
    QVERIFY(s.view->tile_of("defend")->style().shadow_size > 0);
  }

  // Half way through the 2 s the gold line holds the lower half of the tile's
  // outline: drawn at the bottom middle and low on both sides, gone at the
  // top middle and high on both sides.
  void drain_at_one_second_is_half() {
    Shown s(PhoneViewHost::battle(), "blue-11");
    s.tap("defend");
    s.host.clock.advance(1000);
    s.host.settle();
    // 1000 of 2000 ms leaves 0.5 of the line. The slack of 0.02 is worth 40 ms.
    QVERIFY(qAbs(s.view->drain_fraction() - 0.5) < 0.02);

    const QRectF r = s.view->tile_of("defend")->global_rect();
    const QImage shot = s.host.view.grab_image();
    // Half the line's width in from the edge puts the sample points on the middle of the stroke,
    // away from its blended borders.
    const double inset = MobileShell::mpx(MobileUnitView::DRAIN_W) / 2;
    // Accepts a range of yellowish colours and not one exact value, since drawing may blend the
    // line with what lies under it. The point is used directly as an image pixel, which needs a
    // grab with one pixel per view unit.
    auto gold_at = [&](const QPointF& p) {
      const QColor c = shot.pixelColor(p.toPoint());
      return c.red() > 200 && c.green() > 150 && c.blue() < 120;
    };
    QVERIFY(gold_at({r.center().x(), r.bottom() - inset}));
    // The line ends at half height on both sides. In a tile 100 high, this sample lies 70 below
    // the top and the ones further down lie 25 below it, so each is at least 20 away from the end
    // and small timing errors do not matter.
    QVERIFY(gold_at({r.left() + inset, r.bottom() - r.height() * 0.3}));
    QVERIFY(gold_at({r.right() - inset, r.bottom() - r.height() * 0.3}));
    QVERIFY(!gold_at({r.center().x(), r.top() + inset}));
    QVERIFY(!gold_at({r.left() + inset, r.top() + r.height() * 0.25}));
    QVERIFY(!gold_at({r.right() - inset, r.top() + r.height() * 0.25}));
  }

  // Move and Attack act on the first press; an off tile only explains itself.
  void act_tiles_act_on_the_press() {
    Shown s(PhoneViewHost::battle(), "blue-11");
    QSignalSpy spy(s.view, &MobileUnitView::action_pressed);
    // Press and release are pushed one by one, because tap() would send both and hide which of
    // them acted.
    s.host.push(QEvent::MouseButtonPress, s.view->tile_of("move")->global_rect().center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("move"));
    s.host.push(QEvent::MouseButtonRelease, s.view->tile_of("move")->global_rect().center());
    // Still one: the release of the same finger must not send Move again.
    QCOMPARE(spy.count(), 1);
  }

  void off_tile_gives_its_reason_until_a_press_elsewhere() {
    // blue-13, the militia on 6B, with nothing in reach.
    Shown s(with_card(PhoneViewHost::battle(), "blue-13", {{"legal_targets", QVariantList{}}}), "blue-13");
    QSignalSpy spy(s.view, &MobileUnitView::action_pressed);
    s.tap("attack");
    // The tap is not lost, it is answered in the strip with the action's title and the reason, in
    // red. Any press elsewhere brings the idle text back.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(s.view->strip_text(), QStringLiteral("Attack: No target in range."));
    QCOMPARE(s.view->strip_ink(), UiTokens::RED_TEXT);
    s.press_at({1200, 500});
    QCOMPARE(s.view->strip_text(), MobileUnitView::STRIP_IDLE);
  }

  // ---- The texts of each kind of unit -------------------------------------------
  void texts_follow_the_desktop_rules_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("move_armed");
    QTest::addColumn<bool>("attack_armed");
    QTest::addColumn<QStringList>("head");   // name, cell, state text
    QTest::addColumn<QStringList>("chips");  // attack, health, move, range
    QTest::addColumn<QStringList>("subs");   // move, attack
    QTest::addColumn<QString>("strip");
    QTest::addColumn<bool>("watch_shown");

    const QVariantMap battle = PhoneViewHost::battle();
    // The plain fixture unit. Several rows below change one thing about it, so what differs from
    // this row is the effect of that change.
    QTest::newRow("free to act") << battle << "blue-11" << false << false << QStringList{"Dragon", "4A", ""}
                                 << QStringList{"7", "6/6", "3", "2"} << QStringList{"3 tiles", "range 2"}
                                 << MobileUnitView::STRIP_IDLE << true;
    QTest::newRow("spent") << battle << "blue-4" << false << false << QStringList{"Knight", "8B", "Done this round"}
                           << QStringList{"5", "5/5", "2", "1"} << QStringList{"done", "done"} << UnitPanel::DONE_ROUND
                           << true;
    // The edits let the unit act again, so that being engaged is the one state left to show.
    // Health 8/6 is expected as it is: a value above the maximum is not cut down to it.
    QTest::newRow("engaged") << with_card(battle, "blue-9",
                                          {{"can_act", true}, {"has_defended", false}, {"defensive_stance", false}})
                             << "blue-9" << false << false << QStringList{"Dragon", "5C", "Engaged \u00b7 Red Dragon"}
                             << QStringList{"7", "8/6", "3", "2"} << QStringList{"3 tiles", "range 2"}
                             << MobileUnitView::STRIP_IDLE << true;
    // Also covers the singular: a move of 1 reads 1 tile, where the Dragon's 3 reads 3 tiles.
    QTest::newRow("defending") << with_card(battle, "blue-13", {{"defensive_stance", true}}) << "blue-13" << false
                               << false << QStringList{"Militia", "6B", "Defending \u00b7 hits back"}
                               << QStringList{"2", "2/2", "1", "1"} << QStringList{"1 tile", "range 1"}
                               << MobileUnitView::STRIP_IDLE << true;
    // The turn changes the strip alone. The tiles keep their small texts, because 3 tiles and
    // range 2 describe the unit and not whether it may act now.
    QTest::newRow("opponent's turn") << with(battle, {{"current_turn", "red"}}) << "blue-11" << false << false
                                     << QStringList{"Dragon", "4A", ""} << QStringList{"7", "6/6", "3", "2"}
                                     << QStringList{"3 tiles", "range 2"} << UnitPanel::NOT_YOUR_TURN << true;
    QTest::newRow("another unit acting") << with(battle, {{"active_card_id", "blue-13"}}) << "blue-11" << false << false
                                         << QStringList{"Dragon", "4A", ""} << QStringList{"7", "6/6", "3", "2"}
                                         << QStringList{"3 tiles", "range 2"} << UnitPanel::OTHER_ACTING << true;
    QTest::newRow("move armed") << battle << "blue-11" << true << false << QStringList{"Dragon", "4A", ""}
                                << QStringList{"7", "6/6", "3", "2"} << QStringList{"3 tiles", "range 2"}
                                << "Move: up to 3 tiles along its lane." << true;
    const CardView dragon = MatchStateView(battle).card("blue-11");
    QTest::newRow("attack armed") << battle << "blue-11" << false << true << QStringList{"Dragon", "4A", ""}
                                  << QStringList{"7", "6/6", "3", "2"} << QStringList{"3 tiles", "range 2"}
                                  << "Attack: " + UnitPanel::attack_line(dragon) << true;
    // Moving uses up Move but not Attack: the first small text turns to done and the second keeps
    // its range.
    QTest::newRow("moved already") << with_card(battle, "blue-11",
                                                {{"has_moved", true}, {"legal_moves", QVariantList{}}})
                                   << "blue-11" << false << false << QStringList{"Dragon", "4A", ""}
                                   << QStringList{"7", "6/6", "3", "2"} << QStringList{"done", "range 2"}
                                   << MobileUnitView::STRIP_IDLE << true;
    // Watch comes from the match's variants; with an empty list its tile is hidden, not merely
    // switched off.
    QTest::newRow("no watch in this match")
        << with(battle, {{"variants", QVariantList{}}}) << "blue-11" << false << false
        << QStringList{"Dragon", "4A", ""} << QStringList{"7", "6/6", "3", "2"} << QStringList{"3 tiles", "range 2"}
        << MobileUnitView::STRIP_IDLE << false;
  }
  void texts_follow_the_desktop_rules() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, card);
    QFETCH(bool, move_armed);
    QFETCH(bool, attack_armed);
    QFETCH(QStringList, head);
    QFETCH(QStringList, chips);
    QFETCH(QStringList, subs);
    QFETCH(QString, strip);
    QFETCH(bool, watch_shown);

    Shown s(state, card, move_armed, attack_armed);
    QCOMPARE(QStringList({s.view->name_text(), s.view->cell_text(), s.view->state_text()}), head);
    QCOMPARE(s.view->chip_values(), chips);
    QCOMPARE(QStringList({s.view->sub_text("move"), s.view->sub_text("attack")}), subs);
    QCOMPARE(s.view->strip_text(), strip);
    QCOMPARE(s.view->tile_of("watch")->isVisible(), watch_shown);
    // A hidden Watch tile takes no tap.
    if (!watch_shown) {
      // Asked for by name, without a press, so it is the view itself that must refuse and leave no
      // stance armed.
      QVERIFY(!s.view->tap("watch"));
      QCOMPARE(s.view->armed(), QString());
    }

    // The desktop unit panel, bound to the same unit, opens and shuts the same
    // actions and gives the same reasons.
    auto* desk = new UnitPanel();
    // Added after the phone view's own texts are checked. Nothing is tapped from here on, so the
    // panel cannot take a press meant for the view.
    s.host.view.root()->add_child(desk);
    desk->set_rect({0, 400, 900, 174});
    s.host.settle();
    const MatchStateView match(state);
    desk->bind(match.card(card), match, QStringLiteral("blue"), move_armed, attack_armed);
    s.host.settle();
    const bool turn = match.current_turn() == QStringLiteral("blue");
    for (const QString which : {"move", "attack", "defend", "watch"}) {
      if (which == QStringLiteral("watch") && !watch_shown) continue;
      // A finger acts at once, so the phone opens Move and Attack only in
      // the viewer's own turn; the stances carry the turn in their rule.
      const bool open = desk->action_enabled(which) && (turn || which == "defend" || which == "watch");
      // Both the view's answer and the flag on the tile are compared, since the tile could
      // otherwise look open while the view refuses, or the other way round.
      QCOMPARE(s.view->action_enabled(which), open);
      QCOMPARE(s.view->tile_of(which)->enabled, open);
      if (!open) {
        const QString reason = UnitPanel::why_off(match, match.card(card), QStringLiteral("blue"), which);
        // The desktop may have no reason for an action that the phone shuts. The phone must still
        // say something when such a tile is pressed, hence the general text.
        QCOMPARE(s.view->why_off(which), reason.isEmpty() ? MobileUnitView::NOT_AVAILABLE : reason);
      }
    }
    const QStringList chip = UnitPanel::state_chip(match, match.card(card));
    // An empty chip means there is no state to tell and the phone shows nothing; otherwise the
    // chip's first entry is its text. Spent units are left out here because their wording is
    // checked through the tooltip below.
    if (!match.card(card).is_spent()) QCOMPARE(s.view->state_text(), chip.isEmpty() ? QString() : chip[0]);
    if (match.card(card).is_spent())
      QCOMPARE(s.view->find_as<Label>("Head/Info/NameRow/State/Label")->tooltip_text(),
               UnitsPanel::done_text(match.card(card)));
  }

  // Every tile is off while it is the opponent's turn, drawn faded with the
  // forbidden pointer, and a press on one sends nothing.
  void opponents_turn_turns_every_tile_off() {
    Shown s(with(PhoneViewHost::battle(), {{"current_turn", "red"}}), "blue-11");
    QSignalSpy spy(s.view, &MobileUnitView::action_pressed);
    for (const QString which : {"move", "attack", "defend", "watch"}) {
      MobileUnitView::Tile* tile = s.view->tile_of(which);
      QVERIFY(!tile->enabled);
      QCOMPARE(tile->cursor_shape(), Qt::ForbiddenCursor);
      // Alpha is stored in steps and not as an exact fraction, so 0.75 is compared with a small
      // tolerance.
      QVERIFY(qAbs(tile->modulate().alphaF() - 0.75) < 0.01);
      // The press is still delivered to the shut tile; the spy's count of 0 after the loop shows
      // that none of the four let it through.
      s.tap(which);
    }
    QCOMPARE(spy.count(), 0);
  }

  // A bind with another unit drops the stance; the same unit keeps it unless
  // it is no longer open.
  void rebinding_keeps_or_drops_the_stance() {
    Shown s(PhoneViewHost::battle(), "blue-11");
    s.tap("defend");
    s.bind("blue-11");
    QCOMPARE(s.view->armed(), QStringLiteral("defend"));
    // The stance belongs to the unit it was armed for. If it survived this bind, the next tap on
    // Defend would confirm it for a unit the player had not chosen it for.
    s.bind("blue-13");
    QCOMPARE(s.view->armed(), QString());
    s.tap("defend");
    // Changes the stored state alone; the view hears of it at the bind that follows. After a move
    // the stance is no longer open, so the same unit does not keep it this time.
    s.state = with_card(s.state, "blue-13", {{"has_moved", true}});
    s.bind("blue-13");
    QCOMPARE(s.view->armed(), QString());
  }

  // A text size that makes the view taller than its room tightens its rows;
  // back at 100 % the normal gaps return. The engaged unit's two-line reason
  // is the tallest the view gets.
  void large_text_tightens_the_rows() {
    // Declared before the view, so it is destroyed after it and the settings outlast everything
    // that may read them.
    std::unique_ptr<SettingsStore> store(test_support::open_memory_settings());
    const QVariantMap engaged = with_card(PhoneViewHost::battle(), "blue-9",
                                          {{"can_act", true}, {"has_defended", false}, {"defensive_stance", false}});
    Shown s(engaged, "blue-9");
    // Attack is shut for this unit, so the tap puts the long reason into the strip and makes the
    // view as tall as the test needs before the text grows.
    s.tap("attack");
    QCOMPARE(s.view->strip_text(),
             QStringLiteral("Attack: Engaged by Red Dragon: no tower or castle, and no unit in range."));
    QVERIFY(!s.view->tight());
    QCOMPARE(s.view->separation(), std::lround(MobileShell::mpx(MobileUnitView::GAP)));
    // The larger text must take effect on the view that is already shown, without another bind.
    store->set_value("text_size", 130);
    s.host.settle();
    QVERIFY(s.view->tight());
    QCOMPARE(s.view->separation(), std::lround(MobileShell::mpx(MobileUnitView::TIGHT_GAP)));
    // Smaller gaps alone are not the goal: the tightened view has to fit the height of its area,
    // with half a pixel of slack for rounding.
    QVERIFY(s.view->combined_minimum_size().height() <= PhoneViewHost::big_area().height() + 0.5);
    store->set_value("text_size", 100);
    s.host.settle();
    QVERIFY(!s.view->tight());
  }

  // ---- Records it must survive ---------------------------------------------------
  void bad_records_show_a_sensible_unit_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QString>("strip");
    QTest::addColumn<QStringList>("open");

    const QVariantMap battle = PhoneViewHost::battle();
    // The names stand in the order in which the test asks for them, since the lists are compared
    // as sequences.
    const QStringList all{"move", "attack", "defend", "watch"};
    const QStringList stances{"defend", "watch"};
    // Attack, move and range fall back to 0, but health stays 6/6 because it is not read from the
    // stats. The actions stay open too, so they do not depend on these numbers.
    QTest::newRow("no stats") << with_card(battle, "blue-11", {{"stats", QVariant()}}) << "blue-11"
                              << QStringList{"Dragon", "4A"} << QStringList{"0", "6/6", "0", "0"}
                              << MobileUnitView::STRIP_IDLE << all;
    QTest::newRow("stats not a record") << with_card(battle, "blue-11", {{"stats", "fast"}}) << "blue-11"
                                        << QStringList{"Dragon", "4A"} << QStringList{"0", "6/6", "0", "0"}
                                        << MobileUnitView::STRIP_IDLE << all;
    QTest::newRow("face-down") << with_card(battle, "blue-11", {{"card_type", QVariant()}}) << "blue-11"
                               << QStringList{"Hidden", "4A"} << QStringList{"7", "6/6", "3", "2"}
                               << MobileUnitView::STRIP_IDLE << all;
    // A cell is written as column and then lane, as in 4A. With neither, the column counts as 0
    // and the lane adds nothing, which leaves 0.
    QTest::newRow("no cell") << with_card(battle, "blue-11", {{"lane", QVariant()}, {"column", QVariant()}})
                             << "blue-11" << QStringList{"Dragon", "0"} << QStringList{"7", "6/6", "3", "2"}
                             << MobileUnitView::STRIP_IDLE << all;
    // Without a maximum the current health takes its place, so 3 reads 3/3.
    QTest::newRow("no full health") << with_card(battle, "blue-11", {{"max_health", QVariant()}, {"current_health", 3}})
                                    << "blue-11" << QStringList{"Dragon", "4A"} << QStringList{"7", "3/3", "3", "2"}
                                    << MobileUnitView::STRIP_IDLE << all;
    // Without current health the chip stays empty; the known maximum is not shown on its own.
    QTest::newRow("no health") << with_card(battle, "blue-11", {{"current_health", QVariant()}}) << "blue-11"
                               << QStringList{"Dragon", "4A"} << QStringList{"7", "", "3", "2"}
                               << MobileUnitView::STRIP_IDLE << all;
    // A value that is no list counts as an empty one: Move and Attack shut, while the stances need
    // neither list and stay open.
    QTest::newRow("moves and targets not lists")
        << with_card(battle, "blue-11", {{"legal_moves", "north"}, {"legal_targets", 3}}) << "blue-11"
        << QStringList{"Dragon", "4A"} << QStringList{"7", "6/6", "3", "2"} << MobileUnitView::STRIP_IDLE << stances;
    // It is still blue's turn in this state, so the strip stays idle although there is no unit and
    // no action is open. In the empty state below no turn is recorded, which the view treats as
    // not the viewer's.
    QTest::newRow("card gone from the state")
        << battle << "blue-99" << QStringList{"Hidden", "0"} << QStringList{"0", "", "0", "0"}
        << MobileUnitView::STRIP_IDLE << QStringList{};
    QTest::newRow("empty state") << QVariantMap() << "blue-11" << QStringList{"Hidden", "0"}
                                 << QStringList{"0", "", "0", "0"} << UnitPanel::NOT_YOUR_TURN << QStringList{};
  }
  void bad_records_show_a_sensible_unit() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, card);
    QFETCH(QStringList, head);
    QFETCH(QStringList, chips);
    QFETCH(QString, strip);
    QFETCH(QStringList, open);
    Shown s(state, card);
    QStringList shown_open;
    for (const QString which : {"move", "attack", "defend", "watch"})
      if (s.view->action_enabled(which)) shown_open << which;
    QCOMPARE(shown_open, open);
    QCOMPARE(QStringList({s.view->name_text(), s.view->cell_text()}), head);
    QCOMPARE(s.view->chip_values(), chips);
    QCOMPARE(s.view->strip_text(), strip);
    // Every tap stays harmless.
    QSignalSpy spy(s.view, &MobileUnitView::action_pressed);
    for (const QString which : {"move", "attack", "defend", "watch"}) {
      // A hidden tile has no place a finger could press, so it is left out.
      if (!s.view->tile_of(which)->isVisible()) continue;
      s.tap(which);
      // The second tap matters for an open stance, where the first one arms and this one sends.
      s.tap(which);
      // A shut tile answers with its own title in front, as in Attack: No target in range.
      if (!s.view->action_enabled(which))
        QCOMPARE(s.view->strip_text().startsWith(s.view->tile_of(which)->title), true);
    }
    // What was sent is judged by the same rule that opens the tiles: a damaged record may send
    // open actions, but not a shut one. With no calls at all the loop passes.
    for (const QList<QVariant>& call : spy) QVERIFY(s.view->action_enabled(call.at(0).toString()));
    // A name that belongs to no tile is refused with false.
    QVERIFY(!s.view->tap("dance"));
  }
};

// Supplies this test's own main(), so it has to be built as a separate program from the target
// tests, which have one too.
QTEST_MAIN(TestPhoneUnitView)
#include "test_phone_unit_view.moc"
