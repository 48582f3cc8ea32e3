#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

class SettingsStore;

// Applies the store's values to the running program: the window's mode, size
// and monitor, vertical sync, the frame cap, the audio buses, the text size
// and the input map of the bindable actions; follows focus for muting and,
// in page-owned builds, the page's fullscreen state.
//
// Owned by the store, which calls it at start (prepare, then start) and after
// every change with the key. This version decides who owns the window and
// answers the window questions; the applying itself is filled in with the UI
// kit.
class SettingsApply : public QObject {
  Q_OBJECT
public:
  static inline const QStringList WINDOW_MODES = {QStringLiteral("windowed"), QStringLiteral("borderless"),
                                                  QStringLiteral("exclusive")};
  static inline const QStringList ENGINE_WINDOW_FLAGS = {
      QStringLiteral("--resolution"), QStringLiteral("--position"), QStringLiteral("-f"),
      QStringLiteral("--fullscreen"), QStringLiteral("-m"),         QStringLiteral("--maximized"),
      QStringLiteral("-w"),           QStringLiteral("--windowed")};
  static constexpr int FULLSCREEN_SETTLE_MS = 1000;
  static constexpr int PRIMARY_MONITOR = -1;

  explicit SettingsApply(SettingsStore* store);

  bool os_window() const { return _os_window; }
  bool fullscreen_toggle() const { return _fullscreen_toggle; }
  const QString& window_lock() const { return _window_lock; }

  // Start-up steps before the file is opened (symbol font, window lock) and
  // after it (fullscreen check, apply_all).
  void prepare();
  void start();

  void apply_all();
  // Applies one key after the store changed it.
  void apply_key(const QString& key);
  void apply_window();

  int monitor_index() const;
  QSize window_size_px() const;
  bool is_fullscreen() const { return _fullscreen; }
  void set_fullscreen(bool on);
  void sync_fullscreen();
  bool focus_muted() const;

  // Whether the process was started with one of the engine's window flags
  // (read from the process's own command line).
  static bool engine_window_flags();

private:
  SettingsStore* _store;
  bool _os_window = false;
  bool _fullscreen_toggle = false;
  QString _window_lock;
  bool _focused = true;
  bool _fullscreen = false;
};
