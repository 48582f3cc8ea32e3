/*
 * Plays short sounds by name and keeps count of which pool slots are in use. A request passes
 * through the name table, then the cooldown check, then the choice of a slot, and only then
 * reaches a player. Whether a slot is busy is worked out from the clock and the sound's stored
 * length, so no player has to report its end. A silent instance does the same bookkeeping but
 * starts no player.
 */
#include "foundation/audio/SfxPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cmath>

#include "core/Clock.h"
#include "core/LaunchArgs.h"
#include "foundation/audio/AudioStreamPlayer.h"

#include "core/log/Log.h"

QHash<QString, SfxPlayer::Sound> SfxPlayer::default_sounds() {
  static const QString CLICK = QStringLiteral(":/assets/sfx/ui_click.wav");
  QHash<QString, Sound> table;
  table.insert(QStringLiteral("ui_click"), Sound{QUrl(QStringLiteral("qrc") + CLICK), wav_length_ms(CLICK), -1});
  return table;
}

SfxPlayer::SfxPlayer(QObject* parent) : SfxPlayer(LaunchArgs::is_headless(), parent) {}

SfxPlayer::SfxPlayer(bool silent, QObject* parent) : QObject(parent), sounds(default_sounds()), _silent(silent) {
  setObjectName(NODE_NAME);
  for (int i = 0; i < POOL_SIZE; ++i) {
    _pool[i] = new AudioStreamPlayer(BUS, this);
    _pool[i]->setObjectName(QStringLiteral("Player%1").arg(i));
  }
}

SfxPlayer* SfxPlayer::node() {
  QCoreApplication* app = QCoreApplication::instance();
  return app ? app->findChild<SfxPlayer*>(NODE_NAME, Qt::FindDirectChildrenOnly) : nullptr;
}

void SfxPlayer::ask(const QString& sound) {
  if (SfxPlayer* s = node()) s->play(sound);
}

qint64 SfxPlayer::now() const { return clock_ms >= 0 ? clock_ms : Clock::now(); }

bool SfxPlayer::busy(int index) const {
  if (index < 0 || index >= POOL_SIZE) return false;
  return _slots[index].serial >= 0 && now() < _slots[index].end;
}

// Takes the first slot that was never used or has run out. When all are busy it gives up the one
// with the lowest serial, cutting off the sound started longest ago. Serials settle this even for
// sounds started in the same millisecond.
int SfxPlayer::choose_slot(qint64 at) const {
  for (int i = 0; i < POOL_SIZE; ++i)
    if (_slots[i].serial < 0 || _slots[i].end <= at) return i;
  int oldest = 0;
  for (int i = 1; i < POOL_SIZE; ++i)
    if (_slots[i].serial < _slots[oldest].serial) oldest = i;
  return oldest;
}

bool SfxPlayer::play(const QString& sound) {
  auto it = sounds.constFind(sound);
  if (it == sounds.constEnd()) {
    // Each unknown name is logged once per player, so a sound asked for again and again doesn't
    // flood the log.
    if (!_warned.contains(sound)) {
      _warned.insert(sound);
      warn_unknown(sound);
    }
    return false;
  }
  const qint64 at = now();
  const int cooldown = it->cooldown_ms >= 0 ? it->cooldown_ms : COOLDOWN_MS;
  auto last = _last_play.constFind(sound);
  // With a cooldown of 80 and a last play at 1000, a request at 1079 is dropped and one at 1080
  // plays. A dropped request leaves the stored time alone, so steady repeats can't silence a sound
  // for good.
  if (last != _last_play.constEnd() && at - *last < cooldown) return false;
  _last_play.insert(sound, at);

  const int slot = choose_slot(at);
  _pool[slot]->set_stream(it->stream);
  _slots[slot].start = at;
  _slots[slot].end = at + it->length_ms;
  _slots[slot].serial = ++_serial;
  last_index = slot;

  played.append(sound);
  while (played.size() > PLAYED_KEEP) played.removeFirst();
  if (!_silent) _pool[slot]->play();
  return true;
}

// The length is the data chunk's size over the byte rate, rounded up: 8820 bytes at 88200 bytes
// per second give 100 ms. The "fmt " chunk must come before "data", else the result is 0.
qint64 SfxPlayer::wav_length_ms(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray head = f.read(12);
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return 0;
  quint32 byte_rate = 0;
  // Walk the chunks: "fmt " gives the byte rate, "data" the length.
  while (!f.atEnd()) {
    const QByteArray chunk = f.read(8);
    if (chunk.size() < 8) break;
    const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
    if (chunk.startsWith("fmt ")) {
      const QByteArray fmt = f.read(size);
      if (fmt.size() >= 12) byte_rate = qFromLittleEndian<quint32>(fmt.constData() + 8);
    } else if (chunk.startsWith("data")) {
      if (byte_rate == 0) return 0;
      return qint64(std::ceil(double(size) * 1000.0 / double(byte_rate)));
    } else {
      // RIFF chunks are padded to an even length that their size field leaves out: a chunk of size
      // 5 takes 6 bytes.
      f.seek(f.pos() + size + (size & 1));
    }
    if (size & 1 && chunk.startsWith("fmt ")) f.read(1);
  }
  return 0;
}

void SfxPlayer::warn_unknown(const QString& sound) {
  Log::named(QStringLiteral("ui")).warn(UNKNOWN_SOUND.arg(sound), {{"event", "sfx_unknown"}, {"sound", sound}});
}
