/*
 * Drives a settings panel and its store with synthetic clicks, keys and pointer events, then
 * compares the stored values, what the rows show and where the focus sits. A Setup gives a test
 * its store, view and panel; the build flags are process-wide statics, so they are set before the
 * Setup and put back around every test. Input goes from the view to a row and on to the store, and
 * the row then shows what the store holds, which is why many tests check both ends. Data-driven
 * tests take their cases from the method of the same name ending in _data.
 */
#include <QSignalSpy>
#include <QtTest>

#include "SettingsTestKit.h"
#include "account/DisplayScreens.h"
#include "account/settings/BindRow.h"
#include "account/settings/CloseButton.h"
#include "account/settings/KeyCap.h"
#include "account/settings/Row.h"
#include "account/settings/Segments.h"
#include "account/settings/Select.h"
#include "account/settings/Speaker.h"
#include "account/settings/Toggle.h"
#include "core/ConfigFile.h"
#include "core/LaunchArgs.h"
#include "engine/Label.h"
#include "engine/Slider.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/audio/SfxPlayer.h"
#include "foundation/platform/LinkOpener.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/uikit/UiTokens.h"
#include "support/TestSupport.h"

using namespace settings_kit;
using SettingsUi::Row;
using SettingsUi::Segments;
using SettingsUi::Select;
using SettingsUi::Speaker;
using SettingsUi::Toggle;

// The settings panel over a real store: which rows each build shows, what a
// pick, an arrow or a drag writes, the volume, monitor and window-size rules,
// reset, the focus table and closing.
class TestSettingsPanel : public QObject {
  Q_OBJECT

  static Segments* segments(SettingsPanel* panel, const QString& key) {
    // Gives null both for a key the shown section has no row for and for a row whose control is
    // some other widget, such as a toggle.
    Row* r = panel->row(key);
    return r ? qobject_cast<Segments*>(r->control) : nullptr;
  }
  // Unlike segments(), this checks nothing on the way: the row must belong to the section now
  // shown and its control must hold a child named "Slider".
  static Slider* slider(SettingsPanel* panel, const QString& key) {
    return panel->row(key)->control->find_as<Slider>("Slider");
  }
  // Reads the text the player sees beside the slider, which can differ from the stored number: a
  // muted master reads "Off". The row must be in the shown section.
  static QString value_label(SettingsPanel* panel, const QString& key) {
    return panel->row(key)->control->find_as<Label>("Value")->text();
  }

private slots:
  // Runs before every test, so each starts from a fresh home directory, no fake screens and the
  // desktop build, whatever the test before it did.
  void init() {
    test_support::reset_home();
    DisplayScreens::clear_fake();
    SettingsPanel::force_os_window = false;
    LaunchArgs::fake_web = false;
  }
  void cleanup() {
    DisplayScreens::clear_fake();
    SettingsPanel::force_os_window = false;
    LaunchArgs::fake_web = false;
    // The handlers set by the link tests capture locals of those tests by reference. Dropping the
    // handler here keeps a later open from calling into a stack frame that is gone. init() does
    // not do it, so this line must stay.
    LinkOpener::set_handler({});
  }

  // ---- Rows of the three builds ------------------------------------------------------

  void each_section_shows_its_rows_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("build");  // 0 desktop, 1 phone, 2 page-owned
    QTest::addColumn<QStringList>("rows");
    // The expected order matters as well as the names, since the lists are compared whole. The
    // same list serves the unknown section name, which falls back to display.
    const QStringList display = {"window_mode", "window_size", "monitor", "vsync", "fps_cap"};
    QTest::newRow("desktop display") << "display" << 0 << display;
    QTest::newRow("desktop audio") << "audio" << 0
                                   << QStringList{"volume", "music_volume", "effects_volume", "mute_unfocused"};
    QTest::newRow("desktop controls") << "controls" << 0 << QStringList{"key_layout", "reach_mode"};
    QTest::newRow("desktop gameplay") << "gameplay" << 0
                                      << QStringList{"confirm_end_turn", "auto_continue", "skip_reveal", "anim_speed",
                                                     "hover_delay_ms"};
    QTest::newRow("desktop notifications") << "notifications" << 0 << QStringList{"flash_taskbar"};
    QTest::newRow("desktop text") << "text" << 0 << QStringList{"text_size"};
    QTest::newRow("desktop privacy") << "privacy" << 0 << QStringList{"send_error_reports"};
    QTest::newRow("an unknown section is display") << "nonsense" << 0 << display;
    QTest::newRow("phone display") << "display" << 1 << QStringList{"vsync", "fps_cap"};
    QTest::newRow("phone privacy") << "privacy" << 1 << QStringList{"send_error_reports"};
    QTest::newRow("page-owned display") << "display" << 2 << QStringList{"fullscreen"};
    // No setting rows are expected here, but the section is not blank: the test still looks for
    // the privacy link and, in this build alone, the inset.
    QTest::newRow("page-owned privacy") << "privacy" << 2 << QStringList{};
    QTest::newRow("page-owned audio") << "audio" << 2
                                      << QStringList{"volume", "music_volume", "effects_volume", "mute_unfocused"};
  }

  void each_section_shows_its_rows() {
    QFETCH(QString, section);
    QFETCH(int, build);
    QFETCH(QStringList, rows);
    // Build 0 leaves both flags false, 1 sets only the first and 2 only the second. Both have to
    // be in place before the Setup below makes the store and the panel.
    SettingsPanel::force_os_window = build == 1;
    LaunchArgs::fake_web = build == 2;  // the store reads it when it is made
    Setup s(section);
    QCOMPARE(s.store->fullscreen_toggle(), build == 2);
    QCOMPARE(s.panel->row_keys(), rows);
    for (const QString& key : rows) QCOMPARE(s.panel->row(key)->objectName(), "Row-" + key);
    if (s.panel->section == "privacy") {
      QVERIFY(s.panel->privacy_link());
      QCOMPARE(s.panel->privacy_link()->text(), QString("Privacy policy"));
      // The restart note and the inset exclude each other: desktop and phone have the note and no
      // inset, page-owned has the inset and no note.
      QCOMPARE(s.panel->restart_note() != nullptr, build != 2);
      QCOMPARE(s.panel->find("Frame/Column/Card/Stack/Split/Content/Scroll/RowsMargin/Rows/PrivacyInset") != nullptr,
               build == 2);
    }
    if (s.panel->section == "controls") {
      QCOMPARE(s.panel->bind_row("ui_move")->objectName(), QString("Bind-ui_move"));
      for (const QString& action : Keybinds::ACTIONS) QVERIFY(s.panel->bind_row(action));
    }
  }

  // Builds the panel by hand instead of through Setup, so nothing gives it a store. It still opens
  // on the display section with the desktop rows.
  void without_a_store_the_rows_show_and_picks_do_nothing() {
    Viewport view;
    view.resize(1040, 660);
    view.show();
    auto* panel = new SettingsPanel();
    view.root()->add_child(panel);
    QCOMPARE(panel->row_keys(), (QStringList{"window_mode", "window_size", "monitor", "vsync", "fps_cap"}));
    click(view, segments(panel, "fps_cap")->buttons[0]);
    panel->reset_section();
    // An invalid QVariant means no option is marked. Neither the click nor the reset may mark one,
    // because a mark stands for a stored value and there is none.
    QCOMPARE(segments(panel, "fps_cap")->value, QVariant());
    panel->show_section("controls");
    QVERIFY(panel->row("key_layout")->hint_label()->text().startsWith("Grid keeps your hand on the left"));
    // Listening and then offering a key is the sequence that can raise a conflict. With no store
    // there are no bindings to clash with, so the conflict map stays empty.
    panel->start_listening("ui_move", 0);
    panel->offer_slot(Keybinds::key_slot("K"));
    QCOMPARE(panel->conflict(), QVariantMap());
  }

  void showing_the_shown_section_again_rebuilds_nothing() {
    Setup s("audio");
    Row* before = s.panel->row("volume");
    s.panel->show_section("audio");
    // Compares pointers, not contents: a rebuilt row could look identical, but anyone holding the
    // old Row, or the focus on it, would have lost it.
    QCOMPARE(s.panel->row("volume"), before);
    QCOMPARE(s.panel->section_title()->text(), QString("Audio"));
  }

  // ---- Picks and the store -------------------------------------------------------------

  void a_pick_goes_to_the_store_and_back_to_the_row() {
    Setup s("gameplay");
    Segments* speed = segments(s.panel, "anim_speed");
    // Button 2 carries 2.0. The mark is checked after the store because the widget does not mark
    // its own pick; the value has to come back from the store.
    click(*s.view, speed->buttons[2]);
    QCOMPARE(s.store->get_value("anim_speed"), QVariant(2.0));
    QCOMPARE(speed->value, QVariant(2.0));
    auto* toggle = qobject_cast<Toggle*>(s.panel->row("skip_reveal")->control);
    click(*s.view, toggle);
    QCOMPARE(s.store->get_value("skip_reveal"), QVariant(true));
    QVERIFY(toggle->on);
    // A change from elsewhere shows at once.
    s.store->set_value("hover_delay_ms", 0);
    QCOMPARE(segments(s.panel, "hover_delay_ms")->value, QVariant(0));
  }

  void a_value_the_store_refuses_leaves_the_stored_value_shown() {
    Setup s("display");
    Segments* fps = segments(s.panel, "fps_cap");
    QCOMPARE(fps->value, QVariant(60));
    // Swaps the value behind the third button, so the click offers 45. The store keeps 60, and the
    // row must still mark 60 rather than the option that was clicked.
    fps->values[2] = 45;  // an option the store's table does not have
    click(*s.view, fps->buttons[2]);
    QCOMPARE(s.store->get_value("fps_cap"), QVariant(60));
    QCOMPARE(fps->value, QVariant(60));
  }

  void the_settings_file_is_whole_after_every_pick() {
    // A store given a path writes its file there, and the test reads that file through a separate
    // ConfigFile, so it sees what is on disk and not what the store has in memory.
    const QString path = test_support::test_home() + "/settings.cfg";
    Setup s("gameplay", path);
    s.panel->focus_row("anim_speed");
    // The third option is 2.0, so three presses from any marked option reach it, and a press too
    // many stays there instead of wrapping.
    for (int i = 0; i < 3; ++i) tap(*s.view, Qt::Key_Right);
    s.panel->show_section("display");
    s.store->set_value("window_mode", "windowed");
    ConfigFile file;
    QCOMPARE(file.load(path), ConfigFile::OK);
    QCOMPARE(file.value("gameplay", "anim_speed"), QVariant(2.0));
    // A window change is not kept until the player keeps it.
    QCOMPARE(file.value("display", "window_mode"), QVariant("borderless"));
    // The panel and store are still alive at this point, so saving cannot be waiting for them to
    // close. No temporary file may be left beside the real one either.
    QVERIFY(!QFile::exists(path + ".tmp"));
  }

  void keys_on_a_row_pick_without_wrapping_data() {
    // Each case presses one key on a fresh Setup, so the expected value is one step from the
    // default. For hover_delay_ms the default is 400, with 0 to its left and 800 to its right.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("qt_key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("Right on a segmented row") << "gameplay"
                                              << "hover_delay_ms" << int(Qt::Key_Right) << QVariant(800);
    QTest::newRow("Left on a segmented row") << "gameplay"
                                             << "hover_delay_ms" << int(Qt::Key_Left) << QVariant(0);
    QTest::newRow("Enter on a segmented row does nothing") << "gameplay"
                                                           << "hover_delay_ms" << int(Qt::Key_Return) << QVariant(400);
    QTest::newRow("Space flips a toggle") << "gameplay"
                                          << "confirm_end_turn" << int(Qt::Key_Space) << QVariant(false);
    // Arrows belong to rows with several options. A toggle row ignores Right and keeps its default
    // of true; only the Space case above it changes the value.
    QTest::newRow("Right does not flip a toggle") << "gameplay"
                                                  << "confirm_end_turn" << int(Qt::Key_Right) << QVariant(true);
    QTest::newRow("no wrap past the end") << "text"
                                          << "text_size" << int(Qt::Key_Right) << QVariant(115);
  }

  void keys_on_a_row_pick_without_wrapping() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, qt_key);
    QFETCH(QVariant, expected);
    Setup s(section);
    s.panel->focus_row(key);
    tap(*s.view, qt_key);
    QCOMPARE(s.store->get_value(key), expected);
    // This case needs more presses to reach the end: the first Right went from 100 to 115, the
    // second goes to 130 and the third finds nothing further and leaves 130.
    if (key == "text_size") {
      tap(*s.view, Qt::Key_Right);
      tap(*s.view, Qt::Key_Right);
      QCOMPARE(s.store->get_value(key), QVariant(130));
      s.store->set_value("text_size", 100);
    }
    // The row kept the focus: the arrows never move it.
    QCOMPARE(focused(*s.view), s.panel->row(key));
  }

  // ---- Volume ---------------------------------------------------------------------------

  void the_muted_master_shows_off_and_an_arrow_unmutes_data() {
    QTest::addColumn<int>("qt_key");
    QTest::addColumn<int>("volume");
    // The arrow counts from the 0 that is shown, not from the 80 stored before muting: 0 + 5 gives
    // 5. Left cannot go below 0, yet it still has to unmute.
    QTest::newRow("Right starts from 0") << int(Qt::Key_Right) << 5;
    QTest::newRow("Left stays at 0") << int(Qt::Key_Left) << 0;
  }

  void the_muted_master_shows_off_and_an_arrow_unmutes() {
    QFETCH(int, qt_key);
    QFETCH(int, volume);
    Setup s("audio");
    s.store->set_value("volume", 80);
    s.store->set_value("muted", true);
    // Muting leaves the volume setting alone and changes what the row displays, so slider, label
    // and speaker icon must all agree on silence.
    QCOMPARE(slider(s.panel, "volume")->value(), 0.0);
    QCOMPARE(value_label(s.panel, "volume"), QString("Off"));
    QVERIFY(s.panel->row("volume")->control->find_as<Speaker>("Speaker")->muted);
    s.panel->focus_row("volume");
    tap(*s.view, qt_key);
    QCOMPARE(s.store->get_value("volume"), QVariant(volume));
    QCOMPARE(s.store->get_value("muted"), QVariant(false));
    // In the Left case this reads "0", not "Off". The word stands for the mute, not for a level of
    // zero, and the mute has just been lifted.
    QCOMPARE(value_label(s.panel, "volume"), QString::number(volume));
    QVERIFY(!s.panel->row("volume")->control->find_as<Speaker>("Speaker")->muted);
  }

  void dragging_the_muted_master_unmutes_and_sets_the_level() {
    Setup s("audio");
    s.store->set_value("muted", true);
    // Moving the slider writes two settings, the level and the mute. If only the level were
    // written, the master would stay silent while the player drags it.
    slider(s.panel, "volume")->set_value(30);  // one step of a drag
    QCOMPARE(s.store->get_value("muted"), QVariant(false));
    QCOMPARE(s.store->get_value("volume"), QVariant(30));
    // Enter on the master row and the speaker both flip the mute.
    s.panel->focus_row("volume");
    tap(*s.view, Qt::Key_Return);
    QCOMPARE(s.store->get_value("muted"), QVariant(true));
    // Enter muted it one line up, so this click has to take it the other way. Using the two
    // controls in turn shows that both flip the same setting.
    click(*s.view, s.panel->row("volume")->control->find_as<Speaker>("Speaker"));
    QCOMPARE(s.store->get_value("muted"), QVariant(false));
  }

  // The click lets the player hear the new effects level, so a key that leaves the level as it was
  // must stay silent.
  void the_effects_click_plays_only_for_a_change_or_a_drag() {
    auto* sfx = new SfxPlayer(true, QCoreApplication::instance());
    // Both clicks on the player's own clock: on the shared one the first came
    // at however long the run had taken, which could lie after the second.
    sfx->clock_ms = 0;
    Setup s("audio");
    // Starts at the maximum so that Right has nowhere to go: 100 stays 100 and no sound is
    // recorded. Left then gives 95 and the first click.
    s.store->set_value("effects_volume", 100);
    s.panel->focus_row("effects_volume");
    tap(*s.view, Qt::Key_Right);
    QCOMPARE(s.store->get_value("effects_volume"), QVariant(100));
    QVERIFY(!sfx->played.contains("ui_click"));
    tap(*s.view, Qt::Key_Left);
    QCOMPARE(s.store->get_value("effects_volume"), QVariant(95));
    QCOMPARE(sfx->played.count("ui_click"), 1);
    // Ending a drag plays it, changed or not.
    sfx->clock_ms = 10'000;
    Slider* effects = slider(s.panel, "effects_volume");
    // Finds the centre of the thumb in scene coordinates. The thumb is 22 wide, so its centre
    // travels over the width less 22, starting 11 from the left edge: on a slider 222 wide at
    // ratio 0.5 that is 0.5 × 200 + 11 = 111.
    const QPointF thumb = effects->mapToScene(QPointF(effects->ratio() * (effects->size().width() - 22) + 11, 15));
    // Press and release fall on the same point, so the level need not move; the count still has to
    // go from 1 to 2.
    s.view->push_pointer(QEvent::MouseButtonPress, thumb, Qt::LeftButton, Qt::LeftButton);
    s.view->push_pointer(QEvent::MouseButtonRelease, thumb, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(sfx->played.count("ui_click"), 2);
    // Its parent is the application object, which would keep the player alive for the tests that
    // follow. Deleting a child also takes it off its parent, so it is not freed twice.
    delete sfx;
  }

  // ---- Display ----------------------------------------------------------------------------

  void the_monitor_cycles_over_the_screens() {
    // Each screen is its full size followed by its usable area, and the last argument is the index
    // of the primary screen. The monitor row names the full size; the window-size row measures
    // against the usable area.
    DisplayScreens::set_fake({{QSize(1920, 1080), QSize(1920, 1040)}, {QSize(1600, 900), QSize(1600, 870)}}, 0);
    Setup s("display");
    auto* select = qobject_cast<Select*>(s.panel->row("monitor")->control);
    QCOMPARE(select->value_text(), QString("Primary · 1920×1080"));
    s.panel->focus_row("monitor");
    tap(*s.view, Qt::Key_Right);
    QCOMPARE(s.store->get_value("monitor"), QVariant(1));
    QCOMPARE(select->value_text(), QString("Display 2 · 1600×900"));
    tap(*s.view, Qt::Key_Right);
    // Unlike a segmented row, the monitor does wrap. -1 stands for the primary screen, so screen 0
    // gets no entry of its own and the cycle is -1, 1, -1. Left goes round the other way, and a
    // click steps forward like Right.
    QCOMPARE(s.store->get_value("monitor"), QVariant(-1));
    QCOMPARE(select->value_text(), QString("Primary · 1920×1080"));
    tap(*s.view, Qt::Key_Left);
    QCOMPARE(s.store->get_value("monitor"), QVariant(1));
    click(*s.view, select);
    QCOMPARE(s.store->get_value("monitor"), QVariant(-1));
  }

  void one_screen_does_not_cycle() {
    // A zero size means the size is not known, so the label is just "Primary" with no dimensions
    // after it.
    DisplayScreens::set_fake({{QSize(0, 0), QSize(0, 0)}}, 0);
    Setup s("display");
    s.panel->focus_row("monitor");
    tap(*s.view, Qt::Key_Right);
    QCOMPARE(s.store->get_value("monitor"), QVariant(-1));
    QCOMPARE(qobject_cast<Select*>(s.panel->row("monitor")->control)->value_text(), QString("Primary"));
    // No usable area known: no size is off.
    s.store->set_value("window_mode", "windowed");
    // An unknown usable area must not be taken as an area of 0 by 0, which would turn off every
    // size.
    for (int i = 0; i < 4; ++i) QVERIFY(!segments(s.panel, "window_size")->option_off(i));
  }

  void sizes_larger_than_the_usable_area_are_off() {
    DisplayScreens::set_fake({{QSize(1600, 900), QSize(1600, 870)}}, 0);
    Setup s("display");
    // Windowed mode has to come first: in any other mode the row is disabled and its hint speaks
    // about the mode instead of the sizes.
    s.store->set_value("window_mode", "windowed");
    Row* sizes = s.panel->row("window_size");
    Segments* seg = segments(s.panel, "window_size");
    QCOMPARE(seg->buttons[2]->text(), QString("1600×900"));
    QVERIFY(seg->option_off(1));  // 1440×900 is taller than 870
    // A size has to fit in both directions. 1600×900 is exactly as wide as the free space, but 900
    // is more than 870. 1920×1080 fails on both counts, and 1280×720 is the one that fits.
    QVERIFY(seg->option_off(2));
    QVERIFY(seg->option_off(3));
    QVERIFY(!seg->option_off(0));
    // The tooltip of an off option names that size alone, while the hint under the row gathers all
    // the off sizes into one sentence. An option that fits has no tooltip.
    QCOMPARE(seg->buttons[3]->tooltip_text(),
             QString("1920×1080 is bigger than this screen's free space. Borderless fullscreen fills the screen."));
    QCOMPARE(seg->buttons[0]->tooltip_text(), QString());
    QCOMPARE(sizes->hint_label()->text(), QString("1440×900, 1600×900 and 1920×1080 are bigger than this screen's "
                                                  "free space. Borderless fullscreen fills the screen."));
  }

  void two_sizes_too_big_are_named_together() {
    // The usable area is exactly 1600×900, and a size equal to it counts as fitting. Only
    // 1920×1080 is off, so the sentence is in the singular.
    DisplayScreens::set_fake({{QSize(1920, 1080), QSize(1600, 900)}}, 0);
    Setup s("display");
    s.store->set_value("window_mode", "windowed");
    // The stored form uses a plain letter x, while the buttons and hints use the × sign, so the
    // two spellings cannot be compared directly.
    s.store->set_value("window_size", "1440x900");
    Row* sizes = s.panel->row("window_size");
    QCOMPARE(sizes->hint_label()->text(), QString("1920×1080 is bigger than this screen's free space. Borderless "
                                                  "fullscreen fills the screen."));
    // Makes the second screen the primary one. Its 1500×1000 area takes 1440×900 but not 1600×900,
    // so two sizes are named. Measured against the first screen, only 870 high, 1440×900 would
    // have been named too.
    DisplayScreens::set_fake({{QSize(1920, 1080), QSize(1600, 870)}, {QSize(1600, 900), QSize(1500, 1000)}}, 1);
    s.store->set_value("monitor", -1);
    QCOMPARE(sizes->hint_label()->text(), QString("1600×900 and 1920×1080 are bigger than this screen's free space. "
                                                  "Borderless fullscreen fills the screen."));
    // Right from 1440×900 finds nothing that fits: no wrap to 1280×720.
    s.panel->focus_row("window_size");
    tap(*s.view, Qt::Key_Right);
    QCOMPARE(s.store->get_value("window_size"), QVariant("1440x900"));
    tap(*s.view, Qt::Key_Left);
    QCOMPARE(s.store->get_value("window_size"), QVariant("1280x720"));
  }

  void the_window_size_row_works_only_in_windowed_mode() {
    Setup s("display");
    QCOMPARE(s.store->get_value("window_mode"), QVariant("borderless"));
    Row* sizes = s.panel->row("window_size");
    QVERIFY(sizes->disabled);
    QCOMPARE(sizes->hint_label()->text(), QString("Only in windowed mode"));
    // A disabled row leaves the focus chain altogether, so Tab and the arrows pass it by, and
    // asking for it directly with focus_row() has no effect either.
    QVERIFY(!s.panel->focus_controls().contains(sizes));
    s.panel->focus_row("window_size");
    QVERIFY(!sizes->has_focus());
    // Picking Windowed enables it; a focused row is disabled by Borderless.
    s.panel->focus_row("window_mode");
    // Windowed sits to the left of borderless, the default, so one Left picks it. The store's
    // change then enables the size row without a rebuild: the same Row pointer is checked again.
    tap(*s.view, Qt::Key_Left);
    QCOMPARE(s.store->get_value("window_mode"), QVariant("windowed"));
    QVERIFY(!sizes->disabled);
    s.panel->focus_row("window_size");
    QVERIFY(sizes->has_focus());
    // Changes the mode from outside while the size row has the focus. The row must let go of it,
    // since keys sent to a disabled row would still appear to work on it.
    s.store->set_value("window_mode", "exclusive");
    QVERIFY(!sizes->has_focus());
    // The focus may be nowhere or on another control, but not on a child inside the disabled row,
    // so both outcomes are accepted.
    QVERIFY(!focused(*s.view) || !sizes->isAncestorOf(focused(*s.view)));
  }

  // ---- Layouts, reset -------------------------------------------------------------------------

  void custom_is_off_until_a_custom_set_exists() {
    Setup s("controls");
    Segments* layout = segments(s.panel, "key_layout");
    QCOMPARE(layout->value, QVariant("natural"));
    // The options are natural, grid and custom in that order, so index 2 is Custom. It is off
    // because the fresh store has no custom set to switch to.
    QVERIFY(layout->option_off(2));
    QCOMPARE(layout->buttons[2]->tooltip_text(), QString("Change a key below to make a Custom set."));
    QVERIFY(s.panel->row("key_layout")->hint_label()->text().endsWith("Watch on Q W E R."));
    click(*s.view, layout->buttons[2]);
    QCOMPARE(s.store->key_layout(), QString("natural"));
    s.panel->focus_row("key_layout");
    tap(*s.view, Qt::Key_Right);
    QCOMPARE(s.store->key_layout(), QString("grid"));
    tap(*s.view, Qt::Key_Right);  // Custom is skipped and nothing follows it
    QCOMPARE(s.store->key_layout(), QString("grid"));

    // One changed key makes the set custom and remembers it.
    s.store->set_slot("ui_move", 1, Keybinds::key_slot("K"));
    QCOMPARE(layout->value, QVariant("custom"));
    QVERIFY(!layout->option_off(2));
    QCOMPARE(layout->buttons[2]->tooltip_text(), QString());
    click(*s.view, layout->buttons[0]);
    QCOMPARE(s.store->key_layout(), QString("natural"));
    // Going to natural and back shows that the custom set is kept while another layout is in
    // force; choosing Custom brings it back without changing a key again.
    click(*s.view, layout->buttons[2]);
    QCOMPARE(s.store->key_layout(), QString("custom"));
  }

  void a_layout_the_store_refuses_shows_the_one_in_force() {
    Setup s("controls");
    Segments* layout = segments(s.panel, "key_layout");
    // Only the widget is altered; the store still has no custom set. The click therefore reaches
    // the store and is refused there, and the mark must end up on the layout really in use.
    layout->set_option_disabled("custom", false);  // as if it were offered
    click(*s.view, layout->buttons[2]);
    QCOMPARE(s.store->key_layout(), QString("natural"));
    QCOMPARE(layout->value, QVariant("natural"));
  }

  void reset_restores_the_section_and_keeps_the_custom_set() {
    Setup s("controls");
    // Giving attack the key J turns the layout custom, and vsync is changed as well because it
    // belongs to another section and so shows how far the reset reaches.
    s.store->set_slot("ui_attack", 0, Keybinds::key_slot("J"));
    s.store->set_value("reach_mode", "toggle");
    s.store->set_value("vsync", false);
    QCOMPARE(s.store->key_layout(), QString("custom"));
    click(*s.view, s.panel->reset_button());
    QCOMPARE(s.store->key_layout(), QString("natural"));
    QCOMPARE(s.store->get_value("reach_mode"), QVariant("hold"));
    // Resetting picks the natural layout again but does not throw the player's own set away, so
    // Custom remains on offer. The attack cap goes from J back to its natural A.
    QVERIFY(s.store->has_custom_layout());
    QVERIFY(!segments(s.panel, "key_layout")->option_off(2));
    QCOMPARE(s.panel->cap("ui_attack", 0)->text_value, QString("A"));
    // Another section's values stay.
    QCOMPARE(s.store->get_value("vsync"), QVariant(false));
  }

  // ---- Error reports, link, preview ----------------------------------------------------------------

  void the_restart_note_turns_gold_while_reports_differ_from_the_start() {
    // The note compares the setting with its value at the start, not with whether it was ever
    // touched: off turns it gold, and back on returns it to the dim colour because no restart is
    // needed any more.
    Setup s("privacy");
    QCOMPARE(s.panel->restart_note()->text(), QString("Takes effect the next time Duneholme starts."));
    QCOMPARE(s.panel->restart_note()->font_color(), UiTokens::TEXT_DIM);
    s.panel->focus_row("send_error_reports");
    tap(*s.view, Qt::Key_Space);
    QCOMPARE(s.store->get_value("send_error_reports"), QVariant(false));
    QCOMPARE(s.panel->restart_note()->text(), QString("Restart Duneholme to apply this change."));
    QCOMPARE(s.panel->restart_note()->font_color(), UiTokens::GOLD);
    tap(*s.view, Qt::Key_Space);
    QCOMPARE(s.panel->restart_note()->font_color(), UiTokens::TEXT_DIM);
  }

  void the_privacy_link_opens_only_when_links_are_on() {
    QStringList opened;
    LinkOpener::set_handler([&opened](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    Setup s("privacy");
    click(*s.view, s.panel->privacy_link());
    // The address is recorded even when links are off, so a test can see what the click asked for
    // without anything being opened. The handler is reached only after open_links is set.
    QCOMPARE(s.panel->last_opened_url, SettingsPanel::PRIVACY_URL());
    QVERIFY(opened.isEmpty());
    s.panel->open_links = true;
    click(*s.view, s.panel->privacy_link());
    QCOMPARE(opened, QStringList{SettingsPanel::PRIVACY_URL()});
    QVERIFY(SettingsPanel::PRIVACY_URL().startsWith("https://"));
    QVERIFY(SettingsPanel::PRIVACY_URL().endsWith("/privacy.html"));
    QCOMPARE(s.panel->privacy_link()->tooltip_text(), SettingsPanel::PRIVACY_URL());
  }

  // An address passes when it starts with http or https in lower case and names a host. Three
  // slashes in a row leave the host empty, so such an address is refused although its scheme is
  // right.
  void the_link_opener_opens_web_addresses_only_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https page") << "https://duneholme.example/privacy.html" << true;
    QTest::newRow("plain http") << "http://duneholme.example/privacy.html" << true;
    QTest::newRow("http without a host") << "http:///privacy.html" << false;
    QTest::newRow("a secure socket") << "wss://duneholme.example/" << false;
    QTest::newRow("a local file") << "file:///etc/passwd" << false;
    QTest::newRow("a script") << "javascript:alert(1)" << false;
    QTest::newRow("no host") << "https:///privacy.html" << false;
    // URL schemes are case-insensitive by the standard, but the opener takes the lower-case
    // spelling, so this one is refused.
    QTest::newRow("capital scheme") << "HTTPS://duneholme.example/" << false;
    QTest::newRow("empty") << "" << false;
  }

  void the_link_opener_opens_web_addresses_only() {
    QFETCH(QString, url);
    QFETCH(bool, opens);
    int calls = 0;
    // The handler counts and reports success each time, so the result of open() reflects the
    // opener's own check. A refused address must not reach the handler at all, hence the expected
    // count of 0.
    LinkOpener::set_handler([&calls](const QUrl&) { return ++calls > 0; });
    QCOMPARE(LinkOpener::open(url), opens);
    QCOMPARE(calls, opens ? 1 : 0);
  }

  void the_preview_follows_the_text_size() {
    Setup s("text");
    // The label is looked up once and read after each change, so the preview has to resize this
    // same label rather than replace it. Its size goes from 17 to 22 and returns to 17 at 100.
    auto* text = s.panel->text_preview_row()->find_as<Label>("Text");
    QCOMPARE(s.panel->text_preview_row()->objectName(), QString("Sample"));
    QCOMPARE(text->text(), QString("Blue Knight hit Red Archer in 3A for 5"));
    QCOMPARE(s.panel->text_preview_row()->find_as<Label>("Round")->text(), QString("R1"));
    QCOMPARE(text->font_size(), 17);
    click(*s.view, segments(s.panel, "text_size")->buttons[3]);
    QCOMPARE(text->font_size(), 22);
    s.store->set_value("text_size", 100);
    QCOMPARE(text->font_size(), 17);
  }

  // ---- Focus and closing ----------------------------------------------------------------------------

  void the_focus_chain_and_its_neighbours() {
    Setup s("controls");
    SettingsPanel* p = s.panel;
    const QList<Control*> chain = p->focus_controls();
    QCOMPARE(chain.first(), p->nav_item("controls"));
    QCOMPARE(chain[1], p->row("key_layout"));
    QCOMPARE(chain[2], p->cap("ui_primary", 0));
    QCOMPARE(chain[3], p->cap("ui_primary", 1));
    QCOMPARE(chain[chain.size() - 3], p->row("reach_mode"));
    QCOMPARE(chain[chain.size() - 2], p->reset_button());
    QCOMPARE(chain.last(), p->done_button());
    // One button for the shown section, the layout row, 18 key caps at two per action, the reach
    // row, then reset and done: 23 in all. That leaves no place for the other section buttons or
    // the close button.
    QCOMPARE(chain.size(), 1 + 1 + 18 + 1 + 2);

    // Each check is independent of the last one's result: it places the focus, presses one key and
    // compares where the focus went. Passing the same control twice says the key must not move it.
    auto expect = [&](Control* from, int key, Control* to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      SettingsPanel::give_focus(from, true);
      tap(*s.view, key, mods);
      return focused(*s.view) == to;
    };
    // Tab is a ring: from the last control it returns to the section button, and Shift+Tab goes
    // back the same way. The arrows, by contrast, stop at the edges.
    QVERIFY(expect(p->done_button(), Qt::Key_Tab, p->nav_item("controls")));
    QVERIFY(expect(p->nav_item("controls"), Qt::Key_Backtab, p->done_button(), Qt::ShiftModifier));
    QVERIFY(expect(p->nav_item("controls"), Qt::Key_Tab, p->row("key_layout")));
    QVERIFY(expect(p->row("key_layout"), Qt::Key_Down, p->cap("ui_primary", 0)));
    // Up and Down keep to the same column of caps, so the second cap leads to the second cap of
    // the row above. From the top and bottom bind rows they leave for the ordinary rows.
    QVERIFY(expect(p->cap("ui_move", 1), Qt::Key_Up, p->cap("ui_primary", 1)));
    QVERIFY(expect(p->cap("ui_primary", 1), Qt::Key_Up, p->row("key_layout")));
    QVERIFY(expect(p->cap("ui_move", 0), Qt::Key_Right, p->cap("ui_move", 1)));
    QVERIFY(expect(p->cap("ui_move", 1), Qt::Key_Left, p->cap("ui_move", 0)));
    QVERIFY(expect(p->cap("ui_move", 0), Qt::Key_Down, p->cap("ui_attack", 0)));
    QVERIFY(expect(p->cap("ui_enemy_reach", 1), Qt::Key_Down, p->row("reach_mode")));
    QVERIFY(expect(p->row("reach_mode"), Qt::Key_Down, p->reset_button()));
    QVERIFY(expect(p->reset_button(), Qt::Key_Right, p->done_button()));
    QVERIFY(expect(p->reset_button(), Qt::Key_Up, p->row("reach_mode")));
    QVERIFY(expect(p->done_button(), Qt::Key_Left, p->reset_button()));
    QVERIFY(expect(p->done_button(), Qt::Key_Up, p->reset_button()));
    QVERIFY(expect(p->done_button(), Qt::Key_Down, p->done_button()));
    QVERIFY(expect(p->reset_button(), Qt::Key_Left, p->reset_button()));

    // Up and Down in the section column switch sections live.
    QVERIFY(expect(p->nav_item("controls"), Qt::Key_Down, p->nav_item("gameplay")));
    QCOMPARE(p->section, QString("gameplay"));
    QVERIFY(expect(p->nav_item("gameplay"), Qt::Key_Up, p->nav_item("controls")));
    // Giving the focus to a section button already switches to its section, so the panel goes from
    // controls to display before Up is pressed. Display is the first button, and Up does not wrap
    // to the last.
    QVERIFY(expect(p->nav_item("display"), Qt::Key_Up, p->nav_item("display")));
    QCOMPARE(p->section, QString("display"));
    // A section button that takes the focus shows its section, whose chain Tab enters.
    SettingsPanel::give_focus(p->nav_item("privacy"), true);
    QCOMPARE(p->section, QString("privacy"));
    QVERIFY(expect(p->nav_item("privacy"), Qt::Key_Tab, p->row("send_error_reports")));
    QVERIFY(expect(p->row("send_error_reports"), Qt::Key_Down, p->privacy_link()));
  }

  void a_banner_puts_cancel_and_swap_in_the_chain() {
    Setup s("controls");
    SettingsPanel* p = s.panel;
    p->start_listening("ui_move", 1);
    // In the natural layout A belongs to attack, so offering it to move raises the conflict whose
    // banner holds the two buttons. Listening has to start first, as it names the slot the key is
    // for.
    p->offer_slot(Keybinds::key_slot("A"));
    const QList<Control*> chain = p->focus_controls();
    const qsizetype at = chain.indexOf(p->cap("ui_move", 1));
    QCOMPARE(chain[at + 1], p->bind_row("ui_move")->cancel_button);
    QCOMPARE(chain[at + 2], p->bind_row("ui_move")->swap_button);
    SettingsPanel::give_focus(p->bind_row("ui_move")->cancel_button, true);
    tap(*s.view, Qt::Key_Right);
    QCOMPARE(focused(*s.view), p->bind_row("ui_move")->swap_button);
    // A second Right stays on Swap: the pair does not wrap and does not lead on to the next row.
    tap(*s.view, Qt::Key_Right);
    QCOMPARE(focused(*s.view), p->bind_row("ui_move")->swap_button);
    SettingsPanel::give_focus(p->cap("ui_move", 0), true);
    tap(*s.view, Qt::Key_Down);
    // Without a banner, Down from this cap goes to the attack row. While the banner is open it
    // lies between them and is visited first.
    QCOMPARE(focused(*s.view), p->bind_row("ui_move")->cancel_button);
  }

  void the_focus_first_hides_the_ring_and_rows_scroll_into_view() {
    // The small view is needed so that the controls section is taller than its scroll area;
    // otherwise the reach row would be visible without any scrolling.
    Setup s("controls", QString(), QSize(1040, 660));
    s.panel->focus_first();
    QCOMPARE(focused(*s.view), s.panel->nav_item("controls"));
    // The focus is set but not drawn when the panel opens, so a mouse user sees no ring. Going to
    // a row with focus_row() does draw it.
    QVERIFY(!SettingsPanel::ring_shown(focused(*s.view)));
    s.panel->focus_row("reach_mode");
    QVERIFY(SettingsPanel::ring_shown(focused(*s.view)));
    ScrollContainer* scroll = s.panel->scroll();
    QVERIFY(scroll->scroll().y() > 0);
    const QRectF shown = scroll->global_rect();
    QVERIFY(shown.contains(s.panel->row("reach_mode")->global_rect()));
  }

  void leaving_a_section_with_the_focus_in_its_rows_focuses_the_new_button() {
    Setup s("gameplay");
    s.panel->focus_row("skip_reveal");
    s.panel->show_section("text");
    // The focused row goes away with its section, so the focus has to land somewhere that
    // survives. The new section's button takes it, again without a ring.
    QCOMPARE(focused(*s.view), s.panel->nav_item("text"));
    QVERIFY(!SettingsPanel::ring_shown(focused(*s.view)));
  }

  void escape_closes_once() {
    Setup s("audio");
    QSignalSpy closing(s.panel, &SettingsPanel::close_requested);
    // This signal tells of keys that nothing in the view used. It has to stay at 0, or one press
    // could close the panel and act on what lies beneath it.
    QSignalSpy unhandled(s.view.get(), &Viewport::unhandled_key);
    s.panel->focus_row("volume");
    tap(*s.view, Qt::Key_Escape);
    QCOMPARE(closing.count(), 1);
    QCOMPARE(unhandled.count(), 0);                                              // the screen below never sees it
    // The last argument marks the press as an auto-repeat, which must not ask for a second close.
    key_event(*s.view, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, true);  // held down
    QCOMPARE(closing.count(), 1);
    click(*s.view, s.panel->done_button());
    click(*s.view, s.panel->close_button());
    // One request from Escape, one from Done and one from the close button. The panel only asks;
    // it stays usable after each request until its owner removes it.
    QCOMPARE(closing.count(), 3);
  }
};

QTEST_MAIN(TestSettingsPanel)
#include "test_settings_panel.moc"
