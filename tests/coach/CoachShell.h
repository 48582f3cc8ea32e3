#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>

#include "coach/Coach.h"
#include "match/Main.h"
#include "shell/App.h"
#include "shell/ShellFixture.h"

// The whole program started on a fresh profile at a window `size` (the
// tutorial new, unless `tutorial` says otherwise), for the tests that play
// the tutorial from the title; `wait` steps frames until a condition holds.
struct CoachShell : ShellFixture {
  CoachShell(const QStringList& args, const QSize& size, const QString& tutorial = QStringLiteral("new"))
      : ShellFixture(args, size, true, tutorial) {}

  // Frames until `done` holds (false after `ms` of real time).
  bool wait(const std::function<bool()>& done, int ms = 20000) {
    return QTest::qWaitFor(
        [&] {
          ui->frame(16);
          return done();
        },
        ms);
  }

  // Frames until the match screen shows a joined tutorial match with its
  // coach following it; that screen, or null.
  Main* wait_for_lessons() {
    const bool on = wait([&] {
      Main* m = app->match_screen();
      return app->current_screen() == App::SCREEN_GAME && m && m->joined() && m->coach()->active();
    });
    return on ? app->match_screen() : nullptr;
  }
};
