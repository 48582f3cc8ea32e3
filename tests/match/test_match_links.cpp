// The phone frame as the match screen calls it: the screen knows it only as
// the control its factory made, and reaches it through the interface it
// implements (MatchPhoneFrame). The test builds the real screen with a
// stand-in made by the factory and checks what the screen asks of it.
#include <QtTest>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "engine/Control.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "panels/MatchPhoneFrame.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

// A phone frame and its drawer that write down what they were asked, in order.
class RecordingDrawer : public Control, public MatchPhoneDrawer {
public:
  QStringList* calls = nullptr;
  void disarm_stance() override { calls->append("disarm"); }
};

class RecordingFrame : public Control, public MatchPhoneFrame {
public:
  QStringList calls;
  RecordingDrawer* drawer = nullptr;
  QString viewer;
  RecordingFrame() {
    drawer = new RecordingDrawer();
    drawer->calls = &calls;
    add_child(drawer);
  }
  MatchPhoneDrawer* drawer_view() const override { return drawer; }
  void bind_state(const MatchStateView& state, const QString& viewer_team) override {
    calls.append("bind:" + state.record().value("phase").toString());
    viewer = viewer_team;
  }
};

struct Screen {
  TestViewport ui{{1600, 900}};
  Main* main = nullptr;
  RecordingFrame* frame = nullptr;
  int menus = 0;
  explicit Screen(bool with_frame = false) {
    main = new Main();
    main->live_flags = false;
    main->hooks.menu_requested = [this] { ++menus; };
    if (with_frame)
      main->mobile_shell_factory = [this](Main*) {
        frame = new RecordingFrame();
        return frame;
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

  // In the phone layout the frame lets its drawer's stance go, then binds
  // the state shown, on every refresh.
  void the_phone_frame_follows_every_refresh() {
    UiTokens::force_mobile = true;
    Screen s(true);
    QVERIFY(s.frame);
    QCOMPARE(s.main->mobile_shell(), static_cast<Control*>(s.frame));
    QVERIFY(s.frame->calls.size() >= 2);
    QCOMPARE(s.frame->calls.mid(0, 2), (QStringList{"disarm", "bind:preparation"}));
    QCOMPARE(s.frame->viewer, QStringLiteral("blue"));
    s.frame->calls.clear();
    s.main->refresh();
    QCOMPARE(s.frame->calls, (QStringList{"disarm", "bind:preparation"}));
  }
};

QTEST_MAIN(TestMatchLinks)
#include "test_match_links.moc"
