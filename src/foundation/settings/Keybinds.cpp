/*
 * Converts key bindings between stored text, integer key codes, input events and on-screen labels,
 * and validates binding sets that come from outside. Key text is parsed into a code before it is
 * compared, so two spellings of one key count as equal and text that names no key matches nothing.
 * Whole sets are judged from the bottom up: slots make bindings, bindings make sets, and a set is
 * matched against the two presets to name its layout. The class keeps no changeable state; current
 * bindings are read from the settings store, while live presses are tested against the input map.
 */
#include "foundation/settings/Keybinds.h"

#include <QKeyEvent>

#include "core/Rec.h"
#include "engine/InputMap.h"
#include "engine/KeyNames.h"
#include "engine/Viewport.h"
#include "foundation/settings/SettingsStore.h"

// The keypad flag is left out, so code that masks with this must carry that flag separately.
const int Keybinds::MODIFIER_MASKS = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

namespace {

const QString& KEY = Keybinds::EVENT_KEY;
const QString& MOUSE = Keybinds::EVENT_MOUSE;

// A key code combines the key, the held modifiers and, for a key of the
// keypad, Qt's keypad flag ("Kp 7" is another key than "7").
int key_part(int code) { return code & ~int(Qt::KeyboardModifierMask); }
int modifier_part(int code) { return code & Keybinds::MODIFIER_MASKS; }
bool keypad_part(int code) { return (code & Qt::KeypadModifier) != 0; }

// Folding Enter drops the keypad flag too: Shift with either Enter key gives Shift | Key_Enter.
// Zero means no key, which callers test for.
int code_of(const KeyChord& chord) {
  if (!chord.is_valid()) return 0;
  const int mods = int(chord.modifiers) & Keybinds::MODIFIER_MASKS;
  // Both Enter keys are the one Enter key for bindings.
  if (chord.key == Qt::Key_Return || chord.key == Qt::Key_Enter) return mods | Qt::Key_Enter;
  return mods | chord.key | (chord.keypad ? int(Qt::KeypadModifier) : 0);
}

int modifier_of_key(int key) {
  switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return 0;
  }
}

// The size test makes a map holding both a key and a mouse entry neither kind of slot.
bool is_key_slot(const QVariantMap& slot) { return slot.size() == 1 && slot.contains(KEY); }
bool is_mouse_slot(const QVariantMap& slot) { return slot.size() == 1 && slot.contains(MOUSE); }

// Only the ending is replaced, so modifiers survive: "Shift+Escape" becomes "Shift+Esc". The first
// match wins.
QString with_short_name(const QString& text) {
  for (const auto& [full, short_name] : Keybinds::SHORT_NAMES) {
    if (text.endsWith(full)) return text.left(text.size() - full.size()) + short_name;
  }
  return text;
}

// Runs while LAYOUTS is being initialised, so it must not read statics declared after it. W means
// watch in one layout and attack in the other, which matters when a missing watch binding is
// filled in.
QVariantMap build_preset(bool grid) {
  auto k = [](const char* t) { return Keybinds::key_slot(QString::fromLatin1(t)); };
  const QVariantMap none;
  QVariantMap set;
  set.insert(QStringLiteral("ui_primary"), Keybinds::binding(k("Space"), k("Enter")));
  set.insert(QStringLiteral("ui_move"), Keybinds::binding(k(grid ? "Q" : "M")));
  set.insert(QStringLiteral("ui_attack"), Keybinds::binding(k(grid ? "W" : "A")));
  set.insert(QStringLiteral("ui_defend"), Keybinds::binding(k(grid ? "E" : "D")));
  set.insert(QStringLiteral("ui_watch"), Keybinds::binding(k(grid ? "R" : "W")));
  set.insert(QStringLiteral("ui_next_unit"), Keybinds::binding(k("Tab"), grid ? k("D") : none));
  set.insert(QStringLiteral("ui_prev_unit"), Keybinds::binding(k("Shift+Tab"), grid ? k("A") : none));
  set.insert(QStringLiteral("ui_board_cancel"), Keybinds::binding(k("Escape"), Keybinds::mouse_slot(2)));
  set.insert(QStringLiteral("ui_enemy_reach"), Keybinds::binding(k("Alt")));
  return set;
}

// An empty map is valid and means an unbound slot. The output is written only on success;
// {"mouse": 1} fails because button 1 is not bindable.
bool normalize_slot(const QVariant& value, QVariantMap* out) {
  if (!Rec::is_map(value)) return false;
  const QVariantMap slot = value.toMap();
  if (slot.isEmpty()) {
    *out = {};
    return true;
  }
  if (slot.size() != 1) return false;
  if (slot.contains(KEY)) {
    const QVariant text = slot.value(KEY);
    if (!Rec::is_text(text) || Keybinds::key_code(text.toString()) == 0) return false;
    *out = Keybinds::key_slot(text.toString());
    return true;
  }
  if (slot.contains(MOUSE)) {
    const QVariant n = slot.value(MOUSE);
    if (!Rec::is_whole(n) || !Keybinds::BINDABLE_BUTTONS.contains(int(Rec::whole(n)))) return false;
    *out = Keybinds::mouse_slot(int(Rec::whole(n)));
    return true;
  }
  return false;
}

// Matches plain W only, in either slot; Shift+W has a different code.
bool slot_holds_w(const QVariant& binding) {
  const QVariantMap w = Keybinds::key_slot(QStringLiteral("W"));
  for (const QVariant& slot : Rec::list(binding)) {
    if (Keybinds::same_slot(Rec::map(slot), w)) return true;
  }
  return false;
}

}  // namespace

QMap<QString, QVariantMap> Keybinds::build_layouts() {
  return {{QStringLiteral("natural"), build_preset(false)}, {QStringLiteral("grid"), build_preset(true)}};
}

SettingsStore* Keybinds::store() { return SettingsStore::node(); }

QString Keybinds::label(const QString& action) { return LABELS.value(action, action); }

bool Keybinds::is_modifier(int key) { return modifier_of_key(key_part(key)) != 0; }

int Keybinds::key_code(const QString& text) { return code_of(KeyNames::parse(text)); }

// Enter is written under its Return name without the keypad flag; parsing that text folds it back
// to Key_Enter, so the round trip holds.
QString Keybinds::key_text(int code) {
  const int key = key_part(code);
  if (key == Qt::Key_Enter) return KeyNames::text(Qt::Key_Return, Qt::KeyboardModifiers(modifier_part(code)));
  return KeyNames::text(key, Qt::KeyboardModifiers(modifier_part(code)), keypad_part(code));
}

// Unlike key_code, this leaves out held modifiers and does not fold Enter: the main key stays
// Key_Return. The two results therefore differ for that key.
int Keybinds::event_keycode(const QKeyEvent* event) {
  const KeyChord chord = KeyNames::chord_of(event);
  return chord.is_valid() ? chord.key | (chord.keypad ? int(Qt::KeypadModifier) : 0) : 0;
}

QVariantMap Keybinds::slot_from_key(const QKeyEvent* event) {
  // The key at the press's place on the keyboard, with the modifiers held
  // (a modifier key alone does not count its own); keypad Enter is Enter.
  const int code = code_of(KeyNames::chord_of(event));
  if (code == 0) return {};
  const QString text = key_text(code);
  // Slots are stored as text, so a key whose text does not read back to the same code is refused;
  // otherwise it would return as another key or none.
  if (text.isEmpty() || key_code(text) != code) return {};
  return key_slot(text);
}

QVariantMap Keybinds::slot_from_mouse(int button) {
  return BINDABLE_BUTTONS.contains(button) ? mouse_slot(button) : QVariantMap{};
}

// Undoes the folding of Enter, since Qt reports the two keys differently: "Shift+Enter" yields
// Shift with Key_Return, and Shift with the keypad flag and Key_Enter.
QVariantList Keybinds::events_for(const QVariantMap& slot) {
  if (is_mouse_slot(slot)) {
    const int n = int(Rec::whole(slot.value(MOUSE)));
    if (!BINDABLE_BUTTONS.contains(n)) return {};
    return {QVariantMap{{MOUSE, int(KeyNames::mouse_button(n))}}};
  }
  if (!is_key_slot(slot)) return {};
  const int code = key_code(Rec::text(slot.value(KEY)));
  if (code == 0) return {};
  if (key_part(code) != Qt::Key_Enter) return {QVariantMap{{KEY, code}}};
  const int mods = modifier_part(code);
  return {QVariantMap{{KEY, mods | Qt::Key_Return}}, QVariantMap{{KEY, mods | Qt::KeypadModifier | Qt::Key_Enter}}};
}

// F1 is reserved with any modifiers, and Meta both alone and when held. Alt is tested as a bit, so
// Alt+Shift+F4 is reserved as well as Alt+F4. Mouse slots, empty slots and unreadable keys are
// not.
bool Keybinds::is_reserved(const QVariantMap& slot) {
  if (!is_key_slot(slot)) return false;
  const int code = key_code(Rec::text(slot.value(KEY)));
  if (code == 0) return false;
  const int key = key_part(code);
  const int mods = modifier_part(code);
  if (key == Qt::Key_F1) return true;
  if (key == Qt::Key_Meta || (mods & Qt::MetaModifier)) return true;
  return key == Qt::Key_F4 && (mods & Qt::AltModifier);
}

// Two empty slots are not the same here; same_binding handles that case itself. Unreadable key
// text equals nothing, not even an identical text.
bool Keybinds::same_slot(const QVariantMap& a, const QVariantMap& b) {
  if (is_mouse_slot(a) && is_mouse_slot(b)) {
    return Rec::is_whole(a.value(MOUSE)) && Rec::whole(a.value(MOUSE)) == Rec::whole(b.value(MOUSE), -1);
  }
  if (is_key_slot(a) && is_key_slot(b)) {
    const int ca = key_code(Rec::text(a.value(KEY)));
    return ca != 0 && ca == key_code(Rec::text(b.value(KEY)));
  }
  return false;
}

// Position counts: main is compared with main and alternate with alternate, so swapping the two
// slots makes a different binding.
bool Keybinds::same_binding(const QVariant& a, const QVariant& b) {
  const QVariantList la = Rec::list(a);
  const QVariantList lb = Rec::list(b);
  if (la.size() != 2 || lb.size() != 2) return false;
  for (int i = 0; i < 2; ++i) {
    const QVariantMap sa = Rec::map(la[i]);
    const QVariantMap sb = Rec::map(lb[i]);
    if (sa.isEmpty() && sb.isEmpty()) continue;
    if (sa.isEmpty() || sb.isEmpty() || !same_slot(sa, sb)) return false;
  }
  return true;
}

// Entries outside ACTIONS are ignored, but an action missing from either set makes them differ, so
// an empty set matches nothing.
bool Keybinds::same_set(const QVariantMap& a, const QVariantMap& b) {
  for (const QString& action : ACTIONS) {
    if (!a.contains(action) || !b.contains(action) || !same_binding(a.value(action), b.value(action))) return false;
  }
  return true;
}

QString Keybinds::slot_text(const QVariantMap& slot) {
  if (is_mouse_slot(slot)) {
    const int n = int(Rec::whole(slot.value(MOUSE)));
    return MOUSE_NAMES.value(n, QStringLiteral("Mouse %1").arg(n));
  }
  if (!is_key_slot(slot)) return {};
  const QString stored = Rec::text(slot.value(KEY));
  const int code = key_code(stored);
  // Text that names no key is shown as it was stored rather than as a blank.
  if (code == 0) return stored;
  // Qt offers no label of a physical key under the user's keyboard layout, so
  // letters show as stored.
  QString text = key_text(code);
  if (text.isEmpty()) text = stored;
  return with_short_name(text);
}

// Shows the main slot, or the alternate when main is empty. No store or no bound slot gives an
// empty text, which makes hint_text drop the whole hint.
QString Keybinds::cap_text(const QString& action) {
  SettingsStore* s = store();
  if (!s) return {};
  for (const QVariant& slot : Rec::list(s->get_value(action))) {
    const QVariantMap m = Rec::map(slot);
    if (!m.isEmpty()) return slot_text(m);
  }
  return {};
}

QString Keybinds::hint_text(const QString& action, const QString& what) {
  const QString cap = cap_text(action);
  return cap.isEmpty() ? QString() : cap + QLatin1Char(' ') + what;
}

bool Keybinds::pressed(const QInputEvent* event, const QString& action) {
  // The input map holds the store's bindings (the store applies each change
  // to it), so this and every reader of the input map agree.
  const InputMap& map = InputMap::instance();
  if (!event || !map.has_action(action)) return false;
  // The type test must come first, as the cast is valid only for key events.
  if (event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->isAutoRepeat()) return false;
  return map.is_action_press(event, action);
}

bool Keybinds::push_back_key(Viewport* viewport) { return viewport ? viewport->push_key(Qt::Key_Escape) : false; }

QVariantMap Keybinds::preset(const QString& name) { return LAYOUTS.value(name); }

// An incomplete set also counts as "custom", because same_set needs every action present.
QString Keybinds::layout_of(const QVariantMap& bindings) {
  if (same_set(bindings, preset(QStringLiteral("natural")))) return QStringLiteral("natural");
  if (same_set(bindings, preset(QStringLiteral("grid")))) return QStringLiteral("grid");
  return QStringLiteral("custom");
}

// Both slots must be valid before anything is written. The output may be null when only the
// verdict is wanted.
bool Keybinds::normalize_binding(const QVariant& value, QVariantList* out) {
  if (!Rec::is_list(value)) return false;
  const QVariantList list = value.toList();
  if (list.size() != 2) return false;
  QVariantMap main;
  QVariantMap alternate;
  if (!normalize_slot(list[0], &main) || !normalize_slot(list[1], &alternate)) return false;
  if (out) *out = binding(main, alternate);
  return true;
}

// An empty map is accepted as it stands. Otherwise one unknown action or bad binding rejects the
// whole set, and the output stays untouched.
bool Keybinds::normalize_custom(const QVariant& value, QVariantMap* out) {
  if (!Rec::is_map(value)) return false;
  const QVariantMap given = value.toMap();
  if (given.isEmpty()) {
    if (out) *out = {};
    return true;
  }
  QVariantMap set;
  bool any_w = false;
  for (auto it = given.cbegin(); it != given.cend(); ++it) {
    if (!ACTIONS.contains(it.key())) return false;
    QVariantList b;
    if (!normalize_binding(it.value(), &b)) return false;
    set.insert(it.key(), b);
    any_w = any_w || slot_holds_w(b);
  }
  // Only the watch action may be missing. It gets W unless another action already holds that key,
  // in which case it stays unbound so that one key does not serve two actions.
  for (const QString& action : ACTIONS) {
    if (set.contains(action)) continue;
    if (action != QLatin1String("ui_watch")) return false;
    set.insert(action, any_w ? binding({}, {}) : binding(key_slot(QStringLiteral("W"))));
  }
  // Checked after the filling-in, since that can complete a preset: the natural set without watch
  // gains W, becomes "natural" and is refused as a custom set.
  if (layout_of(set) != QLatin1String("custom")) return false;
  if (out) *out = set;
  return true;
}

// Ignores any watch entry already in the given set and decides from the other eight actions alone.
QVariantList Keybinds::completed_watch(const QVariantMap& bindings) {
  const QString watch = QStringLiteral("ui_watch");
  // Presets must be tried before the search for W. The grid layout has attack on W, so searching
  // first would leave watch unbound instead of giving it R, and the set would no longer count as
  // "grid".
  for (const QString& name : {QStringLiteral("natural"), QStringLiteral("grid")}) {
    const QVariantMap p = preset(name);
    bool all_same = true;
    for (const QString& action : ACTIONS) {
      if (action != watch && !same_binding(bindings.value(action), p.value(action))) {
        all_same = false;
        break;
      }
    }
    if (all_same) return p.value(watch).toList();
  }
  for (const QString& action : ACTIONS) {
    if (action != watch && slot_holds_w(bindings.value(action))) return binding({}, {});
  }
  return binding(key_slot(QStringLiteral("W")));
}
