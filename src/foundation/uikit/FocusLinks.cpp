/*
 * Wires up and queries keyboard focus between controls. Links are stored as paths from one control
 * to another rather than as pointers, while the queries read the live scene and accept null
 * controls.
 */
#include "foundation/uikit/FocusLinks.h"

#include <QGraphicsScene>
#include <QKeyEvent>

#include "engine/InputMap.h"
#include "engine/NodePath.h"

QString FocusLinks::path(const Control* from, const Control* to) { return from ? from->path_to(to) : QString(); }

// Closes the chain into a ring: with three controls, the first has (0 + 3 - 1) % 3 = 2, the last,
// as its previous. A single control links to itself, and an empty list does nothing. Entries must
// not be null.
void FocusLinks::link_tab_chain(const QList<Control*>& chain) {
  const int n = int(chain.size());
  for (int i = 0; i < n; ++i) {
    chain[i]->set_focus_next(path(chain[i], chain[(i + 1) % n]));
    chain[i]->set_focus_previous(path(chain[i], chain[(i + n - 1) % n]));
  }
}

// A null target stores an empty path for that side.
void FocusLinks::set_side(Control* from, Control::Side side, const Control* to) {
  if (!from) return;
  from->set_focus_neighbor(side, to ? path(from, to) : QString());
}

void FocusLinks::give(Control* control, bool show_ring) {
  if (!control) return;
  control->setFocus(show_ring ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

bool FocusLinks::can_focus(const Control* control) { return control && control->can_take_focus(); }

Control* FocusLinks::focused(const Control* in_scene_of) {
  if (!in_scene_of || !in_scene_of->scene()) return nullptr;
  QGraphicsItem* item = in_scene_of->scene()->focusItem();
  // The focus item may be a plain graphics item; toGraphicsObject() then gives null, and so does
  // the cast.
  return item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr;
}

bool FocusLinks::is_inside(const Control* inner, const Control* outer) {
  if (!inner || !outer) return false;
  // isAncestorOf() is false for the item itself, so equality is tested separately.
  return inner == outer || outer->isAncestorOf(inner);
}

bool FocusLinks::is_cancel(const QEvent* event) {
  if (!event || event->type() != QEvent::KeyPress) return false;
  const InputMap& map = InputMap::instance();
  // Escape counts by itself only while no "ui_cancel" action exists; once it does, its bindings
  // alone decide.
  if (map.has_action(QStringLiteral("ui_cancel"))) return map.is_action_press(event, QStringLiteral("ui_cancel"));
  return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

namespace {

// Reads a protected flag of any control through a member pointer named in a
// subclass, which the language allows.
struct RingFlag : Control {
  static bool of(const Control* c) {
    // The pointer's type belongs to Control, where the flag is declared, so it can be called on a
    // control that is no RingFlag.
    bool (Control::*flag)() const = &RingFlag::focus_visible;
    return (c->*flag)();
  }
};

}  // namespace

bool FocusLinks::ring_shown(const Control* control) { return control && control->has_focus() && RingFlag::of(control); }
