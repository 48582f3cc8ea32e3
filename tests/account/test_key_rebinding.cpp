/*
 * Drives the panel's Controls section with key, mouse and wheel events, mixed with direct calls to
 * the panel. Most tests start listening on one slot, named by an action and an index, send input,
 * then compare what the panel reports, what the store holds and what the key caps show. These can
 * differ on purpose: during a conflict the cap already shows the new key while the store still has
 * the old binding. Each test builds its own Setup on a freshly reset home, so the default bindings
 * are the starting point that the expected keys rely on.
 */
#include <QGraphicsSceneWheelEvent>
#include <QSignalSpy>
#include <QtTest>

#include "SettingsTestKit.h"
#include "account/settings/BindRow.h"
#include "account/settings/KeyCap.h"
#include "account/settings/Row.h"
#include "account/settings/Segments.h"
#include "core/FrameClock.h"
#include "engine/Label.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/Keybinds.h"
#include "support/TestSupport.h"

using namespace settings_kit;
using SettingsUi::KeyCap;
using SettingsUi::Segments;

// Rebinding in the Controls section: listening for a key, a chord, a lone
// modifier or a mouse button; reserved inputs; conflicts with Swap and
// Cancel; and what Escape does in each state.
class TestKeyRebinding : public QObject {
  Q_OBJECT

  static QVariantMap key(const QString& text) { return Keybinds::key_slot(text); }
  // An unknown index and an emptied slot both come back as an empty map, because value() and
  // toMap() fall back to defaults. Comparing with QVariantMap() therefore means "nothing bound
  // here".
  static QVariantMap slot(SettingsStore* store, const QString& action, int index) {
    return store->get_value(action).toList().value(index).toMap();
  }
  // Flushing first lets a waiting notification become the current one. Another kind of
  // notification gives an empty string, so a test expecting a message fails instead of matching
  // the wrong one.
  static QString toast(SettingsPanel* panel) {
    panel->notifications->flush();
    return panel->notifications->current_kind() == "toast" ? panel->notifications->current_text() : QString();
  }

private slots:
  // Runs before each test and each data row, so a binding changed by one cannot show up in the
  // next.
  void init() { test_support::reset_home(); }

  void pressing_the_key_already_there_changes_nothing() {
    Setup s("controls");
    click(*s.view, s.panel->cap("ui_move", 0));
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_move", 0}));
    QCOMPARE(s.panel->cap("ui_move", 0)->state, KeyCap::LISTENING);
    QCOMPARE(s.panel->cap("ui_move", 0)->text_value, QString("Press a key…"));
    // The row's first sub line is visible only while the row listens; the same check is negated
    // after the key press.
    QVERIFY(s.panel->bind_row("ui_move")->subs[0]->isVisibleTo(s.panel));
    // M is what slot 0 already holds, so the press must end listening without reporting a conflict
    // of the slot with itself.
    tap(*s.view, Qt::Key_M);
    QCOMPARE(s.panel->listening(), QVariantList());
    QCOMPARE(s.panel->conflict(), QVariantMap());
    QCOMPARE(slot(s.store, "ui_move", 0), key("M"));
    QCOMPARE(s.panel->cap("ui_move", 0)->state, KeyCap::KEY);
    QVERIFY(!s.panel->bind_row("ui_move")->subs[0]->isVisibleTo(s.panel));
    // Focus is back on the cap once listening ends, so keyboard use can go on from the same place.
    QCOMPARE(focused(*s.view), s.panel->cap("ui_move", 0));
  }

  void a_free_key_binds_and_the_layout_turns_custom() {
    Setup s("controls");
    s.panel->start_listening("ui_move", 1);
    tap(*s.view, Qt::Key_K);
    QCOMPARE(slot(s.store, "ui_move", 1), key("K"));
    QCOMPARE(s.panel->cap("ui_move", 1)->text_value, QString("K"));
    // The layout choice follows the bindings: nothing here sets it directly, yet binding K turns
    // it to "custom" and the reset brings back "natural". Option 2 stays available in both cases.
    Segments* layout = qobject_cast<Segments*>(s.panel->row("key_layout")->control);
    QCOMPARE(layout->value, QVariant("custom"));
    QVERIFY(!layout->option_off(2));
    click(*s.view, s.panel->reset_button());
    QCOMPARE(layout->value, QVariant("natural"));
    QVERIFY(!layout->option_off(2));
  }

  void a_key_held_elsewhere_opens_the_conflict_and_swap_moves_it() {
    Setup s("controls");
    s.panel->start_listening("ui_move", 1);
    tap(*s.view, Qt::Key_A);
    QCOMPARE(s.panel->conflict_text(), QString("A is already used by Attack."));
    QCOMPARE(s.panel->bind_row("ui_move")->banner_text(), QString("A is already used by Attack."));
    // Only the row being edited carries the banner. The row that holds the key is marked through
    // other_conflict on its cap instead.
    QCOMPARE(s.panel->bind_row("ui_attack")->banner_text(), QString());
    QCOMPARE(s.panel->cap("ui_move", 1)->state, KeyCap::CONFLICT);
    QCOMPARE(s.panel->cap("ui_move", 1)->text_value, QString("A"));
    QVERIFY(s.panel->cap("ui_attack", 0)->other_conflict);
    QCOMPARE(s.panel->cap("ui_attack", 0)->text_value, QString("A"));
    // Focus goes to Cancel rather than Swap, and without a visible ring.
    QCOMPARE(focused(*s.view), s.panel->bind_row("ui_move")->cancel_button);
    QVERIFY(!SettingsPanel::ring_shown(focused(*s.view)));
    // Nothing is written until the player chooses.
    QCOMPARE(slot(s.store, "ui_move", 1), QVariantMap());

    // Swap exchanges the contents of the two slots. Slot 1 of ui_move was empty, so ui_attack
    // receives that emptiness and loses A.
    click(*s.view, s.panel->bind_row("ui_move")->swap_button);
    QCOMPARE(slot(s.store, "ui_move", 1), key("A"));
    QCOMPARE(slot(s.store, "ui_attack", 0), QVariantMap());
    QCOMPARE(s.panel->cap("ui_attack", 0)->state, KeyCap::EMPTY);
    QCOMPARE(s.panel->cap("ui_attack", 0)->text_value, QString("—"));
    QCOMPARE(s.panel->conflict(), QVariantMap());
    QCOMPARE(s.panel->bind_row("ui_move")->banner_text(), QString());
  }

  // Here the edited slot is not empty: ui_move holds M and asks for D, which ui_defend holds.
  // After the swap ui_move has D and ui_defend has M, so neither action is left without a key.
  void swap_gives_the_holder_the_old_key() {
    Setup s("controls");
    s.panel->start_listening("ui_move", 0);
    tap(*s.view, Qt::Key_D);
    QCOMPARE(s.panel->conflict_text(), QString("D is already used by Defend."));
    s.panel->swap_conflict();
    QCOMPARE(slot(s.store, "ui_move", 0), key("D"));
    QCOMPARE(slot(s.store, "ui_defend", 0), key("M"));
  }

  // Both slots belong to one action, starting as Space in slot 0 and Enter in slot 1. Offering
  // Space to slot 1 still counts as a conflict, and the swap reverses the pair. Were the slots
  // written one after the other without keeping the old value, one key would be lost.
  void a_conflict_with_the_own_row_swaps_its_two_slots() {
    Setup s("controls");
    s.panel->start_listening("ui_primary", 1);
    tap(*s.view, Qt::Key_Space);
    QCOMPARE(s.panel->conflict_text(), QString("Space is already used by Ready / End turn."));
    QVERIFY(s.panel->cap("ui_primary", 0)->other_conflict);
    QCOMPARE(s.panel->cap("ui_primary", 1)->state, KeyCap::CONFLICT);
    s.panel->swap_conflict();
    QCOMPARE(slot(s.store, "ui_primary", 0), key("Enter"));
    QCOMPARE(slot(s.store, "ui_primary", 1), key("Space"));
  }

  // Both ways out of the banner run through the same body, since they must leave the same state
  // behind.
  void cancel_and_escape_leave_the_bindings_alone_data() {
    QTest::addColumn<bool>("by_escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
  }

  void cancel_and_escape_leave_the_bindings_alone() {
    QFETCH(bool, by_escape);
    Setup s("controls");
    // The spy tells the two meanings of Escape apart. With a banner open it only dismisses the
    // banner and the count stays 0; the next Escape, with nothing left to dismiss, raises it to 1.
    QSignalSpy closing(s.panel, &SettingsPanel::close_requested);
    s.panel->start_listening("ui_move", 1);
    tap(*s.view, Qt::Key_A);
    if (by_escape)
      tap(*s.view, Qt::Key_Escape);
    else
      click(*s.view, s.panel->bind_row("ui_move")->cancel_button);
    QCOMPARE(s.panel->conflict(), QVariantMap());
    QCOMPARE(slot(s.store, "ui_move", 1), QVariantMap());
    QCOMPARE(slot(s.store, "ui_attack", 0), key("A"));
    QVERIFY(!s.panel->cap("ui_attack", 0)->other_conflict);
    QCOMPARE(focused(*s.view), s.panel->cap("ui_move", 1));
    QCOMPARE(closing.count(), 0);
    // With neither listening nor a banner, Escape closes.
    tap(*s.view, Qt::Key_Escape);
    QCOMPARE(closing.count(), 1);
  }

  void escape_while_listening_stops_and_binds_nothing() {
    Setup s("controls");
    QSignalSpy closing(s.panel, &SettingsPanel::close_requested);
    // The click travels through the view to the cap's position, so the row has to be scrolled into
    // sight first.
    s.panel->scroll()->ensure_control_visible(s.panel->bind_row("ui_board_cancel"));
    click(*s.view, s.panel->cap("ui_board_cancel", 0));
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_board_cancel", 0}));
    tap(*s.view, Qt::Key_Escape);
    QCOMPARE(s.panel->listening(), QVariantList());
    // This slot holds Escape by default, and listening treats that key as "stop" rather than as
    // input. The stored name is "Escape" while the cap shows the shorter "Esc".
    QCOMPARE(slot(s.store, "ui_board_cancel", 0), key("Escape"));
    QCOMPARE(s.panel->cap("ui_board_cancel", 0)->text_value, QString("Esc"));
    QCOMPARE(focused(*s.view), s.panel->cap("ui_board_cancel", 0));
    QCOMPARE(closing.count(), 0);
  }

  void backspace_and_delete_empty_the_slot_data() {
    QTest::addColumn<int>("qt_key");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
  }

  // While listening, these two keys are commands that empty the slot, not keys to bind. The slot
  // starts out holding Escape, so the empty result shows a real change, and listening ends with
  // it.
  void backspace_and_delete_empty_the_slot() {
    QFETCH(int, qt_key);
    Setup s("controls");
    s.panel->start_listening("ui_board_cancel", 0);
    tap(*s.view, qt_key);
    QCOMPARE(slot(s.store, "ui_board_cancel", 0), QVariantMap());
    QCOMPARE(s.panel->cap("ui_board_cancel", 0)->state, KeyCap::EMPTY);
    QCOMPARE(s.panel->cap("ui_board_cancel", 0)->text_value, QString("—"));
    QCOMPARE(s.panel->listening(), QVariantList());
  }

  void a_lone_modifier_binds_when_it_is_let_go() {
    Setup s("controls");
    // Emptied beforehand so that this action's own binding cannot turn the press into a conflict.
    s.store->set_slot("ui_enemy_reach", 0, {});
    s.panel->start_listening("ui_move", 1);
    // A modifier cannot bind on press, because it may be the start of a chord. Only its release,
    // with no other key in between, settles that it was meant alone.
    key_event(*s.view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_move", 1}));  // still waiting
    key_event(*s.view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(slot(s.store, "ui_move", 1), key("Ctrl"));
    QCOMPARE(s.panel->cap("ui_move", 1)->text_value, QString("Ctrl"));
  }

  void two_modifiers_bind_as_a_chord_with_ctrl_first_data() {
    QTest::addColumn<int>("released");
    QTest::newRow("Shift let go first") << int(Qt::Key_Shift);
    QTest::newRow("Ctrl let go first") << int(Qt::Key_Control);
  }

  // The first release binds everything held at that moment; the second release is never sent.
  // Whichever key goes up first, the result is Ctrl+Shift, so the order of release must not affect
  // the name.
  void two_modifiers_bind_as_a_chord_with_ctrl_first() {
    QFETCH(int, released);
    Setup s("controls");
    s.panel->start_listening("ui_watch", 1);
    key_event(*s.view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    key_event(*s.view, QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    key_event(*s.view, QEvent::KeyRelease, released, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.panel->cap("ui_watch", 1)->text_value, QString("Ctrl+Shift"));
    QVERIFY(Keybinds::same_slot(slot(s.store, "ui_watch", 1), key("Ctrl+Shift")));
  }

  void shift_and_tab_bind_shift_tab() {
    Setup s("controls");
    // Frees the action's first slot so that it cannot contest the chord bound below.
    s.store->set_slot("ui_prev_unit", 0, {});
    s.panel->start_listening("ui_move", 1);
    key_event(*s.view, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // X11 reports Tab with Shift held as Backtab.
    key_event(*s.view, QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(s.panel->listening(), QVariantList());
    QCOMPARE(slot(s.store, "ui_move", 1), key("Shift+Tab"));
    QCOMPARE(s.panel->cap("ui_move", 1)->text_value, QString("Shift+Tab"));
    // The release that follows binds nothing more.
    key_event(*s.view, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCOMPARE(slot(s.store, "ui_move", 1), key("Shift+Tab"));
  }

  void reserved_inputs_are_refused_with_a_toast_data() {
    QTest::addColumn<bool>("meta");
    QTest::addColumn<QString>("message");
    QTest::newRow("F1") << false << "F1 is reserved.";
    QTest::newRow("Meta pressed and let go") << true << "Meta is reserved.";
  }

  // A refusal shows a toast, writes nothing and keeps listening on the same slot. The Meta row
  // sends press and release separately, the F1 row a plain tap.
  void reserved_inputs_are_refused_with_a_toast() {
    QFETCH(bool, meta);
    QFETCH(QString, message);
    Setup s("controls");
    s.panel->start_listening("ui_move", 1);
    if (meta) {
      key_event(*s.view, QEvent::KeyPress, Qt::Key_Meta, Qt::MetaModifier);
      key_event(*s.view, QEvent::KeyRelease, Qt::Key_Meta, Qt::NoModifier);
    } else {
      tap(*s.view, Qt::Key_F1);
    }
    QCOMPARE(toast(s.panel), message);
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_move", 1}));
    QCOMPARE(slot(s.store, "ui_move", 1), QVariantMap());
    // Listening goes on: the next key binds.
    tap(*s.view, Qt::Key_K);
    QCOMPARE(slot(s.store, "ui_move", 1), key("K"));
  }

  // Alt pressed alone would bind on release, as Ctrl does in the lone modifier test. Once Alt has
  // been used in a chord, even a refused one, that pending binding must be dropped, or letting go
  // of Alt after Alt+F4 would bind Alt by accident.
  void a_refused_chord_does_not_bind_its_modifier_on_release() {
    Setup s("controls");
    s.store->set_slot("ui_enemy_reach", 0, {});
    s.panel->start_listening("ui_move", 1);
    key_event(*s.view, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    key_event(*s.view, QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(toast(s.panel), QString("Alt+F4 is reserved."));
    key_event(*s.view, QEvent::KeyRelease, Qt::Key_F4, Qt::AltModifier);
    key_event(*s.view, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_move", 1}));
    QCOMPARE(slot(s.store, "ui_move", 1), QVariantMap());
  }

  // The left button is kept for operating the panel: it starts listening, and on the cap already
  // listening it does nothing. The right button on that same cap is taken as input and stored as
  // mouse slot 2.
  void a_right_click_binds_and_the_left_click_does_not() {
    Setup s("controls");
    // Emptied so that this slot cannot hold the right click already and open a conflict.
    s.store->set_slot("ui_board_cancel", 1, {});
    click(*s.view, s.panel->cap("ui_move", 1));
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_move", 1}));
    click(*s.view, s.panel->cap("ui_move", 1));  // the listening cap itself
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_move", 1}));
    click(*s.view, s.panel->cap("ui_move", 1), Qt::RightButton);
    QCOMPARE(slot(s.store, "ui_move", 1), Keybinds::mouse_slot(2));
    QCOMPARE(s.panel->cap("ui_move", 1)->text_value, QString("Right click"));
  }

  void a_left_click_on_another_cap_moves_the_listening() {
    Setup s("controls");
    click(*s.view, s.panel->cap("ui_move", 0));
    // Listening belongs to one slot at a time, so the first cap has to fall back to its ordinary
    // KEY state.
    click(*s.view, s.panel->cap("ui_attack", 1));
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_attack", 1}));
    QCOMPARE(s.panel->cap("ui_move", 0)->state, KeyCap::KEY);
    // A click on nothing in particular just stops listening.
    click(*s.view, s.panel->section_title());
    QCOMPARE(s.panel->listening(), QVariantList());
    // listening() is already empty at this point, but the cap's look is read only after deferred
    // work has run.
    FrameClock::instance().flush_deferred();
    QCOMPARE(s.panel->cap("ui_attack", 1)->state, KeyCap::EMPTY);
    QCOMPARE(slot(s.store, "ui_attack", 1), QVariantMap());
  }

  void the_wheel_scrolls_while_listening() {
    Setup s("controls");
    s.panel->start_listening("ui_move", 1);
    ScrollContainer* scroll = s.panel->scroll();
    QCOMPARE(scroll->scroll().y(), 0.0);
    const QPointF at = scroll->global_rect().center();
    const QPoint local = s.view->mapFromScene(at);
    // An angle delta of -120 is one wheel notch towards the user, which scrolls down, so y must
    // rise from 0. The event goes to the viewport widget in its local coordinates, aimed at the
    // middle of the scroll area.
    QWheelEvent wheel(local, s.view->viewport()->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.view->viewport(), &wheel);
    QVERIFY(scroll->scroll().y() > 0);
    QCOMPARE(s.panel->listening(), (QVariantList{"ui_move", 1}));
  }

  void keys_of_the_keyboard_do_not_reach_the_controls_while_listening() {
    Setup s("controls");
    QSignalSpy closing(s.panel, &SettingsPanel::close_requested);
    QSignalSpy unhandled(s.view.get(), &Viewport::unhandled_key);
    // Puts focus on an ordinary control first, so that Tab would have somewhere to move from if
    // listening did not take it.
    s.panel->focus_row("key_layout");
    s.panel->start_listening("ui_move", 1);
    // Frees this action's first slot before Tab is pressed, so that it cannot contest the key.
    s.store->set_slot("ui_next_unit", 0, {});
    tap(*s.view, Qt::Key_Tab);
    QCOMPARE(slot(s.store, "ui_move", 1), key("Tab"));
    QCOMPARE(s.store->key_layout(), QString("custom"));
    QCOMPARE(closing.count(), 0);
    // Nor the screen below: the window sees them as handled.
    s.panel->start_listening("ui_move", 0);
    // Neither a refused F1 nor the Escape that stops listening may come out as unhandled, although
    // neither binds anything.
    tap(*s.view, Qt::Key_F1);
    tap(*s.view, Qt::Key_Escape);
    QCOMPARE(unhandled.count(), 0);
  }

  void another_section_drops_listening_and_conflict() {
    Setup s("controls");
    s.panel->start_listening("ui_move", 1);
    tap(*s.view, Qt::Key_A);
    QVERIFY(!s.panel->conflict().isEmpty());
    s.panel->show_section("audio");
    QCOMPARE(s.panel->conflict(), QVariantMap());
    // The row does not exist while another section is shown, so it has to be looked up again after
    // switching back.
    QCOMPARE(s.panel->bind_row("ui_move"), nullptr);
    s.panel->show_section("controls");
    s.panel->start_listening("ui_move", 1);
    // Resetting ends listening even when every binding is at its default. The A pressed next is
    // then no longer captured, which is why no conflict appears.
    s.panel->reset_section();  // nothing to reset
    QCOMPARE(s.panel->listening(), QVariantList());
    tap(*s.view, Qt::Key_A);
    QCOMPARE(s.panel->conflict(), QVariantMap());
  }

  // An open conflict has written nothing, so the bindings still equal the defaults and the reset
  // has no value to change. It must still clear the banner and the mark on the holder's cap.
  void reset_with_nothing_to_change_clears_the_banner() {
    Setup s("controls");
    s.panel->start_listening("ui_move", 1);
    tap(*s.view, Qt::Key_A);
    QCOMPARE(s.panel->bind_row("ui_move")->banner_text(), QString("A is already used by Attack."));
    click(*s.view, s.panel->reset_button());
    QCOMPARE(s.panel->bind_row("ui_move")->banner_text(), QString());
    QVERIFY(!s.panel->cap("ui_attack", 0)->other_conflict);
  }
};

// The class is declared in a .cpp with Q_OBJECT, so its moc output has to be included after it for
// the program to link.
QTEST_MAIN(TestKeyRebinding)
#include "test_key_rebinding.moc"
