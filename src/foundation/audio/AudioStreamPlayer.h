#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QAudioOutput;
class QMediaPlayer;

// One audio stream on a named bus, with its own volume in decibels. The Qt
// player behind it is made on the first real start, so a headless run (where
// nothing is ever started) never touches the audio backend; the stream,
// volume and bus are kept the same either way.
class AudioStreamPlayer : public QObject {
  Q_OBJECT
public:
  explicit AudioStreamPlayer(const QString& bus, QObject* parent = nullptr);
  ~AudioStreamPlayer() override;

  QString bus() const { return _bus; }
  QUrl stream() const { return _stream; }
  void set_stream(const QUrl& stream);

  double volume_db() const { return _volume_db; }
  void set_volume_db(double db);

  // Whether the stream starts over when it reaches its end. Off by default;
  // a stream made as a seamless loop (the music) turns it on.
  bool is_looping() const { return _looping; }
  void set_looping(bool on);

  // Starts from the beginning of the stream, cutting off what played before.
  void play();
  void stop();
  bool is_playing() const { return _playing; }

  // The linear volume handed to the output: own volume times the bus factor.
  double output_volume() const;

private:
  void apply_volume();

  QString _bus;
  QUrl _stream;
  double _volume_db = 0.0;
  bool _playing = false;
  bool _looping = false;
  QMediaPlayer* _player = nullptr;
  QAudioOutput* _output = nullptr;
};
