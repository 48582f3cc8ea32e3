/*
 * Tests how key and mouse slots are written, compared, checked and matched with input events, and
 * how the settings store keeps them. A slot is a map with a key text or a mouse number, or an
 * empty map; a binding is a list of two slots, the main one first. The static calls of Keybinds
 * that name an action answer from the bindings of the store that init starts, so a set_slot shows
 * in cap_text and pressed at once. Most tests are tables: the function ending in _data fills the
 * rows and its partner runs once for each.
 */
#include <QtTest>

#include <QKeyEvent>
#include <QMouseEvent>

#include "core/ConfigFile.h"
#include "core/LaunchArgs.h"
#include "core/log/Log.h"
#include "engine/InputMap.h"
#include "engine/Viewport.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "support/TestSupport.h"

using Slot = QVariantMap;
Q_DECLARE_METATYPE(Slot)

namespace {
// The text is passed on as it stands, so rows can use odd capitals, short names or names that no
// key has.
QVariantMap key(const char* t) { return Keybinds::key_slot(QString::fromLatin1(t)); }
QVariantMap mouse(int n) { return Keybinds::mouse_slot(n); }
}  // namespace

// Slots, presets, validity, conflicts and the layouts kept by the store.
class TestKeybinds : public QObject {
  Q_OBJECT

private:
  // Made by init and deleted by cleanup. The test of the remembered custom set replaces it midway,
  // so the new store must be put in this same field to be freed.
  SettingsStore* _store = nullptr;

private slots:
  void init() {
    // Home, log and command line are set before the store starts, because start reads back what an
    // earlier store saved: the last test relies on a custom set outliving its store.
    test_support::reset_home();
    Log::reset_for_tests();
    LaunchArgs::set_command_line_for_tests({"duneholme", "--log-file=off", "--log-level=error"});
    _store = new SettingsStore();
    _store->start();
  }
  void cleanup() {
    delete _store;
    Log::reset_for_tests();
    LaunchArgs::clear_command_line_for_tests();
  }

  void same_slot_data() {
    QTest::addColumn<Slot>("a");
    QTest::addColumn<Slot>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("capitals") << key("Shift+Tab") << key("shift+TAB") << true;
    QTest::newRow("modifier order") << key("Ctrl+Shift+A") << key("Shift+Ctrl+A") << true;
    QTest::newRow("other modifiers") << key("Shift+Tab") << key("Tab") << false;
    QTest::newRow("Escape and Esc") << key("Escape") << key("Esc") << true;
    QTest::newRow("Enter and Return") << key("Enter") << key("Return") << true;
    QTest::newRow("mouse equal") << mouse(2) << mouse(2) << true;
    QTest::newRow("mouse other") << mouse(2) << mouse(3) << false;
    QTest::newRow("mouse and key") << mouse(2) << key("Escape") << false;
    // Two unbound slots do not count as the same; otherwise every pair of actions with a free slot
    // would be in conflict.
    QTest::newRow("both empty") << Slot{} << Slot{} << false;
    QTest::newRow("empty and key") << Slot{} << key("A") << false;
    // A name that no key has is not even equal to itself, so an unreadable slot cannot match
    // anything.
    QTest::newRow("no such key") << key("Nokey") << key("Nokey") << false;
    QTest::newRow("keypad and main row") << key("Kp 7") << key("7") << false;
    QTest::newRow("keypad spelt twice") << key("Shift+Kp Add") << key("shift+kp add") << true;
    // The exception to the keypad rule above: 7 and Kp 7 are two keys, but both Enter keys count
    // as one.
    QTest::newRow("both Enter keys are one") << key("Kp Enter") << key("Enter") << true;
  }
  void same_slot() {
    QFETCH(Slot, a);
    QFETCH(Slot, b);
    QFETCH(bool, same);
    QCOMPARE(Keybinds::same_slot(a, b), same);
    // The answer must not depend on which slot comes first.
    QCOMPARE(Keybinds::same_slot(b, a), same);
  }

  void reserved_slots_data() {
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<bool>("reserved");
    QTest::newRow("F1") << key("F1") << true;
    // F1 is reserved with Shift as well, while F4 is reserved with Alt and free alone or with
    // Ctrl.
    QTest::newRow("Shift+F1") << key("Shift+F1") << true;
    QTest::newRow("Meta") << key("Meta") << true;
    QTest::newRow("Meta+A") << key("Meta+A") << true;
    QTest::newRow("Alt+F4") << key("Alt+F4") << true;
    QTest::newRow("F4") << key("F4") << false;
    QTest::newRow("Ctrl+F4") << key("Ctrl+F4") << false;
    QTest::newRow("mouse") << mouse(2) << false;
  }
  void reserved_slots() {
    QFETCH(Slot, slot);
    QFETCH(bool, reserved);
    QCOMPARE(Keybinds::is_reserved(slot), reserved);
  }

  void binding_validity_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("key and empty") << QVariant(QVariantList{key("Q"), Slot{}}) << true;
    // A whole number may arrive as a real, so 9.0 is accepted, while 2.5 further down is not.
    QTest::newRow("mouse as real") << QVariant(QVariantList{QVariantMap{{"mouse", 9.0}}, Slot{}}) << true;
    // An action may be left without any key, but its binding still has to be a list of exactly two
    // slots.
    QTest::newRow("two empty") << QVariant(QVariantList{Slot{}, Slot{}}) << true;
    QTest::newRow("three entries") << QVariant(QVariantList{key("Q"), Slot{}, Slot{}}) << false;
    QTest::newRow("one entry") << QVariant(QVariantList{key("Q")}) << false;
    // A slot names a key or a button, never both at once.
    QTest::newRow("key and mouse") << QVariant(QVariantList{QVariantMap{{"key", "Q"}, {"mouse", 2}}, Slot{}}) << false;
    // The left button cannot be bound, so button 1 is refused here and slot_from_mouse gives an
    // empty slot for it.
    QTest::newRow("left button") << QVariant(QVariantList{mouse(1), Slot{}}) << false;
    QTest::newRow("mouse 2.5") << QVariant(QVariantList{QVariantMap{{"mouse", 2.5}}, Slot{}}) << false;
    QTest::newRow("no such key") << QVariant(QVariantList{Slot{}, key("Shift+Nokey")}) << false;
    QTest::newRow("key as number") << QVariant(QVariantList{QVariantMap{{"key", 65}}, Slot{}}) << false;
    QTest::newRow("text slot") << QVariant(QVariantList{"Q", Slot{}}) << false;
    QTest::newRow("not a list") << QVariant(key("Q")) << false;
  }
  void binding_validity() {
    QFETCH(QVariant, value);
    QFETCH(bool, valid);
    QVariantList out;
    QCOMPARE(Keybinds::normalize_binding(value, &out), valid);
    // The accepted binding is written out with whole button numbers, so 9.0 must not come out as a
    // double. For key and empty slots there is no mouse value, and the check passes for them as
    // well.
    if (valid) QCOMPARE(out[0].toMap().value("mouse").typeId() == QMetaType::Double, false);
  }

  void custom_sets() {
    QVariantMap out;
    // A set equal to a preset is not a custom one and is refused, as is a set with an unknown
    // action. An empty map is accepted.
    QVERIFY(!Keybinds::normalize_custom(Keybinds::preset("grid"), &out));
    QVERIFY(Keybinds::normalize_custom(QVariantMap{}, &out));
    QVERIFY(!Keybinds::normalize_custom(QVariantMap{{"ui_fly", QVariantList{Slot{}, Slot{}}}}, &out));

    // Written before Watch existed: Watch gets W unless W is taken.
    QVariantMap old = Keybinds::preset("natural");
    old.remove("ui_watch");
    // With K in place of M the other eight actions follow no preset, so the set still counts as
    // custom once Watch is filled in.
    old.insert("ui_move", QVariantList{key("K"), Slot{}});
    QVERIFY(Keybinds::normalize_custom(old, &out));
    QVERIFY(Keybinds::same_binding(out.value("ui_watch"), QVariantList{key("W"), Slot{}}));
    // W now belongs to Attack, so Watch is left with two empty slots instead of sharing the key.
    old.insert("ui_attack", QVariantList{key("W"), Slot{}});
    QVERIFY(Keybinds::normalize_custom(old, &out));
    QVERIFY(Keybinds::same_binding(out.value("ui_watch"), QVariantList{Slot{}, Slot{}}));
    // Eight actions went in and nine come out, as Watch is added even when it stays unbound.
    QCOMPARE(out.keys().size(), 9);
  }

  void watch_completion_of_old_files_data() {
    QTest::addColumn<QString>("others");  // the preset the other eight follow, or "custom"
    QTest::addColumn<QString>("watch");   // expected main slot of Watch, "" for unbound
    // When the other eight actions match a preset, Watch gets the key that preset gives it: W for
    // natural, R for grid. In any other set it gets W if that is free and stays unbound if not.
    QTest::newRow("natural") << "natural"
                             << "W";
    QTest::newRow("grid") << "grid"
                          << "R";
    QTest::newRow("custom without W") << "custom"
                                      << "W";
    QTest::newRow("custom holding W") << "custom_w"
                                      << "";
  }
  void watch_completion_of_old_files() {
    QFETCH(QString, others);
    QFETCH(QString, watch);
    // Both custom rows start from natural and differ from it by one key of Move: K leaves W free,
    // while W takes it away from Watch.
    QVariantMap set = Keybinds::preset(others.startsWith("custom") ? "natural" : others);
    if (others == "custom") set.insert("ui_move", QVariantList{key("K"), Slot{}});
    if (others == "custom_w") set.insert("ui_move", QVariantList{key("W"), Slot{}});
    set.remove("ui_watch");
    const QVariantList got = Keybinds::completed_watch(set);
    QCOMPARE(got.size(), 2);
    // An empty slot has no key entry, and reading it gives an empty text, which is what the
    // unbound row expects.
    QCOMPARE(got[0].toMap().value("key").toString(), watch);
    QVERIFY(got[1].toMap().isEmpty());
  }

  void file_from_before_watch_gets_watch_on_reading() {
    ConfigFile f;
    f.set_value("", "version", 1);
    const QVariantMap grid = Keybinds::preset("grid");
    for (const QString& a : Keybinds::ACTIONS) {
      // Writes eight of the nine grid bindings, so that Watch is the one action the file does not
      // know.
      if (a != "ui_watch") f.set_value("controls", a, grid.value(a));
    }
    const QString path = test_support::test_home() + "/old.cfg";
    QVERIFY(f.save(path) == ConfigFile::OK);
    _store->open(path, true);
    // Grid's own R has to be filled in, not W: only then do all nine match the preset, so that the
    // layout is still reported as grid and no custom set is remembered.
    QVERIFY(Keybinds::same_binding(_store->get_value("ui_watch"), QVariantList{key("R"), Slot{}}));
    QCOMPARE(_store->key_layout(), QStringLiteral("grid"));
    QVERIFY(!_store->has_custom_layout());
  }

  void key_presses_become_slots_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    // A modifier pressed alone is the key itself, so its own flag must not be written in front of
    // it as Alt+Alt.
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << int(Qt::AltModifier) << "Alt";
    // Enter loses the keypad flag, in line with both Enter keys being one. Other keypad keys keep
    // it as the Kp prefix.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Enter";
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "Enter";
    QTest::newRow("Shift+Tab") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << "Shift+Tab";
    // Qt often reports Tab with Shift held as Key_Backtab. Both reports must give one text, or the
    // binding would work on some systems only.
    QTest::newRow("Shift+Tab as Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "Shift+Tab";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "Ctrl+Q";
    QTest::newRow("Escape is stored by its full name") << int(Qt::Key_Escape) << 0 << "Escape";
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << "Space";
    // A key Qt cannot name gives no key text, so nothing unusable can be stored.
    QTest::newRow("unknown") << int(Qt::Key_unknown) << 0 << "";
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "Kp 7";
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "Kp Add";
    // With Shift held Qt reports the sign and not the key. The sign is led back to the key it is
    // on, so ! becomes Shift+1 and > becomes Shift+Period.
    QTest::newRow("Shift+1 reported as !") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "Shift+1";
    QTest::newRow("Shift+Period reported as >") << int(Qt::Key_Greater) << int(Qt::ShiftModifier) << "Shift+Period";
    // A key outside the US set is stored as its own character.
    QTest::newRow("national key") << int(Qt::Key_Odiaeresis) << 0 << QString(QChar(0xD6));
  }
  void key_presses_become_slots() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QKeyEvent ev(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    const QVariantMap slot = Keybinds::slot_from_key(&ev);
    QCOMPARE(slot.value("key").toString(), text);
    // A text made from a press must be readable again, or the slot could be stored but never
    // matched. The unknown key is left out, as its text is empty.
    if (!text.isEmpty()) QVERIFY(Keybinds::key_code(text) != 0);
    QCOMPARE(Keybinds::slot_from_mouse(1), QVariantMap{});
    QCOMPARE(Keybinds::slot_from_mouse(8), mouse(8));
  }

  void slot_and_cap_texts() {
    // Short names are for display only: slot_from_key stores Escape, and slot_text shows Esc. A
    // name that no key has is shown unchanged.
    QCOMPARE(Keybinds::slot_text(key("Shift+Escape")), QStringLiteral("Shift+Esc"));
    QCOMPARE(Keybinds::slot_text(key("Kp Enter")), QStringLiteral("Enter"));
    QCOMPARE(Keybinds::slot_text(key("Nokey")), QStringLiteral("Nokey"));
    QCOMPARE(Keybinds::slot_text(mouse(9)), QStringLiteral("Mouse 5"));
    QCOMPARE(Keybinds::slot_text(mouse(5)), QStringLiteral("Mouse 5"));
    QCOMPARE(Keybinds::slot_text(Slot{}), QString());
    QCOMPARE(Keybinds::slot_text(key("kp 7")), QStringLiteral("Kp 7"));
    QCOMPARE(Keybinds::slot_text(key("Shift+1")), QStringLiteral("Shift+1"));
    QCOMPARE(Keybinds::cap_text("ui_board_cancel"), QStringLiteral("Esc"));
    QCOMPARE(Keybinds::hint_text("ui_board_cancel", "to cancel"), QStringLiteral("Esc to cancel"));
    // Cancel starts with Escape and the right button. With the main slot emptied the cap falls
    // back to the second one, and with both empty the whole hint vanishes, so no "to cancel" is
    // left without a key.
    QVERIFY(_store->set_slot("ui_board_cancel", 0, Slot{}));
    QCOMPARE(Keybinds::cap_text("ui_board_cancel"), QStringLiteral("Right click"));
    QVERIFY(_store->set_slot("ui_board_cancel", 1, Slot{}));
    QCOMPARE(Keybinds::hint_text("ui_board_cancel", "to cancel"), QString());
    QCOMPARE(Keybinds::label("ui_primary"), QStringLiteral("Ready / End turn"));
    // An action without a label of its own is shown by its name.
    QCOMPARE(Keybinds::label("ui_other"), QStringLiteral("ui_other"));
  }

  void back_key_is_an_escape_press_and_release() {
    Viewport view;
    view.set_canvas_size(QSize(200, 100));
    QList<int> pressed;
    QList<int> released;
    connect(&view, &Viewport::unhandled_key, this, [&](QKeyEvent* e) { pressed.append(e->key()); });
    connect(&view, &Viewport::unhandled_key_release, this, [&](QKeyEvent* e) { released.append(e->key()); });
    // Nobody takes it: not handled, but both halves went in.
    QVERIFY(!Keybinds::push_back_key(&view));
    QCOMPARE(pressed, QList<int>{Qt::Key_Escape});
    QCOMPARE(released, QList<int>{Qt::Key_Escape});
    // A late handler that takes Escape makes it handled.
    connect(&view, &Viewport::unhandled_key, this, [](QKeyEvent* e) {
      if (e->key() == Qt::Key_Escape) e->accept();
    });
    QVERIFY(Keybinds::push_back_key(&view));
    // One release from each call: the release is sent even when the press was accepted, so no key
    // is left held down. Without a viewport the call just returns false.
    QCOMPARE(released.size(), 2);
    QVERIFY(!Keybinds::push_back_key(nullptr));
  }

  void presses_trigger_actions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("triggers");
    QTest::newRow("M moves") << "ui_move" << int(Qt::Key_M) << 0 << false << true;
    QTest::newRow("repeat does not") << "ui_move" << int(Qt::Key_M) << 0 << true << false;
    // For a key binding the modifiers must match exactly, so Shift+M is not M and Tab alone is not
    // Shift+Tab.
    QTest::newRow("Shift+M does not") << "ui_move" << int(Qt::Key_M) << int(Qt::ShiftModifier) << false << false;
    QTest::newRow("Tab is not Shift+Tab") << "ui_prev_unit" << int(Qt::Key_Tab) << 0 << false << false;
    QTest::newRow("Shift+Tab") << "ui_prev_unit" << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << false << true;
    QTest::newRow("Shift+Tab as Backtab")
        << "ui_prev_unit" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << true;
    // Backtab is read as Shift+Tab, so it must not fire the action bound to plain Tab.
    QTest::newRow("Backtab is not Tab") << "ui_next_unit" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false
                                        << false;
    QTest::newRow("keypad Enter") << "ui_primary" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true;
    QTest::newRow("Return") << "ui_primary" << int(Qt::Key_Return) << 0 << false << true;
    // When the bound key is itself a modifier, other modifiers held with it do not stop the
    // action.
    QTest::newRow("Alt with Ctrl held") << "ui_enemy_reach" << int(Qt::Key_Alt)
                                        << int(Qt::AltModifier | Qt::ControlModifier) << false << true;
    QTest::newRow("unknown action") << "ui_fly" << int(Qt::Key_M) << 0 << false << false;
  }
  void presses_trigger_actions() {
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(bool, triggers);
    // The last argument marks the event as an auto-repeat, which must not trigger an action again
    // while its key is held.
    QKeyEvent ev(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), repeat);
    QCOMPARE(Keybinds::pressed(&ev, action), triggers);
  }

  // On a keyboard whose layout is not US a press carries the key's scan code
  // (X11 and Wayland: xkb keycodes); a binding stands for the key's position,
  // so a preset lands on the same keys on every layout.
  void presets_land_on_the_same_keys_on_any_layout_data() {
    QTest::addColumn<int>("key");   // what the layout makes of the key
    QTest::addColumn<int>("scan");  // where the key is
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("action");  // under the grid preset
    // The scan code wins over the key the layout reports: code 24 arrives as A, is read as Q, and
    // so fires what grid has on Q.
    QTest::newRow("AZERTY: A where US has Q") << int(Qt::Key_A) << 24 << "Q"
                                              << "ui_move";
    QTest::newRow("AZERTY: Z where US has W") << int(Qt::Key_Z) << 25 << "W"
                                              << "ui_attack";
    QTest::newRow("AZERTY: Q where US has A") << int(Qt::Key_Q) << 38 << "A"
                                              << "ui_prev_unit";
    QTest::newRow("Dvorak: period where US has E") << int(Qt::Key_Period) << 26 << "E"
                                                   << "ui_defend";
  }
  void presets_land_on_the_same_keys_on_any_layout() {
#ifndef Q_OS_LINUX
    // QSKIP leaves the function, so elsewhere none of the checks below run.
    QSKIP("scan codes are read as xkb keycodes on Linux only");
#endif
    QFETCH(int, key);
    QFETCH(int, scan);
    QFETCH(QString, slot);
    QFETCH(QString, action);
    // A new store starts with the natural layout, while the actions in the table are those of
    // grid.
    QVERIFY(_store->apply_layout("grid"));
    // Only this form of the constructor takes a scan code. The native key and native modifiers
    // after it stay 0.
    const QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, quint32(scan), 0, 0);
    QCOMPARE(Keybinds::slot_from_key(&ev).value("key").toString(), slot);
    QVERIFY(Keybinds::pressed(&ev, action));
    // The input map is asked about the same event, as it must read the scan code in the same way.
    QVERIFY(InputMap::instance().is_action_press(&ev, action));
  }

  void a_keypad_binding_fires_from_the_keypad_only() {
    QVERIFY(_store->set_slot("ui_move", 0, key("Kp 7")));
    QCOMPARE(_store->get_value("ui_move").toList().value(0).toMap().value("key").toString(), QStringLiteral("Kp 7"));
    // Both events carry Key_7, and the keypad flag alone tells them apart. A match that dropped
    // this flag would fire from both keys.
    const QKeyEvent keypad(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier);
    const QKeyEvent main_row(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier);
    QVERIFY(Keybinds::pressed(&keypad, "ui_move"));
    QVERIFY(InputMap::instance().is_action_press(&keypad, "ui_move"));
    QVERIFY(!Keybinds::pressed(&main_row, "ui_move"));
    QVERIFY(!InputMap::instance().is_action_press(&main_row, "ui_move"));
    QCOMPARE(Keybinds::cap_text("ui_move"), QStringLiteral("Kp 7"));
  }

  // The action test and the input map read one set of bindings and one rule.
  void pressed_and_the_input_map_agree_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("M") << "ui_move" << int(Qt::Key_M) << 0;
    QTest::newRow("Shift+M") << "ui_move" << int(Qt::Key_M) << int(Qt::ShiftModifier);
    QTest::newRow("Backtab") << "ui_prev_unit" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    QTest::newRow("Tab for previous") << "ui_prev_unit" << int(Qt::Key_Tab) << 0;
    QTest::newRow("keypad Enter") << "ui_primary" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Ctrl+Enter") << "ui_primary" << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Alt with Ctrl held") << "ui_enemy_reach" << int(Qt::Key_Alt)
                                        << int(Qt::AltModifier | Qt::ControlModifier);
    QTest::newRow("Shift alone") << "ui_enemy_reach" << int(Qt::Key_Shift) << int(Qt::ShiftModifier);
    QTest::newRow("keypad 7 for a main-row binding") << "ui_move" << int(Qt::Key_7) << int(Qt::KeypadModifier);
  }
  void pressed_and_the_input_map_agree() {
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Puts the main-row 7 in Move's second slot, so that the keypad 7 row has a binding it could
    // wrongly match. M stays in the main slot for the first two rows.
    QVERIFY(_store->set_slot("ui_move", 1, QVariantMap{{"key", "7"}}));
    const QKeyEvent ev(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    // Only checks that both answers are equal; which answer is right is settled in
    // presses_trigger_actions. A change to the matching rule in one place alone fails here.
    QCOMPARE(Keybinds::pressed(&ev, action), InputMap::instance().is_action_press(&ev, action));
  }

  void layouts_and_short_names_by_name() {
    QCOMPARE(Keybinds::LAYOUTS.keys(), (QStringList{"grid", "natural"}));
    QVERIFY(Keybinds::same_set(Keybinds::LAYOUTS.value("natural"), Keybinds::preset("natural")));
    QVERIFY(Keybinds::same_set(Keybinds::LAYOUTS.value("grid"), Keybinds::preset("grid")));
    QCOMPARE(Keybinds::SHORT_NAMES.size(), 2);
    // Ctrl is put in front to show that a name is also shortened after a modifier, so Ctrl+Escape
    // must read Ctrl+Esc.
    for (const auto& [full, short_name] : Keybinds::SHORT_NAMES)
      QCOMPARE(Keybinds::slot_text(key(("Ctrl+" + full).toLatin1().constData())), "Ctrl+" + short_name);
  }

  void slots_stand_for_input_events_data() {
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<QVariantList>("events");
    QTest::newRow("empty") << Slot{} << QVariantList{};
    QTest::newRow("Shift+Tab") << key("Shift+Tab")
                               << QVariantList{QVariantMap{{"key", (Qt::ShiftModifier | Qt::Key_Tab).toCombined()}}};
    // One Enter slot stands for two Qt keys: Return on the main row, and Enter with the keypad
    // flag. Both events carry Ctrl, and Return must come first because the lists are compared in
    // order.
    QTest::newRow("Enter gives both")
        << key("Ctrl+Enter")
        << QVariantList{QVariantMap{{"key", (Qt::ControlModifier | Qt::Key_Return).toCombined()}},
                        QVariantMap{{"key", (Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Enter).toCombined()}}};
    // Slot numbers are not Qt's button values: slot 3 has to become Qt::MiddleButton, which is 4.
    QTest::newRow("middle button") << mouse(3) << QVariantList{QVariantMap{{"mouse", int(Qt::MiddleButton)}}};
    // A name that no key has gives no events, just like an empty slot, so it cannot fire by
    // accident.
    QTest::newRow("no such key") << key("Nokey") << QVariantList{};
    QTest::newRow("keypad key keeps its flag")
        << key("Kp 7") << QVariantList{QVariantMap{{"key", (Qt::KeypadModifier | Qt::Key_7).toCombined()}}};
  }
  void slots_stand_for_input_events() {
    QFETCH(Slot, slot);
    QFETCH(QVariantList, events);
    QCOMPARE(Keybinds::events_for(slot), events);
  }

  void mouse_press_triggers_with_extra_modifiers() {
    // The right button is Cancel's second slot. Unlike with a key, Shift held during the press
    // does not prevent the match.
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                   Qt::ShiftModifier);
    QVERIFY(Keybinds::pressed(&ev, "ui_board_cancel"));
    QVERIFY(!Keybinds::pressed(&ev, "ui_move"));
    // The second press of a double click counts as a press; a release never does.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QVERIFY(Keybinds::pressed(&twice, "ui_board_cancel"));
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::NoButton,
                   Qt::NoModifier);
    QVERIFY(!Keybinds::pressed(&up, "ui_board_cancel"));
  }

  void conflicts_are_found_and_moved_in_one_change() {
    // The answer is the action and the slot index, 0 for main and 1 for second, and an empty list
    // if nobody holds the slot. The lower-case escape shows that the search follows same_slot and
    // not the spelling.
    QCOMPARE(_store->holder_of(key("escape")), (QVariantList{"ui_board_cancel", 0}));
    QCOMPARE(_store->holder_of(mouse(2)), (QVariantList{"ui_board_cancel", 1}));
    QCOMPARE(_store->holder_of(key("F9")), QVariantList{});

    // Move Escape from Cancel to Move: Cancel takes Move's old main slot.
    QSignalSpy spy(_store, &SettingsStore::changed);
    // Both bindings go in together. In two separate calls Escape would belong to both actions, or
    // to neither, in between.
    QVERIFY(_store->set_bindings(
        {{"ui_move", QVariantList{key("Escape"), Slot{}}}, {"ui_board_cancel", QVariantList{key("M"), mouse(2)}}}));
    // One signal for each action that changed, not one for the call.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(_store->holder_of(key("Escape")), (QVariantList{"ui_move", 0}));
    QCOMPARE(_store->key_layout(), QStringLiteral("custom"));
  }

  void set_bindings_is_all_or_nothing() {
    QSignalSpy spy(_store, &SettingsStore::changed);
    // In both calls Move's part is valid and the other one is not: the first uses the left button,
    // the second an unknown action. K must not reach Move in either case, so there is no signal
    // and the layout stays natural.
    QVERIFY(!_store->set_bindings(
        {{"ui_move", QVariantList{key("K"), Slot{}}}, {"ui_attack", QVariantList{mouse(1), Slot{}}}}));
    QVERIFY(
        !_store->set_bindings({{"ui_move", QVariantList{key("K"), Slot{}}}, {"ui_fly", QVariantList{Slot{}, Slot{}}}}));
    // A binding has slots 0 and 1 only, so index 2 is refused and does not add a third.
    QVERIFY(!_store->set_slot("ui_move", 2, key("K")));
    QVERIFY(!_store->set_slot("ui_fly", 0, key("K")));
    QCOMPARE(spy.size(), 0);
    QCOMPARE(_store->key_layout(), QStringLiteral("natural"));
    // Nothing to change is a success without a signal.
    QVERIFY(_store->set_bindings({{"ui_move", QVariantList{key("m"), Slot{}}}}));
    QCOMPARE(spy.size(), 0);
  }

  void layouts_and_the_remembered_custom_set() {
    QVERIFY(!_store->has_custom_layout());
    // The name custom can be applied only once a custom set exists, and here nothing has been
    // changed yet.
    QVERIFY(!_store->apply_layout("custom"));
    QVERIFY(!_store->apply_layout("qwerty"));
    QVERIFY(_store->apply_layout("grid"));
    QCOMPARE(_store->key_layout(), QStringLiteral("grid"));
    QVERIFY(!_store->has_custom_layout());

    // One change on top of grid turns the layout into custom and stores the whole set, not just
    // this slot. That is why Move has grid's Q together with button 3 when the set comes back
    // below.
    QVERIFY(_store->set_slot("ui_move", 1, mouse(3)));
    QCOMPARE(_store->key_layout(), QStringLiteral("custom"));
    QVERIFY(_store->has_custom_layout());
    const QVariantMap custom = _store->layout_bindings("custom");

    // Going to a preset must leave the remembered set alone, and so must the reset that follows;
    // both would otherwise lose the player's own keys.
    QVERIFY(_store->apply_layout("natural"));
    QCOMPARE(_store->key_layout(), QStringLiteral("natural"));
    _store->reset_section("");
    QVERIFY(_store->apply_layout("custom"));
    QCOMPARE(_store->key_layout(), QStringLiteral("custom"));
    QVERIFY(Keybinds::same_set(_store->layout_bindings("custom"), custom));
    QVERIFY(Keybinds::same_binding(_store->get_value("ui_move"), QVariantList{key("Q"), mouse(3)}));

    // The custom set survives a restart.
    delete _store;
    // The old store is gone by now, so what the new one reports can only come from what was saved.
    _store = new SettingsStore();
    _store->start();
    QCOMPARE(_store->key_layout(), QStringLiteral("custom"));
    QVERIFY(_store->apply_layout("grid"));
    // Applying a preset after the restart replaces the keys in use but still keeps the custom set
    // for later.
    QVERIFY(_store->has_custom_layout());
  }
};

QTEST_MAIN(TestKeybinds)
#include "test_keybinds.moc"
