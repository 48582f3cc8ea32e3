#include <QGraphicsScene>
#include <QtTest>

#include <functional>
#include <memory>

#include "ShellFixture.h"
#include "board/BoardView.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/NodePath.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "match/chrome/Hud.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "net/GameClient.h"
#include "panels/GameOverPanel.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/PlayerBanner.h"
#include "shell/App.h"
#include "shell/title/TitleScreen.h"
#include "state/GameStateFixture.h"
#include "support/MainTestAccess.h"
#include "support/MemorySettings.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

// The program's own road from the title through a match against the
// stand-in server's bot, played with clicks: Play on the title, a card placed
// on the board and Ready each round, Pass on each turn, the game-over sheet
// and its way back to the title; and a match left in the middle that the
// title offers to resume at the next start, which enters the same match.
class TestAppPlay : public QObject {
  Q_OBJECT

  StandInServer _server;

  struct Shell : ShellFixture {
    explicit Shell(const QStringList& args) : ShellFixture(args, {1920, 1080}) {}

    // Steps frames (the screens run on the clock) until `done` holds.
    bool wait(const std::function<bool()>& done, int ms = 20000) {
      return QTest::qWaitFor(
          [&] {
            ui->frame(16);
            return done();
          },
          ms);
    }
    Main* match() const { return app->match_screen(); }
    QString phase() const {
      return match() ? Rec::text(match()->bound_state().record(), QStringLiteral("phase")) : QString();
    }
  };

  // The banner's button of that node name, the way the player sees it.
  static Button* banner_button(Main* match, const QString& name) {
    if (!match || !match->hud() || !match->hud()->banner()) return nullptr;
    return qobject_cast<Button*>(NodePath::find_descendant(match->hud()->banner(), name));
  }

  static bool enabled(const Button* b) { return b && b->isVisible() && !b->is_disabled(); }

  // A visible button of that node name anywhere on screen, or nullptr.
  static Button* shown_button(TestViewport& ui, const QString& name) {
    for (QGraphicsItem* item : ui->graphics_scene()->items()) {
      auto* b = qobject_cast<Button*>(item->toGraphicsObject());
      if (b && b->objectName() == name && b->isVisible()) return b;
    }
    return nullptr;
  }

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
  }

  void a_whole_match_against_the_bot_from_the_title_and_back() {
    _server.control(QStringLiteral("bot_step"), {{"ms", 10}});
    Shell s({QStringLiteral("--host=") + _server.host()});
    QVERIFY(s.wait([&] { return s.app->title() && s.app->title()->online(); }));
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
    QVERIFY(s.app->profile().is_empty());

    TitleScreen* title = s.app->title();
    Button* play = title->play_button();
    if (play && play->isVisible())
      QVERIFY(s.ui->click(play));
    else
      emit title->play_pressed();
    // The first Play of a new player makes a guest, then the bot game.
    QVERIFY(s.wait([&] { return s.app->current_screen() == App::SCREEN_GAME && s.match() && s.match()->live_seat(); }));
    QVERIFY(!s.app->profile().id().isEmpty());
    QVERIFY(s.wait([&] { return s.phase() == QLatin1String("preparation"); }));
    const QString game_id = s.app->client()->game_id();
    QVERIFY(!game_id.isEmpty());

    // A card of the hand onto a cell the server allows, by two clicks.
    Main* match = s.match();
    const QVariantMap state = match->bound_state().record();
    const QString team = s.app->client()->team();
    const QVariantMap hand = Rec::map(Rec::map(state, QStringLiteral("hands")), team);
    QString type;
    for (const QString& t : HandPanel::HAND_ORDER)
      if (t != QLatin1String("bluff") && Rec::whole(hand, t) > 0 && match->hand()->card_for(t)) type = t;
    QVERIFY(!type.isEmpty());
    const QVariantList cells = Rec::list(state, QStringLiteral("legal_placements"));
    QVERIFY(!cells.isEmpty());
    const QVariantMap cell = cells.first().toMap();
    const int lane = int(Rec::whole(cell, QStringLiteral("lane")));
    const QString column = Rec::text(cell, QStringLiteral("column"));
    const int before = int(GameStateFixture::cards_at(state, lane, column).size());
    QVERIFY(s.ui->click(match->hand()->card_for(type)));
    const QRectF rect = match->board()->cell_global_rect(lane, column);
    QVERIFY(!rect.isEmpty());
    s.ui->click_at({rect.left() + 6, rect.top() + 6});
    QVERIFY(s.wait([&] {
      return GameStateFixture::cards_at(s.match()->bound_state().record(), lane, column).size() == before + 1;
    }));

    // Ready, with the banner's own button: the server moves the match on.
    Button* ready = banner_button(match, QStringLiteral("Primary"));
    QVERIFY(ready);
    QVERIFY(s.wait([&] { return match->hud()->primary_enabled(); }));
    QVERIFY(s.ui->click(ready));
    QVERIFY(s.wait([&] { return s.phase() != QLatin1String("preparation"); }));
    QCOMPARE(s.app->client()->game_id(), game_id);

    // The rest of the match the same way: a card and Ready each round, Pass
    // on every turn of ours, the reveal and round-end sheets by themselves.
    int placed_round = int(Rec::whole(match->bound_state().record(), QStringLiteral("round_number")));
    bool waiting = false;
    connect(s.app->client(), &GameClient::action_acked, match, [&](const QString&, bool) { waiting = false; });
    const bool over = s.wait(
        [&] {
          const QVariantMap now = match->bound_state().record();
          const QString phase = Rec::text(now, QStringLiteral("phase"));
          if (phase == QLatin1String("game_over")) return true;
          if (waiting || !s.app->client()->is_joined() || MainTestAccess::fall_holding(*match)) return false;
          const int round = int(Rec::whole(now, QStringLiteral("round_number")));
          if (phase == QLatin1String("preparation") && !Rec::list(now, QStringLiteral("ready_teams")).contains(team)) {
            if (placed_round != round) {
              placed_round = round;
              QString card;
              for (const QString& t : HandPanel::HAND_ORDER) {
                HandCard* c = match->hand()->card_for(t);
                if (t != QLatin1String("bluff") && c && c->isVisible() &&
                    Rec::whole(Rec::map(Rec::map(now, QStringLiteral("hands")), team), t) > 0)
                  card = t;
              }
              const QVariantList free = Rec::list(now, QStringLiteral("legal_placements"));
              if (!card.isEmpty() && !free.isEmpty()) {
                const QVariantMap at = free.first().toMap();
                waiting = true;
                s.ui->click(match->hand()->card_for(card));
                s.ui->click_at(match->board()
                                   ->cell_global_rect(int(Rec::whole(at, QStringLiteral("lane"))),
                                                      Rec::text(at, QStringLiteral("column")))
                                   .center() +
                               QPointF(0, 4));
              }
              return false;
            }
            if (enabled(ready)) {
              waiting = true;
              s.ui->click(ready);
            }
          } else if (phase == QLatin1String("battle") && Rec::text(now, QStringLiteral("current_turn")) == team) {
            Button* pass = banner_button(match, QStringLiteral("Pass"));
            if (enabled(pass)) {
              waiting = true;
              s.ui->click(pass);
            }
          }
          return false;
        },
        200000);
    QVERIFY2(over, qPrintable(QStringLiteral("stuck in %1").arg(s.phase())));

    // The game-over sheet, once the castle's fall has played; its back button
    // leaves the match, and the shell shows the title again.
    GameOverFlow* game_over = match->phases()->flow()->game_over();
    QVERIFY(s.wait([&] { return !MainTestAccess::fall_holding(*match) && game_over->open(); }));
    s.ui->frames(120);
    Button* back = game_over->panel() ? game_over->panel()->back_button() : nullptr;
    QVERIFY(enabled(back));
    QVERIFY(s.ui->click(back));
    QCOMPARE(game_over->leave_sent_count, 1);
    QVERIFY(s.wait([&] { return s.app->current_screen() == App::SCREEN_TITLE; }));
    QVERIFY(s.app->client()->game_id().isEmpty());
    QVERIFY(s.wait([&] { return s.app->title() && !s.app->title()->is_bot_resume(); }));
  }

  void a_match_left_in_the_middle_is_resumed_from_the_title() {
    const QVariantMap session = _server.new_guest();
    const QString token = Rec::text(session, QStringLiteral("token"));
    const QString game_id =
        Rec::text(_server.call("POST", QStringLiteral("/api/games/bot"), {{"level", "normal"}}, token),
                  QStringLiteral("game_id"));
    QVERIFY(!game_id.isEmpty());
    QString team;
    {
      // The first run sits down in the match, then the program is closed.
      Shell s({QStringLiteral("--host=") + _server.host(), QStringLiteral("--token=") + token});
      QVERIFY(s.wait([&] { return s.app->title() && s.app->title()->is_bot_resume(); }));
      s.app->resume_match(s.app->title()->bot_resume_game());
      QVERIFY(s.wait([&] { return s.app->current_screen() == App::SCREEN_GAME && s.app->client()->is_joined(); }));
      team = s.app->client()->team();
    }
    // The next start offers it on the Play card as Resume.
    Shell s({QStringLiteral("--host=") + _server.host(), QStringLiteral("--token=") + token});
    QVERIFY(s.wait([&] { return s.app->title() && s.app->title()->is_bot_resume(); }));
    TitleScreen* title = s.app->title();
    QCOMPARE(title->bot_resume_game().game_id(), game_id);
    QCOMPARE(title->play_name(), QStringLiteral("Resume"));
    Button* play = title->play_button();
    if (play && play->isVisible())
      QVERIFY(s.ui->click(play));
    else
      emit title->resume_pressed(title->bot_resume_game());
    QVERIFY(s.wait([&] { return s.app->current_screen() == App::SCREEN_GAME && s.match() && s.match()->live_seat(); }));
    QCOMPARE(s.app->client()->game_id(), game_id);
    QCOMPARE(s.app->client()->team(), team);
    QVERIFY(s.app->resuming_id().isEmpty());
    QVERIFY(!s.app->bot_busy());
  }
};

QTEST_MAIN(TestAppPlay)
#include "test_app_play.moc"
