// A bot match against the program's own stand-in server, played in the
// phone layout with taps alone: cards placed from the drawer, Ready, then
// in battle a unit picked by the drawer's tab, moved with the move pill,
// an attack picked from the target list and the turn ended. The server must
// receive each of those actions exactly once. And the taps a phone player
// makes in a hurry: two quick taps on Defend send one defend, and a tap on
// the opponent's avatar while aiming an attack sends nothing.
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "DrawerScreen.h"
#include "core/Rec.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/FramedAvatar.h"
#include "net/GameClient.h"
#include "phone/MobileTargetList.h"
#include "phone/MobileTargetPill.h"
#include "phone/MobileUnitView.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

class TestPhoneDrawerLive : public QObject {
  Q_OBJECT

  StandInServer _server;

  // Steps frames (the client is polled on the clock) until `done` holds.
  static bool wait(TestViewport& ui, const std::function<bool()>& done, int ms = 30000) {
    return ui.frames_until(
        [&] {
          FrameClock::instance().flush_deferred();
          return done();
        },
        ms, 40);
  }
  static bool tap(TestViewport& ui, const Control* control) {
    if (!control || !control->isVisible()) return false;
    ui.click_at(control->global_rect().center());
    ui.frame();
    FrameClock::instance().flush_deferred();
    return true;
  }
  // Swipes the drawer's column until the tile shows whole, as a finger would.
  static bool reveal(TestViewport& ui, MobileDrawer* d, const QString& card_type) {
    for (int tries = 0; tries < 4; ++tries) {
      Control* tile = d->card_tile(card_type);
      if (!tile) return false;
      const QRectF view = d->scroll()->global_rect().adjusted(0, -1, 0, 1);
      const QRectF rect = tile->global_rect();
      if (view.contains(rect)) return true;
      const double dy = rect.top() < view.top() ? 30 : -30;
      const QPointF from = view.center();
      ui->push_pointer(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, true);
      for (int i = 1; i <= 6; ++i)
        ui->push_pointer(QEvent::MouseMove, from + QPointF(0, dy * i), Qt::NoButton, Qt::LeftButton, true);
      ui->push_pointer(QEvent::MouseButtonRelease, from + QPointF(0, dy * 6), Qt::LeftButton, Qt::NoButton, true);
      ui.frame();
    }
    return false;
  }
  static bool holds(const MatchStateView& state, const CellView& cell, const QString& team, const QString& type) {
    for (const CardView& c : state.cards_at(cell.lane(), cell.column()))
      if (c.team() == team && c.card_type() == type) return true;
    return false;
  }
  QMap<QString, int> received(const QString& game_id, const QString& team) {
    QMap<QString, int> out;
    for (const QVariant& a : _server.call("GET", "/__control/actions?game_id=" + game_id).value("actions").toList()) {
      const QVariantMap action = a.toMap();
      if (action.value("team").toString() == team) ++out[action.value("action_type").toString()];
    }
    return out;
  }

  // Starts a bot match as the viewer and builds the phone screen on it; its game id.
  QString start(GameClient& client, TestViewport& ui, Main*& main) {
    client.host = _server.host();
    client.use_token(_server.new_guest().value("token").toString());
    const QString id = QCoro::waitFor(client.start_bot_game("easy"));
    if (id.isEmpty()) return {};
    QCoro::waitFor(client.resume(id));
    if (!QTest::qWaitFor([&] { return client.is_joined(); }, 10000)) return {};
    main = new Main();
    main->client = &client;
    main->live_flags = false;
    ui.root()->add_child(main);
    return id;
  }
  // Places a card of `type` by taps: its tile in the drawer, then the cell.
  static bool place(TestViewport& ui, Main* main, const QString& team, const QString& type, const CellView& spot) {
    MobileDrawer* d = main->find_as<MobileDrawer>(DrawerScreen::DRAWER_PATH);
    if (!reveal(ui, d, type) || !tap(ui, d->card_tile(type))) return false;
    ui.click_at(main->board()->cell_global_rect(int(spot.lane()), spot.column()).center());
    return wait(ui, [&] { return holds(main->bound_state(), spot, team, type); });
  }

  QPointingDevice* _finger = nullptr;

private slots:
  void initTestCase() {
    QVERIFY(_server.start());
    _finger = QTest::createTouchDevice();
  }
  // The test made the device, so the test frees it (it unregisters itself).
  void cleanupTestCase() { delete _finger; }
  void init() {
    test_support::reset_home();
    _server.reset();
    _server.control("bot_step", {{"ms", 10}});
  }

  void a_turn_played_by_taps() {
    DrawerScreen::Mobile mobile;
    TestViewport ui({1300, 585});
    GameClient client;
    client.host = _server.host();
    client.use_token(_server.new_guest().value("token").toString());
    const QString id = QCoro::waitFor(client.start_bot_game("easy"));
    QVERIFY(!id.isEmpty());
    QCoro::waitFor(client.resume(id));
    QVERIFY(QTest::qWaitFor([&] { return client.is_joined(); }, 10000));
    const QString team = client.team();

    auto* main = new Main();
    main->client = &client;
    main->live_flags = false;
    ui.root()->add_child(main);
    auto drawer = [&] { return main->find_as<MobileDrawer>(DrawerScreen::DRAWER_PATH); };
    auto phase = [&] { return main->bound_state().phase(); };
    QVERIFY(wait(ui, [&] { return phase() == MatchStateView::PREPARATION && drawer() && drawer()->isVisible(); }));
    MobileDrawer* d = drawer();

    // Place by tap: the dragon's tile, at the foot of the column, comes up
    // with a swipe; a tap arms it and a tap on a blue tile places it. A
    // militia goes beside it, to be left for the turn that is ended by hand.
    CellView front, beside;
    for (const CellView& c : main->bound_state().legal_placements())
      if (front.is_empty() || c.lane() > front.lane() || (c.lane() == front.lane() && c.column() < front.column()))
        front = c;
    for (const CellView& c : main->bound_state().legal_placements())
      if (c.lane() == front.lane() && c.column() != front.column()) beside = c;
    QVERIFY(!front.is_empty() && !beside.is_empty());
    const QList<std::pair<QString, CellView>> placing{{"dragon", front}, {"militia", beside}};
    for (const auto& [type, spot] : placing) {
      QVERIFY(reveal(ui, d, type));
      QVERIFY(main->selection()->place_type().isEmpty());
      QVERIFY(tap(ui, d->card_tile(type)));
      QCOMPARE(main->selection()->place_type(), type);
      ui.click_at(main->board()->cell_global_rect(int(spot.lane()), spot.column()).center());
      QVERIFY(wait(ui, [&] { return holds(main->bound_state(), spot, team, type); }));
      // A tap on the tile still armed lets it go.
      if (!main->selection()->place_type().isEmpty()) {
        QVERIFY(reveal(ui, d, type));
        QVERIFY(tap(ui, d->card_tile(type)));
      }
      QVERIFY(main->selection()->place_type().isEmpty());
    }

    // Ready.
    auto* primary = main->find_as<Control>("MobileShell/Frame/Actions/Primary");
    QVERIFY(tap(ui, primary));
    QVERIFY(wait(ui, [&] {
      const MatchStateView s = main->bound_state();
      return s.phase() == MatchStateView::BATTLE && s.current_turn() == team;
    }));
    d = drawer();
    QCOMPARE(d->mode(), MobileDrawer::MODE_UNITS);

    // The tab picks the unit that may act and opens the drawer on it.
    QVERIFY(tap(ui, d->tab()));
    QVERIFY(d->is_big());
    const QString unit = main->selection()->selected_card_id();
    QVERIFY(!unit.isEmpty());
    QCOMPARE(main->bound_state().card(unit).card_type(), QStringLiteral("dragon"));

    // Move with the pill: the tile arms the move, a blue tile on the board takes it.
    QVERIFY(tap(ui, DrawerScreen::named(d->unit_view(), "MoveTile")));
    QVERIFY(!d->is_big());
    MobileTargetPill* pill = main->find_as<MobileShell>(Main::MOBILE_SHELL)->target_pill();
    QVERIFY(pill && pill->isVisible());
    QCOMPARE(pill->name_text(), QStringLiteral("Move \u00b7 Dragon"));
    const CardView before = main->bound_state().card(unit);
    int best_lane = -1;
    QString best_column;
    for (const MoveView& move : before.legal_moves()) {
      if (best_lane < 0 || std::abs(move.lane() - 6) < std::abs(best_lane - 6)) {
        best_lane = int(move.lane());
        best_column = move.column();
      }
    }
    QVERIFY(best_lane >= 0);
    ui.click_at(main->board()->cell_global_rect(best_lane, best_column).center());
    // The unit can still act: the drawer opens on it again.
    QVERIFY(wait(ui, [&] { return main->bound_state().card(unit).lane() == best_lane && d->is_big(); }));
    QVERIFY(!pill->isVisible());

    // Attack from the target list.
    QVERIFY(tap(ui, DrawerScreen::named(d->unit_view(), "AttackTile")));
    QVERIFY(d->showing_targets());
    QVERIFY(!d->target_list()->rows().isEmpty());
    QVERIFY(tap(ui, d->target_list()->rows().first()));
    QVERIFY(wait(ui, [&] { return main->bound_state().card(unit).has_attacked(); }));

    // The dragon has moved and attacked, so its turn is over; the bot plays,
    // and on the next turn the militia is left standing.
    QVERIFY(wait(ui, [&] {
      const MatchStateView s = main->bound_state();
      return s.phase() == MatchStateView::BATTLE && s.current_turn() == team;
    }));
    // End the turn: the button asks for a second press.
    QVERIFY(tap(ui, primary));
    QVERIFY(tap(ui, primary));
    QVERIFY(wait(ui, [&] { return main->bound_state().current_turn() != team; }));

    const QMap<QString, int> got = received(id, team);
    QCOMPARE(got.value("place_card"), 2);
    QCOMPARE(got.value("team_ready"), 1);
    QCOMPARE(got.value("move_card"), 1);
    QCOMPARE(got.value("attack"), 1);
    QCOMPARE(got.value("end_turn"), 1);
  }

  // Two quick touch taps on Defend send one defend; in attack mode a tap on
  // the opponent's avatar, over the red castle, sends nothing.
  void quick_taps_and_the_avatar() {
    DrawerScreen::Mobile mobile;
    TestViewport ui({1300, 585});
    GameClient client;
    Main* main = nullptr;
    const QString id = start(client, ui, main);
    QVERIFY(!id.isEmpty());
    const QString team = client.team();
    auto phase = [&] { return main->bound_state().phase(); };
    auto our_turn = [&] {
      const MatchStateView s = main->bound_state();
      return s.phase() == MatchStateView::BATTLE && s.current_turn() == team;
    };
    QVERIFY(wait(ui, [&] { return phase() == MatchStateView::PREPARATION; }));
    // A dragon at the front, a militia beside it.
    CellView front, beside;
    for (const CellView& c : main->bound_state().legal_placements())
      if (front.is_empty() || c.lane() > front.lane()) front = c;
    for (const CellView& c : main->bound_state().legal_placements())
      if (c.lane() == front.lane() && c.column() != front.column()) beside = c;
    QVERIFY(place(ui, main, team, "dragon", front));
    QVERIFY(place(ui, main, team, "militia", beside));
    QVERIFY(tap(ui, main->find_as<Control>("MobileShell/Frame/Actions/Primary")));
    QVERIFY(wait(ui, our_turn));
    MobileDrawer* d = main->find_as<MobileDrawer>(DrawerScreen::DRAWER_PATH);
    const auto unit_of = [&](const QString& type) {
      for (const CardView& c : main->bound_state().cards())
        if (c.team() == team && c.card_type() == type) return c.id();
      return QString();
    };

    // The militia stands firm: the second tap, 150 ms after the first, comes
    // as a double click.
    const QString militia = unit_of("militia");
    QVERIFY(tap(ui, d->tile_of(militia)));
    const QPoint on_defend =
        ui->mapFromScene(DrawerScreen::named(d->unit_view(), "DefendTile")->global_rect().center());
    for (int i = 0; i < 2; ++i) {
      if (i) {
        ui.frame(150);
        QTest::qSleep(150);
      }
      QTest::touchEvent(ui->viewport(), _finger).press(0, on_defend);
      QTest::touchEvent(ui->viewport(), _finger).release(0, on_defend);
    }
    // The bot answers at once, so the turn is soon the viewer's again.
    QVERIFY(wait(ui, [&] { return main->bound_state().card(militia).has_defended(); }));
    QVERIFY(wait(ui, our_turn));
    QCOMPARE(received(id, team).value("defend"), 1);

    // The dragon flies up to the red towers' range and aims.
    const QString dragon = unit_of("dragon");
    QVERIFY(tap(ui, d->tile_of(dragon)));
    QVERIFY(tap(ui, DrawerScreen::named(d->unit_view(), "MoveTile")));
    MoveView far;
    for (const MoveView& move : main->bound_state().card(dragon).legal_moves())
      if (far.is_empty() || move.lane() > far.lane()) far = move;
    QVERIFY(!far.is_empty());
    ui.click_at(main->board()->cell_global_rect(int(far.lane()), far.column()).center());
    QVERIFY(wait(ui, [&] { return main->bound_state().card(dragon).lane() == far.lane() && d->is_big(); }));
    QVERIFY(tap(ui, DrawerScreen::named(d->unit_view(), "AttackTile")));
    QVERIFY(main->selection()->attacking());
    const QRectF face = main->mobile_shell()->opponent_avatar()->global_rect();
    const QPointF over_castle(face.center().x(), face.bottom() - 4);
    QVERIFY(main->board()->cell_at_point(over_castle) == main->board()->cell_at(10, ""));
    ui.click_at(over_castle);
    ui.frames(30, 40);
    QCOMPARE(received(id, team).value("attack"), 0);
  }
};

QTEST_MAIN(TestPhoneDrawerLive)
#include "test_phone_drawer_live.moc"
