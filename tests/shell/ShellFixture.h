#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/LaunchArgs.h"
#include "engine/Control.h"
#include "foundation/settings/SettingsStore.h"
#include "shell/App.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

// One window with a settings store and the shell in it, started with `args`
// as its command line: the shell reads its flags and shows its first screen
// when it is added (unless `auto_start` is off). It opens no links, slides no
// drawer and ends no program: a quit is counted in `quits`. Freeing it frees
// the shell with whatever requests are still out, which ends every wait on
// them. A test's own fixture derives from it and adds what it looks at.
struct ShellFixture {
  SettingsStore* store = nullptr;
  std::unique_ptr<TestViewport> ui;
  App* app = nullptr;
  int quits = 0;

  explicit ShellFixture(const QStringList& args, const QSize& size = {1600, 900}, bool auto_start = true,
                        const QString& tutorial = QStringLiteral("skipped")) {
    LaunchArgs::set_command_line_for_tests(QStringList{QStringLiteral("duneholme"), QStringLiteral("--")} + args);
    store = test_support::open_memory_settings();
    store->set_value(QStringLiteral("tutorial"), tutorial);
    ui = std::make_unique<TestViewport>(size);
    app = new App();
    app->auto_start = auto_start;
    app->open_links = false;
    app->animate_drawer = false;
    app->quit_hook = [this] { ++quits; };
    ui->root()->add_child(app);
    app->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  }
  ~ShellFixture() {
    ui.reset();
    delete store;
    LaunchArgs::clear_command_line_for_tests();
  }
  ShellFixture(const ShellFixture&) = delete;
  ShellFixture& operator=(const ShellFixture&) = delete;
};
