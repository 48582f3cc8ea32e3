#pragma once

#include <QDir>
#include <QJsonDocument>
#include <QtTest>

#include "core/FrameClock.h"
#include "engine/Control.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "phone/MobilePlate.h"
#include "phone/MobileReachToggle.h"
#include "phone/MobileShell.h"
#include "phone/MobileStatus.h"
#include "phone/MobileStatusTab.h"
#include "phone/MobileTopBar.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"
#include "state/MatchStateView.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

// The match screen built in phone form (as `--mobile` builds it) at a window
// size, showing an offline state, with the frame's bars, plates, tab, toggle
// and status sheet found by their node paths, so tests press them as a player
// would and look at what the player sees.
class ChromeHost {
public:
  static double mpx(double mock) { return MobileShell::mpx(mock); }

  explicit ChromeHost(const QSize& size = {1300, 585}) : ui(size) {
    UiTokens::force_mobile = true;
    main = new Main();
    main->live_flags = false;
    main->fixture_path = LocalGameState::BATTLE_FIXTURE;
    ui.root()->add_child(main);
    settle();
    shell = main->mobile_shell();
    bar = part<MobileTopBar>("TopBar");
    opponent = part<MobilePlate>("Opponent");
    plate = part<MobilePlate>("Plate");
    tab = part<MobileStatusTab>("StatusTab");
    reach = part<MobileReachToggle>("ReachToggle");
    status = part<MobileStatus>("Status");
  }
  ~ChromeHost() { UiTokens::force_mobile = false; }
  ChromeHost(const ChromeHost&) = delete;
  ChromeHost& operator=(const ChromeHost&) = delete;

  // A part of the frame by its path below "MobileShell/Frame".
  template <class T = Control>
  T* part(const QString& path) const {
    return main->find_as<T>(QStringLiteral("MobileShell/Frame/") + path);
  }

  // Shows `state` from `viewer`'s side, as the offline store shows a fixture.
  void bind(const QVariantMap& state, const QString& viewer = QStringLiteral("blue")) {
    static int serial = 0;
    const QString dir = test_support::test_home() + QStringLiteral("/states");
    QDir().mkpath(dir);
    const QString path = QStringLiteral("%1/state-%2.json").arg(dir).arg(++serial);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument::fromVariant(state).toJson());
    file.close();
    main->offline_viewer_team = viewer;
    main->offline_store()->load_fixture(path);
    settle();
  }

  void settle() {
    FrameClock::instance().flush_deferred();
    ui.frames(3);
    FrameClock::instance().flush_deferred();
    ui.frame();
  }

  void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    ui.click_at(at, button);
    settle();
  }
  void press(const Control* control, Qt::MouseButton button = Qt::LeftButton) {
    QVERIFY(ui.click(control, button));
    settle();
  }

  static QVariantMap fixture(const QString& name) {
    return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/%1.json").arg(name));
  }

  TestViewport ui;
  Main* main = nullptr;
  MobileShell* shell = nullptr;
  MobileTopBar* bar = nullptr;
  MobilePlate* opponent = nullptr;
  MobilePlate* plate = nullptr;
  MobileStatusTab* tab = nullptr;
  MobileReachToggle* reach = nullptr;
  MobileStatus* status = nullptr;
};
