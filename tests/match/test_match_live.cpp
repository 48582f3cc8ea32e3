#include <QSignalSpy>
#include <QtTest>

#include "board/BoardView.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "match/DropActions.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "state/GameStateFixture.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"
#include "support/TestViewport.h"

// The match screen against the program's own stand-in server: `--live` hosts,
// the match starts against the second guest, and a card placed with two
// clicks (the hand card, then a cell) reaches the server and comes back in
// the next snapshot.
class TestMatchLive : public QObject {
  Q_OBJECT

  StandInServer _server;

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void cleanup() { LaunchArgs::clear_command_line_for_tests(); }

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
