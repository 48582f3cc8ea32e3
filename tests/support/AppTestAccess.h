#pragma once

#include <QString>

#include "shell/App.h"
#include "shell/GamesRouting.h"
#include "shell/OverlayHost.h"

// The one way tests reach the shell's hooks: they decide whether the window
// counts as focused for the taskbar attention request, and read what the
// shell counted of the work it handed to the system (the attention requests,
// the quits and the last address it opened).
class AppTestAccess {
public:
  // -1 asks the window system, 0 counts the window as unfocused, 1 as focused.
  static void set_focus_override(App& app, int focus) { app._focus_override = focus; }
  static int attention_calls(const App& app) { return app.routing() ? app.routing()->_attention_calls : 0; }
  static int quit_count(const App& app) { return app._overlays->_quit_count; }
  static const QString& last_opened_url(const App& app) { return app._last_opened_url; }
};
