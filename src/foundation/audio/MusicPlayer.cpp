/*
 * Plays one music track at a time and moves between tracks by fading the old one out completely
 * before the new one fades in. A request only changes the wanted track; retarget then decides by
 * phase whether a fade has to start. Frames or advance drive step_fade, whose end step moves the
 * phase on and may start the next fade. Two players take turns, and in page-owned builds the sound
 * waits for the first user gesture while the fades already run.
 */
#include "foundation/audio/MusicPlayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUrl>

#include <algorithm>

#include "core/FrameClock.h"
#include "core/LaunchArgs.h"
#include "foundation/audio/AudioBuses.h"
#include "foundation/audio/AudioStreamPlayer.h"
#include "foundation/audio/MusicStructureView.h"

const QHash<QString, QString>& MusicPlayer::tracks() {
  static const QHash<QString, QString> t = {
      {QStringLiteral("title"), QStringLiteral("qrc:/assets/music/title.mp3")},
      {QStringLiteral("opening"), QStringLiteral("qrc:/assets/music/opening.mp3")},
      {QStringLiteral("tension"), QStringLiteral("qrc:/assets/music/tension.mp3")},
      {QStringLiteral("siege"), QStringLiteral("qrc:/assets/music/siege.mp3")},
  };
  return t;
}

MusicPlayer::MusicPlayer(QObject* parent) : MusicPlayer(LaunchArgs::is_headless(), parent) {}

MusicPlayer::MusicPlayer(bool silent, QObject* parent) : QObject(parent), _silent(silent) {
  setObjectName(NODE_NAME);
  for (int i = 0; i < 2; ++i) {
    _players[i] = new AudioStreamPlayer(BUS, this);
    _players[i]->setObjectName(QStringLiteral("Player%1").arg(i));
    _players[i]->set_volume_db(SILENT_DB);
    // The packaged tracks are made as seamless loops; an MP3 cannot say so
    // itself, so the players repeat them.
    _players[i]->set_looping(true);
  }
  // A page may not make sound before the player's first click, key or touch.
  _waiting_gesture = LaunchArgs::browser_owns();
  // A filter on the application object sees the events of every object in its thread, so a gesture
  // counts wherever it lands.
  if (_waiting_gesture && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

// Fades step with the frame (which a test's manual clock drives); between
// fades the player keeps no frame clock beating.
void MusicPlayer::listen(bool on) { FrameClock::listen(_tick, on, this, &MusicPlayer::on_frame); }

MusicPlayer* MusicPlayer::node() {
  QCoreApplication* app = QCoreApplication::instance();
  return app ? app->findChild<MusicPlayer*>(NODE_NAME, Qt::FindDirectChildrenOnly) : nullptr;
}

void MusicPlayer::ask(const QString& id) {
  if (MusicPlayer* m = node()) m->play(id);
}

// The most severe structure decides: a low tower asks for level 1, and a destroyed castle lifts
// that to 2. The floor can only raise the result, and an unknown floor has index -1 and changes
// nothing. LEVELS must hold at least three entries.
QString MusicPlayer::level_for(const QList<MusicStructureView>& structures, const QString& floor) {
  int level = 0;
  for (const MusicStructureView& s : structures) {
    const bool destroyed = s.destroyed();
    const std::optional<qint64> health = s.health();
    const QString type = s.type();
    if (type == MusicStructureView::CASTLE) {
      if (destroyed || (health && *health < CASTLE_LOW)) level = std::max(level, 2);
    } else if (type == MusicStructureView::TOWER) {
      if (destroyed || (health && *health < TOWER_LOW)) level = std::max(level, 1);
    }
  }
  const int floor_index = int(LEVELS.indexOf(floor));
  return LEVELS.at(std::max(level, floor_index));
}

bool MusicPlayer::play(const QString& id) {
  if (!tracks().contains(id)) return false;
  // Asking for the current track again succeeds without restarting it, so callers may repeat a
  // request freely. An unknown id leaves the current track alone.
  if (id == _current) return true;
  _current = id;
  retarget();
  return true;
}

void MusicPlayer::stop() {
  if (_current.isEmpty()) return;
  _current.clear();
  retarget();
}

AudioStreamPlayer* MusicPlayer::player(int index) const { return index >= 0 && index < 2 ? _players[index] : nullptr; }

AudioStreamPlayer* MusicPlayer::active_player() const { return _players[_active]; }

double MusicPlayer::level_db() const {
  const AudioStreamPlayer* p = active_player();
  return p ? p->volume_db() : SILENT_DB;
}

double MusicPlayer::level_linear() const { return AudioBuses::db_to_linear(level_db()); }

void MusicPlayer::retarget() {
  switch (_phase) {
    // If "opening" and then "siege" are requested during one fade-out, only "siege" is heard
    // afterwards.
    case Phase::Out: break;  // the running fade-out fades in whatever is current then
    case Phase::Idle:
      if (!_current.isEmpty()) fade_in();
      break;
    case Phase::In:
    case Phase::Steady: fade_out(); break;
  }
}

void MusicPlayer::fade_out() {
  _phase = Phase::Out;
  // Starts from the level reached so far, so a fade-in cut short at half volume goes down from
  // there without a jump.
  start_fade(level_linear(), 0.0, FADE_OUT, [this] {
    AudioStreamPlayer* p = active_player();
    p->stop();
    p->set_stream(QUrl());
    p->set_volume_db(SILENT_DB);
    // A start still waiting for a gesture belonged to the track that has just ended; left set, it
    // would outlive that track.
    _deferred_start = false;
    _playing.clear();
    _phase = Phase::Idle;
    if (!_current.isEmpty()) fade_in();
  });
}

void MusicPlayer::fade_in() {
  // Runs only from Idle, when the other player is already stopped and emptied, so the two are
  // never heard together.
  _active = 1 - _active;
  AudioStreamPlayer* p = active_player();
  p->set_stream(QUrl(tracks().value(_current)));
  p->set_volume_db(SILENT_DB);
  _playing = _current;
  _phase = Phase::In;
  start_active();
  start_fade(0.0, 1.0, FADE_IN, [this] { _phase = Phase::Steady; });
}

void MusicPlayer::start_active() {
  // A silent player skips only the sound; phases, fades and the current track go on as usual.
  if (_silent) return;
  if (_waiting_gesture) {
    _deferred_start = true;
    return;
  }
  active_player()->play();
}

void MusicPlayer::start_fade(double from, double to, double length, std::function<void()> on_end) {
  // One fade at a time: a new one replaces the old without its end step.
  _fade = Fade{true, from, to, length, 0.0, std::move(on_end)};
  apply_amplitude(from);
  listen(true);
}

void MusicPlayer::step_fade(double seconds) {
  if (!_fade.running) return;
  _fade.elapsed = std::min(_fade.length, _fade.elapsed + std::max(0.0, seconds));
  const double t = _fade.length > 0 ? _fade.elapsed / _fade.length : 1.0;
  // The fade is linear in amplitude, not in decibels: a quarter of the way from 0 to 1 gives 0.25,
  // which is about -12 dB. Negative time counts as zero, and a length of 0 ends at once.
  apply_amplitude(_fade.from + (_fade.to - _fade.from) * t);
  if (_fade.elapsed >= _fade.length) {
    _fade.running = false;
    // The end step may call start_fade, which overwrites _fade, so the function is moved out first
    // and does not replace itself while running.
    auto end = std::move(_fade.on_end);
    _fade.on_end = nullptr;
    if (end) end();  // may start the next fade
    // Checked after the end step, because a fade started there still needs the frame clock.
    if (!_fade.running) listen(false);
  }
}

void MusicPlayer::advance(double seconds) { step_fade(seconds); }

void MusicPlayer::on_frame(double seconds) {
  // With manual_fades set, frames are ignored and only advance moves a fade.
  if (manual_fades) return;
  step_fade(seconds);
}

void MusicPlayer::apply_amplitude(double v) { active_player()->set_volume_db(AudioBuses::linear_to_db(v)); }

bool MusicPlayer::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin: end_gesture_wait(); break;
    default: break;
  }
  return QObject::eventFilter(watched, event);  // the gesture goes on to the program
}

void MusicPlayer::end_gesture_wait() {
  if (!_waiting_gesture) return;
  // Cleared first, so that later tracks start directly in start_active. The filter has done its
  // work and is removed.
  _waiting_gesture = false;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  // The track starts at whatever level its fade has reached by now.
  if (_deferred_start && !_playing.isEmpty() && !_silent) active_player()->play();
  _deferred_start = false;
}
