/*
 * Tests the bar by binding it to small hand-made states and reading back the labels, colours and
 * signals that result. A state and the viewer's team go in through `bind_state`, and the bar works
 * out the turn line, the opponent's plate and whether resigning is allowed. Flags such as `live`
 * are set before the bind that should use them. Banner and avatar are separate controls that a
 * test attaches first and then checks through the bar. Time runs on a manual clock and deferred
 * layout is flushed by hand, so fades and widths can be checked at exact moments.
 */
#include <QtTest>

#include "board/TinySwordsPack.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "core/Timer.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/ResourceCache.h"
#include "engine/Viewport.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/uikit/AvatarFrame.h"
#include "foundation/uikit/UiTokens.h"
#include "match/chrome/Hud.h"
#include "match/chrome/TurnTimer.h"
#include "panels/PlayerBanner.h"
#include "state/CardCatalog.h"

namespace {

// The seats as the server names them, keyed by team. Red's frame is null, as for a player who has
// chosen none.
QVariantMap seats() {
  return {{"blue", QVariantMap{{"username", "Wren"}, {"avatar", "knight"}, {"frame", "gold"}}},
          {"red", QVariantMap{{"username", "Oskar"}, {"avatar", "archer"}, {"frame", QVariant()}}}};
}

}  // namespace

// The top bar: round, phase, turn line, the opponent's plate, the banner relays and resigning.
class TestHud : public QObject {
  Q_OBJECT

  struct Screen {
    // Declared first, so the clock is already manual when the bar and its timers are built, and is
    // given back only after the viewport is gone.
    ManualClockScope clock;
    Viewport view;
    Control* main = nullptr;
    Hud* hud = nullptr;
    // Builds the bar in a canvas of the given width. The width matters, because a narrow bar
    // shortens the turn line; 1600 is the default for tests that do not look at that.
    explicit Screen(double width = 1600) {
      view.set_canvas_size({int(width), 300});
      main = new Control(view.root());
      main->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      hud = new Hud(main);
      hud->set_anchors_and_offsets_preset(Control::PRESET_TOP_WIDE);
      // Runs the layout work that was put off while the controls were built, so a test starts with
      // settled sizes.
      FrameClock::instance().flush_deferred();
    }
    // Looks up a control by its path below the bar. The paths are part of what these tests hold
    // fixed: renaming or moving a node in the bar breaks them.
    template <class T = Label>
    T* find(const QString& path) const {
      return hud->find_as<T>(path);
    }
    QString turn() const { return find("Margin/Row/Turn/Label")->text(); }
  };

private slots:
  // Each row gives a state, the viewer's team, and the text and team colour expected. Most cases
  // come with and without player names, because the line addresses the viewer as "you" only when
  // the seats are named.
  void turn_line_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("team");
    const QVariantMap named{{"players", seats()}};
    // Lays the extra keys over a copy of the base, since the map is taken by value. `named` stays
    // as it is for the next row.
    auto with = [](QVariantMap base, const QVariantMap& more) {
      for (auto it = more.begin(); it != more.end(); ++it) base.insert(it.key(), it.value());
      return base;
    };
    QTest::newRow("battle, unnamed, red to move") << QVariantMap{{"phase", "battle"}, {"current_turn", "red"}} << "blue"
                                                  << "Red's turn"
                                                  << "red";
    QTest::newRow("battle, named, own turn") << with(named, {{"phase", "battle"}, {"current_turn", "red"}}) << "red"
                                             << "Your turn"
                                             << "red";
    QTest::newRow("battle, named, their turn") << with(named, {{"phase", "battle"}, {"current_turn", "red"}}) << "blue"
                                               << "Oskar's turn"
                                               << "red";
    // With no current turn in the state, the line falls back to the viewer's team. It still reads
    // "Red's turn" and not "Your turn", because no names are given.
    QTest::newRow("battle, no current turn") << QVariantMap{{"phase", "battle"}} << "red"
                                             << "Red's turn"
                                             << "red";
    QTest::newRow("game over, own win") << with(named, {{"phase", "game_over"}, {"winner", "blue"}}) << "blue"
                                        << "You win"
                                        << "blue";
    QTest::newRow("game over, their win") << with(named, {{"phase", "game_over"}, {"winner", "blue"}}) << "red"
                                          << "Wren wins"
                                          << "blue";
    // The viewer has won here too, but without seats the line names the team instead of saying
    // "You win".
    QTest::newRow("game over, unnamed win") << QVariantMap{{"phase", "game_over"}, {"winner", "blue"}} << "blue"
                                            << "Blue wins"
                                            << "blue";
    // A draw is a finished game with a win entry in its log but no winner. The row after this one
    // lacks the log entry as well and reads only "Game over". Both take the viewer's colour, as no
    // team has won.
    QTest::newRow("game over, draw")
        << QVariantMap{{"phase", "game_over"},
                       {"battle_logs", QVariantList{QVariantMap{{"kind", "win"}, {"text", "Both castles fall"}}}}}
        << "red"
        << "Draw"
        << "red";
    QTest::newRow("game over, no winner") << QVariantMap{{"phase", "game_over"}} << "blue"
                                          << "Game over"
                                          << "blue";
    QTest::newRow("preparation") << QVariantMap{{"phase", "preparation"}} << "red"
                                 << "Place your cards"
                                 << "red";
    QTest::newRow("waiting, unnamed") << QVariantMap{{"phase", "waiting"}} << "blue"
                                      << "Blue to act"
                                      << "blue";
    QTest::newRow("waiting, named") << with(named, {{"phase", "waiting"}}) << "blue"
                                    << "Your move"
                                    << "blue";
    QTest::newRow("round end, unnamed") << QVariantMap{{"phase", "round_end"}} << "red"
                                        << "Red to act"
                                        << "red";
  }
  // Checks the rule twice: first the plain function that picks text and team, then a bound bar. A
  // failure in the second part alone points to the painting and not to the choice.
  void turn_line() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, viewer);
    QFETCH(QString, text);
    QFETCH(QString, team);
    const Hud::TurnView view = Hud::turn_view(MatchStateView(state), state.value("phase").toString(), viewer);
    QCOMPARE(view.text, text);
    QCOMPARE(view.team, team);
    // What the player sees: the line in the team's text colour beside its dot.
    Screen s;
    s.hud->bind_state(MatchStateView(state), viewer);
    QCOMPARE(s.turn(), text);
    const bool red = team == "red";
    QCOMPARE(s.find("Margin/Row/Turn/Label")->font_color(), red ? UiTokens::RED_TEXT : UiTokens::BLUE_TEXT);
    QCOMPARE(s.find<Panel>("Margin/Row/Turn/Dot")->style().bg_color, red ? UiTokens::RED : UiTokens::BLUE);
  }

  // The rows fix which reason wins. Being offline comes before the phase, so an offline game that
  // is over still says that a live game is needed. An empty reason means that resigning is
  // allowed.
  void resign_data() {
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("reason");
    QTest::newRow("offline, battle") << false << false << "battle"
                                     << "Resign needs a live game";
    QTest::newRow("offline, waiting") << false << false << "waiting"
                                      << "Resign needs a live game";
    QTest::newRow("offline, over") << false << false << "game_over"
                                   << "Resign needs a live game";
    QTest::newRow("live, over") << true << false << "game_over"
                                << "The game is over";
    QTest::newRow("live, waiting") << true << false << "waiting"
                                   << "The match has not started";
    QTest::newRow("live, battle") << true << false << "battle"
                                  << "";
    QTest::newRow("preview, preparation") << false << true << "preparation"
                                          << "";
  }
  // A preview counts as live for resigning, as the last row shows. Both flags are set before the
  // bind.
  void resign() {
    QFETCH(bool, live);
    QFETCH(bool, preview);
    QFETCH(QString, phase);
    QFETCH(QString, reason);
    Screen s;
    s.hud->live = live;
    s.hud->preview_live = preview;
    s.hud->bind_state(MatchStateView(QVariantMap{{"phase", phase}}), "blue");
    QCOMPARE(s.hud->resign_disabled_reason(), reason);
    QCOMPARE(s.hud->resign_enabled(), reason.isEmpty());
    QSignalSpy asked(s.hud, &Hud::resign_confirm_requested);
    QSignalSpy confirmed(s.hud, &Hud::resign_pressed);
    // Both calls must emit in every row, also where a reason forbids resigning. The reason decides
    // what the button offers; these two methods do not check it again, so a caller has to look at
    // `resign_enabled` first.
    s.hud->request_resign();
    s.hud->confirm_resign();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(confirmed.count(), 1);
  }

  // A round number may arrive as a real, so 3.0 has to read "3" and not "3.0". A true fraction
  // keeps its digits, and text is passed through unchanged.
  void round_text_data() {
    QTest::addColumn<QVariant>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << QVariant(3) << "3";
    QTest::newRow("whole real") << QVariant(3.0) << "3";
    QTest::newRow("fraction") << QVariant(2.5) << "2.5";
    QTest::newRow("text") << QVariant("IV") << "IV";
  }
  void round_text() {
    QFETCH(QVariant, raw);
    QFETCH(QString, text);
    QCOMPARE(Hud::round_text(raw), text);
  }

  void round_and_phase_chip() {
    Screen s;
    s.hud->bind_state(MatchStateView(QVariantMap{{"phase", "battle"}, {"round_number", 3.0}}), "blue");
    QCOMPARE(s.find("Margin/Row/RoundBox/Value")->text(), QString("3"));
    QCOMPARE(s.find("Margin/Row/PhaseChip/Label")->text(), QString("Battle"));
    QCOMPARE(s.find("Margin/Row/PhaseChip/Label")->font_color(), UiTokens::PHASE_BATTLE_TEXT);
    QCOMPARE(s.find<PanelContainer>("Margin/Row/PhaseChip")->style().bg_color, UiTokens::PHASE_BATTLE_BG);
    // This state has no round number. The value must become empty instead of keeping the 3 from
    // the bind before. The round end also takes the preparation background, not one of its own.
    s.hud->bind_state(MatchStateView(QVariantMap{{"phase", "round_end"}}), "blue");
    QCOMPARE(s.find("Margin/Row/RoundBox/Value")->text(), QString());
    QCOMPARE(s.find("Margin/Row/PhaseChip/Label")->text(), QString("Round end"));
    QCOMPARE(s.find<PanelContainer>("Margin/Row/PhaseChip")->style().bg_color, UiTokens::PHASE_PREP_BG);
    QCOMPARE(Hud::phase_title("waiting"), QString("Waiting"));
    QCOMPARE(Hud::phase_title(""), QString());
    // The timer sits right after the chip.
    auto* timer = s.find<TurnTimer>("Margin/Row/TurnTimer");
    QVERIFY(timer);
    QCOMPARE(timer, s.hud->turn_timer());
    QCOMPARE(timer->index_in_parent(), s.find<Control>("Margin/Row/PhaseChip")->index_in_parent() + 1);
  }

  void the_plate_shows_the_opponent() {
    Screen s;
    auto* avatar = new AvatarFrame(s.main);
    s.hud->attach_opponent(avatar);
    // Every figure differs between the teams, so reading the wrong side shows up at once: red
    // looks at blue and must see 9 points and 1 card, not 4 and 6.
    QVariantMap state{{"phase", "preparation"},
                      {"players", seats()},
                      {"points", QVariantMap{{"blue", 9}, {"red", 4}}},
                      {"hand_sizes", QVariantMap{{"blue", 1}, {"red", 6}}},
                      {"ready_teams", QVariantList{"blue"}}};
    // The viewer is red, so the plate shows blue. It is always the other team that is painted, in
    // the colours as well as the figures.
    s.hud->bind_state(MatchStateView(state), "red");
    QCOMPARE(s.hud->painted_team(), QString("blue"));
    QCOMPARE(s.find<PanelContainer>("Margin/Row/Plate")->style().bg_color, UiTokens::team_color("blue", "deep"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Names/Name")->text(), QString("Wren"));
    QCOMPARE(s.hud->opponent_name(), QString("Wren"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Names/Sub/Team")->text(), QString("BLUE"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Names/Sub/Count")->text(), QString(" · 1 cards"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Coins/Figures/Value")->text(), QString("9"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Coins/Figures/Cap")->text(), QString("/15"));
    // Blue is ready: the chip on the light fill in the page colour.
    auto* status = s.find<PanelContainer>("Margin/Row/Plate/Row/Status");
    QVERIFY(status->isVisible());
    QCOMPARE(s.find("Margin/Row/Plate/Row/Status/Label")->text(), QString("READY"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Status/Label")->font_color(), UiTokens::BG_PAGE);
    QCOMPARE(status->style().bg_color, UiTokens::team_color("blue", "light"));
    // The avatar plate wears the opponent's cosmetics, mirrored, with the name as tooltip.
    QCOMPARE(avatar->team(), QString("blue"));
    QCOMPARE(avatar->avatar(), QString("knight"));
    QCOMPARE(avatar->frame_id(), QString("gold"));
    QVERIFY(avatar->flipped());
    QCOMPARE(avatar->toolTip(), QString("Wren"));

    // Viewer blue, nobody ready, no seats: the red side by team name, placing.
    s.hud->bind_state(MatchStateView(QVariantMap{{"phase", "preparation"}}), "blue");
    QCOMPARE(s.hud->painted_team(), QString("red"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Names/Name")->text(), QString("Red"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Status/Label")->text(), QString("PLACING…"));
    QCOMPARE(s.find("Margin/Row/Plate/Row/Status/Label")->font_color(), UiTokens::TEXT_DIM);
    QCOMPARE(status->style().bg_color, QColor(Qt::transparent));
    QCOMPARE(status->style().border_color, UiTokens::TEXT_DIM);
    // With no seats the avatar takes the defaults, knight and steel. The frame was gold a moment
    // ago, so this also shows that it is reset.
    QCOMPARE(avatar->avatar(), QString("knight"));
    QCOMPARE(avatar->frame_id(), QString("steel"));
    // The readiness chip belongs to the preparation; in battle it is hidden and not merely
    // emptied.
    s.hud->bind_state(MatchStateView(QVariantMap{{"phase", "battle"}}), "blue");
    QVERIFY(!status->isVisible());
  }

  // Compares pictures pixel by pixel as images, so it does not matter whether both sides share one
  // pixmap. An empty team is treated as blue, and an unknown avatar still gets a picture instead
  // of a blank.
  void avatars_take_the_boards_portraits() {
    Screen s;  // the bar installs the portraits
    QCOMPARE(FramedAvatar::avatar_texture("red", "dragon").toImage(),
             TinySwordsPack::card_texture("red", "dragon").pixmap().toImage());
    QCOMPARE(FramedAvatar::avatar_texture("", "archer").toImage(),
             TinySwordsPack::card_texture("blue", "archer").pixmap().toImage());
    // No portrait and no picture of its own: the knight's catalogue picture.
    QCOMPARE(FramedAvatar::avatar_texture("blue", "ghost").toImage(),
             ResourceCache::texture(CardCatalog::CARD_ART().value("knight")).toImage());
    QVERIFY(!FramedAvatar::avatar_texture("blue", "ghost").isNull());
  }

  // The bar forwards in both directions: the banner's signals come out as its own, and its methods
  // and getters act on the attached banner.
  void relays_reach_the_banner() {
    Screen s;
    auto* banner = new PlayerBanner(s.main);
    s.hud->attach_banner(banner);
    QCOMPARE(s.hud->banner(), banner);
    QSignalSpy primary(s.hud, &Hud::primary_pressed);
    QSignalSpy pass(s.hud, &Hud::pass_pressed);
    // Emitted by hand, without any state bound, so only the forwarding is tested. These two
    // emissions are the counts of 1 that the later checks build on.
    emit banner->primary_pressed();
    emit banner->pass_pressed();
    QCOMPARE(primary.count(), 1);
    QCOMPARE(pass.count(), 1);
    // The bar binds the banner with its own liveness: red's turn, one red unit can act.
    s.hud->live = true;
    // One red unit can still act, so ending the turn would waste a move. That is the case in which
    // the first press only arms the button and starts a timer instead of ending the turn.
    const QVariantMap battle{{"phase", "battle"},
                             {"current_turn", "red"},
                             {"cards", QVariantList{QVariantMap{{"id", "r1"}, {"team", "red"}, {"can_act", true}}}}};
    s.hud->bind_state(MatchStateView(battle), "red");
    QCOMPARE(banner->team(), QString("red"));
    QCOMPARE(s.hud->primary_text(), QString("End turn"));
    QVERIFY(s.hud->primary_enabled());
    QVERIFY(s.hud->pass_enabled());
    // The first press arms, the bar reads the arming back and disarms it.
    s.hud->press_primary();
    QVERIFY(s.hud->is_armed());
    // Still 1, from the signal emitted by hand above: arming has sent nothing.
    QCOMPARE(primary.count(), 1);
    QCOMPARE(s.hud->arm_timer(), banner->arm_timer());
    QVERIFY(s.hud->arm_timer()->is_active());
    // Disarming reports whether there was anything to disarm, so the first call returns true and
    // the second false.
    QVERIFY(s.hud->disarm());
    QVERIFY(!s.hud->disarm());
    QVERIFY(!s.hud->is_armed());
    QCOMPARE(s.hud->key_cap_text(), banner->key_cap_text());
    // Not live: the banner's buttons go off.
    s.hud->live = false;
    // The same state is bound again, because the changed flag has to reach the banner through a
    // bind.
    s.hud->bind_state(MatchStateView(battle), "red");
    QVERIFY(!s.hud->primary_enabled());
    QVERIFY(!s.hud->pass_enabled());
  }

  // Before a banner is attached, each relay needs an answer of its own: false, an empty text or a
  // null timer. The key cap is the exception, as it comes from the key bindings and so needs no
  // banner. Callers of `arm_timer` must expect the null.
  void without_a_banner_the_relays_are_harmless() {
    Screen s;
    s.hud->press_primary();
    QVERIFY(!s.hud->disarm());
    QVERIFY(!s.hud->is_armed());
    QVERIFY(!s.hud->primary_enabled());
    QVERIFY(!s.hud->pass_enabled());
    QCOMPARE(s.hud->primary_text(), QString());
    QCOMPARE(s.hud->arm_timer(), nullptr);
    QCOMPARE(s.hud->key_cap_text(), Keybinds::cap_text("ui_primary"));
  }

  // At 700 wide, the long name in the turn line does not fit beside the other parts of the bar, so
  // the line is cut.
  void a_narrow_bar_cuts_the_turn_line() {
    Screen s(700);
    const QVariantMap state{
        {"phase", "battle"},
        {"current_turn", "red"},
        {"players", QVariantMap{{"red", QVariantMap{{"username", "Bartholomew Quillfeather-Smythe"}}},
                                {"blue", QVariantMap{{"username", "Wren"}}}}}};
    s.hud->bind_state(MatchStateView(state), "blue");
    QVERIFY(s.hud->turn_clipped());
    auto* turn = s.find("Margin/Row/Turn/Label");
    // A cut line keeps a minimum width, so the rest of the bar cannot squeeze it away entirely.
    QVERIFY(turn->custom_minimum_size().width() >= Hud::TURN_MIN_WIDTH);
    // Wider: the whole line again.
    s.view.set_canvas_size({2400, 300});
    // The new canvas size takes effect on the layout only when the deferred work has run. Without
    // this the old, cut line would still be measured.
    FrameClock::instance().flush_deferred();
    QVERIFY(!s.hud->turn_clipped());
    // The minimum has to go again once the line fits; a leftover one would hold space that the
    // text does not need.
    QCOMPARE(turn->custom_minimum_size().width(), 0.0);
  }

  void the_warning_pill_fades_the_turn_line() {
    Screen s;
    // The times are chosen relative to each other: at the server's 18:22:45 the turn has 15
    // seconds left, and the warning is due 5 seconds later. No warning is therefore open when the
    // first check expects the line at full strength.
    QVariantMap state{{"phase", "battle"},
                      {"current_turn", "blue"},
                      {"server_time", "2026-03-14T18:22:45.000Z"},
                      {"timers", QVariantMap{{"kind", "turn"},
                                             {"team", "blue"},
                                             {"deadline", "2026-03-14T18:23:00.000Z"},
                                             {"warn_at", "2026-03-14T18:22:50.000Z"}}}};
    s.hud->bind_state(MatchStateView(state), "blue");
    auto* turn = s.find<Control>("Margin/Row/Turn");
    s.clock.advance(16);
    QCOMPARE(turn->modulate().alphaF(), 1.0);
    // Opens the warning directly instead of waiting for its time, so the test only has to follow
    // the slide of the pill.
    s.hud->turn_timer()->open_warning(TurnTimer::warning_text("turn", 10), "turn:blue");
    s.clock.advance(70);  // a quarter of the slide
    QVERIFY(s.hud->turn_timer()->pill_reveal() >= 0.25);
    // The line must be gone completely once a quarter of the pill is out, so the two texts are
    // never readable on top of each other for the rest of the slide.
    QCOMPARE(turn->modulate().alphaF(), 0.0);
    // The pill never reaches within 16 px of the plate.
    const double limit = s.hud->turn_timer()->max_pill_width;
    QVERIFY(limit > 0);
    // Adds the widest allowed pill to the timer's left edge and compares it with the plate's left
    // edge less the gap. The 0.5 allows for rounding in the layout.
    QVERIFY(s.hud->turn_timer()->global_rect().left() + limit <=
            s.find<Control>("Margin/Row/Plate")->global_rect().left() - 16 + 0.5);
    s.hud->turn_timer()->close_warning();
    // Long enough for the pill to slide back, after which the line has to be at full strength
    // again.
    s.clock.advance(400);
    QCOMPARE(turn->modulate().alphaF(), 1.0);
  }
};

QTEST_MAIN(TestHud)
#include "test_hud.moc"
