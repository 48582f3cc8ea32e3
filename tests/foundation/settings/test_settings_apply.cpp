/*
 * Changes settings through a store and checks what its applier then does to the audio buses, the
 * frame clock and the input map. The init slot opens a store on test settings before each test and
 * calls prepare and then start on its applier; cleanup deletes the store. The buses, clock and
 * input map are reached through instance(), so tests share them and count on the values the
 * applier sets. Window centring, level conversion and command line reading are static functions of
 * the applier, checked with data rows.
 */
#include <QtTest>

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include "core/FrameClock.h"
#include "engine/InputMap.h"
#include "foundation/audio/AudioBuses.h"
#include "foundation/audio/AudioStreamPlayer.h"
#include "foundation/settings/SettingsApply.h"
#include "foundation/settings/SettingsStore.h"
#include "support/MemorySettings.h"

// The settings applied to the window placement, the audio buses, the frame
// cap and the input map.
class TestSettingsApply : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;
  // Fetched from the current store on each call, so no applier pointer is kept past cleanup.
  SettingsApply* apply() const { return _store->applier(); }
  AudioBuses& buses() { return AudioBuses::instance(); }
  // A failing QVERIFY returns from this helper alone. A refused value marks the test as failed,
  // but the calling test runs on.
  void set(const QString& key, const QVariant& value) { QVERIFY(_store->set_value(key, value)); }

  // Sends a made-up key press through the same query that real events use. The chord holds the
  // keypad as a separate flag, which has to be turned back into Qt's KeypadModifier for the event
  // to match a keypad binding.
  static bool triggers(const QString& key_text, const QString& action) {
    const KeyChord chord = KeyNames::parse(key_text);
    QKeyEvent ev(QEvent::KeyPress, chord.key, chord.modifiers | (chord.keypad ? Qt::KeypadModifier : Qt::NoModifier));
    return InputMap::instance().is_action_press(&ev, action);
  }

private slots:
  void init() {
    _store = test_support::open_memory_settings();
    apply()->prepare();
    apply()->start();
  }
  void cleanup() {
    delete _store;
    _store = nullptr;
  }

  void windowed_placement_is_centred_in_the_usable_area_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("1920x1040") << QRect(0, 0, 1920, 1040) << QSize(1280, 720) << QPoint(320, 160);
    // x is 1920 + (1600 - 1440) / 2 = 2000. The window is 24 pixels taller than the area, so y is
    // 24 - 12 = 12, above the area's top edge.
    QTest::newRow("second monitor") << QRect(1920, 24, 1600, 876) << QSize(1440, 900) << QPoint(2000, 12);
    QTest::newRow("odd room truncates") << QRect(0, 0, 1281, 721) << QSize(1280, 720) << QPoint(0, 0);
    // Negative room is halved in the same way: (1000 - 1280) / 2 = -140 and (600 - 720) / 2 = -60.
    // The position is not clamped to the area.
    QTest::newRow("larger overhangs both sides") << QRect(0, 0, 1000, 600) << QSize(1280, 720) << QPoint(-140, -60);
  }
  void windowed_placement_is_centred_in_the_usable_area() {
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QFETCH(QPoint, pos);
    QCOMPARE(SettingsApply::centred_position(area, size), pos);
  }

  void engine_window_flags_data() {
    QTest::addColumn<QByteArray>("cmdline");
    QTest::addColumn<bool>("locked");
    // The arguments are separated by NUL bytes, so the length is passed explicitly; without it
    // QByteArray would stop after the program name. The flag counts here because it stands before
    // the first separator.
    QTest::newRow("before the user's --") << QByteArray("duneholme\0--fullscreen\0--\0--debug\0", 35) << true;
    QTest::newRow("after --") << QByteArray("duneholme\0--\0--fullscreen\0", 27) << false;
    QTest::newRow("after ++") << QByteArray("duneholme\0++\0-f\0", 16) << false;
    QTest::newRow("short flag") << QByteArray("duneholme\0-w\0--\0", 16) << true;
    // Without "--" every argument is the user's, as the launch arguments read it.
    QTest::newRow("no separator") << QByteArray("duneholme\0--fullscreen\0", 23) << false;
    QTest::newRow("no separator, short flag") << QByteArray("duneholme\0-w\0", 13) << false;
    // A flag has to match the whole argument; a form with a value attached does not lock the
    // window.
    QTest::newRow("near miss") << QByteArray("duneholme\0--fullscreen=1\0", 25) << false;
    QTest::newRow("program name only") << QByteArray("--fullscreen\0", 13) << false;
  }
  void engine_window_flags() {
    QFETCH(QByteArray, cmdline);
    QFETCH(bool, locked);
    QCOMPARE(SettingsApply::has_engine_window_flags(cmdline), locked);
  }

  void a_headless_window_keeps_its_settings_but_is_not_touched() {
    QCOMPARE(apply()->window_lock(), QStringLiteral("headless"));
    set("window_mode", "windowed");
    // The lock holds back the window and not the setting: the store returns the new mode while the
    // applied mode and rectangle stay empty.
    QCOMPARE(_store->get_value("window_mode").toString(), QStringLiteral("windowed"));
    QCOMPARE(apply()->applied_window_mode(), QString());
    QVERIFY(apply()->applied_window_rect().isEmpty());
  }

  void window_size_and_monitor_fallback() {
    set("window_size", "1280x720");
    QCOMPARE(apply()->window_size_px(), QSize(1280, 720));
    set("monitor", 3);  // one screen here: the primary one
    // The fallback changes the index in use and leaves the stored choice at 3.
    QCOMPARE(apply()->monitor_index(), 0);
    QCOMPARE(_store->get_value("monitor").toInt(), 3);
  }

  void level_db_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("db");
    QTest::newRow("100") << 100 << 0.0;
    // The gain is 20 * log10(level / 100), so 80 gives 20 * log10(0.8) = -1.9382. Level 0 has no
    // finite gain, which is why silence is tested as a mute below.
    QTest::newRow("80") << 80 << -1.9382;
    QTest::newRow("50") << 50 << -6.0206;
  }
  void level_db() {
    QFETCH(int, level);
    QFETCH(double, db);
    QVERIFY(qAbs(SettingsApply::level_db(level) - db) < 1e-3);
  }

  void master_volume_zero_mutes_and_fifty_unmutes() {
    set("volume", 0);
    QVERIFY(buses().is_muted("Master"));
    set("volume", 50);
    QVERIFY(!buses().is_muted("Master"));
    QVERIFY(qAbs(buses().gain_db("Master") + 6.0206) < 1e-3);
  }

  void master_mute_leaves_the_other_buses_alone() {
    set("music_volume", 50);
    set("effects_volume", 0);
    set("muted", true);
    QVERIFY(buses().is_muted("Master"));
    QVERIFY(!buses().is_muted("Music"));
    QVERIFY(qAbs(buses().gain_db("Music") + 6.0206) < 1e-3);
    // A level of 0 mutes the bus it belongs to, separately from the mute on Master.
    QVERIFY(buses().is_muted("Effects"));
    // A player on a bus under a muted master is silent; unmuted it hears both gains.
    AudioStreamPlayer player("Music");
    QCOMPARE(player.output_volume(), 0.0);
    set("muted", false);
    // The default master volume of 80 gives 0.8 and the music volume of 50 gives 0.5, so the
    // player ends at 0.4.
    QVERIFY(qAbs(player.output_volume() - 0.8 * 0.5) < 1e-6);
  }

  void losing_focus_mutes_while_mute_unfocused_is_on() {
    apply()->set_focused(false);
    QVERIFY(apply()->focus_muted());
    QVERIFY(buses().is_muted("Master"));
    apply()->set_focused(true);
    QVERIFY(!buses().is_muted("Master"));
    set("muted", true);
    // The user's mute and the focus mute both act on Master. Getting the focus back must lift its
    // own mute without undoing the user's.
    apply()->set_focused(false);
    apply()->set_focused(true);
    QVERIFY(buses().is_muted("Master"));
    set("muted", false);
    set("mute_unfocused", false);
    apply()->set_focused(false);
    QVERIFY(!buses().is_muted("Master"));
    apply()->set_focused(true);
  }

  void frame_cap_drives_the_frame_clock_data() {
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("interval");
    // The interval is 1000 / fps in whole milliseconds: 33.3 becomes 33 and 8.3 becomes 8. A cap
    // of 0 cannot be divided by, and the clock is then expected to tick every 16 ms.
    QTest::newRow("30") << 30 << 33;
    QTest::newRow("120") << 120 << 8;
    QTest::newRow("no cap") << 0 << 16;
  }
  void frame_cap_drives_the_frame_clock() {
    QFETCH(int, fps);
    QFETCH(int, interval);
    set("fps_cap", fps);
    QCOMPARE(apply()->applied_max_fps(), fps);
    QCOMPARE(FrameClock::instance().interval_ms(), interval);
  }

  void vsync_is_recorded() {
    QCOMPARE(apply()->applied_vsync_mode(), SettingsApply::VSYNC_ENABLED);
    set("vsync", false);
    QCOMPARE(apply()->applied_vsync_mode(), SettingsApply::VSYNC_DISABLED);
  }

  void rebinding_moves_the_input_map() {
    QVERIFY(triggers("M", "ui_move"));
    // Writing slot 0 replaces the key held there, so the old key has to stop working as well as
    // the new one start.
    QVERIFY(_store->set_slot("ui_move", 0, QVariantMap{{"key", "Q"}}));
    QVERIFY(triggers("Q", "ui_move"));
    QVERIFY(!triggers("M", "ui_move"));
  }

  void mouse_slots_reach_the_input_map() {
    // The stored number is Qt's own button value: 2 is Qt::RightButton, the button pressed below.
    QVERIFY(_store->set_slot("ui_attack", 1, QVariantMap{{"mouse", 2}}));
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::RightButton);
    QVERIFY(InputMap::instance().is_action_press(&press, "ui_attack"));
  }

  void enter_binds_both_enter_keys() {
    QVERIFY(triggers("Enter", "ui_primary"));
    // No binding is changed in this test, so the three keys come from the defaults that start put
    // into the input map.
    QVERIFY(triggers("Kp Enter", "ui_primary"));
    QVERIFY(triggers("Space", "ui_primary"));
  }
};

QTEST_MAIN(TestSettingsApply)
#include "test_settings_apply.moc"
