/*
 * Exercises the row widgets without the panel, so each test plays the owner: it sets marks, off
 * options, hints and conflicts by hand and reads back sizes, colours and focus. One in-memory
 * store lasts for the whole run, while every test gets a fresh view. The store is not handed to
 * any widget, yet a change of its text size reaches a key cap already on show.
 */
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "account/settings/BindRow.h"
#include "account/settings/KeyCap.h"
#include "account/settings/Row.h"
#include "account/settings/Segments.h"
#include "account/settings/Toggle.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Viewport.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "support/MemorySettings.h"

using SettingsUi::BindRow;
using SettingsUi::KeyCap;
using SettingsUi::Row;
using SettingsUi::Segments;
using SettingsUi::Toggle;

// The settings panel's row widgets on their own: what a segmented choice
// steps to, what an off option does, how a row gives up its focus, and how
// key caps measure themselves.
class TestSettingsWidgets : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;
  std::unique_ptr<Viewport> _view;

  // Returns a widget without a parent: the caller has to hold it in a smart pointer or put it into
  // a view or a row.
  static Segments* four() {
    return new Segments(
        {1, 2, 3, 4}, {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four")});
  }

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void init() {
    // The store outlives each test and one of them leaves the text size at 130, so it is set back
    // before any widget is made and measured.
    _store->set_value("text_size", 100);
    _view = std::make_unique<Viewport>();
    _view->resize(800, 400);
    _view->show();
  }
  // Takes the widgets down while the store still exists; the store is deleted only after the last
  // test.
  void cleanup() { _view.reset(); }

  void segments_step_never_wraps_and_skips_off_options_data() {
    // An invalid QVariant has two meanings here: as the mark, that no option is marked; as the
    // result, that there is nothing to step to.
    QTest::addColumn<QVariant>("marked");
    QTest::addColumn<QVariantList>("off");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("nothing marked, forward: the first option") << QVariant() << QVariantList{} << 1 << QVariant(1);
    QTest::newRow("nothing marked, back: none") << QVariant() << QVariantList{} << -1 << QVariant();
    QTest::newRow("nothing marked, first off: the next one") << QVariant() << QVariantList{1} << 1 << QVariant(2);
    QTest::newRow("last option, forward: none") << QVariant(4) << QVariantList{} << 1 << QVariant();
    QTest::newRow("first option, back: none") << QVariant(1) << QVariantList{} << -1 << QVariant();
    QTest::newRow("only off options after: none") << QVariant(2) << QVariantList{3, 4} << 1 << QVariant();
    QTest::newRow("an off option is skipped") << QVariant(2) << QVariantList{3} << 1 << QVariant(4);
    // Goes back from 4, passes 3 and 2 because both are off, and lands on 1.
    QTest::newRow("back over an off option") << QVariant(4) << QVariantList{3, 2} << -1 << QVariant(1);
    QTest::newRow("a value no option has counts as none") << QVariant(9) << QVariantList{} << 1 << QVariant(1);
  }

  void segments_step_never_wraps_and_skips_off_options() {
    QFETCH(QVariant, marked);
    QFETCH(QVariantList, off);
    QFETCH(int, direction);
    QFETCH(QVariant, expected);
    // Stepping needs no view, so the widget is held here and freed at the end of the case.
    std::unique_ptr<Segments> s(four());
    s->set_value(marked);
    for (const QVariant& v : off) s->set_option_disabled(v, true);
    QCOMPARE(s->step(direction), expected);
  }

  void an_off_option_keeps_its_mark_faded_and_emits_nothing() {
    auto* s = four();
    _view->root()->add_child(s);
    s->set_position({10, 10});
    QSignalSpy picked(s, &Segments::picked);
    s->set_value(2);
    s->set_option_disabled(2, true);
    // Turning off a value that no option has must leave the other buttons as they are.
    s->set_option_disabled(77, true);  // no such option: nothing happens
    Button* marked = s->buttons[1];
    QCOMPARE(marked->style(Button::STATE_NORMAL).bg_color, UiTokens::SEG_PICK_BG);
    // Alpha runs from 0 to 255, and 0.4 × 255 = 102.
    QCOMPARE(marked->modulate().alpha(), 102);  // 40 %
    QCOMPARE(marked->cursor_shape(), Qt::ArrowCursor);
    marked->activate();
    QCOMPARE(picked.count(), 0);
    // The button at index 2 carries the value 3, which is what the signal must report.
    s->buttons[2]->activate();
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().value<QVariant>(), QVariant(3));
    // The widget marks nothing itself: the owner does, after the store took it.
    QCOMPARE(s->value, QVariant(2));
  }

  void a_disabled_row_drops_its_focus_and_takes_none() {
    auto* toggle = new Toggle();
    auto* row = new Row("vsync", "VSync", "A hint", "toggle", toggle);
    _view->root()->add_child(row);
    row->set_rect({0, 0, 600, 80});
    row->grab_focus();
    QVERIFY(row->has_focus());
    row->set_disabled(true);
    QVERIFY(!row->has_focus());
    // The focus is dropped, not handed on: nothing in the scene has it afterwards. Enabling the
    // row again does not bring it back either, so the owner has to ask for it.
    QVERIFY(!_view->graphics_scene()->focusItem());
    row->grab_focus();
    QVERIFY(!row->has_focus());
    QVERIFY(toggle->is_disabled());
    // Without a disabled hint the hint stays, dimmer; the label is muted.
    QCOMPARE(row->hint_label()->text(), QString("A hint"));
    QCOMPARE(row->hint_label()->font_color(), UiTokens::TEXT_DIM);
    row->set_disabled(false);
    QVERIFY(!row->has_focus());
    QVERIFY(!toggle->is_disabled());
    row->grab_focus();
    QVERIFY(row->has_focus());
    QCOMPARE(row->hint_label()->font_color(), UiTokens::TEXT_MUTE);
  }

  void a_disabled_hint_replaces_the_hint_while_disabled() {
    // The hint is empty, so its label starts hidden. The text for the disabled state makes it
    // appear, and it has to hide again once the row is enabled.
    auto* row = new Row("window_size", "Window size", "", "segments", four());
    _view->root()->add_child(row);
    // Asks about visibility relative to the row, so the answer does not depend on whether the
    // row's own parents are shown.
    QVERIFY(!row->hint_label()->isVisibleTo(row));
    row->disabled_hint = "Only in windowed mode";
    row->set_disabled(true);
    QCOMPARE(row->hint_label()->text(), QString("Only in windowed mode"));
    QVERIFY(row->hint_label()->isVisibleTo(row));
    row->set_disabled(false);
    QVERIFY(!row->hint_label()->isVisibleTo(row));
  }

  void an_empty_key_cap_is_the_minimum_width() {
    auto* cap = new KeyCap();
    _view->root()->add_child(cap);
    // A single dash is narrower than the minimum, so the cap stays 44 wide; "Shift+Tab" needs more
    // room and the cap grows with its text.
    cap->show_state(KeyCap::EMPTY, "—", false);
    QCOMPARE(cap->combined_minimum_size(), QSizeF(44, 36));
    cap->show_state(KeyCap::KEY, "Shift+Tab", false);
    QVERIFY(cap->combined_minimum_size().width() > 44);
  }

  void a_listening_cap_measures_again_when_the_text_size_changes() {
    auto* cap = new KeyCap();
    _view->root()->add_child(cap);
    cap->show_state(KeyCap::LISTENING, "Press a key…", false);
    const double at_100 = cap->combined_minimum_size().width();
    // show_state() is not called again, so the cap must notice the new text size by itself. It has
    // to stay in the listening state and end at the width a new measurement gives.
    _store->set_value("text_size", 130);
    QVERIFY(cap->combined_minimum_size().width() > at_100);
    QCOMPARE(cap->state, KeyCap::LISTENING);
    QCOMPARE(cap->combined_minimum_size().width(), KeyCap::width_for("Press a key…"));
  }

  void a_bind_row_shows_its_banner_only_in_conflict() {
    auto* row = new BindRow("ui_move", "Move");
    _view->root()->add_child(row);
    QCOMPARE(row->banner_text(), QString());
    row->set_conflict("A is already used by Attack.");
    QCOMPARE(row->banner_text(), QString("A is already used by Attack."));
    QVERIFY(row->banner->isVisibleTo(row));
    QCOMPARE(row->line()->style().bg_color, UiTokens::DANGER_ROW);
    // An empty text ends the conflict: the banner hides and the line loses its danger colour, just
    // as before the first call.
    row->set_conflict("");
    QCOMPARE(row->banner_text(), QString());
    QVERIFY(!row->banner->isVisibleTo(row));
    QCOMPARE(row->line()->style().bg_color, QColor(Qt::transparent));
    QCOMPARE(row->caps[0]->objectName(), QString("Cap-ui_move-0"));
    QCOMPARE(row->caps[1]->objectName(), QString("Cap-ui_move-1"));
  }

  void a_toggle_never_takes_the_focus() {
    auto* toggle = new Toggle();
    _view->root()->add_child(toggle);
    QCOMPARE(toggle->combined_minimum_size(), QSizeF(94, 30));
    // The row around a toggle holds the focus and receives the keys. A toggle that took it would
    // draw the focus away from the row.
    toggle->grab_focus();
    QVERIFY(!toggle->has_focus());
    toggle->set_on(true);
    QCOMPARE(toggle->state_text(), QString("On"));
  }
};

QTEST_MAIN(TestSettingsWidgets)
#include "test_settings_widgets.moc"
