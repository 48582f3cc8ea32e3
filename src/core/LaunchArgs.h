#pragma once

#include <QStringList>

// Answers what every part asks about the run: is this a web build, does a
// hosting page own the program, and which arguments did the user give.
// Static only.
class LaunchArgs {
public:
  LaunchArgs() = delete;

  // When set, the run takes the page-owned paths although it is not a web build.
  static inline bool fake_web = false;
  // How often reload_page was called (inspection only).
  static inline int reloads = 0;

  static bool is_web();
  // The name of the platform the client runs on ("Linux", "Windows", "Web"...),
  // as the log's launch fields and the server's request headers carry it.
  static QString platform_name();
  static bool browser_owns();
  // Whether the platform draws nowhere ("offscreen" or "minimal"): tests,
  // tools and servers, where no window is shown and no sound is made.
  static bool is_headless();
  // The user's arguments: those after the first "--" (or "++") when there is
  // one, else every argument after the program name. Empty in a web build.
  static QStringList user();
  // The arguments before the user's ones (empty when there is no "--").
  static QStringList engine_args();
  // The same split over any command line (the program first).
  static QStringList engine_args_of(const QStringList& command_line);
  static void reload_page();

  // The whole command line in use: the application's, unless a test set one.
  static QStringList command_line();
  static void set_command_line_for_tests(const QStringList& arguments);
  static void clear_command_line_for_tests();
};
