// The reconnect policy on the manual clock: the back-off schedule, the give-up
// deadlines, refusals that end it at once, and the immediate attempt after
// coming back from the background. The server's side is played by feeding
// frames to the client's socket; attempts go to a loopback port nobody
// listens on, so each fails quickly.
#include <QSignalSpy>
#include <QtTest>

#include "core/Clock.h"
#include "support/LiveHarness.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

using H = LiveHarness;

namespace {
const QString NOBODY = QStringLiteral("http://127.0.0.1:1");
}

class TestLiveReconnect : public QObject {
  Q_OBJECT

  static bool settle(GameClient& client) { return H::settle(client); }

  // Moves the manual clock in small steps until `done` or `limit_ms` passed,
  // letting every attempt fail on the way.
  template <typename Done>
  static bool run_clock(ManualClockScope& clock, GameClient& client, qint64 limit_ms, Done done) {
    const qint64 end = Clock::now() + limit_ms;
    while (!done() && Clock::now() < end) {
      clock.advance(100);
      if (!settle(client)) return false;
    }
    return done();
  }

private slots:
  void init() { test_support::reset_home(); }

  void schedule_backs_off_then_steadies() {
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    H::join(client, "g1", "blue", H::state(3));
    QList<qint64> at;
    LogCapture log;
    QSignalSpy changed(&client, &GameClient::reconnect_changed);
    const qint64 lost = Clock::now();
    H::server_close(client);
    QVERIFY(client.reconnecting());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(client.own_grace_left(), 90.0);
    int seen = 0;
    QVERIFY(run_clock(clock, client, 23000, [&] {
      if (client.reconnect_attempts() > seen) {
        seen = client.reconnect_attempts();
        at << Clock::now() - lost;
      }
      return seen >= 6;
    }));
    QCOMPARE(at, (QList<qint64>{1000, 3000, 7000, 12000, 17000, 22000}));
    QCOMPARE(log.events("reconnect_attempt").size(), 6);
    // The screens keep the last state meanwhile.
    QCOMPARE(client.state_version(), 3);
    QCOMPARE(client.team(), QStringLiteral("blue"));
    QVERIFY(!client.is_joined());

    // Leaving on purpose stops it without a failure.
    QSignalSpy failed(&client, &GameClient::reconnect_failed);
    client.disconnect_live();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(failed.size(), 0);
    clock.advance(30000);
    QCOMPARE(client.reconnect_attempts(), 6);
  }

  void give_up_deadlines_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<double>("own_grace_at_loss");
    QTest::addColumn<qint64>("gives_up_after");
    // Attempts fall due 1, 3, 7, 12, 17 s after the loss, then every 5 s: the
    // first one due past the deadline gives up.
    QTest::newRow("no presence known: 90 s + 15") << "match" << 90.0 << qint64(107000);
    QTest::newRow("opponent showed a 60 s grace: 60 + 15") << "opponent_grace" << 60.0 << qint64(77000);
    QTest::newRow("own seat already gone, 40 s left: 40 + 15") << "own_gone" << 40.0 << qint64(57000);
    QTest::newRow("lost in the lobby: 90 + 15") << "lobby" << -1.0 << qint64(107000);
  }
  void give_up_deadlines() {
    QFETCH(QString, setup);
    QFETCH(double, own_grace_at_loss);
    QFETCH(qint64, gives_up_after);
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    H::hold_game(client, "g1");
    H::open_namespace(client);
    if (setup == "lobby") {
      H::answer_last(
          client, QVariantMap{{"status", "lobby"}, {"lobby", QVariantMap{{"game_id", "g1"}, {"status", "waiting"}}}});
    } else {
      H::answer_last(client, QVariantMap{{"team", "blue"}, {"game_state", H::state(1)}});
    }
    if (setup == "opponent_grace") {
      H::server_event(client, "presence",
                      QVariantMap{{"game_id", "g1"},
                                  {"team", "red"},
                                  {"connected", false},
                                  {"grace_until", "2026-05-01T12:01:00Z"},
                                  {"server_time", "2026-05-01T12:00:00Z"}});
    }
    if (setup == "own_gone") {
      // The server noticed first and holds this seat for 50 s; the loss comes 10 s later.
      H::server_event(client, "presence",
                      QVariantMap{{"game_id", "g1"},
                                  {"team", "blue"},
                                  {"connected", false},
                                  {"grace_until", "2026-05-01T12:00:50Z"},
                                  {"server_time", "2026-05-01T12:00:00Z"}});
      clock.advance(10000);
    }
    QSignalSpy failed(&client, &GameClient::reconnect_failed);
    const qint64 lost = Clock::now();
    H::server_close(client);
    QVERIFY(client.reconnecting());
    QCOMPARE(client.own_grace_left(), own_grace_at_loss);
    QVERIFY(run_clock(clock, client, 130000, [&] { return !failed.isEmpty(); }));
    QCOMPARE(Clock::now() - lost, gives_up_after);
    QCOMPARE(failed.first().first().toString(), GameClient::RECONNECT_GAVE_UP);
    QVERIFY(!client.reconnecting());
    QVERIFY(client.game_id().isEmpty() && client.team().isEmpty() && client.snapshot().isEmpty());
  }

  void session_refusals_give_up_at_once_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("gives_up");
    QTest::newRow("session expired") << "Session expired" << true;
    QTest::newRow("not signed in") << "Not signed in" << true;
    QTest::newRow("anything else retries") << "Server busy" << false;
  }
  void session_refusals_give_up_at_once() {
    QFETCH(QString, message);
    QFETCH(bool, gives_up);
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    H::join(client, "g1", "red", H::state(1));
    QSignalSpy failed(&client, &GameClient::reconnect_failed);
    QSignalSpy toasts(&client, &GameClient::action_failed);
    H::server_close(client);
    clock.advance(1000);  // the first attempt starts connecting
    QCOMPARE(client.reconnect_attempts(), 1);
    QVERIFY(client.socket()->is_connecting());
    client.socket()->handle_frame("44" + SocketIOCodec::to_json(QVariantMap{{"message", message}}));
    const QString reason = "Socket refused: " + message;
    QCOMPARE(failed.size(), gives_up ? 1 : 0);
    QCOMPARE(client.reconnecting(), !gives_up);
    if (gives_up) {
      QCOMPARE(failed.first().first().toString(), reason);
      QCOMPARE(toasts.last().first().toString(), reason);
      QVERIFY(client.game_id().isEmpty());
    } else {
      QVERIFY(toasts.isEmpty());
      clock.advance(2000);
      QCOMPARE(client.reconnect_attempts(), 2);
    }
  }

  void an_update_refusal_stops_without_giving_up() {
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    H::join(client, "g1", "red", H::state(1));
    QSignalSpy failed(&client, &GameClient::reconnect_failed);
    QSignalSpy changed(&client, &GameClient::reconnect_changed);
    QSignalSpy upgrade(&client, &GameClient::upgrade_required);
    H::server_close(client);
    clock.advance(1000);
    const QVariantMap refusal{
        {"message", "Update required: v2.0 or newer"},
        {"data", QVariantMap{{"upgrade_required", true}, {"download_url", "https://example.org/get"}}}};
    client.socket()->handle_frame("44" + SocketIOCodec::to_json(refusal));
    QVERIFY(!client.reconnecting());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(upgrade.size(), 1);
    QCOMPARE(upgrade.first().at(0).toString(), QStringLiteral("Update required: v2.0 or newer"));
    QCOMPARE(upgrade.first().at(1).toString(), QStringLiteral("https://example.org/get"));
    clock.advance(60000);
    QCOMPARE(client.reconnect_attempts(), 1);
  }

  // The attempt got through and sent its join; what the server does with it
  // decides: an answer with a team ends the reconnect, a refusal gives up at
  // once, and no answer at all gives up when the seat's time (90 s of grace
  // and 15 s of margin from the loss) is over, not a moment before.
  void a_rejoin_that_got_through_data() {
    QTest::addColumn<QVariant>("answer");  // invalid: never answered
    QTest::addColumn<QString>("failure");  // "" for none
    QTest::newRow("seated again") << QVariant(QVariantMap{{"team", "red"}, {"game_state", H::state(2)}}) << "";
    QTest::newRow("refused") << QVariant(QVariantMap{{"error", "The game is over."}}) << "The game is over.";
    QTest::newRow("never answered") << QVariant() << GameClient::RECONNECT_GAVE_UP;
  }
  void a_rejoin_that_got_through() {
    QFETCH(QVariant, answer);
    QFETCH(QString, failure);
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    const qint64 lost = Clock::now();
    QVERIFY(H::lose_and_attempt(clock, client, "red", false));
    QSignalSpy failed(&client, &GameClient::reconnect_failed);
    const qint64 joins = client.socket()->next_ack_id();
    H::open_namespace(client);  // the attempt got through and sent its join
    QCOMPARE(client.socket()->next_ack_id(), joins + 1);
    if (answer.isValid()) {
      H::answer_last(client, answer);
    } else {
      clock.clock().set_now(lost + 105000);
      QVERIFY(client.reconnecting() && client.socket()->is_open());
      QCOMPARE(failed.size(), 0);
    }
    clock.advance(1);
    QCOMPARE(failed.size(), failure.isEmpty() ? 0 : 1);
    if (!failure.isEmpty()) {
      QCOMPARE(failed.first().first().toString(), failure);
      QVERIFY(client.game_id().isEmpty() && !client.socket()->is_open());
    }
    QVERIFY(!client.reconnecting());
    QCOMPARE(client.reconnect_attempts(), 1);
    // Once settled, the bound of the join's wait never fires later.
    clock.advance(200000);
    QCOMPARE(failed.size(), failure.isEmpty() ? 0 : 1);
  }

  void a_reconnect_that_gets_back_in() {
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    H::hold_game(client, "g1");
    H::open_namespace(client);
    H::answer_last(client,
                   QVariantMap{{"status", "lobby"}, {"lobby", QVariantMap{{"game_id", "g1"}, {"status", "waiting"}}}});
    QSignalSpy changed(&client, &GameClient::reconnect_changed);
    QSignalSpy started(&client, &GameClient::match_started);
    QSignalSpy joined(&client, &GameClient::joined);
    H::server_close(client);
    clock.advance(1000);
    H::open_namespace(client);
    // The match began while this client was away from its lobby.
    H::answer_last(client, QVariantMap{{"team", "blue"}, {"game_state", H::state(2)}});
    QVERIFY(!client.reconnecting());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(started.size(), 1);
    QCOMPARE(joined.size(), 1);
    QVERIFY(client.is_joined());
  }

  void coming_back_from_the_background_tries_at_once() {
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    QVERIFY(!client.on_app_resumed());  // nothing held
    H::join(client, "g1", "blue", H::state(1));
    H::server_close(client);
    clock.advance(1000);
    QVERIFY(settle(client));
    QCOMPARE(client.reconnect_attempts(), 1);  // the next one is due 2 s from here
    clock.advance(500);
    QVERIFY(client.on_app_resumed());
    QCOMPARE(client.reconnect_attempts(), 2);
    QVERIFY(!client.on_app_resumed());  // an attempt is under way
    QVERIFY(settle(client));
    // The timer that was pending when the program came back does nothing: the
    // next attempt follows the failed one by its own wait (4 s).
    clock.advance(1500);
    QCOMPARE(client.reconnect_attempts(), 2);
    clock.advance(2500);
    QCOMPARE(client.reconnect_attempts(), 3);
  }

  void coming_back_while_the_rejoin_is_answered_keeps_that_attempt() {
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    H::join(client, "g1", "blue", H::state(1));
    H::server_close(client);
    clock.advance(1000);
    H::open_namespace(client);  // the attempt got through and sent its join
    QVERIFY(!client.on_app_resumed());
    QCOMPARE(client.reconnect_attempts(), 1);
    QVERIFY(client.socket()->is_open());
    H::answer_last(client, QVariantMap{{"team", "blue"}, {"game_state", H::state(2)}});
    QVERIFY(!client.reconnecting());
    QVERIFY(client.is_joined());
    QCOMPARE(client.state_version(), 2);
  }

  // The developer drop with no connection under way is reported like any
  // loss before the namespace opened; while a reconnect waits for its next
  // attempt it neither counts as an attempt nor moves that attempt.
  void a_developer_drop_with_nothing_connected() {
    ManualClockScope clock;
    GameClient offline;
    QSignalSpy toasts(&offline, &GameClient::action_failed);
    offline.drop_transport();
    QCOMPARE(toasts.size(), 1);
    // As a real loss of the network would read to the player.
    QCOMPARE(toasts.first().first().toString(), GameClient::SERVER_UNREACHED);

    GameClient client;
    client.host = NOBODY;
    QVERIFY(H::lose_and_attempt(clock, client, "blue", true));  // the next attempt is due 2 s from here
    clock.advance(1500);
    QSignalSpy failed(&client, &GameClient::reconnect_failed);
    client.drop_transport();
    QVERIFY(client.reconnecting());
    clock.advance(499);
    QCOMPARE(client.reconnect_attempts(), 1);
    clock.advance(1);
    QCOMPARE(client.reconnect_attempts(), 2);
    QCOMPARE(failed.size(), 0);
    QVERIFY(settle(client));
  }

  void a_paused_reconnect_holds_its_attempts() {
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    H::join(client, "g1", "blue", H::state(1));
    client.set_reconnect_paused(true);
    H::server_close(client);
    clock.advance(200000);  // far past the give-up deadline
    QVERIFY(client.reconnecting());
    QCOMPARE(client.reconnect_attempts(), 0);
    QSignalSpy failed(&client, &GameClient::reconnect_failed);
    client.set_reconnect_paused(false);
    clock.advance(250);
    QCOMPARE(failed.size(), 1);
  }

  void closing_it_yourself_is_not_a_loss() {
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    H::join(client, "g1", "blue", H::state(1));
    QSignalSpy changed(&client, &GameClient::reconnect_changed);
    client.socket()->connect_to(NOBODY, {});  // a new connection closes the old one silently
    QVERIFY(!client.reconnecting());
    QCOMPARE(changed.size(), 0);
  }
};

QTEST_GUILESS_MAIN(TestLiveReconnect)
#include "test_live_reconnect.moc"
