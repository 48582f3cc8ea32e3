#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

// Our own names for keys, as the key bindings and the settings file write
// them: modifiers first, each followed by "+", then the key ("Shift+Tab",
// "Ctrl+S", "Space", "Escape", "Enter", "Kp Enter", "F5", "Left", "A", "7").
// Shift+Tab arrives from Qt as Backtab; it is named and matched as Shift+Tab.
//
//   KeyNames::text(Qt::Key_Tab, Qt::ShiftModifier)     -> "Shift+Tab"
//   KeyChord c = KeyNames::parse("ctrl+s");           // case does not matter
//   KeyNames::chord_of(event) == c                     // same key and modifiers
struct KeyChord {
  int key = 0;  // a Qt::Key, 0 for none
  Qt::KeyboardModifiers modifiers;
  bool keypad = false;  // the keypad's variant of the key ("Kp 7")
  bool is_valid() const { return key != 0; }
  bool operator==(const KeyChord& o) const { return key == o.key && modifiers == o.modifiers && keypad == o.keypad; }
  bool operator!=(const KeyChord& o) const { return !(*this == o); }
};

class KeyNames {
public:
  // The name of one key without modifiers ("" for a key without a name).
  static QString key_name(int qt_key, bool keypad = false);
  // The full text of a chord; modifiers of a modifier key itself are dropped.
  static QString text(int qt_key, Qt::KeyboardModifiers modifiers, bool keypad = false);
  static QString text(const KeyChord& chord) { return text(chord.key, chord.modifiers, chord.keypad); }
  // Reads a text back; an unknown name gives an invalid chord.
  static KeyChord parse(const QString& text);
  // The chord a key event stands for (Backtab as Shift+Tab; a modifier key
  // pressed alone without its own modifier flag).
  static KeyChord chord_of(const QKeyEvent* event);
  static bool is_modifier(int qt_key);
  static Qt::KeyboardModifier modifier_of(int qt_key);

  // Mouse buttons by the numbers the bindings use: 1 left, 2 right,
  // 3 middle, 8 and 9 the extra buttons; 0 for anything else.
  static int mouse_number(Qt::MouseButton button);
  static Qt::MouseButton mouse_button(int number);
};
