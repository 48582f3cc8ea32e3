#pragma once

#include <QList>
#include <QString>

#include "engine/Control.h"

// The screens' focus helpers: node paths between two controls (what
// the engine's focus links hold), a chain that Tab walks with wrap-around,
// and giving the focus with or without the keyboard ring.
class FocusLinks {
public:
  FocusLinks() = delete;

  // The node path from `from` to `to` ("." for the same control, "" when either is missing).
  static QString path(const Control* from, const Control* to);
  // Tab and Shift+Tab walk `chain` in order and wrap at both ends.
  static void link_tab_chain(const QList<Control*>& chain);
  // Sets one arrow neighbour: `to` nullptr clears it, `to == from` stays put.
  static void set_side(Control* from, Control::Side side, const Control* to);
  // A focus given by code draws no ring unless asked; the keyboard's does.
  static void give(Control* control, bool show_ring);
  // True when the control exists and could take the focus now
  // (Control::can_take_focus: shown, enabled, focusable, not a disabled button).
  static bool can_focus(const Control* control);
  // The control holding the scene's focus, or nullptr.
  static Control* focused(const Control* in_scene_of);
  // True when `inner` is `outer` or lies below it.
  static bool is_inside(const Control* inner, const Control* outer);
  // Escape, or whatever the key bindings name as the cancel action.
  static bool is_cancel(const QEvent* event);
  // Whether the focus ring of a focused control shows.
  static bool ring_shown(const Control* control);
};
