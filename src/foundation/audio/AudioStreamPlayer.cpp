/*
 * Plays one stream through Qt Multimedia at a volume made of its own level and its bus's factor.
 * Stream, looping and volume are stored first and reach the Qt objects only if these exist; the
 * first play with a stream creates them and hands over the stored state. Bus changes and own
 * changes both go through apply_volume.
 */
#include "foundation/audio/AudioStreamPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <algorithm>

#include "core/log/Log.h"
#include "foundation/audio/AudioBackendLog.h"
#include "foundation/audio/AudioBuses.h"

AudioStreamPlayer::AudioStreamPlayer(const QString& bus, QObject* parent) : QObject(parent), _bus(bus) {
  connect(&AudioBuses::instance(), &AudioBuses::changed, this, [this] { apply_volume(); });
}

AudioStreamPlayer::~AudioStreamPlayer() = default;

void AudioStreamPlayer::set_stream(const QUrl& stream) {
  if (_stream == stream) return;
  _stream = stream;
  if (_player) {
    _player->stop();
    _player->setSource(stream);
  }
  // A new stream does not start by itself, even if the old one was playing; play must be called
  // again.
  _playing = false;
}

void AudioStreamPlayer::set_looping(bool on) {
  _looping = on;
  if (_player) _player->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

void AudioStreamPlayer::set_volume_db(double db) {
  _volume_db = std::clamp(db, -80.0, 0.0);
  apply_volume();
}

double AudioStreamPlayer::output_volume() const {
  return AudioBuses::db_to_linear(_volume_db) * AudioBuses::instance().bus_factor(_bus);
}

void AudioStreamPlayer::play() {
  if (_stream.isEmpty()) return;
  if (!_player) {
    // Must precede the Qt player, whose creation can already make the backend print its connection
    // reports.
    AudioBackendLog::watch();
    _player = new QMediaPlayer(this);
    _output = new QAudioOutput(this);
    _player->setAudioOutput(_output);
    _player->setSource(_stream);
    _player->setLoops(_looping ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    connect(_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
      // This also catches a stream that reaches its end without looping, where nobody calls stop.
      if (s == QMediaPlayer::StoppedState) _playing = false;
    });
    connect(_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
      _playing = false;
      Log::named(QStringLiteral("ui"))
          .warn(QStringLiteral("Audio stream %1 failed: %2").arg(_stream.toString(), text),
                {{"event", "audio_failed"}, {"stream", _stream.toString()}});
    });
  }
  // Volume changes made before the output existed had nowhere to go, so the level is applied now,
  // before any sound.
  apply_volume();
  _player->stop();
  _player->setPosition(0);
  _player->play();
  // Set last, because the stop above can report StoppedState, whose handler clears the flag.
  _playing = true;
}

void AudioStreamPlayer::stop() {
  if (_player) _player->stop();
  _playing = false;
}

void AudioStreamPlayer::apply_volume() {
  if (_output) _output->setVolume(float(output_volume()));
}
