// The live side's handling of what the server sends: join answers, the
// snapshot version rule, lobby and rematch records, match start and
// cancellation, presence grace and action acknowledgements. Packets go
// straight to the client's socket; no server is involved.
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "core/Clock.h"
#include "net/ClientLog.h"
#include "support/LiveHarness.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

using H = LiveHarness;

// Each test puts a GameClient where it needs it through the harness, H: hold_game() gives it a
// game, open_namespace() starts the join, answer_last() answers the request sent last, and join()
// covers the whole way to a seat with a state. server_event() then plays the server. A spy or log
// capture created after the setup counts none of the setup's own signals and lines, so its place
// in a test matters.
class TestLiveEvents : public QObject {
  Q_OBJECT

private slots:
  void init() { test_support::reset_home(); }

  void join_answers_data() {
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<QString>("team");
    QTest::addColumn<bool>("in_lobby_room");
    // Stands for three expectations at once: how often joined fires, the join serial, and, when
    // not 0, that the client holds a seat with its state. Only the answer with a team gives 1; the
    // lobby answer and the refusals give 0.
    QTest::addColumn<int>("joined_signals");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("still_held");
    const QVariantMap lobby{{"game_id", "g1"}, {"status", "waiting"}, {"state_version", 3}};
    QTest::newRow("seated") << QVariantMap{{"team", "red"},
                                           {"opponent", QVariantMap{{"username", "Ash"}}},
                                           {"game_state", H::state(4)}}
                            << "red" << false << 1 << "" << true;
    // Being let into the lobby is no failure and no seat: the game stays held and no team is set,
    // so joined must not fire yet.
    QTest::newRow("lobby") << QVariantMap{{"status", "lobby"}, {"lobby", lobby}} << "" << true << 0 << "" << true;
    QTest::newRow("refused in a waiting lobby drops the game")
        << QVariantMap{{"error", "You are not in this game."}} << "" << false << 0 << "You are not in this game."
        << false;
    QTest::newRow("refused with an error record") << QVariantMap{{"error", QVariantMap{{"message", "Seat taken."}}}}
                                                  << "" << false << 0 << "Seat taken." << false;
  }
  void join_answers() {
    QFETCH(QVariantMap, answer);
    QFETCH(QString, team);
    QFETCH(bool, in_lobby_room);
    QFETCH(int, joined_signals);
    QFETCH(QString, failure);
    QFETCH(bool, still_held);
    GameClient client;
    H::hold_game(client, "g1");
    H::server_event(client, "lobby_state", QVariantMap{{"game_id", "g1"}, {"status", "waiting"}});
    QSignalSpy joined(&client, &GameClient::joined);
    QSignalSpy failed(&client, &GameClient::action_failed);
    H::open_namespace(client);
    // -1 stands for no version held. It must read so between the join request and its answer, or
    // the first state could be measured against an old version.
    QCOMPARE(client.state_version(), -1);
    H::answer_last(client, answer);
    QCOMPARE(client.team(), team);
    QCOMPARE(client.in_lobby_room(), in_lobby_room);
    QCOMPARE(joined.size(), joined_signals);
    QCOMPARE(client.join_serial(), joined_signals);
    // first() on an empty list asserts, so the rows without a failure are turned into an empty
    // text, which is what their failure column holds.
    QCOMPARE(failed.isEmpty() ? QString() : failed.first().first().toString(), failure);
    QCOMPARE(!client.game_id().isEmpty(), still_held);
    if (joined_signals) {
      QVERIFY(client.is_joined());
      QCOMPARE(Log::context().value("team").toString(), QStringLiteral("red"));
      QCOMPARE(Log::context().value("state_version").toInt(), 4);
      QCOMPARE(client.opponent().value("username").toString(), QStringLiteral("Ash"));
      QCOMPARE(client.state_version(), 4);
    }
  }

  // Frames are read straight into variants; the values must be the ones the
  // rest of the client expects of JSON (whole numbers as integers, null as null).
  void json_frames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");  // invalid: the text is refused
    // A default QVariant is invalid and stands for refused text. JSON null is something else, a
    // valid variant holding nullptr, so the two can be told apart.
    const QVariant refused;
    QTest::newRow("record") << "{\"a\":[1,2.5,true,null],\"b\":{\"c\":\"d\"}}"
                            << QVariant(QVariantMap{
                                   {"a", QVariantList{qlonglong(1), 2.5, true, QVariant::fromValue(nullptr)}},
                                   {"b", QVariantMap{{"c", "d"}}}});
    QTest::newRow("spaces around") << " \n\t[ ]\r " << QVariant(QVariantList{});
    QTest::newRow("whole number") << "-42" << QVariant(qlonglong(-42));
    // The way a number is written decides its type: an exponent or a fraction makes a double even
    // where the value is whole, so 1e2 is 100.0 and not the integer 100.
    QTest::newRow("exponent is a real") << "1e2" << QVariant(100.0);
    // The largest signed 64-bit number is 9223372036854775807; this one is above it, so it becomes
    // a double and loses its last digits rather than wrapping round.
    QTest::newRow("too big for 64 bits") << "12345678901234567890" << QVariant(12345678901234567890.0);
    QTest::newRow("escapes") << "\"a\\\"b\\\\c\\/\\n\\u00e9\"" << QVariant(QString::fromUtf8("a\"b\\c/\n\u00e9"));
    QTest::newRow("surrogate pair") << "\"\\ud83d\\ude00\"" << QVariant(QString::fromUtf8("\xF0\x9F\x98\x80"));
    QTest::newRow("repeated key keeps the last") << "{\"k\":1,\"k\":2}" << QVariant(QVariantMap{{"k", qlonglong(2)}});
    QTest::newRow("trailing comma") << "[1,]" << refused;
    QTest::newRow("leading zero") << "01" << refused;
    QTest::newRow("bare fraction") << "1." << refused;
    QTest::newRow("unterminated") << "{\"a\":\"b" << refused;
    QTest::newRow("raw control character") << "\"a\tb\"" << refused;
    QTest::newRow("two values") << "1 2" << refused;
    QTest::newRow("nothing") << "" << refused;
    // Well formed, but larger than a double can hold; it is refused so that no infinity gets into
    // the client's numbers.
    QTest::newRow("infinite") << "1e999" << refused;
    // The 600 brackets balance, so only the depth can be the reason for refusing them.
    QTest::newRow("far too deep") << QString(600, QLatin1Char('[')) + QString(600, QLatin1Char(']')) << refused;
  }
  void json_frames() {
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const QVariant got = SocketIOCodec::parse_json(text);
    QCOMPARE(got.isValid(), expected.isValid());
    if (!expected.isValid()) return;
    QCOMPARE(got, expected);
    // QVariant compares numbers by value across types, so an integer 100 would equal the expected
    // 100.0; only the type check tells them apart.
    QCOMPARE(got.metaType(), expected.metaType());
  }

  // Version 5 in phase battle is held before each row, and the incoming records are in reveal, so
  // the phase afterwards shows which of the two states is in place.
  void snapshot_version_rule_data() {
    QTest::addColumn<QVariant>("incoming");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<qint64>("version_after");
    QTest::addColumn<QString>("log_event");
    QTest::newRow("older is dropped") << QVariant(H::state(4, "reveal")) << false << qint64(5) << "snapshot_stale";
    // Only a strictly lower version is dropped. An equal one is applied and signalled again, so
    // listeners must cope with a repeat.
    QTest::newRow("equal is applied again")
        << QVariant(H::state(5, "reveal")) << true << qint64(5) << "snapshot_applied";
    QTest::newRow("newer") << QVariant(H::state(6, "reveal")) << true << qint64(6) << "snapshot_applied";
    QTest::newRow("a real with no fraction is whole")
        << QVariant(QVariantMap{{"state_version", 7.0}, {"phase", "reveal"}}) << true << qint64(7)
        << "snapshot_applied";
    QTest::newRow("no version keeps the held one")
        << QVariant(QVariantMap{{"phase", "reveal"}}) << true << qint64(5) << "snapshot_applied";
    QTest::newRow("not a record") << QVariant(QVariantList{1, 2}) << false << qint64(5) << "snapshot_malformed";
    // A version that is not a whole number reads as none: the state is taken and the held version stays.
    QTest::newRow("version of the wrong type") << QVariant(QVariantMap{{"state_version", "9"}, {"phase", "reveal"}})
                                               << true << qint64(5) << "snapshot_applied";
    QTest::newRow("cards of the wrong type")
        << QVariant(QVariantMap{{"state_version", 9}, {"phase", "reveal"}, {"cards", "many"}}) << true << qint64(9)
        << "snapshot_applied";
  }
  void snapshot_version_rule() {
    QFETCH(QVariant, incoming);
    QFETCH(bool, applied);
    QFETCH(qint64, version_after);
    QFETCH(QString, log_event);
    GameClient client;
    H::join(client, "g1", "blue", H::state(5));
    // Started after the join, so that whatever the join logs stays out of the count of one below.
    LogCapture log;
    QSignalSpy changed(&client, &GameClient::snapshot_changed);
    // Any event name will do: the state rides in the payload (here wrapped in action_data).
    H::server_event(client, "whatever_happened", QVariantMap{{"action_data", QVariantMap{{"game_state", incoming}}}});
    QCOMPARE(changed.size(), applied ? 1 : 0);
    QCOMPARE(client.state_version(), version_after);
    QCOMPARE(client.snapshot().value("phase").toString(), QString(applied ? "reveal" : "battle"));
    QCOMPARE(log.events(log_event).size(), 1);
    if (log_event == "snapshot_stale") {
      QCOMPARE(log.events(log_event).first().value("message").toString(),
               QStringLiteral("Dropped stale snapshot v4 (have v5)"));
    }
    // Every state that cannot be taken is logged, not only the first of a run.
    H::server_event(client, "game_state", QVariantMap{{"game_state", incoming}});
    if (log_event == "snapshot_malformed") QCOMPARE(log.events(log_event).size(), 2);
  }

  // A server that sends as fast as it can, for ten seconds, gets no more into
  // the log than a fixed allowance a kind of event allows (a burst, then a
  // few lines a second), and the lines it gets say how much was left out:
  // applied states count the states a line stands for, and the last state of
  // the burst has its line.
  void a_stream_of_server_events_logs_within_an_allowance_data() {
    QTest::addColumn<QString>("event_name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("log_event");
    QTest::newRow("newer states") << "game_state"
                                  << "newer"
                                  << "snapshot_applied";
    QTest::newRow("stale states") << "game_state"
                                  << "stale"
                                  << "snapshot_stale";
    QTest::newRow("states that are no record") << "game_state"
                                               << "malformed"
                                               << "snapshot_malformed";
    QTest::newRow("flapping presence") << "presence"
                                       << "presence"
                                       << "presence_changed";
    QTest::newRow("lobby records") << "lobby_state"
                                   << "lobby"
                                   << "lobby_changed";
  }
  void a_stream_of_server_events_logs_within_an_allowance() {
    QFETCH(QString, event_name);
    QFETCH(QString, kind);
    QFETCH(QString, log_event);
    // Time stands still unless advance() is called, so ten seconds pass in a moment and the
    // allowance refills by an exact amount, however slow the machine is.
    ManualClockScope clock;
    GameClient client;
    H::join(client, "g1", "blue", H::state(5));
    LogCapture log;
    // 100 steps of 100 ms with 100 events each make 10000 events, 1000 for each second of clock
    // time.
    constexpr int SECONDS = 10, PER_STEP = 100, STEP_MS = 100;
    int sent = 0;
    for (int step = 0; step < SECONDS * 1000 / STEP_MS; ++step) {
      for (int i = 0; i < PER_STEP; ++i, ++sent) {
        QVariant data;
        // Each kind is built to reach its own log event: newer versions run on from 10, above the
        // held 5, and stale ones stay at 1. connected flips with each presence event because a
        // repeat of the same presence logs nothing, and the lobby version rises so that no record
        // is refused as older.
        if (kind == "newer") data = QVariantMap{{"game_state", H::state(10 + sent)}};
        if (kind == "stale") data = QVariantMap{{"game_state", H::state(1)}};
        if (kind == "malformed") data = QVariantMap{{"game_state", QVariantList{sent}}};
        if (kind == "presence") data = QVariantMap{{"game_id", "g1"}, {"team", "red"}, {"connected", sent % 2 == 0}};
        if (kind == "lobby") data = QVariantMap{{"game_id", "g1"}, {"status", "waiting"}, {"state_version", sent}};
        H::server_event(client, event_name, data);
      }
      clock.advance(STEP_MS);
    }
    // One more second gives the line for the last applied state time to come out; the upper bound
    // below counts it as SECONDS + 1.
    clock.advance(1000);
    const QList<LogRecord> lines = log.events(log_event);
    QVERIFY2(lines.size() <= int(ClientLog::BURST + ClientLog::RATE * (SECONDS + 1)) + 1,
             qPrintable(QString::number(lines.size())));
    // The limit must thin the lines, not stop them: a limiter that went quiet after a short burst
    // would pass the upper bound and fail here.
    QVERIFY(lines.size() >= SECONDS);
    // A snapshot_applied line gives in states how many states it stands for, itself included, so
    // that sum must be exact. Other lines give only the number left out before them, hence the 1
    // added for the line itself; what is left out after the last line is in no count, so more than
    // 9000 of 10000 is all that is asked.
    int accounted = 0;
    for (const LogRecord& line : lines)
      accounted += kind == "newer" ? line.value("states").toInt() : 1 + line.value(ClientLog::UNLOGGED).toInt();
    if (kind == "newer") {
      // Every state is in a line's count, and the last one has its own line.
      QCOMPARE(accounted, sent);
      // sent has moved past the last event by now: 10000 events started at version 10 and end at
      // 10009.
      QCOMPARE(lines.last().value("state_version").toInt(), 10 + sent - 1);
    } else {
      // What was left out is counted by the next line written.
      QVERIFY2(accounted > sent * 9 / 10, qPrintable(QString::number(accounted)));
    }
  }

  // A snapshot decodes sharing what repeats the state held before it, however
  // it arrives (a state event, any event's action data, a join answer), so a
  // long battle log costs nothing to compare or free; what changed reads anew.
  void a_snapshot_shares_what_repeats_the_held_state_data() {
    QTest::addColumn<QString>("arrives_as");
    QTest::newRow("state event") << "game_state";
    QTest::newRow("action data") << "action_data";
    QTest::newRow("join answer") << "join";
  }
  void a_snapshot_shares_what_repeats_the_held_state() {
    QFETCH(QString, arrives_as);
    // Builds a fresh map on every call, so two lines with the same number are equal but share no
    // data. Any sharing found later was made by the client while decoding.
    const auto line = [](int n) { return QVariantMap{{"kind", "attack"}, {"round", 1}, {"text", QString::number(n)}}; };
    const auto with_logs = [&](qint64 version, int count) {
      QVariantMap state = H::state(version);
      QVariantList logs;
      for (int i = 0; i < count; ++i) logs << line(i);
      state.insert("battle_logs", logs);
      return state;
    };
    const auto logs_of = [](const GameClient& c) { return c.snapshot().value("battle_logs").toList(); };
    GameClient client;
    H::join(client, "g1", "blue", with_logs(5, 3));
    const QVariantList before = logs_of(client);
    // Entries 0 to 2 have the same content as the held ones and entry 3 is new, so both sides of
    // the rule are tested by one state.
    const QVariantMap next = with_logs(6, 4);
    if (arrives_as == "game_state") {
      H::server_event(client, "game_state", QVariantMap{{"game_state", next}});
    } else if (arrives_as == "action_data") {
      H::server_event(client, "attack", QVariantMap{{"action_data", QVariantMap{{"game_state", next}}}});
    } else {
      // match_started for the held game makes the client join again, and the state then comes with
      // the answer to that join.
      H::server_event(client, "match_started", QVariantMap{{"game_id", "g1"}});
      H::answer_last(client, QVariantMap{{"team", "blue"}, {"game_state", next}});
    }
    QCOMPARE(client.snapshot(), next);
    const QVariantList after = logs_of(client);
    QCOMPARE(after.size(), 4);
    for (int i = 0; i < 3; ++i)
      QVERIFY2(after[i].toMap().isSharedWith(before[i].toMap()), qPrintable(QString::number(i)));
    QVERIFY(!after[3].toMap().isSharedWith(before[2].toMap()));
    // A stale state is dropped and shares nothing into the held one.
    H::server_event(client, "game_state", QVariantMap{{"game_state", with_logs(2, 1)}});
    QCOMPARE(client.state_version(), qint64(6));
    QCOMPARE(client.snapshot(), next);
    // Once the client leaves the game, the next one shares nothing with it.
    client.disconnect_live();
    // Version 1 is taken although 6 was held, since leaving forgets the version. The first entry
    // equals the old one in content, and after still keeps the old data alive, so a client that
    // had kept its former state would show up as sharing.
    H::join(client, "g2", "red", with_logs(1, 4));
    QCOMPARE(client.snapshot(), with_logs(1, 4));
    QVERIFY(!logs_of(client)[0].toMap().isSharedWith(after[0].toMap()));
  }

  // A key of the wrong type reads as that key's default for whoever reads it;
  // it never costs the rest of the state. A server that writes an empty map
  // as [] goes on being followed.
  void keys_of_the_wrong_type_keep_the_state_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("structures as an empty list") << "structures" << QVariant(QVariantList{});
    QTest::newRow("server time a number") << "server_time" << QVariant(1700000000);
    QTest::newRow("presence a list") << "presence" << QVariant(QVariantList{"blue"});
    QTest::newRow("phase a number") << "phase" << QVariant(3);
    QTest::newRow("cards a record") << "cards" << QVariant(QVariantMap{{"c1", QVariantMap{}}});
    QTest::newRow("hands as an empty list") << "hands" << QVariant(QVariantList{});
    QTest::newRow("timers a text") << "timers" << QVariant("soon");
    QTest::newRow("version null") << "state_version" << QVariant::fromValue(nullptr);
  }
  void keys_of_the_wrong_type_keep_the_state() {
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    GameClient client;
    H::join(client, "g1", "blue", H::state(5));
    LogCapture log;
    QSignalSpy changed(&client, &GameClient::snapshot_changed);
    // Two states in a row: the first meets a held state with the right types, the second one that
    // already contains the value of the wrong type.
    for (qint64 version : {6, 7}) {
      QVariantMap state = H::state(version, "reveal");
      state.insert(key, value);
      // Here the inserted null has replaced the version, so both states would be identical; the
      // round number makes the second differ from the first.
      if (key == "state_version") state.insert("round_number", version);
      H::server_event(client, "game_state", QVariantMap{{"game_state", state}});
      QCOMPARE(client.snapshot(), state);
      QCOMPARE(client.state_version(), key == "state_version" ? qint64(5) : version);
    }
    QCOMPARE(changed.size(), 2);
    QVERIFY(log.events("snapshot_malformed").isEmpty());
  }

  void first_state_after_a_rejoin_is_taken_at_any_version() {
    GameClient client;
    H::join(client, "g1", "blue", H::state(9));
    QSignalSpy changed(&client, &GameClient::snapshot_changed);
    // The server restarts the match's join: the held version is forgotten with the new join.
    H::server_event(client, "match_started", QVariantMap{{"game_id", "g1"}});
    QCOMPARE(client.state_version(), -1);
    // As a plain event version 2 would be dropped against 9. It is taken here because the join
    // cleared the held version first, so that order must be kept.
    H::answer_last(client, QVariantMap{{"team", "blue"}, {"game_state", H::state(2, "preparation")}});
    QCOMPARE(client.state_version(), 2);
    QCOMPARE(client.snapshot().value("phase").toString(), QStringLiteral("preparation"));
    QCOMPARE(client.join_serial(), 2);
    // The rejoin gives one redraw in all, though the version was dropped first and a new state
    // came after.
    QCOMPARE(changed.size(), 1);
  }

  void a_join_without_anything_newer_still_redraws() {
    GameClient client;
    H::join(client, "g1", "blue", H::state(3));
    QSignalSpy changed(&client, &GameClient::snapshot_changed);
    // Without a game id the event still counts for the game at hand and starts a new join.
    H::server_event(client, "match_started", QVariantMap{});
    // The state is a text and cannot be applied, yet snapshot_changed still fires once after the
    // join, and the old snapshot of version 3 stays in place. A view that redraws on this signal
    // thus gets its redraw even when nothing newer came.
    H::answer_last(client, QVariantMap{{"team", "blue"}, {"game_state", "broken"}});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(client.snapshot().value("state_version").toInt(), 3);
  }

  void lobby_records_data() {
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<bool>("applied");
    // Version 9 would win against the held 5, but the game id is checked as well, so a record for
    // g2 does not reach the lobby of g1.
    QTest::newRow("other game") << QVariantMap{{"game_id", "g2"}, {"status", "waiting"}, {"state_version", 9}} << false;
    QTest::newRow("lower version") << QVariantMap{{"game_id", "g1"}, {"status", "ready"}, {"state_version", 4}}
                                   << false;
    QTest::newRow("equal version") << QVariantMap{{"game_id", "g1"}, {"status", "ready"}, {"state_version", 5}} << true;
    QTest::newRow("no game id") << QVariantMap{{"status", "ready"}} << false;
  }
  void lobby_records() {
    QFETCH(QVariantMap, record);
    QFETCH(bool, applied);
    GameClient client;
    H::hold_game(client, "g1");
    H::server_event(client, "lobby_state", QVariantMap{{"game_id", "g1"}, {"status", "waiting"}, {"state_version", 5}});
    QSignalSpy changed(&client, &GameClient::lobby_changed);
    H::server_event(client, "lobby_state", record);
    QCOMPARE(changed.size(), applied ? 1 : 0);
    QCOMPARE(client.lobby().value("status").toString(), QString(applied ? "ready" : "waiting"));
  }

  void rematch_records_follow_their_version() {
    GameClient client;
    H::join(client, "g1", "blue", H::state(1));
    QSignalSpy changed(&client, &GameClient::rematch_changed);
    const auto record = [](const QString& id, int version) {
      return QVariantMap{{"game_id", id}, {"state_version", version}, {"requested", QVariantList{"p1"}}};
    };
    // Version 2 is applied, 1 is older and dropped, g9 is another game, and the second 2 is
    // applied again as an equal version. That makes two signals out of four records.
    H::server_event(client, "rematch_state", record("g1", 2));
    H::server_event(client, "rematch_state", record("g1", 1));
    H::server_event(client, "rematch_state", record("g9", 7));
    H::server_event(client, "rematch_state", record("g1", 2));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(client.rematch().value("state_version").toInt(), 2);
  }

  void match_started_for_another_game() {
    GameClient waiting;
    H::hold_game(waiting, "g1");
    H::open_namespace(waiting);
    H::answer_last(waiting,
                   QVariantMap{{"status", "lobby"}, {"lobby", QVariantMap{{"game_id", "g1"}, {"status", "waiting"}}}});
    QSignalSpy ignored(&waiting, &GameClient::match_started);
    H::server_event(waiting, "match_started", QVariantMap{{"game_id", "g2"}});
    QCOMPARE(ignored.size(), 0);
    QCOMPARE(waiting.game_id(), QStringLiteral("g1"));

    // After a finished match the same event is a rematch in a new game.
    GameClient finished;
    H::join(finished, "g1", "red", H::state(40, "game_over"));
    // Gives the rematch and presence records something to hold, so that finding them empty after
    // the switch proves they were cleared.
    H::server_event(finished, "rematch_state", QVariantMap{{"game_id", "g1"}, {"state_version", 1}});
    H::server_event(finished, "presence", QVariantMap{{"game_id", "g1"}, {"team", "blue"}, {"connected", true}});
    QSignalSpy started(&finished, &GameClient::match_started);
    // The ack id goes up by one for each request that wants an answer, so the difference counts
    // requests: exactly one, the join of the new game.
    const qint64 joins_before = finished.socket()->next_ack_id();
    H::server_event(finished, "match_started", QVariantMap{{"game_id", "g2"}});
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().first().toString(), QStringLiteral("g2"));
    QCOMPARE(finished.game_id(), QStringLiteral("g2"));
    QVERIFY(finished.team().isEmpty() && finished.rematch().isEmpty() && finished.presence().isEmpty());
    QCOMPARE(finished.socket()->next_ack_id(), joins_before + 1);
    // Version 1 is far below the 40 of the finished match and must be taken all the same, because
    // versions belong to one game.
    H::answer_last(finished, QVariantMap{{"team", "red"}, {"game_state", H::state(1, "preparation")}});
    QVERIFY(finished.is_joined());
    QCOMPARE(finished.state_version(), 1);
  }

  // The event carries nothing the client reads, so whatever data comes with
  // it (none at all, too) ends the lobby.
  void game_cancelled_by_the_host_data() {
    QTest::addColumn<QVariant>("data");
    QTest::newRow("empty record") << QVariant(QVariantMap{});
    QTest::newRow("no data") << QVariant();
    QTest::newRow("null") << QVariant::fromValue(nullptr);
  }
  void game_cancelled_by_the_host() {
    QFETCH(QVariant, data);
    GameClient client;
    H::hold_game(client, "g1");
    H::open_namespace(client);
    const QVariantMap lobby{{"game_id", "g1"}, {"status", "waiting"}, {"host", QVariantMap{{"username", "Ash"}}}};
    H::answer_last(client, QVariantMap{{"status", "lobby"}, {"lobby", lobby}});
    QSignalSpy cancelled(&client, &GameClient::lobby_cancelled);
    H::server_event(client, "game_cancelled", data);
    QCOMPARE(cancelled.size(), 1);
    // The signal brings the last lobby along, because the client's own record is empty afterwards;
    // a listener that wants to name the host must read it from here.
    QCOMPARE(cancelled.first().first().toMap(), lobby);
    QVERIFY(client.game_id().isEmpty() && client.lobby().isEmpty());
    QVERIFY(!client.socket()->is_open());
  }

  // grace_left is grace_until minus the event's own server_time: in the first row 10:01:00 less
  // 10:00:00, so 60 s. grace_seconds is the length learnt from such an event and stays at 90 until
  // one brings a grace. A grace_left of -1 means the seat is connected, 0 that it is gone with no
  // time left.
  void presence_grace_data() {
    QTest::addColumn<QVariantMap>("event");
    QTest::addColumn<double>("grace_left");
    QTest::addColumn<double>("grace_seconds");
    QTest::addColumn<bool>("away");
    const QString at = "2026-03-01T10:00:00.000Z";
    QTest::newRow("gone for a minute") << QVariantMap{{"game_id", "g1"},
                                                      {"team", "red"},
                                                      {"connected", false},
                                                      {"grace_until", "2026-03-01T10:01:00.000Z"},
                                                      {"server_time", at}}
                                       << 60.0 << 60.0 << true;
    QTest::newRow("other second forms") << QVariantMap{{"game_id", "g1"},
                                                       {"team", "red"},
                                                       {"connected", false},
                                                       {"grace_until", "2026-03-01T10:00:45Z"},
                                                       {"server_time", "2026-03-01T10:00:00Z"}}
                                        << 45.0 << 45.0 << true;
    // Gone and out of time at once: nothing is left to count down, and a null date teaches no new
    // length, so 90 stays.
    QTest::newRow("gone without a grace") << QVariantMap{{"game_id", "g1"},
                                                         {"team", "red"},
                                                         {"connected", false},
                                                         {"grace_until", QVariant::fromValue(nullptr)},
                                                         {"server_time", at}}
                                          << 0.0 << 90.0 << true;
    QTest::newRow("connected") << QVariantMap{{"game_id", "g1"},
                                              {"team", "red"},
                                              {"connected", true},
                                              {"server_time", at}}
                               << -1.0 << 90.0 << false;
    QTest::newRow("another game") << QVariantMap{{"game_id", "g7"},
                                                 {"team", "red"},
                                                 {"connected", false},
                                                 {"grace_until", "2026-03-01T10:01:00Z"},
                                                 {"server_time", at}}
                                  << -1.0 << 90.0 << false;
  }
  void presence_grace() {
    QFETCH(QVariantMap, event);
    QFETCH(double, grace_left);
    QFETCH(double, grace_seconds);
    QFETCH(bool, away);
    // The local clock has nothing to do with the server's dates.
    ManualClockScope clock(123456789);
    GameClient client;
    H::join(client, "g1", "blue", H::state(1));
    LogCapture log;
    QSignalSpy changed(&client, &GameClient::presence_changed);
    H::server_event(client, "presence", event);
    QCOMPARE(client.grace_left("red"), grace_left);
    QCOMPARE(client.grace_seconds(), grace_seconds);
    QCOMPARE(client.opponent_away(), away);
    // The number of signals after the first event differs between rows, so it is kept and
    // compared: the same event sent again must add neither a signal nor a log line.
    const int signals_after_first = changed.size();
    H::server_event(client, "presence", event);
    QCOMPARE(changed.size(), signals_after_first);
    QCOMPARE(log.events("presence_changed").size(), signals_after_first);
    // After 20 s the 60 s row has 40 left. The next 600 s run past the end, where the value must
    // stop at 0, because a negative one could be confused with the -1 of a connected seat.
    if (grace_left > 0) {
      clock.advance(20000);
      QCOMPARE(client.grace_left("red"), grace_left - 20.0);
      clock.advance(600000);
      QCOMPARE(client.grace_left("red"), 0.0);
    }
  }

  // Each seat is taken from the state's presence record, a seat without an
  // entry as connected; a presence that is not a record changes nothing.
  void presence_from_the_state_record_data() {
    QTest::addColumn<QVariant>("presence");
    QTest::addColumn<double>("blue_left");
    QTest::addColumn<double>("red_left");
    QTest::addColumn<bool>("changes");  // presence_changed follows
    const QVariantMap red_gone{{"connected", false}, {"grace_until", "2026-03-01T10:00:30Z"}};
    QTest::newRow("both seats") << QVariant(QVariantMap{{"blue", QVariantMap{{"connected", true}}}, {"red", red_gone}})
                                << -1.0 << 30.0 << true;
    QTest::newRow("a seat without an entry is connected")
        << QVariant(QVariantMap{{"red", red_gone}}) << -1.0 << 30.0 << true;
    // An empty record is still a record, so both seats turn to connected, whereas the empty list
    // in the last row is of the wrong type and leaves the 12 s as they were.
    QTest::newRow("an empty record: both connected") << QVariant(QVariantMap{}) << -1.0 << -1.0 << true;
    QTest::newRow("an entry of the wrong type is connected")
        << QVariant(QVariantMap{{"blue", "gone"}, {"red", red_gone}}) << -1.0 << 30.0 << true;
    QTest::newRow("not a record changes nothing") << QVariant(QVariantList{}) << 12.0 << 12.0 << false;
  }
  void presence_from_the_state_record() {
    QFETCH(QVariant, presence);
    QFETCH(double, blue_left);
    QFETCH(double, red_left);
    QFETCH(bool, changes);
    ManualClockScope clock;
    GameClient client;
    // Both seats gone for 12 s before the state arrives.
    QVariantMap before = H::state(1);
    // The state's own server_time is the base for its grace dates: 10:00:12 less 10:00:00 gives
    // each seat 12 s. red_gone gives 30, so finding 12 afterwards means the seat was left alone.
    before["server_time"] = "2026-03-01T10:00:00Z";
    const QVariantMap gone{{"connected", false}, {"grace_until", "2026-03-01T10:00:12Z"}};
    before["presence"] = QVariantMap{{"blue", gone}, {"red", gone}};
    H::join(client, "g1", "blue", before);
    QCOMPARE(client.grace_left("red"), 12.0);
    QSignalSpy changed(&client, &GameClient::presence_changed);
    QVariantMap state = H::state(2);
    state["server_time"] = "2026-03-01T10:00:00Z";
    state["presence"] = presence;
    H::server_event(client, "game_state", QVariantMap{{"game_state", state}});
    QCOMPARE(client.grace_left("blue"), blue_left);
    QCOMPARE(client.grace_left("red"), red_left);
    QCOMPARE(!changed.isEmpty(), changes);
    QCOMPARE(client.presence().size(), 2);
    // Only presence events teach the grace; the state's does not.
    QCOMPARE(client.grace_seconds(), GameClient::DEFAULT_GRACE_SECONDS);
  }

  // ok and failure are separate because a refusal can be silent: action_acked carries ok, while
  // action_failed fires only when there is a text to show.
  void action_acknowledgements_data() {
    QTest::addColumn<QVariant>("ack");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("failure");
    QTest::newRow("accepted") << QVariant(QVariantMap{}) << true << "";
    QTest::newRow("not a record counts as accepted") << QVariant(7) << true << "";
    // Refusals that merely say the match has moved on: the action did not go through, so ok is
    // false, but no failure is signalled.
    QTest::newRow("lost a race with the reveal")
        << QVariant(QVariantMap{{"error", "You must complete reveal first"}}) << false << "";
    QTest::newRow("lost a race with the round end")
        << QVariant(QVariantMap{{"error", "Waiting to complete round end"}}) << false << "";
    QTest::newRow("rejected") << QVariant(QVariantMap{{"error", "Not enough coins"}}) << false << "Not enough coins";
    // Any error that is there and not empty is a refusal, whatever its type.
    QTest::newRow("error a record with a message")
        << QVariant(QVariantMap{{"error", QVariantMap{{"message", "Out of range"}}}}) << false << "Out of range";
    QTest::newRow("error a record without words")
        << QVariant(QVariantMap{{"error", QVariantMap{{"code", 7}}}}) << false << GameClient::REFUSED_WITHOUT_TEXT;
    // A number has no words to show, so a fixed text stands in; the refusal itself must not be
    // lost.
    QTest::newRow("error a number") << QVariant(QVariantMap{{"error", 409}}) << false
                                    << GameClient::REFUSED_WITHOUT_TEXT;
    QTest::newRow("error true") << QVariant(QVariantMap{{"error", true}}) << false << GameClient::REFUSED_WITHOUT_TEXT;
    QTest::newRow("error a list") << QVariant(QVariantMap{{"error", QVariantList{"no"}}}) << false
                                  << GameClient::REFUSED_WITHOUT_TEXT;
    // From here on error is present but empty, null or false, and that counts as no error at all.
    QTest::newRow("error empty text") << QVariant(QVariantMap{{"error", ""}}) << true << "";
    QTest::newRow("error null") << QVariant(QVariantMap{{"error", QVariant::fromValue(nullptr)}}) << true << "";
    QTest::newRow("error an empty record") << QVariant(QVariantMap{{"error", QVariantMap{}}}) << true << "";
    QTest::newRow("error false") << QVariant(QVariantMap{{"error", false}}) << true << "";
  }
  void action_acknowledgements() {
    QFETCH(QVariant, ack);
    QFETCH(bool, ok);
    QFETCH(QString, failure);
    GameClient client;
    H::join(client, "g1", "blue", H::state(1));
    // An old error is planted so that the rows with an empty failure prove it is wiped, also by
    // the silent refusals.
    GameClientTestAccess::set_last_error(client, "older");
    QSignalSpy acked(&client, &GameClient::action_acked);
    QSignalSpy failed(&client, &GameClient::action_failed);
    client.send_action("place_card", {{"card_type", "knight"}, {"lane", 4}, {"column", "B"}});
    H::answer_last(client, ack);
    QCOMPARE(acked.size(), 1);
    QCOMPARE(acked.first().at(0).toString(), QStringLiteral("place_card"));
    QCOMPARE(acked.first().at(1).toBool(), ok);
    QCOMPARE(failed.size(), failure.isEmpty() ? 0 : 1);
    QCOMPARE(client.last_error(), failure);
  }

  // A server that quotes the session token back never gets it into the log,
  // the last error, the status line or a toast.
  void server_texts_hide_the_token_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("join refusal") << "join";
    QTest::newRow("action rejection") << "action";
    QTest::newRow("connection refusal") << "refusal";
  }
  void server_texts_hide_the_token() {
    QFETCH(QString, where);
    const QString secret = QStringLiteral("tok_4f9a1c2e7b");
    GameClient client;
    GameClientTestAccess::set_token(client, secret);
    LogCapture log;
    QSignalSpy failed(&client, &GameClient::action_failed);
    QSignalSpy status(&client, &GameClient::status_changed);
    const QString quoted = QStringLiteral("Session %1 is not valid here").arg(secret);
    if (where == "join") {
      H::hold_game(client, "g1");
      H::open_namespace(client);
      H::answer_last(client, QVariantMap{{"error", quoted}});
    } else if (where == "action") {
      H::join(client, "g1", "blue", H::state(1));
      client.send_action("end_turn");
      H::answer_last(client, QVariantMap{{"error", QVariantMap{{"message", quoted}}}});
    } else {
      H::hold_game(client, "g1");
      // In the Engine.IO and Socket.IO protocols the first 4 marks a message and the second a
      // refused connection. The frame goes in raw because it has to take the place of the accepted
      // connection that open_namespace() gives.
      client.socket()->handle_frame("44" + SocketIOCodec::to_json(QVariantMap{{"message", quoted}}));
    }
    QCOMPARE(failed.size(), 1);
    const QString shown = failed.first().first().toString();
    // The marker must be there too: an empty or generic text would also be without the token, but
    // would not tell the player what the server said.
    QVERIFY2(shown.contains(Log::REDACTED) && !shown.contains(secret), qPrintable(shown));
    QVERIFY(!client.last_error().contains(secret));
    for (const QList<QVariant>& line : status) QVERIFY(!line.first().toString().contains(secret));
    // Without a captured line the next check would pass on an empty text and prove nothing.
    QVERIFY(!log.records.isEmpty());
    QVERIFY2(!log.all_text().contains(secret), "the token reached the log");
    // The token itself is untouched: only its copies in server texts are hidden.
    QCOMPARE(client.token(), secret);
  }

  void actions_while_not_joined_or_reconnecting() {
    GameClient offline;
    QSignalSpy failed(&offline, &GameClient::action_failed);
    offline.send_action("end_turn");
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), GameClient::NOT_JOINED);

    ManualClockScope clock;
    GameClient away;
    away.host = "http://127.0.0.1:1";
    H::join(away, "g1", "blue", H::state(1));
    H::server_close(away);
    QVERIFY(away.reconnecting());
    QSignalSpy away_failed(&away, &GameClient::action_failed);
    QSignalSpy away_acked(&away, &GameClient::action_acked);
    // An unchanged id means that nothing was sent. While reconnecting, the call returns with no
    // failure and no acknowledgement, so a caller must not count on getting either.
    const qint64 next_id = away.socket()->next_ack_id();
    away.send_action("end_turn");
    QCOMPARE(away_failed.size(), 0);
    QCOMPARE(away_acked.size(), 0);
    QCOMPARE(away.socket()->next_ack_id(), next_id);
    // The last state stays on view meanwhile.
    QCOMPARE(away.team(), QStringLiteral("blue"));
    QCOMPARE(away.state_version(), 1);
  }

  void automatic_ready_once_per_guest() {
    GameClient client;
    client.host = "http://127.0.0.1:1";  // every ready request fails, a moment later
    GameClientTestAccess::set_token(client, "t");
    GameClientTestAccess::set_player_id(client, "p1");
    client.auto_ready = true;
    H::hold_game(client, "g1");
    LogCapture log;
    // Requests are counted by their failures: each one to this path fails and leaves one
    // rest_failed line.
    const auto ready_requests = [&] {
      int n = 0;
      for (const LogRecord& r : log.events("rest_failed")) n += r.value("path") == "/api/games/g1/ready";
      return n;
    };
    const auto lobby = [](const QVariant& guest) {
      return QVariantMap{{"game_id", "g1"},
                         {"status", "waiting"},
                         {"host", QVariantMap{{"player_id", "p1"}, {"ready", false}}},
                         {"guest", guest}};
    };
    const QVariant none = QVariant::fromValue(nullptr);
    // p2 gives the first request. The repeat sends none while the first is unanswered, the empty
    // seat ends p2's turn, and p3 gives the second request although the first may still be open.
    H::server_event(client, "lobby_state", lobby(QVariantMap{{"player_id", "p2"}}));
    H::server_event(client, "lobby_state", lobby(QVariantMap{{"player_id", "p2"}}));  // still waiting for the answer
    H::server_event(client, "lobby_state", lobby(none));                              // the guest leaves
    H::server_event(client, "lobby_state", lobby(QVariantMap{{"player_id", "p3"}}));  // another sits down
    QTRY_COMPARE(ready_requests(), 2);
    // Every ready request went out before this one call, and fails before it does.
    const auto sentinel = [&] { QCoro::waitFor(client.check_health()); };
    // QTRY_COMPARE stops as soon as it sees 2 and would miss a third. The health call goes out
    // last and fails last, so once it is done a surplus request would have been counted.
    sentinel();
    QCOMPARE(ready_requests(), 2);
    // A failed request lets the next record try again.
    H::server_event(client, "lobby_state", lobby(QVariantMap{{"player_id", "p3"}}));
    // The same guest p3 again, but the earlier request has failed by now, so the client tries once
    // more.
    QTRY_COMPARE(ready_requests(), 3);
    sentinel();
    QCOMPARE(ready_requests(), 3);
  }

  void seating_needs_a_game_id() {
    GameClient client;
    QSignalSpy failed(&client, &GameClient::action_failed);
    // Spaces alone count as no id. The refusal must leave busy unset, or the client would look
    // occupied with nothing under way.
    QCoro::waitFor(client.seat("   "));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), GameClient::NEED_GAME_ID);
    QVERIFY(!client.busy());
  }

  void disconnect_live_forgets_the_game_quietly() {
    GameClient client;
    H::join(client, "g1", "blue", H::state(3));
    QSignalSpy snapshots(&client, &GameClient::snapshot_changed);
    client.disconnect_live();
    QVERIFY(client.game_id().isEmpty() && client.team().isEmpty() && client.snapshot().isEmpty());
    QCOMPARE(client.state_version(), -1);
    // The snapshot is emptied without a signal, so a view cannot rely on snapshot_changed to learn
    // that the game was left.
    QCOMPARE(snapshots.size(), 0);
    // The context outlives the game, so its keys must go or later log lines would be tagged with a
    // match the client has left.
    QVERIFY(!Log::context().contains("game_id") && !Log::context().contains("state_version"));
  }
};

QTEST_GUILESS_MAIN(TestLiveEvents)
#include "test_live_events.moc"
