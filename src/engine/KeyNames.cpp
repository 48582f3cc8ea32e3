/*
 * Translates between key events, chords and their written names. parse and text convert a chord to
 * and from text through one shared table of names, while chord_of reduces an event to the same
 * form: first by its scan code through the table of places, otherwise by the key Qt reports,
 * normalised step by step. Both paths strip a modifier key's own flag and fold Backtab into
 * Shift+Tab, so a parsed binding and a pressed key can be compared field by field. The tables are
 * built on first use and do not change afterwards.
 */
#include "engine/KeyNames.h"

#include <QHash>
#include <QKeyEvent>
#include <QStringList>

namespace {

// Main keys and keypad keys have separate maps because Qt uses one key code for both: Key_7 is "7"
// in the first pair and "Kp 7" in the second. Names are looked up in lower case, which is why
// parse ignores case.
struct Table {
  QHash<int, QString> names;         // Qt key -> name
  QHash<QString, int> keys;          // lower-case name -> Qt key
  QHash<int, QString> keypad_names;  // Qt key -> name on the keypad
  QHash<QString, int> keypad_keys;

  void add(int key, const QString& name) {
    names.insert(key, name);
    keys.insert(name.toLower(), key);
  }
  void add_keypad(int key, const QString& name) {
    keypad_names.insert(key, name);
    keypad_keys.insert(name.toLower(), key);
  }

  Table() {
    // Qt's letter and digit keys have the values of their ASCII characters, so the offset from
    // Key_A gives the letter: Key_C is 2 past it and becomes "C".
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) add(k, QString(QChar('A' + (k - Qt::Key_A))));
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) {
      add(k, QString(QChar('0' + (k - Qt::Key_0))));
      add_keypad(k, QStringLiteral("Kp %1").arg(k - Qt::Key_0));
    }
    for (int i = 1; i <= 35; ++i) add(Qt::Key_F1 + i - 1, QStringLiteral("F%1").arg(i));
    add(Qt::Key_Escape, "Escape");
    add(Qt::Key_Tab, "Tab");
    add(Qt::Key_Backspace, "Backspace");
    // The main key is Key_Return, yet its name is "Enter". Key_Enter exists only in the keypad
    // maps, so without the keypad flag it has no name.
    add(Qt::Key_Return, "Enter");
    add_keypad(Qt::Key_Enter, "Kp Enter");
    add(Qt::Key_Insert, "Insert");
    add(Qt::Key_Delete, "Delete");
    add(Qt::Key_Pause, "Pause");
    add(Qt::Key_Print, "Print");
    add(Qt::Key_Home, "Home");
    add(Qt::Key_End, "End");
    add(Qt::Key_Left, "Left");
    add(Qt::Key_Up, "Up");
    add(Qt::Key_Right, "Right");
    add(Qt::Key_Down, "Down");
    add(Qt::Key_PageUp, "PageUp");
    add(Qt::Key_PageDown, "PageDown");
    add(Qt::Key_Shift, "Shift");
    add(Qt::Key_Control, "Ctrl");
    add(Qt::Key_Alt, "Alt");
    add(Qt::Key_Meta, "Meta");
    add(Qt::Key_CapsLock, "CapsLock");
    add(Qt::Key_NumLock, "NumLock");
    add(Qt::Key_ScrollLock, "ScrollLock");
    add(Qt::Key_Menu, "Menu");
    add(Qt::Key_Space, "Space");
    add(Qt::Key_Apostrophe, "Apostrophe");
    add(Qt::Key_Comma, "Comma");
    add(Qt::Key_Minus, "Minus");
    add(Qt::Key_Period, "Period");
    add(Qt::Key_Slash, "Slash");
    add(Qt::Key_Semicolon, "Semicolon");
    add(Qt::Key_Equal, "Equal");
    add(Qt::Key_BracketLeft, "BracketLeft");
    add(Qt::Key_Backslash, "Backslash");
    add(Qt::Key_BracketRight, "BracketRight");
    add(Qt::Key_QuoteLeft, "QuoteLeft");
    // "+" separates the modifiers, so the plus key of national layouts
    // (without a scan code) needs a word.
    add(Qt::Key_Plus, "Plus");
    // These codes lie above the Unicode range, so the fallback that names a key by its character
    // can't cover them; without a row here they would have no name.
    add(KeyNames::KEY_INTL_BACKSLASH, "IntlBackslash");
    add(KeyNames::KEY_INTL_RO, "IntlRo");
    add(KeyNames::KEY_INTL_YEN, "IntlYen");
    add(Qt::Key_Henkan, "Henkan");
    add(Qt::Key_Muhenkan, "Muhenkan");
    add(Qt::Key_Hiragana_Katakana, "HiraganaKatakana");
    add(Qt::Key_Hangul, "Hangul");
    add(Qt::Key_Hangul_Hanja, "Hanja");
    add_keypad(Qt::Key_Asterisk, "Kp Multiply");
    add_keypad(Qt::Key_Slash, "Kp Divide");
    add_keypad(Qt::Key_Minus, "Kp Subtract");
    add_keypad(Qt::Key_Plus, "Kp Add");
    add_keypad(Qt::Key_Period, "Kp Period");
    add_keypad(Qt::Key_Comma, "Kp Comma");
    add_keypad(Qt::Key_Equal, "Kp Equal");
    // Other spellings people and older files use, read but never written.
    keys.insert("esc", Qt::Key_Escape);
    keys.insert("return", Qt::Key_Return);
    keys.insert("control", Qt::Key_Control);
    keys.insert("del", Qt::Key_Delete);
    keys.insert("pgup", Qt::Key_PageUp);
    keys.insert("pgdown", Qt::Key_PageDown);
    // The table can only give the key; parse adds the Shift that this spelling implies.
    keys.insert("backtab", Qt::Key_Tab);
  }
};

const Table& table() {
  // Being local, the table is built at the first call, so it is ready even for code that runs
  // during static initialisation.
  static const Table t;
  return t;
}

// What one scan code stands for: a Qt key and whether it is the keypad's variant.
struct Place {
  int key;
  bool keypad;
};

// The keys by their xkb keycode (the Linux evdev code plus 8), as X11 and
// Wayland report them in the native scan code: each is the key at that place
// on a US keyboard, plus the national keys a US keyboard lacks.
const QHash<quint32, Place>& places() {
  static const QHash<quint32, Place> map = [] {
    QHash<quint32, Place> m;
    auto key = [&m](quint32 code, int k) { m.insert(code, {k, false}); };
    auto pad = [&m](quint32 code, int k) { m.insert(code, {k, true}); };
    // Gives consecutive codes to the letters of one keyboard row. For the row starting at 24, "T"
    // has index 4, so code 28 becomes Key_A + 19, which is Key_T.
    auto row = [&key](quint32 first, const char* letters) {
      for (quint32 i = 0; letters[i]; ++i) key(first + i, Qt::Key_A + (letters[i] - 'A'));
    };
    key(9, Qt::Key_Escape);
    // Codes 10 to 18 are the digits 1 to 9. The 0 sits after the 9 on the keyboard but before the
    // 1 in Qt's values, so it needs its own line.
    for (quint32 i = 0; i < 9; ++i) key(10 + i, Qt::Key_1 + int(i));
    key(19, Qt::Key_0);
    key(20, Qt::Key_Minus);
    key(21, Qt::Key_Equal);
    key(22, Qt::Key_Backspace);
    key(23, Qt::Key_Tab);
    row(24, "QWERTYUIOP");
    key(34, Qt::Key_BracketLeft);
    key(35, Qt::Key_BracketRight);
    key(36, Qt::Key_Return);
    key(37, Qt::Key_Control);
    row(38, "ASDFGHJKL");
    key(47, Qt::Key_Semicolon);
    key(48, Qt::Key_Apostrophe);
    key(49, Qt::Key_QuoteLeft);
    key(50, Qt::Key_Shift);
    key(51, Qt::Key_Backslash);
    row(52, "ZXCVBNM");
    key(59, Qt::Key_Comma);
    key(60, Qt::Key_Period);
    key(61, Qt::Key_Slash);
    // The right Shift gives the same key as the left one at 50, so bindings can't tell them apart.
    // The same goes for both Ctrl, Alt and Meta keys.
    key(62, Qt::Key_Shift);
    pad(63, Qt::Key_Asterisk);
    key(64, Qt::Key_Alt);
    key(65, Qt::Key_Space);
    key(66, Qt::Key_CapsLock);
    for (quint32 i = 0; i < 10; ++i) key(67 + i, Qt::Key_F1 + int(i));
    key(77, Qt::Key_NumLock);
    key(78, Qt::Key_ScrollLock);
    // The keypad places give digits whatever NumLock says: code 79 is "Kp 7" even when the event
    // itself reports Home.
    pad(79, Qt::Key_7);
    pad(80, Qt::Key_8);
    pad(81, Qt::Key_9);
    pad(82, Qt::Key_Minus);
    pad(83, Qt::Key_4);
    pad(84, Qt::Key_5);
    pad(85, Qt::Key_6);
    pad(86, Qt::Key_Plus);
    pad(87, Qt::Key_1);
    pad(88, Qt::Key_2);
    pad(89, Qt::Key_3);
    pad(90, Qt::Key_0);
    pad(91, Qt::Key_Period);
    key(94, KeyNames::KEY_INTL_BACKSLASH);
    key(95, Qt::Key_F11);
    key(96, Qt::Key_F12);
    key(97, KeyNames::KEY_INTL_RO);
    key(100, Qt::Key_Henkan);
    key(101, Qt::Key_Hiragana_Katakana);
    key(102, Qt::Key_Muhenkan);
    pad(103, Qt::Key_Comma);
    pad(104, Qt::Key_Enter);
    key(105, Qt::Key_Control);
    pad(106, Qt::Key_Slash);
    key(107, Qt::Key_Print);
    key(108, Qt::Key_Alt);
    key(110, Qt::Key_Home);
    key(111, Qt::Key_Up);
    key(112, Qt::Key_PageUp);
    key(113, Qt::Key_Left);
    key(114, Qt::Key_Right);
    key(115, Qt::Key_End);
    key(116, Qt::Key_Down);
    key(117, Qt::Key_PageDown);
    key(118, Qt::Key_Insert);
    key(119, Qt::Key_Delete);
    pad(125, Qt::Key_Equal);
    key(127, Qt::Key_Pause);
    pad(129, Qt::Key_Comma);
    key(130, Qt::Key_Hangul);
    key(131, Qt::Key_Hangul_Hanja);
    key(132, KeyNames::KEY_INTL_YEN);
    key(133, Qt::Key_Meta);
    key(134, Qt::Key_Meta);
    key(135, Qt::Key_Menu);
    // Codes 191 to 202 become F13 to F24. F25 to F35 have names but no place here, so they are
    // recognised only by the key Qt reports.
    for (quint32 i = 0; i < 12; ++i) key(191 + i, Qt::Key_F13 + int(i));
    return m;
  }();
  return map;
}

// What Shift makes of the US keyboard's digits and punctuation, back to the
// key: a press without a scan code reports the symbol.
const QHash<int, int>& us_shifted() {
  // Applied by chord_of only while Shift is held and the key is not a keypad one. An unshifted "+"
  // thus stays Plus, while Shift with "+" becomes Shift+Equal.
  static const QHash<int, int> map = {{Qt::Key_Exclam, Qt::Key_1},
                                      {Qt::Key_At, Qt::Key_2},
                                      {Qt::Key_NumberSign, Qt::Key_3},
                                      {Qt::Key_Dollar, Qt::Key_4},
                                      {Qt::Key_Percent, Qt::Key_5},
                                      {Qt::Key_AsciiCircum, Qt::Key_6},
                                      {Qt::Key_Ampersand, Qt::Key_7},
                                      {Qt::Key_Asterisk, Qt::Key_8},
                                      {Qt::Key_ParenLeft, Qt::Key_9},
                                      {Qt::Key_ParenRight, Qt::Key_0},
                                      {Qt::Key_Underscore, Qt::Key_Minus},
                                      {Qt::Key_Plus, Qt::Key_Equal},
                                      {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
                                      {Qt::Key_BraceRight, Qt::Key_BracketRight},
                                      {Qt::Key_Bar, Qt::Key_Backslash},
                                      {Qt::Key_Colon, Qt::Key_Semicolon},
                                      {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
                                      {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
                                      {Qt::Key_Less, Qt::Key_Comma},
                                      {Qt::Key_Greater, Qt::Key_Period},
                                      {Qt::Key_Question, Qt::Key_Slash}};
  return map;
}

// A key that types one character and has no word of its own is named by
// that character, in capitals as Qt reports letters ("Ä"). Not "+", which
// separates the modifiers, nor white space.
bool is_character_key(int key) {
  // Qt's keys that type nothing, such as Escape or F1, start at 0x01000000, so the upper bound of
  // Unicode keeps them out.
  if (key <= 0 || key > 0x10ffff || key == '+') return false;
  const auto c = char32_t(key);
  return QChar::isPrint(c) && !QChar::isSpace(c);
}

// Parsing and event reading both pass through here, so "ä" and "Ä" end up as the same key.
int character_key(char32_t c) { return int(QChar::toUpper(c)); }

struct Mod {
  Qt::KeyboardModifier flag;
  const char* name;
};
// The order here is the order in which text writes modifiers: "ctrl+shift+s" is read and written
// back as "Shift+Ctrl+S".
constexpr Mod MODS[] = {
    {Qt::ShiftModifier, "Shift"}, {Qt::ControlModifier, "Ctrl"}, {Qt::AltModifier, "Alt"}, {Qt::MetaModifier, "Meta"}};

// Drops flags that are not part of a chord, such as KeypadModifier, which would otherwise make
// equal chords compare as different.
constexpr Qt::KeyboardModifiers MOD_MASK = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

bool KeyNames::is_modifier(int qt_key) {
  return qt_key == Qt::Key_Shift || qt_key == Qt::Key_Control || qt_key == Qt::Key_Alt || qt_key == Qt::Key_Meta;
}

Qt::KeyboardModifier KeyNames::modifier_of(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    // NoModifier lets callers clear a key's own flag without asking first whether it is a
    // modifier: for ordinary keys nothing is cleared.
    default: return Qt::NoModifier;
  }
}

// Looks in the keypad names first if asked, then in the main names, then falls back to the
// character itself. A keypad key without a keypad name gets its main one, so Left with the flag
// set is still "Left".
QString KeyNames::key_name(int qt_key, bool keypad) {
  if (qt_key == Qt::Key_Backtab) qt_key = Qt::Key_Tab;
  if (keypad) {
    const auto it = table().keypad_names.constFind(qt_key);
    if (it != table().keypad_names.constEnd()) return *it;
  }
  const auto it = table().names.constFind(qt_key);
  if (it != table().names.constEnd()) return *it;
  // Only the capital form has a name. That way a name always parses back to the key it came from,
  // since parse capitalises too.
  if (is_character_key(qt_key) && character_key(char32_t(qt_key)) == qt_key) {
    const char32_t c = char32_t(qt_key);
    return QString::fromUcs4(&c, 1);
  }
  return {};
}

QString KeyNames::text(int qt_key, Qt::KeyboardModifiers modifiers, bool keypad) {
  // Must come before key_name, which also turns Backtab into Tab but has no way to report the
  // Shift.
  if (qt_key == Qt::Key_Backtab) {
    qt_key = Qt::Key_Tab;
    modifiers |= Qt::ShiftModifier;
  }
  const QString name = key_name(qt_key, keypad);
  if (name.isEmpty()) return {};
  modifiers &= MOD_MASK;
  // Key_Shift with Shift and Ctrl held is written "Ctrl+Shift", not with Shift twice.
  modifiers &= ~Qt::KeyboardModifiers(modifier_of(qt_key));
  QString out;
  for (const Mod& m : MODS) {
    if (modifiers & m.flag) out += QLatin1String(m.name) + '+';
  }
  return out + name;
}

// Everything before the last "+" must be a modifier and the last part is the key. "ctrl+s" splits
// into "ctrl", which sets the Ctrl flag, and "s", which the table turns into Key_S. Any part that
// is not understood makes the whole text invalid instead of giving a partial chord.
KeyChord KeyNames::parse(const QString& text) {
  KeyChord chord;
  const QString t = text.trimmed();
  if (t.isEmpty()) return chord;
  // "+" itself can't be a key name here, so split on it; a trailing "+" is an error.
  const QStringList parts = t.split('+');
  Qt::KeyboardModifiers mods;
  // Stops before the last part, so a text without "+" has no modifiers to read.
  for (int i = 0; i + 1 < parts.size(); ++i) {
    const QString p = parts[i].trimmed().toLower();
    bool found = false;
    for (const Mod& m : MODS) {
      if (p == QString::fromLatin1(m.name).toLower() || (p == "control" && m.flag == Qt::ControlModifier)) {
        mods |= m.flag;
        found = true;
      }
    }
    if (!found) return {};
  }
  const QString last = parts.last().trimmed().toLower();
  // Reached by a text such as "Ctrl+", whose last part is empty.
  if (last.isEmpty()) return {};
  // Keypad names all begin with "kp ", so looking here first can't hide a main key.
  const auto kp = table().keypad_keys.constFind(last);
  if (kp != table().keypad_keys.constEnd()) {
    chord.key = *kp;
    chord.keypad = true;
  } else {
    const auto it = table().keys.constFind(last);
    if (it != table().keys.constEnd()) {
      chord.key = *it;
      if (last == "backtab") mods |= Qt::ShiftModifier;
    } else {
      // A name of one character is the key that types it.
      const QList<uint> chars = parts.last().trimmed().toUcs4();
      // Counted in code points, so a character that takes two UTF-16 units is still one. The US
      // shift table is not used here: "!" means the key that reports "!" itself, while "Shift+1"
      // means the 1 key.
      if (chars.size() != 1 || !is_character_key(int(chars[0]))) return {};
      chord.key = character_key(char32_t(chars[0]));
    }
  }
  // chord_of strips the same flag, so "Shift+Shift" and a press of Shift both give the bare Shift
  // key.
  mods &= ~Qt::KeyboardModifiers(modifier_of(chord.key));
  chord.modifiers = mods;
  return chord;
}

KeyChord KeyNames::physical_key(quint32 native_scan_code) {
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
  // The table holds xkb keycodes, so it is consulted only on Linux; elsewhere each code gives an
  // invalid chord and chord_of uses the reported key.
  const auto it = places().constFind(native_scan_code);
  if (it == places().constEnd()) return {};
  KeyChord chord;
  chord.key = it->key;
  chord.keypad = it->keypad;
  return chord;
#else
  Q_UNUSED(native_scan_code);
  return {};
#endif
}

KeyChord KeyNames::chord_of(const QKeyEvent* event) {
  KeyChord chord;
  if (!event) return chord;
  // The modifiers come from the event on both paths; the scan code only settles which key it is.
  Qt::KeyboardModifiers mods = event->modifiers() & MOD_MASK;
  // A scan code of 0 means the event has none. An unknown code also leaves the place invalid and
  // falls through to the reported key.
  const KeyChord place = event->nativeScanCode() ? physical_key(event->nativeScanCode()) : KeyChord{};
  if (place.is_valid()) {
    chord = place;
  } else {
    int key = event->key();
    if (key == Qt::Key_Backtab) {
      key = Qt::Key_Tab;
      mods |= Qt::ShiftModifier;
    }
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // The keypad flag counts only for keys that have a keypad name. A keypad arrow with NumLock
    // off is thus plain Left, equal to a chord parsed from "Left".
    chord.keypad = keypad && table().keypad_names.contains(key);
    if (key == Qt::Key_Enter) chord.keypad = true;  // Qt's Enter is the keypad's
    if (!chord.keypad) {
      // Shift with "!" becomes Key_1 and keeps its Shift, giving "Shift+1"; keys not in the map
      // stay as they are. Keypad keys must skip this, or "Kp Multiply", which is Key_Asterisk,
      // would turn into 8.
      if (mods & Qt::ShiftModifier) key = us_shifted().value(key, key);
      if (is_character_key(key)) key = character_key(char32_t(key));
    }
    // A key without a name could not be written as a binding, so it gives an invalid chord, which
    // binding_matches rejects.
    if (key_name(key, chord.keypad).isEmpty()) return {};
    chord.key = key;
  }
  // The event for a modifier key may carry that key's own flag. Clearing it makes Ctrl alone equal
  // to the parsed "Ctrl", while other held modifiers stay.
  chord.modifiers = mods & ~Qt::KeyboardModifiers(modifier_of(chord.key));
  return chord;
}

int KeyNames::mouse_number(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    case Qt::BackButton: return 8;
    case Qt::ForwardButton: return 9;
    default: return 0;
  }
}

// The inverse of mouse_number for the five known buttons. NoButton for other numbers is what
// InputBinding::from_mouse tests to refuse a binding.
Qt::MouseButton KeyNames::mouse_button(int number) {
  switch (number) {
    case 1: return Qt::LeftButton;
    case 2: return Qt::RightButton;
    case 3: return Qt::MiddleButton;
    case 8: return Qt::BackButton;
    case 9: return Qt::ForwardButton;
    default: return Qt::NoButton;
  }
}
