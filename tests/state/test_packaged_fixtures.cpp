/*
 * Loads six packaged match snapshots and checks them one at a time, then against each other. A
 * data-driven test puts the same structural checks to each snapshot, and the phase named in its
 * data row decides which fields must be filled and which must stay empty. The later tests check
 * what is particular to one moment, or compare two moments of the match. Each test loads its own
 * snapshots, so nothing passes between them and their order does not matter. Some read the raw
 * maps through Rec, others go through the typed MatchStateView.
 */
#include <QDateTime>
#include <QSet>
#include <QtTest>

#include "core/Rec.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"
#include "state/MatchStateView.h"

// The packaged fixtures are moments of one match seen from blue's seat; every
// view of the later screens reads them, so they must hold together.
namespace {

// Also serves to ask whether a field names a side at all: the phase checks on current_turn and
// winner use contains, which is false for any text but these two.
const QStringList TEAMS{"blue", "red"};
const QStringList LANES{"A", "B", "C"};
// What the avatar plates can show: a card type's portrait, and the frame table's keys.
const QStringList AVATARS{"knight", "bluff", "militia", "archer", "mage", "dragon"};
const QStringList FRAMES{"steel", "gold", "amethyst", "emerald"};

// Lanes 0 and 10 have no columns, while lanes 1 to 9 need one of the three. So lane 0 with an
// empty column passes and lane 0 with "A" fails; lane 5 with "B" passes, lane 5 with an empty
// column fails, and lane 11 fails whatever its column.
bool valid_cell(qint64 lane, const QString& column) {
  if (lane == 0 || lane == 10) return column.isEmpty();
  return lane >= 1 && lane <= 9 && LANES.contains(column);
}

// Makes a comparable key from a record's place, such as "4_B" for lane 4, column B. The fallback
// lane -1 lies off the board, so a record without a place cannot match a card that has passed
// cell_ok.
QString cell_of(const QVariantMap& r) {
  return QString("%1_%2").arg(Rec::whole(r, "lane", -1)).arg(GameStateFixture::column_text(r.value("column")));
}

// Tests the lane's type before its value. Without that step, a fallback lane of 0 with an empty
// column would pass as a castle's cell.
bool cell_ok(const QVariant& raw) {
  const QVariantMap r = Rec::map(raw);
  return Rec::is_whole(r.value("lane")) &&
         valid_cell(Rec::whole(r, "lane"), GameStateFixture::column_text(r.value("column")));
}

// Gives -1 for a time that does not parse. The timer checks build on this: they first require the
// server time to be above 0, so a -1 from either later time fails the comparison with it.
qint64 ms_of(const QVariantMap& m, const QString& key) {
  const QDateTime t = QDateTime::fromString(Rec::text(m, key), Qt::ISODateWithMs);
  return t.isValid() ? t.toMSecsSinceEpoch() : -1;
}

}  // namespace

class TestPackagedFixtures : public QObject {
  Q_OBJECT

  static QVariantMap load(const QString& path) { return GameStateFixture::load_file(path); }

private slots:
  // Qt Test pairs this with fixture_holds_together by the _data suffix and runs that test once a
  // row. The row name is just a label: "title" is a snapshot in the battle phase and "ruins" one
  // in game_over, so the phase has its own column.
  void fixture_holds_together_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("phase");
    QTest::newRow("preparation") << LocalGameState::PREPARATION_FIXTURE << "preparation";
    QTest::newRow("reveal") << LocalGameState::REVEAL_FIXTURE << "reveal";
    QTest::newRow("battle") << LocalGameState::BATTLE_FIXTURE << "battle";
    QTest::newRow("round_end") << LocalGameState::ROUND_END_FIXTURE << "round_end";
    QTest::newRow("title") << LocalGameState::TITLE_FIXTURE << "battle";
    QTest::newRow("ruins") << LocalGameState::RUINS_FIXTURE << "game_over";
  }
  void fixture_holds_together() {
    QFETCH(QString, path);
    QFETCH(QString, phase);
    const QVariantMap s = load(path);
    QCOMPARE(Rec::text(s, "phase"), phase);
    QVERIFY(Rec::whole(s, "round_number") >= 1);
    QVERIFY(Rec::is_map(s.value("players")));
    for (const QString& team : TEAMS) {
      // A seat names its player, a portrait and a frame the plates know (an unknown one would fall back to steel).
      const QVariantMap seat = Rec::map(Rec::map(s, "players"), team);
      QVERIFY2(!Rec::text(seat, "username").isEmpty(), qPrintable(team));
      QVERIFY2(AVATARS.contains(Rec::text(seat, "avatar")), qPrintable(team));
      QVERIFY2(Rec::is_null(seat.value("frame")) || FRAMES.contains(Rec::text(seat, "frame")), qPrintable(team));
    }

    // Cards: unique ids, real cells, known sides, health within reach of full health.
    QSet<QString> ids;
    // ids grows as the loop runs, so a repeated id fails at its second card. The trash check after
    // the loop needs the finished set.
    for (const QVariant& raw : Rec::list(s, "cards")) {
      QVERIFY(Rec::is_map(raw));
      const QVariantMap c = raw.toMap();
      const QString id = Rec::text(c, "id");
      QVERIFY2(!id.isEmpty() && !ids.contains(id), qPrintable(id));
      ids.insert(id);
      QVERIFY2(TEAMS.contains(Rec::text(c, "team")), qPrintable(id));
      QVERIFY2(cell_ok(c), qPrintable(id));
      // A null card_type marks a hidden card. It has no stats or health to compare, so the loop
      // moves on before the checks that would read them.
      if (Rec::is_null(c.value("card_type"))) {
        // Face-down to the viewer: the other side's, and nothing to read off it.
        QCOMPARE(Rec::text(c, "team"), QString("red"));
        QVERIFY(Rec::is_null(c.value("current_health")));
        continue;
      }
      const QVariantMap stats = Rec::map(c, "stats");
      // The stance lifts the ceiling on current health, not max_health itself. With defense 3,
      // max_health must be 3 and current health may reach 5 in the stance; with defense 0,
      // max_health must still be 1.
      const qint64 bonus = Rec::truth(c, QStringLiteral("defensive_stance")) ? 2 : 0;
      QCOMPARE(Rec::whole(c, "max_health"), std::max<qint64>(Rec::whole(stats, "defense"), 1));
      QVERIFY2(Rec::whole(c, "current_health") > 0, qPrintable(id));
      QVERIFY2(Rec::whole(c, "current_health") <= Rec::whole(c, "max_health") + bonus, qPrintable(id));
      const QString engaged = Rec::text(c, "engaged_by");
      // An engaged card and the card holding it stand on opposite sides but share one cell, so two
      // cards in a cell are no error here.
      if (!engaged.isEmpty()) {
        const QVariantMap holder = GameStateFixture::card_by_id(s, engaged);
        QVERIFY2(Rec::text(holder, "team") != Rec::text(c, "team"), qPrintable(id));
        QCOMPARE(cell_of(holder), cell_of(c));
      }
      for (const QVariant& m : Rec::list(c, "legal_moves")) QVERIFY(cell_ok(m));
      for (const QVariant& t : Rec::list(c, "legal_targets")) {
        const QString target = Rec::text(Rec::map(t), "target_id");
        // A target may be a card further down the list that ids does not hold yet, so the whole
        // snapshot is searched as well. Structures are targeted by their key in the structures
        // map.
        QVERIFY2(ids.contains(target) || !GameStateFixture::card_by_id(s, target).isEmpty() ||
                     Rec::map(s, "structures").contains(target),
                 qPrintable(target));
      }
      if (!Rec::list(c, "legal_moves").isEmpty() || !Rec::list(c, "legal_targets").isEmpty()) {
        QCOMPARE(Rec::text(c, "team"), QString("blue"));  // only the viewer's units get lists
        QCOMPARE(Rec::text(s, "current_turn"), QString("blue"));
      }
    }
    // A card is either on the board or in the trash, never both under one id.
    for (const QVariant& t : Rec::list(s, "trash")) QVERIFY(!ids.contains(Rec::text(Rec::map(t), "id")));

    // Structures: a castle and three towers a side, where the board puts them.
    const QVariantMap structures = Rec::map(s, "structures");
    QCOMPARE(structures.size(), 8);
    for (auto it = structures.cbegin(); it != structures.cend(); ++it) {
      const QVariantMap st = Rec::map(it.value());
      const QString team = Rec::text(st, "team");
      const bool castle = Rec::text(st, "structure_type") == "castle";
      QVERIFY(TEAMS.contains(team));
      // The two sides mirror each other around lane 5: blue's castle at 0 faces red's at 10, and
      // blue's towers at 3 face red's at 7.
      QCOMPARE(Rec::whole(st, "lane"), castle ? (team == "blue" ? 0 : 10) : (team == "blue" ? 3 : 7));
      QVERIFY(cell_ok(st));
      // The fallback -1 makes absent health fail the lower bound; a fallback of 0 would read as a
      // ruin.
      const qint64 hp = Rec::whole(st, "current_health", -1);
      QVERIFY(hp >= 0 && hp <= Rec::whole(st, "max_health"));
      // The flag and the health must agree both ways: a destroyed structure has 0 health, and one
      // with 0 health is marked destroyed.
      QCOMPARE(Rec::truth(st, QStringLiteral("is_destroyed")), hp == 0);
      for (const QVariant& guard : Rec::list(st, "shielded_by"))
        QCOMPARE(Rec::text(GameStateFixture::card_by_id(s, guard.toString()), "team"), team);
    }

    // Coins and hands: blue's hand face up and matching its size, red's face down.
    const QVariantMap hands = Rec::map(s, "hands");
    QVERIFY(Rec::is_map(hands.value("blue")));
    QVERIFY(!Rec::is_map(hands.value("red")));
    qint64 in_hand = 0;
    // The hand maps its entries to counts, so the values are added up: counts of 2, 1 and 1 make
    // 4, which hand_sizes must give for blue.
    for (const QVariant& n : Rec::map(hands, "blue")) in_hand += Rec::whole(n, -1);
    QCOMPARE(in_hand, Rec::whole(Rec::map(s, "hand_sizes"), "blue", -1));
    for (const QString& team : TEAMS) {
      const qint64 coins = Rec::whole(Rec::map(s, "points"), team, -1);
      QVERIFY(coins >= 0 && coins <= 15);
    }

    // The log: records with a kind and a sentence, cells on the board, attackers of the named side.
    const QVariantList log = Rec::list(s, "battle_logs");
    QVERIFY(!log.isEmpty());
    for (const QVariant& raw : log) {
      const QVariantMap e = Rec::map(raw);
      QVERIFY(!Rec::text(e, "kind").isEmpty() && !Rec::text(e, "text").isEmpty());
      QVERIFY(Rec::whole(e, "round") <= Rec::whole(s, "round_number"));
      for (const QVariant& cell : Rec::list(e, "cells")) QVERIFY(cell_ok(cell));
      if (Rec::text(e, "kind") == "attack") {
        // The first card id of an attack is the attacker's, and ids start with the side and a
        // hyphen, as in "red-". value(0) gives an empty variant for an empty list, where at(0)
        // would assert.
        const QString actor = Rec::text(Rec::list(e, "card_ids").value(0));
        QVERIFY(actor.startsWith(Rec::text(e, "team") + "-"));
      }
    }

    // The timer runs from the snapshot's own server time.
    const QVariantMap timers = Rec::map(s, "timers");
    // The other phases must carry no deadline, so the comparison below fails on a stray timer as
    // well as on an absent one.
    const bool timed = phase == "preparation" || phase == "battle";
    QCOMPARE(!Rec::text(timers, "deadline").isEmpty(), timed);
    if (timed) {
      const qint64 now = ms_of(s, "server_time");
      QVERIFY(now > 0);
      QVERIFY(ms_of(timers, "warn_at") > now);
      QVERIFY(ms_of(timers, "deadline") > ms_of(timers, "warn_at"));
      QCOMPARE(Rec::text(timers, "kind"), phase == "battle" ? QString("turn") : QString("prep"));
      if (phase == "battle") QCOMPARE(Rec::text(timers, "team"), Rec::text(s, "current_turn"));
    }

    // What belongs to one phase only.
    QCOMPARE(TEAMS.contains(Rec::text(s, "current_turn")), phase == "battle");
    QCOMPARE(TEAMS.contains(Rec::text(s, "winner")), phase == "game_over");
    QCOMPARE(Rec::is_map(s.value("round_summary")), phase == "round_end");
    QCOMPARE(!Rec::list(s, "legal_placements").isEmpty(), phase == "preparation");
    QCOMPARE(!Rec::list(s, "enemy_reach").isEmpty(), phase == "battle");
  }

  void moments_follow_each_other() {
    qint64 version = -1;
    for (const QString& path :
         {LocalGameState::PREPARATION_FIXTURE, LocalGameState::REVEAL_FIXTURE, LocalGameState::BATTLE_FIXTURE,
          LocalGameState::ROUND_END_FIXTURE, LocalGameState::TITLE_FIXTURE, LocalGameState::RUINS_FIXTURE}) {
      // Versions must rise strictly in the order listed, so two moments sharing a version fail. An
      // absent version falls back to -1, which fails even for the first path.
      const qint64 v = Rec::whole(load(path), "state_version", -1);
      QVERIFY2(v > version, qPrintable(path));
      version = v;
    }
  }

  void preparation_hides_red_and_offers_cells() {
    const QVariantMap s = load(LocalGameState::PREPARATION_FIXTURE);
    QVERIFY(Rec::list(s, "ready_teams").contains("red"));
    QVERIFY(!Rec::list(s, "legal_placements").isEmpty());
    // Compares both ways: red's cards are all hidden and blue's all shown. The general test only
    // asks that a hidden card be red's.
    for (const QVariant& c : Rec::list(s, "cards"))
      QCOMPARE(Rec::is_null(c.toMap().value("card_type")), Rec::text(c.toMap(), "team") == "red");
  }

  void reveal_returns_bluffs() {
    const QVariantMap s = load(LocalGameState::REVEAL_FIXTURE);
    int returns = 0;
    // The comparison adds 1 for a matching entry and 0 otherwise.
    for (const QVariant& e : Rec::list(s, "battle_logs")) returns += Rec::text(e.toMap(), "kind") == "return";
    QVERIFY(returns > 0);
    for (const QVariant& c : Rec::list(s, "cards")) {
      QVERIFY(!Rec::text(c.toMap(), "card_type").isEmpty());
      QVERIFY(Rec::text(c.toMap(), "card_type") != "bluff");
    }
  }

  void round_end_sums_up() {
    const QVariantMap s = load(LocalGameState::ROUND_END_FIXTURE);
    const QVariantMap summary = Rec::map(s, "round_summary");
    QCOMPARE(Rec::whole(summary, "round"), Rec::whole(s, "round_number"));
    QVERIFY(TEAMS.contains(Rec::text(summary, "starting_team")));
    QVERIFY(!Rec::list(summary, "highlights").isEmpty());
    bool marker = false;
    // Kind and wording must meet in the same log entry; two entries with one each do not set the
    // marker.
    for (const QVariant& e : Rec::list(s, "battle_logs"))
      marker |= Rec::text(e.toMap(), "kind") == "round_end" && Rec::text(e.toMap(), "text").contains("The round ends");
    QVERIFY(marker);
  }

  // The battle moment holds what the board draws for a defended tower, a
  // tower in reach and a side that has passed.
  void battle_shows_a_shield_a_tower_in_reach_and_a_passed_side() {
    const MatchStateView s(load(LocalGameState::BATTLE_FIXTURE));
    QCOMPARE(s.passed_teams(), QStringList{"red"});
    QCOMPARE(s.current_turn(), QString("blue"));  // red has passed, so the turn stays with blue

    int shielded = 0;
    const QMap<QString, StructureView> structures = s.structures();
    for (const StructureView& st : structures) {
      if (!st.is_shielded()) continue;
      ++shielded;
      QVERIFY(!st.is_ruined());
      // A guard stands in its tower's column, at most one lane away: for a tower at lane 3 that
      // means lanes 2, 3 or 4.
      for (const QString& id : st.shielded_by()) {
        const CardView guard = s.card(id);
        QCOMPARE(guard.team(), st.team());
        QVERIFY2(guard.defensive_stance(), qPrintable(id));
        QCOMPARE(guard.column(), st.column());
        QVERIFY(std::abs(guard.lane() - st.lane()) <= 1);
      }
    }
    // Without this count the loop above would pass with no shielded structure to look at; in_reach
    // does the same for the loop below.
    QVERIFY(shielded > 0);

    int in_reach = 0;
    for (const CardView& card : s.cards()) {
      for (const TargetView& t : card.legal_targets()) {
        if (!t.is_structure()) continue;
        ++in_reach;
        QCOMPARE(card.team(), QString("blue"));
        QVERIFY(card.offers_attack());
        QVERIFY2(structures.contains(t.target_id()), qPrintable(t.target_id()));
        const StructureView st = structures.value(t.target_id());
        QCOMPARE(st.team(), QString("red"));
        QVERIFY(!st.is_ruined() && !st.is_shielded());
        QCOMPARE(t.lane(), st.lane());
        QCOMPARE(t.column(), st.column());
        QVERIFY(t.damage() > 0);
        // Goes the other way round: looking up the attack by cell and attacker must lead back to
        // the id the target list gave.
        QCOMPARE(GameStateFixture::attack_target_id(s.record(), t.lane(), t.column(), card.id()), t.target_id());
      }
    }
    QVERIFY(in_reach > 0);
  }

  // Red's watch is armed in the battle moment and has fired by the round end;
  // the unit it wounded withdrew, so the round-end lines name its cell.
  void round_end_shows_a_fired_watch_and_sends_the_wounded_home() {
    const MatchStateView battle(load(LocalGameState::BATTLE_FIXTURE));
    const MatchStateView end(load(LocalGameState::ROUND_END_FIXTURE));
    QCOMPARE(end.passed_teams(), QStringList{"red"});

    QStringList fired;
    for (const CardView& card : end.cards())
      if (card.watch_fired()) fired.append(card.id());
    QVERIFY(!fired.isEmpty());
    for (const QString& id : fired) QVERIFY2(battle.card(id).watching(), qPrintable(id));

    // The shot: an attack by a fired watcher on a unit of the other side.
    std::optional<LogEntryView> shot;
    // In an attack entry the first id is the attacker and the second its target. The loop does not
    // stop at a match, so the last fitting shot is kept.
    for (const LogEntryView& e : end.battle_logs())
      if (e.kind() == LogEntryView::KIND_ATTACK && fired.contains(e.card_ids().value(0))) shot = e;
    QVERIFY(shot.has_value());
    const QString wounded = shot->card_ids().value(1);
    QVERIFY(!battle.card(wounded).is_empty());
    QVERIFY(end.card(wounded).is_empty());  // gone from the board, and not destroyed
    for (const CardView& t : end.trash()) QVERIFY(t.id() != wounded);
    // Cells run parallel to the card ids, so index 1 is where the wounded unit was hit.
    const CellView hit = shot->cells().value(1);

    std::optional<LogEntryView> marker;
    // The log can also hold earlier rounds, so the marker must carry the current round number.
    for (const LogEntryView& e : end.battle_logs())
      if (e.is_round_end_marker() && e.round() == end.round_number()) marker = e;
    QVERIFY(marker.has_value());
    const QList<CellView> home = marker->cells();
    QVERIFY(!home.isEmpty());
    bool named = false;
    for (const CellView& cell : home) {
      QVERIFY(valid_cell(cell.lane(), cell.column()));
      named |= cell.lane() == hit.lane() && cell.column() == hit.column();
    }
    QVERIFY(named);
    QCOMPARE(end.summary_round(), std::optional<qint64>(end.round_number()));
  }

  void title_shows_a_match_under_way() {
    const QVariantMap s = load(LocalGameState::TITLE_FIXTURE);
    QSet<QString> sides;
    for (const QVariant& c : Rec::list(s, "cards")) sides.insert(Rec::text(c.toMap(), "team"));
    QCOMPARE(sides.size(), 2);
    bool damaged = false, ruined = false;
    for (const QVariant& raw : Rec::map(s, "structures")) {
      const QVariantMap st = raw.toMap();
      ruined |= Rec::truth(st, QStringLiteral("is_destroyed"));
      // Damaged means a tower still standing below full health. A ruin does not count, so the two
      // flags need two different structures.
      damaged |= Rec::text(st, "structure_type") == "tower" && !Rec::truth(st, QStringLiteral("is_destroyed")) &&
                 Rec::whole(st, "current_health") < Rec::whole(st, "max_health");
    }
    QVERIFY(damaged);
    QVERIFY(ruined);
  }

  void ruins_end_with_a_red_win() {
    const QVariantMap s = load(LocalGameState::RUINS_FIXTURE);
    QCOMPARE(Rec::text(s, "winner"), QString("red"));
    int towers = 0, castles = 0;
    for (const QVariant& raw : Rec::map(s, "structures")) {
      const QVariantMap st = raw.toMap();
      if (!Rec::truth(st, QStringLiteral("is_destroyed"))) continue;
      (Rec::text(st, "structure_type") == "castle" ? castles : towers) += 1;
    }
    QVERIFY(towers >= 2);
    QCOMPARE(castles, 1);
    const QVariantMap last = Rec::list(s, "battle_logs").last().toMap();
    QCOMPARE(Rec::text(last, "kind"), QString("win"));
    QCOMPARE(Rec::text(last, "team"), QString("red"));
  }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPackagedFixtures)
#include "test_packaged_fixtures.moc"
