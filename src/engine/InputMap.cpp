/*
 * Turns Qt key and mouse events into named actions. Matching rests on binding_matches, which
 * compares one event with one binding; event_is_action tries an action's bindings in turn, and
 * actions_for repeats that over the registered actions. feed builds on these to keep the set of
 * held actions, and signals only when an action enters or leaves that set. The held state is
 * therefore only as current as the events passed to feed.
 */
#include "engine/InputMap.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

InputBinding InputBinding::from_key_text(const QString& text) {
  InputBinding b;
  b.chord = KeyNames::parse(text);
  if (b.chord.is_valid()) b.kind = KEY;
  return b;
}

// A number that KeyNames::mouse_button does not know, such as 4, leaves the binding at NONE, so
// set_bindings drops it.
InputBinding InputBinding::from_mouse(int number) {
  InputBinding b;
  if (KeyNames::mouse_button(number) != Qt::NoButton) {
    b.kind = MOUSE;
    b.mouse = number;
  }
  return b;
}

QString InputBinding::text() const { return kind == KEY ? KeyNames::text(chord) : QString(); }

InputMap& InputMap::instance() {
  static InputMap* im = new InputMap();
  return *im;
}

void InputMap::add_action(const QString& action) {
  // Adding an action again keeps its bindings and its place in the order.
  if (_bindings.contains(action)) return;
  _bindings.insert(action, {});
  _order.append(action);
}

void InputMap::erase_action(const QString& action) {
  _bindings.remove(action);
  _order.removeAll(action);
  // A held action is forgotten here without action_released being emitted.
  _held.remove(action);
  emit bindings_changed(action);
}

void InputMap::set_bindings(const QString& action, const QList<InputBinding>& bindings) {
  add_action(action);
  QList<InputBinding> valid;
  for (const InputBinding& b : bindings) {
    // Unknown key texts arrive as NONE bindings and are skipped; a binding listed twice is kept
    // once.
    if (b.is_valid() && !valid.contains(b)) valid.append(b);
  }
  _bindings[action] = valid;
  emit bindings_changed(action);
}

namespace {

bool is_press(const QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click, so without this case that
    // press would be lost.
    case QEvent::MouseButtonDblClick:
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseDoubleClick: return true;
    default: return false;
  }
}

bool is_release(const QEvent* e) {
  return e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease ||
         e->type() == QEvent::GraphicsSceneMouseRelease;
}

Qt::MouseButton button_of(const QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return static_cast<const QMouseEvent*>(e)->button();
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick: return static_cast<const QGraphicsSceneMouseEvent*>(e)->button();
    default: return Qt::NoButton;
  }
}

}  // namespace

bool InputMap::binding_matches(const InputBinding& binding, const QEvent* event) {
  if (!event || !binding.is_valid()) return false;
  if (binding.kind == InputBinding::KEY) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    KeyChord c = KeyNames::chord_of(static_cast<const QKeyEvent*>(event));
    if (!c.is_valid()) return false;
    // Both Enter keys are one key to a binding, written either way.
    auto is_enter = [](int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; };
    KeyChord want = binding.chord;
    // "Enter" is stored as Key_Return and "Kp Enter" as Key_Enter with the keypad flag, so the
    // event takes over both fields of the binding before they are compared.
    if (is_enter(c.key) && is_enter(want.key)) {
      c.key = want.key;
      c.keypad = want.keypad;
    }
    if (c.key != want.key || c.keypad != want.keypad) return false;
    // Letting go of Ctrl before S must still end a "Ctrl+S" action.
    if (event->type() == QEvent::KeyRelease) return true;
    // A modifier key may be pressed with others held (Ctrl, then Alt for an
    // Alt binding); any other key needs exactly the bound modifiers.
    if (KeyNames::is_modifier(want.key)) return (c.modifiers & want.modifiers) == want.modifiers;
    return c.modifiers == want.modifiers;
  }
  const Qt::MouseButton b = button_of(event);
  // Modifiers play no part for the mouse. button_of answers NoButton for key events, which
  // therefore never match here.
  return b != Qt::NoButton && KeyNames::mouse_number(b) == binding.mouse;
}

bool InputMap::event_is_action(const QEvent* event, const QString& action) const {
  const auto it = _bindings.constFind(action);
  if (it == _bindings.constEnd()) return false;
  for (const InputBinding& b : *it) {
    if (binding_matches(b, event)) return true;
  }
  return false;
}

bool InputMap::is_action_press(const QEvent* event, const QString& action) const {
  return event && is_press(event) && event_is_action(event, action);
}

bool InputMap::is_action_release(const QEvent* event, const QString& action) const {
  return event && is_release(event) && event_is_action(event, action);
}

QStringList InputMap::actions_for(const QEvent* event) const {
  QStringList out;
  // Walks _order because the hash has no defined order of its own.
  for (const QString& a : _order) {
    if (event_is_action(event, a)) out.append(a);
  }
  return out;
}

void InputMap::feed(const QEvent* event) {
  if (!event) return;
  // A key held down repeats as pairs of release and press, both marked
  // auto-repeat; neither is the player letting go or pressing again.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      static_cast<const QKeyEvent*>(event)->isAutoRepeat())
    return;
  const bool press = is_press(event), release = is_release(event);
  if (!press && !release) return;
  // The list is a copy, so slots may add or erase actions during the loop. One event can press or
  // release several actions.
  for (const QString& a : actions_for(event)) {
    if (press && !_held.contains(a)) {
      // The set changes before the signal goes out, so a slot asking is_action_held sees the new
      // state.
      _held.insert(a);
      emit action_pressed(a);
    } else if (release && _held.contains(a)) {
      _held.remove(a);
      emit action_released(a);
    }
  }
}

void InputMap::release_all() {
  // Copied and cleared first, so slots find nothing held. A real release fed in later finds no
  // entry and is not signalled twice.
  const QSet<QString> held = _held;
  _held.clear();
  for (const QString& a : held) emit action_released(a);
}
