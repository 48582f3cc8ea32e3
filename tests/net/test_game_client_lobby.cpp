// Lobby, list, bot, tutorial and suggestion operations: what they send, their
// special statuses, and the busy guard of the seating operations.
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "net/GameClient.h"
#include "net/LobbyView.h"
#include "support/GameClientTestAccess.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

class TestGameClientLobby : public QObject {
  Q_OBJECT
  StandInServer _server;

  // Gives the client the address and the token of a newly made guest, so two clients made in one
  // test are two different players.
  void make(GameClient& client) {
    client.host = _server.host();
    client.use_token(_server.new_guest().value("token").toString());
  }
  // Decodes the JSON body the server recorded for this path. A missing or malformed body also
  // decodes to an empty map, so a comparison with an empty map cannot tell an empty object from no
  // body.
  QVariantMap sent_body(const QString& path) {
    return QJsonDocument::fromJson(_server.seen(path).value("body").toString().toUtf8()).toVariant().toMap();
  }

private slots:
  // A failed check here makes Qt Test skip the tests, so none of them runs without a server.
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  // The step column is the flag handed to the client by a caller with its own password prompt.
  // With it the client keeps the server's text bare and stays silent; without it the text gains
  // the status, as in "(400)", and action_failed fires once.
  void password_steps_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("toast");
    QTest::newRow("host private, password step")
        << "create" << true << 400 << "A private game needs a password." << false;
    QTest::newRow("host private, no step")
        << "create" << false << 400 << "A private game needs a password. (400)" << true;
    QTest::newRow("join locked, password step") << "join" << true << 403 << "This game needs a password." << false;
    QTest::newRow("join locked, no step") << "join" << false << 403 << "This game needs a password. (403)" << true;
    QTest::newRow("join wrong password, step") << "join_wrong" << true << 403 << "Wrong password." << false;
    // Quick play takes no step flag here, so false is only a filler. Its 404 is quiet and bare all
    // the same, unlike the other rows without a step.
    QTest::newRow("quick play, nothing open") << "quick" << false << 404 << "No open games right now." << false;
  }
  void password_steps() {
    QFETCH(QString, op);
    QFETCH(bool, step);
    QFETCH(int, code);
    QFETCH(QString, error);
    QFETCH(bool, toast);
    GameClient host;
    make(host);
    // Both join rows aim at this locked game. It is opened by a second client, so the client under
    // test starts with no game id and no earlier error.
    const QVariantMap locked = QCoro::waitFor(host.create_lobby("private", "sesame"));
    QVERIFY(!locked.value("code").toString().isEmpty());

    GameClient client;
    make(client);
    QSignalSpy failures(&client, &GameClient::action_failed);
    QVariantMap answer;
    if (op == "create") answer = QCoro::waitFor(client.create_lobby("private", "", step));
    if (op == "join") answer = QCoro::waitFor(client.join_lobby(locked.value("code").toString(), "", step));
    // A wrong password gives the same 403 as a missing one, so only the error text tells the two
    // apart.
    if (op == "join_wrong") answer = QCoro::waitFor(client.join_lobby(locked.value("code").toString(), "nope", step));
    // Asks for a ranked game and does not offer to host, while the only game opened in this test
    // is private; the expected answer is therefore 404.
    if (op == "quick") answer = QCoro::waitFor(client.quick_play("ranked", false));
    // An empty map is how each of these operations reports failure; the reason has to be read from
    // last_error_code() and last_error().
    QCOMPARE(answer, QVariantMap{});
    QCOMPARE(client.last_error_code(), code);
    QCOMPARE(client.last_error(), error);
    QCOMPARE(failures.size(), toast ? 1 : 0);
    // A refused request must not leave the client believing it has a seat.
    QVERIFY(client.game_id().isEmpty());
  }

  void quick_play_404_is_quiet_also_when_hosting() {
    GameClient client;
    make(client);
    QSignalSpy failures(&client, &GameClient::action_failed);
    // The forced text differs from the one in the table above, which shows that last_error() takes
    // the server's own detail and not a fixed phrase.
    _server.force(QStringLiteral("/api/games/quick"), 404, QVariantMap{{"detail", "Nobody here."}});
    QCOMPARE(QCoro::waitFor(client.quick_play("casual", true)), QVariantMap{});
    QCOMPARE(client.last_error_code(), 404);
    QCOMPARE(client.last_error(), QStringLiteral("Nobody here."));
    QCOMPARE(failures.size(), 0);
    // The whole body is compared, so an extra field would fail as well as a missing host flag.
    QCOMPARE(sent_body(QStringLiteral("/api/games/quick")), (QVariantMap{{"mode", "casual"}, {"host", true}}));
  }

  // A failed session step must not leave an older status for the caller to misread.
  void lobby_operations_clear_the_old_status_data() {
    QTest::addColumn<QString>("op");
    QTest::newRow("create") << "create";
    QTest::newRow("join") << "join";
    QTest::newRow("quick") << "quick";
  }
  void lobby_operations_clear_the_old_status() {
    QFETCH(QString, op);
    GameClient client;
    client.host = _server.host();  // no session yet: the guest registration fails
    // Plants a 403, the status a password prompt would take as a locked game. The operation must
    // set it back to 0 even though it never gets as far as its own request: the 503 of the guest
    // registration shows up only in the error text, as "Down (503)".
    GameClientTestAccess::set_last_error_code(client, 403);
    _server.force(QStringLiteral("/api/players"), 503, QVariantMap{{"detail", "Down"}});
    if (op == "create") QCoro::waitFor(client.create_lobby("private", "x", true));
    if (op == "join") QCoro::waitFor(client.join_lobby("ABCDEF", "", true));
    if (op == "quick") QCoro::waitFor(client.quick_play("casual"));
    QCOMPARE(client.last_error_code(), 0);
    QCOMPARE(client.last_error(), QStringLiteral("Down (503)"));
  }

  void joining_by_code_enters_the_lobby() {
    GameClient host, guest;
    make(host);
    make(guest);
    // The step flag is false here and does not travel: the body checked next holds the mode, the
    // password and the turn timer, the latter as the text "60".
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("private", "sesame", false, "60"));
    QCOMPARE(sent_body(QStringLiteral("/api/games")),
             (QVariantMap{{"mode", "private"}, {"password", "sesame"}, {"turn_timer", "60"}}));
    QCOMPARE(host.game_id(), hosted.value("game_id").toString());
    QCOMPARE(host.my_seat().value("is_host").toBool(), true);

    QSignalSpy changed(&guest, &GameClient::lobby_changed);
    // The code is entered in lower case with spaces around it. The request path looked up below
    // has lost the spaces but keeps the case as typed.
    const QString code = hosted.value("code").toString().toLower();
    const QVariantMap joined = QCoro::waitFor(guest.join_lobby("  " + code + " ", "sesame"));
    QCOMPARE(joined.value("game_id").toString(), host.game_id());
    QCOMPARE(_server.seen(QStringLiteral("/api/games/%1/join").arg(code)).value("method").toString(),
             QStringLiteral("POST"));
    QCOMPARE(guest.game_id(), host.game_id());
    // The joiner must recognise itself in the guest seat by player id; my_seat() has to pick that
    // same seat, hence is_host is false.
    QCOMPARE(guest.lobby().value("guest").toMap().value("player_id").toString(), guest.player_id());
    QCOMPARE(guest.my_seat().value("is_host").toBool(), false);
    // The game's live room may send its own lobby_state on top of the answer.
    QVERIFY(!changed.isEmpty());

    // The returned record is the answer to this one request, while lobby() is what the client
    // keeps; the two may differ by the time they are compared.
    const QVariantMap ready = QCoro::waitFor(guest.set_ready(true));
    QCOMPARE(ready.value("guest").toMap().value("ready").toBool(), true);
    // The live room may have sent a newer lobby_state by now; the client keeps
    // the newest record, which still shows the guest ready.
    QVERIFY(LobbyView(guest.lobby()).state_version().value_or(-1) >= LobbyView(ready).state_version().value_or(-1));
    QVERIFY(LobbyView(guest.lobby()).guest().ready());

    // Leaving must clear the id and the lobby record together, or the client would still show a
    // lobby it has left.
    QVERIFY(QCoro::waitFor(guest.leave()));
    QVERIFY(guest.game_id().isEmpty() && guest.lobby().isEmpty());
  }

  // An empty toast column means the operation gives up without a word; otherwise the text is the
  // exact argument of the single action_failed signal.
  void operations_without_their_inputs_send_nothing_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("toast");
    QTest::newRow("join blank id") << "join"
                                   << "Need a game id to join";
    QTest::newRow("ready without a game") << "ready"
                                          << "Not in a lobby";
    QTest::newRow("rematch without a game") << "rematch"
                                            << "Not in a game";
    QTest::newRow("leave without a game") << "leave"
                                          << "";
    QTest::newRow("abandon blank id") << "abandon"
                                      << "";
    QTest::newRow("my games without a token") << "mine"
                                              << "";
  }
  // The client has a host but no token and no game. Each operation must notice what it lacks
  // before it sends a request, including the guest registration that a session would need.
  void operations_without_their_inputs_send_nothing() {
    QFETCH(QString, op);
    QFETCH(QString, toast);
    GameClient client;
    client.host = _server.host();
    QSignalSpy failures(&client, &GameClient::action_failed);
    // Three spaces count as blank, so the id has to be trimmed before it is tested for emptiness.
    if (op == "join") QCOMPARE(QCoro::waitFor(client.join_lobby("   ")), QVariantMap{});
    if (op == "ready") QCOMPARE(QCoro::waitFor(client.set_ready(true)), QVariantMap{});
    if (op == "rematch") QCOMPARE(QCoro::waitFor(client.request_rematch()), QVariantMap{});
    if (op == "leave") QVERIFY(!QCoro::waitFor(client.leave()));
    if (op == "abandon") QVERIFY(!QCoro::waitFor(client.abandon("  ")));
    // The answer is a null variant, not an empty list, so a caller can tell "not asked" from "you
    // have no games".
    if (op == "mine") QVERIFY(QCoro::waitFor(client.my_games()).isNull());
    QCOMPARE(failures.size(), toast.isEmpty() ? 0 : 1);
    // The guard is needed because first() must not be called on an empty list, which is what the
    // silent rows produce.
    if (!toast.isEmpty()) QCOMPARE(failures.first().first().toString(), toast);
    // This looks at the full record of requests and not at one path, so a stray call to another
    // route would fail too.
    QVERIFY(_server.control(QStringLiteral("seen")).isEmpty());
  }

  // The sent column is the raw query string with its question mark. A filter that is blank after
  // trimming is left out altogether, and with no filter left the question mark goes as well.
  void list_query_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("sent");
    QTest::newRow("none") << ""
                          << ""
                          << "";
    QTest::newRow("blank search") << "   "
                                  << ""
                                  << "";
    // The outer spaces are trimmed and the inner one is encoded: "  ab c " becomes "ab c" and then
    // ab%20c. The search comes before the mode.
    QTest::newRow("both, trimmed and encoded") << "  ab c "
                                               << "private"
                                               << "?search=ab%20c&mode=private";
    QTest::newRow("mode only") << ""
                               << " casual "
                               << "?mode=casual";
    // Sent as it stands, "a&b=c" would be read as a search for "a" plus a second parameter b;
    // encoding keeps it one value.
    QTest::newRow("reserved characters") << "a&b=c"
                                         << ""
                                         << "?search=a%26b%3Dc";
  }
  void list_query() {
    QFETCH(QString, search);
    QFETCH(QString, mode);
    QFETCH(QString, sent);
    GameClient client;
    make(client);
    const QVariant games = QCoro::waitFor(client.list_games(search, true, mode));
    // The type is checked and not the size, since no game has been hosted and an empty list is a
    // good answer.
    QVERIFY(games.typeId() == QMetaType::QVariantList);
    const QVariantMap seen = _server.seen(QStringLiteral("/api/games"));
    QCOMPARE(seen.value("query").toString(), sent);
    QVERIFY(client.list_counts().contains("casual"));
  }

  // The counts follow every answered list, also one that has none; a failed
  // list keeps the counts it had.
  void list_counts_follow_the_answer_data() {
    // Each body runs with the report flag on and off, as the flag must not change how the counts
    // are kept.
    QTest::addColumn<bool>("report");
    QTest::addColumn<int>("status");
    QTest::addColumn<QVariant>("body");
    QTest::addColumn<bool>("games_given");
    QTest::addColumn<QVariantMap>("counts");
    const QVariantMap some{{"casual", 3}};
    // This has to match the value the test plants before the call. It differs from the 3 in the
    // answered counts, so old and new counts cannot be mistaken for each other.
    const QVariantMap kept{{"casual", 7}};
    for (bool report : {true, false}) {
      const char* r = report ? "reported" : "silent";
      // A 200 without a games list gives the caller no list, yet it is still an answer, so the old
      // counts are dropped.
      QTest::addRow("%s, empty record", r) << report << 200 << QVariant(QVariantMap{}) << false << QVariantMap{};
      QTest::addRow("%s, games without counts", r)
          << report << 200 << QVariant(QVariantMap{{"games", QVariantList{}}}) << true << QVariantMap{};
      // Counts of the wrong type, here the number 5, are treated as no counts while the games
      // beside them are still returned.
      QTest::addRow("%s, counts not a record", r)
          << report << 200 << QVariant(QVariantMap{{"games", QVariantList{}}, {"counts", 5}}) << true << QVariantMap{};
      QTest::addRow("%s, counts", r) << report << 200
                                     << QVariant(QVariantMap{{"games", QVariantList{}}, {"counts", some}}) << true
                                     << some;
      QTest::addRow("%s, failed", r) << report << 500 << QVariant(QVariantMap{{"detail", "Down"}}) << false << kept;
    }
  }
  void list_counts_follow_the_answer() {
    QFETCH(bool, report);
    QFETCH(int, status);
    QFETCH(QVariant, body);
    QFETCH(bool, games_given);
    QFETCH(QVariantMap, counts);
    GameClient client;
    make(client);
    GameClientTestAccess::set_list_counts(client, {{"casual", 7}});
    _server.force(QStringLiteral("/api/games"), status, body);
    const QVariant games = QCoro::waitFor(client.list_games({}, report));
    // Compares two booleans: the result is a list exactly in the rows whose body carries games.
    QCOMPARE(games.typeId() == QMetaType::QVariantList, games_given);
    QCOMPARE(client.list_counts(), counts);
  }

  void lists_find_open_games() {
    GameClient host, other;
    make(host);
    make(other);
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("casual"));
    const QVariantList games = QCoro::waitFor(other.list_games({}, true, "casual")).toList();
    // Searches by id and does not rely on the position or number of games in the list.
    QVERIFY(std::any_of(games.begin(), games.end(),
                        [&](const QVariant& g) { return g.toMap().value("game_id") == hosted.value("game_id"); }));
    const QVariant counts = QCoro::waitFor(other.game_counts());
    QVERIFY(counts.toMap().value("casual").toInt() >= 1);
    // The client does hold a token here, so this shows that the counts request leaves it out on
    // purpose and not for want of one.
    QVERIFY(!_server.seen(QStringLiteral("/api/games/counts")).value("has_authorization").toBool());
  }

  // The arg column is text for both operations: a level name for the bot and a chapter number for
  // the tutorial, converted in the test.
  void bot_and_tutorial_bodies_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("body");
    // An empty level is not sent at all, which leaves the choice of a default to the server.
    QTest::newRow("bot, default level") << "bot"
                                        << ""
                                        << "/api/games/bot" << QVariantMap{};
    QTest::newRow("bot, hard") << "bot"
                               << "hard"
                               << "/api/games/bot" << QVariantMap{{"level", "hard"}};
    // The text "2" passes through toInt(), and the body must carry the number 2, not a string.
    QTest::newRow("tutorial chapter 2") << "tutorial"
                                        << "2"
                                        << "/api/games/tutorial" << QVariantMap{{"chapter", 2}};
  }
  void bot_and_tutorial_bodies() {
    QFETCH(QString, op);
    QFETCH(QString, arg);
    QFETCH(QString, path);
    QFETCH(QVariantMap, body);
    GameClient client;
    make(client);
    LogCapture log;
    const QString id = op == "bot" ? QCoro::waitFor(client.start_bot_game(arg))
                                   : QCoro::waitFor(client.start_tutorial_game(arg.toInt()));
    QVERIFY(id.startsWith("g_"));
    QCOMPARE(sent_body(path), body);
    QCOMPARE(log.events(op == "bot" ? "bot_game_started" : "tutorial_started").size(), 1);
    QVERIFY(client.game_id().isEmpty());  // starting one does not seat the player
    // The new game has to be found through the player's own list, because the client does not
    // enter it by itself. The opponent must be marked as a bot for the tutorial too.
    const QVariantList mine = QCoro::waitFor(client.my_games()).toList();
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.first().toMap().value("opponent").toMap().value("is_bot").toBool(), true);
  }

  void account_body_skips_empty_fields() {
    GameClient client;
    make(client);
    // The four trailing arguments are empty and must be missing from the body, not sent as empty
    // strings.
    QCoro::waitFor(client.create_account("x@example.org", "long password", "", "", "", ""));
    QCOMPARE(sent_body(QStringLiteral("/api/accounts")),
             (QVariantMap{{"email", "x@example.org"}, {"password", "long password"}}));
  }

  void suggestions_data() {
    QTest::addColumn<QVariantMap>("body");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("detail");
    const QVariantMap good{{"kind", "idea"}, {"text", "More dragons"}, {"contact_ok", false}};
    // Starts from the accepted body and changes only the contact fields, so the rejection can come
    // from nothing else.
    QVariantMap bad_email = good;
    bad_email.insert("contact_ok", true);
    bad_email.insert("contact_email", "nope");
    QTest::newRow("accepted") << good << true << true << ""
                              << "";
    QTest::newRow("rejected field") << bad_email << true << false << "email"
                                    << "Enter an e-mail address we can answer.";
    // No server text exists in this case, so the detail is the client's own constant.
    QTest::newRow("unreachable") << good << false << false << "" << GameClient::SUGGESTION_UNREACHED;
  }
  void suggestions() {
    QFETCH(QVariantMap, body);
    QFETCH(bool, reachable);
    QFETCH(bool, ok);
    QFETCH(QString, field);
    QFETCH(QString, detail);
    GameClient client;
    make(client);
    // The host is replaced after make(), so the client still has its token and only the connection
    // fails.
    if (!reachable) client.host = QStringLiteral("http://127.0.0.1:1");
    QSignalSpy failures(&client, &GameClient::action_failed);
    const QVariantMap result = QCoro::waitFor(client.send_suggestion(body));
    QCOMPARE(result.value("ok").toBool(), ok);
    // The body is kept in all three rows, so a failed suggestion can be offered again without
    // retyping.
    QCOMPARE(client.last_suggestion(), body);
    // Failures come back in the result map alone; action_failed stays quiet even when the server
    // cannot be reached.
    QCOMPARE(failures.size(), 0);
    if (ok) {
      QCOMPARE(result.value("code").toInt(), 201);
      QVERIFY(result.value("id").toInt() > 0);
    } else {
      // Code 0 stands for no HTTP answer at all, while 422 is the server's rejection of a field.
      QCOMPARE(result.value("code").toInt(), reachable ? 422 : 0);
      QCOMPARE(result.value("field").toString(), field);
      QCOMPARE(result.value("detail").toString(), detail);
    }
  }

  void seating_operations_refuse_while_one_runs() {
    GameClient host;
    make(host);
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("casual"));
    GameClient client;
    make(client);
    LogCapture log;
    const QString join_path = QStringLiteral("/api/games/%1/join").arg(hosted.value("game_id").toString());
    // The forced answer reuses the record from hosting, so the client finds a proper game id in it
    // when the join completes.
    _server.force(join_path, 200, hosted, {}, 400);
    // The task is kept and not awaited. QCoro tasks start at once and run to their first
    // suspension, so busy() is already true on the next line.
    auto joining = client.join_game(hosted.value("game_id").toString());
    QVERIFY(client.busy());
    // A background list refresh still goes out meanwhile...
    QVERIFY(!QCoro::waitFor(client.list_games({}, false)).isNull());
    // ...but a second seating press is refused and logged.
    QCoro::waitFor(client.host_game());
    QCOMPARE(log.events("busy_refused").size(), 1);
    // Listing and hosting share this path and differ by method, so a POST here would mean the
    // refused hosting had gone out after all.
    QVERIFY(_server.seen(QStringLiteral("/api/games")).value("method").toString() != QStringLiteral("POST"));
    // Tasks can be moved but not copied. Awaiting this one lets the join finish while the client
    // is still alive, and only then may busy() drop.
    QCoro::waitFor(std::move(joining));
    QVERIFY(!client.busy());
    QCOMPARE(client.game_id(), hosted.value("game_id").toString());
  }

  void developer_hosting_seats_a_ready_guest() {
    GameClient client;
    make(client);
    QCoro::waitFor(client.host_game(false));
    // Hosting this way turns auto_ready on, which lets the host ready itself later without another
    // call from the test.
    QVERIFY(client.auto_ready);
    QVERIFY(!client.game_id().isEmpty());
    // The throwaway guest readied with its own session: the guest seat, held by
    // another player, is the one marked ready (the host then readies itself
    // through the live room, so the last ready request seen may be either).
    const QVariantMap ready = _server.seen(QStringLiteral("/api/games/%1/ready").arg(client.game_id()));
    QCOMPARE(ready.value("body").toString(), QStringLiteral("{\"ready\":true}"));
    // Polls, because the ready flag reaches the client's lobby record some time after hosting has
    // returned.
    QTRY_VERIFY(client.lobby().value("guest").toMap().value("ready").toBool());
    const QString guest_id = client.lobby().value("guest").toMap().value("player_id").toString();
    QVERIFY(!guest_id.isEmpty());
    QVERIFY(guest_id != client.player_id());
    QTRY_VERIFY(client.is_joined());
  }
};

// Builds a main with a core application and event loop but no GUI. The include below it is needed
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestGameClientLobby)
#include "test_game_client_lobby.moc"
