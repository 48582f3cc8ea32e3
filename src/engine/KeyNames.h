#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

// Our own names for keys, as the key bindings and the settings file write
// them: modifiers first, each followed by "+", then the key ("Shift+Tab",
// "Ctrl+S", "Space", "Escape", "Enter", "Kp Enter", "Kp Add", "F5", "Left",
// "A", "7", "Minus").
//
// A key is named by its place on the keyboard: the name of the key at the
// same place on a US keyboard, whatever the player's layout makes of it. So a
// binding of "Q" is the key right of Tab on a French keyboard too, where it
// types "A", and Shift+1 is "Shift+1" although the layout reports "!". The
// place comes from the press's native scan code, where the platform gives one
// (X11 and Wayland give xkb keycodes). Presses without one (made by the
// program or its tests, or on platforms that give none) are named by the key
// the layout reports: a shifted symbol of the US layout names its key
// ("Shift+1" for "!"), another character names itself ("Ä").
// Shift+Tab arrives from Qt as Backtab; it is named and matched as Shift+Tab.
//
//   KeyNames::text(Qt::Key_Tab, Qt::ShiftModifier)     -> "Shift+Tab"
//   KeyChord c = KeyNames::parse("ctrl+s");           // case does not matter
//   KeyNames::chord_of(event) == c                     // same key and modifiers
struct KeyChord {
  int key = 0;  // a Qt::Key (or one of KeyNames' own), 0 for none
  Qt::KeyboardModifiers modifiers;
  bool keypad = false;  // the keypad's variant of the key ("Kp 7")
  bool is_valid() const { return key != 0; }
  bool operator==(const KeyChord& o) const { return key == o.key && modifiers == o.modifiers && keypad == o.keypad; }
  bool operator!=(const KeyChord& o) const { return !(*this == o); }
};

class KeyNames {
public:
  // Keys of national keyboards that have no place on a US keyboard and no Qt
  // key of their own: the key between the left Shift and Z of ISO keyboards,
  // and the Ro and Yen keys of Japanese ones. Codes below Qt's key mask that
  // Qt does not use.
  static constexpr int KEY_INTL_BACKSLASH = 0x01fe0001;
  static constexpr int KEY_INTL_RO = 0x01fe0002;
  static constexpr int KEY_INTL_YEN = 0x01fe0003;

  // The name of one key without modifiers ("" for a key without a name).
  static QString key_name(int qt_key, bool keypad = false);
  // The full text of a chord; modifiers of a modifier key itself are dropped.
  static QString text(int qt_key, Qt::KeyboardModifiers modifiers, bool keypad = false);
  static QString text(const KeyChord& chord) { return text(chord.key, chord.modifiers, chord.keypad); }
  // Reads a text back; an unknown name gives an invalid chord.
  static KeyChord parse(const QString& text);
  // The chord a key event stands for: the key at the event's place on the
  // keyboard when it carries a scan code we know, else the key it reports
  // (Backtab as Shift+Tab; a modifier key without its own modifier flag).
  static KeyChord chord_of(const QKeyEvent* event);
  // The key at the place a native scan code names, without modifiers;
  // invalid for 0 and for codes we do not know (or on platforms whose scan
  // codes we do not read).
  static KeyChord physical_key(quint32 native_scan_code);
  static bool is_modifier(int qt_key);
  static Qt::KeyboardModifier modifier_of(int qt_key);

  // Mouse buttons by the numbers the bindings use: 1 left, 2 right,
  // 3 middle, 8 and 9 the extra buttons; 0 for anything else.
  static int mouse_number(Qt::MouseButton button);
  static Qt::MouseButton mouse_button(int number);
};
