// The player banner: the primary button and Pass by phase, turn and seat; the
// two-press End turn (arm, fire, time-out on the manual clock, a new turn);
// the count badge and the key cap; the draining outline's shape; the plate's
// name, cards and coins, and the card count given up when the band is narrow.

#include <QtTest>

#include "PanelHost.h"
#include "core/Timer.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/AvatarFrame.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/PlayerBanner.h"
#include "support/MemorySettings.h"

namespace {

QVariantMap unit(const QString& id, const QString& team, const QVariant& can_act) {
  return {{"id", id}, {"team", team}, {"card_type", "knight"}, {"can_act", can_act}};
}

// Gives blue as many units able to act as asked for, then adds a spent blue unit and an able red
// one. battle("blue", 2) therefore holds four cards, b0, b1, b-spent and r1, of which only two may
// count for blue; a count that skips the team or the can_act test comes out wrong.
QVariantMap battle(const QString& turn = "blue", int able = 2, const QVariantMap& more = {}) {
  QVariantList cards;
  for (int i = 0; i < able; ++i) cards << unit(QStringLiteral("b%1").arg(i), "blue", true);
  cards << unit("b-spent", "blue", false) << unit("r1", "red", true);
  QVariantMap s{{"phase", "battle"}, {"current_turn", turn}, {"cards", cards}, {"passed_teams", QVariantList{}}};
  // insert() replaces an existing key, so more can override the defaults; passing a phase of
  // "preparation" keeps the cards and the turn but leaves the battle phase.
  for (auto it = more.begin(); it != more.end(); ++it) s.insert(it.key(), it.value());
  return s;
}

// One banner in a host with a manual clock. The host is declared first and so exists before the
// banner is created and placed in it.
struct Screen {
  PanelHost host{QSize(1400, 300)};
  PlayerBanner* banner = new PlayerBanner();
  explicit Screen(qreal width = 1200) {
    host.place(banner, {10, 120}, width, PlayerBanner::HEIGHT);
    host.settle();
  }
  // Feeds the same state to both halves of the banner, the buttons and the plate, and settles so
  // that sizes and visibility can be read right after.
  void bind(const QVariantMap& state, bool on_air = true, const QString& viewer = "blue") {
    banner->bind_actions(MatchStateView(state), viewer, on_air);
    banner->bind_plate(MatchStateView(state), viewer);
    host.settle();
  }
};

}  // namespace

class TestPlayerBanner : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // The store is shared by the whole class, so the settings that tests change are put back here.
  // It also runs after a failed check, which would skip any reset at the end of a test.
  void cleanup() {
    _store->set_value("confirm_end_turn", true);
    _store->set_value("text_size", 100);
    _store->set_value("ui_primary", Keybinds::binding(Keybinds::key_slot("Space"), Keybinds::key_slot("Enter")));
  }

  // Each row gives a state and whether the game is live, then the expected text, enabled flag and
  // tooltip of the primary button and the expected state of Pass. Pass is on in a single row:
  // battle, own turn, not yet passed.
  void primary_button_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<bool>("on_air");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("pass");
    QTest::addColumn<QString>("pass_tip");
    const QString pass_on = PlayerBanner::PASS_TIP;
    const QString pass_off = PlayerBanner::PASS_OFF_TIP;
    // The end of the game takes precedence over being off air: both rows expect the same text and
    // tooltip.
    QTest::newRow("game over, on air") << QVariantMap{{"phase", "game_over"}} << true << "Game over" << false
                                       << "The game is over" << false << pass_off;
    QTest::newRow("game over, off air") << QVariantMap{{"phase", "game_over"}} << false << "Game over" << false
                                        << "The game is over" << false << pass_off;
    // Off air, the button keeps the text of its phase but is disabled, although it is blue's turn
    // and two units can act.
    QTest::newRow("battle, off air") << battle() << false << "End turn" << false << "End turn needs a live game"
                                     << false << pass_off;
    QTest::newRow("preparation, off air") << QVariantMap{{"phase", "preparation"}} << false << "Ready" << false
                                          << "Ready needs a live game" << false << pass_off;
    // No players are given, so the tooltip falls back to the team name; with a user name it shows
    // that instead, as in the row for their turn.
    QTest::newRow("preparation, ready, opponent unnamed")
        << QVariantMap{{"phase", "preparation"}, {"ready_teams", QVariantList{"blue"}}} << true << "Waiting\u2026"
        << false << "Waiting for Red\u2026" << false << pass_off;
    // Red being ready does not matter; only the viewer's own team in the list turns the button to
    // waiting.
    QTest::newRow("preparation, not ready")
        << QVariantMap{{"phase", "preparation"}, {"ready_teams", QVariantList{"red"}}} << true << "Ready" << true
        << "Ready: lock in your placements (Space)" << false << pass_off;
    // The text "blue" is not a list and must not be taken for one that contains blue, so the
    // viewer counts as not ready.
    QTest::newRow("preparation, ready list of the wrong type")
        << QVariantMap{{"phase", "preparation"}, {"ready_teams", "blue"}} << true << "Ready" << true
        << "Ready: lock in your placements (Space)" << false << pass_off;
    QTest::newRow("battle, own turn") << battle() << true << "End turn" << true << "End your turn (Space)" << true
                                      << pass_on;
    // Having passed switches off Pass alone; the turn can still be ended.
    QTest::newRow("battle, own turn, passed") << battle("blue", 2, {{"passed_teams", QVariantList{"blue"}}}) << true
                                              << "End turn" << true << "End your turn (Space)" << false << pass_off;
    QTest::newRow("battle, their turn, named")
        << battle("red", 2, {{"players", QVariantMap{{"red", QVariantMap{{"username", "Oskar"}}}}}}) << true
        << "End turn" << false << "Oskar's turn" << false << pass_off;
    // Phases without an action of their own, known or not, show a disabled Ready with no tooltip.
    QTest::newRow("reveal") << QVariantMap{{"phase", "reveal"}} << true << "Ready" << false << "" << false << pass_off;
    QTest::newRow("an unknown phase") << QVariantMap{{"phase", "intermission"}} << true << "Ready" << false << ""
                                      << false << pass_off;
  }
  void primary_button() {
    QFETCH(QVariantMap, state);
    QFETCH(bool, on_air);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(QString, tooltip);
    QFETCH(bool, pass);
    QFETCH(QString, pass_tip);
    Screen s;
    s.bind(state, on_air);
    QCOMPARE(s.banner->primary_text(), text);
    QCOMPARE(s.banner->primary_enabled(), enabled);
    QCOMPARE(s.banner->primary_tooltip(), tooltip);
    QCOMPARE(s.banner->pass_enabled(), pass);
    QCOMPARE(s.banner->pass_text(), QString("Pass"));
    QCOMPARE(s.banner->pass_tooltip(), pass_tip);
    // The key cap and the hand cursor appear exactly when the button can be pressed.
    QCOMPARE(s.banner->key_cap_shown(), enabled);
    QCOMPARE(s.banner->primary_button()->cursor_shape(), enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

  void ready_fires_at_the_first_press() {
    Screen s;
    // The state still holds blue's turn and two able units, so it is the phase that rules out the
    // badge and the second press.
    s.bind(battle("blue", 2, {{"phase", "preparation"}}));
    QSignalSpy fired(s.banner, &PlayerBanner::primary_pressed);
    QVERIFY(!s.banner->badge_shown());
    s.host.press(s.banner->primary_button());
    QCOMPARE(fired.count(), 1);
    QVERIFY(!s.banner->is_armed());
  }

  // The first press only arms and starts the timer; the second, made while the timer runs, fires
  // once, stops the timer and empties the outline.
  void end_turn_arms_then_fires() {
    Screen s;
    s.bind(battle());
    QVERIFY(s.banner->badge_shown());
    QCOMPARE(s.banner->badge_text(), QString("2"));
    QSignalSpy fired(s.banner, &PlayerBanner::primary_pressed);
    s.host.press(s.banner->primary_button());
    QVERIFY(s.banner->is_armed());
    QCOMPARE(fired.count(), 0);
    QVERIFY(s.banner->arm_timer()->is_active());
    QVERIFY(s.banner->drain_fraction() > 0.98);  // one frame has passed
    // Half of the two-second window: 1000 of 2000 ms leaves a share of about 0.5. The tolerance of
    // 0.02, or 40 ms, takes in the frames that pass while pressing.
    s.host.clock.advance(1000);
    QVERIFY(qAbs(s.banner->drain_fraction() - 0.5) < 0.02);
    s.host.press(s.banner->primary_button());
    QCOMPARE(fired.count(), 1);
    QVERIFY(!s.banner->is_armed());
    QVERIFY(!s.banner->arm_timer()->is_active());
    QCOMPARE(s.banner->drain_fraction(), 0.0);
  }

  void an_armed_end_turn_times_out_silently() {
    Screen s;
    s.bind(battle());
    QSignalSpy fired(s.banner, &PlayerBanner::primary_pressed);
    s.banner->press_primary();  // the key action presses like a click
    QVERIFY(s.banner->is_armed());
    // 1990 ms is just inside the two-second window, and 20 more make 2010, just past it.
    s.host.clock.advance(1990);
    QVERIFY(s.banner->is_armed());
    s.host.clock.advance(20);
    QVERIFY(!s.banner->is_armed());
    QCOMPARE(fired.count(), 0);
    // The next press arms again rather than firing.
    s.banner->press_primary();
    QVERIFY(s.banner->is_armed());
    QCOMPARE(fired.count(), 0);
  }

  // An armed button stays armed across a new state only while there is still something to confirm:
  // same phase, same turn and at least one unit able to act. In the last row the count falls from
  // 2 to 1, which is not enough to disarm.
  void a_new_state_disarms_by_turn_and_count_data() {
    QTest::addColumn<QVariantMap>("next");
    QTest::addColumn<bool>("still_armed");
    QTest::newRow("another turn") << battle("red") << false;
    QTest::newRow("the same turn, no unit left to act") << battle("blue", 0) << false;
    QTest::newRow("another phase") << battle("blue", 2, {{"phase", "round_end"}}) << false;
    QTest::newRow("the same turn, units still able") << battle("blue", 1) << true;
  }
  void a_new_state_disarms_by_turn_and_count() {
    QFETCH(QVariantMap, next);
    QFETCH(bool, still_armed);
    Screen s;
    s.bind(battle());
    QSignalSpy fired(s.banner, &PlayerBanner::primary_pressed);
    s.banner->press_primary();
    // Read before the clock moves. If binding restarted the timer, the new deadline would be about
    // 500 ms later and the comparison at the end would fail.
    const qint64 deadline = s.banner->arm_timer()->deadline_ms();
    s.host.clock.advance(500);
    s.bind(next);
    QCOMPARE(s.banner->is_armed(), still_armed);
    QCOMPARE(fired.count(), 0);
    if (still_armed) QCOMPARE(s.banner->arm_timer()->deadline_ms(), deadline);  // not restarted
  }

  void end_turn_fires_at_once_when_nothing_needs_confirming() {
    Screen s;
    // First way round the confirmation: no blue unit can act, so there is nothing to warn about
    // and a single press fires.
    s.bind(battle("blue", 0));
    QVERIFY(!s.banner->badge_shown());
    QSignalSpy fired(s.banner, &PlayerBanner::primary_pressed);
    s.banner->press_primary();
    QCOMPARE(fired.count(), 1);
    // Second way: the setting is off, so even three able units do not ask for a second press. The
    // count goes from 1 to 2, as the spy still holds the first signal.
    _store->set_value("confirm_end_turn", false);
    s.bind(battle("blue", 3));
    s.banner->press_primary();
    QCOMPARE(fired.count(), 2);
    QVERIFY(!s.banner->is_armed());
  }

  void pass_leaves_an_armed_end_turn_armed() {
    Screen s;
    s.bind(battle());
    s.banner->press_primary();
    QSignalSpy passed(s.banner, &PlayerBanner::pass_pressed);
    QSignalSpy fired(s.banner, &PlayerBanner::primary_pressed);
    s.host.press(s.banner->pass_button());
    QCOMPARE(passed.count(), 1);
    QVERIFY(s.banner->is_armed());
    QCOMPARE(fired.count(), 0);
    // disarm() returns whether it had anything to disarm, so the second call in a row gives false.
    QVERIFY(s.banner->disarm());
    QVERIFY(!s.banner->disarm());
    // A disabled button takes nothing.
    s.bind(battle("red"));
    // On red's turn both buttons are disabled for blue, so the counts must stay at the 1 and 0
    // reached above.
    s.host.press(s.banner->pass_button());
    s.host.press(s.banner->primary_button());
    QCOMPARE(passed.count(), 1);
    QCOMPARE(fired.count(), 0);
  }

  // The value must be a real bool. QVariant(1) and QVariant("true") both turn into true through
  // toBool(), so a plain conversion would count them.
  void only_a_true_can_act_counts_data() {
    QTest::addColumn<QVariant>("can_act");
    QTest::addColumn<int>("count");
    QTest::newRow("true") << QVariant(true) << 1;
    QTest::newRow("false") << QVariant(false) << 0;
    QTest::newRow("one") << QVariant(1) << 0;
    QTest::newRow("the text true") << QVariant("true") << 0;
    QTest::newRow("missing") << QVariant() << 0;
  }
  void only_a_true_can_act_counts() {
    QFETCH(QVariant, can_act);
    QFETCH(int, count);
    QVariantMap card{{"id", "x"}, {"team", "blue"}};
    // An invalid variant stands for a missing key, so the key is left out rather than stored with
    // an empty value.
    if (can_act.isValid()) card.insert("can_act", can_act);
    // The text entry and red's able unit are there in each row and must add nothing, so a list
    // with an entry that is not a map is still counted.
    const QVariantMap state{{"cards", QVariantList{card, "not a card", unit("r", "red", true)}}};
    QCOMPARE(PlayerBanner::can_act_count(MatchStateView(state), "blue"), count);
  }

  // The outline is a list of points that starts and ends at the top middle when whole. As the
  // share falls, both ends draw back equally, so what remains is centred on the bottom middle.
  void the_outline_drains_from_both_ends() {
    const QRectF rect(0, 0, 100, 40);
    // A share of zero or less gives no points at all, not a single dot.
    QVERIFY(PlayerBanner::drain_line(rect, 6, 0).isEmpty());
    QVERIFY(PlayerBanner::drain_line(rect, 6, -1).isEmpty());
    const QList<QPointF> whole = PlayerBanner::drain_line(rect, 6, 1);
    // With 39 points, index 19 has 19 points on either side, so it must be the bottom middle.
    QCOMPARE(whole.size(), 39);
    QCOMPARE(whole.first(), QPointF(50, 0));
    QCOMPARE(whole.last(), QPointF(50, 0));
    QCOMPARE(whole[19], QPointF(50, 40));  // the bottom middle, half way round
    // At half, a quarter of the way round is gone from each end. From (50, 0) that reaches the
    // middle of a side: 44 along the top, about 9.4 round the corner and 14 down give 67.4, a
    // quarter of roughly 269.7. The line then runs from (0, 20) by way of the bottom to (100, 20),
    // and no point lies in the upper half.
    const QList<QPointF> half = PlayerBanner::drain_line(rect, 6, 0.5);
    QVERIFY(qAbs(half.first().x() - 0) < 1e-6 && qAbs(half.first().y() - 20) < 0.5);
    QVERIFY(qAbs(half.last().x() - 100) < 1e-6 && qAbs(half.last().y() - 20) < 0.5);
    for (const QPointF& p : half) QVERIFY(p.y() >= 19.5);
  }

  void a_frozen_outline_holds_its_share() {
    Screen s;
    s.bind(battle());
    // Arms the button and holds the outline at the given share instead of letting it run down.
    s.banner->freeze_drain(0.6);
    QVERIFY(s.banner->is_armed());
    // Well past the two-second window, so an ordinary armed button would have timed out by now.
    s.host.clock.advance(5000);
    QVERIFY(s.banner->is_armed());
    QVERIFY(qAbs(s.banner->drain_fraction() - 0.6) < 1e-9);
    QVERIFY(s.banner->disarm());
    // Disarming also ends the freeze, so the next arming drains as usual.
    QVERIFY(!s.banner->drain_frozen());
    // Where arming does not apply, freezing is an ordinary press.
    s.bind(battle("blue", 2, {{"phase", "preparation"}}));
    QSignalSpy fired(s.banner, &PlayerBanner::primary_pressed);
    s.banner->freeze_drain(0.5);
    QCOMPARE(fired.count(), 1);
    QVERIFY(!s.banner->is_armed());
  }

  void key_cap_follows_the_binding() {
    Screen s;
    s.bind(battle());
    QCOMPARE(s.banner->key_cap_text(), QString("Space"));
    QVERIFY(s.banner->key_cap_shown());
    // Both key slots are emptied. The state is not bound again, so the banner has to follow the
    // setting by itself; the tooltip loses the key and its brackets too.
    _store->set_value("ui_primary", Keybinds::binding({}, {}));
    s.host.settle();
    QCOMPARE(s.banner->key_cap_text(), QString());
    QVERIFY(!s.banner->key_cap_shown());
    QCOMPARE(s.banner->primary_tooltip(), QString("End your turn"));
    // One slot is enough: the cap and the tooltip take up the new key.
    _store->set_value("ui_primary", Keybinds::binding(Keybinds::key_slot("E")));
    s.host.settle();
    QCOMPARE(s.banner->key_cap_text(), QString("E"));
    QCOMPARE(s.banner->primary_tooltip(), QString("End your turn (E)"));
    // The cap sits inside the button, right of its text.
    auto* cap = s.banner->primary_button()->find_as<Control>("Cap");
    QVERIFY(cap && cap->isVisible());
    // At least 19 pixels stay free between the cap and the right edge of the button.
    QVERIFY(cap->rect_in_parent().right() <= s.banner->primary_button()->size().width() - 19);
  }

  // Moves Pass and the primary button into another container. The local host is that container,
  // while s.host is the screen around it.
  void actions_move_once_and_drop_the_cap() {
    Screen s;
    s.bind(battle());
    auto* host = new HBoxContainer(s.host.view.root());
    host->setObjectName("Actions");
    s.banner->move_actions_to(host, {.height = 42.0, .primary_pad = 18.7, .radius = 8});
    s.host.settle();
    QVERIFY(s.banner->actions_moved());
    // The same button object, not a new one, so pointers to it stay good after the move. The badge
    // goes along inside the primary button.
    QCOMPARE(host->find("Pass"), s.banner->pass_button());
    QCOMPARE(host->find("Primary/Badge") != nullptr, true);
    QCOMPARE(host->child_controls().indexOf(s.banner->pass_button()), 0);
    QVERIFY(!s.banner->key_cap_shown());
    QCOMPARE(s.banner->primary_button()->custom_minimum_size().height(), 42.0);
    // The banner keeps binding the moved buttons; a tap still arms.
    s.banner->press_primary();
    QVERIFY(s.banner->is_armed());
    auto* other = new HBoxContainer(s.host.view.root());
    s.banner->move_actions_to(other, {});
    // The second move must do nothing: both buttons are still in the first container.
    QCOMPARE(host->child_controls().size(), 2);
  }

  void the_plate_names_and_counts_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cards");
    QTest::addColumn<QString>("coins");
    // With an empty state the name falls back to the team's, and cards and coins count as zero.
    QTest::newRow("no players") << QVariantMap{} << "Blue"
                                << "0 cards"
                                << "0/15";
    // The player entry exists but its name is null, which must give the team's name and not an
    // empty one.
    QTest::newRow("a null user name") << QVariantMap{{"players",
                                                      QVariantMap{{"blue", QVariantMap{{"username", QVariant()}}}}}}
                                      << "Blue"
                                      << "0 cards"
                                      << "0/15";
    // The points arrive as the double 7.0 and are shown as "7". The card text has no singular
    // form, hence "1 cards".
    QTest::newRow("one card, named") << QVariantMap{{"players", QVariantMap{{"blue", QVariantMap{{"username", "Wren"},
                                                                                                 {"frame", "gold"}}}}},
                                                    {"hand_sizes", QVariantMap{{"blue", 1}}},
                                                    {"points", QVariantMap{{"blue", 7.0}}}}
                                     << "Wren"
                                     << "1 cards"
                                     << "7/15";
  }
  void the_plate_names_and_counts() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, name);
    QFETCH(QString, cards);
    QFETCH(QString, coins);
    Screen s;
    s.bind(state);
    QCOMPARE(s.banner->player_name(), name);
    QCOMPARE(s.banner->cards_text(), cards);
    QCOMPARE(s.banner->coins_text(), coins);
    QCOMPARE(s.banner->coins_tooltip(), PlayerBanner::COINS_TIP);
    QCOMPARE(s.banner->avatar_frame()->tooltip_text(), name);
    // The slot keeps its 150 pixels whatever the name, so a long name does not push the rest of
    // the row.
    QCOMPARE(s.banner->name_width(), 150.0);
  }

  void long_names_are_set_smaller_and_cut() {
    Screen s;
    s.bind({{"players", QVariantMap{{"blue", QVariantMap{{"username", "Abcdefghijklm"}}}}}});
    // Fetched once and read after each later bind, so the label must be updated in place and not
    // replaced.
    auto* name = s.banner->find_as<Label>("Bar/Row/Name");
    // The step lies between 12 and 13 letters: 13 give size 17, 12 give 21.
    QCOMPARE(name->font_size(), 17);
    s.bind({{"players", QVariantMap{{"blue", QVariantMap{{"username", "Abcdefghijkl"}}}}}});
    QCOMPARE(name->font_size(), 21);
    const QString wide = "WWWWWWWWWWWWWWWWWWWWWWWW";
    s.bind({{"players", QVariantMap{{"blue", QVariantMap{{"username", wide}}}}}});
    QVERIFY(UiTokens::name_cut(name));
    // value(0) gives an empty text when there is no line, so the check fails instead of reading
    // out of range. The full name stays available in the tooltip.
    QVERIFY(name->visible_lines().value(0).endsWith(QChar(0x2026)));
    QCOMPARE(name->size().width(), 150.0);
    QCOMPARE(name->tooltip_text(), wide);
  }

  void a_narrow_band_gives_up_the_card_count() {
    Screen s(1200);
    s.bind(battle());
    QVERIFY(s.banner->cards_shown());
    // The same banner is narrowed and widened again, which shows that the card count comes back
    // and is not dropped for good.
    s.banner->set_size({560, PlayerBanner::HEIGHT});
    s.host.settle();
    QVERIFY(!s.banner->cards_shown());
    s.banner->set_size({1200, PlayerBanner::HEIGHT});
    s.host.settle();
    QVERIFY(s.banner->cards_shown());
    // Zero or less means that the row fits its band with the card count shown.
    QVERIFY(s.banner->row_overflow() <= 0);
  }

  void the_name_slot_follows_the_text_size() {
    Screen s;
    s.bind({{"players", QVariantMap{{"blue", QVariantMap{{"username", "Wren"}}}}}});
    _store->set_value("text_size", 130);
    // The slot grows with the text size: 150 times 1.3 is 195. The function is static and reads
    // the setting when called, so no banner has to be updated first.
    QCOMPARE(PlayerBanner::name_slot_px(), 195.0);
    s.banner->_on_text_size_changed();
    QCOMPARE(s.banner->name_width(), 195.0);
    // The font size is scaled and rounded: 21 times 1.3 is 27.3, shown as 27.
    QCOMPARE(s.banner->find_as<Label>("Bar/Row/Name")->font_size(), 27);
    _store->set_value("text_size", 100);
    QCOMPARE(PlayerBanner::name_slot_px(), 150.0);
  }

  void a_team_change_repaints_the_band() {
    Screen s;
    s.bind(battle());
    auto* bar = s.banner->find_as<PanelContainer>("Bar");
    QCOMPARE(bar->style().bg_color, UiTokens::team_color("blue", "dark"));
    // Turn and viewer change together, so red is on its own turn. The bar fetched earlier must
    // take the new colours itself, as must the button.
    s.bind(battle("red"), true, "red");
    QCOMPARE(s.banner->team(), QString("red"));
    QCOMPARE(bar->style().bg_color, UiTokens::team_color("red", "dark"));
    QCOMPARE(bar->style().border_color, UiTokens::team_color("red", "c"));
    QCOMPARE(s.banner->primary_button()->style(Button::STATE_NORMAL).bg_color, UiTokens::team_color("red", "pale"));
  }
};

QTEST_MAIN(TestPlayerBanner)
#include "test_player_banner.moc"
