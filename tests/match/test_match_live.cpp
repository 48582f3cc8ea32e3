#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "board/BoardView.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "foundation/notify/Notifications.h"
#include "match/CommandWords.h"
#include "match/DropActions.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "net/SocketIOClient.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

// The match screen against the program's own stand-in server: `--live` hosts,
// the match starts against the second guest, and a card placed with two
// clicks (the hand card, then a cell) reaches the server and comes back in
// the next snapshot. A command sent on a line that died without a word, or
// answered late on a live one, is never lost silently and never sent twice.
class TestMatchLive : public QObject {
  Q_OBJECT

  StandInServer _server;

  static inline const QString READY = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Banner/Bar/Row/Primary");

  // A bot match in preparation, the bot standing still, shown on a screen.
  struct BotMatch {
    TestViewport ui{{1920, 1080}};
    GameClient client;
    QString id;
    Main* main = nullptr;
    Control* ready() const { return main->find_as<Control>(READY); }
  };
  // False when the join never came.
  bool seat(BotMatch& m) {
    _server.control("bot_step", {{"ms", 3600000}});
    m.client.host = _server.host();
    m.client.use_token(_server.new_guest().value("token").toString());
    m.id = QCoro::waitFor(m.client.start_bot_game("easy"));
    if (m.id.isEmpty()) return false;
    m.main = new Main();
    m.main->client = &m.client;
    m.main->live_flags = false;
    m.ui.root()->add_child(m.main);
    QCoro::waitFor(m.client.resume(m.id));
    return m.ui.frames_until(
        [&] { return m.client.is_joined() && m.main->bound_state().phase() == MatchStateView::PREPARATION; });
  }
  static inline const QString READY_UNCONFIRMED = CommandWords::unconfirmed_text({DropActions::TEAM_READY});

  // The team_ready commands the server had from blue.
  int readies_had(const QString& game_id) {
    int n = 0;
    for (const QVariant& a : _server.call("GET", "/__control/actions?game_id=" + game_id).value("actions").toList())
      if (a.toMap().value("action_type") == "team_ready" && a.toMap().value("team") == "blue") ++n;
    return n;
  }

  static double resident_mb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
  }

  static bool told(const Main* main, const QString& message) {
    const Notifications* layer = main->notifications();
    return layer->current_text() == message || layer->waiting_texts().contains(message);
  }

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }
  void cleanup() { LaunchArgs::clear_command_line_for_tests(); }

  // Ready goes out on a line that then carries nothing either way. Within a
  // few seconds without an answer the client checks the line, finds it dead,
  // takes the seat again at once and tells the player which command the
  // server never confirmed; Ready then goes through, once.
  void a_command_on_a_dead_line_is_told_and_can_be_given_again() {
    BotMatch m;
    QVERIFY(seat(m));
    auto& [ui, client, id, main] = m;
    _server.control("swallow_action", {{"game_id", id}});
    const int serial = client.join_serial();
    const qint64 pressed = ui.clock().now_ms();
    QVERIFY(ui.click(m.ready()));
    QCOMPARE(readies_had(id), 0);
    // The server's ping window is far off; the command's own time limit is not.
    ui.frame(qint64(GameClient::COMMAND_ACK_SECONDS * 1000) + 16);
    QVERIFY(client.is_joined());
    QVERIFY(client.socket()->checking_line());
    ui.frame(SocketIOClient::LINE_CHECK_MSEC + 16);
    QVERIFY(client.reconnecting());
    // The seat comes back without the clock moving: the attempt went out at once.
    QVERIFY(QTest::qWaitFor([&] { return client.is_joined() && told(main, READY_UNCONFIRMED); }, 10000));
    QVERIFY(client.join_serial() > serial);
    QVERIFY2(ui.clock().now_ms() - pressed <
                 qint64(GameClient::COMMAND_ACK_SECONDS * 1000) + SocketIOClient::LINE_CHECK_MSEC + 500,
             "told later than the command's time limit");
    QCOMPARE(readies_had(id), 0);
    QVERIFY(ui.frames_until([&] { return main->notifications()->current_text() == READY_UNCONFIRMED; }));
    ui.frames(20);
    QVERIFY(ui->grab_png(test_support::binary_dir() + "/gallery/match-command-unconfirmed.png"));

    // The player can act again, and the server has it once.
    QSignalSpy acked(&client, &GameClient::action_acked);
    QVERIFY(ui.frames_until([&] { return !qobject_cast<Button*>(m.ready())->is_disabled(); }));
    QVERIFY(ui.click(m.ready()));
    QVERIFY(ui.frames_until([&] { return !acked.isEmpty(); }));
    QCOMPARE(acked.first().at(0).toString(), DropActions::TEAM_READY);
    QVERIFY(acked.first().at(1).toBool());
    QCOMPARE(readies_had(id), 1);
  }

  // A server sends 1,000 states a second for 3 s while the program draws a
  // frame every 16 ms: the screen keeps up (the newest state is on screen
  // at the first frame after it came), and once the flood is over the
  // program's memory is back within a tenth of what it was before.
  void a_flood_of_states_is_kept_up_with_and_leaves_memory_where_it_was() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer keeps freed memory in its quarantine: the resident size says nothing here");
#endif
    BotMatch m;
    QVERIFY(seat(m));
    auto& [ui, client, id, main] = m;
    QVariantMap battle = GameStateFixture::load_file(LocalGameState::BATTLE_FIXTURE);
    QVariantMap walked = battle;
    QVariantList cards = walked.value("cards").toList();
    for (QVariant& card : cards) {
      QVariantMap c = card.toMap();
      if (c.value("team") != "blue" || c.value("lane").toInt() < 1 || c.value("lane").toInt() > 8) continue;
      c["lane"] = c.value("lane").toInt() + 1;
      card = c;
      break;
    }
    walked["cards"] = cards;
    // As the program runs: a frame, then whatever the line brought meanwhile.
    const auto run_frame = [&] {
      ui.frame(16);
      QTest::qWait(16);
    };
    // A short trickle first, so what any stream of states sets up once (the
    // decoder's memory of the last state, the socket's buffers) is there before.
    const QVariantMap trickle = _server.control(
        "flood", {{"game_id", id}, {"states", QVariantList{battle, walked}}, {"per_second", 100}, {"seconds", 1}});
    QVERIFY(QTest::qWaitFor(
        [&] {
          run_frame();
          return main->board()->snapshot().state_version() == trickle.value("last_version").toLongLong();
        },
        10000));
    for (int i = 0; i < 30; ++i) run_frame();
    const double before = resident_mb();
    const QVariantMap flood = _server.control("flood", {{"game_id", id},
                                                        {"states", QVariantList{battle, walked}},
                                                        {"repeat", 100},
                                                        {"per_second", 3000},
                                                        {"seconds", 2}});
    const qint64 last = flood.value("last_version").toLongLong();
    QVERIFY(last > 0);
    bool kept_up = true;
    QVERIFY(QTest::qWaitFor(
        [&] {
          const bool arrived = client.state_version() == last;
          run_frame();
          const bool shown = main->board()->snapshot().state_version() == last;
          if (arrived && !shown) kept_up = false;
          return shown;
        },
        60000));
    QVERIFY2(kept_up, "the newest state was not on screen at the first frame after it came");
    for (int i = 0; i < 30; ++i) run_frame();
    const double after = resident_mb();
    qInfo("flood: %.1f MB before, %.1f MB after", before, after);
    QVERIFY2(after <= before * 1.1, qPrintable(QStringLiteral("%1 MB before, %2 MB after").arg(before).arg(after)));
    QVERIFY(client.is_joined());
  }

  // The server answers Ready late while the line stays alive: the line check
  // passes, nothing is sent again, nothing is left, and nothing is told.
  void a_slow_answer_on_a_live_line_sends_nothing_twice() {
    BotMatch m;
    QVERIFY(seat(m));
    auto& [ui, client, id, main] = m;
    QSignalSpy acked(&client, &GameClient::action_acked);
    QSignalSpy unconfirmed(&client, &GameClient::actions_unconfirmed);
    _server.control("freeze_acks", {{"frozen", true}});
    QVERIFY(ui.click(m.ready()));
    ui.frame(qint64(GameClient::COMMAND_ACK_SECONDS * 1000) + 16);
    QVERIFY(client.socket()->checking_line());
    // The peer's WebSocket answers the check by itself.
    QVERIFY(QTest::qWaitFor([&] { return !client.socket()->checking_line(); }, 10000));
    ui.frame(SocketIOClient::LINE_CHECK_MSEC + 16);
    ui.frame(qint64(GameClient::COMMAND_ACK_SECONDS * 1000) * 2);
    QVERIFY(client.is_joined());
    QVERIFY(!client.reconnecting());
    QCOMPARE(readies_had(id), 1);
    QVERIFY(acked.isEmpty());
    QCOMPARE(_server.control("freeze_acks", {{"frozen", false}}).value("released").toInt(), 1);
    QVERIFY(ui.frames_until([&] { return !acked.isEmpty(); }));
    QVERIFY(acked.first().at(1).toBool());
    ui.frames(10);
    QCOMPARE(readies_had(id), 1);
    QCOMPARE(acked.size(), 1);
    QCOMPARE(unconfirmed.size(), 0);
    QVERIFY(!told(main, READY_UNCONFIRMED));
  }

  void live_flag_hosts_and_a_clicked_card_is_placed() {
    TestViewport ui({1920, 1080});
    GameClient client;
    LaunchArgs::set_command_line_for_tests({"duneholme", "--live", "--host=" + _server.host()});
    auto* main = new Main();
    main->client = &client;
    ui.root()->add_child(main);
    QCOMPARE(client.host, _server.host());
    QVERIFY(ui.frames_until(
        [&] { return main->live_seat() && main->bound_state().record().value("phase").toString() == "preparation"; }));
    QCOMPARE(main->viewer_team(), client.team());
    const QVariantMap state = main->bound_state().record();
    const QString team = client.team();
    // A card the hand holds, and a cell the server lets us place on.
    const QVariantMap hand = Rec::map(Rec::map(state, "hands"), team);
    QString type;
    for (const QString& t : HandPanel::HAND_ORDER)
      if (t != "bluff" && Rec::whole(hand, t) > 0 && main->hand()->card_for(t)) type = t;
    QVERIFY(!type.isEmpty());
    const QVariantList cells = Rec::list(state, "legal_placements");
    QVERIFY(!cells.isEmpty());
    const QVariantMap cell = cells.first().toMap();
    const int lane = int(Rec::whole(cell, "lane"));
    const QString column = Rec::text(cell, "column");
    const int before = int(GameStateFixture::cards_at(state, lane, column).size());

    LogCapture log;
    QSignalSpy acked(&client, &GameClient::action_acked);
    QVERIFY(ui.click(main->hand()->card_for(type)));
    QCOMPARE(main->hand()->place_type(), type);
    const QRectF rect = main->board()->cell_global_rect(lane, column);
    QVERIFY(!rect.isEmpty());
    ui.click_at({rect.left() + 6, rect.top() + 6});

    const QList<LogRecord> sent = log.events(DropActions::REQUEST_EVENT);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value("action_type").toString(), QString("place_card"));
    QCOMPARE(sent[0].value("card_id").toString(), type);
    QCOMPARE(sent[0].value("cell").toString(), DropActions::cell_name(lane, column));
    QVERIFY(ui.frames_until([&] { return !acked.isEmpty(); }));
    QCOMPARE(acked[0][0].toString(), QString("place_card"));
    QVERIFY2(acked[0][1].toBool(), qPrintable(client.last_error()));
    // What the server was sent: the card type, lane and column of that cell.
    QVariantList received;
    for (const QVariant& a :
         _server.call("GET", "/__control/actions?game_id=" + client.game_id()).value("actions").toList())
      if (a.toMap().value("team").toString() == team) received << a;
    QCOMPARE(received.size(), 1);
    const QVariantMap action = received[0].toMap();
    QCOMPARE(action.value("action_type").toString(), QString("place_card"));
    const QVariantMap data = action.value("action_data").toMap();
    QCOMPARE(data.value("card_type").toString(), type);
    QCOMPARE(data.value("lane").toInt(), lane);
    QCOMPARE(data.value("column").toString(), column);
    // The next snapshot shows the card on that cell, and so does the board.
    QVERIFY(ui.frames_until(
        [&] { return GameStateFixture::cards_at(main->bound_state().record(), lane, column).size() == before + 1; }));
    const QVariantMap placed = GameStateFixture::cards_at(main->bound_state().record(), lane, column).last().toMap();
    QCOMPARE(Rec::text(placed, "card_type"), type);
    QCOMPARE(Rec::text(placed, "team"), team);
    QCOMPARE(main->board()->snapshot().record(), main->bound_state().record());
  }
};

QTEST_MAIN(TestMatchLive)
#include "test_match_live.moc"
