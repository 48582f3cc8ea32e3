// The coach and the phone frame as the match screen calls them: the screen
// knows the coach only as the control its factory made, and reaches it
// through MatchCoach; the phone frame it builds itself. Each test builds the
// real screen (with a stand-in coach made by the factory) and checks what the
// screen asks of it, and what the player then sees.
#include <QtTest>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "engine/Control.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "panels/MatchCoach.h"
#include "phone/MobileShell.h"
#include "state/LocalGameState.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

// A coach whose answers a test sets and whose calls it counts.
class CountingCoach : public Control, public MatchCoach {
public:
  bool is_active = false;
  bool is_click_only = false;
  bool is_shown = false;
  bool next_ready = false;
  bool back_ready = false;

  int binds = 0;
  QString bound_phase;
  QString bound_viewer;
  int holds = 0;
  int collapses = 0;
  int nexts = 0;
  int backs = 0;

  void bind_tutorial(const MatchStateView& state, const QString& viewer_team) override {
    ++binds;
    bound_phase = state.record().value("phase").toString();
    bound_viewer = viewer_team;
  }
  bool active() const override { return is_active; }
  bool click_only() const override { return is_click_only; }
  void hold_local() override { ++holds; }
  bool shown() const override { return is_shown; }
  bool collapse() override {
    ++collapses;
    is_shown = false;
    return true;
  }
  bool can_press_next() const override { return next_ready; }
  bool press_next() override {
    ++nexts;
    return true;
  }
  bool press_back() override {
    if (!back_ready) return false;
    ++backs;
    return true;
  }
};

struct Screen {
  TestViewport ui{{1600, 900}};
  Main* main = nullptr;
  CountingCoach* coach = nullptr;
  int menus = 0;
  Screen() {
    main = new Main();
    main->live_flags = false;
    main->hooks.menu_requested = [this] { ++menus; };
    main->coach_factory = [this](Main*) {
      coach = new CountingCoach();
      return coach;
    };
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frame();
  }
};

}  // namespace

class TestMatchLinks : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void cleanup() { UiTokens::force_mobile = false; }

  // Every refresh hands the coach the state shown and the viewer's side.
  void the_coach_follows_every_refresh() {
    Screen s;
    QVERIFY(s.coach);
    QCOMPARE(s.main->coach(), static_cast<Control*>(s.coach));
    QCOMPARE(s.main->coach_link(), static_cast<MatchCoach*>(s.coach));
    QVERIFY(s.coach->binds >= 1);
    QCOMPARE(s.coach->bound_phase, QStringLiteral("preparation"));
    QCOMPARE(s.coach->bound_viewer, QStringLiteral("blue"));
    const int before = s.coach->binds;
    s.main->refresh();
    QCOMPARE(s.coach->binds, before + 1);
  }

  // The coach's keys go to the coach while it asks for them, and on to the
  // screen (the menu) otherwise.
  void the_coach_takes_its_keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("next_ready");
    QTest::addColumn<bool>("back_ready");
    QTest::addColumn<int>("collapses");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<int>("backs");
    QTest::addColumn<int>("menus");
    QTest::newRow("Escape folds the shown coach") << int(Qt::Key_Escape) << true << false << false << 1 << 0 << 0 << 0;
    QTest::newRow("Escape opens the menu past a folded coach")
        << int(Qt::Key_Escape) << false << false << false << 0 << 0 << 0 << 1;
    QTest::newRow("Enter steps on") << int(Qt::Key_Return) << true << true << false << 0 << 1 << 0 << 0;
    QTest::newRow("Right steps on") << int(Qt::Key_Right) << true << true << false << 0 << 1 << 0 << 0;
    QTest::newRow("Enter with no next step") << int(Qt::Key_Return) << true << false << false << 0 << 0 << 0 << 0;
    QTest::newRow("Left steps back") << int(Qt::Key_Left) << true << false << true << 0 << 0 << 1 << 0;
  }
  void the_coach_takes_its_keys() {
    QFETCH(int, key);
    QFETCH(bool, shown);
    QFETCH(bool, next_ready);
    QFETCH(bool, back_ready);
    Screen s;
    s.coach->is_active = true;
    s.coach->is_shown = shown;
    s.coach->next_ready = next_ready;
    s.coach->back_ready = back_ready;
    s.ui.press(Qt::Key(key));
    s.ui.frame();
    QTEST(s.coach->collapses, "collapses");
    QTEST(s.coach->nexts, "nexts");
    QTEST(s.coach->backs, "backs");
    QTEST(s.menus, "menus");
  }

  // A step that takes clicks only turns a hand card dropped on the board
  // away with a toast telling the player to click.
  void a_click_only_step_turns_a_dropped_card_away_data() {
    QTest::addColumn<bool>("click_only");
    QTest::newRow("click-only step") << true;
    QTest::newRow("any step") << false;
  }
  void a_click_only_step_turns_a_dropped_card_away() {
    QFETCH(bool, click_only);
    Screen s;
    s.coach->is_active = true;
    s.coach->is_click_only = click_only;
    emit s.main->board()->card_dropped(2, "A", DragPayload{.kind = "hand", .team = "blue", .card_type = "knight"});
    s.main->notifications()->flush();
    s.ui.frame();
    const bool told =
        s.main->notifications()->current_text() == QStringLiteral("Click the Bluff, then the tile, this time");
    QCOMPARE(told, click_only);
  }

  // An attack chosen while a tutorial runs holds the coach's step until the
  // server answers; without a running tutorial the coach is not asked.
  void an_attack_holds_the_running_tutorial_data() {
    QTest::addColumn<bool>("active");
    QTest::newRow("tutorial running") << true;
    QTest::newRow("no tutorial") << false;
  }
  void an_attack_holds_the_running_tutorial() {
    QFETCH(bool, active);
    Screen s;
    s.coach->is_active = active;
    s.main->selection()->commit_attack("red-3", "red");
    QCOMPARE(s.coach->holds, active ? 1 : 0);
  }

  // A control that does not implement MatchCoach is placed but never asked:
  // the keys go on to the screen.
  void a_plain_coach_control_is_never_asked() {
    TestViewport ui{{1600, 900}};
    Main* main = new Main();
    main->live_flags = false;
    int menus = 0;
    main->hooks.menu_requested = [&menus] { ++menus; };
    main->coach_factory = [](Main*) { return new Control(); };
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frame();
    QVERIFY(main->coach());
    QVERIFY(!main->coach_link());
    QVERIFY(!main->coach_active());
    ui.press(Qt::Key_Escape);
    QCOMPARE(menus, 1);
  }

  // In the phone layout the screen builds the phone frame itself, directly
  // above the board layout, and binds it with the state shown on every
  // refresh; the desktop builds none.
  void the_phone_frame_follows_every_refresh() {
    {
      Screen desktop;
      QVERIFY(!desktop.main->mobile_shell());
      QVERIFY(!desktop.main->find_as<Control>(MobileShell::NAME));
    }
    UiTokens::force_mobile = true;
    Screen s;
    MobileShell* shell = s.main->mobile_shell();
    QVERIFY(shell);
    QCOMPARE(s.main->find_as<MobileShell>(MobileShell::NAME), shell);
    QCOMPARE(shell->index_in_parent(), s.main->layout()->index_in_parent() + 1);
    QCOMPARE(shell->state().phase(), QStringLiteral("preparation"));
    QCOMPARE(shell->viewer(), QStringLiteral("blue"));
    s.main->offline_store()->load_fixture(LocalGameState::BATTLE_FIXTURE);
    QCOMPARE(shell->state().phase(), QStringLiteral("battle"));
    QCOMPARE(shell->state().record(), s.main->bound_state().record());
  }
};

QTEST_MAIN(TestMatchLinks)
#include "test_match_links.moc"
