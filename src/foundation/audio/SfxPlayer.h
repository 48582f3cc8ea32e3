#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class AudioStreamPlayer;

// The long-lived node "Sfx": short one-shot sounds by name on the "Effects"
// bus, from a fixed pool of eight players so that sounds can overlap. A
// repeat of one sound that comes sooner than its cooldown is dropped (not
// queued). Callers ask by name through `ask`, which does nothing when the
// node is absent.
class SfxPlayer : public QObject {
  Q_OBJECT
public:
  static inline const QString NODE_NAME = QStringLiteral("Sfx");
  static inline const QString BUS = QStringLiteral("Effects");
  static constexpr int POOL_SIZE = 8;
  static constexpr int COOLDOWN_MS = 80;
  static constexpr int PLAYED_KEEP = 64;
  static inline const QString UNKNOWN_SOUND = QStringLiteral("Unknown sound %1; nothing played");

  struct Sound {
    QUrl stream;
    qint64 length_ms = 0;  // how long a slot playing it counts as busy
    int cooldown_ms = -1;  // -1: COOLDOWN_MS
  };

  // The packaged table: `ui_click`.
  static QHash<QString, Sound> default_sounds();

  explicit SfxPlayer(QObject* parent = nullptr);
  SfxPlayer(bool silent, QObject* parent);

  static SfxPlayer* node();
  static void ask(const QString& sound);

  bool play(const QString& sound);
  bool busy(int index) const;

  bool silent() const { return _silent; }

  // Public state, as the callers and tests read it.
  QHash<QString, Sound> sounds;
  QStringList played;
  int last_index = -1;
  qint64 clock_ms = -1;  // when 0 or more, "now" instead of the process clock

  // Length of a WAV stream in milliseconds, read from its header (0 when unreadable).
  static qint64 wav_length_ms(const QString& path);

private:
  struct Slot {
    qint64 start = -1;
    qint64 end = -1;
    qint64 serial = -1;
  };

  qint64 now() const;
  void warn_unknown(const QString& sound);
  int choose_slot(qint64 now) const;

  bool _silent = false;
  AudioStreamPlayer* _pool[POOL_SIZE] = {};
  Slot _slots[POOL_SIZE];
  qint64 _serial = 0;
  QHash<QString, qint64> _last_play;
  QSet<QString> _warned;
};
