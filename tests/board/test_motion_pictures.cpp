// What the board animates between two states, decided from the records alone:
// the motion picture, the changes between two pictures, the story beats of
// new log entries and the cards that fly home at round end; and the effect
// timings: the tunables, the beat rhythm and the poses that do not need a
// screen.

#include <QtTest>

#include "BoardStates.h"
#include "board/BoardView.h"
#include "board/motion/UnitFx.h"

using namespace board_states;

namespace {

// Builds a whole state and reads it back through BoardView::motion_picture, so the tests go
// through the same reading as real states. Cards are a list and keep their order; structures are a
// map keyed by id.
MotionPicture picture(const QVariantList& cards, const QVariantMap& structures = {}, const QVariantList& trash = {},
                      const QVariantList& logs = {}) {
  return BoardView::motion_picture(
      MatchStateView(state(cards, {{"structures", structures}, {"trash", trash}, {"battle_logs", logs}})));
}

QVariantMap trashed(const QString& id, const QVariant& health) { return {{"id", id}, {"current_health", health}}; }

// The first cell is the actor's and the second the target's. Empty ids and an invalid amount leave
// their keys out of the entry, while a null team is still written as null.
QVariantMap log_entry(const QString& kind, const QVariantList& cells, const QVariantList& ids = {},
                      const QVariant& amount = QVariant(), const QVariant& team = "blue") {
  QVariantMap e{{"kind", kind}, {"cells", cells}, {"team", team}};
  if (!ids.isEmpty()) e.insert("card_ids", ids);
  if (amount.isValid()) e.insert("amount", amount);
  return e;
}

// A valid variant that holds null, as a JSON null arrives. It differs from QVariant(), which is
// invalid and which log_entry would drop as an amount.
QVariant null_value() { return QVariant::fromValue(nullptr); }

// Writes the hits as text such as "card:a:-2 structure:t:2". The list's order is kept, so
// comparing the text also checks the order of the hits.
QString hits_text(const MotionChanges& changes) {
  QStringList out;
  for (const MotionChanges::Hit& h : changes.hits) out.append(QString("%1:%2:%3").arg(h.kind, h.id).arg(h.delta));
  return out.join(' ');
}

using Health = QMap<QString, std::optional<int>>;

}  // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills a table first, and
// the slot of the same name without that ending then runs once per row.
class TestMotionPictures : public QObject {
  Q_OBJECT

private slots:
  // Runs before each test and each data row. The tunables are shared by the whole process, so a
  // LUNGE_OUT left at 0 by one test would otherwise shift the timings the next one expects.
  void init() { UnitFx::reset_tunables(); }

  void picture_reads_each_record();
  void sameness_ignores_only_the_log_size();
  void changes_data();
  void changes();
  void beats_from_the_log_data();
  void beats_from_the_log();
  void beats_name_structures();
  void flights_at_round_end();

  void tunables_set_reset_and_refuse();
  void export_lists_every_row();
  void beat_rhythm_data();
  void beat_rhythm();
  void lunge_and_fall_durations();
  void curves_and_poses();
  void flight_stagger_data();
  void flight_stagger();
};

void TestMotionPictures::picture_reads_each_record() {
  const MotionPicture p =
      picture({unit("a", "blue", 2, "B", {{"current_health", 3.7}}), unit("b", "red", 10, null_value()),
               unit("c", "red", 4, "A", {{"current_health", "5"}}), QVariant("junk"), unit("", "blue", 1, "A"),
               unit("a", "blue", 3, "C", {{"current_health", 2}})},
              {{"tower_B", tower("red", 8, "B")}, {"junk", 7}}, {trashed("d", -2), QVariantMap{{"current_health", 1}}},
              {QVariantMap{}, QVariantMap{}});
  // Of the six entries, the text and the one with an empty id are dropped, and the two named "a"
  // become one.
  QCOMPARE(p.cards.keys(), QStringList({"a", "b", "c"}));
  // A later entry with the same id wins, in the earlier one's place; health is cut to a whole number.
  QCOMPARE(p.card_order, QStringList({"a", "b", "c"}));
  QVERIFY(p.cards["a"] == (MotionPicture::Card{3, "C", 2}));
  // A null column reads as an empty string, so a castle card has one spelling of its cell.
  QCOMPARE(p.cards["b"].column, QString());
  // Text is not a number: no health, so never a change.
  QVERIFY(!p.cards["c"].health);
  // The entry "junk" holds a number instead of a record and is left out.
  QVERIFY(p.structures == (Health{{"tower_B", 10}}));
  // Unlike on the board, a trash record without an id is kept, under the empty id. Health below
  // zero is stored as it is; the limit at zero comes later, when changes are worked out.
  QVERIFY(p.trash == (Health{{"d", -2}, {"", 1}}));
  QCOMPARE(p.log_size, 2);
  // Every entry of the log counts for the position, records or not.
  QCOMPARE(picture({}, {}, {}, {QVariantMap{}, QVariant(7), QVariantMap{}}).log_size, 3);
  QCOMPARE(BoardView::motion_picture(MatchStateView()).log_size, 0);
}

void TestMotionPictures::sameness_ignores_only_the_log_size() {
  const QVariantList cards{unit("a", "blue", 2, "B")};
  // The two pictures differ by one log entry alone. A longer log with the same cards is no reason
  // to animate.
  QVERIFY(BoardView::motion_same(picture(cards, {}, {}, {}), picture(cards, {}, {}, {QVariantMap{}})));
  QVERIFY(!BoardView::motion_same(picture(cards), picture({unit("a", "blue", 2, "C")})));
  QVERIFY(!BoardView::motion_same(picture(cards), picture({unit("a", "blue", 2, "B", {{"current_health", 4}})})));
}

void TestMotionPictures::changes_data() {
  QTest::addColumn<MotionPicture>("before");
  QTest::addColumn<MotionPicture>("after");
  QTest::addColumn<QStringList>("moved");
  QTest::addColumn<QString>("hits");
  QTest::addColumn<QStringList>("gone");

  const QVariantMap tower5{{"t", with(tower("red", 8, "B"), {{"current_health", 5}})}};
  const QVariantMap tower7{{"t", with(tower("red", 8, "B"), {{"current_health", 7}})}};
  // unit() gives 5 health unless told otherwise, so 5 to 3 is a hit of -2. One card can be both
  // moved and hit.
  QTest::newRow("moved and hit") << picture({unit("a", "blue", 2, "B")})
                                 << picture({unit("a", "blue", 3, "B", {{"current_health", 3}})}) << QStringList{"a"}
                                 << "card:a:-2" << QStringList{};
  // Without a number before there is nothing to subtract from, so the 1 health after it gives no
  // hit. The move is still reported.
  QTest::newRow("null health never hits")
      << picture({unit("a", "blue", 2, "B", {{"current_health", null_value()}})})
      << picture({unit("a", "blue", 3, "B", {{"current_health", 1}})}) << QStringList{"a"} << "" << QStringList{};
  // The health after death counts as no less than 0: from 3 to -2 is a loss of 3, not 5.
  QTest::newRow("died with overkill") << picture({unit("a", "blue", 2, "B", {{"current_health", 3}})})
                                      << picture({}, {}, {trashed("a", -2)}) << QStringList{} << "card:a:-3"
                                      << QStringList{"a"};
  // Being gone depends on the card reaching the trash, not on losing health.
  QTest::newRow("gone at its old health")
      << picture({unit("a", "blue", 2, "B", {{"current_health", 3}})}) << picture({}, {}, {trashed("a", 3)})
      << QStringList{} << "" << QStringList{"a"};
  // A card found neither on the board nor in the trash has not died, so it is not listed as gone.
  QTest::newRow("back to the hand") << picture({unit("a", "blue", 2, "B")}) << picture({}) << QStringList{} << ""
                                    << QStringList{};
  QTest::newRow("already in the trash") << picture({}, {}, {trashed("a", 0)}) << picture({}, {}, {trashed("a", 0)})
                                        << QStringList{} << "" << QStringList{};
  // A gain has a positive delta, 7 - 5 = 2, written without a plus sign.
  QTest::newRow("structure healed") << picture({}, tower5) << picture({}, tower7) << QStringList{} << "structure:t:2"
                                    << QStringList{};
  // A structure missing from the earlier picture has no health to compare with, so its arrival is
  // not a gain of 5.
  QTest::newRow("structure appears") << picture({}) << picture({}, tower5) << QStringList{} << "" << QStringList{};
  // Card b is listed before a, and its hit comes first although a sorts earlier by id: 5 to 4, 5
  // to 1, then the tower's 7 to 5.
  QTest::newRow("card hits in the state's order, then structure hits")
      << picture({unit("b", "red", 5, "A"), unit("a", "blue", 2, "B")}, tower7)
      << picture(
             {unit("b", "red", 5, "A", {{"current_health", 4}}), unit("a", "blue", 2, "B", {{"current_health", 1}})},
             tower5)
      << QStringList{} << "card:b:-1 card:a:-4 structure:t:-2" << QStringList{};
  QTest::newRow("castle column null and empty are one cell")
      << picture({unit("c", "red", 10, null_value())}) << picture({unit("c", "red", 10, "")}) << QStringList{} << ""
      << QStringList{};
}

void TestMotionPictures::changes() {
  QFETCH(MotionPicture, before);
  QFETCH(MotionPicture, after);
  QFETCH(QStringList, moved);
  QFETCH(QString, hits);
  QFETCH(QStringList, gone);
  const MotionChanges c = BoardView::motion_changes(before, after);
  QCOMPARE(c.moved, moved);
  QCOMPARE(hits_text(c), hits);
  QCOMPARE(c.gone, gone);
  // The text of the hits is empty exactly when there are none, so this checks motion_is_empty
  // against the same row in both directions.
  QCOMPARE(BoardView::motion_is_empty(c), moved.isEmpty() && hits.isEmpty() && gone.isEmpty());
}

void TestMotionPictures::beats_from_the_log_data() {
  QTest::addColumn<QVariantList>("logs");
  QTest::addColumn<int>("since");
  QTest::addColumn<QString>("beats");  // actor>target:amount, "!" when destroyed

  const QVariantList attack_cells{cell(2, "B"), cell(3, "B")};
  const QVariantMap attack = log_entry("attack", attack_cells, {"a", "b"}, 2);
  // A destroyed entry names a cell and no card. It can be tied to an attack only through the
  // target's cell, here (3, B).
  const QVariantMap killed = log_entry("destroyed", {cell(3, "B")});
  QTest::newRow("one attack") << QVariantList{attack} << 0 << "a>b:2";
  // A since of -1 means no known position in the log, so old entries are not replayed as news.
  QTest::newRow("since -1 reads nothing") << QVariantList{attack} << -1 << "";
  QTest::newRow("since at the end reads nothing") << QVariantList{attack} << 1 << "";
  QTest::newRow("entries before since are skipped") << QVariantList{attack, attack} << 1 << "a>b:2";
  QTest::newRow("killed") << QVariantList{attack, killed} << 0 << "a>b:2!";
  // Neither a turn entry nor a value that is no record comes between an attack and the death it
  // caused.
  QTest::newRow("killed after a turn entry")
      << QVariantList{attack, log_entry("turn", {}), QVariant(7), killed} << 0 << "a>b:2!";
  QTest::newRow("destroyed elsewhere marks nothing")
      << QVariantList{attack, log_entry("destroyed", {cell(4, "B")})} << 0 << "a>b:2";
  // The second attack has one cell and gives no beat, yet it ends the search: the death after it
  // is not credited to the first attack.
  QTest::newRow("a broken attack breaks the link")
      << QVariantList{attack, log_entry("attack", {cell(2, "B")}, {"a", "b"}, 1), killed} << 0 << "a>b:2";
  // A counter is a beat of its own with the roles swapped, and a fractional amount is cut, 1.9 to
  // 1.
  QTest::newRow("counter and real amounts")
      << QVariantList{attack, log_entry("counter", {cell(3, "B"), cell(2, "B")}, {"b", "a"}, 1.9)} << 0
      << "a>b:2 b>a:1";
  // An amount that is text counts as 0, and the beat is still told.
  QTest::newRow("missing amount reads 0")
      << QVariantList{log_entry("attack", attack_cells, {"a", "b"}, "lots")} << 0 << "a>b:0";
}

void TestMotionPictures::beats_from_the_log() {
  QFETCH(QVariantList, logs);
  QFETCH(int, since);
  QFETCH(QString, beats);
  QStringList out;
  // The state holds no cards, so the actor and target here come from the ids in the log.
  for (const MotionBeat& b : BoardView::story_beats(MatchStateView(state({}, {{"battle_logs", logs}})), since))
    out.append(QString("%1>%2:%3%4").arg(b.actor, b.target).arg(b.amount).arg(b.destroyed ? "!" : ""));
  QCOMPARE(out.join(' '), beats);
}

void TestMotionPictures::beats_name_structures() {
  const QVariantMap structures{{"red_tower_B", tower("red", 8, "B")},
                               {"red_castle", with(tower("red", 10, ""), {{"column", null_value()}})}};
  // A null id stands for a structure, which is then looked up by its cell: a tower shoots at a
  // card, a card hits the castle, and a card hits a cell with no structure.
  const QVariantList logs{
      log_entry("attack", {cell(8, "B"), cell(7, "B")}, {null_value(), "a"}, 3, "red"),
      log_entry("attack", {cell(9, "A"), cell(10, null_value())}, {"a", null_value()}, 4),
      log_entry("attack", {cell(9, "A"), cell(6, "C")}, {"a", null_value()}, 1, null_value()),
  };
  const QList<MotionBeat> beats =
      BoardView::story_beats(MatchStateView(state({}, {{"structures", structures}, {"battle_logs", logs}})), 0);
  QCOMPARE(beats.size(), 3);
  const MotionBeat& tower_shot = beats[0];
  // A structure that acts leaves actor empty and puts its key in actor_key, whereas a structure
  // that is hit has its key in target itself.
  QCOMPARE(tower_shot.actor, QString());
  QCOMPARE(tower_shot.actor_key, QString("red_tower_B"));
  QCOMPARE(tower_shot.actor_team, QString("red"));
  QCOMPARE(tower_shot.target_kind, QString("card"));
  QVERIFY(tower_shot.actor_cell == (MotionBeat::Cell{8, "B"}));
  const MotionBeat& castle_hit = beats[1];
  QCOMPARE(castle_hit.target_kind, QString("structure"));
  QCOMPARE(castle_hit.target, QString("red_castle"));
  // The null column in the log and in the castle's record both read as "", which lets the two
  // cells match.
  QVERIFY(castle_hit.target_cell == (MotionBeat::Cell{10, ""}));
  // No structure on the target cell: the target is "".
  QCOMPARE(beats[2].target, QString());
  QCOMPARE(beats[2].actor_team, QString());
}

void TestMotionPictures::flights_at_round_end() {
  const MotionPicture before = picture({unit("a", "blue", 2, "B"), unit("b", "red", 2, "B"), unit("c", "red", 5, "A"),
                                        unit("d", "blue", 7, "C"), unit("e", "blue", 7, "C")});
  // b died, e stays, a, c and d went home.
  const MotionPicture after = picture({unit("e", "blue", 7, "C")}, {}, {trashed("b", 0)});
  const QVariantList logs{log_entry("attack", {cell(1, "A"), cell(2, "A")}, {"x", "y"}, 1),
                          log_entry("round_end", {cell(7, "C"), cell(2, "B"), cell(7, "C")}),
                          log_entry("round_end", {cell(5, "A")})};
  const MatchStateView s(state({}, {{"battle_logs", logs}}));
  // The order follows the cells of the round_end entries, not the board. (7, C) gives d, as e is
  // still there; (2, B) gives a, as b is in the trash; the second (7, C) adds nothing; (5, A)
  // gives c.
  QCOMPARE(BoardView::flight_cards(before, after, s, 0), QStringList({"d", "a", "c"}));
  // Starting at index 2 skips the first round_end entry, so a and d are not flown.
  QCOMPARE(BoardView::flight_cards(before, after, s, 2), QStringList({"c"}));
  QVERIFY(BoardView::flight_cards(before, after, s, -1).isEmpty());
  // Cards that left the board without a round_end entry do not fly.
  QVERIFY(BoardView::flight_cards(before, after, MatchStateView(state({})), 0).isEmpty());
}

void TestMotionPictures::tunables_set_reset_and_refuse() {
  QCOMPARE(UnitFx::tunables().size(), 24);
  QVERIFY(UnitFx::set_tunable("SLIDE", 0.5));
  QCOMPARE(UnitFx::tunable("SLIDE"), 0.5);
  QCOMPARE(UnitFx::slide_seconds(), 0.5);
  // The default is kept apart from the current value, so setting a row does not lose what a reset
  // goes back to.
  QCOMPARE(UnitFx::tunable_default("SLIDE"), 0.25);
  UnitFx::reset_tunables();
  QCOMPARE(UnitFx::tunable("SLIDE"), 0.25);
  // Names are matched by case. A refused name returns false and changes nothing.
  QVERIFY(!UnitFx::set_tunable("slide", 0.5));
  QCOMPARE(UnitFx::slide_seconds(), 0.25);
  // An unknown name reads as 0 with no error, so a misspelled name looks just like a row set to
  // zero.
  QCOMPARE(UnitFx::tunable("NOT_A_ROW"), 0.0);
  QCOMPARE(UnitFx::tunable_default("NOT_A_ROW"), 0.0);
  // The range is for a tuning control; a value beyond it is kept.
  QVERIFY(UnitFx::set_tunable("FALL_ANGLE", 120.0));
  QCOMPARE(UnitFx::fall_angle_degrees(), 120.0);
  // Every row's default is the constant of its name, and inside its range.
  for (const UnitFx::Tunable& row : UnitFx::tunables()) {
    QVERIFY2(row.min <= row.default_value && row.default_value <= row.max, row.name);
    QVERIFY2(row.step > 0, row.name);
  }
  QCOMPARE(UnitFx::tunable_default("FLIGHT_STAGGER"), UnitFx::FLIGHT_STAGGER);
}

void TestMotionPictures::export_lists_every_row() {
  UnitFx::set_tunable("HOLD", 0.12345);
  const QStringList lines = UnitFx::export_tunables().split('\n');
  // HOLD was set to 0.12345 above and comes out as 0.123, while a whole number keeps one decimal,
  // as in 24.0. With no newline at the end, the split gives one line per row and no empty last
  // one.
  QCOMPARE(lines.size(), 24);
  QCOMPARE(lines.first(), QString("const SLIDE = 0.25"));
  QVERIFY(lines.contains("const RISE = 24.0"));
  QVERIFY(lines.contains("const FLIGHT_STAGGER = 0.06"));
  QVERIFY(lines.contains("const FALL_ANGLE = 80.0"));
  QVERIFY(lines.contains("const HOLD = 0.123"));
  QVERIFY(!UnitFx::export_tunables().endsWith('\n'));
}

void TestMotionPictures::beat_rhythm_data() {
  QTest::addColumn<QList<MotionBeat>>("beats");
  QTest::addColumn<QList<double>>("starts");
  QTest::addColumn<QList<double>>("hits");
  const MotionBeat plain{.target_kind = "card"};
  const MotionBeat killed{.target_kind = "card", .destroyed = true};
  const MotionBeat razed{.target_kind = "structure", .destroyed = true};
  // With the default tunables a beat hits 0.26 s after its start, and the next one starts 0.38 s
  // after it.
  QTest::newRow("three plain") << QList<MotionBeat>{plain, plain, plain} << QList<double>{0, 0.38, 0.76}
                               << QList<double>{0.26, 0.64, 1.02};
  // A killed card must be down before the next beat: 0.26 to the hit plus 0.37 for going down is
  // 0.63. The third beat then follows a plain one, 0.63 + 0.38 = 1.01.
  QTest::newRow("first kills a card") << QList<MotionBeat>{killed, plain, plain} << QList<double>{0, 0.63, 1.01}
                                      << QList<double>{0.26, 0.89, 1.27};
  QTest::newRow("a razed structure keeps the rhythm")
      << QList<MotionBeat>{razed, plain} << QList<double>{0, 0.38} << QList<double>{0.26, 0.64};
  QTest::newRow("a beat not told otherwise hits a card")
      << QList<MotionBeat>{MotionBeat{.destroyed = true}, MotionBeat{}} << QList<double>{0, 0.63}
      << QList<double>{0.26, 0.89};
}

void TestMotionPictures::beat_rhythm() {
  QFETCH(QList<MotionBeat>, beats);
  QFETCH(QList<double>, starts);
  QFETCH(QList<double>, hits);
  const QList<UnitFx::BeatTime> schedule = UnitFx::schedule_beats(beats, 0.0);
  // Checked before the loop, since a failed comparison leaves the test and so keeps the indexing
  // below within both lists.
  QCOMPARE(schedule.size(), starts.size());
  for (int i = 0; i < schedule.size(); ++i) {
    QVERIFY(qAbs(schedule[i].start - starts[i]) < 1e-9);
    QVERIFY(qAbs(schedule[i].hit - hits[i]) < 1e-9);
  }
}

void TestMotionPictures::lunge_and_fall_durations() {
  QVERIFY(qAbs(UnitFx::lunge_seconds() - 0.26) < 1e-9);
  QVERIFY(qAbs(UnitFx::down_seconds() - 0.37) < 1e-9);
  // Going down takes 0.37 s and the sweep off the board the remaining 0.30 s.
  QVERIFY(qAbs(UnitFx::fall_seconds() - 0.67) < 1e-9);
  QVERIFY(qAbs(UnitFx::flight_seconds() - 0.64) < 1e-9);
  // The direction is a sign for x: blue lunges to the right and red to the left. Red falls to the
  // right, away from its own lunge.
  QCOMPARE(UnitFx::lunge_direction("red"), -1.0);
  QCOMPARE(UnitFx::lunge_direction("blue"), 1.0);
  QCOMPARE(UnitFx::fall_direction("red"), 1.0);
  // With no lunge time a beat hits at its start and nobody moves.
  UnitFx::set_tunable("LUNGE_OUT", 0);
  UnitFx::set_tunable("LUNGE_BACK", 0);
  QCOMPARE(UnitFx::lunge_seconds(), 0.0);
  QCOMPARE(UnitFx::schedule_beats({MotionBeat{}}, 0.5)[0].hit, 0.5);
  QCOMPARE(UnitFx::lunge_offset(0.05, 40, 3, 1), QPointF(0, 0));
}

void TestMotionPictures::curves_and_poses() {
  // A curve above 1 starts slowly, 0.5 squared. One between 0 and 1 starts fast, 1 - 0.25 = 0.75.
  // A negative one eases at both ends, so a quarter of the way gives half of 0.5 squared.
  QCOMPARE(UnitFx::ease(0.5, 2.0), 0.25);
  QCOMPARE(UnitFx::ease(0.5, 0.5), 0.75);
  QCOMPARE(UnitFx::ease(0.25, -2.0), 0.125);
  QCOMPARE(UnitFx::ease(0.7, 0.0), 0.0);
  // Progress past the end is held at 1; unclamped, it would give 4 and overshoot the goal.
  QCOMPARE(UnitFx::ease(2.0, 2.0), 1.0);
  // A lunge reaches forward, peaks at its turn and comes home.
  QCOMPARE(UnitFx::lunge_offset(0.12, 40, 3, -1), QPointF(-40, -3));
  QCOMPARE(UnitFx::lunge_offset(0.26, 40, 3, 1), QPointF(0, 0));
  // Halfway through the 0.12 s outward part the lunge is already past half of its 40, so it starts
  // fast.
  QVERIFY(UnitFx::lunge_offset(0.06, 40, 3, 1).x() > 20);
  // The fall tips to 80°, bounces back and settles, toward its own side.
  QCOMPARE(UnitFx::fall_angle(0.0, 1), 0.0);
  // The tunable is in degrees, but fall_angle returns radians.
  QVERIFY(qAbs(UnitFx::fall_angle(0.25, 1) - qDegreesToRadians(80.0)) < 1e-6);
  QVERIFY(UnitFx::fall_angle(0.31, 1) < qDegreesToRadians(80.0) - 0.05);
  // At 0.5 s the fall has settled at its full angle, and the direction -1 turns only the sign.
  QVERIFY(qAbs(UnitFx::fall_angle(0.5, -1) + qDegreesToRadians(80.0)) < 1e-6);
  // At 0.37 s the unit is down and the sweep is just starting; by 0.67 s it has moved the full 64
  // and faded out.
  const UnitFx::Sweep lying = UnitFx::fall_sweep(0.37, 64, 1);
  QCOMPARE(lying.offset, 0.0);
  QCOMPARE(lying.opacity, 1.0);
  const UnitFx::Sweep away = UnitFx::fall_sweep(0.67, 64, -1);
  QCOMPARE(away.offset, -64.0);
  QCOMPARE(away.opacity, 0.0);
  // The arc rises above the straight line by a fifth of the distance.
  QCOMPARE(UnitFx::flight_point({0, 100}, {100, 100}, 0.5), QPointF(50, 90));
  // The first 0.16 s only lift the card. Travel fills the remaining 0.48 s and is complete at
  // 0.64.
  QCOMPARE(UnitFx::flight_travel(0.16), 0.0);
  QCOMPARE(UnitFx::flight_travel(0.64), 1.0);
  QCOMPARE(UnitFx::flight_up(0.16), 1.0);
}

void TestMotionPictures::flight_stagger_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<double>("stagger");
  QTest::addColumn<double>("gap");
  QTest::newRow("five") << 5 << UnitFx::FLIGHT_STAGGER << 0.06;
  // Eight gaps of 0.06 would take 0.48 s. They shrink to 0.03, so nine cards start within the same
  // 0.24 s as five.
  QTest::newRow("nine share the spread") << 9 << UnitFx::FLIGHT_STAGGER << 0.03;
  QTest::newRow("no stagger") << 4 << 0.0 << 0.0;
}

void TestMotionPictures::flight_stagger() {
  QFETCH(int, count);
  QFETCH(double, stagger);
  QFETCH(double, gap);
  UnitFx::set_tunable("FLIGHT_STAGGER", stagger);
  const QList<double> starts = UnitFx::flight_starts(count, 0.5);
  QCOMPARE(starts.size(), count);
  for (int i = 0; i < count; ++i) QVERIFY(qAbs(starts[i] - (0.5 + gap * i)) < 1e-9);
  // The total runs from time zero to the last landing: for five cards from 0.5 it is 0.5 + 0.24 +
  // 0.64 = 1.38.
  QVERIFY(qAbs(UnitFx::flights_seconds(count, 0.5) - (starts.last() + 0.64)) < 1e-9);
  // With no cards the total is 0, not the 0.5 s delay, so there is nothing to wait for.
  QCOMPARE(UnitFx::flights_seconds(0, 0.5), 0.0);
}

// Runs the tests with a core application and no GUI, so no display is needed. The moc include
// below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestMotionPictures)
#include "test_motion_pictures.moc"
