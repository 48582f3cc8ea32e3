#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include "coach/Coach.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/Control.h"
#include "foundation/notify/Notifications.h"
#include "match/CoachHookup.h"
#include "match/Main.h"
#include "support/FakeLiveMatch.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

// The real match screen of a tutorial match, seated through an in-process
// live match, at the desktop size the coach is laid out for. States are the
// packaged fixtures with a `tutorial` record put in.
//
//   CoachScreen s(CoachScreen::tutorial(CoachScreen::fixture("battle"), "attack_militia", 1, expect));
//   s.ui.press(Qt::Key_Escape);
//   QVERIFY(s.coach()->collapsed);
struct CoachScreen {
  FakeLiveMatch live;
  TestViewport ui{{1920, 1080}};
  Main* main = nullptr;
  int titles = 0;

  // Seated with `first` (the default), or offline with `first` as the
  // offline store's state; `listen`: the shell is there to take the title
  // request.
  explicit CoachScreen(const QVariantMap& first, bool seated = true, bool listen = true) {
    main = new Main();
    if (seated) {
      live.join_as(QStringLiteral("t1"), QStringLiteral("blue"), first);
    } else {
      const QString path = QDir::temp().filePath(QStringLiteral("coach-offline-state.json"));
      QFile file(path);
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(QJsonObject::fromVariantMap(first)).toJson());
      main->fixture_path = path;
    }
    main->client = &live;
    main->live_flags = false;
    if (listen) QObject::connect(main, &Main::title_requested, main, [this] { ++titles; });
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frames(2);
    settle();
  }

  Coach* coach() const { return main->coach(); }
  CoachHookup* hookup() const { return main->coach_hookup(); }
  void push(const QVariantMap& state) {
    live.push(state);
    FrameClock::instance().flush_deferred();
    ui.frames(2);
    settle();
  }

  // Lets the phase ribbons a new state brings play out (the coach stands
  // aside while they show).
  void settle() {
    Notifications* layer = main->notifications();
    for (int i = 0; i < 1000 && layer; ++i) {
      layer->flush();
      if (layer->current_kind() != QLatin1String("ribbon") && !layer->waiting_kinds().contains(QLatin1String("ribbon")))
        break;
      ui.frame(50);
    }
    FrameClock::instance().flush_deferred();
    ui.frame();
  }

  // A packaged fixture ("battle", "preparation", "reveal", "round_end").
  static QVariantMap fixture(const QString& name) {
    QFile file(test_support::source_dir() + QStringLiteral("/data/fixtures/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return Rec::parse_object(file.readAll());
  }

  // `state` with a tutorial record at the server's step `key`, expecting
  // `action` (none when empty) with `data`.
  static QVariantMap tutorial(QVariantMap state, const QString& key, int chapter = 1, const QString& action = {},
                              const QVariantMap& data = {}) {
    QVariantMap record{{QStringLiteral("step"), key}, {QStringLiteral("chapter"), chapter}};
    if (!action.isEmpty())
      record.insert(QStringLiteral("expect"),
                    QVariantMap{{QStringLiteral("action_type"), action}, {QStringLiteral("action_data"), data}});
    state.insert(QStringLiteral("tutorial"), record);
    return state;
  }

  // The state with a newer version, so a push is taken as news.
  static QVariantMap later(QVariantMap state, qint64 version) {
    state.insert(QStringLiteral("state_version"), version);
    return state;
  }
};
