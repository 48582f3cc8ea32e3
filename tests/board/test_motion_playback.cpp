// The board's motions as a player sees them, sampled at pinned clock times:
// copies of tokens sliding, lunging, falling and fading while the real tokens
// hide, flashes and numbers over the hits, dials stepping at each hit; a
// newer state cutting a motion to its end with nothing left behind; card
// flights to a small fake target source; and the reveal's order, ghosts and
// puffs.

#include <QSignalSpy>
#include <QtTest>

#include "BoardStates.h"
#include "IslandStage.h"
#include "board/BoardCell.h"
#include "board/LifeDial.h"
#include "board/UnitToken.h"
#include "board/fx/DustFx.h"
#include "board/motion/UnitFx.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "foundation/settings/SettingsStore.h"
#include "support/MemorySettings.h"

using namespace board_states;

namespace {

QVariantMap attack(int from_lane, const QString& from_col, int to_lane, const QString& to_col, const QVariant& actor,
                   const QVariant& target, int amount, const QString& team = "blue") {
  return {{"kind", "attack"},
          {"team", team},
          {"cells", QVariantList{cell(from_lane, from_col), cell(to_lane, to_col)}},
          {"card_ids", QVariantList{actor, target}},
          {"amount", amount}};
}

QVariantMap destroyed_at(int lane, const QString& col) {
  return {{"kind", "destroyed"}, {"cells", QVariantList{cell(lane, col)}}};
}

QVariantMap with_logs(QVariantMap s, const QVariantList& logs) {
  s.insert("battle_logs", logs);
  return s;
}

QVariantMap tower_at(const QString& team, int lane, const QString& column, int hp) {
  return with(tower(team, lane, column), {{"current_health", hp}});
}

// Blue's "a" at (4, B) facing red's "b" at (5, B), before and after "a" hits
// "b" for 2 and "b" lives on.
QVariantMap facing_units() { return state({unit("a", "blue", 4, "B"), unit("b", "red", 5, "B")}); }

QVariantMap after_a_hits_b() {
  return with_logs(state({unit("a", "blue", 4, "B"), unit("b", "red", 5, "B", {{"current_health", 3}})}),
                   {attack(4, "B", 5, "B", "a", "b", 2)});
}

bool near(double a, double b, double tolerance = 0.5) { return qAbs(a - b) <= tolerance; }

}  // namespace

// The board on a shown viewport, bound the way the match screen binds it.
struct MotionStage {
  IslandStage stage;
  BoardTerracesView* board = stage.board;

  void show(const QVariantMap& s) {
    board->bind_state(MatchStateView(s));
    board->settle_village(false);
    board->settle_structures(false);
  }
  // Shows `before`, then `after`, and plays what changed with the beats of
  // the log entries that arrived, as the match screen does on a refresh.
  bool play(const QVariantMap& before, const QVariantMap& after, const QString& viewer = "blue") {
    show(before);
    const MotionPicture old = BoardView::motion_picture(MatchStateView(before));
    show(after);
    const MotionPicture now = BoardView::motion_picture(MatchStateView(after));
    return board->play_motion(BoardView::motion_changes(old, now), viewer,
                              BoardView::story_beats(MatchStateView(after), old.log_size));
  }
  // The same, with the structures settled as the match screen settles them
  // after a motion: a tower that fell starts its fall once the beats are over.
  bool play_as_screen(const QVariantMap& before, const QVariantMap& after, const QString& viewer = "blue") {
    show(before);
    const MotionPicture old = BoardView::motion_picture(MatchStateView(before));
    board->bind_state(MatchStateView(after));
    const MatchStateView now(after);
    const bool played = board->play_motion(BoardView::motion_changes(old, BoardView::motion_picture(now)), viewer,
                                           BoardView::story_beats(now, old.log_size));
    board->settle_village(true, board->motion_beats_end());
    board->settle_structures(true, board->motion_beats_end());
    return played;
  }
  UnitToken* token(const QString& id) const {
    for (BoardCell* c : board->cells())
      for (Control* v : c->occupant_views())
        if (auto* t = qobject_cast<UnitToken*>(v); t && t->card_id() == id) return t;
    return nullptr;
  }
  // The motion's copies of a card, in the motion layer, its fall clip or the flight layer.
  UnitToken* copy(const QString& id) const {
    QList<Control*> todo{board->motion_layer(), board->flight_layer()};
    while (!todo.isEmpty()) {
      Control* c = todo.takeFirst();
      if (!c) continue;
      if (auto* t = qobject_cast<UnitToken*>(c); t && c->objectName() == "MotionToken" && t->card_id() == id) return t;
      todo.append(c->child_controls());
    }
    return nullptr;
  }
  QList<Control*> fx(const QString& name) const {
    QList<Control*> out;
    if (Control* layer = board->motion_layer())
      for (Control* c : layer->child_controls())
        if (c->objectName() == name) out.append(c);
    return out;
  }
  Label* number() const {
    const QList<Control*> all = fx("Number");
    return all.isEmpty() ? nullptr : qobject_cast<Label*>(all.first());
  }
  Control* flash() const {
    const QList<Control*> all = fx("Flash");
    return all.isEmpty() ? nullptr : all.first();
  }
  int dial(const QString& id) const { return token(id)->life_dial_node()->value(); }
  bool visible(Control* c) const { return c && c->isVisibleTo(board); }
  // Nothing of a motion stays: no effect nodes, no hidden tokens.
  void check_clean() const {
    Control* layer = board->motion_layer();
    QVERIFY(layer);
    QStringList names;
    for (Control* c : layer->child_controls()) names.append(c->objectName());
    QCOMPARE(names, QStringList({"FallClip", "FlightFx"}));
    QVERIFY(layer->find_as<Control>("FallClip")->child_controls().isEmpty());
    QVERIFY(board->flight_layer()->child_controls().isEmpty());
    for (BoardCell* c : board->cells()) {
      QVERIFY(c->motion_hidden().isEmpty());
      for (Control* v : c->occupant_views()) QVERIFY(v->isVisibleTo(c));
    }
    QVERIFY(!board->motion_active());
    QVERIFY(board->motion_kinds().isEmpty());
  }
};

class TestMotionPlayback : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase();
  void init();
  void cleanupTestCase() { delete _store; }

  void a_structure_hit_alone();
  void an_attack_on_a_living_card();
  void an_attack_that_kills();
  void a_move_with_a_hit_and_no_log();
  void a_gone_card_without_a_beat_fades();
  void healing_shows_a_number_without_a_flash();
  void an_overkill_shows_only_the_blow_data();
  void an_overkill_shows_only_the_blow();
  void a_rebind_mid_motion_keeps_the_story_on_the_new_tokens();
  void a_slower_speed_stretches_real_time();
  void a_newer_state_cuts_the_motion_to_its_end();
  void a_motion_ends_by_itself_and_leaves_nothing();
  void nothing_to_show_still_cuts();

  void flights_to_a_fake_target_source();
  void flights_in_the_match_screen_host();
  void cards_go_in_the_state_order_data();
  void cards_go_in_the_state_order();

  void reveal_order_is_stable_data();
  void reveal_order_is_stable();
  void reveal_puffs_ghosts_and_bluffs();
  void reveal_signals_and_edges();
};

void TestMotionPlayback::initTestCase() { _store = test_support::open_memory_settings(); }

void TestMotionPlayback::init() {
  _store->set_value("anim_speed", 1.0);
  UnitFx::reset_tunables();
}

void TestMotionPlayback::a_structure_hit_alone() {
  MotionStage m;
  const QVariantMap before = state({}, {{"structures", QVariantMap{{"t", tower_at("red", 7, "B", 10)}}}});
  const QVariantMap after = state({}, {{"structures", QVariantMap{{"t", tower_at("red", 7, "B", 8)}}}});
  QVERIFY(m.play(before, after));
  m.board->pin_motion_clock(0.0);
  QCOMPARE(m.board->motion_numbers(), QStringList({"-2"}));
  QVERIFY(m.visible(m.number()));
  QVERIFY(m.visible(m.flash()));
  QVERIFY(near(UnitFx::flash_tint_alpha(m.flash()), 0.9, 1e-3));
  QCOMPARE(m.flash()->global_rect(), m.board->structure_global_rect("t"));
  // The dial shows the new value at once; the number sits above the tower.
  QCOMPARE(m.board->structure_life_dial("t").value("value").toInt(), 8);
  QVERIFY(m.number()->global_rect().bottom() <= m.board->structure_global_rect("t").top() + 1);
  m.board->pin_motion_clock(0.06);
  QVERIFY(near(UnitFx::flash_tint_alpha(m.flash()), 0.45, 1e-3));
  m.board->pin_motion_clock(0.13);
  QVERIFY(!m.visible(m.flash()));
  QVERIFY(m.visible(m.number()));
  QCOMPARE(m.board->motion_kinds(), QStringList({"number"}));
  QVERIFY(near(m.board->motion_span_seconds(), 0.8, 1e-9));
  QCOMPARE(m.board->motion_beats_end(), -1.0);
}

void TestMotionPlayback::an_attack_on_a_living_card() {
  MotionStage m;
  const QVariantMap before = facing_units();
  const QVariantMap after = after_a_hits_b();
  QVERIFY(m.play(before, after));
  const QRectF home = m.token("a")->global_rect();
  const double reach = UnitFx::LUNGE_DISTANCE * m.board->cell_global_rect(4, "B").width();

  m.board->pin_motion_clock(0.12);  // the lunge's furthest point, toward red
  UnitToken* copy = m.copy("a");
  QVERIFY(m.visible(copy));
  QVERIFY(!m.token("a")->isVisible());
  QVERIFY(near(copy->global_rect().left(), home.left() + reach, 1.0));
  QVERIFY(copy->global_rect().top() < home.top());  // the hop
  QVERIFY(!m.visible(m.number()));
  QCOMPARE(m.dial("b"), 5);
  QCOMPARE(m.board->motion_kinds(), QStringList({"flash", "number", "lunge"}));

  m.board->pin_motion_clock(0.26);  // the hit
  QVERIFY(!m.visible(copy));
  QVERIFY(m.token("a")->isVisible());
  QVERIFY(m.visible(m.flash()));
  QVERIFY(m.visible(m.number()));
  QCOMPARE(m.number()->text(), QString("-2"));
  QCOMPARE(m.number()->font_color(), UiTokens::TEXT);  // the opponent's loss
  QCOMPARE(m.dial("b"), 3);
  const MotionTick tick = m.board->motion_ticks().value("card:b");
  QCOMPARE(tick.from, 5);
  QCOMPARE(tick.steps.size(), 1);
  QVERIFY(near(m.board->motion_beats_end(), 0.38, 1e-9));
  QVERIFY(near(m.board->motion_span_seconds(), 1.06, 1e-9));
  const BoardView::PlayedBeat beat = m.board->motion_beats().value(0);
  QCOMPARE(beat.actor, QString("a"));
  QVERIFY(near(beat.hit, 0.26, 1e-9));

  m.board->pin_motion_clock(0.96);  // the number fades after its hold
  QVERIFY(m.number()->modulate().alphaF() < 0.3);
  QVERIFY(m.number()->global_rect().bottom() < m.token("b")->flash_source().rect.top());
}

void TestMotionPlayback::an_attack_that_kills() {
  MotionStage m;
  const QVariantMap before = state({unit("a", "blue", 4, "B"), unit("b", "red", 5, "B", {{"current_health", 2}})});
  QVariantMap after =
      with_logs(state({unit("a", "blue", 4, "B")}), {attack(4, "B", 5, "B", "a", "b", 2), destroyed_at(5, "B")});
  after.insert("trash", QVariantList{QVariantMap{{"id", "b"}, {"current_health", 0}}});
  QVERIFY(m.play(before, after));
  QCOMPARE(m.board->motion_beats().value(0).destroyed, true);

  m.board->pin_motion_clock(0.2);
  UnitToken* fallen = m.copy("b");
  QVERIFY(m.visible(fallen));
  QCOMPARE(fallen->parent_control()->objectName(), QString("FallClip"));
  QCOMPARE(fallen->rotation_deg(), 0.0);
  QVERIFY(m.board->motion_kinds().contains("fall"));
  m.board->pin_motion_clock(0.26 + 0.37 + 0.05);  // lying tipped toward red's side
  QVERIFY(near(fallen->rotation_deg(), 80.0, 0.01));
  const QRectF lying = fallen->global_rect();
  m.board->pin_motion_clock(0.26 + 0.37 + 0.2);  // swept off and fading
  QVERIFY(fallen->global_rect().left() > lying.left() + 1);
  QVERIFY(fallen->modulate().alphaF() < 1.0);
  m.board->pin_motion_clock(0.94);
  QVERIFY(!m.visible(fallen));
  QVERIFY(near(m.board->motion_span_seconds(), 1.06, 1e-9));
  // The dial on the falling copy counts down at the hit.
  m.board->pin_motion_clock(0.3);
  QCOMPARE(fallen->life_dial_node()->value(), 0);
}

void TestMotionPlayback::a_move_with_a_hit_and_no_log() {
  MotionStage m;
  const QVariantMap before = state({unit("a", "blue", 4, "B")});
  const QVariantMap after = state({unit("a", "blue", 5, "A", {{"current_health", 3}})});
  QVERIFY(m.play(before, after));
  const QRectF from = m.board->motion_marks().value(0).rect;
  const QRectF to = m.token("a")->global_rect();
  m.board->pin_motion_clock(0.1);
  UnitToken* copy = m.copy("a");
  QVERIFY(m.visible(copy));
  QVERIFY(!m.token("a")->isVisible());
  const QPointF at = copy->global_rect().topLeft();
  QVERIFY(at.x() > from.left() + 1 && at.x() < to.left() - 1);
  QCOMPARE(m.board->motion_kinds(), QStringList({"slide", "flash", "number"}));
  // The hit plays at once, over the new place.
  QVERIFY(m.visible(m.number()));
  QVERIFY(near(m.number()->global_rect().center().x(), m.token("a")->flash_source().rect.center().x(), 1));
  m.board->pin_motion_clock(0.25);
  QVERIFY(!m.visible(copy));
  QVERIFY(m.token("a")->isVisible());
}

void TestMotionPlayback::a_gone_card_without_a_beat_fades() {
  MotionStage m;
  const QVariantMap before = state({unit("b", "red", 5, "B", {{"current_health", 2}})});
  QVariantMap after = state({});
  after.insert("trash", QVariantList{QVariantMap{{"id", "b"}, {"current_health", -1}}});
  QVERIFY(m.play(before, after, "red"));
  m.board->pin_motion_clock(0.15);
  UnitToken* copy = m.copy("b");
  QCOMPARE(m.number()->font_color(), UiTokens::RED_TEXT);  // the viewer's own loss
  QVERIFY(m.visible(copy));
  QVERIFY(near(copy->modulate().alphaF(), 0.5, 0.01));
  QCOMPARE(m.board->motion_numbers(), QStringList({"-2"}));
  QVERIFY(m.board->motion_kinds().contains("fade"));
  m.board->pin_motion_clock(0.3);
  QVERIFY(!m.visible(copy));
}

void TestMotionPlayback::healing_shows_a_number_without_a_flash() {
  MotionStage m;
  const QVariantMap before = state({unit("a", "blue", 4, "B", {{"current_health", 2}})});
  const QVariantMap after = state({unit("a", "blue", 4, "B", {{"current_health", 5}})});
  QVERIFY(m.play(before, after));
  m.board->pin_motion_clock(0.1);
  QCOMPARE(m.board->motion_numbers(), QStringList({"+3"}));
  QCOMPARE(m.number()->font_color(), UiTokens::OK_TEXT);
  QVERIFY(!m.flash());
  QCOMPARE(m.dial("a"), 5);
}

void TestMotionPlayback::an_overkill_shows_only_the_blow_data() {
  QTest::addColumn<bool>("on_tower");
  QTest::addColumn<int>("left");  // the health the new state gives the target
  QTest::newRow("card, trash below zero") << false << -2;
  QTest::newRow("card, trash at zero") << false << 0;
  QTest::newRow("tower left at zero") << true << 0;
  QTest::newRow("tower left below zero") << true << -2;
}

// Blue's "a" strikes for 5 a target that has 3 health left. The player sees
// the blow and the dial dropping from 3 to empty at the hit; the 2 points the
// target did not have are never shown as a green gain, nor does the dial
// climb before the blow lands.
void TestMotionPlayback::an_overkill_shows_only_the_blow() {
  QFETCH(bool, on_tower);
  QFETCH(int, left);
  MotionStage m;
  QVariantMap before, after;
  if (on_tower) {
    const QVariantMap a = unit("a", "blue", 6, "B");
    before = state({a}, {{"structures", QVariantMap{{"t", tower_at("red", 7, "B", 3)}}}});
    after = with_logs(state({a}, {{"structures", QVariantMap{{"t", tower_at("red", 7, "B", left)}}}}),
                      {attack(6, "B", 7, "B", "a", QVariant::fromValue(nullptr), 5), destroyed_at(7, "B")});
  } else {
    before = state({unit("a", "blue", 4, "B"), unit("b", "red", 5, "B", {{"current_health", 3}})});
    after = with_logs(state({unit("a", "blue", 4, "B")}), {attack(4, "B", 5, "B", "a", "b", 5), destroyed_at(5, "B")});
    after.insert("trash", QVariantList{QVariantMap{{"id", "b"}, {"current_health", left}}});
  }
  QVERIFY(m.play_as_screen(before, after));
  const BoardView::PlayedBeat beat = m.board->motion_beats().value(0);
  QCOMPARE(beat.target, QString(on_tower ? "t" : "b"));
  const double hit = beat.hit;
  const auto dial = [&]() {
    return on_tower ? m.board->structure_life_dial("t").value("value").toInt() : m.copy("b")->life_dial_node()->value();
  };
  for (const double t : {0.0, 0.1, hit - 0.01}) {
    m.board->pin_motion_clock(t);
    QCOMPARE(dial(), 3);
    for (Control* n : m.fx("Number")) QVERIFY2(!m.visible(n), qPrintable(qobject_cast<Label*>(n)->text()));
  }
  m.board->pin_motion_clock(hit);
  QCOMPARE(m.board->motion_numbers(), QStringList({"-5"}));
  QVERIFY(m.visible(m.number()));
  QCOMPARE(m.number()->font_color(), UiTokens::TEXT);  // the opponent's loss, never the gain colour
  QCOMPARE(dial(), 0);
  m.board->pin_motion_clock(hit + 0.2);
  QCOMPARE(dial(), 0);
  QCOMPARE(m.board->motion_ticks().value(on_tower ? "structure:t" : "card:b").from, 3);
  m.board->pin_motion_clock(-1);
}

void TestMotionPlayback::a_rebind_mid_motion_keeps_the_story_on_the_new_tokens() {
  MotionStage m;
  const QVariantMap before = facing_units();
  const QVariantMap after = after_a_hits_b();
  QVERIFY(m.play(before, after));
  m.board->pin_motion_clock(0.1);
  QVERIFY(m.visible(m.copy("a")));
  // The match screen rebinds on every refresh; the picture did not change.
  m.show(after);
  QVERIFY(!m.token("a")->isVisible());  // still hidden behind its copy
  m.board->pin_motion_clock(0.3);
  QCOMPARE(m.dial("b"), 3);
  m.board->pin_motion_clock(0.2);
  // The copy followed a token that is gone: it stops, and the new token shows.
  QVERIFY(!m.visible(m.copy("a")));
  QVERIFY(m.token("a")->isVisible());
  QCOMPARE(m.dial("b"), 5);  // the new token's dial still counts the story
  QVERIFY(m.board->motion_active());
}

void TestMotionPlayback::a_slower_speed_stretches_real_time() {
  _store->set_value("anim_speed", 0.5);
  MotionStage m;
  const QVariantMap before = facing_units();
  const QVariantMap after = after_a_hits_b();
  QSignalSpy finished(m.board, &BoardView::motion_finished);
  QVERIFY(m.play(before, after));
  QVERIFY(near(m.board->motion_span_seconds(), 2.12, 1e-9));
  QVERIFY(near(m.board->motion_beats_end(), 0.38, 1e-9));  // motion seconds, unscaled
  // The setting changed mid-motion does not change its pace.
  _store->set_value("anim_speed", 2.0);
  m.stage.ui.frame(500);  // 0.25 motion seconds: the hit has not come yet
  QCOMPARE(m.dial("b"), 5);
  m.stage.ui.frame(100);  // 0.3: it has
  QCOMPARE(m.dial("b"), 3);
  m.stage.ui.frame(1500);
  QVERIFY(m.board->motion_active());
  m.stage.ui.frame(30);
  QVERIFY(!m.board->motion_active());
  QCOMPARE(finished.count(), 1);
}

void TestMotionPlayback::a_newer_state_cuts_the_motion_to_its_end() {
  MotionStage m;
  const QVariantMap before = state({unit("a", "blue", 4, "B"), unit("b", "red", 5, "B", {{"current_health", 2}})});
  QVariantMap after = with_logs(state({unit("a", "blue", 4, "A", {{"current_health", 4}})}),
                                {attack(4, "A", 5, "B", "a", "b", 2), destroyed_at(5, "B")});
  after.insert("trash", QVariantList{QVariantMap{{"id", "b"}, {"current_health", 0}}});
  QSignalSpy finished(m.board, &BoardView::motion_finished);
  QVERIFY(m.play(before, after));
  m.board->pin_motion_clock(0.4);
  QVERIFY(m.copy("b"));
  QVERIFY(!m.board->motion_kinds().isEmpty());
  // A newer state: the match screen binds it and cuts the motion.
  QVariantMap newer = after;
  newer.insert("cards", QVariantList{unit("a", "blue", 4, "A", {{"current_health", 1}})});
  m.show(newer);
  QVERIFY(m.board->motion_active());  // a bind alone never ends a motion
  QVERIFY(!m.token("a")->isVisible() || !m.copy("a"));
  m.board->cut_motion();
  QCOMPARE(finished.count(), 1);
  m.check_clean();
  QCOMPARE(m.dial("a"), 1);  // the newest health, not the motion's
  QVERIFY(m.board->motion_beats().isEmpty());
  QVERIFY(m.board->motion_ticks().isEmpty());
  m.board->cut_motion();
  QCOMPARE(finished.count(), 1);  // nothing ran: no second signal
  m.board->pin_motion_clock(-1);
}

void TestMotionPlayback::a_motion_ends_by_itself_and_leaves_nothing() {
  MotionStage m;
  const QVariantMap before = facing_units();
  const QVariantMap after =
      with_logs(state({unit("a", "blue", 5, "A"), unit("b", "red", 5, "B", {{"current_health", 4}})}),
                {attack(5, "A", 5, "B", "a", "b", 1)});
  QSignalSpy finished(m.board, &BoardView::motion_finished);
  QVERIFY(m.play(before, after));
  QCOMPARE(m.board->motion_beats().value(0).start, UnitFx::SLIDE);
  m.stage.ui.frames(100, 16);
  QCOMPARE(finished.count(), 1);
  m.check_clean();
  QCOMPARE(m.dial("b"), 4);
}

void TestMotionPlayback::nothing_to_show_still_cuts() {
  MotionStage m;
  const QVariantMap before = state({unit("a", "blue", 4, "B", {{"current_health", 2}})});
  const QVariantMap after = state({unit("a", "blue", 4, "B", {{"current_health", 5}})});
  QSignalSpy finished(m.board, &BoardView::motion_finished);
  QVERIFY(m.play(before, after));
  QVERIFY(!m.board->play_motion(BoardView::motion_changes({}, {}), "blue"));
  QCOMPARE(finished.count(), 1);
  // During a reveal nothing plays.
  m.board->begin_reveal({}, {}, 1);
  QVERIFY(!m.board->play_motion(BoardView::motion_changes(BoardView::motion_picture(MatchStateView(before)),
                                                          BoardView::motion_picture(MatchStateView(after))),
                                "blue"));
  QVERIFY(!m.board->play_flight({"a"}, nullptr));
  QCOMPARE(finished.count(), 1);
  m.check_clean();
}

void TestMotionPlayback::flights_to_a_fake_target_source() {
  MotionStage m;
  const QVariantMap before = state({unit("a", "blue", 4, "B"), unit("b", "red", 6, "C", {{"card_type", QVariant()}})});
  QVariantMap after = state({});
  after.insert("battle_logs",
               QVariantList{QVariantMap{{"kind", "round_end"}, {"cells", QVariantList{cell(4, "B"), cell(6, "C")}}}});
  m.show(before);
  m.show(after);
  const QStringList ids =
      BoardView::flight_cards(BoardView::motion_picture(MatchStateView(before)),
                              BoardView::motion_picture(MatchStateView(after)), MatchStateView(after), 0);
  QCOMPARE(ids, QStringList({"a", "b"}));
  QStringList asked;
  const QRectF hand(20, 500, 60, 80);  // left of every card
  auto targets = [&](const QString& team, const QString& type) {
    asked.append(team + "/" + type);
    return team == "blue" ? hand : QRectF();  // no answer for red: its castle
  };
  QVERIFY(m.board->play_flight(ids, targets, 0.5));
  QVERIFY(near(m.board->motion_span_seconds(), 0.56 + 0.64, 1e-9));
  const QList<BoardView::Flight> flights = m.board->motion_flights();
  QCOMPARE(flights.size(), 2);
  QVERIFY(near(flights[1].start, 0.56, 1e-9));
  QCOMPARE(flights[1].card_type, QString());
  QCOMPARE(flights[1].target, m.board->cell_global_rect(10, ""));
  QVERIFY(asked.contains("blue/knight"));
  QVERIFY(asked.contains("red/"));

  const QRectF home = m.board->motion_marks().value(0).rect;
  m.board->pin_motion_clock(0.3);  // waiting at its old place
  UnitToken* a = m.copy("a");
  QCOMPARE(a->parent_control(), m.board->flight_layer());
  QVERIFY(near(a->global_rect().left(), home.left()) && near(a->global_rect().top(), home.top()));
  QCOMPARE(m.board->motion_kinds(), QStringList({"flight", "flight"}));
  QCOMPARE(m.fx("FlightShadow").size(), 2);
  QVERIFY(!m.visible(m.fx("FlightShadow")[0]));
  m.board->pin_motion_clock(0.66);  // lifted and grown
  QVERIFY(a->global_rect().center().y() < home.center().y() - 5);
  QVERIFY(near(a->global_rect().width(), home.width() * 1.08, 0.5));
  QVERIFY(m.visible(m.fx("FlightShadow")[0]));
  m.board->pin_motion_clock(0.9);  // leaning toward where it flies
  QVERIFY(a->rotation_deg() < -1);
  QVERIFY(m.copy("b")->rotation_deg() > 1);
  m.board->pin_motion_clock(1.15);
  QVERIFY(!m.visible(a));
  QVERIFY(m.visible(m.copy("b")));
  m.board->cut_motion();
  m.check_clean();
}

void TestMotionPlayback::flights_in_the_match_screen_host() {
  MotionStage m;
  auto* host = new Control(m.stage.ui.root());
  host->setObjectName("FlightHost");
  host->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  // The match screen hands it over once, before the first motion.
  m.board->set_flight_host(host);
  QCOMPARE(m.board->flight_host(), host);
  const QVariantMap before = state({unit("a", "blue", 4, "B")});
  m.show(before);
  m.show(state({}));
  QVERIFY(m.board->play_flight({"a", "nobody"}, nullptr));
  QCOMPARE(m.board->flight_layer()->parent_control(), host);
  QCOMPARE(m.board->flight_layer()->size_value(), host->size_value());
  QCOMPARE(m.board->motion_flights().size(), 1);
  QCOMPARE(m.copy("a")->parent_control(), m.board->flight_layer());
  m.board->cut_motion();
  QVERIFY(m.board->flight_layer()->child_controls().isEmpty());
  QVERIFY(!m.board->play_flight({"nobody"}, nullptr));
}

void TestMotionPlayback::cards_go_in_the_state_order_data() {
  QTest::addColumn<QStringList>("ids");  // as the state lists them
  QTest::newRow("numbered ids") << QStringList({"blue-9", "blue-10", "blue-11"});
  QTest::newRow("against the alphabet") << QStringList({"c", "a", "b"});
}

// Ids name cards, they do not rank them: the cards of a cell fly home at
// round end, and show their losses, in the order the state lists them.
void TestMotionPlayback::cards_go_in_the_state_order() {
  QFETCH(QStringList, ids);
  MotionStage m;
  QVariantList standing, hurt;
  for (int i = 0; i < ids.size(); ++i) {
    standing << unit(ids[i], "blue", 4, "B");
    hurt << unit(ids[i], "blue", 4, "B", {{"current_health", 4 - i}});
  }
  // Losses with no beat all show at once, one number per card.
  QVERIFY(m.play(state(standing), state(hurt)));
  m.board->pin_motion_clock(0.1);
  QCOMPARE(m.board->motion_numbers(), QStringList({"-1", "-2", "-3"}));
  QStringList shown;
  for (Control* n : m.fx("Number")) shown << qobject_cast<Label*>(n)->text();
  QCOMPARE(shown, QStringList({"-1", "-2", "-3"}));
  m.board->cut_motion();
  m.board->pin_motion_clock(-1);

  // The round ends: the cell's cards fly back one after another.
  QVariantMap after = state({});
  after.insert("battle_logs", QVariantList{QVariantMap{{"kind", "round_end"}, {"cells", QVariantList{cell(4, "B")}}}});
  m.show(state(standing));
  m.show(after);
  const QStringList flying =
      BoardView::flight_cards(BoardView::motion_picture(MatchStateView(state(standing))),
                              BoardView::motion_picture(MatchStateView(after)), MatchStateView(after), 0);
  QCOMPARE(flying, ids);
  QVERIFY(m.board->play_flight(flying, nullptr));
  QStringList order;
  double last = -1;
  for (const BoardView::Flight& flight : m.board->motion_flights()) {
    QVERIFY(flight.start > last);
    last = flight.start;
    order << flight.card_id;
  }
  QCOMPARE(order, ids);
  // As the state's last card lifts off, its first is already on its way.
  QHash<QString, QRectF> home;
  for (const BoardView::MotionMark& mark : m.board->motion_marks()) home.insert(mark.card_id, mark.rect);
  m.board->pin_motion_clock(last);
  QVERIFY(m.copy(ids[0])->global_rect().top() < home.value(ids[0]).top() - 1);
  QVERIFY(near(m.copy(ids[2])->global_rect().top(), home.value(ids[2]).top()));
  m.board->cut_motion();
  m.board->pin_motion_clock(-1);
}

void TestMotionPlayback::reveal_order_is_stable_data() {
  QTest::addColumn<qint64>("seed");
  QTest::addColumn<QStringList>("order");
  QTest::newRow("sandbox seed") << qint64(1) << QStringList{"b3", "b2", "r2", "r1", "b1"};
  QTest::newRow("a match seed") << qint64(2166136261) << QStringList{"b3", "b2", "r1", "b1", "r2"};
}

void TestMotionPlayback::reveal_order_is_stable() {
  QFETCH(qint64, seed);
  QFETCH(QStringList, order);
  const QVariantList rows{
      QVariantMap{{"id", "b1"}, {"team", "blue"}, {"lane", 2}, {"column", "B"}},
      QVariantMap{{"id", "b2"}, {"team", "blue"}, {"lane", 2}, {"column", "B"}},
      QVariantMap{{"id", "b3"}, {"team", "blue"}, {"lane", 3}, {"column", "A"}},
      QVariantMap{{"id", "r1"}, {"team", "red"}, {"lane", 8}, {"column", "C"}},
      QVariantMap{{"id", "r2"}, {"team", "red"}, {"lane", 10}, {"column", ""}},
      QVariantMap{{"team", "red"}, {"lane", 9}, {"column", "A"}},  // no id: left out
  };
  QVariantList reversed = rows;
  std::reverse(reversed.begin(), reversed.end());
  MotionStage one, two;
  one.board->begin_reveal(card_rows(rows), {}, seed);
  two.board->begin_reveal(card_rows(reversed), {}, seed);
  // The same on every client and every run, whatever order the rows came in.
  QCOMPARE(one.board->reveal_order_ids(), order);
  QCOMPARE(two.board->reveal_order_ids(), order);
}

void TestMotionPlayback::reveal_puffs_ghosts_and_bluffs() {
  MotionStage m;
  const QVariantMap s =
      state({unit("a", "blue", 2, "B"), unit("b", "blue", 2, "B"), unit("c", "blue", 2, "B")}, {{"phase", "reveal"}});
  m.show(s);
  const QVariantList rows{QVariantMap{{"id", "a"}, {"team", "blue"}, {"lane", 2}, {"column", "B"}},
                          QVariantMap{{"id", "b"}, {"team", "blue"}, {"lane", 2}, {"column", "B"}},
                          QVariantMap{{"id", "c"}, {"team", "blue"}, {"lane", 2}, {"column", "B"}},
                          QVariantMap{{"id", "x"}, {"team", "red"}, {"lane", 7}, {"column", "C"}}};
  m.board->begin_reveal(card_rows(rows), {"x"}, 1);
  const QStringList order = m.board->reveal_order_ids();
  QCOMPARE(order.size(), 4);
  QCOMPARE(m.board->reveal_bluff_ids(), QStringList({"x"}));
  QCOMPARE(m.board->reveal_concealed_ids(), QStringList({"a", "b", "c"}));
  QCOMPARE(m.board->reveal_ghost_ids(), QStringList({"a", "b", "c", "x"}));
  QVERIFY(!m.token("a")->isVisible());
  // Four cards: puffs start 0.8 / 3 s apart after the intro second.
  const double gap = 0.8 / 3;
  QVERIFY(near(m.board->reveal_span(), 1.0 + 3 * gap + DustFx::frame_count(1) / 30.0, 1e-9));
  // Three cards of one cell stand on the three spots of a full cell.
  auto* ghosts = m.board->reveal_layer();
  QList<double> xs;
  for (Control* c : ghosts->child_controls())
    if (c->objectName() == "Ghost" && qobject_cast<UnitToken*>(c)->card_id() != "x")
      xs.append(c->global_rect().center().x());
  QCOMPARE(xs.size(), 3);
  QVERIFY(!near(xs[0], xs[1], 2) && !near(xs[1], xs[2], 2) && !near(xs[0], xs[2], 2));

  auto at = [&](double t) {
    m.board->pin_reveal_clock(t);
    m.stage.ui.frame(16);
  };
  at(0.5);
  QCOMPARE(m.board->reveal_puffs_visible(), 0);
  at(1.0);
  QCOMPARE(m.board->reveal_puffs_visible(), 1);
  const QString first = order[0];
  const double middle0 = DustFx::frame_count(0) * 0.5 / 30.0;
  at(1.0 + middle0 + 0.001);  // the first puff's middle: its card shows
  if (first != "x") {
    QVERIFY(!m.board->reveal_ghost_ids().contains(first));
    QVERIFY(!m.board->reveal_concealed_ids().contains(first));
    QVERIFY(m.token(first)->isVisible());
  }
  // The bluff's ghost fades over 0.3 s from its puff's middle.
  const int bluff_at = int(order.indexOf("x"));
  const double bluff_middle = 1.0 + bluff_at * gap + DustFx::frame_count(bluff_at % 2) * 0.5 / 30.0;
  at(bluff_middle + 0.15);
  UnitToken* bluff_ghost = nullptr;
  for (Control* c : ghosts->child_controls())
    if (auto* t = qobject_cast<UnitToken*>(c); t && t->card_id() == "x") bluff_ghost = t;
  QVERIFY(bluff_ghost);
  QVERIFY(near(bluff_ghost->modulate().alphaF(), 0.5, 0.02));
  // A rebind halfway keeps the revealed cards shown and the others hidden.
  m.show(s);
  for (const char* id : {"a", "b", "c"})
    QCOMPARE(m.token(id)->isVisible(), !m.board->reveal_concealed_ids().contains(id));
  QSignalSpy finished(m.board, &BoardView::reveal_finished);
  at(5.0);
  QCOMPARE(finished.count(), 1);
  QVERIFY(ghosts->child_controls().isEmpty());
  for (const char* id : {"a", "b", "c"}) QVERIFY(m.token(id)->isVisible());
  m.board->pin_reveal_clock(-1);
}

void TestMotionPlayback::reveal_signals_and_edges() {
  MotionStage m;
  QSignalSpy intro(m.board, &BoardView::reveal_intro_finished);
  QSignalSpy finished(m.board, &BoardView::reveal_finished);
  // An empty scene finishes once, after begin_reveal returned.
  m.board->begin_reveal({}, {}, 1);
  QCOMPARE(finished.count(), 0);
  QCOMPARE(m.board->reveal_span(), 0.0);
  m.stage.ui.frame(16);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(intro.count(), 0);

  const QVariantList one{QVariantMap{{"id", "a"}, {"team", "blue"}, {"lane", 2}, {"column", "B"}}};
  _store->set_value("anim_speed", 0.5);
  m.show(state({unit("a", "blue", 2, "B")}));
  m.board->begin_reveal(card_rows(one), {}, 1);
  QVERIFY(near(m.board->reveal_intro_seconds(), 2.0, 1e-9));
  QVERIFY(near(m.board->reveal_span(), 2 * (1.0 + DustFx::frame_count(0) / 30.0), 1e-9));
  // A second begin while it plays changes nothing.
  m.board->begin_reveal({}, {}, 7);
  QCOMPARE(m.board->reveal_order_ids(), QStringList({"a"}));
  m.stage.ui.frame(1990);
  QCOMPARE(intro.count(), 0);
  m.stage.ui.frame(20);
  QCOMPARE(intro.count(), 1);
  QCOMPARE(m.board->reveal_puffs_visible(), 1);
  m.board->skip_reveal();
  QCOMPARE(finished.count(), 2);
  QVERIFY(m.token("a")->isVisible());
  m.board->skip_reveal();
  QCOMPARE(finished.count(), 2);

  // Skipped before the intro second: finished without the intro; cancelled: silent.
  m.board->begin_reveal(card_rows(one), {}, 1);
  m.board->skip_reveal();
  QCOMPARE(intro.count(), 1);
  QCOMPARE(finished.count(), 3);
  m.board->begin_reveal(card_rows(one), {}, 1);
  QVERIFY(!m.token("a")->isVisible());
  m.board->cancel_reveal();
  m.stage.ui.frames(200, 16);
  QCOMPARE(finished.count(), 3);
  QCOMPARE(intro.count(), 1);
  QVERIFY(m.token("a")->isVisible());
  QVERIFY(m.board->reveal_layer()->child_controls().isEmpty());
}

QTEST_MAIN(TestMotionPlayback)
#include "test_motion_playback.moc"
