/*
 * Checks when a sound effect is accepted, which of the eight slots it takes and what is remembered
 * of it. Time is the public clock_ms, set by hand, so cooldowns and slot lengths are exact and
 * nothing has to be waited for. Most tests add their own entries to the sound table, so results do
 * not depend on packaged files.
 */
#include <QtTest>

#include "core/LaunchArgs.h"
#include "core/log/Log.h"
#include "foundation/audio/SfxPlayer.h"

namespace {
// Keeps every record the logging core hands out.
struct Capture : LogOutput {
  QList<LogRecord> records;
  void write(const LogRecord& r) override { records << r; }
};
}  // namespace

// Cooldowns, the pool of eight players and the list of recent plays.
class TestSfxPlayer : public QObject {
  Q_OBJECT

  static SfxPlayer::Sound sound(qint64 length_ms, int cooldown = -1) {
    // The length is given by hand, so no file has to be read for it. A cooldown of -1 leaves the
    // player's default in force, and 0 turns it off.
    return SfxPlayer::Sound{QUrl("qrc:/none.wav"), length_ms, cooldown};
  }

private slots:
  void a_headless_run_plays_nothing_aloud() {
    QVERIFY(LaunchArgs::is_headless());
    SfxPlayer s;
    QVERIFY(s.silent());
  }

  void packaged_click_is_short_but_not_empty() {
    SfxPlayer s(true, nullptr);
    const qint64 ms = s.sounds.value("ui_click").length_ms;
    QVERIFY2(ms > 0 && ms < 200, qPrintable(QString::number(ms)));
    s.clock_ms = 0;
    QVERIFY(s.play("ui_click"));
    QVERIFY(s.busy(0));
    // A slot is busy up to its end but not at it: at exactly the sound's length it is free again.
    s.clock_ms = ms;
    QVERIFY(!s.busy(0));
  }

  void cooldown_drops_early_repeats_without_moving_the_last_play() {
    SfxPlayer s(true, nullptr);
    s.sounds.insert("tick", sound(10));
    QList<qint64> accepted;
    // The play at 50 is refused, yet 100 is accepted because it is measured from 0. Had the
    // refused play counted, only 50 ms would have passed.
    for (qint64 t = 0; t <= 400; t += 50) {
      s.clock_ms = t;
      if (s.play("tick")) accepted << t;
    }
    QCOMPARE(accepted, (QList<qint64>{0, 100, 200, 300, 400}));
    s.clock_ms = 480;  // exactly the cooldown after 400
    QVERIFY(s.play("tick"));
  }

  void cooldowns_are_per_name_and_per_entry() {
    SfxPlayer s(true, nullptr);
    s.sounds.insert("a", sound(10));
    s.sounds.insert("b", sound(10));
    s.sounds.insert("slow", sound(10, 500));
    s.clock_ms = 0;
    QVERIFY(s.play("a"));
    QVERIFY(s.play("b"));
    QVERIFY(s.play("slow"));
    s.clock_ms = 100;
    QVERIFY(s.play("a"));
    QVERIFY(!s.play("slow"));
    s.clock_ms = 500;
    QVERIFY(s.play("slow"));
  }

  void a_ninth_overlapping_sound_takes_the_oldest_slot() {
    SfxPlayer s(true, nullptr);
    // Each sound has its own name, since repeats of one name a millisecond apart would be dropped
    // by the cooldown.
    for (int i = 0; i < 9; ++i) s.sounds.insert(QString("s%1").arg(i), sound(1000));
    for (int i = 0; i < 8; ++i) {
      s.clock_ms = i;
      QVERIFY(s.play(QString("s%1").arg(i)));
      QCOMPARE(s.last_index, i);
    }
    for (int i = 0; i < 8; ++i) QVERIFY(s.busy(i));
    s.clock_ms = 20;
    // All slots are busy at 20, so the one that started first, slot 0 at time 0, is cut off.
    QVERIFY(s.play("s8"));
    QCOMPARE(s.last_index, 0);
    // Slot 1 ends at 1001: at that moment it counts as free again.
    s.clock_ms = 1001;
    QVERIFY(!s.busy(1));
    // Slot 2 started at 2 and runs until 1002, so slot 1 is the one to take.
    QVERIFY(s.busy(2));
    QVERIFY(s.play("s1"));
    QCOMPARE(s.last_index, 1);
  }

  void unknown_names_warn_once_and_always_fail() {
    Capture capture;
    Log::add_output(&capture);
    SfxPlayer s(true, nullptr);
    QVERIFY(!s.play("boom"));
    QVERIFY(!s.play("boom"));
    QVERIFY(!s.play("boom"));
    // The output is a local object registered by address, so it is removed before it goes out of
    // scope.
    Log::remove_output(&capture);
    QVERIFY(s.played.isEmpty());
    QCOMPARE(capture.records.size(), 1);
    const LogRecord& r = capture.records.first();
    QCOMPARE(r.value("level").toString(), QStringLiteral("warn"));
    QCOMPARE(r.value("logger").toString(), QStringLiteral("ui"));
    QCOMPARE(r.value("message").toString(), QStringLiteral("Unknown sound boom; nothing played"));
    QCOMPARE(r.value("event").toString(), QStringLiteral("sfx_unknown"));
    QCOMPARE(r.value("sound").toString(), QStringLiteral("boom"));
  }

  void ask_reaches_the_node_by_name() {
    SfxPlayer::ask("ui_click");  // no node: nothing
    SfxPlayer s(true, QCoreApplication::instance());
    QCOMPARE(SfxPlayer::node(), &s);
    s.clock_ms = 0;
    SfxPlayer::ask("ui_click");
    QCOMPARE(s.played, QStringList{"ui_click"});
    s.setParent(nullptr);
  }

  void played_keeps_the_last_64() {
    SfxPlayer s(true, nullptr);
    // Without a cooldown all 65 plays are accepted at the same clock time, one more than the list
    // holds, so the oldest drops out.
    s.sounds.insert("x", sound(1, 0));
    s.sounds.insert("first", sound(1, 0));
    s.clock_ms = 0;
    s.play("first");
    for (int i = 0; i < 64; ++i) s.play("x");
    QCOMPARE(s.played.size(), 64);
    QVERIFY(!s.played.contains("first"));
  }
};

QTEST_MAIN(TestSfxPlayer)
#include "test_sfx_player.moc"
