// The request routine as the stand-in server sees it, the answer decoding and
// the failure mapping, the health record and version comparison.
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "core/Clock.h"
#include "core/LaunchArgs.h"
#include "core/ProjectSettings.h"
#include "net/GameClient.h"
#include "net/SocketIOClient.h"
#include "support/GameClientTestAccess.h"
#include "support/LogCapture.h"
#include "support/ScriptedHttpPeer.h"
#include "support/StandInServer.h"

class TestGameClientHttp : public QObject {
  Q_OBJECT
  StandInServer _server;
  // Issued once by the running server in initTestCase and handed to clients by make(). Several
  // tests also search logs and texts for it, so it must not be empty: any text contains an empty
  // string.
  QString _token;

  // One more call, answered at once by the stand-in server.
  QCoro::Task<bool> make_health_call() {
    // A client of its own, so that this call leaves the error code, the signals and the pending
    // request of the client under test alone.
    GameClient other;
    other.host = _server.host();
    const QVariantMap health = co_await other.check_health();
    co_return health.value("online").toBool();
  }

  void make(GameClient& client) {
    // The address ends in a slash on purpose. The tests look up and force paths such as
    // /api/players/me, so the client must not join the two into a double slash.
    client.host = _server.host() + QStringLiteral("/");
    client.use_token(_token);
  }

private slots:
  void initTestCase() {
    // The server has to run before it can issue the guest token. If either check fails here,
    // QtTest skips the tests of this class.
    QVERIFY(_server.start());
    _token = _server.new_guest().value(QStringLiteral("token")).toString();
    QVERIFY(!_token.isEmpty());
  }
  // QtTest calls this before each test function and each data row, so one row's forced answer
  // cannot decide the next.
  void init() { _server.reset(); }

  void version_below_data() {
    QTest::addColumn<QString>("have");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("below");
    // A missing part counts as zero, so 1.2 equals 1.2.0 and is not below it.
    QTest::newRow("1.2 vs 1.2.0") << "1.2"
                                  << "1.2.0" << false;
    // Parts are compared as numbers: 9 is less than 10, though as text "9" sorts after "1".
    QTest::newRow("1.9 vs 1.10") << "1.9"
                                 << "1.10" << true;
    // The first differing part decides: 2 is less than 3, and the extra .3 no longer matters.
    QTest::newRow("1.2.3 vs 1.3") << "1.2.3"
                                  << "1.3" << true;
    // A client version that cannot be read counts as below a readable minimum.
    QTest::newRow("dev vs 1.0") << "dev"
                                << "1.0" << true;
    QTest::newRow("empty minimum") << "1.0"
                                   << "" << false;
    // The other way round from an unreadable client version: a minimum that cannot be read shuts
    // nobody out.
    QTest::newRow("unreadable minimum") << "1.0"
                                        << "1.x" << false;
    QTest::newRow("signed minimum") << "1.0"
                                    << "+1.0" << false;
    QTest::newRow("leading zero") << "1.01"
                                  << "1.1" << false;
    QTest::newRow("newer") << "2.0"
                           << "1.99.99" << false;
    // With the blank dropped this would be 1.1 and the answer true; false shows that the minimum
    // is taken as unreadable.
    QTest::newRow("blank inside a minimum") << "1.0"
                                            << "1. 1" << false;
    // With the blank dropped the two would be equal and the answer false; true shows that the
    // client version is taken as unreadable.
    QTest::newRow("blank inside the client version") << "1 .0"
                                                     << "1.0" << true;
    // Only blanks around the whole text are ignored.
    QTest::newRow("blanks around the whole text") << " 1.2 "
                                                  << "1.2" << false;
  }
  void version_below() {
    QFETCH(QString, have);
    QFETCH(QString, minimum);
    QFETCH(bool, below);
    QCOMPARE(GameClient::version_below(have, minimum), below);
  }

  void address_comes_from_the_project_setting() {
    GameClient client;
    // Trimmed here as well, so a setting made of blanks alone counts as empty and expects the
    // fallback address.
    const QString setting = ProjectSettings::get(GameClient::SERVER_URL_SETTING).toString().trimmed();
    // A build without an address falls back to the local machine; the source
    // still reads "setting", since no flag or page named the server.
    QCOMPARE(client.host, setting.isEmpty() ? GameClient::FALLBACK_HOST : setting);
    QCOMPARE(GameClient::default_host_source(), QStringLiteral("setting"));
    QCOMPARE(client.app_version, ProjectSettings::app_version());
  }

  void failure_records_carry_the_client_context() {
    GameClient client;
    make(client);
    GameClientTestAccess::set_game_id(client, QStringLiteral("g_ctx"));
    client.profile = QStringLiteral("second");
    QCoro::waitFor(client.fetch_me());  // gives player_id
    // The capture starts after the successful call, so the one rest_failed record expected below
    // can only come from the forced 404.
    LogCapture log;
    _server.force(QStringLiteral("/api/players/me"), 404, QVariantMap{{"detail", "Gone"}});
    QCoro::waitFor(client.fetch_me());
    const auto rest = log.events(QStringLiteral("rest_failed"));
    QCOMPARE(rest.size(), 1);
    QCOMPARE(rest.first().value("game_id").toString(), QStringLiteral("g_ctx"));
    QCOMPARE(rest.first().value("player_id").toString(), client.player_id());
    QCOMPARE(rest.first().value("client_profile").toString(), QStringLiteral("second"));
    // No team was set on this client, and the record then leaves the key out instead of carrying
    // an empty one.
    QVERIFY(!rest.first().contains(QStringLiteral("team")));
  }

  void headers_and_bearer_as_the_server_saw_them_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("bearer");
    QTest::addColumn<QString>("body");
    QTest::newRow("GET with token") << "fetch_me"
                                    << "/api/players/me"
                                    << "GET" << true << "";
    // The client holds a token in this row too, so a missing bearer means that the request left it
    // out and not that there was none.
    QTest::newRow("health has no bearer") << "health"
                                          << "/health"
                                          << "GET" << false << "";
    // A POST with nothing to say still sends an empty JSON object, unlike GET and DELETE, which
    // send no body at all.
    QTest::newRow("empty POST body") << "rematch"
                                     << "/api/games/g1/rematch"
                                     << "POST" << true << "{}";
    QTest::newRow("PATCH body") << "update_me"
                                << "/api/players/me"
                                << "PATCH" << true << R"({"avatar":"mage"})";
    QTest::newRow("DELETE has no body") << "sign_out"
                                        << "/api/sessions/current"
                                        << "DELETE" << true << "";
    // Signing in asks for a new session, so the token still held from make() must not go along.
    QTest::newRow("sign-in has no bearer") << "sign_in"
                                           << "/api/sessions"
                                           << "POST" << false << R"({"email":"a@b.c","password":"pw"})";
  }
  void headers_and_bearer_as_the_server_saw_them() {
    QFETCH(QString, op);
    QFETCH(QString, path);
    QFETCH(QString, method);
    QFETCH(bool, bearer);
    QFETCH(QString, body);
    GameClient client;
    make(client);
    // Answer every one of them with a record so nothing else is sent.
    _server.force(path, 200, QVariantMap{{"game_id", "g1"}});
    // The op column picks the one call of the row. An op that matched nothing would send no
    // request, and the method check below would then fail.
    if (op == "fetch_me") QCoro::waitFor(client.fetch_me());
    if (op == "health") QCoro::waitFor(client.check_health());
    if (op == "rematch") {
      // The game id becomes part of the request path, so it has to be set before the call to reach
      // /api/games/g1/rematch.
      GameClientTestAccess::set_game_id(client, QStringLiteral("g1"));
      QCoro::waitFor(client.request_rematch());
    }
    if (op == "update_me") QCoro::waitFor(client.update_me({{"avatar", "mage"}}));
    if (op == "sign_out") QCoro::waitFor(client.sign_out());
    if (op == "sign_in") QCoro::waitFor(client.sign_in("a@b.c", "pw"));

    const QVariantMap seen = _server.seen(path);
    const QVariantMap headers = seen.value("headers").toMap();
    QCOMPARE(seen.value("method").toString(), method);
    // The content type is expected on requests without a body too, since this check runs for every
    // row.
    QCOMPARE(headers.value("content-type").toString(), QStringLiteral("application/json"));
    QCOMPARE(headers.value("x-duneholme-client").toString(), client.app_version);
    QCOMPARE(headers.value("x-duneholme-platform").toString(), LaunchArgs::platform_name());
    QCOMPARE(seen.value("has_authorization").toBool(), bearer);
    if (bearer) QCOMPARE(seen.value("bearer").toString(), _token);
    // An empty body must be exactly empty. Others are compared as parsed JSON, so key order and
    // spacing do not matter.
    if (body.isEmpty())
      QCOMPARE(seen.value("body").toString(), QString());
    else
      QCOMPARE(QJsonDocument::fromJson(seen.value("body").toString().toUtf8()), QJsonDocument::fromJson(body.toUtf8()));
  }

  void failure_mapping_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QVariant>("body");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("failed");  // action_failed text, "" for none
    QTest::addColumn<QString>("field");   // field_rejected field, "" for none
    QTest::addColumn<int>("code");        // last_error_code afterwards
    QTest::addColumn<QString>("logged");  // error text of the rest_failed record, "" for none
    // A rejection that names a field goes to field_rejected and not to action_failed, yet it is
    // still logged, with the status added to the text.
    QTest::newRow("field rejected") << 422 << QVariant(QVariantMap{{"field", "name"}, {"detail", "Taken"}}) << ""
                                    << ""
                                    << "name" << 422 << "Taken (422)";
    QTest::newRow("detail") << 404 << QVariant(QVariantMap{{"detail", "Nope"}}) << ""
                            << "Nope (404)"
                            << "" << 404 << "Nope (404)";
    QTest::newRow("error key") << 400 << QVariant(QVariantMap{{"error", "Bad"}}) << ""
                               << "Bad (400)"
                               << "" << 400 << "Bad (400)";
    // The body is no JSON, so the player gets a general sentence with the status and the log gets
    // only "HTTP 500"; nothing of the page is passed on.
    QTest::newRow("html page") << 500 << QVariant() << "<html><body>Traceback: secret stuff</body></html>"
                               << "The server had a problem (500)."
                               << "" << 500 << "HTTP 500";
    // The status is a success, but the call needs an object and got nothing. That is told to the
    // player with code 0 and leaves no rest_failed record.
    QTest::newRow("no content") << 204 << QVariant() << ""
                                << "Expected a JSON object from /api/players/me"
                                << "" << 0 << "";
    // Valid JSON of the wrong shape is treated like no content.
    QTest::newRow("array answer") << 200 << QVariant(QVariantList{1, 2}) << ""
                                  << "Expected a JSON object from /api/players/me"
                                  << "" << 0 << "";
  }
  void failure_mapping() {
    QFETCH(int, status);
    QFETCH(QVariant, body);
    QFETCH(QString, raw);
    QFETCH(QString, failed);
    QFETCH(QString, field);
    QFETCH(int, code);
    QFETCH(QString, logged);
    GameClient client;
    make(client);
    // A value that no row expects, so a code of 0 afterwards has to have been written by this call
    // and cannot be a leftover.
    GameClientTestAccess::set_last_error_code(client, 999);
    LogCapture log;
    QSignalSpy failures(&client, &GameClient::action_failed);
    QSignalSpy fields(&client, &GameClient::field_rejected);
    _server.force(QStringLiteral("/api/players/me"), status, body, raw);
    // Whatever went wrong, the caller gets an empty map and has to read the reason from the
    // signals or from last_error().
    QCOMPARE(QCoro::waitFor(client.fetch_me()), QVariantMap{});
    QCOMPARE(failures.size(), failed.isEmpty() ? 0 : 1);
    if (!failed.isEmpty()) QCOMPARE(failures.first().first().toString(), failed);
    QCOMPARE(fields.size(), field.isEmpty() ? 0 : 1);
    if (!field.isEmpty()) {
      QCOMPARE(fields.first().at(0).toString(), field);
      // The client keeps the bare detail for showing next to the field, while the log record says
      // "Taken (422)".
      QCOMPARE(client.last_error(), QStringLiteral("Taken"));
    }
    QCOMPARE(client.last_error_code(), code);
    const auto rest = log.events(QStringLiteral("rest_failed"));
    QCOMPARE(rest.size(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty()) {
      QCOMPARE(rest.first().value("error").toString(), logged);
      QCOMPARE(rest.first().value("code").toInt(), status);
      QCOMPARE(rest.first().value("path").toString(), QStringLiteral("/api/players/me"));
    }
    // The page in the html row contains this word, so it would show up here if any of the body
    // were logged.
    QVERIFY(!log.all_text().contains(QStringLiteral("Traceback")));
    QVERIFY(!log.all_text().contains(_token));
  }

  void upgrade_required_on_any_request() {
    GameClient client;
    make(client);
    QSignalSpy upgrades(&client, &GameClient::upgrade_required);
    QSignalSpy failures(&client, &GameClient::action_failed);
    _server.force(QStringLiteral("/api/games/mine"), 426,
                  QVariantMap{{"detail", "Update to 2.0"}, {"download_url", "https://example.org/get"}});
    // A failed list call gives a null value, which a caller can tell apart from an empty list.
    QVERIFY(QCoro::waitFor(client.my_games(true)).isNull());
    QCOMPARE(upgrades.size(), 1);
    QCOMPARE(upgrades.first().at(0).toString(), QStringLiteral("Update to 2.0"));
    QCOMPARE(upgrades.first().at(1).toString(), QStringLiteral("https://example.org/get"));
    // The refusal is reported through both signals, and here the text comes without the status
    // added to it.
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().first().toString(), QStringLiteral("Update to 2.0"));
    // The details also stay on the client, so code that was not listening when the signal came can
    // still read them.
    QCOMPARE(client.upgrade().value("download_url").toString(), QStringLiteral("https://example.org/get"));
  }

  void delete_takes_no_content_as_success() {
    GameClient client;
    make(client);
    // For a DELETE, no content means done. The same status makes fetch_me fail, because that call
    // needs an object back.
    _server.force(QStringLiteral("/api/sessions/current"), 204);
    QVERIFY(QCoro::waitFor(client.sign_out()));
    QVERIFY(client.token().isEmpty());
  }

  void no_answer_within_the_time_limit_is_code_zero() {
    // Set up before the client so that the time limit runs on the manual clock and the test can
    // stop one millisecond short of it.
    ManualClockScope time;
    GameClient client;
    make(client);
    QSignalSpy failures(&client, &GameClient::action_failed);
    _server.force(QStringLiteral("/api/players/me"), 200, QVariantMap{{"id", "late"}}, {}, 3000);
    // The task starts at once and runs to its first wait, so the request is on its way before
    // anything awaits the result.
    auto task = client.fetch_me();
    // Time may move only after the server has the request; otherwise the limit could pass before
    // the call was really under way.
    QTRY_VERIFY(!_server.seen(QStringLiteral("/api/players/me")).isEmpty());
    time.advance(GameClient::REQUEST_TIMEOUT_MSEC - 1);
    // Once a later call is answered, an abort of the first would have been reported.
    QVERIFY(QCoro::waitFor(client.check_health()).value("online").toBool());
    QCOMPARE(failures.size(), 0);
    // This last millisecond reaches the limit exactly, and the waiting call has to give up now.
    time.advance(1);
    QCOMPARE(QCoro::waitFor(std::move(task)), QVariantMap{});
    QCOMPARE(client.last_error_code(), 0);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().first().toString(), GameClient::SERVER_UNREACHED);
    // The forced record with the id "late" must not become the player after the call has failed.
    QVERIFY(client.player().isEmpty());
  }

  // An answer that never completed is no answer: a status line and part of
  // the body, then the line cut or silent until the time limit, fail with code
  // 0 whatever the status said.
  void incomplete_answers_fail_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("after");
    // Four calls with two ways to break off give eight rows. The enum values travel as int because
    // the column is declared that way.
    for (const char* op : {"health", "sign_out", "register", "fetch_me"}) {
      QTest::addRow("%s, cut mid-body", op) << QString(op) << int(ScriptedHttpPeer::CUT);
      QTest::addRow("%s, stalled mid-body", op) << QString(op) << int(ScriptedHttpPeer::STALL);
    }
  }
  void incomplete_answers_fail() {
    QFETCH(QString, op);
    QFETCH(int, after);
    ManualClockScope time;
    ScriptedHttpPeer peer;
    // The status is the one a good answer would have, 201 for register and 200 for the others, so
    // only the unfinished body can make the call fail.
    peer.answer_with(ScriptedHttpPeer::partial_json(op == "register" ? 201 : 200), ScriptedHttpPeer::After(after));
    GameClient client;
    client.host = peer.host();
    client.use_token(_token);
    GameClientTestAccess::set_last_error_code(client, 999);
    QSignalSpy failures(&client, &GameClient::action_failed);
    bool done = false;
    QVariant value;
    // The coroutine reaches the locals through the lambda's captures, so the lambda is kept in a
    // named variable that lives until the task has been awaited below. Called as a temporary, it
    // would be gone after the first suspension.
    auto run = [&]() -> QCoro::Task<void> {
      if (op == "health") value = (co_await client.check_health()).value("online");
      if (op == "sign_out") value = co_await client.sign_out();
      if (op == "register") value = co_await client.register_guest();
      if (op == "fetch_me") value = co_await client.fetch_me();
      done = true;
    };
    auto task = run();
    // The request must have arrived before the clock is moved, and exactly one is expected: a
    // broken answer must not be met with a silent second try.
    QTRY_COMPARE(peer.requests, 1);
    // Only a silent line needs the time limit; a cut one ends the call by itself, without the
    // clock moving.
    if (after == ScriptedHttpPeer::STALL) {
      time.advance(GameClient::REQUEST_TIMEOUT_MSEC - 1);
      QVERIFY(QCoro::waitFor(make_health_call()));  // a later call is answered meanwhile
      // One millisecond before the limit the call must still be waiting. The health call in
      // between gives an early abort the time to show up.
      QVERIFY(!done);
      time.advance(1);
    }
    QCoro::waitFor(std::move(task));
    QVERIFY(done);
    if (op == "health") QCOMPARE(value.toBool(), false);
    if (op == "sign_out") {
      QCOMPARE(value.toBool(), false);
      QCOMPARE(client.token(), _token);  // the session is kept: the server never said it ended
    }
    // Part of a record must not be used: nothing is returned, and the client takes on no player.
    if (op == "register" || op == "fetch_me") {
      QCOMPARE(value.toMap(), QVariantMap{});
      QVERIFY(client.player().isEmpty());
    }
    if (op == "fetch_me") QCOMPARE(client.last_error_code(), 0);
    // Only the background health check stays silent.
    QCOMPARE(failures.size(), op == "health" ? 0 : 1);
    if (!failures.isEmpty()) QCOMPARE(failures.first().first().toString(), GameClient::SERVER_UNREACHED);
  }

  // A server text that quotes a token this client knows (the held one, or one
  // registered and not yet adopted) reaches no log, error, status line or toast.
  void server_texts_hide_known_tokens_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("key");
    QTest::newRow("held token in a detail") << "held" << 404 << "detail";
    QTest::newRow("held token under error") << "held" << 400 << "error";
    // Here "field" is not the key of the quoted text: the text goes under detail, and a field name
    // is added so that the answer counts as a field rejection.
    QTest::newRow("held token in a field rejection") << "held" << 422 << "field";
    QTest::newRow("held token in an update refusal") << "held" << 426 << "detail";
    QTest::newRow("registered token in a detail") << "registered" << 404 << "detail";
  }
  void server_texts_hide_known_tokens() {
    QFETCH(QString, which);
    QFETCH(int, status);
    QFETCH(QString, key);
    GameClient client;
    make(client);
    QString secret = _token;
    // The new guest's token is returned to the caller while the client goes on using the old one,
    // so this row covers a token that differs from client.token().
    if (which == "registered") {
      secret = QCoro::waitFor(client.register_guest()).value("token").toString();
      QVERIFY(!secret.isEmpty() && secret != client.token());
    }
    // Started after the registration, so the log checks below look only at what the refused call
    // writes.
    LogCapture log;
    QSignalSpy failures(&client, &GameClient::action_failed);
    QSignalSpy fields(&client, &GameClient::field_rejected);
    QSignalSpy status_lines(&client, &GameClient::status_changed);
    QSignalSpy upgrades(&client, &GameClient::upgrade_required);
    const QString quoted = QStringLiteral("Token %1 is not good").arg(secret);
    QVariantMap body{{key == "field" ? QStringLiteral("detail") : key, quoted}};
    if (key == "field") body.insert("field", "name");
    _server.force(QStringLiteral("/api/players/me"), status, body);
    QCoro::waitFor(client.fetch_me());
    // Gathers the places where the server's text can surface, the stored error, the stored update
    // message and the arguments of four signals, so that one search covers them together.
    QString seen = client.last_error() + client.upgrade().value("message").toString();
    for (const auto* spy : {&failures, &fields, &status_lines, &upgrades})
      for (const QList<QVariant>& args : *spy)
        for (const QVariant& arg : args) seen += QLatin1Char('|') + arg.toString();
    // The mark must be there, which shows that the text came through with the token replaced.
    // Without this check, a client that dropped the text altogether would pass too.
    QVERIFY2(seen.contains(Log::REDACTED), qPrintable(seen));
    QVERIFY2(!seen.contains(secret), qPrintable(seen));
    // An empty log would pass the next check without proving anything.
    QVERIFY(!log.records.isEmpty());
    QVERIFY2(!log.all_text().contains(secret), "a token reached the log");
  }

  // No server at the address: the player reads what to do about it, the log
  // keeps the transport's own reason, and the shell hears that the server is
  // gone (but not from the health check, whose failure is its answer).
  void unreachable_server_is_code_zero() {
    LogCapture log;
    GameClient client;
    client.host = QStringLiteral("http://127.0.0.1:1");
    client.use_token(QStringLiteral("t"));
    QSignalSpy failures(&client, &GameClient::action_failed);
    QSignalSpy statuses(&client, &GameClient::status_changed);
    QSignalSpy unreached(&client, &GameClient::server_unreached);
    // The health check comes first so that the zero below belongs to it alone; the list call after
    // it then raises the count to 1.
    QVERIFY(!QCoro::waitFor(client.check_health()).value("online").toBool());
    QCOMPARE(unreached.size(), 0);
    QVERIFY(QCoro::waitFor(client.list_games()).isNull());
    QCOMPARE(unreached.size(), 1);
    QCOMPARE(client.last_error_code(), 0);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().first().toString(), QStringLiteral("Can't reach the server. Check your connection."));
    QCOMPARE(statuses.last().first().toString(), GameClient::SERVER_UNREACHED);
    QCOMPARE(client.last_error(), GameClient::SERVER_UNREACHED);
    const QList<LogRecord> failed = log.events(QStringLiteral("rest_failed"));
    // One record from the health check and one from the list call: the health check is silent
    // towards the player but not in the log.
    QCOMPARE(failed.size(), 2);
    for (const LogRecord& record : failed) {
      // The log has the transport's result where the player gets the plain sentence, so the two
      // texts must differ.
      QVERIFY2(record.value(QStringLiteral("error")).toString().startsWith(QStringLiteral("HTTP result ")),
               qPrintable(record.value(QStringLiteral("error")).toString()));
    }
  }

  // The live connection finds nobody at the address: the player reads the same
  // words as for a request, the log keeps the socket's own reason.
  void a_live_connection_to_nobody_is_told_in_words() {
    LogCapture log;
    GameClient client;
    client.host = QStringLiteral("http://127.0.0.1:1");
    QSignalSpy failures(&client, &GameClient::action_failed);
    QSignalSpy unreached(&client, &GameClient::server_unreached);
    // Connects the socket directly, with no request before it, so the signals and the record below
    // can only come from the live connection.
    client.socket()->connect_to(client.host);
    // The connection fails later, from the event loop, so the test has to wait for the signal
    // before it reads anything else.
    QTRY_COMPARE(failures.size(), 1);
    QCOMPARE(failures.first().first().toString(), GameClient::SERVER_UNREACHED);
    QCOMPARE(client.last_error(), GameClient::SERVER_UNREACHED);
    QCOMPARE(unreached.size(), 1);
    const QList<LogRecord> failed = log.events(QStringLiteral("socket_connect_failed"));
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().value(QStringLiteral("reason")).toString().contains(QStringLiteral("handshake failed")),
             qPrintable(failed.first().value(QStringLiteral("reason")).toString()));
  }

  void health_record_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QVariant>("body");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("release");
    QTest::addColumn<QString>("min_version");
    QTest::newRow("online") << 200
                            << QVariant(
                                   QVariantMap{{"version", "1.4"}, {"release", true}, {"min_client_version", "1.1"}})
                            << true << true << "1.1";
    // The text "true" is not accepted for the flag. The server still counts as online, because
    // only the flag is of the wrong type.
    QTest::newRow("release must be JSON true")
        << 200 << QVariant(QVariantMap{{"release", "true"}}) << true << false << "";
    // A success status is not enough: without a health record the server counts as offline.
    QTest::newRow("no content is offline") << 204 << QVariant() << false << false << "";
    // A readable record does not help when the status is an error.
    QTest::newRow("server error is offline")
        << 503 << QVariant(QVariantMap{{"version", "1.4"}}) << false << false << "";
  }
  void health_record() {
    QFETCH(int, status);
    QFETCH(QVariant, body);
    QFETCH(bool, online);
    QFETCH(bool, release);
    QFETCH(QString, min_version);
    GameClient client;
    make(client);
    QSignalSpy failures(&client, &GameClient::action_failed);
    _server.force(QStringLiteral("/health"), status, body);
    const QVariantMap health = QCoro::waitFor(client.check_health());
    QCOMPARE(health.value("online").toBool(), online);
    QCOMPARE(health.value("release").toBool(), release);
    QCOMPARE(health.value("min_client_version").toString(), min_version);
    // Holds for the offline rows too: the caller learns of a failed health check from the returned
    // record and not from a signal.
    QCOMPARE(failures.size(), 0);
  }
};

// The requests need an event loop but no windows, so a core application is enough and the tests
// can run without a display.
QTEST_GUILESS_MAIN(TestGameClientHttp)
#include "test_game_client_http.moc"
