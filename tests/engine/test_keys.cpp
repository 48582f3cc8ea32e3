/*
 * Follows a key from its written name or Qt event to a KeyChord, and from there to the actions
 * bound to it. KeyNames turns texts and events into chords and back, InputMap matches events
 * against bindings and tracks which actions are held, and Viewport passes on the input it
 * receives. The tests share one InputMap instance: a binding stays until it is replaced or erased,
 * and an action left held would carry over into the next test.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include "engine/InputMap.h"
#include "engine/KeyNames.h"
#include "engine/Viewport.h"

class TestKeys : public QObject {
  Q_OBJECT
private slots:
  void key_texts_read_and_write_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("written");  // "" when the text is refused
    QTest::newRow("Escape") << "Escape" << int(Qt::Key_Escape) << 0 << false << "Escape";
    // Qt has two Enter keys: plain "Enter" means Key_Return on the main block, while Key_Enter is
    // written with the Kp prefix.
    QTest::newRow("Enter is Return") << "Enter" << int(Qt::Key_Return) << 0 << false << "Enter";
    QTest::newRow("keypad Enter") << "Kp Enter" << int(Qt::Key_Enter) << 0 << true << "Kp Enter";
    QTest::newRow("Space") << "Space" << int(Qt::Key_Space) << 0 << false << "Space";
    QTest::newRow("Shift+Tab") << "Shift+Tab" << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << false << "Shift+Tab";
    // Modifiers are read in any order and case but written in one fixed order, Shift before Ctrl,
    // so equal chords give equal texts.
    QTest::newRow("modifier order and case")
        << "ctrl+shift+s" << int(Qt::Key_S) << int(Qt::ShiftModifier | Qt::ControlModifier) << false << "Shift+Ctrl+S";
    // Standing alone, a modifier's name is the key itself, so the modifier set stays empty.
    QTest::newRow("Alt alone") << "Alt" << int(Qt::Key_Alt) << 0 << false << "Alt";
    QTest::newRow("F-key") << "F12" << int(Qt::Key_F12) << 0 << false << "F12";
    // The Qt key is the same as for the 7 in the main row; only the keypad flag tells them apart.
    QTest::newRow("keypad digit") << "Kp 7" << int(Qt::Key_7) << 0 << true << "Kp 7";
    QTest::newRow("arrow") << "Left" << int(Qt::Key_Left) << 0 << false << "Left";
    QTest::newRow("unknown name") << "Bogus" << 0 << 0 << false << "";
    // A modifier with no key after it is refused as a whole, not read as Ctrl alone.
    QTest::newRow("dangling plus") << "Ctrl+" << 0 << 0 << false << "";
    QTest::newRow("unknown modifier") << "Hyper+A" << 0 << 0 << false << "";
  }

  void key_texts_read_and_write() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, keypad);
    QFETCH(QString, written);
    const KeyChord c = KeyNames::parse(text);
    QCOMPARE(c.key, key);
    // Refused texts give key 0, and the other fields are then not compared.
    if (!key) return;
    QCOMPARE(int(c.modifiers), mods);
    QCOMPARE(c.keypad, keypad);
    QCOMPARE(KeyNames::text(c), written);
  }

  void events_name_their_chord() {
    // Qt reports Shift+Tab as Key_Backtab; the chord has to turn it back into Tab with Shift, or a
    // binding written as "Shift+Tab" would not match.
    const QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(KeyNames::text(KeyNames::chord_of(&backtab)), QString("Shift+Tab"));
    // The event for Alt carries Alt as a held modifier too. It has to be dropped, or the name
    // would come out as "Alt+Alt".
    const QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCOMPARE(KeyNames::text(KeyNames::chord_of(&alt)), QString("Alt"));
    const QKeyEvent kp(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(KeyNames::text(KeyNames::chord_of(&kp)), QString("Kp Enter"));
  }

  // X11 and Wayland report xkb keycodes (the evdev code plus 8): the name is
  // that of the key at the same place on a US keyboard, whatever the layout.
  void scan_codes_name_the_key_position_data() {
    QTest::addColumn<int>("key");  // what the layout makes of the key
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("scan");
    QTest::addColumn<QString>("name");
    // Scan code 24 is evdev 16 plus 8, the Q position, and it wins over the A the layout reports.
    QTest::newRow("AZERTY A on the Q key") << int(Qt::Key_A) << 0 << 24 << "Q";
    QTest::newRow("German Z on the Y key") << int(Qt::Key_Z) << 0 << 29 << "Y";
    // The symbol the layout gives is ignored, but Shift is kept since it is really held.
    QTest::newRow("Shift+1 reported as !") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 10 << "Shift+1";
    QTest::newRow("Shift+Minus reported as _")
        << int(Qt::Key_Underscore) << int(Qt::ShiftModifier) << 20 << "Shift+Minus";
    QTest::newRow("German umlaut on the quote key") << int(Qt::Key_Adiaeresis) << 0 << 48 << "Apostrophe";
    QTest::newRow("the key beside left Shift") << int(Qt::Key_Less) << 0 << 94 << "IntlBackslash";
    // With NumLock off Qt reports Home, yet the scan code still gives the digit, so a keypad
    // binding works in either state.
    QTest::newRow("keypad 7 without NumLock") << int(Qt::Key_Home) << int(Qt::KeypadModifier) << 79 << "Kp 7";
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 86 << "Kp Add";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 104 << "Kp Enter";
    // The name does not say which side the key is on, and the key's own modifier is dropped as
    // with Alt.
    QTest::newRow("right Ctrl") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 105 << "Ctrl";
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 23 << "Shift+Tab";
    // Code 250 has no name of its own here, so naming falls back to the key Qt reports.
    QTest::newRow("unknown scan code keeps the key") << int(Qt::Key_F5) << 0 << 250 << "F5";
  }
  void scan_codes_name_the_key_position() {
#ifndef Q_OS_LINUX
    QSKIP("scan codes are read as xkb keycodes on Linux only");
#endif
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, scan);
    QFETCH(QString, name);
    // As the platform reports it: the key the layout names, the held
    // modifiers and the key's native scan code.
    const QKeyEvent ev(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods), quint32(scan), 0, 0);
    const KeyChord chord = KeyNames::chord_of(&ev);
    QCOMPARE(KeyNames::text(chord), name);
    // Parsing the name must give back the very chord the event gave; otherwise a binding stored as
    // text would miss the key press it was named after.
    QCOMPARE(KeyNames::parse(name), chord);
  }

  // Without a scan code (synthetic and offscreen presses) the name comes from
  // the key Qt reports; shifted symbols of the US layout name their key.
  void keys_without_scan_code_have_names_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("name");
    QTest::newRow("Shift+1") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "Shift+1";
    QTest::newRow("Shift+2") << int(Qt::Key_At) << int(Qt::ShiftModifier) << "Shift+2";
    QTest::newRow("Shift+Slash") << int(Qt::Key_Question) << int(Qt::ShiftModifier) << "Shift+Slash";
    QTest::newRow("Shift+QuoteLeft") << int(Qt::Key_AsciiTilde) << int(Qt::ShiftModifier) << "Shift+QuoteLeft";
    // 0xC4 is Ä, a letter without a key on the US layout, so the character itself serves as the
    // name and has to parse back.
    QTest::newRow("national letter") << int(Qt::Key_Adiaeresis) << 0 << QString(QChar(0xC4));
    // Without Shift this cannot be the US Shift+1, so it keeps its symbol; some layouts have a
    // separate key for it.
    QTest::newRow("symbol of its own") << int(Qt::Key_Exclam) << 0 << "!";
    // Spelled out because the plus sign separates the parts of a key text.
    QTest::newRow("plus") << int(Qt::Key_Plus) << 0 << "Plus";
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "Kp Add";
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "Kp 7";
  }
  void keys_without_scan_code_have_names() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, name);
    const QKeyEvent ev(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods));
    const KeyChord chord = KeyNames::chord_of(&ev);
    QCOMPARE(KeyNames::text(chord), name);
    QCOMPARE(KeyNames::parse(name), chord);
  }

  void keypad_keys_are_their_own_keys() {
    InputMap& im = InputMap::instance();
    im.set_bindings("kp", {InputBinding::from_key_text("Kp 7")});
    const QKeyEvent main_row(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier);
    const QKeyEvent keypad(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier);
    // Both events carry Key_7, so the keypad modifier alone decides the match.
    QVERIFY(im.is_action_press(&keypad, "kp"));
    QVERIFY(!im.is_action_press(&main_row, "kp"));
    // Removed again because the instance outlives this test.
    im.erase_action("kp");
  }

  void a_modifier_key_binding_allows_other_modifiers_held() {
    InputMap& im = InputMap::instance();
    im.set_bindings("reach", {InputBinding::from_key_text("Alt")});
    im.set_bindings("ctrl_alt", {InputBinding::from_key_text("Ctrl+Alt")});
    const QKeyEvent alt_with_ctrl(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier | Qt::ControlModifier);
    const QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    // When the bound key is itself a modifier, extra modifiers are ignored: one press of Alt with
    // Ctrl held triggers both actions.
    QVERIFY(im.is_action_press(&alt_with_ctrl, "reach"));
    QVERIFY(im.is_action_press(&alt_with_ctrl, "ctrl_alt"));
    QVERIFY2(!im.is_action_press(&alt, "ctrl_alt"), "the bound modifiers must be held");
    im.erase_action("reach");
    im.erase_action("ctrl_alt");
  }

  void input_map_matches_events_to_actions() {
    InputMap& im = InputMap::instance();
    // One action may have several bindings; the second is mouse button 2, which the right button
    // matches below.
    im.set_bindings("cancel", {InputBinding::from_key_text("Escape"), InputBinding::from_mouse(2)});
    im.set_bindings("prev", {InputBinding::from_key_text("Shift+Tab")});
    const QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    const QKeyEvent shift_esc(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
    const QKeyEvent esc_up(QEvent::KeyRelease, Qt::Key_Escape, Qt::ShiftModifier);
    const QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    const QMouseEvent right(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::RightButton, Qt::RightButton, {});
    const QMouseEvent left(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton, {});
    QVERIFY(im.is_action_press(&esc, "cancel"));
    // For an ordinary key the modifiers must match exactly, so Shift+Escape is not Escape.
    QVERIFY(!im.is_action_press(&shift_esc, "cancel"));
    // A release matches whatever modifiers are held. If Shift went down between press and release
    // and had to match, the action would stay held.
    QVERIFY(im.is_action_release(&esc_up, "cancel"));
    QVERIFY(!im.is_action_press(&esc_up, "cancel"));
    QVERIFY(im.is_action_press(&right, "cancel"));
    QVERIFY(!im.event_is_action(&left, "cancel"));
    // Expects "prev" alone, so no other test may leave an action bound to Shift+Tab.
    QCOMPARE(im.actions_for(&backtab), QStringList{"prev"});
    im.set_bindings("primary", {InputBinding::from_key_text("Enter")});
    const QKeyEvent kp_enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    const QKeyEvent ctrl_enter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    // The one place here where a main-block binding also takes the keypad key, in contrast to the
    // digits.
    QVERIFY2(im.is_action_press(&kp_enter, "primary"), "the keypad Enter counts as Enter");
    QVERIFY(!im.is_action_press(&ctrl_enter, "primary"));

    // The is_action_press() calls above only ask about an event; feed() is what changes the held
    // state.
    im.feed(&esc);
    QVERIFY(im.is_action_held("cancel"));
    im.feed(&esc_up);
    QVERIFY(!im.is_action_held("cancel"));
    QVERIFY(InputBinding::from_mouse(9).is_valid());
  }

  void viewport_keeps_held_actions() {
    InputMap& im = InputMap::instance();
    im.set_bindings("reach", {InputBinding::from_key_text("Alt")});
    Viewport view;
    QSignalSpy pressed(&im, &InputMap::action_pressed);
    // The test does not call feed() itself: the viewport has to pass the key on to the InputMap.
    QTest::keyPress(&view, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(im.is_action_held("reach"));
    QTest::keyPress(&view, Qt::Key_Alt, Qt::AltModifier, -1);  // pressed again while held: still one press
    // No modifier is given, as after letting go of Alt, and the action must end all the same.
    QTest::keyRelease(&view, Qt::Key_Alt);
    QVERIFY(!im.is_action_held("reach"));
    QCOMPARE(pressed.count(), 1);
    // Not every button number can be bound: 7 is refused here, while 9 is accepted in the test
    // above.
    QVERIFY(!InputBinding::from_mouse(7).is_valid());
  }

  void held_key_stays_held_through_auto_repeat() {
    InputMap& im = InputMap::instance();
    im.set_bindings("pan", {InputBinding::from_key_text("Left")});
    QSignalSpy pressed(&im, &InputMap::action_pressed);
    QSignalSpy released(&im, &InputMap::action_released);
    // A key held down repeats as release and press pairs marked auto-repeat.
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    const QKeyEvent repeat_up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    const QKeyEvent repeat_down(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    const QKeyEvent up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    im.feed(&down);
    for (int i = 0; i < 3; ++i) {
      // A repeat's release must not end the action, nor its press start it again; otherwise a held
      // key would flicker on and off.
      im.feed(&repeat_up);
      im.feed(&repeat_down);
      QVERIFY2(im.is_action_held("pan"), "the key is still down");
    }
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 0);
    // Not marked as a repeat, so this is the real release and gives the single action_released.
    im.feed(&up);
    QVERIFY(!im.is_action_held("pan"));
    QCOMPARE(released.count(), 1);
  }

  void viewport_counts_the_second_press_of_a_double_click() {
    InputMap& im = InputMap::instance();
    im.set_bindings("select", {InputBinding::from_mouse(1)});
    Viewport view;
    QSignalSpy pressed(&im, &InputMap::action_pressed);
    const QPointF at(20, 20);
    // Qt sends the second press of a double click as MouseButtonDblClick instead of
    // MouseButtonPress, so this sequence holds two presses and one release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
      // The last argument is the set of buttons still down after the event, which is empty for the
      // release.
      view.push_pointer(type, at, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
    }
    QVERIFY2(im.is_action_held("select"), "the button is down again");
    QCOMPARE(pressed.count(), 2);
    // Also leaves the shared map with no button held.
    view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!im.is_action_held("select"));
  }
};

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
