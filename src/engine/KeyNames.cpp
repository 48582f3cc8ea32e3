#include "engine/KeyNames.h"

#include <QHash>
#include <QKeyEvent>
#include <QStringList>

namespace {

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
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) add(k, QString(QChar('A' + (k - Qt::Key_A))));
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) {
      add(k, QString(QChar('0' + (k - Qt::Key_0))));
      add_keypad(k, QStringLiteral("Kp %1").arg(k - Qt::Key_0));
    }
    for (int i = 1; i <= 35; ++i) add(Qt::Key_F1 + i - 1, QStringLiteral("F%1").arg(i));
    add(Qt::Key_Escape, "Escape");
    add(Qt::Key_Tab, "Tab");
    add(Qt::Key_Backspace, "Backspace");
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
    add_keypad(Qt::Key_Asterisk, "Kp Multiply");
    add_keypad(Qt::Key_Slash, "Kp Divide");
    add_keypad(Qt::Key_Minus, "Kp Subtract");
    add_keypad(Qt::Key_Plus, "Kp Add");
    add_keypad(Qt::Key_Period, "Kp Period");
    // Other spellings people and older files use, read but never written.
    keys.insert("esc", Qt::Key_Escape);
    keys.insert("return", Qt::Key_Return);
    keys.insert("control", Qt::Key_Control);
    keys.insert("del", Qt::Key_Delete);
    keys.insert("pgup", Qt::Key_PageUp);
    keys.insert("pgdown", Qt::Key_PageDown);
    keys.insert("backtab", Qt::Key_Tab);
  }
};

const Table& table() {
  static const Table t;
  return t;
}

struct Mod {
  Qt::KeyboardModifier flag;
  const char* name;
};
constexpr Mod MODS[] = {
    {Qt::ShiftModifier, "Shift"}, {Qt::ControlModifier, "Ctrl"}, {Qt::AltModifier, "Alt"}, {Qt::MetaModifier, "Meta"}};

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
    default: return Qt::NoModifier;
  }
}

QString KeyNames::key_name(int qt_key, bool keypad) {
  if (qt_key == Qt::Key_Backtab) qt_key = Qt::Key_Tab;
  if (keypad) {
    const auto it = table().keypad_names.constFind(qt_key);
    if (it != table().keypad_names.constEnd()) return *it;
  }
  return table().names.value(qt_key);
}

QString KeyNames::text(int qt_key, Qt::KeyboardModifiers modifiers, bool keypad) {
  if (qt_key == Qt::Key_Backtab) {
    qt_key = Qt::Key_Tab;
    modifiers |= Qt::ShiftModifier;
  }
  const QString name = key_name(qt_key, keypad);
  if (name.isEmpty()) return {};
  modifiers &= MOD_MASK;
  modifiers &= ~Qt::KeyboardModifiers(modifier_of(qt_key));
  QString out;
  for (const Mod& m : MODS) {
    if (modifiers & m.flag) out += QLatin1String(m.name) + '+';
  }
  return out + name;
}

KeyChord KeyNames::parse(const QString& text) {
  KeyChord chord;
  const QString t = text.trimmed();
  if (t.isEmpty()) return chord;
  // "+" itself can't be a key name here, so split on it; a trailing "+" is an error.
  const QStringList parts = t.split('+');
  Qt::KeyboardModifiers mods;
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
  if (last.isEmpty()) return {};
  const auto kp = table().keypad_keys.constFind(last);
  if (kp != table().keypad_keys.constEnd()) {
    chord.key = *kp;
    chord.keypad = true;
  } else {
    const auto it = table().keys.constFind(last);
    if (it == table().keys.constEnd()) return {};
    chord.key = *it;
    if (last == "backtab") mods |= Qt::ShiftModifier;
  }
  mods &= ~Qt::KeyboardModifiers(modifier_of(chord.key));
  chord.modifiers = mods;
  return chord;
}

KeyChord KeyNames::chord_of(const QKeyEvent* event) {
  KeyChord chord;
  if (!event) return chord;
  int key = event->key();
  Qt::KeyboardModifiers mods = event->modifiers() & MOD_MASK;
  if (key == Qt::Key_Backtab) {
    key = Qt::Key_Tab;
    mods |= Qt::ShiftModifier;
  }
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  chord.keypad = keypad && table().keypad_names.contains(key);
  if (key == Qt::Key_Enter) chord.keypad = true;  // Qt's Enter is the keypad's
  if (table().names.value(key).isEmpty() && !(chord.keypad && table().keypad_names.contains(key))) return {};
  chord.key = key;
  mods &= ~Qt::KeyboardModifiers(modifier_of(key));
  chord.modifiers = mods;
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
