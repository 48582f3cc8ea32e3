#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include "engine/KeyNames.h"

class QEvent;

// One input that can trigger an action: a key chord or a mouse button.
struct InputBinding {
  enum Kind { NONE, KEY, MOUSE };
  Kind kind = NONE;
  KeyChord chord;
  int mouse = 0;  // KeyNames::mouse_number

  static InputBinding from_key_text(const QString& text);  // NONE when unknown
  static InputBinding from_mouse(int number);
  bool is_valid() const { return kind != NONE; }
  QString text() const;  // the key text, or "" for a mouse button
  bool operator==(const InputBinding& o) const { return kind == o.kind && chord == o.chord && mouse == o.mouse; }
};

// Named actions and the inputs that trigger them, with our own key names.
//
//   InputMap& im = InputMap::instance();
//   im.set_bindings("ui_cancel", {InputBinding::from_key_text("Escape"), InputBinding::from_mouse(2)});
//   if (im.is_action_press(event, "ui_cancel")) cancel();
//
// A key press matches a key binding when key, keypad flag and modifiers are the
// same (the main and the keypad Enter count as one key; a modifier key's
// binding also allows other modifiers held); a release matches by key alone
// (modifiers may already be up). Keys are matched by their place on the
// keyboard where the press tells it (see KeyNames). A mouse press or release
// matches by button. `feed` keeps the held state for
// actions read while held (`is_action_held`).
class InputMap : public QObject {
  Q_OBJECT
public:
  static InputMap& instance();

  void add_action(const QString& action);
  void erase_action(const QString& action);
  bool has_action(const QString& action) const { return _bindings.contains(action); }
  QStringList actions() const { return _order; }

  void set_bindings(const QString& action, const QList<InputBinding>& bindings);
  QList<InputBinding> bindings(const QString& action) const { return _bindings.value(action); }

  // Whether the event (key or mouse, press or release) is one of the action's.
  bool event_is_action(const QEvent* event, const QString& action) const;
  bool is_action_press(const QEvent* event, const QString& action) const;
  bool is_action_release(const QEvent* event, const QString& action) const;
  // Every action the event belongs to, in the order the actions were added.
  QStringList actions_for(const QEvent* event) const;
  static bool binding_matches(const InputBinding& binding, const QEvent* event);

  // Held state, kept from the events fed in (a viewport filter feeds it).
  void feed(const QEvent* event);
  bool is_action_held(const QString& action) const { return _held.contains(action); }
  void release_all();

signals:
  void bindings_changed(const QString& action);
  void action_pressed(const QString& action);
  void action_released(const QString& action);

private:
  InputMap() = default;
  QStringList _order;
  QHash<QString, QList<InputBinding>> _bindings;
  QSet<QString> _held;
};
