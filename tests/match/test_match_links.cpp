// The phone frame as the match screen calls it: the screen builds the frame
// itself and binds it with what it shows. The coach's side of the screen is
// tested with the coach (tests/coach/test_coach_hookup.cpp).
#include <QtTest>

#include "core/FrameClock.h"
#include "engine/Control.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "phone/MobileShell.h"
#include "state/LocalGameState.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

struct Screen {
  TestViewport ui{{1600, 900}};
  Main* main = nullptr;
  Screen() {
    main = new Main();
    main->live_flags = false;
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
