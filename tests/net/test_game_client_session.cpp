// The session and its token file through a guest, an account, sign-out and
// deletion; the command-line token; the 401 rules; the file's permissions.
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "core/ConfigFile.h"
#include "core/Rec.h"
#include "core/log/ConsoleOutput.h"
#include "core/log/JsonWriter.h"
#include "net/GameClient.h"
#include "net/SocketIOCodec.h"
#include "support/GameClientTestAccess.h"
#include "support/LiveHarness.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

// Takes GameClient through the ways a session starts, changes and ends, comparing what the client
// holds in memory with what its config file holds on disk. The later tests make a server text
// quote a token, send it through HTTP, live events or direct test hooks, and then search signals,
// kept records and log lines for it. init() gives every data row a clean home directory and
// server. Account addresses come from a counter that runs on through the whole program.
class TestGameClientSession : public QObject {
  Q_OBJECT
  StandInServer _server;
  // Not reset by init(), so an address is never used twice within one run.
  int _accounts = 0;

  // Sets the host only. How the session begins, from nothing, a stored token or a command-line
  // token, is what each test decides for itself.
  void make(GameClient& client) { client.host = _server.host(); }

  // Reads the file afresh from disk, independent of what the client remembers. A file that cannot
  // be loaded gives an empty map, the same as an empty section, so a test that cares about the
  // file's existence has to check that separately.
  static QVariantMap file_of(const GameClient& client) {
    ConfigFile file;
    if (file.load(client.config_path()) != ConfigFile::OK) return {};
    QVariantMap out;
    for (const QString& key : file.section_keys(GameClient::CONFIG_SECTION))
      out.insert(key, file.value(GameClient::CONFIG_SECTION, key));
    return out;
  }
  QString new_email() { return QStringLiteral("player%1@example.org").arg(++_accounts); }

  // Every text of a value, record keys too, as one string.
  static QString texts(const QVariant& value) { return SocketIOCodec::to_json(value); }

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  // An empty profile adds no suffix and no dash. In the last row the slash and the colon each
  // become an underscore, so "a/b:c" gives a_b_c and cannot point into another directory.
  void file_name_follows_the_profile_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("name");
    QTest::newRow("no profile") << ""
                                << "duneholme.cfg";
    QTest::newRow("named") << "second"
                           << "duneholme-second.cfg";
    QTest::newRow("unsafe characters") << "a/b:c"
                                       << "duneholme-a_b_c.cfg";
  }
  void file_name_follows_the_profile() {
    QFETCH(QString, profile);
    QFETCH(QString, name);
    GameClient client;
    client.profile = profile;
    QCOMPARE(QFileInfo(client.config_path()).fileName(), name);
  }

  // One session from birth to deletion, where each step builds on the one before. The log capture
  // comes first so that the final search covers every step.
  void guest_account_sign_out_and_delete() {
    LogCapture log;
    GameClient client;
    make(client);
    const QVariantMap guest = QCoro::waitFor(client.start_guest());
    QVERIFY(guest.value("is_guest").toBool());
    QCOMPARE(client.player_id(), guest.value("id").toString());
    // The client still holds the record it answered with.
    QCOMPARE(client.player(), guest);
    // Kept aside because creating the account replaces it, and the old value is needed for the
    // comparison and for the log search at the end.
    const QString guest_token = client.token();
    QCOMPARE(file_of(client), (QVariantMap{{"token", guest_token}}));
    // Only the owner may read the token.
    QCOMPARE(QFileInfo(client.config_path()).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The mask 0x7077 keeps Qt's owner, group and other bits and drops the 0x0700 bits, which
    // describe the current user and may be set besides the owner's. The directory also needs the
    // owner's execute bit, or it could not be entered.
    QCOMPARE(QFile::permissions(QFileInfo(client.config_path()).absolutePath()) & 0x7077,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString email = new_email();
    // The address goes in with spaces around it, and the file must hold it without them.
    const QVariantMap account = QCoro::waitFor(client.create_account("  " + email + " ", "long password"));
    QVERIFY(!account.value("is_guest").toBool());
    QCOMPARE(account.value("id").toString(), guest.value("id").toString());  // the guest became the account
    QCOMPARE(client.player(), account);
    // The player id stays the same but the token does not, so the file must be rewritten with the
    // new one.
    QVERIFY(client.token() != guest_token);
    QCOMPARE(file_of(client), (QVariantMap{{"token", client.token()}, {"email", email}}));

    QVERIFY(QCoro::waitFor(client.sign_out()));
    QVERIFY(client.token().isEmpty() && client.player().isEmpty() && client.player_id().isEmpty());
    // Signing out forgets the token but keeps the address, so that load_email() can offer it at
    // the next sign-in.
    QCOMPARE(file_of(client), (QVariantMap{{"email", email}}));
    QCOMPARE(client.load_email(), email);

    const QVariantMap again = QCoro::waitFor(client.sign_in(email, "long password"));
    QVERIFY(!again.isEmpty());
    QCOMPARE(client.player(), again);
    // Must be copied now, since deleting the account comes before the log is searched for it.
    const QString signed_in = client.token();
    QCOMPARE(file_of(client), (QVariantMap{{"email", email}, {"token", signed_in}}));

    QVERIFY(QCoro::waitFor(client.delete_account()));
    // Unlike signing out, deletion removes the address as well.
    QCOMPARE(file_of(client), QVariantMap{});
    QCOMPARE(log.events("account_deleted").size(), 1);
    for (const QString& secret : {guest_token, signed_in, QStringLiteral("long password")})
      QVERIFY2(!log.all_text().contains(secret), "a secret reached the log");
  }

  // A rejection tied to a field goes out through field_rejected alone, so action_failed must stay
  // silent. For an address without an account the field named is the password, and neither address
  // nor token is written to the file.
  void rejected_sign_in_names_the_field() {
    GameClient client;
    make(client);
    QSignalSpy fields(&client, &GameClient::field_rejected);
    QSignalSpy failures(&client, &GameClient::action_failed);
    QCOMPARE(QCoro::waitFor(client.sign_in("nobody@example.org", "whatever1")), QVariantMap{});
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().at(0).toString(), QStringLiteral("password"));
    QCOMPARE(failures.size(), 0);
    QCOMPARE(file_of(client), QVariantMap{});
  }

  // Works on the file alone and needs no server. Saving an empty token takes the key out and does
  // not store a blank value, and the address beside it has to survive that.
  void saving_an_empty_token_keeps_the_email() {
    GameClient client;
    client.save_email(QStringLiteral(" me@example.org "));
    client.save_token(QStringLiteral("abc"));
    client.save_token({});
    QCOMPARE(file_of(client), (QVariantMap{{"email", "me@example.org"}}));
    QCOMPARE(client.load_token(), QString());
  }

  void command_line_token_never_touches_the_file() {
    const QString email = new_email();
    {
      // A separate client makes the account that the later sign-in uses. The scope ends its life
      // before the client under test is created.
      GameClient maker;
      make(maker);
      QVERIFY(!QCoro::waitFor(maker.create_account(email, "long password")).isEmpty());
      QVERIFY(QCoro::waitFor(maker.sign_out()));
    }
    // Removes the file the first client wrote; otherwise the last check would find that one. The
    // server is not reset, so the account still exists.
    test_support::reset_home();
    GameClient client;
    make(client);
    // A blank token counts as none given and must not switch the client into command-line mode.
    client.use_token(QStringLiteral("  "));
    QVERIFY(!client.token_from_flag());
    client.use_token(_server.new_guest().value("token").toString());
    QVERIFY(client.token_from_flag());
    QVERIFY(QCoro::waitFor(client.ensure_session()));
    // Signing in and starting a guest both bring a new token, and neither may be saved: once a
    // token came from the command line, the file stays untouched for the rest of the run.
    QVERIFY(!QCoro::waitFor(client.sign_in(email, "long password")).isEmpty());
    QVERIFY(!QCoro::waitFor(client.start_guest()).isEmpty());
    QVERIFY(!QFile::exists(client.config_path()));
  }

  // A token the user gave explicitly is not replaced behind their back: the session fails, one
  // message appears and the token stays as given. A stored token that is refused takes the
  // opposite path in the next test.
  void refused_command_line_token_stops_the_flow() {
    GameClient client;
    make(client);
    client.use_token(QStringLiteral("not-a-session"));
    QSignalSpy failures(&client, &GameClient::action_failed);
    QVERIFY(!QCoro::waitFor(client.ensure_session()));
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().first().toString(), QStringLiteral("Not signed in (401)"));
    QCOMPARE(client.token(), QStringLiteral("not-a-session"));
    QVERIFY(_server.seen(QStringLiteral("/api/players")).isEmpty());  // no guest was made
  }

  // The stored token is unknown to the server, so ensure_session() drops it and registers a guest
  // without any failure signal. Memory and file must end up with the same new token.
  void stale_stored_token_gives_a_new_guest_silently() {
    GameClient client;
    make(client);
    client.save_token(QStringLiteral("expired"));
    QSignalSpy failures(&client, &GameClient::action_failed);
    QVERIFY(QCoro::waitFor(client.ensure_session()));
    QCOMPARE(failures.size(), 0);
    QVERIFY(client.token() != QStringLiteral("expired") && !client.token().isEmpty());
    QCOMPARE(client.load_token(), client.token());
    QVERIFY(client.player().value("is_guest").toBool());
  }

  // Only a 401 says that the token itself is no good. A 500 says nothing about it, so discarding
  // it then would cost the player the session over a passing server fault.
  void stored_token_at_start_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("kept");
    QTest::newRow("server error keeps it") << 500 << true;
    QTest::newRow("401 forgets it") << 401 << false;
  }
  void stored_token_at_start() {
    QFETCH(int, status);
    QFETCH(bool, kept);
    GameClient client;
    make(client);
    client.save_token(QStringLiteral("stored"));
    QSignalSpy failures(&client, &GameClient::action_failed);
    _server.force(QStringLiteral("/api/players/me"), status, QVariantMap{{"detail", "no"}});
    // The answer is an empty map in both rows, so a caller cannot tell from it whether the token
    // was kept.
    QCOMPARE(QCoro::waitFor(client.load_session()), QVariantMap{});
    QCOMPARE(failures.size(), 0);
    QCOMPARE(client.load_token(), kept ? QStringLiteral("stored") : QString());
    QCOMPARE(client.token(), kept ? QStringLiteral("stored") : QString());
  }

  // Every token the run held stays hidden once it is replaced or forgotten,
  // whichever way it went and wherever the server quotes it afterwards.
  void retired_tokens_stay_hidden_data() {
    // Crosses five ways to lose a token with five places where the server may quote it, which
    // gives 25 rows.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("quote");
    for (const char* route : {"401 at start", "401 then a new guest", "sign-in", "account creation", "sign-out"}) {
      for (const char* quote :
           {"HTTP error", "HTTP field rejection", "action acknowledgement", "join acknowledgement", "live refusal"})
        QTest::addRow("%s, %s", route, quote) << QString(route) << QString(quote);
    }
  }
  void retired_tokens_stay_hidden() {
    QFETCH(QString, route);
    QFETCH(QString, quote);
    const QString email = new_email();
    // This route needs an account that already exists. Another client makes it, and the home
    // directory is reset so the client under test does not find the address left there.
    if (route == "sign-in") {
      GameClient maker;
      make(maker);
      QVERIFY(!QCoro::waitFor(maker.create_account(email, "long password")).isEmpty());
      QVERIFY(QCoro::waitFor(maker.sign_out()));
      test_support::reset_home();
    }
    LogCapture log;
    GameClient client;
    make(client);
    const QString me = QStringLiteral("/api/players/me");
    QString retired;
    // Both 401 routes start from a token in the file that the server is forced to refuse. The
    // other routes obtain a live guest token first and then replace or drop it.
    if (route.startsWith("401")) {
      retired = _server.new_guest().value("token").toString();
      client.save_token(retired);
      _server.force(me, 401, QVariantMap{{"detail", "Not signed in"}});
      if (route == "401 at start")
        QCOMPARE(QCoro::waitFor(client.load_session()), QVariantMap{});
      else
        QVERIFY(QCoro::waitFor(client.ensure_session()));
    } else {
      QVERIFY(!QCoro::waitFor(client.start_guest()).isEmpty());
      retired = client.token();
      if (route == "sign-in") QVERIFY(!QCoro::waitFor(client.sign_in(email, "long password")).isEmpty());
      if (route == "account creation")
        QVERIFY(!QCoro::waitFor(client.create_account(email, "long password")).isEmpty());
      if (route == "sign-out") QVERIFY(QCoro::waitFor(client.sign_out()));
    }
    // Checks the premises before the real test: the token reaches the client's minimum length for
    // hiding, and it is truly no longer the one in use.
    QVERIFY(retired.size() >= GameClient::SCRUB_MIN_TOKEN_LENGTH);
    QVERIFY(client.token() != retired);

    // The spies start only now, so signals from the setup above cannot mix with those that carry
    // the quoted text.
    QSignalSpy failures(&client, &GameClient::action_failed);
    QSignalSpy fields(&client, &GameClient::field_rejected);
    QSignalSpy statuses(&client, &GameClient::status_changed);
    const QString quoted = QStringLiteral("Session %1 was replaced").arg(retired);
    if (quote == "HTTP error") {
      _server.force(me, 404, QVariantMap{{"detail", quoted}});
      QCoro::waitFor(client.fetch_me());
    } else if (quote == "HTTP field rejection") {
      // The field entry in the answer is what turns this error into a field rejection, which
      // travels by a different signal than the plain HTTP error.
      _server.force(me, 422, QVariantMap{{"detail", quoted}, {"field", "username"}});
      QCoro::waitFor(client.update_me({{"username", "Someone"}}));
    } else if (quote == "action acknowledgement") {
      // Handed straight to the client's handler, with no live connection. Here the error is plain
      // text, while the join acknowledgement wraps it in a record with a message.
      GameClientTestAccess::action_ack(client, QStringLiteral("move"), QVariantMap{{"error", quoted}});
    } else if (quote == "join acknowledgement") {
      GameClientTestAccess::join_ack(client, QVariantMap{{"error", QVariantMap{{"message", quoted}}}});
    } else {
      LiveHarness::refuse_namespace(client, QVariantMap{{"message", quoted}});
    }
    // Gathers the error and all signal arguments into one text, with a bar before each argument so
    // that two neighbours cannot run together. The text must contain the quote with the hidden
    // token, because a search for the token alone would also pass if nothing had arrived.
    QString seen = client.last_error();
    for (const auto* spy : {&failures, &fields, &statuses})
      for (const QList<QVariant>& args : *spy)
        for (const QVariant& arg : args) seen += QLatin1Char('|') + arg.toString();
    QVERIFY2(seen.contains(QStringLiteral("Session %1 was replaced").arg(Log::REDACTED)), qPrintable(seen));
    QVERIFY2(!seen.contains(retired), qPrintable(seen));
    QVERIFY2(!log.all_text().contains(retired), "an earlier token reached the log");
  }

  // A server that quotes a token this run holds, or held before, in any text
  // it sends, live or over HTTP, gets it into no log line (as the file and the
  // console write it), no signal and no record the client keeps for the
  // screens: each such text arrives with the token hidden.
  void server_texts_never_carry_a_token_data() {
    // Two tokens crossed with nine routes give 18 rows. Each route ends in a different record,
    // signal or log line, so hiding the token in one of them proves nothing for the others.
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("route");
    for (const char* which : {"held", "earlier"}) {
      for (const char* route : {"presence grace", "lobby name", "lobby seat name", "rematch record", "match started",
                                "game state", "state in any event", "action acknowledgement", "HTTP lobby answer"})
        QTest::addRow("%s token, %s", which, route) << QString(which) << QString(route);
    }
  }
  void server_texts_never_carry_a_token() {
    QFETCH(QString, which);
    QFETCH(QString, route);
    // Sets the bot's step to 3600000 ms, which is one hour against waits of 10 seconds below, so
    // that its moves do not disturb the texts the test sends.
    _server.control("bot_step", {{"ms", 3600000}});
    GameClient client;
    make(client);
    const QString earlier = _server.new_guest().value("token").toString();
    // The first token is put to use and then replaced by the second, which makes it an earlier
    // token the client has really held, not merely one the server knows.
    client.use_token(earlier);
    client.use_token(_server.new_guest().value("token").toString());
    const QString secret = which == "held" ? client.token() : earlier;
    QVERIFY(secret.size() >= GameClient::SCRUB_MIN_TOKEN_LENGTH && client.token() != earlier);
    const QString id = QCoro::waitFor(client.start_bot_game("easy"));
    QVERIFY(!id.isEmpty());
    QCoro::waitFor(client.resume(id));
    // Events sent to the game reach the client only once it has joined, so emitting them sooner
    // could lose them.
    QVERIFY(QTest::qWaitFor([&] { return client.is_joined(); }, 10000));

    LogCapture log;
    // Held by pointer because a QSignalSpy cannot be copied into a list; the test has to delete
    // them itself.
    QList<QSignalSpy*> spies;
    for (const char* sig : {SIGNAL(status_changed(QString)), SIGNAL(action_failed(QString)),
                            SIGNAL(match_started(QString)), SIGNAL(lobby_cancelled(QVariantMap)),
                            SIGNAL(reconnect_failed(QString)), SIGNAL(field_rejected(QString, QString)),
                            SIGNAL(upgrade_required(QString, QString)), SIGNAL(actions_unconfirmed(QStringList))})
      spies << new QSignalSpy(&client, sig);
    const QString quote = QStringLiteral("seen %1 here").arg(secret);
    const auto emit_event = [&](const QString& event, const QVariantMap& data) {
      _server.control("emit", {{"event", event}, {"data", data}, {"game_id", id}});
    };
    // Each route sets its own sign that the text has arrived, since live events come in at some
    // later turn of the event loop.
    std::function<bool()> arrived;
    if (route == "presence grace") {
      // The quote sits in a field meant for a time, which shows that texts are cleaned whatever
      // their field is for.
      emit_event("presence", {{"game_id", id},
                              {"team", "red"},
                              {"connected", false},
                              {"grace_until", quote},
                              {"server_time", "2030-01-01T00:00:00.000Z"}});
      // The default is true, so a presence record that has not arrived yet counts as connected and
      // the wait goes on.
      arrived = [&] { return !Rec::truth(Rec::map(client.presence(), "red"), "connected", true); };
    } else if (route == "lobby name" || route == "lobby seat name") {
      QVariantMap lobby{{"game_id", id}, {"code", "ABCD2345"}, {"status", "active"}, {"state_version", 99}};
      if (route == "lobby name")
        lobby["code"] = quote;
      else
        lobby["host"] = QVariantMap{{"player_id", client.player_id()}, {"username", quote}};
      emit_event("lobby_state", lobby);
      arrived = [&] { return !client.lobby().isEmpty(); };
    } else if (route == "rematch record") {
      emit_event("rematch_state",
                 {{"game_id", id}, {"requested", QVariantList{quote}}, {"left", QVariantList{}}, {"state_version", 9}});
      arrived = [&] { return !client.rematch().isEmpty(); };
    } else if (route == "match started") {
      emit_event("match_started", {{"game_id", quote}});
      // The quoted text itself becomes the game id, so the sign of arrival is that the id has
      // changed from the one joined.
      arrived = [&] { return client.game_id() != id; };
    } else if (route == "game state" || route == "state in any event") {
      // Version 999 doubles as the marker the wait looks for. The quote appears at the top level
      // and again inside a card in a list, so the hiding has to reach nested values.
      const QVariantMap state{{"state_version", 999},
                              {"phase", quote},
                              {"cards", QVariantList{QVariantMap{{"id", quote}, {"team", "blue"}, {"lane", 3}}}}};
      // The same state goes either as a state push or deep inside an event with a made-up name,
      // because the client takes a game state from any event that carries one.
      if (route == "game state")
        _server.control("push_state", {{"game_id", id}, {"state", state}});
      else
        emit_event("whatever_happened", {{"action_data", QVariantMap{{"game_state", state}}}});
      arrived = [&] { return client.state_version() == 999; };
    } else if (route == "action acknowledgement") {
      // The rejection is prepared first and takes effect when the client sends its action on the
      // next line.
      _server.control("reject_action", {{"text", quote}, {"game_id", id}});
      client.send_action("end_turn");
      arrived = [&] { return !client.last_error().isEmpty(); };
    } else {
      // The forced lobby quotes the token in its code and in the host's name but has a clean id,
      // which the wait can compare exactly.
      _server.force("/api/games", 200,
                    QVariantMap{{"game_id", "g_quoted"},
                                {"code", quote},
                                {"status", "waiting"},
                                {"host", QVariantMap{{"player_id", client.player_id()}, {"username", quote}}}});
      QCoro::waitFor(client.create_lobby());
      arrived = [&] { return client.game_id() == "g_quoted"; };
    }
    QVERIFY(QTest::qWaitFor(arrived, 10000));

    // Collects what the screens can read: the error, the id and each kept record written out as
    // JSON, so record keys are searched as well as values.
    QString seen = client.last_error() + client.game_id() + texts(client.snapshot()) + texts(client.lobby()) +
                   texts(client.rematch()) + texts(client.opponent()) + texts(client.presence());
    for (const QSignalSpy* spy : std::as_const(spies))
      for (const QList<QVariant>& args : *spy) seen += texts(args);
    // Each log record is searched as it would be written, once as a JSON line and once in the
    // console's format, since either could bring in a text the other leaves out.
    for (const LogRecord& record : std::as_const(log.records)) {
      QByteArray line;
      JsonWriter::append_record(line, record);
      seen += QString::fromUtf8(line) + ConsoleOutput::format(record);
    }
    // Freed before the last two checks because a failing QVERIFY2 returns from the function at
    // once.
    qDeleteAll(spies);
    // The quote itself came through, with the token hidden in it.
    QVERIFY2(seen.contains(QStringLiteral("seen %1 here").arg(Log::REDACTED)), "the quote never came through");
    QVERIFY2(!seen.contains(secret), "a token reached a log line, a signal or a kept record");
  }

  // With no token in memory or in the file there is nobody to ask about, so the call ends with an
  // empty map. The full request record is checked, which also rules out a guest being registered
  // on the side.
  void load_session_without_a_token_sends_nothing() {
    GameClient client;
    make(client);
    QCOMPARE(QCoro::waitFor(client.load_session()), QVariantMap{});
    QVERIFY(_server.control(QStringLiteral("seen")).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestGameClientSession)
#include "test_game_client_session.moc"
