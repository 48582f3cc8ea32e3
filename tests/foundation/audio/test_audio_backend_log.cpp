// What the audio backend prints while it looks for a way to play, as the
// program's log holds it: on a machine without a sound server, one record
// that says what failed instead of the backend's unexplained lines on every
// run; with one, nothing.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QtTest>

#include "core/log/Log.h"
#include "foundation/audio/AudioBackendLog.h"
#include "foundation/audio/AudioStreamPlayer.h"
#include "support/LogCapture.h"

class TestAudioBackendLog : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { Log::install_engine_capture(); }
  void cleanupTestCase() { Log::remove_engine_capture(); }

  void a_run_says_once_what_the_sound_server_did_or_nothing() {
    LogCapture log;
    AudioStreamPlayer click(QStringLiteral("Effects"));
    click.set_stream(QUrl(QStringLiteral("qrc:/assets/sfx/ui_click.wav")));
    click.play();
    auto* player = click.findChild<QMediaPlayer*>();
    QVERIFY(player);
    // The backend has tried its sinks once the stream has played a little or to its end.
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0 || player->mediaStatus() == QMediaPlayer::EndOfMedia ||
                                 player->error() != QMediaPlayer::NoError,
                             20000);
    click.play();
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0 || player->mediaStatus() == QMediaPlayer::EndOfMedia ||
                                 player->error() != QMediaPlayer::NoError,
                             20000);
    const bool server = !QMediaDevices::audioOutputs().isEmpty();
    for (const LogRecord& r : log.records) {
      const QString line = r.value(QStringLiteral("message")).toString();
      QVERIFY2(!line.contains(QStringLiteral("pa_context_connect")), qPrintable(line));
      QVERIFY2(!line.contains(QStringLiteral("Failed to connect")), qPrintable(line));
    }
    const QList<LogRecord> told = log.events(AudioBackendLog::EVENT);
    QCOMPARE(told.size(), server ? 0 : 1);
    if (!server) {
      QVERIFY(!told[0].value(QStringLiteral("reason")).toString().isEmpty());
      QVERIFY(told[0]
                  .value(QStringLiteral("message"))
                  .toString()
                  .startsWith(QStringLiteral("The PulseAudio sound server could not be reached: ")));
    }
    click.stop();
  }

  // Every other message of the process goes on to the log as before.
  void other_messages_pass_on() {
    AudioBackendLog::watch();
    LogCapture log;
    qWarning("Something else went wrong");
    QCOMPARE(log.records.size(), 1);
    QCOMPARE(log.records[0].value(QStringLiteral("message")).toString(), QStringLiteral("Something else went wrong"));
  }
};

QTEST_MAIN(TestAudioBackendLog)
#include "test_audio_backend_log.moc"
