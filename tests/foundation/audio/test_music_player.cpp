/*
 * Steps the music player through its phases Idle, In, Steady and Out, and checks how the state of
 * the structures is turned into a music level. A change of track runs in sequence: the old track
 * fades out over 1.4 s, then the new one fades in over 2.3 s on the other player. Most fade tests
 * set manual_fades before playing and then move time with advance(), in seconds. One lets the
 * fades follow a manual clock instead, which counts in milliseconds.
 */
#include <QtTest>

#include "core/Clock.h"
#include "core/LaunchArgs.h"
#include "foundation/audio/AudioStreamPlayer.h"
#include "foundation/audio/MusicPlayer.h"

// The music player's phases and fades, stepped by hand, and the level a match
// state's structures ask for.
class TestMusicPlayer : public QObject {
  Q_OBJECT

  static QVariantMap structure(const QString& type, const QVariant& health, bool destroyed = false) {
    QVariantMap s{{"structure_type", type}, {"is_destroyed", destroyed}};
    // An invalid health leaves the key out altogether, which is how the rows without health are
    // made.
    if (health.isValid()) s.insert("current_health", health);
    return s;
  }

private slots:
  void level_for_data() {
    QTest::addColumn<QVariantMap>("structures");
    QTest::addColumn<QString>("floor");
    QTest::addColumn<QString>("level");
    const QVariantMap healthy{{"c1", structure("castle", 30)}, {"t1", structure("tower", 10)}};
    QTest::newRow("healthy") << healthy << ""
                             << "opening";
    QTest::newRow("empty") << QVariantMap{} << ""
                           << "opening";
    QTest::newRow("destroyed tower") << QVariantMap{{"t", structure("tower", 5, true)}} << ""
                                     << "tension";
    // The limit for a tower includes 2: at 2 it raises the level to tension, at 3 it does not.
    QTest::newRow("tower at 2") << QVariantMap{{"t", structure("tower", 2)}} << ""
                                << "tension";
    QTest::newRow("tower at 3") << QVariantMap{{"t", structure("tower", 3)}} << ""
                                << "opening";
    // The limit for a castle includes 17: at 17 it means siege, at 18 it does not.
    QTest::newRow("castle at 17") << QVariantMap{{"c", structure("castle", 17)}} << ""
                                  << "siege";
    QTest::newRow("castle at 18") << QVariantMap{{"c", structure("castle", 18)}} << ""
                                  << "opening";
    // Health held as a floating-point number counts like an integer, while the text "1" further
    // down is not taken as health.
    QTest::newRow("castle at 17.0") << QVariantMap{{"c", structure("castle", 17.0)}} << ""
                                    << "siege";
    QTest::newRow("castle without health") << QVariantMap{{"c", structure("castle", QVariant())}} << ""
                                           << "opening";
    // Being destroyed is enough by itself, so the missing health does not matter here, unlike in
    // the row above.
    QTest::newRow("destroyed castle without health") << QVariantMap{{"c", structure("castle", QVariant(), true)}} << ""
                                                     << "siege";
    QTest::newRow("village ignored") << QVariantMap{{"v", structure("village", 0)}} << ""
                                     << "opening";
    QTest::newRow("health of the wrong type") << QVariantMap{{"c", structure("castle", "1")}} << ""
                                              << "opening";
    QTest::newRow("no type") << QVariantMap{{"c", QVariantMap{{"current_health", 1}}}} << ""
                             << "opening";
    QTest::newRow("not a record") << QVariantMap{{"x", 12}} << ""
                                  << "opening";
    QTest::newRow("floor siege") << healthy << "siege"
                                 << "siege";
    // The floor is a minimum, so the higher level wins: the castle at 1 asks for siege, above
    // tension.
    QTest::newRow("floor tension, castle low") << QVariantMap{{"c", structure("castle", 1)}} << "tension"
                                               << "siege";
    // A floor of title lies below opening and so changes nothing.
    QTest::newRow("floor title") << healthy << "title"
                                 << "opening";
  }
  void level_for() {
    QFETCH(QVariantMap, structures);
    QFETCH(QString, floor);
    QFETCH(QString, level);
    QList<MusicStructureView> views;
    // Looping over the map yields its values, so the structures' keys never reach the function.
    for (const QVariant& s : structures) views.append(MusicStructureView(s));
    QCOMPARE(MusicPlayer::level_for(views, floor), level);
  }

  void tracks_repeat_when_they_end() {
    // The packaged tracks are seamless loops, so both players of a cross-fade
    // start a track over at its end rather than falling silent.
    MusicPlayer m(true, nullptr);
    QVERIFY(m.play("title"));
    QVERIFY(m.player(0)->is_looping());
    QVERIFY(m.player(1)->is_looping());
  }

  void unknown_key_is_refused_and_a_repeat_changes_nothing() {
    MusicPlayer m(true, nullptr);
    m.manual_fades = true;
    QVERIFY(!m.play("nope"));
    QCOMPARE(m.phase(), MusicPlayer::Phase::Idle);
    QVERIFY(m.play("title"));
    QCOMPARE(m.phase(), MusicPlayer::Phase::In);
    QCOMPARE(m.active_index(), 1);  // the first fade-in goes to player 1
    m.advance(1.0);
    const double reached = m.level_linear();
    // Asking for the track that is already fading in must not start it over: the level stays where
    // it was, and the remaining 1.3 s complete the 2.3 s.
    QVERIFY(m.play("title"));
    QCOMPARE(m.phase(), MusicPlayer::Phase::In);
    QCOMPARE(m.level_linear(), reached);
    m.advance(1.3);
    QCOMPARE(m.phase(), MusicPlayer::Phase::Steady);
    QCOMPARE(m.level_db(), 0.0);
  }

  void a_change_during_fade_in_fades_out_from_the_reached_level() {
    MusicPlayer m(true, nullptr);
    m.manual_fades = true;
    m.play("title");
    m.advance(1.15);  // half of the 2.3 s fade-in
    QVERIFY(qAbs(m.level_linear() - 0.5) < 1e-6);
    // The new track has to wait: the phase turns to Out while title is still the one playing, and
    // the fade starts from 0.5, not from full volume.
    m.play("tension");
    QCOMPARE(m.phase(), MusicPlayer::Phase::Out);
    QCOMPARE(m.playing(), QStringLiteral("title"));
    m.advance(0.7);  // half of the 1.4 s fade-out, from 0.5
    // The fade is linear in amplitude, so half of it takes 0.5 down to 0.25.
    QVERIFY(qAbs(m.level_linear() - 0.25) < 1e-6);
    // This completes the 1.4 s. The hand-over happens in the same step: player 0 begins the new
    // track at level 0, and player 1 is silenced and loses its stream.
    m.advance(0.7);
    QCOMPARE(m.phase(), MusicPlayer::Phase::In);
    QCOMPARE(m.playing(), QStringLiteral("tension"));
    QCOMPARE(m.active_index(), 0);
    QCOMPARE(m.player(1)->volume_db(), MusicPlayer::SILENT_DB);
    QVERIFY(m.player(1)->stream().isEmpty());
    QCOMPARE(m.level_linear(), 0.0);
    m.advance(2.3);
    QCOMPARE(m.phase(), MusicPlayer::Phase::Steady);
  }

  void asking_a_b_a_during_fade_out_never_plays_b() {
    MusicPlayer m(true, nullptr);
    m.manual_fades = true;
    m.play("title");
    m.advance(2.3);
    m.play("opening");
    m.advance(0.5);
    m.play("title");
    // Asking for title again does not turn the fade round. It runs to its end, 0.5 + 0.9 = 1.4 s,
    // and only the track that follows is replaced.
    QCOMPARE(m.phase(), MusicPlayer::Phase::Out);
    m.advance(0.9);
    QCOMPARE(m.playing(), QStringLiteral("title"));
    QCOMPARE(m.phase(), MusicPlayer::Phase::In);
    QCOMPARE(m.level_linear(), 0.0);  // from the beginning, from silence
  }

  void stop_during_fade_out_ends_in_silence() {
    MusicPlayer m(true, nullptr);
    m.manual_fades = true;
    m.play("title");
    m.advance(2.3);
    m.play("siege");
    m.advance(0.2);
    // Stopping drops the waiting siege but lets the fade-out finish: 0.2 + 1.2 = 1.4 s, after
    // which both the playing and the requested track are empty.
    m.stop();
    m.advance(1.2);
    QCOMPARE(m.phase(), MusicPlayer::Phase::Idle);
    QCOMPARE(m.playing(), QString());
    QCOMPARE(m.current(), QString());
    QCOMPARE(m.level_linear(), 0.0);
    m.stop();  // already silent: nothing
    QCOMPARE(m.phase(), MusicPlayer::Phase::Idle);
  }

  void fades_follow_the_manual_clock_when_not_manual() {
    // Declared before the player, so the manual clock is in force for the player's whole life.
    ManualClockScope clock;
    MusicPlayer m(true, nullptr);
    m.play("title");
    clock.advance(1150);
    QVERIFY(qAbs(m.level_linear() - 0.5) < 1e-6);
    // The total of 3150 ms runs past the 2300 ms of the fade, and the surplus must still end in
    // Steady.
    clock.advance(2000);
    QCOMPARE(m.phase(), MusicPlayer::Phase::Steady);
  }

  void a_page_waits_for_the_first_gesture() {
    // The flag is on only while the player is constructed, and the player still waits after it is
    // cleared.
    LaunchArgs::fake_web = true;
    MusicPlayer m(false, nullptr);
    LaunchArgs::fake_web = false;
    m.manual_fades = true;
    QVERIFY(m.waiting_for_gesture());
    m.play("title");
    // The fade runs its full length even though nothing can sound yet.
    m.advance(2.3);
    QVERIFY(m.deferred_start());
    QVERIFY(!m.active_player()->is_playing());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QObject target;
    // The key goes to an object that has nothing to do with the player, so the gesture has to be
    // noticed whoever receives it. The event is delivered before the call returns, so the checks
    // can follow at once.
    QCoreApplication::sendEvent(&target, &key);
    QVERIFY(!m.waiting_for_gesture());
    QVERIFY(!m.deferred_start());
    QVERIFY(m.active_player()->is_playing());
    QCOMPARE(m.level_db(), 0.0);  // full volume at once: the fade had ended
    m.active_player()->stop();
  }

  void ask_without_a_node_does_nothing() {
    // The other tests create their players without a parent, so the application has none to find
    // here.
    QVERIFY(!MusicPlayer::node());
    MusicPlayer::ask("title");
    MusicPlayer m(true, QCoreApplication::instance());
    QCOMPARE(MusicPlayer::node(), &m);
    MusicPlayer::ask("title");
    QCOMPARE(m.current(), QStringLiteral("title"));
    m.setParent(nullptr);
  }
};

QTEST_MAIN(TestMusicPlayer)
#include "test_music_player.moc"
