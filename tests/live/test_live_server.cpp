// Round trips through the program's own stand-in server: two players host and
// join, a dropped socket mid-match is rejoined with nothing lost, the server's
// rejections reach the player, and a whole match against the bot is played
// through GameClient alone.
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "core/Rec.h"
#include "net/GameClient.h"
#include "net/SocketIOClient.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

// Plays one seat from the snapshots alone: what a simple player would do in
// each phase, never the same command twice for the same state.
class SimplePlayer : public QObject {
  Q_OBJECT
public:
  explicit SimplePlayer(GameClient* client) : _client(client) {
    connect(client, &GameClient::snapshot_changed, this, &SimplePlayer::act);
    connect(client, &GameClient::action_acked, this, [this](const QString&, bool) {
      _waiting = false;
      act();
    });
  }

  int commands = 0;

  void act() {
    if (_waiting || !_client->is_joined()) return;
    const QVariantMap& s = _client->snapshot();
    const qint64 version = Rec::whole(s, "state_version", -1);
    if (version != _version) {
      _version = version;
      _tried.clear();
    }
    for (const auto& [type, data] : candidates(s)) {
      const QString key = type + Rec::to_json(data);
      if (_tried.contains(key)) continue;
      _tried.insert(key);
      _waiting = true;
      ++commands;
      _client->send_action(type, data);
      return;
    }
  }

private:
  QList<QPair<QString, QVariantMap>> candidates(const QVariantMap& s) const {
    const QString team = _client->team();
    const QString phase = Rec::text(s, "phase");
    QList<QPair<QString, QVariantMap>> out;
    if (phase == "preparation" && !Rec::list(s, "ready_teams").contains(team)) {
      const QVariantList cells = Rec::list(s, "legal_placements");
      const QVariantMap hand = Rec::map(Rec::map(s, "hands"), team);
      for (const QString type : {"knight", "archer", "militia"}) {
        if (Rec::whole(hand, type) <= 0 || cells.isEmpty()) continue;
        const QVariantMap cell = Rec::map(cells.first());
        out.append(
            {"place_card", {{"card_type", type}, {"lane", cell.value("lane")}, {"column", cell.value("column")}}});
      }
      out.append({"team_ready", QVariantMap{}});
    } else if (phase == "reveal") {
      out.append({"reveal_phase_complete", QVariantMap{}});
    } else if (phase == "round_end") {
      out.append({"end_round_complete", QVariantMap{}});
    } else if (phase == "battle" && Rec::text(s, "current_turn") == team) {
      for (const QVariant& c : Rec::list(s, "cards")) {
        const QVariantMap card = Rec::map(c);
        if (Rec::text(card, "team") != team) continue;
        for (const QVariant& t : Rec::list(card, "legal_targets"))
          out.append({"attack", {{"attacker_id", card.value("id")}, {"target_id", Rec::map(t).value("target_id")}}});
      }
      out.append({"end_turn", QVariantMap{}});
      out.append({"pass_round", QVariantMap{}});
    }
    return out;
  }

  GameClient* _client;
  bool _waiting = false;
  qint64 _version = -2;
  QSet<QString> _tried;
};

class TestLiveServer : public QObject {
  Q_OBJECT
  StandInServer _server;

  void make(GameClient& client) {
    client.host = _server.host();
    client.use_token(_server.new_guest().value("token").toString());
  }

  // A bot game this client is seated in.
  bool bot_game(GameClient& client) {
    make(client);
    const QString id = QCoro::waitFor(client.start_bot_game("easy"));
    if (id.isEmpty()) return false;
    QCoro::waitFor(client.resume(id));
    return QTest::qWaitFor([&] { return client.is_joined(); }, 10000);
  }

  // A casual lobby hosted by `host` and joined by `guest`, both readied (the
  // host first) and seated in its match; false when the match never began.
  bool lobby_match(GameClient& host, GameClient& guest) {
    make(host);
    make(guest);
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("casual"));
    QCoro::waitFor(guest.join_lobby(hosted.value("code").toString()));
    if (!QTest::qWaitFor([&] { return host.in_lobby_room() && guest.in_lobby_room(); }, 5000)) return false;
    QCoro::waitFor(host.set_ready(true));
    QCoro::waitFor(guest.set_ready(true));
    return QTest::qWaitFor([&] { return host.is_joined() && guest.is_joined(); }, 5000);
  }

  // The first place_card the client's snapshot allows, as the server's view lists it.
  static QVariantMap a_placement(const GameClient& client) {
    const QVariantMap cell = Rec::map(Rec::list(client.snapshot(), "legal_placements").value(0));
    return {{"card_type", "militia"}, {"lane", cell.value("lane")}, {"column", cell.value("column")}};
  }

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  void two_players_host_and_join() {
    GameClient host, guest;
    make(host);
    make(guest);
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("casual"));
    QTRY_VERIFY(host.in_lobby_room());
    QCoro::waitFor(guest.join_lobby(hosted.value("code").toString()));
    QTRY_VERIFY(guest.in_lobby_room());
    // The host hears of the guest through the room.
    QTRY_VERIFY(Rec::is_map(host.lobby().value("guest")));

    QSignalSpy host_joined(&host, &GameClient::joined);
    QSignalSpy guest_started(&guest, &GameClient::match_started);
    QCoro::waitFor(host.set_ready(true));
    QCoro::waitFor(guest.set_ready(true));
    QTRY_VERIFY(host.is_joined() && guest.is_joined());
    QCOMPARE(host.team(), QStringLiteral("blue"));
    QCOMPARE(guest.team(), QStringLiteral("red"));
    QCOMPARE(host_joined.size(), 1);
    QCOMPARE(guest_started.size(), 1);
    QCOMPARE(host.opponent().value("username"), guest.player().value("username"));
    QCOMPARE(Rec::text(guest.snapshot(), "phase"), QStringLiteral("preparation"));
    // Each seat sees its own hand; the other side's is hidden.
    QVERIFY(Rec::is_map(Rec::map(guest.snapshot(), "hands").value("red")));
    QVERIFY(!Rec::is_map(Rec::map(guest.snapshot(), "hands").value("blue")));
  }

  // A match that began in a lobby, then another round: both seats follow the
  // rematch into the new game, whoever readied first, and neither is shown the
  // other as gone while the second one is still on its way in.
  void a_lobby_match_and_its_rematch() {
    GameClient host, guest;
    QVERIFY(lobby_match(host, guest));  // the host readies first
    QTRY_COMPARE(Rec::text(host.lobby(), "status"), QStringLiteral("active"));
    const QString first = host.game_id();

    host.send_action("resign");
    QTRY_VERIFY(Rec::text(host.snapshot(), "phase") == "game_over" &&
                Rec::text(guest.snapshot(), "phase") == "game_over");
    QSignalSpy host_started(&host, &GameClient::match_started);
    QSignalSpy guest_started(&guest, &GameClient::match_started);
    bool red_seen_gone = false;
    connect(&host, &GameClient::presence_changed, this, [&] { red_seen_gone |= host.grace_left("red") >= 0.0; });
    QVERIFY(!QCoro::waitFor(host.request_rematch()).isEmpty());
    QVERIFY(!QCoro::waitFor(guest.request_rematch()).isEmpty());
    QTRY_VERIFY(host.is_joined() && guest.is_joined() && host.game_id() != first && guest.game_id() == host.game_id());
    QCOMPARE(host_started.size(), 1);
    QCOMPARE(guest_started.size(), 1);
    QCOMPARE(host.team(), QStringLiteral("blue"));
    QCOMPARE(guest.team(), QStringLiteral("red"));
    QCOMPARE(host.join_serial(), 2);
    QCOMPARE(guest.join_serial(), 2);
    QTRY_COMPARE(Rec::text(host.snapshot(), "phase"), QStringLiteral("preparation"));
    QVERIFY(!red_seen_gone);
    QVERIFY(!host.opponent_away() && !guest.opponent_away());
  }

  // The guest resigns and goes back to the menu: the host, left on the
  // game-over panel, hears who left and is refused a rematch instead of
  // waiting for ever; the match counts on both players' records.
  void a_rematch_after_the_other_seat_left_is_refused() {
    GameClient host, guest;
    QVERIFY(lobby_match(host, guest));
    const QString guest_id = Rec::text(guest.player(), "id");

    guest.send_action("resign");
    QTRY_VERIFY(Rec::text(host.snapshot(), "phase") == "game_over");
    QVERIFY(QCoro::waitFor(guest.leave()));
    QTRY_COMPARE(Rec::list(host.rematch(), "left"), QVariantList{guest_id});
    QVERIFY(QCoro::waitFor(host.request_rematch()).isEmpty());
    QVERIFY2(host.last_error().contains("left"), qPrintable(host.last_error()));

    const QVariantMap winner = QCoro::waitFor(host.fetch_me());
    const QVariantMap loser = QCoro::waitFor(guest.fetch_me());
    QCOMPARE(QList<int>({winner.value("wins").toInt(), winner.value("losses").toInt()}), QList<int>({1, 0}));
    QCOMPARE(QList<int>({loser.value("wins").toInt(), loser.value("losses").toInt()}), QList<int>({0, 1}));
  }

  void developer_hosting_readies_by_itself() {
    GameClient host;
    make(host);
    QCoro::waitFor(host.host_game());
    QTRY_VERIFY(host.is_joined());
    QCOMPARE(host.team(), QStringLiteral("blue"));
  }

  void a_dropped_socket_is_rejoined_with_nothing_lost() {
    GameClient client;
    QVERIFY(bot_game(client));
    QSignalSpy acked(&client, &GameClient::action_acked);
    client.send_action("place_card", a_placement(client));
    QTRY_COMPARE(acked.size(), 1);
    QVERIFY(acked.first().at(1).toBool());
    QTRY_VERIFY(!Rec::list(client.snapshot(), "cards").isEmpty());
    const QVariantList cards_before = Rec::list(client.snapshot(), "cards");
    const qint64 version_before = client.state_version();

    // A command in flight when the connection goes never gets its answer.
    _server.control("freeze_acks", {{"frozen", true}});
    client.send_action("place_card", a_placement(client));
    QSignalSpy changed(&client, &GameClient::reconnect_changed);
    QCOMPARE(_server.control("drop_seat", {{"game_id", client.game_id()}, {"team", "blue"}}).value("dropped").toInt(),
             1);
    QTRY_VERIFY(client.reconnecting());
    _server.control("freeze_acks", {{"frozen", false}});
    QTRY_VERIFY_WITH_TIMEOUT(client.is_joined() && !client.reconnecting(), 10000);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(client.join_serial(), 2);
    QCOMPARE(acked.size(), 1);
    QVERIFY(client.state_version() >= version_before);
    QVariantList mine;
    for (const QVariant& c : Rec::list(client.snapshot(), "cards"))
      if (Rec::text(Rec::map(c), "team") == "blue") mine << c;
    QVERIFY(mine.size() >= 1);
    for (const QVariant& c : cards_before)
      if (Rec::text(Rec::map(c), "team") == "blue")
        QVERIFY(std::any_of(mine.begin(), mine.end(),
                            [&](const QVariant& m) { return m.toMap().value("id") == c.toMap().value("id"); }));

    // The match goes on.
    client.send_action("team_ready");
    QTRY_COMPARE(acked.size(), 2);
    QVERIFY(acked.last().at(1).toBool());
    QTRY_VERIFY(Rec::list(client.snapshot(), "ready_teams").contains("blue"));
  }

  void the_developer_drop_reconnects_like_a_network_loss() {
    GameClient client;
    QVERIFY(bot_game(client));
    QSignalSpy changed(&client, &GameClient::reconnect_changed);
    client.drop_transport();
    QVERIFY(client.reconnecting());
    QTRY_VERIFY_WITH_TIMEOUT(client.is_joined() && !client.reconnecting(), 10000);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(client.join_serial(), 2);
    QCOMPARE(client.reconnect_attempts(), 1);
  }

  void the_host_closing_the_lobby() {
    GameClient host, guest;
    make(host);
    make(guest);
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("casual"));
    QCoro::waitFor(guest.join_lobby(hosted.value("code").toString()));
    QTRY_VERIFY(guest.in_lobby_room() && host.in_lobby_room());
    QSignalSpy host_cancelled(&host, &GameClient::lobby_cancelled);
    QSignalSpy guest_cancelled(&guest, &GameClient::lobby_cancelled);
    QVERIFY(QCoro::waitFor(host.leave()));
    QTRY_COMPARE(guest_cancelled.size(), 1);
    const QVariantMap last = guest_cancelled.first().first().toMap();
    QCOMPARE(Rec::map(last, "host").value("username"), host.player().value("username"));
    QVERIFY(guest.game_id().isEmpty() && !guest.socket()->is_open());
    QCOMPARE(host_cancelled.size(), 0);
    QVERIFY(host.game_id().isEmpty() && host.lobby().isEmpty());
    // Neither side treats the closed room as a lost connection.
    QVERIFY(!host.reconnecting() && !guest.reconnecting());
  }

  void the_servers_rejection_reaches_the_player() {
    GameClient client;
    QVERIFY(bot_game(client));
    _server.control("reject_action", {{"text", "The table is closed."}});
    QSignalSpy failed(&client, &GameClient::action_failed);
    QSignalSpy acked(&client, &GameClient::action_acked);
    client.send_action("team_ready");
    QTRY_COMPARE(acked.size(), 1);
    QCOMPARE(acked.first().at(1).toBool(), false);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("The table is closed."));
  }

  void the_opponents_absence_is_shown_with_the_servers_grace() {
    GameClient host, guest;
    make(host);
    make(guest);
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("casual"));
    QCoro::waitFor(guest.join_lobby(hosted.value("code").toString()));
    QTRY_VERIFY(guest.in_lobby_room() && host.in_lobby_room());
    _server.control("grace", {{"seconds", 30}});
    QCoro::waitFor(host.set_ready(true));
    QCoro::waitFor(guest.set_ready(true));
    QTRY_VERIFY(host.is_joined() && guest.is_joined());
    guest.set_reconnect_paused(true);  // keep the guest away
    _server.control("drop_seat", {{"game_id", host.game_id()}, {"team", "red"}});
    QTRY_VERIFY(host.opponent_away());
    QCOMPARE(host.grace_seconds(), 30.0);
    QVERIFY(host.grace_left("red") > 25.0 && host.grace_left("red") <= 30.0);
    guest.set_reconnect_paused(false);
    QTRY_VERIFY_WITH_TIMEOUT(guest.is_joined(), 10000);
    QTRY_VERIFY(!host.opponent_away());
  }

  void a_whole_match_against_the_bot() {
    _server.control("bot_step", {{"ms", 10}});
    GameClient client;
    QSignalSpy snapshots(&client, &GameClient::snapshot_changed);
    QVERIFY(bot_game(client));
    SimplePlayer player(&client);
    player.act();
    QTRY_VERIFY_WITH_TIMEOUT(Rec::text(client.snapshot(), "phase") == "game_over", 100000);
    const QString winner = Rec::text(client.snapshot(), "winner");
    QVERIFY2(winner == "blue" || winner == "red", qPrintable(winner));
    qInfo("Match over after round %lld: %s won; %lld snapshots applied, %d commands sent",
          Rec::whole(client.snapshot(), "round_number"), qPrintable(winner), qlonglong(snapshots.size()),
          player.commands);

    // Another round: the bot always agrees, and the match moves to a new game.
    // The player sits this one out: readied at once, with the bot that quick,
    // the new game could be past its preparation before it is looked at.
    QObject::disconnect(&client, nullptr, &player, nullptr);
    const QString finished = client.game_id();
    QSignalSpy started(&client, &GameClient::match_started);
    const QVariantMap asked = QCoro::waitFor(client.request_rematch());
    QVERIFY(Rec::list(asked, "requested").contains(client.player_id()));
    QTRY_VERIFY(client.is_joined() && client.game_id() != finished);
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().first().toString(), client.game_id());
    QCOMPARE(client.join_serial(), 2);
    QCOMPARE(Rec::text(client.snapshot(), "phase"), QStringLiteral("preparation"));
  }

  void leaving_while_the_seat_waits_for_the_session_opens_nothing() {
    GameClient client;
    make(client);
    const QString id = QCoro::waitFor(client.start_bot_game("easy"));
    QVERIFY(!id.isEmpty());
    // The session check answers late; the player leaves before it does.
    _server.force("/api/players/me", 200, client.player(), {}, 300);
    QSignalSpy failed(&client, &GameClient::action_failed);
    auto seating = client.seat(id);
    QVERIFY(client.busy());
    client.disconnect_live();
    QCoro::waitFor(std::move(seating));
    QVERIFY(!client.busy());
    QVERIFY(client.game_id().isEmpty());
    QVERIFY(!client.socket()->is_connecting() && !client.socket()->is_open());
    // A join that should never have gone out would be refused before a later call is answered.
    QVERIFY(QCoro::waitFor(client.check_health()).value("online").toBool());
    QVERIFY(failed.isEmpty());
    QVERIFY(!client.is_joined());
  }
};

QTEST_GUILESS_MAIN(TestLiveServer)
#include "test_live_server.moc"
