// The foundation's record views (the settings, a structure as the music
// reads it, a framed avatar's metrics): each key is read once, with its
// default and type rule. A missing key, a value of the wrong type and a null
// read as the default, and a whole-valued real counts as the whole number it
// is.
#include <QtTest>

#include <functional>
#include <optional>

#include "core/Rec.h"
#include "foundation/audio/MusicStructureView.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/settings/SettingsView.h"
#include "foundation/uikit/AvatarMetricsView.h"
#include "support/ViewTable.h"

namespace {

// An invalid QVariant, which is also what of() gives for an empty optional. Rows use it where "no
// value" must stay distinct from a value of 0.
const QVariant NONE;  // "no value"
// Wraps as qlonglong, the type the readers below cast their whole numbers to, so the expected and
// the read value hold the same variant type.
QVariant whole(qint64 v) { return QVariant(qlonglong(v)); }
QVariant real(double v) { return QVariant(v); }
QVariant text(const char* v) { return QVariant(QString::fromUtf8(v)); }
// Keeps absence visible: an empty optional becomes an invalid QVariant equal to NONE, while an
// optional holding 0 becomes a valid 0.
QVariant of(std::optional<qint64> v) { return v ? QVariant(qlonglong(*v)) : QVariant(); }

using ViewTable::check;
using ViewTable::columns;
using ViewTable::Readers;
using ViewTable::row;

}  // namespace

// Each view has a pair of slots. Qt Test calls the _data slot first to fill the table, then runs
// the slot of the same name once per row. A row gives its title, the record as JSON, the name of
// the reader to call and the value expected from it; the slot hands check() the readers under
// those names.
class TestFoundationViews : public QObject {
  Q_OBJECT
private slots:
  // The wrong-type rows mostly use values that a loose conversion would accept, such as 0 for a
  // truth or "5" for a number. The expected default then differs from the converted value, so a
  // getter that converts silently fails its row.
  void settings_data() {
    columns();
    row("window mode", R"({"window_mode": "windowed"})", "window_mode", text("windowed"));
    row("window mode missing", "{}", "window_mode", text("borderless"));
    row("window mode as a number", R"({"window_mode": 1})", "window_mode", text("borderless"));
    row("window mode null", R"({"window_mode": null})", "window_mode", text("borderless"));
    row("window size", R"({"window_size": "1280x720"})", "window_size", text("1280x720"));
    row("window size as a list", R"({"window_size": [1280, 720]})", "window_size", text(""));
    row("monitor", R"({"monitor": 2})", "monitor", whole(2));
    // Accepted because 1.0 has no fractional part. The row with 1.5 below shows the limit of this
    // rule.
    row("monitor as a whole real", R"({"monitor": 1.0})", "monitor", whole(1));
    row("monitor missing is the primary", "{}", "monitor", whole(-1));
    row("monitor as text", R"({"monitor": "1"})", "monitor", whole(-1));
    // A fraction is neither rounded nor cut: 1.5 must give the default -1, not 1 or 2.
    row("monitor as a fraction", R"({"monitor": 1.5})", "monitor", whole(-1));
    row("vsync off", R"({"vsync": false})", "vsync", false);
    row("vsync missing", "{}", "vsync", true);
    // Converting 0 to a truth would give false, so the expected true proves that the default was
    // used.
    row("vsync as a number", R"({"vsync": 0})", "vsync", true);
    row("vsync null", R"({"vsync": null})", "vsync", true);
    row("frame cap", R"({"fps_cap": 120})", "fps_cap", whole(120));
    row("frame cap as a whole real", R"({"fps_cap": 30.0})", "fps_cap", whole(30));
    row("frame cap missing lifts the cap", "{}", "fps_cap", whole(0));
    row("volume", R"({"volume": 35})", "volume", whole(35));
    row("volume as a whole real", R"({"volume": 35.0})", "volume", whole(35));
    row("volume missing", "{}", "volume", whole(80));
    // A truth is not a number here: conversion would give 1, but the default 80 is expected.
    row("volume as truth", R"({"volume": true})", "volume", whole(80));
    row("music volume missing", "{}", "music_volume", whole(70));
    row("music volume null", R"({"music_volume": null})", "music_volume", whole(70));
    row("effects volume", R"({"effects_volume": 5.0})", "effects_volume", whole(5));
    row("effects volume as text", R"({"effects_volume": "5"})", "effects_volume", whole(80));
    row("muted", R"({"muted": true})", "muted", true);
    row("muted as a number", R"({"muted": 1})", "muted", false);
    row("mute when unfocused", R"({"mute_unfocused": true})", "mute_unfocused", true);
    row("mute when unfocused missing", "{}", "mute_unfocused", false);
    // A key that holds a real also takes a whole number, so 2 reads as 2.0. The text "2" further
    // down is still refused and gives 1.0.
    row("animation speed", R"({"anim_speed": 2})", "anim_speed", real(2.0));
    row("animation speed as a fraction", R"({"anim_speed": 0.5})", "anim_speed", real(0.5));
    row("animation speed missing", "{}", "anim_speed", real(1.0));
    row("animation speed as text", R"({"anim_speed": "2"})", "anim_speed", real(1.0));
    row("hover delay", R"({"hover_delay_ms": 800.0})", "hover_delay_ms", whole(800));
    row("hover delay null", R"({"hover_delay_ms": null})", "hover_delay_ms", whole(400));
    row("error reports off", R"({"send_error_reports": false})", "send_error_reports", false);
    row("error reports missing", "{}", "send_error_reports", true);
    row("error reports as text", R"({"send_error_reports": "no"})", "send_error_reports", true);
  }
  // The names on the left must match the third column of settings_data(). A new setting needs a
  // reader here as well as its rows there.
  void settings() {
    check<SettingsView>({
        {"window_mode", [](const SettingsView& v) { return QVariant(v.window_mode()); }},
        {"window_size", [](const SettingsView& v) { return QVariant(v.window_size()); }},
        {"monitor", [](const SettingsView& v) { return QVariant(qlonglong(v.monitor())); }},
        {"vsync", [](const SettingsView& v) { return QVariant(v.vsync()); }},
        {"fps_cap", [](const SettingsView& v) { return QVariant(qlonglong(v.fps_cap())); }},
        {"volume", [](const SettingsView& v) { return QVariant(qlonglong(v.volume())); }},
        {"music_volume", [](const SettingsView& v) { return QVariant(qlonglong(v.music_volume())); }},
        {"effects_volume", [](const SettingsView& v) { return QVariant(qlonglong(v.effects_volume())); }},
        {"muted", [](const SettingsView& v) { return QVariant(v.muted()); }},
        {"mute_unfocused", [](const SettingsView& v) { return QVariant(v.mute_unfocused()); }},
        {"anim_speed", [](const SettingsView& v) { return QVariant(v.anim_speed()); }},
        {"hover_delay_ms", [](const SettingsView& v) { return QVariant(qlonglong(v.hover_delay_ms())); }},
        {"send_error_reports", [](const SettingsView& v) { return QVariant(v.send_error_reports()); }},
    });
  }

  // The store's own values read through the view as through get_value: every
  // key the view names is one of the store's, and a fresh store reads its
  // table's defaults.
  void the_store_values_read_as_get_value() {
    SettingsStore store(nullptr);
    const SettingsView values = store.values();
    // This list is kept by hand, so a key added to the view is checked against the store only once
    // it is named here too.
    for (const QString& key :
         {SettingsView::WINDOW_MODE, SettingsView::WINDOW_SIZE, SettingsView::MONITOR, SettingsView::VSYNC,
          SettingsView::FPS_CAP, SettingsView::VOLUME, SettingsView::MUTED, SettingsView::MUTE_UNFOCUSED,
          SettingsView::MUSIC_VOLUME, SettingsView::EFFECTS_VOLUME, SettingsView::ANIM_SPEED,
          SettingsView::HOVER_DELAY_MS, SettingsView::SEND_ERROR_REPORTS}) {
      // Checked before the values are compared, because a key unknown to both sides could
      // otherwise compare equal as two empty values. The key is passed as the message, since the
      // loop would not show which one failed.
      QVERIFY2(store.has_key(key), qPrintable(key));
      // Compares the raw record, before any getter applies its own default or type rule. The two
      // getter checks after the loop cover the typed reading.
      QCOMPARE(values.record().value(key), store.default_value(key));
    }
    QCOMPARE(values.window_mode(), store.default_value(SettingsView::WINDOW_MODE).toString());
    QCOMPARE(values.mute_unfocused(), store.default_value(SettingsView::MUTE_UNFOCUSED).toBool());
    QVERIFY(store.set_value(SettingsView::VOLUME, 35));
    // Asks the store for a new view instead of reading `values` again, so the check does not
    // depend on whether a view taken earlier follows later changes.
    QCOMPARE(store.values().volume(), qint64(35));
  }

  // The third column names the reader, not the record's key: "type" reads structure_type,
  // "destroyed" reads is_destroyed and "health" reads current_health. Health is the one reader
  // here without a default, so a missing or unusable value must come back as NONE.
  void music_structure_data() {
    columns();
    row("type", R"({"structure_type": "castle"})", "type", text("castle"));
    row("type missing", "{}", "type", text(""));
    row("type as a number", R"({"structure_type": 1})", "type", text(""));
    row("type null", R"({"structure_type": null})", "type", text(""));
    row("destroyed", R"({"is_destroyed": true})", "destroyed", true);
    row("destroyed missing", "{}", "destroyed", false);
    row("destroyed as a number", R"({"is_destroyed": 1})", "destroyed", false);
    row("destroyed null", R"({"is_destroyed": null})", "destroyed", false);
    row("health", R"({"current_health": 12})", "health", whole(12));
    row("health as a whole real", R"({"current_health": 12.0})", "health", whole(12));
    // Guards the difference between a structure at 0 health and one whose health is unknown; a
    // getter that used 0 as its default would blur the two.
    row("health of zero is a value", R"({"current_health": 0})", "health", whole(0));
    row("health missing is no value", "{}", "health", NONE);
    row("health as text is no value", R"({"current_health": "12"})", "health", NONE);
    // The value is dropped whole: 12.5 must not come back as 12.
    row("health as a fraction is no value", R"({"current_health": 12.5})", "health", NONE);
    row("health null is no value", R"({"current_health": null})", "health", NONE);
  }
  // Health goes through of() because its getter returns an optional; the other two getters have
  // plain defaults and are wrapped directly.
  void music_structure() {
    check<MusicStructureView>({
        {"type", [](const MusicStructureView& v) { return QVariant(v.type()); }},
        {"destroyed", [](const MusicStructureView& v) { return QVariant(v.destroyed()); }},
        {"health", [](const MusicStructureView& v) { return of(v.health()); }},
    });
  }

  // All the metrics are reals with 0.0 as the default, so a whole 3 in the record is expected as
  // 3.0, and text, null or a truth as 0.0.
  void avatar_metrics_data() {
    columns();
    row("border", R"({"border": 3})", "border", real(3.0));
    row("drop as a fraction", R"({"drop_y": 7.5})", "drop_y", real(7.5));
    row("padding as a whole real", R"({"padding": 4.0})", "padding", real(4.0));
    row("radius missing", "{}", "radius", real(0.0));
    row("portrait radius as text", R"({"portrait_radius": "6"})", "portrait_radius", real(0.0));
    row("ring null", R"({"ring": null})", "ring", real(0.0));
    row("glow", R"({"glow": 18})", "glow", real(18.0));
    row("blur as truth", R"({"drop_blur": true})", "drop_blur", real(0.0));
    row("hard shadow", R"({"hard_y": 3.75})", "hard_y", real(3.75));
  }
  // The nine names are the same keys that metrics() in the avatar and banner test reads from a
  // live FramedAvatar's record, so renaming a metric touches both tests.
  void avatar_metrics() {
    check<AvatarMetricsView>({
        {"border", [](const AvatarMetricsView& v) { return QVariant(v.border()); }},
        {"padding", [](const AvatarMetricsView& v) { return QVariant(v.padding()); }},
        {"radius", [](const AvatarMetricsView& v) { return QVariant(v.radius()); }},
        {"portrait_radius", [](const AvatarMetricsView& v) { return QVariant(v.portrait_radius()); }},
        {"ring", [](const AvatarMetricsView& v) { return QVariant(v.ring()); }},
        {"glow", [](const AvatarMetricsView& v) { return QVariant(v.glow()); }},
        {"drop_y", [](const AvatarMetricsView& v) { return QVariant(v.drop_y()); }},
        {"drop_blur", [](const AvatarMetricsView& v) { return QVariant(v.drop_blur()); }},
        {"hard_y", [](const AvatarMetricsView& v) { return QVariant(v.hard_y()); }},
    });
  }
};

// Supplies main(), which creates the Qt application and runs the slots. The .moc include after it
// is needed because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestFoundationViews)
#include "test_foundation_views.moc"
