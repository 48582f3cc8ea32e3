// The input routing on the match screen itself, offline on the packaged
// battle: Escape backs out of an armed move, then the selection, then opens
// the menu; Tab with a move armed only selects; and the gallery of the
// connection banner and the timer warning over the battle screen; the keys
// and clicks that close the phase flow's overlays, skip the reveal and pass
// over the game-over sheet, and the banner run once a frame.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/Label.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/chrome/Hud.h"
#include "match/chrome/TurnTimer.h"
#include "match/input/ConnectionBanner.h"
#include "match/input/MatchInput.h"
#include "match/phase/FrameTick.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/RevealFlow.h"
#include "state/CardView.h"
#include "state/LocalGameState.h"
#include "state/MatchStateView.h"
#include "support/FakeLiveMatch.h"
#include "support/LogCapture.h"
#include "support/MainTestAccess.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// The packaged battle, blue to act with blue-11 (on 4A) and blue-13 (on
// 6B), where blue-13 may also move onto blue-11's cell.
QString battle_fixture() {
  QFile file(test_support::source_dir() + "/data/fixtures/battle.json");
  if (!file.open(QIODevice::ReadOnly)) return {};
  QVariantMap state = Rec::parse_object(file.readAll());
  QVariantList cards = state.value("cards").toList();
  for (QVariant& c : cards) {
    QVariantMap card = c.toMap();
    if (card.value("id") == "blue-13") {
      QVariantList moves = card.value("legal_moves").toList();
      moves << QVariantMap{{"lane", 4}, {"column", "A"}, {"overwatch_damage", 0}, {"defeated", false}};
      card.insert("legal_moves", moves);
      c = card;
    }
  }
  state.insert("cards", cards);
  const QString path = test_support::test_home() + "/battle_step.json";
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write(Rec::to_json(state));
  return path;
}

// The screen offline on `fixture`, beside a live match that holds no seat
// until the test seats it.
struct Screen {
  FakeLiveMatch live;
  TestViewport ui;
  Main* main = nullptr;
  int menus = 0;
  // `count_menus` puts a counter in place of the screen's own menu.
  explicit Screen(const QSize& size = {1600, 900}, bool count_menus = true, QString fixture = battle_fixture())
      : ui(size) {
    main = new Main();
    main->client = &live;
    main->live_flags = false;
    main->fixture_path = fixture;
    if (count_menus) main->hooks.menu_requested = [this] { ++menus; };
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frame();
  }
  MatchOverlays* overlays() const { return main->phases()->flow()->overlays(); }
  void settle() {
    main->notifications()->flush();
    ui.frame();
    main->notifications()->flush();
  }
  // The content of that node name on the parchment shown now.
  Control* on_parchment(const QString& name) const {
    Parchment* sheet = main->notifications()->parchment();
    Control* content = sheet && sheet->isVisible() ? sheet->content() : nullptr;
    return content && content->objectName() == name ? content : nullptr;
  }
  Selection* sel() const { return main->selection(); }
  QString cell_of(const QString& id) const {
    const CardView card = MatchStateView(main->bound_state().record()).card(id);
    return QString::number(card.lane()) + card.column();
  }
};

}  // namespace

class TestMatchInput : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();
  }
  void cleanupTestCase() { delete _store; }

  void escape_backs_out_of_the_move_then_the_selection_then_opens_the_menu() {
    Screen s;
    s.sel()->on_card_selected("blue-13", "blue");
    s.sel()->on_move_requested();
    QCOMPARE(s.sel()->move_card_id(), QStringLiteral("blue-13"));
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.sel()->move_card_id(), QString());
    QCOMPARE(s.sel()->selected_card_id(), QStringLiteral("blue-13"));
    QCOMPARE(s.menus, 0);
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.sel()->selected_card_id(), QString());
    QCOMPARE(s.menus, 0);
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.menus, 1);
  }

  // blue-11 stands on a cell blue-13 may move to. Picking blue-11 with
  // blue-13's move armed would move blue-13 there; Tab only selects it.
  void stepping_with_a_move_armed_ends_the_move_and_sends_nothing() {
    Screen s;
    LogCapture log;
    s.sel()->on_card_selected("blue-13", "blue");
    s.sel()->on_move_requested();
    QCOMPARE(s.sel()->move_card_id(), QStringLiteral("blue-13"));
    s.ui.press(Qt::Key_Tab);  // blue-13 is the last that can act: Tab wraps to blue-11
    QCOMPARE(s.sel()->selected_card_id(), QStringLiteral("blue-11"));
    QCOMPARE(s.sel()->move_card_id(), QString());
    QCOMPARE(s.cell_of("blue-13"), QStringLiteral("6B"));
    QCOMPARE(s.cell_of("blue-11"), QStringLiteral("4A"));
    QVERIFY(log.events("request_sent").isEmpty());
    // Shift+Tab goes back and wraps the other way.
    s.ui.press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(s.sel()->selected_card_id(), QStringLiteral("blue-13"));
  }

  // The keys and clicks ask the phase flow's overlays what is open and close
  // them there: Escape on an idle board opens the menu, a click beside its
  // sheet closes it, a right click closes the discard pile, and while a
  // confirm is open Space does nothing and Escape closes it.
  void the_keys_open_and_close_the_match_overlays() {
    Screen s({1600, 900}, false);
    MatchOverlays* o = s.overlays();
    s.ui.press(Qt::Key_Escape);
    s.settle();
    QVERIFY(o->menu_open());
    QVERIFY(s.on_parchment("MenuPanel"));
    const QRectF sheet = s.main->notifications()->parchment()->stack_rect();
    QVERIFY(!sheet.isEmpty());
    s.ui.click_at({sheet.left() - 40, sheet.center().y()});
    s.settle();
    QVERIFY(!o->menu_open());
    QVERIFY(!s.on_parchment("MenuPanel"));

    o->open_discard();
    s.settle();
    QVERIFY(o->discard_open());
    QSignalSpy pressed(s.main->board(), &BoardView::cell_pressed);
    s.ui.click_at(s.main->board()->cell_global_rect(4, "A").center(), Qt::RightButton);
    s.settle();
    QVERIFY(!o->discard_open());
    QVERIFY(pressed.isEmpty());
  }

  void a_confirm_takes_every_key_and_escape_closes_it_data() {
    QTest::addColumn<QString>("node");
    QTest::newRow("quit") << "QuitConfirm";
    QTest::newRow("skip tutorial") << "SkipConfirm";
    QTest::newRow("resign") << "ResignConfirm";
  }
  void a_confirm_takes_every_key_and_escape_closes_it() {
    QFETCH(QString, node);
    Screen s({1600, 900}, false);
    MatchOverlays* o = s.overlays();
    if (node == "QuitConfirm") o->open_quit_confirm();
    if (node == "SkipConfirm") o->open_skip_confirm();
    if (node == "ResignConfirm") o->open_resign_confirm();
    s.settle();
    QVERIFY(o->confirm_open());
    QVERIFY(s.on_parchment(node));
    s.ui.press(Qt::Key_Space);
    s.ui.press(Qt::Key_Tab);
    QVERIFY(!s.main->hud()->is_armed());
    QCOMPARE(s.sel()->selected_card_id(), QString());
    s.ui.press(Qt::Key_Escape);
    s.settle();
    QVERIFY(!o->confirm_open());
    QVERIFY(!s.on_parchment(node));
    QVERIFY(!o->menu_open());
    QCOMPARE(o->quit_count, 0);
  }

  // Over the game-over sheet Escape does nothing: no menu, the sheet stays.
  void escape_over_the_game_over_sheet_does_nothing() {
    Screen s({1600, 900}, false, LocalGameState::RUINS_FIXTURE);
    s.settle();
    GameOverFlow* over = s.main->phases()->flow()->game_over();
    QVERIFY(over->open());
    s.ui.press(Qt::Key_Escape);
    s.settle();
    QVERIFY(over->open());
    QVERIFY(!s.overlays()->menu_open());
  }

  // The reveal replayed offline: Escape skips the scene (nothing is sent
  // offline) and only the next Escape reaches the menu.
  void escape_during_the_reveal_skips_it_first() {
    Screen s({1600, 900}, true, LocalGameState::REVEAL_FIXTURE);
    PhaseFlow* flow = s.main->phases()->flow();
    flow->arm_reveal_replay();
    s.main->refresh();
    QVERIFY(flow->reveal()->playing());
    s.ui.press(Qt::Key_Escape);
    QVERIFY(!flow->reveal()->playing());
    QCOMPARE(s.menus, 0);
    QCOMPARE(flow->reveal()->ack_count(), 0);
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.menus, 1);
  }

  // A form that opens takes the keys, so a reach held by its key is let go as
  // the form opens: the key's release would never reach the screen.
  void opening_settings_lets_a_held_reach_go() {
    Screen s;
    s.main->settings_factory = [](Control* host, const QString&, std::function<void(const QString&)>) -> Control* {
      auto* layer = new Control();
      host->add_child(layer);
      return layer;
    };
    QKeyEvent hold(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&s.ui.view(), &hold);
    QVERIFY(s.main->board()->enemy_reach_on());
    QVERIFY(s.main->phases()->open_settings_layer(QString()));
    QVERIFY(!s.main->board()->enemy_reach_on());
  }

  // The banner and the timer warning are steps of the one frame tick: one
  // run a frame, none from a frame connection of their own.
  void the_banner_syncs_once_a_frame() {
    Screen s;
    const qint64 before = MainTestAccess::banner_syncs(*s.main->input());
    const qint64 ticks = s.main->phases()->tick()->runs();
    s.ui.frames(5);
    QCOMPARE(MainTestAccess::banner_syncs(*s.main->input()) - before, s.main->phases()->tick()->runs() - ticks);
    QVERIFY(s.main->phases()->tick()->runs() - ticks >= 5);
    QVERIFY(s.main->phases()->tick()->has_step(FrameTick::TIMER_WARNING));
  }

  // Offline no server runs the packaged timers: nothing will ready the player
  // or skip their turn, so no warning pill says it will, and the turn line
  // stays in view while the ring runs down to 0.
  void offline_the_timer_runs_out_without_a_warning_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("preparation") << LocalGameState::PREPARATION_FIXTURE;
    QTest::newRow("battle") << LocalGameState::BATTLE_FIXTURE;
  }
  void offline_the_timer_runs_out_without_a_warning() {
    QFETCH(QString, fixture);
    Screen s({1600, 900}, true, fixture);
    TurnTimer* ring = s.main->hud()->turn_timer();
    QVERIFY(ring->isVisible());
    auto* turn = s.main->find_as<Control>("Layout/Hud/Margin/Row/Turn");
    bool counted_down = false;
    for (int i = 0; i < 400; ++i) {
      s.ui.frame(250);
      counted_down |= ring->label_text() == "0";
      QVERIFY2(!ring->warning_open(), qPrintable(QStringLiteral("a warning at %1 s left").arg(ring->label_text())));
      QVERIFY(ring->pill_rect().isEmpty());
      QCOMPARE(turn->modulate().alphaF(), 1.0);
    }
    QVERIFY(counted_down);
    QVERIFY(s.main->timer_warnings.isEmpty());
  }

  // Seated live, the viewer's timer warns: the pill slides out of the ring
  // over the turn line, which is gone before the pill's edge reaches it, and
  // back once the pill has closed again.
  void the_warning_pill_never_draws_over_the_turn_line_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("battle, 1920x1080") << "battle" << QSize(1920, 1080);
    QTest::newRow("battle, 1280x720") << "battle" << QSize(1280, 720);
    QTest::newRow("preparation, 1600x900") << "preparation" << QSize(1600, 900);
  }
  void the_warning_pill_never_draws_over_the_turn_line() {
    QFETCH(QString, fixture);
    QFETCH(QSize, size);
    Screen s(size, true, LocalGameState::BATTLE_FIXTURE);
    QFile file(test_support::source_dir() + "/data/fixtures/" + fixture + ".json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVariantMap state = Rec::parse_object(file.readAll());
    state.insert("state_version", 100);
    s.live.join_as("g1", "blue", state);
    QVERIFY(s.main->live_seat());
    TurnTimer* ring = s.main->hud()->turn_timer();
    auto* line = s.main->find_as<Label>("Layout/Hud/Margin/Row/Turn/Label");
    // Empty while the two do not meet on screen, else what the player sees.
    const auto clash = [&]() -> QString {
      const QRectF pill = ring->pill_rect();
      const QRectF turn = s.main->find_as<Control>("Layout/Hud/Margin/Row/Turn")->global_rect();
      if (pill.isEmpty() || pill.right() <= turn.left() || line->effectiveOpacity() == 0.0) return {};
      return QStringLiteral("the turn line at opacity %1 under a pill %2 px in")
          .arg(line->effectiveOpacity())
          .arg(pill.right() - turn.left());
    };
    for (int i = 0; i < 400 && !ring->warning_open(); ++i) s.ui.frame(250);
    QVERIFY(ring->warning_open());
    for (int i = 0; i < 40; ++i) {
      s.ui.frame(16);
      QVERIFY2(clash().isEmpty(), qPrintable(clash()));
    }
    QVERIFY(!ring->pill_rect().isEmpty());
    QCOMPARE(line->effectiveOpacity(), 0.0);
    // Closed with its button: the line comes back only as the pill goes.
    QVERIFY(s.ui.click(ring->find_as<Control>("Pill/Close")));
    for (int i = 0; i < 40; ++i) {
      s.ui.frame(16);
      QVERIFY2(clash().isEmpty(), qPrintable(clash()));
    }
    QVERIFY(ring->pill_rect().isEmpty());
    QCOMPARE(line->effectiveOpacity(), 1.0);
  }

  void gallery_of_the_banner_and_the_timer_warning() {
    Screen s({1600, 900});
    s.main->preview_connection(ConnectionBanner::MODE_RECONNECTING, 74.3);
    s.ui.frames(10);
    QVERIFY(s.main->connection_blocks());
    const QImage reconnecting = s.ui->grab_image();
    s.main->preview_connection(ConnectionBanner::MODE_OPPONENT, 41.0);
    s.ui.frames(10);
    QVERIFY(!s.main->connection_blocks());
    const QImage away = s.ui->grab_image();
    s.main->preview_connection(QString(), 0);
    s.main->preview_timer(8.0);
    s.ui.frames(30);
    QCOMPARE(s.main->timer_warnings, QStringList{"10 seconds left. Your turn will be skipped."});
    const QImage warning = s.ui->grab_image();

    QImage sheet(reconnecting.width(), reconnecting.height() * 3, QImage::Format_ARGB32);
    QPainter p(&sheet);
    p.drawImage(0, 0, reconnecting);
    p.drawImage(0, reconnecting.height(), away);
    p.drawImage(0, reconnecting.height() * 2, warning);
    p.end();
    const QString dir = test_support::binary_dir() + "/gallery";
    QDir().mkpath(dir);
    QVERIFY(sheet.save(dir + "/connection.png"));
  }
};

QTEST_MAIN(TestMatchInput)
#include "test_match_input.moc"
