#pragma once

#include <QGraphicsSceneMouseEvent>
#include <QtTest>

#include "board/BoardView.h"
#include "core/FrameClock.h"
#include "engine/Control.h"
#include "engine/DragDrop.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "match/PhoneDrawerRules.h"
#include "match/Selection.h"
#include "phone/MobileCardView.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileShell.h"
#include "phone/MobileTargetList.h"
#include "phone/MobileTargetPill.h"
#include "phone/MobileUnitView.h"
#include "support/FakeLiveMatch.h"
#include "support/TestViewport.h"

// The match screen built in its phone form, on a 1300 × 585 window (the
// phone frame at scale 1), offline from a fixture or seated through a fake
// live match. The drawer is found by its node path, as the coach finds it.
struct DrawerScreen {
  struct Mobile {
    Mobile() { UiTokens::force_mobile = true; }
    ~Mobile() { UiTokens::force_mobile = false; }
  };
  static inline const QString DRAWER_PATH = QStringLiteral("MobileShell/Frame/Drawer/MobileDrawer");

  Mobile mobile;
  TestViewport ui{{1300, 585}};
  FakeLiveMatch live;
  Main* main = nullptr;

  // Offline from the fixture when `state` is empty, else seated as blue holding it.
  explicit DrawerScreen(const QVariantMap& state = {}, const QString& fixture = LocalGameState::PREPARATION_FIXTURE) {
    main = new Main();
    main->client = &live;
    main->live_flags = false;
    main->fixture_path = fixture;
    ui.root()->add_child(main);
    if (!state.isEmpty()) live.join_as(QStringLiteral("g1"), QStringLiteral("blue"), state);
    settle();
  }
  void settle(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      ui.frame();
      FrameClock::instance().flush_deferred();
    }
  }
  void push(const QVariantMap& state) {
    live.push(state);
    settle();
  }
  MobileDrawer* drawer() const { return main->find_as<MobileDrawer>(DRAWER_PATH); }
  PhoneDrawerRules* rules() const { return main->drawer_rules(); }
  MobileShell* shell() const { return qobject_cast<MobileShell*>(main->find(Main::MOBILE_SHELL)); }
  Selection* pick() const { return main->selection(); }

  // A shown control anywhere under `from` by object name, depth first.
  static Control* named(const QGraphicsItem* from, const QString& name) {
    if (!from) return nullptr;
    for (QGraphicsItem* child : from->childItems()) {
      QGraphicsObject* obj = child->toGraphicsObject();
      auto* c = obj ? qobject_cast<Control*>(obj) : nullptr;
      if (!c || !c->isVisible()) continue;
      if (c->objectName() == name) return c;
      if (Control* deeper = named(c, name)) return deeper;
    }
    return nullptr;
  }
  Control* in_drawer(const QString& name) const { return named(drawer(), name); }

  // A finger on the screen: down at `from`, moved to `to` in steps, lifted there.
  void swipe(const QPointF& from, const QPointF& to, int steps = 6) {
    ui->push_pointer(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, false);
    for (int i = 1; i <= steps; ++i) {
      const QPointF at = from + (to - from) * (double(i) / steps);
      ui->push_pointer(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, false);
    }
    ui->push_pointer(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, false);
    settle();
  }
  bool tap(const Control* control) {
    const bool ok = ui.click(control);
    settle();
    return ok;
  }
  bool tap(const QString& name_in_drawer) { return tap(in_drawer(name_in_drawer)); }
  bool tap_tab() { return tap(drawer()->tab()); }
};
