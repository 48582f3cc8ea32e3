/*
 * Drives the confirmation dialog through a settings panel in a window, with simulated clicks and
 * keys and a clock moved by hand, then compares the store, the file on disk, the rows and the
 * focus. Before each test, init() sets up a fake screen and the manual clock; the test then builds
 * its own Setup, changes a value with pick() and gets the dialog from shown(). The notification
 * layer works in deferred steps, so flush_deferred() has to run between a change and a look at the
 * layer, while the panel's confirm_open() is read right away. The wrapping tests need no panel and
 * call the dialog's static functions directly.
 */
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "SettingsTestKit.h"
#include "account/DisplayConfirm.h"
#include "account/DisplayScreens.h"
#include "account/SettingsModal.h"
#include "account/SettingsPanel.h"
#include "account/settings/Row.h"
#include "account/settings/Segments.h"
#include "core/Clock.h"
#include "core/ConfigFile.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/UiTokens.h"
#include "support/TestSupport.h"

using namespace settings_kit;
using SettingsUi::Row;
using SettingsUi::Segments;
using Run = DisplayConfirm::Run;
using Line = DisplayConfirm::Line;

// Lets a test data column hold a list of runs. The macro has to stand at file scope, ahead of the
// addColumn and QFETCH calls that use the type.
Q_DECLARE_METATYPE(QList<DisplayConfirm::Run>)

// The keep-or-revert confirmation after a window change: the countdown on
// the frame clock, Revert, Keep, Esc, a second change, the panel leaving,
// where focus goes back, and the dialog's own word wrap.
class TestDisplayConfirm : public QObject {
  Q_OBJECT

  std::unique_ptr<ManualClockScope> _time;

  // Null when the panel has no row for the key, or when the row's control is not a set of
  // segments.
  static Segments* segments(SettingsPanel* panel, const QString& key) {
    Row* r = panel->row(key);
    return r ? qobject_cast<Segments*>(r->control) : nullptr;
  }
  // Finds the button by the position of its value, so `buttons` and `values` must run in the same
  // order. An unknown value gives index -1, for which value() returns a null pointer.
  static Button* option(SettingsPanel* panel, const QString& key, const QVariant& value) {
    Segments* seg = segments(panel, key);
    return seg ? seg->buttons.value(int(seg->values.indexOf(value))) : nullptr;
  }
  // Picks a window value with a click, as a player does, and lets the layer
  // put the dialog on screen.
  static void pick(Setup& s, const QString& key, const QVariant& value) {
    // The click lands at the button's centre on the canvas, so whatever lies on top receives it.
    // With a dialog already up, use activate() on the option instead.
    click(*s.view, option(s.panel, key, value));
    FrameClock::instance().flush_deferred();
  }
  // Usable only between init() and cleanup(), while `_time` exists.
  void advance(qint64 ms) { _time->advance(ms); }
  static Notifications* layer(SettingsPanel* panel) { return panel->notifications; }
  // The dialog the layer shows now, if any.
  static DisplayConfirm* shown(SettingsPanel* panel) {
    // Null in three cases: no sheet yet, a sheet that is hidden, or a sheet whose content is
    // something other than this dialog.
    Parchment* sheet = layer(panel)->parchment();
    return sheet && sheet->is_shown() ? qobject_cast<DisplayConfirm*>(sheet->content()) : nullptr;
  }
  // A settings file path with nothing on it yet.
  static QString fresh_file() {
    // Every caller gets the same path, so a file saved by an earlier test has to go before a new
    // store opens it.
    const QString path = test_support::test_home() + "/confirm.cfg";
    QFile::remove(path);
    return path;
  }
  // Loads the file afresh, so it tells what was saved and not what the store holds in memory. A
  // failed load gives a marker text, which shows up in the failed comparison.
  static QString file_value(const QString& path, const QString& key) {
    ConfigFile file;
    if (file.load(path) != ConfigFile::OK) return QStringLiteral("<no file>");
    return file.value("display", key).toString();
  }

private slots:
  // Qt Test runs this before each test function, and for a test with data before each row.
  void init() {
    test_support::reset_home();
    SettingsPanel::force_os_window = false;
    // One screen with room for every window size.
    DisplayScreens::set_fake({{QSize(1920, 1080), QSize(1920, 1040)}}, 0);
    // In place before the test body starts, so a countdown opened there moves only through
    // advance().
    _time = std::make_unique<ManualClockScope>();
  }
  // Runs after a failed check too, so the manual clock and the fake screen do not reach the next
  // test. The test's local Setup is already gone by then.
  void cleanup() {
    _time.reset();
    DisplayScreens::clear_fake();
  }

  // ---- The countdown ---------------------------------------------------------------------

  void the_countdown_runs_on_the_frame_clock_and_reverts_at_fifteen_seconds() {
    Setup s("display");
    pick(s, "window_mode", "windowed");
    QVERIFY(s.panel->confirm_open());
    DisplayConfirm* dialog = shown(s.panel);
    QVERIFY(dialog);
    QCOMPARE(dialog->count_text(), QString("Reverting in 15 s"));
    // A full countdown fills the whole bar.
    QCOMPARE(dialog->bar_fill().width(), dialog->bar()->size().width());
    QVERIFY(dialog->bar_fill_round_right());
    // Keeps the width comparison above from passing on a bar that was never laid out, where both
    // widths would be 0.
    QVERIFY(dialog->bar()->size().width() > 400);

    // 0.5 s of 15 is left: the count rounds up to 1, and the fill is 0.5 / 15 = 1/30 of the bar.
    advance(14'500);
    QCOMPARE(dialog->count_text(), QString("Reverting in 1 s"));
    QVERIFY(qAbs(dialog->bar_fill().width() - dialog->bar()->size().width() / 30.0) < 0.01);
    QVERIFY(!dialog->bar_fill_round_right());
    // The new mode is already in the store while the question is open; reverting has to put the
    // old one back.
    QCOMPARE(s.store->get_value("window_mode"), QVariant("windowed"));

    // Brings the total to exactly 15 s. The panel must have reverted before the flush; the sheet
    // is only expected to be hidden after it.
    advance(500);
    QVERIFY(!s.panel->confirm_open());
    QCOMPARE(s.store->get_value("window_mode"), QVariant("borderless"));
    QVERIFY(!s.store->display_pending());
    FrameClock::instance().flush_deferred();
    QVERIFY(!layer(s.panel)->parchment()->is_shown());
    // The rows show the old display, and focus is back on the row that changed.
    QCOMPARE(segments(s.panel, "window_mode")->value, QVariant("borderless"));
    QCOMPARE(focused(*s.view), s.panel->row("window_mode"));
  }

  void the_bar_rounds_its_right_end_only_in_the_last_four_pixels_data() {
    QTest::addColumn<double>("left");
    QTest::addColumn<bool>("round");
    // At 14.95 s the fill is short by 0.05 / 15, or 1/300 of the bar, which is under four pixels
    // on any bar narrower than 1200. At 14 s it is short by 1/15, more than 26 pixels on a bar
    // wider than 400.
    QTest::newRow("full") << 15.0 << true;
    QTest::newRow("a hair below full") << 14.95 << true;
    QTest::newRow("a second gone") << 14.0 << false;
    QTest::newRow("half") << 7.5 << false;
  }

  void the_bar_rounds_its_right_end_only_in_the_last_four_pixels() {
    QFETCH(double, left);
    QFETCH(bool, round);
    Setup s("display");
    // A demo holds its time still, so the fill matches the row's value without touching the clock.
    s.panel->demo_confirm(left);
    FrameClock::instance().flush_deferred();
    DisplayConfirm* dialog = shown(s.panel);
    QVERIFY(dialog);
    QCOMPARE(dialog->bar_fill_round_right(), round);
  }

  void set_left_never_shows_a_negative_count_or_divides_by_zero() {
    DisplayConfirm dialog("Windowed · 1280×720");
    // The time left is raised to 0 and the total to 0.001, so the fill is 0 / 0.001 = 0 and not 0
    // / 0.
    dialog.set_left(-3, 0);
    QCOMPARE(dialog.seconds_left, 0.0);
    QCOMPARE(dialog.seconds_total, 0.001);
    QCOMPARE(dialog.count_text(), QString("Reverting in 0 s"));
    QVERIFY(dialog.bar_fill().isEmpty());
    // Any part of a second counts as a whole one, so "0 s" appears only when no time is left.
    dialog.set_left(0.2, 15);
    QCOMPARE(dialog.count_text(), QString("Reverting in 1 s"));
  }

  void a_demo_is_frozen_until_its_seconds_are_set_to_zero() {
    Setup s("display");
    s.panel->demo_confirm();
    FrameClock::instance().flush_deferred();
    DisplayConfirm* dialog = shown(s.panel);
    QVERIFY(dialog);
    QCOMPARE(dialog->count_text(), QString("Reverting in 12 s"));
    // 12 of 15 seconds is 0.8 of the bar.
    QVERIFY(qAbs(dialog->bar_fill().width() - dialog->bar()->size().width() * 0.8) < 0.01);
    // Four times the full countdown; a running one would have reverted long before.
    advance(60'000);
    QVERIFY(s.panel->confirm_open());
    QCOMPARE(dialog->count_text(), QString("Reverting in 12 s"));
    // Zero ends even a demo; the 16 ms that follow give the frame clock a chance to notice it.
    s.panel->set_confirm_left(0);
    advance(16);
    QVERIFY(!s.panel->confirm_open());
  }

  // ---- Answers ---------------------------------------------------------------------------

  void escape_reverts_and_a_second_escape_closes_the_settings() {
    Setup s("display");
    QSignalSpy close(s.panel, &SettingsPanel::close_requested);
    pick(s, "window_mode", "windowed");
    QVERIFY(s.panel->confirm_open());
    tap(*s.view, Qt::Key_Escape);
    QVERIFY(!s.panel->confirm_open());
    QCOMPARE(s.store->get_value("window_mode"), QVariant("borderless"));
    // The dialog keeps the first Esc to itself. If the panel saw it too, one press would both
    // revert the display and close the settings.
    QCOMPARE(close.count(), 0);
    tap(*s.view, Qt::Key_Escape);
    QCOMPARE(close.count(), 1);
  }

  void keep_writes_the_file_and_focus_returns_to_the_changed_row() {
    const QString path = fresh_file();
    Setup s("display", path);
    s.store->set_value("vsync", false);  // a file on disk to look at
    pick(s, "window_mode", "windowed");
    // The store has "windowed" but the file still has the old mode: an unanswered change is not
    // saved.
    QCOMPARE(file_value(path, "window_mode"), QString("borderless"));
    click(*s.view, shown(s.panel)->keep_button());
    QVERIFY(!s.panel->confirm_open());
    QCOMPARE(file_value(path, "window_mode"), QString("windowed"));

    // The kept mode is the new starting point, so this change opens a dialog of its own, and its
    // summary joins the kept mode with the new size.
    pick(s, "window_size", "1280x720");
    DisplayConfirm* dialog = shown(s.panel);
    QVERIFY(dialog);
    QCOMPARE(dialog->summary(), QString("Windowed · 1280×720"));
    click(*s.view, dialog->keep_button());
    QCOMPARE(file_value(path, "window_size"), QString("1280x720"));
    QVERIFY(!s.store->display_pending());
    QCOMPARE(focused(*s.view), s.panel->row("window_size"));
    // After a change made and answered with the mouse, the row has the focus but shows no ring.
    QVERIFY(!SettingsPanel::ring_shown(s.panel->row("window_size")));
  }

  void revert_restores_the_rows_before_the_dialog_goes() {
    const QString path = fresh_file();
    Setup s("display", path);
    pick(s, "window_mode", "windowed");
    // Keeping "windowed" makes it the display to go back to, in place of the default "borderless".
    click(*s.view, shown(s.panel)->keep_button());
    pick(s, "window_mode", "exclusive");
    // The size cannot be picked in exclusive mode, so a revert has to enable this row again as
    // well as reset the value.
    QVERIFY(s.panel->row("window_size")->disabled);
    click(*s.view, shown(s.panel)->revert_button());
    // There is no flush between the click and these checks: the store and the rows must be right
    // as soon as Revert is pressed, without waiting for deferred work.
    QCOMPARE(s.store->get_value("window_mode"), QVariant("windowed"));
    QCOMPARE(segments(s.panel, "window_mode")->value, QVariant("windowed"));
    QVERIFY(!s.panel->row("window_size")->disabled);
    QCOMPARE(file_value(path, "window_mode"), QString("windowed"));
  }

  void closing_the_settings_with_the_dialog_up_reverts_and_writes_nothing() {
    const QString path = fresh_file();
    // Built by hand because Setup holds a bare panel, and this test needs the modal around it. The
    // store is deleted last, since the modal still reverts through it while being destroyed.
    auto* store = new SettingsStore();
    store->open(path, false);
    store->set_value("vsync", false);
    {
      Viewport view;
      view.resize(1280, 800);
      view.show();
      view.set_canvas_size({1280, 800});
      auto* modal = new SettingsModal();
      modal->open_links = false;
      view.root()->add_child(modal);
      click(view, option(modal->panel, "window_mode", "windowed"));
      FrameClock::instance().flush_deferred();
      QVERIFY(modal->panel->confirm_open());
      QCOMPARE(modal->notes->current_kind(), QString("panel"));
      // The owner frees the modal, as on a change of screen.
      delete modal;
      // Checked straight after the delete, with no flush or clock step: the revert has to happen
      // during destruction.
      QCOMPARE(store->get_value("window_mode"), QVariant("borderless"));
      QVERIFY(!store->display_pending());
    }
    // The file exists because of the earlier "vsync" write, and it must still hold the mode from
    // before the click.
    QCOMPARE(file_value(path, "window_mode"), QString("borderless"));
    delete store;
  }

  void removing_the_panel_from_the_tree_reverts_too() {
    Setup s("display");
    pick(s, "window_mode", "windowed");
    QVERIFY(s.panel->confirm_open());
    // Taking an item out of a scene does not delete it but hands it to the caller, hence the
    // delete at the end. Setup's destructor does not touch `panel`, so the stale pointer does no
    // harm.
    s.view->graphics_scene()->removeItem(s.panel);
    QVERIFY(!s.panel->confirm_open());
    QCOMPARE(s.store->get_value("window_mode"), QVariant("borderless"));
    delete s.panel;
  }

  // ---- Opening again -----------------------------------------------------------------------

  void a_second_change_replaces_the_dialog_and_starts_again() {
    Setup s("display");
    pick(s, "window_mode", "windowed");
    DisplayConfirm* first = shown(s.panel);
    // Turns null when the dialog is destroyed, so its end can be checked without using a dead
    // pointer.
    QPointer<DisplayConfirm> first_guard(first);
    advance(10'000);
    QCOMPARE(first->count_text(), QString("Reverting in 5 s"));

    // The dialog's scrim covers the rows; a pick can still come from the
    // keyboard or a gesture.
    option(s.panel, "window_size", "1280x720")->activate();
    FrameClock::instance().flush_deferred();
    DisplayConfirm* second = shown(s.panel);
    // The two addresses can be compared because the first dialog has not been freed yet; that
    // happens with the deferred deletes below.
    QVERIFY(second && second != first);
    QCOMPARE(second->count_text(), QString("Reverting in 15 s"));
    QCOMPARE(second->summary(), QString("Windowed · 1280×720"));
    QCOMPARE(s.panel->confirm_seconds_left(), 15.0);
    // Carries out pending deleteLater() calls now, as no event loop runs in the middle of the
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first_guard);
    // The replaced dialog is dropped, not queued to come back after the second.
    QVERIFY(layer(s.panel)->waiting_ids().isEmpty());

    // 24 s after the first change but only 14 s into the second countdown. A first countdown still
    // running would have reverted by now.
    advance(14'000);
    QVERIFY(s.panel->confirm_open());
    // Revert goes back to the display before the first change, and focus to
    // the row changed first.
    click(*s.view, second->revert_button());
    QCOMPARE(s.store->get_value("window_mode"), QVariant("borderless"));
    QCOMPARE(s.store->get_value("window_size"), QVariant("1440x900"));
    QCOMPARE(focused(*s.view), s.panel->row("window_mode"));
  }

  void picking_the_kept_display_again_closes_without_an_answer() {
    const QString path = fresh_file();
    Setup s("display", path);
    s.store->set_value("vsync", false);
    pick(s, "window_mode", "windowed");
    // Going back to the kept mode leaves nothing to confirm, so the dialog closes though neither
    // button was pressed.
    option(s.panel, "window_mode", "borderless")->activate();
    FrameClock::instance().flush_deferred();
    QVERIFY(!s.panel->confirm_open());
    QVERIFY(!s.store->display_pending());
    QCOMPARE(file_value(path, "window_mode"), QString("borderless"));
    QCOMPARE(focused(*s.view), s.panel->row("window_mode"));
  }

  void reset_on_the_display_section_asks_and_returns_to_reset() {
    Setup s("display");
    // Reset returns to "borderless", the mode a new store starts with, so another mode has to be
    // kept first to give Reset something to change.
    pick(s, "window_mode", "windowed");
    click(*s.view, shown(s.panel)->keep_button());
    click(*s.view, s.panel->reset_button());
    FrameClock::instance().flush_deferred();
    QVERIFY(s.panel->confirm_open());
    QCOMPARE(shown(s.panel)->summary(), QString("Borderless fullscreen"));
    click(*s.view, shown(s.panel)->revert_button());
    QCOMPARE(s.store->get_value("window_mode"), QVariant("windowed"));
    // Focus returns to the button that caused the change, not to a row. The cast gives both sides
    // of QCOMPARE the same type.
    QCOMPARE(focused(*s.view), static_cast<Control*>(s.panel->reset_button()));
  }

  void a_toast_gives_way_to_the_dialog() {
    Setup s("display");
    layer(s.panel)->push_toast("Saved");
    // The toast is put up in deferred work too; without this flush it would not yet be the current
    // item.
    FrameClock::instance().flush_deferred();
    QCOMPARE(layer(s.panel)->current_kind(), QString("toast"));
    pick(s, "window_mode", "windowed");
    QCOMPARE(layer(s.panel)->current_kind(), QString("panel"));
    QVERIFY(shown(s.panel));
    // The toast is dropped for good, not set aside to return after the dialog.
    QVERIFY(layer(s.panel)->waiting_kinds().isEmpty());
  }

  // ---- Keyboard in the dialog ----------------------------------------------------------------

  void the_keyboard_stays_on_the_two_buttons() {
    Setup s("display");
    pick(s, "window_mode", "windowed");
    DisplayConfirm* dialog = shown(s.panel);
    // Revert has the focus at first, so pressing Enter without seeing the screen brings the old
    // display back.
    QCOMPARE(focused(*s.view), static_cast<Control*>(dialog->revert_button()));
    QVERIFY(!SettingsPanel::ring_shown(dialog->revert_button()));
    tap(*s.view, Qt::Key_Tab);
    QCOMPARE(focused(*s.view), static_cast<Control*>(dialog->keep_button()));
    tap(*s.view, Qt::Key_Tab);
    QCOMPARE(focused(*s.view), static_cast<Control*>(dialog->revert_button()));
    // Revert is the left button: Left stops there, and Up and Down do nothing. Only Tab goes
    // round.
    tap(*s.view, Qt::Key_Left);
    tap(*s.view, Qt::Key_Up);
    tap(*s.view, Qt::Key_Down);
    QCOMPARE(focused(*s.view), static_cast<Control*>(dialog->revert_button()));
    tap(*s.view, Qt::Key_Right);
    // The second Right must stay on Keep; if arrows wrapped, focus would be back on Revert.
    tap(*s.view, Qt::Key_Right);
    QCOMPARE(focused(*s.view), static_cast<Control*>(dialog->keep_button()));
    tap(*s.view, Qt::Key_Left);
    // Enter presses the focused button: Revert.
    tap(*s.view, Qt::Key_Return);
    QVERIFY(!s.panel->confirm_open());
    QCOMPARE(s.store->get_value("window_mode"), QVariant("borderless"));
  }

  // ---- Texts ---------------------------------------------------------------------------------

  void the_summary_names_the_display_now_set_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("summary");
    // The stored size uses the letter x, the summary a multiplication sign.
    QTest::newRow("windowed") << "windowed"
                              << "1280x720"
                              << "Windowed · 1280×720";
    // A size is set here too, but the fullscreen summaries leave it out.
    QTest::newRow("borderless") << "borderless"
                                << "1600x900"
                                << "Borderless fullscreen";
    QTest::newRow("exclusive") << "exclusive"
                               << "1600x900"
                               << "Exclusive fullscreen";
  }

  void the_summary_names_the_display_now_set() {
    QFETCH(QString, mode);
    QFETCH(QString, size);
    QFETCH(QString, summary);
    Setup s("display");
    // Set directly in the store, so the text is tested without a click or a dialog.
    s.store->set_value("window_size", size);
    s.store->set_value("window_mode", mode);
    QCOMPARE(s.panel->summary_text(), summary);
  }

  void the_body_reads_as_one_sentence_with_the_name_in_bold() {
    DisplayConfirm dialog("Windowed · 1280×720");
    QStringList text;
    QStringList bold;
    auto* body = dialog.find_as<Control>("Body");
    QVERIFY(body);
    for (Control* line : body->child_controls()) {
      for (Control* c : line->child_controls()) {
        auto* l = qobject_cast<Label*>(c);
        QVERIFY(l);
        // The lines are already broken by the dialog's own wrap; a label wrapping again would
        // break them a second time.
        QCOMPARE(l->autowrap(), Label::AUTOWRAP_OFF);
        if (l->objectName() == "Summary") bold << l->text();
        text << l->text();
      }
    }
    // A short name must stay in one bold label, not be split over two.
    QCOMPARE(bold, QStringList{"Windowed · 1280×720"});
    // The space before the full stop comes from the join, since the bold name and the text after
    // it are separate labels.
    QCOMPARE(text.join(" ").simplified(),
             QString("Now showing Windowed · 1280×720 . If you can't see this, wait and it goes back."));
  }

  void runs_wrap_word_by_word_within_the_inner_width_data() {
    QTest::addColumn<QList<Run>>("runs");
    QTest::newRow("the usual body") << DisplayConfirm::body_runs("Windowed · 1920×1080");
    QTest::newRow("a long summary") << DisplayConfirm::body_runs(
        "Exclusive fullscreen on the second monitor to the left of the desk");
    QTest::newRow("leading and double spaces") << QList<Run>{{" lead  twice ", false}, {"bold", true}};
    // The 80 letters have no space to break at, which tests the one case where a line may be too
    // wide.
    QTest::newRow("one word wider than a line")
        << QList<Run>{{"Short ", false}, {QString(80, QChar('W')), true}, {" tail", false}};
  }

  void runs_wrap_word_by_word_within_the_inner_width() {
    QFETCH(QList<Run>, runs);
    const QFont& regular = UiTokens::body_font(UiTokens::FONT_BODY);
    const QFont& bold = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
    const QList<Line> lines = DisplayConfirm::_wrap_runs(runs, regular, bold, DisplayConfirm::BODY_FONT);
    QVERIFY(!lines.isEmpty());
    // Adds up the runs, each measured in its own weight, because bold and regular text differ in
    // width.
    auto width = [&](const Line& line) {
      double w = 0;
      for (const Run& r : line) {
        QFont f = r.bold ? bold : regular;
        f.setPixelSize(UiTokens::font_px(DisplayConfirm::BODY_FONT));
        w += QFontMetricsF(f).horizontalAdvance(r.text);
      }
      return w;
    };
    QString all_in;
    for (const Run& r : runs) all_in += r.text;
    QString all_out;
    for (const Line& line : lines) {
      QVERIFY(!line.isEmpty());
      // No line ends in a space; neighbouring runs differ in weight.
      QVERIFY(!line.last().text.endsWith(' '));
      for (int i = 1; i < line.size(); ++i) QVERIFY(line[i].bold != line[i - 1].bold);
      // A line is only wider than the inner width when it is one long word.
      if (width(line) > DisplayConfirm::INNER_WIDTH) QVERIFY(!DisplayConfirm::_line_text(line).contains(' '));
      // Puts back the space that the wrap removed at the line's end, so the joined text can be
      // compared with the input.
      all_out += DisplayConfirm::_line_text(line) + ' ';
    }
    // Nothing is lost but the spaces at the line ends.
    QCOMPARE(all_out.simplified(), all_in.simplified());
    // simplified() also strips a leading space, so the comparison above would not notice its loss.
    if (runs.first().text.startsWith(' ')) QVERIFY(DisplayConfirm::_line_text(lines.first()).startsWith(' '));
  }

  void a_summary_that_does_not_fit_moves_to_the_next_line() {
    const QString summary = "Exclusive fullscreen on the second monitor at the far left end of the desk";
    const QList<Line> lines =
        DisplayConfirm::_wrap_runs(DisplayConfirm::body_runs(summary), UiTokens::body_font(UiTokens::FONT_BODY),
                                   UiTokens::body_font(UiTokens::FONT_BODY_BOLD), DisplayConfirm::BODY_FONT);
    QVERIFY(lines.size() >= 2);
    // The name starts on the first line and goes on, word by word, below;
    // the line where it ends goes on in the regular weight.
    QCOMPARE(lines[0].first(), (Run{"Now showing ", false}));
    // Bold on both sides of the first break shows that the name was split between words and not
    // moved down whole.
    QVERIFY(lines[0].last().bold);
    QVERIFY(lines[1].first().bold);
    QString name;
    bool ends_regular = false;
    for (const Line& line : lines) {
      for (const Run& r : line)
        if (r.bold) name += r.text + ' ';
      // True for a line that begins inside the name and ends in the regular text after it.
      if (line.first().bold && !line.last().bold) ends_regular = true;
    }
    QCOMPARE(name.simplified(), summary);
    QVERIFY(ends_regular);
  }

  void every_title_line_takes_one_title_line_at_each_text_size_data() {
    QTest::addColumn<int>("pct");
    QTest::newRow("100") << 100;
    QTest::newRow("130") << 130;
  }

  void every_title_line_takes_one_title_line_at_each_text_size() {
    QFETCH(int, pct);
    Setup s("display");
    // Set before the dialog is opened, so its title is built at this text size.
    s.store->set_value("text_size", pct);
    s.panel->demo_confirm();
    FrameClock::instance().flush_deferred();
    DisplayConfirm* dialog = shown(s.panel);
    QVERIFY(dialog);
    Label* title = dialog->title_label();
    // The title carries its own line breaks, so one break means two lines.
    const int lines = int(title->text().count('\n')) + 1;
    const double line = DisplayConfirm::_line_px(DisplayConfirm::TITLE_LINE, DisplayConfirm::TITLE_FONT);
    QCOMPARE(title->line_height(), std::round(line));
    QVERIFY(title->size().height() >= line * lines - 1e-9);
    // Each piece has to fit the inner width by itself, measured at the scaled font size.
    for (const QString& t : title->text().split('\n')) {
      QFont f = UiTokens::display_font(700);
      f.setPixelSize(UiTokens::font_px(DisplayConfirm::TITLE_FONT));
      QVERIFY(QFontMetricsF(f).horizontalAdvance(t) <= DisplayConfirm::INNER_WIDTH);
    }
    // The breaks may only replace spaces: joined again, the pieces must give the full title.
    QCOMPARE(title->text().split('\n').join(' '), DisplayConfirm::TITLE);
    // The static _line_px and font_px follow this setting, so it outlives the store and has to be
    // put back for later tests.
    s.store->set_value("text_size", 100);
  }

  void line_heights_follow_the_text_size() {
    Setup s("display");
    QCOMPARE(DisplayConfirm::_line_px(DisplayConfirm::BODY_LINE, DisplayConfirm::BODY_FONT), 26.6);
    s.store->set_value("text_size", 130);
    // Scaling the height directly would give 26.6 × 1.3 = 34.58, so the expected 35.0 is not a
    // plain multiple of the percentage.
    QVERIFY(qAbs(DisplayConfirm::_line_px(DisplayConfirm::BODY_LINE, DisplayConfirm::BODY_FONT) - 35.0) < 1e-9);
    s.store->set_value("text_size", 100);
  }

  // ---- The shared gold button ----------------------------------------------------------------

  void the_keep_band_is_left_out_while_the_button_is_held() {
    Setup s("display");
    s.panel->demo_confirm();
    FrameClock::instance().flush_deferred();
    Button* keep = shown(s.panel)->keep_button();
    // Setup gives the window and the canvas the same size, so this rectangle can be used directly
    // as pixel positions in the grabbed image.
    const QRectF r = keep->global_rect();
    // A pixel inside the border, in the band, in window pixels.
    const QPoint probe(int(r.center().x()), int(r.bottom() - DisplayConfirm::BUTTON_BORDER - 2));
    QCOMPARE(s.view->grab_image().pixelColor(probe), QColor(UiTokens::KEEP_BAND));
    // Moves the pointer over the button before pressing. While it is held, the same pixel must
    // show the pressed colour and not the band.
    s.view->push_pointer(QEvent::MouseMove, r.center(), Qt::NoButton, Qt::NoButton);
    s.view->push_pointer(QEvent::MouseButtonPress, r.center(), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(s.view->grab_image().pixelColor(probe), QColor(UiTokens::GOLD_PRESSED));
    s.view->push_pointer(QEvent::MouseButtonRelease, r.center(), Qt::LeftButton, Qt::NoButton);
  }
};

// Supplies main(), which runs the private slots as tests; init, cleanup and the slots ending in
// _data are called around them.
QTEST_MAIN(TestDisplayConfirm)
#include "test_display_confirm.moc"
