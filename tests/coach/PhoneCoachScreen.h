#pragma once

#include <QDir>
#include <QFile>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include "coach/Coach.h"
#include "coach/CoachPhone.h"
#include "coach/TutorialCopy.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/Control.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "phone/MobileShell.h"
#include "support/FakeLiveMatch.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

// The real match screen of a tutorial match in the phone layout, seated
// through an in-process live match, at a phone's landscape size (the frame
// is 585 units high, so 1300x585 is a wide phone and 1170x585 a narrow one).
//
//   PhoneCoachScreen s({1300, 585}, PhoneCoachScreen::at("battle", "end_turn_3", 3));
//   s.view(12);   // browses back to step 12
//   QCOMPARE(s.coach()->mobile_side(), QStringLiteral("right"));
struct PhoneCoachScreen {
  struct Mobile {
    Mobile() { UiTokens::force_mobile = true; }
    ~Mobile() { UiTokens::force_mobile = false; }
  } mobile;
  FakeLiveMatch live;
  TestViewport ui;
  Main* main = nullptr;

  PhoneCoachScreen(const QSize& size, const QVariantMap& first) : ui(size) {
    main = new Main();
    live.join_as(QStringLiteral("t1"), QStringLiteral("blue"), first);
    main->client = &live;
    main->live_flags = false;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frames(2);
    settle();
  }

  Coach* coach() const { return main->coach(); }
  CoachPhone* phone() const { return coach()->phone(); }
  MobileShell* shell() const { return main->mobile_shell(); }

  // Lets ribbons play out and the frame's room slide to where it goes.
  void settle() {
    Notifications* layer = main->notifications();
    for (int i = 0; i < 1000 && layer; ++i) {
      layer->flush();
      if (layer->current_kind() != QLatin1String("ribbon") && !layer->waiting_kinds().contains(QLatin1String("ribbon")))
        break;
      ui.frame(50);
    }
    FrameClock::instance().flush_deferred();
    ui.frames(30, 20);
  }

  void push(const QVariantMap& state) {
    live.push(state);
    FrameClock::instance().flush_deferred();
    ui.frames(2);
    settle();
  }

  // Browses back from the live step until `step` is on view.
  bool view(int step) {
    for (int i = 0; i < 60 && coach()->viewed_step() > step; ++i)
      if (!coach()->press_back()) return false;
    settle();
    return coach()->viewed_step() == step;
  }

  // The packaged fixture `name` with a tutorial record at the server's `key`.
  static QVariantMap at(const QString& name, const QString& key, int chapter, qint64 version = 40) {
    QFile file(test_support::source_dir() + QStringLiteral("/data/fixtures/") + name + QStringLiteral(".json"));
    QVariantMap state = file.open(QIODevice::ReadOnly) ? Rec::parse_object(file.readAll()) : QVariantMap();
    state.insert(QStringLiteral("tutorial"),
                 QVariantMap{{QStringLiteral("step"), key}, {QStringLiteral("chapter"), chapter}});
    state.insert(QStringLiteral("state_version"), version);
    return state;
  }

  // In screen units: the frame and the panel as the player sees them.
  QRectF screen_rect() const { return QRectF(QPointF(0, 0), QSizeF(ui.root()->size())); }
};
