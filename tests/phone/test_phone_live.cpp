#include <QtTest>

#include "core/LaunchArgs.h"
#include "engine/Button.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/DropActions.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "phone/MobileShell.h"
#include "state/Team.h"
#include "support/MemorySettings.h"
#include "support/StandInServer.h"
#include "support/TestViewport.h"

// The phone layout against the program's own stand-in server: with
// `--mobile` and `--live` the match starts in the phone frame, and Ready
// tapped in the frame's action row reaches the server once.
class TestPhoneLive : public QObject {
  Q_OBJECT

  StandInServer _server;
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    QVERIFY(_server.start());
  }
  void cleanupTestCase() { delete _store; }
  void cleanup() { LaunchArgs::clear_command_line_for_tests(); }

  void mobile_flag_starts_in_the_phone_frame_and_ready_reaches_the_server() {
    TestViewport ui({1300, 585});
    GameClient client;
    LaunchArgs::set_command_line_for_tests({"duneholme", "--live", "--mobile", "--host=" + _server.host()});
    QVERIFY(!UiTokens::force_mobile);
    QVERIFY(UiTokens::is_mobile_game());
    auto* main = new Main();
    main->client = &client;
    ui.root()->add_child(main);
    QVERIFY(main->is_mobile());
    MobileShell* shell = main->mobile_shell();
    QVERIFY(shell);
    QVERIFY(ui.frames_until(
        [&] { return main->live_seat() && main->bound_state().phase() == MatchStateView::PREPARATION; }));
    // The frame shows the live state, from the viewer's side.
    QCOMPARE(shell->state().record(), main->bound_state().record());
    QCOMPARE(shell->viewer(), client.team());
    QVERIFY(!main->find_as<Control>(Main::HUD)->isVisible());

    // Ready, as the player taps it in the action row.
    Control* ready = main->find_as<Control>(QStringLiteral("MobileShell/Frame/Actions/Primary"));
    QVERIFY(ready);
    QVERIFY(ready->isVisible());
    auto* button = qobject_cast<Button*>(ready);
    QVERIFY(button);
    QVERIFY(ui.frames_until([&] { return !button->is_disabled(); }));
    QVERIFY(ui.click(ready));
    const QString team = client.team();
    const auto readies = [&] {
      int n = 0;
      for (const QVariant& a :
           _server.call("GET", "/__control/actions?game_id=" + client.game_id()).value("actions").toList()) {
        const QVariantMap action = a.toMap();
        if (action.value("team").toString() == team &&
            action.value("action_type").toString() == DropActions::TEAM_READY)
          ++n;
      }
      return n;
    };
    QVERIFY(ui.frames_until([&] { return readies() > 0; }));
    // The server lists the viewer's team as ready, and the frame shows that state.
    QVERIFY(ui.frames_until([&] { return main->bound_state().ready_teams().contains(team); }));
    QCOMPARE(readies(), 1);
    QCOMPARE(shell->state().record(), main->bound_state().record());
  }
};

QTEST_MAIN(TestPhoneLive)
#include "test_phone_live.moc"
