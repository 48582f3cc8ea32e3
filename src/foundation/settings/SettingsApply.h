#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class SettingsStore;
class Viewport;

// Applies the store's values to the running program: the window's mode, size
// and monitor, vertical sync, the frame cap, the audio buses, the text size
// and the input map of the bindable actions; follows focus for muting and,
// in page-owned builds, the page's fullscreen state. It leaves the window
// alone whenever something else owns it (`window_lock`).
//
// Owned by the store, which calls it at start (prepare, then start) and after
// every change with the key. The program's window is the Viewport handed to
// `set_window` (main does so before the store starts).
class SettingsApply : public QObject {
  Q_OBJECT
public:
  static inline const QStringList WINDOW_MODES = {QStringLiteral("windowed"), QStringLiteral("borderless"),
                                                  QStringLiteral("exclusive")};
  static inline const QStringList ENGINE_WINDOW_FLAGS = {QStringLiteral("--resolution"), QStringLiteral("--position"),
                                                         QStringLiteral("-f"),           QStringLiteral("--fullscreen"),
                                                         QStringLiteral("-m"),           QStringLiteral("--maximized"),
                                                         QStringLiteral("-w"),           QStringLiteral("--windowed")};
  static constexpr int FULLSCREEN_SETTLE_MS = 1000;
  static constexpr int PRIMARY_MONITOR = -1;
  enum VsyncMode { VSYNC_DISABLED, VSYNC_ENABLED };

  explicit SettingsApply(SettingsStore* store);

  // The window the settings apply to.
  static void set_window(Viewport* window);
  static Viewport* window();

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
  void apply_vsync();
  void apply_frame_cap();
  void apply_audio();
  void apply_text_size(bool refont_tree);
  void apply_action(const QString& action);

  int monitor_index() const;
  QSize window_size_px() const;
  bool is_fullscreen() const { return _fullscreen; }
  void set_fullscreen(bool on);
  void sync_fullscreen();
  bool focus_muted() const;
  // Focus of the application (the audio follows it).
  void set_focused(bool focused);
  bool focused() const { return _focused; }

  VsyncMode applied_vsync_mode() const { return _vsync_mode; }
  int applied_max_fps() const { return _max_fps; }
  // The geometry last given to the window (for inspection), empty before.
  QRect applied_window_rect() const { return _window_rect; }
  QString applied_window_mode() const { return _window_mode; }

  // A window of `size` centred in `area`: half the spare room per axis,
  // truncated toward zero, so a larger window overhangs both sides equally.
  static QPoint centred_position(const QRect& area, const QSize& size);
  // The gain a level in per cent gives: 20 log10(level / 100) dB.
  static double level_db(int level);
  // Whether the process was started with one of the engine's window flags
  // (read from the process's own command line).
  static bool engine_window_flags();
  // The same test over a command line as the system records it (arguments
  // separated by zero bytes, the program first). Only the arguments before
  // the user's "--" or "++" are the engine's; without one there are none.
  static bool has_engine_window_flags(const QByteArray& cmdline);

private:
  void apply_bus(const QString& bus, int level, bool muted);
  void frame_check();
  bool has_display() const;

  SettingsStore* _store;
  bool _os_window = false;
  bool _fullscreen_toggle = false;
  QString _window_lock;
  bool _focused = true;
  bool _fullscreen = false;
  qint64 _settle_deadline = 0;
  bool _frame_check = false;
  VsyncMode _vsync_mode = VSYNC_ENABLED;
  int _max_fps = 0;
  QRect _window_rect;
  QString _window_mode;
  QString _audio_logged;
};
