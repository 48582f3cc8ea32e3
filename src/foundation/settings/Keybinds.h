#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

class QInputEvent;
class QKeyEvent;
class SettingsStore;
class Viewport;

// The vocabulary and rules of the player's key bindings: nine actions, two
// slots each (main and alternate), two preset layouts and a remembered custom
// set. A slot is {} (nothing), {"key": "Shift+Tab"} or {"mouse": 2}; a binding
// is a list of two slots; a binding set maps action names to bindings.
// Static only. The settings store keeps the bindings among its values.
class Keybinds {
  // The preset layouts, built once for LAYOUTS.
  static QMap<QString, QVariantMap> build_layouts();

public:
  Keybinds() = delete;

  // The members of a slot and of an input event (events_for): a key's name
  // or code, a mouse button's number. First in the class, as the layouts
  // below are built from them.
  static inline const QString EVENT_KEY = QStringLiteral("key");
  static inline const QString EVENT_MOUSE = QStringLiteral("mouse");

  static inline const QStringList ACTIONS = {
      QStringLiteral("ui_primary"),   QStringLiteral("ui_move"),         QStringLiteral("ui_attack"),
      QStringLiteral("ui_defend"),    QStringLiteral("ui_watch"),        QStringLiteral("ui_next_unit"),
      QStringLiteral("ui_prev_unit"), QStringLiteral("ui_board_cancel"), QStringLiteral("ui_enemy_reach")};
  static inline const QMap<QString, QString> LABELS = {
      {QStringLiteral("ui_primary"), QStringLiteral("Ready / End turn")},
      {QStringLiteral("ui_move"), QStringLiteral("Move")},
      {QStringLiteral("ui_attack"), QStringLiteral("Attack")},
      {QStringLiteral("ui_defend"), QStringLiteral("Defend")},
      {QStringLiteral("ui_watch"), QStringLiteral("Watch")},
      {QStringLiteral("ui_next_unit"), QStringLiteral("Next unit")},
      {QStringLiteral("ui_prev_unit"), QStringLiteral("Previous unit")},
      {QStringLiteral("ui_board_cancel"), QStringLiteral("Cancel / deselect")},
      {QStringLiteral("ui_enemy_reach"), QStringLiteral("Show enemy reach")}};
  static inline const QStringList LAYOUT_NAMES = {QStringLiteral("natural"), QStringLiteral("grid"),
                                                  QStringLiteral("custom")};
  // The preset layouts by name ("natural" and "grid"): full binding sets.
  static inline const QMap<QString, QVariantMap> LAYOUTS = build_layouts();
  static inline const QList<int> BINDABLE_BUTTONS = {2, 3, 8, 9};
  static inline const QMap<int, QString> MOUSE_NAMES = {{2, QStringLiteral("Right click")},
                                                        {3, QStringLiteral("Middle click")},
                                                        {8, QStringLiteral("Mouse 4")},
                                                        {9, QStringLiteral("Mouse 5")}};
  // The end of a slot's text and what it shows as instead, in this order.
  static inline const QList<std::pair<QString, QString>> SHORT_NAMES = {
      {QStringLiteral("Escape"), QStringLiteral("Esc")}, {QStringLiteral("Kp Enter"), QStringLiteral("Enter")}};
  // Shift, Ctrl, Alt and Meta as Qt keyboard modifier bits.
  static const int MODIFIER_MASKS;

  // The settings store node, or nullptr.
  static SettingsStore* store();

  // Slots and bindings.
  static QVariantMap key_slot(const QString& text) { return {{QStringLiteral("key"), text}}; }
  static QVariantMap mouse_slot(int button) { return {{QStringLiteral("mouse"), button}}; }
  static QVariantList binding(const QVariantMap& main, const QVariantMap& alternate = {}) { return {main, alternate}; }

  static QString label(const QString& action);
  static bool is_modifier(int key);
  // The key code (key and modifiers combined, as QKeyCombination::toCombined,
  // with Qt's keypad flag for a key of the keypad) a key text names, or 0 when
  // it names no key. "Enter" and "Return" name the same key, and so does the
  // keypad's Enter.
  static int key_code(const QString& text);
  // The text for a key code; reads back to the same code.
  static QString key_text(int code);

  // The key at the press's place on the keyboard (with the keypad flag), or
  // the key it reports when it gives no place (see KeyNames); 0 for none.
  static int event_keycode(const QKeyEvent* event);
  static QVariantMap slot_from_key(const QKeyEvent* event);
  static QVariantMap slot_from_mouse(int button);
  // The input events a slot stands for, engine-neutral: {"key": code} with
  // the key and exactly the slot's modifiers (Enter also gives the keypad's
  // Enter), or {"mouse": Qt::MouseButton}. Empty for an empty slot.
  static QVariantList events_for(const QVariantMap& slot);
  static bool is_reserved(const QVariantMap& slot);
  static bool same_slot(const QVariantMap& a, const QVariantMap& b);
  static bool same_binding(const QVariant& a, const QVariant& b);
  static bool same_set(const QVariantMap& a, const QVariantMap& b);

  static QString slot_text(const QVariantMap& slot);
  static QString cap_text(const QString& action);
  static QString hint_text(const QString& action, const QString& what);

  // Whether a fresh key or mouse press triggers the action in the input map,
  // which holds the store's bindings (key repeats never do; a non-modifier
  // key needs exactly the bound modifiers). False when the input map has no
  // such action.
  static bool pressed(const QInputEvent* event, const QString& action);

  // Sends a synthetic Escape press and release into the viewport (the phone's
  // system back request becomes Escape); true when the press was handled.
  static bool push_back_key(Viewport* viewport);

  // The full set of a preset ("natural" or "grid"); empty for other names.
  static QVariantMap preset(const QString& name);
  // "natural", "grid" or "custom" for a set of current bindings.
  static QString layout_of(const QVariantMap& bindings);

  // Validation: true and the normalised value when valid.
  static bool normalize_binding(const QVariant& value, QVariantList* out);
  static bool normalize_custom(const QVariant& value, QVariantMap* out);
  // Gives Watch a binding in a set read from a file that predates it.
  static QVariantList completed_watch(const QVariantMap& bindings);
};
