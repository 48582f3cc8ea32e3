#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "board/BoardView.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/RevealFlow.h"
#include "net/GameClient.h"
#include "panels/GameOverPanel.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/MenuPanel.h"
#include "panels/PlayerBanner.h"
#include "panels/ResignPanel.h"
#include "support/MainTestAccess.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

// A whole match on the stand-in server, played on the match screen the way a
// player plays it: cards go onto the board's cells by a drag and by two
// clicks, Ready and Pass are pressed, the reveal and round-end sheets run by
// themselves, a socket dropped in mid-battle is rejoined, and the match ends
// in the game-over sheet. The server's record of what the client sent shows
// each acknowledgement once per phase.
class TestPhasesLive : public QObject {
  Q_OBJECT

  StandInServer _server;

  static const QString BAR;

  // The player: one card a round, Ready, and Pass whenever it may.
  struct Player {
    TestViewport& ui;
    Main* main;
    GameClient& client;
    int placed_round = -1;
    int placements = 0;
    bool waiting = false;

    Control* button(const QString& name) const { return main->find_as<Control>(BAR + name); }
    static bool enabled(Control* c) {
      auto* b = qobject_cast<Button*>(c);
      return b && b->isVisible() && !b->is_disabled();
    }

    // A hand card and a free legal cell, or false.
    bool pick(QString* type, int* lane, QString* column) const {
      const QVariantMap s = main->bound_state().record();
      const QVariantMap hand = Rec::map(Rec::map(s, "hands"), client.team());
      const QVariantList cells = Rec::list(s, "legal_placements");
      if (cells.isEmpty()) return false;
      for (const QString& t : HandPanel::HAND_ORDER) {
        HandCard* card = main->hand()->card_for(t);
        if (t == "bluff" || Rec::whole(hand, t) <= 0 || !card || !card->isVisible()) continue;
        const QVariantMap cell = Rec::map(cells.first());
        *type = t;
        *lane = int(Rec::whole(cell, "lane"));
        *column = Rec::text(cell, "column");
        return true;
      }
      return false;
    }

    void place() {
      QString type, column;
      int lane = 0;
      if (!pick(&type, &lane, &column)) return;
      const QPointF to = main->board()->cell_global_rect(lane, column).center();
      if (placements % 2 == 0) {
        // A drag from the hand onto the cell, through the pointer.
        const QPointF from = main->hand()->card_for(type)->global_rect().center();
        ui->push_pointer(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        ui->push_pointer(QEvent::MouseMove, from + QPointF(12, -12), Qt::NoButton, Qt::LeftButton);
        ui->push_pointer(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        ui->push_pointer(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
      } else {
        // The hand card, then the cell.
        ui.click(main->hand()->card_for(type));
        ui.click_at(to + QPointF(0, 4));
      }
      ++placements;
    }

    void act() {
      if (waiting || !client.is_joined() || MainTestAccess::fall_holding(*main)) return;
      const QVariantMap s = main->bound_state().record();
      const QString phase = Rec::text(s, "phase");
      const int round = int(Rec::whole(s, "round_number"));
      if (phase == "preparation" && !Rec::list(s, "ready_teams").contains(client.team())) {
        if (placed_round != round) {
          placed_round = round;
          waiting = true;
          place();
          return;
        }
        if (enabled(button("Primary"))) {
          waiting = true;
          ui.click(button("Primary"));
        }
      } else if (phase == "battle" && Rec::text(s, "current_turn") == client.team() && enabled(button("Pass"))) {
        waiting = true;
        ui.click(button("Pass"));
      }
    }
  };

  // The ribbons the layer shows, each once, in order.
  struct RibbonWatch {
    Notifications* layer;
    int last = -1;
    QStringList shown;
    void look() {
      const int id = layer->current_id();
      if (id == last) return;
      last = id;
      if (id >= 0 && layer->current_kind() == "ribbon") shown << layer->current_text();
    }
  };

  // A bot match on the stand-in (the bot quick to act), joined by `client`
  // and shown on a match screen in `ui`; null when the join never came.
  Main* seat_bot_match(TestViewport& ui, GameClient& client, const QVariantMap& overrides = {}) {
    _server.control("bot_step", {{"ms", 10}});
    client.host = _server.host();
    client.use_token(_server.new_guest().value("token").toString());
    const QString id = QCoro::waitFor(client.start_bot_game("easy"));
    if (id.isEmpty()) return nullptr;
    QCoro::waitFor(client.resume(id));
    const bool joined = QTest::qWaitFor(
        [&] {
          ui.frame(16);
          return client.is_joined();
        },
        10000);
    if (!joined) return nullptr;
    auto* main = new Main();
    main->client = &client;
    main->live_flags = false;
    main->setting_overrides = MatchSettings(overrides);
    ui.root()->add_child(main);
    return main;
  }

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  void a_whole_match_with_a_rejoin() {
    TestViewport ui({1600, 900});
    GameClient client;
    Main* main = seat_bot_match(ui, client, {{"auto_continue", true}, {"skip_reveal", false}});
    QVERIFY(main);
    QSignalSpy acked(&client, &GameClient::action_acked);
    Player player{ui, main, client, -1, 0, false};
    connect(&client, &GameClient::action_acked, main, [&](const QString&, bool) { player.waiting = false; });
    RibbonWatch ribbons{main->notifications(), -1, {}};

    QList<QPair<QString, int>> phases;  // each phase the screen showed, with its round
    bool dropped = false;
    int battle_frames = 0;
    const bool over = QTest::qWaitFor(
        [&] {
          ui.frame(16);
          ribbons.look();
          const QVariantMap s = main->bound_state().record();
          const QPair<QString, int> now{Rec::text(s, "phase"), int(Rec::whole(s, "round_number"))};
          if (main->live_seat() && (phases.isEmpty() || phases.last() != now)) phases << now;
          if (now.first == "battle" && client.is_joined()) ++battle_frames;
          if (!dropped && battle_frames > 20) {
            dropped = true;
            _server.control("drop_seat", {{"game_id", client.game_id()}, {"team", client.team()}});
            player.waiting = false;
          }
          if (client.reconnecting()) player.waiting = false;
          player.act();
          return now.first == "game_over";
        },
        200000);
    QVERIFY2(over, qPrintable(QStringLiteral("stuck in %1 after %2")
                                  .arg(phases.value(phases.size() - 1).first)
                                  .arg(ribbons.shown.join(", "))));
    QVERIFY(dropped);
    QCOMPARE(client.join_serial(), 2);

    // The game-over sheet is up, once the castle's fall has played (at most 3 s).
    GameOverFlow* game_over = main->phases()->flow()->game_over();
    QVERIFY(!MainTestAccess::fall_holding(*main) || !game_over->open());
    ui.frames(200);
    QVERIFY(!MainTestAccess::fall_holding(*main));
    QVERIFY(game_over->open());
    QCOMPARE(main->notifications()->current_id(), game_over->panel_id());
    QVERIFY(player.placements >= 1);

    // Ribbons: the reveal, then the battle, then turn ribbons.
    const int reveal = int(ribbons.shown.indexOf("Reveal"));
    const int battle = int(ribbons.shown.indexOf("Battle"));
    QVERIFY2(reveal >= 0 && battle > reveal, qPrintable(ribbons.shown.join(", ")));
    bool turn_after_battle = false;
    for (int i = battle + 1; i < ribbons.shown.size(); ++i)
      turn_after_battle |= ribbons.shown[i] == "Your turn" || ribbons.shown[i].endsWith("'s turn");
    QVERIFY2(turn_after_battle, qPrintable(ribbons.shown.join(", ")));

    // The server's record: one acknowledgement per reveal and per round end.
    const QVariantList sent =
        _server.call("GET", "/__control/actions?game_id=" + client.game_id()).value("actions").toList();
    QMap<QString, int> acks;
    for (const QVariant& raw : sent) {
      const QVariantMap a = raw.toMap();
      const QString type = a.value("action_type").toString();
      if (type == "reveal_phase_complete" || type == "end_round_complete")
        ++acks[type + ":" + a.value("round").toString()];
    }
    QSet<int> reveal_rounds, round_ends;
    for (const auto& [phase, round] : phases) {
      if (phase == "reveal") reveal_rounds.insert(round);
      if (phase == "round_end") round_ends.insert(round);
    }
    QStringList story;
    for (const auto& [phase, round] : phases) story << QStringLiteral("%1:%2").arg(phase).arg(round);
    for (const QVariant& raw : sent)
      story << raw.toMap().value("action_type").toString() + "@" + raw.toMap().value("phase").toString() + ":" +
                   raw.toMap().value("round").toString();
    qInfo().noquote() << story.join(" ");
    QVERIFY(!reveal_rounds.isEmpty());
    QVERIFY(!round_ends.isEmpty());
    for (int round : reveal_rounds) QCOMPARE(acks.value(QStringLiteral("reveal_phase_complete:%1").arg(round)), 1);
    for (int round : round_ends) QCOMPARE(acks.value(QStringLiteral("end_round_complete:%1").arg(round)), 1);
    QCOMPARE(acks.size(), reveal_rounds.size() + round_ends.size());
    // Nothing went out twice for one phase of one round, across the rejoin too.
    QSet<QString> once;
    for (const QVariant& raw : sent) {
      const QVariantMap a = raw.toMap();
      const QString key =
          a.value("action_type").toString() + "@" + a.value("phase").toString() + ":" + a.value("round").toString();
      QVERIFY2(!once.contains(key), qPrintable(key));
      once.insert(key);
    }
    qInfo("Match over after %d phases; %d ribbons; %lld actions sent; %d joins", int(phases.size()),
          int(ribbons.shown.size()), qlonglong(sent.size()), client.join_serial());
  }

  // Resigning from the crest's menu ends the match on the server: the Defeat
  // sheet comes up and stays, however long the player reads it, and the
  // match is left only through the sheet's own button.
  void resigning_shows_the_defeat_sheet_until_the_player_leaves_it() {
    TestViewport ui({1600, 900});
    GameClient client;
    Main* main = seat_bot_match(ui, client);
    QVERIFY(main);
    QSignalSpy left(main, &Main::match_left);
    const auto frames_until = [&](const std::function<bool()>& done) {
      return QTest::qWaitFor(
          [&] {
            ui.frame(16);
            return done();
          },
          10000);
    };
    QVERIFY(frames_until([&] { return Rec::text(main->bound_state().record(), "phase") == "preparation"; }));

    MatchOverlays* overlays = main->phases()->flow()->overlays();
    QVERIFY(ui.click(main->find_as<Control>("Crest")));
    QVERIFY(frames_until([&] { return overlays->menu_open() && overlays->menu_panel(); }));
    ui.frames(30);
    QVERIFY(ui.click(overlays->menu_panel()->button("Resign")));
    ResignPanel* ask = nullptr;
    QVERIFY(frames_until([&] {
      ask = qobject_cast<ResignPanel*>(main->notifications()->parchment()->content());
      return ask && ask->objectName() == "ResignConfirm" && ask->isVisible();
    }));
    ui.frames(30);
    QVERIFY(ui.click(ask->resign_button()));

    GameOverFlow* game_over = main->phases()->flow()->game_over();
    QVERIFY(frames_until([&] { return game_over->open() || !left.isEmpty(); }));
    QCOMPARE(left.size(), 0);
    QCOMPARE(game_over->panel()->outcome_shown(), QString("defeat"));
    // Ten seconds on screen, with whatever the network has brought handled
    // every frame (a leave sent with the resign would have come back long
    // before): the sheet is still up.
    for (int i = 0; i < 600; ++i) {
      ui.frame(16);
      QCoreApplication::processEvents();
    }
    QCOMPARE(left.size(), 0);
    QVERIFY(client.is_joined());
    QVERIFY(game_over->open());
    QCOMPARE(main->notifications()->current_id(), game_over->panel_id());
    QCOMPARE(main->notifications()->current_text(), QString("Defeat"));

    // The sheet's Main menu leaves the match.
    QVERIFY(ui.click(game_over->panel()->back_button()));
    QVERIFY(frames_until([&] { return !left.isEmpty(); }));
    QCOMPARE(left.size(), 1);
    QVERIFY(!client.is_joined());
  }

  // The reveal's acknowledgement goes out on a socket the server has just
  // cut, so it never arrives. The rejoin finds the reveal still waiting for
  // this player and sends it again, and the match goes on to the battle
  // without waiting for the server's own fallback.
  void a_reveal_acknowledgement_lost_with_the_socket_is_sent_after_the_rejoin() {
    TestViewport ui({1600, 900});
    GameClient client;
    Main* main = seat_bot_match(ui, client, {{"auto_continue", true}, {"skip_reveal", false}});
    QVERIFY(main);
    const QString id = client.game_id();
    Player player{ui, main, client, -1, 0, false};
    connect(&client, &GameClient::action_acked, main, [&](const QString&, bool) { player.waiting = false; });

    // Through the preparation to the reveal's scene, which waits for frames.
    RevealFlow* reveal = main->phases()->flow()->reveal();
    QVERIFY(QTest::qWaitFor(
        [&] {
          if (reveal->playing()) return true;
          ui.frame(16);
          player.act();
          return false;
        },
        30000));
    const int round = int(Rec::whole(main->bound_state().record(), "round_number"));
    QCOMPARE(Rec::text(main->bound_state().record(), "phase"), QString("reveal"));
    QCOMPARE(reveal->ack_count(), 0);

    // The server cuts the seat; before the client has heard of it, a press
    // on the scene skips it and the acknowledgement goes out on the dead socket.
    QCOMPARE(_server.control_unseen("drop_seat", {{"game_id", id}, {"team", client.team()}, {"how", "terminate"}})
                 .value("dropped")
                 .toInt(),
             1);
    QVERIFY(client.is_joined());
    auto* catcher = main->find_as<Control>(Main::REVEAL_CATCHER);
    QVERIFY(catcher && catcher->isVisible());
    const QPointF at = catcher->global_rect().center();
    ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!reveal->playing());
    QCOMPARE(reveal->ack_count(), 1);

    const auto acks = [&] {
      int n = 0;
      for (const QVariant& raw : _server.call("GET", "/__control/actions?game_id=" + id).value("actions").toList()) {
        const QVariantMap a = raw.toMap();
        if (a.value("action_type") == "reveal_phase_complete" && a.value("round").toInt() == round) ++n;
      }
      return n;
    };
    QCOMPARE(acks(), 0);  // lost with the socket
    QVERIFY(QTest::qWaitFor(
        [&] {
          ui.frame(16);
          return client.join_serial() == 2 && client.is_joined();
        },
        15000));

    // Sent once more on the new socket while the state still waits for it.
    QVERIFY(QTest::qWaitFor(
        [&] {
          ui.frame(16);
          return acks() == 1;
        },
        8000));
    QCOMPARE(reveal->ack_count(), 2);
    QVERIFY(QTest::qWaitFor(
        [&] {
          ui.frame(16);
          return Rec::text(main->bound_state().record(), "phase") == "battle";
        },
        8000));
    QCOMPARE(acks(), 1);
  }
};

const QString TestPhasesLive::BAR = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Banner/Bar/Row/");

QTEST_MAIN(TestPhasesLive)
#include "test_phases_live.moc"
