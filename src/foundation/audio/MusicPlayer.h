#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/audio/MusicStructureView.h"

class AudioStreamPlayer;

// The long-lived node "Music": at most one music track at a time on the
// "Music" bus, changed by fading the old track out and then the new one in on
// the other of its two players. Callers ask for a track by key through
// `ask`, which does nothing when the node is absent. The loudness the player
// hears is the bus volume; this player only moves its own two players between
// silence and full volume.
class MusicPlayer : public QObject {
  Q_OBJECT
public:
  static inline const QString NODE_NAME = QStringLiteral("Music");
  static inline const QString BUS = QStringLiteral("Music");
  static constexpr double FADE_OUT = 1.4;
  static constexpr double FADE_IN = 2.3;
  static constexpr double SILENT_DB = -80.0;
  static constexpr double FULL_DB = 0.0;
  static constexpr int TOWER_LOW = 3;
  static constexpr int CASTLE_LOW = 18;
  static inline const QStringList LEVELS = {QStringLiteral("opening"), QStringLiteral("tension"),
                                            QStringLiteral("siege")};
  // Key to packaged file.
  static const QHash<QString, QString>& tracks();

  enum class Phase { Idle, In, Steady, Out };

  // `silent` is normally the headless check; tests may pass it explicitly.
  explicit MusicPlayer(QObject* parent = nullptr);
  MusicPlayer(bool silent, QObject* parent);

  static MusicPlayer* node();
  static void ask(const QString& id);
  // The level key for a match state's structures, never below `floor`.
  static QString level_for(const QList<MusicStructureView>& structures, const QString& floor = QString());

  bool play(const QString& id);
  void stop();

  QString current() const { return _current; }
  QString playing() const { return _playing; }
  Phase phase() const { return _phase; }
  bool silent() const { return _silent; }
  bool deferred_start() const { return _deferred_start; }
  bool waiting_for_gesture() const { return _waiting_gesture; }

protected:
  // Watches input only while a page-owned build waits for the first gesture.
  bool eventFilter(QObject* watched, QEvent* event) override;

public:
  AudioStreamPlayer* active_player() const;
  AudioStreamPlayer* player(int index) const;
  int active_index() const { return _active; }
  double level_db() const;
  double level_linear() const;

  // Fades then move only through `advance`, so tests step them by hand.
  bool manual_fades = false;
  void advance(double seconds);

private:
  struct Fade {
    bool running = false;
    double from = 0.0;
    double to = 0.0;
    double length = 0.0;
    double elapsed = 0.0;
    std::function<void()> on_end;
  };

  void retarget();
  void fade_out();
  void fade_in();
  void start_fade(double from, double to, double length, std::function<void()> on_end);
  void step_fade(double seconds);
  void apply_amplitude(double v);
  void start_active();
  void listen(bool on);
  void on_frame(double seconds);
  void end_gesture_wait();

  QString _current;
  QString _playing;
  Phase _phase = Phase::Idle;
  bool _silent = false;
  bool _deferred_start = false;
  bool _waiting_gesture = false;
  AudioStreamPlayer* _players[2] = {nullptr, nullptr};
  int _active = 0;
  Fade _fade;
  QMetaObject::Connection _tick;
};
