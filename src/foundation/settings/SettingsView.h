#pragma once

#include <QString>

#include "core/RecordView.h"

// The player's settings as the store holds them, one accessor per setting a
// part of the program reads by name. The store keeps every key of its table
// with a valid value, so the fallbacks here only answer for a record that is
// not the store's (a test's, a half-made one).
//
//   const SettingsView settings = store->values();
//   if (settings.vsync()) ...
class SettingsView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString WINDOW_MODE = QStringLiteral("window_mode");
  static inline const QString WINDOW_SIZE = QStringLiteral("window_size");
  static inline const QString MONITOR = QStringLiteral("monitor");
  static inline const QString VSYNC = QStringLiteral("vsync");
  static inline const QString FPS_CAP = QStringLiteral("fps_cap");
  static inline const QString VOLUME = QStringLiteral("volume");
  static inline const QString MUTED = QStringLiteral("muted");
  static inline const QString MUTE_UNFOCUSED = QStringLiteral("mute_unfocused");
  static inline const QString MUSIC_VOLUME = QStringLiteral("music_volume");
  static inline const QString EFFECTS_VOLUME = QStringLiteral("effects_volume");
  static inline const QString ANIM_SPEED = QStringLiteral("anim_speed");
  static inline const QString HOVER_DELAY_MS = QStringLiteral("hover_delay_ms");
  static inline const QString SEND_ERROR_REPORTS = QStringLiteral("send_error_reports");
  // Read elsewhere through UiTokens::setting, each with the fallback its reader gives.
  static inline const QString TEXT_SIZE = QStringLiteral("text_size");
  static inline const QString CONFIRM_END_TURN = QStringLiteral("confirm_end_turn");
  static inline const QString BOT_LEVEL = QStringLiteral("bot_level");

  // The window modes.
  static inline const QString WINDOWED = QStringLiteral("windowed");
  static inline const QString BORDERLESS = QStringLiteral("borderless");
  static inline const QString EXCLUSIVE = QStringLiteral("exclusive");
  // The monitor setting that means the system's primary monitor.
  static constexpr int PRIMARY_MONITOR = -1;

  // As stored; the applier falls back on borderless for anything else.
  QString window_mode() const { return text(WINDOW_MODE, BORDERLESS); }
  // "<width>x<height>".
  QString window_size() const { return text(WINDOW_SIZE); }
  qint64 monitor() const { return whole(MONITOR, PRIMARY_MONITOR); }
  bool vsync() const { return truth(VSYNC, true); }
  // Frames per second at most; 0 lifts the cap.
  qint64 fps_cap() const { return whole(FPS_CAP, 0); }
  // Levels from 0 to 100.
  qint64 volume() const { return whole(VOLUME, 80); }
  qint64 music_volume() const { return whole(MUSIC_VOLUME, 70); }
  qint64 effects_volume() const { return whole(EFFECTS_VOLUME, 80); }
  bool muted() const { return truth(MUTED, false); }
  bool mute_unfocused() const { return truth(MUTE_UNFOCUSED, false); }
  // The animation speed factor (0.5, 1 or 2).
  double anim_speed() const { return real(ANIM_SPEED, 1.0); }
  qint64 hover_delay_ms() const { return whole(HOVER_DELAY_MS, 400); }
  bool send_error_reports() const { return truth(SEND_ERROR_REPORTS, true); }
};
